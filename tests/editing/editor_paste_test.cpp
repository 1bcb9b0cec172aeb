// Paste and revision tracking on a real editor offscreen: keys through
// QTest, the offscreen clipboard, and a handler that answers the tracking
// codes with an underlined (inserted) or struck-out (deleted) style in the
// reviewer's colour.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include "caret_test_util.h"
#include "editing/table/table_item.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/metafile.h"
#include "platform/ui/clipboard.h"

namespace quillet::test {
namespace {

// The first colour identifies this editor's reviewer. Marked only matches kReviewer, so a style in
// kOtherReviewer is never taken for the reviewer's own.
constexpr TColor kReviewer = 0x0000FF, kOtherReviewer = 0x00FF00;

class Tracking : public CaretTest {
 protected:
  void SetUp() override {
    CaretTest::SetUp();
    sheet.DefUnicodeStyle = kUni;
    // The order of these calls matters. Marked adds styles to the sheet the first time they are
    // needed, which fixes their numbers, and Ins reads entry 0, so 'I' must stay first. 'O' is
    // always a new style with underline in the other colour.
    marks_ = {{'I', Marked(kGbk, Orvane_TraceSaveInsert)}, {'X', Marked(kGbk, Orvane_TraceSaveDelet)},
              {'J', Marked(kUni, Orvane_TraceSaveInsert)}, {'Y', Marked(kUni, Orvane_TraceSaveDelet)},
              {'O', Add(kGbk, fsUnderline, kOtherReviewer)}};
    editor->TraceUserColor = kReviewer;
    editor->TraceUserName = Utf8ToAnsi("审阅人");
    // Only the two tracking codes are answered, each turning any style into its marked twin. For
    // other codes newStyleNo keeps whatever value the editor passed in.
    editor->OnStyleConversion = [this](void*, int32_t styleNo, int32_t code, bool, int32_t& newStyleNo) {
      if (code == Orvane_TraceSaveInsert || code == Orvane_TraceSaveDelet) newStyleNo = Marked(styleNo, code);
    };
    // The clipboard is cleared so that one test's content is never pasted by the next test.
    QGuiApplication::clipboard()->clear();
  }

  // The notation with the marked styles' letters replaced by their numbers:
  // I inserted and X deleted of the GBK style, J and Y of the Unicode one,
  // O another reviewer's insertion.
  std::string M(std::string doc) const {
    // Every occurrence of each letter is replaced, including inside quoted text, so the cases
    // avoid these capitals in their text. For example, if 'I' maps to 5, then I"xy" becomes 5"xy".
    // The loop ends because the inserted digits are never one of the letters.
    for (const auto& [letter, no] : marks_)
      for (size_t at; (at = doc.find(letter)) != std::string::npos;) doc.replace(at, 1, std::to_string(no));
    return doc;
  }
  int32_t Ins() const { return marks_[0].second; }

  // The style like styleNo marked for code: found, or added.
  int32_t Marked(int32_t styleNo, int32_t code) {
    // A style matches on its Unicode flag, charset, font style, the reviewer colour and no
    // protection, and the first match wins. Because of this, the handler and SetUp agree on the
    // same number for each mark.
    const TFontInfo& base = sheet.TextStyles()[styleNo];
    const TFontStyles style = code == Orvane_TraceSaveInsert ? fsUnderline : fsStrikeOut;
    for (int32_t i = 0; i < sheet.TextStyles().Count(); ++i) {
      const TFontInfo& s = sheet.TextStyles()[i];
      if (s.Unicode == base.Unicode && s.Charset == base.Charset && s.Style == style && s.Color == kReviewer &&
          s.Protection == 0)
        return i;
    }
    return Add(styleNo, style, kReviewer);
  }
  // The new style copies the base style, then gets the given font style and colour with protection
  // and the standard flag cleared. Its number is the new last index, Count minus one.
  int32_t Add(int32_t baseNo, TFontStyles style, TColor color) {
    TFontInfo& added = sheet.TextStyles().Add();
    added.Assign(sheet.TextStyles()[baseNo]);
    added.Style = style;
    added.Color = color;
    added.Protection = 0;
    added.Standard = false;
    return sheet.TextStyles().Count() - 1;
  }

