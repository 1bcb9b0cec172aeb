#include "platform/ui/control_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyleOptionFocusRect>

#include "platform/core/code_page.h"
#include "platform/core/control.h"
#include "platform/core/ole_container.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

// Control texts are 8-bit text in the system code page.
QString ControlText(const std::string& ansi) { return AnsiToQString(ansi); }

// A caption comes from the document: shown as typed, never read as markup
// (a label would take text that looks like HTML as rich text, images and
// links included).
std::unique_ptr<QLabel> PlainLabel(const std::string& caption) {
  auto label = std::make_unique<QLabel>();
  label->setTextFormat(Qt::PlainText);
  label->setText(ControlText(caption));
  return label;
}

// White, a black frame, the name centred one pixel in; a dotted rectangle
// inside while it has the focus.
class TNamedFrame final : public QWidget {
 public:
  explicit TNamedFrame(std::string_view name)
      : name_(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.drawText(QRect(1, 1, width() - 2, height() - 2), Qt::AlignCenter, name_);
    if (hasFocus()) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      option.rect = rect().adjusted(2, 2, -2, -2);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  }

 private:
  QString name_;
};

}  // namespace

std::string_view ControlFrameName(const TControl& control) {
  if (const auto* ole = dynamic_cast<const TOleContainer*>(&control)) return ole->OleClassName();
  return control.ClassName();
}

std::unique_ptr<QWidget> MakeControlWidget(const TControl& control) {
  std::unique_ptr<QWidget> widget;
  if (const auto* check = dynamic_cast<const TCheckBox*>(&control)) {
    auto box = std::make_unique<QCheckBox>(ControlText(check->Caption));
    box->setChecked(check->Checked);
    widget = std::move(box);
  } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
    widget = std::make_unique<QPushButton>(ControlText(button->Caption));
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    auto text = PlainLabel(label->Caption);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget = std::move(text);
  } else if (const auto* panel = dynamic_cast<const TPanel*>(&control)) {
    // A raised bevel with the caption in the middle.
    auto frame = PlainLabel(panel->Caption);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAlignment(Qt::AlignCenter);
    frame->setAutoFillBackground(true);
    widget = std::move(frame);
  } else if (const auto* edit = dynamic_cast<const TEdit*>(&control)) {
    auto line = std::make_unique<QLineEdit>(ControlText(edit->Text));
    // The text's start, as a control that never had the focus shows it.
    line->setCursorPosition(0);
    widget = std::move(line);
  } else if (const auto* memo = dynamic_cast<const TMemo*>(&control)) {
    QStringList lines;
    for (const std::string& line : memo->Lines) lines << ControlText(line);
    auto text = std::make_unique<QPlainTextEdit>();
    text->setPlainText(lines.join(QLatin1Char('\n')));
    // A memo has no scroll bars unless asked for; its lines wrap.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget = std::move(text);
  } else {
    widget = std::make_unique<TNamedFrame>(ControlFrameName(control));
  }
  widget->setEnabled(control.Enabled);
  if (!control.Windowed()) widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

}  // namespace quillet
