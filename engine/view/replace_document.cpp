/*
 * Builds a replacement document in a scratch document and moves it into the viewer only when the
 * read succeeds. ReplaceDocument copies the viewer's text and paragraph styles into a local style
 * sheet and gives the scratch document the target's options, RTF settings, delimiters and bidi
 * mode. It then runs the reader on the scratch document. On success it clears the viewer, writes
 * back the styles the reader may have extended, and drains the scratch items into the target.
 */
#include "engine/view/replace_document.h"

#include <string>

#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "engine/view/docview.h"

namespace quillet {

namespace {

// What the reader asks of the document's owner is asked of the viewer's
// document.
class TScratchDocument final : public TCustomDVData {
 public:
  // Parent-control and hyperlink queries from the reader are forwarded to the viewer's document.
  explicit TScratchDocument(TCustomDVData& target) : target_(target) {}
  TControl* GetParentControl() const override { return target_.GetParentControl(); }
  void ReadHyperlink(const std::string& target, const std::string& extras, TDVLoadFormat docFormat,
                     int32_t& styleNo, TDVTag& itemTag, std::string& itemName) override {
    target_.ReadHyperlink(target, extras, docFormat, styleNo, itemTag, itemName);
  }

 private:
  TCustomDVData& target_;
};

}  // namespace

bool ReplaceDocument(TCustomDocView& view, const std::function<bool(TCustomDVData& scratch)>& read) {
  TDVStyle* sheet = view.Style();
  if (!sheet) return false;
  TDVStyle styles;
  styles.SetTextStyles(sheet->TextStyles());
  styles.SetParaStyles(sheet->ParaStyles());
  TCustomDVData& target = view.DVData();
  TScratchDocument scratch(target);
  scratch.SetDVStyle(&styles);
  scratch.SetOptions(target.GetOptions());
  scratch.SetRTFOptions(target.GetRTFOptions());
  scratch.SetRTFProperties(view.GetRTFReadProperties());
  scratch.SetDelimiters(target.GetDelimiters());
  scratch.SetBiDiMode(target.GetBiDiMode());
  if (!read(scratch)) return false;
  // Clearing happens only after a successful read, so a failed or throwing read leaves the viewer
  // untouched.
  view.Clear();
  sheet->SetTextStyles(styles.TextStyles());
  sheet->SetParaStyles(styles.ParaStyles());
  // Restores the earlier paragraph mode when the function leaves, even if DrainFrom throws.
  struct TParagraphMode {
    TCustomDVData& data;
    const bool saved = data.AllowNewPara();
    ~TParagraphMode() { data.SetAddParagraphMode(saved); }
  } mode{target};
  target.SetAddParagraphMode(true);
  target.DrainFrom(&scratch);
  return true;
}

}  // namespace quillet
