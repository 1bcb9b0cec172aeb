#include "platform/ui/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quillet {

namespace {

// Qt's own texts that the machine's Chinese translation lacks, or renders
// badly, given by the program's (in their Qt contexts): the file dialog's
// kinds and sizes, and the key the keypad's 5 sends without Num Lock,
// which Qt's translation calls 清除 ("clear", read as "delete").
[[maybe_unused]] const char* const kMendedQtTexts[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Folder"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "%1 File"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Shortcut"),
    QT_TRANSLATE_N_NOOP("QLocale", "%n byte(s)"),
    QT_TRANSLATE_NOOP("QShortcut", "Clear"),
};

const QLocale& Chinese() {
  static const QLocale chinese(QLocale::Chinese, QLocale::China);
  return chinese;
}

}  // namespace

TChineseQtTexts::TChineseQtTexts()
    : translator_(std::make_unique<QTranslator>()), program_(std::make_unique<QTranslator>()) {
  installed_ = translator_->load(Chinese(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(translator_.get());
  // Installed last, so it is asked first: it also mends a few of Qt's own
  // texts that the machine's translation lacks or renders badly.
  programInstalled_ = program_->load(QStringLiteral(":/translations/quillet_zh_CN.qm")) &&
                      QCoreApplication::installTranslator(program_.get());
  // Month names, dates and sizes in the file dialog and elsewhere.
  QLocale::setDefault(Chinese());
}

TChineseQtTexts::~TChineseQtTexts() {
  QLocale::setDefault(savedLocale_);
  if (programInstalled_) QCoreApplication::removeTranslator(program_.get());
  if (installed_) QCoreApplication::removeTranslator(translator_.get());
}

}  // namespace quillet
