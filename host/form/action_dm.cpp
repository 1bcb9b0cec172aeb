/*
 * Builds the module's editor commands from one table as QActions, each carrying an object name,
 * caption, shortcut and a category property, and binds each to this module's editor. Some actions
 * have their own triggered connection replaced by a handler kept in handlers_. Pin runs the
 * command on editor_, writing the record's host lines first for saves, and Route sends New, Open,
 * Paste, Undo and Redo to the module's own steps. Execute runs an action by name through the same
 * handlers. The asking_ flag, shared with the new and open commands, keeps the save command's
 * file-change callback quiet while the close question runs.
 */
#include "host/form/action_dm.h"

#include <QAction>
#include <QKeySequence>
#include <filesystem>
#include <functional>
#include <optional>

#include "commands/actions/color_actions.h"
#include "commands/actions/dispatcher.h"
#include "commands/actions/edit_actions.h"
#include "commands/actions/file_actions.h"
#include "commands/actions/file_support.h"
#include "commands/actions/fill_color_action.h"
#include "commands/actions/find_actions.h"
#include "commands/actions/font_dialog_actions.h"
#include "commands/actions/font_style_actions.h"
#include "commands/actions/hyperlink_action.h"
#include "commands/actions/insert_actions.h"
#include "commands/actions/insert_table_action.h"
#include "commands/actions/para_actions.h"
#include "commands/actions/para_dialog_actions.h"
#include "commands/actions/print_actions.h"
#include "commands/actions/size_actions.h"
#include "commands/actions/table_actions.h"
#include "editing/control/editor.h"
#include "editing/undo/undo_types.h"
#include "host/annotation/postil.h"
#include "host/review/document_record.h"
#include "host/review/reviewer_table.h"
#include "platform/core/scoped_value.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// How the module adapts an action's execution. Write: pinned, the host
// lines written first.
enum class THandler { None, Pin, Write, Paste, Undo, Redo, New, Open };

// One row of the action table: object name, category and UTF-8 caption, shortcut, how the module
// adapts it, and the factory that makes it.
struct TActionSpec {
  const char* name;
  const char* category;
  const char* caption;
  QKeySequence shortcut;
  THandler handler;
  std::function<QAction*(QObject*)> make;
};

// Returns a factory that makes a T owned by the given object and then runs setUp on it. An empty
// setUp, the default, leaves the action as its constructor made it.
template <class T>
std::function<QAction*(QObject*)> Make(std::function<void(T&)> setUp = {}) {
  return [setUp](QObject* owner) -> QAction* {
    auto* action = new T(owner);
    if (setUp) setUp(*action);
    return action;
  };
}

// Stored on each action under kCategoryProperty and read back by Category.
constexpr const char* kFile = "DVE File";
constexpr const char* kEdit = "DVE Edit";
constexpr const char* kText = "DVE Text";
constexpr const char* kPara = "DVE Paragraph";
constexpr const char* kTable = "DVE Table";
constexpr const char* kInsert = "DVE Insert";
constexpr const char* kMisc = "DVE Miscellaneous";

// Name of the dynamic property that holds an action's category string.
const char* const kCategoryProperty = "quilletCategory";

// One extension for every file dialog and the new document's name, so that
// open shows the files save as writes.
constexpr const char* kDocumentExt = "esf";
// Wrapped in QT_TRANSLATE_NOOP, the text is only marked for translation here; UiText is applied
// where it is assigned in Build.
constexpr const char* kDocumentFilter = QT_TRANSLATE_NOOP("afxQuillet", "Edit System Files (*.esf)|*.esf");
constexpr const char* kNewDocumentName = "新文件.esf";

