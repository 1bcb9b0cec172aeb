// The main form's insertion of a file or a picture, offscreen with the
// dialogs answered by the scripted runner: picture names and the insertion
// mark with tracking on and off, a file's text marked while tracking, the
// insertion inside a cell editor, cancelled commands and a file that fails
// to read.
#include "host/form/insert_marks.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../editing/table/table_test_util.h"
#include "commands/actions/file_actions.h"
#include "engine/model/picture_item.h"
#include "engine/stream/compressed_form.h"
#include "host/review/picture_marks.h"
#include "host/review/revision_tracking.h"
#include "host/review/reviewer_table.h"
#include "platform/core/code_page.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/recording_canvas.h"
#include "platform/ui/common_dialogs.h"

namespace quillet::test {
namespace {

using TAnswer = TScriptedCommonDialogs::TAnswer;

// The colour both Marks and the picture-mark check treat as the reviewer's: the first entry of the
// reviewer palette. The single reviewer these tests start tracking with is expected to get it.
constexpr TColor kU = TReviewerTable::kPalette[0];
const char* const kReviewer = "审阅人";
// The name a picture gets when it is inserted while tracking. Without tracking, the cases expect
// the plain picture name instead.
const char* const kInserted = "审阅人插入的图片";

// Builds an accepted answer for the scripted file dialog, carrying the chosen path and the filter
// entry the dialog reports.
TAnswer File(const std::string& path, int filterIndex) {
  TFileQuestion chosen;
  chosen.FileName = path;
  chosen.FilterIndex = filterIndex;
  return {true, chosen};
}
// Builds a refused answer that closes the file dialog with IDCANCEL, so the command gets no path.
TAnswer Cancel() { return {false, {}, IDCANCEL}; }

enum class Command { Picture, File };

// Runs the picture and file commands against the table-editing fixture's editor, with the scripted
// dialogs installed and a tracking object that can be switched on and off for each case.
class InsertMarks : public TableEditTest {
 protected:
  // The base SetUp must run first, because the sheet, the editor and the file action's target all
  // come from it, and the tracking object binds to the editor.
  void SetUp() override {
    TableEditTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // The picture file is 6 pixels wide; that is the width the insertion-mark test expects the
    // underline to span.
    TBitmap(6, 4).SaveToFile(Path("new.bmp"));
    // A file of a word and a picture, written from a document of the same sheet.
    TestEditor source;
    source.SetStyle(&sheet);
    // part.dvf holds the word "新" and an 8 x 6 picture, so an inserted file shows up in Marks as
    // "新" followed by a bracketed picture name.
    LoadDoc(source.Data(), R"(P0 0"新" pic:8x6)");
    ASSERT_TRUE(source.SaveDVF(Path("part.dvf"), false));
    // Drops the office converters from the file action's filter, so its filter list does not vary
    // with the converters installed on the machine.
    file->Filter.Exclude(ffiOfficeConverters);
    // Made here and not as a plain member, because it needs the editor that only exists after the
    // base SetUp.
    tracking = std::make_unique<TRevisionTracking>(*editor, reviewers, state);
    // Pins the time the tracking reads to one fixed string, so the runs do not depend on the wall
    // clock.
    tracking->Now = [] { return std::string("2026-12-11 10:00:00"); };
  }
  // Releases the tracking before the base TearDown, since the tracking holds a reference to the
  // editor that TearDown disposes of.
  void TearDown() override {
    tracking.reset();
    TableEditTest::TearDown();
  }

  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  // The tracking takes the reviewer name in the editor's ANSI form, so the UTF-8 constant is
  // converted first.
  void Track() { tracking->StartTrace(Utf8ToAnsi(kReviewer)); }
  void SetTracking(bool on) {
    if (on)
      Track();
    else
      tracking->StopTrace();
  }

