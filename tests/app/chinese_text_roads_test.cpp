// Chinese text reaches the document whole by every road that puts text at
// the caret, in the program as a new user has it: the demo record and a
// document LibreOffice wrote (navy headings mixing Chinese and Latin, an
// Arial body, a table with a Latin and a Chinese cell), a click into a
// Latin paragraph, a Chinese one or a table cell, then keys, the input
// method, paste, paste special or replace, with tracking off and on. The
// document text is read back as the host reads it (ExportToText,
// GetAsciiData); the text lands in a style that holds it and looks like the
// style at the caret (tracked: the reviewer's own insertion), and one Undo
// gives back the document as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/program_window.h"
#include "commands/actions/find_actions.h"
#include "commands/dialogs/find_dialog.h"
#include "commands/dialogs/list_dialog.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "engine/style/style_for_text.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "host/codec/document_text.h"
#include "host/control/document_exchange.h"
#include "host/form/action_dm.h"
#include "host/form/main_form.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/core/process.h"
#include "platform/core/stream.h"
#include "platform/gfx/qt_code_page.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/item_units.h"
#include "support/scoped_env.h"
#include "support/table_clicks.h"
#include "window_support.h"

namespace quillet::test {
namespace {

// ---- reading the document back ----

// Every character of a document: paragraphs end with a line feed, each
// table cell's text with a tab.
std::u16string AllText(const TCustomDVData& data) {
  std::u16string text;
  for (int i = 0; i < data.ItemCount(); ++i) {
    if (i > 0 && data.IsParaStart(i)) text += u'\n';
    if (const auto* table = dynamic_cast<const TDVTableItemInfo*>(data.GetItem(i))) {
      for (int r = 0; r < table->Rows.Count(); ++r)
        for (int c = 0; c < table->Rows[r]->Count(); ++c)
          if (const TDVTableCellData* cell = table->GetCells(r, c)) text += AllText(*cell) + u'\t';
    } else if (data.GetItemStyle(i) >= 0) {
      text += ItemUnits(data, i);
    }
  }
  return text;
}

// The document as the host takes it (GetAsciiData), read into a document
// of its own.
std::u16string HostText(TMainForm& form) {
  TDocumentExchange exchange(form.Record());
  TMemoryStream stream = ReadDocumentText(exchange.GetAsciiData());
  TDVStyle style;
  TCustomDVData document;
  document.SetDVStyle(&style);
  TColor color = clNone;
  EXPECT_TRUE(document.LoadDVFFromStream(stream, color, nullptr, nullptr));
  return AllText(document);
}

std::u16string ExportedText(TMainForm& form) {
  return TDocumentExchange(form.Record()).ExportToText();
}

// The items and their styles, without the style sheet: what Undo must give
// back byte for byte (styles the insertion added may stay).
std::string ItemBytes(TCustomDocViewEdit& editor) {
  const TDVFOptions options = editor.DVFOptions();
  editor.SetDVFOptions(options & ~(dvfoSaveTextStyles | dvfoSaveParaStyles));
  TMemoryStream stream;
  EXPECT_TRUE(editor.DVData().SaveDVFToStream(stream, false, clNone, nullptr, nullptr));
  editor.SetDVFOptions(options);
  // Without the host's reviewer and annotation lines ahead of the document.
  std::string bytes = stream.AsString();
  while (bytes.starts_with("QV;") || bytes.starts_with("QP")) bytes.erase(0, bytes.find('\n') + 1);
  return bytes;
}

// Equal texts; else where they part, in short.
testing::AssertionResult SameText(const std::u16string& actual, const std::u16string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t from = at < 20 ? 0 : at - 20;
  return testing::AssertionFailure() << "they part at " << at << ": \"" << Utf16ToUtf8(actual.substr(from, 60))
                                     << "\" instead of \"" << Utf16ToUtf8(expected.substr(from, 60)) << "\"";
}

// ---- placing the caret as a user does ----

// The paragraph of data whose text begins with the start.
int ParagraphStarting(const TCustomDVData& data, std::u16string_view start) {
  for (int p = 0; p < data.ItemCount(); ++p) {
    if (!data.IsParaStart(p)) continue;
    std::u16string text;
    for (int i = p; i < data.ItemCount() && (i == p || !data.IsParaStart(i)); ++i)
      if (data.GetItemStyle(i) >= 0) text += ItemUnits(data, i);
    if (text.starts_with(start)) return p;
  }
  return -1;
}

// A click just inside the left edge of the paragraph (or table cell) that
// begins with the text: the caret goes before its first character.
testing::AssertionResult ClickInto(TMainForm& form, std::u16string_view start) {
  TDocViewEdit& view = form.DVEditor();
  TDVEditDVData& data = view.EditData();
  if (view.GetTopLevelEditor() != &view) view.SetFocus();
  if (TDVTableItemInfo* table = TableIn(data)) {
    table->DestroyInplace();
    for (int r = 0; r < table->Rows.Count(); ++r)
      for (int c = 0; c < table->Rows[r]->Count(); ++c)
        if (const TDVTableCellData* cell = table->GetCells(r, c); cell && ParagraphStarting(*cell, start) == 0) {
          int32_t left = 0, top = 0;
          data.GetItemCoords(table->GetMyItemNo(), left, top);
          data.ShowRectangle(left, top, table->GetWidth(), table->GetHeight());
          ClickCell(*table, r, c, table->CellPadding + 1, -1);
          if (view.GetTopLevelEditor() == &view) return testing::AssertionFailure() << "the cell did not open";
          return testing::AssertionSuccess();
        }
  }
  const int p = ParagraphStarting(data, start);
  if (p < 0) return testing::AssertionFailure() << "no paragraph begins with " << Utf16ToUtf8(start);
  int32_t left = 0, top = 0;
  data.GetItemCoords(p, left, top);
  data.ShowRectangle(left, top, 50, 20);
  data.GetItemCoords(p, left, top);
  QTest::mouseClick(view.ClientWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(left + 1 - data.GetHOffs(), top + 4 - data.GetVOffs()));
  QApplication::processEvents();
  TDVEditDVData& top_ = view.GetTopLevelEditor()->EditData();
  if (top_.GetCurItemNo() != p || top_.GetOffsetInCurItem() != top_.GetOffsBeforeItem(p))
    return testing::AssertionFailure() << "the click put the caret at item " << top_.GetCurItemNo() << " offset "
                                       << top_.GetOffsetInCurItem() << ", not at the start of item " << p;
  return testing::AssertionSuccess();
}

QWidget* Keys() { return QApplication::focusWidget(); }

// ---- the roads ----

void TypeText(TMainForm&, const std::u16string& text) {
  for (char16_t unit : text) {
    const QString key = QString(QChar(unit));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(Keys(), &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(Keys(), &release);
  }
}

void Compose(const QString& preedit, const QString& commit) {
  QInputMethodEvent event(preedit, {});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QCoreApplication::sendEvent(Keys(), &event);
}

void CommitText(TMainForm&, const std::u16string& text) {
  Compose("han", "");
  Compose("hanzi", "");
  Compose("", QString::fromStdU16String(text));
}

void PasteText(TMainForm& form, const std::u16string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
  form.MenuItem("EditPaste")->trigger();
}

// RTF as word processors write Chinese: \uN with an 8-bit stand-in.
std::string RtfOf(const std::u16string& text) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
  for (char16_t unit : text) rtf += unit < 128 ? std::string(1, char(unit)) : "\\u" + std::to_string(int16_t(unit)) + "?";
  return rtf + "}";
}

void PasteRtf(TMainForm& form, const std::u16string& text) {
  Clipboard().Clear();
  Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), RtfOf(text));
  form.MenuItem("EditPaste")->trigger();
}

