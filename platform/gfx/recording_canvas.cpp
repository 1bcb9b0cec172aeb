/*
 * A canvas that draws nothing and keeps a log instead: every drawing, text, clip and mapping call
 * appends a TCanvasRecord through Add, which also copies the pen, brush, font, text settings and
 * current clip at that moment. The log is read back with OfKind, Strings and TakeLog, and records
 * print as one-line strings. Text is measured by a fixed rule rather than a real face: each
 * character is half or full width, derived from the font height or the font's Width and
 * FontAspect, plus the character extra. This makes extents, advances and text rectangles
 * predictable numbers. Clip state is kept here as a flag plus a rectangle, with a stack for save
 * and restore.
 */
#include "platform/gfx/recording_canvas.h"

#include <QFont>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "platform/core/code_page.h"
#include "platform/gfx/bidi_placement.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text_chars.h"

namespace quillet {

namespace {

// True only for a high surrogate (D800–DBFF) followed by a low one (DC00–DFFF); a high surrogate
// at the last unit gives false.
bool IsSurrogatePair(std::u16string_view text, size_t i) {
  return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

// A pair is always full width, and so is any single unit from U+2E80 up except surrogates, private
// use and half-width forms. For example 'A' is half, U+4E00 is full and U+FF71 is half; empty text
// counts as 0, which is half.
bool FullWidthCode(std::u16string_view units) {
  if (units.size() == 2) return true;  // a surrogate pair
  const char16_t u = units.empty() ? 0 : units[0];
  if (u < 0x2E80) return false;
  if (u >= 0xD800 && u <= 0xF8FF) return false;  // unpaired surrogates, private use
  if (u >= 0xFF61 && u <= 0xFFDC) return false;  // half-width forms
  return true;
}

// System colours print all eight hex digits; other colours are padded to six, so 255 prints as
// $0000FF.
std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, IsSystemColor(c) ? "$%08X" : "$%06X", static_cast<uint32_t>(c));
  return buf;
}

// Up to six significant digits, no trailing zeros: 2.25, -8, 0.333333.
std::string NumberText(double v) {
  char buf[32];
  // A zero, including -0.0, is passed as 0.0 so that "-0" never appears.
  std::snprintf(buf, sizeof buf, "%.6g", v == 0 ? 0.0 : v);
  return buf;
}

std::string PointText(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

// These tables are indexed by the enum value, so their order must follow the enum's; a value past
// the last named one prints "?".
const char* PenStyleName(TPenStyle s) {
  static const char* const names[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "clear", "insideframe"};
  return s <= psInsideFrame ? names[s] : "?";
}

const char* PenModeName(TPenMode m) {
  static const char* const names[] = {"black",       "white",      "nop",         "not",        "copy",  "notcopy",
                                      "mergepennot", "maskpennot", "mergenotpen", "masknotpen", "merge", "notmerge",
                                      "mask",        "notmask",    "xor",         "notxor"};
  return m <= pmNotXor ? names[m] : "?";
}

const char* BrushStyleName(TBrushStyle s) {
  static const char* const names[] = {"solid",     "clear",     "horizontal", "vertical",
                                      "fdiagonal", "bdiagonal", "cross",      "diagcross"};
  return s <= bsDiagCross ? names[s] : "?";
}

}  // namespace

// The name is the first word of every record's ToString.
const char* CanvasOpName(TCanvasOp op) {
  switch (op) {
    case TCanvasOp::Line: return "Line";
    case TCanvasOp::Rectangle: return "Rectangle";
    case TCanvasOp::FillRect: return "FillRect";
    case TCanvasOp::Ellipse: return "Ellipse";
    case TCanvasOp::Polygon: return "Polygon";
    case TCanvasOp::Polyline: return "Polyline";
    case TCanvasOp::FocusRect: return "FocusRect";
    case TCanvasOp::Text: return "Text";
    case TCanvasOp::TextW: return "TextW";
    case TCanvasOp::TextWithAdvances: return "TextWithAdvances";
    case TCanvasOp::TextWithAdvancesW: return "TextWithAdvancesW";
    case TCanvasOp::Draw: return "Draw";
    case TCanvasOp::StretchDraw: return "StretchDraw";
    case TCanvasOp::Clip: return "Clip";
    case TCanvasOp::ResetClip: return "ResetClip";
    case TCanvasOp::Mapping: return "Mapping";
    case TCanvasOp::ResetMapping: return "ResetMapping";
    case TCanvasOp::LineF: return "LineF";
  }
  return "?";
}

std::string TCanvasRecord::ToString() const {
  // Appended piece by piece: chains of std::string operator+ trip a false
  // -Wrestrict warning in GCC 12's optimised builds.
  std::string s = CanvasOpName(Kind);
  auto add = [&s](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) s.append(part);
  };
  switch (Kind) {
    case TCanvasOp::Line: add({" ", PointText(Points.at(0)), "-", PointText(Points.at(1))}); break;
    case TCanvasOp::Polygon:
    case TCanvasOp::Polyline:
      for (const TPoint& p : Points) add({" ", PointText(p)});
      break;
    case TCanvasOp::Text:
    case TCanvasOp::TextW:
    case TCanvasOp::TextWithAdvances:
    case TCanvasOp::TextWithAdvancesW:
      // Text records print the reference point rather than the placed rectangle, with the text as
      // UTF-8.
      add({" ", PointText(Points.at(0)), " \"", Text, "\""});
      if (Kind == TCanvasOp::TextWithAdvances || Kind == TCanvasOp::TextWithAdvancesW) {
        s += " [";
        for (size_t i = 0; i < Advances.size(); ++i) add({i ? "," : "", std::to_string(Advances[i])});
        s += "]";
      }
      break;
    case TCanvasOp::Draw:
      add({" ", PointText(Points.at(0)), " ", GraphicClass, " ", std::to_string(GraphicSize.cx), "x",
           std::to_string(GraphicSize.cy)});
      break;
    case TCanvasOp::StretchDraw:
      add({" ", RectText(Rect), " ", GraphicClass, " ", std::to_string(GraphicSize.cx), "x",
           std::to_string(GraphicSize.cy)});
      break;
    case TCanvasOp::Mapping:
      // A mapping prints the window, then the viewport rebuilt from its two corner points.
      add({" ", RectText(Rect), " -> ", RectText({Points.at(0).X, Points.at(0).Y, Points.at(1).X, Points.at(1).Y})});
      break;
    case TCanvasOp::LineF:
      add({" ", NumberText(Floats.at(0)), ",", NumberText(Floats.at(1)), "-", NumberText(Floats.at(2)), ",",
           NumberText(Floats.at(3)), " w", NumberText(Floats.at(4)), " ", Hex(Pen.Color)});
      break;
    case TCanvasOp::ResetClip:
    case TCanvasOp::ResetMapping: break;
    // Rectangle, FillRect, Ellipse, FocusRect and Clip all print only their rectangle.
    default: add({" ", RectText(Rect)}); break;
  }
  return s;
}