// New and open as the module runs them: it has to know whether the
// document was replaced, which the commands do not tell.
// Both set Asking while the close question may record the document: a
// record made only to ask about it changes no title.
class TModuleNew final : public TdvActionNew {
 public:
  using TdvActionNew::TdvActionNew;
  // Points at the module's asking_; Build sets it, and it must be set before Renew runs, since
  // Renew dereferences it.
  bool* Asking = nullptr;
  // The new command's steps; false when the close question kept the
  // document.
  bool Renew(TCustomDocViewEdit& editor) {
    TdvActionSave& save = GetActionSave();
    {
      // asking_ is raised only around the close question; the AddDoc below runs after the block,
      // so the new document's file change is reported normally.
      const TScopedValue<bool> asking(*Asking, true);
      if (!MayReplace(editor, save)) return false;
    }
    // Empties and reformats the editor, then registers the blank document under DefaultFileName in
    // DVF format as a document without a file.
    editor.Clear();
    editor.Format();
    if (AutoDeleteUnusedStyles) editor.DeleteUnusedStyles(true, true);
    save.AddDoc(editor, DefaultFileName, false, false, false, ffeDVF);
    return true;
  }
};

// Open split in two: Ask runs the questions, and the module's Open then reads the chosen file
// inside the record's import.
class TModuleOpen final : public TdvActionOpen {
 public:
  using TdvActionOpen::TdvActionOpen;
  // Set by Build to the module's asking_, like TModuleNew::Asking.
  bool* Asking = nullptr;
  // The file to read once the close question let the document go; none
  // when either question was cancelled.
  std::optional<TImportChoice> Ask(TCustomDocViewEdit& editor) {
    {
      // As in Renew, asking_ holds only while MayReplace may record or save the current document.
      const TScopedValue<bool> asking(*Asking, true);
      if (!MayReplace(editor, GetActionSave())) return std::nullopt;
    }
    // The file dialog, using the title, extension and filters set in Build.
    return AskImportFile(DialogTitle, DefaultExt, FilterIndex, Filter, DVFFilter, nullptr);
  }
};

}  // namespace

// Build must come before the dispatcher's OnUpdate is installed, because that callback looks
// actions up by name and calls setEnabled on the results without checking for null.
TActionDM::TActionDM(TCustomDocViewEdit& editor, TQvPostil& postil, TReviewerTable& reviewers,
                     TDocumentRecord& record, QObject* parent)
    : QObject(parent), editor_(editor), postil_(postil), reviewers_(reviewers), record_(record) {
  Build();
  dispatcher_ = new TdvActionDispatcher(this);
  dispatcher_->SetHome(&editor_);
  // Runs on each dispatcher update. Paste enabling follows editor_.CanPaste. Undo and redo are
  // overridden only in pen mode; otherwise they keep the state their commands set.
  dispatcher_->OnUpdate = [this] {
    // Paste and paste special paste into the form's editor (its open cell)
    // wherever the focus is, exactly when Ctrl+V there would paste.
    const bool pastes = editor_.CanPaste();
    Action("dvActionPaste1")->setEnabled(pastes);
    Action("dvActionPasteSpecial1")->setEnabled(pastes);
    // In pen mode undo and redo work on the strokes and seals, whatever the
    // text's history holds.
    if (!postil_.IsPostil()) return;
    Action("dvActionUndo1")->setEnabled(postil_.CanUndo());
    Action("dvActionRedo1")->setEnabled(postil_.CanRedo());
  };
}

// The dispatcher goes first: destroying a find dialog that has the keys
// moves the focus, and the dispatcher would then update actions, and run
// handlers, of a module half destroyed.
TActionDM::~TActionDM() { delete dispatcher_; }

// Linear search of actions_ in table order by object name; the first match wins, and an unknown
// name gives nullptr.
QAction* TActionDM::Action(std::string_view name) const {
  for (QAction* action : actions_)
    if (action->objectName().toStdString() == name) return action;
  return nullptr;
}

// The category string Build stored; an action without the property gives an empty string.
QString TActionDM::Category(const QAction& action) { return action.property(kCategoryProperty).toString(); }

namespace {

// Prefix followed by the undo kind's name. A custom step uses its own stored name; any other kind
// indexes DVUndoTypeNamesEn by its enum value, and the name goes through QUiText.
QString Caption(const char* prefix, TDVUndoType type, const std::string& own) {
  // The undo kinds' names are the editor's; a few are not Chinese.
  const std::string_view name =
      type == dvutCustom ? std::string_view(own) : DVUndoTypeNamesEn[static_cast<size_t>(type)];
  return QString::fromUtf8(prefix) + QUiText(name);
}

}  // namespace

