/*
 * Printing, quick printing and print preview for an editor through a TDVPrint. InitDVPrint picks
 * the print object: DVPrint when set, else a TDVPrintComponent among the children of the editor
 * widget's parent, else one made for this execution, which TUsedPrint owns and detaches from the
 * editor when it goes. Print paginates, asks the print dialog for range, destination and page,
 * applies them, paginates again, clamps the range and prints with progress; printer errors become
 * EActionError messages. Preview shows the paginated pages and can hand over to the print command
 * afterwards.
 */
#include "commands/actions/print_actions.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "commands/actions/file_actions.h"
#include "editing/control/editor.h"
#include "engine/print/preview_dialog.h"
#include "engine/print/print_component.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/printer_device.h"
#include "platform/gfx/qt_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/work_progress.h"

namespace quillet {

namespace {

// Shows the wait cursor for its scope, restoring the previous override cursor when it ends.
class THourglass {
 public:
  THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

// Null when the editor has no widget, in which case no component is found under it.
QObject* OwnerOf(TCustomDocViewEdit& editor) { return editor.Widget() ? editor.Widget()->parent() : nullptr; }

// The printer's failure in the user's words; the device has left no part of
// the output file behind.
EActionError PrintFailure(const EPrinterError& e) {
  // One message per failure reason; perOther and any unmatched reason fall through to the generic
  // message with the printer's own text.
  const std::string file = "“" + e.FileName + "”", printer = "“" + e.PrinterName + "”";
  switch (e.Reason) {
    case EPrinterError::perFolderMissing: {
      const std::string folder = std::filesystem::path(e.FileName).parent_path().string();
      return EActionError("无法打印到文件" + file + "：文件夹“" + folder + "”不存在");
    }
    case EPrinterError::perCannotWrite: return EActionError("无法打印到文件" + file + "：不能写入该文件");
    case EPrinterError::perNoPrinter:
      return EActionError("无法打印到打印机" + printer + "：找不到该打印机，或打印系统没有响应。文档没有打印。");
    case EPrinterError::perRefused:
      return EActionError("打印机" + printer + "没有接受打印任务，文档没有打印。打印系统的回答：" + e.what());
    case EPrinterError::perOther: break;
  }
  return EActionError(std::string("打印失败：") + e.what());
}

// The page the job prints on, as the print dialog shows it.
TPrintPage PageOf(const TDVPrint& print) {
  const TPrinterDevice& device = print.Printer();
  return {device.Paper(),      device.Landscape(),     print.LeftMarginMM(),
          print.TopMarginMM(), print.RightMarginMM(), print.BottomMarginMM()};
}

// The inverse of PageOf: paper and orientation go to the device, margins to the print object.
void SetPage(TDVPrint& print, const TPrintPage& page) {
  TPrinterDevice& device = print.Printer();
  device.SetPaper(page.Paper);
  device.SetLandscape(page.Landscape);
  print.SetLeftMarginMM(page.LeftMarginMM);
  print.SetTopMarginMM(page.TopMarginMM);
  print.SetRightMarginMM(page.RightMarginMM);
  print.SetBottomMarginMM(page.BottomMarginMM);
}

}  // namespace

// Without a given printer the component makes a Qt printer device and owns it.
TDVPrintComponent::TDVPrintComponent(QObject* owner, TPrinterDevice* printer) : QObject(owner) {
  if (!printer) {
    ownPrinter_ = std::make_unique<TQtPrinterDevice>();
    printer = ownPrinter_.get();
  }
  printer_ = printer;
  print_ = std::make_unique<TDVPrint>(*printer_);
}

TDVPrintComponent::~TDVPrintComponent() {
  // The component goes before the printer it was made with.
  print_.reset();
}

// Enabled only when the editor has items and at least one printer name is known.
void TdvCustomPrintAction::UpdateTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  setEnabled(editor && editor->EditData().ItemCount() > 0 && !CommonDialogs().PrinterNames().empty());
}

TdvCustomPrintAction::TUsedPrint::TUsedPrint(TDVPrint& print, std::unique_ptr<TDVPrintComponent> made)
    : print_(print), made_(std::move(made)) {}

TdvCustomPrintAction::TUsedPrint::~TUsedPrint() {
  // A component made for the execution must not keep sharing the items.
  if (made_) print_.AssignSource(nullptr);
}

// A component made here is owned by the returned TUsedPrint and lives only as long as it.
TdvCustomPrintAction::TUsedPrint TdvCustomPrintAction::InitDVPrint(TCustomDocViewEdit& editor) {
  if (DVPrint) return TUsedPrint(*DVPrint, nullptr);
  QObject* owner = OwnerOf(editor);
  if (auto* found = FindComponentByClass<TDVPrintComponent>(owner)) return TUsedPrint(found->Print(), nullptr);
  auto made = std::make_unique<TDVPrintComponent>(owner);
  TDVPrint& print = made->Print();
  return TUsedPrint(print, std::move(made));
}

// Assigns the editor as source and formats under the wait cursor; the result is the page count.
int TdvCustomPrintAction::Paginate(TDVPrint& print, TCustomDocViewEdit& editor) {
  THourglass hourglass;
  print.AssignSource(&editor);
  return print.FormatPages();
}

void TdvActionPrint::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TUsedPrint used = InitDVPrint(*editor);
  TDVPrint& print = used.Print();
  const int count = Paginate(print, *editor);
  // With no pages nothing is asked.
  if (count < 1) return;
  TPrintQuestion question;
  question.MinPage = question.FromPage = 1;
  question.MaxPage = question.ToPage = count;
  TPrinterDevice& device = print.Printer();
  question.Destination = device.Destination(Title);
  question.Page = PageOf(print);
  if (!CommonDialogs().Print(question)) return;
  try {
    // The job goes where the dialog sends it, on the page it shows.
    if (!question.Destination.PrinterName.empty() || !question.Destination.OutputFileName.empty())
      device.SetDestination(question.Destination);
    if (question.Page) SetPage(print, *question.Page);
    {
      // Another printer may have another page.
      THourglass hourglass;
      print.FormatPages();
    }
    // The dialog keeps to the pages it was given; an answer from elsewhere
    // is brought into them too.
    const int pages = print.PagesCount();
    // A FromPage of 0 means all pages. Otherwise the range is clamped to the new page count: with
    // 5 pages, 3 to 9 prints 3 to 5, and 4 to 2 prints nothing.
    const bool all = question.FromPage == 0;
    const int from = all ? 1 : std::clamp(question.FromPage, 1, pages);
    const int to = all ? pages : std::clamp(question.ToPage, 1, pages);
    if (!all && from > to) return;
    // Hundreds of pages take a while: past a second the window shows how
    // far the job is and can cancel it (the job is then dropped).
    TWorkProgress progress(editor->Widget(), "打印", "正在打印……", std::max(to - from + 1, 1),
                          std::chrono::seconds(1));
    // The handler is set for this scope only; each page reports its place in the range, so from
    // page 3, page 4 counts 2 done.
    const TScopedValue<TDVPrintingEvent> shown(
        print.OnSendingToPrinter, [&](TCustomPrintableDV&, int pageNo, TDVPrintingStep step) {
          if (step != dvpsProceeding) return;
          progress.SetLabel("正在打印第 " + std::to_string(pageNo) + " 页，共 " + std::to_string(pages) + " 页……");
          progress.SetDone(pageNo - from + 1);
        });
    if (all)
      print.Print(Title, question.Copies, question.Collate);
    else
      print.PrintPages(from, to, Title, question.Copies, question.Collate);
  } catch (const EPrinterError& e) {
    throw PrintFailure(e);
  }
}