  // Queues exactly one answer for the one file dialog the command opens, then runs the marked
  // insertion against the given target. The result is whether anything went in.
  bool Run(Command command, TCustomDocViewEdit& target) {
    if (command == Command::Picture) {
      dialogs.Answers = {File(Path("new.bmp"), 1)};
      return InsertPictureMarked(*picture, target);
    }
    dialogs.Answers = {File(Path("part.dvf"), 1)};
    return InsertFileMarked(*file, target);
  }

  // Each item of the document: text with "+" when underlined in the
  // reviewer's colour and "-" when struck out in it; a picture as its name
  // in brackets.
  std::string Marks(const TCustomDVData& data) const {
    // Items are joined with single spaces, so "ab" split around a new picture reads "a [NEW] b".
    std::string out;
    for (int i = 0; i < data.ItemCount(); ++i) {
      if (!out.empty()) out += ' ';
      const int32_t styleNo = data.GetItemStyle(i);
      // A picture's item text is its name, which is how the cases tell an old picture from the new
      // one.
      if (styleNo == dvsPicture) {
        out += "[" + AnsiToUtf8(data.GetItemTextR(i)) + "]";
        continue;
      }
      // Any other non-text item, such as a table, shows only as "?".
      if (styleNo < 0) {
        out += "?";
        continue;
      }
      out += AnsiToUtf8(data.GetItemTextR(i));
      const TFontInfo& font = sheet.TextStyles()[styleNo];
      // Both marks need the reviewer's colour, so plain underlined or struck text stays unmarked.
      // An item that carries both styles gets "+-".
      if (font.Color == kU && (font.Style & fsUnderline)) out += "+";
      if (font.Color == kU && (font.Style & fsStrikeOut)) out += "-";
    }
    return out;
  }

  QTemporaryDir dir;
  // Parent of the two actions: they are created with it as their Qt parent and are deleted along
  // with it. It is declared before them so that it exists when their initialisers run.
  QObject module;
  TdvActionInsertPicture* picture = new TdvActionInsertPicture(&module);
  TdvActionInsertFile* file = new TdvActionInsertFile(&module);
  TScriptedCommonDialogs dialogs;
  // Installs the scripted dialogs for the fixture's lifetime. It is declared after dialogs so that
  // the object it refers to is built first and outlives it.
  TScopedCommonDialogs scope{dialogs};
  TReviewerTable reviewers;
  TTrackingFormState state;
  std::unique_ptr<TRevisionTracking> tracking;
};

TEST_F(InsertMarks, PicturesAreNamedForTheReviewerOrPlainAndOnlyTheNewOne) {
  // The pictures already there keep their names wherever the caret is
  // beside them.
  const struct {
    const char* what;
    const char* doc;
    int itemNo;
    int32_t offs;
    const char* expected;  // NEW stands for the new picture's name
  } cases[] = {
      {"after a picture", R"(P0 pic:8x6)", 0, 1, "[pic] [NEW]"},
      {"an empty document", R"(P0 0"")", 0, 1, "[NEW]"},
      {"before a picture at the start", R"(P0 pic:8x6)", 0, 0, "[NEW] [pic]"},
      {"between two pictures", R"(P0 pic:8x6 pic:9x6)", 0, 1, "[pic] [NEW] [pic]"},
      {"inside text", R"(P0 0"ab" pic:8x6)", 0, 2, "a [NEW] b [pic]"},
      {"at a text's end before a picture", R"(P0 0"ab" pic:8x6)", 0, 3, "ab [NEW] [pic]"},
  };
  // Every case runs once untracked and once tracked; SetTracking starts or stops the trace before
  // each load.
  for (const bool tracked : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.what) + (tracked ? ", tracking" : "");
      SetTracking(tracked);
      Load(c.doc);
      // Offsets inside an item start at 1. In "ab", offset 2 falls between the letters, giving "a
      // [NEW] b", and offset 3 is after "b". For a picture, 0 is before it and 1 is after it.
      editor->SetSelectionBounds(c.itemNo, c.offs, c.itemNo, c.offs);
      // The undo list's size before the command, so the step the command adds can be counted.
      const int groups = Data().UndoList->Count();
      EXPECT_TRUE(Run(Command::Picture, *editor)) << what;
      std::string expected = c.expected;
      // Swaps the NEW placeholder for the expected name: the reviewer's picture name when tracked,
      // the plain one when not.
      expected.replace(expected.find("NEW"), 3, tracked ? kInserted : "图片");
      EXPECT_EQ(Marks(Data()), expected) << what;
      // The insertion and the name are one step.
      EXPECT_EQ(Data().UndoList->Count(), groups + 1) << what;
      // A single undo has to give back the loaded document exactly, which also shows that nothing
      // outside the one group was touched.
      editor->Undo();
      EXPECT_EQ(Doc(), c.doc) << what;
    }
  }
}

