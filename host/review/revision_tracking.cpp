/*
 * Converts text and paragraph styles for one editor, both for the host's formatting commands and
 * for the editor's revision marks, and switches tracking on and off for a reviewer of the table.
 * The constructor routes the editor's two conversion events into TextStyleConversion and
 * ParaStyleConversion. Each copies the current style into a sample, changes it from the shared
 * TTrackingFormState or with the reviewer's colour, and answers a sheet index through
 * FindOrAddTextStyle or FindOrAddParaStyle. StartTrace enters the reviewer in the table before the
 * editor gets the reviewer's colour and name. ReviewerColor reads the table's current slot again
 * whenever marks are made, and MarkingReviewer maps a marked style back to its reviewer's slot.
 */
#include "host/review/revision_tracking.h"

#include <algorithm>

#include "editing/control/editor.h"
#include "engine/style/style_reuse.h"
#include "engine/style/style_sheet.h"
#include "host/db/db_module.h"
#include "host/review/conversion_codes.h"
#include "host/review/reviewer_table.h"

namespace quillet {

namespace {

// One increase or decrease of the indent moves LeftIndent by kIndentStep. Increases stop at
// kMaxStepIndent, and decreases stop at zero.
constexpr int32_t kIndentStep = 20, kMaxStepIndent = 200;
// Every protection but dvprDoNotAutoSwitch.
constexpr TDVProtectOptions kCellProtection = 0xDF;

// Sets or clears one flag and keeps the others. For example, clearing fsItalic from bold|italic
// leaves bold.
void SetFontStyle(TFontInfo& style, TFontStyle which, bool on) {
  style.Style = on ? (style.Style | which) : (style.Style & ~which);
}

// Changes the sample for one font command, taking the new value from the form state. A code that
// is not listed leaves the sample equal to its source style.
void ApplyTextCode(TFontInfo& style, int32_t code, const TTrackingFormState& state) {
  switch (code) {
    case TEXT_BOLD: SetFontStyle(style, fsBold, state.FontBold); break;
    case TEXT_ITALIC: SetFontStyle(style, fsItalic, state.FontItalic); break;
    case TEXT_UNDERLINE: SetFontStyle(style, fsUnderline, state.FontUnderline); break;
    case TEXT_STRIKEOUT: SetFontStyle(style, fsStrikeOut, state.FontStrikeout); break;
    case TEXT_APPLYFONTNAME: style.FontName = state.FontName; break;
    case TEXT_APPLYFONTSIZE: style.Size = state.FontSize; break;
    case TEXT_COLOR: style.Color = state.FontColor; break;
    case TEXT_BACKCOLOR: style.BackColor = state.FontBackColor; break;
    case TEXT_PROTECTION: style.Protection = state.TextProtection; break;
    // Cell protection always sets the fixed kCellProtection set and ignores the dialog's choice.
    // CELL_EDITABLE clears every protection.
    case CELL_PROTECTION: style.Protection = kCellProtection; break;
    case CELL_EDITABLE: style.Protection = 0; break;
    default: break;
  }
}

void ApplyParaCode(TParaInfo& style, int32_t code, const TTrackingFormState& state) {
  switch (code) {
    case PARA_ALIGNMENT:
      // The first checked item among left, right and centre wins. When none is checked, the
      // alignment is justify.
      style.Alignment = state.ParaLeft ? dvaLeft : state.ParaRight ? dvaRight : state.ParaCenter ? dvaCenter : dvaJustify;
      break;
    case PARA_INDENTINC: {
      // A step up never lowers an indent already beyond the limit.
      const int32_t raised = style.LeftIndent + kIndentStep;
      // Worked values: 170 becomes 190; 190 would be 210, which is above 200, so it becomes 200;
      // 230 would be 250, so it stays at max(230, 200) = 230.
      style.LeftIndent = raised > kMaxStepIndent ? std::max(style.LeftIndent, kMaxStepIndent) : raised;
      break;
    }
    case PARA_INDENTDEC: {
      // Nor a step down raise a negative one.
      const int32_t lowered = style.LeftIndent - kIndentStep;
      // Worked values: 30 becomes 10; 10 would be -10, so it becomes min(10, 0) = 0; -15 would be
      // -35, so it stays at min(-15, 0) = -15.
      style.LeftIndent = lowered < 0 ? std::min(style.LeftIndent, 0) : lowered;
      break;
    }
    case PARA_COLOR: style.Background().Color = state.ParaColor; break;
    // The indent is the ruler position minus the left margin. A ruler indent of 50 with a margin
    // of 30 gives a LeftIndent of 20.
    case PARA_LEFTINDENT: style.LeftIndent = state.RulerLeftIndent - state.RulerLeftMargin; break;
    case PARA_RIGHTINDENT:
      // Plain arithmetic on the ruler values: a width of 500, a right margin of 20 and a right
      // indent of 30 give 500 - 5 - 20 - 30 = 445.
      style.RightIndent = state.RulerWidth - 5 - state.RulerRightMargin - state.RulerRightIndent;
      break;
    case PARA_FIRSTINDENT: style.FirstIndent = state.RulerFirstIndent - state.RulerLeftMargin; break;
    default: break;
  }
}

}  // namespace

// Both handlers capture this, so the object must stay at one address while it is bound. The
// boolean argument of each event is ignored. Now starts as ReviewerNow and can be replaced before
// StartTrace is called.
TRevisionTracking::TRevisionTracking(TCustomDocViewEdit& editor, TReviewerTable& table,
                                     const TTrackingFormState& state)
    : Now(ReviewerNow), editor_(editor), table_(table), state_(state) {
  editor_.OnStyleConversion = [this](void*, int32_t styleNo, int32_t code, bool, int32_t& newStyleNo) {
    newStyleNo = TextStyleConversion(styleNo, code);
  };
  editor_.OnParaStyleConversion = [this](void*, int32_t paraNo, int32_t code, bool, int32_t& newParaNo) {
    newParaNo = ParaStyleConversion(paraNo, code);
  };
}

// Clearing both events keeps the editor from calling handlers that hold a destroyed this.
TRevisionTracking::~TRevisionTracking() {
  editor_.OnStyleConversion = {};
  editor_.OnParaStyleConversion = {};
}

void TRevisionTracking::StartTrace(std::string_view userName, bool restamp) {
  int32_t slot = -1;
  try {
    // The slot that Enter answers is the only link between the reviewer's name and the colour the
    // editor will use.
    slot = table_.Enter(userName, Now(), restamp);
  } catch (const EReviewerError&) {
    // Left on, tracking would credit this user's keys to whoever started
    // it before.
    StopTrace();
    // The table's error reaches the caller only after tracking is off, so no keys are credited
    // while the error is handled.
    throw;
  }
  const TReviewer& reviewer = table_.Slot(slot);
  // The colour and name come from the table's slot, not from userName as the caller passed it.
  editor_.SetTracking(true, reviewer.Color, reviewer.Name);
}

// Only the flag and the colour change. The editor's current trace name is passed back to it
// unchanged.
void TRevisionTracking::StopTrace() { editor_.SetTracking(false, 0, editor_.TraceUserName); }

// Looked up afresh for every mark, so a later StartTrace for another reviewer changes the colour
// of new marks.
TColor TRevisionTracking::ReviewerColor() const {
  const int32_t slot = table_.CurUserNo();
  // No current slot (lines whose first name was empty): the editor's own.
  if (slot < 0 || slot >= TReviewerTable::kSlots) return editor_.TraceUserColor;
  return table_.Slot(slot).Color;
}

// The order matters. A missing sheet or a bad index answers styleNo unchanged, before any lookup
// can fail. Trace codes and TEXT_Untracked then take their own paths, and every other code edits a
// copy. For example, TEXT_BOLD with FontBold set on plain style 3 gives a bold sample, which is
// answered as an existing equal style or a newly added one.
int32_t TRevisionTracking::TextStyleConversion(int32_t styleNo, int32_t code) {
  TDVStyle* sheet = editor_.Style();
  if (!sheet || !sheet->TextStyles().IsValidIndex(styleNo)) return styleNo;
  if (code == TEXT_TraceInsert || code == TEXT_TraceDelete) return MarkedStyle(styleNo, code);
  if (code == TEXT_Untracked) return UnmarkedStyle(styleNo);
  TFontInfos& styles = sheet->TextStyles();
  TFontInfo sample;
  // The source style is copied, so text that still uses styleNo keeps its formatting.
  sample.Assign(styles[styleNo]);
  ApplyTextCode(sample, code, state_);
  return FindOrAddTextStyle(styles, styleNo, sample);
}

// Reached only from TextStyleConversion, which has already checked the sheet and styleNo.
int32_t TRevisionTracking::MarkedStyle(int32_t styleNo, int32_t code) {
  TFontInfos& styles = editor_.Style()->TextStyles();
  const TFontInfo& current = styles[styleNo];
  const TColor color = ReviewerColor();
  const TFontStyles mark = code == TEXT_TraceInsert ? fsUnderline : fsStrikeOut;
  // The current style in the reviewer's colour: found and marked, it is the
  // answer; found unmarked, the mark replaces its font styles; not found,
  // a deletion keeps the current font styles but underline.
  const int found = styles.FindStyleWithColor(styleNo, color, current.BackColor);
  // An example is typing on inside one's own insertion: the style is already underlined in this
  // colour, so it is reused as it is.
  if (found >= 0 && (styles[found].Style & mark)) return found;
  TFontInfo sample;
  sample.Assign(current);
  sample.Color = color;
  // An insertion always carries the underline alone. A deletion without an existing coloured twin
  // keeps its other flags. For example, bold|underline text being deleted becomes bold|strikeout.
  sample.Style = code == TEXT_TraceInsert || found >= 0 ? mark : (current.Style | fsStrikeOut) & ~fsUnderline;
  // An equal style made before is taken again: every start of typing or
  // deleting would otherwise add a copy to the sheet.
  return FindOrAddTextStyle(styles, -1, sample);
}

int32_t TRevisionTracking::UnmarkedStyle(int32_t styleNo) {
  TFontInfos& styles = editor_.Style()->TextStyles();
  // Text that no named reviewer marked, such as plain underlined black text, keeps its style.
  if (MarkingReviewer(table_, styles[styleNo]) < 0) return styleNo;
  TFontInfo sample;
  sample.Assign(styles[styleNo]);
  sample.Style &= ~(fsUnderline | fsStrikeOut);
  sample.Color = 0;
  // The slot -1 tells FindOrAddTextStyle not to prefer the source style, since the unmarked sample
  // differs from it.
  return FindOrAddTextStyle(styles, -1, sample);
}

int32_t TRevisionTracking::ParaStyleConversion(int32_t paraNo, int32_t code) {
  TDVStyle* sheet = editor_.Style();
  // The same guard as for text styles: without a sheet or with a bad index, the paragraph style is
  // left unchanged.
  if (!sheet || !sheet->ParaStyles().IsValidIndex(paraNo)) return paraNo;
  TParaInfos& styles = sheet->ParaStyles();
  TParaInfo sample;
  sample.Assign(styles[paraNo]);
  // Assign leaves the next style out (it may name another collection's);
  // here it is this collection's.
  sample.NextParaNo = styles[paraNo].NextParaNo;
  ApplyParaCode(sample, code, state_);
  // An unknown code leaves the sample equal to styles[paraNo], so the lookup can answer the same
  // style.
  return FindOrAddParaStyle(styles, paraNo, sample);
}

int32_t MarkingReviewer(const TReviewerTable& table, const TFontInfo& style) {
  if (!(style.Style & (fsUnderline | fsStrikeOut))) return -1;
  // The scan covers slots 1 up to the smaller of UsedUserNo and the last slot. With UsedUserNo 3
  // it checks slots 1 to 3, and the first named slot whose colour matches is answered.
  const int32_t last = std::min<int32_t>(table.UsedUserNo(), TReviewerTable::kSlots - 1);
  for (int32_t j = 1; j <= last; ++j) {
    const TReviewer& reviewer = table.Slot(j);
    if (!reviewer.Name.empty() && reviewer.Color == style.Color) return j;
  }
  return -1;
}

std::string TrackingUserName(const TDbDm& db) {
  // An empty CurUserName falls through to the login name.
  if (!db.CurUserName.empty()) return db.CurUserName;
  return TDbDm::GetUserName();
}

}  // namespace quillet
