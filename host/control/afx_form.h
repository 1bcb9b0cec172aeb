#pragma once
// The control a host embeds: a window that holds nothing of its own but the
// main form, filling it, and the automation members the host drives it by.
//
// Each control makes its main form (which owns the commands module, the
// protection, page setup and pen dialogs and the database module) at
// creation and frees it, before its own window, at destruction, so any
// number of controls live side by side in one process.
//
// The members keep the automation interface's names. Texts are Unicode;
// inside, the documents and the record keep them in the system code page
// (936 unless set), and a text with a character that code page cannot hold
// is refused, nothing changed. A member that cannot do its work raises an
// exception with its message and keeps whatever it did before the error
// (the document members change nothing then). The form's own properties
// that mean nothing on this platform are plain stores.
//
// A host needs nothing but its QApplication: the library sets itself up as
// it is loaded and as the application object is made.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "host/codec/host_error.h"
#include "platform/core/colors.h"
#include "platform/gfx/font.h"

namespace quillet {

class TDocumentExchange;
class TKeyboardFilter;
class TMainForm;

// A property value the control cannot take.
class EAfxFormError : public EHostError {
 public:
  using EHostError::EHostError;
};

// The longest Caption, in characters. The window system refuses a title
// much longer and drops the program's connection instead of the title.
inline constexpr int32_t kMaxCaptionLength = 4096;

enum TxActiveFormBorderStyle : int32_t { afbNone = 0, afbSingle = 1, afbSunken = 2, afbRaised = 3 };
enum TxPrintScale : int32_t { poNone = 0, poProportional = 1, poPrintToFit = 2 };
enum TxHelpType : int32_t { htKeyword = 0, htContext = 1 };
// Scoped: the platform's mouse buttons and shift states share these names
// with other values (its shift states are bits, these ordinals).
enum class TxMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
enum class TxShiftState : int32_t { ssShift = 0, ssAlt = 1, ssCtrl = 2, ssLeft = 3, ssRight = 4, ssMiddle = 5, ssDouble = 6 };

class TafxForm : public QObject {
  Q_OBJECT

 public:
  // Makes the control's window and its main form, embedded. No database
  // connection is made.
  explicit TafxForm(QWidget* parent = nullptr);
  // Fires OnDestroy, then frees the main form and the window.
  ~TafxForm() override;
  TafxForm(const TafxForm&) = delete;
  TafxForm& operator=(const TafxForm&) = delete;

  // The control's window, for the host to place.
  QWidget* Widget() const;
  TMainForm& MainForm() const { return *mainForm_; }

