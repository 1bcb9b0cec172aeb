/*
 * Gathers what a window or menu shows and checks it. ShownTexts and MenuTexts walk visible widgets
 * and menu actions into pairs of where and text. ForeignTexts keeps those with foreign words, each
 * distinct text once. CutTexts measures captions against the room each widget's style gives them.
 * Where and Add are shared, so every report starts with the widget's class and object name, and
 * blank texts never count. SaveShot writes pictures to the folder set at build time.
 */
#include "screen_checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <set>

#include "commands/controls/font_combos.h"
#include "commands/controls/picture_radio.h"
#include "platform/ui/control.h"
#include "support/foreign_words.h"

namespace quillet::test {

namespace {

// Room the window frame's title takes besides the title: icon and buttons.
constexpr int kFrameButtons = 140;

// Class name, a space, then object name, e.g. "QLabel TraceState"; an unnamed widget leaves a
// trailing space.
QString Where(const QWidget& widget) {
  return QString::fromLatin1(widget.metaObject()->className()) + u' ' + widget.objectName();
}

// Texts that are empty or whitespace only are dropped, so unset tool tips and titles add nothing.
void Add(std::vector<TShownText>& texts, const QWidget& widget, const QString& text) {
  if (!text.trimmed().isEmpty()) texts.push_back({Where(widget), text});
}

// Font names are left as they are, so such lists are matched by class, or by the object name
// "cbFontName".
bool IsFontNameList(const QWidget& widget) {
  return dynamic_cast<const TDVFontComboBox*>(&widget) || widget.objectName() == "cbFontName";
}

// The file dialog's folders and places are the user's names; the page
// setup's paper sizes give their standards' names beside the Chinese.
bool IsData(const QWidget& widget) {
  // Matched by object name only, so the same rule holds for combo boxes and item views.
  return widget.objectName() == "lookInCombo" || widget.objectName() == "sidebar" ||
         widget.objectName() == "pageSizeCombo";
}

// A view without a model adds nothing. Otherwise it adds the shown header captions of a tree, then
// the cells under the root index.
void AddViewTexts(std::vector<TShownText>& texts, const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  if (!model) return;
  // Header captions are read only while the tree shows its header, and hidden sections are
  // skipped.
  if (const auto* tree = qobject_cast<const QTreeView*>(&view); tree && !tree->isHeaderHidden())
    for (int c = 0; c < model->columnCount(); ++c)
      if (!tree->header()->isSectionHidden(c)) Add(texts, view, model->headerData(c, Qt::Horizontal).toString());
  // A file list's first column holds the files' own names.
  const bool files = qobject_cast<const QFileSystemModel*>(model) != nullptr;
  const QModelIndex root = view.rootIndex();
  // At most 40 rows are read: a model of 1000 rows adds rows 0 to 39, all columns but the file
  // name for a file system model.
  for (int r = 0; r < std::min(model->rowCount(root), 40); ++r)
    for (int c = files ? 1 : 0; c < model->columnCount(root); ++c)
      Add(texts, view, model->index(r, c, root).data().toString());
}

// The text of a caption as shown: without its accelerator mark.
QString Shown(QString text) {
  // The lookahead drops an "&" only when a non-"&" follows: "&File" gives "File", "A&&B" gives
  // "A&B", and a final "&" stays.
  text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
  return text;
}

// The accelerator mark is removed before measuring, so it takes no width.
bool Fits(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.horizontalAdvance(Shown(text)) <= width;
}

}  // namespace

// Starts with the window title, then adds, for each visible descendant, every kind of caption it
// matches.
std::vector<TShownText> ShownTexts(const QWidget& window) {
  std::vector<TShownText> texts;
  Add(texts, window, window.windowTitle());
  for (const QWidget* widget : window.findChildren<const QWidget*>()) {
    // A widget under a hidden parent, such as a tab page that is not current, counts as hidden and
    // is skipped.
    if (!widget->isVisibleTo(&window)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) Add(texts, *label, label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      Add(texts, *button, button->text());
      // Tool tips are checked too; a button without one adds nothing.
      Add(texts, *button, button->toolTip());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) Add(texts, *group, group->title());
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
      for (int i = 0; i < tabs->count(); ++i) Add(texts, *tabs, tabs->tabText(i));
    // Every item of other combo boxes counts, not only the current one.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && !IsFontNameList(*combo) && !IsData(*combo))
      for (int i = 0; i < combo->count(); ++i) Add(texts, *combo, combo->itemText(i));
    // Header views are skipped because AddViewTexts reads their captions through the model. A view
    // whose parent is a font list, such as its popup list, is skipped too.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        view && !qobject_cast<const QHeaderView*>(view) && !IsData(*view) && !IsFontNameList(*view->parentWidget()))
      AddViewTexts(texts, *view);
    // The picture option's caption comes from its control, not from a Qt property.
    if (const auto* option = dynamic_cast<const TDVPictureRadioButton*>(ControlOfWidget(widget)))
      Add(texts, *widget, QString::fromStdString(option->Caption()));
  }
  return texts;
}

// The menu title comes first. Each visible item that is not a separator then adds its text and its
// shortcut, followed by its submenu's texts depth first.
std::vector<TShownText> MenuTexts(const QMenu& menu) {
  std::vector<TShownText> texts;
  Add(texts, menu, menu.title());
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    Add(texts, menu, action->text());
    // The shortcut in native text, so key names are checked as shown; an item without one gives an
    // empty string, which Add drops.
    Add(texts, menu, action->shortcut().toString(QKeySequence::NativeText));
    if (const QMenu* sub = action->menu()) {
      const std::vector<TShownText> inner = MenuTexts(*sub);
      texts.insert(texts.end(), inner.begin(), inner.end());
    }
  }
  return texts;
}

