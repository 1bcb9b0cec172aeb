/*
 * Saves a table item, or a run of its rows, as a binary property stream and builds a table back
 * from one. The stream holds a signature, then a TDVTableSW component with the stored table
 * properties, the cell list "C" and, when needed, one vertical alignment per row. Writing lists
 * only the cells that own their positions, with their spans and their own document streams.
 * Reading rebuilds the grid from that list, filling positions that spans cover with empty slots,
 * and checks every count, span and list end. TReadNest gives all loads on a thread one nesting
 * depth and one grid-position allowance, which LoadTableComponent sets up before TTableReader
 * runs.
 */
#include "editing/table/table_stream.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editing/table/table_item.h"
#include "engine/style/style_stream_props.h"
#include "platform/core/property_stream.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// The reader compares class and property names against these same constants, so streams already
// written keep loading only while the names stay as they are.
constexpr std::string_view kComponentClass = "TDVTableSW", kCellClass = "TD";
constexpr std::string_view kCellsProp = "C", kRowVAlignProp = "RowVAlign", kDataProp = "Data";
constexpr const char* kWrongEndOfCells = "Wrong end of cells list";

// Lengths a stored table may give. With the row and column caps, the
// layout's sums of them (padding times rows, spacing times columns) stay
// far inside 32 bits.
constexpr int32_t kMaxSpacing = 1000;    // border widths, spacings, padding, rules
// A negative best width is a percentage, so widths may go down to -100 (the whole width) while
// heights stop at 0.
constexpr int32_t kMaxBestSize = 32767;  // wished widths and heights in pixels
constexpr int32_t kMinPercent = -100;

// Grid positions that the outermost table record may make, its nested
// tables included: a few thousand, and more by its size. A merged cell
// covers many positions with a few bytes (a whole table merged into one
// cell must still load), but a small hostile record must not make a huge
// grid.
constexpr int64_t kPositionsPerByte = 64, kPositionsFree = 4096;

constexpr std::string_view kOptionNames[] = {"dvtoEditing",
                                             "dvtoRowSizing",
                                             "dvtoColSizing",
                                             "dvtoRowSelect",
                                             "dvtoColSelect",
                                             "dvtoRTFSaveCellPixelBestWidth",
                                             "dvtoHideGridLines",
                                             "dvtoOverlappingCorners",
                                             "dvtoCellBelowBorders"};
constexpr std::string_view kPrintOptionNames[] = {"dvtoHalftoneBorders", "dvtoRowsSplit", "dvtoWhiteBackground"};
constexpr std::string_view kBorderStyleNames[] = {"dvtbRaised", "dvtbLowered", "dvtbColor", "dvtbRaisedColor",
                                                  "dvtbLoweredColor"};
constexpr std::string_view kVAlignNames[] = {"dvcTop", "dvcMiddle", "dvcBottom", "dvcVDefault"};

// Lengths are brought into their range when read: the item's setters take
// larger values than a reader can let through to the layout, and a table
// written with one must still load.
template <class T, class Get>
TStoredProp<T> SpacingProp(std::string_view name, Get get, int32_t def) {
  // A stored value outside 0 to kMaxSpacing is brought to the nearest end rather than rejected: a
  // border width of 5000 loads as 1000.
  return ClampedIntProp<T>(name, get, def, 0, kMaxSpacing);
}

// Spacings may be -1: glued cells, whose borders overlap, and a frame
// glued to them, as the insert-table command makes them.
template <class T, class Get>
TStoredProp<T> GluedSpacingProp(std::string_view name, Get get, int32_t def) {
  // The same clamping as SpacingProp, except that the lower end is -1, so glued spacings load
  // unchanged.
  return ClampedIntProp<T>(name, get, def, -1, kMaxSpacing);
}

// Best sizes default to 0, which the RTF writer treats as automatic; lo is kMinPercent for widths
// and 0 for heights.
template <class T, class Get>
TStoredProp<T> BestSizeProp(std::string_view name, Get get, int32_t lo) {
  return ClampedIntProp<T>(name, get, 0, lo, kMaxBestSize);
}