// Style letters appear in the order B, I, U, S and are empty for a plain font; the charset is
// prefixed "cs" and the width "w".
std::string TCanvasRecord::StateString() const {
  std::string styles;
  if (Font.Style & fsBold) styles += 'B';
  if (Font.Style & fsItalic) styles += 'I';
  if (Font.Style & fsUnderline) styles += 'U';
  if (Font.Style & fsStrikeOut) styles += 'S';
  return "pen=" + Hex(Pen.Color) + "/" + std::to_string(Pen.Width) + "/" + PenStyleName(Pen.Style) + "/" +
         PenModeName(Pen.Mode) + " brush=" + Hex(Brush.Color) + "/" + BrushStyleName(Brush.Style) + " font=\"" +
         Font.Name + "\"/" + std::to_string(Font.Height) + "/" + styles + "/" + Hex(Font.Color) + "/cs" +
         std::to_string(Font.Charset) + "/w" + std::to_string(Font.Width) + " extra=" + std::to_string(CharExtra) +
         " align=" + std::to_string(TextAlign) + " bk=" + (BkMode == bkOpaque ? "opaque/" : "transparent/") +
         Hex(BkColor);
}

// The font's PixelsPerInch follows the vertical resolution, both here and in SetPixelsPerInch.
TRecordingCanvas::TRecordingCanvas(int32_t pixelsPerInch) : ppiX_(pixelsPerInch), ppiY_(pixelsPerInch) {
  Font().PixelsPerInch = ppiY_;
}

