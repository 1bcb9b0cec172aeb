// Random mixes of Chinese, Latin, symbols and characters no code page
// holds, typed, pasted and put in by replace at random places of documents
// whose text styles are 8-bit of several code pages or Unicode: afterwards
// the document's text is exactly what was put in where it was put, and Undo
// gives back the document's items byte for byte.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../editing/caret_test_util.h"
#include "commands/actions/find_actions.h"
#include "commands/dialogs/find_dialog.h"
#include "engine/style/style_for_text.h"
#include "engine/text/charsets.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"
#include "platform/ui/common_dialogs.h"
#include "support/item_units.h"

namespace quillet::test {
namespace {

class TextRoadsProperty : public RandomCaretTest {
 protected:
  void SetUp() override {
    RandomCaretTest::SetUp();
    owner = std::make_unique<QObject>();
    replace = new TdvActionReplace(owner.get());
    // 8-bit styles of Western, Cyrillic and traditional Chinese code pages
    // beside the GBK and Unicode ones.
    for (uint8_t charset : {ANSI_CHARSET, RUSSIAN_CHARSET, CHINESEBIG5_CHARSET}) {
      sheet.TextStyles().Add().Assign(sheet.TextStyles()[kGbk]);
      sheet.TextStyles()[sheet.TextStyles().Count() - 1].Charset = charset;
      styles.push_back(sheet.TextStyles().Count() - 1);
    }
  }
  void TearDown() override {
    owner.reset();
    RandomCaretTest::TearDown();
  }

  // Every character, paragraphs ended by a line feed.
  std::u16string Text() const {
    std::u16string text;
    for (int i = 0; i < Data().ItemCount(); ++i) {
      if (i > 0 && Data().IsParaStart(i)) text += u'\n';
      text += ItemUnits(Data(), i);
    }
    return text;
  }
  // Where (itemNo, offs) stands in Text().
  size_t Index(int itemNo, int32_t offs) const {
    size_t index = 0;
    for (int i = 0; i < itemNo; ++i) {
      if (i > 0 && Data().IsParaStart(i)) ++index;
      index += ItemUnits(Data(), i).size();
    }
    if (itemNo > 0 && Data().IsParaStart(itemNo)) ++index;
    const std::string head = Data().GetItemTextR(itemNo).substr(0, static_cast<size_t>(offs - 1) *
                                                                         (Data().GetItem(itemNo)->IsUnicode() ? 2 : 1));
    return index + (Data().GetItem(itemNo)->IsUnicode() ? DVU_Units(head)
                                                        : MultiByteToWideChar(Data().GetStyleCodePage(
                                                                                  Data().GetItemStyle(itemNo)),
                                                                              head))
                       .size();
  }

  // A few characters of every kind, some that no 8-bit code page here
  // holds (a surrogate pair among them).
  std::u16string RandomText(bool lineEnds) {
    static const char16_t* const kPieces[] = {u"汉",  u"字", u"海风木", u"a",  u"Zq", u"é",  u"€", u"→",
                                              u"©",  u"Ä", u"😀",    u"한", u"Ж",  u"𠀀", u"繁", u" "};
    std::u16string text;
    for (int n = Rand(1, 4); n > 0; --n) {
      if (lineEnds && Rand(0, 6) == 0) text += u'\n';
      text += kPieces[Rand(0, std::size(kPieces) - 1)];
    }
    return text;
  }
  // A paragraph of one or two items of random styles, each with text its
  // style holds.
  void RandomDocument() {
    static const char16_t* const kTexts[] = {u"Latin text", u"中文段落", u"Текст", u"繁體", u"mixed 中 x"};
    TFontInfos& fonts = sheet.TextStyles();
    std::string doc;
    for (int p = Rand(1, 3); p > 0; --p)
      for (int k = Rand(1, 2); k > 0; --k) {
        const int32_t styleNo = Rand(0, 3) == 0 ? kUni : styles[Rand(0, styles.size() - 1)];
        std::u16string text;
        do text = kTexts[Rand(0, std::size(kTexts) - 1)];
        while (!DV_StyleHoldsText(fonts[styleNo], text));
        doc += std::string(k == 1 ? (doc.empty() ? "" : " P0 ") : " ") + std::to_string(styleNo) + "\"" +
               Utf16ToUtf8(text) + "\"";
      }
    // The notation holds 8-bit text in code page 936: put every item's text
    // in its own style's form afterwards.
    Load(doc);
    std::vector<std::u16string> texts;
    for (size_t at = 0; (at = doc.find('"', at)) != std::string::npos; at = doc.find('"', at + 1) + 1)
      texts.push_back(Utf8ToUtf16(doc.substr(at + 1, doc.find('"', at + 1) - at - 1)));
    ASSERT_EQ(static_cast<int>(texts.size()), Data().ItemCount());
    for (int item = 0; item < Data().ItemCount(); ++item) {
      const std::string units = DVU_UnitBytes(texts[item]);
      Data().SetItemTextR(item, Data().GetItem(item)->IsUnicode()
                                    ? units
                                    : DVU_UnicodeToAnsi(Data().GetStyleCodePage(Data().GetItemStyle(item)), units));
    }
    Data().Format();
  }
  // A place between two characters of a text item.
  std::pair<int, int32_t> Place() {
    const int itemNo = Rand(0, Data().ItemCount() - 1);
    int32_t offs = Data().GetOffsBeforeItem(itemNo);
    for (int k = Rand(0, 5); k > 0 && offs < Data().GetOffsAfterItem(itemNo); --k)
      offs = Data().NextCharStr(Data().GetItemTextR(itemNo), itemNo, offs);
    return {itemNo, offs};
  }
  void Send(QEvent& event) { QCoreApplication::sendEvent(editor->Widget(), &event); }

