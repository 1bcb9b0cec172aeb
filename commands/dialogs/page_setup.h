#pragma once
// The page-setup dialog: shows and edits its page options, the ones in
// force, and keeps default margins, header and footer in the settings file
// "PageSetup.ini", which "缺省设置" writes and which gives the options a
// program starts with. The file is the user's to edit: a value it holds
// that cannot be used gives that key's default. The page-number options
// never go to the file.
//
// Page margins are millimetres in the options and in the file, the header
// and footer margins inches. The dialog shows every length in the unit its
// unit buttons choose, millimetres first, and converts them all when another
// (inches, centimetres) is chosen. Margins that leave the text no room on the
// paper are refused, and not taken from the file.
//
// Controls are found by their object names (LeftEdit, HdrCenterBut, ...);
// a radio button's "Tag" property is the value it stands for.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/dialogs/text_options.h"
#include "engine/view/base_form.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/printer_device.h"

class QPushButton;
class QWidget;

namespace quillet {

class TDVSettingsFile;

// The text a font style set is stored as, and back. Texts are compared
// exactly; the stored text for bold, italic and underline keeps its
// historical misspelling, and the right spelling is read as well. None for
// a text that names no set.
std::string FontStyleText(TFontStyles styles);
std::optional<TFontStyles> FontStylesFromText(std::string_view text);

// The least room, across and down, that the margins must leave the text.
inline constexpr double kMinTextMM = 10;

// The defaults of "PageSetup.ini" into the options: margins, header and
// footer texts, margins, alignments and fonts; the rest stays. A pair of
// margins (left and right, top and bottom) that leaves the text no room on
// the paper, in the options' orientation, keeps its default.
void ReadPageSetupDefaults(TTextOptions& options, const TPaperSize& paper = {});

class TPageSetupForm : public TfrmDVBase {
 public:
  // Its options start as the file's defaults.
  TPageSetupForm();
  ~TPageSetupForm() override;

  TTextOptions TextOptions;
  // The printer's paper, which the margins must leave room on.
  TPaperSize Paper;
  // What the font dialogs show and answer.
  TFont HeaderFontDialog, FooterFontDialog, PageNumFontDialog;

  // Opens "PageSetup.ini" anew and shows the dialog modally; the modal result.
  int Execute();

  void FormCreate() override;
  // Runs as the dialog shows: the options.
  void FormShow();
  // Reads every field first; a margin that is no number, or margins that
  // leave the text no room on the paper, are reported, the field selected
  // and the dialog stays open with the options untouched.
  void OKButClick();
  void CancelButClick();
  // After confirmation, writes the fields as they stand to the file
  // (margins OK refuses are reported as OK does, and nothing written).
  void SetDefaultButClick();
  // Every length shown in the unit now chosen.
  void UnitButClick();
  void PrinterSetupButClick();
  void PortButClick();
  void HdrFontButClick();
  void FtrFontButClick();
  void PageNumFontButClick();

  // The file the dialog reads and writes; opened when first needed.
  TDVSettingsFile& Ini();

  template <class T>
  T* Control(const char* name) const {
    return Dialog()->findChild<T*>(QString::fromLatin1(name));
  }

 private:
  struct Impl;
  bool Form_To_Data();
  void SaveDefault();
  // The six numbers of the fields in the options' terms: the page margins in
  // millimetres, the header and footer margins in inches; none, reported,
  // when a field holds no number or the margins leave the text no room.
  std::optional<std::array<double, 6>> ReadNumbers();
  // Margins (millimetres, the options' order) that leave the text room on
  // the paper as the orientation buttons lay it; otherwise reported.
  bool MarginsLeaveRoom(const std::array<double, 6>& values);
  void DoFontDlg(QPushButton* button, TFont& font);

  std::unique_ptr<Impl> d_;
  std::unique_ptr<TDVSettingsFile> ini_;
};

// "%s %d pt" of the font's name and size.
std::string FontButtonCaption(const TFont& font);

}  // namespace quillet
