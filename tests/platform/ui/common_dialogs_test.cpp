// The common dialogs: the colour dialog over Qt's, answered as a user would;
// filters in Qt's form; the scripted answerer and scoped replacement.
#include "platform/ui/common_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/core/code_page.h"
#include "platform/gfx/qt_color.h"
#include "platform/ui/qt_texts.h"

namespace quillet {
namespace {

TEST(AgedList, AskedAgainOnlyWhenTheAnswerIsOlderThanItsAge) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point now{};
  int asked = 0;
  TAgedList list([&] { return std::vector<std::string>{"printer " + std::to_string(++asked)}; }, 2000ms,
                 [&] { return now; });
  const struct {
    std::chrono::milliseconds after;
    const char* answer;
  } steps[] = {{0ms, "printer 1"}, {0ms, "printer 1"}, {1999ms, "printer 1"}, {1ms, "printer 2"}, {500ms, "printer 2"},
               {5000ms, "printer 3"}};
  for (const auto& step : steps) {
    now += step.after;
    EXPECT_EQ(list.Get(), std::vector<std::string>{step.answer}) << step.after.count();
  }
}

TEST(ColorDialog, ExecuteShowsTheColourAndTakesTheChoiceOnOk) {
  struct Case {
    const char* what;
    TColor start;
    bool ok;
    TColor shown;
    TColor after;
  } cases[] = {
      {"OK takes the choice", 0x336699, true, 0x336699, 0x102030},
      {"Cancel keeps the colour", 0x336699, false, 0x336699, 0x336699},
      {"system colours show resolved", clWindow, false, GetSysColor(5), clWindow},
      {"no colour shows black", clNone, false, clBlack, clNone},
  };
  for (const Case& c : cases) {
    TColorDialog dialog;
    dialog.Color = c.start;
    TColor shown = clNone;
    QTimer::singleShot(0, [&] {
      auto* qt = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(qt, nullptr);
      shown = FromQColor(qt->currentColor());
      qt->setCurrentColor(ToQColor(0x102030));
      if (c.ok) qt->accept();
      else qt->reject();
    });
    EXPECT_EQ(dialog.Execute(), c.ok) << c.what;
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(dialog.Color, c.after) << c.what;
  }
}

// A face name the machine knows only through the font configuration
// ("宋体") is listed and shown as the document names it, not as the face it
// stands for, and stays the font's name unless another face is chosen. The
// dialog has no effects section: underline stays as it was.
TEST(CommonDialogs, FontDialogShowsTheDocumentsFaceNameAndKeepsWhatItDoesNotOffer) {
  struct Case {
    const char* what;
    std::string given;  // UTF-8, or in the code page as documents give names
    const char* pick;   // a face chosen in the dialog; none keeps the shown one
    const char* style;  // a style chosen
    std::string name;
    bool bold, italic;
  } cases[] = {
      {"only the size changed", "宋体", nullptr, nullptr, "宋体", true, false},
      {"a document's name kept as it came", Utf8ToAnsi("宋体"), nullptr, nullptr, Utf8ToAnsi("宋体"), true, false},
      {"another face and style chosen", "宋体", "DejaVu Sans Mono", "斜体", "DejaVu Sans Mono", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFont font;
    font.Name = c.given;
    font.SetSize(20);
    font.Style = fsBold | fsUnderline;
    QString shownFamily, shownStyle, shownSize;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      auto* families = dialog->findChild<QListWidget*>("lstFamily");
      auto* styles = dialog->findChild<QListWidget*>("lstStyle");
      auto* size = dialog->findChild<QLineEdit*>("edtSize");
      ASSERT_TRUE(families && styles && size);
      shownFamily = families->currentItem()->text();
      shownStyle = styles->currentItem()->text();
      shownSize = size->text();
      if (c.pick) families->setCurrentItem(families->findItems(c.pick, Qt::MatchExactly).front());
      if (c.style) styles->setCurrentItem(styles->findItems(QString::fromUtf8(c.style), Qt::MatchExactly).front());
      size->clear();
      QTest::keyClicks(size, "14");
      static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(CommonDialogs().ChooseFont(font));
    EXPECT_EQ(shownFamily, QString::fromUtf8("宋体"));
    EXPECT_EQ(shownStyle, QString::fromUtf8("粗体"));
    EXPECT_EQ(shownSize, "20");
    EXPECT_EQ(font.Name, c.name);
    EXPECT_EQ(font.GetSize(), 14);
    EXPECT_EQ((font.Style & fsBold) != 0, c.bold);
    EXPECT_EQ((font.Style & fsItalic) != 0, c.italic);
    EXPECT_NE(font.Style & fsUnderline, 0);
  }
}

// Qt's print dialog opens on where the job would go, here its file entry,
// and its printer holds the page the job would print on; OK answers with
// them.
TEST(CommonDialogs, PrintDialogOpensOnTheDestinationAndThePageInForce) {
  TPrintQuestion question;
  question.Destination = {"", "/tmp/page.pdf"};
  const TPrintPage page{{148, 210}, true, 15, 16, 17, 18};
  question.Page = page;
  QString entry;
  QPageLayout layout;
  // After the dialog's own first steps once it shows.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* printers = dialog->findChild<QComboBox*>("printers");
      ASSERT_NE(printers, nullptr);
      EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
      entry = printers->currentText();
      layout = dialog->printer()->pageLayout();
      dialog->accept();
    });
  });
  ASSERT_TRUE(CommonDialogs().Print(question));
  EXPECT_FALSE(entry.isEmpty());
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(layout.margins(QPageLayout::Millimeter).toMargins(), QMargins(15, 16, 17, 18));
  EXPECT_EQ(question.Destination, (TPrintDestination{"", "/tmp/page.pdf"}));
  EXPECT_EQ(question.Page, page);
}

