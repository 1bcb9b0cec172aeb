/*
 * Parses a compound file held in memory and copies out the streams that sit directly in its root
 * storage. TCompoundReader::Open first checks the header, then reads the sector allocation table
 * (fat_) from the header's 109 entries and any further sectors that list table sectors. It then
 * reads the mini table, the directory and the mini stream. Entry, Children and StreamOf depend on
 * that state, so they may be used only after Open succeeds. ReadCompoundFile walks the root's
 * children, keeps each stream entry whose data comes out whole and within the size limit, and
 * records the root's class id, which ClassIdText formats.
 */
#include "platform/core/compound_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/byte_order.h"

namespace quillet {

namespace {

// The eight bytes Open requires at offset 0.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
// Chain stops at kEndOfChain; kNoStream marks an absent sibling or child link in a directory
// entry, and Children skips it.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kDirEntrySize = 128;
constexpr uint8_t kTypeStream = 2, kTypeRoot = 5;
// The header's table entries run from 0x4C to the header's end: 0x4C + 109 * 4 = 512.
constexpr int kHeaderDifatEntries = 109;

class TCompoundReader {
 public:
  explicit TCompoundReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Open() {
    if (bytes_.size() < kHeaderSize || !std::equal(kSignature, kSignature + 8, bytes_.begin())) return false;
    const uint16_t shift = LoadU16LE(&bytes_[0x1E]), miniShift = LoadU16LE(&bytes_[0x20]);
    // Only 512- or 4096-byte sectors with 64-byte mini sectors are accepted; any other shift
    // refuses the file.
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    sectorSize_ = size_t{1} << shift;
    miniSectorSize_ = size_t{1} << miniShift;
    // Sector 0 starts one sector size into the file, after the header, and a partial last sector
    // is not counted: a 5000-byte file with 512-byte sectors gives (5000 - 512) / 512 = 8 sectors.
    sectorCount_ = (bytes_.size() - std::min(bytes_.size(), sectorSize_)) / sectorSize_;
    miniCutoff_ = LoadU32LE(&bytes_[0x38]);
    // The table must be read first, because the mini table, the directory and the mini stream are
    // all chains in it.
    if (!ReadFat()) return false;
    miniFat_ = ChainWords(LoadU32LE(&bytes_[0x3C]));
    // The directory is bounded only by the file's size; Chain's step and loop checks end it.
    directory_ = Chain(LoadU32LE(&bytes_[0x30]), fat_, sectorSize_, bytes_.size(), [this](uint32_t s) {
      return SectorSpan(s);
    });
    // Entry 0 must exist and be the root storage, since ReadCompoundFile reads its class id and
    // children.
    if (directory_.size() < kDirEntrySize || Entry(0)[0x42] != kTypeRoot) return false;
    const uint8_t* root = Entry(0);
    // The mini stream is the root entry's own chain of regular sectors (start at 0x74, size at
    // 0x78); mini sector numbers index into it.
    miniStream_ = Chain(LoadU32LE(root + 0x74), fat_, sectorSize_, LoadU32LE(root + 0x78),
                        [this](uint32_t s) { return SectorSpan(s); });
    return true;
  }

  size_t EntryCount() const { return directory_.size() / kDirEntrySize; }
  const uint8_t* Entry(uint32_t i) const { return directory_.data() + size_t{i} * kDirEntrySize; }

  std::string Name(const uint8_t* entry) const {
    // 0x40 holds the name's length in bytes, terminator included, capped at the 64-byte name
    // field: a length of 10 covers five UTF-16 units, the last normally the zero that ends the
    // loop.
    const size_t length = std::min<size_t>(LoadU16LE(entry + 0x40), 64);
    std::string name;
    for (size_t k = 0; k + 1 < length; k += 2) {
      const uint16_t c = LoadU16LE(entry + k);
      if (c == 0) break;
      name += c < 256 ? static_cast<char>(c) : '?';
    }
    return name;
  }

