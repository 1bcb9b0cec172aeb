// Page setup: the dialog's defaults with and without "PageSetup.ini", the
// options in force shown, margins in the chosen unit, the file's style
// texts, saving defaults, OK and Cancel, refused margins, a hand-edited
// file, the font and printer buttons, and the page-number text.
#include "commands/dialogs/page_setup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/settings_file.h"
#include "controls/render_support.h"
#include "platform/ui/common_dialogs.h"
#include "support/scoped_env.h"

namespace quillet::test {
namespace {

struct PageSetupFixture {
  // Members are built in declaration order, so `dir` exists before `env` points XDG_CONFIG_HOME at
  // it. The scripted dialogs are installed before `form` is built, so whatever the form reads or
  // asks about at construction already goes to the temporary folder and the script. Destruction
  // runs in reverse, so the form goes before the environment is restored.
  PageSetupFixture() : env("XDG_CONFIG_HOME", dir.path().toStdString()), scoped(dialogs) {}
  // The settings-file path every test checks, inside the temporary configuration folder that `env`
  // set.
  QString FilePath() const { return dir.path() + "/afxQuillet/PageSetup.ini"; }
  void WriteFile(const char* text) {
    TDVSettingsFile("PageSetup.ini");  // makes the folder
    QFile file(FilePath());
    // ASSERT_TRUE in a void helper returns only from WriteFile, and the calling test goes on with
    // whatever the form already read.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray FileText() const {
    QFile file(FilePath());
    // A missing file reads as an empty array, so a `contains` check on it is simply false.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Runs Execute with the dialog shown, `act` driving it; Cancel closes it
  // when `act` left it open.
  int Run(std::function<void(TPageSetupForm&)> act) {
    // `act` is captured by reference and is called only while the dialog is up inside
    // form.Execute(); the modal result the lambda hands back is what the tests compare with mrOk
    // and mrCancel.
    TScopedModalRunner runner([&](TfrmDVBase& shown) {
      shown.Dialog()->show();
      act(form);
      // When OK was refused, or only SetDefaultBut or a font button was pressed, the dialog is
      // still visible. Clicking Cancel then ends the run, so those runs report mrCancel.
      if (shown.Dialog()->isVisible()) Click("CancelBut");
      return shown.ModalResult();
    });
    return form.Execute();
  }
  // Control<T> finds a child by object name, so each name here must match the form's widget names
  // exactly.
  QLineEdit* Edit(const char* name) { return form.Control<QLineEdit>(name); }
  QRadioButton* Radio(const char* name) { return form.Control<QRadioButton>(name); }
  void Click(const char* name) { form.Control<QPushButton>(name)->click(); }

  QTemporaryDir dir;
  TScopedEnv env;
  TScriptedCommonDialogs dialogs;
  TScopedCommonDialogs scoped;
  TPageSetupForm form;
};

// Converts to std::string so EXPECT_EQ can compare with UTF-8 literals and print a readable value
// on failure.
std::string Text(QLineEdit* edit) { return edit->text().toStdString(); }

TEST(PageSetup, DefaultsWithNoFile) {
  PageSetupFixture f;
  const int result = f.Run([&](TPageSetupForm& form) {
    // 20 mm, in millimetres, the unit checked first.
    EXPECT_TRUE(f.Radio("MMBut")->isChecked());
    // The four page margins default to 20 mm each.
    for (const char* name : {"LeftEdit", "RightEdit", "TopEdit", "BotEdit"}) EXPECT_EQ(Text(f.Edit(name)), "20") << name;
    // Every length in millimetres: the header and footer margins too, half
    // an inch and three quarters.
    EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "12.7");
    EXPECT_EQ(Text(f.Edit("FtrMarginEdit")), "19.05");
    EXPECT_EQ(Text(f.Edit("HeaderEdit")), "");
    EXPECT_TRUE(f.Radio("HdrCenterBut")->isChecked());
    EXPECT_TRUE(f.Radio("FtrCenterBut")->isChecked());
    // The header and footer font dialogs start with the same defaults.
    for (const TFont* font : {&form.HeaderFontDialog, &form.FooterFontDialog}) {
      EXPECT_EQ(font->Name, "宋体");
      EXPECT_EQ(font->GetSize(), 8);
      EXPECT_EQ(font->Color, clBlack);
      EXPECT_EQ(font->Style, 0);
    }
    // The page-number part comes from the options.
    EXPECT_EQ(Text(f.Edit("PageNumEdit")), "第 %d 页 共 %d 页");
    EXPECT_TRUE(f.Radio("PageBotBut")->isChecked());
    EXPECT_TRUE(f.Radio("PageRightBut")->isChecked());
    // The page-number font button shows its font as name, size and "pt" in its caption.
    EXPECT_EQ(form.Control<QPushButton>("PageNumFontBut")->text().toStdString(), "Times New Roman 10 pt");
    // Only the shape matching the checked orientation is visible, and checking LandBut swaps them
    // at once.
    EXPECT_TRUE(form.Control<QWidget>("PortShape")->isVisible());
    EXPECT_FALSE(form.Control<QWidget>("LandShape")->isVisible());
    // Saves a picture of the dialog in its default state.
    SaveRender(form.Dialog()->grab().toImage(), "page_setup_defaults");
    f.Radio("LandBut")->setChecked(true);
    EXPECT_FALSE(form.Control<QWidget>("PortShape")->isVisible());
    EXPECT_TRUE(form.Control<QWidget>("LandShape")->isVisible());
    // Switching to centimetres divides every length by 10: 20 mm shows as "2", and 12.7 mm as
    // "1.27". Values are shown with at most two decimals and trailing zeros dropped, which gives
    // "1.9" for the 19.05 mm footer margin.
    f.Radio("CentBut")->setChecked(true);
    for (const char* name : {"LeftEdit", "RightEdit", "TopEdit", "BotEdit"}) EXPECT_EQ(Text(f.Edit(name)), "2") << name;
    EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "1.27");
    EXPECT_EQ(Text(f.Edit("FtrMarginEdit")), "1.9");
    // Switching to inches divides by 25.4: 20 mm gives 0.787, shown as "0.79". The header and
    // footer margins come back to their exact 0.5 and 0.75.
    f.Radio("InchBut")->setChecked(true);
    for (const char* name : {"LeftEdit", "RightEdit", "TopEdit", "BotEdit"})
      EXPECT_EQ(Text(f.Edit(name)), "0.79") << name;
    EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "0.5");
    EXPECT_EQ(Text(f.Edit("FtrMarginEdit")), "0.75");
  });
  // `act` left the dialog open, so Run cancelled it. Cancel writes no file when none existed
  // before.
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(QFile::exists(f.FilePath()));

