// The main form's menus, tool bars, font boxes and popup, and how they
// follow the editor.
#include "host/form/main_form_ui.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "commands/actions/action.h"
#include "commands/actions/color_actions.h"
#include "commands/actions/dispatcher.h"
#include "commands/actions/file_actions.h"
#include "commands/flat/flat_painter.h"
#include "commands/ruler/ruler.h"
#include "editing/control/editor.h"
#include "editing/undo/undo_types.h"
#include "engine/style/style_sheet.h"
#include "host/annotation/pen_dialog.h"
#include "host/annotation/postil.h"
#include "host/db/db_module.h"
#include "host/form/action_dm.h"
#include "host/form/color_tool_button.h"
#include "host/form/form_icons.h"
#include "host/form/form_shortcuts.h"
#include "host/form/form_interchange.h"
#include "host/form/insert_marks.h"
#include "host/form/ruler_link.h"
#include "host/review/accept_reject.h"
#include "host/review/conversion_codes.h"
#include "host/review/protect_form.h"
#include "host/review/revision_tracking.h"
#include "platform/core/code_page.h"
#include "platform/core/scoped_value.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/common_dialogs.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

// A menu item: its component name, its caption (none: the command's), the
// command of the commands module it runs (none: a handler of the form's
// own) and whether it carries a check mark.
struct TItemSpec {
  // The component name. It is the key in ui_->items, the action's object name and what Handler
  // dispatches on. An empty name marks a separator.
  const char* name;
  // Null takes the caption from the command's text.
  const char* caption;
  // Null means the item runs a handler of the form's own. A non-null command is also what Handler
  // falls back to running.
  const char* command;
  bool checkable = false;
};

// "" is a separator.
struct TMenuSpec {
  // The menu's object name and its key in ui_->menus, which is what Menu and MenuControl look up.
  const char* name;
  const char* caption;
  std::vector<TItemSpec> items;
};

