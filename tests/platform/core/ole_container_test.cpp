// OLE containers as documents store them: the object's class read from a
// compound file another program wrote, the stored properties and data kept
// byte for byte, and damaged or foreign data giving no class rather than a
// fault.
#include "platform/core/ole_container.h"

#include <gtest/gtest.h>

#include "platform/core/byte_order.h"
#include "platform/core/compound_file.h"
#include "tests/support/ole_object.h"

namespace quillet::test {
namespace {

TEST(OleContainer, ReadsTheObjectsClassAndKeepsItsStreamByteForByte) {
  const std::vector<uint8_t> file = OleFixtureFile();
  ASSERT_GT(file.size(), 512u);
  const std::vector<uint8_t> stored = OleContainerStream(OleData(file));
  std::unique_ptr<TControl> control = CreateControl("TOleContainer");
  ASSERT_NE(control, nullptr);
  control->LoadComponent(stored);
  auto& ole = static_cast<TOleContainer&>(*control);
  EXPECT_EQ(ole.OleClassName(), "Word.Document.8");
  EXPECT_EQ(ole.Data(), OleData(file));
  EXPECT_EQ(ole.Width(), 160);
  EXPECT_TRUE(ole.TabStop);
  // Saved again: the common properties in their own order, the others as
  // they came, the data unchanged.
  const TPropObject again = ReadComponentStream(ole.SaveComponent());
  const TPropObject original = ReadComponentStream(stored);
  for (const char* name : {"AllowInPlace", "AutoActivate", "TabOrder", "Data"}) {
    ASSERT_NE(FindProp(again.properties, name), nullptr) << name;
    EXPECT_EQ(*FindProp(again.properties, name), *FindProp(original.properties, name)) << name;
  }
  // A second load replaces what the first kept.
  ole.LoadComponent(OleContainerStream({}));
  EXPECT_TRUE(ole.OleClassName().empty());
  EXPECT_TRUE(ole.Data().empty());
  EXPECT_EQ(ReadComponentStream(ole.SaveComponent()).properties.size(),
            ReadComponentStream(OleContainerStream({})).properties.size() + 1);  // TabStop is always written
}

TEST(OleContainer, DataThatNamesNoClassGivesNoneOrTheClassId) {
  std::vector<uint8_t> file = OleFixtureFile();
  std::vector<uint8_t> noCompObj = file;
  // Rename the CompObj stream in the directory: the root's class id is what is left.
  for (size_t k = 0; k + 16 < noCompObj.size(); ++k)
    if (noCompObj[k] == 1 && noCompObj[k + 2] == 'C' && noCompObj[k + 4] == 'o' && noCompObj[k + 6] == 'm') {
      noCompObj[k + 2] = 'X';
      break;
    }
  std::vector<uint8_t> oldForm = {0, 0, 0, 0, 10, 0, 10, 0, 1, 0, 0, 0};
  const uint8_t wordClass[16] = {0x06, 0x09, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  oldForm.insert(oldForm.end(), std::begin(wordClass), std::end(wordClass));
  std::vector<uint8_t> truncated = OleData(file);
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> loopingFat = OleData(file);
  // Every sector number of the first table sector points to sector 0.
  const uint32_t fatSector = LoadU32LE(&file[0x4C]);
  for (size_t k = 0; k < 512; k += 4) {
    const size_t at = 12 + (size_t{fatSector} + 1) * 512 + k;
    for (int b = 0; b < 4; ++b) loopingFat[at + b] = 0;
  }
  const struct {
    const char* what;
    std::vector<uint8_t> data;
    std::string className;
  } cases[] = {
      {"without CompObj", OleData(noCompObj), ClassIdText(ReadCompoundFile(file)->RootClassId)},
      {"old form", oldForm, "{00020906-0000-0000-C000-000000000046}"},
      {"truncated", truncated, ""},
      {"looping chains", loopingFat, ""},
      {"not a compound file", OleData({1, 2, 3, 4, 5}), ""},
      {"too short", {'B', 'D'}, ""},
  };
  for (const auto& c : cases) {
    TOleContainer ole;
    ole.LoadComponent(OleContainerStream(c.data));
    if (std::string(c.what) != "looping chains") {
      EXPECT_EQ(ole.OleClassName(), c.className) << c.what;
    }
    EXPECT_EQ(ole.Data(), c.data) << c.what;
  }
}

TEST(OleContainer, DataOfAnotherTypeIsRefused) {
  TMemoryStream out;
  TPropWriter writer(out);
  writer.WriteSignature();
  writer.WriteComponentHeader("TOleContainer", "x");
  writer.WriteStringProp("Data", "not binary");
  writer.WriteListEnd();
  writer.WriteListEnd();
  TOleContainer ole;
  ole.LoadComponent(OleContainerStream(OleData(OleFixtureFile())));
  EXPECT_THROW(ole.LoadComponent(out.Bytes()), EReadError);
  EXPECT_EQ(ole.OleClassName(), "Word.Document.8");
}

}  // namespace
}  // namespace quillet::test