  std::optional<std::vector<uint8_t>> StreamOf(const uint8_t* entry, size_t maxSize) const {
    const uint64_t size = LoadU32LE(entry + 0x78);  // the high half is not used by 512-byte files
    // An oversized stream is refused before any of it is read.
    if (size > maxSize) return std::nullopt;
    const uint32_t start = LoadU32LE(entry + 0x74);
    // Streams below the cutoff live in mini sectors and the rest in regular ones: a 100-byte
    // stream takes two 64-byte mini sectors, 128 bytes, which Chain cuts back to 100.
    std::vector<uint8_t> data =
        size < miniCutoff_
            ? Chain(start, miniFat_, miniSectorSize_, size, [this](uint32_t s) { return MiniSectorSpan(s); })
            : Chain(start, fat_, sectorSize_, size, [this](uint32_t s) { return SectorSpan(s); });
    // A chain that broke before reaching the size gives no stream. A size of 0 reads nothing and
    // succeeds with empty data.
    if (data.size() != size) return std::nullopt;
    return data;
  }

  // The entries of a storage's tree of children, each once.
  std::vector<uint32_t> Children(uint32_t storage) const {
    // 0x4C is a storage's first child, and 0x44 and 0x48 are an entry's left and right siblings.
    // Only sibling links are followed, so grandchildren are not returned. The seen flags stop
    // loops and repeats, and the order is that of the walk, not of the names.
    std::vector<uint32_t> out, pending{LoadU32LE(Entry(storage) + 0x4C)};
    std::vector<bool> seen(EntryCount(), false);
    while (!pending.empty()) {
      const uint32_t i = pending.back();
      pending.pop_back();
      if (i == kNoStream || i >= EntryCount() || seen[i]) continue;
      seen[i] = true;
      out.push_back(i);
      pending.push_back(LoadU32LE(Entry(i) + 0x44));
      pending.push_back(LoadU32LE(Entry(i) + 0x48));
    }
    return out;
  }

 private:
  std::span<const uint8_t> SectorSpan(uint32_t s) const {
    // Sector numbers past the last whole sector, chain markers included, give an empty span, which
    // callers treat as a broken chain.
    if (s >= sectorCount_) return {};
    return bytes_.subspan((size_t{s} + 1) * sectorSize_, sectorSize_);
  }
  std::span<const uint8_t> MiniSectorSpan(uint32_t s) const {
    const size_t offset = size_t{s} * miniSectorSize_;
    // Mini sector s starts at byte s * 64 of the mini stream; one reaching past its end gives an
    // empty span.
    if (offset + miniSectorSize_ > miniStream_.size()) return {};
    return std::span<const uint8_t>(miniStream_).subspan(offset, miniSectorSize_);
  }

  // The sectors of a chain, joined and cut to size; a broken chain (a bad
  // sector number, a loop) ends what is read there.
  template <class SectorOf>
  std::vector<uint8_t> Chain(uint32_t start, const std::vector<uint32_t>& table, size_t unit, uint64_t size,
                             SectorOf sectorOf) const {
    std::vector<uint8_t> out;
    // seen is sized by the table, so no sector is visited twice and the walk takes at most
    // table.size() steps.
    std::vector<bool> seen(table.size(), false);
    for (uint32_t s = start; s != kEndOfChain && out.size() < size;) {
      if (s >= table.size() || seen[s]) break;
      seen[s] = true;
      const std::span<const uint8_t> sector = sectorOf(s);
      // A short or empty sector means a bad number for this table; the bytes read so far are kept.
      if (sector.size() != unit) break;
      out.insert(out.end(), sector.begin(), sector.end());
      s = table[s];
    }
    if (out.size() > size) out.resize(static_cast<size_t>(size));
    return out;
  }

  std::vector<uint32_t> ChainWords(uint32_t start) const {
    const std::vector<uint8_t> bytes =
        Chain(start, fat_, sectorSize_, uint64_t{sectorCount_} * sectorSize_, [this](uint32_t s) {
          return SectorSpan(s);
        });
    // A trailing remainder under four bytes is dropped.
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t k = 0; k < words.size(); ++k) words[k] = LoadU32LE(&bytes[k * 4]);
    return words;
  }

