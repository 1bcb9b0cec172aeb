/*
 * Builds the print preview dialog as a fixed-height toolbar panel above a TDVPrintPreview that
 * takes all remaining height, and keeps the two in step. Each navigation action moves the preview
 * and then calls UpdateToolbar, which enables the buttons, sets the page count label and writes
 * the current page back into the page edit. The zoom combo and the page edit are read only when
 * editing finishes: UpdateZoom turns the two named entries into zoom modes and anything else into
 * a percent in 10..500, and GoToPage clamps the typed page into range. The print action ends the
 * dialog with mrOk and the close button with mrCancel.
 */
#include "engine/print/preview_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "platform/core/beep.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

constexpr const char* kPageWidth = QT_TRANSLATE_NOOP("afxQuillet", "Page width");
constexpr const char* kFullPage = QT_TRANSLATE_NOOP("afxQuillet", "Full page");

// Used for the toolbar texts and tool tips written as UTF-8 literals in this file; these do not go
// through QUiText.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A whole decimal number, or nothing.
bool ParseNumber(std::string s, int& value) {
  // Only spaces are trimmed, not tabs, because from_chars fails on leading space. An all-space
  // string becomes empty here, since erase(0, npos) removes everything.
  s.erase(0, s.find_first_not_of(' '));
  // On an empty string find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) leaves it
  // empty instead of throwing.
  s.erase(s.find_last_not_of(' ') + 1);
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, value);
  // The whole trimmed text must be consumed, so "75x" fails, as do an empty string and a value out
  // of int range. A leading '-' is accepted but '+' is not. For "75x" from_chars has already
  // written 75 into value, so callers must not trust value when this returns false.
  return ec == std::errc() && p == end && !s.empty();
}

// Digits, Enter and control characters reach the page edit; anything else
// beeps and is dropped.
class TPageKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Any event other than a key press goes to the default filtering.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys with no text, such as the arrows and Home, pass through so the cursor still moves.
    // Return and Enter also pass, so the edit can emit editingFinished and GoToPage runs.
    if (text.isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return false;
    const QChar c = text.at(0);
    // isDigit accepts any Unicode digit, but ParseNumber then rejects non-ASCII digits, which
    // leaves the page unchanged. Characters below 0x20 and 0x7F pass, so editing keys that carry
    // control text keep working.
    if (c.isDigit() || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    SystemBeep();
    // Returning true consumes the key, so the character never reaches the edit.
    return true;
  }
};

}  // namespace

// The preview control is held by value. The widget and action pointers are owned by the dialog's
// Qt parent tree, not by Impl.
struct TfrmDVPreview::Impl {
  TDVPrintPreview dvpp;
  QWidget* panel = nullptr;
  QComboBox* cmbZoom = nullptr;
  QLineEdit* txtPageNo = nullptr;
  QLabel* lblPage = nullptr;
  QLabel* lblCount = nullptr;
  // Kept so that UpdateToolbar can enable these actions and NavigationEnabled can query them.
  QAction *actPrint = nullptr, *actFirst = nullptr, *actPrior = nullptr, *actNext = nullptr, *actLast = nullptr;
};

