#include "host/review/change_hints.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QToolTip>
#include <QPoint>
#include <QWidget>

#include "editing/table/table_types.h"
#include "engine/layout/formatted_data.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"
#include "host/annotation/postil.h"
#include "host/codec/division_string.h"
#include "host/review/reviewer_table.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

const std::string kLineBreak = "\x0c\x0d";

}  // namespace

// The mouse moves over the viewer's client area and over the cell editors
// opened inside it, seen after nothing has taken them. A cell editor is a
// child window of the area: every widget placed inside a watched one is
// watched too, so editors of nested tables are seen as they open.
class TChangeHints::Filter final : public QObject {
 public:
  explicit Filter(TChangeHints& owner) : owner_(owner) {}

  void Watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
      if (child->isWidgetType()) Watch(child);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) Watch(child);
    } else if (event->type() == QEvent::MouseMove) {
      auto* widget = static_cast<QWidget*>(watched);
      // A hint is not worth an error leaving the event handler.
      try {
        if (TCustomDocView* over = owner_.ViewOfClient(widget)) {
          const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
          owner_.MouseMove(*over, p.x(), p.y());
        }
      } catch (const std::exception&) {
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TChangeHints& owner_;
};

TChangeHints::TChangeHints(TCustomDocView& view, const TReviewerTable& table, const TQvPostil& postil)
    : view_(view), table_(table), postil_(postil), filter_(std::make_unique<Filter>(*this)) {
  filter_->Watch(view_.ClientWidget());
}

// The filter goes with the hints, and with it every watch it holds.
TChangeHints::~TChangeHints() = default;

TCustomDocView* TChangeHints::ViewOfClient(const QWidget* widget) const {
  for (TDVScroller* open = &view_; open; open = open->GetInplaceEditor()) {
    auto* view = dynamic_cast<TCustomDocView*>(open);
    if (view && view->ClientWidget() == widget) return view;
  }
  return nullptr;
}

std::string TChangeHints::PostilHint(int32_t x, int32_t y) const {
  const std::string found = postil_.ShowUserName(x, y, view_.HPos(), view_.VPos(), view_.VSmallStep());
  if (found.empty()) return {};
  TDivisionString parts;
  parts.Run(found, ";");
  const std::string date = parts.StrCount() > 1 ? parts.StrItems(1) : std::string();
  return parts.StrItems(0) + kLineBreak + Utf8ToAnsi("时间：") + date;
}

std::string TChangeHints::TextHint(const TCustomDocView& over, int32_t styleNo) const {
  const TDVStyle* sheet = over.Style();
  if (!sheet || !sheet->TextStyles().IsValidIndex(styleNo)) return {};
  const TFontInfo& style = sheet->TextStyles()[styleNo];
  const int32_t slot = MarkingReviewer(table_, style);
  if (slot < 0) return {};
  const TReviewer& reviewer = table_.Slot(slot);
  const char* what = (style.Style & fsUnderline) ? "  插入的内容" : "  删除的内容";
  return reviewer.Name + Utf8ToAnsi(what) + kLineBreak + Utf8ToAnsi("时间:") + reviewer.Time;
}

std::optional<std::string> TChangeHints::HintAt(TCustomDocView& over, int32_t x, int32_t y) {
  if (ShowPostilUsers) {
    // Annotations lie over the view: a cell editor's point is taken there.
    QPoint inView(x, y);
    if (&over != &view_) inView = over.ClientWidget()->mapTo(view_.ClientWidget(), inView);
    std::string hint = PostilHint(inView.x(), inView.y());
    if (!hint.empty()) return hint;
  }
  if (last_ == std::tuple{&over, x, y}) return std::nullopt;
  last_ = std::tuple{&over, x, y};
  TCustomDVFormattedData* data = nullptr;
  int itemNo = -1;
  std::string word;
  over.GetWordAtExt(x, y, data, itemNo, word);
  if (!data || itemNo < 0 || itemNo >= data->ItemCount()) return std::string();
  const int32_t styleNo = data->GetItemStyle(itemNo);
  if (styleNo >= 0) return TextHint(over, styleNo);
  if (styleNo == dvsPicture || styleNo == dvsHotPicture) return data->GetItemTextR(itemNo);
  if (styleNo == dvsTable) return std::nullopt;
  return std::string();
}

void TChangeHints::MouseMove(TCustomDocView& over, int32_t x, int32_t y) {
  std::optional<std::string> hint = HintAt(over, x, y);
  QWidget* client = over.ClientWidget();
  if (!hint) return;
  // Each window shows its own tip: the one the mouse is over takes the hint.
  const QString tip = QString::fromStdString(HintToToolTip(*hint));
  hint_ = std::move(*hint);
  if (client->toolTip() == tip) return;
  client->setToolTip(tip);
  // A tip still up would name the last change over text that is none.
  if (tip.isEmpty() && QToolTip::isVisible()) QToolTip::hideText();
}

std::string HintToToolTip(std::string_view hint) {
  std::string text = AnsiToUtf8(hint);
  for (size_t at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak, at + 1))
    text.replace(at, kLineBreak.size(), "\n");
  return text;
}

}  // namespace quillet
