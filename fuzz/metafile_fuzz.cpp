// Feeds arbitrary bytes to the metafile reader and player: a bad header must
// raise EInvalidGraphic and leave the metafile as it was; a good one must keep
// its bytes exactly, report a size within a bitmap's limits, and draw, played
// back when its records hold together (every record's size and counts, the
// object indexes, at most kMaxMetafileRecords records) and as a placeholder
// otherwise. Playing ends in bounded time whatever the records say.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/widget_application.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/recording_canvas.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (data == nullptr) return 0;
  fuzz::StartWidgetApplication("metafile_fuzz");
  const std::vector<uint8_t> bytes(data, data + size);
  TMetafile mf;
  TMemoryStream in(bytes);
  try {
    mf.LoadFromStream(in);
  } catch (const EInvalidGraphic&) {
    if (!mf.Empty()) std::abort();
    return 0;
  }
  if (mf.Width() < 0 || mf.Height() < 0 || mf.Width() > TBitmap::kMaxSide || mf.Height() > TBitmap::kMaxSide)
    std::abort();
  TMemoryStream out;
  mf.SaveToStream(out);
  if (out.Bytes() != bytes) std::abort();
  TRecordingCanvas canvas;
  canvas.Draw(0, 0, mf);
  // Played into a small picture, and recorded as a Windows metafile that
  // plays in its turn.
  TBitmap picture(48, 32);
  picture.Canvas().StretchDraw({0, 0, 48, 32}, mf);
  if (picture.GetPixel(0, 0) == clNone) std::abort();
  if (mf.Enhanced() && mf.Width() <= 256 && mf.Height() <= 256) {
    const TMetafile windows = mf.AsWindowsMetafile();
    if (!windows.Empty() && (windows.Enhanced() || !windows.Playable())) std::abort();
  }
  if (!mf.Enhanced()) mf.SetInch(1440);
  return 0;
}