// The step named is the one undo (redo) runs, in an open cell editor too.
QString TActionDM::UndoCaption() const {
  // UndoEditor picks the editor whose history undo would use, which may be an open cell editor
  // rather than editor_.
  const TCustomDocViewEdit& history = editor_.UndoEditor();
  return Caption("撤消(&U) ", history.UndoAction(), history.UndoName());
}

QString TActionDM::RedoCaption() const {
  // The same lookup with true, for the redo side.
  const TCustomDocViewEdit& history = editor_.UndoEditor(true);
  return Caption("恢复(&R) ", history.RedoAction(), history.RedoName());
}

QString TActionDM::DocumentTitle(const std::string& fileName, bool isNew) {
  QString title = QString::fromStdString(std::filesystem::path(fileName).filename().string());
  if (isNew) title += " (*)";
  return title + " - Quillet 2.0";
}

void TActionDM::Build() {
  using H = THandler;
  const QKeySequence none;
  // Gives save as, export and insert file the same filter and extension as open, so each dialog
  // shows .esf files.
  const auto fileIO = [](TdvActionCustomFileIO& action) {
    action.DVFFilter = UiText(kDocumentFilter);
    action.DefaultExt = kDocumentExt;
  };
  // Table order becomes the order of actions_, which Action searches; each object name appears
  // once.
  const std::vector<TActionSpec> specs = {
      {"dvActionParagraph1", kPara, "段落(&P)...", none, H::Pin, Make<TdvActionParagraph>()},
      {"dvActionParaBorder1", kPara, "段落边框(&B)...", none, H::Pin, Make<TdvActionParaBorder>()},
      {"dvActionNew1", kFile, "新建(&N)", QKeySequence("Ctrl+N"), H::New,
       Make<TModuleNew>([](TModuleNew& a) { a.DefaultFileName = kNewDocumentName; })},
      {"dvActionOpen1", kFile, "打开(&O)...", QKeySequence("Ctrl+O"), H::Open,
       Make<TModuleOpen>([](TModuleOpen& a) {
         a.DefaultFileName = kNewDocumentName;
         a.DVFFilter = UiText(kDocumentFilter);
         a.DefaultExt = kDocumentExt;
       })},
      {"dvActionSave1", kFile, "保存(&S)", QKeySequence("Ctrl+S"), H::Write,
       Make<TdvActionSave>([](TdvActionSave& a) { a.DefaultFileName = kNewDocumentName; })},
      {"dvActionSaveAs1", kFile, "保存为(&A)...", none, H::Write, Make<TdvActionSaveAs>(fileIO)},
      {"dvActionExport1", kFile, "导出(&E)...", none, H::Write, Make<TdvActionExport>(fileIO)},
      {"dvActionPrint1", kFile, "打印(&P)...", QKeySequence("Ctrl+P"), H::Pin, Make<TdvActionPrint>()},
      {"dvActionCut1", kEdit, "剪切(&T)", QKeySequence("Ctrl+X"), H::Pin, Make<TdvActionCut>()},
      {"dvActionCopy1", kEdit, "复制(&C)", QKeySequence("Ctrl+C"), H::Pin, Make<TdvActionCopy>()},
      {"dvActionPaste1", kEdit, "粘帖(&P)", QKeySequence("Ctrl+V"), H::Paste, Make<TdvActionPaste>()},
      {"dvActionSelectAll1", kEdit, "全选(&A)", QKeySequence("Ctrl+A"), H::None, Make<TdvActionSelectAll>()},
      {"dvActionUndo1", kEdit, "撤消(&U)", QKeySequence("Ctrl+Z"), H::Undo, Make<TdvActionUndo>()},
      {"dvActionRedo1", kEdit, "恢复(&R)", QKeySequence("Ctrl+Y"), H::Redo, Make<TdvActionRedo>()},
      {"dvActionFonts1", kText, "字体（常用）(&F)...", none, H::Pin, Make<TdvActionFonts>()},
      {"dvActionFontEx1", kText, "字体（高级）(&O)...", none, H::Pin, Make<TdvActionFontEx>()},
      {"dvActionFontBold1", kText, "粗体(&B)", QKeySequence("Ctrl+B"), H::Pin, Make<TdvActionFontBold>()},
      {"dvActionFontItalic1", kText, "斜体(&I)", QKeySequence("Ctrl+I"), H::None, Make<TdvActionFontItalic>()},
      {"dvActionFontUnderline1", kText, "下划线(&U)", QKeySequence("Ctrl+U"), H::None,
       Make<TdvActionFontUnderline>()},
      // Alt with the keypad's 5 while NumLock is off.
      {"dvActionTableSelectTable1", kTable, "选定表格(&T)", QKeySequence(Qt::ALT | Qt::Key_Clear), H::None,
       Make<TdvActionTableSelectTable>()},
      {"dvActionFind1", kEdit, "查找(&F)...", QKeySequence("Ctrl+F"), H::Pin, Make<TdvActionFind>()},
      {"dvActionFindNext1", kEdit, "查找下一个(&N)", QKeySequence("F3"), H::Pin, Make<TdvActionFindNext>()},
      {"dvActionReplace1", kEdit, "替换(&R)...", QKeySequence("Ctrl+H"), H::Pin, Make<TdvActionReplace>()},
      {"dvActionFontColor1", kText, "字体颜色(&C)...", none, H::Pin, Make<TdvActionFontColor>()},
      {"dvActionFontBackColor1", kText, "字体背景色(&B)...", none, H::Pin, Make<TdvActionFontBackColor>()},
      {"dvActionParaColor1", kPara, "段落背景颜色(&B)...", none, H::Pin, Make<TdvActionParaColor>()},
      {"dvActionItemProperties1", kInsert, "属性(&P)...", none, H::Pin, Make<TdvActionItemProperties>()},
      {"dvActionTableProperties1", kTable, "表格属性(&P)...", none, H::Pin, Make<TdvActionTableProperties>()},
      // Page setup has no command of its own: the form runs its dialog.
      {"dvActionPageSetup", kFile, "页面设置", none, H::None, [](QObject* owner) { return new QAction(owner); }},
      {"dvActionPrintPreview1", kFile, "打印预览(&V)...", none, H::None, Make<TdvActionPrintPreview>()},
      {"dvActionQuickPrint1", kFile, "快速打印(&Q)", none, H::None, Make<TdvActionQuickPrint>()},
      {"dvActionIndentInc1", kPara, "增加缩进", none, H::None,
       Make<TdvActionIndentInc>([](TdvActionIndentInc& a) { a.IndentMax = 100; })},
      {"dvActionIndentDec1", kPara, "减少缩进", none, H::None, Make<TdvActionIndentDec>()},
      {"dvActionPasteSpecial1", kEdit, "选择性粘贴(&S)...", none, H::None, Make<TdvActionPasteSpecial>()},
      {"dvActionFontStrikeout1", kText, "删除线(&K)", none, H::None, Make<TdvActionFontStrikeout>()},
      {"dvActionFontGrow1", kText, "增大字号(&G)", none, H::None, Make<TdvActionFontGrow>()},
      {"dvActionFontShrink1", kText, "减小字号(&S)", none, H::None, Make<TdvActionFontShrink>()},
      {"dvActionFontGrowOnePoint1", kText, "字号加一磅", none, H::None, Make<TdvActionFontGrowOnePoint>()},
      {"dvActionFontShrinkOnePoint1", kText, "字号减一磅", none, H::None, Make<TdvActionFontShrinkOnePoint>()},
      {"dvActionWordWrap1", kPara, "自动换行(&W)", none, H::None, Make<TdvActionWordWrap>()},
      {"dvActionAlignLeft1", kPara, "左对齐(&L)", none, H::None, Make<TdvActionAlignLeft>()},
      {"dvActionAlignRight1", kPara, "右对齐(&R)", none, H::None, Make<TdvActionAlignRight>()},
      {"dvActionAlignCenter", kPara, "居中(&E)", none, H::None, Make<TdvActionAlignCenter>()},
      {"dvActionAlignJustify1", kPara, "两端对齐(&J)", none, H::None, Make<TdvActionAlignJustify>()},
      {"dvActionInsertTable1", kTable, "插入表格(&T)...", none, H::None, Make<TdvActionInsertTable>()},
      {"dvActionTableInsertRowsAbove1", kTable, "在上方插入行(&A)", none, H::None,
       Make<TdvActionTableInsertRowsAbove>()},
      {"dvActionTableInsertRowsBelow1", kTable, "在下方插入行(&B)", none, H::None,
       Make<TdvActionTableInsertRowsBelow>()},
      {"dvActionTableInsertColLeft1", kTable, "在左侧插入列(&L)", none, H::None,
       Make<TdvActionTableInsertColLeft>()},
      {"dvActionTableInsertColRight1", kTable, "在右侧插入列(&R)", none, H::None,
       Make<TdvActionTableInsertColRight>()},
      {"dvActionTableDeleteRows1", kTable, "删除行(&D)", none, H::None, Make<TdvActionTableDeleteRows>()},
      {"dvActionTableDeleteCols1", kTable, "删除列(&C)", none, H::None, Make<TdvActionTableDeleteCols>()},
      {"dvActionTableDeleteTable1", kTable, "删除表格(&E)", none, H::None, Make<TdvActionTableDeleteTable>()},
      {"dvActionTableMergeCells1", kTable, "合并单元格(&M)", none, H::None, Make<TdvActionTableMergeCells>()},
      {"dvActionTableSplitCells1", kTable, "拆分单元格(&S)...", none, H::None, Make<TdvActionTableSplitCells>()},
      {"dvActionTableSelectRows1", kTable, "选定行(&R)", none, H::None, Make<TdvActionTableSelectRows>()},
      {"dvActionTableSelectCols1", kTable, "选定列(&C)", none, H::None, Make<TdvActionTableSelectCols>()},
      {"dvActionTableSelectCell1", kTable, "选定单元格(&L)", none, H::None, Make<TdvActionTableSelectCell>()},
      {"dvActionFontAllCaps1", kText, "全部大写(&A)", none, H::None, Make<TdvActionFontAllCaps>()},
      {"dvActionFontOverline1", kText, "上划线(&O)", none, H::None, Make<TdvActionFontOverline>()},
      {"dvActionColor1", kMisc, "背景颜色(&K)...", none, H::None, Make<TdvActionColor>()},
      {"dvActionFillColor1", kMisc, "填充颜色(&F)...", none, H::None, Make<TdvActionFillColor>()},
      {"dvActionInsertFile1", kInsert, "文件(&F)...", none, H::None, Make<TdvActionInsertFile>(fileIO)},
      {"dvActionInsertPicture1", kInsert, "图片(&P)...", none, H::None, Make<TdvActionInsertPicture>()},
      {"dvActionLineSpacing1001", kPara, "单倍行距(&1)", none, H::None, Make<TdvActionLineSpacing100>()},
      {"dvActionLineSpacing1501", kPara, "1.5 倍行距(&5)", none, H::None, Make<TdvActionLineSpacing150>()},
      {"dvActionLineSpacing2001", kPara, "双倍行距(&2)", none, H::None, Make<TdvActionLineSpacing200>()},
      {"dvActionInsertPageBreak1", kInsert, "分页符(&B)", none, H::None, Make<TdvActionInsertPageBreak>()},
      {"dvActionRemovePageBreak1", kInsert, "删除分页符(&R)", none, H::None, Make<TdvActionRemovePageBreak>()},
      {"dvActionTableCellVAlignTop1", kTable, "顶端对齐(&T)", none, H::None, Make<TdvActionTableCellVAlignTop>()},
      {"dvActionTableCellVAlignMiddle1", kTable, "垂直居中(&M)", none, H::None,
       Make<TdvActionTableCellVAlignMiddle>()},
      {"dvActionTableCellVAlignBottom1", kTable, "底端对齐(&B)", none, H::None,
       Make<TdvActionTableCellVAlignBottom>()},
      {"dvActionTableCellVAlignDefault1", kTable, "默认对齐(&D)", none, H::None,
       Make<TdvActionTableCellVAlignDefault>()},
      {"dvActionInsertHLine1", kInsert, "水平线(&H)", none, H::None, Make<TdvActionInsertHLine>()},
      {"dvActionInsertHyperlink1", kInsert, "超链接(&H)...", none, H::None, Make<TdvActionInsertHyperlink>()},
      {"dvActionTableGrid1", kTable, "显示网格线(&G)", none, H::None, Make<TdvActionTableGrid>()},
  };
  for (const TActionSpec& spec : specs) {
    // The factory makes the action with this module as owner.
    QAction* action = spec.make(this);
    action->setObjectName(spec.name);
    action->setText(QString::fromUtf8(spec.caption));
    action->setShortcut(spec.shortcut);
    // A QString property, so Category can read it with toString.
    action->setProperty(kCategoryProperty, QString::fromUtf8(spec.category));
    // Another control's editor in the same host is none of this module's.
    if (auto* command = dynamic_cast<TdvAction*>(action)) command->SetHome(&editor_);
    actions_.push_back(action);
    // None keeps the command's own triggered behaviour; every other kind replaces it through
    // Handle.
    switch (spec.handler) {
      case THandler::None: break;
      case THandler::Pin: Pin(action); break;
      case THandler::Write: Pin(action, true); break;
      case THandler::New: Route(action, &TActionDM::New); break;
      case THandler::Open: Route(action, &TActionDM::Open); break;
      case THandler::Paste: Route(action, &TActionDM::Paste); break;
      case THandler::Undo: Route(action, &TActionDM::Undo); break;
      case THandler::Redo: Route(action, &TActionDM::Redo); break;
    }
  }
  // The partners the commands would otherwise look up among the module's.
  auto& save = *static_cast<TdvActionSave*>(Action("dvActionSave1"));
  save.ActionSaveAs = static_cast<TdvActionSaveAs*>(Action("dvActionSaveAs1"));
  // Ignores changes for other editors. A new document reported during the close question is
  // skipped, so a record made only to ask changes neither title nor name.
  save.OnDocumentFileChange = [this](TdvActionSave&, TCustomDocViewEdit& editor, const std::string& fileName,
                                     TdvFileSaveFilter, bool isNew) {
    if (&editor != &editor_) return;
    // Until a failed or cancelled open is over, the document is the one shown.
    if (isNew && asking_) return;
    // Only a document without a file sends its margins to the form.
    if (isNew && OnMarginToUI) OnMarginToUI();
    // The record is named by the file name alone, without folders.
    record_.SetName(std::filesystem::path(fileName).filename().string());
    if (OnTitle) OnTitle(DocumentTitle(fileName, isNew));
    // A document without a file is recorded by the close question too,
    // before anything is replaced: new tells of its own replacement.
    if (!isNew && OnFileChanged) OnFileChanged();
  };
  // Link the file commands to this save action and their Asking pointers to asking_, so that they
  // share one save and one flag.
  static_cast<TdvActionNew*>(Action("dvActionNew1"))->ActionSave = &save;
  static_cast<TdvActionOpen*>(Action("dvActionOpen1"))->ActionSave = &save;
  static_cast<TModuleNew*>(Action("dvActionNew1"))->Asking = &asking_;
  static_cast<TModuleOpen*>(Action("dvActionOpen1"))->Asking = &asking_;
  static_cast<TdvActionSaveAs*>(Action("dvActionSaveAs1"))->ActionSave = &save;
  // Replace uses this module's find command, and print preview uses its print command.
  static_cast<TdvActionReplace*>(Action("dvActionReplace1"))
      ->SetActionFind(static_cast<TdvActionFind*>(Action("dvActionFind1")));
  static_cast<TdvActionPrintPreview*>(Action("dvActionPrintPreview1"))->ActionPrint =
      static_cast<TdvActionPrint*>(Action("dvActionPrint1"));
}

