#include "host/control/control_startup.h"

#include <QCoreApplication>
#include <QPointer>

#include "editing/table/table_item.h"
#include "host/control/control_texts.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/gfx/font_setup.h"
#include "platform/ui/application.h"

namespace quillet {

namespace {

// The interface in Chinese lives as long as the application object.
TControlTexts* gTexts = nullptr;

void EndControlTexts() {
  delete gTexts;
  gTexts = nullptr;
}

}  // namespace

void PrepareControlLibrary() {
  static const bool prepared = [] {
    InstallProjectFontConfig();
    PrepareChineseDates();
    return true;
  }();
  (void)prepared;
}

void StartControlLibrary() {
  // A later application object starts anew.
  static QPointer<QCoreApplication> started;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || started == app) return;
  started = app;
  InstallWindowLayer();
  gTexts = new TControlTexts;
  qAddPostRoutine(EndControlTexts);
  RegisterTableItem();
  InstallRTFReader();
}

}  // namespace quillet