TfrmDVPreview::TfrmDVPreview() : d_(std::make_unique<Impl>()) {
  // Errors are shown as a modal critical box parented to the dialog, with caption and text passed
  // through QUiText.
  ShowError = [this](const std::string& text, const std::string& caption) {
    QMessageBox::critical(Dialog(), QUiText(caption), QUiText(text));
  };
  QDialog* dialog = Dialog();
  dialog->setWindowTitle(Q("打印预览"));
  dialog->setMinimumSize(600, 200);
  dialog->resize(592, 354);

  auto* panel = new QWidget(dialog);
  panel->setFixedHeight(38);
  auto* bar = new QHBoxLayout(panel);
  bar->setContentsMargins(4, 4, 4, 4);
  // Each action is added to the dialog as well as set on its button, so its shortcut works
  // wherever the focus is in the dialog.
  const auto action = [&](const char* hint, QKeySequence key) {
    auto* a = new QAction(Q(hint), dialog);
    a->setToolTip(Q(hint));
    a->setShortcut(key);
    dialog->addAction(a);
    auto* button = new QToolButton(panel);
    button->setDefaultAction(a);
    return std::pair{a, button};
  };
  auto [actPrint, btnPrint] = action("打印...", QKeySequence(Qt::CTRL | Qt::Key_P));
  bar->addWidget(btnPrint);
  d_->cmbZoom = new QComboBox(panel);
  d_->cmbZoom->setEditable(true);
  // NoInsert stops typed zoom values from being appended to the list as new entries.
  d_->cmbZoom->setInsertPolicy(QComboBox::NoInsert);
  bar->addWidget(d_->cmbZoom);
  d_->lblPage = new QLabel(Q("页号:"), panel);
  bar->addWidget(d_->lblPage);
  auto [actFirst, btnFirst] = action("首页", QKeySequence(Qt::CTRL | Qt::Key_Home));
  auto [actPrior, btnPrior] = action("上一页", QKeySequence(Qt::Key_PageUp));
  bar->addWidget(btnFirst);
  bar->addWidget(btnPrior);
  d_->txtPageNo = new QLineEdit(panel);
  d_->txtPageNo->setObjectName("txtPageNo");
  // Five characters keep a typed page number at or below 99999, well inside int range.
  d_->txtPageNo->setMaxLength(5);
  d_->txtPageNo->setFixedWidth(48);
  // The filter is parented to the edit, so it is deleted along with the edit.
  d_->txtPageNo->installEventFilter(new TPageKeyFilter(d_->txtPageNo));
  bar->addWidget(d_->txtPageNo);
  d_->lblCount = new QLabel(panel);
  bar->addWidget(d_->lblCount);
  // The next and last buttons follow the count label at 5 pixels.
  bar->addSpacing(5);
  auto [actNext, btnNext] = action("下一页", QKeySequence(Qt::Key_PageDown));
  auto [actLast, btnLast] = action("最后一页", QKeySequence(Qt::CTRL | Qt::Key_End));
  bar->addWidget(btnNext);
  bar->addWidget(btnLast);
  // The stretch pushes the close button to the right end of the bar.
  bar->addStretch(1);
  auto* btnClose = new QToolButton(panel);
  btnClose->setText(Q("关闭"));
  bar->addWidget(btnClose);
  d_->panel = panel;
  d_->actPrint = actPrint;
  d_->actFirst = actFirst;
  d_->actPrior = actPrior;
  d_->actNext = actNext;
  d_->actLast = actLast;

  TDVPrintPreview& dvpp = d_->dvpp;
  dvpp.SetParentWidget(dialog);
  dvpp.SetCursor(crDVZoomOut);
  dvpp.MarginsPen.Style = psDot;
  dvpp.SetBorderStyle(bsSingle);
  dvpp.SetTracking(true);
  AddThemedControl(&dvpp);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  // Stretch factor 1 gives the preview all the height the 38-pixel panel leaves.
  layout->addWidget(dvpp.Widget(), 1);

  QObject::connect(actPrint, &QAction::triggered, dialog, [this] { Close(mrOk); });
  QObject::connect(btnClose, &QToolButton::clicked, dialog, [this] { Close(mrCancel); });
  QObject::connect(actFirst, &QAction::triggered, dialog, [this] {
    d_->dvpp.First();
    UpdateToolbar();
  });
  QObject::connect(actPrior, &QAction::triggered, dialog, [this] {
    d_->dvpp.Prev();
    UpdateToolbar();
  });
  QObject::connect(actNext, &QAction::triggered, dialog, [this] {
    d_->dvpp.Next();
    UpdateToolbar();
  });
  QObject::connect(actLast, &QAction::triggered, dialog, [this] {
    d_->dvpp.Last();
    UpdateToolbar();
  });
  // editingFinished fires on Enter or when the edit loses focus.
  QObject::connect(d_->txtPageNo, &QLineEdit::editingFinished, dialog, [this] { GoToPage(); });
  // Every zoom change, including one caused by a zoom mode, is mirrored into the combo's edit text
  // as, for example, "75%".
  dvpp.OnZoomChanged = [this](TCustomDVPrintPreview& sender) {
    SetZoomText(std::to_string(sender.ZoomPercent()) + "%");
  };
  // Runs last, so the combo's entries and connections are set up only after all widgets exist.
  FormCreate();
}

TfrmDVPreview::~TfrmDVPreview() = default;

TDVPrintPreview& TfrmDVPreview::dvpp() const { return d_->dvpp; }

