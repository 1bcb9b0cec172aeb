// The control as a host holds it: every property read and written, values
// it cannot take refused, each method succeeding and failing, the document
// text's edge cases, the members that do nothing, the events, and two
// controls side by side in one process.
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>
#include <utility>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "host/annotation/postil.h"
#include "host/codec/document_text.h"
#include "host/codec/hex_codec.h"
#include "host/codec/host_error.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "host/input/keyboard_hook.h"
#include "host/review/reviewer_table.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "tests/host/annotation/postil_test_support.h"
#include "tests/host/control/control_test_util.h"
#include "tests/host/db/db_test_support.h"

namespace quillet::test {
namespace {

class AfxFormTest : public testing::Test {
 protected:
  // Called before each test, ahead of any table being placed or loaded.
  void SetUp() override { RegisterTableItem(); }

  TDocViewEdit& Editor(TafxForm& c) const { return MainFormOf(c).DVEditor(); }
  // Replaces the document with one item for each paragraph, converted from UTF-8 to the code page.
  // Format runs afterwards so that line counts and item texts can be read.
  void Write(TafxForm& c, const std::vector<std::string>& paragraphs) {
    TDocViewEdit& editor = Editor(c);
    editor.Clear();
    for (const std::string& p : paragraphs) editor.AddNL(Utf8ToAnsi(TUtf8View(p)), 0, 0);
    editor.Format();
  }
  // Reads every item back as UTF-8, one entry per line index.
  std::vector<std::string> Texts(TafxForm& c) {
    std::vector<std::string> texts;
    for (int i = 0; i < Editor(c).GetLineCount(); ++i) texts.push_back(AnsiToUtf8(Editor(c).GetItemText(i)));
    return texts;
  }
  // Text, then a 2 x 2 table of "r.c" cells.
  TDVTableItemInfo& PlaceTable(TafxForm& c) {
    TDVEditDVData& data = Editor(c).EditData();
    LoadDoc(data, R"(P0 0"before")");
    // The table is added after the loaded paragraph, so the paragraph "before" is item 0 and the
    // table follows it.
    auto table = std::make_unique<TDVTableItemInfo>(2, 2, &data);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col) AddCellText(*table->GetCells(r, col), std::to_string(r) + "." + std::to_string(col));
    table->ParaNo = 0;
    // The reference is taken before std::move hands ownership of the table to the document data.
    // The returned reference lasts only as long as the data keeps that item.
    TDVTableItemInfo& placed = *table;
    data.AddItem("", std::move(table));
    Editor(c).Format();
    return placed;
  }