// 选择性粘贴, choosing Unicode text.
void PasteSpecial(TMainForm& form, const std::u16string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
  bool listed = false;
  TScopedModalRunner runner([&](TfrmDVBase& dialog) {
    auto& list = static_cast<TfrmDVList&>(dialog);
    for (int i = 0; i < list.lst()->count(); ++i)
      if (list.lst()->item(i)->data(Qt::UserRole).toInt() == pfUnicodeText) {
        list.lst()->setCurrentRow(i);
        listed = true;
      }
    return listed ? int(mrOk) : int(mrCancel);
  });
  form.MenuItem("EditPasteSpecial")->trigger();
  EXPECT_TRUE(listed) << "Unicode text offered";
}

struct Road {
  const char* name;
  std::function<void(TMainForm&, const std::u16string&)> put;
  const char16_t* text;
  // The style is the caret's look (an RTF run brings its own).
  bool caretLook;
  // One undo step (keys undo as typing does).
  bool oneStep;
};

const Road kRoads[] = {
    {"keys", TypeText, u"汉字ab", true, false},
    {"input method", CommitText, u"海风木", true, true},
    {"paste", PasteText, u"粘贴中文", true, true},
    {"paste RTF", PasteRtf, u"富文本中文", false, true},
    {"paste special", PasteSpecial, u"选择性粘贴", true, true},
};

