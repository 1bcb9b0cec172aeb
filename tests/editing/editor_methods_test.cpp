// The editor's public editing methods on a real editor: each is one undo
// group that Undo takes back whole, and a read-only editor refuses every
// one of them without touching a byte of the document.
#include <QTemporaryDir>

#include "caret_test_util.h"
#include "engine/model/picture_item.h"
#include "engine/stream/compressed_form.h"
#include "engine/stream/document_fault.h"

namespace quillet::test {
namespace {

using namespace std::string_literals;

class EditorMethods : public CaretTest {
 public:
  using CaretTest::Data;
  using CaretTest::NewItem;
  // The folder is made when the fixture is constructed, so checking it here stops every test
  // before any file is written into a folder that could not be created.
  void SetUp() override {
    CaretTest::SetUp();
    ASSERT_TRUE(folder.isValid());
  }
  // A file in the test's folder holding bytes.
  std::string File(const char* name, const std::string& bytes) {
    // The path is inside the test's folder, and fmCreate creates or truncates the file, so a
    // second call with the same name leaves only the newest bytes.
    const std::string path = folder.filePath(name).toStdString();
    TFileStream file(path, fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return path;
  }
  // The compressed form of a document of the notation.
  std::string CompressedFile(const char* name, const std::string& notation) {
    // A second editor builds the source document, so this editor's document and undo lists stay
    // untouched. Because it uses the same style sheet, style numbers in the notation mean the same
    // in both editors.
    TestEditor other;
    other.SetStyle(&sheet);
    LoadDoc(other.Data(), notation);
    TMemoryStream stream;
    // A failed save is reported but does not stop the test. CompressDVF then works on the stream
    // itself, since the stream's contents are what is written to the file.
    EXPECT_TRUE(other.Data().SaveDVFToStream(stream, false, clNone, nullptr, nullptr));
    CompressDVF(stream, TCompressionLevel::clDefault);
    return File(name, stream.AsString());
  }
  // The tag carries value in its Int field, so a setter's stored tag shows up as "@value" in the
  // notation.
  TDVTag Tag(int32_t value) {
    TDVTag tag;
    tag.Int = value;
    return tag;
  }
  QTemporaryDir folder;
};

// Each case gives a document in the test notation, the range to select first, the editing call,
// and the notation expected right after that call.
struct MethodCase {
  const char* name;
  const char* doc;
  // The tuple is start item, start offset, end item, end offset. LoadAt places the caret at the
  // start pair, so equal ends mean no range is selected.
  std::tuple<int, int32_t, int, int32_t> selection;  // the caret when both ends are equal
  std::function<void(EditorMethods&, TCustomDocViewEdit&)> call;
  const char* expected;
};

// gtest prints a failing parameter with PrintTo. Printing only the name keeps failure messages
// readable instead of dumping the struct's bytes.
void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

class Method : public EditorMethods, public testing::WithParamInterface<MethodCase> {};

TEST_P(Method, IsOneUndoGroup) {
  const MethodCase& c = GetParam();
  const auto [s, so, e, eo] = c.selection;
  LoadAt(c.doc, s, so);
  // A range is set only when the two ends differ. With {0,2,0,2}, "ab" keeps its caret between "a"
  // and "b", because offset 1 is before the first character.
  if (s != e || so != eo) Data().SetSelectionBounds(s, so, e, eo);
  EXPECT_TRUE(UndoRedoRoundTrip(Data(), [&] {
    c.call(*this, *editor);
    EXPECT_EQ(Doc(), c.expected);
    // A count of exactly one means the method recorded a single group. This holds even when the
    // method deletes a selection and splits a paragraph, as the first case does.
    EXPECT_EQ(Data().UndoList->Count(), 1);
  }));
  // No beep means the editor did not refuse the call, and Modified shows that the change reached
  // the document.
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(editor->Modified);
}

// Worked example for the first case: "abcd" with offsets 2 to 4 selects "bc". Inserting "x\r\ny"
// replaces it and breaks the paragraph, giving "ax" and "yd". InsertStringTag makes its own item
// because the tag differs from the neighbours' tags, while text in an existing style joins the
// current item.
const MethodCase kMethods[] = {
    {"InsertTextReplacesTheSelection", "P0 0\"abcd\"", {0, 2, 0, 4},
     [](EditorMethods&, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertText("x\r\ny")); }, "P0 0\"ax\" P0 0\"yd\""},
    {"InsertTextWInTheCodePageStyle", "P0 0\"ab\"", {0, 2, 0, 2},
     [](EditorMethods&, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertTextW(u"中文")); }, "P0 0\"a中文b\""},
    {"InsertTextW_Bytes", "P0 1\"ab\"", {0, 2, 0, 2},
     [](EditorMethods&, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertTextW_(ItemText("😀", true))); },
     "P0 1\"a😀b\""},
    {"InsertStringTagKeepsItsTag", "P0 0\"ab\"", {0, 2, 0, 2},
     [](EditorMethods& t, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertStringTag("x", t.Tag(7))); },
     "P0 0\"a\" @7 0\"x\" 0\"b\""},
    {"InsertPicture", "P0 0\"ab\"", {0, 2, 0, 2},
     [](EditorMethods&, TCustomDocViewEdit& ed) {
       // The bitmap is handed over as a unique_ptr, and its 6x4 size is what the notation shows
       // for the new picture.
       EXPECT_TRUE(ed.InsertPicture("p", std::make_unique<TBitmap>(6, 4), dvvaBaseline));
     },
     "P0 0\"a\" pic:6x4 0\"b\""},
    {"InsertBreakOverTheSelection", "P0 0\"abc\"", {0, 2, 0, 3},
     [](EditorMethods&, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertBreak(2, dvbsLine, clRed)); },
     "P0 0\"a\" P0 brk P0 0\"c\""},
    {"InsertDVFFromFileEd", "P0 0\"ab\"", {0, 2, 0, 2},
     [](EditorMethods& t, TCustomDocViewEdit& ed) {
       // The compressed file is built inside the call by a separate editor, so building it adds
       // nothing to this editor's undo list and the count of one still holds.
       EXPECT_TRUE(ed.InsertDVFFromFileEd(t.CompressedFile("doc.dvz", "P0 0\"xy\"")));
     },
     "P0 0\"axyb\""},
    {"InsertTextFromFile", "P0 0\"ab\"", {0, 2, 0, 2},
     [](EditorMethods& t, TCustomDocViewEdit& ed) { EXPECT_TRUE(ed.InsertTextFromFile(t.File("t.txt", "x\ny"))); },
     "P0 0\"ax\" P0 0\"yb\""},
    {"RemoveCurrentPageBreak", "P0 0\"a\" P0 ^ 0\"b\"", {1, 1, 1, 1},
     [](EditorMethods&, TCustomDocViewEdit& ed) { ed.RemoveCurrentPageBreak(); }, "P0 0\"a\" P0 0\"b\""},
    {"ApplyParaStyle", "P0 0\"a\" P0 0\"b\" P0 0\"c\"", {0, 1, 1, 2},
     [](EditorMethods&, TCustomDocViewEdit& ed) { ed.ApplyParaStyle(kIndentPara); },
     "P1 0\"a\" P1 0\"b\" P0 0\"c\""},
    {"SetPictureInfoEdResizes", "P0 0\"a\" pic:10x10", {0, 1, 0, 1},
     [](EditorMethods& t, TCustomDocViewEdit& ed) {
       // Item 1 is the picture. Replacing it with a 30x20 bitmap and tag 3 changes its size and
       // adds "@3", while the name and vertical alignment do not appear in the notation.
       ed.SetPictureInfoEd(1, "n", std::make_unique<TBitmap>(30, 20), dvvaMiddle, t.Tag(3));
     },
     "P0 0\"a\" @3 pic:30x20"},
    {"SetBreakInfoEd", "P0 brk", {0, 0, 0, 0},
     [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.SetBreakInfoEd(0, 3, dvbs3d, clBlue, t.Tag(2)); },
     "P0 @2 brk"},
    {"SetItemTagEd", "P0 0\"ab\"", {0, 1, 0, 1},
     [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.SetItemTagEd(0, t.Tag(9)); }, "P0 @9 0\"ab\""},
    {"ConvertToHotPicture", "P0 0\"a\" pic:10x10", {0, 1, 0, 1},
     [](EditorMethods& t, TCustomDocViewEdit& ed) {
       // The notation is the same before and after, so the conversion is checked through the
       // item's style number and its runtime class instead.
       ed.ConvertToHotPicture(1);
       EXPECT_EQ(t.Data().GetItemStyle(1), dvsHotPicture);
       EXPECT_NE(dynamic_cast<TDVHotGraphicItemInfo*>(t.Data().GetItem(1)), nullptr);
     },
     "P0 0\"a\" pic:10x10"},
};

