#pragma once
// Whether a text the user reads is Chinese: its Latin words, less the names
// the interface keeps as they are (formats, the program, fonts, units and
// key names). Accelerator letters, single letters and file name
// patterns do not count.
#include <QFontDatabase>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <set>

namespace quillet::test {

inline const std::set<QString>& KeptNames() {
  static const std::set<QString> names = [] {
    std::set<QString> kept = {
        // formats, their files and encodings
        "DVF", "DocView", "RTF", "HTML", "XML", "MS", "Word", "OpenDocument", "Unicode", "BMP", "JPEG", "PNG", "GIF",
        "EMF", "WMF", "PDF", "ODT", "DOC", "DOCX", "GB", "GBK", "Big", "Mac", "UTF", "zlib",
        // the program, its default store's record, colours by number, system parts
        "afxQuillet", "Quillet", "DOCS", "ID", "RGB", "COMCTL", "DLL", "SQL", "SQLite", "PostgreSQL",
        // units
        "pt", "mm", "px", "in", "KiB", "MiB", "GiB", "DD", "CC",
        // key names
        "Ctrl", "Alt", "Shift", "Del", "Ins", "Esc", "Tab", "Home", "End", "PgUp", "PgDown", "Space",
        // the styles font files name their faces by, shown by the font dialog
        "Regular", "Bold", "Italic", "Oblique", "Book", "Medium", "Light", "Condensed", "Semibold", "ExtraLight"};
    for (const QString& family : QFontDatabase::families())
      for (const QString& word : family.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts))
        kept.insert(word);
    for (const char* family : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Small Fonts",
                               "Arial Unicode MS", "Symbol", "Wingdings", "Tahoma"})
      for (const QString& word : QString::fromLatin1(family).split(u' ')) kept.insert(word);
    return kept;
  }();
  return names;
}

inline QStringList ForeignWords(const QString& text) {
  QString plain = text;
  plain.remove(QRegularExpression(QStringLiteral("\\*?\\.[A-Za-z0-9]+")));
  plain.remove(QRegularExpression(QStringLiteral("&(?=[A-Za-z])")));
  QStringList words;
  for (auto it = QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(plain); it.hasNext();) {
    const QString word = it.next().captured();
    if (!KeptNames().contains(word)) words << word;
  }
  return words;
}

}  // namespace quillet::test
