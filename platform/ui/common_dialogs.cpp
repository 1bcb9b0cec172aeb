/*
 * Provides the program's common dialogs (files, pictures, colors, fonts, printing, page setup and
 * message boxes) on Qt, and decides which implementation and which parent window are used.
 * CommonDialogs returns the replacement set by the innermost TScopedCommonDialogs, or else a
 * single Qt-backed instance. TScopedDialogOwner names a window that dialogs are parented to and,
 * for print and page setup, the only window they block. Each method fills its dialog from the
 * question's fields and writes the user's choices back only when the dialog is accepted. Filters
 * come as alternating "text|patterns" parts and are converted by QtNameFilters.
 */
#include "platform/ui/common_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImageReader>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "platform/gfx/qt_color.h"
#include "platform/ui/font_chooser.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

QString DialogText(const std::string& utf8) { return QString::fromStdString(utf8); }

// The owner set by the innermost TScopedDialogOwner; the QPointer turns null if that widget is
// destroyed, and DialogParent then falls back to the active window.
QPointer<QWidget>& OwnerOfScope() {
  static QPointer<QWidget> owner;
  return owner;
}

QWidget* DialogParent() {
  QWidget* owner = OwnerOfScope();
  return owner ? owner : QApplication::activeWindow();
}

// A dialog of a control's blocks that control's window, not the program's
// other windows, where other controls may be at work.
void BlockOwnerOnly(QDialog& dialog) {
  if (OwnerOfScope()) dialog.setWindowModality(Qt::WindowModal);
}

