#pragma once
// Who a change is credited to, as the user finds out: the tool tip a move of
// the mouse over a piece of text shows, and the reviewer it names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>
#include <string>

#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "host/review/reviewer_table.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"

namespace quillet::test {

// The point inside the first drawn item of data holding exactly text, in
// the client area of the view that shows data (a cell's data through its
// table's view, or through the cell editor it is open in).
inline QPoint PointOfText(const TCustomDocView& view, const TCustomDVFormattedData& data, const std::string& text) {
  for (int d = 0; d < data.DrawItems.Count(); ++d)
    if (data.GetItemTextR(data.DrawItems[d]->ItemNo) == text) {
      int32_t left = 0, top = 0;
      data.GetOrigin(left, top);
      return QPoint(left + data.DrawItems[d]->Left + 3 - view.HPos(), top + data.DrawItems[d]->Top + 4 - view.VPos());
    }
  ADD_FAILURE() << "no item " << text;
  return QPoint();
}

// The tool tip (UTF-8) the widget holds once the mouse moved to at.
inline std::string ToolTipAt(QWidget* over, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, over->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(over, &move);
  return over->toolTip().toStdString();
}

// The reviewer (UTF-8) whose change the item of data holding exactly text
// is, as the tool tip names them; empty for nobody's.
inline std::string CreditOf(const TReviewerTable& reviewers, const TDVStyle& sheet, const TCustomDVData& data,
                            const std::string& text) {
  for (int i = 0; i < data.ItemCount(); ++i) {
    if (data.GetItemTextR(i) != text) continue;
    const int32_t slot = MarkingReviewer(reviewers, sheet.TextStyles()[data.GetItemStyle(i)]);
    return slot < 0 ? "" : AnsiToUtf8(reviewers.Slot(slot).Name);
  }
  ADD_FAILURE() << "no item " << text;
  return "";
}

}  // namespace quillet::test
