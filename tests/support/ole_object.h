#pragma once
// A stored OLE container as a document holds it: a word-processor object
// (a compound file written by another program, tests/fixtures/ole) behind the
// 12-byte "BDOC" header, with properties the control does not know around it.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/property_stream.h"
#include "platform/core/stream.h"

namespace quillet::test {

inline std::vector<uint8_t> OleFixtureFile() {
  std::ifstream file(QUILLET_FIXTURES_DIR "/ole/word_document.doc", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "BDOC", the drawing aspect (content) and the size, then the compound file.
inline std::vector<uint8_t> OleData(const std::vector<uint8_t>& compoundFile) {
  std::vector<uint8_t> data = {'B', 'D', 'O', 'C', 1, 0, 0, 0};
  const auto size = static_cast<uint32_t>(compoundFile.size());
  for (int k = 0; k < 4; ++k) data.push_back(static_cast<uint8_t>(size >> (8 * k)));
  data.insert(data.end(), compoundFile.begin(), compoundFile.end());
  return data;
}

inline std::vector<uint8_t> OleContainerStream(const std::vector<uint8_t>& data, int32_t width = 160,
                                               int32_t height = 90) {
  TMemoryStream out;
  TPropWriter writer(out);
  writer.WriteSignature();
  writer.WriteComponentHeader("TOleContainer", "OleContainer1");
  writer.WriteIntegerProp("Left", 8);
  writer.WriteIntegerProp("Top", 8);
  writer.WriteIntegerProp("Width", width);
  writer.WriteIntegerProp("Height", height);
  writer.WriteBooleanProp("AllowInPlace", false);
  writer.WriteIdentProp("AutoActivate", "aaManual");
  writer.WriteIntegerProp("TabOrder", 0);
  writer.WriteBinaryProp("Data", data);
  writer.WriteListEnd();
  writer.WriteListEnd();
  return out.Bytes();
}

}  // namespace quillet::test