// Built once, on first use, and shared by writing and reading, so names, defaults and ranges can't
// drift apart between the two; each entry pairs a stored name with an accessor and a default.
const TStoredProps<TDVTableItemInfo>& TableProps() {
  using T = TDVTableItemInfo;
  static const TStoredProps<T> props = {
      SetProp<T>(
          "T.Options", [](auto& t) -> auto& { return t.Options; }, DVTableDefaultOptions, kOptionNames),
      SetProp<T>(
          "T.PrintOptions", [](auto& t) -> auto& { return t.PrintOptions; }, DVTableDefaultPrintOptions,
          kPrintOptionNames),
      BestSizeProp<T>(
          "T.BestWidth", [](auto& t) -> auto& { return t.BestWidth; }, kMinPercent),
      ColorProp<T>(
          "T.Color", [](auto& t) -> auto& { return t.Color; }, clWindow),
      StringProp<T>(
          "T.TextRowSeparator", [](auto& t) -> auto& { return t.TextRowSeparator; }),
      StringProp<T>(
          "T.TextColSeparator", [](auto& t) -> auto& { return t.TextColSeparator; }),
      SpacingProp<T>(
          "T.BorderWidth", [](auto& t) -> auto& { return t.BorderWidth; }, 0),
      ColorProp<T>(
          "T.BorderColor", [](auto& t) -> auto& { return t.BorderColor; }, clWindowText),
      ColorProp<T>(
          "T.BorderLightColor", [](auto& t) -> auto& { return t.BorderLightColor; }, clBtnHighlight),
      EnumProp<T>(
          "T.BorderStyle", [](auto& t) -> auto& { return t.BorderStyle; }, dvtbRaised, kBorderStyleNames),
      GluedSpacingProp<T>(
          "T.BorderVSpacing", [](auto& t) -> auto& { return t.BorderVSpacing; }, 2),
      GluedSpacingProp<T>(
          "T.BorderHSpacing", [](auto& t) -> auto& { return t.BorderHSpacing; }, 2),
      SpacingProp<T>(
          "T.CellBorderWidth", [](auto& t) -> auto& { return t.CellBorderWidth; }, 0),
      ColorProp<T>(
          "T.CellBorderColor", [](auto& t) -> auto& { return t.CellBorderColor; }, clWindowText),
      ColorProp<T>(
          "T.CellBorderLightColor", [](auto& t) -> auto& { return t.CellBorderLightColor; }, clBtnHighlight),
      SpacingProp<T>(
          "T.CellPadding", [](auto& t) -> auto& { return t.CellPadding; }, 1),
      EnumProp<T>(
          "T.CellBorderStyle", [](auto& t) -> auto& { return t.CellBorderStyle; }, dvtbLowered,
          kBorderStyleNames),
      SpacingProp<T>(
          "T.VRuleWidth", [](auto& t) -> auto& { return t.VRuleWidth; }, 0),
      ColorProp<T>(
          "T.VRuleColor", [](auto& t) -> auto& { return t.VRuleColor; }, clWindowText),
      SpacingProp<T>(
          "T.HRuleWidth", [](auto& t) -> auto& { return t.HRuleWidth; }, 0),
      ColorProp<T>(
          "T.HRuleColor", [](auto& t) -> auto& { return t.HRuleColor; }, clWindowText),
      GluedSpacingProp<T>(
          "T.CellVSpacing", [](auto& t) -> auto& { return t.CellVSpacing; }, 2),
      GluedSpacingProp<T>(
          "T.CellHSpacing", [](auto& t) -> auto& { return t.CellHSpacing; }, 2),
      BoolProp<T>(
          "T.VOutermostRule", [](auto& t) -> auto& { return t.VOutermostRule; }, false),
      BoolProp<T>(
          "T.HOutermostRule", [](auto& t) -> auto& { return t.HOutermostRule; }, false),
  };
  return props;
}

