/*
 * Converts font names between the document's code page and the UTF-8 the dialogs use, and drives
 * two font commands. The simple command loads the caret's text style into Font, shows the common
 * font dialog and applies the whole font through ExecuteCommand. The extended command first walks
 * the selected items' text styles, starting with every main property valid and dropping each one
 * on which two styles disagree. It then shows its own dialog with only the agreed properties
 * defined, rebuilds ValidProperties from what the dialog returns as defined, and ApplyConversion
 * copies only those properties onto each style it is given.
 */
#include "commands/actions/font_dialog_actions.h"

#include <QString>
#include <string>

#include "commands/actions/control_panel.h"
#include "commands/dialogs/font_dialog.h"
#include "editing/control/editor.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/core/utf16_bytes.h"
#include "platform/gfx/qt_code_page.h"
#include "platform/ui/common_dialogs.h"

namespace quillet {

namespace {

// Sets or clears only the given bits and leaves the rest; for example Bold|Italic with bits Italic
// and on false gives Bold.
void SetBits(TFontStyles& set, TFontStyles bits, bool on) { set = on ? set | bits : set & ~bits; }

// The selected text up to its first line end, as the dialog's sample.
std::string SampleText(TCustomDocViewEdit& editor) {
  std::u16string units = Utf16Units(editor.EditData().GetSelText(true));
  // Cutting at the first carriage return keeps a multi-line selection to its first line; with no
  // carriage return the whole selection is the sample.
  if (const size_t cr = units.find(u'\r'); cr != std::u16string::npos) units.resize(cr);
  return Utf16ToUtf8(units);
}

}  // namespace

// A name that is not valid UTF-8 is taken to be in the ANSI code page and converted; a valid UTF-8
// name is passed through unchanged.
std::string DialogFontName(const std::string& name) { return IsUtf8(name) ? name : AnsiToUtf8(name); }

// The inverse of DialogFontName: a UTF-8 name goes back to the code page only when converting the
// result back yields the same UTF-8, and a name that is not UTF-8 is returned as given.
std::string DocumentFontName(const std::string& utf8) {
  if (!IsUtf8(utf8)) return utf8;
  std::string ansi = Utf8ToAnsi(TUtf8View(utf8));
  // A name the code page cannot hold stays in UTF-8 rather than losing characters.
  return AnsiToUtf8(ansi) == utf8 ? ansi : utf8;
}

void TdvActionFonts::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  // Without a style sheet there is nothing to show or to convert.
  if (!editor || !editor->Style()) return;
  // Only with UserInterface does the dialog appear; otherwise whatever Font already holds is
  // applied as it is.
  if (UserInterface) {
    if (const TFontInfo* style = CaretTextStyle(*editor)) {
      style->AssignTo(Font);
      // The style's charset is copied as well, so the dialog opens with the charset of the text at
      // the caret.
      Font.Charset = style->Charset;
    }
    // The name shown is remembered so that only a name the user changed is converted; an untouched
    // name keeps the encoding it already had.
    const std::string shown = Font.Name;
    // Cancelling leaves the document as it was, although Font already holds the caret's style by
    // now.
    if (!CommonDialogs().ChooseFont(Font)) return;
    if (Font.Name != shown) Font.Name = DocumentFontName(Font.Name);
  }
  ExecuteCommand(*editor, 0);
}

// The whole Font replaces each style, with no per-property mask; the user data is ignored.
void TdvActionFonts::ApplyConversion(TFontInfo& style, int32_t) { style.Assign(Font); }

// Seeds every compared field from one style and marks the gathering as started, so later styles
// are compared against this one.
void TdvActionFontEx::TakeFirst(const TFontInfo& style) {
  style.AssignTo(Font);
  Font.Charset = style.Charset;
  StyleEx = style.StyleEx;
  VShift = style.VShift;
  CharScale = style.CharScale;
  CharSpacing = style.CharSpacing;
  gathered_ = true;
}

