/*
 * Maps RTF character and paragraph formatting onto the document's style sheet. TextQuery and
 * ParaQuery turn RTF properties into queries in pixels. FindStyleNo and FindParaNo look for an
 * exactly equal style through byte keys packed from the compared fields. FindBestStyleNo and
 * FindBestParaNo score every allowed style instead, and AddStyle and AddPara append a new one.
 * Each index is built on its first exact lookup and then grows with every added style, so index
 * buckets hold style numbers in ascending order and the exact lookups return the lowest match.
 */
#include "interchange/rtf/rtf_style_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/shared_routines.h"
#include "engine/style/similarity_weights.h"
#include "engine/style/style_sheet.h"
#include "interchange/rtf/rtf_document_tables.h"
#include "platform/core/arith.h"

namespace quillet {

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

TDVRTFSScriptType ScriptOf(int32_t vShift) {
  return vShift == 0 ? rtf_ss_Normal : vShift < 0 ? rtf_ss_Subscript : rtf_ss_Superscript;
}

// Appends a NUL after the head, then the raw bytes of each value in order. Both ParaKeyOf
// overloads pass the same types in the same order, so a style and a query with equal fields
// produce identical keys and meet in one hash bucket.
template <class... T>
std::string PackKey(const std::string& head, T... values) {
  std::string key = head;
  key += '\0';
  ((key.append(reinterpret_cast<const char*>(&values), sizeof(values))), ...);
  return key;
}

// The exact-match key of a text style: everything compared but the charset
// (where 1 matches any).
std::string TextKey(const std::string& lowerName, int32_t size, TColor color, TColor backColor, uint8_t style,
                    bool allCaps, int32_t charScale, int32_t spacing, TDVRTFSScriptType script, bool unicode,
                    bool jump) {
  return PackKey(lowerName, size, color, backColor, style, allCaps, charScale, spacing, uint8_t(script), unicode,
                 jump);
}

// The exact-match key of a paragraph style: everything compared but the
// line spacing, whose match is no equality.
std::string ParaKey(uint8_t alignment, int32_t first, int32_t left, int32_t right, int32_t before, int32_t after,
                    TColor background, const TDVBorder& border) {
  // With no border, one fixed 0 stands for every border field, so borderless styles share a key
  // whatever width, colour or sides their unused border carries.
  if (border.Style == dvbNone) return PackKey("", alignment, first, left, right, before, after, background, 0);
  const TDVBooleanRect& sides = border.VisibleBorders;
  return PackKey("", alignment, first, left, right, before, after, background, int(border.Style), border.Width,
                 border.InternalWidth, border.Color, sides.Left, sides.Top, sides.Right, sides.Bottom);
}

std::string ParaKeyOf(const TParaInfo& style) {
  return ParaKey(static_cast<uint8_t>(style.Alignment), style.FirstIndent, style.LeftIndent, style.RightIndent,
                 style.SpaceBefore, style.SpaceAfter, style.Background().Color, style.Border());
}

std::string ParaKeyOf(const TDVRTFParaQuery& q) {
  return ParaKey(q.Alignment, q.FirstIndent, q.LeftIndent, q.RightIndent, q.SpaceBefore, q.SpaceAfter,
                 q.Background, q.Border);
}

}  // namespace