// An unknown name does nothing. A handled action runs its handler directly, without the dialog
// owner and RunGuarded that the triggered path adds. Any other action runs its command on editor_;
// the table grid is tried separately in case it is not a TdvAction.
void TActionDM::Execute(std::string_view name) {
  QAction* action = Action(name);
  if (!action) return;
  for (const auto& [handled, handler] : handlers_)
    if (handled == action) return handler();
  if (auto* command = dynamic_cast<TdvAction*>(action))
    command->ExecuteTarget(&editor_);
  else if (auto* grid = dynamic_cast<TdvActionTableGrid*>(action))
    grid->ExecuteTarget(&editor_);
}

// Records the pair for Execute, then disconnects every connection from triggered to the action
// itself, so its own execution is dropped before the handler is connected. Build calls this once
// per action.
void TActionDM::Handle(QAction* action, std::function<void()> handler) {
  handlers_.emplace_back(action, handler);
  QObject::disconnect(action, &QAction::triggered, action, nullptr);
  connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
    // Its dialogs are its control's, over that control's editor.
    const TScopedDialogOwner owner(editor_.Widget());
    RunGuarded(handler);
  });
}

// Wraps a member step of this module as a handler.
void TActionDM::Route(QAction* action, void (TActionDM::*handler)()) {
  Handle(action, [this, handler] { (this->*handler)(); });
}

