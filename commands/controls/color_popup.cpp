/*
 * Builds and runs the colour popup, a frameless dialog whose face holds wide buttons for the
 * special colours, a grid of palette swatch buttons, and a button that opens a full colour dialog.
 * Init fills buttons_ through CreateButtons; PopupAt, PopupAtControl or PopupAtMouse place and
 * show the popup, and TEvents feeds its keys, showing and hiding back to the form. Clicks, Enter
 * and an accepted dialog colour set color_ and chosen_, and closing leads to Closed, which frees
 * the form through a queued call.
 */
#include "commands/controls/color_popup.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "commands/controls/color_palette.h"
#include "commands/controls/edges.h"
#include "commands/resource_strings.h"
#include "platform/core/beep.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/qt_canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

constexpr int kSize = 18;
constexpr int kMargin = 6;
constexpr int kPopupGap = 4;
constexpr int kRows = PaletteRows;
constexpr int kColumns = PaletteColumns;
constexpr int kWideWidth = kColumns * kSize;  // 144
constexpr int kSpeedButtonHeight = 22;

QString Res(TDVResourceString id) { return QString::fromStdString(LoadResString(id)); }

// The popup's background with its raised edge.
class TPopupFace final : public QWidget {
 public:
  TPopupFace(QWidget* parent, const bool& raised) : QWidget(parent), raised_(raised) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TQtCanvas canvas(painter);
    canvas.Brush().Color = clBtnFace;
    canvas.FillRect({0, 0, width(), height()});
    if (raised_) DrawRaisedEdge(canvas, {0, 0, width(), height()});
  }

 private:
  // Refers to the form's popup_, which FormCreate sets only after this face exists, so each paint
  // sees the flag's current value.
  const bool& raised_;
};

TKey KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

// The screen a point is on, else the primary one.
QRect ScreenAt(QPoint p) {
  QScreen* screen = QGuiApplication::screenAt(p);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

}  // namespace

// The dialog's keys, showing and hiding, in the form's terms.
class TfrmColor::TEvents final : public QObject {
 public:
  explicit TEvents(TfrmColor& form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Mapped keys go to FormKeyDown; any other key goes to the mnemonic check only when no
        // modifier beyond Alt, Shift or keypad is held.
        TKey key = KeyOf(k->key());
        if (key != 0) form_.FormKeyDown(key);
        else if (!(k->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier)))
          form_.PressMnemonic(k->key());
        return true;  // the popup takes every key, none reaches the buttons
      }
      case QEvent::Show: form_.FormShow(); break;
      case QEvent::Hide: form_.Closed(); break;
      default: break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  TfrmColor& form_;
};

QImage ColorSwatch(TColor color) {
  // A 14 by 14 icon: a shadow frame one pixel in, the colour filling it, and a transparent rim.
  QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TQtCanvas canvas(image);
    FrameRect(canvas, {1, 1, 13, 13}, clBtnShadow);
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = color;
    canvas.FillRect({2, 2, 12, 12});
  }
  return image;
}

TfrmColor::TfrmColor() : events_(std::make_unique<TEvents>(*this)) {
  QDialog* dialog = Dialog();
  dialog->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  face_ = new TPopupFace(dialog, popup_);
  dialog->installEventFilter(events_.get());
  FormCreate();
}

TfrmColor::~TfrmColor() {
  Dialog()->removeEventFilter(events_.get());
  if (OnDestroy) OnDestroy(*this);
}

void TfrmColor::FormCreate() {
  TfrmDVBase::FormCreate();
  popup_ = true;
  Dialog()->setWindowTitle(QString());
}

void TfrmColor::Init(TColor defaultColor, TColorDialog* colorDialog, TColor color, bool addDefault2Color,
                     TColor default2Color) {
  colorDialog_ = colorDialog ? colorDialog : &cd;
  // color_ is set before the buttons are built so that the matching one starts checked.
  color_ = color;
  CreateButtons(defaultColor, addDefault2Color, default2Color);
}

