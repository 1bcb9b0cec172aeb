/*
 * Builds dialog controls at fixed pixel rectangles. Each Add helper creates a Qt widget owned by
 * its parent, runs the caption through QUiText, and hands the widget to Place, which sets the
 * object name and geometry. The command layer's own controls go through the TCustomControl
 * overload of Place instead, which reparents them and sets their bounds through their own
 * interface. AddResultButton ties a button's click to closing the TfrmDVBase form with a modal
 * result, and SetTabOrder chains focus in list order.
 */
#include "commands/dialogs/form_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "commands/controls/picture_radio.h"
#include "commands/controls/spin_edit.h"
#include "engine/view/base_form.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

void Place(QWidget* widget, const char* name, const QRect& r) {
  // A null name leaves the object name as it was.
  if (name) widget->setObjectName(Q(name));
  widget->setGeometry(r);
}

void Place(TCustomControl& control, QWidget* parent, const char* name, const QRect& r) {
  control.SetParentWidget(parent);
  control.Widget()->setObjectName(Q(name));
  control.SetBounds(r.x(), r.y(), r.width(), r.height());
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* text, const QRect& r) {
  auto* button = new QPushButton(QUiText(text), parent);
  Place(button, name, r);
  return button;
}

QPushButton* AddResultButton(TfrmDVBase& form, const char* name, const char* text, int result, const QRect& r) {
  QPushButton* button = AddButton(form.Dialog(), name, text, r);
  // mrOk makes the button the default, so Enter presses it; mrNone connects nothing and leaves the
  // click to a handler the caller adds.
  if (result == mrOk) button->setDefault(true);
  // The connection is tied to form.Dialog(), so it ends when the dialog is destroyed.
  if (result != mrNone)
    QObject::connect(button, &QPushButton::clicked, form.Dialog(),
                     [&form, result] { form.Close(static_cast<TModalResult>(result)); });
  return button;
}

void AddOkCancel(TfrmDVBase& form, int left, int top, QPushButton*& ok, QPushButton*& cancel, bool okCloses) {
  // Cancel sits 84 pixels right of OK: with left 256, OK spans 256..331 and Cancel 340..415,
  // leaving a 9-pixel gap.
  ok = AddResultButton(form, "btnOk", "确定", okCloses ? mrOk : mrNone, {left, top, 75, 25});
  // Set again here because okCloses false passes mrNone, and AddResultButton then skips
  // setDefault.
  ok->setDefault(true);
  cancel = AddResultButton(form, "btnCancel", "取消", mrCancel, {left + 84, top, 75, 25});
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy, const QRect& r) {
  auto* label = new QLabel(QUiText(text), parent);
  Place(label, name, r);
  // With a zero-width or zero-height rect, the label keeps r's corner and is then sized to its
  // text.
  if (r.isEmpty()) label->adjustSize();
  if (buddy) label->setBuddy(buddy);
  return label;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, const char* title, const QRect& r) {
  auto* group = new QGroupBox(QUiText(title), parent);
  Place(group, name, r);
  return group;
}

QCheckBox* AddCheck(QWidget* parent, const char* name, const char* text, const QRect& r) {
  auto* box = new QCheckBox(QUiText(text), parent);
  Place(box, name, r);
  return box;
}

QComboBox* AddCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items, const QRect& r) {
  auto* combo = new QComboBox(parent);
  Place(combo, name, r);
  for (const char* item : items) combo->addItem(QUiText(item));
  // Index -1 leaves nothing selected after filling.
  combo->setCurrentIndex(-1);
  return combo;
}

QWidget* AddPage(QTabWidget* pages, const char* name, const char* caption) {
  // Created without a parent; addTab reparents it into the tab widget.
  auto* page = new QWidget;
  page->setObjectName(Q(name));
  pages->addTab(page, QUiText(caption));
  return page;
}

TDVSpinEdit* AddSpin(QWidget* parent, const char* name, double min, double max, const QRect& r) {
  auto* edit = new TDVSpinEdit(parent);
  Place(edit, name, r);
  edit->MinValue = min;
  edit->MaxValue = max;
  return edit;
}

void PlaceOption(TDVPictureRadioButton& button, QWidget* parent, const char* caption, const char* name,
                 const QRect& r, int imageIndex) {
  Place(button, parent, name, r);
  button.SetCaption(UiText(caption));
  button.Square = true;
  button.ImageIndex = imageIndex;
}

void AddPictureItems(TDVPictureRadioGroup& group, std::initializer_list<const char*> captions) {
  for (const char* caption : captions) {
    TPictureGroupItem& item = group.AddItem();
    item.SetCaption(UiText(caption));
    // The image index is the item's position counted after adding it, so the first item added to
    // an empty group gets 0.
    item.SetImageIndex(group.ItemCount() - 1);
  }
  // Runs once after all items are added rather than once per item.
  group.UpdateButtons();
}

void SetTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    // The first widget only becomes the anchor; {a, b, c} yields a→b, then b→c.
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace quillet