// Built once on first use. BuildUi, Handler and FollowTableCommands all walk this one table, so an
// item's command here is what it runs by default and, for the table menu, what its states follow.
const std::vector<TMenuSpec>& MenuSpecs() {
  static const std::vector<TMenuSpec> specs = {
      {"FileMenu", "文件(&F)",
       {{"FileNew", nullptr, "dvActionNew1"},
        {"FileOpen", nullptr, "dvActionOpen1"},
        {"FileSave", nullptr, "dvActionSave1"},
        {"FileSaveAs", nullptr, "dvActionSaveAs1"},
        {"", nullptr, nullptr},
        {"FileImport", "导入(&I)...", nullptr},
        {"FileExport", "导出(&E)...", nullptr},
        {"", nullptr, nullptr},
        {"FilePageSetup", "页面设置(&U)...", nullptr},
        {"FilePrintPreview", nullptr, "dvActionPrintPreview1"},
        {"FilePrint", nullptr, "dvActionPrint1"}}},
      {"EditMenu", "编辑(&E)",
       {{"EditUndo", nullptr, "dvActionUndo1"},
        {"EditRedo", nullptr, "dvActionRedo1"},
        {"", nullptr, nullptr},
        {"EditCut", nullptr, "dvActionCut1"},
        {"EditCopy", nullptr, "dvActionCopy1"},
        {"EditPaste", nullptr, "dvActionPaste1"},
        {"EditPasteSpecial", nullptr, "dvActionPasteSpecial1"},
        {"EditDelete", "删除(&D)", nullptr},
        {"EditSelectAll", nullptr, "dvActionSelectAll1"},
        {"", nullptr, nullptr},
        {"EditFind", nullptr, "dvActionFind1"},
        {"EditReplace", "替换(&E)...", "dvActionReplace1"}}},
      {"ViewMenu", "视图(&V)",
       {{"ViewStandard", "常用工具栏(&S)", nullptr, true},
        {"ViewFormat", "格式工具栏(&F)", nullptr, true},
        {"ViewTable", "表格工具栏(&T)", nullptr, true},
        {"ViewRuler", "标尺(&R)", nullptr, true}}},
      {"InsertMenu", "插入(&I)",
       {{"InsertFile", nullptr, "dvActionInsertFile1"},
        {"InsertPictureFromFile", nullptr, "dvActionInsertPicture1"},
        {"InsertPageBreak", nullptr, "dvActionInsertPageBreak1"},
        {"InsertDate", "日期和时间(&T)", nullptr},
        {"", nullptr, nullptr},
        {"BackPic", "背景图片(&K)...", nullptr}}},
      {"FormatMenu", "格式(&O)",
       {{"Fonts", nullptr, "dvActionFonts1"},
        {"FontAdvance", nullptr, "dvActionFontEx1"},
        {"", nullptr, nullptr},
        {"FontBold", "粗体(&B)", nullptr, true},
        {"FontItalic", "斜体(&I)", nullptr, true},
        {"FontUnderline", "下划线(&U)", nullptr, true},
        {"FontStrikeout", "删除线(&K)", nullptr, true},
        {"FontGrow", nullptr, "dvActionFontGrow1"},
        {"FontShrink", nullptr, "dvActionFontShrink1"},
        {"", nullptr, nullptr},
        {"Paras", nullptr, "dvActionParagraph1"},
        {"ParaBorder", "段落边框(&D)...", "dvActionParaBorder1"},
        {"ParaIndentInc", "增加缩进(&N)", "dvActionIndentInc1"},
        {"ParaIndentDec", "减少缩进(&C)", "dvActionIndentDec1"},
        {"ParaWordWrap", nullptr, "dvActionWordWrap1"},
        {"", nullptr, nullptr},
        {"ParaLeft", nullptr, "dvActionAlignLeft1", true},
        {"ParaCenter", nullptr, "dvActionAlignCenter", true},
        {"ParaRight", nullptr, "dvActionAlignRight1", true},
        {"ParaJustify", nullptr, "dvActionAlignJustify1", true},
        {"", nullptr, nullptr},
        {"ParaSingleLineSpacing", nullptr, "dvActionLineSpacing1001"},
        {"Para15LineSpacing", nullptr, "dvActionLineSpacing1501"},
        {"ParaDoubleLineSpacing", nullptr, "dvActionLineSpacing2001"},
        {"FillColorBtn", "填充颜色(&H)...", "dvActionFillColor1"}}},
      {"TableMenu", "表格(&A)",
       {{"InsertTable", nullptr, "dvActionInsertTable1"},
        {"InsertColLeft", nullptr, "dvActionTableInsertColLeft1"},
        {"InsertColRight", nullptr, "dvActionTableInsertColRight1"},
        {"InsertRowAbove", nullptr, "dvActionTableInsertRowsAbove1"},
        {"InsertRowBelow", nullptr, "dvActionTableInsertRowsBelow1"},
        {"", nullptr, nullptr},
        {"DeleteRows", nullptr, "dvActionTableDeleteRows1"},
        {"DeleteCols", nullptr, "dvActionTableDeleteCols1"},
        {"DeleteTable", nullptr, "dvActionTableDeleteTable1"},
        {"", nullptr, nullptr},
        {"MergeCells", nullptr, "dvActionTableMergeCells1"},
        {"SplitCells", nullptr, "dvActionTableSplitCells1"},
        {"", nullptr, nullptr},
        {"SelectTable", "选定表格(&N)", "dvActionTableSelectTable1"},
        {"SelectRows", "选定行(&W)", "dvActionTableSelectRows1"},
        {"SelectCols", "选定列(&O)", "dvActionTableSelectCols1"},
        {"SelectCells", "选定单元格(&K)", "dvActionTableSelectCell1"},
        {"", nullptr, nullptr},
        {"TableAlignTop", "顶端对齐(&U)", "dvActionTableCellVAlignTop1", true},
        {"TableAlignMiddle", "垂直居中(&I)", "dvActionTableCellVAlignMiddle1", true},
        {"TableAlignBottom", "底端对齐(&F)", "dvActionTableCellVAlignBottom1", true},
        {"", nullptr, nullptr},
        {"btnGridLines", nullptr, "dvActionTableGrid1", true},
        {"btnTableProperties", nullptr, "dvActionTableProperties1"}}},
      {"ToolsMenu", "审阅(&R)",
       {{"StartTrace", "开始修订(&S)", nullptr},
        {"AcceptChange", "接受修订(&A)", nullptr},
        {"RejectChange", "拒绝修订(&R)", nullptr},
        {"StopTrace", "停止修订(&T)", nullptr},
        {"", nullptr, nullptr},
        {"BeginComment", "开始批注(&B)", nullptr},
        {"EndComment", "结束批注(&E)", nullptr},
        {"btnSumbol", "图章(&Z)...", nullptr},
        {"PostilProperties", "笔批注属性(&P)...", nullptr},
        {"", nullptr, nullptr},
        {"ToolsProtectDoc", "保护文档(&D)...", nullptr}}},
      {"HelpMenu", "帮助(&H)", {{"version", "版本信息(&V)", nullptr}}},
  };
  return specs;
}

// The tool bars: ToolBar1 reviewing, ToolBar2 standard, ToolBar3 table,
// ToolBar4 format (with the font boxes first).
const std::vector<std::vector<const char*>>& BarSpecs() {
  // One list per bar, in the order ToolBar1 to ToolBar4. Every name must already be a menu item,
  // because BuildUi adds that item's own action through MenuItem. An empty name is a separator.
  static const std::vector<std::vector<const char*>> specs = {
      {"StartTrace", "StopTrace", "AcceptChange", "RejectChange", "", "BeginComment", "EndComment", "btnSumbol"},
      {"FileNew", "FileOpen", "FileSave", "", "FilePrint", "FilePrintPreview", "", "EditCut", "EditCopy",
       "EditPaste", "", "EditUndo", "EditRedo", "", "EditFind"},
      {"InsertTable", "InsertRowAbove", "InsertRowBelow", "InsertColLeft", "InsertColRight", "", "DeleteRows",
       "DeleteCols", "", "MergeCells", "SplitCells", "", "TableAlignTop", "TableAlignMiddle", "TableAlignBottom", "",
       "btnGridLines", "btnTableProperties"},
      {"FontBold", "FontItalic", "FontUnderline", "FontStrikeout", "", "ParaLeft", "ParaCenter", "ParaRight",
       "ParaJustify", "", "ParaIndentDec", "ParaIndentInc", "", "FillColorBtn"},
  };
  return specs;
}

// The popup's items and the form's items they follow or the commands they
// run, with a caption of the popup's own where the twin's access key is
// taken in the popup.
struct TPopupSpec {
  // The popup item's object name, also stored in ui_->items so MenuItem finds it.
  const char* name;
  // When set, the item runs this command directly, and PopupMenu1Popup gives it the command's
  // enabled state.
  const char* command;   // a command of the module
  // When set, triggering the popup item triggers this menu item, so it runs the same handler.
  const char* follows;   // a menu item of the form
  const char* caption = nullptr;
};