  bool ReadFat() {
    // The sectors of the table: the first 109 in the header, the others in a
    // chain of sectors whose last word points to the next one.
    std::vector<uint32_t> fatSectors;
    const uint32_t fatCount = LoadU32LE(&bytes_[0x2C]);
    // Every table sector is a sector of the file, so a larger count cannot hold.
    if (fatCount > sectorCount_) return false;
    for (int k = 0; k < kHeaderDifatEntries && fatSectors.size() < fatCount; ++k)
      fatSectors.push_back(LoadU32LE(&bytes_[0x4C + k * 4]));
    uint32_t difat = LoadU32LE(&bytes_[0x44]);
    // Each further sector lists sectorSize / 4 - 1 table sectors (127 with 512-byte sectors) and
    // links to the next in its last word. At most sectorCount + 1 steps are taken, so a looping
    // chain stops and then fails the count check.
    for (size_t steps = 0; fatSectors.size() < fatCount && steps <= sectorCount_; ++steps) {
      const std::span<const uint8_t> sector = SectorSpan(difat);
      // A link that leaves the file while sectors are still wanted refuses the file; the
      // end-of-chain marker counts as leaving it.
      if (sector.empty()) return false;
      const size_t words = sectorSize_ / 4 - 1;
      for (size_t k = 0; k < words && fatSectors.size() < fatCount; ++k) fatSectors.push_back(LoadU32LE(&sector[k * 4]));
      difat = LoadU32LE(&sector[words * 4]);
    }
    if (fatSectors.size() != fatCount) return false;
    for (uint32_t s : fatSectors) {
      const std::span<const uint8_t> sector = SectorSpan(s);
      if (sector.empty()) return false;
      // Each table sector adds sectorSize / 4 entries, 128 with 512-byte sectors; entry s holds
      // the sector that follows s in its chain.
      for (size_t k = 0; k < sectorSize_; k += 4) fat_.push_back(LoadU32LE(&sector[k]));
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t sectorSize_ = 512, miniSectorSize_ = 64, sectorCount_ = 0;
  uint32_t miniCutoff_ = 4096;
  std::vector<uint32_t> fat_, miniFat_;
  std::vector<uint8_t> directory_, miniStream_;
};

}  // namespace

const std::vector<uint8_t>* TCompoundFile::Stream(std::string_view name) const {
  // Returns the first stream with exactly this name, compared case-sensitively. The pointer stays
  // valid only while RootStreams is not changed.
  for (const auto& [streamName, data] : RootStreams)
    if (streamName == name) return &data;
  return nullptr;
}

std::optional<TCompoundFile> ReadCompoundFile(std::span<const uint8_t> bytes, size_t maxStreamSize) {
  TCompoundReader reader(bytes);
  if (!reader.Open()) return std::nullopt;
  TCompoundFile file;
  // The root's class id is the 16 bytes at 0x50 of entry 0.
  std::copy_n(reader.Entry(0) + 0x50, file.RootClassId.size(), file.RootClassId.begin());
  for (uint32_t i : reader.Children(0)) {
    const uint8_t* entry = reader.Entry(i);
    // Storages among the root's children are skipped, and so is any stream StreamOf refuses; the
    // file is still returned without them.
    if (entry[0x42] != kTypeStream) continue;
    if (std::optional<std::vector<uint8_t>> data = reader.StreamOf(entry, maxStreamSize))
      file.RootStreams.emplace_back(reader.Name(entry), std::move(*data));
  }
  return file;
}

std::string ClassIdText(const TClassId& id) {
  char text[40];
  // The first three fields are little-endian numbers and the last eight bytes print in stored
  // order, so stored bytes 06 09 02 00 begin the text with 00020906. The 38 characters and the
  // terminator fit the 40-byte buffer.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(LoadU32LE(id.data())), static_cast<unsigned>(LoadU16LE(id.data() + 4)),
                static_cast<unsigned>(LoadU16LE(id.data() + 6)), id[8], id[9], id[10], id[11], id[12], id[13], id[14],
                id[15]);
  return text;
}

}  // namespace quillet
