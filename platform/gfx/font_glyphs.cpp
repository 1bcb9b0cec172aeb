#include "platform/gfx/font_glyphs.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <map>
#include <vector>

#include "platform/gfx/qt_code_page.h"

namespace quillet {

namespace {

// A family's own font, without the faces the screen would borrow glyphs
// from; looked up once per family (the user-interface thread only).
const QRawFont& OwnFont(const QString& family) {
  static std::map<QString, QRawFont> fonts;
  auto it = fonts.find(family);
  if (it == fonts.end()) {
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    it = fonts.emplace(family, QRawFont::fromFont(font)).first;
  }
  return it->second;
}

bool NeedsGlyph(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control: case QChar::Other_Format: case QChar::Separator_Space:
    case QChar::Separator_Line: case QChar::Separator_Paragraph:
      return false;
    default:
      return true;
  }
}

// The characters of the text that want a glyph; a surrogate pair is one.
std::vector<char32_t> Characters(std::u16string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (NeedsGlyph(c)) out.push_back(c);
  }
  return out;
}

int Drawn(const QString& family, const std::vector<char32_t>& chars) {
  const QRawFont& font = OwnFont(family);
  if (!font.isValid()) return 0;
  int n = 0;
  for (char32_t c : chars) n += font.supportsCharacter(c);
  return n;
}

// The family the screen draws the character in when family lacks it; empty
// when it draws it in none.
QString ScreenFallback(const QString& family, char32_t c) {
  QTextLayout layout(QString::fromUcs4(&c, 1), QFont(family));
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont font = run.rawFont();
    // Where no face has the character the run holds the box drawer: it
    // claims every character but is no face and has no family (asking it
    // for one crashes). A face has a font header.
    if (font.isValid() && !font.fontTable("head").isEmpty() && font.supportsCharacter(c)) return font.familyName();
  }
  return {};
}

}  // namespace

std::string FamilyWithGlyphs(std::string_view family, std::span<const std::string> candidates,
                             std::u16string_view text) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::string(family);
  const QString own = FontNameToQString(family);
  std::vector<char32_t> lacking;
  {
    const QRawFont& font = OwnFont(own);
    for (char32_t c : Characters(text))
      if (!font.isValid() || !font.supportsCharacter(c)) lacking.push_back(c);
  }
  if (lacking.empty()) return std::string(family);
  const std::string* best = nullptr;
  int bestCount = 0;
  for (const std::string& candidate : candidates) {
    const QString name = FontNameToQString(candidate);
    if (name.compare(own, Qt::CaseInsensitive) == 0) continue;
    const int count = Drawn(name, lacking);
    if (count > bestCount) {
      best = &candidate;
      bestCount = count;
    }
  }
  if (best) return *best;
  const QString fallback = ScreenFallback(own, lacking.front());
  // A name the code page cannot hold could not be stored in a style.
  const std::string stored = QStringToAnsi(fallback);
  if (fallback.isEmpty() || AnsiToQString(stored) != fallback) return std::string(family);
  return stored;
}

}  // namespace quillet