const std::vector<TPopupSpec>& PopupSpecs() {
  // Each non-separator entry sets exactly one of command and follows.
  static const std::vector<TPopupSpec> specs = {
      {"pmEditCut", "dvActionCut1", nullptr},
      {"pmEditCopy", "dvActionCopy1", nullptr},
      {"pmEditPaste", "dvActionPaste1", nullptr},
      {"pmEditDelete", nullptr, "EditDelete"},
      {"", nullptr, nullptr},
      {"pmFonts", "dvActionFonts1", nullptr},
      {"pmFontAdvance", "dvActionFontEx1", nullptr},
      {"pmParas", "dvActionParagraph1", nullptr, "段落(&G)..."},
      {"pmParaBorder", "dvActionParaBorder1", nullptr},
      {"", nullptr, nullptr},
      {"pmItemProperties", "dvActionItemProperties1", nullptr, "属性(&I)..."},
      {"pmTableProperties", "dvActionTableProperties1", nullptr, "表格属性(&L)..."},
      {"", nullptr, nullptr},
      {"popStartTrace", nullptr, "StartTrace"},
      {"popAcceptChange", nullptr, "AcceptChange"},
      {"popRejectChange", nullptr, "RejectChange"},
      {"popStopTrace", nullptr, "StopTrace", "停止修订(&Q)"},
      {"", nullptr, nullptr},
      {"popBeginComment", nullptr, "BeginComment", "开始批注(&M)"},
      {"popEndComment", nullptr, "EndComment"},
  };
  return specs;
}

// What a box of the tool bar shows of the caret's style.
const char* const kShownText = "quilletShownText";

// A box finishes its edit as it loses the focus, with the text it holds:
// the text it showed for the caret, untouched, is no choice to apply.
bool LeftUnchanged(const QComboBox& box, const QString& text) {
  // True only when the box has lost the focus and the text equals what FollowCaret last stored
  // under kShownText. Tabbing out of a box that still shows the caret's font therefore applies
  // nothing.
  return !box.hasFocus() && text == box.property(kShownText).toString();
}

}  // namespace

// Finds the menu items, the popup items and the TraceChange submenu action alike, since all of
// them are stored in ui_->items.
QAction* TMainForm::MenuItem(std::string_view name) const {
  const auto it = ui_->items.find(name);
  return it == ui_->items.end() ? nullptr : it->second;
}

QMenu* TMainForm::Menu(std::string_view name) const {
  const auto it = ui_->menus.find(name);
  return it == ui_->menus.end() ? nullptr : it->second;
}