// An action that is not a TdvAction gets no handler and keeps its own triggered behaviour. With
// writesDocument, the host lines go into the record before the command saves.
void TActionDM::Pin(QAction* action, bool writesDocument) {
  auto* command = dynamic_cast<TdvAction*>(action);
  if (!command) return;
  Handle(action, [this, command, writesDocument] {
    // The carrier holds the lines of the last load until then.
    if (writesDocument) record_.WriteHostLines();
    command->ExecuteTarget(&editor_);
  });
}

// The reviewer table is copied and put back around the write, so only a real save changes it;
// writing for the close question leaves the reviewers as they were.
void TActionDM::WriteHostLinesForCloseQuestion() {
  // Only a save names the drafter's slot; the question may not save.
  const TReviewerTable kept = reviewers_;
  record_.WriteHostLines();
  reviewers_ = kept;
}

// Host lines are written before the question so that a save made while asking carries them. If the
// document is kept, nothing is reset. Otherwise reviewers, tracking, host lines and pen strokes
// are cleared, and OnFileChanged is called here because the save callback reports it only for
// documents with a file.
void TActionDM::New() {
  WriteHostLinesForCloseQuestion();
  if (!static_cast<TModuleNew*>(Action("dvActionNew1"))->Renew(editor_)) return;
  reviewers_.Clear();
  editor_.SetTracking(false, 0, editor_.TraceUserName);
  editor_.DVData().HostLines() = {};
  postil_.clear();
  editor_.Invalidate();
  if (OnFileChanged) OnFileChanged();
}

