#include "platform/gfx/metafile_player.h"

#include <emf2svg.h>
#include <uemf_safe.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <vector>

#include "platform/core/byte_order.h"
#include "platform/gfx/emf_writer.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_canvas.h"
#include "platform/gfx/wmf_to_emf.h"

namespace quillet {

namespace {

[[noreturn]] void Unplayable(const std::string& why) { throw EInvalidGraphic("Metafile is not valid: " + why); }

constexpr size_t kEmfHeaderMin = 88;
constexpr uint32_t kStockObject = 0x80000000;

// Records whose first value is an object index: those that make an object
// (the index must be a real one) and those that select or delete one (a
// stock object's index has the high bit set).
bool MakesObject(uint32_t type) {
  switch (type) {
    case 38: case 39: case 49: case 82: case 93: case 94: case 95: case 99: case 122:
      return true;
    default:
      return false;
  }
}
bool UsesObject(uint32_t type) { return type == 37 || type == 40 || type == 48; }

// The records up to and including the end record, every one checked.
std::span<const uint8_t> CheckedRecords(std::span<const uint8_t> emf) {
  if (emf.size() < kEmfHeaderMin || LoadU32LE(emf.data()) != EMR_HEADER ||
      LoadU32LE(emf.data() + 40) != kEmfSignatureValue)
    Unplayable("no enhanced metafile header");
  const uint32_t handles = LoadU16LE(emf.data() + 56);
  size_t pos = 0;
  uint32_t records = 0;
  while (true) {
    if (++records > kMaxMetafileRecords) Unplayable("too many records");
    if (emf.size() - pos < 8) Unplayable("no end record");
    const uint32_t type = LoadU32LE(&emf[pos]), size = LoadU32LE(&emf[pos + 4]);
    if (size < 8 || size % 4 != 0 || size > emf.size() - pos) Unplayable("a record beyond the data");
    if (records > 1 && type == EMR_HEADER) Unplayable("a second header");
    // Every count and offset inside the record against its size.
    if (!U_emf_record_safe(reinterpret_cast<const char*>(&emf[pos]))) Unplayable("record " + std::to_string(type));
    if ((MakesObject(type) || UsesObject(type)) && size >= 12) {
      const uint32_t index = LoadU32LE(&emf[pos + 8]);
      const bool stock = UsesObject(type) && (index & kStockObject);
      if (!stock && (index >= handles || (MakesObject(type) && index == 0))) Unplayable("object index out of range");
    }
    pos += size;
    if (type == EMR_EOF) return emf.first(pos);
  }
}

}  // namespace

std::string EmfToSvg(std::span<const uint8_t> emf) {
  const std::span<const uint8_t> records = CheckedRecords(emf);
  std::vector<char> contents(records.begin(), records.end());
  generatorOptions options{};
  char noNamespace[] = "";
  options.nameSpace = noNamespace;
  options.svgDelimiter = true;
  options.emfplus = false;  // the records every writer adds beside its EMF+ drawing
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(contents.data(), contents.size(), &out, &length, &options);
  std::string svg(out ? out : "", out ? length : 0);
  std::free(out);
  if (!ok || svg.empty()) Unplayable("cannot be played");
  return svg;
}

struct TMetafilePlayback::Impl {
  QSvgRenderer renderer;
};

TMetafilePlayback::TMetafilePlayback(const std::string& svg) : d_(std::make_unique<Impl>()) {
  d_->renderer.load(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
}

TMetafilePlayback::~TMetafilePlayback() = default;

bool TMetafilePlayback::Valid() const { return d_->renderer.isValid(); }

bool TMetafilePlayback::Draw(TCanvas& canvas, const TRect& rect) const {
  auto* qt = dynamic_cast<TQtCanvas*>(&canvas);
  if (!qt || !Valid()) return false;
  QPainter& painter = qt->Painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  d_->renderer.render(&painter, QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
  painter.restore();
  return true;
}

}  // namespace quillet