void TfrmDVPreview::FormCreate() {
  TfrmDVBase::FormCreate();
  QComboBox* zoom = d_->cmbZoom;
  zoom->clear();
  // The two named entries are added through QUiText, and UpdateZoom compares against UiText of the
  // same keys, so the match holds in any translation.
  for (const char* item : {"200%", "150%", "100%", "75%", "50%", "25%", "10%", kPageWidth, kFullPage})
    zoom->addItem(QUiText(item));
  // activated covers an entry picked from the list, while the line edit's editingFinished covers
  // typed text.
  QObject::connect(zoom, &QComboBox::activated, Dialog(), [this] { UpdateZoom(); });
  QObject::connect(zoom->lineEdit(), &QLineEdit::editingFinished, Dialog(), [this] { UpdateZoom(); });
}

std::string TfrmDVPreview::ZoomText() const { return d_->cmbZoom->currentText().toStdString(); }

void TfrmDVPreview::SetZoomText(const std::string& text) { d_->cmbZoom->setEditText(QString::fromStdString(text)); }

std::string TfrmDVPreview::PageText() const { return d_->txtPageNo->text().toStdString(); }

void TfrmDVPreview::SetPageText(const std::string& text) { d_->txtPageNo->setText(QString::fromStdString(text)); }

std::string TfrmDVPreview::PageCountText() const { return d_->lblCount->text().toStdString(); }

bool TfrmDVPreview::NavigationEnabled(int index) const {
  const QAction* actions[] = {d_->actFirst, d_->actPrior, d_->actNext, d_->actLast};
  // The index order is first, prior, next, last. Any other index answers false.
  return index >= 0 && index < 4 && actions[index]->isEnabled();
}

QAction* TfrmDVPreview::PrintAction() const { return d_->actPrint; }

void TfrmDVPreview::UpdateZoom() {
  std::string text = ZoomText();
  TDVPrintPreview& dvpp = d_->dvpp;
  if (text == UiText(kPageWidth)) {
    dvpp.SetZoomMode(dvzmPageWidth);
    return;
  }
  if (text == UiText(kFullPage)) {
    dvpp.SetZoomMode(dvzmFullPage);
    return;
  }
  // "75%" becomes "75", and plain "75" is accepted too.
  if (!text.empty() && text.back() == '%') text.pop_back();
  int percent = 0;
  // Reset because a partial parse may already have written into percent. For example, "abc" yields
  // 0 and "5" yields 5, and both fall outside 10..500.
  if (!ParseNumber(text, percent)) percent = 0;
  if (percent >= 10 && percent <= 500) {
    dvpp.SetZoom(percent);
    return;
  }
  ShowError(QT_TRANSLATE_NOOP("afxQuillet", "Please enter number from 10 to 500"),
            QT_TRANSLATE_NOOP("afxQuillet", "Scale"));
  // After the error the combo shows the zoom actually in force again, so the rejected text does
  // not remain.
  SetZoomText(std::to_string(dvpp.ZoomPercent()) + "%");
}

void TfrmDVPreview::GoToPage() {
  TDVPrintPreview& dvpp = d_->dvpp;
  int page = dvpp.PageNo();
  // Unparsable text keeps the current page.
  if (!ParseNumber(PageText(), page)) page = dvpp.PageNo();
  // For example, typing 0 gives 1, and typing 40 with 12 pages gives 12. The max with 1 keeps the
  // upper bound from falling below the lower one when there are no pages.
  dvpp.SetPageNo(std::clamp(page, 1, std::max(dvpp.PageCount(), 1)));
  // This rewrites the edit with the clamped number, so text that was out of range or unparsable is
  // replaced.
  UpdateToolbar();
}

void TfrmDVPreview::UpdateToolbar() {
  TDVPrintPreview& dvpp = d_->dvpp;
  const int page = dvpp.PageNo(), count = dvpp.PageCount();
  // On page 1 the first and prior actions are disabled. With a count of 0 or 1, all four are
  // disabled.
  d_->actFirst->setEnabled(page >= 2);
  d_->actPrior->setEnabled(page >= 2);
  d_->actNext->setEnabled(count > page);
  d_->actLast->setEnabled(count > page);
  // The "of %1" text is translated first, then the count is substituted into it.
  d_->lblCount->setText(QUiText(QT_TRANSLATE_NOOP("afxQuillet", "of %1")).arg(count));
  SetPageText(std::to_string(page));
}

}  // namespace quillet