  // The options start as the file's defaults; the page number as its own.
  const TTextOptions& o = f.form.TextOptions;
  EXPECT_EQ(o.MarginLeft, 20);
  EXPECT_EQ(o.MarginBottom, 20);
  EXPECT_EQ(o.HeaderFont.Name, "宋体");
  EXPECT_EQ(o.HeaderFont.GetSize(), 8);
  // The footer font is the same as the header font in every field compared here.
  EXPECT_EQ(o.FooterFont, o.HeaderFont);
  EXPECT_EQ(o.PageNumFont.Name, "Times New Roman");
  EXPECT_EQ(o.PageNumFont.GetSize(), 10);
  // The page-number font is not the header's: it has its own name, size and italic style.
  EXPECT_EQ(o.PageNumFont.Style, fsItalic);
  EXPECT_EQ(o.BodyFont.Name, "Arial");
  EXPECT_EQ(o.BodyFont.GetSize(), 10);
}

// The dialog shows the options it was given, and OK without a change gives
// them back as they were, fractions of millimetres included.
TEST(PageSetup, ShowsTheOptionsInForce) {
  PageSetupFixture f;
  TTextOptions& o = f.form.TextOptions;
  // Sets the options before Execute, so the dialog must show these values rather than the file's
  // defaults.
  o.MarginLeft = 30;
  o.MarginTop = 25.4;
  o.Header = "机密";
  o.HeaderAlign = taRightJustify;
  o.HeaderMargin = 0.3;
  o.HeaderFont.Name = "Courier New";
  o.HeaderFont.SetSize(12);
  o.Footer = "第一版";
  o.FooterAlign = taLeftJustify;
  o.PrintPageNumber = pnTop;
  // A copy taken before the run, so the check after OK proves that the display conversions changed
  // no value, not even 25.4 or 0.3.
  const TTextOptions given = o;
  const int result = f.Run([&](TPageSetupForm& form) {
    EXPECT_EQ(Text(f.Edit("LeftEdit")), "30");
    EXPECT_EQ(Text(f.Edit("TopEdit")), "25.4");
    EXPECT_EQ(Text(f.Edit("HeaderEdit")), "机密");
    EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "7.62");  // 0.3 inches
    EXPECT_TRUE(f.Radio("HdrRightBut")->isChecked());
    EXPECT_EQ(form.HeaderFontDialog.Name, "Courier New");
    EXPECT_EQ(Text(f.Edit("FooterEdit")), "第一版");
    EXPECT_TRUE(f.Radio("FtrLeftBut")->isChecked());
    EXPECT_TRUE(f.Radio("PageTopBut")->isChecked());
    f.Click("OKBut");
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(f.form.TextOptions, given);
}

// Changing the unit converts every length the dialog shows, the header and
// footer margins with the page's: shown numbers keep the value they stand
// for, typed ones are read in the unit they were typed in. OK and 缺省设置
// keep the lengths shown, the header and footer margins in inches as the
// options and the file hold them.
TEST(PageSetup, MarginsConvertBetweenTheUnits) {
  PageSetupFixture f;
  f.form.TextOptions.MarginLeft = 30;
  // Queues a Yes for the confirmation that SetDefaultBut asks before saving.
  f.dialogs.Answers.push_back({true, {}, IDYES});
  const int result = f.Run([&](TPageSetupForm&) {
    EXPECT_EQ(Text(f.Edit("LeftEdit")), "30");
    f.Radio("CentBut")->setChecked(true);
    // 30 mm in centimetres is 3.
    EXPECT_EQ(Text(f.Edit("LeftEdit")), "3");
    f.Edit("RightEdit")->setText("2.5");
    f.Edit("TopEdit")->setText("3");
    f.Edit("BotEdit")->setText("abc");
    f.Radio("InchBut")->setChecked(true);
    // 3 cm is 1.181 in, shown as "1.18". The 2.5 cm typed in RightEdit becomes 0.984 in, shown as
    // "0.98". Text that is no number, such as "abc", is left as it stands.
    EXPECT_EQ(Text(f.Edit("LeftEdit")), "1.18");
    EXPECT_EQ(Text(f.Edit("RightEdit")), "0.98");
    EXPECT_EQ(Text(f.Edit("BotEdit")), "abc");
    f.Edit("BotEdit")->setText("1");
    f.Edit("HdrMarginEdit")->setText("0.4");
    EXPECT_EQ(Text(f.Edit("FtrMarginEdit")), "0.75");
    f.Radio("MMBut")->setChecked(true);
    // Left shows 30 again, not 1.18 × 25.4 = 29.97, because a shown number keeps its exact value.
    // The "1" typed in inches becomes 25.4 mm, and 0.4 in becomes 10.16 mm.
    EXPECT_EQ(Text(f.Edit("LeftEdit")), "30");
    EXPECT_EQ(Text(f.Edit("RightEdit")), "25");
    EXPECT_EQ(Text(f.Edit("BotEdit")), "25.4");
    EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "10.16");
    EXPECT_EQ(Text(f.Edit("FtrMarginEdit")), "19.05");
    // 25.4 typed in millimetres is stored as exactly 1 inch, as the footer-margin checks after the
    // run show.
    f.Edit("FtrMarginEdit")->setText("25.4");
    f.Click("SetDefaultBut");
    f.Click("OKBut");
  });
  EXPECT_EQ(result, mrOk);
  const TTextOptions& o = f.form.TextOptions;
  EXPECT_EQ(o.MarginLeft, 30);
  EXPECT_EQ(o.MarginRight, 25);
  // The 3 typed in centimetres becomes 30 mm.
  EXPECT_EQ(o.MarginTop, 30);
  EXPECT_DOUBLE_EQ(o.MarginBottom, 25.4);
  EXPECT_DOUBLE_EQ(o.HeaderMargin, 0.4);
  EXPECT_DOUBLE_EQ(o.FooterMargin, 1);
  TDVSettingsFile ini("PageSetup.ini");
  // The file keeps page margins in millimetres and header and footer margins in inches, the same
  // units as the options.
  EXPECT_EQ(ini.ReadString("Margin", "MarginBot", ""), "25.4");
  EXPECT_EQ(ini.ReadString("Header", "HeaderMargin", ""), "0.4");
  EXPECT_EQ(ini.ReadString("Footer", "FooterMargin", ""), "1");
}