// The RTF width is scaled to pixels once. Double and triple rules give each line the whole width,
// thin-thick-thin small and medium a third or a half, and the thick-thin pairs a half, with
// InternalWidth spreading the gap. At 1/15 pixel per twip, a 60-twip side gives w = 4: thick-thin
// medium has Width 2 and InternalWidth 2*2 + 3/2 = 5, and thick-thin small has InternalWidth 2 + 1
// = 3.
TDVBorder BorderRTF2DV(TDVRTFBorderType type, int32_t widthTw, bool rightOrBottom, double pixelsPerTwip) {
  const double w = widthTw * pixelsPerTwip;
  // A ruled side shows: thin rules (5 twips is a hairline) would round to
  // no pixel at all.
  const auto pixels = [](double width) { return std::max(1, RoundToInt32(width)); };
  // Right and bottom sides mirror the pair order: thick-thin is thick-outside on the left or top
  // and thick-inside on the right or bottom, while thin-thick takes the other one.
  const TDVBorderStyle a = rightOrBottom ? dvbThickInside : dvbThickOutside;
  const TDVBorderStyle b = rightOrBottom ? dvbThickOutside : dvbThickInside;
  TDVBorder border;
  border.Style = dvbSingle;
  border.InternalWidth = 0;
  switch (type) {
    case rtf_brdr_None: border.Style = dvbNone; border.Width = 0; break;
    case rtf_brdr_DoubleThickness: border.Width = pixels(w * 2); break;
    case rtf_brdr_Hairline: border.Width = 1; break;
    case rtf_brdr_Double:
    case rtf_brdr_DoubleWavy:
      border.Style = dvbDouble;
      border.Width = pixels(w);
      border.InternalWidth = 2 * border.Width - 1;
      break;
    case rtf_brdr_Triple:
      border.Style = dvbTriple;
      border.Width = pixels(w);
      border.InternalWidth = 2 * border.Width - 1;
      break;
    case rtf_brdr_ThinThickThinSmall:
      border.Style = dvbTriple;
      border.Width = pixels(w / 3);
      border.InternalWidth = 2 * border.Width - 1;
      break;
    case rtf_brdr_ThinThickThinMed:
      border.Style = dvbTriple;
      border.Width = pixels(w / 2);
      border.InternalWidth = 3 * border.Width - 1;
      break;
    case rtf_brdr_ThinThickThinLarge:
      border.Style = dvbTriple;
      // The large kinds keep a one-pixel line and put the whole scaled width into InternalWidth.
      // That value is rounded without the one-pixel floor, so a very thin side can give 0.
      border.Width = 1;
      border.InternalWidth = RoundToInt32(w);
      break;
    case rtf_brdr_ThickThinSmall:
    case rtf_brdr_ThinThickSmall:
      // The thin-thick small width follows its thick-thin sibling.
      border.Style = type == rtf_brdr_ThickThinSmall ? a : b;
      border.Width = pixels(w / 2);
      border.InternalWidth = border.Width + (border.Width + 1) / 2;
      break;
    case rtf_brdr_ThickThinMed:
    case rtf_brdr_ThinThickMed:
      border.Style = type == rtf_brdr_ThickThinMed ? a : b;
      border.Width = pixels(w / 2);
      border.InternalWidth = 2 * border.Width + (border.Width + 1) / 2;
      break;
    case rtf_brdr_ThickThinLarge:
    case rtf_brdr_ThinThickLarge:
      border.Style = type == rtf_brdr_ThickThinLarge ? a : b;
      border.Width = 1;
      border.InternalWidth = RoundToInt32(w) + 1;
      break;
    default:
      border.Width = pixels(w);
      break;
  }
  return border;
}

TDVRTFStyleMatcher::TDVRTFStyleMatcher(TDVStyle& dvStyle, double pixelsPerTwip, bool useHypertextStyles,
                                       TAllowUseStyle allow)
    : dvStyle_(dvStyle),
      pixelsPerTwip_(pixelsPerTwip),
      useHypertextStyles_(useHypertextStyles),
      allow_(std::move(allow)) {}

// The character properties' font name wins over the font-table entry, and with neither it stays
// empty. Without a font the charset is 1, which FindBestStyleNo credits with a quarter of the
// charset weight against any style.
TDVRTFTextQuery TDVRTFStyleMatcher::TextQuery(const TDVRTFCharProperties& chars, const TDVRTFFont* font,
                                              bool unicode, bool hypertext) const {
  TDVRTFTextQuery q;
  q.FontName = !chars.FontName.empty() ? chars.FontName : font ? font->Name : std::string();
  q.LowerName = LowerAscii(q.FontName);
  q.Charset = font ? font->Charset : 1;
  q.Size = chars.Size;
  q.Color = chars.Color;
  q.BackColor = chars.BackColor;
  q.Style = chars.Style;
  q.AllCaps = (chars.StyleEx & rtf_fs_AllCaps) != 0;
  q.CharScale = chars.CharScaleX;
  q.SpacingPx = RoundToInt32(chars.CharSpacingTw * pixelsPerTwip_);
  q.Script = chars.SScriptType;
  q.Unicode = unicode;
  q.Hypertext = hypertext;
  return q;
}

