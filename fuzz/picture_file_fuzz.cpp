// Arbitrary bytes as a picture file that a document names, loaded by name.
// The first byte chooses the file's extension (bits 0-3) and the road
// (bits 4-5): the picture loader itself, an XML image's "imgsource", an XML
// list level's picture, or an RTF INCLUDEPICTURE field. Beyond not
// crashing: the loader refuses a file with EInvalidGraphic only, and a
// picture it takes has a size within a bitmap's limits and draws; the
// readers leave only pictures of that kind in the document or style.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/dv_data.h"
#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "fuzz/widget_application.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "interchange/xml/xml_items.h"
#include "interchange/xml/xml_style_import.h"
#include "interchange/xml/xml_tree.h"
#include "platform/core/stream.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/picture_file.h"

using namespace quillet;

namespace {

constexpr const char* kExtensions[] = {".bmp", ".dib", ".jpg", ".jpeg", ".jpe", ".png",
                                       ".gif", ".ico", ".emf", ".wmf", ".txt"};

// The run's own folder, removed at the end.
struct Folder {
  Folder() {
    char name[] = "/tmp/quillet-picture-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path = name;
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

void CheckPicture(const TGraphic& picture) {
  if (picture.Width() < 0 || picture.Height() < 0 || picture.Width() > TBitmap::kMaxSide ||
      picture.Height() > TBitmap::kMaxSide)
    std::abort();
}

void CheckDocument(const TCustomDVData& doc) {
  for (int i = 0; i < doc.ItemCount(); ++i)
    if (const auto* item = dynamic_cast<const TDVGraphicItemInfo*>(doc.GetItem(i)))
      if (item->Image) CheckPicture(*item->Image);
}

void Load(const std::string& file) {
  std::unique_ptr<TGraphic> picture;
  try {
    picture = LoadPictureFile(file);
  } catch (const EInvalidGraphic&) {
    return;
  }
  if (!picture) std::abort();
  CheckPicture(*picture);
  TBitmap drawn(16, 16);
  drawn.Canvas().StretchDraw({0, 0, 16, 16}, *picture);
}

void ImportXML(const std::string& folder, const std::string& xml, bool styleRoad) {
  TXMLTree tree("windows-1250");
  tree.BaseFilePath = folder + "/";
  tree.Parse(xml);
  const TXMLTag* root = tree.Children().FindTagOfName("book");
  if (!root) std::abort();
  TDVStyle style;
  TCustomDVData doc;
  doc.SetDVStyle(&style);
  TImgListList bullets, hotspots;
  TDVIntegerList styleMap, paraMap, listMap;
  try {
    if (styleRoad) {
      LoadDVStyle(root->Children().FindTagOfName("style"), style, slmReplace, styleMap, paraMap, listMap);
    } else {
      TXMLLoadContext context{style, bullets, hotspots, styleMap, paraMap, listMap, nullptr, nullptr, false};
      int position = 0, added = 0;
      LoadDVDataFromXML(doc, *root->Children().FindTagOfName("document"), context, nullptr, position, true, added);
    }
  } catch (const std::exception&) {
  }
  CheckDocument(doc);
  for (int i = 0; i < style.ListStyles().Count(); ++i)
    for (int l = 0; l < style.ListStyles()[i].Levels().Count(); ++l)
      if (const TGraphic* picture = style.ListStyles()[i].Levels()[l].Picture().Graphic()) CheckPicture(*picture);
}

void ImportRTF(const std::string& file) {
  const std::string rtf = "{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"" + file + "\"}{\\fldrslt x}}}";
  TDVStyle style;
  TCustomDVData doc;
  doc.SetDVStyle(&style);
  TDVRTFDocumentReader reader;
  TMemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  reader.ReadFromStream(stream, doc);
  CheckDocument(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartWidgetApplication("picture_file_fuzz");
  static Folder folder;
  if (data == nullptr || size == 0) return 0;
  const std::string name = std::string("picture") + kExtensions[(data[0] & 15) % std::size(kExtensions)];
  const std::string file = folder.path + "/" + name;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) std::abort();
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  switch ((data[0] >> 4) & 3) {
    case 0: Load(file); break;
    case 1: ImportXML(folder.path, "<book><document><image imgsource=\"" + name + "\"/></document></book>", false); break;
    case 2:
      ImportXML(folder.path,
                "<book><style><list name=\"l\"><marker type=\"picture\" imgsource=\"" + name +
                    "\"/></list></style></book>",
                true);
      break;
    default: ImportRTF(file); break;
  }
  return 0;
}