// The colour defaults are clNone, meaning the cell uses the table's colours: the RTF writer falls
// back to the table's border colours when a cell's are clNone.
const TStoredProps<TDVTableCellData>& CellProps() {
  using T = TDVTableCellData;
  static const TStoredProps<T> props = {
      ColorProp<T>(
          "C.Color", [](auto& c) -> auto& { return c.Color; }, clNone),
      ColorProp<T>(
          "C.BorderColor", [](auto& c) -> auto& { return c.BorderColor; }, clNone),
      ColorProp<T>(
          "C.BorderLightColor", [](auto& c) -> auto& { return c.BorderLightColor; }, clNone),
      BestSizeProp<T>(
          "C.BestWidth", [](auto& c) -> auto& { return c.BestWidth; }, kMinPercent),
      BestSizeProp<T>(
          "C.BestHeight", [](auto& c) -> auto& { return c.BestHeight; }, 0),
      BoolProp<T>(
          "C.VisibleBorders.Left", [](auto& c) -> auto& { return c.VisibleBorders.Left; }, true),
      BoolProp<T>(
          "C.VisibleBorders.Right", [](auto& c) -> auto& { return c.VisibleBorders.Right; }, true),
      BoolProp<T>(
          "C.VisibleBorders.Top", [](auto& c) -> auto& { return c.VisibleBorders.Top; }, true),
      BoolProp<T>(
          "C.VisibleBorders.Bottom", [](auto& c) -> auto& { return c.VisibleBorders.Bottom; }, true),
      EnumProp<T>(
          "C.VAlign", [](auto& c) -> auto& { return c.VAlign; }, dvcVDefault, kVAlignNames),
  };
  return props;
}

// ---- writing ----

void WriteCell(TPropWriter& w, TDVTableCellData& cell) {
  // The component name is left empty; the two list ends close the property list and then the empty
  // child list, the same order ReadCell expects.
  w.WriteComponentHeader(kCellClass, "");
  WriteStoredProps(w, CellProps(), cell);
  if (cell.HasData(true)) {
    w.WritePropName(kDataProp);
    w.WriteValueType(TValueType::vaBinary);
    cell.DataWriter(w.Stream());  // the length, then the cell's document stream
  }
  w.WriteListEnd();
  w.WriteListEnd();  // no child components
}

// The row count comes first, then the column count and the list of cells in reading order, each
// preceded by its column and row span; covered positions are skipped, since the reader rebuilds
// them from the spans.
void WriteCells(TPropWriter& w, const TDVTableRows& grid, int firstRow, int rowCount) {
  w.WritePropName(kCellsProp);
  w.WriteInteger(rowCount);
  // With no rows the column count and cell list are left out, and ReadCells stops right after
  // reading the zero.
  if (rowCount == 0) return;
  const int cols = grid.GetColCount();
  w.WriteInteger(cols);
  w.WriteListBegin();
  for (int r = firstRow; r < firstRow + rowCount; ++r)
    for (int c = 0; c < cols; ++c) {
      TDVTableCellData* cell = grid.CellAt(r, c);
      if (!cell) continue;
      w.WriteInteger(cell->ColSpan);
      // The row span is cut at the end of the saved range so the slice claims no rows outside it:
      // with firstRow 2 and rowCount 3, a cell in row 3 spanning 4 rows is written with span
      // min(4, 5 - 3) = 2.
      w.WriteInteger(std::min(cell->RowSpan, firstRow + rowCount - r));
      WriteCell(w, *cell);
    }
  w.WriteListEnd();
}

// Written only when some row in the range is not top-aligned; otherwise the property is left out
// and the reader keeps the rows' current alignment.
void WriteRowVAlign(TPropWriter& w, const TDVTableRows& grid, int firstRow, int rowCount) {
  bool needed = false;
  for (int r = firstRow; r < firstRow + rowCount; ++r) needed = needed || grid[r]->VAlign != dvcTop;
  if (!needed) return;
  w.WritePropName(kRowVAlignProp);
  w.WriteListBegin();
  for (int r = firstRow; r < firstRow + rowCount; ++r) w.WriteInteger(grid[r]->VAlign);
  w.WriteListEnd();
}

// ---- reading ----

// The table components being read on this thread: how deeply they nest,
// and the grid positions the outermost record still allows (the tables
// nested in its cells draw on the same allowance).
class TReadNest {
 public:
  // Depth is checked before it is raised, so at most DVTableMaxNesting records can be open at
  // once; only the outermost one sets the allowance, e.g. 1000 bytes give 64000 positions and 20
  // bytes give the floor of 4096.
  explicit TReadNest(size_t bytes) {
    if (depth_ >= DVTableMaxNesting) throw EReadError("Tables are nested too deeply");
    if (depth_ == 0) positionsLeft_ = std::max(kPositionsFree, kPositionsPerByte * static_cast<int64_t>(bytes));
    ++depth_;
  }
  // The destructor lowers the depth again when a load returns or throws, because the object lives
  // on the stack of LoadTableComponent.
  ~TReadNest() { --depth_; }
  TReadNest(const TReadNest&) = delete;
  TReadNest& operator=(const TReadNest&) = delete;

