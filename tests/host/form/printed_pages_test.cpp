// The main form's document printed into PDF files as its user prints it:
// from the print command and from the preview, into the file named in the
// print dialog. A three-page document (a bold centred title, Latin and
// Chinese paragraphs with a bold word, one on a coloured background, a
// table, a page break, a header and page numbers, two strokes and a seal on
// page 2) is read back with poppler-utils: pdftotext -bbox for the words of
// each printed line against the editor's lines, pdffonts for the bold faces,
// pdftoppm for the strokes, the seal and the preview's pages. Without the
// tools the tests skip, except under CI (CI=true), where they fail.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialogs/fill_color_dialog.h"
#include "commands/dialogs/text_options.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/layout/draw_lines.h"
#include "engine/print/pdf_pages.h"
#include "engine/print/preview_dialog.h"
#include "engine/print/print_component.h"
#include "engine/print/print_preview.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "engine/view/base_form.h"
#include "host/annotation/postil.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "platform/core/code_page.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_canvas.h"
#include "platform/gfx/qt_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"

namespace quillet::test::printed_pages {
namespace {

// Points of the PDF in the layout's pixels (96 per inch).
constexpr double kPixelsPerPoint = 96.0 / 72.0;

struct PdfWord {
  std::string Text;
  double Left, Top, Right, Bottom;  // pixels at 96 per inch
  double MidY() const { return (Top + Bottom) / 2; }
};

QString Tool(const char* name) { return QStandardPaths::findExecutable(name); }

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of each page, from pdftotext -bbox, in layout pixels.
std::vector<std::vector<PdfWord>> PdfWords(const QString& file) {
  std::vector<std::vector<PdfWord>> pages;
  for (const std::vector<PdfWordBox>& boxes : PdfWordBoxes(file)) {
    std::vector<PdfWord>& page = pages.emplace_back();
    for (const PdfWordBox& w : boxes)
      page.push_back({w.Text, w.Left * kPixelsPerPoint, w.Top * kPixelsPerPoint, w.Right * kPixelsPerPoint,
                      w.Bottom * kPixelsPerPoint});
  }
  return pages;
}

// Page pageNo of the PDF at 96 dots per inch: a pixel is a layout pixel.
QImage PdfPage(const QString& file, int pageNo, const QString& folder) {
  const QString prefix = folder + "/page";
  RunTool(Tool("pdftoppm"),
          {"-r", "96", "-png", "-f", QString::number(pageNo), "-l", QString::number(pageNo), file, prefix});
  return QImage(prefix + "-" + QString::number(pageNo) + ".png");
}

bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 110 && qBlue(p) < 110; }
bool IsBlue(QRgb p) { return qBlue(p) > 180 && qRed(p) < 110 && qGreen(p) < 110; }
bool IsInk(QRgb p) { return qGray(p) < 128 && !IsRed(p) && !IsBlue(p); }
// Ink as a thin stroke may be rendered where it falls between pixels.
bool IsFaintInk(QRgb p) { return qGray(p) < 192 && !IsRed(p) && !IsBlue(p); }

// The box of the pixels that pass (empty when none).
QRect Box(const QImage& image, bool (*pass)(QRgb)) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (pass(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

std::string Packed(std::string s) {
  std::erase(s, ' ');
  return s;
}

// A drawing item's text in UTF-8.
std::string DrawItemText(const TCustomDVFormattedData& data, int d) {
  const std::string s = data.DrawItems.GetString(d, data);
  const TCustomDVItemInfo* item = data.GetItem(data.DrawItems[d]->ItemNo);
  return item->IsUnicode() ? Utf16ToUtf8(DVU_Units(s)) : AnsiToUtf8(s);
}

// A line of the editor: its text without blanks and where it stands.
struct ScreenLine {
  std::string Text;
  int32_t Left, Top, Bottom;
  int First;  // its first drawing item
};

class PrintedPages : public testing::Test {
 protected:
  void SetUp() override {
    dialogs.Printers = {"PDF"};
    ASSERT_TRUE(settings.isValid());
    ASSERT_TRUE(out.isValid());
    RegisterTableItem();
    pdf.SetOutputFileName(Path("initial.pdf").toStdString());
    form = std::make_unique<TMainForm>(nullptr, &pdf);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(test::ShowActive(form->Widget()));
    form->PageOptions().Header = "Quarterly review";
    Write();
    ASSERT_NO_FATAL_FAILURE(Annotate());
    dialogs.Asked.clear();
  }

  QString Path(const char* name) const { return out.filePath(name); }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  QWidget* Client() const { return Editor().ClientWidget(); }

  // Text from the keys, or committed by an input method (Chinese, and the
  // long runs that would take the keys too long).
  void Keys(const QString& text) { QTest::keyClicks(Client(), text); }
  static void Commit(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
  }
  void Commit(const QString& text) { Commit(Editor().Widget(), text); }
  void Enter() { QTest::keyClick(Client(), Qt::Key_Return); }
  void Item(const char* name) {
    QAction* item = form->MenuItem(name);
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
  }
  // A font chosen in the font box as typed there, then back to the text.
  void FontBox(const char* box, const QString& value) {
    auto* combo = static_cast<QComboBox*>(form->Control(box));
    combo->lineEdit()->selectAll();
    Commit(combo->lineEdit(), value);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  }

  // The document as its user writes it, at the caret: styles chosen before
  // typing, a table inserted through its dialog and filled by the host.
  void Write() {
    Item("ParaCenter");
    FontBox("cbFontName", "Times New Roman");
    FontBox("cbFontSize", "18");
    Item("FontBold");
    Keys("Annual Report");
    Enter();
    Item("ParaLeft");
    Item("FontBold");
    FontBox("cbFontSize", "12");
    // A Latin paragraph (with a bold word in the second) and a Chinese one,
    // twelve times; the fifth pair begins page 2 after a page break and is
    // followed by a 2 x 2 table; the last pairs run over onto page 3.
    const QString latin =
        "met in the spring to weigh the plans for the river works, the new school and the market hall; after a "
        "long debate it chose to build the school first and to finish the river works next year. The committee "
        "met again in the autumn to hear how the works went on and what the school would cost the town.";
    const QString chinese = QString::fromUtf8(
        "委员会在春天开会，讨论河道工程、新学校和市场大厅的计划；经过长时间的讨论，决定先建学校，明年再完成河道工程。"
        "各部门应当按照计划安排人员和经费，并在每个季度结束时报告进度。"
        "委员会在秋天再次开会，听取工程进展和学校费用的报告。");
    for (int pair = 0; pair < 12; ++pair) {
      if (pair == 4) Item("InsertPageBreak");
      if (pair == 5) {
        ASSERT_NO_FATAL_FAILURE(Table());
      }
      FontBox("cbFontName", "Arial");
      Keys("The committee ");
      if (pair == 1) {
        Item("FontBold");
        Keys("decisively");
        Item("FontBold");
        Keys(" ");
      }
      Commit(latin);
      Enter();
      FontBox("cbFontName", QString::fromUtf8("宋体"));
      Commit(chinese);
      Enter();
      if (pair == 4) {
        // This Chinese paragraph on a light yellow background.
        QTest::keyClick(Client(), Qt::Key_Up);
        ASSERT_NO_FATAL_FAILURE(ParagraphBackground(0x80FFFF));
        QTest::keyClick(Client(), Qt::Key_Down);
      }
    }
  }
  // The caret's paragraph gets a background colour in the fill-colour dialog.
  void ParagraphBackground(TColor color) {
    TScopedModalRunner fill([color](TfrmDVBase& shown) {
      auto& form = static_cast<TfrmDVFillColor&>(shown);
      const int paragraph = form.cmb->findData(static_cast<int>(ftParagraph));
      EXPECT_GE(paragraph, 0);
      form.cmb->setCurrentIndex(paragraph);
      form.SetChosenColor(color, true);
      form.btnOk->click();
      return form.ModalResult() == mrOk ? static_cast<int>(mrOk) : 0;
    });
    Item("FillColorBtn");
  }
  // A table through the insert-table dialog, its cells filled by the host.
  void Table() {
    TScopedModalRunner table([](TfrmDVBase&) { return static_cast<int>(mrOk); });
    Item("InsertTable");
    TTableCells& cells = form->TableCells();
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        ASSERT_TRUE(cells.InsertTableContentForHost("Cell" + std::to_string(r) + std::to_string(c), 1, r, c));
  }

  // The editor's lines of text, in order (the table is no line of text).
  std::vector<ScreenLine> ScreenLines() const {
    const TCustomDVFormattedData& data = Editor().DVData();
    std::vector<ScreenLine> lines;
    for (int d = 0; d < data.DrawItems.Count(); ++d) {
      const TDVDrawLineInfo& di = *data.DrawItems[d];
      if (di.FromNewLine || lines.empty()) lines.push_back({"", di.Left, di.Top, di.Top + di.Height, d});
      ScreenLine& line = lines.back();
      line.Bottom = std::max(line.Bottom, di.Top + di.Height);
      if (data.GetItem(di.ItemNo)->StyleNo >= 0) line.Text += Packed(DrawItemText(data, d));
    }
    std::erase_if(lines, [](const ScreenLine& l) { return l.Text.empty(); });
    return lines;
  }

  // Two strokes and a seal over words of page 2, drawn with the mouse in
  // annotation mode: the strokes through "river" (Latin) and "学校"
  // (Chinese) of the seventh paragraph pair, the seal centred on "market".
  void Annotate() {
    const std::string sealFile = Path("seal.bmp").toStdString();
    TBitmap seal(40, 40);  // a blue ring; white is transparent
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) seal.SetPixel(x, y, (x < 4 || x >= 36 || y < 4 || y >= 36) ? 0xFF0000 : 0xFFFFFF);
    seal.SaveToFile(sealFile);

    Item("BeginComment");
    // Words a few lines down page 2, which begins at the page break.
    const TCustomDVFormattedData& data = Editor().DVData();
    int32_t page2 = -1;
    for (int d = 0; d < data.DrawItems.Count() && page2 < 0; ++d)
      if (data.GetItem(data.DrawItems[d]->ItemNo)->PageBreakBefore()) page2 = data.DrawItems[d]->Top;
    ASSERT_GT(page2, 0);
    // A stroke through a Chinese word and one through a table cell's word,
    // the seal on a Latin word.
    strokeWords = {"学校", "Cell01"};
    sealWord = "market";
    targets = {Below("学校", page2 + 20), CellWord(0, 1), Below(sealWord, page2 + 20)};
    for (size_t k = 0; k < targets.size(); ++k) {
      const QRect word = targets[k];
      Editor().ScrollTo(std::max(0, word.top() - 200));
      QApplication::processEvents();
      const QPoint shift(-Editor().HPos(), -Editor().VPos() * Editor().VSmallStep());
      const QPoint middle = word.center() + shift;
      if (k < strokeWords.size()) {
        const QPoint from(word.left() + shift.x(), middle.y()), to(word.right() + shift.x(), middle.y());
        QTest::mousePress(Client(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(Client(), from + (to - from) * i / 4);
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, to);
      } else {
        TFileQuestion chosen;
        chosen.FileName = sealFile;
        dialogs.Answers = {TAnswer{true, chosen}};
        Item("btnSumbol");
        QTest::mouseClick(Client(), Qt::LeftButton, {}, middle);
      }
    }
    Item("EndComment");
    size_t strokes = 0, seals = 0;
    for (const std::string& line : form->qvPostil().NewPostil()) {
      strokes += line.starts_with("QPM;");
      seals += line.starts_with("QPT;");
    }
    ASSERT_EQ(strokes, 2u);
    ASSERT_EQ(seals, 1u);
  }

  // The word of a cell of the table, in document pixels.
  QRect CellWord(int row, int col) const {
    const TCustomDVFormattedData& data = Editor().DVData();
    for (int d = 0; d < data.DrawItems.Count(); ++d) {
      const TDVDrawLineInfo& di = *data.DrawItems[d];
      const auto* table = dynamic_cast<const TDVTableItemInfo*>(data.GetItem(di.ItemNo));
      if (!table) continue;
      // The cell's content stands inside its padding, as the table paints it.
      const TDVTableCellData& cell = *table->GetCells(row, col);
      const TDVDrawLineInfo& word = *cell.DrawItems[0];
      const int32_t pad = table->CellPadding;
      return QRect(di.Left + cell.Left + pad + word.Left, di.Top + cell.Top + pad + cell.GetExtraVOffs() + word.Top,
                   word.Width, word.Height);
    }
    ADD_FAILURE() << "no table";
    return {};
  }

  // The first place of a word below y in the document, in document pixels.
  QRect Below(const std::string& word, int32_t y) const {
    const TCustomDVFormattedData& data = Editor().DVData();
    for (int d = 0; d < data.DrawItems.Count(); ++d) {
      const TDVDrawLineInfo& di = *data.DrawItems[d];
      const std::string text = DrawItemText(data, d);
      const size_t at = text.find(word);
      if (di.Top < y || at == std::string::npos) continue;
      // The run measured on the editor's canvas in its style, up to the word.
      TCanvas& canvas = Editor().Canvas();
      TCanvasStateGuard state(canvas);
      Editor().Style()->ApplyStyle(canvas, data.GetItem(di.ItemNo)->StyleNo, dvbdUnspecified);
      const auto width = [&](const std::string& utf8) { return canvas.TextExtentW(Utf8ToUtf16(utf8)).cx; };
      return QRect(di.Left + width(text.substr(0, at)), di.Top, width(word), di.Height);
    }
    ADD_FAILURE() << word << " below " << y;
    return {};
  }

  // Where a place of the editor's drawing item d lands on paper: its page
  // and the shift from document to page pixels. The printed copy's lines
  // are the editor's (without the editor's own margins), drawn below the
  // page's top coordinate, right of its print area's left edge.
  struct PaperPlace {
    int Page = 1;
    QPoint Shift;
  };
  PaperPlace OnPaper(int d) const {
    const TCustomMainPtblDVData& paper = form->DVPrint().PrintableDV().Data();
    const TCustomDVFormattedData& screen = Editor().DVData();
    PaperPlace place;
    while (place.Page < paper.PagesCount() && paper.Pages()[static_cast<size_t>(place.Page)].StartDrawItemNo <= d)
      ++place.Page;
    const TDVDrawLineInfo &printed = *paper.DrawItems[d], &shown = *screen.DrawItems[d];
    place.Shift = QPoint(printed.Left - shown.Left + paper.GetPrintableAreaLeft(place.Page),
                         printed.Top - shown.Top - paper.GetTopCoord(place.Page));
    return place;
  }
  // The drawing item of the editor that holds document point p.
  int DrawItemAt(QPoint p) const {
    const TCustomDVFormattedData& screen = Editor().DVData();
    for (int d = 0; d < screen.DrawItems.Count(); ++d) {
      const TDVDrawLineInfo& di = *screen.DrawItems[d];
      if (p.y() >= di.Top && p.y() < di.Top + di.Height && p.x() >= di.Left && p.x() < di.Left + di.Width) return d;
    }
    ADD_FAILURE() << "nothing at " << p.x() << "," << p.y();
    return 0;
  }

  // The print dialog's answer: every page, into this file.
  static TAnswer ToFile(const QString& file) {
    TPrintQuestion chosen;
    chosen.Destination.OutputFileName = file.toStdString();
    return {true, chosen};
  }

  // The printed lines hold the editor's lines' words, where the editor has
  // them, and the text spans the page's width.
  void ExpectTheScreensLines(const QString& file) {
    const std::vector<std::vector<PdfWord>> pages = PdfWords(file);
    ASSERT_EQ(pages.size(), 3u);
    const TCustomMainPtblDVData& paper = form->DVPrint().PrintableDV().Data();
    const TCustomDVFormattedData& screen = Editor().DVData();
    ASSERT_EQ(paper.DrawItems.Count(), screen.DrawItems.Count());
    double widest = 0;
    int compared = 0;
    for (const ScreenLine& line : ScreenLines()) {
      const PaperPlace place = OnPaper(line.First);
      const int pageNo = place.Page;
      const double top = line.Top + place.Shift.y(), bottom = line.Bottom + place.Shift.y();
      std::string printed;
      double left = 1e9, right = 0;
      for (const PdfWord& w : pages[static_cast<size_t>(pageNo - 1)])
        if (w.MidY() > top && w.MidY() < bottom) {
          printed += w.Text;
          left = std::min(left, w.Left);
          right = std::max(right, w.Right);
        }
      EXPECT_EQ(printed, line.Text) << "page " << pageNo << " at " << top;
      EXPECT_NEAR(left, line.Left + place.Shift.x(), 2) << line.Text;
      widest = std::max(widest, right - left);
      ++compared;
    }
    EXPECT_GT(compared, 40);
    // Full lines fill the printable width (the page less 20 mm a side).
    EXPECT_GT(widest, paper.ClientWidth * 0.97);
    EXPECT_LE(widest, paper.ClientWidth + 1);

    // Header and page number on every page, above and below the text.
    for (size_t p = 0; p < pages.size(); ++p) {
      std::string above, below;
      for (const PdfWord& w : pages[p]) {
        if (w.Bottom <= paper.GetPrintableAreaTop()) above += w.Text;
        if (w.Top >= paper.GetPrintableAreaTop() + paper.ClientHeight) below += w.Text;
      }
      EXPECT_EQ(above, "Quarterlyreview") << p;
      EXPECT_EQ(below, "第" + std::to_string(p + 1) + "页共3页") << p;
    }
  }

  QTemporaryDir settings, out;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TScriptedCommonDialogs dialogs;  // the print dialog's and message boxes' answers
  TScopedCommonDialogs scopedDialogs{dialogs};
  TQtPrinterDevice pdf;
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> strokeWords;
  std::string sealWord;
  std::vector<QRect> targets;  // the strokes' and the seal's words on screen
};

TEST_F(PrintedPages, FromThePrintCommandThePdfShowsThePageAsTheScreenDoes) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  QUILLET_REQUIRE_POPPLER_TOOL("pdffonts");
  QUILLET_REQUIRE_POPPLER_TOOL("pdftoppm");
  const QString named = Path("named.pdf");
  dialogs.Answers = {ToFile(named)};
  Item("FilePrint");
  // The dialog showed where the job would go, and it went where the user said.
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(std::get<TPrintQuestion>(dialogs.Asked[0].Question).Destination.OutputFileName,
            Path("initial.pdf").toStdString());
  ASSERT_TRUE(QFile::exists(named));
  EXPECT_FALSE(QFile::exists(Path("initial.pdf")));
  ASSERT_NO_FATAL_FAILURE(ExpectTheScreensLines(named));

  // The title and the bold word in bold faces.
  const QString fonts = RunTool(Tool("pdffonts"), {named});
  EXPECT_TRUE(fonts.contains("DejaVuSerif-Bold")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("DejaVuSans-Bold")) << fonts.toStdString();

  // The title centred on the page.
  const std::vector<std::vector<PdfWord>> pages = PdfWords(named);
  const TCustomMainPtblDVData& paper = form->DVPrint().PrintableDV().Data();
  const double middle = paper.GetPrintableAreaLeft(1) + paper.ClientWidth / 2.0;
  const auto annual =
      std::find_if(pages[0].begin(), pages[0].end(), [](const PdfWord& w) { return w.Text == "Annual"; });
  ASSERT_TRUE(annual != pages[0].end() && annual + 1 != pages[0].end());
  EXPECT_EQ(annual[1].Text, "Report");
  EXPECT_NEAR((annual[0].Left + annual[1].Right) / 2, middle, 2);

  // The strokes and the seal on page 2, nowhere else.
  EXPECT_TRUE(Box(PdfPage(named, 1, out.path()), IsRed).isEmpty());
  EXPECT_TRUE(Box(PdfPage(named, 3, out.path()), IsRed).isEmpty());
  const QImage page2 = PdfPage(named, 2, out.path());
  ASSERT_FALSE(page2.isNull());

  // The table on page 2, its cells' words and its borders printed.
  std::string second;
  for (const PdfWord& w : pages[1]) second += w.Text;
  for (const char* cell : {"Cell00", "Cell01", "Cell10", "Cell11"})
    EXPECT_NE(second.find(cell), std::string::npos) << cell;
  const auto cell00 =
      std::find_if(pages[1].begin(), pages[1].end(), [](const PdfWord& w) { return w.Text == "Cell00"; });
  ASSERT_NE(cell00, pages[1].end());
  // A border line above the first cell's word: a row of ink wider than it.
  int borderRow = -1;
  for (int y = static_cast<int>(cell00->Top) - 1; y > cell00->Top - 12 && borderRow < 0; --y) {
    int ink = 0;
    for (int x = static_cast<int>(cell00->Left); x < cell00->Right + 20; ++x) ink += IsInk(page2.pixel(x, y));
    if (ink > cell00->Right - cell00->Left) borderRow = y;
  }
  EXPECT_GE(borderRow, 0) << "no border above the table's first cell";

  const auto printedWord = [&](const QRect& onScreen) {
    const PaperPlace place = OnPaper(DrawItemAt(onScreen.center()));
    EXPECT_EQ(place.Page, 2);
    return onScreen.translated(place.Shift);
  };
  for (size_t k = 0; k < strokeWords.size(); ++k) {
    const QRect word = printedWord(targets[k]);
    // The word itself is printed there.
    bool found = false;
    for (const PdfWord& w : pages[1])
      found |= w.Text.find(strokeWords[k]) != std::string::npos && w.MidY() > word.top() && w.MidY() < word.bottom();
    EXPECT_TRUE(found) << strokeWords[k];
    QRect red;
    for (int y = word.top(); y <= word.bottom(); ++y)
      for (int x = word.left() - 4; x <= word.right() + 4; ++x)
        if (IsRed(page2.pixel(x, y))) red |= QRect(x, y, 1, 1);
    EXPECT_NEAR(red.left(), word.left(), 3) << strokeWords[k];
    EXPECT_NEAR(red.right(), word.right(), 3) << strokeWords[k];
    EXPECT_NEAR(red.center().y(), word.center().y(), 2) << strokeWords[k];
  }
  const QRect seal = Box(page2, IsBlue), sealWordOnPaper = printedWord(targets.back());
  EXPECT_NEAR(seal.width(), 40, 2);
  EXPECT_NEAR(seal.center().x(), sealWordOnPaper.center().x(), 2);
  EXPECT_NEAR(seal.center().y(), sealWordOnPaper.center().y(), 2);
}

TEST_F(PrintedPages, FromThePreviewAtOneHundredPercentItsPagesAreThePdfPages) {
  QUILLET_REQUIRE_POPPLER_TOOL("pdftotext");
  QUILLET_REQUIRE_POPPLER_TOOL("pdftoppm");
  // Page 1 (the bold centred title, the bold word) and page 2 (the table,
  // the strokes and the seal) as the preview shows them.
  std::vector<QImage> shown;
  TScopedModalRunner preview([&](TfrmDVBase& dialog) {
    auto& form = static_cast<TfrmDVPreview&>(dialog);
    TDVPrintPreview& control = form.dvpp();
    // The dialog as the user sees it, large enough for a page at 100 percent.
    form.Dialog()->resize(1000, 1300);
    form.Dialog()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Dialog()));
    // 100 % in the zoom box, the page in the page box, as typed there.
    form.SetZoomText("100%");
    form.UpdateZoom();
    EXPECT_EQ(control.ZoomPercent(), 100);
    for (int pageNo : {1, 2}) {
      form.SetPageText(std::to_string(pageNo));
      form.GoToPage();
      EXPECT_EQ(control.PageNo(), pageNo);
      const QImage all = control.ClientWidget()->grab().toImage();
      const QRect page((all.width() - control.PageWidth()) / 2, (all.height() - control.PageHeight()) / 2,
                       control.PageWidth(), control.PageHeight());
      shown.push_back(all.copy(page.adjusted(2, 2, -2, -2)));  // inside the page's frame
    }
    // Its print button.
    QToolButton* print = nullptr;
    for (QToolButton* button : form.Dialog()->findChildren<QToolButton*>())
      if (button->defaultAction() == form.PrintAction()) print = button;
    EXPECT_TRUE(print && print->isEnabled());
    if (print) QTest::mouseClick(print, Qt::LeftButton);
    form.Dialog()->hide();
    return form.ModalResult();
  });
  const QString named = Path("from preview.pdf");
  dialogs.Answers = {ToFile(named)};
  Item("FilePrintPreview");
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_TRUE(QFile::exists(named));
  ASSERT_NO_FATAL_FAILURE(ExpectTheScreensLines(named));