TEST(ColorDialog, ReferenceReadsAsNoneOnceTheDialogWent) {
  TColorDialogRef ref;
  EXPECT_EQ(ref.get(), nullptr);
  {
    TColorDialog dialog;
    ref = &dialog;
    EXPECT_EQ(ref.get(), &dialog);
  }
  EXPECT_EQ(ref.get(), nullptr);
}


TEST(CommonDialogs, FiltersBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"DocView Files (*.dvf)|*.dvf", {"DocView Files (*.dvf)"}},
      {"HTML (*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt", {"HTML (*.htm *.html)", "Text Files (*.txt)"}},
      {"Pictures|*.bmp; *.jpg", {"Pictures (*.bmp *.jpg)"}},
      {"", {}},
      // A text without its pattern is dropped, not shown with an empty list.
      {"RTF Files (*.rtf)|*.rtf|Dangling", {"RTF Files (*.rtf)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(CommonDialogs, ScriptedAnswersInOrderAndRecordsQuestions) {
  TScriptedCommonDialogs fake;
  TFileQuestion chosen;
  chosen.FileName = "/tmp/a.rtf";
  chosen.FilterIndex = 2;
  fake.Answers = {{true, chosen, IDOK}, {false, {}, IDOK}, {true, {}, IDYES}};
  TScopedCommonDialogs scope(fake);

  TFileQuestion open;
  open.Filter = "A|*.a|B|*.b";
  ASSERT_TRUE(CommonDialogs().OpenFile(open));
  EXPECT_EQ(open.FileName, "/tmp/a.rtf");
  EXPECT_EQ(open.FilterIndex, 2);
  TColor color = clRed;
  EXPECT_FALSE(CommonDialogs().ChooseColor(color));
  EXPECT_EQ(color, clRed);
  EXPECT_EQ(CommonDialogs().MessageBox({"Save?", "确认", MB_YESNO, MB_ICONQUESTION}), IDYES);
  // Nothing queued: Cancel, or No where there is no Cancel button.
  EXPECT_EQ(CommonDialogs().MessageBox({"Again?", "确认", MB_YESNO, MB_ICONQUESTION}), IDNO);
  TPrintQuestion print;
  EXPECT_FALSE(CommonDialogs().Print(print));

  ASSERT_EQ(fake.Asked.size(), 5u);
  EXPECT_EQ(fake.Asked[0].Kind, TScriptedCommonDialogs::dkOpen);
  EXPECT_EQ(std::get<TFileQuestion>(fake.Asked[0].Question).Filter, "A|*.a|B|*.b");
  EXPECT_EQ(std::get<TColor>(fake.Asked[1].Question), clRed);
  EXPECT_EQ(std::get<TMessageQuestion>(fake.Asked[2].Question).Caption, "确认");
  EXPECT_EQ(fake.Asked[4].Kind, TScriptedCommonDialogs::dkPrint);
}

// The box shows the user's words; a developer's line waits behind its
// details button, whose caption is Qt's own and so Chinese with the
// program's texts. Without one there is no such button.
TEST(CommonDialogs, MessageBoxKeepsTheDetailBehindItsDetailsButton) {
  const TChineseQtTexts texts;
  ASSERT_TRUE(texts.Installed()) << "Qt's translations (qt6-translations-l10n) are missing";
  for (const std::string detail : {"The record is locked by another session", ""}) {
    SCOPED_TRACE(detail);
    TMessageQuestion question{"文档没有写入", "afxQuillet", MB_OK, MB_ICONWARNING};
    question.Detail = detail;
    QString text, shownDetail;
    QStringList otherButtons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      shownDetail = box->detailedText();
      for (QAbstractButton* button : box->buttons())
        if (box->standardButton(button) == QMessageBox::NoButton) otherButtons << button->text();
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(CommonDialogs().MessageBox(question), IDOK);
    EXPECT_EQ(text.toStdString(), "文档没有写入");
    EXPECT_EQ(shownDetail.toStdString(), detail);
    if (detail.empty()) {
      EXPECT_TRUE(otherButtons.isEmpty()) << otherButtons.join(u',').toStdString();
    } else {
      ASSERT_EQ(otherButtons.size(), 1);
      EXPECT_FALSE(otherButtons[0].contains(u"Details")) << otherButtons[0].toStdString();
      EXPECT_TRUE(otherButtons[0].contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
          << otherButtons[0].toStdString();
    }
  }
}

TEST(CommonDialogs, ColorDialogAsksTheDialogsInPlaceAndScopesRestore) {
  TScriptedCommonDialogs outer, inner;
  TScopedCommonDialogs outerScope(outer);
  {
    TScopedCommonDialogs innerScope(inner);
    inner.Answers = {{true, TColor(clBlue), IDOK}};
    TColorDialog dialog;
    dialog.Color = clGreen;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color, clBlue);
  }
  EXPECT_EQ(&CommonDialogs(), &outer);
  EXPECT_EQ(inner.Asked.size(), 1u);
  EXPECT_TRUE(outer.Asked.empty());
}

}  // namespace
}  // namespace quillet
