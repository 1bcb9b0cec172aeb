// LibreOffice's page of Chinese, accented Latin, a bulleted list and a table
// ruled with hairlines, brought into the main form as RTF through 导入 and
// pasted through 粘帖, into a document whose body style is ANSI: the form
// draws every character as written, the bullets as bullets and the table's
// rules. (The .docx and .odt go through the converters in the peer tests.)
#include <gtest/gtest.h>

#include <QAction>
#include <fstream>
#include <iterator>
#include <string>

#include "host/form/form_import_fixture.h"
#include "platform/ui/clipboard.h"

namespace quillet::test {
namespace {

class FormImportedText : public ShownMainForm {
 protected:
  void SetUp() override {
    ShownMainForm::SetUp();
    MakeBodyStyleAnsi(form->DVEditor());
  }
};

TEST_F(FormImportedText, ImportedRTFShowsAsWritten) {
  Import({File(ImportFixture("rtf"), 1)});
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  ExpectImportedPage(form->DVEditor());
}

TEST_F(FormImportedText, PastedRTFShowsAsWritten) {
  std::ifstream file(ImportFixture("rtf"), std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(file)), {});
  ASSERT_FALSE(rtf.empty());
  Clipboard().Clear();
  Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), rtf);
  QAction* paste = form->MenuItem("EditPaste");
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  ExpectImportedPage(form->DVEditor());
}

}  // namespace
}  // namespace quillet::test
