#pragma once
// Playing metafiles back. An enhanced metafile is checked record by record
// (sizes, counts inside each record, object indexes) before a library turns
// it into SVG, which Qt's SVG renderer draws; a Windows metafile is first
// made enhanced (wmf_to_emf.h). What does not pass the checks is not played.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/geometry.h"

namespace quillet {

class TCanvas;

// Enhanced metafile records as an SVG document in device pixels. Records
// that do not hold together raise EInvalidGraphic; so does a metafile of
// more than kMaxMetafileRecords records.
std::string EmfToSvg(std::span<const uint8_t> emf);

// A metafile ready to draw: its SVG parsed once.
class TMetafilePlayback {
 public:
  explicit TMetafilePlayback(const std::string& svg);
  ~TMetafilePlayback();
  TMetafilePlayback(const TMetafilePlayback&) = delete;
  TMetafilePlayback& operator=(const TMetafilePlayback&) = delete;
  bool Valid() const;
  // Draws the picture stretched into the rectangle; false on a canvas that
  // cannot draw it (then nothing is drawn).
  bool Draw(TCanvas& canvas, const TRect& rect) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace quillet
