/*
 * Turns an embedded control into a bitmap for printing. ControlPicture checks the control's size
 * and that a widget application exists. It then builds the control's widget with MakeControlWidget
 * and renders it offscreen into the painter of a new TBitmap's Qt canvas. DVPrintPrintComponent is
 * the print component's hook and only forwards to it.
 */
#include "host/form/control_print.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <exception>

#include "platform/core/control.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_canvas.h"
#include "platform/ui/control_widgets.h"

namespace quillet {

std::unique_ptr<TBitmap> ControlPicture(const TControl& control) {
  const int32_t width = control.Width(), height = control.Height();
  // The product is widened to 64 bits before the comparison, so for example 70000 by 70000 cannot
  // wrap negative and slip under the limit.
  if (width <= 0 || height <= 0 || int64_t{width} * height > TBitmap::kMaxPixels) return nullptr;
  // Widgets need the widget application; without one nothing is printed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  try {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    auto* canvas = dynamic_cast<TQtCanvas*>(&bitmap->Canvas());
    // Only a Qt canvas exposes a QPainter to render into; any other canvas gives no picture.
    if (!canvas) return nullptr;
    QPainter& painter = canvas->Painter();
    const std::unique_ptr<QWidget> widget = MakeControlWidget(control);
    // Rendered without ever being shown as a window.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(width, height);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The painting is ended before the bitmap is handed back.
    canvas->EndPaint();
    return bitmap;
  } catch (const std::exception&) {
    // A picture that cannot be made leaves the control out of the print.
    return nullptr;
  }
}

void DVPrintPrintComponent(TCustomDVPrint&, TControl* printMe, std::unique_ptr<TBitmap>& componentImage) {
  if (printMe) componentImage = ControlPicture(*printMe);
}

}  // namespace quillet