  // Each test gets a new control, so properties and documents start from their defaults.
  TafxForm control;
};

// ---- properties ----

template <class T>
struct PropertyCase {
  const char* name;
  T initial;
  std::vector<T> accepted;
  std::vector<T> refused;
  T (TafxForm::*get)() const;
  void (TafxForm::*set)(T);
};

TEST_F(AfxFormTest, BooleanPropertiesStartAsTheFormDoesAndKeepWhatIsSet) {
  const std::vector<PropertyCase<bool>> cases = {
      {"AutoScroll", false, {true, false}, {}, &TafxForm::AutoScroll, &TafxForm::SetAutoScroll},
      {"AutoSize", false, {true, false}, {}, &TafxForm::AutoSize, &TafxForm::SetAutoSize},
      {"KeyPreview", false, {true, false}, {}, &TafxForm::KeyPreview, &TafxForm::SetKeyPreview},
      {"Scaled", true, {false, true}, {}, &TafxForm::Scaled, &TafxForm::SetScaled},
      {"DropTarget", false, {true, false}, {}, &TafxForm::DropTarget, &TafxForm::SetDropTarget},
      {"DoubleBuffered", false, {true, false}, {}, &TafxForm::DoubleBuffered, &TafxForm::SetDoubleBuffered},
      {"Enabled", true, {false, true}, {}, &TafxForm::Enabled, &TafxForm::SetEnabled},
      {"ReadOnly", false, {true, false}, {}, &TafxForm::ReadOnly, &TafxForm::SetReadOnly},
      {"IsStartTrace", false, {true, false}, {}, &TafxForm::IsStartTrace, &TafxForm::SetIsStartTrace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((control.*c.get)(), c.initial);
    for (bool value : c.accepted) {
      (control.*c.set)(value);
      EXPECT_EQ((control.*c.get)(), value);
    }
  }
}

TEST_F(AfxFormTest, EnumeratedPropertiesRefuseValuesOutsideTheirRangeAndKeepTheOldOne) {
  const std::vector<PropertyCase<int32_t>> cases = {
      {"AxBorderStyle", afbNone, {afbRaised, afbSingle}, {-1, 4}, &TafxForm::AxBorderStyle, &TafxForm::SetAxBorderStyle},
      {"PrintScale", poProportional, {poPrintToFit, poNone}, {-1, 3}, &TafxForm::PrintScale, &TafxForm::SetPrintScale},
      {"HelpType", htContext, {htKeyword}, {2, 1 << 30}, &TafxForm::HelpType, &TafxForm::SetHelpType},
      {"PixelsPerInch", 96, {120, 72}, {0, -96}, &TafxForm::PixelsPerInch, &TafxForm::SetPixelsPerInch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((control.*c.get)(), c.initial);
    for (int32_t value : c.accepted) {
      (control.*c.set)(value);
      EXPECT_EQ((control.*c.get)(), value);
    }
    // The value left by the last accepted setting is what a refused value must not change.
    const int32_t kept = (control.*c.get)();
    for (int32_t value : c.refused) {
      EXPECT_THROW((control.*c.set)(value), EAfxFormError) << value;
      EXPECT_EQ((control.*c.get)(), kept);
    }
  }
}

// Texts come and go as Unicode; the database names land in the record's
// code page, which a Unicode text's UTF-8 bytes would garble.
TEST_F(AfxFormTest, TextPropertiesAndTheDatabaseNamesAreStoredAsGiven) {
  struct Case {
    const char* name;
    QString initial;
    QString (TafxForm::*get)() const;
    void (TafxForm::*set)(const QString&);
    std::function<QString()> inside;  // where the value lands, when not only in the form
  };
  TDbDm& db = MainFormOf(control).DbDm();
  // Decodes the stored bytes from code page 936 back to a QString, so they can be compared with
  // the value the host set.
  const auto inCodePage = [](const std::string& bytes) {
    const std::u16string wide = MultiByteToWideChar(936, bytes);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  };
  // Caption is also checked as the window title. The database names are checked in the TDbDm
  // fields, where they are held as code page bytes.
  const std::vector<Case> cases = {
      {"Caption", "afxForm", &TafxForm::Caption, &TafxForm::SetCaption, [&] { return control.Widget()->windowTitle(); }},
      {"HelpFile", "", &TafxForm::HelpFile, &TafxForm::SetHelpFile, nullptr},
      {"HelpKeyword", "", &TafxForm::HelpKeyword, &TafxForm::SetHelpKeyword, nullptr},
      {"ComputerName", "", &TafxForm::ComputerName, &TafxForm::SetComputerName, [&] { return inCodePage(db.Host); }},
      {"TableName", "", &TafxForm::TableName, &TafxForm::SetTableName, [&] { return inCodePage(db.TableName); }},
      {"FieldName", "", &TafxForm::FieldName, &TafxForm::SetFieldName, [&] { return inCodePage(db.FieldName); }},
      {"IDName", "", &TafxForm::IDName, &TafxForm::SetIDName, [&] { return inCodePage(db.IDName); }},
      {"IDValue", "", &TafxForm::IDValue, &TafxForm::SetIDValue, [&] { return inCodePage(db.IDValue); }},
      {"ServerName", "", &TafxForm::ServerName, &TafxForm::SetServerName, [&] { return inCodePage(db.ServerName); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((control.*c.get)(), c.initial);
    // Each text is tried as ASCII, as Chinese, and as the empty string.
    for (const QString& value : {QStringLiteral("docs_7"), QStringLiteral("公文库"), QString()}) {
      (control.*c.set)(value);
      EXPECT_EQ((control.*c.get)(), value);
      if (c.inside) {
        EXPECT_EQ(c.inside(), value);
      }
    }
  }
  // Names are stored, not checked: nothing connects before a load or save.
  control.SetTableName("no such; table");
  EXPECT_EQ(control.TableName(), "no such; table");
  EXPECT_FALSE(db.Connected());
}

// A host passes Chinese as itself and reads it back so; inside, the
// document, the reviewer and the status bar hold it in the code page.
TEST_F(AfxFormTest, ChineseTextsPassInAndComeOutWhole) {
  PlaceTable(control);
  control.SetVisible(true);
  control.SetUserName(QStringLiteral("张三"));
  control.StartTrace();
  EXPECT_EQ(control.UserName(), QStringLiteral("张三"));
  EXPECT_EQ(Editor(control).TraceUserName, Utf8ToAnsi("张三"));
  // Polls for up to 50 x 10 ms. qWait lets pending events run between looks, so a label updated by
  // later events is still found.
  const auto statusShows = [&](const QString& text) {
    for (int wait = 0; wait < 50; ++wait) {
      for (const QLabel* label : control.Widget()->findChildren<QLabel*>())
        if (label->text().startsWith(text)) return true;
      QTest::qWait(10);
    }
    return false;
  };
  EXPECT_TRUE(statusShows(QStringLiteral("审阅人：张三"))) << "the status bar names the reviewer";

  // The inserted text goes in front of the cell's existing "0.1".
  control.InsertTableContent(QStringLiteral("中文"), 1, 0, 1);
  EXPECT_EQ(control.GetTableContent(1, 0, 1), QStringLiteral("中文0.1"));
  EXPECT_TRUE(control.ExportToText().contains(QStringLiteral("中文0.1"))) << control.ExportToText().toStdString();
  // A second control that loads the first one's text must read the same cell, which shows the text
  // reached the document itself.
  TafxForm other;
  other.PutAsciiData(control.GetAsciiData());
  EXPECT_EQ(other.GetTableContent(1, 0, 1), QStringLiteral("中文0.1")) << "the document keeps the text";
}

// What a reviewer deletes with tracking on stays in the cell, marked, until
// it is accepted: a host's read of the cell still holds it.
TEST_F(AfxFormTest, ACellReadIncludesTextDeletedUnderTracking) {
  control.SetVisible(true);
  control.Widget()->activateWindow();
  // The window has to be active for the key clicks below to reach the cell editor through
  // focusWidget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  TDVTableItemInfo& table = PlaceTable(control);
  control.SetUserName(QStringLiteral("张三"));
  control.StartTrace();
  table.CreateInplace(1, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  // The three backspaces at the end of "0.0" delete all three characters while tracking is on. The
  // read still returns them.
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(control.GetTableContent(1, 0, 0), QStringLiteral("0.0"));
}

// A character the documents' code page lacks is refused at the door, as the
// bus refuses it, and nothing it names changes.
TEST_F(AfxFormTest, ATextTheCodePageCannotHoldIsRefusedAndNothingChanges) {
  PlaceTable(control);
  control.SetUserName(QStringLiteral("李四"));
  control.SetTableName("DOCS");
  const QString document = control.GetAsciiData();
  // 😀 lies outside code page 936, while 李 fits in it.
  const QString beyond = QStringLiteral("李😀");
  const struct {
    const char* member;
    std::function<void()> call;
  } rows[] = {
      {"UserName", [&] { control.SetUserName(beyond); }},
      {"TableName", [&] { control.SetTableName(beyond); }},
      {"InsertTableContent", [&] { control.InsertTableContent(beyond, 1, 0, 1); }},
      {"PutBmp", [&] { control.PutBmp(beyond, SealHostText()); }},
      {"AddTuZhang", [&] { control.AddTuZhang(beyond); }},
      {"PutAsciiData", [&] { control.PutAsciiData(document + beyond); }},
  };
  // After each refusal every observable state is checked again: user name, table name, cell text,
  // seal ids and the whole document text.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.member);
    try {
      row.call();
      ADD_FAILURE() << "taken";
    } catch (const EHostError& e) {
      EXPECT_EQ(std::string(e.what()), "字符“😀”（U+1F600）无法保存在文档的代码页 936 中。没有做任何修改。");
      EXPECT_EQ(e.Detail(), "The character \"😀\" (U+1F600) cannot be kept in code page 936");
    }
    EXPECT_EQ(control.UserName(), QStringLiteral("李四"));
    EXPECT_EQ(control.TableName(), "DOCS");
    EXPECT_EQ(control.GetTableContent(1, 0, 1), "0.1");
    EXPECT_EQ(control.BmpsID(), "");
    EXPECT_EQ(control.GetAsciiData(), document);
  }
}

// The window system takes a title of some thousands of characters and
// drops the program's connection over a much longer one: 4096 characters
// are the window's title, one more is refused and the title stays.
TEST_F(AfxFormTest, CaptionHoldsWhatAWindowTitleTakes) {
  std::string longest;
  // kMaxCaptionLength Chinese characters: the limit counts characters, not UTF-8 bytes.
  for (int i = 0; i < kMaxCaptionLength; ++i) longest += "文";
  control.SetCaption(QString::fromStdString(longest));
  EXPECT_EQ(control.Widget()->windowTitle(), QString::fromStdString(longest));
  try {
    control.SetCaption(QString::fromStdString(longest + "x"));
    ADD_FAILURE() << "taken";
  } catch (const EAfxFormError& e) {
    EXPECT_STREQ(e.what(), "标题有 4097 个字符，超过了窗口标题的上限 4096 个字符。标题没有改变。");
    EXPECT_EQ(e.Detail(), "Caption: 4097 characters, beyond the 4096 a window title takes");
  }
  EXPECT_EQ(control.Caption().toStdString(), longest);
  EXPECT_EQ(control.Widget()->windowTitle(), QString::fromStdString(longest));
}

TEST_F(AfxFormTest, FormStoresTheRestWithTheFormsDefaults) {
  EXPECT_EQ(control.Color(), clBtnFace);
  control.SetColor(0x00FF8040);
  EXPECT_EQ(control.Color(), TColor(0x00FF8040));

  EXPECT_EQ(control.Font().Name, "MS Sans Serif");
  EXPECT_EQ(control.Font().Height, -11);
  TFont font;
  font.Name = "Arial";
  font.Height = -16;
  font.Style = fsBold;
  control.SetFont(font);
  EXPECT_EQ(control.Font().Name, "Arial");
  EXPECT_EQ(control.Font().Height, -16);
  EXPECT_EQ(control.Font().Style, fsBold);
  // The unary + turns each captureless lambda into a plain function pointer, so the braced list
  // has one element type. An empty name or a height of 0 must be refused, and the old font kept.
  for (auto change : {+[](TFont& f) { f.Name.clear(); }, +[](TFont& f) { f.Height = 0; }}) {
    TFont bad = font;
    change(bad);
    EXPECT_THROW(control.SetFont(bad), EAfxFormError);
    EXPECT_EQ(control.Font().Name, "Arial");
    EXPECT_EQ(control.Font().Height, -16);
  }

  EXPECT_EQ(control.Cursor(), 0);
  control.SetCursor(-4);
  EXPECT_EQ(control.Cursor(), -4);
  EXPECT_FALSE(control.AlignDisabled());
  EXPECT_EQ(control.VisibleDockClientCount(), 0);
  // 696 x 478 is the starting size. The two-controls test expects the same height from a control
  // that was never resized.
  EXPECT_EQ(control.Width(), 696);
  EXPECT_EQ(control.Height(), 478);

  EXPECT_FALSE(control.Visible());
  control.SetVisible(true);
  EXPECT_TRUE(control.Visible());
  // The main form is a child widget of the control's window and becomes visible with it.
  EXPECT_TRUE(MainFormOf(control).Widget()->isVisible()) << "the main form shows inside the control";
  EXPECT_EQ(MainFormOf(control).Widget()->parentWidget(), control.Widget());
  control.SetVisible(false);
  EXPECT_FALSE(control.Visible());
}

// Setting IsStartTrace starts tracking for UserName as StartTrace does (a
// flag alone would credit the typing to the last reviewer or to no one),
// and refuses as it does.
TEST_F(AfxFormTest, IsStartTraceStartsAndStopsTrackingAsStartTraceAndStopTraceDo) {
  TDocViewEdit& editor = Editor(control);
  control.SetUserName(QStringLiteral("丙"));
  control.SetIsStartTrace(true);
  EXPECT_TRUE(control.IsStartTrace());
  EXPECT_EQ(editor.TraceUserName, Utf8ToAnsi("丙"));
  // The first reviewer to start tracking gets the first colour of the palette.
  EXPECT_EQ(editor.TraceUserColor, TReviewerTable::kPalette[0]);
  EXPECT_TRUE(CrLfLines(DecodedDocument(control.GetAsciiData()))[1].starts_with("QV;" + Utf8ToAnsi("丙") + ";"));
  control.SetIsStartTrace(false);
  EXPECT_FALSE(control.IsStartTrace());

  // 丙 and R2 to R14 take fourteen reviewer places. The next name, 丁, cannot get one, so the
  // property switch is refused and stays false.
  for (int i = 2; i <= 14; ++i) MainFormOf(control).Tracking().StartTrace("R" + std::to_string(i));
  control.StopTrace();
  control.SetUserName(QStringLiteral("丁"));
  EXPECT_THROW(control.SetIsStartTrace(true), EAfxFormError);
  EXPECT_FALSE(control.IsStartTrace());
}

TEST_F(AfxFormTest, UserNameGoesToTheAnnotationsOrTheLoginNameWhenEmpty) {
  const std::string name = Utf8ToAnsi("审核人");
  control.SetUserName(QStringLiteral("审核人"));
  EXPECT_EQ(control.UserName(), QStringLiteral("审核人"));
  EXPECT_EQ(MainFormOf(control).DbDm().CurUserName, name);
  EXPECT_EQ(MainFormOf(control).qvPostil().CurrentUser(), name);
  control.SetUserName("");
  EXPECT_EQ(control.UserName(), "");
  // With an empty name, the annotations fall back to the login name from TDbDm::GetUserName.
  EXPECT_EQ(MainFormOf(control).qvPostil().CurrentUser(), TDbDm::GetUserName());
}

TEST_F(AfxFormTest, IsPostilAndBmpsIDAnswerFromTheAnnotationLayer) {
  EXPECT_FALSE(control.isPostil());
  DrawStroke(MainFormOf(control).qvPostil(), {{10, 10, 3}, {40, 30, 3}});
  EXPECT_TRUE(control.isPostil()) << "a stroke drawn counts before any save";
  control.ClearPostil();
  EXPECT_FALSE(control.isPostil()) << "cleared annotations are gone";

  // The seals placed, each by its picture's id.
  EXPECT_EQ(control.BmpsID(), "");
  control.PutBmp("seal1", SealHostText());
  TQvPostil& postil = MainFormOf(control).qvPostil();
  ASSERT_TRUE(postil.AddTuZhang("seal1", "u", "2026-12-10", 50, 50, 0, 0, 1));
  ASSERT_TRUE(postil.AddTuZhang("seal1", "u", "2026-12-10", 90, 50, 0, 0, 1));
  // Each placed seal adds ";" followed by its picture's id, so two seals of one picture list it
  // twice.
  EXPECT_EQ(control.BmpsID(), ";seal1;seal1");
  EXPECT_TRUE(control.isPostil());
}

// ---- the document text ----

TEST_F(AfxFormTest, EmptyDocumentGivesEvenUpperCaseHexWithFifteenReviewerLines) {
  const std::string hex = control.GetAsciiData().toStdString();
  ASSERT_FALSE(hex.empty());
  EXPECT_EQ(hex.size() % 2, 0u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  const std::string bytes = HexToStr(hex);
  const std::string dvf = DecodedDocument(hex);
  ASSERT_GE(bytes.size(), 4u);
  uint32_t length = 0;
  // The first four bytes, read little-endian, must equal the length of the decoded document.
  for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  EXPECT_EQ(length, dvf.size());
  const std::vector<std::string> lines = CrLfLines(dvf);
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[0].rfind("QV;" + Utf8ToAnsi("起草人") + ";", 0), 0u);
  // An empty document already has fifteen QV lines, the drafter's first.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(lines[i].starts_with("QV;")) << i;
}

TEST_F(AfxFormTest, GetThenPutReproducesTheDocumentAndItsAnnotations) {
  Write(control, {"第一段", "second"});
  control.SetUserName(QStringLiteral("甲"));
  // Starting and stopping tracking writes the reviewer into the document, so the round trip
  // carries the reviewer table as well.
  control.StartTrace();
  control.StopTrace();
  DrawStroke(MainFormOf(control).qvPostil(), {{10, 10, 3}, {40, 30, 3}});
  const QString hex = control.GetAsciiData();

  TafxForm other;
  other.PutAsciiData(hex);
  EXPECT_EQ(Texts(other), Texts(control));
  EXPECT_TRUE(other.isPostil());
  // The text read back must match byte for byte, not just the item texts.
  EXPECT_EQ(other.GetAsciiData(), hex);
}

TEST_F(AfxFormTest, DocumentMembersThatCannotReadTheirTextChangeNothing) {
  Write(control, {"kept"});
  const QString good = control.GetAsciiData();
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // The cases are: a non-digit after ten good ones; digits that are no document; letters that are
  // not digits; an odd length, made by dropping the first digit; and seal text that expands to no
  // picture, or is not hexadecimal at all.
  const std::vector<Case> cases = {
      {"PutAsciiData non-hex", [&] { control.PutAsciiData(good.left(10) + "G1"); }},
      {"PutAsciiData no document", [&] { control.PutAsciiData("00112233"); }},
      {"InsertAsciiData non-hex", [&] { control.InsertAsciiData("zz"); }},
      {"InsertAsciiDataAtFirst odd length", [&] { control.InsertAsciiDataAtFirst(good.mid(1)); }},
      {"PutBmp no picture", [&] { control.PutBmp("s", "FF03"); }},
      {"PutBmp non-hex", [&] { control.PutBmp("s", "QQ01"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_ANY_THROW(c.call());
    EXPECT_EQ(Texts(control), std::vector<std::string>{"kept"});
    EXPECT_EQ(control.BmpsID(), "");
    EXPECT_EQ(control.GetAsciiData(), good);
  }
}

TEST_F(AfxFormTest, InsertsGoBeforeTheFirstItem) {
  TafxForm source;
  Write(source, {"inserted"});
  const QString hex = source.GetAsciiData();
  Write(control, {"a", "b"});
  control.InsertAsciiData(hex);
  EXPECT_EQ(Texts(control), (std::vector<std::string>{"inserted", "a", "b"}));
  // Both inserts go before the first item, so the second copy lands ahead of the first.
  control.InsertAsciiDataAtFirst(hex);
  EXPECT_EQ(Texts(control), (std::vector<std::string>{"inserted", "inserted", "a", "b"}));
  const QString text = control.ExportToText();
  EXPECT_TRUE(text.contains("inserted\r\ninserted\r\na\r\nb")) << text.toStdString();
}

// The cells of an inserted table are read while the items after the
// insertion point wait aside: the caret in one of those must not make the
// reading fail, whether the host placed it or an earlier insertion did (the
// commands follow the focused editor's caret).
TEST_F(AfxFormTest, InsertingATableWithTheCaretInALaterItemReadsIt) {
  TafxForm source;
  PlaceTable(source);
  const QString hex = source.GetAsciiData();
  control.SetVisible(true);
  control.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  Editor(control).Widget()->setFocus();
  Write(control, {"a", "b", "c"});
  // The caret is put in item 2, "c", one of the items the inserts move aside.
  Editor(control).SetSelectionBounds(2, 1, 2, 1);
  ASSERT_EQ(Editor(control).GetCurItemNo(), 2);
  control.InsertAsciiData(hex);
  control.InsertAsciiDataAtFirst(hex);
  control.InsertAsciiDataAtFirst(hex);
  const std::vector<std::string> texts = Texts(control);
  // Three inserts of a paragraph and a table each, then the three original items: 3 x 2 + 3 = 9.
  ASSERT_EQ(texts.size(), 9u);
  for (int i : {0, 2, 4}) {
    EXPECT_EQ(texts[i], "before");
    EXPECT_EQ(Editor(control).GetItemStyle(i + 1), dvsTable);
  }
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 6, texts.end()), (std::vector<std::string>{"a", "b", "c"}));
}

// A host reads the document while the user types in a table cell: the read
// closes the cell's editor, and the keys that follow must reach the document
// instead of a window that no longer exists.
// A host reads the document whenever it likes: the user typing in a table
// cell goes on typing there, the cell open again with its caret.
TEST_F(AfxFormTest, ReadingTheDocumentWhileACellIsEditedKeepsTheCellOpen) {
  const struct {
    const char* member;
    std::function<void(TafxForm&)> read;
  } rows[] = {
      {"GetAsciiData", [](TafxForm& c) { c.GetAsciiData(); }},
      {"ExportToText", [](TafxForm& c) { c.ExportToText(); }},
  };
  control.SetVisible(true);
  control.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.member);
    // PlaceTable reloads the document, so each row works with a new table and an unedited cell
    // "0.0".
    TDVTableItemInfo& table = PlaceTable(control);
    table.CreateInplace(1, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "q");
    ASSERT_EQ(control.GetTableContent(1, 0, 0), "0.0q");

    row.read(control);
    // The -1 starting values mean a cell that is not reported cannot pass as cell (0, 0).
    int r = -1, c = -1;
    ASSERT_NE(table.GetEditedCell(r, c), nullptr) << "the cell is open again";
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(0, 0));
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the keys went to no one";
    QTest::keyClicks(QApplication::focusWidget(), "w");
    EXPECT_EQ(control.GetTableContent(1, 0, 0), "0.0qw") << "typing goes on at the caret";
  }
}

// ---- methods ----

TEST_F(AfxFormTest, SetBorderSizeSetsHeightThenWidthAndRefusesSizesNoWindowHas) {
  // Height comes first, then width.
  control.SetBorderSize(300, 400);
  EXPECT_EQ(control.Height(), 300);
  EXPECT_EQ(control.Width(), 400);
  // Refused before the window is touched: a size past any screen's made the
  // window lay out and paint gigabytes.
  const std::pair<int32_t, int32_t> refused[] = {
      {-1, 400}, {300, -5}, {INT32_MAX, INT32_MAX}, {20000, 20000}, {kMaxBorderSize + 1, 400}, {300, kMaxBorderSize + 1}};
  for (const auto& [height, width] : refused) {
    SCOPED_TRACE(std::to_string(height) + " x " + std::to_string(width));
    try {
      control.SetBorderSize(height, width);
      ADD_FAILURE() << "taken";
    } catch (const EAfxFormError& e) {
      // Only the first line of the message is checked. It must say that the size did not change.
      const QString first = QString::fromUtf8(e.what()).section(u'\n', 0, 0);
      EXPECT_TRUE(first.contains(QStringLiteral("大小没有改变"))) << e.what();
    }
    EXPECT_EQ(control.Height(), 300);
    EXPECT_EQ(control.Width(), 400);
  }
}

TEST_F(AfxFormTest, MembersThatDoNothingSucceedAndChangeNothing) {
  Write(control, {"same"});
  const QString before = control.GetAsciiData();
  // Connect reports false and connects nothing. AcceptChange stays false even after being set to
  // true.
  EXPECT_FALSE(control.Connect());
  EXPECT_FALSE(control.Connected());
  EXPECT_FALSE(control.AcceptChange());
  control.SetAcceptChange(true);
  EXPECT_FALSE(control.AcceptChange());
  EXPECT_FALSE(MainFormOf(control).DbDm().Connected());
  // The document text must be the same after these calls as before them.
  EXPECT_EQ(control.GetAsciiData(), before);
}

TEST_F(AfxFormTest, TrackingAndAnnotationModeInAndOut) {
  control.SetUserName(QStringLiteral("乙"));
  control.StartTrace();
  EXPECT_TRUE(control.IsStartTrace());
  EXPECT_EQ(Editor(control).TraceUserName, Utf8ToAnsi("乙"));
  control.StopTrace();
  EXPECT_FALSE(control.IsStartTrace());

  TDVTableItemInfo& table = PlaceTable(control);
  // These options are set before annotation mode so that the test can check StopPostil restores
  // exactly them.
  table.Options = dvtoEditing | dvtoRowSizing | dvtoColSelect;
  control.StartPostil();
  EXPECT_TRUE(MainFormOf(control).Annotating());
  // Annotation mode makes the editor read-only, and leaving it undoes that.
  EXPECT_TRUE(control.ReadOnly());
  control.StopPostil();
  EXPECT_FALSE(MainFormOf(control).Annotating());
  EXPECT_FALSE(control.ReadOnly()) << "the editor is writable again";
  EXPECT_EQ(table.Options, dvtoEditing | dvtoRowSizing | dvtoColSelect) << "the tables are not left locked";
  EXPECT_TRUE(MainFormOf(control).MenuItem("BeginComment")->isEnabled());
  EXPECT_FALSE(MainFormOf(control).MenuItem("EndComment")->isEnabled());
  control.StopPostil();  // out of the mode already: nothing to do
  EXPECT_FALSE(control.ReadOnly());

  // These calls are only required to return without an error.
  control.CanPostil(false);
  control.CanPostil(true);
}

TEST_F(AfxFormTest, MenuControlAndSealArmingReachTheMainForm) {
  control.DVMenuControl("FileSave", false, false);
  QAction* save = MainFormOf(control).MenuItem("FileSave");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(save->isVisible());
  control.DVMenuControl("FileSave", true, true);
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(save->isVisible());

  control.PutBmp("seal", SealHostText());
  // Arming a seal with a picture that has been put in must not throw.
  control.AddTuZhang("seal");
}

// Hosts read a form's table cell by cell over its whole grid: a position a
// merged cell covers reads as empty, while a change there still raises.
TEST_F(AfxFormTest, AHostReadsATableWithMergedCellsCellByCell) {
  TDVTableItemInfo& table = PlaceTable(control);
  // After the merge, cell (0, 1) lies under the merged cell. Row 1 is unchanged.
  ASSERT_TRUE(table.MergeCells(0, 0, 1, 2, true));
  Editor(control).Format();
  QStringList read;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) read << control.GetTableContent(1, row, col);
  // The merged cell's text starts with the top-left cell's. What follows is not fixed by this
  // test.
  EXPECT_TRUE(read[0].startsWith("0.0")) << read[0].toStdString();
  EXPECT_EQ(read.mid(1), (QStringList{"", "1.0", "1.1"}));
  // The document bytes are saved, so the refused changes can be shown to have touched nothing.
  const std::string before = DvfBytes(Editor(control).EditData());
  EXPECT_THROW(control.InsertTableContent("x", 1, 0, 1), ETableCellError);
  EXPECT_THROW(control.ClearTableCell(1, 0, 1), ETableCellError);
  EXPECT_THROW(control.GetTableContent(1, 0, 2), ETableCellError) << "outside the grid";
  EXPECT_EQ(DvfBytes(Editor(control).EditData()), before);
}

// A name the form lacks (mistyped, a box that is no menu item, a megabyte of
// text) is refused at once, nothing changed; menus, items and popup items
// are names it has.
TEST_F(AfxFormTest, MenuControlRefusesNamesTheFormLacks) {
  TMainForm& form = MainFormOf(control);
  // The accepted names are items, a menu, a popup item and the annotation item. Each is disabled
  // and then enabled again.
  for (const char* name : {"FilePrint", "TraceChange", "ToolsMenu", "pmEditCut", "BeginComment", "FilePageSetup"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(control.DVMenuControl(name, false, true));
    EXPECT_NO_THROW(control.DVMenuControl(name, true, true));
  }
  EXPECT_TRUE(form.Menu("ToolsMenu")->menuAction()->isVisible());
  const bool printEnabled = form.MenuItem("FilePrint")->isEnabled();
  // The refused names are: an unknown name, a wrong case, a toolbar box, a trailing blank, a
  // Chinese word, and a megabyte of letters.
  const QString refused[] = {QStringLiteral("NoSuchItem"), QStringLiteral("fileprint"), QStringLiteral("cbFontName"),
                             QStringLiteral("FilePrint "), QStringLiteral("打印"), QString(1 << 20, u'F')};
  for (const QString& name : refused) {
    SCOPED_TRACE(name.left(20).toStdString());
    QElapsedTimer took;
    took.start();
    try {
      control.DVMenuControl(name, false, false);
      ADD_FAILURE() << "taken";
    } catch (const EAfxFormError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("菜单项名称"))) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 400u) << "the name is not echoed whole";
    }
    EXPECT_LT(took.elapsed(), 1000) << "refused before it is looked for";
    EXPECT_EQ(form.MenuItem("FilePrint")->isEnabled(), printEnabled);
    EXPECT_TRUE(form.MenuItem("FilePrint")->isVisible());
    // The toolbar box of the same name as one refused entry must stay enabled.
    EXPECT_TRUE(form.Control("cbFontName")->isEnabled());
  }
}