TEST(PageSetup, SixteenStyleTextsRoundTripThroughTheFile) {
  const char* texts[16] = {"",
                           "fsBold",
                           "fsItalic",
                           "fsBold,fsItalic",
                           "fsUnderline",
                           "fsBold,fsUnderline",
                           "fsItalic,fsUnderline",
                           "fsBold,fsItalci,fsUnderline",
                           "fsStrikeOut",
                           "fsBold,fsStrikeOut",
                           "fsItalic,fsStrikeOut",
                           "fsBold,fsItalic,fsStrikeOut",
                           "fsStrikeOut,fsUnderline",
                           "fsBold,fsStrikeOut,fsUnderline",
                           "fsItalic,fsStrikeOut,fsUnderline",
                           "fsBold,fsItalic,fsStrikeOut,fsUnderline"};
  // Runs all 16 combinations of the four style flags. Each index into `texts` is a combination,
  // and its text lists the flags in a fixed order.
  for (TFontStyles styles = 0; styles < 16; ++styles) {
    EXPECT_EQ(FontStyleText(styles), texts[styles]);
    PageSetupFixture f;
    f.dialogs.Answers.push_back({true, {}, IDYES});
    f.Run([&](TPageSetupForm& form) {
      form.HeaderFontDialog.Style = styles;
      // The footer gets the complementary set of flags, so the header and footer fields are
      // written and read with different values in the same file.
      form.FooterFontDialog.Style = static_cast<TFontStyles>(15 - styles);
      f.Click("SetDefaultBut");
    });
    TDVSettingsFile ini("PageSetup.ini");
    EXPECT_EQ(ini.ReadString("Header", "HeaderFontStyle", "?"), texts[styles]);
    TPageSetupForm again;
    again.HeaderFontDialog.Style = fsBold;  // an empty text must clear it
    // FormShow loads the saved styles into the font dialogs of a form that never saw the first
    // one, as the expectations below require.
    again.FormShow();
    EXPECT_EQ(again.HeaderFontDialog.Style, styles) << texts[styles];
    EXPECT_EQ(again.FooterFontDialog.Style, 15 - styles) << texts[styles];
  }
  EXPECT_EQ(FontStylesFromText("fsBold,fsItalic,fsUnderline"), fsBold | fsItalic | fsUnderline);
  // The parser accepts only the fixed order and the exact case of the flag names, and gives
  // nullopt for anything else.
  EXPECT_EQ(FontStylesFromText("fsItalic,fsBold"), std::nullopt);
  EXPECT_EQ(FontStylesFromText("fsbold"), std::nullopt);
}

