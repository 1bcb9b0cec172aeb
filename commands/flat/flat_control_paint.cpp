// Tool bars and the form's controls.
#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "commands/flat/flat_bitmaps.h"
#include "commands/flat/flat_draw.h"
#include "commands/flat/flat_kinds.h"
#include "commands/flat/flat_paint.h"
#include "commands/flat/flat_painter.h"
#include "platform/gfx/qt_color.h"

namespace quillet {

namespace {

constexpr int kDropDown = 13;   // the arrow part of a drop-down tool button
constexpr int kThumb = 16;      // the combo box button's width less 1

// The widget's palette colour for its background role, as a TColor.
TColor BackgroundOf(const QWidget* w) { return FromQColor(w->palette().color(w->backgroundRole())); }

// What the widget stands on.
TColor ParentColor(const QStyleOption& o, const QWidget* w) {
  // Without a widget or a parent, the option's Window colour stands in for the surface below.
  if (w && w->parentWidget()) return BackgroundOf(w->parentWidget());
  return FromQColor(o.palette.color(QPalette::Window));
}

// A disabled control never shows the hover state, even with the mouse over it.
bool Hot(const QStyleOption& o) {
  return (o.state & QStyle::State_MouseOver) && (o.state & QStyle::State_Enabled);
}
bool Focused(const QStyleOption& o) { return o.state & QStyle::State_HasFocus; }
bool Enabled(const QStyleOption& o) { return o.state & QStyle::State_Enabled; }

// Example: at 16 bits per pixel or more a bar colour moves 16 per cent towards white (towards
// black under a dark palette); below that it is used as it is.
TColor BarColor(const TFlatScheme& s, TColor c) { return s.Is16Bit ? NewColor(c, 16) : c; }

// Frame3D: `width` rings, top and left in one colour, bottom and right in the other.
void Frame3D(QPainter& p, QRect r, TColor topLeft, TColor bottomRight, int width) {
  // Each ring draws the full top row and left column in topLeft, then the bottom row and right
  // column from one pixel in, so only the bottom-right corner takes bottomRight; the rectangle
  // then shrinks by one on every side, and the loop stops early once it is empty. Example: width 2
  // on a 10 by 10 rectangle paints rings of 10 by 10 and 8 by 8.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    FillRect(p, QRect(r.left(), r.top(), r.width(), 1), topLeft);
    FillRect(p, QRect(r.left(), r.top(), 1, r.height()), topLeft);
    FillRect(p, QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
    FillRect(p, QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

struct TFace {
  TColor Face, Border;
};

// A button's face and border: highlighted, idle, or idle with the focus;
// tinted from the parent for "parentTint".
TFace ButtonFace(const TFlatScheme& s, const QStyleOption& o, const QWidget* w) {
  // Highlighted: the face is the parent's colour (tinted) or clBtnFace moved DimParentColorSelect
  // per cent, with the border SelectBorderColor moved 60 per cent. Idle: the face is
  // IconBackColor, or the parent moved DimParentColor per cent when tinted; the border is that
  // moved select border only with the focus, else clBtnShadow.
  const bool tint = w && IsParentTint(w);
  const TColor parent = ParentColor(o, w);
  if (Hot(o))
    return {NewColor(tint ? parent : clBtnFace, s.DimParentColorSelect), NewColor(s.SelectBorderColor, 60)};
  return {tint ? NewColor(parent, s.DimParentColor) : s.IconBackColor,
          Focused(o) ? NewColor(s.SelectBorderColor, 60) : clBtnShadow};
}

// Antialiasing is off so the 2-pixel corners come out as hard pixels; shrinking by one on the
// right and bottom keeps the outline inside r.
void RoundedFace(QPainter& p, const QRect& r, TColor face, TColor outline) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(FlatQColor(outline));
  p.setBrush(FlatQColor(face));
  p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 2, 2);
  p.restore();
}

// The caption centred in the rectangle.
void CentredCaption(QPainter& p, const TFlatPainter& k, const TFlatScheme& s, const QRect& r, const QString& text,
                    TTextState st, TColor textColor) {
  // The width is measured with every '&' removed; the rectangle is centred on that and made 2
  // pixels wider, odd differences losing their half pixel.
  if (text.isEmpty()) return;
  const QFontMetrics fm(p.font());
  const int tw = fm.horizontalAdvance(QString(text).remove(u'&')), th = fm.height();
  const QRect tr(r.left() + (r.width() - tw) / 2, r.top() + (r.height() - th) / 2, tw + 2, th);
  DrawTheText(p, k, s, text, QString(), tr, st, p.font(), textColor, Qt::AlignLeft | Qt::AlignVCenter);
}


// The slice of a glyph strip of n equal slices: the first normally, the
// second disabled, the third while the mouse button holds it, the fourth
// when down; each only when the strip has that many.
QImage GlyphSlice(const QImage& strip, int n, const QStyleOption& o) {
  // Without a strip or with one slice the whole image is returned. Slices are the strip's width
  // divided by n, rounded down: a 64-pixel strip of 4 gives 16-pixel slices, the third starting at
  // x 32. Disabled wins over sunken, and sunken over on.
  if (strip.isNull() || n <= 1) return strip;
  const int width = strip.width() / n;  // in the strip's pixels
  int slice = 0;
  if (!Enabled(o) && n >= 2)
    slice = 1;
  else if ((o.state & QStyle::State_Sunken) && n >= 3)
    slice = 2;
  else if ((o.state & QStyle::State_On) && n >= 4)
    slice = 3;
  QImage part = strip.copy(slice * width, 0, width, strip.height());
  // The copy gets the strip's device pixel ratio so its logical size matches the strip's scale.
  part.setDevicePixelRatio(strip.devicePixelRatio());
  return part;
}

// A speed or bitmap button's glyph and caption placed by its layout in the client
// rectangle: the glyph left, right, above or below the caption, the pair
// centred, `spacing` between them when there is a caption; right to left
// swaps left and right.
void LaidOutGlyphAndCaption(QPainter& p, const TFlatPainter& k, const TFlatScheme& s, const QRect& r,
                            const QImage& glyph, const QString& text, TGlyphLayout layout, int spacing,
                            TIconState icon, TTextState st, TColor textColor) {
  const QFontMetrics fm(p.font());
  const QString shown = QString(text).remove(u'&');
  // With no caption, its size and the spacing all count as zero, so the glyph alone is centred.
  const int tw = text.isEmpty() ? 0 : fm.horizontalAdvance(shown), th = text.isEmpty() ? 0 : fm.height();
  const QSize gs = ImageSize(glyph);
  const int gw = gs.width(), gh = gs.height();
  const int sp = text.isEmpty() ? 0 : spacing;
  const int W = r.width(), H = r.height();
  // Under right to left only Left and Right swap; Top and Bottom stay.
  if (st.RightToLeft && layout == TGlyphLayout::Left) layout = TGlyphLayout::Right;
  else if (st.RightToLeft && layout == TGlyphLayout::Right) layout = TGlyphLayout::Left;
  QPoint g, t;
  switch (layout) {
    case TGlyphLayout::Left:
      // Example: W 75, glyph 16, caption 40, spacing 4 puts the glyph at x 7 and the caption at 27
      // for Left; for Right the same numbers put the glyph at 51 and the caption at 7, the pair
      // centred either way. Only Left lifts the glyph one pixel more.
      g = {(W - (sp + gw + tw)) / 2, (H - gh) / 2 - 1};
      t = {g.x() + gw + sp, (H - th) / 2};
      break;
    case TGlyphLayout::Right:
      g = {(sp + gw + tw + W) / 2 - gw, (H - gh) / 2};
      t = {g.x() - sp - tw, (H - th) / 2};
      break;
    case TGlyphLayout::Top:
      g = {(W - gw) / 2, (H - (sp + gh + th)) / 2};
      t = {(W - tw) / 2, g.y() + gh + sp};
      break;
    case TGlyphLayout::Bottom:
      // Here the caption goes above the glyph, the pair's block centred as for Top.
      g = {(W - gw) / 2, (sp + gh + th + H) / 2 - gh};
      t = {(W - tw) / 2, g.y() - sp - th};
      break;
  }
  // DrawIcon sets a button's glyph one pixel down.
  if (!glyph.isNull())
    DrawIcon(p, k, s, glyph, QRect(r.left() + g.x(), r.top() + g.y() - 1, gw, gh), TIconPlace::Button, icon,
             st.RightToLeft);
  if (text.isEmpty()) return;
  DrawTheText(p, k, s, text, QString(), QRect(r.left() + t.x(), r.top() + t.y(), tw + 2, th), st, p.font(),
              textColor, Qt::AlignHCenter | Qt::AlignVCenter);
}

}  // namespace

void PaintToolBarPanel(QPainter& p, const TFlatPainter& k, const QStyleOption& o) {
  // The window colour through BarColor, the same rule the tool buttons apply to their bar.
  FillRect(p, o.rect, BarColor(k.Scheme(), FromQColor(o.palette.color(QPalette::Window))));
}

void PaintToolButton(QPainter& p, const TFlatPainter& k, const QStyleOptionToolButton& o, const QWidget* w) {
  const TFlatScheme s = k.Scheme();
  const TColor bar = ParentColor(o, w);
  // On a transparent bar the button leaves its background unpainted.
  const bool transparentBar = w && IsTransparent(w->parentWidget());
  // At 16 bits per pixel or more with the project's own colours, the hover colour is always the
  // select property moved 68 per cent, even when SetGlobalColor kept SelectColor plain because
  // UseDimColor is off; otherwise it is the scheme's SelectColor.
  const TColor hover = s.Is16Bit && !k.Colors.UseSystemColors ? NewColor(k.Colors.SelectColor, 68) : s.SelectColor;
  const QRect r = o.rect;
  const bool hot = Hot(o), checked = o.state & QStyle::State_On, down = o.state & QStyle::State_Sunken;
  const bool indeterminate = IsIndeterminate(w);
  const bool dropDown = o.features & QStyleOptionToolButton::MenuButtonPopup;
  // A sunken button with a menu paints as an open menu-bar item instead of a checked face.
  const bool menuShown = down && (o.features & QStyleOptionToolButton::HasMenu);
  if (!transparentBar) FillRect(p, r, BarColor(s, bar));
  // The state fill leaves the top row in the bar's colour.
  const QRect state(r.left(), r.top() + 1, r.width(), r.height() - 1);
  if (menuShown) {
    DrawTopMenuItem(p, s, r, BarColor(s, bar), false, o.direction == Qt::RightToLeft);
  } else if (hot || checked || down) {
    // Checked or down: CheckedAreaSelectColor while hot or down, CheckedAreaColor when only
    // checked; merely hot: the hover colour.
    const TColor fill = checked || down ? (hot || down ? s.CheckedAreaSelectColor : s.CheckedAreaColor) : hover;
    FillRect(p, state, fill);
    // The frame is one pixel narrower than the fill and starts on the same row.
    const QRect frame(r.left(), r.top() + 1, r.width() - 1, r.height() - 1);
    if (dropDown) {
      // With a drop-down part the frame is split: the main part ends kDropDown pixels short, and a
      // kDropDown-wide box closes the right end. Example: a frame 35 wide gives a main part 22
      // wide and a box over its last 13 pixels, the two abutting.
      FrameRect(p, frame.adjusted(0, 0, -kDropDown, 0), s.SelectBorderColor);
      FrameRect(p, QRect(frame.right() + 1 - kDropDown, frame.top(), kDropDown, frame.height()), s.SelectBorderColor);
    } else {
      FrameRect(p, frame, s.SelectBorderColor);
    }
  } else if (indeterminate) {
    // Neither on nor off: the hover colour without a frame.
    FillRect(p, state, hover);
  }
  // The arrow's 5 pixels start 10 from the right edge, its 3 rows centred one pixel low, whether
  // or not the button is highlighted.
  if (dropDown) DrawArrow(p, r.right() + 1 - 10, r.top() + (r.height() - 3) / 2 + 1, clBtnText);

  // The content leaves out 12 pixels on the right for the arrow part.
  const QRect content = dropDown ? r.adjusted(0, 0, -12, 0) : r;
  const bool beside = o.toolButtonStyle == Qt::ToolButtonTextBesideIcon;
  const bool showText = o.toolButtonStyle != Qt::ToolButtonIconOnly && !o.text.isEmpty();
  const QImage image = o.toolButtonStyle == Qt::ToolButtonTextOnly ? QImage() : IconImage(o.icon, o.iconSize, p);
  const QSize is = ImageSize(image);
  const int iw = is.width();
  if (!image.isNull()) {
    // Beside a caption the icon sits 3 pixels in; otherwise it is centred, halves rounded to even:
    // content 23 wide with a 16-pixel icon gives an offset of 3.5, rounded to 4.
    const int x = beside ? content.left() + 3
                         : content.left() + static_cast<int>(std::nearbyint((content.width() - iw) / 2.0));
    // With the caption below, the icon hangs 2 pixels from the top; otherwise it is centred and
    // lifted a pixel. Its rectangle is 6 pixels taller than the image.
    const int top = showText && !beside ? content.top() + 2 : content.top() + (content.height() - is.height()) / 2 - 1;
    DrawIcon(p, k, s, image, QRect(x, top, iw, is.height() + 6), TIconPlace::ToolButton,
             {hot, down, Enabled(o), checked}, o.direction == Qt::RightToLeft);
  }
  if (!showText) return;
  p.setFont(k.Font());
  const int th = QFontMetrics(k.Font()).height();
  QRect tr = content;
  int flags = Qt::AlignHCenter | Qt::AlignVCenter;
  // Beside an icon the caption starts 6 pixels past it, left-aligned; below one it takes a band a
  // text line plus 6 tall at the bottom; with no icon it keeps the whole content, centred.
  if (beside && !image.isNull()) {
    tr.setLeft(content.left() + iw + 6);
    flags = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (!image.isNull()) {
    tr.setTop(content.bottom() + 1 - th - 6);
  }
  TTextState st;
  st.Selected = down;
  st.Enabled = Enabled(o);
  st.Background = bar;
  // A disabled checked caption shrinks by a pixel on each side.
  if (!st.Enabled && checked) tr.adjust(1, 1, -1, -1);
  // Enabled captions, and rectangles too small to make an image of, are drawn directly.
  if (st.Enabled || tr.width() <= 0 || tr.height() <= 0) {
    DrawTheText(p, k, s, o.text, QString(), tr, st, k.Font(), k.Colors.FontColor, flags);
    return;
  }
  // A disabled caption is drawn into a bitmap of its rectangle filled with
  // the bar's colour, which is then copied: on a transparent bar too it
  // stands on the bar's colour.
  QImage caption(tr.size(), QImage::Format_ARGB32);
  caption.fill(FlatQColor(BarColor(s, bar)));
  QPainter cp(&caption);
  DrawTheText(cp, k, s, o.text, QString(), QRect(QPoint(0, 0), tr.size()), st, k.Font(), k.Colors.FontColor,
              flags | Qt::AlignVCenter);
  // The image's painter must end before the image is drawn.
  cp.end();
  p.drawImage(tr.topLeft(), caption);
}

void PaintToolBarSeparator(QPainter& p, const TFlatPainter& k, const QStyleOption& o) {
  const TFlatScheme s = k.Scheme();
  const TColor bar = FromQColor(o.palette.color(QPalette::Window));
  const QRect r = o.rect;
  FillRect(p, r, BarColor(s, bar));
  // The line is 30 darker than the raw window colour, not than the tinted bar behind it.
  const TColor line = GetShadeColor(bar, 30);
  // A horizontal bar gets an upright line at the middle column, 2 pixels clear at the top and 1 at
  // the bottom; a vertical bar gets a lying line the same way.
  if (o.state & QStyle::State_Horizontal) {
    const int x = r.left() + r.width() / 2;
    Line(p, {x, r.top() + 2}, {x, r.bottom() - 1}, line);
  } else {
    const int y = r.top() + r.height() / 2;
    Line(p, {r.left() + 2, y}, {r.right() - 1, y}, line);
  }
}

void PaintToolBarHandle(QPainter& p, const TFlatPainter& k, const QStyleOption& o) {
  const TFlatScheme s = k.Scheme();
  const TColor c = FromQColor(o.palette.color(QPalette::Window));
  const QRect r = o.rect;
  // Example: a 25-pixel handle gets 3-pixel lines at offsets 5, 7 … 19, eight in all, darkened by
  // 30, 37 … 79.
  FillRect(p, r, s.Is16Bit ? NewColor(c, 6) : c);
  // The grabber: short lines on every other row, darkening as they go.
  const bool across = o.state & QStyle::State_Horizontal;  // the bar runs across, its handle stands upright
  const int from = across ? r.top() : r.left(), to = across ? r.bottom() : r.right();
  int v = 30;
  for (int i = from + 5; i <= to - 5; i += 2) {
    const TColor color = GetShadeColor(c, v);
    if (across)
      FillRect(p, QRect(r.left() + 3, i, 3, 1), color);
    else
      FillRect(p, QRect(i, r.top() + 3, 1, 3), color);
    v += 7;
  }
}

void PaintEdit(QPainter& p, const TFlatPainter& k, const QStyleOptionFrame& o, const QWidget* w) {
  const TFlatScheme s = k.Scheme();
  // Any line width or any frame shape counts as a single border.
  const bool single = o.lineWidth > 0 || o.frameShape != QFrame::NoFrame;
  const TColor parent = ParentColor(o, w);
  TColor border;
  // Hot or focused: the select border moved 60 per cent with a single border, 80 without.
  // Otherwise the parent's colour 60 darker, or the parent's colour itself, which blends the ring
  // into it.
  if (Hot(o) || Focused(o))
    border = NewColor(s.SelectBorderColor, single ? 60 : 80);
  else
    border = single ? GetShadeColor(parent, 60) : parent;
  // A panel paints the edit's ground; a frame leaves the inside to the view.
  if (o.frameShape == QFrame::NoFrame) FillRect(p, o.rect, FromQColor(o.palette.color(QPalette::Base)));
  FrameRect(p, o.rect, border);
  // The second ring in the base colour separates the border from the contents.
  FrameRect(p, o.rect.adjusted(1, 1, -1, -1), FromQColor(o.palette.color(QPalette::Base)));
}

void PaintCombo(QPainter& p, const TFlatPainter& k, const QStyleOptionComboBox& o, const QWidget* w) {
  const TFlatScheme s = k.Scheme();
  const bool hot = Hot(o), focused = Focused(o), dropped = o.state & QStyle::State_On;
  const TColor control = FromQColor(o.palette.color(QPalette::Base));
  const TColor parent = ParentColor(o, w);
  // Hot takes the scheme's select colours; focus a moved border with the checked-area colour on
  // the button; idle the base colour as border with a button face or parent tint. An open list
  // then overrides border, arrow and button whatever came before.
  TColor arrow = Enabled(o) ? clBtnText : clWindow, border, button;
  if (hot) {
    border = s.SelectBorderColor, button = s.SelectColor;
  } else if (focused) {
    border = NewColor(s.SelectBorderColor, 60), button = s.CheckedAreaColor;
  } else {
    border = control;
    button = w && IsParentTint(w) ? NewColor(parent, s.DimParentColor) : clBtnFace;
  }
  if (dropped) border = s.SelectBorderColor, arrow = clHighlightText, button = s.CheckedAreaSelectColor;
  const QRect r = o.rect;
  // The outer ring takes the parent's colour; the rectangle holding the border is r itself when
  // hot or focused, so the border covers that ring, else one pixel in.
  FrameRect(p, r, parent);
  FillRect(p, r.adjusted(1, 1, -1, -1), control);
  const QRect inner = hot || focused ? r : r.adjusted(1, 1, -1, -1);
  FrameRect(p, inner, border);
  if (!o.subControls.testFlag(QStyle::SC_ComboBoxArrow)) return;
  const bool rtl = o.direction == Qt::RightToLeft;
  const QRect in = inner.adjusted(1, 1, -1, -1);
  // The button is kThumb + 1 = 17 wide, plus 1 (or 2 under right to left) when hot or focused.
  // Example: left to right, idle, r 100 wide from x 0: the area spans 81..97, the gap 81..85, the
  // line sits at 86 and the arrow starts at 90.
  const int bw = kThumb + 1 + (hot || focused ? (rtl ? 2 : 1) : 0);
  const QRect area = rtl ? QRect(in.left(), in.top(), bw, in.height()) : QRect(in.right() + 1 - bw, in.top(), bw, in.height());
  FillRect(p, area, button);
  // The 5 pixels nearest the text stay in the control's colour, closed by a line.
  const QRect gap = rtl ? QRect(area.right() - 4, area.top(), 5, area.height()) : QRect(area.left(), area.top(), 5, area.height());
  FillRect(p, gap, control);
  const int lineX = rtl ? gap.left() - 1 : gap.right() + 1;
  Line(p, {lineX, area.top()}, {lineX, area.bottom()}, border);
  const int ax = rtl ? r.left() + 5 : r.right() + 1 - 10;
  DrawArrow(p, ax, r.top() + (r.height() - 3) / 2, arrow);
}

namespace {

struct TBox {
  QRect Box;
  TColor Fill, Frame, Mark;
};

TBox IndicatorBox(const TFlatScheme& s, const QStyleOption& o, bool radio) {
  const bool hot = Hot(o), focused = Focused(o);
  TBox b;
  // Highlight or focus fill the box with SelectColor; the frame takes SelectBorderColor when hot,
  // or when focused for a check box only.
  b.Fill = hot || focused ? s.SelectColor : clWindow;
  b.Frame = hot || (focused && !radio) ? s.SelectBorderColor : clBtnShadow;
  const bool pressed = o.state & QStyle::State_Sunken;
  const bool grayed = o.state & QStyle::State_NoChange;
  // A pressed check box takes CheckedAreaSelectColor, overridden by silver when partially checked.
  if (!radio && pressed) b.Fill = s.CheckedAreaSelectColor;
  if (!radio && grayed) b.Fill = clSilver;
  // The mark's colour, first match wins: disabled, then a pressed check box (window colour), then
  // partially checked (grey), else the highlight.
  b.Mark = !Enabled(o) ? s.DisabledColor : pressed && !radio ? clWindow : grayed ? clGray : clHighlight;
  if (radio && !Enabled(o)) b.Mark = s.DisabledColor;
  // The box is inset 2 pixels on every side.
  b.Box = o.rect.adjusted(2, 2, -2, -2);
  return b;
}

}  // namespace

void PaintCheckBox(QPainter& p, const TFlatPainter& k, const QStyleOption& o) {
  const TFlatScheme s = k.Scheme();
  const TBox b = IndicatorBox(s, o, false);
  FillRect(p, o.rect, FromQColor(o.palette.color(QPalette::Window)));
  FillFramed(p, b.Box, b.Fill, b.Frame);
  // A partially checked box also gets the mark, in its own colour; the mark is drawn upwards from
  // the row just below the box.
  if (o.state & (QStyle::State_On | QStyle::State_NoChange)) DrawCheckMark(p, b.Box.left(), b.Box.bottom() + 1, b.Mark);
}

void PaintRadio(QPainter& p, const TFlatPainter& k, const QStyleOption& o) {
  const TFlatScheme s = k.Scheme();
  const TBox b = IndicatorBox(s, o, true);
  FillRect(p, o.rect, FromQColor(o.palette.color(QPalette::Window)));
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(FlatQColor(b.Frame));
  p.setBrush(FlatQColor(b.Fill));
  // Antialiasing off keeps ring and dot hard-edged; the ring shrinks by one on the right and
  // bottom to fit its pen inside the box.
  p.drawEllipse(b.Box.adjusted(0, 0, -1, -1));
  if (o.state & QStyle::State_On) {
    p.setPen(FlatQColor(b.Mark));
    p.setBrush(FlatQColor(b.Mark));
    p.drawEllipse(b.Box.adjusted(2, 2, -3, -3));
  }
  p.restore();
}

void PaintButton(QPainter& p, const TFlatPainter& k, const QStyleOptionButton& o, const QWidget* w) {
  const TFlatScheme s = k.Scheme();
  // A button with a glyph (a bitmap button) counts as highlighted also while
  // the space bar holds it down; held by the mouse, it is under the mouse.
  const bool bitmap = !o.icon.isNull();
  // The copy carries the forced hover, so only the face and the icon's hot flag see it; the other
  // checks read the real state.
  const bool held = o.state & QStyle::State_Sunken;
  QStyleOptionButton face = o;
  if (bitmap && held && Enabled(o)) face.state |= QStyle::State_MouseOver;
  const TFace f = ButtonFace(s, face, w);
  const QRect r = o.rect;
  FillRect(p, r, ParentColor(o, w));
  // The outline is the border moved 30 per cent by NewColor.
  RoundedFace(p, r, f.Face, NewColor(f.Border, 30));
  if (Enabled(o)) {
    // An enabled button gets an edge 50 darker than the border: bottom and right when raised, top
    // and left when sunken, stopping short of the rounded corners.
    const TColor edge = GetShadeColor(f.Border, 50);
    const int l = r.left(), t = r.top(), right = r.right() + 1, b = r.bottom() + 1;
    if (o.state & QStyle::State_Sunken) {
      Line(p, {l, b - 2}, {l, t + 1}, edge);
      Line(p, {l + 1, t}, {right - 2, t}, edge);
    } else {
      Line(p, {right - 1, t + 1}, {right - 1, b - 2}, edge);
      Line(p, {right - 2, b - 1}, {l, b - 1}, edge);
    }
  }
  TTextState st;
  st.Enabled = Enabled(o);
  st.RightToLeft = o.direction == Qt::RightToLeft;
  st.Background = f.Face;
  // Without a widget the painter keeps its font.
  p.setFont(w ? w->font() : p.font());
  const TColor textColor = FromQColor(o.palette.color(QPalette::ButtonText));
  if (!bitmap) {
    // Only a button without a glyph shows the default state.
    st.Default = o.features & QStyleOptionButton::DefaultButton;
    CentredCaption(p, k, s, r, o.text, st, textColor);
    return;
  }
  // The glyph is the first of the strip's slices, whatever the state, placed
  // by the button's layout; the spacing counts only beside a caption that
  // is more than blanks.
  const int slices = NumGlyphsOf(w);
  // Asking for 64 times the width lets a multi-slice strip come back at its own wider proportions,
  // still bounded by the requested height.
  const QImage strip =
      slices > 1 ? IconImage(o.icon, o.icon.actualSize(QSize(o.iconSize.width() * 64, o.iconSize.height())), p)
                 : IconImage(o.icon, o.iconSize, p);
  QImage glyph = slices > 1 ? strip.copy(0, 0, strip.width() / slices, strip.height()) : strip;
  glyph.setDevicePixelRatio(strip.devicePixelRatio());
  const int spacing = o.text.trimmed().isEmpty() ? 0 : GlyphSpacingOf(w);
  // The icon counts as pressed only while held and under the mouse.
  LaidOutGlyphAndCaption(p, k, s, r, glyph, o.text, GlyphLayoutOf(w), spacing,
                         {Hot(face), Focused(o), Enabled(o), held && Hot(o)}, st, textColor);
}

void PaintSpeedButton(QPainter& p, const TFlatPainter& k, const QStyleOptionToolButton& o, const QWidget* w) {
  const TFlatScheme s = k.Scheme();
  // An auto-raise button's face is the select colour when hot and the parent's colour otherwise.
  const bool flat = o.state & QStyle::State_AutoRaise;
  const bool down = o.state & QStyle::State_On, pressed = o.state & QStyle::State_Sunken;
  const bool transparent = IsTransparent(w);
  TFace f = ButtonFace(s, o, w);
  if (flat) f.Face = Hot(o) ? s.SelectColor : ParentColor(o, w);
  const QRect r = o.rect;
  if (!transparent) FillRect(p, r, ParentColor(o, w));
  // A transparent button shows what lies under it, and while highlighted or
  // down is painted through a bitmap of its face lightened (plainly below 17
  // bits per pixel).
  QImage through;
  QPainter bitmapPainter;
  QPainter* face = &p;
  QRect box = r;
  // When a transparent button is hot or down, the glyph and caption are painted into the bitmap in
  // local coordinates, and the bitmap is copied over r at the end; f.Face follows the fill so the
  // caption's background matches it.
  if (transparent && (Hot(o) || down)) {
    const TColor fill = s.BitsPerPixel <= 16 ? f.Face : flat ? NewColor(s.SelectColor, 20) : NewColor(f.Face, 5);
    through = QImage(r.size(), QImage::Format_ARGB32);
    through.fill(FlatQColor(fill));
    bitmapPainter.begin(&through);
    bitmapPainter.setFont(p.font());
    face = &bitmapPainter;
    box = QRect(QPoint(0, 0), r.size());
    f.Face = fill;
  } else if (down) {
    // Down and not painted through: the checked colours inside a select-border frame.
    FillFramed(p, r, Hot(o) ? s.CheckedAreaSelectColor : s.CheckedAreaColor, s.SelectBorderColor);
  } else if (!Enabled(o)) {
    // A disabled button gets a plain shadow frame, and none at all when transparent.
    if (!transparent) FillFramed(p, r, f.Face, clBtnShadow);
  } else if (!transparent && (!flat || Hot(o))) {
    RoundedFace(p, r, f.Face, NewColor(f.Border, 30));
  }
  TTextState st;
  st.Enabled = Enabled(o);
  st.RightToLeft = o.direction == Qt::RightToLeft;
  st.Background = f.Face;
  face->setFont(w ? w->font() : p.font());
  // Icon-only buttons pass no caption, so the glyph is centred alone.
  const QString text = o.toolButtonStyle == Qt::ToolButtonIconOnly ? QString() : o.text;
  const int slices = NumGlyphsOf(w);
  // The strip at its own proportions: slices side by side.
  const QImage strip =
      slices > 1 ? IconImage(o.icon, o.icon.actualSize(QSize(o.iconSize.width() * 64, o.iconSize.height())), p)
                 : IconImage(o.icon, o.iconSize, p);
  // GlyphSlice picks the slice for the state here, unlike PaintButton, which always takes the
  // first.
  LaidOutGlyphAndCaption(*face, k, s, box, GlyphSlice(strip, slices, o), text,
                         GlyphLayoutOf(w), GlyphSpacingOf(w), {Hot(o), Focused(o), Enabled(o), down || pressed}, st,
                         FromQColor(o.palette.color(QPalette::ButtonText)));
  if (!through.isNull()) {
    // The bitmap's painter ends before the bitmap is copied.
    bitmapPainter.end();
    p.drawImage(r.topLeft(), through);
  }
}

void PaintPanel(QPainter& p, const QStyleOptionFrame& o) {
  if (o.frameShape == QFrame::NoFrame) return;
  const TColor c = FromQColor(o.palette.color(QPalette::Window));
  // Both edges derive from the window colour: 60 darker, and moved 60 per cent by NewColor.
  const TColor dark = GetShadeColor(c, 60), light = NewColor(c, 60);
  const bool lowered = o.state & QStyle::State_Sunken;
  // Lowered puts the dark edge top and left; the line width gives the number of rings, at least
  // one.
  Frame3D(p, o.rect, lowered ? dark : light, lowered ? light : dark, std::max(1, o.lineWidth));
}

void PaintGroupBox(QPainter& p, const QStyleOptionGroupBox& o, const QWidget* w) {
  const TColor c = FromQColor(o.palette.color(QPalette::Window));
  const QFont font = w ? w->font() : p.font();
  const QFontMetrics fm(font);
  const int h = fm.height();
  // The frame starts half a text line down, so the caption straddles its top edge.
  const QRect frame(o.rect.left(), o.rect.top() + h / 2, o.rect.width(), o.rect.height() - h / 2);
  const TColor dark = GetShadeColor(c, 60);
  const bool flat = o.features & QStyleOptionFrame::Flat;
  // A flat box uses the dark colour on every side.
  Frame3D(p, frame, flat ? dark : NewColor(c, 60), dark, 1);
  if (o.text.isEmpty()) return;
  const int tw = fm.horizontalAdvance(QString(o.text).remove(u'&')) + 2;
  const bool rtl = o.direction == Qt::RightToLeft;
  // The caption sits 9 pixels in from the left, or from the right under right to left, 2 pixels
  // wider than its text.
  const QRect caption = rtl ? QRect(o.rect.right() + 1 - 9 - tw, o.rect.top(), tw, h) : QRect(o.rect.left() + 9, o.rect.top(), tw, h);
  // Filling the caption's rectangle hides the frame line beneath it.
  FillRect(p, caption, c);
  p.setFont(font);
  // The text colour comes from the disabled colour group when the box is disabled.
  p.setPen(o.palette.color(Enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, o.text);
}

}  // namespace quillet
