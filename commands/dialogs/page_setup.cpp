/*
 * Runs the page setup dialog that edits TextOptions: page margins, orientation, header and footer
 * text, margins, alignment and fonts, and page-number options. Defaults are kept in a settings
 * file; ReadPageSetupDefaults loads them into the options and SaveDefault writes the dialog's
 * current fields back. Six length fields each pair a value in the options' unit (millimetres for
 * page margins, inches for header and footer margins) with the exact text shown. Switching the
 * display unit therefore converts the text, and an unedited field reads back without rounding
 * loss. FormShow fills the controls from TextOptions; OK passes through ReadNumbers and
 * MarginsLeaveRoom before Form_To_Data assigns anything.
 */
#include "commands/dialogs/page_setup.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "commands/font_roles.h"
#include "commands/settings_file.h"
#include "platform/ui/common_dialogs.h"

namespace quillet {

namespace {

// Every settings read and write here goes through this one file name.
constexpr const char* kIniName = "PageSetup.ini";
constexpr const char* kTagProperty = "Tag";
// Millimetres in the units of the unit buttons' tags: inches, centimetres,
// millimetres; and the units' names in messages.
constexpr double kMMPerUnit[] = {25.4, 10, 1};
constexpr const char* kUnitNames[] = {"英寸", "厘米", "毫米"};
// The millimetre button's tag and index, and the fallback when no unit button is checked.
constexpr int kMillimetres = 2;
// The header and footer margins are inches in the options and the file.
constexpr double kMMPerInch = 25.4;
// Point sizes a stored font may have.
constexpr int32_t kMinFontSize = 1, kMaxFontSize = 1638;

// Indexed by the style set (bold 1, italic 2, underline 4, strike-out 8).
constexpr std::array<std::string_view, 16> kStyleTexts = {
    "",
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
    "fsBold,fsItalic,fsStrikeOut,fsUnderline",
};

// Converts using an explicit length, so views need not be null-terminated.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A decimal number with '.' as the separator, blanks around it allowed.
std::optional<double> ParseDecimal(const QString& text) {
  // toStdString gives UTF-8, and trimming lets " 12.5 " parse as 12.5.
  const std::string s = text.trimmed().toStdString();
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // std::from_chars rejects a leading '+', so one is skipped here: "+3" reads as 3.
  if (begin != end && *begin == '+') ++begin;
  // Requiring a digit, '-' or '.' first keeps from_chars from accepting words such as inf or nan.
  if (begin == end || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '-' || *begin == '.'))
    return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be consumed, so "1,5" or "12mm" fails. from_chars ignores the locale,
  // which is why only '.' works as the separator.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A number as the dialog and the file show it: at most `decimals` places,
// no trailing zeros.
QString NumberText(double value, int decimals) {
  // Example: 12.5 with 2 decimals gives "12.50", then "12.5"; 3 gives "3.00", then "3".
  QString text = QString::number(value, 'f', decimals);
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  // A tiny negative rounds to "-0.00", is trimmed to "-0" and is shown as "0".
  return text == "-0" ? QStringLiteral("0") : text;
}

double ReadNumber(const TDVSettingsFile& ini, const std::string& section, const std::string& key, double def) {
  // A missing key reads as empty, which fails to parse and yields def, as does any unparsable
  // text.
  return ParseDecimal(Q(ini.ReadString(section, key, ""))).value_or(def);
}

void ReadIniFont(const TDVSettingsFile& ini, TFont& font, const std::string& section, const std::string& name) {
  // A font name read from the file may be either; ours is UTF-8.
  const std::string family(FontFamily(frChineseBody).Bytes());
  std::string face = ini.ReadString(section, name, family);
  // A family name never holds a comma; an empty one names nothing.
  if (face.empty() || face.find(',') != std::string::npos) face = family;
  font.Name = face;
  // A size outside 1..1638 falls back to 8 points.
  const int32_t size = ini.ReadInteger(section, name + "Size", 8);
  font.SetSize(size >= kMinFontSize && size <= kMaxFontSize ? size : 8);
  const TColor color = ini.ReadInteger(section, name + "Color", 0);
  // Colours that are neither plain RGB values nor system colours passing the mask test become
  // black.
  const bool known = (color >= 0 && color <= 0xFFFFFF) || (IsSystemColor(color) && (color & 0x7FFFFF00) == 0);
  font.Color = known ? color : clBlack;
  // The font the file names starts plain, as a new font does; a style text
  // that names no style set leaves it so.
  font.Style = FontStylesFromText(ini.ReadString(section, name + "Style", "")).value_or(TFontStyles{0});
}

void WriteIniFont(TDVSettingsFile& ini, const TFont& font, const std::string& section, const std::string& name) {
  ini.WriteString(section, name, font.Name);
  ini.WriteInteger(section, name + "Size", font.GetSize());
  ini.WriteInteger(section, name + "Color", font.Color);
  ini.WriteString(section, name + "Style", FontStyleText(font.Style));
}

// Exactly one flag names the alignment; none or several mean centred.
TAlignment ReadAlignment(const TDVSettingsFile& ini, const std::string& section) {
  const bool left = ini.ReadBool(section, section + "LeftAlign", false);
  const bool center = ini.ReadBool(section, section + "CenterAlign", true);
  const bool right = ini.ReadBool(section, section + "RightAlign", false);
  // Example: left true, center false, right false gives left; left and center both true, or all
  // three false, gives centre.
  if (left + center + right != 1 || center) return taCenter;
  return left ? taLeftJustify : taRightJustify;
}

// The paper as it lies for the orientation.
TPaperSize Laid(const TPaperSize& paper, TPrinterOrientation orientation) {
  // Landscape swaps the sides: 210 by 297 becomes 297 by 210.
  if (orientation == poLandscape) return {paper.HeightMM, paper.WidthMM};
  return paper;
}

// What two margins across a side of the paper leave the text beyond the
// least it needs; below 0 they leave it no room. A negative margin counts as
// none, as printing takes it.
double SpareRoom(double side, double margin1, double margin2) {
  // Example: a side of 210 with margins 25 and -5 gives 210 - 25 - 0 - kMinTextMM.
  return side - std::max(margin1, 0.0) - std::max(margin2, 0.0) - kMinTextMM;
}

// Every radio button of the container whose tag is the value gets checked.
void EnumToChkBox(int value, QWidget* container) {
  // Only direct children count, so the buttons in each panel are handled separately. Radio buttons
  // sharing a parent are auto-exclusive, so checking one unchecks the rest.
  for (QRadioButton* button : container->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (button->property(kTagProperty).toInt() == value) button->setChecked(true);
}

// The tag of the last checked radio button of the container, def when none is.
int ChkBoxToEnum(QWidget* container, int def) {
  // When no button is checked, def comes back unchanged.
  int value = def;
  for (QRadioButton* button : container->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (button->isChecked()) value = button->property(kTagProperty).toInt();
  return value;
}

}  // namespace

// Only the four low bits index the table. Example: bold and underline, 1 + 4 = 5, give
// "fsBold,fsUnderline".
std::string FontStyleText(TFontStyles styles) { return std::string(kStyleTexts[styles & 0x0F]); }

std::optional<TFontStyles> FontStylesFromText(std::string_view text) {
  if (text == "fsBold,fsItalic,fsUnderline") return fsBold | fsItalic | fsUnderline;
  // An exact match with one of the texts gives its index as the style set; any other text, such as
  // a differently ordered list, yields nothing.
  for (size_t i = 0; i < kStyleTexts.size(); ++i)
    if (kStyleTexts[i] == text) return static_cast<TFontStyles>(i);
  return std::nullopt;
}

// Example: a 12-point font shows its name followed by " 12 pt".
std::string FontButtonCaption(const TFont& font) { return font.Name + " " + std::to_string(font.GetSize()) + " pt"; }

// Reads page margins in millimetres and header and footer margins in inches, keeping defaults for
// missing or unparsable entries.
void ReadPageSetupDefaults(TTextOptions& options, const TPaperSize& paper) {
  const TDVSettingsFile ini(kIniName);
  const double left = ReadNumber(ini, "Margin", "MarginLeft", kDefaultMarginMM);
  const double right = ReadNumber(ini, "Margin", "MarginRight", kDefaultMarginMM);
  const double top = ReadNumber(ini, "Margin", "MarginTop", kDefaultMarginMM);
  const double bottom = ReadNumber(ini, "Margin", "MarginBot", kDefaultMarginMM);
  // The dialog never saves margins that leave the text no room; the file
  // may still hold them, edited by hand or saved by a version that took
  // margins typed in millimetres for inches (508 for 20). Such a pair would
  // leave a column a few characters wide and pages that do not print, so it
  // keeps its defaults.
  const TPaperSize sheet = Laid(paper, options.Orientation);
  // Each axis is checked on its own: a failing left-right pair resets only those two margins, and
  // a failing top-bottom pair only those two.
  const bool across = SpareRoom(sheet.WidthMM, left, right) >= 0;
  const bool down = SpareRoom(sheet.HeightMM, top, bottom) >= 0;
  options.MarginLeft = across ? left : kDefaultMarginMM;
  options.MarginRight = across ? right : kDefaultMarginMM;
  options.MarginTop = down ? top : kDefaultMarginMM;
  options.MarginBottom = down ? bottom : kDefaultMarginMM;
  options.Header = ini.ReadString("Header", "HeaderText", "");
  options.HeaderMargin = ReadNumber(ini, "Header", "HeaderMargin", kDefaultHeaderMarginInches);
  options.HeaderAlign = ReadAlignment(ini, "Header");
  ReadIniFont(ini, options.HeaderFont, "Header", "HeaderFont");
  options.Footer = ini.ReadString("Footer", "FooterText", "");
  options.FooterMargin = ReadNumber(ini, "Footer", "FooterMargin", kDefaultFooterMarginInches);
  options.FooterAlign = ReadAlignment(ini, "Footer");
  ReadIniFont(ini, options.FooterFont, "Footer", "FooterFont");
}

// One group of the header or the footer.
struct TBandControls {
  // Widgets of the header or the footer; the three radio buttons carry TAlignment tags, which
  // ChkBoxToEnum reads.
  QGroupBox* group = nullptr;
  QLineEdit* text = nullptr;
  QLineEdit* margin = nullptr;
  QRadioButton* left = nullptr;
  QRadioButton* center = nullptr;
  QRadioButton* right = nullptr;
  QPushButton* font = nullptr;
};

// A length's field: what it shows stands for `value` (in the options' unit
// for it, `mmPerValue` millimetres each) as long as its text is `shown`, so
// that showing and reading back loses nothing to rounding.
struct TLengthField {
  QLineEdit* edit = nullptr;
  // 1 for page margins; kMMPerInch for the header and footer margins.
  double mmPerValue = 1;
  double value = 0;
  // While the field's text still equals this, ReadNumbers and UnitButClick use value without
  // parsing.
  QString shown;
};

struct TPageSetupForm::Impl {
  // The page margins left, top, right, bottom (the options' order), then
  // the header and footer margins.
  std::array<TLengthField, 6> lengths;
  // unitButs[i] has tag i, so the array index doubles as the unit tag that indexes kMMPerUnit and
  // kUnitNames.
  std::array<QRadioButton*, 3> unitButs{};  // by their tags
  int unit = kMillimetres;  // the tag of the unit the lengths are shown in

  // What a field shows for its value in a unit (a unit button's tag).
  static QString Shown(const TLengthField& field, int unit) {
    // Example: a 25.4 mm margin shown in centimetres is 25.4 × 1 / 10 = 2.54; a 0.5 inch header
    // margin shown in millimetres is 0.5 × 25.4 / 1 = 12.7.
    return NumberText(field.value * field.mmPerValue / kMMPerUnit[unit], 2);
  }
  // A number typed into a field in the unit chosen, in the options' unit.
  double Typed(const TLengthField& field, double number) const {
    // The inverse of Shown, using the unit currently in effect: 2 typed in centimetres for a page
    // margin gives 20 mm.
    return number * kMMPerUnit[unit] / field.mmPerValue;
  }
  QRadioButton* portBut = nullptr;
  QRadioButton* landBut = nullptr;
  QFrame* portShape = nullptr;
  QFrame* landShape = nullptr;
  TBandControls header, footer;
  QLineEdit* pageNumEdit = nullptr;
  QWidget* panel1 = nullptr;
  QWidget* panel2 = nullptr;
  QPushButton* pageNumFontBut = nullptr;
};

namespace {

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The tag property holds the value the button stands for; EnumToChkBox and ChkBoxToEnum read it.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, int tag, int x, int y, int w = 60) {
  auto* button = Named(new QRadioButton(Q(caption), parent), name);
  button->setProperty(kTagProperty, tag);
  button->setGeometry(x, y, w, 20);
  return button;
}

QLineEdit* LabeledEdit(QWidget* parent, const char* name, const char* caption, int x, int y, int labelWidth,
                       int editWidth) {
  auto* label = new QLabel(Q(caption), parent);
  label->setGeometry(x, y, labelWidth, 22);
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setGeometry(x + labelWidth, y, editWidth, 22);
  // The buddy lets the caption's & accelerator move focus to the edit.
  label->setBuddy(edit);
  return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
  auto* button = Named(new QPushButton(Q(caption), parent), name);
  button->setGeometry(x, y, w, 25);
  return button;
}

TBandControls BuildBand(QWidget* dialog, const char* groupName, const char* groupCaption, const char* textName,
                        const char* textCaption, const char* marginName, const char* marginCaption,
                        std::array<const char*, 4> buttonNames, const char* fontCaption, int top) {
  TBandControls band;
  band.group = Named(new QGroupBox(Q(groupCaption), dialog), groupName);
  band.group->setGeometry(8, top, 392, 82);
  band.text = LabeledEdit(band.group, textName, textCaption, 10, 20, 80, 290);
  band.margin = LabeledEdit(band.group, marginName, marginCaption, 10, 50, 80, 50);
  band.left = Radio(band.group, buttonNames[0], "居左", taLeftJustify, 150, 51);
  band.center = Radio(band.group, buttonNames[1], "居中", taCenter, 205, 51);
  band.right = Radio(band.group, buttonNames[2], "居右", taRightJustify, 260, 51);
  band.center->setChecked(true);
  // Centre starts checked, so a band shows an alignment even before FormShow fills it.
  band.font = Button(band.group, buttonNames[3], fontCaption, 315, 48, 70);
  return band;
}

}  // namespace

// Builds all widgets, connects the buttons, loads the saved defaults into TextOptions and finishes
// with FormCreate. The fields themselves are filled from TextOptions later, in FormShow.
TPageSetupForm::TPageSetupForm() : d_(std::make_unique<Impl>()) {
  QDialog* dialog = Dialog();
  dialog->setWindowTitle(Q("页面设置"));
  dialog->setFixedSize(500, 420);

  auto* margins = Named(new QGroupBox(Q("页边距"), dialog), "PageMarginGroup");
  margins->setGeometry(8, 8, 240, 110);
  // Fields are laid out left, right, top, bottom, but stored in the options' order: left, top,
  // right, bottom.
  d_->lengths[0].edit = LabeledEdit(margins, "LeftEdit", "左(&L)", 10, 20, 45, 55);
  d_->lengths[2].edit = LabeledEdit(margins, "RightEdit", "右(&R)", 125, 20, 45, 55);
  d_->lengths[1].edit = LabeledEdit(margins, "TopEdit", "上(&T)", 10, 50, 45, 55);
  d_->lengths[3].edit = LabeledEdit(margins, "BotEdit", "下(&B)", 125, 50, 45, 55);
  d_->unitButs[0] = Radio(margins, "InchBut", "英尺(&I)", 0, 10, 82, 75);
  d_->unitButs[1] = Radio(margins, "CentBut", "厘米(&C)", 1, 85, 82, 75);
  // Millimetres, the unit the figures are in, is shown first.
  d_->unitButs[kMillimetres] = Radio(margins, "MMBut", "毫米(&U)", kMillimetres, 160, 82, 75);
  d_->unitButs[kMillimetres]->setChecked(true);

  auto* orient = Named(new QGroupBox(Q("方向"), dialog), "PageOrientGroup");
  orient->setGeometry(256, 8, 144, 110);
  d_->portBut = Radio(orient, "PortBut", "纵向(&V)", 0, 10, 25, 80);
  d_->portBut->setChecked(true);
  d_->landBut = Radio(orient, "LandBut", "横向(&P)", 1, 10, 60, 80);
  // Both outlines are centred on the same point; PortButClick shows only the one for the checked
  // orientation.
  auto shape = [orient](const char* name, int w, int h) {
    auto* frame = Named(new QFrame(orient), name);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(112 - w / 2, 62 - h / 2, w, h);
    return frame;
  };
  d_->portShape = shape("PortShape", 28, 38);
  d_->landShape = shape("LandShape", 38, 28);

  d_->header = BuildBand(dialog, "HeaderGroup", "页眉设置", "HeaderEdit", "页眉(&H)", "HdrMarginEdit", "页眉边距(&M)",
                         {"HdrLeftBut", "HdrCenterBut", "HdrRightBut", "HdrFontBut"}, "字体(&F)...", 124);
  d_->footer = BuildBand(dialog, "FooterGroup", "页脚设置", "FooterEdit", "页脚(&E)", "FtrMarginEdit", "页脚边距(&G)",
                         {"FtrLeftBut", "FtrCenterBut", "FtrRightBut", "FtrFontBut"}, "字体(&O)...", 212);
  d_->lengths[4].edit = d_->header.margin;
  d_->lengths[5].edit = d_->footer.margin;
  // Header and footer margins are kept in inches, so their fields convert at 25.4 mm per value.
  d_->lengths[4].mmPerValue = d_->lengths[5].mmPerValue = kMMPerInch;

  auto* pageNum = Named(new QGroupBox(Q("页号选项"), dialog), "PageNumGroup");
  pageNum->setGeometry(8, 300, 392, 112);
  auto* pageNumLabel = new QLabel(Q("页号内容(&N) (%d = 页号)"), pageNum);
  pageNumLabel->setGeometry(10, 18, 200, 20);
  d_->pageNumEdit = Named(new QLineEdit(pageNum), "PageNumEdit");
  d_->pageNumEdit->setGeometry(10, 40, 200, 22);
  pageNumLabel->setBuddy(d_->pageNumEdit);
  // Page-number position and alignment sit in separate panels, so each set of radio buttons is
  // exclusive only within its own panel.
  d_->panel1 = Named(new QWidget(pageNum), "Panel1");
  d_->panel1->setGeometry(10, 66, 190, 20);
  Radio(d_->panel1, "PageBotBut", "居底", pnBottom, 0, 0)->setChecked(true);
  Radio(d_->panel1, "PageTopBut", "居顶", pnTop, 62, 0);
  Radio(d_->panel1, "PageNoneBut", "无", pnNone, 124, 0);
  d_->panel2 = Named(new QWidget(pageNum), "Panel2");
  d_->panel2->setGeometry(10, 88, 190, 20);
  Radio(d_->panel2, "PageLeftBut", "居左", taLeftJustify, 0, 0);
  Radio(d_->panel2, "PageCenterBut", "居中", taCenter, 62, 0);
  Radio(d_->panel2, "PageRightBut", "居右", taRightJustify, 124, 0)->setChecked(true);
  d_->pageNumFontBut = Button(pageNum, "PageNumFontBut", "字体(&A)...", 220, 39, 165);

  QPushButton* ok = Button(dialog, "OKBut", "确定", 410, 14, 82);
  ok->setDefault(true);
  QPushButton* cancel = Button(dialog, "CancelBut", "取消", 410, 44, 82);
  QPushButton* printerSetup = Button(dialog, "PrinterSetupBut", "打印设置(&S)...", 410, 84, 82);
  QPushButton* setDefault = Button(dialog, "SetDefaultBut", "缺省设置(&D)", 410, 114, 82);

  QObject::connect(ok, &QPushButton::clicked, dialog, [this] { OKButClick(); });
  QObject::connect(cancel, &QPushButton::clicked, dialog, [this] { CancelButClick(); });
  QObject::connect(printerSetup, &QPushButton::clicked, dialog, [this] { PrinterSetupButClick(); });
  QObject::connect(setDefault, &QPushButton::clicked, dialog, [this] { SetDefaultButClick(); });
  for (QRadioButton* unit : d_->unitButs)
    QObject::connect(unit, &QRadioButton::toggled, dialog, [this](bool checked) {
      // toggled fires for the button losing its check as well as the one gaining it; acting only
      // on checked runs the conversion once per change.
      if (checked) UnitButClick();
    });
  // Both orientation buttons fire on one change; each call shows the same outline.
  QObject::connect(d_->portBut, &QRadioButton::toggled, dialog, [this] { PortButClick(); });
  QObject::connect(d_->landBut, &QRadioButton::toggled, dialog, [this] { PortButClick(); });
  QObject::connect(d_->header.font, &QPushButton::clicked, dialog, [this] { HdrFontButClick(); });
  QObject::connect(d_->footer.font, &QPushButton::clicked, dialog, [this] { FtrFontButClick(); });
  QObject::connect(d_->pageNumFontBut, &QPushButton::clicked, dialog, [this] { PageNumFontButClick(); });
  OnShow = [this] { FormShow(); };
  ReadPageSetupDefaults(TextOptions);
  FormCreate();
}

// The controls go with the dialog after this; nothing may fill them then.
TPageSetupForm::~TPageSetupForm() { OnShow = nullptr; }

// Runs the base setup, then shows the outline that matches the initially checked orientation.
void TPageSetupForm::FormCreate() {
  TfrmDVBase::FormCreate();
  PortButClick();
}

TDVSettingsFile& TPageSetupForm::Ini() {
  // Created on first use if Execute has not already made one.
  if (!ini_) ini_ = std::make_unique<TDVSettingsFile>(kIniName);
  return *ini_;
}

int TPageSetupForm::Execute() {
  // A fresh settings object for each run of the dialog.
  ini_ = std::make_unique<TDVSettingsFile>(kIniName);
  return ShowModal();
}

// Fills every control from TextOptions. The unit comes from whichever unit button is checked, so a
// unit chosen in an earlier run stays. Fonts are copied into the working font members, which the
// font buttons edit and only Form_To_Data copies back.
void TPageSetupForm::FormShow() {
  const double lengths[] = {TextOptions.MarginLeft,   TextOptions.MarginTop,    TextOptions.MarginRight,
                            TextOptions.MarginBottom, TextOptions.HeaderMargin, TextOptions.FooterMargin};
  d_->unit = ChkBoxToEnum(d_->unitButs[0]->parentWidget(), kMillimetres);
  for (size_t i = 0; i < d_->lengths.size(); ++i) {
    TLengthField& field = d_->lengths[i];
    field.value = lengths[i];
    field.shown = Impl::Shown(field, d_->unit);
    field.edit->setText(field.shown);
  }
  (TextOptions.Orientation == poLandscape ? d_->landBut : d_->portBut)->setChecked(true);
  // Called explicitly, because checking a button that is already checked emits no toggled signal.
  PortButClick();
  EnumToChkBox(TextOptions.PrintPageNumber, d_->panel1);
  EnumToChkBox(TextOptions.PageNumAlign, d_->panel2);
  d_->pageNumEdit->setText(Q(TextOptions.PageNumText));
  PageNumFontDialog = TextOptions.PageNumFont;
  d_->pageNumFontBut->setText(Q(FontButtonCaption(PageNumFontDialog)));

  auto showBand = [](TBandControls& band, const std::string& text, TAlignment align) {
    band.text->setText(Q(text));
    EnumToChkBox(align, band.group);
  };
  showBand(d_->header, TextOptions.Header, TextOptions.HeaderAlign);
  HeaderFontDialog = TextOptions.HeaderFont;
  showBand(d_->footer, TextOptions.Footer, TextOptions.FooterAlign);
  FooterFontDialog = TextOptions.FooterFont;
}

void TPageSetupForm::UnitButClick() {
  const int unit = ChkBoxToEnum(d_->unitButs[0]->parentWidget(), kMillimetres);
  // A repeat of the current unit does nothing.
  if (unit == d_->unit) return;
  for (TLengthField& field : d_->lengths) {
    // A number typed in the old unit is converted too; anything else stays
    // for OK to report.
    if (field.edit->text() != field.shown) {
      const std::optional<double> typed = ParseDecimal(field.edit->text());
      // Unparsable text stays as it is, and shown keeps its old text, so the field still differs
      // and OK reports it.
      if (!typed) continue;
      // Converted with the old unit, since d_->unit changes only after the loop. Example: "30"
      // typed while millimetres were chosen, then centimetres picked, gives value 30 and shows
      // "3".
      field.value = d_->Typed(field, *typed);
    }
    field.shown = Impl::Shown(field, unit);
    field.edit->setText(field.shown);
  }
  d_->unit = unit;
}

// Returns all six lengths in the options' units, or nothing after telling the user which field
// failed or that the margins leave no room. Unchanged fields keep their exact stored values.
std::optional<std::array<double, 6>> TPageSetupForm::ReadNumbers() {
  std::array<double, 6> values{};
  const auto refuse = [](QLineEdit* edit) {
    CommonDialogs().MessageBox(
        {"\"" + edit->text().toStdString() + "\" 不是有效的数字", "页面设置", MB_OK, MB_ICONERROR});
    edit->setFocus();
    edit->selectAll();
  };
  for (size_t i = 0; i < d_->lengths.size(); ++i) {
    const TLengthField& field = d_->lengths[i];
    if (field.edit->text() == field.shown) {
      values[i] = field.value;
      continue;
    }
    const std::optional<double> value = ParseDecimal(field.edit->text());
    if (!value) {
      refuse(field.edit);
      return std::nullopt;
    }
    values[i] = d_->Typed(field, *value);
  }
  if (!MarginsLeaveRoom(values)) return std::nullopt;
  return values;
}

// Lays the paper by the orientation currently checked in the dialog, not by TextOptions. On the
// first axis whose margins leave no room, it shows the totals in the current unit, focuses the
// left or top field and returns false.
bool TPageSetupForm::MarginsLeaveRoom(const std::array<double, 6>& values) {
  const bool landscape = d_->landBut->isChecked();
  const TPaperSize sheet = Laid(Paper, landscape ? poLandscape : poPortrait);
  struct Side {
    double length, first, second;
    const char *pair, *side;
    QLineEdit* edit;
  } const sides[] = {
      {sheet.WidthMM, values[0], values[2], "左右", "纸宽", d_->lengths[0].edit},
      {sheet.HeightMM, values[1], values[3], "上下", "纸高", d_->lengths[1].edit},
  };
  for (const Side& side : sides) {
    if (SpareRoom(side.length, side.first, side.second) >= 0) continue;
    // In the unit the fields show.
    const auto shown = [this](double mm) {
      // Example: with centimetres chosen, 508 mm shows as 50.8 followed by the unit's name.
      return NumberText(mm / kMMPerUnit[d_->unit], 2).toStdString() + " " + kUnitNames[d_->unit];
    };
    const std::string pair = side.pair;
    CommonDialogs().MessageBox(
        {"页边距太大，纸上没有留下正文的位置：" + pair + "页边距合计 " +
             shown(std::max(side.first, 0.0) + std::max(side.second, 0.0)) + "，而" + side.side + "只有 " +
             shown(side.length) + "（" + (landscape ? "横向" : "纵向") + "）。" + pair + "页边距合计不能超过 " +
             shown(side.length - kMinTextMM) + "。",
         "页面设置", MB_OK, MB_ICONERROR});
    side.edit->setFocus();
    side.edit->selectAll();
    return false;
  }
  return true;
}

bool TPageSetupForm::Form_To_Data() {
  // Every number is read before anything is assigned.
  const std::optional<std::array<double, 6>> values = ReadNumbers();
  if (!values) return false;
  TextOptions.MarginLeft = (*values)[0];
  TextOptions.MarginTop = (*values)[1];
  TextOptions.MarginRight = (*values)[2];
  TextOptions.MarginBottom = (*values)[3];
  TextOptions.HeaderMargin = (*values)[4];
  TextOptions.FooterMargin = (*values)[5];
  // Radio groups with nothing checked fall back to bottom for the page number and to centre for
  // the alignments.
  TextOptions.PrintPageNumber = static_cast<TPrintPageNumber>(ChkBoxToEnum(d_->panel1, pnBottom));
  TextOptions.PageNumAlign = static_cast<TAlignment>(ChkBoxToEnum(d_->panel2, taCenter));
  TextOptions.PageNumText = d_->pageNumEdit->text().toStdString();
  TextOptions.PageNumFont = PageNumFontDialog;
  TextOptions.Header = d_->header.text->text().toStdString();
  TextOptions.HeaderAlign = static_cast<TAlignment>(ChkBoxToEnum(d_->header.group, taCenter));
  TextOptions.HeaderFont = HeaderFontDialog;
  TextOptions.Footer = d_->footer.text->text().toStdString();
  TextOptions.FooterAlign = static_cast<TAlignment>(ChkBoxToEnum(d_->footer.group, taCenter));
  TextOptions.FooterFont = FooterFontDialog;
  TextOptions.Orientation = d_->landBut->isChecked() ? poLandscape : poPortrait;
  return true;
}

// The dialog stays open when any value is refused.
void TPageSetupForm::OKButClick() {
  if (Form_To_Data()) Close(mrOk);
}

void TPageSetupForm::CancelButClick() { Close(mrCancel); }

void TPageSetupForm::SetDefaultButClick() {
  if (CommonDialogs().MessageBox({"确定要保存这些值为默认值吗?", "提示", MB_YESNO, MB_ICONQUESTION}) == IDYES)
    SaveDefault();
}

// Writes the values now in the fields rather than TextOptions, so defaults can be saved without
// pressing OK. Page margins go out in millimetres with two decimals, header and footer margins in
// inches with four. Orientation and page-number settings are not written, and nothing is written
// when a length is refused.
void TPageSetupForm::SaveDefault() {
  const std::optional<std::array<double, 6>> values = ReadNumbers();
  if (!values) return;
  TDVSettingsFile& ini = Ini();
  const auto number = [](double value) { return NumberText(value, 2).toStdString(); };
  ini.WriteString("Margin", "MarginTop", number((*values)[1]));
  ini.WriteString("Margin", "MarginBot", number((*values)[3]));
  ini.WriteString("Margin", "MarginLeft", number((*values)[0]));
  ini.WriteString("Margin", "MarginRight", number((*values)[2]));
  auto saveBand = [&](const TBandControls& band, const std::string& section, double margin, const TFont& font) {
    ini.WriteString(section, section + "Text", band.text->text().toStdString());
    ini.WriteString(section, section + "Margin", NumberText(margin, 4).toStdString());
    // All three flags are written, so ReadAlignment later finds exactly one of them set.
    ini.WriteBool(section, section + "LeftAlign", band.left->isChecked());
    ini.WriteBool(section, section + "CenterAlign", band.center->isChecked());
    ini.WriteBool(section, section + "RightAlign", band.right->isChecked());
    WriteIniFont(ini, font, section, section + "Font");
  };
  saveBand(d_->header, "Header", (*values)[4], HeaderFontDialog);
  saveBand(d_->footer, "Footer", (*values)[5], FooterFontDialog);
}

void TPageSetupForm::PrinterSetupButClick() {
  // With no printers installed, the printer dialog is not opened.
  if (CommonDialogs().PrinterNames().empty()) {
    CommonDialogs().MessageBox({"请先安装打印机!", "页面设置", MB_OK, MB_ICONINFORMATION});
    return;
  }
  TPageSetupQuestion question;
  question.Landscape = d_->landBut->isChecked();
  // The sheet turned there is the one the orientation buttons show.
  if (CommonDialogs().PageSetup(question)) (question.Landscape ? d_->landBut : d_->portBut)->setChecked(true);
}

void TPageSetupForm::PortButClick() {
  const bool portrait = d_->portBut->isChecked();
  d_->portShape->setVisible(portrait);
  d_->landShape->setVisible(!portrait);
}

void TPageSetupForm::DoFontDlg(QPushButton* button, TFont& font) {
  // The button caption is refreshed only when ChooseFont returns true.
  if (CommonDialogs().ChooseFont(font)) button->setText(Q(FontButtonCaption(font)));
}

void TPageSetupForm::HdrFontButClick() { DoFontDlg(d_->header.font, HeaderFontDialog); }
void TPageSetupForm::FtrFontButClick() { DoFontDlg(d_->footer.font, FooterFontDialog); }
void TPageSetupForm::PageNumFontButClick() { DoFontDlg(d_->pageNumFontBut, PageNumFontDialog); }

}  // namespace quillet
