#pragma once
// Tables driven as their user drives them: clicks and drags at the place
// the layout gives a cell, in the editor whose document holds the table (a
// cell editor for a nested one), and the table read back in short.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <string>

#include "editing/control/editor.h"
#include "editing/table/inplace_editor.h"
#include "editing/table/table_item.h"

namespace quillet::test {

// The grid in short: rows split by " | ", each position its cell's text as
// stored ("_" empty) with ":RxC" when it spans, "-" when covered; a cell
// open in its editor read from the editor (with readOpenCell), where its
// items are meanwhile.
inline std::string Shape(const TDVTableItemInfo& t, bool readOpenCell = true) {
  int editedRow = -1, editedCol = -1;
  const TDVTableInplaceEdit* open = readOpenCell ? t.GetEditedCell(editedRow, editedCol) : nullptr;
  std::string s;
  for (int r = 0; r < t.Rows.Count(); ++r) {
    if (r > 0) s += " | ";
    for (int c = 0; c < t.Rows[r]->Count(); ++c) {
      if (c > 0) s += " ";
      const TDVTableCellData* cell = t.GetCells(r, c);
      if (!cell) {
        s += "-";
        continue;
      }
      const TCustomDVData& data = open && r == editedRow && c == editedCol
                                      ? static_cast<const TCustomDVData&>(open->EditData())
                                      : static_cast<const TCustomDVData&>(*cell);
      std::string text;
      for (int i = 0; i < data.ItemCount(); ++i) text += data.GetItemTextR(i);
      s += text.empty() ? "_" : text;
      if (cell->RowSpan != 1 || cell->ColSpan != 1)
        s += ":" + std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan);
    }
  }
  return s;
}

// The cell selection: anchor row and column, then the far corner's offsets.
inline std::string Sel(const TDVTableItemInfo& t) {
  return std::to_string(t.SelStartRow) + "," + std::to_string(t.SelStartCol) + "+" + std::to_string(t.SelRowOffs) +
         "," + std::to_string(t.SelColOffs);
}

// The first table among a document's items.
inline TDVTableItemInfo* TableIn(const TCustomDVData& data) {
  for (int i = 0; i < data.ItemCount(); ++i)
    if (auto* table = dynamic_cast<TDVTableItemInfo*>(data.GetItem(i))) return table;
  return nullptr;
}

// The client point at (dx, dy) from the top-left of cell (r, c) (its middle
// for -1), and the window it is in.
inline QPoint CellPoint(const TDVTableItemInfo& t, int r, int c, QWidget*& client, int dx = -1, int dy = -1) {
  auto* data = dynamic_cast<TDVEditDVData*>(t.Rows.DVData);
  client = nullptr;
  int32_t left = 0, top = 0;
  if (!data || !data->GetItemCoords(t.GetMyItemNo(), left, top)) {
    ADD_FAILURE() << "the table stands in no editor";
    return {};
  }
  const TDVTableCellData& cell = *t.GetCells(r, c);
  client = data->Editor().ClientWidget();
  return QPoint(left + cell.Left + (dx < 0 ? cell.Width / 2 : dx) - data->GetHOffs(),
                top + cell.Top + (dy < 0 ? cell.Height / 2 : dy) - data->GetVOffs());
}

inline void ClickCell(const TDVTableItemInfo& t, int r, int c, int dx = -1, int dy = -1) {
  QWidget* client = nullptr;
  const QPoint at = CellPoint(t, r, c, client, dx, dy);
  if (!client) return;
  QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

// A drag from one cell to another of the same table.
inline void DragCells(const TDVTableItemInfo& t, int r1, int c1, int r2, int c2) {
  QWidget* client = nullptr;
  const QPoint from = CellPoint(t, r1, c1, client);
  QWidget* same = nullptr;
  const QPoint to = CellPoint(t, r2, c2, same);
  if (!client) return;
  QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(client, (from + to) / 2);
  QTest::mouseMove(client, to);
  QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
}

// Keys to whatever has the focus, as the platform delivers them.
inline void TypeKeys(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the keys";
  QTest::keyClicks(focus, text);
  QApplication::processEvents();
}

// Text typed into a widget as the platform types characters no key names
// (Chinese, an input method's): a key event carrying the text alone.
inline void TypeUnnamed(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the keys";
  QTest::keyClick(focus, key, modifiers);
  QApplication::processEvents();
}

}  // namespace quillet::test
