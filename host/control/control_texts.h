#pragma once
// The control's interface in Chinese: Qt's texts and its own
// (platform/ui/qt_texts.h), the messages of the layers below the forms
// translated where they are shown, and dates in the Chinese way wherever Qt
// takes them from the system's locale.
#include <memory>

namespace quillet {

class TChineseQtTexts;

// Before the application object exists: Qt reads the system's date formats
// once, as the application starts.
void PrepareChineseDates();

// For its life, with the application object.
class TControlTexts {
 public:
  TControlTexts();
  ~TControlTexts();
  TControlTexts(const TControlTexts&) = delete;
  TControlTexts& operator=(const TControlTexts&) = delete;

 private:
  std::unique_ptr<TChineseQtTexts> texts_;
};

// The message texts with parts put in that are shown translated, as
// patterns (host/control/shown_texts.cpp).
void RegisterShownTexts();

}  // namespace quillet
