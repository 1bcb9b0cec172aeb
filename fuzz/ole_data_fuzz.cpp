// Reads an OLE container's stored data: the class of the object in the
// compound file behind its header. Any bytes give a class name or none, in
// bounded time; a class name is printable text.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/compound_file.h"
#include "platform/core/ole_container.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (data == nullptr) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  for (char c : OleClassNameOfData(bytes))
    if (c <= ' ' || c >= 127) std::abort();
  if (size > 12) {
    if (const auto file = ReadCompoundFile(std::span<const uint8_t>(bytes).subspan(12), 1u << 16))
      for (const auto& [name, stream] : file->RootStreams)
        if (stream.size() > (1u << 16)) std::abort();
  }
  return 0;
}
