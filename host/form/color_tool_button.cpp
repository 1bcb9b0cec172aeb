/*
 * Builds the split colour button. The constructor copies the command's caption and enabled state
 * and keeps enabled and visible in step with it. A plain click runs run(false) to apply the
 * current colour, and a left press on the arrow part runs run(true) to open the palette. The
 * button also chains onto the command's OnHideColorPicker, so the bar is redrawn once the palette
 * closes. The command is held through a QPointer, and every path checks it first, so the button
 * does nothing once the command is gone.
 */
#include "host/form/color_tool_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>

#include "commands/actions/color_actions.h"
#include "platform/gfx/qt_color.h"

namespace quillet {

TColorToolButton::TColorToolButton(TdvActionCustomColor& command, const QIcon& glyph,
                                   std::function<void(bool palette)> run, QWidget* parent)
    : QToolButton(parent), command_(&command), glyph_(glyph), run_(std::move(run)) {
  setPopupMode(QToolButton::MenuButtonPopup);
  setToolTip(command.text());
  setEnabled(command.isEnabled());
  // Later changes of the command reach the button through QAction::changed; the caption is only
  // read once, here in the constructor.
  connect(&command, &QAction::changed, this, [this] {
    if (!command_) return;
    setEnabled(command_->isEnabled());
    setVisible(command_->isVisible());
  });
  connect(this, &QToolButton::clicked, this, [this] {
    if (command_) run_(false);
  });
  // The colour chosen in the palette is the one the bar shows next.
  command.OnHideColorPicker = [this, previous = std::move(command.OnHideColorPicker)](TdvActionCustomColor& sender) {
    // A handler set before the button keeps running first, so the button adds to it rather than
    // replacing it.
    if (previous) previous(sender);
    ShowColor();
  };
  ShowColor();
}

QRect TColorToolButton::ArrowRect() const {
  QStyleOptionToolButton option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

void TColorToolButton::ShowColor() {
  if (!command_) return;
  const TColor color = command_->Color;
  QIcon icon;
  // Each size is painted separately, so the icon holds its own pixmap for every common size, each
  // with a bar scaled to it.
  for (const int side : {16, 24, 32, 48}) {
    QPixmap pixmap = glyph_.pixmap(QSize(side, side), 1.0);
    QPainter painter(&pixmap);
    // Whole pixels round the drawing's bar, so none of its edge shows.
    const int inset = side / 16, top = side * 13 / 16;
    // Example: side 32 gives inset 2 and top 26, so the bar is 28 pixels wide and 6 high along the
    // bottom of the glyph.
    const QRect bar(inset, top, side - 2 * inset, side - top);
    if (color == clNone) {
      // No colour: an empty bar.
      painter.fillRect(bar, Qt::white);
      painter.setPen(QColor(128, 128, 128));
      // The outline is shrunk by one on the right and bottom because drawRect with a one-pixel pen
      // covers one pixel more than the rectangle's width and height.
      painter.drawRect(bar.adjusted(0, 0, -1, -1));
    } else {
      painter.fillRect(bar, ToQColor(color));
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  setIcon(icon);
}

void TColorToolButton::mousePressEvent(QMouseEvent* event) {
  // A left press on the arrow part is consumed here, so QToolButton's own menu popup never runs.
  // Any other press keeps the normal button behaviour, whose click applies the current colour.
  if (event->button() == Qt::LeftButton && ArrowRect().contains(event->position().toPoint())) {
    event->accept();
    if (command_) run_(true);
    return;
  }
  QToolButton::mousePressEvent(event);
}

}  // namespace quillet