QWidget* TMainForm::Control(std::string_view name) const {
  // Searches every child widget of the form's window by object name, so tool buttons and boxes are
  // found too. When several widgets share a name, findChild returns the first it meets.
  return ui_->window->findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

bool TMainForm::MenuControl(std::string_view name, bool enable, bool visible) {
  QAction* item = MenuItem(name);
  // A name with no item falls back to a menu's own action, so the host can disable or hide a whole
  // menu by name.
  if (!item)
    if (QMenu* menu = Menu(name)) item = menu->menuAction();
  if (!item) return false;
  if (enable) {
    // hostDisabled remembers what the host switched off. FollowCommand and FollowTracking check
    // it, so they do not enable those items again when their commands or tracking change.
    if (const auto it = ui_->hostDisabled.find(name); it != ui_->hostDisabled.end()) ui_->hostDisabled.erase(it);
  } else {
    ui_->hostDisabled.emplace(name);
  }
  // Clearing the cached status text makes the next FollowTracking run in full. Its start and stop
  // items then take the host's new word into account.
  ui_->shownTraceState.clear();  // the tracking items follow the host's word
  item->setEnabled(enable);
  item->setVisible(visible);
  // A button shares its item's action; one of its own name follows too.
  if (QWidget* button = Control(std::string(name) + "Button")) {
    button->setEnabled(enable);
    button->setVisible(visible);
  }
  return true;
}

void TMainForm::BuildUi() {
  // The order of steps matters. The ruler and editor come first, then the menu items (which need
  // commands_), then the bars (which add those items) and last the popup (which looks them up).
  QMainWindow& window = *ui_->window;
  // The ruler above the editor, which fills the rest.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  ui_->rulerPanel = new QWidget;
  ui_->rulerPanel->setObjectName("RulerPanel");
  auto* rulerRow = new QVBoxLayout(ui_->rulerPanel);
  rulerRow->setContentsMargins(0, 0, 0, 0);
  ruler_ = new TDVRuler(ui_->rulerPanel);
  ruler_->setObjectName("DVRuler1");
  ruler_->SetColor(clWindow);
  rulerRow->addWidget(ruler_);
  column->addWidget(ui_->rulerPanel);
  column->addWidget(editor_->Widget(), 1);
  window.setCentralWidget(page);
  ui_->rulerLink = std::make_unique<TRulerLink>(*ruler_, *editor_);
  // The ruler link answers the paragraph's changes first; the form's
  // alignment items follow.
  editor_->OnCurParaStyleChanged = [this, previous = editor_->OnCurParaStyleChanged](TCustomDocView& sender) {
    // The handler that was installed before runs first, and only then do the alignment check marks
    // follow.
    if (previous) previous(sender);
    FollowParagraph();
  };

  auto* menuBar = window.menuBar();
  menuBar->setObjectName("MainMenu1");
  for (const TMenuSpec& menuSpec : MenuSpecs()) {
    QMenu* menu = menuBar->addMenu(QString::fromUtf8(menuSpec.caption));
    menu->setObjectName(menuSpec.name);
    ui_->menus.emplace(menuSpec.name, menu);
    QMenu* into = menu;
    for (const TItemSpec& spec : menuSpec.items) {
      // An empty name adds a separator in the current menu or submenu.
      if (!*spec.name) {
        into->addSeparator();
        continue;
      }
      // The tracking items sit in a submenu the host hides as one.
      if (std::string_view(spec.name) == "StartTrace") {
        // StartTrace through StopTrace go into a submenu. Its action is stored as TraceChange, so
        // MenuControl can hide all four at once, and PopupMenu1Popup reads whether it is visible.
        into = menu->addMenu("修订(&T)");
        into->menuAction()->setObjectName("TraceChange");
        ui_->items.emplace("TraceChange", into->menuAction());
      }
      // With a command, the item copies that command's caption, shortcut and tool tip but stays
      // its own action. It runs whatever Handler gives it, not the command action itself.
      QAction* command = spec.command ? commands_->Action(spec.command) : nullptr;
      auto* item = new QAction(spec.caption ? QString::fromUtf8(spec.caption) : command->text(), &window);
      item->setObjectName(spec.name);
      if (command) {
        item->setShortcut(command->shortcut());
        item->setToolTip(command->toolTip());
      }
      item->setIcon(FormIcon(spec.name));
      item->setCheckable(spec.checkable);
      // Handler is resolved once here, and the resulting function is captured for the item's
      // lifetime.
      connect(item, &QAction::triggered, this, [this, handler = Handler(spec.name)] {
        // What the item asks, it asks over this form, not the active window.
        const TScopedDialogOwner owner(ui_->window);
        RunGuarded(handler);
        FollowTracking();  // what the item did to tracking shows at once
      });
      into->addAction(item);
      // Also added to the window, so the item's shortcut works anywhere in the window, not only
      // while its menu is open.
      window.addAction(item);
      ui_->items.emplace(spec.name, item);
      // After StopTrace, the remaining items go back into the top-level menu.
      if (std::string_view(spec.name) == "StopTrace") into = menu;
    }
  }
  // The shortcuts the commands have but no item carries.
  for (const auto& [key, name] : {std::pair{"Ctrl+B", "FontBold"}, {"Ctrl+I", "FontItalic"},
                                  {"Ctrl+U", "FontUnderline"}})
    MenuItem(name)->setShortcut(QKeySequence(QString::fromLatin1(key)));
  new TFormShortcuts(window, *editor_);
  // The bars and the ruler all start out shown, so their view items start checked.
  for (const char* name : {"ViewStandard", "ViewFormat", "ViewTable", "ViewRuler"}) MenuItem(name)->setChecked(true);
  // Pen mode is off at start. BeginCommentClick enables this item.
  MenuItem("EndComment")->setEnabled(false);

  // The tool bars in the cool bar's place, their buttons named after their items.
  const char* const barNames[] = {"ToolBar1", "ToolBar2", "ToolBar3", "ToolBar4"};
  for (size_t b = 0; b < BarSpecs().size(); ++b) {
    QToolBar* bar = new QToolBar(QString::fromLatin1(barNames[b]), &window);
    bar->setObjectName(barNames[b]);
    // Index 1 is the standard bar, 0 reviewing, 2 table and 3 format. Handler's view items and the
    // layout below both rely on this mapping.
    ui_->bars[b] = bar;
    if (b == 3) {
      ui_->fontName = new QComboBox(bar);
      ui_->fontName->setObjectName("cbFontName");
      ui_->fontName->setEditable(true);
      ui_->fontName->addItems(QFontDatabase::families());
      ui_->fontName->setMinimumContentsLength(12);
      // As wide as the longest name would push the table bar out of sight.
      ui_->fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      bar->addWidget(ui_->fontName);
      ui_->fontSize = new QComboBox(bar);
      ui_->fontSize->setObjectName("cbFontSize");
      ui_->fontSize->setEditable(true);
      // The usual point sizes are offered, but the box is editable and any number typed is taken.
      for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        ui_->fontSize->addItem(QString::number(size));
      bar->addWidget(ui_->fontSize);
      bar->addSeparator();
    }
    for (const char* name : BarSpecs()[b]) {
      if (!*name) {
        bar->addSeparator();
        continue;
      }
      QAction* item = MenuItem(name);
      bar->addAction(item);
      // Buttons named "btn…" keep that name, and all others get the "Button" suffix MenuControl
      // looks for. For example, "FileNew" becomes "FileNewButton" and "btnGridLines" stays as it
      // is.
      if (QWidget* button = bar->widgetForAction(item))
        button->setObjectName(std::string_view(name).starts_with("btn") ? QString::fromLatin1(name)
                                                                        : QString::fromLatin1(name) + "Button");
    }
    if (b == 3) {
      // The colour commands apply the colour their buttons show, or drop
      // their palette under the buttons to choose another.
      for (const auto& [commandName, buttonName] :
           {std::pair{"dvActionFontColor1", "FontColorBtn"}, {"dvActionFontBackColor1", "BackColorBtn"}}) {
        // This static_cast relies on both colour commands in the commands module being
        // TdvActionCustomColor.
        auto& command = static_cast<TdvActionCustomColor&>(*commands_->Action(commandName));
        // Named again: the clang of the fuzz build cannot capture a binding.
        const char* name = commandName;
        // The button passes the palette flag on to RunColorCommand, which sets the command's
        // interface for that one run.
        auto* button = new TColorToolButton(command, FormIcon(buttonName), [this, name](bool palette) {
          RunColorCommand(name, palette);
        });
        button->setObjectName(QString::fromLatin1(buttonName));
        bar->addWidget(button);
        command.SetCallerControl(button);
      }
    }
  }
  // Two rows: standard and reviewing, then format and table.
  for (int b : {1, 0}) window.addToolBar(ui_->bars[b]);
  // The break starts a second row of tool bars.
  window.addToolBarBreak();
  for (int b : {3, 2}) window.addToolBar(ui_->bars[b]);
  // textActivated fires both on a choice and when an edit ends. LeftUnchanged drops the case where
  // the box only lost the focus with the caret's own font name still in it.
  connect(ui_->fontName, &QComboBox::textActivated, this, [this](const QString& text) {
    if (!LeftUnchanged(*ui_->fontName, text)) SaveLastFontChoice();
  });
  connect(ui_->fontSize, &QComboBox::textActivated, this, [this](const QString& text) {
    // Changes are ignored while FollowCaret is writing the boxes, and empty text is ignored too.
    if (updatingUI_ || text.isEmpty() || LeftUnchanged(*ui_->fontSize, text)) return;
    bool number = false;
    const int size = text.toInt(&number);
    // Text that is not a whole number falls back to 10. For example, "10.5" and "abc" both fail
    // toInt and both give 10.
    review_->formState.FontSize = number ? size : 10;
    RunGuarded([this] { editor_->ApplyStyleConversion(TEXT_APPLYFONTSIZE); });
    // The focus goes back to the editor so that typing carries on in the document.
    if (editor_->Visible()) editor_->SetFocus();
  });

  popup_ = new QMenu(&window);
  popup_->setObjectName("PopupMenu1");
  for (const TPopupSpec& spec : PopupSpecs()) {
    if (!*spec.name) {
      popup_->addSeparator();
      continue;
    }
    // The popup item's caption comes from its twin, the command or the followed menu item, unless
    // the spec gives one of its own.
    QAction* twin = spec.command ? commands_->Action(spec.command) : MenuItem(spec.follows);
    auto* item = popup_->addAction(spec.caption ? QString::fromUtf8(spec.caption) : twin->text());
    item->setObjectName(spec.name);
    if (spec.command)
      connect(item, &QAction::triggered, this, [this, command = spec.command] {
        const TScopedDialogOwner owner(ui_->window);
        RunCommand(command);
      });
    else
      connect(item, &QAction::triggered, twin, &QAction::trigger);
    ui_->items.emplace(spec.name, item);
  }
  // Each time before the popup shows, its items take the current command and tracking states.
  connect(popup_, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
  // Under the custom policy, a right click emits customContextMenuRequested with a point in client
  // coordinates, and that point is mapped to global coordinates for the popup.
  editor_->ClientWidget()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor_->ClientWidget(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(editor_->ClientWidget()->mapToGlobal(at)); });
  // Shift+F10 asks for the popup as the Menu key does: at the caret.
  auto* popupKey = new QAction(editor_->Widget());
  popupKey->setObjectName("PopupKey");
  popupKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
  popupKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  editor_->Widget()->addAction(popupKey);
  connect(popupKey, &QAction::triggered, this, [this] {
    QWidget* client = editor_->ClientWidget();
    // The caret rectangle is asked through the input method query. If its bottom-left corner falls
    // outside the client area, the popup opens at the client's top-left corner.
    const QRect caret = client->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = client->rect().contains(caret.bottomLeft()) ? caret.bottomLeft() : QPoint(0, 0);
    // A keyboard context-menu event is sent to the client. Under the custom policy this emits
    // customContextMenuRequested, so the popup opens along the same path as a right click.
    QContextMenuEvent asked(QContextMenuEvent::Keyboard, at, client->mapToGlobal(at));
    QCoreApplication::sendEvent(client, &asked);
  });
  // The font boxes are reached from the keyboard as in other word
  // processors: Ctrl+Shift+F the name, Ctrl+Shift+P the size; Escape
  // gives the keys back to the editor.
  for (const auto& [key, box, tip] :
       {std::tuple{"Ctrl+Shift+F", ui_->fontName, "字体"}, {"Ctrl+Shift+P", ui_->fontSize, "字号"}}) {
    auto* reach = new QAction(&window);
    // The name is the box's name plus "Key", for example "cbFontNameKey".
    reach->setObjectName(box->objectName() + "Key");
    reach->setShortcut(QKeySequence(QString::fromLatin1(key)));
    reach->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window.addAction(reach);
    // For example, "字体 (Ctrl+Shift+F)", written in the platform's own form of the key.
    box->setToolTip(QString::fromUtf8(tip) + " (" + reach->shortcut().toString(QKeySequence::NativeText) + ")");
    connect(reach, &QAction::triggered, box, [box = box] {
      box->setFocus(Qt::ShortcutFocusReason);
      // The text is selected, so typing replaces it rather than adding to it.
      if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
    });
    auto* leave = new QAction(box);
    // Escape counts only while the focus is in this box, so elsewhere it stays with the editor and
    // dialogs.
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    box->addAction(leave);
    connect(leave, &QAction::triggered, this, [this] {
      FollowCaret();  // the box shows the caret's style again
      if (editor_->Visible()) editor_->SetFocus();
    });
  }

  // The undo and redo captions and the copy items before their menu opens, too.
  connect(Menu("EditMenu"), &QMenu::aboutToShow, this, [this] {
    UpdateUndoMenu();
    UpdateSelectionItems();
  });
  // The table menu's items follow their commands at every update of the
  // commands, and as the menu opens.
  TdvActionDispatcher& dispatcher = commands_->Dispatcher();
  // The previous OnUpdate runs first. The table and paste items then follow the freshly updated
  // commands.
  dispatcher.OnUpdate = [this, previous = std::move(dispatcher.OnUpdate)] {
    if (previous) previous();
    FollowTableCommands();
    FollowPasteCommands();
  };
  dispatcher.WatchMenu(Menu("TableMenu"));
  dispatcher.WatchMenu(Menu("EditMenu"));
  ui_->traceState = new QLabel(&window);
  ui_->traceState->setObjectName("TraceState");
  window.statusBar()->setObjectName("StatusBar1");
  window.statusBar()->addPermanentWidget(ui_->traceState);
  // The reviewing menu refreshes the start and stop items as it opens.
  connect(Menu("ToolsMenu"), &QMenu::aboutToShow, this, [this] { FollowTracking(); });
  // Whatever road changed tracking or dropped the undo steps (a host's
  // call, a replacing load) or took the selection away (a cut, a deletion),
  // the bar, 撤消/恢复 and the copy items follow before the user sees the
  // window again.
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      FollowTracking();
      UpdateUndoMenu();
      UpdateSelectionItems();
    });
  window.setWindowTitle("afxQuillet");
  window.resize(900, 700);
  ui_->flat = std::make_unique<TFlatPainter>(&window);
  ui_->flat->SetActive(true);
  UpdateSelectionItems();
  FollowTracking();
}

