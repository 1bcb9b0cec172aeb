/*
 * Builds a modal dialog with three columns, each a captioned edit over a list, for face, style and
 * size, plus a sample and OK and Cancel. Picking a row copies its text into the edit. Typing in an
 * edit selects the first row the text begins, without rewriting the edit. Every change redraws the
 * sample from Chosen, which reads the lists and the size edit back into a copy of the starting
 * font.
 */
#include "platform/ui/font_chooser.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "platform/gfx/qt_canvas.h"

namespace quillet {

namespace {

// The styles in the order of the system's dialog, with their bold and italic.
struct TFaceStyle {
  const char* caption;
  TFontStyles styles;
};
// The style list's rows follow this array, and both the constructor and Chosen index it by row, so
// the two must stay in step.
constexpr TFaceStyle kStyles[] = {{"常规", 0}, {"斜体", fsItalic}, {"粗体", fsBold}, {"粗斜体", fsBold | fsItalic}};

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kMaxSize = 1638;

// The chosen face drawn: letters and characters a user judges a face by.
class TFontSample final : public QWidget {
 public:
  explicit TFontSample(QWidget* parent) : QWidget(parent) { setMinimumHeight(64); }
  void SetFont(const QFont& font) {
    font_ = font;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font_);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("AaBbYyZz 中文字体"));
  }

 private:
  QFont font_;
};

}  // namespace

TFontChooser::TFontChooser(const TFont& font, QWidget* parent) : QDialog(parent), font_(font) {
  setObjectName(QStringLiteral("FontChooser"));
  setWindowTitle(QStringLiteral("字体"));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QGridLayout;
  layout->addLayout(lists);

  families_ = AddList(*lists, "Family", "字体(&F):", 0, familyEdit_);
  styles_ = AddList(*lists, "Style", "字形(&Y):", 1, styleEdit_);
  sizes_ = AddList(*lists, "Size", "大小(&S):", 2, sizeEdit_);
  lists->setColumnStretch(0, 3);
  lists->setColumnStretch(1, 2);
  lists->setColumnStretch(2, 1);
  // Chosen still checks the number, since the validator lets incomplete text such as an empty edit
  // through.
  sizeEdit_->setValidator(new QIntValidator(1, kMaxSize, sizeEdit_));

  QStringList names = QFontDatabase::families();
  const QString name = QtFamilyName(font.Name);
  // A face the machine lacks under that name is still listed, so it can be shown as chosen; the
  // list is then sorted again in the locale's order to place it.
  if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
    names.append(name);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
  }
  families_->addItems(names);
  for (const TFaceStyle& style : kStyles) styles_->addItem(QString::fromUtf8(style.caption));
  for (const int size : kSizes) sizes_->addItem(QString::number(size));

  auto* sampleGroup = new QGroupBox(QStringLiteral("示例"), this);
  auto* sampleLayout = new QVBoxLayout(sampleGroup);
  sample_ = new TFontSample(sampleGroup);
  sampleLayout->addWidget(sample_);
  layout->addWidget(sampleGroup);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  const auto matching = [](QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchFixedString);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
  };
  // MatchFixedString compares the whole text without regard to case.
  matching(families_, name);
  // Only bold and italic decide the row, and kStyles covers all four of their combinations, so a
  // row is always selected.
  const TFontStyles faceStyles = font.Style & (fsBold | fsItalic);
  for (int i = 0; i < static_cast<int>(std::size(kStyles)); ++i)
    if (kStyles[i].styles == faceStyles) styles_->setCurrentRow(i);
  // The size goes through the edit, so FollowEdit selects the first offered size its digits begin:
  // 12 selects "12", while 13 selects nothing because no entry begins with it.
  sizeEdit_->setText(QString::number(std::clamp(font.GetSize(), 1, kMaxSize)));
  FollowEdit(*sizes_, sizeEdit_->text());
  ShowSample();
  resize(440, 380);
}

QListWidget* TFontChooser::AddList(QGridLayout& grid, const char* name, const char* caption, int column,
                                   QLineEdit*& edit) {
  auto* label = new QLabel(QString::fromUtf8(caption), this);
  edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(name));
  label->setBuddy(edit);
  auto* list = new QListWidget(this);
  grid.addWidget(label, 0, column);
  grid.addWidget(edit, 1, column);
  grid.addWidget(list, 2, column);
  list->setObjectName(QStringLiteral("lst") + QString::fromLatin1(name));
  QLineEdit* const shown = edit;
  // The edit's textEdited fires only for the user's typing, so setText in FollowList does not come
  // back into FollowEdit.
  connect(list, &QListWidget::currentRowChanged, this, [this, list, shown] { FollowList(*list, *shown); });
  connect(edit, &QLineEdit::textEdited, this, [this, list](const QString& text) { FollowEdit(*list, text); });
  return list;
}

void TFontChooser::FollowList(QListWidget& list, QLineEdit& edit) {
  if (const QListWidgetItem* item = list.currentItem(); item && edit.text() != item->text()) edit.setText(item->text());
  ShowSample();
}

void TFontChooser::FollowEdit(QListWidget& list, const QString& text) {
  for (int i = 0; i < list.count(); ++i) {
    if (!list.item(i)->text().startsWith(text, Qt::CaseInsensitive)) continue;
    // This blocks currentRowChanged so FollowList cannot replace the typed text: typing "1" in the
    // size edit selects "10" but leaves "1", which Chosen reads as size 1.
    const QSignalBlocker quiet(list);
    list.setCurrentRow(i);
    list.scrollToItem(list.item(i));
    break;
  }
  ShowSample();
}

TFont TFontChooser::Chosen() const {
  TFont chosen = font_;
  // The name stays as it came (in the code page a document gives it) unless
  // another face is chosen.
  const QListWidgetItem* family = families_->currentItem();
  if (family && family->text() != QtFamilyName(font_.Name)) chosen.Name = family->text().toStdString();
  if (const int style = styles_->currentRow(); style >= 0)
    chosen.Style = static_cast<TFontStyles>((font_.Style & ~(fsBold | fsItalic)) | kStyles[style].styles);
  bool number = false;
  const int size = sizeEdit_->text().toInt(&number);
  // Empty, non-numeric or out-of-range text leaves the starting size.
  if (number && size >= 1 && size <= kMaxSize) chosen.SetSize(size);
  return chosen;
}

void TFontChooser::ShowSample() {
  if (!sample_) return;
  const TFont chosen = Chosen();
  QFont font(QtFamilyName(chosen.Name));
  // QFont takes only positive point sizes, so a size below 1 kept from the starting font is drawn
  // at 1.
  font.setPointSize(std::max(chosen.GetSize(), 1));
  font.setBold(chosen.Style & fsBold);
  font.setItalic(chosen.Style & fsItalic);
  // sample_ only ever holds the TFontSample made in the constructor.
  static_cast<TFontSample*>(sample_)->SetFont(font);
}

}  // namespace quillet
