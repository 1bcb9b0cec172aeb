/*
 * Builds a fixed-size modal chooser: a label, a list, and OK and Cancel buttons that close the
 * dialog with their result codes; a double-click on an item closes it as OK. InitPasteAs fills the
 * list for paste special, storing each entry's paste code in the item's user-role data. After the
 * dialog closes, SelectedCode reads that code back from the current item.
 */
#include "commands/dialogs/list_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "commands/dialogs/form_parts.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

TfrmDVList::TfrmDVList() {
  QDialog* dialog = Dialog();
  dialog->setFixedSize(236, 195);
  list_ = new QListWidget(dialog);
  Place(list_, "lst", {8, 28, 220, 128});
  label_ = AddLabel(dialog, "lbl", "", list_, {8, 8, 220, 16});
  ok_ = AddResultButton(*this, "btnOk", QT_TRANSLATE_NOOP("afxQuillet", "OK"), mrOk, {72, 164, 75, 25});
  cancel_ =
      AddResultButton(*this, "btnCancel", QT_TRANSLATE_NOOP("afxQuillet", "Cancel"), mrCancel, {153, 164, 75, 25});
  SetTabOrder({list_, ok_, cancel_});
  QObject::connect(list_, &QListWidget::itemDoubleClicked, dialog, [this] { Close(mrOk); });
  FormCreate();
}

TfrmDVList::~TfrmDVList() = default;

void TfrmDVList::InitPasteAs(const std::string& dvfCaption, const TClipboard& clipboard) {
  label_->setText(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "&Paste as:")));
  Dialog()->setWindowTitle(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Paste Special")));
  list_->clear();
  const struct {
    TClipboardFormat Format;
    QString Text;
    int Code;
    TClipboardFormat Alike = 0;  // another format the entry pastes as well
  } entries[] = {
      {RegisterClipboardFormat("DocView Format"), QUiText(dvfCaption), pfDVF},
      {RegisterClipboardFormat("Rich Text Format"), QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Rich text format")),
       pfRTF},
      {CF_TEXT, QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Text")), pfText},
      {CF_UNICODETEXT, QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Unicode text")), pfUnicodeText},
      {CF_BITMAP, QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Bitmap picture")), pfBitmap},
      {CF_ENHMETAFILE, QUiText(QT_TRANSLATE_NOOP("afxQuillet", "Metafile picture")), pfMetafile, CF_METAFILEPICT},
  };
  // Entries keep the table's order. An entry is listed when its format or its Alike format is on
  // the clipboard; with Alike 0, only the main format counts. Example: a clipboard holding only
  // CF_METAFILEPICT still lists Metafile picture with code pfMetafile.
  for (const auto& entry : entries) {
    if (!clipboard.HasFormat(entry.Format) && !(entry.Alike && clipboard.HasFormat(entry.Alike))) continue;
    auto* item = new QListWidgetItem(entry.Text, list_);
    item->setData(Qt::UserRole, entry.Code);
  }
  // Preselecting the first entry lets OK without a click pick it. With nothing listed no row is
  // current, and SelectedCode returns 0.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

int TfrmDVList::SelectedCode() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

}  // namespace quillet
