/*
 * Checks table, field and key names before they are pasted into SQL text, where only values travel
 * as parameters. A plain name is 1 to 63 ASCII letters, digits or underscores, not starting with a
 * digit. A table name may be two plain names joined by one dot. The Check functions throw
 * EDatabaseError with a message for the user and one for the developer.
 */
#include "host/db/sql_names.h"

#include "host/db/record_store.h"
#include "platform/core/code_page.h"

namespace quillet {

namespace {

constexpr size_t kMaxNameLength = 63;

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// `shown` and `property` name the name for the user and for the developer.
[[noreturn]] void Refuse(const char* shown, const char* property, const std::string& name, const char* rule,
                         const char* developersRule) {
  throw EDatabaseError(std::string(shown) + "“" + AnsiToUtf8(name) + "”无效：" + rule,
                       std::string("Invalid ") + property + " \"" + AnsiToUtf8(name) + "\": " + developersRule);
}

}  // namespace

bool IsPlainSqlName(std::string_view name) {
  // Refusing the empty name first keeps front() below from reading an empty view.
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (!IsAsciiLetter(name.front()) && name.front() != '_') return false;
  for (char ch : name) {
    if (!IsAsciiLetter(ch) && !(ch >= '0' && ch <= '9') && ch != '_') return false;
  }
  return true;
}

bool IsPlainSqlTableName(std::string_view name) {
  // Only the first dot splits: "a.b.c" gives "a" and "b.c", and "b.c" fails as a plain name, so a
  // second qualifier is refused.
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsPlainSqlName(name);
  return IsPlainSqlName(name.substr(0, dot)) && IsPlainSqlName(name.substr(dot + 1));
}

void CheckSqlTableName(const std::string& name) {
  if (!IsPlainSqlTableName(name)) {
    Refuse("表名", "table name", name,
           "只能含字母、数字和下划线，不能以数字开头，最多 63 个字符，前面最多带一个架构名",
           "only letters, digits and underscores, not starting with a digit, "
           "with at most one schema qualifier, are allowed");
  }
}

void CheckSqlColumnName(TSqlColumn column, const std::string& name) {
  if (!IsPlainSqlName(name)) {
    const bool field = column == TSqlColumn::scField;
    Refuse(field ? "字段名" : "键名", field ? "field name" : "key name", name,
           "只能含字母、数字和下划线，不能以数字开头，最多 63 个字符",
           "only letters, digits and underscores, not starting with a digit, are allowed");
  }
}

}  // namespace quillet