TEST_F(AfxFormTest, TableCellMembersReachTheCellsAndPropagateTheirErrors) {
  PlaceTable(control);
  EXPECT_EQ(control.GetTableContent(1, 1, 0), "1.0");
  // The host's text goes in front of the cell's existing text.
  control.InsertTableContent("x", 1, 0, 1);
  EXPECT_EQ(control.GetTableContent(1, 0, 1), "x0.1");
  EXPECT_EQ(Editor(control).UndoAction(), dvutNone) << "the host's filling is not the user's to undo";
  control.ClearTableCell(1, 1, 1);
  EXPECT_EQ(control.GetTableContent(1, 1, 1), "");
  control.SetTableCellReadOnly(1, 0, 0);

  // No such table: quietly nothing.
  EXPECT_EQ(control.GetTableContent(2, 0, 0), "");
  control.InsertTableContent("x", 2, 0, 0);
  control.ClearTableCell(2, 0, 0);
  control.SetTableCellReadOnly(2, 0, 0);

  // A cell the table lacks.
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"GetTableContent", [&] { control.GetTableContent(1, 2, 0); }},
      {"InsertTableContent", [&] { control.InsertTableContent("x", 1, 0, 5); }},
      {"ClearTableCell", [&] { control.ClearTableCell(1, -1, 0); }},
      {"SetTableCellReadOnly", [&] { control.SetTableCellReadOnly(1, 0, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.call(), ETableCellError);
  }
  // None of the failed calls changed the cell written earlier.
  EXPECT_EQ(control.GetTableContent(1, 0, 1), "x0.1");

  // A cell that refuses the change is an error the host hears, not a success.
  control.SetReadOnly(true);
  for (const Case& c : std::vector<Case>{{"InsertTableContent", [&] { control.InsertTableContent("y", 1, 0, 1); }},
                                         {"ClearTableCell", [&] { control.ClearTableCell(1, 0, 1); }},
                                         {"SetTableCellReadOnly", [&] { control.SetTableCellReadOnly(1, 0, 1); }}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.call(), EAfxFormError);
  }
  control.SetReadOnly(false);
  EXPECT_EQ(control.GetTableContent(1, 0, 1), "x0.1");
}