// Each case's name becomes the test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Method, testing::ValuesIn(kMethods),
                         [](const testing::TestParamInfo<MethodCase>& i) { return std::string(i.param.name); });

// A setter given an item of the wrong kind throws EDocViewError before recording anything. Item 0
// is text rather than a picture, and item 1 is a picture rather than a break.
TEST_F(EditorMethods, SettersCheckTheItemsKind) {
  LoadAt("P0 0\"ab\" pic:10x10", 0, 1);
  EXPECT_THROW(editor->SetPictureInfoEd(0, "n", nullptr, dvvaBaseline, {}), EDocViewError);
  EXPECT_THROW(editor->SetBreakInfoEd(1, 1, dvbsLine, clNone, {}), EDocViewError);
  EXPECT_EQ(Data().UndoList->Count(), 0);
  // The same tag again is no change at all.
  editor->SetItemTagEd(0, {});
  EXPECT_EQ(Data().UndoList->Count(), 0);
  EXPECT_FALSE(editor->Modified);
}

// Two failures are checked: unreadable bytes raise EDocumentReadError and a missing path raises
// EStreamError. After both, the selected "bc" must still be there, so the selection must not be
// deleted before the file is read successfully.
TEST_F(EditorMethods, CorruptCompressedFileRaisesAndChangesNothing) {
  LoadAt("P0 0\"abcd\"", 0, 2);
  Data().SetSelectionBounds(0, 2, 0, 4);
  const std::string before = DvfBytes(Data());
  // The s suffix makes a std::string that keeps the embedded zero bytes, whereas a plain char
  // pointer would end at the first one.
  std::string bytes = "\x10\0\0\0garbage"s;
  EXPECT_THROW(editor->InsertDVFFromFileEd(File("bad.dvz", bytes)), EDocumentReadError);
  EXPECT_THROW(editor->InsertDVFFromFileEd(folder.filePath("missing").toStdString()), EStreamError);
  EXPECT_EQ(DvfBytes(Data()), before);
  EXPECT_EQ(Selection(), std::make_tuple(0, 2, 0, 4));
  EXPECT_EQ(Data().UndoList->Count(), 0);
}