TEST_F(InsertMarks, APictureInsertedWhileTrackingGetsTheInsertionMark) {
  for (const bool tracked : {false, true}) {
    SetTracking(tracked);
    Load(R"(P0 0"ab")");
    // Offset 3 puts the caret after "ab", so the picture goes in at the end of the text.
    editor->SetSelectionBounds(0, 3, 0, 3);
    ASSERT_TRUE(Run(Command::Picture, *editor));
    // The recording canvas keeps every drawing call, so the painted marks can be counted and
    // measured.
    TRecordingCanvas canvas;
    PaintPictureMarks(*editor, reviewers, canvas);
    const std::vector<TCanvasRecord> lines = canvas.OfKind(TCanvasOp::Line);
    if (!tracked) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // One line under the picture, in the reviewer's colour.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, kU);
    // Both ends of the line share a Y, so it is horizontal. Its length of 6 matches the 6-pixel
    // bitmap written in SetUp.
    EXPECT_EQ(lines[0].Points[0].Y, lines[0].Points[1].Y);
    EXPECT_EQ(lines[0].Points[1].X - lines[0].Points[0].X, 6);
  }
}

TEST_F(InsertMarks, AFileInsertedWhileTrackingIsMarkedAndTheCaretEndsAfterIt) {
  const struct {
    const char* what;
    bool tracked;
    const char* doc;
    int startNo;
    int32_t startOffs, endOffs;
    const char* expected;
  } cases[] = {
      {"tracking", true, R"(P0 0"abcd")", 0, 3, 3, "ab 新+ [审阅人插入的图片] cd"},
      {"tracking at the start", true, R"(P0 0"abcd")", 0, 1, 1, "新+ [审阅人插入的图片] abcd"},
      {"tracking at the end", true, R"(P0 0"abcd")", 0, 5, 5, "abcd 新+ [审阅人插入的图片]"},
      {"tracking after a picture", true, R"(P0 pic:8x6 0"z")", 0, 1, 1, "[pic] 新+ [审阅人插入的图片] z"},
      // The selection stays as the reviewer's deletion; only what went in
      // after it is the insertion.
      {"tracking over a selection", true, R"(P0 0"abcd")", 0, 2, 4, "a bc- 新+ [审阅人插入的图片] d"},
      {"not tracking", false, R"(P0 0"abcd")", 0, 3, 3, "ab新 [图片] cd"},
      {"not tracking over a selection", false, R"(P0 0"abcd")", 0, 2, 4, "a新 [图片] d"},
  };
  for (const auto& c : cases) {
    SetTracking(c.tracked);
    Load(c.doc);
    // Start and end lie in the same item, so a case is either a caret or a selection inside item
    // 0.
    editor->SetSelectionBounds(c.startNo, c.startOffs, c.startNo, c.endOffs);
    const int groups = Data().UndoList->Count();
    EXPECT_TRUE(Run(Command::File, *editor)) << c.what;
    EXPECT_EQ(Marks(Data()), c.expected) << c.what;
    // The selection made beforehand no longer exists after the insertion.
    EXPECT_FALSE(Data().SelectionExists(false, false)) << c.what;
    // The caret after the inserted picture, the file's last item.
    const int pictureNo = [&] {
      for (int i = Data().ItemCount() - 1; i >= 0; --i)
        if (Data().GetItemStyle(i) == dvsPicture) return i;
      return -1;
    }();
    EXPECT_EQ(editor->GetCurItemNo(), pictureNo) << c.what;
    // Offset 1 in a picture item is the position after it.
    EXPECT_EQ(editor->GetOffsetInCurItem(), 1) << c.what;
    // The deletion of the selection, the insertion and its marks make up a single undo group.
    EXPECT_EQ(Data().UndoList->Count(), groups + 1) << c.what;
    editor->Undo();
    EXPECT_EQ(Doc(), c.doc) << c.what;
  }
}