TEST(PageSetup, SetDefaultWritesTheFileEvenWhenCancelled) {
  // Checks both answers to the confirmation question. Only Yes writes the file, and neither answer
  // stops Cancel from discarding the edits.
  for (const TMsgAnswer answer : {IDYES, IDNO}) {
    PageSetupFixture f;
    f.dialogs.Answers.push_back({true, {}, answer});
    const TTextOptions before = f.form.TextOptions;
    const int result = f.Run([&](TPageSetupForm&) {
      f.Radio("CentBut")->setChecked(true);
      // 2.5 cm, which the file must hold as 25 mm.
      f.Edit("LeftEdit")->setText("2.5");
      f.Edit("HeaderEdit")->setText("机密");
      f.Radio("HdrRightBut")->setChecked(true);
      f.Edit("PageNumEdit")->setText("Page %d");
      f.Click("SetDefaultBut");
      f.Click("CancelBut");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(f.form.TextOptions, before);
    // SetDefaultBut asks exactly one yes/no question before saving.
    ASSERT_EQ(f.dialogs.Asked.size(), 1u);
    const auto& asked = std::get<TMessageQuestion>(f.dialogs.Asked[0].Question);
    EXPECT_EQ(asked.Text, "确定要保存这些值为默认值吗?");
    EXPECT_EQ(asked.Caption, "提示");
    EXPECT_EQ(asked.Buttons, MB_YESNO);
    EXPECT_EQ(asked.Icon, MB_ICONQUESTION);
    if (answer == IDNO) {
      EXPECT_FALSE(QFile::exists(f.FilePath()));
      continue;
    }
    TDVSettingsFile ini("PageSetup.ini");
    EXPECT_EQ(ini.ReadString("Margin", "MarginLeft", ""), "25");
    EXPECT_EQ(ini.ReadString("Margin", "MarginBot", ""), "20");
    EXPECT_EQ(ini.ReadString("Header", "HeaderText", ""), "机密");
    // The header margin was not edited, so the file gets the in-force 0.5 in.
    EXPECT_EQ(ini.ReadString("Header", "HeaderMargin", ""), "0.5");
    // Alignment is stored as one 0/1 flag per side rather than as a single value.
    EXPECT_EQ(ini.ReadString("Header", "HeaderRightAlign", ""), "1");
    EXPECT_EQ(ini.ReadString("Header", "HeaderCenterAlign", ""), "0");
    EXPECT_EQ(ini.ReadString("Header", "HeaderFont", ""), "宋体");
    EXPECT_EQ(ini.ReadString("Header", "HeaderFontSize", ""), "8");
    EXPECT_EQ(ini.ReadString("Footer", "FooterMargin", ""), "0.75");
    EXPECT_FALSE(f.FileText().contains("Page")) << "the page-number text stays out of the file";
    // The next showing shows what is in force; the next start, the saved
    // values.
    f.Run([&](TPageSetupForm&) {
      // The unit stays centimetres from the earlier showing, so the in-force 20 mm reads "2", and
      // the header still shows centred because Cancel kept the old options.
      EXPECT_EQ(Text(f.Edit("LeftEdit")), "2");
      EXPECT_TRUE(f.Radio("HdrCenterBut")->isChecked());
    });
    // A new form reads the saved file when it is constructed. The page-number text is not in the
    // file, so it keeps the built-in default.
    TPageSetupForm started;
    EXPECT_EQ(started.TextOptions.MarginLeft, 25);
    EXPECT_EQ(started.TextOptions.Header, "机密");
    EXPECT_EQ(started.TextOptions.HeaderAlign, taRightJustify);
    EXPECT_EQ(started.TextOptions.PageNumText, "第 %d 页 共 %d 页");
  }
}

TEST(PageSetup, OkAssignsEveryFieldCancelNone) {
  for (const bool ok : {true, false}) {
    PageSetupFixture f;
    TFont chosen;
    chosen.Name = "Courier New";
    chosen.SetSize(12);
    chosen.Style = fsUnderline;
    // The font answer is taken by PageNumFontBut. No other button in this run asks a font
    // question.
    f.dialogs.Answers.push_back({true, chosen});
    const TTextOptions before = f.form.TextOptions;
    const int result = f.Run([&](TPageSetupForm& form) {
      f.Radio("CentBut")->setChecked(true);
      f.Edit("LeftEdit")->setText("1.5");
      // Spaces around a number are accepted. The -0.25 cm is accepted and stored as -2.5 mm, and
      // "1e1" is read as 10 cm, stored as 100 mm.
      f.Edit("TopEdit")->setText(" 2 ");
      f.Edit("RightEdit")->setText("-0.25");
      f.Edit("BotEdit")->setText("1e1");
      f.Edit("HdrMarginEdit")->setText("0.4");
      f.Edit("HeaderEdit")->setText("页眉");
      f.Radio("HdrLeftBut")->setChecked(true);
      f.Edit("FooterEdit")->setText("页脚");
      f.Radio("FtrRightBut")->setChecked(true);
      f.Radio("PageTopBut")->setChecked(true);
      f.Radio("PageCenterBut")->setChecked(true);
      f.Edit("PageNumEdit")->setText("- %d -");
      f.Click("PageNumFontBut");
      // The caption changes as soon as the font is chosen, before OK. Cancel still discards the
      // chosen font along with every other edit.
      EXPECT_EQ(form.Control<QPushButton>("PageNumFontBut")->text().toStdString(), "Courier New 12 pt");
      f.Click(ok ? "OKBut" : "CancelBut");
    });
    if (!ok) {
      EXPECT_EQ(result, mrCancel);
      EXPECT_EQ(f.form.TextOptions, before);
      continue;
    }
    EXPECT_EQ(result, mrOk);
    const TTextOptions& o = f.form.TextOptions;
    EXPECT_EQ(o.MarginLeft, 15);
    EXPECT_EQ(o.MarginTop, 20);
    EXPECT_EQ(o.MarginRight, -2.5);
    EXPECT_EQ(o.MarginBottom, 100);
    // 0.4 centimetres, kept as the options keep it: inches.
    EXPECT_DOUBLE_EQ(o.HeaderMargin, 4 / 25.4);
    EXPECT_EQ(o.FooterMargin, 0.75);
    EXPECT_EQ(o.Header, "页眉");
    EXPECT_EQ(o.HeaderAlign, taLeftJustify);
    EXPECT_EQ(o.Footer, "页脚");
    EXPECT_EQ(o.FooterAlign, taRightJustify);
    EXPECT_EQ(o.PrintPageNumber, pnTop);
    EXPECT_EQ(o.PageNumAlign, taCenter);
    EXPECT_EQ(o.PageNumText, "- %d -");
    EXPECT_EQ(o.PageNumFont.Name, "Courier New");
    EXPECT_EQ(o.PageNumFont.Style, fsUnderline);
    // The header font was never touched, so OK assigns it unchanged.
    EXPECT_EQ(o.HeaderFont.Name, "宋体");
    EXPECT_EQ(o.HeaderFont.GetSize(), 8);
  }
}

TEST(PageSetup, MarginThatIsNoNumberKeepsTheDialogOpenAndAssignsNothing) {
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {{"LeftEdit", "abc"}, {"TopEdit", "1,5"},   {"BotEdit", ""},          {"RightEdit", "1.5.2"},
               {"HdrMarginEdit", "inf"}, {"FtrMarginEdit", "0x10"}, {"LeftEdit", "--1"}};
  for (const Case& c : cases) {
    PageSetupFixture f;
    const TTextOptions before = f.form.TextOptions;
    const int result = f.Run([&](TPageSetupForm& form) {
      // An accepted field is edited too, to show that a refused OK assigns nothing at all, not
      // just the bad field.
      f.Edit("HeaderEdit")->setText("changed");
      f.Edit(c.field)->setText(c.text);
      f.Click("OKBut");
      EXPECT_TRUE(form.Dialog()->isVisible()) << c.field << " " << c.text;
      EXPECT_EQ(form.TextOptions, before) << c.field << " " << c.text;
      // The refused field is selected in full, ready to be typed over.
      EXPECT_EQ(f.Edit(c.field)->selectedText(), f.Edit(c.field)->text()) << c.field;
      ASSERT_EQ(f.dialogs.Asked.size(), 1u);
      EXPECT_EQ(f.dialogs.Asked[0].Kind, TScriptedCommonDialogs::dkMessage);
      // Mended, OK goes through.
      f.Edit(c.field)->setText("3");
      f.Click("OKBut");
      EXPECT_FALSE(form.Dialog()->isVisible());
    });
    EXPECT_EQ(result, mrOk) << c.field << " " << c.text;
    // The header edit is assigned only by the second, accepted OK.
    EXPECT_EQ(f.form.TextOptions.Header, "changed");
  }
}

TEST(PageSetup, HandEditedFileGivesDefaultsPerKey) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(PageSetupFixture&)> check;
  } cases[] = {
      {"font sizes 0, 100000 and text",
       "[Header]\nHeaderFontSize=0\n[Footer]\nFooterFontSize=100000\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.HeaderFontDialog.GetSize(), 8);
         EXPECT_EQ(f.form.FooterFontDialog.GetSize(), 8);
       }},
      {"a size that is no number, a good one beside it",
       "[Header]\nHeaderFontSize=big\n[Footer]\nFooterFontSize=14\n",
       [](PageSetupFixture& f) {
         // A bad key falls back on its own, and the good key next to it is still read.
         EXPECT_EQ(f.form.HeaderFontDialog.GetSize(), 8);
         EXPECT_EQ(f.form.FooterFontDialog.GetSize(), 14);
       }},
      {"colours that are no colour", "[Header]\nHeaderFontColor=red\n[Footer]\nFooterFontColor=-5\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.HeaderFontDialog.Color, clBlack);
         EXPECT_EQ(f.form.FooterFontDialog.Color, clBlack);
       }},
      {"colours as stored", "[Header]\nHeaderFontColor=255\n[Footer]\nFooterFontColor=-2147483640\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.HeaderFontDialog.Color, clRed);
         EXPECT_EQ(f.form.FooterFontDialog.Color, clWindowText);
       }},
      {"unknown style texts, unquoted style list",
       "[Header]\nHeaderFontStyle=fsbold\n[Footer]\nFooterFontStyle=fsBold,fsItalic\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.HeaderFontDialog.Style, 0);
         EXPECT_EQ(f.form.FooterFontDialog.Style, fsBold | fsItalic);
         // Read into options whose header font is bold, as a program's
         // start with: a text the table lacks leaves the font plain.
         TTextOptions started;
         ReadPageSetupDefaults(started);
         EXPECT_EQ(started.HeaderFont.Style, 0);
       }},
      {"font names with commas or empty", "[Header]\nHeaderFont=Arial,Bold\n[Footer]\nFooterFont=\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.HeaderFontDialog.Name, "宋体");
         EXPECT_EQ(f.form.FooterFontDialog.Name, "宋体");
       }},
      {"all alignment flags on, all off",
       "[Header]\nHeaderLeftAlign=1\nHeaderCenterAlign=1\nHeaderRightAlign=1\n"
       "[Footer]\nFooterLeftAlign=0\nFooterCenterAlign=0\nFooterRightAlign=0\n",
       [](PageSetupFixture& f) {
         EXPECT_TRUE(f.Radio("HdrCenterBut")->isChecked());
         EXPECT_TRUE(f.Radio("FtrCenterBut")->isChecked());
       }},
      {"one flag on, a flag that is no switch",
       "[Header]\nHeaderLeftAlign=true\nHeaderCenterAlign=0\n"
       "[Footer]\nFooterRightAlign=yes\nFooterCenterAlign=0\n",
       [](PageSetupFixture& f) {
         EXPECT_TRUE(f.Radio("HdrLeftBut")->isChecked());
         EXPECT_TRUE(f.Radio("FtrCenterBut")->isChecked());
       }},
      {"margins that are no number, one that is", "[Margin]\nMarginLeft=1,5\nMarginTop=abc\nMarginBot=30\n[Header]\nHeaderMargin=\n",
       [](PageSetupFixture& f) {
         EXPECT_EQ(f.form.TextOptions.MarginLeft, 20);
         EXPECT_EQ(f.form.TextOptions.MarginTop, 20);
         EXPECT_EQ(f.form.TextOptions.MarginBottom, 30);
         EXPECT_EQ(f.form.TextOptions.HeaderMargin, 0.5);
         EXPECT_EQ(Text(f.Edit("HdrMarginEdit")), "12.7");
       }},
      {"margins that leave no room (inches taken for millimetres)",
       "[Margin]\nMarginLeft=508\nMarginRight=508\nMarginTop=508\nMarginBot=508\n",
       [](PageSetupFixture& f) {
         const TTextOptions& o = f.form.TextOptions;
         EXPECT_EQ(o.MarginLeft, 20);
         EXPECT_EQ(o.MarginRight, 20);
         EXPECT_EQ(o.MarginTop, 20);
         EXPECT_EQ(o.MarginBottom, 20);
         EXPECT_EQ(Text(f.Edit("LeftEdit")), "20");
       }},
      {"a pair that leaves no room beside one that does",
       "[Margin]\nMarginLeft=150\nMarginRight=100\nMarginTop=30\nMarginBot=257\n",
       [](PageSetupFixture& f) {
         const TTextOptions& o = f.form.TextOptions;
         EXPECT_EQ(o.MarginLeft, 20);
         EXPECT_EQ(o.MarginRight, 20);
         EXPECT_EQ(o.MarginTop, 30);
         EXPECT_EQ(o.MarginBottom, 257);
       }},
      {"not an INI file at all", "\x01\x02garbage[[[\n=\n[Header\nHeaderFontSize",
       [](PageSetupFixture& f) {
         EXPECT_EQ(Text(f.Edit("LeftEdit")), "20");
         EXPECT_EQ(f.form.HeaderFontDialog.GetSize(), 8);
         EXPECT_TRUE(f.Radio("HdrCenterBut")->isChecked());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageSetupFixture f;
    f.WriteFile(c.file);
    // As a program starts with the file.
    ReadPageSetupDefaults(f.form.TextOptions);
    // The check runs while the dialog is up, so the radio buttons already show what was read.
    f.Run([&](TPageSetupForm&) { c.check(f); });
  }
}

