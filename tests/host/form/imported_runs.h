#pragma once
// The text runs of an imported document as its reader sees them: each text
// item's characters (in UTF-8, decoded through the item's own form) with the
// look of its style, table cells included, in document order.
#include <cstdint>
#include <string>
#include <vector>

#include "editing/table/table_cell.h"
#include "editing/table/table_item.h"
#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "platform/core/code_page.h"

namespace quillet::test {

struct TImportedRun {
  std::string Text;  // UTF-8
  bool InCell = false;
  bool NewParagraph = false;
  std::string FontName;  // UTF-8
  int32_t Size = 0;
  TColor Color = 0, BackColor = 0;
  TFontStyles Style = 0;
  // The item's form holds its text: UTF-16, or its style's code page has
  // every character (no "?" and nothing undecodable).
  bool Whole = false;
};

inline std::string ItemTextUtf8(const TCustomDVData& data, int i, bool& whole) {
  const std::string& bytes = data.GetItemTextR(i);
  std::u16string units;
  if (data.GetItem(i)->IsUnicode()) {
    for (size_t k = 0; k + 1 < bytes.size(); k += 2)
      units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[k]) | static_cast<uint8_t>(bytes[k + 1]) << 8));
  } else {
    units = MultiByteToWideChar(data.GetStyleCodePage(data.GetItemStyle(i)), bytes);
  }
  whole = units.find(u'\uFFFD') == std::u16string::npos && units.find(u'?') == std::u16string::npos;
  return Utf16ToUtf8(units);
}

inline void CollectRuns(const TCustomDVData& data, bool inCell, std::vector<TImportedRun>& runs) {
  const TDVStyle& sheet = *data.GetDVStyle();
  for (int i = 0; i < data.ItemCount(); ++i) {
    const int32_t styleNo = data.GetItemStyle(i);
    if (const auto* table = dynamic_cast<const TDVTableItemInfo*>(data.GetItem(i))) {
      for (int r = 0; r < table->Rows.Count(); ++r)
        for (int c = 0; c < table->Rows[r]->Count(); ++c)
          if (const TDVTableCellData* cell = table->GetCells(r, c)) CollectRuns(*cell, true, runs);
      continue;
    }
    if (styleNo < 0) continue;
    const TFontInfo& style = sheet.TextStyles()[styleNo];
    TImportedRun run;
    run.Text = ItemTextUtf8(data, i, run.Whole);
    run.InCell = inCell;
    run.NewParagraph = data.IsParaStart(i);
    run.FontName = AnsiToUtf8(style.FontName);
    run.Size = style.Size;
    run.Color = style.Color;
    run.BackColor = style.BackColor;
    run.Style = style.Style;
    runs.push_back(std::move(run));
  }
}

inline std::vector<TImportedRun> ImportedRuns(const TCustomDVData& data) {
  std::vector<TImportedRun> runs;
  CollectRuns(data, false, runs);
  return runs;
}

// The first run whose text holds `part`; null when none does.
inline const TImportedRun* RunWith(const std::vector<TImportedRun>& runs, const std::string& part) {
  for (const TImportedRun& run : runs)
    if (run.Text.find(part) != std::string::npos) return &run;
  return nullptr;
}

}  // namespace quillet::test