// Unicode text stays in a style whose code page holds it; what the code
// page lacks goes in the style's Unicode twin, whatever the sheet's
// default Unicode style is.
TEST_F(EditorMethods, UnicodeTextTakesAStyleThatHoldsIt) {
  // With no default Unicode style, any style change for the inserted text has to come from the
  // current style alone.
  sheet.DefUnicodeStyle = -1;
  LoadAt("P0 0\"ab\"", 0, 2);
  ASSERT_TRUE(editor->InsertTextW(u"中"));
  EXPECT_EQ(Doc(), "P0 0\"a中b\"");
  // "中" fits kGbk, so it joins the existing item and the caret style stays kGbk.
  EXPECT_EQ(editor->CurTextStyleNo(), kGbk);
  ASSERT_TRUE(editor->InsertTextW_(ItemText("😀", true)));
  // The emoji does not fit kGbk, so the item splits into "a中", a new kUni item and "b", and the
  // caret style moves to kUni.
  EXPECT_EQ(Doc(), "P0 0\"a中\" 1\"😀\" 0\"b\"");
  EXPECT_EQ(editor->CurTextStyleNo(), kUni);
}

// UndoAction and RedoAction report the type of the top entry of each list, or dvutNone when that
// list is empty. Undo moves the insertion to the redo list, and ClearUndo empties both lists.
TEST_F(EditorMethods, UndoNamesAndActionsFollowTheLists) {
  LoadAt("P0 0\"ab\"", 0, 2);
  editor->InsertText("x");
  EXPECT_EQ(editor->UndoAction(), dvutInsert);
  EXPECT_EQ(editor->RedoAction(), dvutNone);
  editor->Undo();
  EXPECT_EQ(editor->RedoAction(), dvutInsert);
  editor->ClearUndo();
  EXPECT_EQ(editor->UndoAction(), dvutNone);
  EXPECT_EQ(editor->RedoAction(), dvutNone);
}