// Prints the whole document once, uncollated, with no dialog, and only when it has pages.
void TdvActionQuickPrint::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TUsedPrint used = InitDVPrint(*editor);
  THourglass hourglass;
  TDVPrint& print = used.Print();
  print.AssignSource(editor);
  try {
    if (print.FormatPages() > 0) print.Print(Title, 1, false);
  } catch (const EPrinterError& e) {
    throw PrintFailure(e);
  }
}

// The print command comes from ActionPrint or the parent's children, and the preview's print
// button is enabled only when one exists. The form and print object live in the inner block, so a
// component made here is gone before printing starts.
void TdvActionPrintPreview::ExecuteTarget(TCustomControl* target) {
  TCustomDocViewEdit* editor = GetControl(target);
  if (!editor) return;
  TdvActionPrint* printAction = ActionPrint ? ActionPrint.data() : FindComponentByClass<TdvActionPrint>(parent());
  bool print = false;
  {
    TfrmDVPreview form;
    TUsedPrint used = InitDVPrint(*editor);
    form.PrintAction()->setEnabled(printAction != nullptr);
    if (Paginate(used.Print(), *editor) < 1) return;
    TDVPrintPreview& preview = form.dvpp();
    preview.SetDVPrint(&used.Print());
    preview.First();
    form.UpdateToolbar();
    print = form.ShowModal() == mrOk && printAction;
    // The preview lets go of the print object before the print object is released.
    preview.SetDVPrint(nullptr);
  }
  // Printing paginates again, with the print command's own component.
  if (print && printAction->HandlesTarget(target)) printAction->ExecuteTarget(target);
}

}  // namespace quillet
