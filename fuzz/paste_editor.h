#pragma once
// The editor the paste fuzz targets paste into: a style sheet of GBK and
// Unicode text with the reviewer's inserted and deleted styles of each; a
// document of others' text, the reviewer's own insertion, Unicode text and
// a second paragraph; one of four selections; revision tracking on or off.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/control/editor.h"
#include "engine/style/style_sheet.h"
#include "platform/core/stream.h"

namespace quillet::fuzz {

class PasteEditor {
 public:
  // Selections: 0 a caret inside a word, 1 part of a word, 2 inside the
  // reviewer's own insertion, 3 across paragraphs.
  PasteEditor(bool tracking, int selection) {
    MakeSheet();
    editor.SetStyle(&sheet);
    editor.SetBounds(0, 0, 300, 200);
    editor.TraceOn = tracking;
    editor.TraceUserColor = kReviewer;
    editor.TraceUserName = "r";
    editor.OnStyleConversion = Mark;
    TDVEditDVData& data = editor.EditData();
    data.AddNL("hello world", kGbk, 0);
    data.AddNL("own", kInsGbk, -1);
    data.AddNL(std::string("a\0b\0", 4), kUni, -1);
    data.AddNL("second", kGbk, 1);
    data.Format();
    switch (selection) {
      case 0: data.SetCaretAtItem(0, 3); break;
      case 1: data.SetSelectionBounds(0, 3, 0, 7); break;
      case 2: data.SetSelectionBounds(1, 1, 1, 3); break;
      default: data.SetSelectionBounds(0, 2, 3, 3); break;
    }
  }

  // The document's DVF bytes.
  std::string Bytes() {
    TMemoryStream stream;
    if (!editor.EditData().SaveDVFToStream(stream, false, clNone, nullptr, nullptr)) std::abort();
    return stream.AsString();
  }

  void UndoAll() {
    while (editor.EditData().UndoList->Count() > 0) editor.Undo();
  }

  TDVStyle sheet;
  TDocViewEdit editor;

 private:
  static constexpr TColor kReviewer = clRed;
  // Styles: GBK, Unicode, then inserted and deleted of each.
  static constexpr int32_t kGbk = 0, kUni = 1, kInsGbk = 2, kDelGbk = 3, kInsUni = 4, kDelUni = 5;

  void MakeSheet() {
    TFontInfos& styles = sheet.TextStyles();
    styles[kGbk].Charset = 134;
    while (styles.Count() < 6) styles.Add();
    styles[kUni].Assign(styles[kGbk]);
    styles[kUni].Unicode = true;
    for (int32_t no : {kInsGbk, kDelGbk, kInsUni, kDelUni}) {
      styles[no].Assign(styles[no < kInsUni ? kGbk : kUni]);
      styles[no].Color = kReviewer;
      styles[no].Style = (no == kInsGbk || no == kInsUni) ? fsUnderline : fsStrikeOut;
    }
    sheet.DefUnicodeStyle = kUni;
    while (sheet.ParaStyles().Count() < 2) sheet.ParaStyles().Add();
  }

  // The reviewer's marks: by the Unicode flag of the style marked.
  static void Mark(void*, int32_t styleNo, int32_t code, bool, int32_t& newStyleNo) {
    const bool unicode = styleNo == kUni || styleNo == kInsUni || styleNo == kDelUni;
    if (code == Orvane_TraceSaveInsert) newStyleNo = unicode ? kInsUni : kInsGbk;
    if (code == Orvane_TraceSaveDelet) newStyleNo = unicode ? kDelUni : kDelGbk;
  }
};

}  // namespace quillet::fuzz