void TMainForm::FollowTracking() {
  // The check is false until BuildUi has made the status label, so an earlier call does nothing.
  if (!ui_->traceState) return;
  const bool on = editor_->TraceOn;
  // With tracking on, the name shown is the tracking reviewer. With it off, the name is the
  // database module's user, or, when that is empty, the login name, fetched once and kept in
  // ui_->loginName.
  std::string reviewer = on ? editor_->TraceUserName : db_->CurUserName;
  if (reviewer.empty() && !on) {
    if (ui_->loginName.empty()) ui_->loginName = TrackingUserName(*db_);
    reviewer = ui_->loginName;
  }
  // The cache key is the reviewer plus "\n1" or "\n0". A change to either the name or the on/off
  // state redraws the label and re-checks the start and stop items.
  const std::string state = AnsiToUtf8(reviewer) + (on ? "\n1" : "\n0");
  if (state == ui_->shownTraceState) return;
  ui_->shownTraceState = state;
  ui_->traceState->setText(QString::fromUtf8("审阅人：") + QString::fromStdString(AnsiToUtf8(reviewer)) +
                           QString::fromUtf8(on ? "　修订：开启" : "　修订：关闭"));
  const auto allow = [this](std::string_view name, bool value) {
    // Each item is enabled only when it would change something and the host has not disabled it by
    // name.
    MenuItem(name)->setEnabled(value && !ui_->hostDisabled.contains(name));
  };
  allow("StartTrace", !on);
  allow("StopTrace", on);
}