// The data argument holds the last style number seen, starting at -1, so a run of items in one
// style is compared only once; non-text items and style numbers outside the sheet are skipped. The
// first valid style seeds the fields, and each later one drops every property where it differs: a
// bold 12 pt style followed by a plain 12 pt one drops dvfimBold and keeps dvfimSize.
void TdvActionFontEx::IterateProc(TCustomDVData& dvData, int itemNo, int& data, TCustomDocViewEdit& editor) {
  const int32_t styleNo = dvData.GetItemStyle(itemNo);
  const TDVStyle* sheet = editor.Style();
  if (styleNo < 0 || styleNo == data || !sheet || !sheet->TextStyles().IsValidIndex(styleNo)) return;
  data = styleNo;
  const TFontInfo& s = sheet->TextStyles()[styleNo];
  if (!gathered_) {
    TakeFirst(s);
    return;
  }
  if (!DV_SameFontName(Font.Name, s.FontName)) Drop(dvfimFontName);
  if (Font.GetSize() != s.Size) Drop(dvfimSize);
  if (Font.Charset != s.Charset) Drop(dvfimCharset);
  // The XOR leaves set exactly the style bits on which the two styles disagree.
  const TFontStyles styleDiff = Font.Style ^ s.Style;
  if (styleDiff & fsBold) Drop(dvfimBold);
  if (styleDiff & fsItalic) Drop(dvfimItalic);
  if (styleDiff & fsUnderline) Drop(dvfimUnderline);
  if (styleDiff & fsStrikeOut) Drop(dvfimStrikeout);
  const TDVFontStyles exDiff = StyleEx ^ s.StyleEx;
  if (exDiff & dvfsOverline) Drop(dvfimOverline);
  if (exDiff & dvfsAllCaps) Drop(dvfimAllCaps);
  if (VShift != s.VShift) Drop(dvfimVShift);
  if (Font.Color != s.Color) Drop(dvfimColor);
  if (CharScale != s.CharScale) Drop(dvfimCharScale);
  if (CharSpacing != s.CharSpacing) Drop(dvfimCharSpacing);
}

// Returns false once no property is left in common, since further items could only drop more.
bool TdvActionFontEx::ContinueIteration(int&) { return ValidProperties != 0; }

void TdvActionFontEx::Gather(TCustomDocViewEdit& editor) {
  TCustomDocViewEdit& top = *editor.GetTopLevelEditor();
  ValidProperties = DVAllFontMainProperties;
  gathered_ = false;
  // -1 marks "no item yet" for the bounds and "no style seen yet" for IterateProc.
  int startNo = -1, endNo = -1, data = -1;
  GetSelectionBounds(top, startNo, endNo);
  IterateDVData(top.EditData(), top, data, startNo, endNo);
  // Without text in the selection the caret's style fills the dialog, not
  // whatever an earlier run left in the fields.
  if (!gathered_)
    if (const TFontInfo* style = CaretTextStyle(editor)) TakeFirst(*style);
}