// Distances are converted from twips and rounded one by one. Line spacing uses its absolute value
// scaled so that 240 is 100 percent: 360 gives 150 and -240 gives 100. The 64-bit product cannot
// overflow before the cap at INT32_MAX.
TDVRTFParaQuery TDVRTFStyleMatcher::ParaQuery(const TDVRTFParaProperties& para) const {
  TDVRTFParaQuery q;
  q.Alignment = para.Alignment;
  q.FirstIndent = RoundToInt32(para.FirstIndentTw * pixelsPerTwip_);
  q.LeftIndent = RoundToInt32(para.LeftIndentTw * pixelsPerTwip_);
  q.RightIndent = RoundToInt32(para.RightIndentTw * pixelsPerTwip_);
  q.SpaceBefore = RoundToInt32(para.SpaceBeforeTw * pixelsPerTwip_);
  q.SpaceAfter = RoundToInt32(para.SpaceAfterTw * pixelsPerTwip_);
  q.Background = para.Color;
  q.MultiSpacing = para.LineSpacingMulti != 0;
  q.LineSpacingPercent = static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{para.LineSpacing}) * 100 / 240,
                                                                INT32_MAX));
  q.Border.Style = dvbNone;
  if (!para.HasBorder()) return q;
  const TDVRTFParaBorder& rtf = *para.Border;
  for (int side = 0; side < 4; ++side) {
    q.Sides[side] = rtf.TypedSide(static_cast<TDVRTFSide>(side));
    if (q.Sides[side])
      q.SideBorders[side] = BorderRTF2DV(q.Sides[side]->BorderType, q.Sides[side]->WidthTw,
                                         side == rtf_side_Right || side == rtf_side_Bottom, pixelsPerTwip_);
  }
  // One side decides the paragraph's border: top, left, bottom, right.
  for (TDVRTFSide side : {rtf_side_Top, rtf_side_Left, rtf_side_Bottom, rtf_side_Right}) {
    if (!q.Sides[side]) continue;
    q.Border = q.SideBorders[side];
    q.Border.Color = q.Sides[side]->Color;
    break;
  }
  q.Border.VisibleBorders.SetValues(q.Sides[rtf_side_Left] != nullptr, q.Sides[rtf_side_Top] != nullptr,
                                    q.Sides[rtf_side_Right] != nullptr, q.Sides[rtf_side_Bottom] != nullptr);
  // The paragraph keeps its text where it was: the border's width widens
  // the distances the style stores.
  const int32_t total = q.Border.GetTotalWidth();
  // With a 2-pixel total border width, the before, after, left and right distances each grow by 2.
  // AddPara stores these widened values and ParaScore compares styles against them.
  q.SpaceBefore += total;
  q.SpaceAfter += total;
  q.LeftIndent += total;
  q.RightIndent += total;
  return q;
}

// ---- text styles ----

void TDVRTFStyleMatcher::IndexTextStyle(int32_t styleNo) {
  const TFontInfo& s = dvStyle_.TextStyles()[styleNo];
  // A query has no field for other StyleEx bits, so such styles stay out of the index. They can
  // still win in FindBestStyleNo, at a quarter of their score.
  if (s.StyleEx & ~dvfsAllCaps) return;  // never an exact match
  textIndex_[TextKey(LowerAscii(s.FontName), s.Size, s.Color, s.BackColor, s.Style,
                     (s.StyleEx & dvfsAllCaps) != 0, s.CharScale, s.CharSpacing, ScriptOf(s.VShift), s.Unicode,
                     s.Jump)]
      .push_back(styleNo);
}

// Only styles from the query's key bucket reach this check, so every other field already agrees. A
// style charset of 1 accepts any query charset, but a query charset of 1 needs a style charset of
// 1.
bool TDVRTFStyleMatcher::TextStyleMatches(int32_t styleNo, const TDVRTFTextQuery& query) const {
  const TFontInfo& s = dvStyle_.TextStyles()[styleNo];
  return s.Charset == query.Charset || s.Charset == 1;
}

