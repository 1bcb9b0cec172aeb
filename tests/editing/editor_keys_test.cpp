// The editor's key map driven by real key events offscreen: shortcuts and
// editing keys at key-down, characters at key-press, a read-only editor
// refusing every change with a beep.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "caret_test_util.h"
#include "editing/control/editor.h"
#include "engine/base/doc_view_error.h"
#include "engine/style/style_sheet.h"
#include "platform/ui/control.h"

namespace quillet::test {
namespace {

// Sends key events to the editor's widget. Key lets QTest derive the text, while Send and its
// helpers supply the text the platform would deliver.
class EditorKeys : public CaretTest {
 public:
  QWidget* W() const { return editor->Widget(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(W(), key, mods); }
  // A key whose typed text is given, as the platform delivers it.
  bool Send(int key, Qt::KeyboardModifiers mods, const QString& text) {
    // The release follows the press so the editor sees a complete keystroke; only the press's
    // acceptance is reported back.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(W(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(W(), &release);
    return press.isAccepted();
  }
  // Key code 0 leaves only the text to go by, as for a character coming from the platform's input.
  void Type(const std::string& utf8) { Send(0, Qt::NoModifier, QString::fromStdString(utf8)); }
  // Ctrl+letter types a control character on the platform.
  void Ctrl(Qt::Key letter, Qt::KeyboardModifiers more = Qt::NoModifier) {
    // Masking with 0x1F gives the ASCII control code: Qt::Key_Z is 0x5A, which yields 0x1A, the
    // character Ctrl+Z types.
    Send(letter, Qt::ControlModifier | more, QString(QChar(letter & 0x1F)));
  }
};

struct KeyCase {
  const char* name;
  const char* doc;
  int itemNo;
  int32_t offs;
  std::function<void(EditorKeys&)> keys;
  const char* expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyMap : public EditorKeys, public testing::WithParamInterface<KeyCase> {};

// Besides the expected document, each case must cause no beep and leave drawing items equal to a
// full format pass.
TEST_P(KeyMap, EditsTheDocument) {
  const KeyCase& c = GetParam();
  LoadAt(c.doc, c.itemNo, c.offs);
  c.keys(*this);
  EXPECT_EQ(Doc(), c.expected);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(DrawingIsFresh(Data()));
}

// Caret offsets count from 1 before the first character, so offset 2 in "ab" lies between a and b.
// Letter at 2 gives "axb", Enter at 3 in "abcd" splits after "ab", and Backspace at 2 in "abc"
// removes the a.
const KeyCase kKeyMap[] = {
    {"Letter", "P0 0\"ab\"", 0, 2, [](EditorKeys& t) { t.Key(Qt::Key_X); }, "P0 0\"axb\""},
    {"Enter", "P0 0\"abcd\"", 0, 3, [](EditorKeys& t) { t.Key(Qt::Key_Return); }, "P0 0\"ab\" P0 0\"cd\""},
    {"ShiftEnterBreaksTheLine", "P0 0\"abcd\"", 0, 3,
     [](EditorKeys& t) { t.Key(Qt::Key_Return, Qt::ShiftModifier); }, "P0 0\"ab\" / 0\"cd\""},
    {"Backspace", "P0 0\"abc\"", 0, 2, [](EditorKeys& t) { t.Key(Qt::Key_Backspace); }, "P0 0\"bc\""},
    {"Delete", "P0 0\"abc\"", 0, 2, [](EditorKeys& t) { t.Key(Qt::Key_Delete); }, "P0 0\"ac\""},
    {"CtrlTabTypesTabSpaces", "P0 0\"ab\"", 0, 2, [](EditorKeys& t) { t.Send(Qt::Key_Tab, Qt::ControlModifier, "\t"); },
     "P0 0\"a        b\""},
    {"UndoRedoUndo", "P0 0\"ab\"", 0, 2,
     [](EditorKeys& t) {
       // X is typed, undone, redone with Ctrl+Shift+Z, and undone again, which leaves the original
       // text.
       t.Key(Qt::Key_X);
       t.Ctrl(Qt::Key_Z);
       t.Ctrl(Qt::Key_Z, Qt::ShiftModifier);
       t.Ctrl(Qt::Key_Z);
     },
     "P0 0\"ab\""},
    {"AltBackspaceUndoesShiftRedoes", "P0 0\"ab\"", 0, 2,
     [](EditorKeys& t) {
       // Alt+Backspace undoes the typed x and Alt+Shift+Backspace redoes it, so the x remains.
       t.Key(Qt::Key_X);
       t.Key(Qt::Key_Backspace, Qt::AltModifier);
       t.Key(Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
     },
     "P0 0\"axb\""},
    {"DoubleByteIntoCodePageStyle", "P0 0\"ab\"", 0, 2, [](EditorKeys& t) { t.Type("中"); }, "P0 0\"a中b\""},
    {"SurrogatePairAsTwoUnits", "P0 1\"ab\"", 0, 2, [](EditorKeys& t) { t.Type("😀"); }, "P0 1\"a😀b\""},
    {"LoneLowSurrogateTypesNothing", "P0 1\"ab\"", 0, 2,
     [](EditorKeys& t) { t.Send(0, Qt::NoModifier, QString(QChar(0xDE00))); }, "P0 1\"ab\""},
    {"UnpairedHighSurrogateDropped", "P0 1\"ab\"", 0, 2,
     [](EditorKeys& t) {
       // A high surrogate with no low half is dropped rather than combined with the x that
       // follows.
       t.Send(0, Qt::NoModifier, QString(QChar(0xD83D)));
       t.Key(Qt::Key_X);
     },
     "P0 1\"axb\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyMap, testing::ValuesIn(kKeyMap),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// The emoji is two UTF-16 units, yet one Ctrl+Z takes both back.
TEST_F(EditorKeys, SurrogatePairIsOneUndoStep) {
  LoadAt("P0 1\"ab\"", 0, 2);
  const std::string before = DvfBytes(Data());
  Type("😀");
  ASSERT_EQ(Doc(), "P0 1\"a😀b\"");
  Ctrl(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
}

// DefUnicodeStyle is set before loading. The emoji has no GB2312 form, so the item is split around
// a new kUni item and the current style becomes kUni.
TEST_F(EditorKeys, CharacterOutsideTheCodePageTakesTheUnicodeStyle) {
  sheet.DefUnicodeStyle = kUni;
  LoadAt("P0 0\"ab\"", 0, 2);
  Type("😀");
  EXPECT_EQ(Doc(), "P0 0\"a\" 1\"😀\" 0\"b\"");
  EXPECT_EQ(editor->CurTextStyleNo(), kUni);
}

// Two undo steps are needed: one for the typed x and one for deleting the selected "ab".
TEST_F(EditorKeys, TypingReplacesTheSelectionAndUndoesInSteps) {
  LoadAt("P0 0\"abc\"", 0, 1);
  const std::string before = DvfBytes(Data());
  Data().SetSelectionBounds(0, 1, 0, 3);
  Key(Qt::Key_X);
  EXPECT_EQ(Doc(), "P0 0\"xc\"");
  Ctrl(Qt::Key_Z);
  Ctrl(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(beeps, 0);
}

// Modifier keys, Escape, F5, Caps Lock and the copy shortcut must leave both the text and the
// selection as they were.
TEST_F(EditorKeys, KeysThatTypeNothingKeepTheSelection) {
  LoadAt("P0 0\"abc\"", 0, 1);
  Data().SetSelectionBounds(0, 1, 0, 3);
  for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Escape, Qt::Key_F5, Qt::Key_CapsLock}) Key(key);
  Ctrl(Qt::Key_C);
  EXPECT_EQ(Doc(), "P0 0\"abc\"");
  EXPECT_EQ(Selection(), std::make_tuple(0, 1, 0, 3));
}

TEST_F(EditorKeys, CutShortcutsCopyThenDelete) {
  // Each pass reloads the document and clears the clipboard, so the second shortcut cannot pass on
  // the first one's text.
  for (bool shiftDelete : {false, true}) {
    LoadAt("P0 0\"abcd\"", 0, 1);
    QGuiApplication::clipboard()->clear();
    Data().SetSelectionBounds(0, 2, 0, 4);
    if (shiftDelete)
      Key(Qt::Key_Delete, Qt::ShiftModifier);
    else
      Ctrl(Qt::Key_X);
    EXPECT_EQ(Doc(), "P0 0\"ad\"") << shiftDelete;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc") << shiftDelete;
  }
}

TEST_F(EditorKeys, BackspaceDeletesTheSelectionOnly) {
  LoadAt("P0 0\"abcd\"", 0, 1);
  Data().SetSelectionBounds(0, 2, 0, 4);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Doc(), "P0 0\"ad\"");
}

// With dvoDoNotWantReturns the Enter press is left unaccepted, so the widget's parent can handle
// it instead.
TEST_F(EditorKeys, WithoutReturnsEnterIsLeftToTheForm) {
  editor->EditorOptions |= dvoDoNotWantReturns;
  LoadAt("P0 0\"ab\"", 0, 2);
  EXPECT_FALSE(Send(Qt::Key_Return, Qt::NoModifier, "\r"));
  EXPECT_EQ(Doc(), "P0 0\"ab\"");
  EXPECT_EQ(beeps, 0);
}

// With an undo limit of 0 the typed x stays but no step is recorded. Ctrl+Z and Alt+Backspace then
// have nothing to undo, and each beeps once, for 2 in total.
TEST_F(EditorKeys, UndoLimitZeroRecordsNothingAndUndoBeeps) {
  editor->SetUndoLimit(0);
  LoadAt("P0 0\"ab\"", 0, 2);
  Key(Qt::Key_X);
  Ctrl(Qt::Key_Z);
  Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Doc(), "P0 0\"axb\"");
  EXPECT_EQ(beeps, 2);
}

// The counter is reset after the x typed as setup. Each of the six refused keys, the undo
// included, beeps once, and BeforeChange(true) reports false while read-only.
TEST_F(EditorKeys, ReadOnlyRefusesEveryKeyWithABeep) {
  LoadAt("P0 0\"abc\"", 0, 2);
  Key(Qt::Key_X);  // something to undo
  editor->SetReadOnly(true);
  const std::string before = DvfBytes(Data());
  beeps = 0;
  Key(Qt::Key_Y);
  Key(Qt::Key_Return);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  Send(Qt::Key_Tab, Qt::ControlModifier, "\t");
  Ctrl(Qt::Key_Z);
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(beeps, 6);
  EXPECT_FALSE(editor->BeforeChange(true));
}

// An editor that wants all keys keeps Tab from the form's navigation.
TEST_F(EditorKeys, TabTypesTheSheetsSpaces) {
  LoadAt("P0 0\"ab\"", 0, 2);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Doc(), "P0 0\"a        b\"");
}

// The editor never moves the focus by Tab: beside another control, with
// dvoWantTabs, Tab types the sheet's spaces and the focus stays; a tab
// navigation set on it, through the viewer too, is refused.
TEST(EditorTabs, TabIsTypedAndTheFocusStaysInTheEditor) {
  // Uses a real window with a line edit below the editor, so a Tab that moved focus would have
  // somewhere to go. The window must be active before focus and key events take effect.
  TDVStyle sheet;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  TDocViewEdit editor(&window);
  auto* beside = new QLineEdit(&window);
  layout->addWidget(editor.Widget());
  layout->addWidget(beside);
  editor.SetStyle(&sheet);
  editor.EditorOptions |= dvoWantTabs;
  editor.AddNL("ab", 0, 0);
  editor.Format();
  window.resize(300, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  editor.SetFocus();
  ASSERT_TRUE(editor.Focused());
  editor.EditData().SetCaretAtItem(0, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Compared against the sheet's SpacesInTab, because this test uses a fresh default sheet rather
  // than the fixture's.
  EXPECT_EQ(editor.GetItemText(0), "a" + std::string(sheet.SpacesInTab, ' ') + "b");
  EXPECT_TRUE(editor.Focused());
  EXPECT_FALSE(beside->hasFocus());

  EXPECT_EQ(editor.TabNavigation(), dvtnNone);
  // The setter is called through the base viewer type. Both tab and Ctrl+Tab navigation throw
  // EDocViewError, while dvtnNone is accepted.
  TCustomDocView& viewer = editor;
  for (const TDVTabNavigationType navigation : {dvtnTab, dvtnCtrlTab}) {
    try {
      viewer.SetTabNavigation(navigation);
      ADD_FAILURE() << "accepted " << int{navigation};
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), "Not supported in editor");
    }
  }
  viewer.SetTabNavigation(dvtnNone);
  EXPECT_EQ(editor.TabNavigation(), dvtnNone);
}

// Two Shift+Right presses from 1 select 1..3. The plain Right then collapses the selection and
// moves on from the caret at 3 to 4.
TEST_F(EditorKeys, ShiftArrowsSelectAndAPlainArrowDropsTheSelection) {
  LoadAt("P0 0\"abcd\"", 0, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_tuple(0, 1, 0, 3));
  Key(Qt::Key_Right);
  EXPECT_FALSE(Data().SelectionExists(false, false));
  EXPECT_EQ(Caret(), std::make_pair(0, 4));
  EXPECT_EQ(Doc(), "P0 0\"abcd\"");
}

// Ctrl with Left or Right steps by words, through a style change inside a
// word, Unicode text and double-byte characters; with Shift it selects
// from the anchor a selection being made already has.
struct WordKeyCase {
  const char* name;
  const char* doc;
  std::pair<int, int32_t> from;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  std::pair<int, int32_t> caret;
  std::tuple<int, int32_t, int, int32_t> selection;  // the caret twice when none
};

void PrintTo(const WordKeyCase& c, std::ostream* os) { *os << c.name; }

class WordKeys : public EditorKeys, public testing::WithParamInterface<WordKeyCase> {};

// Word moves must only move the caret and the selection, never change the text.
TEST_P(WordKeys, MoveAndSelect) {
  const WordKeyCase& c = GetParam();
  LoadAt(c.doc, c.from.first, c.from.second);
  const std::string before = Doc();
  for (const auto& [key, mods] : c.keys) Key(key, mods);
  EXPECT_EQ(Caret(), c.caret);
  EXPECT_EQ(Selection(), c.selection);
  EXPECT_EQ(Doc(), before);
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Words run across item borders. In "ab cd" followed by "ef", Ctrl+Left from (1,3) lands at (0,4),
// the start of "cdef". In the paragraph-end case, Ctrl+Right from (0,2) stops at (1,3), the end of
// its own paragraph.
const WordKeyCase kWordKeys[] = {
    {"CtrlLeftCrossesAStyleChange", "P0 0\"ab cd\" 1\"ef\"", {1, 3}, {{Qt::Key_Left, kCtrl}}, {0, 4}, {0, 4, 0, 4}},
    {"CtrlLeftFromTheStyleChange", "P0 0\"ab cd\" 1\"ef\"", {1, 1}, {{Qt::Key_Left, kCtrl}}, {0, 4}, {0, 4, 0, 4}},
    {"CtrlLeftOverSpacesInTheItemBefore", "P0 0\"ab \" 1\"cd\"", {1, 2}, {{Qt::Key_Left, kCtrl}, {Qt::Key_Left, kCtrl}},
     {0, 1}, {0, 1, 0, 1}},
    {"CtrlRightCrossesAStyleChange", "P0 0\"ab\" 1\"cd ef\"", {0, 1}, {{Qt::Key_Right, kCtrl}}, {1, 4}, {1, 4, 1, 4}},
    {"CtrlRightStartsTheWordInItsOwnItem", "P0 0\"ab \" 1\"中d\" 0\" x\"", {0, 1},
     {{Qt::Key_Right, kCtrl}, {Qt::Key_Right, kCtrl}}, {2, 2}, {2, 2, 2, 2}},
    {"CtrlRightStopsAtTheParagraphEnd", "P0 0\"ab\" 1\"cd\" P0 0\"ef\"", {0, 2}, {{Qt::Key_Right, kCtrl}}, {1, 3},
     {1, 3, 1, 3}},
    {"CtrlShiftRightSelects", "P0 0\"ab cd ef\"", {0, 1}, {{Qt::Key_Right, kCtrlShift}}, {0, 4}, {0, 1, 0, 4}},
    {"CtrlShiftRightKeepsAShiftAnchor", "P0 0\"ab cd ef\"", {0, 1},
     {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, kCtrlShift}, {Qt::Key_Right, kCtrlShift}}, {0, 7},
     {0, 1, 0, 7}},
    {"CtrlShiftLeftSelectsBackAcrossAStyleChange", "P0 0\"ab cd\" 1\"ef\"", {1, 2},
     {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, kCtrlShift}}, {0, 4}, {0, 4, 1, 2}},
    {"CtrlShiftBackToTheAnchorSelectsNothing", "P0 0\"ab cd ef\"", {0, 4},
     {{Qt::Key_Right, kCtrlShift}, {Qt::Key_Left, kCtrlShift}}, {0, 4}, {0, 4, 0, 4}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WordKeys, testing::ValuesIn(kWordKeys),
                         [](const testing::TestParamInfo<WordKeyCase>& i) { return std::string(i.param.name); });

// Runs once with ApplyParaStyle and once with a style conversion. Shift+Right followed by Down
// leaves the caret in the second paragraph with no selection. Only that paragraph must change, to
// kIndentPara, which appears as P1 in the expected text.
TEST_F(EditorKeys, AfterAPlainArrowEndsASelectionParagraphChangesReachTheCaretsParagraph) {
  for (const bool convert : {false, true}) {
    SCOPED_TRACE(convert ? "conversion" : "style");
    LoadAt("P0 0\"ab\" P0 0\"cd\" P0 0\"ef\"", 0, 1);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down);
    ASSERT_EQ(Caret().first, 1);
    // The plain arrow dropped the selection: nothing is selected, not even
    // where the caret is.
    int s, e;
    int32_t so, eo;
    Data().GetSelectionBounds(s, so, e, eo, true);
    ASSERT_LT(s, 0);
    // The conversion handler maps any paragraph to kIndentPara, so both branches expect the same
    // document.
    editor->OnParaStyleConversion = [](void*, int32_t, int32_t, bool, int32_t& newParaNo) { newParaNo = kIndentPara; };
    int32_t current = -1;
    EXPECT_TRUE(UndoRedoRoundTrip(Data(), [&] {
      if (convert) editor->ApplyParaStyleConversion(0);
      else editor->ApplyParaStyle(kIndentPara);
      // Read inside the operation, right after the change and before the round trip undoes it.
      current = editor->CurParaStyleNo();
    }));
    EXPECT_EQ(Doc(), "P0 0\"ab\" P1 0\"cd\" P0 0\"ef\"");
    EXPECT_EQ(current, kIndentPara) << "the current style follows at once";
  }
}

TEST_F(EditorKeys, ArrowAtTheDocumentEdgeReportsTheDirection) {
  struct Case {
    int32_t offs;
    Qt::Key key;
    TDVGetOutDirection direction;
  };
  // Each case places the caret at an edge of the one-line "ab": offset 1 before the a or offset 3
  // after the b. One key pressed there must report exactly one direction.
  for (const Case& c : {Case{1, Qt::Key_Left, dvdLeft}, Case{3, Qt::Key_Right, dvdRight}, Case{1, Qt::Key_Up, dvdUp},
                        Case{3, Qt::Key_Down, dvdDown}}) {
    LoadAt("P0 0\"ab\"", 0, c.offs);
    std::vector<TDVGetOutDirection> got;
    editor->OnCaretGetOut = [&](TCustomDocView&, TDVGetOutDirection d) { got.push_back(d); };
    Key(c.key);
    EXPECT_EQ(got, std::vector<TDVGetOutDirection>{c.direction}) << c.key;
  }
}

// In right-to-left mode Left moves forward in the text, from offset 2 to 3.
TEST_F(EditorKeys, RightToLeftSwapsLeftAndRight) {
  editor->SetBiDiModeDV(dvbdRightToLeft);
  LoadAt("P0 0\"abc\"", 0, 2);
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), std::make_pair(0, 3));
}

// A typed key repaints only what it changed: the screen then shows what a
// full repaint draws, with the line unchanged in height, a line that wraps
// and so pushes the text below down, and the caret scrolled off the page.
TEST(EditorKeyRepaint, TheScreenMatchesAFullRepaint) {
  // Each case builds a fresh 300x200 editor. With 60 paragraphs, item 59 lies far below the view,
  // and the long run of w's makes its line wrap.
  struct Case {
    const char* name;
    int paragraphs;
    int itemNo;
    const char* typed;
  } cases[] = {
      {"same line", 3, 1, "w"},
      {"wrapping", 3, 1, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
      {"scrolling", 60, 59, "w"},
  };
  for (const Case& c : cases) {
    TDVStyle sheet;
    TDocViewEdit editor;
    editor.SetStyle(&sheet);
    editor.SetBounds(0, 0, 300, 200);
    editor.Show();
    TDVEditDVData& data = editor.EditData();
    for (int i = 0; i < c.paragraphs; ++i) data.AddNL("some words in paragraph " + std::to_string(i), 0, 0);
    editor.Format();
    data.SetCaretAtItem(c.itemNo, 4);
    editor.SetFocus();
    QApplication::processEvents();
    // Moving the caret to the start scrolls to the top, which puts the line about to be typed in
    // out of view.
    if (c.paragraphs > 10) data.SetCaretAtItem(0, 0);  // the caret's line out of view
    QApplication::processEvents();
    data.SetCaretAtItem(c.itemNo, 4, false);
    for (const char* ch = c.typed; *ch; ++ch) {
      // Only presses are sent, each carrying its character as the event's text.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QString(QChar(*ch)));
      QCoreApplication::sendEvent(editor.Widget(), &press);
    }
    QWidget* window = editor.Widget()->window();
    // The first grab shows what the typed keys painted. The second is taken after a forced full
    // repaint, and the two must match pixel for pixel.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    editor.Widget()->repaint();
    const QImage full = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(full.isNull()) << c.name;
    EXPECT_TRUE(shown == full) << c.name;
  }
}

// A change of input language (a keyboard layout change) with
// dvoAutoSwitchLang: an 8-bit current style gives way to a style of the new
// language's character set, made once and found again after; without the
// option, or in a Unicode style, the style stays.
TEST_F(EditorKeys, AnInputLanguageChangeSwitchesToTheLanguagesCharset) {
  const uint8_t charset = InputLocaleCharset();  // the language of this machine's input method
  // The style is given a charset other than the input language's, so a switch is observable:
  // GB2312 input makes kGbk ANSI.
  sheet.TextStyles()[kGbk].Charset = charset == GB2312_CHARSET ? ANSI_CHARSET : GB2312_CHARSET;
  LoadAt("P0 0\"ab\"", 0, 2);
  W()->show();
  QApplication::setActiveWindow(W());
  editor->SetFocus();
  ASSERT_TRUE(editor->Focused());
  // The layout change is sent to the application object, not to the widget.
  const auto change = [] {
    QEvent event(QEvent::KeyboardLayoutChange);
    QCoreApplication::sendEvent(QApplication::instance(), &event);
  };
  // The count is taken before the switch, because the new style must be appended at index styles.
  const int styles = sheet.TextStyles().Count();
  change();
  EXPECT_EQ(editor->CurTextStyleNo(), kGbk) << "the option is off";

  editor->EditorOptions |= dvoAutoSwitchLang;
  change();
  const int32_t switched = editor->CurTextStyleNo();
  ASSERT_EQ(switched, styles);
  EXPECT_EQ(sheet.TextStyles()[switched].Charset, charset);
  EXPECT_FALSE(sheet.TextStyles()[switched].Standard);
  EXPECT_EQ(sheet.TextStyles()[switched].FontName, sheet.TextStyles()[kGbk].FontName);
  // Back in the first style, the same change finds the copy.
  editor->SetCurTextStyleNo(kGbk);
  change();
  EXPECT_EQ(editor->CurTextStyleNo(), switched);
  // The second switch reuses the copy, so only one style has been added.
  EXPECT_EQ(sheet.TextStyles().Count(), styles + 1);
  // A Unicode style keeps its place.
  editor->SetCurTextStyleNo(kUni);
  change();
  EXPECT_EQ(editor->CurTextStyleNo(), kUni);
}

}  // namespace
}  // namespace quillet::test
