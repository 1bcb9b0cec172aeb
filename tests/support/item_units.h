#pragma once
// A text item's characters as UTF-16, whichever form the item keeps them in:
// what a test compares typed, pasted or replaced text with.
#include <string>

#include "engine/model/dv_data.h"
#include "engine/text/item_text.h"
#include "platform/core/code_page.h"

namespace quillet::test {

inline std::u16string ItemUnits(const TCustomDVData& data, int i) {
  const std::string& text = data.GetItemTextR(i);
  if (data.GetItem(i)->IsUnicode()) return DVU_Units(text);
  return MultiByteToWideChar(data.GetStyleCodePage(data.GetItemStyle(i)), text);
}

}  // namespace quillet::test