void TRecordingCanvas::SetPixelsPerInch(int32_t ppiX, int32_t ppiY) {
  ppiX_ = ppiX;
  ppiY_ = ppiY;
  Font().PixelsPerInch = ppiY;
}

// A Mapping record holds the window in Rect and the viewport's two corners in Points; without a
// mapping, a bare ResetMapping is logged.
void TRecordingCanvas::OnMappingChanged() {
  if (!HasMapping()) {
    Add(TCanvasOp::ResetMapping);
    return;
  }
  TCanvasRecord& r = Add(TCanvasOp::Mapping);
  const TRect& v = Mapping().Viewport;
  r.Rect = Mapping().Window;
  r.Points = {{v.Left, v.Top}, {v.Right, v.Bottom}};
}

std::vector<TCanvasRecord> TRecordingCanvas::OfKind(TCanvasOp kind) const {
  std::vector<TCanvasRecord> out;
  for (const TCanvasRecord& r : log_)
    if (r.Kind == kind) out.push_back(r);
  return out;
}

std::vector<std::string> TRecordingCanvas::Strings() const {
  std::vector<std::string> out;
  for (const TCanvasRecord& r : log_) out.push_back(r.ToString());
  return out;
}

std::vector<std::string> TRecordingCanvas::Strings(TCanvasOp kind) const {
  std::vector<std::string> out;
  for (const TCanvasRecord& r : log_)
    if (r.Kind == kind) out.push_back(r.ToString());
  return out;
}

namespace {

// The height is negated in 64 bits so that INT32_MIN does not overflow, then clamped: -12 and 12
// both give 12, and 0 gives 1.
int32_t PixelHeight(const TFont& f) {
  const int64_t h = f.Height < 0 ? -static_cast<int64_t>(f.Height) : f.Height;
  return static_cast<int32_t>(std::clamp<int64_t>(h, 1, INT32_MAX));
}

}  // namespace

// The font height as a width: widened by the aspect of the logical units.
int32_t TRecordingCanvas::AspectHeight() const {
  // With a font height of 12 and an aspect of 1.5 the result is 18; the result is never below 1.
  const int32_t h = PixelHeight(Font());
  const double aspect = FontAspect();
  if (aspect == 1.0) return h;
  return static_cast<int32_t>(std::clamp<double>(std::round(h * aspect), 1, INT32_MAX));
}

// An explicit Width sets the half width by its magnitude, with INT32_MIN taken as INT32_MAX
// because abs would overflow. Otherwise it is half the aspect height: 12 gives 6, 1 gives 1.
int32_t TRecordingCanvas::HalfWidth() const {
  if (Font().Width != 0) return Font().Width == INT32_MIN ? INT32_MAX : std::abs(Font().Width);
  return std::max(1, AspectHeight() / 2);
}

// With Width set, the full width is twice the half width, capped at INT32_MAX. Without it, it is
// the aspect height, so an odd height 13 gives half 6 and full 13.
int32_t TRecordingCanvas::FullWidth() const {
  if (Font().Width != 0) return static_cast<int32_t>(std::min<int64_t>(int64_t{2} * HalfWidth(), INT32_MAX));
  return AspectHeight();
}

// The metrics are made up from the pixel height. At h=12: ascent 9 (48/5), descent 3, underscore
// at -1 with size 1 (12/20 is 0, raised to 1), and strikeout at 4.
TTextMetric TRecordingCanvas::GetTextMetrics() {
  const int32_t h = PixelHeight(Font());
  TTextMetric tm;
  tm.tmHeight = h;
  tm.tmAscent = static_cast<int32_t>(int64_t{h} * 4 / 5);
  tm.tmDescent = h - tm.tmAscent;
  tm.tmAveCharWidth = HalfWidth();
  tm.tmMaxCharWidth = FullWidth();
  tm.otmsUnderscorePosition = -std::max(1, h / 10);
  tm.otmsUnderscoreSize = std::max(1, h / 20);
  tm.otmsStrikeoutPosition = h / 3;
  tm.otmsStrikeoutSize = tm.otmsUnderscoreSize;
  return tm;
}