// Margins that leave the text no room on the paper, as the orientation
// lays it, are refused in the unit shown, the dialog kept open with nothing
// assigned or saved; margins that leave just the least room go through.
TEST(PageSetup, MarginsThatLeaveNoRoomAreRefused) {
  struct Case {
    const char* what;
    const char* unit;
    std::vector<std::pair<const char*, const char*>> typed;
    bool landscape;
    const char* field;  // selected; none: accepted
    std::string message;
  } cases[] = {
      {"20 typed in inches", "InchBut", {{"LeftEdit", "20"}}, false, "LeftEdit",
       "页边距太大，纸上没有留下正文的位置：左右页边距合计 20.79 英寸，而纸宽只有 8.27 英寸（纵向）。"
       "左右页边距合计不能超过 7.87 英寸。"},
      {"left and right past the width", "MMBut", {{"LeftEdit", "100"}, {"RightEdit", "100.5"}}, false, "LeftEdit",
       "页边距太大，纸上没有留下正文的位置：左右页边距合计 200.5 毫米，而纸宽只有 210 毫米（纵向）。"
       "左右页边距合计不能超过 200 毫米。"},
      {"room down in portrait, none in landscape", "CentBut", {{"TopEdit", "10"}, {"BotEdit", "10.1"}}, true,
       "TopEdit",
       "页边距太大，纸上没有留下正文的位置：上下页边距合计 20.1 厘米，而纸高只有 21 厘米（横向）。"
       "上下页边距合计不能超过 20 厘米。"},
      {"a negative margin gives no room", "MMBut", {{"LeftEdit", "-50"}, {"RightEdit", "201"}}, false, "LeftEdit",
       "页边距太大，纸上没有留下正文的位置：左右页边距合计 201 毫米，而纸宽只有 210 毫米（纵向）。"
       "左右页边距合计不能超过 200 毫米。"},
      {"just the least room", "MMBut", {{"LeftEdit", "100"}, {"RightEdit", "100"}, {"TopEdit", "267"}}, false,
       nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case goes through OK and through SetDefaultBut, since both must refuse the same
    // margins.
    for (const bool saving : {false, true}) {
      PageSetupFixture f;
      if (saving) f.dialogs.Answers.push_back({true, {}, IDYES});
      const TTextOptions before = f.form.TextOptions;
      const int result = f.Run([&](TPageSetupForm& form) {
        f.Radio(c.unit)->setChecked(true);
        if (c.landscape) f.Radio("LandBut")->setChecked(true);
        for (const auto& [field, text] : c.typed) f.Edit(field)->setText(text);
        f.Edit("HeaderEdit")->setText("changed");
        f.Click(saving ? "SetDefaultBut" : "OKBut");
        // Nothing to check when the margins are accepted. After OK the dialog has closed; after
        // SetDefaultBut, Run's Cancel closes it.
        if (!c.field) return;
        EXPECT_TRUE(form.Dialog()->isVisible());
        EXPECT_EQ(form.TextOptions, before);
        EXPECT_EQ(f.Edit(c.field)->selectedText(), f.Edit(c.field)->text());
        // When saving, the confirmation is asked as well, and the refusal is the last question.
        ASSERT_EQ(f.dialogs.Asked.size(), saving ? 2u : 1u);
        const auto& message = std::get<TMessageQuestion>(f.dialogs.Asked.back().Question);
        EXPECT_EQ(message.Text, c.message);
        EXPECT_EQ(message.Caption, "页面设置");
        EXPECT_EQ(message.Icon, MB_ICONERROR);
      });
      // The file is written only when saving margins that are accepted.
      EXPECT_EQ(QFile::exists(f.FilePath()), saving && !c.field);
      // Saving runs end in Cancel, so their result and options say nothing about the room check.
      if (saving) continue;
      EXPECT_EQ(result, c.field ? mrCancel : mrOk);
      // The field not being null marks a refused case, and a refusal leaves the default 20 mm top
      // margin.
      EXPECT_EQ(f.form.TextOptions.MarginTop, c.field ? 20 : 267);
    }
  }

  // The paper is the printer's: on a smaller sheet 20 mm a side is too much.
  PageSetupFixture small;
  // Paper is given in millimetres: 30 wide leaves room for at most 20 mm of margins left and
  // right, and the two default 20 mm margins total 40.
  small.form.Paper = {30, 40};
  small.Run([&](TPageSetupForm& form) {
    small.Click("OKBut");
    EXPECT_TRUE(form.Dialog()->isVisible());
    ASSERT_EQ(small.dialogs.Asked.size(), 1u);
    EXPECT_EQ(std::get<TMessageQuestion>(small.dialogs.Asked[0].Question).Text,
              "页边距太大，纸上没有留下正文的位置：左右页边距合计 40 毫米，而纸宽只有 30 毫米（纵向）。"
              "左右页边距合计不能超过 20 毫米。");
  });
}

// The orientation buttons show the options' orientation and OK gives the
// one checked back; the printer set-up dialog's choice checks its button.
TEST(PageSetup, OrientationIsShownAndAssigned) {
  PageSetupFixture f;
  f.form.TextOptions.Orientation = poLandscape;
  // The dialog opens with the options' landscape orientation checked, and OK stores the portrait
  // choice made in it.
  EXPECT_EQ(f.Run([&](TPageSetupForm& form) {
    EXPECT_TRUE(f.Radio("LandBut")->isChecked());
    EXPECT_TRUE(form.Control<QWidget>("LandShape")->isVisible());
    f.Radio("PortBut")->setChecked(true);
    f.Click("OKBut");
  }),
            mrOk);
  EXPECT_EQ(f.form.TextOptions.Orientation, poPortrait);

  // With a printer listed, PrinterSetupBut opens the page-setup question, and the queued answer
  // turns the page to landscape.
  f.dialogs.Printers = {"Office"};
  TPageSetupQuestion turned;
  turned.Landscape = true;
  f.dialogs.Answers.push_back({true, turned});
  f.Run([&](TPageSetupForm&) {
    // The earlier OK stored portrait, so this showing opens with PortBut checked.
    EXPECT_TRUE(f.Radio("PortBut")->isChecked());
    f.Click("PrinterSetupBut");
    EXPECT_TRUE(f.Radio("LandBut")->isChecked());
    f.Click("OKBut");
  });
  EXPECT_EQ(f.form.TextOptions.Orientation, poLandscape);
}

TEST(PageSetup, PrinterSetupNeedsAnInstalledPrinter) {
  PageSetupFixture f;
  // With no printers listed, the button only shows an information message.
  f.Run([&](TPageSetupForm&) { f.Click("PrinterSetupBut"); });
  ASSERT_EQ(f.dialogs.Asked.size(), 1u);
  const auto& message = std::get<TMessageQuestion>(f.dialogs.Asked[0].Question);
  EXPECT_EQ(message.Text, "请先安装打印机!");
  EXPECT_EQ(message.Buttons, MB_OK);
  EXPECT_EQ(message.Icon, MB_ICONINFORMATION);

  PageSetupFixture withPrinter;
  withPrinter.dialogs.Printers = {"Office"};
  withPrinter.Run([&](TPageSetupForm&) {
    withPrinter.Radio("LandBut")->setChecked(true);
    withPrinter.Click("PrinterSetupBut");
  });
  ASSERT_EQ(withPrinter.dialogs.Asked.size(), 1u);
  EXPECT_EQ(withPrinter.dialogs.Asked[0].Kind, TScriptedCommonDialogs::dkPageSetup);
  // The question opens with the dialog's current orientation, so a landscape choice made in the
  // dialog is passed to it.
  EXPECT_TRUE(std::get<TPageSetupQuestion>(withPrinter.dialogs.Asked[0].Question).Landscape);
}

TEST(PageSetup, FontButtonKeepsItsCaptionWhenTheDialogIsCancelled) {
  PageSetupFixture f;
  f.Run([&](TPageSetupForm& form) {
    // The header font button's caption stays its fixed label, unlike PageNumFontBut, which shows
    // the chosen font.
    f.Click("HdrFontBut");  // no answer queued: Cancel
    EXPECT_EQ(form.Control<QPushButton>("HdrFontBut")->text().toStdString(), "字体(&F)...");
    EXPECT_EQ(form.HeaderFontDialog.Name, "宋体");
  });
}

TEST(PageNumberText, OnlyTheTwoPlaceholdersAreReplaced) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"第 %d 页 共 %d 页", "第 2 页 共 5 页"},
      {"%d/%d", "2/5"},
      {"Page %d", "Page 2"},
      {"no number", "no number"},
      {"%d %d %d", "2 5 %d"},
      {"%s %x %n %d%%", "%s %x %n 2%%"},
      {"100% %d", "100% 2"},
      {"%%d", "%2"},
      {"", ""},
  };
  // Only the first two "%d" are replaced, with the page and then the count. Every other "%"
  // sequence is left as text, and "%%" is no escape: in "%%d" the "%d" part is replaced, giving
  // "%2".
  for (const Case& c : cases) EXPECT_EQ(PageNumberText(c.text, 2, 5), c.expected) << c.text;
}

}  // namespace
}  // namespace quillet::test