  QWidget* W() const { return editor->Widget(); }
  // Key sends a full press and release through QTest. Type sends only a press that carries text
  // with key code 0, so the editor sees text input rather than a named key.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(W(), key, mods); }
  void Type(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(W(), &press);
  }
  void CtrlKey(Qt::Key letter) {
    // letter & 0x1F gives the control character that Ctrl with that letter produces; for
    // Qt::Key_Z, 0x5A & 0x1F is 0x1A. Sending both the key and the text means handlers reading
    // either one see Ctrl+Z.
    QKeyEvent press(QEvent::KeyPress, letter, Qt::ControlModifier, QString(QChar(letter & 0x1F)));
    QCoreApplication::sendEvent(W(), &press);
  }
  void Select(int s, int32_t so, int e, int32_t eo) {
    Data().SetSelectionBounds(s, so, e, eo);
  }
  // For a picture item, the item's text is its name, converted here from the ANSI code page to
  // UTF-8.
  std::string Name(int itemNo) const { return AnsiToUtf8(Data().GetItemTextR(itemNo)); }
  // A picture item named name at the document's end.
  void NamePicture(int itemNo, const std::string& utf8) { Data().SetItemTextR(itemNo, Utf8ToAnsi(TUtf8View(utf8))); }
  // Undo until nothing is left.
  void UndoAll() {
    // The guard caps the loop at 10000 presses, so an Undo that fails to shrink the list cannot
    // hang the test.
    for (int guard = 0; Data().UndoList->Count() > 0 && guard < 10000; ++guard) CtrlKey(Qt::Key_Z);
  }
  // A "DocView Format" block on the clipboard: length, then the bytes.
  void PutDocView(const std::string& dvf, uint32_t length) {
    // The length goes first as four bytes, lowest byte first, followed by the DVF bytes. For
    // example, a length of 300 gives 0x2C, 0x01, 0, 0.
    std::string block(4, '\0');
    for (int i = 0; i < 4; ++i) block[i] = static_cast<char>(length >> (8 * i));
    Clipboard().SetAsHandle(RegisterClipboardFormat("DocView Format"), block + dvf);
  }
  // This overload writes the true length. The other overload lets tests write a length that
  // disagrees with the data.
  void PutDocView(const std::string& dvf) { PutDocView(dvf, static_cast<uint32_t>(dvf.size())); }
  // The DVF bytes of a document in the notation.
  std::vector<std::pair<char, int32_t>> marks_;
  // The source editor shares the sheet, so marked style numbers already added by SetUp keep their
  // meaning in the copied bytes.
  std::string DvfOf(const std::string& notation) {
    TestEditor other;
    other.SetStyle(&sheet);
    LoadDoc(other.Data(), notation);
    return DvfBytes(other.Data());
  }
};

// ---- tracked deletion of a selection ----

struct DeletionCase {
  const char* name;
  const char* doc;
  int s;
  int32_t so;
  int e;
  int32_t eo;
  // The expected document is written with the marked-style letters, which M turns into numbers
  // before comparing.
  const char* expected;  // null: unchanged
};

void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class TrackedDeletion : public Tracking, public testing::WithParamInterface<DeletionCase> {};

// A case either changes the document, in which case one undo group must restore the exact bytes,
// or is refused, in which case it records nothing and keeps the selection.
TEST_P(TrackedDeletion, DeletesMarksOrKeepsWithOneUndo) {
  const DeletionCase& c = GetParam();
  editor->TraceOn = true;
  LoadAt(M(c.doc), 0, 1);
  const std::string before = DvfBytes(Data());
  Select(c.s, c.so, c.e, c.eo);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Doc(), M(c.expected ? c.expected : c.doc));
  EXPECT_TRUE(DrawingIsFresh(Data()));
  if (c.expected) {
    EXPECT_EQ(Data().UndoList->Count(), 1);
    CtrlKey(Qt::Key_Z);
    EXPECT_EQ(DvfBytes(Data()), before);
  } else {
    EXPECT_EQ(Data().UndoList->Count(), 0);
    EXPECT_EQ(Selection(), std::make_tuple(c.s, c.so, c.e, c.eo));
  }
}

// Others' text is split and marked, so "bc" at offsets 2 to 4 becomes X"bc". The reviewer's own
// text is removed outright: in the one-item case, offsets 2 to 3 of "xyz" remove "y". When a
// selection holds both own and others' text, nothing happens. Across paragraphs, each piece takes
// the marked twin of its own style, X for style 0 and Y for style 1.
const DeletionCase kDeletions[] = {
    {"OthersTextIsMarked", "P0 0\"abcd\"", 0, 2, 0, 4, "P0 0\"a\" X\"bc\" 0\"d\""},
    {"OthersInsertionIsMarked", "P0 O\"abcd\"", 0, 1, 0, 3, "P0 X\"ab\" O\"cd\""},
    {"OwnTextInOneItemGoes", "P0 0\"ab\" I\"xyz\" 0\"cd\"", 1, 2, 1, 3, "P0 0\"ab\" I\"xz\" 0\"cd\""},
    {"OwnTextInSeveralItemsGoes", "P0 0\"ab\" I\"xy\" / I\"zw\" 0\"cd\"", 1, 1, 2, 3, "P0 0\"abcd\""},
    {"OwnAndOthersMixedStay", "P0 I\"ab\" 0\"cd\"", 0, 2, 1, 2, nullptr},
    {"MarksAcrossParagraphs", "P0 0\"ab\" P0 1\"cd\"", 0, 2, 1, 2, "P0 0\"a\" X\"b\" P0 Y\"c\" 1\"d\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrackedDeletion, testing::ValuesIn(kDeletions),
                         [](const testing::TestParamInfo<DeletionCase>& i) { return std::string(i.param.name); });

TEST_F(Tracking, PicturesAreMarkedByNameOrDeletedWhenOwn) {
  editor->TraceOn = true;
  LoadAt("P0 0\"ab\" pic:10x10 0\"cd\" pic:10x10", 0, 1);
  // This is the same name a tracked paste gives the pictures it inserts, and it is what makes item
  // 3 count as the reviewer's own.
  NamePicture(3, "审阅人插入的图片");
  const std::string before = DvfBytes(Data());
  // Another's picture: named deleted, kept, one group.
  Select(1, 0, 1, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Doc(), "P0 0\"ab\" pic:10x10 0\"cd\" pic:10x10");
  EXPECT_EQ(Name(1), "审阅人删除的图片");
  EXPECT_EQ(Data().UndoList->Count(), 1);
  // The reviewer's own picture goes.
  Select(3, 0, 3, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Doc(), "P0 0\"ab\" pic:10x10 0\"cd\"");
  // One Undo per deletion, not one for the earlier deletion too.
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(Doc(), "P0 0\"ab\" pic:10x10 0\"cd\" pic:10x10");
  EXPECT_EQ(Name(1), "审阅人删除的图片");
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

// The group a tracked deletion makes: a picture mark when it marks pictures
// and no text, a deletion when it marks or deletes text; undone in one step.
struct PictureGroupCase {
  const char* name;
  const char* doc;
  std::tuple<int, int32_t, int, int32_t> selection;
  TDVUndoType type;
};

void PrintTo(const PictureGroupCase& c, std::ostream* os) { *os << c.name; }

class TrackedPictureGroup : public Tracking, public testing::WithParamInterface<PictureGroupCase> {};

// A picture-only mark gets type dvutPicture with its own caption, and any group touching text is
// dvutDelete. In every case, one Undo must restore the exact bytes.
TEST_P(TrackedPictureGroup, IsNamedByWhatItMarks) {
  const PictureGroupCase& c = GetParam();
  editor->TraceOn = true;
  LoadAt(M(c.doc), 0, 1);
  const std::string before = DvfBytes(Data());
  const auto [s, so, e, eo] = c.selection;
  Select(s, so, e, eo);
  Key(Qt::Key_Delete);
  ASSERT_EQ(Data().UndoList->Count(), 1);
  EXPECT_EQ(editor->UndoAction(), c.type);
  if (c.type == dvutPicture) {
    EXPECT_EQ(AnsiToUtf8(editor->UndoName()), "图片痕迹保留");
  }
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

// In the second case the range starts at offset 3, the end of "ab", so it contains no text. In the
// mixed case the reviewer's own text and others' text are left alone, so only the picture is
// marked and the group is still a picture group.
const PictureGroupCase kPictureGroups[] = {
    {"OthersPicture", "P0 0\"ab\" pic:10x10 0\"cd\"", {1, 0, 1, 1}, dvutPicture},
    {"FromTheEndOfTheTextBefore", "P0 0\"ab\" pic:10x10 0\"cd\"", {0, 3, 1, 1}, dvutPicture},
    {"OwnAndOthersMixedMarkOnlyThePicture", "P0 I\"ab\" pic:10x10 0\"cd\"", {0, 1, 2, 3}, dvutPicture},
    {"TextAndPicture", "P0 0\"ab\" pic:10x10 0\"cd\"", {0, 2, 2, 2}, dvutDelete},
    {"OwnTextGoes", "P0 I\"ab\" pic:10x10", {0, 1, 0, 3}, dvutDelete},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrackedPictureGroup, testing::ValuesIn(kPictureGroups),
                         [](const testing::TestParamInfo<PictureGroupCase>& i) { return std::string(i.param.name); });

// The marking's picture setter alone: its own group, undone in one step.
TEST_F(Tracking, PictureMarkingSetterHasItsOwnGroup) {
  LoadAt("P0 0\"ab\" pic:10x10", 0, 1);
  NamePicture(1, "a");
  const std::string before = DvfBytes(Data());
  // The call passes no bitmap and the item's current tag, so only the name changes. TraceOn is
  // never set in this test.
  editor->SetPictureInfoEdMy(1, Utf8ToAnsi("审阅人删除的图片"), nullptr, dvvaMiddle, Data().GetItemTag(1));
  EXPECT_EQ(Name(1), "审阅人删除的图片");
  ASSERT_EQ(Data().UndoList->Count(), 1);
  EXPECT_EQ(Data().UndoList->CurrentUndoType(), dvutPicture);
  EXPECT_EQ(AnsiToUtf8(Data().UndoList->Top()->Caption), "图片痕迹保留");
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

TEST_F(Tracking, SeveralMarksOfOneDeletionUndoTogether) {
  editor->TraceOn = true;
  LoadAt("P0 0\"ab\" pic:10x10 0\"cd\" pic:10x10 0\"ef\"", 0, 1);
  const std::string before = DvfBytes(Data());
  // The range runs from after "a" to offset 2 of "ef", taking in "b", both pictures, "cd" and "e".
  // Every piece is marked within a single undo group.
  Select(0, 2, 4, 2);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Doc(), M("P0 0\"a\" X\"b\" pic:10x10 X\"cd\" pic:10x10 X\"e\" 0\"f\""));
  EXPECT_EQ(Name(2), "审阅人删除的图片");
  EXPECT_EQ(Name(4), "审阅人删除的图片");
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

TEST_F(Tracking, TableInTheSelectionBlocksTheDeletion) {
  editor->TraceOn = true;
  LoadAt("P0 0\"ab\" P0 0\"cd\"", 0, 3);
  auto table = std::make_unique<TDVTableItemInfo>(1, 1, &Data());
  ASSERT_TRUE(InsertAtCaret(std::move(table)));
  NamePicture(0, "");
  const std::string before = DvfBytes(Data());
  const int last = Data().ItemCount() - 1;
  beeps = 0;
  // The range spans the inserted table. A tracked deletion then refuses, with one beep, and leaves
  // the bytes and the selection as they were.
  Select(0, 1, last, 2);
  Key(Qt::Key_Delete);
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Selection(), std::make_tuple(0, 1, last, 2));
}

TEST_F(Tracking, TypingOverASelectionMarksItAndTypesInserted) {
  editor->TraceOn = true;
  LoadAt("P0 0\"abcd\"", 0, 1);
  const std::string before = DvfBytes(Data());
  Select(0, 2, 0, 4);
  // The first key marks "bc" and inserts "x" after it in the inserted style. "中" then extends that
  // item, while the emoji, which kGbk cannot hold, goes into a new item in the Unicode twin J.
  Key(Qt::Key_X);
  EXPECT_EQ(Doc(), M("P0 0\"a\" X\"bc\" I\"x\" 0\"d\""));
  Type("中😀");
  EXPECT_EQ(Doc(), M("P0 0\"a\" X\"bc\" I\"x中\" J\"😀\" 0\"d\""));
  // Typing may record several groups, so everything is undone before comparing the bytes.
  UndoAll();
  EXPECT_EQ(DvfBytes(Data()), before);
}

// An input method's commit over a selection: the selection marked, the
// text inserted in the reviewer's style, both one Undo step.
TEST_F(Tracking, InputMethodCommitMarksAndInsertsInOneStep) {
  editor->TraceOn = true;
  LoadAt("P0 0\"abcd\"", 0, 1);
  const std::string before = DvfBytes(Data());
  Select(0, 2, 0, 4);
  // The event carries only a commit string, with no preedit text and no attributes.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中文"));
  QCoreApplication::sendEvent(W(), &commit);
  EXPECT_EQ(Doc(), M("P0 0\"a\" X\"bc\" I\"中文\" 0\"d\""));
  EXPECT_EQ(Data().UndoList->Count(), 1);
  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

// ---- tracked Backspace and Delete ----

struct PasteKeyCase {
  const char* name;
  const char* doc;
  int itemNo;
  int32_t offs;
  Qt::Key key;
  const char* expected;
  // This is the caret expected after the key, as item and offset.
  std::pair<int, int32_t> caret;
};

void PrintTo(const PasteKeyCase& c, std::ostream* os) { *os << c.name; }

class TrackedKeys : public Tracking, public testing::WithParamInterface<PasteKeyCase> {};

TEST_P(TrackedKeys, MarkByTheRemovedCharactersStyle) {
  const PasteKeyCase& c = GetParam();
  editor->TraceOn = true;
  LoadAt(M(c.doc), c.itemNo, c.offs);
  const std::string before = DvfBytes(Data());
  // The caret style says nothing: what counts is the character removed.
  editor->SetCurTextStyleNo(std::string(c.name).find("Own") != std::string::npos ? kGbk : Ins());
  Key(c.key);
  EXPECT_EQ(Doc(), M(c.expected));
  EXPECT_EQ(Caret(), c.caret);
  EXPECT_TRUE(DrawingIsFresh(Data()));
  UndoAll();
  EXPECT_EQ(DvfBytes(Data()), before);
}

// Backspace at (0,3) in "abc" removes "b", which is marked X"b", and the caret moves to (1,1), in
// front of the marked character. Delete at (0,2) marks "b" and leaves the caret at (1,2), after
// it. At a paragraph edge the caret only crosses into the neighbouring paragraph.
const PasteKeyCase kKeys[] = {
    {"BackspaceMarksAndPasses", "P0 0\"abc\"", 0, 3, Qt::Key_Backspace, "P0 0\"a\" X\"b\" 0\"c\"", {1, 1}},
    {"BackspaceOwnGoes", "P0 0\"a\" I\"xy\"", 1, 3, Qt::Key_Backspace, "P0 0\"a\" I\"x\"", {1, 2}},
    {"BackspaceAtItemStartTakesThePrevious", "P0 0\"ab\" 1\"cd\"", 1, 1, Qt::Key_Backspace,
     "P0 0\"a\" X\"b\" 1\"cd\"", {1, 1}},
    {"BackspaceAtDocumentStartDoesNothing", "P0 0\"ab\"", 0, 1, Qt::Key_Backspace, "P0 0\"ab\"", {0, 1}},
    {"BackspaceAtParagraphStartMovesOnly", "P0 0\"ab\" P0 0\"cd\"", 1, 1, Qt::Key_Backspace,
     "P0 0\"ab\" P0 0\"cd\"", {0, 3}},
    {"DeleteMarksAndPasses", "P0 0\"abc\"", 0, 2, Qt::Key_Delete, "P0 0\"a\" X\"b\" 0\"c\"", {1, 2}},
    {"DeleteOwnGoes", "P0 I\"xy\" 0\"a\"", 0, 2, Qt::Key_Delete, "P0 I\"x\" 0\"a\"", {0, 2}},
    {"DeleteAtItemEndTakesTheNext", "P0 0\"ab\" 1\"cd\"", 0, 3, Qt::Key_Delete, "P0 0\"ab\" Y\"c\" 1\"d\"",
     {1, 2}},
    {"DeleteAtDocumentEndDoesNothing", "P0 0\"ab\"", 0, 3, Qt::Key_Delete, "P0 0\"ab\"", {0, 3}},
    {"DeleteAtParagraphEndMovesOnly", "P0 0\"ab\" P0 0\"cd\"", 0, 3, Qt::Key_Delete, "P0 0\"ab\" P0 0\"cd\"",
     {1, 1}},
    {"DeleteOthersPictureNamesIt", "P0 0\"ab\" pic:10x10", 0, 3, Qt::Key_Delete, "P0 0\"ab\" pic:10x10", {1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrackedKeys, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<PasteKeyCase>& i) { return std::string(i.param.name); });

TEST_F(Tracking, BackspaceOverOwnPictureDeletesItAndStays) {
  editor->TraceOn = true;
  // The caret is at the start of "cd", just after the picture, so Backspace targets that picture.
  LoadAt("P0 0\"ab\" pic:10x10 0\"cd\"", 2, 1);
  NamePicture(1, "审阅人插入的图片");
  Key(Qt::Key_Backspace);
  // Because the picture is the reviewer's own, it is removed, "ab" and "cd" merge into one item,
  // and the caret ends between them at (0,3).
  EXPECT_EQ(Doc(), "P0 0\"abcd\"");
  EXPECT_EQ(Caret(), std::make_pair(0, int32_t{3}));
}

// ---- paste ----

TEST_F(Tracking, PasteEachFormatWithAndWithoutTracking) {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::string dvf = DvfOf("P0 0\"12\" pic:10x10 P0 0\"34\"");
  struct Format {
    const char* name;
    std::function<void()> put;
    const char* off;  // the document after pasting at "a|b"
    const char* on;
  };
  // With tracking off, pasted text joins the current items: "12" joins "a" and "34" joins "b".
  // With tracking on, it goes in the inserted style. A line break in the clipboard text, whether
  // \n or \r\n, starts a new paragraph.
  const Format formats[] = {
      {"DocView", [&] { PutDocView(dvf); }, "P0 0\"a12\" pic:10x10 P0 0\"34b\"",
       "P0 0\"a\" I\"12\" pic:10x10 P0 I\"34\" 0\"b\""},
      {"TextInTheCodePage", [] { QGuiApplication::clipboard()->setText("中\n文"); }, "P0 0\"a中\" P0 0\"文b\"",
       "P0 0\"a\" I\"中\" P0 I\"文\" 0\"b\""},
      {"TextBeyondTheCodePage", [] { QGuiApplication::clipboard()->setText("😀\r\nÄ"); },
       "P0 0\"a\" 1\"😀\" P0 1\"Ä\" 0\"b\"", "P0 0\"a\" J\"😀\" P0 J\"Ä\" 0\"b\""},
      {"Bitmap", [&] { QGuiApplication::clipboard()->setImage(image); }, "P0 0\"a\" pic:6x4 0\"b\"",
       "P0 0\"a\" pic:6x4 0\"b\""},
      // No RTF reader is installed here: the text beside the RTF goes in.
      {"TextBesideRtfWithoutAReader",
       [] {
         // QClipboard::setMimeData takes ownership of the object, which is why it is created with
         // new and never deleted here.
         auto* data = new QMimeData;
         data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi rich\\par}");
         data->setText(QStringLiteral("中文"));
         QGuiApplication::clipboard()->setMimeData(data);
       },
       "P0 0\"a中文b\"", "P0 0\"a\" I\"中文\" 0\"b\""},
      // An enhanced metafile under the older type other programs give it.
      {"Metafile",
       [] {
         // The metafile is recorded from a filled 6x4 bitmap, so the pasted picture is expected to
         // have that size.
         TBitmap red(6, 4);
         red.Canvas().Brush().Color = clRed;
         red.Canvas().FillRect(TRect{0, 0, 6, 4});
         TMemoryStream bytes;
         TMetafile::Record(red, true).SaveToStream(bytes);
         auto* data = new QMimeData;
         data->setData(QStringLiteral("image/x-emf"), QByteArray(reinterpret_cast<const char*>(bytes.Bytes().data()),
                                                                static_cast<qsizetype>(bytes.Bytes().size())));
         QGuiApplication::clipboard()->setMimeData(data);
       },
       "P0 0\"a\" pic:6x4 0\"b\"", "P0 0\"a\" pic:6x4 0\"b\""},
  };
  // Each format is pasted on a fresh "a|b" document with tracking off and then on. SCOPED_TRACE
  // labels any failure with the format name and the mode.
  for (const Format& f : formats)
    for (bool trace : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (trace ? " tracked" : ""));
      editor->TraceOn = trace;
      LoadAt("P0 0\"ab\"", 0, 2);
      const std::string before = DvfBytes(Data());
      f.put();
      // CanPaste must accept the format before Ctrl+V, so a failed paste cannot be blamed on the
      // clipboard.
      ASSERT_TRUE(editor->CanPaste());
      beeps = 0;
      CtrlKey(Qt::Key_V);
      EXPECT_EQ(Doc(), M(trace ? f.on : f.off));
      EXPECT_EQ(beeps, 0);
      EXPECT_TRUE(DrawingIsFresh(Data()));
      // The document holds no pictures before the paste, so every picture found here came from the
      // clipboard.
      for (int i = 0; i < Data().ItemCount(); ++i)
        if (Data().GetItemStyle(i) == dvsPicture) {
          EXPECT_EQ(Name(i), trace ? "审阅人插入的图片" : "图片");
        }
      // One Undo takes the paste and its marks back.
      EXPECT_EQ(Data().UndoList->Count(), 1);
      CtrlKey(Qt::Key_Z);
      EXPECT_EQ(DvfBytes(Data()), before);
    }
}

TEST_F(Tracking, PasteNamesOnlyThePicturesItInserted) {
  editor->TraceOn = true;
  // Item 0 carries a name marking it as deleted by someone else. The paste must leave that name
  // alone and name only the new picture.
  LoadAt("P0 pic:10x10 0\"ab\"", 0, 1);
  NamePicture(0, "别人删除的图片");
  PutDocView(DvfOf("P0 pic:10x10"));
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Doc(), "P0 pic:10x10 pic:10x10 0\"ab\"");
  EXPECT_EQ(Name(0), "别人删除的图片");
  EXPECT_EQ(Name(1), "审阅人插入的图片");
}

TEST_F(Tracking, PasteOverASelectionThenUndoInTwoSteps) {
  for (bool trace : {false, true}) {
    editor->TraceOn = trace;
    LoadAt("P0 0\"abcd\"", 0, 1);
    const std::string before = DvfBytes(Data());
    QGuiApplication::clipboard()->setText("x");
    Select(0, 2, 0, 4);
    CtrlKey(Qt::Key_V);
    EXPECT_EQ(Doc(), M(trace ? "P0 0\"a\" X\"bc\" I\"x\" 0\"d\"" : "P0 0\"axd\"")) << trace;
    // Pasting over a selection may record the deletion and the insertion as separate groups, so
    // everything is undone before comparing the bytes.
    UndoAll();
    EXPECT_EQ(DvfBytes(Data()), before) << trace;
  }
}

TEST_F(Tracking, VetoKeepsTheDeletionAndPastesNothing) {
  for (bool trace : {false, true}) {
    editor->TraceOn = trace;
    LoadAt("P0 0\"abcd\"", 0, 1);
    QGuiApplication::clipboard()->setText("x");
    int asked = 0;
    // The handler counts how often it is asked and vetoes the default paste. It is cleared at the
    // end so later iterations paste normally.
    editor->OnPaste = [&](TCustomDocViewEdit&, bool& doDefault) {
      ++asked;
      doDefault = false;
    };
    Select(0, 2, 0, 4);
    CtrlKey(Qt::Key_V);
    EXPECT_EQ(asked, 1);
    // The selection's deletion has already happened before the veto, marked when tracking, and
    // nothing is inserted.
    EXPECT_EQ(Doc(), M(trace ? "P0 0\"a\" X\"bc\" 0\"d\"" : "P0 0\"ad\"")) << trace;
    editor->OnPaste = {};
  }
}

TEST_F(Tracking, UnusableClipboardChangesNothing) {
  const std::string dvf = DvfOf("P0 0\"12\"");
  // The unusable cases are: an empty clipboard, a DocView block too short to hold its length
  // field, a length one byte longer than the data, a length of 0xFFFFFFFF, empty text, and RTF
  // with no reader installed.
  const std::function<void()> unusable[] = {
      [] { QGuiApplication::clipboard()->clear(); },
      [&] { Clipboard().SetAsHandle(RegisterClipboardFormat("DocView Format"), "\x02\0\0"); },
      [&] { PutDocView(dvf, static_cast<uint32_t>(dvf.size() + 1)); },
      [&] { PutDocView(dvf, 0xFFFFFFFFu); },
      [] { QGuiApplication::clipboard()->setText(""); },
      // RTF alone, with no RTF reader installed.
      [] {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi rich\\par}");
        QGuiApplication::clipboard()->setMimeData(data);
      },
  };
  for (const auto& put : unusable)
    for (bool trace : {false, true}) {
      editor->TraceOn = trace;
      LoadAt("P0 0\"abcd\"", 0, 1);
      const std::string before = DvfBytes(Data());
      put();
      // For each of these, CanPaste says no, Ctrl+V beeps once, and the selection, bytes and undo
      // list stay exactly as they were.
      EXPECT_FALSE(editor->CanPaste());
      Select(0, 2, 0, 4);
      beeps = 0;
      CtrlKey(Qt::Key_V);
      EXPECT_EQ(DvfBytes(Data()), before);
      EXPECT_EQ(beeps, 1);
      EXPECT_EQ(Selection(), std::make_tuple(0, 2, 0, 4));
      EXPECT_EQ(Data().UndoList->Count(), 0);
    }
}

TEST_F(Tracking, UnreadableDocViewBeepsAndOneUndoBringsTheSelectionBack) {
  for (bool trace : {false, true}) {
    editor->TraceOn = trace;
    LoadAt("P0 0\"abcd\"", 0, 1);
    const std::string before = DvfBytes(Data());
    // The block's length matches its bytes, so it passes the clipboard checks but fails when read
    // as a document.
    PutDocView("0 1 2 3 garbage\r\n-8 1 x\r\n");
    Select(0, 2, 0, 4);
    beeps = 0;
    CtrlKey(Qt::Key_V);
    EXPECT_GE(beeps, 1);
    // The selection is deleted before reading fails, and that deletion stays as the one undo
    // group. Undoing it restores the original bytes.
    EXPECT_EQ(Data().UndoList->Count(), 1);
    CtrlKey(Qt::Key_Z);
    EXPECT_EQ(DvfBytes(Data()), before);
  }
}

TEST_F(Tracking, FailedInsertionOverASelectionTakesItsDeletionBack) {
  // The selection's deletion (marked when tracking) and the stream that then
  // fails share one group: both go, and the caret comes back on a layout of
  // the items as they are again.
  for (bool trace : {false, true}) {
    editor->TraceOn = trace;
    LoadAt("P0 0\"abcd\" P0 0\"ef\"", 0, 1);
    const std::string before = DvfBytes(Data());
    Select(0, 2, 0, 4);
    TMemoryStream stream;
    stream.WriteString("0 1 2 3 garbage\r\n-8 1 x\r\n");
    stream.SetPosition(0);
    // The call reports failure and leaves no undo entry, because the deletion it made is taken
    // back as well.
    EXPECT_FALSE(editor->InsertDVFFromStreamEd(stream)) << trace;
    EXPECT_EQ(DvfBytes(Data()), before) << trace;
    EXPECT_EQ(Data().UndoList->Count(), 0) << trace;
    // (0,4) is the end of the range that was selected before the call.
    EXPECT_EQ(Caret(), std::make_pair(0, 4)) << trace;
  }
}

TEST_F(Tracking, ReadOnlyPastesNothing) {
  LoadAt("P0 0\"ab\"", 0, 2);
  const std::string before = DvfBytes(Data());
  QGuiApplication::clipboard()->setText("x");
  editor->SetReadOnly(true);
  // A read-only editor reports nothing to paste, and calling Paste anyway leaves the bytes
  // unchanged.
  EXPECT_FALSE(editor->CanPaste());
  editor->Paste();
  EXPECT_EQ(DvfBytes(Data()), before);
}

// ---- random keys ----

class TrackingProperty : public Tracking {
 protected:
  // uniform_int_distribution includes both ends, so Rand(0, 4) can pick any of the five texts.
  int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  std::mt19937 rng;
};

TEST_F(TrackingProperty, RandomKeysThenUndoAllGiveTheOriginalBytes) {
  const char* const kTexts[] = {"x", "中", "😀", "ab", "文字\n段"};
  // Reseeding with each seed makes a failing run repeatable under the same standard library. Even
  // seeds run with tracking on.
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    rng.seed(seed);
    editor->TraceOn = seed % 2 == 0;
    // The document mixes the reviewer's own insertion, a picture, style-1 text and another
    // reviewer's insertion, so the keys meet every kind of marking.
    LoadAt(M("P0 0\"start\" I\"own\" pic:10x10 P0 1\"中文 x\" O\"other\" P0 0\"end\""), 0, 3);
    const std::string before = DvfBytes(Data());
    QGuiApplication::clipboard()->setText(kTexts[Rand(0, 4)]);
    for (int step = 0; step < 40; ++step) {
      switch (Rand(0, 9)) {
        // Typed text is drawn from the first four texts only, so Type never sends a newline.
        // Pasted text can still contain one.
        case 0: Type(kTexts[Rand(0, 3)]); break;
        case 1: Key(Qt::Key_Return); break;
        case 2: Key(Qt::Key_Backspace); break;
        case 3: Key(Qt::Key_Delete); break;
        case 4: Key(Rand(0, 1) ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier); break;
        case 5: Key(Rand(0, 1) ? Qt::Key_Up : Qt::Key_Down, Rand(0, 1) ? Qt::ShiftModifier : Qt::NoModifier); break;
        case 6: CtrlKey(Qt::Key_V); break;
        case 7:
          if (Rand(0, 1))
            editor->CopyDef();
          else
            QGuiApplication::clipboard()->setText(kTexts[Rand(0, 4)]);
          break;
        default: Type("k"); break;
      }
      // The seed and the step are printed so that a failing sequence can be replayed.
      ASSERT_TRUE(DrawingIsFresh(Data())) << "seed " << seed << " step " << step;
    }
    UndoAll();
    // After undoing everything, the bytes must equal the original, whatever mix of marks, pastes
    // and moves the seed produced.
    ASSERT_EQ(DvfBytes(Data()), before) << "seed " << seed;
  }
}

}  // namespace
}  // namespace quillet::test
