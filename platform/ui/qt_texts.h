#pragma once
// The interface in Chinese: Qt's own texts (the standard buttons of message
// boxes, 是, 否, 取消, and the file, font, colour and print dialogs) and the
// program's own, whose English source texts its Chinese translation
// replaces (platform/ui/ui_texts.h), with dates and numbers in the Chinese
// way.
#include <QLocale>
#include <memory>

class QTranslator;

namespace quillet {

// For its life the application speaks Chinese, as far as the translations
// are there: Qt's come with the machine (Debian's qt6-translations-l10n),
// the program's with the program.
class TChineseQtTexts {
 public:
  TChineseQtTexts();
  ~TChineseQtTexts();
  TChineseQtTexts(const TChineseQtTexts&) = delete;
  TChineseQtTexts& operator=(const TChineseQtTexts&) = delete;

  // Whether Qt's translations were found and installed.
  bool Installed() const { return installed_; }
  // Whether the program's own translation was found and installed.
  bool ProgramInstalled() const { return programInstalled_; }

 private:
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<QTranslator> program_;
  bool installed_ = false;
  bool programInstalled_ = false;
  QLocale savedLocale_;
};

}  // namespace quillet