TEST_F(InsertMarks, InsertionGoesIntoTheOpenCellEditor) {
  // Tracking is started once and stays on for both commands.
  Track();
  for (const Command command : {Command::Picture, Command::File}) {
    // Each pass builds a fresh 2 x 2 table in the editor, so the picture pass does not affect the
    // file pass.
    TDVTableItemInfo& table = PlaceInEditor(MakeTable(2, 2));
    // Opens a cell editor on row 1, column 1, with the caret at its end.
    table.CreateInplace(table.GetMyItemNo(), 1, 1, TInplaceCaret::AtEnd, TOnCellEditing::Skip);
    TCustomDocViewEdit* cell = editor->InplaceTarget();
    ASSERT_NE(cell, nullptr);
    // The command is given the outer editor, yet the cell editor's document is where the insertion
    // has to show.
    EXPECT_TRUE(Run(command, *editor));
    const std::string cellMarks = Marks(cell->EditData());
    EXPECT_NE(cellMarks.find(std::string("[") + kInserted + "]"), std::string::npos) << cellMarks;
    if (command == Command::File) {
      EXPECT_NE(cellMarks.find("新+"), std::string::npos) << cellMarks;
    }
    // The editor's own document holds the table alone.
    EXPECT_EQ(Data().ItemCount(), 1);
    EXPECT_EQ(Data().GetItemStyle(0), dvsTable);
  }
}

TEST_F(InsertMarks, ACancelledCommandChangesNothing) {
  const struct {
    const char* what;
    Command command;
    int32_t startOffs;  // in the text after the picture
    int32_t endOffs;
  } cases[] = {
      {"picture, caret after a picture", Command::Picture, 1, 1},
      {"file, caret after a picture", Command::File, 1, 1},
      {"picture, a selection", Command::Picture, 1, 3},
      {"file, a selection", Command::File, 1, 3},
  };
  Track();
  for (const auto& c : cases) {
    // Item 1 is "ab" after the picture, which is why the cases' offsets refer to item 1.
    Load(R"(P0 pic:8x6 0"ab")");
    // A full undo list loses nothing to a command that did nothing.
    editor->SetUndoLimit(1);
    // Offset 3 is the end of "ab".
    editor->SetSelectionBounds(1, 3, 1, 3);
    editor->InsertText("z");
    const TDVUndoInfos* kept = Data().UndoList->Top();
    ASSERT_NE(kept, nullptr);
    editor->SetSelectionBounds(1, c.startOffs, 1, c.endOffs);
    // The saved bytes of the whole document, compared again after the cancelled command.
    const std::string before = DvfBytes(Data());
    const std::string marks = Marks(Data());
    // The single answer cancels the file dialog the command opens.
    dialogs.Answers = {Cancel()};
    const bool inserted = c.command == Command::Picture ? InsertPictureMarked(*picture, *editor)
                                                        : InsertFileMarked(*file, *editor);
    EXPECT_FALSE(inserted) << c.what;
    EXPECT_EQ(DvfBytes(Data()), before) << c.what;
    EXPECT_EQ(Marks(Data()), marks) << c.what;
    EXPECT_EQ(Data().UndoList->Count(), 1) << c.what;
    EXPECT_EQ(Data().UndoList->Top(), kept) << c.what;
    int startNo, endNo;
    int32_t startOffs, endOffs;
    Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    EXPECT_EQ(std::vector<int>({startNo, startOffs, endNo, endOffs}), std::vector<int>({1, c.startOffs, 1, c.endOffs}))
        << c.what;
    // Puts the undo limit back to -1 before the next case loads.
    editor->SetUndoLimit(-1);
  }
}

