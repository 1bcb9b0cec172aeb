// Lines of typed text in the main form: a tracked "。" typed at a full
// line's end stays off the next line's start, and text being composed in an
// input method wraps at the right margin like the text it will become,
// without touching the document until it is committed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editing/control/editor.h"
#include "engine/text/item_text.h"
#include "host/form/main_form.h"
#include "platform/core/code_page.h"
#include "platform/gfx/fake_printer_device.h"
#include "support/item_units.h"
#include "support/scoped_env.h"
#include "support/shown_window.h"
#include "support/table_clicks.h"

namespace quillet::test {
namespace {

class TypedLines : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.isValid());
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(700, 500);
    ASSERT_TRUE(ShowActive(form->Widget()));
    Editor().Clear();
    Editor().Format();
    Editor().SetFocus();
  }
  TDocViewEdit& Editor() const { return form->DVEditor(); }
  TDVEditDVData& Data() const { return Editor().EditData(); }
  QWidget* Client() const { return Editor().ClientWidget(); }
  void TypeChar(char16_t ch) { TypeUnnamed(Client(), QString(QChar(ch))); }
  // Types ch until the paragraph wraps, then takes the last one back: the
  // paragraph is one full line, the caret at its end.
  void FillOneLine(char16_t ch) {
    for (int i = 0; i < 400 && Lines().size() < 2; ++i) TypeChar(ch);
    ASSERT_EQ(Lines().size(), 2u);
    QTest::keyClick(Client(), Qt::Key_Backspace);
    ASSERT_EQ(Lines().size(), 1u);
  }
  // The screen lines of the document, as text.
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    const TDVEditDVData& data = Data();
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
      if (i == 0 || data.DrawItems[i]->FromNewLine) lines.emplace_back();
      const std::string piece = data.DrawItems.GetString(i, data);
      lines.back() += data.GetItemOptions(data.DrawItems[i]->ItemNo) & dvioUnicode ? DVU_Units(piece)
                                                                                   : MultiByteToWideChar(936, piece);
    }
    return lines;
  }
  // Every item's text, as UTF-16.
  std::u16string Text() const {
    std::u16string text;
    for (int i = 0; i < Data().ItemCount(); ++i) text += ItemUnits(Data(), i);
    return text;
  }
  void Compose(const QString& preedit, const QString& commit = {}) {
    QInputMethodEvent event(preedit, {{QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1}});
    if (!commit.isEmpty()) event.setCommitString(commit);
    QApplication::sendEvent(Editor().Widget(), &event);
  }

  QTemporaryDir settings;
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
};

TEST_F(TypedLines, TrackedFullStopAtALineEndTakesItsIdeographAlong) {
  FillOneLine(u'中');
  const std::u16string full = Lines()[0];
  form->MenuItem("StartTrace")->trigger();
  ASSERT_TRUE(Editor().TraceOn);
  TypeChar(u'。');
  // The tracked mark is an item of its own, after the typed line's item.
  const TDVEditDVData& data = Data();
  ASSERT_GE(data.ItemCount(), 2);
  EXPECT_EQ(ItemUnits(data, data.ItemCount() - 1), u"。");
  // The line breaks before the last ideograph, which the mark follows.
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], full.substr(0, full.size() - 1));
  EXPECT_EQ(lines[1], u"中。");
}

TEST_F(TypedLines, CompositionWrapsAtTheRightMarginAndStaysOutOfTheDocument) {
  FillOneLine(u'x');
  for (int i = 0; i < 5; ++i) QTest::keyClick(Client(), Qt::Key_Backspace);
  const std::u16string before = Text();
  const int undo = Data().UndoList->Count();
  const bool modified = Editor().Modified;
  const QImage plain = Client()->grab().toImage();
  // A composition several times the room left on the line.
  const QString composing = QString::fromUtf8("zhongwenshurufa");
  Compose(composing);
  ASSERT_EQ(Editor().Preedit(), composing.toStdU16String());
  const QImage composed = Client()->grab().toImage();
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Data().UndoList->Count(), undo);
  EXPECT_EQ(Editor().Modified, modified);

  // Right of the text area, from the paragraph's top to the window's
  // bottom, the window shows what it did before: nothing runs past the margin.
  const int32_t textRight = Data().GetLeftMargin() + Data().TextWidth - Data().GetHOffs();
  const int32_t lineBottom = Data().DrawItems[0]->Top + Data().DrawItems[0]->Height - Data().GetVOffs();
  ASSERT_LT(textRight, composed.width());
  EXPECT_EQ(composed.copy(textRight, 0, composed.width() - textRight, composed.height()),
            plain.copy(textRight, 0, plain.width() - textRight, plain.height()));
  // The composed text goes on below the typed line, where nothing was.
  const QRect below(0, lineBottom, textRight, 2 * Data().DrawItems[0]->Height);
  EXPECT_NE(composed.copy(below), plain.copy(below));

  Compose(QString(), QString::fromUtf8("中文"));
  EXPECT_TRUE(Editor().Preedit().empty());
  EXPECT_EQ(Text(), before + u"中文");
  EXPECT_EQ(Data().UndoList->Count(), undo + 1);
}

}  // namespace
}  // namespace quillet::test