// Where a file dialog opens when the question names no folder: the user's
// documents folder (home when there is none), never the working folder,
// which for a program the bus or the desktop started is "/", where a user
// cannot write.
QString StartFolder(const TFileQuestion& question) {
  if (!question.InitialDir.empty()) return DialogText(question.InitialDir);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Shared by OpenFile and SaveFile: if the user cancels or picks nothing, the question is left as
// it was; otherwise the first selected file and the chosen filter are written back.
bool RunFileDialog(TFileQuestion& question, QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode) {
  QFileDialog dialog(DialogParent(), QUiText(question.Title), StartFolder(question));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(fileMode);
  // Wide enough for the dates of the detail view.
  dialog.resize(760, 460);
  if (!question.DefaultExt.empty()) dialog.setDefaultSuffix(DialogText(question.DefaultExt));
  const QStringList filters = QtNameFilters(question.Filter);
  if (!filters.isEmpty()) {
    // A filter of many kinds (the picture formats) would not fit its list:
    // its name says enough.
    constexpr qsizetype kShownPatterns = 6;
    for (const QString& filter : filters)
      if (filter.count(u'*') > kShownPatterns) dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1; 0 or a value out of range leaves Qt's own choice.
    if (question.FilterIndex >= 1 && question.FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[question.FilterIndex - 1]);
    if (mode == QFileDialog::AcceptSave) {
      // A name typed without an extension gets the chosen filter's, not
      // the first one's.
      const auto follow = [&dialog, &question](const QString& filter) {
        // Captures the first extension: "Text (*.txt *.log)" gives "txt". "All (*)" and "*.*" do
        // not match, and fall back to DefaultExt.
        static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([^\\s;)*?]+)"));
        const QRegularExpressionMatch match = firstPattern.match(filter);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : DialogText(question.DefaultExt));
      };
      // Applied once for the filter selected at the start, then again on every change of filter.
      follow(dialog.selectedNameFilter());
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
  }
  if (!question.FileName.empty()) dialog.selectFile(DialogText(question.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  question.FileName = dialog.selectedFiles().first().toStdString();
  const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
  // The index is written back 1-based; a selected filter not in the list keeps the old value.
  if (index >= 0) question.FilterIndex = static_cast<int>(index) + 1;
  return true;
}

// A short message would make a box so narrow that the window frame cuts
// its title: the box is kept wide enough for the title and the frame's
// buttons beside it.
void KeepTitleWhole(QMessageBox& box) {
  constexpr int kFrameButtons = 140;
  // The spacer fills a new bottom row across every column, so the layout cannot become narrower
  // than the title plus the allowance; a 200-pixel title gives a 340-pixel spacer.
  const int width = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kFrameButtons;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class TQtCommonDialogs final : public TCommonDialogs {
 public:
  bool OpenFile(TFileQuestion& question) override {
    return RunFileDialog(question, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
  }
  bool SaveFile(TFileQuestion& question) override {
    return RunFileDialog(question, QFileDialog::AcceptSave, QFileDialog::AnyFile);
  }
  bool OpenPicture(TFileQuestion& question) override {
    if (question.Filter.empty()) {
      std::string patterns;
      for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns += (patterns.empty() ? "*." : ";*.") + format.toStdString();
      question.Filter = UiText(QT_TRANSLATE_NOOP("afxQuillet", "Pictures")) + "|" + patterns;
    }
    return OpenFile(question);
  }
  bool ChooseColor(TColor& color) override {
    // clNone and clDefault have no color to show, so the dialog starts on black.
    const TColor start = color == clNone || color == clDefault ? clBlack : color;
    QColorDialog dialog(ToQColor(start), DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    color = FromQColor(dialog.selectedColor());
    return true;
  }
  bool ChooseFont(TFont& font) override {
    TFontChooser dialog(font, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    font = dialog.Chosen();
    return true;
  }
  bool Print(TPrintQuestion& question) override {
    QPrinter printer;
    printer.setFromTo(question.FromPage, question.ToPage);
    // The dialog shows where the job would go; the user may send it elsewhere.
    const TPrintDestination& asked = question.Destination;
    if (!asked.OutputFileName.empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(asked.OutputFileName));
    } else if (!asked.PrinterName.empty()) {
      printer.setPrinterName(QString::fromStdString(asked.PrinterName));
    }
    // Its properties show the page the job would print on.
    if (const std::optional<TPrintPage>& page = question.Page) {
      // FuzzyMatch lets a size close to a standard paper be taken as that paper.
      const QPageSize size(QSizeF(page->Paper.WidthMM, page->Paper.HeightMM), QPageSize::Millimeter, QString(),
                           QPageSize::FuzzyMatch);
      printer.setPageSize(size);
      printer.setPageOrientation(page->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      printer.setPageMargins(
          QMarginsF(page->LeftMarginMM, page->TopMarginMM, page->RightMarginMM, page->BottomMarginMM),
          QPageLayout::Millimeter);
    }
    // On the heap: its owner may go while it is open, and takes it along.
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, DialogParent());
    BlockOwnerOnly(*dialog);
    dialog->setMinMax(question.MinPage, question.MaxPage);
    // Qt's dialog opens on a printer even when the job would go to a file
    // (and on that printer's paper): once shown, it is put on its file
    // entry, the last, which it adds as it shows.
    if (!asked.OutputFileName.empty())
      QTimer::singleShot(0, dialog, [dialog] {
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
          printers->setCurrentIndex(printers->count() - 1);
      });
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // A null QPointer means the owner destroyed the dialog during exec; nothing is then written
    // back.
    if (!dialog) return false;
    // Deleted here because its parent outlives this call and the dialog refers to the local
    // printer.
    delete dialog.data();
    if (!accepted) return false;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Margins are rounded to whole millimetres; the paper size keeps its fractions.
    question.Page = TPrintPage{{paper.width(), paper.height()},
                               layout.orientation() == QPageLayout::Landscape,
                               qRound(margins.left()),
                               qRound(margins.top()),
                               qRound(margins.right()),
                               qRound(margins.bottom())};
    // A PDF job is recorded as a file with an empty printer name; any other job is recorded as a
    // printer with an empty file.
    if (printer.outputFormat() == QPrinter::PdfFormat)
      question.Destination = {"", printer.outputFileName().toStdString()};
    else
      question.Destination = {printer.printerName().toStdString(), ""};
    const bool range = printer.printRange() == QPrinter::PageRange;
    // From and to are both 0 when all pages are to be printed.
    question.FromPage = range ? printer.fromPage() : 0;
    question.ToPage = range ? printer.toPage() : 0;
    question.Copies = std::max(printer.copyCount(), 1);
    question.Collate = printer.collateCopies();
    return true;
  }
  bool PageSetup(TPageSetupQuestion& question) override {
    QPrinter printer;
    // Only orientation and margins are given and read back; the paper the user picks is not kept
    // in the question.
    printer.setPageOrientation(question.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(question.LeftMarginMM, question.TopMarginMM, question.RightMarginMM,
                                     question.BottomMarginMM),
                           QPageLayout::Millimeter);
    QPointer<QPageSetupDialog> dialog = new QPageSetupDialog(&printer, DialogParent());
    BlockOwnerOnly(*dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return false;
    delete dialog.data();
    if (!accepted) return false;
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    question.LeftMarginMM = qRound(m.left());
    question.TopMarginMM = qRound(m.top());
    question.RightMarginMM = qRound(m.right());
    question.BottomMarginMM = qRound(m.bottom());
    question.Landscape = layout.orientation() == QPageLayout::Landscape;
    return true;
  }
  TMsgAnswer MessageBox(const TMessageQuestion& question) override {
    QMessageBox box(DialogParent());
    box.setText(QString::fromStdString(TranslateMessage(question.Text)));
    box.setWindowTitle(QString::fromStdString(TranslateMessage(question.Caption)));
    switch (question.Icon) {
      case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      case MB_NOICON: break;
    }
    switch (question.Buttons) {
      case MB_OK: box.setStandardButtons(QMessageBox::Ok); break;
      case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    // A label is replaced only where that button exists, that is for MB_YESNO and MB_YESNOCANCEL,
    // and only when a text is given.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes); yes && !question.YesText.empty())
      yes->setText(QUiText(question.YesText));
    if (QAbstractButton* no = box.button(QMessageBox::No); no && !question.NoText.empty())
      no->setText(QUiText(question.NoText));
    if (!question.Detail.empty()) box.setDetailedText(QString::fromStdString(question.Detail));
    // The icon lays the box out anew.
    KeepTitleWhole(box);
    switch (box.exec()) {
      case QMessageBox::Yes: return IDYES;
      case QMessageBox::No: return IDNO;
      case QMessageBox::Ok: return IDOK;
      // A box closed without a button (Escape or the frame) counts as No for a yes/no box, which
      // has no Cancel; any other box answers Cancel.
      default: return question.Buttons == MB_YESNO ? IDNO : IDCANCEL;
    }
  }
};

// The replacement set by the innermost TScopedCommonDialogs; null means the Qt dialogs.
TCommonDialogs* current = nullptr;

}  // namespace

TAgedList::TAgedList(TQuery query, std::chrono::milliseconds maxAge, TClock clock)
    : query_(std::move(query)), maxAge_(maxAge), clock_(std::move(clock)) {}

const std::vector<std::string>& TAgedList::Get() {
  const std::chrono::steady_clock::time_point now = clock_();
  // The query runs on the first Get and again once maxAge has passed since the last query: with 2
  // s, calls at 0, 1.5 and 2.0 s query at 0 and at 2.0.
  if (!known_ || now - asked_ >= maxAge_) {
    list_ = query_();
    asked_ = now;
    known_ = true;
  }
  // The reference stays valid only until a later Get runs the query again.
  return list_;
}

std::vector<std::string> TCommonDialogs::PrinterNames() const {
  // A printer installed meanwhile shows within two seconds.
  static TAgedList printers(
      [] {
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
        return names;
      },
      std::chrono::seconds(2));
  // A copy, so appending "PDF" leaves the cached list unchanged.
  std::vector<std::string> names = printers.Get();
  // Printing into a PDF file needs no printer installed.
  names.push_back("PDF");
  return names;
}

TCommonDialogs& CommonDialogs() {
  static TQtCommonDialogs qt;
  // The Qt instance is made on the first call even while a replacement is active.
  return current ? *current : qt;
}

// The previous value is saved and restored by the destructor, so nested scopes unwind correctly
// when they end in reverse order.
TScopedCommonDialogs::TScopedCommonDialogs(TCommonDialogs& dialogs) : saved_(current) { current = &dialogs; }

TScopedDialogOwner::TScopedDialogOwner(QWidget* owner) : saved_(OwnerOfScope()) { OwnerOfScope() = owner; }

TScopedDialogOwner::~TScopedDialogOwner() { OwnerOfScope() = saved_; }

QWidget* ScopedDialogOwner() { return OwnerOfScope(); }

TScopedCommonDialogs::~TScopedCommonDialogs() { current = saved_; }

QStringList QtNameFilters(const std::string& filter) {
  // Parts are taken in pairs; a trailing description with no pattern part after it is dropped.
  const QStringList parts = DialogText(filter).split(u'|');
  QStringList result;
  static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    // A description's own trailing "(...)" is removed so the patterns are not shown twice: "Text
    // (*.txt)" with "*.txt;*.log" becomes "Text (*.txt *.log)".
    text.remove(trailingList);
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    result << text + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return result;
}

TMsgAnswer TScriptedCommonDialogs::MessageBox(const TMessageQuestion& question) {
  // Every question is recorded in call order before it is answered.
  Asked.push_back({dkMessage, question});
  const TAnswer answer = Next();
  // An empty queue or a refused answer gives what dismissing the box would give.
  if (!answer.Ok) return question.Buttons == MB_YESNO ? IDNO : IDCANCEL;
  return answer.Message;
}

TScriptedCommonDialogs::TAnswer TScriptedCommonDialogs::Next() {
  // With no answers left, each question counts as cancelled.
  if (Answers.empty()) return {false, {}, IDCANCEL};
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

TColorDialog::TColorDialog() : lifetime_(std::make_shared<int>(0)) {}

TColorDialog::~TColorDialog() = default;

// Goes through CommonDialogs, so a scoped replacement answers it; Color changes only when the
// dialog is accepted.
bool TColorDialog::Execute() { return CommonDialogs().ChooseColor(Color); }

}  // namespace quillet