// Questions run first; a cancelled question returns without touching the record.
void TActionDM::Open() {
  auto& open = *static_cast<TModuleOpen*>(Action("dvActionOpen1"));
  WriteHostLinesForCloseQuestion();
  const std::optional<TImportChoice> choice = open.Ask(editor_);
  if (!choice) return;
  // Tells a file that failed to read, which the open command has already reported, apart from
  // other record errors, which are rethrown.
  bool readFailed = false;
  try {
    // The load runs inside the record's import; returning false reports the failed read to Import.
    record_.Import([&](TCustomDocViewEdit& editor) {
      readFailed = !open.LoadFile(editor, choice->FileName, choice->Format);
      return !readFailed;
    });
  } catch (const EDocumentRecordError&) {
    // The open command has told the user why the file did not read.
    if (!readFailed) throw;
  }
}

// In pen mode the strokes and seals are undone instead of the text, and the editor is marked
// modified and repainted. Otherwise the undo command runs on editor_, if the action is a
// TdvAction.
void TActionDM::Undo() {
  if (postil_.IsPostil()) {
    postil_.Undo();
    editor_.Modified = true;
    editor_.Invalidate();
  } else if (auto* undo = dynamic_cast<TdvAction*>(Action("dvActionUndo1"))) {
    undo->ExecuteTarget(&editor_);
  }
}

// Mirrors Undo for the redo side.
void TActionDM::Redo() {
  if (postil_.IsPostil()) {
    postil_.Redo();
    editor_.Modified = true;
    editor_.Invalidate();
  } else if (auto* redo = dynamic_cast<TdvAction*>(Action("dvActionRedo1"))) {
    redo->ExecuteTarget(&editor_);
  }
}

// Routed from the menu and shortcut alike, so its enabling matches the CanPaste check in OnUpdate.
void TActionDM::Paste() {
  // An open cell editor takes the paste itself.
  if (TCustomDocViewEdit* cell = editor_.InplaceTarget())
    cell->Paste();
  else if (auto* paste = dynamic_cast<TdvAction*>(Action("dvActionPaste1")))
    paste->ExecuteTarget(&editor_);
}

}  // namespace quillet