// Where the text goes: the paragraph or cell whose text begins so.
struct Place {
  const char* name;
  const char16_t* start;
};

const Place kDemoPlaces[] = {
    {"Latin paragraph", u"This is the sample record"},
    {"Chinese paragraph", u"这是默认文档库"},
    {"Chinese cell", u"写出初稿"},
};

const Place kImportedPlaces[] = {
    {"Latin body", u"The zephyrwood grows"},
    {"heading", u"第一章"},
    {"Chinese paragraph", u"审阅人在这里"},
    {"Latin cell", u"cell text"},
    {"Chinese cell", u"单元格"},
};

class ChineseTextRoads : public testing::Test {
 protected:
  // Before the window is made, as the library's start-up does: the form
  // sets its editor's RTF reading when it is made.
  static void SetUpTestSuite() {
    InstallRTFReader();
    RegisterTableItem();
  }
  void SetUp() override {
    ASSERT_TRUE(dataHome.isValid());
    ASSERT_TRUE(ShowDefaultStore(window));
    Form().DVEditor().SetFocus();
  }
  TMainForm& Form() { return window.Form(); }
  TCustomDocViewEdit& Top() { return *Form().DVEditor().GetTopLevelEditor(); }

  // 文件 → 导入 of a LibreOffice file.
  void Import(const std::string& name, int filterIndex) {
    dialogs.Answers = {File(QUILLET_FIXTURES_DIR "/import/" + name, filterIndex)};
    Form().MenuItem("FileImport")->trigger();
    QApplication::processEvents();
    ASSERT_NE(ParagraphStarting(Form().DVEditor().EditData(), u"The zephyrwood grows"), -1) << "imported";
    // A conversion shows its progress dialog; offscreen no window manager
    // makes the window active again once it has gone.
    window.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.Widget(); }));
  }
  void Track(bool on) { Form().MenuItem(on ? "StartTrace" : "StopTrace")->trigger(); }

  // The caret back in the document's own editor, before its first
  // character. Offscreen, no window manager gives the window the focus back
  // when a dialog closes, and the window counts as active while a dialog it
  // owns is, hidden or not.
  void ToTheTop() {
    if (TDVTableItemInfo* table = TableIn(Form().DVEditor().EditData())) table->DestroyInplace();
    window.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.Widget(); }));
    Form().DVEditor().SetFocus();
    QTest::keyClick(Keys(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Form().DVEditor().EditData().GetCurItemNo(), 0) << "Ctrl+Home went to the top";
  }

  // 替换 (the next match) or 全部替换 through the replace dialog; what
  // 全部替换 told the user.
  std::string Replace(const std::u16string& what, const std::u16string& with, bool all) {
    auto* replace = dynamic_cast<TdvActionReplace*>(Form().Commands().Action("dvActionReplace1"));
    if (!replace) {
      ADD_FAILURE() << "no replace action";
      return {};
    }
    dialogs.Asked.clear();
    Form().MenuItem("EditReplace")->trigger();
    TdvaReplaceDialog* dialog = replace->ReplaceDialog();
    if (!dialog) {
      ADD_FAILURE() << "no replace dialog";
      return {};
    }
    dialog->edtFind()->setText(QString::fromStdU16String(what));
    dialog->edtReplace()->setText(QString::fromStdU16String(with));
    std::string told;
    if (all) {
      QTest::mouseClick(dialog->btnReplaceAll(), Qt::LeftButton);
      EXPECT_EQ(dialogs.Asked.size(), 1u);
      if (const auto* message = dialogs.Asked.empty() ? nullptr : std::get_if<TMessageQuestion>(&dialogs.Asked[0].Question))
        told = message->Text;
    } else {
      QTest::mouseClick(dialog->btnFindNext(), Qt::LeftButton);
      QTest::mouseClick(dialog->btnReplace(), Qt::LeftButton);
    }
    dialog->CloseDialog();
    return told;
  }

  // Undo, through the menu, down to that many steps.
  void UndoTo(int steps) {
    while (Form().DVEditor().EditData().UndoList->Count() > steps) Form().MenuItem("EditUndo")->trigger();
    QApplication::processEvents();
  }

  // Every road into every place, with tracking off and on.
  void EveryRoadInto(std::span<const Place> places) {
    for (const Place& place : places)
      for (const Road& road : kRoads)
        for (bool tracked : {false, true}) {
          SCOPED_TRACE(std::string(road.name) + " into the " + place.name + (tracked ? ", tracked" : ""));
          Track(tracked);
          ASSERT_TRUE(ClickInto(Form(), place.start));
          const std::u16string exported = ExportedText(Form()), hosted = HostText(Form());
          const std::string before = ItemBytes(Top());
          // (The exports close and open again a cell's editor.)
          TFontInfo caret;
          caret.Assign(Form().DVEditor().Style()->TextStyles()[Top().CurTextStyleNo()]);
          const std::u16string text = road.text;
          road.put(Form(), text);
          QApplication::processEvents();

          // The style of the last character put in.
          TDVEditDVData& data = Top().EditData();
          const int itemNo = data.GetCurItemNo();
          ASSERT_GE(data.GetItemStyle(itemNo), 0);
          const TFontInfo& style = Form().DVEditor().Style()->TextStyles()[data.GetItemStyle(itemNo)];
          EXPECT_TRUE(DV_StyleHoldsText(style, text));
          EXPECT_EQ(Top().IsOwnInsertion(itemNo), tracked);
          if (tracked) {
            EXPECT_EQ(style.Color, Top().TraceUserColor);
          }
          if (road.caretLook) {
            EXPECT_EQ(style.Size, caret.Size);
            // A tracked insertion is underlined only, in the reviewer's colour.
            if (!tracked) {
              EXPECT_EQ(style.Style & (fsBold | fsItalic), caret.Style & (fsBold | fsItalic));
              EXPECT_EQ(style.Color, caret.Color);
              EXPECT_EQ(style.Style & fsUnderline, caret.Style & fsUnderline);
            }
            if (DV_StyleHoldsText(caret, text)) {
              // The caret's style as it is (an imported paragraph's style
              // is Unicode, as the form reads RTF).
              EXPECT_EQ(style.FontName, caret.FontName);
            } else {
              // A twin: in a family that draws the Chinese itself.
              QFont font(FontNameToQString(style.FontName));
              font.setStyleStrategy(QFont::NoFontMerging);
              EXPECT_TRUE(QRawFont::fromFont(font).supportsCharacter(text[0]))
                  << AnsiToUtf8(style.FontName) << " draws " << Utf16ToUtf8(text);
            }
          }

          // The text, whole, where the caret was.
          std::u16string expected = exported;
          const size_t at = expected.find(place.start);
          ASSERT_NE(at, std::u16string::npos);
          expected.insert(at, text);
          EXPECT_TRUE(SameText(ExportedText(Form()), expected));
          std::u16string expectedHost = hosted;
          expectedHost.insert(expectedHost.find(place.start), text);
          EXPECT_TRUE(SameText(HostText(Form()), expectedHost));

          // Undo gives the document back as it was: in one step, but for
          // keys, which undo as typing does.
          int undone = 0;
          for (; undone < 10 && ExportedText(Form()) != exported; ++undone) Form().MenuItem("EditUndo")->trigger();
          QApplication::processEvents();
          if (road.oneStep) {
            EXPECT_EQ(undone, 1);
          }
          EXPECT_TRUE(ItemBytes(Top()) == before) << "Undo gave the items back";
          EXPECT_TRUE(SameText(ExportedText(Form()), exported));
        }
    Track(false);
  }

  QTemporaryDir dataHome;
  TScopedEnv dataHomeEnv{"XDG_DATA_HOME", dataHome.path().toStdString()};
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
  TProgramWindow window;
};