// With dvseoMatchCase the search skips "Ab" at offsets 1 to 3 and selects "ab" at 4 to 6.
// Searching down again from there finds nothing, returns false, and is checked only through that
// result.
TEST_F(EditorMethods, SearchSelectsWhatItFinds) {
  LoadAt("P0 0\"Ab ab\"", 0, 1);
  ASSERT_TRUE(editor->SearchText("ab", dvseoDown | dvseoMatchCase));
  EXPECT_EQ(Selection(), std::make_tuple(0, 4, 0, 6));
  EXPECT_FALSE(editor->SearchText("ab", dvseoDown | dvseoMatchCase));
}

// Every public method of a read-only editor: the bytes stay, each refusal
// beeps.
TEST_F(EditorMethods, ReadOnlyChangesNoByte) {
  struct Call {
    const char* name;
    std::function<void(EditorMethods&, TCustomDocViewEdit&)> call;
  };
  // Item numbers refer to the document loaded below: 0 is "abc", 1 is "d", 2 is the picture, and 3
  // is the break in the paragraph marked with ^. The arguments are otherwise valid, so any refusal
  // comes from the read-only state alone.
  const Call calls[] = {
      {"InsertItem", [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.InsertItem("", t.NewItem("pic")); }},
      {"InsertBreak", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertBreak(1, dvbsLine, clNone); }},
      {"InsertPicture",
       [](EditorMethods&, TCustomDocViewEdit& ed) {
         ed.InsertPicture("", std::make_unique<TBitmap>(3, 3), dvvaBaseline);
       }},
      {"InsertStringTag", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertStringTag("x", {}); }},
      {"InsertText", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertText("x"); }},
      {"InsertTextW", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertTextW(u"x"); }},
      {"InsertTextW_", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertTextW_(ItemText("x", true)); }},
      {"InsertTextFromFile",
       [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.InsertTextFromFile(t.File("a.txt", "x")); }},
      {"InsertTextFromFileW",
       [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.InsertTextFromFileW(t.File("w.txt", ItemText("x", true))); }},
      {"InsertDVFFromStreamEd",
       [](EditorMethods&, TCustomDocViewEdit& ed) {
         // An empty stream is enough here, because a read-only editor must refuse the call before
         // reading anything.
         TMemoryStream empty;
         ed.InsertDVFFromStreamEd(empty);
       }},
      {"InsertDVFFromFileEd",
       [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.InsertDVFFromFileEd(t.CompressedFile("d.dvz", "P0 0\"x\"")); }},
      {"InsertRTFFromStreamEd",
       [](EditorMethods&, TCustomDocViewEdit& ed) {
         TMemoryStream rtf;
         // 9 is the length of "{\rtf1 x}". The position is rewound so that a reader would start at
         // the first byte.
         rtf.WriteBuffer("{\\rtf1 x}", 9);
         rtf.SetPosition(0);
         ed.InsertRTFFromStreamEd(rtf);
       }},
      {"InsertPageBreak", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.InsertPageBreak(); }},
      {"RemoveCurrentPageBreak", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.RemoveCurrentPageBreak(); }},
      {"DeleteSelection", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.DeleteSelection(); }},
      {"CutDef", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.CutDef(); }},
      {"ApplyStyleConversion", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.ApplyStyleConversion(1); }},
      {"ApplyParaStyleConversion", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.ApplyParaStyleConversion(1); }},
      {"ApplyParaStyle", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.ApplyParaStyle(kIndentPara); }},
      {"SetBreakInfoEd", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.SetBreakInfoEd(3, 4, dvbs3d, clRed, {}); }},
      {"SetPictureInfoEd",
       [](EditorMethods&, TCustomDocViewEdit& ed) {
         ed.SetPictureInfoEd(2, "n", std::make_unique<TBitmap>(5, 5), dvvaMiddle, {});
       }},
      {"SetItemExtraIntPropertyEd",
       [](EditorMethods&, TCustomDocViewEdit& ed) { ed.SetItemExtraIntPropertyEd(2, dvepImageWidth, 40, true); }},
      {"SetItemTagEd",
       [](EditorMethods& t, TCustomDocViewEdit& ed) { ed.SetItemTagEd(0, t.Tag(5)); }},
      {"ConvertToHotPicture", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.ConvertToHotPicture(2); }},
      {"Undo", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.Undo(); }},
      {"Redo", [](EditorMethods&, TCustomDocViewEdit& ed) { ed.Redo(); }},
  };
  sheet.DefUnicodeStyle = kUni;
  // The handlers map kGbk to kUni and leave other styles as they are, so both conversions would
  // change "abc" if they ran. The paragraph handler reuses the same function object.
  editor->OnStyleConversion = [](void*, int32_t styleNo, int32_t, bool, int32_t& newStyleNo) {
    newStyleNo = styleNo == kGbk ? kUni : styleNo;
  };
  editor->OnParaStyleConversion = editor->OnStyleConversion;
  // Each method gets a freshly loaded document, so a method that does change something cannot hide
  // the result of a later one.
  for (const Call& c : calls) {
    LoadAt("P0 0\"abc\" 0\"d\" pic:10x10 P0 ^ brk", 0, 2);
    // Two separate insertions and one Undo leave "q" on the undo list and "r" on the redo list, so
    // Undo and Redo both have work they must refuse.
    ASSERT_TRUE(editor->InsertText("q"));  // something for Undo
    ASSERT_TRUE(editor->InsertText("r"));
    editor->Undo();                        // and for Redo
    // The range covers "bc" of item 0 and "d" of item 1, so DeleteSelection and CutDef have
    // non-empty text to remove.
    Data().SetSelectionBounds(0, 1, 1, 2);
    editor->SetReadOnly(true);
    const std::string before = DvfBytes(Data());
    const int undoCount = Data().UndoList->Count(), redoCount = Data().RedoList->Count();
    // The beep counter and Modified are reset after the setup edits, so only the call under test
    // is measured.
    beeps = 0;
    editor->Modified = false;
    c.call(*this, *editor);
    EXPECT_EQ(DvfBytes(Data()), before) << c.name;
    EXPECT_EQ(Data().UndoList->Count(), undoCount) << c.name;
    EXPECT_EQ(Data().RedoList->Count(), redoCount) << c.name;
    EXPECT_GE(beeps, 1) << c.name;
    EXPECT_FALSE(editor->Modified) << c.name;
    // Read-only is switched off again before the next LoadAt and the setup edits that must
    // succeed.
    editor->SetReadOnly(false);
  }
}

}  // namespace
}  // namespace quillet::test
