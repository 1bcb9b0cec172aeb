// The main form's pen annotation mode, seals, and the walk over its tables.
#include <QAction>

#include "commands/actions/dispatcher.h"
#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "host/annotation/postil.h"
#include "host/annotation/postil_binding.h"
#include "host/form/action_dm.h"
#include "host/form/main_form_ui.h"
#include "host/form/table_cells.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/common_dialogs.h"

namespace quillet {

namespace {

// What annotation mode takes from every top-level table.
constexpr TDVTableOptions kLockedTableOptions =
    dvtoEditing | dvtoRowSizing | dvtoColSizing | dvtoRowSelect | dvtoColSelect;

// Visits the top-level tables by number, starting at 1 and counting up until GetTable finds none.
// A missing number therefore ends the walk, and tables numbered after it are not visited.
template <class F>
void ForEachTable(TCustomDocViewEdit& editor, F visit) {
  for (int num = 1;; ++num) {
    TDVTableItemInfo* table = TTableCells::GetTable(editor.EditData(), num);
    if (!table) return;
    visit(num, *table);
  }
}

}  // namespace

// Closes the in-place cell editor of each table the walk reaches. An open cell's state is then not
// left behind when tracking starts or stops.
void TMainForm::CloseCellEditors() {
  ForEachTable(*editor_, [](int, TDVTableItemInfo& table) { table.DestroyInplace(); });
}

bool TMainForm::Annotating() const { return postil_->IsPostil(); }

void TMainForm::SetCanPostil(bool value) { binding_->InputAllowed = value; }

void TMainForm::BeginCommentClick() {
  // A second call is a no-op. Entering again would save the already-locked read-only flag and
  // table options over the real ones, and EndCommentClick would then restore the locked state.
  if (postil_->IsPostil()) return;
  ui_->readOnly = editor_->ReadOnly;
  ui_->editorOptions = editor_->Options();
  // No cell stays open under the pen, and no table can be edited or sized.
  ui_->tableOptions.clear();
  // Each table's options are saved under its number before the locking bits are masked off.
  // EndCommentClick restores them by the same numbers, so those numbers must still name the same
  // tables when pen mode ends.
  ForEachTable(*editor_, [this](int num, TDVTableItemInfo& table) {
    table.DestroyInplace();
    ui_->tableOptions.emplace_back(num, table.Options);
    table.Options &= static_cast<TDVTableOptions>(~kLockedTableOptions);
  });
  postil_->BeginPostil();
  // Undo and redo now take back strokes and seals, whatever the text's history holds.
  UpdateUndoMenu();
  MenuItem("EndComment")->setEnabled(true);
  MenuItem("BeginComment")->setEnabled(false);
  editor_->SetOptions(editor_->Options() & ~dvoAllowSelection);
  editor_->SetReadOnly(true);
  binding_->ShowMode();
  commands_->Dispatcher().UpdateActions();
  editor_->Invalidate();
}

void TMainForm::EndCommentClick() {
  // Leaving is also a no-op outside pen mode. Otherwise it would restore ui_ state that
  // BeginCommentClick never saved.
  if (!postil_->IsPostil()) return;
  postil_->EndPostil();
  MenuItem("BeginComment")->setEnabled(true);
  MenuItem("EndComment")->setEnabled(false);
  editor_->SetReadOnly(ui_->readOnly);
  editor_->SetOptions(ui_->editorOptions);
  // The tables get back what they had; no cell editor opens.
  for (const auto& [num, options] : ui_->tableOptions)
    if (TDVTableItemInfo* table = TTableCells::GetTable(editor_->EditData(), num))
      table->Options = static_cast<TDVTableOptions>(options);
  ui_->tableOptions.clear();
  binding_->ShowMode();
  UpdateUndoMenu();
  commands_->Dispatcher().UpdateActions();
  editor_->Invalidate();
}

// The seal is armed for the annotation layer's current user. ShowMode then refreshes the mode the
// binding shows.
void TMainForm::AddTuZhang(const std::string& bmpID) { binding_->ArmSeal(bmpID, postil_->CurrentUser()); binding_->ShowMode(); }

bool TMainForm::ArmSealFromFile(const std::string& fileName, std::string* why) {
  // A bitmap already held under this file name is armed again without reading the file a second
  // time.
  if (!postil_->GetBmp(fileName)) {
    const auto refuse = [why](std::string reason) {
      if (why) *why = std::move(reason);
      return false;
    };
    auto bmp = std::make_unique<TBitmap>();
    try {
      TFileStream file(fileName, fmOpenRead);
      // Told from the headers, before a picture too large is decoded.
      const TSize size = TBitmap::FileSize(file);
      // If either side exceeds kMaxSealSide, the file is refused, and the measured width and
      // height go into the reason.
      if (size.cx > kMaxSealSide || size.cy > kMaxSealSide)
        return refuse("有 " + std::to_string(size.cx) + " × " + std::to_string(size.cy) + " 像素，超过了图章的上限 " +
                      std::to_string(kMaxSealSide) + " × " + std::to_string(kMaxSealSide));
      bmp->LoadFromStream(file);
    } catch (const std::exception&) {
      return refuse("不是位图");
    }
    // When the annotation layer will not store the decoded bitmap, the refusal gives the same
    // reason as an unreadable file.
    if (!postil_->PutBmp(fileName, bmp)) return refuse("不是位图");
  }
  AddTuZhang(fileName);
  return true;
}

void TMainForm::btnSumbolClick() {
  TFileQuestion question;
  question.Title = "图章";
  question.Filter = "位图 (*.bmp)|*.bmp";
  if (!CommonDialogs().OpenPicture(question)) return;
  // On refusal the warning shows the file name in quotes, followed by the reason ArmSealFromFile
  // gave.
  if (std::string why; !ArmSealFromFile(question.FileName, &why)) {
    TMessageQuestion message;
    message.Text = "\"" + question.FileName + "\" " + why;
    message.Caption = "afxQuillet";
    message.Icon = MB_ICONWARNING;
    CommonDialogs().MessageBox(message);
  }
}

}  // namespace quillet