TEST_F(ChineseTextRoads, EveryRoadKeepsTheTextInTheDemoRecord) { EveryRoadInto(kDemoPlaces); }

TEST_F(ChineseTextRoads, EveryRoadKeepsTheTextInALibreOfficeDocument) {
  Import("review.rtf", 1);
  EveryRoadInto(kImportedPlaces);
}

// 全部替换 and 替换 with Chinese for Latin and Latin for Chinese: every
// match replaced, the message counts them, Undo takes them all back.
TEST_F(ChineseTextRoads, ReplaceKeepsWhatItPutsInAndCountsIt) {
  Import("review.rtf", 1);
  struct Case {
    const char16_t* what;
    const char16_t* with;
    bool all, tracked;
    int count;
  } cases[] = {
      {u"zephyrwood", u"海风木", true, false, 3},
      {u"zephyrwood", u"海风木", true, true, 3},
      {u"审阅", u"review", true, false, 2},
      {u"zephyrwood", u"海风木", false, false, 1},
      {u"zephyrwood", u"海风木", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.what) + " -> " + Utf16ToUtf8(c.with) + (c.all ? " all" : "") +
                 (c.tracked ? ", tracked" : ""));
    Track(c.tracked);
    ASSERT_NO_FATAL_FAILURE(ToTheTop());
    const std::string before = ItemBytes(Form().DVEditor());
    const std::u16string exported = ExportedText(Form());
    const int steps = Form().DVEditor().EditData().UndoList->Count();
    const std::string told = Replace(c.what, c.with, c.all);
    if (c.all) {
      EXPECT_EQ(told, std::to_string(c.count) + " 个字符串被替换");
    }
    // Every match gave way to the new text (tracked: it stays, struck out,
    // before it).
    const std::u16string after = ExportedText(Form());
    std::u16string expected = exported;
    int replaced = 0;
    for (size_t at = 0; replaced < c.count && (at = expected.find(c.what, at)) != std::u16string::npos; ++replaced) {
      if (c.tracked) {
        expected.insert(at + std::u16string_view(c.what).size(), c.with);
        at += std::u16string_view(c.what).size() + std::u16string_view(c.with).size();
      } else {
        expected.replace(at, std::u16string_view(c.what).size(), c.with);
        at += std::u16string_view(c.with).size();
      }
    }
    EXPECT_TRUE(SameText(after, expected));
    EXPECT_NE(Utf16ToUtf8(HostText(Form())).find(Utf16ToUtf8(c.with)), std::string::npos);
    UndoTo(steps);
    EXPECT_TRUE(ItemBytes(Form().DVEditor()) == before) << "Undo gave the items back";
  }
  Track(false);
}