int32_t TDVRTFStyleMatcher::FindStyleNo(const TDVRTFTextQuery& q, bool emptyFontTable,
                                        const TTextStyleFilter& filter) {
  if (emptyFontTable) return 0;
  if (!textIndexed_) {
    for (int i = 0; i < dvStyle_.TextStyles().Count(); ++i) IndexTextStyle(i);
    textIndexed_ = true;
  }
  int32_t best = -1;
  // A bucket lists numbers in ascending order, so the first style passing the charset and filter
  // checks is the lowest one. Across the two searches, best keeps the lower number. Suppose plain
  // style 7 and jump style 3 both equal a non-hypertext query while useHypertextStyles_ is set:
  // the second search finds 3, and 3 is returned.
  const auto search = [&](bool jump) {
    const auto it = textIndex_.find(TextKey(q.LowerName, q.Size, q.Color, q.BackColor, q.Style, q.AllCaps,
                                            q.CharScale, q.SpacingPx, q.Script, q.Unicode, jump));
    if (it == textIndex_.end()) return;
    for (int32_t styleNo : it->second)
      if (TextStyleMatches(styleNo, q) && (!filter || filter(styleNo))) {
        if (best < 0 || styleNo < best) best = styleNo;
        break;
      }
  };
  search(q.Hypertext);
  if (!q.Hypertext && useHypertextStyles_) search(true);
  return best;
}

// Results are cached per query as compared through Tie, which leaves out FontName, so names that
// differ only in ASCII case share one entry. A scan that finds no allowed style is stored as style
// 0.
int32_t TDVRTFStyleMatcher::FindBestStyleNo(const TDVRTFTextQuery& q) {
  if (const auto it = bestText_.find(q); it != bestText_.end()) return it->second;
  const int32_t best = std::max(FindBestStyleNo(q, {}), 0);
  bestText_.emplace(q, best);
  return best;
}