// The result holds cumulative right edges, one per character, each including the character extra.
// In 8-bit text a character is wide when it took two source bytes. With half 6, full 12 and extra
// 1, "a", a wide character and "b" give 7, 20 and 27.
std::vector<int32_t> TRecordingCanvas::CharEnds(const TTextChars& chars, bool utf16) const {
  const int32_t half = HalfWidth(), full = FullWidth(), extra = GetTextCharacterExtra();
  std::vector<int32_t> ends;
  ends.reserve(chars.Count());
  int32_t x = 0;
  for (size_t k = 0; k < chars.Count(); ++k) {
    const bool wide = utf16 ? FullWidthCode(chars.Wide(k)) : chars.SrcLength(k) == 2;
    x += (wide ? full : half) + extra;
    ends.push_back(x);
  }
  return ends;
}

// Empty text has width 0 and still the full pixel height.
TSize TRecordingCanvas::TextExtentA(std::string_view text) {
  const TTextChars chars = SplitText8(text, CharsetToCodePage(Font().Charset), false);
  const std::vector<int32_t> ends = CharEnds(chars, false);
  return {ends.empty() ? 0 : ends.back(), PixelHeight(Font())};
}

// Walks the code units directly, taking a surrogate pair as one full-width character, and returns
// the total with the extra after every character.
int32_t TRecordingCanvas::WidthW(std::u16string_view text) const {
  const int32_t half = HalfWidth(), full = FullWidth(), extra = GetTextCharacterExtra();
  int32_t x = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t len = IsSurrogatePair(text, i) ? 2 : 1;
    x += (FullWidthCode(text.substr(i, len)) ? full : half) + extra;
    i += len;
  }
  return x;
}

TSize TRecordingCanvas::TextExtentW(std::u16string_view text) { return {WidthW(text), PixelHeight(Font())}; }

// The character ends are mapped back onto source positions by SpreadToSource.
std::vector<int32_t> TRecordingCanvas::TextExtentExA(std::string_view text) {
  const TTextChars chars = SplitText8(text, CharsetToCodePage(Font().Charset), false);
  return SpreadToSource(chars, CharEnds(chars, false));
}

std::vector<int32_t> TRecordingCanvas::TextExtentExW(std::u16string_view text) {
  const TTextChars chars = SplitText16(text);
  return SpreadToSource(chars, CharEnds(chars, true));
}

// Advances are in 1/64 pixel (half 6 gives 384) and leave out the character extra. A two-byte
// character's lead byte gets the full width and its trailing bytes -1, which marks a position that
// starts no character.
void TRecordingCanvas::CharAdvancesA(std::string_view text, std::vector<int32_t>& advances) {
  advances.resize(text.size());
  const int64_t half = int64_t{HalfWidth()} * 64, full = int64_t{FullWidth()} * 64;
  const int codePage = ResolveCodePage(CharsetToCodePage(Font().Charset));
  for (size_t i = 0; i < text.size();) {
    const size_t next = CharNextEx(codePage, text, i);
    advances[i] = static_cast<int32_t>(std::min<int64_t>(next - i == 2 ? full : half, INT32_MAX));
    for (size_t k = i + 1; k < next; ++k) advances[k] = -1;
    i = next;
  }
}

// The visual order comes from the layout run with a default QFont. The widths are replaced by this
// canvas's own, so positions agree with its extents; it fails when the layout fails.
bool TRecordingCanvas::GetCharacterPlacementW(std::u16string_view text, TCharacterPlacement& placement) {
  std::vector<TCharBox> boxes;
  if (!LayOutCharBoxes(text, QFont(), (GetTextAlign() & TA_RTLREADING) != 0, boxes)) return false;
  PlacementOfBoxes(boxes, 1, placement);
  std::vector<int32_t> advances;
  CharAdvancesW(text, advances);
  // Dx is in whole pixels per code unit: 384 becomes 6, and the -1 of a trailing surrogate becomes
  // 0.
  for (size_t k = 0; k < text.size(); ++k) placement.Dx[k] = std::max(advances[k], 0) / 64;
  return true;
}