// The suite's own .docx, as a reviewer gets it: imported through the menu
// (LibreOffice converts it, from a profile of its own), Chinese typed into
// the Latin body and pasted into the Latin cell, then 全部替换 of the Latin
// word that comes three times with Chinese. Without soffice it is skipped,
// except under CI, where it fails.
class ChineseTextRoadsPeer : public ChineseTextRoads {
 protected:
  void SetUp() override {
    if (FindProgramOnPath("soffice").empty()) {
      if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice is not installed";
      GTEST_SKIP() << "soffice is not installed";
    }
    ChineseTextRoads::SetUp();
  }
};

TEST_F(ChineseTextRoadsPeer, ReplaceAllInAnImportedDocxKeepsTheChinese) {
  Import("review.docx", 1);
  ASSERT_TRUE(ClickInto(Form(), u"The zephyrwood grows"));
  TypeText(Form(), u"汉字");
  ASSERT_TRUE(ClickInto(Form(), u"cell text"));
  PasteText(Form(), u"粘贴中文");
  ASSERT_NO_FATAL_FAILURE(ToTheTop());
  const std::u16string typed = ExportedText(Form());
  EXPECT_NE(typed.find(u"汉字The zephyrwood grows"), std::u16string::npos) << Utf16ToUtf8(typed);
  EXPECT_NE(typed.find(u"粘贴中文cell text"), std::u16string::npos) << Utf16ToUtf8(typed);
  const std::string before = ItemBytes(Form().DVEditor());
  const int steps = Form().DVEditor().EditData().UndoList->Count();

  EXPECT_EQ(Replace(u"zephyrwood", u"海风木", true), "3 个字符串被替换");
  std::u16string expected = typed;
  for (size_t at = 0; (at = expected.find(u"zephyrwood", at)) != std::u16string::npos; at += 3)
    expected.replace(at, 10, u"海风木");
  const std::u16string replaced = ExportedText(Form());
  EXPECT_TRUE(SameText(replaced, expected));
  int count = 0;
  for (size_t at = 0; (at = replaced.find(u"海风木", at)) != std::u16string::npos; at += 3) ++count;
  EXPECT_EQ(count, 3);
  EXPECT_NE(replaced.find(u"汉字The 海风木 grows"), std::u16string::npos);
  EXPECT_NE(replaced.find(u"粘贴中文cell text"), std::u16string::npos);
  EXPECT_NE(Utf16ToUtf8(HostText(Form())).find("海风木"), std::string::npos);

  UndoTo(steps);
  EXPECT_TRUE(ItemBytes(Form().DVEditor()) == before) << "Undo gave the items back";
  EXPECT_TRUE(SameText(ExportedText(Form()), typed));
}

}  // namespace
}  // namespace quillet::test
