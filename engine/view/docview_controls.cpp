// The windows of the controls a viewer's document embeds.
#include <functional>

#include "engine/model/control_item.h"
#include "engine/view/docview.h"
#include "platform/core/arith.h"
#include "platform/core/control.h"
#include "platform/ui/embedded_controls.h"

namespace quillet {

void TCustomDocView::PlaceControls() {
  if (!controls_ || destroying_ || !data_) return;
  const int32_t zoom = data_->FZoomPercent > 0 ? data_->FZoomPercent : 100;
  const int64_t hOffs = data_->GetHOffs(), vOffs = data_->GetVOffs();
  const TRect client = ClientRect();
  // Document pixels to client pixels, the way the mouse maps back.
  const auto toClient = [zoom](int64_t v) { return Clamp32(v * zoom / 100); };
  controls_->BeginPlacing();
  std::function<void(TCustomDVFormattedData&)> place = [&](TCustomDVFormattedData& data) {
    // A long document of text has nothing to place: not a line of it is read.
    if (data.Items().ControlHolders() == 0) return;
    int32_t originX = 0, originY = 0;
    data.GetOriginEx(originX, originY);
    int lastItem = -1;
    for (int d = 0; d < data.DrawItems.Count(); ++d) {
      const TDVDrawLineInfo* info = data.DrawItems[d];
      if (info->ItemNo == lastItem || info->ItemNo < 0 || info->ItemNo >= data.ItemCount()) continue;
      lastItem = info->ItemNo;
      TCustomDVItemInfo* item = data.GetItem(info->ItemNo);
      if (auto* holder = dynamic_cast<TDVControlItemInfo*>(item); holder && holder->Control) {
        // The item places and shows its control in client coordinates
        // inside its one-pixel frame; the window follows at the zoom.
        holder->AdjustInserted(Clamp32(int64_t{originX} + info->Left - hOffs),
                               Clamp32(int64_t{originY} + info->Top - vOffs), true);
        TControl& control = *holder->Control;
        const int64_t x = control.Left, y = control.Top;
        const TRect r{toClient(x), toClient(y), toClient(x + control.Width()), toClient(y + control.Height())};
        const bool inSight = r.Right > client.Left && r.Left < client.Right && r.Bottom > client.Top &&
                             r.Top < client.Bottom;
        controls_->Place(control, r, control.Visible && inSight);
      }
      std::unique_ptr<TDVStoreSubDVData> store;
      for (TCustomDVData* sub = item->GetSubDVData(store, dvdFirst); sub; sub = item->GetSubDVData(store, dvdNext))
        if (auto* formatted = dynamic_cast<TCustomDVFormattedData*>(sub)) place(*formatted);
    }
  };
  place(*data_);
  controls_->EndPlacing();
  // An in-place editor over a sub-document (a table's cell) follows the
  // item that holds it as the document moves it.
  TCustomDVItemInfo* chosen = data_->GetChosenItem();
  if (GetInplaceEditor() && chosen && chosen->OwnsInplaceEditor(GetInplaceEditor()))
    if (auto* holder = dynamic_cast<TDVNonTextItemInfo*>(chosen)) {
      int32_t left = 0, top = 0;
      if (data_->GetItemCoords(data_->GetItemNo(holder), left, top))
        holder->AdjustInserted(Clamp32(int64_t{left} - hOffs), Clamp32(int64_t{top} - vOffs), true);
    }
}

bool TCustomDocView::TabOutOfControl(TControl& control, bool backward) {
  if (TabNavigation() == dvtnNone) return false;
  // The click that put the focus in the control's window said nothing to
  // the document; the step starts from the control.
  data_->State &= ~dvstDoNotTab;
  data_->DoTabNavigation(backward, TDVFocusOrigin{true, false, false, &control});
  return true;
}

}  // namespace quillet
