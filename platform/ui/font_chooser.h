#pragma once
// The platform's font dialog: a face, its style and its size, with a
// sample, as the system's font dialog offers them without its effects
// section. The faces are the screen's families and the font's own name:
// a document's face that the machine has only under another name ("宋体"
// through the font configuration) is listed and chosen as the document
// names it.
#include <QDialog>

#include "platform/gfx/canvas.h"

class QGridLayout;
class QLineEdit;
class QListWidget;

namespace quillet {

class TFontChooser final : public QDialog {
 public:
  TFontChooser(const TFont& font, QWidget* parent);

  // The font as chosen: name, size, bold and italic; its other styles,
  // colour and character set as they were.
  TFont Chosen() const;

 private:
  // A list with its caption and an edit above it in the grid's column:
  // typing picks the first item the text begins.
  QListWidget* AddList(QGridLayout& grid, const char* name, const char* caption, int column, QLineEdit*& edit);
  void FollowList(QListWidget& list, QLineEdit& edit);
  void FollowEdit(QListWidget& list, const QString& text);
  void ShowSample();

  TFont font_;
  QLineEdit *familyEdit_ = nullptr, *styleEdit_ = nullptr, *sizeEdit_ = nullptr;
  QListWidget *families_ = nullptr, *styles_ = nullptr, *sizes_ = nullptr;
  QWidget* sample_ = nullptr;
};

}  // namespace quillet