void TMainForm::SaveLastFontChoice() {
  // A font name written into the box by FollowCaret is not applied.
  if (updatingUI_) return;
  // The conversion reads the font name from formState, so it has to be stored there before
  // ApplyStyleConversion runs.
  review_->formState.FontName = QStringToAnsi(ui_->fontName->currentText());
  RunGuarded([this] { editor_->ApplyStyleConversion(TEXT_APPLYFONTNAME); });
  if (editor_->Visible()) editor_->SetFocus();
}

// The specific names are checked before the fallback. FilePrint, FilePrintPreview, EditUndo,
// EditRedo and EditReplace have commands in MenuSpecs, but only EditReplace reaches the fallback;
// the others take the branches above. A name found nowhere gets a handler that does nothing.
std::function<void()> TMainForm::Handler(std::string_view name) {
  const std::string item(name);
  const auto run = [this](const char* command) { return [this, command] { RunCommand(command); }; };
  if (item == "FilePrint") return [this] { RunPrintCommand("dvActionPrint1"); };
  if (item == "FilePrintPreview") return [this] { RunPrintCommand("dvActionPrintPreview1"); };
  if (item == "FilePageSetup") return [this] { FilePageSetupClick(); };
  if (item == "EditUndo" || item == "EditRedo") {
    const bool undo = item == "EditUndo";
    return [this, undo] {
      RunCommand(undo ? "dvActionUndo1" : "dvActionRedo1");
      // In pen mode, undo and redo act on strokes, so the editor is repainted to show them.
      if (postil_->IsPostil()) editor_->Invalidate();
      UpdateUndoMenu();
    };
  }
  if (item == "FontBold") return [this] { ApplyFontStyle(TEXT_BOLD); };
  if (item == "FontItalic") return [this] { ApplyFontStyle(TEXT_ITALIC); };
  if (item == "FontUnderline") return [this] { ApplyFontStyle(TEXT_UNDERLINE); };
  if (item == "FontStrikeout") return [this] { ApplyFontStyle(TEXT_STRIKEOUT); };
  if (item == "EditSelectAll") return [this] {
      editor_->SelectAll();
      editor_->SetFocus();
      editor_->Invalidate();
    };
  if (item == "EditDelete") return [this] { editor_->DeleteSelection(); };
  if (item == "InsertDate") return [this] {
      editor_->InsertTextW(QDateTime::currentDateTime().toString("yyyy-M-d H:mm:ss").toStdU16String());
    };
  if (item == "BackPic") return [this] {
      TFileQuestion question;
      question.Filter = "位图 (*.bmp)|*.bmp";
      if (!CommonDialogs().OpenPicture(question)) return;
      TBitmap bitmap;
      bitmap.LoadFromFile(question.FileName);
      editor_->Background().SetBitmap(bitmap);
      // A background that had no bitmap style is switched to tiled, so the new picture shows up.
      if (editor_->Background().Style == bsNoBitmap) editor_->Background().Style = bsTiled;
      editor_->Invalidate();
    };
  if (item == "ViewStandard" || item == "ViewFormat" || item == "ViewTable") {
    // The indices follow the ones set in BuildUi: standard is 1, format is 3 and table is 2.
    const int bar = item == "ViewStandard" ? 1 : item == "ViewFormat" ? 3 : 2;
    return [this, bar, item] { ui_->bars[bar]->setVisible(MenuItem(item)->isChecked()); };
  }
  if (item == "ViewRuler") return [this] { ui_->rulerPanel->setVisible(MenuItem("ViewRuler")->isChecked()); };
  if (item == "ToolsProtectDoc") return [this] { ui_->protect->ShowModal(); };
  if (item == "PostilProperties") return [this] { penDialog_->ShowModal(); };
  if (item == "StartTrace") return [this] { StartTraceClick(); };
  if (item == "StopTrace") return [this] { StopTraceClick(); };
  if (item == "AcceptChange") return [this] { AcceptChange(*editor_, *reviewers_); };
  if (item == "RejectChange") return [this] { RejectChange(*editor_, *reviewers_); };
  if (item == "BeginComment") return [this] { BeginCommentClick(); };
  if (item == "EndComment") return [this] { EndCommentClick(); };
  if (item == "btnSumbol") return [this] { btnSumbolClick(); };
  if (item == "version") return [] {
      TMessageQuestion message;
      message.Text = "版本信息 2.0";
      message.Caption = "afxQuillet";
      message.Icon = MB_ICONINFORMATION;
      CommonDialogs().MessageBox(message);
    };
  if (item == "InsertFile") return [this] {
      InsertFileMarked(*static_cast<TdvActionInsertFile*>(commands_->Action("dvActionInsertFile1")), *editor_);
    };
  if (item == "InsertPictureFromFile") return [this] {
      InsertPictureMarked(*static_cast<TdvActionInsertPicture*>(commands_->Action("dvActionInsertPicture1")),
                          *editor_);
    };
  if (item == "FileImport") return [this] { FileImportClick(); };
  if (item == "FileExport") return [this] { ShowInterchangeResult(interchange_->FileExportClick()); };
  for (const TMenuSpec& menu : MenuSpecs())
    for (const TItemSpec& spec : menu.items)
      if (spec.command && item == spec.name) return run(spec.command);
  return [] {};
}

