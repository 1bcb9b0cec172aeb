#pragma once
// The tool button of a colour command, in two parts: the button applies the
// colour its bar shows (the command's Color); the arrow beside it drops the
// command's palette under the button, and the colour chosen there is
// applied and shown on the bar from then on.
#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <functional>

namespace quillet {

class TdvActionCustomColor;

class TColorToolButton : public QToolButton {
 public:
  // glyph: the button's drawing, whose bar (rows 13 to 16 of 16) takes the
  // colour. run executes the command: with the palette, or applying its
  // colour as it stands. Once the command is gone the button does nothing.
  TColorToolButton(TdvActionCustomColor& command, const QIcon& glyph,
                   std::function<void(bool palette)> run, QWidget* parent = nullptr);

  // The arrow's part of the button, in its own coordinates.
  QRect ArrowRect() const;
  // Redraws the bar in the command's colour.
  void ShowColor();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPointer<TdvActionCustomColor> command_;
  QIcon glyph_;
  std::function<void(bool palette)> run_;
};

}  // namespace quillet
