// The dialog base: ShowModal through a replaced runner that drives the real
// dialog, the visual-styles switch reaching the form's controls, and the
// dialogs' font.
#include "engine/view/base_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "commands/controls/color_combo.h"
#include "commands/controls/color_grid.h"

namespace quillet::test {
namespace {

// A form with a default OK button and a Cancel button closing with mrOk and mrCancel, plus a
// colour grid and a colour combo registered as themed controls, so the visual-styles switch can be
// seen on them.
class TTwoButtonForm : public TfrmDVBase {
 public:
  TTwoButtonForm() {
    ok = new QPushButton("OK", Dialog());
    cancel = new QPushButton("Cancel", Dialog());
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, Dialog(), [this] { Close(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, Dialog(), [this] { Close(mrCancel); });
    grid.SetParentWidget(Dialog());
    combo.SetParentWidget(Dialog());
    AddThemedControl([this](bool value) { grid.SetFlat(value); });
    AddThemedControl([this](bool value) { combo.SetUseXPThemes(value); });
  }
  QPushButton* ok;
  QPushButton* cancel;
  TDVColorGrid grid;
  TDVColorCombo combo;
};

TEST(DialogBase, RunnerDrivesTheRealDialog) {
  struct Case {
    const char* what;
    std::function<void(TTwoButtonForm&)> act;
    int result;
  } cases[] = {
      {"OK", [](TTwoButtonForm& f) { QTest::mouseClick(f.ok, Qt::LeftButton); }, mrOk},
      {"Enter on the default button", [](TTwoButtonForm& f) { QTest::keyClick(f.Dialog(), Qt::Key_Return); }, mrOk},
      {"Cancel", [](TTwoButtonForm& f) { QTest::mouseClick(f.cancel, Qt::LeftButton); }, mrCancel},
      {"Esc", [](TTwoButtonForm& f) { QTest::keyClick(f.Dialog(), Qt::Key_Escape); }, mrCancel},
  };
  for (const Case& c : cases) {
    TTwoButtonForm form;
    form.FormCreate();
    // The runner stands in for the modal loop: it shows the dialog, acts on it, checks that the
    // dialog hid itself, and returns ModalResult, which ShowModal must hand back.
    TScopedModalRunner runner([&](TfrmDVBase& shown) {
      EXPECT_EQ(&shown, &form);
      shown.Dialog()->show();
      c.act(form);
      EXPECT_FALSE(shown.Dialog()->isVisible()) << c.what;
      return shown.ModalResult();
    });
    EXPECT_EQ(form.ShowModal(), c.result) << c.what;
  }
}

TEST(DialogBase, VisualStylesSwitchReachesGridsAndCombos) {
  for (const bool on : {false, true}) {
    // The switch is read while FormCreate runs, so it is put back right after; the controls keep
    // the value they were given.
    const bool saved = DVA_UseVisualStyles;
    DVA_UseVisualStyles = on;
    TTwoButtonForm form;
    form.FormCreate();
    DVA_UseVisualStyles = saved;
    EXPECT_EQ(form.grid.Flat(), on);
    EXPECT_EQ(form.combo.UseXPThemes(), on);
  }
}

// The dialogs speak Chinese: they keep the application's font, which has
// it, unless a face that is installed was set for them.
TEST(DialogBase, StartsInTheApplicationsFontUnlessAFaceIsSet) {
  const std::string saved = DVA_DialogFontName;
  EXPECT_EQ(saved, "") << "no face to begin with";
  const struct {
    std::string face;
    QString shown;
  } cases[] = {
      {"", QApplication::font().family()},
      {"DejaVu Serif", QStringLiteral("DejaVu Serif")},
      {"No Such Face", QApplication::font().family()},
  };
  // An empty face and a face that is not installed both leave the dialog in the application's font
  // family.
  for (const auto& c : cases) {
    DVA_DialogFontName = c.face;
    TTwoButtonForm form;
    form.FormCreate();
    EXPECT_EQ(form.Dialog()->font().family(), c.shown) << c.face;
  }
  // The global face is restored for the tests that follow.
  DVA_DialogFontName = saved;
}

}  // namespace
}  // namespace quillet::test