  void Type(const std::u16string& text) {
    for (char16_t unit : text) {
      if (unit == u'\n') {
        QTest::keyClick(editor->Widget(), Qt::Key_Return);
        continue;
      }
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(unit)));
      Send(press);
    }
  }
  void Paste(const std::u16string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    Send(press);
  }
  // 替换 of the selected text.
  void Replace(const std::u16string& what, const std::u16string& with) {
    replace->ExecuteTarget(editor.get());
    TdvaReplaceDialog& dialog = *replace->ReplaceDialog();
    dialog.edtFind()->setText(QString::fromStdU16String(what));
    dialog.edtReplace()->setText(QString::fromStdU16String(with));
    dialog.cbMatchCase()->setChecked(true);
    QTest::mouseClick(dialog.btnReplace(), Qt::LeftButton);
    dialog.CloseDialog();
  }

  std::vector<int32_t> styles{kGbk};
  std::unique_ptr<QObject> owner;
  TdvActionReplace* replace = nullptr;
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scopedDialogs{dialogs};
};

TEST_F(TextRoadsProperty, TextPutInIsKeptWholeAndUndoGivesBackTheDocument) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    rng.seed(seed);
    RandomDocument();
    const std::string original = DvfBytes(Data());
    std::u16string expected = Text();
    std::string log;
    for (int step = Rand(1, 5); step > 0; --step) {
      const auto [itemNo, offs] = Place();
      const size_t at = Index(itemNo, offs);
      const int road = Rand(0, 2);
      if (road == 2) {
        // A selection inside the item, replaced.
        int32_t end = offs;
        for (int k = Rand(1, 3); k > 0 && end < Data().GetOffsAfterItem(itemNo); --k)
          end = Data().NextCharStr(Data().GetItemTextR(itemNo), itemNo, end);
        if (end == offs) continue;
        const std::u16string with = RandomText(false);
        const size_t length = Index(itemNo, end) - at;
        const std::u16string what = expected.substr(at, length);
        Data().SetSelectionBounds(itemNo, offs, itemNo, end);
        Replace(what, with);
        expected.replace(at, length, with);
        log += " replace " + Utf16ToUtf8(what) + " by " + Utf16ToUtf8(with);
      } else {
        const std::u16string text = RandomText(true);
        Data().SetSelectionBounds(itemNo, offs, itemNo, offs);
        road == 0 ? Type(text) : Paste(text);
        expected.insert(at, text);
        log += (road == 0 ? " type " : " paste ") + Utf16ToUtf8(text);
      }
      log += " at " + std::to_string(at) + ";";
      ASSERT_EQ(Utf16ToUtf8(Text()), Utf16ToUtf8(expected)) << "seed " << seed << ":" << log;
    }
    for (int guard = 0; Data().UndoList->Count() > 0 && guard < 1000; ++guard) editor->Undo();
    EXPECT_EQ(DvfBytes(Data()), original) << "seed " << seed << ":" << log;
    EXPECT_EQ(beeps, 0) << "seed " << seed << ":" << log;
  }
}

}  // namespace
}  // namespace quillet::test
