#pragma once
// The program's window on the default store, shown and active, as a test
// starts from it.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/document_store.h"
#include "app/program_window.h"
#include "engine/model/dv_data.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "platform/core/stream.h"
#include "platform/ui/common_dialogs.h"
#include "support/shown_window.h"

namespace quillet::test {

inline testing::AssertionResult ShowDefaultStore(TProgramWindow& window) {
  TMessageQuestion failure;
  if (!window.OpenDefaultStore(failure)) return testing::AssertionFailure() << failure.Text;
  return ShowActive(window.Widget());
}

// The default store's record as the program stored it, read into document.
inline void LoadStored(TCustomDVData& document) {
  TDbDm db;
  TMemoryStream stream;
  ReadDefaultRecord(db, stream);
  TColor color = clNone;
  EXPECT_TRUE(document.LoadDVFFromStream(stream, color, nullptr, nullptr));
}

// The strokes among annotation records.
inline size_t Strokes(const std::vector<std::string>& records) {
  size_t n = 0;
  for (const std::string& line : records) n += line.rfind("QPM;", 0) == 0;
  return n;
}

}  // namespace quillet::test
