/*
 * Keeps what an embedded-object container was stored with and works out the object's class from
 * its "Data" bytes. OwnProperty appends each property beyond the common ones to kept_ in stream
 * order. For "Data" it also recomputes oleClassName_ through OleClassNameOfData.
 * WriteOwnProperties writes kept_ back in that same order, and ClearOwnProperties empties both
 * members. OleClassNameOfData tells the two data forms apart by the header's first 32 bits; for
 * the new form it prefers the program id in the compound file's "\1CompObj" stream over the root
 * class id.
 */
#include "platform/core/ole_container.h"

#include <algorithm>
#include <span>

#include "platform/core/byte_order.h"
#include "platform/core/compound_file.h"

namespace quillet {

namespace {

constexpr std::string_view kDataProperty = "Data";
constexpr uint32_t kNewFormSignature = 0x434F4442;  // "BDOC"
constexpr size_t kDataHeaderSize = 12;

// The program id of the object's "\1CompObj" stream: a 28-byte header, the
// user type, the clipboard format (a name, a number or none), then the id;
// every string a 32-bit length (with its terminating zero) and the bytes.
std::string ProgIdOfCompObj(std::span<const uint8_t> s) {
  size_t pos = 28;
  // Each call reads one length-prefixed string at pos and advances pos past it. The length is
  // compared with s.size() - pos, which pos + 4 <= s.size() keeps non-negative, rather than adding
  // it to pos, so a huge length fails instead of wrapping around.
  auto string = [&s, &pos](std::string& out) {
    if (pos + 4 > s.size()) return false;
    const uint32_t length = LoadU32LE(&s[pos]);
    pos += 4;
    if (length > s.size() - pos) return false;
    out.assign(reinterpret_cast<const char*>(&s[pos]), length);
    // The length counts the terminating zero, so the text is cut at the first zero; a length of 0
    // gives empty text.
    out.erase(std::find(out.begin(), out.end(), '\0'), out.end());
    pos += length;
    return true;
  };
  std::string userType, format, progId;
  if (!string(userType) || pos + 4 > s.size()) return {};
  const uint32_t marker = LoadU32LE(&s[pos]);
  if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
    // Skips the 4-byte marker and the 4-byte number after it instead of reading them as a string.
    pos += 8;  // a clipboard format number
  } else if (!string(format)) {
    return {};
  }
  if (!string(progId)) return {};
  // An id is printable ASCII; anything else is no id.
  if (!std::all_of(progId.begin(), progId.end(), [](char c) { return c > ' ' && c < 127; })) return {};
  return progId;
}

}  // namespace

std::string OleClassNameOfData(const std::vector<uint8_t>& data) {
  if (data.size() < kDataHeaderSize) return {};
  const std::span<const uint8_t> rest(data.data() + kDataHeaderSize, data.size() - kDataHeaderSize);
  // Any other first four bytes mean the old form, whose 16... whose class id follows the 12-byte
  // header directly, with no compound file to parse.
  if (LoadU32LE(data.data()) != kNewFormSignature) {
    if (rest.size() < sizeof(TClassId)) return {};
    TClassId id;
    std::copy_n(rest.begin(), id.size(), id.begin());
    return ClassIdText(id);
  }
  const std::optional<TCompoundFile> file = ReadCompoundFile(rest);
  if (!file) return {};
  if (const std::vector<uint8_t>* compObj = file->Stream("\x01" "CompObj")) {
    std::string progId = ProgIdOfCompObj(*compObj);
    // An empty or non-printable program id, or a missing "\1CompObj" stream, falls back to the
    // root class id.
    if (!progId.empty()) return progId;
  }
  return ClassIdText(file->RootClassId);
}

const std::vector<uint8_t>& TOleContainer::Data() const {
  // A static empty vector, so the returned reference stays valid when there is no binary "Data"
  // property.
  static const std::vector<uint8_t> kNone;
  const TPropValue* data = FindProp(kept_, kDataProperty);
  return data && data->kind == TPropKind::Binary ? data->bytes : kNone;
}

void TOleContainer::WriteOwnProperties(TPropWriter& writer) const {
  for (const TProp& prop : kept_) {
    writer.WritePropName(prop.name);
    WriteValue(writer, prop.value);
  }
}

bool TOleContainer::OwnProperty(std::string_view name, const TPropValue& value, bool apply) {
  // The type check runs even when apply is false, so a checking pass rejects non-binary "Data"
  // too; any other name is accepted, and repeats are appended again.
  if (name == kDataProperty && value.kind != TPropKind::Binary)
    throw EReadError("Invalid control stream: not binary data: Data");
  if (!apply) return true;
  kept_.push_back(TProp{std::string(name), value});
  if (name == kDataProperty) oleClassName_ = OleClassNameOfData(value.bytes);
  return true;
}

void TOleContainer::ClearOwnProperties() {
  kept_.clear();
  oleClassName_.clear();
}

}  // namespace quillet