// Same scheme as CharAdvancesA, but over UTF-16: a surrogate pair is one full-width character
// whose low unit gets -1.
void TRecordingCanvas::CharAdvancesW(std::u16string_view text, std::vector<int32_t>& advances) {
  advances.resize(text.size());
  const int64_t half = int64_t{HalfWidth()} * 64, full = int64_t{FullWidth()} * 64;
  for (size_t i = 0; i < text.size();) {
    const bool pair = IsSurrogatePair(text, i);
    const size_t len = pair ? 2 : 1;
    advances[i] = static_cast<int32_t>(std::min<int64_t>(FullWidthCode(text.substr(i, len)) ? full : half, INT32_MAX));
    if (pair) advances[i + 1] = -1;
    i += len;
  }
}

// The emptied log reserves room for one and a half times what was taken, so 1000 records leave
// room for 1500.
std::vector<TCanvasRecord> TRecordingCanvas::TakeLog() {
  std::vector<TCanvasRecord> taken = std::exchange(log_, {});
  // A page that outgrew the room moved all its records at the growth,
  // which fell on the last calls of a page, its annotations.
  log_.reserve(taken.size() + taken.size() / 2);
  return taken;
}

// The returned reference is only valid until the next Add, since emplace_back may reallocate;
// callers fill it at once. The clip is copied only while one is set, otherwise an empty rectangle
// is stored.
TCanvasRecord& TRecordingCanvas::Add(TCanvasOp kind) {
  TCanvasRecord& r = log_.emplace_back();
  r.Kind = kind;
  r.Pen = Pen();
  r.Brush = Brush();
  r.Font = Font();
  r.CharExtra = GetTextCharacterExtra();
  r.TextAlign = GetTextAlign();
  r.BkMode = GetBkMode();
  r.BkColor = GetBkColor();
  r.HasClip = hasClip_;
  r.Clip = hasClip_ ? clip_ : TRect{};
  return r;
}

// Where AdvancesPerChar supplies a character's advance, that advance replaces the character's
// natural step, extra included; other characters keep their natural step. With ends 7, 20, 27 and
// only the first given as 10, the width is 10+13+7=30.
int32_t TRecordingCanvas::Width(const TTextChars& chars, bool utf16, size_t srcLength,
                                const std::vector<int32_t>* advances) const {
  const std::vector<int32_t> natural = CharEnds(chars, utf16);
  if (!advances) return natural.empty() ? 0 : natural.back();
  std::vector<int32_t> adv;
  std::vector<bool> have;
  AdvancesPerChar(chars, srcLength, *advances, adv, have);
  int32_t width = 0;
  for (size_t k = 0; k < chars.Count(); ++k) width += have[k] ? adv[k] : natural[k] - (k ? natural[k - 1] : 0);
  return width;
}

// The reference point is the pen position under TA_UPDATECP, otherwise (x, y). Rect is the placed
// box, width wide and one pixel height tall. Text holds UTF-8, and Raw holds the bytes as given,
// or UTF-16LE for wide text.
void TRecordingCanvas::AddText(TCanvasOp kind, int32_t x, int32_t y, int32_t width, std::u16string_view wide,
                               std::string raw, const std::vector<int32_t>* advances) {
  const TPoint reference = (GetTextAlign() & TA_UPDATECP) ? PenPos() : TPoint{x, y};
  const TPoint topLeft = PlaceText(x, y, width, GetTextMetrics());
  TCanvasRecord& r = Add(kind);
  r.Points = {reference};
  r.Rect = {topLeft.X, topLeft.Y, topLeft.X + width, topLeft.Y + PixelHeight(Font())};
  r.Text = Utf16ToUtf8(wide);
  r.Raw = std::move(raw);
  if (advances) r.Advances = *advances;
}