// The same text under several widgets is reported once, under the first of them.
std::vector<std::string> ForeignTexts(const std::vector<TShownText>& texts) {
  std::vector<std::string> found;
  std::set<QString> seen;
  for (const TShownText& shown : texts)
    if (const QStringList words = ForeignWords(shown.text); !words.isEmpty() && seen.insert(shown.text).second)
      found.push_back((shown.where + QStringLiteral(": ") + shown.text + QStringLiteral(" [") + words.join(u' ') + u']')
                          .toStdString());
  return found;
}

std::vector<std::string> CutTexts(const QWidget& window) {
  std::vector<std::string> cut;
  const auto report = [&](const QWidget& widget, const QString& text) {
    cut.push_back((Where(widget) + QStringLiteral(": ") + text).toStdString());
  };
  // Only a top-level window's title is measured, against its width less kFrameButtons: an 800 px
  // window leaves 660 px.
  if (window.isWindow() && !Fits(window.fontMetrics(), window.windowTitle(), window.width() - kFrameButtons))
    report(window, window.windowTitle());
  for (const QWidget* widget : window.findChildren<const QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    const QFontMetrics metrics = widget->fontMetrics();
    QStyle* style = widget->style();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      // Labels that wrap, show a pixmap or hold line breaks are skipped. Others are reported when
      // the text is wider than the contents rect, or a line is taller than it.
      if (!label->wordWrap() && label->pixmap().isNull() && !label->text().contains(u'\n') &&
          (!Fits(metrics, label->text(), label->contentsRect().width()) ||
           metrics.height() > label->contentsRect().height()))
        report(*label, label->text());
    } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget) ||
               qobject_cast<const QPushButton*>(widget)) {
      // All three classes derive from QAbstractButton.
      const auto* button = static_cast<const QAbstractButton*>(widget);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(widget)      ? QStyle::SE_CheckBoxContents
                                          : qobject_cast<const QRadioButton*>(widget) ? QStyle::SE_RadioButtonContents
                                                                                      : QStyle::SE_PushButtonContents;
      // Room is the style's contents rect for that kind of button, less the icon and 4 px when
      // there is an icon: 100 px with a 16 px icon leaves 80.
      const int room = style->subElementRect(contents, &option, button).width() -
                       (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
      if (!Fits(metrics, button->text(), room)) report(*button, button->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      // 8 px of the box's width is left for its frame.
      if (!Fits(metrics, group->title(), group->width() - 8)) report(*group, group->title());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
      // The whole bar is compared through its size hint; the report names only the first tab.
      if (tabs->sizeHint().width() > tabs->width()) report(*tabs, tabs->tabText(0));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && !combo->isEditable()) {
      // Editable combo boxes are skipped. Only the current text is measured, against the edit
      // field rect the style gives.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.frame = combo->hasFrame();
      const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      if (!Fits(metrics, combo->currentText(), field.width())) report(*combo, combo->currentText());
    } else if (const auto* option = dynamic_cast<const TDVPictureRadioButton*>(ControlOfWidget(widget))) {
      const QString caption = QString::fromStdString(option->Caption());
      // The width available is the text rect the control reports.
      if (!Fits(metrics, caption, option->TextRect().Width())) report(*widget, caption);
    }
  }
  return cut;
}

// Creates the folder when needed; "main-window" is saved as main-window.png there.
void SaveShot(const QImage& picture, const std::string& name) {
  QDir().mkpath(QStringLiteral(QUILLET_SHOTS_DIR));
  picture.save(QStringLiteral(QUILLET_SHOTS_DIR "/") + QString::fromStdString(name) + QStringLiteral(".png"));
}

}  // namespace quillet::test