TEST_F(AfxFormTest, DatabaseMembersFailWithTheirMessagesAndRoundTrip) {
  auto db = testing_db::TTestDatabase::Create(testing_db::TBackend::Sqlite, nullptr);
  ASSERT_TRUE(db);
  db->Exec("CREATE TABLE DOCS (ID integer PRIMARY KEY, BODY text)");
  // Row 1 exists with a NULL body, so the first load fails on the field and not on the key.
  db->Exec("INSERT INTO DOCS VALUES (1, NULL)");
  control.SetComputerName(QString::fromStdString(db->Location().Host));
  control.SetServerName(QString::fromStdString(db->Location().ServerName));
  control.SetTableName("DOCS");
  control.SetFieldName("BODY");
  control.SetIDName("ID");
  control.SetIDValue("1");
  EXPECT_TRUE(control.ConnectToServer());

  Write(control, {"unsaved"});
  try {
    control.LoadFromDB();
    ADD_FAILURE() << "a null field loads";
  } catch (const EFieldNullError& e) {
    EXPECT_EQ(std::string(e.what()), "该字段值为空");
  }
  // A key with no row is its own kind, for the load and for the save.
  control.SetIDValue("2");
  EXPECT_THROW(control.LoadFromDB(), ERecordMissingError);
  EXPECT_THROW(control.UpdateToDB(), ERecordMissingError);
  control.SetIDValue("1");
  // Neither failed load replaced the document.
  EXPECT_EQ(Texts(control), std::vector<std::string>{"unsaved"}) << "a failed load keeps the document";

  // The save writes the document into row 1. The next load brings "unsaved" back over the
  // "changed" text.
  control.UpdateToDB();
  Write(control, {"changed"});
  control.LoadFromDB();
  EXPECT_EQ(Texts(control), std::vector<std::string>{"unsaved"});

  // A key value with extra words fails the save. A missing table fails the load and leaves the
  // document as it was.
  control.SetIDValue("1 OR 1=1");
  EXPECT_ANY_THROW(control.UpdateToDB());
  control.SetTableName("MISSING");
  control.SetIDValue("1");
  EXPECT_ANY_THROW(control.LoadFromDB());
  EXPECT_EQ(Texts(control), std::vector<std::string>{"unsaved"});

  // A server that is not there answers false, without raising.
  control.SetComputerName(QStringLiteral("127.0.0.1:%1").arg(testing_db::ClosedPort()));
  EXPECT_FALSE(control.ConnectToServer());
}