namespace {

// Low byte first: U+00E9 becomes E9 00.
std::string Utf16LeBytes(std::u16string_view text) {
  std::string raw(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    raw[2 * i] = static_cast<char>(text[i] & 0xFF);
    raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return raw;
}

}  // namespace

void TRecordingCanvas::TextOutA(int32_t x, int32_t y, std::string_view text) {
  const TTextChars chars = SplitText8(text, CharsetToCodePage(Font().Charset), true);
  AddText(TCanvasOp::Text, x, y, Width(chars, false, text.size(), nullptr), chars.wide, std::string(text), nullptr);
}

void TRecordingCanvas::TextOutW(int32_t x, int32_t y, std::u16string_view text) {
  AddText(TCanvasOp::TextW, x, y, WidthW(text), text, Utf16LeBytes(text), nullptr);
}

void TRecordingCanvas::TextOutWithAdvancesA(int32_t x, int32_t y, std::string_view text,
                                            const std::vector<int32_t>& advances) {
  const TTextChars chars = SplitText8(text, CharsetToCodePage(Font().Charset), true);
  AddText(TCanvasOp::TextWithAdvances, x, y, Width(chars, false, text.size(), &advances), chars.wide,
          std::string(text), &advances);
}

void TRecordingCanvas::TextOutWithAdvancesW(int32_t x, int32_t y, std::u16string_view text,
                                            const std::vector<int32_t>& advances) {
  AddText(TCanvasOp::TextWithAdvancesW, x, y, Width(SplitText16(text), true, text.size(), &advances), text,
          Utf16LeBytes(text), &advances);
}

void TRecordingCanvas::DrawLine(TPoint from, TPoint to) { Add(TCanvasOp::Line).Points = {from, to}; }

void TRecordingCanvas::Rectangle(const TRect& r) { Add(TCanvasOp::Rectangle).Rect = r; }
void TRecordingCanvas::FillRect(const TRect& r) { Add(TCanvasOp::FillRect).Rect = r; }
void TRecordingCanvas::Ellipse(const TRect& r) { Add(TCanvasOp::Ellipse).Rect = r; }
void TRecordingCanvas::DrawFocusRect(const TRect& r) { Add(TCanvasOp::FocusRect).Rect = r; }
void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) { Add(TCanvasOp::Polygon).Points = points; }
void TRecordingCanvas::Polyline(const std::vector<TPoint>& points) { Add(TCanvasOp::Polyline).Points = points; }

// Each line becomes its own LineF record, shifted by dx and dy, with the width as the fifth float.
// The colour replaces only the record's pen colour, not the canvas pen, and a count of 0 logs
// nothing.
void TRecordingCanvas::LinesF(const TLineF* lines, size_t count, double width, TColor color, double dx, double dy) {
  for (size_t i = 0; i < count; ++i) {
    TCanvasRecord& r = Add(TCanvasOp::LineF);
    const TLineF& l = lines[i];
    r.Floats = {l.X1 + dx, l.Y1 + dy, l.X2 + dx, l.Y2 + dy, width};
    r.Pen.Color = color;
  }
}

// The record keeps the rectangle passed in, not the intersection. Because Add runs after the
// update, the record's Clip shows the result: 0,0,100,100 followed by 50,50,200,200 logs Rect
// 50,50,200,200 with Clip 50,50,100,100.
void TRecordingCanvas::IntersectClipRect(const TRect& r) {
  if (hasClip_) {
    TRect both;
    IntersectRect(both, clip_, r);
    clip_ = both;
  } else {
    clip_ = r;
    hasClip_ = true;
  }
  Add(TCanvasOp::Clip).Rect = r;
}

// Logged so that a later record can be told from one drawn under the earlier clip.
void TRecordingCanvas::ResetClip() {
  hasClip_ = false;
  clip_ = {};
  Add(TCanvasOp::ResetClip);
}

// Pops the most recently saved clip; with nothing saved, the current clip stays. No record is
// added, so a restore shows only in the Clip of later records.
void TRecordingCanvas::RestoreClip() {
  if (clipStack_.empty()) return;
  hasClip_ = clipStack_.back().first;
  clip_ = clipStack_.back().second;
  clipStack_.pop_back();
}

// Points holds the position, and Rect holds the area the graphic covers at its own size.
void TRecordingCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
  TCanvasRecord& r = Add(TCanvasOp::Draw);
  r.Points = {{x, y}};
  r.GraphicClass = std::string(graphic.ClassName());
  r.GraphicSize = {graphic.Width(), graphic.Height()};
  r.Rect = Bounds(x, y, graphic.Width(), graphic.Height());
}

// The graphic's own size is kept next to the target rectangle, so the scaling can be read from the
// record.
void TRecordingCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  TCanvasRecord& r = Add(TCanvasOp::StretchDraw);
  r.Rect = rect;
  r.GraphicClass = std::string(graphic.ClassName());
  r.GraphicSize = {graphic.Width(), graphic.Height()};
}

}  // namespace quillet