QToolButton* TfrmColor::AddButton(int x, int y, int width, int height, TColor color, bool swatch) {
  auto* button = new QToolButton(face_);
  button->setGeometry(x, y, width, height);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCheckable(true);
  button->setAutoRaise(popup_);
  if (swatch) {
    button->setIconSize(QSize(14, 14));
    button->setIcon(QIcon(QPixmap::fromImage(ColorSwatch(color))));
  }
  // The index the click handler captures is the button's position in buttons_, which CreateButtons
  // only appends to.
  const int index = static_cast<int>(buttons_.size());
  buttons_.push_back({button, color});
  QObject::connect(button, &QToolButton::clicked, face_, [this, index] { ColorClick(index); });
  return button;
}

void TfrmColor::CreateButtons(TColor defaultColor, bool addDefault2Color, TColor default2Color) {
  int y = kMargin;
  keySelected_ = -1;
  // One or two wide buttons come before the palette buttons, and specialCount_ tells FormKeyDown
  // and PressMnemonic how many.
  specialCount_ = addDefault2Color ? 2 : 1;
  const auto special = [&](TDVResourceString caption, TColor color) {
    QToolButton* b = AddButton(kMargin, y, kWideWidth, kSpeedButtonHeight, color, color != clNone);
    b->setText(Res(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    y += kSpeedButtonHeight + kPopupGap;
  };
  if (addDefault2Color) special(dvrsDefaultButton, default2Color);
  if (defaultColor == clNone) special(dvrsTransparentButton, clNone);
  else special(dvrsAutoButton, defaultColor);
  for (int i = 0; i < ColorCount; ++i) {
    QToolButton* b = AddButton(kMargin + (i % kColumns) * kSize, y + (i / kColumns) * kSize, kSize, kSize,
                               Colors[i].Color, true);
    b->setToolTip(QUiText(Colors[i].Name));
  }
  y += kRows * kSize + kPopupGap;
  // more_ is kept out of buttons_, so arrow keys never reach it; only a click or its mnemonic
  // does.
  more_ = new QToolButton(face_);
  more_->setGeometry(kMargin, y, kWideWidth, kSpeedButtonHeight);
  more_->setFocusPolicy(Qt::NoFocus);
  more_->setAutoRaise(popup_);
  more_->setText(Res(dvrsMoreColors));
  QObject::connect(more_, &QToolButton::clicked, face_, [this] { MoreClick(); });
  // The last button of the current colour is the one down.
  for (int i = 0; i < ButtonCount(); ++i)
    if (buttons_[i].color == color_) keySelected_ = i;
  for (int i = 0; i < ButtonCount(); ++i) buttons_[i].button->setChecked(i == keySelected_);
  const QSize client(kWideWidth + 2 * kMargin, y + kSpeedButtonHeight + 8);
  face_->setGeometry(QRect(QPoint(0, 0), client));
  Dialog()->setFixedSize(client);
}

void TfrmColor::ColorClick(int index) {
  color_ = buttons_.at(index).color;
  chosen_ = true;
  ClosePopup();
}

void TfrmColor::MoreClick() {
  {
    // The dialog takes the activation, which would close and free the popup
    // under our feet; it closes once the dialog is over.
    TScopedValue<bool> running(inMoreDialog_, true);
    colorDialog_->Color = color_ == clNone ? clYellow : color_;
    if (colorDialog_->Execute()) {
      // A cancelled dialog leaves color_ and chosen_ as they were, and the popup still closes.
      color_ = colorDialog_->Color;
      chosen_ = true;
    }
  }
  ClosePopup();
}

void TfrmColor::UpdateBtnState() {
  for (int i = 0; i < ButtonCount(); ++i) buttons_[i].button->setChecked(i == keySelected_);
  if (keySelected_ >= 0 && keySelected_ < ButtonCount()) color_ = buttons_[keySelected_].color;
}

void TfrmColor::FormKeyDown(TKey& key) {
  const int n = ButtonCount();
  const int s = specialCount_;
  int& sel = keySelected_;
  switch (key) {
    case VK_RETURN:
      // Enter accepts color_, wherever the arrows or the initial colour left it; Escape closes
      // without setting chosen_.
      chosen_ = true;
      ClosePopup();
      key = 0;
      return;
    case VK_ESCAPE:
      ClosePopup();
      key = 0;
      return;
    case VK_LEFT:
      // Left and Right step through the buttons in order and wrap at both ends; from no selection,
      // both land on button 0.
      sel = sel == -1 ? 0 : sel - 1;
      if (sel < 0) sel = n - 1;
      break;
    case VK_RIGHT:
      ++sel;
      if (sel >= n) sel = 0;
      break;
    case VK_DOWN:
      // Down moves from a special button to the next one and from a palette button one row down.
      // With one special button and eight columns, the bottom-row colour in column 3 sits at n -
      // 5, goes to n + 3 and becomes 5, the top of column 4, while the last column reaches n + 7
      // and goes back to 0.
      sel = sel < s ? sel + 1 : sel + kColumns;
      if (sel >= n + kColumns - 1) sel = 0;
      else if (sel >= n) sel -= n - 2;
      break;
    case VK_UP:
      // Up from the first special button goes to index ColorCount, the last colour when there is
      // one special button; a top-row colour moves back by the same n - 2 that Down subtracts.
      if (sel < 0 || sel == 1) sel = 0;
      else if (sel == 0) sel = ColorCount;
      else if (sel == 2 && s == 2) sel = 1;
      else {
        sel -= kColumns;
        if (sel < s) sel += n - 2;
      }
      break;
    default: return;
  }
  key = 0;
  UpdateBtnState();
}

void TfrmColor::PressMnemonic(int qtKey) {
  // A popup is never the active window, so the buttons' own shortcuts do not
  // reach them; their letters work with Alt or without, as in a menu.
  std::vector<QToolButton*> captioned{more_};
  // more_ is tried first, then the special buttons; the palette buttons carry no text.
  for (int i = 0; i < specialCount_; ++i) captioned.push_back(buttons_[i].button);
  for (QToolButton* button : captioned) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (!mnemonic.isEmpty() && mnemonic[0].key() == qtKey) {
      button->click();
      return;
    }
  }
}

void TfrmColor::FormShow() {
  if (!silent_) PlayApplicationSound("MenuPopup");
}

void TfrmColor::ClosePopup() {
  // When the dialog was showing, its Hide event has already reached Closed; freeing_ makes this
  // second call do nothing.
  Dialog()->close();
  Closed();
}

void TfrmColor::Closed() {
  // The form is freed only as a popup, never while the colour dialog runs, and only once; the
  // delete is queued so that the code still on the stack returns through a live object.
  if (!popup_ || inMoreDialog_ || freeing_) return;
  freeing_ = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

void TfrmColor::PopupAt(const TRect& r) {
  const QSize size = Dialog()->size();
  const QRect screen = ScreenAt(QPoint(r.Left, r.Top));
  int left = r.Left, top = r.Bottom;
  // The popup goes below the rectangle, aligned to its left. It is right-aligned when it would
  // pass the screen's right edge and put above when it would pass the bottom, then kept off the
  // left and top edges: on a 1920-wide screen, a popup 156 wide under a rectangle at Left 1800
  // moves to Right - 156.
  if (left + size.width() > screen.right() + 1) left = r.Right - size.width();
  if (top + size.height() > screen.bottom() + 1) top = r.Top - size.height();
  left = std::max(left, screen.left());
  top = std::max(top, screen.top());
  Dialog()->move(left, top);
  Dialog()->show();
}

void TfrmColor::PopupAtControl(const TCustomControl& control) {
  QWidget* w = control.Widget();
  if (!w) return;
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  PopupAt(Bounds(origin.x(), origin.y(), w->width(), w->height()));
}

void TfrmColor::PopupAtMouse() {
  const TPoint p = GetCursorPos();
  const QSize size = Dialog()->size();
  const QRect screen = ScreenAt(QPoint(p.X, p.Y));
  int left = p.X, top = p.Y;
  // The popup starts at the cursor and is pushed left or up just far enough to end at the screen's
  // edge.
  if (left + size.width() > screen.right() + 1) left = screen.right() + 1 - size.width();
  if (top + size.height() > screen.bottom() + 1) top = screen.bottom() + 1 - size.height();
  Dialog()->move(left, top);
  Dialog()->show();
}

}  // namespace quillet