  // ---- the form's properties ----
  bool Visible() const;
  void SetVisible(bool value);
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value) { autoScroll_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value) { autoSize_ = value; }
  int32_t AxBorderStyle() const { return axBorderStyle_; }
  // EAfxFormError for a value outside the enumeration.
  void SetAxBorderStyle(int32_t value);
  QString Caption() const { return caption_; }
  // EAfxFormError for a title beyond kMaxCaptionLength.
  void SetCaption(const QString& value);
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  // The font's name is UTF-8.
  const TFont& Font() const { return font_; }
  // EAfxFormError for an empty name or a height of 0.
  void SetFont(const TFont& value);
  // True: each character typed anywhere in the control reaches OnKeyPress
  // first, where the host may change or swallow it.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  int32_t PixelsPerInch() const { return pixelsPerInch_; }
  // EAfxFormError for a resolution not above 0.
  void SetPixelsPerInch(int32_t value);
  int32_t PrintScale() const { return printScale_; }
  void SetPrintScale(int32_t value);
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }
  // Whether the control's window holds the active window's focus.
  bool Active() const;
  bool DropTarget() const { return dropTarget_; }
  void SetDropTarget(bool value) { dropTarget_ = value; }
  QString HelpFile() const { return helpFile_; }
  void SetHelpFile(const QString& value) { helpFile_ = value; }
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  bool AlignDisabled() const { return false; }
  int32_t VisibleDockClientCount() const { return 0; }
  bool Enabled() const;
  void SetEnabled(bool value);
  int16_t Cursor() const { return cursor_; }
  void SetCursor(int16_t value) { cursor_ = value; }
  int32_t HelpType() const { return helpType_; }
  void SetHelpType(int32_t value);
  QString HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const QString& value) { helpKeyword_ = value; }
  // The window's size in pixels.
  int32_t Width() const;
  int32_t Height() const;

  // ---- the control's own properties ----
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  // The database names: plain stores that take effect at the next
  // connection, load or save.
  QString ComputerName() const;
  void SetComputerName(const QString& value);
  QString TableName() const;
  void SetTableName(const QString& value);
  QString FieldName() const;
  void SetFieldName(const QString& value);
  QString IDName() const;
  void SetIDName(const QString& value);
  QString IDValue() const;
  void SetIDValue(const QString& value);
  QString ServerName() const;
  void SetServerName(const QString& value);
  // Whether tracking is on. Setting it true starts tracking for UserName as
  // StartTrace does (a flag alone would credit what is typed to the last
  // reviewer who started, or to no one); false stops it.
  bool IsStartTrace() const;
  void SetIsStartTrace(bool value);
  // Do nothing; read as false.
  bool AcceptChange() const { return false; }
  void SetAcceptChange(bool) {}
  bool Connected() const { return false; }
  // The reviewer name tracking and annotations use; setting it gives the
  // annotation layer that name, or the login name when it is empty.
  QString UserName() const;
  void SetUserName(const QString& value);
  // Whether the document has annotations, loaded or drawn.
  bool isPostil() const;
  // The identifiers of the seal pictures held.
  QString BmpsID() const;

  // ---- methods ----
  // The record the database names give, then laid out; errors propagate.
  void LoadFromDB();
  void UpdateToDB();
  void StartTrace();
  void StopTrace();
  // Does nothing; false.
  bool Connect() { return false; }
  void StartPostil();
  // Leaves annotation mode as the form's own item does: the editor and its
  // tables get back what annotation mode took.
  void StopPostil();
  QString GetAsciiData();
  void PutAsciiData(const QString& data);
  void InsertAsciiData(const QString& data);
  void InsertAsciiDataAtFirst(const QString& data);
  QString ExportToText();
  void PutBmp(const QString& bmpID, const QString& bmp);
  void DVMenuControl(const QString& dvMenuName, bool dvMenuEnable, bool dvMenuVisible);
  void AddTuZhang(const QString& bmpID);
  void ClearPostil();
  // Table cells: table from 1, row and column from 0. A table that is not
  // there reads "" and changes nothing; a cell it lacks raises.
  QString GetTableContent(int32_t Num, int32_t Row, int32_t Col);
  void InsertTableContent(const QString& Data, int32_t Num, int32_t Row, int32_t Col);
  void ClearTableCell(int32_t Num, int32_t Row, int32_t Col);
  void SetTableCellReadOnly(int32_t Num, int32_t Row, int32_t Col);
  // The window's height, then its width; EAfxFormError for a negative size.
  void SetBorderSize(int32_t DVHeight, int32_t DVWidth);
  void CanPostil(bool Flag);
  bool ConnectToServer();

  // A character key the control received: OnKeyPress may change it; the
  // key returned (0: none) is what the control goes on with.
  int16_t KeyPress(int16_t key);

 Q_SIGNALS:
  void OnActivate();
  void OnClick();
  // Bound only after creation is over, so never fired at start-up.
  void OnCreate();
  // Declared for hosts that bind it; never fired.
  void OnDVEditorKeyDown(int16_t& Key, int32_t& Shrift);
  void OnDblClick();
  void OnDestroy();
  void OnDeactivate();
  // A character typed to the control's own window, or with KeyPreview to
  // anything in it, as its UTF-16 code; what a directly connected handler
  // leaves in Key is the character that goes on (0: none).
  void OnKeyPress(int16_t& Key);
  void OnPaint();

 private:
  class TControlWindow;
  class TKeyPreview;
  void ActiveFormCreate();

  // Made in this order, freed in reverse.
  // Held weakly: a host that parented the window may free it first.
  QPointer<QWidget> window_;
  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<TDocumentExchange> exchange_;
  // Made before the keyboard hook's filter, so that the hook hears a key
  // as it was typed, before a preview changes it.
  std::unique_ptr<TKeyPreview> keyPreviewFilter_;
  // Hands the main form's keyboard hook the keys of the control's window.
  std::unique_ptr<TKeyboardFilter> hookKeys_;

  bool autoScroll_ = false;
  bool autoSize_ = false;
  int32_t axBorderStyle_ = afbNone;
  QString caption_ = QStringLiteral("afxForm");
  TColor color_ = clBtnFace;
  TFont font_;
  bool keyPreview_ = false;
  int32_t pixelsPerInch_ = 96;
  int32_t printScale_ = poProportional;
  bool scaled_ = true;
  bool dropTarget_ = false;
  QString helpFile_;
  bool doubleBuffered_ = false;
  int16_t cursor_ = 0;
  int32_t helpType_ = htContext;
  QString helpKeyword_;
};

}  // namespace quillet
