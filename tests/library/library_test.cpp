// The control library as a host has it: this program links the shared
// library alone and makes its QApplication, nothing more. What the library
// must have set up by itself: the table item kind its documents hold, the
// RTF reader its paste and import use, the fonts documents name, and the
// interface in Chinese. Its errors reach the host as the header's classes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLocale>
#include <QMimeData>
#include <afxQuillet/afx_form.h>

#include <string>
#include "library/host_members.h"

namespace {

using quillet::test::ExampleDocument;

TEST(ControlLibrary, DocumentsKeepTheirTables) {
  const QString document = ExampleDocument();
  ASSERT_FALSE(document.isEmpty());
  quillet::TafxForm control;
  control.PutAsciiData(document);
  EXPECT_EQ(control.GetTableContent(1, 1, 0).toStdString(), "起草人");
  const QString back = control.GetAsciiData();
  EXPECT_TRUE(back == document) << "the document comes back whole: " << back.size() << " characters for "
                                << document.size();
}

// The library exports nothing but its header's classes; the errors it
// raises still reach the host as the classes the header names.
TEST(ControlLibrary, AFailureIsCaughtAsTheHeadersErrorClasses) {
  quillet::TafxForm control;
  try {
    control.PutAsciiData(QStringLiteral("XYZ"));
    ADD_FAILURE() << "taken";
  } catch (const quillet::EHostError& e) {
    EXPECT_NE(std::string(e.what()).find("不是十六进制文本"), std::string::npos) << e.what();
    EXPECT_FALSE(e.Detail().empty());
  }
  EXPECT_THROW(control.SetAxBorderStyle(9), quillet::EAfxFormError);
  EXPECT_EQ(control.AxBorderStyle(), quillet::afbNone);
}

TEST(ControlLibrary, PastedRtfIsReadAsRtf) {
  quillet::TafxForm control;
  // The editing commands act on the focused editor: the control shown and
  // active, its editor has the focus.
  control.Widget()->show();
  QApplication::setActiveWindow(control.Widget());
  auto* rtf = new QMimeData;
  rtf->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b Bold} and plain\\par}"));
  QApplication::clipboard()->setMimeData(rtf);
  QAction* paste = control.Widget()->findChild<QAction*>(QStringLiteral("EditPaste"));
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  EXPECT_TRUE(control.ExportToText().contains(QStringLiteral("Bold and plain"))) << control.ExportToText().toStdString();
}

TEST(ControlLibrary, DocumentFontsLandOnThePinnedFonts) {
  const struct {
    const char* family;
    const char* font;
  } rows[] = {
      {"仿宋_GB2312", "AR PL UMing CN"},
      {"Times New Roman", "DejaVu Serif"},
      {"Arial", "DejaVu Sans"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(row.family))).family().toStdString(), row.font) << row.family;
}

TEST(ControlLibrary, TheInterfaceIsChinese) {
  EXPECT_EQ(QCoreApplication::translate("afxQuillet", "Undo buffer is empty").toStdString(), "撤消缓冲区为空");
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
