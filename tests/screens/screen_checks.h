#pragma once
// What a user reads on a window, checked: every visible text (titles,
// labels, buttons, group and tab captions, list items, tool tips, menu
// items) is Chinese but for the names the interface keeps (formats, fonts,
// file extensions, units, key names), and none is cut short for want of
// room. Pictures of the windows go to the build folder for a look.
#include <QImage>
#include <QString>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace quillet::test {

struct TShownText {
  QString where;  // the widget's class and object name
  QString text;
};

// The texts of the window and its visible children.
std::vector<TShownText> ShownTexts(const QWidget& window);
// The texts of a menu's items and their submenus'.
std::vector<TShownText> MenuTexts(const QMenu& menu);

// "where: text [words]" for each text with foreign words.
std::vector<std::string> ForeignTexts(const std::vector<TShownText>& texts);

// "where: text" for each visible text of the window that its widget cannot
// show whole: a label, button, check box, group or tab caption, or the
// current text of a list, and the title beside the window frame's buttons.
std::vector<std::string> CutTexts(const QWidget& window);

// Saves the picture as NAME.png in the tests' picture folder.
void SaveShot(const QImage& picture, const std::string& name);

}  // namespace quillet::test