TEST_F(InsertMarks, ARefusedInsertionMarksNothing) {
  Track();
  // Text in the protected style may no longer be deleted, which is what the second case relies on.
  sheet.TextStyles()[kProtected].Protection |= dvprDeleteProtect;
  const struct {
    const char* what;
    const char* doc;
    bool readOnly;
  } cases[] = {
      {"a read-only editor", R"(P0 pic:8x6 0"ab")", true},
      {"a selection that may not be deleted", R"(P0 pic:8x6 2"ab")", false},
  };
  for (const auto& c : cases) {
    for (const Command command : {Command::Picture, Command::File}) {
      Load(c.doc);
      // Selects "ab" (offsets 1 to 3 of item 1), so inserting would first have to delete it.
      editor->SetSelectionBounds(1, 1, 1, 3);
      editor->ReadOnly = c.readOnly;
      const std::string before = DvfBytes(Data());
      const int groups = Data().UndoList->Count();
      EXPECT_FALSE(Run(command, *editor)) << c.what;
      EXPECT_EQ(DvfBytes(Data()), before) << c.what;
      EXPECT_EQ(Data().UndoList->Count(), groups) << c.what;
      // The refused command leaves the selection in place.
      EXPECT_TRUE(Data().SelectionExists(false, false)) << c.what;
      // Switched back so that the next load starts from a writable editor.
      editor->ReadOnly = false;
    }
  }
}

TEST_F(InsertMarks, AFileThatFailsToReadMarksNothing) {
  // The failed read takes back the selection's deletion with it, so what
  // was selected stays as it was, unmarked.
  TMemoryStream bad;
  // Text that is not a readable document, compressed the way the format stores it, so the reader
  // has to fail on content rather than on the compression.
  bad.WriteString("0 1 2 3 garbage\r\n-8 1 x\r\n");
  CompressDVF(bad, TCompressionLevel::clDefault);
  bad.SaveToFile(Path("bad.dvf"));
  for (const bool tracked : {false, true}) {
    // Three positions in "abcd": a caret between "b" and "c", the selection "bc", and the
    // selection "cd".
    for (const auto& [startOffs, endOffs] : {std::pair{3, 3}, std::pair{2, 4}, std::pair{3, 5}}) {
      const std::string what = std::string(tracked ? "tracking" : "not tracking") + ", " +
                               std::to_string(startOffs) + " to " + std::to_string(endOffs);
      SetTracking(tracked);
      Load(R"(P0 0"abcd" P0 0"ef")");
      editor->SetSelectionBounds(0, startOffs, 0, endOffs);
      const std::string before = DvfBytes(Data());
      const int groups = Data().UndoList->Count();
      dialogs.Answers = {File(Path("bad.dvf"), 1)};
      EXPECT_FALSE(InsertFileMarked(*file, *editor)) << what;
      EXPECT_EQ(DvfBytes(Data()), before) << what;
      // No "+" or "-" anywhere, so the deletion of the selection was taken back along with the
      // failed read.
      EXPECT_EQ(Marks(Data()), "abcd ef") << what;
      EXPECT_EQ(Data().UndoList->Count(), groups) << what;
    }
  }
}

}  // namespace
}  // namespace quillet::test
