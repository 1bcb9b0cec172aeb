#pragma once
// The main form shown and active with its dialogs scripted, as the import
// tests start from it; and the page of Chinese, accented Latin, a bulleted
// list and a table ruled with hairlines that LibreOffice made
// (tests/fixtures/import), as the form shows it once imported: what its
// editor draws, and the table's rules.
#include <gtest/gtest.h>

#include <QTest>
#include <initializer_list>
#include <memory>
#include <string>

#include "editing/control/editor.h"
#include "editing/table/table_item.h"
#include "editing/table/table_test_util.h"
#include "engine/style/style_sheet.h"
#include "host/form/main_form.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/code_page.h"
#include "platform/core/stream.h"
#include "platform/gfx/fake_printer_device.h"
#include "platform/gfx/recording_canvas.h"
#include "platform/ui/common_dialogs.h"
#include "support/dialog_answers.h"
#include "support/shown_window.h"

namespace quillet::test {

class ShownMainForm : public testing::Test {
 protected:
  void SetUp() override {
    InstallRTFReader();
    RegisterTableItem();
    form = std::make_unique<TMainForm>(nullptr, &printer);
    form->Widget()->resize(1000, 700);
    ASSERT_TRUE(test::ShowActive(form->Widget()));
    form->DVEditor().SetFocus();
  }
  void TearDown() override { form.reset(); }

  // The document as plain text.
  std::string Text() const {
    TMemoryStream stream;
    EXPECT_TRUE(form->DVEditor().SaveTextToStream("", stream, 0, {.TextOnly = true}));
    return stream.AsString();
  }
  // 文件 → 导入 with the dialogs' answers.
  void Import(std::initializer_list<TAnswer> answers) {
    dialogs.Answers = answers;
    dialogs.Asked.clear();
    form->MenuItem("FileImport")->trigger();
  }

  TFakePrinterDevice printer;
  std::unique_ptr<TMainForm> form;
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped{dialogs};
};

inline std::string ImportFixture(const std::string& extension) {
  return QUILLET_FIXTURES_DIR "/import/page." + extension;
}

// A document whose body style is ANSI, as Western documents have it: text
// that lands there must be in its code page.
inline void MakeBodyStyleAnsi(TCustomDocViewEdit& editor) {
  TFontInfo& body = editor.Style()->TextStyles()[0];
  body.FontName = "Times New Roman";
  body.Charset = ANSI_CHARSET;
}

// The texts the editor draws, in drawing order, as characters: the
// recording canvas turns 8-bit text into them through the code page of the
// font's character set, as the screen's canvas does.
inline std::string DrawnText(TCustomDocViewEdit& editor) {
  TRecordingCanvas canvas;
  editor.Format();
  editor.DVData().PaintTo(canvas, TRect{0, 0, 5000, 5000});
  std::string text;
  for (const TCanvasRecord& r : canvas.Log())
    if (r.Kind == TCanvasOp::Text || r.Kind == TCanvasOp::TextW || r.Kind == TCanvasOp::TextWithAdvances ||
        r.Kind == TCanvasOp::TextWithAdvancesW)
      text += r.Text;
  return text;
}

inline void ExpectImportedPage(TCustomDocViewEdit& editor) {
  const std::string drawn = DrawnText(editor);
  for (const char* words :
       {"普通中文段落", "Café crème, naïve façade", "中文 and café", "第一项", "second item", "甲", "été"})
    EXPECT_NE(drawn.find(words), std::string::npos) << words << " in " << drawn;
  // Both bullets, and nothing replaced or undecodable.
  const size_t bullet = drawn.find("•");
  ASSERT_NE(bullet, std::string::npos) << drawn;
  EXPECT_NE(drawn.find("•", bullet + 1), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find('?'), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("\uFFFD"), std::string::npos) << drawn;

  const TCustomDVData& doc = editor.DVData();
  const TDVTableItemInfo* table = nullptr;
  for (int i = 0; i < doc.ItemCount() && !table; ++i) table = dynamic_cast<const TDVTableItemInfo*>(doc.GetItem(i));
  ASSERT_NE(table, nullptr);
  EXPECT_GE(table->CellBorderWidth, 1);
  const TDVBooleanRect& sides = table->GetCells(0, 0)->VisibleBorders;
  EXPECT_TRUE(sides.Left && sides.Top && sides.Right && sides.Bottom);
}

}  // namespace quillet::test