  for (int pageNo : {1, 2}) {
    SCOPED_TRACE(pageNo);
    const QImage& onScreen = shown[static_cast<size_t>(pageNo - 1)];
    const QImage whole = PdfPage(named, pageNo, out.path());
    ASSERT_FALSE(whole.isNull());
    const QImage printed = whole.copy(whole.rect().adjusted(2, 2, -2, -2));
    ASSERT_LE(std::abs(printed.width() - onScreen.width()), 1);
    ASSERT_LE(std::abs(printed.height() - onScreen.height()), 1);
    // Ink, strokes and seal in the same places: each pixel of one picture
    // has its like within a pixel in the other (for ink, at least faint ink:
    // the two renderers shade the thin strokes of a Song face apart). A title
    // drawn in a thinner face or off centre, or annotations at another scale,
    // miss by more.
    const std::pair<bool (*)(QRgb), bool (*)(QRgb)> kinds[] = {{IsInk, IsFaintInk}, {IsRed, IsRed}, {IsBlue, IsBlue}};
    for (const auto& kind : kinds) {
      bool (*const pass)(QRgb) = kind.first;
      bool (*const like)(QRgb) = kind.second;
      const auto unmatched = [pass, like](const QImage& a, const QImage& b, int& total) {
        int missed = 0;
        for (int y = 1; y + 1 < std::min(a.height(), b.height()); ++y)
          for (int x = 1; x + 1 < std::min(a.width(), b.width()); ++x) {
            if (!pass(a.pixel(x, y))) continue;
            ++total;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
              for (int dx = -1; dx <= 1 && !near; ++dx) near = like(b.pixel(x + dx, y + dy));
            missed += !near;
          }
        return missed;
      };
      int shownPixels = 0, printedPixels = 0;
      const int missedInPdf = unmatched(onScreen, printed, shownPixels);
      const int missedOnScreen = unmatched(printed, onScreen, printedPixels);
      if (pageNo == 1 && pass != IsInk) {
        EXPECT_EQ(shownPixels + printedPixels, 0);
        continue;
      }
      ASSERT_GT(shownPixels, 0);
      EXPECT_LE(missedInPdf, shownPixels / 500) << missedInPdf << " of " << shownPixels;
      EXPECT_LE(missedOnScreen, printedPixels / 500) << missedOnScreen << " of " << printedPixels;
    }
  }
}

// A PDF that cannot be written says why in Chinese and leaves nothing behind.
TEST_F(PrintedPages, AFileThatCannotBeWrittenSaysSoAndLeavesNothing) {
  ASSERT_TRUE(QDir(out.path()).mkdir("taken.pdf"));
  struct Case {
    const char* target;
    std::string message;
  };
  const QString missing = Path("missing/out.pdf"), taken = Path("taken.pdf");
  for (const Case& c : {Case{"missing/out.pdf", "无法打印到文件“" + missing.toStdString() + "”：文件夹“" +
                                                    Path("missing").toStdString() + "”不存在"},
                        Case{"taken.pdf", "无法打印到文件“" + taken.toStdString() + "”：不能写入该文件"}}) {
    SCOPED_TRACE(c.target);
    const QStringList before = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dialogs.Asked.clear();
    dialogs.Answers = {ToFile(Path(c.target)), Button(IDOK)};
    Item("FilePrint");
    ASSERT_EQ(dialogs.Asked.size(), 2u);
    const auto* message = std::get_if<TMessageQuestion>(&dialogs.Asked[1].Question);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text, c.message);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(taken).isEmpty());
  }
}

}  // namespace
}  // namespace quillet::test::printed_pages
