// Metafile pictures in RTF that LibreOffice wrote (\emfblip, \wmetafile8;
// tests/fixtures/metafile, made by scripts/make-object-fixtures): read, they
// draw as LibreOffice renders them; written again by our writer, with or
// without making enhanced metafiles Windows ones, and read back, they draw
// the same. The live case converts the drawing with LibreOffice Draw; it
// fails under CI (CI=true) without LibreOffice and is skipped elsewhere.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/model/dv_data.h"
#include "engine/style/style_sheet.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/core/stream.h"
#include "platform/gfx/metafile.h"
#include "tests/support/peer_pictures.h"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

// Test document for metafile pictures, with its own style sheet; it finds the first item whose
// image is a metafile.
class PictureDoc : public TCustomDVData {
 public:
  PictureDoc() { SetDVStyle(&style); }
  TDVStyle style;
  // Returns null when no item holds a metafile, so tests can assert before they use it.
  const TMetafile* Metafile() const {
    const TCustomDVItemInfo* item = PictureItem();
    return item ? dynamic_cast<const TMetafile*>(item->AsImage()) : nullptr;
  }
  // The metafile at the size the document shows it, twice over.
  QImage Shown() const {
    // The picture is drawn at twice the width and height that the item reports, and this is
    // compared with the reference rendering.
    const TCustomDVItemInfo* item = PictureItem();
    return Drawn(*Metafile(), 2 * item->GetImageWidth(nullptr), 2 * item->GetImageHeight(nullptr));
  }

 private:
  // Linear scan in item order; the first metafile item wins, and null is returned when there is
  // none.
  const TCustomDVItemInfo* PictureItem() const {
    for (int i = 0; i < ItemCount(); ++i)
      if (dynamic_cast<const TMetafile*>(GetItem(i)->AsImage())) return GetItem(i);
    return nullptr;
  }
};

// Adds text and paragraph styles as needed, and counts only rtf_ec_OK as success.
bool Read(TStream& stream, PictureDoc& doc) {
  TDVRTFDocumentReader reader;
  reader.TextStyleMode = reader.ParaStyleMode = dvrsAddIfNeeded;
  return reader.ReadFromStream(stream, doc) == rtf_ec_OK;
}

// Loads the reference rendering of the same shapes for "emf" or "wmf" from the fixtures.
QImage PeerRendering(const std::string& kind) {
  return QImage(QString::fromStdString(QUILLET_FIXTURES_DIR "/metafile/shapes-" + kind + ".png"));
}

TEST(RTFMetafiles, PicturesLibreOfficeWroteDrawAsItRendersThemAndSurviveOurWriter) {
  for (const std::string kind : {"emf", "wmf"}) {
    SCOPED_TRACE(kind);
    PictureDoc doc;
    TFileStream file(QUILLET_FIXTURES_DIR "/metafile/shapes-" + kind + ".rtf", fmOpenRead);
    ASSERT_TRUE(Read(file, doc));
    const TMetafile* read = doc.Metafile();
    ASSERT_NE(read, nullptr);
    // An \emfblip fixture must read as an enhanced metafile; a \wmetafile8 fixture must read as a
    // Windows one.
    EXPECT_EQ(read->Enhanced(), kind == "emf");
    EXPECT_TRUE(LooksLike(doc.Shown(), PeerRendering(kind)));

    // Each picture is written twice: with no options, and with dvrtfSaveEMFAsWMF.
    for (const TDVRTFOptions options : {TDVRTFOptions{0}, TDVRTFOptions{dvrtfSaveEMFAsWMF}}) {
      SCOPED_TRACE(options);
      doc.SetRTFOptions(options);
      TMemoryStream written;
      ASSERT_TRUE(doc.SaveRTFToStream(written, false, clNone, nullptr));
      const std::string rtf = written.AsString();
      // A Windows metafile is always written as one; an enhanced one is written as a Windows
      // metafile only when the option is set.
      const bool asWindows = kind == "wmf" || options == dvrtfSaveEMFAsWMF;
      // The picture's keyword must be followed directly by \picw in the written RTF.
      EXPECT_NE(rtf.find(asWindows ? "\\wmetafile8\\picw" : "\\emfblip\\picw"), std::string::npos);
      PictureDoc back;
      written.SetPosition(0);
      ASSERT_TRUE(Read(written, back));
      const TMetafile* again = back.Metafile();
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->Enhanced(), !asWindows);
      EXPECT_TRUE(LooksLike(back.Shown(), PeerRendering(kind)));
      // Bytes are compared only when the metafile kept its kind: an enhanced one written as
      // enhanced, or any Windows one. A converted picture is checked only by how it draws.
      if (!asWindows || kind == "wmf") {
        TMemoryStream a, b;
        read->SaveToStream(a);
        again->SaveToStream(b);
        EXPECT_EQ(a.Bytes(), b.Bytes()) << "a metafile kept as it is keeps its bytes";
      }
    }
  }
}

TEST(MetafilePeer, WhatLibreOfficeDrawWritesDrawsAsItRendersIt) {
  // Without soffice the test fails when CI is set to a non-empty value, and is skipped otherwise.
  if (std::system("command -v soffice > /dev/null 2>&1") != 0) {
    if (const char* ci = std::getenv("CI"); ci && *ci) FAIL() << "soffice (LibreOffice Draw) is not installed";
    GTEST_SKIP() << "soffice (LibreOffice Draw) is not installed";
  }
  char dirTemplate[] = "/tmp/quillet_metafile_peer_XXXXXX";
  ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
  const fs::path dir = dirTemplate;
  const auto convert = [&](const std::string& format, const std::string& files) {
    // The command first moves into the temporary directory, so bare file names and soffice.log
    // resolve there; the separate profile keeps soffice from using the user's own settings.
    const std::string command = "cd '" + dir.string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --headless --norestore --convert-to " + format +
                                " --outdir '" + dir.string() + "' " + files + " > soffice.log 2>&1";
    return std::system(command.c_str());
  };
  fs::copy_file(QUILLET_FIXTURES_DIR "/metafile/shapes.svg", dir / "drawing.svg");
  ASSERT_EQ(convert("emf", "drawing.svg"), 0);
  ASSERT_EQ(convert("wmf", "drawing.svg"), 0);
  // The copies get new base names, because converting drawing.emf and drawing.wmf to PNG would
  // both produce drawing.png.
  fs::copy_file(dir / "drawing.emf", dir / "enhanced.emf");
  fs::copy_file(dir / "drawing.wmf", dir / "windows.wmf");
  ASSERT_EQ(convert("png", "enhanced.emf windows.wmf"), 0);
  for (const auto& [file, picture] : {std::pair{"drawing.emf", "enhanced.png"}, std::pair{"drawing.wmf", "windows.png"}}) {
    SCOPED_TRACE(file);
    TMetafile metafile;
    TFileStream stream((dir / file).string(), fmOpenRead);
    metafile.LoadFromStream(stream);
    ASSERT_TRUE(metafile.Playable());
    // Each metafile that Draw wrote, drawn by our code, must look like Draw's own PNG of the same
    // file.
    EXPECT_TRUE(LooksLike(Drawn(metafile), QImage(QString::fromStdString((dir / picture).string()))));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillet::test