  // The request is all or nothing: when the allowance is too small, nothing is taken and the
  // caller gets false.
  static bool Take(int64_t positions) {
    if (positions > positionsLeft_) return false;
    positionsLeft_ -= positions;
    return true;
  }

 private:
  // Both counters are per thread, so loads running on other threads neither raise this depth nor
  // use up this allowance.
  static inline thread_local int depth_ = 0;
  static inline thread_local int64_t positionsLeft_ = 0;
};

// Reads one table component from a byte span into an existing table, through a property reader
// over those bytes.
class TTableReader {
 public:
  TTableReader(std::span<const uint8_t> bytes, TDVTableItemInfo& table) : r_(bytes), table_(table) {}

  // Properties may come in any order, but RowVAlign fills only the rows already in the grid, so it
  // belongs after C, where SaveTableComponent writes it.
  void Run() {
    r_.ReadSignature();
    ReadComponentHead(kComponentClass);
    bool cells = false;
    while (!r_.EndOfList()) {
      const std::string name = r_.ReadPropName();
      if (name == kCellsProp) {
        ReadCells();
        cells = true;
      } else if (name == kRowVAlignProp) {
        ReadRowVAlign();
      } else if (!ReadStoredProp(r_, name, TableProps(), table_, {})) {
        r_.Fail("unknown table property \"" + name + "\"");
      }
    }
    r_.ReadListEnd();
    r_.ReadListEnd();  // no child components
    // A component that never names C fails here, even when all of its other properties were read.
    if (!cells) r_.Fail("a table without its cells");
  }

 private:
  // Reads the prefix and the class name, which must match; the component name that follows is read
  // and thrown away.
  void ReadComponentHead(std::string_view className) {
    r_.ReadPrefix();
    if (r_.ReadStr() != className) r_.Fail("expected a " + std::string(className) + " component");
    r_.ReadStr();  // the component's name, not used
  }

