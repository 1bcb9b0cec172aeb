/*
 * Small converters from attribute text to values. Each one leaves the target alone or throws when
 * the text does not fit. Picture hex text goes into a rewound memory stream for a graphic to load,
 * and file names are joined to the tree root's base path.
 */
#include "interchange/xml/xml_values.h"

#include <filesystem>
#include <system_error>

#include "engine/base/dvf_tokens.h"
#include "engine/base/shared_routines.h"
#include "interchange/xml/xml_tree.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/property_stream.h"
#include "platform/core/stream.h"
#include "platform/gfx/graphic.h"

namespace quillet {

bool SameName(std::string_view name, std::string_view lowerName) { return AnsiSameText(name, lowerName); }

void ReadFlag(std::string_view s, bool& value) {
  // Only the exact one-character texts count, so "true", " 1" or "01" leave the value.
  if (s == "1")
    value = true;
  else if (s == "0")
    value = false;
}

void ReadInt(std::string_view s, int32_t& value) {
  if (const std::optional<int32_t> v = StrToIntOpt(s)) value = *v;
}

void ReadByte(std::string_view s, uint8_t& value) {
  // The cast keeps the low eight bits, so "300" stores 44 and "-1" stores 255.
  if (const std::optional<int32_t> v = StrToIntOpt(s)) value = static_cast<uint8_t>(*v);
}

TColor ReadColor(std::string_view s) {
  if (const std::optional<TColor> color = IdentToColor(s)) return *color;
  if (const std::optional<int32_t> v = StrToIntOpt(s)) return *v;
  // ThrowInvalidInteger never returns, so no value is needed after it.
  ThrowInvalidInteger(s);
}

void ReadCharset(std::string_view s, uint8_t& value) {
  if (const std::optional<int> charset = IdentToCharset(s)) value = static_cast<uint8_t>(*charset);
}

std::unique_ptr<TMemoryStream> ReadPictureData(std::string_view s) {
  auto stream = std::make_unique<TMemoryStream>();
  DVFTextString2Stream(s, *stream);
  // Rewound so that a reader starts at the first byte rather than after the data just written.
  stream->SetPosition(0);
  return stream;
}

std::string FileReference(const TXMLTag& tag, std::string_view fileName) {
  // A tag outside any tree gets no base path, so only the converted name is returned.
  const TXMLTree* tree = tag.Root();
  // Names are text in the system code page; the file system's are UTF-8.
  return (tree ? tree->BaseFilePath : std::string()) + AnsiToUtf8(fileName);
}

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}

std::unique_ptr<TGraphic> CreateRegisteredGraphic(std::string_view className) {
  // An unset factory counts as making nothing, so both cases raise EClassNotFound.
  std::unique_ptr<TGraphic> graphic = DV_CreateGraphics ? DV_CreateGraphics(std::string(className)) : nullptr;
  if (!graphic) throw EClassNotFound("Class " + std::string(className) + " not found");
  return graphic;
}

void LoadGraphicData(TGraphic& graphic, std::string_view hexData) {
  const std::unique_ptr<TMemoryStream> data = ReadPictureData(hexData);
  graphic.LoadFromStream(*data);
}

}  // namespace quillet
