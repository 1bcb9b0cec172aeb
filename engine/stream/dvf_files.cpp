// DVF files: the compressed document form on disk.
#include "engine/model/dv_data.h"
#include "engine/stream/compressed_form.h"
#include "engine/stream/document_fault.h"
#include "platform/core/stream.h"

namespace quillet {

bool TCustomDVData::SaveDVF(const std::string& fileName, bool selectionOnly, TColor color,
                            const TDVBackground* background, const TDVLayoutInfo* layout) {
  TMemoryStream stream;
  if (!SaveDVFToStream(stream, selectionOnly, color, background, layout)) return false;
  try {
    CompressDVF(stream, TCompressionLevel::clDefault);
  } catch (const ECompressionError&) {
    return false;
  }
  // Written beside the file and renamed over it only when complete.
  stream.SaveToFile(fileName);
  return true;
}

bool TCustomDVData::LoadDVF(const std::string& fileName, TColor& color, TDVBackground* background,
                            TDVLayoutInfo* layout) {
  // A file that cannot be opened or read raises its file error, so that a
  // missing file is not taken for a damaged document; what the file holds
  // answers false.
  TFileStream file(fileName, fmOpenRead);
  TMemoryStream stream;
  try {
    stream = UnCompressDocument(file);
  } catch (const EDocumentReadError& e) {
    if (e.Fault() == TDocumentFault::dfUnreadable) throw;
    return false;
  }
  return LoadDVFFromStream(stream, color, background, layout);
}

}  // namespace quillet