void TdvActionFontEx::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor || !editor->Style()) return;
  if (!UserInterface) {
    ExecuteCommand(*editor, 0);
    return;
  }
  Gather(*editor);
  // Pairs each value with whether its property survived gathering, so a property that differs
  // across the selection reaches the dialog as undefined.
  const auto defined = [this](TDVFontInfoMainProperty p, auto value) {
    return TDefined<decltype(value)>{value, Has(p)};
  };
  TFontDialogValues in;
  const std::string shownName = DialogFontName(Font.Name);
  in.FontName = defined(dvfimFontName, shownName);
  in.Size = defined(dvfimSize, Font.GetSize());
  in.Charset = defined(dvfimCharset, int{Font.Charset});
  in.Bold = defined(dvfimBold, bool(Font.Style & fsBold));
  in.Italic = defined(dvfimItalic, bool(Font.Style & fsItalic));
  in.Underline = defined(dvfimUnderline, bool(Font.Style & fsUnderline));
  in.StrikeOut = defined(dvfimStrikeout, bool(Font.Style & fsStrikeOut));
  in.Overline = defined(dvfimOverline, bool(StyleEx & dvfsOverline));
  in.AllCaps = defined(dvfimAllCaps, bool(StyleEx & dvfsAllCaps));
  in.Color = defined(dvfimColor, Font.Color);
  in.CharSpacing = defined(dvfimCharSpacing, CharSpacing);
  in.VShift = defined(dvfimVShift, VShift);
  in.CharScale = defined(dvfimCharScale, CharScale);

  TfrmDVFont form;
  form.SetColorDialog(DVA_ColorDialog.get());
  form.SetValues(in);
  form.SetSampleText(SampleText(*editor->GetTopLevelEditor()));
  if (form.ShowModal() != mrOk) return;
  const TFontDialogValues out = form.GetValues();

  // ValidProperties is rebuilt from the dialog's answer: only the properties returned as defined
  // are applied, and every other property keeps each style's own value.
  ValidProperties = 0;
  const auto take = [this](TDVFontInfoMainProperty p, const auto& value, auto&& set) {
    if (!value.Defined) return;
    ValidProperties |= DVFontMainProp(p);
    set(value.Value);
  };
  take(dvfimFontName, out.FontName, [&](const std::string& v) {
    // Comparing with the name shown keeps an unchanged name in its stored encoding.
    if (v != shownName) Font.Name = DocumentFontName(v);
  });
  take(dvfimSize, out.Size, [&](int32_t v) { Font.SetSize(v); });
  // The dialog's charset is narrowed to the byte the font holds.
  take(dvfimCharset, out.Charset, [&](int v) { Font.Charset = static_cast<uint8_t>(v); });
  take(dvfimBold, out.Bold, [&](bool v) { SetBits(Font.Style, fsBold, v); });
  take(dvfimItalic, out.Italic, [&](bool v) { SetBits(Font.Style, fsItalic, v); });
  take(dvfimUnderline, out.Underline, [&](bool v) { SetBits(Font.Style, fsUnderline, v); });
  take(dvfimStrikeout, out.StrikeOut, [&](bool v) { SetBits(Font.Style, fsStrikeOut, v); });
  take(dvfimOverline, out.Overline, [&](bool v) { SetBits(StyleEx, dvfsOverline, v); });
  take(dvfimAllCaps, out.AllCaps, [&](bool v) { SetBits(StyleEx, dvfsAllCaps, v); });
  take(dvfimColor, out.Color, [&](TColor v) { Font.Color = v; });
  take(dvfimCharSpacing, out.CharSpacing, [&](int32_t v) { CharSpacing = v; });
  take(dvfimVShift, out.VShift, [&](int32_t v) { VShift = v; });
  take(dvfimCharScale, out.CharScale, [&](int32_t v) { CharScale = v; });
  ExecuteCommand(*editor, 0);
}

// Only properties in ValidProperties are written: with just dvfimBold valid and Font bold, each
// style gains bold and keeps its own name, size and colour.
void TdvActionFontEx::ApplyConversion(TFontInfo& style, int32_t) {
  if (Has(dvfimFontName)) style.FontName = Font.Name;
  if (Has(dvfimSize)) style.Size = Font.GetSize();
  if (Has(dvfimCharset)) style.Charset = Font.Charset;
  if (Has(dvfimColor)) style.Color = Font.Color;
  const struct {
    TDVFontInfoMainProperty p;
    TFontStyles bit;
  } styles[] = {{dvfimBold, fsBold}, {dvfimItalic, fsItalic}, {dvfimUnderline, fsUnderline},
                {dvfimStrikeout, fsStrikeOut}};
  // Each style bit is set from Font only when its property is valid, leaving the other bits of the
  // style as they were.
  for (const auto& s : styles)
    if (Has(s.p)) SetBits(style.Style, s.bit, Font.Style & s.bit);
  if (Has(dvfimOverline)) SetBits(style.StyleEx, dvfsOverline, StyleEx & dvfsOverline);
  if (Has(dvfimAllCaps)) SetBits(style.StyleEx, dvfsAllCaps, StyleEx & dvfsAllCaps);
  if (Has(dvfimVShift)) style.VShift = VShift;
  if (Has(dvfimCharScale)) style.CharScale = CharScale;
  if (Has(dvfimCharSpacing)) style.CharSpacing = CharSpacing;
}

}  // namespace quillet
