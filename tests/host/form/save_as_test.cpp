// 保存为 on the main form as its user saves: the name typed in the save
// dialog decides what the file holds when it carries a known extension,
// whatever filter was left selected; a name without one gets the chosen
// filter's extension.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "editing/control/editor.h"
#include "editing/edit_test_util.h"
#include "editing/table/table_item.h"
#include "host/form/main_form.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/scoped_env.h"

namespace quillet::test {
namespace {

// The save dialog as a user leaves it: the filter list it was given, one
// entry chosen, a name typed. Every other question is scripted.
class TTypedSave final : public TScriptedCommonDialogs {
 public:
  std::string Typed;
  int Entry = 1;
  std::string Offered;  // the filter text the dialog showed
  bool SaveFile(TFileQuestion& question) override {
    Offered = question.Filter;
    question.FileName = Typed;
    question.FilterIndex = Entry;
    return true;
  }
};

std::string Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// What a file holds: RTF, the document's plain text, or anything else (the
// document stream).
std::string KindOf(const std::string& bytes) {
  if (bytes.rfind("{\\rtf", 0) == 0) return "rtf";
  std::string text = bytes;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text == "saved text") return "text";
  return bytes.empty() ? "none" : "dvf";
}

TEST(SaveAsByName, AKnownExtensionDecidesTheFormatElseTheFiltersIsAdded) {
  QTemporaryDir settings;
  ASSERT_TRUE(settings.isValid());
  TScopedEnv settingsHome{"XDG_CONFIG_HOME", settings.path().toStdString()};
  RegisterTableItem();
  TFakePrinterDevice printer;
  // The save dialog's entries: 1 the document stream, 2 RTF, 3 text.
  struct Case {
    const char* typed;
    int entry;
    const char* written;  // the file's name in the folder
    const char* kind;
  };
  const Case cases[] = {
      {"exp.txt", 2, "exp.txt", "text"},  // RTF left selected, text typed
      {"exp.rtf", 1, "exp.rtf", "rtf"},
      {"EXP.RTF", 3, "EXP.RTF", "rtf"},
      {"exp.esf", 3, "exp.esf", "dvf"},
      {"exp", 2, "exp.rtf", "rtf"},
      {"exp", 3, "exp.txt", "text"},
      {"exp", 1, "exp.esf", "dvf"},
      {"exp.v2", 2, "exp.v2.rtf", "rtf"},  // not an extension the dialog offers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " under entry " + std::to_string(c.entry));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TMainForm form(nullptr, &printer);
    LoadDoc(form.DVEditor().EditData(), R"(P0 0"saved text")");
    form.DVEditor().Format();
    TTypedSave dialogs;
    TScopedCommonDialogs scope{dialogs};
    dialogs.Typed = dir.filePath(QString::fromUtf8(c.typed)).toStdString();
    dialogs.Entry = c.entry;
    // Saving as RTF or text asks whether formatting may be lost.
    dialogs.Answers = {Button(IDYES), Button(IDYES)};
    form.MenuItem("FileSaveAs")->trigger();
    ASSERT_NE(dialogs.Offered.find("*.rtf"), std::string::npos) << dialogs.Offered;
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{QString::fromUtf8(c.written)});
    EXPECT_EQ(KindOf(Bytes(dir.filePath(files.front()))), c.kind);
    EXPECT_FALSE(form.DVEditor().Modified);
  }
}

}  // namespace
}  // namespace quillet::test