// Every taking-part style is scored; the Unicode flag, the hypertext rule, allow_ and the filter
// only decide which take part. The strict comparison keeps the earliest of equal scores, and the
// first style that takes part is taken whatever its score.
int32_t TDVRTFStyleMatcher::FindBestStyleNo(const TDVRTFTextQuery& q, const TTextStyleFilter& filter) {
  const TFontInfos& styles = dvStyle_.TextStyles();
  int32_t best = -1;
  int64_t bestScore = 0;
  for (int i = 0; i < styles.Count(); ++i) {
    const TFontInfo& s = styles[i];
    if (s.Unicode != q.Unicode) continue;
    if (q.Hypertext ? !s.Jump : (s.Jump && !useHypertextStyles_)) continue;
    if (allow_ && !allow_(i, true)) continue;
    if (filter && !filter(i)) continue;
    int64_t score = 0;
    if (LowerAscii(s.FontName) == q.LowerName) score += DVSMW_FONTNAME;
    if (s.Charset == q.Charset)
      score += DVSMW_FONTCHARSET;
    else if (s.Charset == 1 || q.Charset == 1)
      score += DVSMW_FONTCHARSET / 4;
    score += DV_CompareInts(q.Size, s.Size, DVSMW_FONTSIZE);
    score += DV_CompareColors(s.Color, q.Color, DVSMW_EACHRGBCOLOR, DVSMW_COLORSET);
    score += DV_CompareColors(s.BackColor, q.BackColor, DVSMW_EACHRGBBCOLOR, DVSMW_BCOLORSET);
    if (((s.StyleEx & dvfsAllCaps) != 0) == q.AllCaps) score += DVSMW_ALLCAPS;
    for (uint8_t flag : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
      if ((s.Style & flag) == (q.Style & flag)) score += DVSMW_FONTEACHSTYLE;
    if ((s.Style == 0) == (q.Style == 0)) score += DVSMW_FONTSTYLESET;
    // Each percent of character-scale difference costs a hundredth of the weight: 100 against 80
    // earns 0.8 of DVSMW_CHARSCALE, and a difference above 100 subtracts.
    score += RoundToInt32((1.0 - std::fabs(double(s.CharScale) - q.CharScale) / 100) * DVSMW_CHARSCALE);
    score += DV_CompareInts(q.SpacingPx, s.CharSpacing, DVSMW_FONTSIZE);
    if (ScriptOf(s.VShift) == q.Script) score += DVSMW_VSHIFT;
    if (s.StyleEx & ~dvfsAllCaps) score /= 4;
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// The new style copies the query field by field; FontName keeps its default when the query has
// none. VShift -25 and 45 read back through ScriptOf as sub- and superscript, so a later
// FindStyleNo with the same query finds this style.
int32_t TDVRTFStyleMatcher::AddStyle(const TDVRTFTextQuery& q) {
  TFontInfo& s = dvStyle_.TextStyles().Add();
  s.Standard = false;
  s.Jump = q.Hypertext;
  s.Unicode = q.Unicode;
  s.Style = q.Style;
  s.Size = q.Size;
  s.Color = q.Color;
  s.BackColor = q.BackColor;
  if (!q.FontName.empty()) s.FontName = q.FontName;
  s.Charset = q.Charset;
  s.CharScale = q.CharScale;
  s.CharSpacing = q.SpacingPx;
  s.VShift = q.Script == rtf_ss_Subscript ? -25 : q.Script == rtf_ss_Superscript ? 45 : 0;
  if (q.AllCaps) s.StyleEx |= dvfsAllCaps;
  const int32_t styleNo = dvStyle_.TextStyles().Count() - 1;
  if (textIndexed_) IndexTextStyle(styleNo);
  return styleNo;
}

// ---- paragraph styles ----

void TDVRTFStyleMatcher::IndexParaStyle(int32_t paraNo) {
  paraIndex_[ParaKeyOf(dvStyle_.ParaStyles()[paraNo])].push_back(paraNo);
}

// The key leaves out line spacing, so this check decides it. A query without multiple spacing
// accepts every style in the bucket. A percent style matches an equal percentage, or any value
// below 100 when the query is also below 100, so 90 matches 80. Any other spacing type matches
// only a spacing of at most 1 against a query of at most 100 percent.
bool TDVRTFStyleMatcher::ParaStyleMatches(int32_t paraNo, const TDVRTFParaQuery& q) const {
  const TParaInfo& s = dvStyle_.ParaStyles()[paraNo];
  if (!q.MultiSpacing) return true;
  if (s.LineSpacingType == dvlsPercent)
    return s.LineSpacing == q.LineSpacingPercent || (s.LineSpacing < 100 && q.LineSpacingPercent < 100);
  return s.LineSpacing <= 1 && q.LineSpacingPercent <= 100;
}

int32_t TDVRTFStyleMatcher::FindParaNo(const TDVRTFParaQuery& q) {
  if (!paraIndexed_) {
    for (int i = 0; i < dvStyle_.ParaStyles().Count(); ++i) IndexParaStyle(i);
    paraIndexed_ = true;
  }
  const auto it = paraIndex_.find(ParaKeyOf(q));
  if (it == paraIndex_.end()) return -1;
  for (int32_t paraNo : it->second)
    if (ParaStyleMatches(paraNo, q)) return paraNo;
  return -1;
}

int32_t TDVRTFStyleMatcher::ParaScore(int32_t paraNo, const TDVRTFParaQuery& q) const {
  const TParaInfo& s = dvStyle_.ParaStyles()[paraNo];
  int64_t score = 0;
  if (static_cast<uint8_t>(s.Alignment) == q.Alignment) score += DVSMW_ALIGNMENT;
  score += DV_CompareInts(q.FirstIndent, s.FirstIndent, DVSMW_INDENT);
  score += DV_CompareInts(q.LeftIndent, s.LeftIndent, DVSMW_INDENT);
  score += DV_CompareInts(q.RightIndent, s.RightIndent, DVSMW_INDENT);
  score += DV_CompareInts(q.SpaceBefore, s.SpaceBefore, DVSMW_INDENT);
  score += DV_CompareInts(q.SpaceAfter, s.SpaceAfter, DVSMW_INDENT);
  score += DV_CompareColors(s.Background().Color, q.Background, DVSMW_EACHRGBBCOLOR, DVSMW_BCOLORSET);
  if (q.MultiSpacing) {
    // The query's percentage is raised to at least 100 before comparing. A non-percent style earns
    // the full weight when its spacing is below 2 and the query is exactly 100 percent. It loses
    // four times the weight when its spacing is 2 or more.
    const int32_t percent = std::max(q.LineSpacingPercent, 100);
    if (s.LineSpacingType == dvlsPercent)
      score += DV_CompareInts(percent, s.LineSpacing, DVSMW_LINESPACING);
    else if (s.LineSpacing < 2 && percent < 101)
      score += DVSMW_LINESPACING;
    else if (s.LineSpacing >= 2)
      score -= 4 * DVSMW_LINESPACING;
  }
  const TDVBorder& border = s.Border();
  // A borderless query rewards only a borderless style. Otherwise each side is scored. Where the
  // style shows the side and both are bordered, that RTF side's own widths, colour and style are
  // compared. Where the style hides the side, a bonus comes unless both the style and that RTF
  // side have a border.
  if (q.Border.Style == dvbNone) {
    if (border.Style == dvbNone) score += DVSMW_BORDERNOSIDE;
  } else {
    const bool shown[4] = {border.VisibleBorders.Left, border.VisibleBorders.Top, border.VisibleBorders.Right,
                           border.VisibleBorders.Bottom};
    for (int side = 0; side < 4; ++side) {
      const bool rtfHas = q.Sides[side] != nullptr;
      const bool styleHas = border.Style != dvbNone;
      if (shown[side]) {
        if (styleHas && rtfHas) {
          const TDVBorder& rtf = q.SideBorders[side];
          score += DVSMW_BORDERSIDE + DV_CompareInts(rtf.Width, border.Width, DVSMW_WIDTH) +
                   DV_CompareInts(rtf.InternalWidth, border.InternalWidth, DVSMW_WIDTH) +
                   DV_CompareColors(border.Color, q.Sides[side]->Color, DVSMW_EACHRGBCOLOR, DVSMW_COLORSET);
          if (rtf.Style == border.Style) score += DVSMW_BORDERSTYLE;
        }
      } else if (!(styleHas && rtfHas)) {
        score += DVSMW_BORDERNOSIDE;
      }
    }
  }
  return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

// The earliest of equal scores wins, and style 0 is returned when allow_ rejects every style.
int32_t TDVRTFStyleMatcher::FindBestParaNo(const TDVRTFParaQuery& q) {
  int32_t best = -1, bestScore = 0;
  for (int i = 0; i < dvStyle_.ParaStyles().Count(); ++i) {
    if (allow_ && !allow_(i, false)) continue;
    const int32_t score = ParaScore(i, q);
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return std::max(best, 0);
}

// Line spacing is set only for multiple spacing, and the border only when the query has one. The
// indents and spaces already include the border width added by ParaQuery.
int32_t TDVRTFStyleMatcher::AddPara(const TDVRTFParaQuery& q) {
  TParaInfo& s = dvStyle_.ParaStyles().Add();
  s.Standard = false;
  s.Alignment = static_cast<TDVAlignment>(q.Alignment);
  s.FirstIndent = q.FirstIndent;
  s.LeftIndent = q.LeftIndent;
  s.RightIndent = q.RightIndent;
  s.SpaceBefore = q.SpaceBefore;
  s.SpaceAfter = q.SpaceAfter;
  if (q.MultiSpacing) s.LineSpacing = q.LineSpacingPercent;
  s.Background().Color = q.Background;
  if (q.Border.Style != dvbNone) s.SetBorder(q.Border);
  const int32_t paraNo = dvStyle_.ParaStyles().Count() - 1;
  if (paraIndexed_) IndexParaStyle(paraNo);
  return paraNo;
}

// Style 0's other properties, such as spacing, colour and border, carry over into the copy. The
// copy is searched for with DVAllParaInfoProperties; if none is found it is appended, and indexed
// as AddPara would.
int32_t TDVRTFStyleMatcher::EmptyCellParaNo(uint8_t alignment) {
  TParaInfos& styles = dvStyle_.ParaStyles();
  const TParaInfo& base = styles[0];
  const TDVAlignment align = static_cast<TDVAlignment>(alignment);
  if (base.Alignment == align && base.FirstIndent == 0 && base.LeftIndent == 0 && base.RightIndent == 0) return 0;
  TParaInfo wanted;
  wanted.Assign(base);
  wanted.FirstIndent = wanted.LeftIndent = wanted.RightIndent = 0;
  wanted.Alignment = align;
  const int32_t found = styles.FindSuchStyle(0, wanted, DVAllParaInfoProperties);
  if (found >= 0) return found;
  styles.Add().Assign(wanted);
  const int32_t paraNo = styles.Count() - 1;
  if (paraIndexed_) IndexParaStyle(paraNo);
  return paraNo;
}

}  // namespace quillet
