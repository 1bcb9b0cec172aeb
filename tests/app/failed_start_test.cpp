// A start on a file or a record that does not read, as quillet and quillet
// --dbus start: the window says which and why, and its font box names the
// font of the empty document it shows in the user's script, not its
// code-page bytes read as UTF-8.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <exception>
#include <random>
#include <string>

#include "app/document_store.h"
#include "app/program_window.h"
#include "host/control/afx_form.h"
#include "host/control/control_parts.h"
#include "host/form/main_form.h"
#include "platform/core/stream.h"
#include "platform/ui/common_dialogs.h"
#include "support/scoped_env.h"

namespace quillet {
namespace {

QString FontBox(TMainForm& form) {
  form.Widget()->show();
  auto* box = form.Widget()->findChild<QComboBox*>("cbFontName");
  return box ? box->currentText() : QString("(no font box)");
}

// The default record's text replaced by one that is not hexadecimal.
void SpoilDefaultRecord(const QString& store) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "spoil");
    db.setDatabaseName(store);
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("UPDATE DOCS SET BODY = 'THIS IS NO DOCUMENT' WHERE ID = 1"));
  }
  QSqlDatabase::removeDatabase("spoil");
}

TEST(FailedStart, TheMessageSaysWhyAndTheFontBoxNamesTheFont) {
  QTemporaryDir dataHome;
  ASSERT_TRUE(dataHome.isValid());
  const test::TScopedEnv dataHomeEnv("XDG_DATA_HOME", dataHome.path().toStdString());
  const auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = dataHome.filePath(name).toStdString();
    TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())).SaveToFile(path);
    return path;
  };
  std::string random(200, '\0');
  std::mt19937 bytes(49);
  for (char& b : random) b = static_cast<char>(bytes());
  const struct {
    std::string file;
    std::string reason;
  } files[] = {
      {write("empty.dvf", ""), "是空的（0 字节）"},
      {write("random.dvf", random), "不是本程序的文档"},
      {dataHome.filePath("missing.dvf").toStdString(), "不存在"},
  };
  for (const auto& c : files) {
    SCOPED_TRACE(c.file);
    TProgramWindow window;
    TMessageQuestion failure;
    EXPECT_FALSE(window.OpenFile(c.file, failure));
    EXPECT_EQ(failure.Text, "加载过程中出错：“" + c.file + "”" + c.reason + "。当前文档没有改变。");
    EXPECT_EQ(FontBox(window.Form()).toStdString(), "仿宋_GB2312");
  }

  // The record of the default store, as quillet and quillet --dbus start on it.
  {
    TProgramWindow made;
    TMessageQuestion failure;
    ASSERT_TRUE(made.OpenDefaultStore(failure)) << failure.Text;
  }
  SpoilDefaultRecord(dataHome.filePath("afxQuillet/documents.db"));
  const std::string spoiled =
      "加载过程中出错：记录 DOCS（ID=1）中的文档文本不是十六进制文本：第 1 个字符“T”不是十六进制数字。当前文档没有改变。";
  TProgramWindow window;
  TMessageQuestion failure;
  EXPECT_FALSE(window.OpenDefaultStore(failure));
  // The developer's line goes behind the box's details button.
  EXPECT_EQ(failure.Text, spoiled);
  EXPECT_EQ(failure.Detail, "'$TH' is not a valid integer value");
  EXPECT_EQ(FontBox(window.Form()).toStdString(), "仿宋_GB2312");

  TafxForm control;
  PrepareDefaultRecord(MainFormOf(control).DbDm());
  try {
    control.LoadFromDB();
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), spoiled);
  }
  EXPECT_EQ(FontBox(MainFormOf(control)).toStdString(), "仿宋_GB2312");
}

}  // namespace
}  // namespace quillet