  // The grid is built row by row as the list names its cells: a position
  // that an earlier cell covers stays empty, every other one takes the
  // next cell of the list.
  void ReadCells() {
    TDVTableRows& grid = table_.Rows;
    const int32_t rows = r_.ReadInteger();
    // Zero rows gives an empty grid, and no column count follows it in the stream.
    if (rows < 0 || rows > DVTableMaxRows) r_.Fail("row count " + std::to_string(rows) + " out of range");
    if (rows == 0) {
      grid.Reset(0, 0);
      return;
    }
    const int32_t cols = r_.ReadInteger();
    // Both the column count and rows times columns are checked against their caps, in 64 bits so
    // the product can't overflow.
    if (cols < 0 || cols > DVTableMaxCols || int64_t{rows} * cols > DVTableMaxCells)
      r_.Fail("column count " + std::to_string(cols) + " out of range");
    // Each row takes at least one position, so 100 rows of 0 columns still take 100 from the
    // allowance.
    if (!TReadNest::Take(int64_t{rows} * std::max(cols, 1))) r_.Fail("a grid larger than its record");
    // The rows start with no positions; the loop below inserts every position of each row in
    // column order.
    grid.Reset(rows, 0);
    // One flag per grid position, in row-major order, set for each position that a cell already
    // read spans.
    std::vector<bool> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols), false);
    const auto at = [cols](int r, int c) { return static_cast<size_t>(r) * static_cast<size_t>(cols) + c; };
    r_.ReadListBegin();
    for (int r = 0; r < rows; ++r) {
      TDVTableRow* row = grid[r];
      for (int c = 0; c < cols; ++c) {
        if (covered[at(r, c)]) {
          // A position covered by a span from above or from the left gets an empty slot, and no
          // list entry is read for it.
          row->InsertEmpty(c);
          continue;
        }
        // The list ran out before every uncovered position got a cell.
        if (r_.EndOfList()) throw EReadError(kWrongEndOfCells);
        int32_t colSpan = r_.ReadInteger(), rowSpan = r_.ReadInteger();
        if (colSpan < 1 || rowSpan < 1) r_.Fail("cell span below 1");
        // Spans are cut at the grid's edge: with 6 columns, a column span of 5 at column 3 becomes
        // 3.
        colSpan = std::min(colSpan, cols - c);
        rowSpan = std::min(rowSpan, rows - r);
        for (int rr = r; rr < r + rowSpan; ++rr)
          for (int cc = c; cc < c + colSpan; ++cc) {
            // The span's area is checked position by position; its own first position is always
            // free here, since covered ones were skipped above.
            if (covered[at(rr, cc)]) r_.Fail("cells overlap");
            covered[at(rr, cc)] = true;
          }
        auto cell = std::make_unique<TDVTableCellData>(row);
        cell->ColSpan = colSpan;
        cell->RowSpan = rowSpan;
        // The reference is taken before the row takes ownership, so the cell can still be read
        // after the move; the cell is in the grid before its component is read.
        TDVTableCellData& placed = *cell;
        row->InsertPointer(c, std::move(cell));
        ReadCell(placed);
      }
    }
    // Entries left after every position is filled make the list too long.
    if (!r_.EndOfList()) throw EReadError(kWrongEndOfCells);
    r_.ReadListEnd();
  }

  void ReadCell(TDVTableCellData& cell) {
    ReadComponentHead(kCellClass);
    while (!r_.EndOfList()) {
      const std::string name = r_.ReadPropName();
      if (name == kDataProp) {
        const std::vector<uint8_t> content = r_.ReadBinary();
        TMemoryStream data;
        // DataReader expects the layout that DataWriter makes: the length first, then the bytes.
        // So a 120-byte value becomes a 124-byte stream, rewound to its start.
        WriteI32(data, static_cast<int32_t>(content.size()));
        data.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
        data.SetPosition(0);
        cell.DataReader(data);
      } else if (!ReadStoredProp(r_, name, CellProps(), cell, {})) {
        r_.Fail("unknown cell property \"" + name + "\"");
      }
    }
    r_.ReadListEnd();
    r_.ReadListEnd();  // no child components
  }

  // One value per row of the grid as it stands; values outside the alignment range that SetVAlign
  // accepts fail the load.
  void ReadRowVAlign() {
    TDVTableRows& grid = table_.Rows;
    r_.ReadListBegin();
    for (int r = 0; r < grid.Count(); ++r) {
      if (r_.EndOfList()) r_.Fail("fewer row alignments than rows");
      const int32_t v = r_.ReadInteger();
      if (!SetVAlign(grid[r]->VAlign, v)) r_.Fail("row alignment " + std::to_string(v) + " out of range");
    }
    r_.ReadListEnd();
  }

  TPropReader r_;
  TDVTableItemInfo& table_;
};

}  // namespace

// The range is clamped to the grid: with 5 rows, firstRow 3 and rowCount 10 save rows 3 and 4, and
// a negative firstRow starts at row 0.
std::vector<uint8_t> SaveTableComponent(const TDVTableItemInfo& table, int firstRow, int rowCount) {
  const TDVTableRows& grid = table.Rows;
  firstRow = std::clamp(firstRow, 0, grid.Count());
  rowCount = std::clamp(rowCount, 0, grid.Count() - firstRow);
  TMemoryStream stream;
  TPropWriter w(stream);
  w.WriteSignature();
  w.WriteComponentHeader(kComponentClass, "");
  WriteStoredProps(w, TableProps(), table);
  WriteCells(w, grid, firstRow, rowCount);
  WriteRowVAlign(w, grid, firstRow, rowCount);
  w.WriteListEnd();
  w.WriteListEnd();  // no child components
  return stream.Bytes();
}

void LoadTableComponent(std::span<const uint8_t> bytes, TDVTableItemInfo& table) {
  // The nest object is created first so that the depth check and, for the outermost record, the
  // allowance are in place before any byte is read.
  TReadNest nest(bytes.size());
  TTableReader(bytes, table).Run();
}

}  // namespace quillet
