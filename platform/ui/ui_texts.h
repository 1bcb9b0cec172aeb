#pragma once
// The program's own texts in the language of its translation. Source texts
// stay in the code as written (English where the interface's definition
// gives English, Chinese where it gives Chinese), marked for the translation
// tools with QT_TRANSLATE_NOOP(kUiTextContext, ...); what the user sees is
// their translation under one context. Without a translation installed
// (the tests) every text comes back as written.
#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <span>
#include <string>
#include <string_view>

class QString;

namespace quillet {

// The context of every program text in the translation files; the marks
// spell it out, since the translation tools read them unexpanded.
inline constexpr const char* kUiTextContext = "afxQuillet";

// UTF-8 in and out.
std::string UiText(std::string_view source);
QString QUiText(std::string_view source);

// A message as it is to be shown: its translation when the whole text has
// one; else the translation of the first registered pattern it matches,
// with the pattern's arguments put back (each argument translated in turn
// when it is itself a known message: an error that quotes another one);
// else the message as it is. UTF-8.
std::string TranslateMessage(std::string_view message);

// Message texts that other texts are put into: "%1" to "%9", "%s" and "%d"
// stand for the parts put in. The sources are kept, not copied.
void AddMessagePatterns(std::span<const char* const> sources);

}  // namespace quillet