void TMainForm::RunColorCommand(std::string_view actionName, bool palette) {
  auto* command = dynamic_cast<TdvActionCustomColor*>(commands_->Action(actionName));
  if (!command) return;
  // UserInterface is dvacAdvanced (the palette) or dvacNone for this run only. TScopedValue puts
  // the old value back afterwards.
  const TScopedValue<TdvaColorInterface> asked(command->UserInterface, palette ? dvacAdvanced : dvacNone);
  RunGuarded([this, actionName] { RunCommand(actionName); });
}

void TMainForm::ApplyFontStyle(int32_t code) {
  // The conversion reads the check marks the click has just toggled.
  TTrackingFormState& state = review_->formState;
  // A checkable QAction has already toggled before it emits triggered, so these check marks
  // already hold the new state.
  state.FontBold = MenuItem("FontBold")->isChecked();
  state.FontItalic = MenuItem("FontItalic")->isChecked();
  state.FontUnderline = MenuItem("FontUnderline")->isChecked();
  state.FontStrikeout = MenuItem("FontStrikeout")->isChecked();
  editor_->ApplyStyleConversion(code);
}

void TMainForm::UpdateUndoMenu() {
  // Returns early when called before the commands module or the items exist.
  if (!commands_) return;
  QAction* undo = MenuItem("EditUndo");
  QAction* redo = MenuItem("EditRedo");
  if (!undo || !redo) return;
  undo->setText(commands_->UndoCaption());
  redo->setText(commands_->RedoCaption());
  // In pen mode, availability comes from the annotation layer's history, not the editor's, but the
  // captions still come from the commands.
  if (postil_->IsPostil()) {
    // In pen mode they take back and put back strokes and seals.
    undo->setEnabled(postil_->CanUndo());
    redo->setEnabled(postil_->CanRedo());
    return;
  }
  // An open cell editor's steps count: undo runs them first.
  undo->setEnabled(editor_->UndoEditor().UndoAction() != dvutNone);
  redo->setEnabled(editor_->UndoEditor(true).RedoAction() != dvutNone);
}