// Every member that fails raises an EHostError whose message is UTF-8, in
// Chinese where the control words it: one catch serves a host, and the
// text shows as it is.
TEST_F(AfxFormTest, EveryMembersFailureIsAHostErrorInUtf8) {
  PlaceTable(control);
  QTemporaryDir dir;
  const QString missingStore = dir.filePath(QStringLiteral("missing.db"));
  const QString emoji = QStringLiteral("李😀");
  // A high surrogate followed by a character that is not a low surrogate: the UTF-16 text is
  // malformed.
  const QString loneSurrogate = QString(QChar(0xD800)) + QChar(0x2A2D);
  TFont noName = control.Font();
  noName.Name.clear();
  TFont noHeight = control.Font();
  noHeight.Height = 0;
  // Sixteen reviewers each start tracking, more than the document has places for. The error comes
  // from the tracking layer.
  const auto fillReviewers = [&] {
    for (int i = 0; i <= 15; ++i) {
      control.SetUserName(QStringLiteral("审阅人%1").arg(i));
      control.StartTrace();
    }
  };
  const struct {
    const char* member;
    std::function<void()> call;
    bool chinese;  // false: a lower layer's message, translated where the product shows it
  } rows[] = {
      {"AxBorderStyle", [&] { control.SetAxBorderStyle(9); }, true},
      {"PrintScale", [&] { control.SetPrintScale(-1); }, true},
      {"HelpType", [&] { control.SetHelpType(2); }, true},
      {"PixelsPerInch", [&] { control.SetPixelsPerInch(0); }, true},
      {"Font without a name", [&] { control.SetFont(noName); }, true},
      {"Font of height 0", [&] { control.SetFont(noHeight); }, true},
      {"Caption", [&] { control.SetCaption(QString(kMaxCaptionLength + 1, u'x')); }, true},
      {"ComputerName", [&] { control.SetComputerName(emoji); }, true},
      {"TableName", [&] { control.SetTableName(loneSurrogate); }, true},
      {"UserName", [&] { control.SetUserName(emoji); }, true},
      {"PutAsciiData not hexadecimal", [&] { control.PutAsciiData(QStringLiteral("XYZ")); }, true},
      {"PutAsciiData not a document", [&] { control.PutAsciiData(QStringLiteral("0011")); }, true},
      {"InsertAsciiData", [&] { control.InsertAsciiData(QStringLiteral("XYZ")); }, true},
      {"InsertAsciiDataAtFirst", [&] { control.InsertAsciiDataAtFirst(QStringLiteral("0011")); }, true},
      {"PutBmp", [&] { control.PutBmp(QStringLiteral("s"), QStringLiteral("FF03")); }, true},
      {"DVMenuControl", [&] { control.DVMenuControl(emoji, true, true); }, true},
      {"AddTuZhang", [&] { control.AddTuZhang(emoji); }, true},
      {"GetTableContent", [&] { control.GetTableContent(1, 9, 9); }, true},
      {"InsertTableContent outside", [&] { control.InsertTableContent(QStringLiteral("x"), 1, 9, 9); }, true},
      {"InsertTableContent NUL", [&] { control.InsertTableContent(QString::fromUtf16(u"a\0b", 3), 1, 0, 0); }, true},
      {"ClearTableCell", [&] { control.ClearTableCell(1, -1, 0); }, true},
      {"SetTableCellReadOnly", [&] { control.SetTableCellReadOnly(1, 0, -1); }, true},
      {"SetBorderSize", [&] { control.SetBorderSize(-1, 5); }, true},
      {"LoadFromDB bad key", [&] { control.SetIDValue(QStringLiteral("x")), control.LoadFromDB(); }, true},
      {"UpdateToDB bad key", [&] { control.UpdateToDB(); }, true},
      {"LoadFromDB missing store",
       [&] {
         control.SetServerName(missingStore);
         control.SetIDValue(QStringLiteral("1"));
         // The key is back to 1, but the server names a file that does not exist.
         control.LoadFromDB();
       },
       true},
      {"StartTrace with every reviewer place taken", fillReviewers, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.member);
    try {
      row.call();
      ADD_FAILURE() << "no error";
    } catch (const EHostError& e) {
      const std::string message = e.what();
      const QString text = QString::fromUtf8(message);
      // Decoding to QString and encoding back must give the same bytes, which only valid UTF-8
      // does.
      EXPECT_EQ(text.toStdString(), message) << "not UTF-8";
      EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << message;
      EXPECT_FALSE(message.empty());
      if (row.chinese) {
        // At least one character must be in the CJK range 0x4E00 to 0x9FFF.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
            << message;
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an EHostError: " << typeid(e).name() << ": " << e.what();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(missingStore)) << "a store the host named is not made";
}

// ---- events ----

TEST_F(AfxFormTest, KeyPressLetsTheHostChangeOrSwallowTheCharacter) {
  // No listener: the key goes on as it came.
  EXPECT_EQ(control.KeyPress('a'), 'a');

  std::vector<int16_t> seen;
  int16_t replacement = 'b';
  // The listener gets the key by reference. Whatever it writes back is what the control uses.
  QObject::connect(&control, &TafxForm::OnKeyPress, [&](int16_t& key) {
    seen.push_back(key);
    key = replacement;
  });
  EXPECT_EQ(control.KeyPress('a'), 'b');
  // 0 means the key is swallowed. The sent 'c' must still be accepted and not passed on.
  replacement = 0;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
  QCoreApplication::sendEvent(control.Widget(), &press);
  EXPECT_TRUE(press.isAccepted()) << "a key set to 0 is taken, not passed on";
  // An arrow key carries no text, so the listener must not hear it.
  QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(control.Widget(), &arrow);
  EXPECT_EQ(seen, (std::vector<int16_t>{'a', 'c'})) << "only character keys are reported";
}

// With KeyPreview the host hears each character typed into the editor, or
// into a table's cell, before the editor takes it, and may change it or
// swallow it; the keyboard hook still hears the key as it was typed.
// Without KeyPreview the editor's keys are its own.
TEST_F(AfxFormTest, KeyPreviewHandsTheHostEachCharacterTypedIntoTheEditorFirst) {
  control.SetVisible(true);
  control.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  std::vector<int16_t> seen;
  QObject::connect(&control, &TafxForm::OnKeyPress, [&](int16_t& key) {
    seen.push_back(key);
    // 'a' becomes 中, and '!' and Return are swallowed. 'b' passes unchanged.
    if (key == 'a') key = u'中';
    if (key == '!' || key == '\r') key = 0;
  });
  std::vector<TKey> hooked;
  // The keyboard hook records each key it reports, so the test can compare them with what the host
  // changed.
  MainFormOf(control).KbHook().OnKeyboardMessage = [&](TKbHook&, const TKeyboardReport& r) { hooked.push_back(r.Key); };
  const auto type = [](const char* keys) {
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };

  Write(control, {""});
  Editor(control).Widget()->setFocus();
  type("ab!");
  EXPECT_TRUE(seen.empty()) << "without KeyPreview the editor's keys are not the form's";
  // Without preview, Return splits the paragraph, which leaves an empty second item.
  EXPECT_EQ(Texts(control), (std::vector<std::string>{"ab!", ""}));

  control.SetKeyPreview(true);
  Write(control, {""});
  hooked.clear();
  type("ab!");
  EXPECT_EQ(seen, (std::vector<int16_t>{'a', 'b', '!', '\r'}));
  // With preview, Return is swallowed, so no second paragraph appears.
  EXPECT_EQ(Texts(control), std::vector<std::string>{"中b"}) << "changed, kept and swallowed";
  ASSERT_GE(hooked.size(), 3u);
  // The hook reports the key as typed, 'A', not the character 中 the host turned it into.
  EXPECT_EQ(hooked[0], TKey('A')) << "the hook hears the key typed, not the one the host made of it";
  EXPECT_EQ(hooked[1], TKey('B'));
  EXPECT_EQ(hooked.back(), TKey(VK_RETURN)) << "and a key the host swallowed";

  seen.clear();
  TDVTableItemInfo& table = PlaceTable(control);
  table.CreateInplace(1, 0, 0, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
  QTest::keyClicks(QApplication::focusWidget(), "xa!");
  EXPECT_EQ(seen, (std::vector<int16_t>{'x', 'a', '!'}));
  // A table cell's editor goes through the same preview: "xa!" leaves "x中" after the cell's text.
  EXPECT_EQ(control.GetTableContent(1, 0, 0), QStringLiteral("0.0x中"));
}

// A key event the host makes and sends is not one the user typed: it goes
// where it is sent, past the preview.
TEST_F(AfxFormTest, KeyPreviewLeavesTheKeysAHostSendsAlone) {
  control.SetVisible(true);
  control.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  control.SetKeyPreview(true);
  int seen = 0;
  QObject::connect(&control, &TafxForm::OnKeyPress, [&](int16_t&) { ++seen; });
  Write(control, {""});
  Editor(control).Widget()->setFocus();
  QKeyEvent sent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  // The event is sent straight to the focused editor rather than typed. No preview happens, yet
  // the editor inserts the character.
  QCoreApplication::sendEvent(QApplication::focusWidget(), &sent);
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(Texts(control), std::vector<std::string>{"a"}) << "the editor took it";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
  EXPECT_EQ(seen, 1) << "a typed key is still previewed";
}

TEST_F(AfxFormTest, ClicksPaintingAndDestructionFireTheirEvents) {
  int clicks = 0, doubles = 0, paints = 0, destroyed = 0, created = 0;
  // A separate control is used so that it can be freed inside the test and OnDestroy observed.
  auto other = std::make_unique<TafxForm>();
  QObject::connect(other.get(), &TafxForm::OnClick, [&] { ++clicks; });
  QObject::connect(other.get(), &TafxForm::OnDblClick, [&] { ++doubles; });
  QObject::connect(other.get(), &TafxForm::OnPaint, [&] { ++paints; });
  QObject::connect(other.get(), &TafxForm::OnDestroy, [&] { ++destroyed; });
  QObject::connect(other.get(), &TafxForm::OnCreate, [&] { ++created; });
  QWidget* window = other->Widget();
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_GE(clicks, 1);
  EXPECT_EQ(doubles, 1);
  // grab makes the window paint, which must fire OnPaint.
  window->grab();
  EXPECT_GE(paints, 1);
  other.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(created, 0) << "creation is over before a host can listen";
}

TEST_F(AfxFormTest, ActivationOfTheWindowFiresActivateAndDeactivate) {
  int activated = 0, deactivated = 0;
  QObject::connect(&control, &TafxForm::OnActivate, [&] { ++activated; });
  QObject::connect(&control, &TafxForm::OnDeactivate, [&] { ++deactivated; });
  control.SetVisible(true);
  control.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.Widget()));
  EXPECT_TRUE(control.Active());
  EXPECT_GE(activated, 1);

  // Another top-level window takes activation away from the control.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(control.Active());
  EXPECT_GE(deactivated, 1);
}

// ---- several controls ----

TEST_F(AfxFormTest, TwoControlsInOneProcessKeepTheirOwnDocumentsAndNames) {
  auto second = std::make_unique<TafxForm>();
  EXPECT_NE(&MainFormOf(*second), &MainFormOf(control));
  Write(control, {"one"});
  Write(*second, {"two"});
  control.SetUserName("alice");
  second->SetUserName("bob");
  control.SetTableName("A");
  second->SetTableName("B");
  control.PutBmp("seal", SealHostText());
  DrawStroke(MainFormOf(*second).qvPostil(), {{10, 10, 3}, {40, 30, 3}});
  // Resizing the first control must not change the second one's 478.
  control.SetBorderSize(200, 300);

  EXPECT_EQ(Texts(control), std::vector<std::string>{"one"});
  EXPECT_EQ(Texts(*second), std::vector<std::string>{"two"});
  EXPECT_EQ(MainFormOf(control).qvPostil().CurrentUser(), "alice");
  EXPECT_EQ(MainFormOf(*second).qvPostil().CurrentUser(), "bob");
  EXPECT_EQ(control.TableName(), "A");
  EXPECT_EQ(second->TableName(), "B");
  EXPECT_EQ(second->BmpsID(), "");
  EXPECT_FALSE(control.isPostil());
  EXPECT_TRUE(second->isPostil());
  EXPECT_EQ(second->Height(), 478);

  // Freeing one leaves the other whole.
  const QString hex = second->GetAsciiData();
  // The text is read before the second control is freed. The first control must still load it
  // whole.
  second.reset();
  control.PutAsciiData(hex);
  EXPECT_EQ(Texts(control), std::vector<std::string>{"two"});
  EXPECT_TRUE(control.isPostil());
}

// Shown as a window of its own (as quillet --dbus shows it), the control
// closes as the form does: unsaved changes are asked about, and Cancel, or
// a save as that does not happen, keeps the window and the document. A
// document just written into its record has nothing to ask.
TEST_F(AfxFormTest, ClosingItsOwnWindowAsksAboutUnsavedChanges) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.filePath("typed.esf").toStdString();
  struct Case {
    const char* name;
    bool typed;
    std::vector<TAnswer> answers;
    bool closes;
  };
  // Each answer is used by one dialog. Saving as takes two: the button, then the file name.
  const Case cases[] = {
      {"Unchanged", false, {}, true},
      {"Cancel", true, {Button(IDCANCEL)}, false},
      {"DoNotSave", true, {Button(IDNO)}, true},
      {"SaveAs", true, {Button(IDYES), File(file)}, true},
      {"SaveAsCancelled", true, {Button(IDYES), Cancel()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TafxForm own;
    own.Widget()->show();
    // Typing marks the editor modified, which is what makes closing ask.
    if (c.typed) Editor(own).InsertText("typed");
    TScriptedCommonDialogs dialogs;
    // The scope routes common dialogs to the scripted answers for this iteration only.
    TScopedCommonDialogs scope{dialogs};
    dialogs.Answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(own.Widget()->close(), c.closes);
    // The number of dialogs asked must equal the number of answers given, so no question is
    // skipped or added.
    EXPECT_EQ(dialogs.Asked.size(), c.answers.size());
    EXPECT_EQ(own.Widget()->isVisible(), !c.closes);
    if (!c.closes) {
      EXPECT_TRUE(Editor(own).Modified) << "the changes are kept";
    }
    // Only the case where saving as completes writes the file.
    if (c.answers.size() == 2 && c.closes) {
      EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
    }
  }

  auto db = testing_db::TTestDatabase::Create(testing_db::TBackend::Sqlite, nullptr);
  ASSERT_TRUE(db);
  db->Exec("CREATE TABLE DOCS (ID integer PRIMARY KEY, BODY text)");
  db->Exec("INSERT INTO DOCS VALUES (1, NULL)");
  control.SetServerName(QString::fromStdString(db->Location().ServerName));
  control.SetTableName("DOCS");
  control.SetFieldName("BODY");
  control.SetIDName("ID");
  control.SetIDValue("1");
  control.Widget()->show();
  Editor(control).InsertText("saved");
  // Saving to the record must leave nothing unsaved, so closing asks nothing.
  control.UpdateToDB();
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scope{dialogs};
  EXPECT_TRUE(control.Widget()->close());
  EXPECT_TRUE(dialogs.Asked.empty());
}

TEST_F(AfxFormTest, AControlInAHostWindowThatGoesFirstIsFreedCleanly) {
  auto host = std::make_unique<QWidget>();
  // The host widget becomes the control's parent, so the control's window is destroyed along with
  // the host's.
  auto embedded = std::make_unique<TafxForm>(host.get());
  EXPECT_EQ(embedded->Widget()->parentWidget(), host.get());
  host.reset();  // frees the control's window with it
  // The control is freed after its window is already gone.
  embedded.reset();
}

}  // namespace
}  // namespace quillet::test