void TMainForm::UpdateSelectionItems() {
  // Where the caret is: an open cell's selection is the one copied. Only
  // asked: an empty selection is left as it is.
  const bool selected = editor_->GetTopLevelEditor()->EditData().SelectionExists(false, true);
  // The popup twins are included. MenuItem returns null for them until BuildUi has made the popup,
  // hence the check.
  for (const char* name : {"EditCopy", "EditCut", "EditDelete", "pmEditCopy", "pmEditCut", "pmEditDelete"})
    if (QAction* item = MenuItem(name)) item->setEnabled(selected);
}

void TMainForm::FollowCommand(std::string_view itemName, std::string_view commandName) {
  QAction* item = MenuItem(itemName);
  const QAction* command = commands_->Action(commandName);
  if (!item || !command) return;
  // The item is enabled only when its command is and the host has not disabled the item by name.
  item->setEnabled(command->isEnabled() && !ui_->hostDisabled.contains(itemName));
  // Check marks are copied only onto checkable items, such as the vertical alignment items and
  // btnGridLines.
  if (item->isCheckable()) item->setChecked(command->isChecked());
}

void TMainForm::FollowTableCommands() {
  for (const TMenuSpec& menu : MenuSpecs()) {
    // Only the table menu's items are made to follow here.
    if (std::string_view(menu.name) != "TableMenu") continue;
    for (const TItemSpec& spec : menu.items)
      if (spec.command) FollowCommand(spec.name, spec.command);
  }
}

void TMainForm::FollowPasteCommands() {
  FollowCommand("EditPaste", "dvActionPaste1");
  FollowCommand("EditPasteSpecial", "dvActionPasteSpecial1");
}

void TMainForm::FollowCaret() {
  if (!ui_->fontName) return;
  // While this flag is set, the font box handlers and SaveLastFontChoice ignore the text written
  // below.
  updatingUI_ = true;
  const TCustomDocViewEdit& where = *editor_->GetTopLevelEditor();
  const TDVStyle* sheet = where.Style();
  const int32_t styleNo = where.CurTextStyleNo();
  // A style number the sheet does not hold leaves the boxes and check marks as they were.
  if (sheet && sheet->TextStyles().IsValidIndex(styleNo)) {
    const TFontInfo& font = sheet->TextStyles()[styleNo];
    // A box given its own text again still redraws; most caret steps keep
    // the font.
    const auto show = [](QComboBox* box, const QString& text) {
      box->setProperty(kShownText, text);
      // The text is set only when it differs from what the box shows. The shown text is recorded
      // either way, for LeftUnchanged.
      if (box->currentText() != text) box->setCurrentText(text);
    };
    show(ui_->fontName, AnsiToQString(font.FontName));
    show(ui_->fontSize, QString::number(font.Size));
    // ApplyFontStyle later reads these check marks back into formState.
    MenuItem("FontBold")->setChecked((font.Style & fsBold) != 0);
    MenuItem("FontItalic")->setChecked((font.Style & fsItalic) != 0);
    MenuItem("FontUnderline")->setChecked((font.Style & fsUnderline) != 0);
    MenuItem("FontStrikeout")->setChecked((font.Style & fsStrikeOut) != 0);
  }
  updatingUI_ = false;
}

void TMainForm::FollowParagraph() {
  const TCustomDocViewEdit& where = *editor_->GetTopLevelEditor();
  const TDVStyle* sheet = where.Style();
  const int32_t paraNo = where.CurParaStyleNo();
  if (!sheet || !sheet->ParaStyles().IsValidIndex(paraNo)) return;
  const TDVAlignment alignment = sheet->ParaStyles()[paraNo].Alignment;
  MenuItem("ParaLeft")->setChecked(alignment == dvaLeft);
  MenuItem("ParaCenter")->setChecked(alignment == dvaCenter);
  MenuItem("ParaRight")->setChecked(alignment == dvaRight);
  MenuItem("ParaJustify")->setChecked(alignment == dvaJustify);
  // formState has no justify flag, so a justified paragraph leaves all three flags false.
  TTrackingFormState& state = review_->formState;
  state.ParaLeft = alignment == dvaLeft;
  state.ParaCenter = alignment == dvaCenter;
  state.ParaRight = alignment == dvaRight;
}

void TMainForm::PopupMenu1Popup() {
  // The commands are updated first, so the isEnabled values read below are current.
  commands_->Dispatcher().UpdateActions();
  FollowTracking();
  for (const TPopupSpec& spec : PopupSpecs())
    if (spec.command) MenuItem(spec.name)->setEnabled(commands_->Action(spec.command)->isEnabled());
  UpdateSelectionItems();
  // The popup's tracking items are shown only while the host leaves the TraceChange submenu
  // visible.
  const bool tracking = MenuItem("TraceChange")->isVisible();
  for (const char* name : {"StartTrace", "AcceptChange", "RejectChange", "StopTrace"}) {
    QAction* item = MenuItem(std::string("pop") + name);
    item->setVisible(tracking);
    // Each copies its twin's enabled state, which FollowTracking has just set above.
    item->setEnabled(MenuItem(name)->isEnabled());
  }
  for (const char* name : {"BeginComment", "EndComment"}) {
    QAction* item = MenuItem(std::string("pop") + name);
    item->setEnabled(MenuItem(name)->isEnabled());
    // The comment items copy both the enabled and the visible state, so hiding BeginComment by
    // name also hides it in the popup.
    item->setVisible(MenuItem(name)->isVisible());
  }
}

}  // namespace quillet
