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
// exception (the control's own are EHostErrors: what() the user's message,
// Chinese and UTF-8, Detail() the cause in a developer's words) and keeps
// whatever it did before the error (the document members change nothing
// then). The form's own properties
// that mean nothing on this platform are plain stores.
//
// A host needs nothing but its QApplication: the library sets itself up as
// it is loaded and as the application object is made.
//
// One thread: the control is a set of widgets, so it is made, called and
// deleted on the thread that runs the QApplication's event loop. A member
// called from any other thread raises EControlThreadError before it touches
// anything. Work done elsewhere is handed to that thread, for example
//   QMetaObject::invokeMethod(&control, [&control, text] {
//     control.PutAsciiData(text); }, Qt::QueuedConnection);
// or by a signal connected with Qt::QueuedConnection.
//
// LoadFromDB, UpdateToDB and ConnectToServer wait for the database with the
// event loop turning (for a slow server, or up to 5 s for a record another
// session holds locked), so windows repaint and the host's timers and
// signals run meanwhile. While one waits, the members that only read, and
// the control window's own properties (the form's, Visible to HelpKeyword,
// and SetBorderSize), run; every other member (anything that changes the
// document, its reviewers, annotations, tracking or cells, the editor, the
// menus or the database names, GetAsciiData and ExportToText, which write
// the document's reviewer lines, and the database members themselves)
// raises EControlBusyError and changes nothing. The same holds while the
// form's export or import waits for the office suite's converter behind its
// progress dialog. The host may delete the control meanwhile, or the window
// that holds it: see ~TafxForm.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "host/codec/host_error.h"
#include "host/control/control_errors.h"
#include "platform/core/colors.h"
#include "platform/core/library_export.h"
#include "platform/gfx/font.h"

namespace quillet {

class TDocumentExchange;
class TKeyboardFilter;
class TMainForm;

// A property value the control cannot take, or a member about the
// control's window called after the host freed that window.
class QUILLET_EXPORT EAfxFormError : public EHostError {
 public:
  using EHostError::EHostError;
};

// The longest Caption, in characters. The window system refuses a title
// much longer and drops the program's connection instead of the title.
inline constexpr int32_t kMaxCaptionLength = 4096;
// The largest height and width SetBorderSize takes, in pixels: more than an
// 8K screen shows.
inline constexpr int32_t kMaxBorderSize = 8192;
// The longest name DVMenuControl looks for; the form's names are far shorter.
inline constexpr int32_t kMaxMenuNameLength = 64;

enum TxActiveFormBorderStyle : int32_t { afbNone = 0, afbSingle = 1, afbSunken = 2, afbRaised = 3 };
enum TxPrintScale : int32_t { poNone = 0, poProportional = 1, poPrintToFit = 2 };
enum TxHelpType : int32_t { htKeyword = 0, htContext = 1 };
// What OnDVEditorKeyDown's Shrift would hold, as an ordinal; the event is
// never fired, so a host needs it only to bind the event. Scoped: the
// platform's shift states share these names with other values (bits).
enum class TxShiftState : int32_t { ssShift = 0, ssAlt = 1, ssCtrl = 2, ssLeft = 3, ssRight = 4, ssMiddle = 5, ssDouble = 6 };

class QUILLET_EXPORT TafxForm : public QObject {
  Q_OBJECT

 public:
  // Makes the control's window and its main form, embedded. No database
  // connection is made. The calling thread is the control's thread.
  explicit TafxForm(QWidget* parent = nullptr);
  // Fires OnDestroy, then frees the main form and the window. A host may
  // free the window first (by deleting the widget it gave as parent): the
  // control lives on without one (see Widget).
  //
  // Deleted while its own LoadFromDB, UpdateToDB or ConnectToServer waits
  // for the database (from a timer or a signal, or with a QObject parent
  // the host gave it), the control goes at once, its window with it, and
  // the waiting member raises EControlDeletedError as it returns, touching
  // nothing of the deleted control. The database work itself is finished,
  // not cut off: a save goes on to its end, so the record holds either the
  // whole document as it was when UpdateToDB was called or, when the save
  // fails, what it held before (the message says which); a load's document
  // is dropped. The host's window freed during the wait takes only the
  // control's window with it: the member ends as usual.
  //
  // Deleted while a command of its own form waits with the event loop
  // turning (an export waiting for the office suite behind its progress
  // dialog, a save chosen from the menu), the control and its window go at
  // once; an export whose progress was in that window ends as if cancelled;
  // the form, hidden, goes once its command has returned.
  ~TafxForm() override;
  TafxForm(const TafxForm&) = delete;
  TafxForm& operator=(const TafxForm&) = delete;

  // The control's window, for the host to place; nullptr once the host has
  // freed it.
  QWidget* Widget() const;

  // ---- the form's properties ----
  // Visible, SetVisible, Active, Enabled, SetEnabled, Width, Height and
  // SetBorderSize act on the window: once the host has freed it they raise
  // EAfxFormError. The others are the control's own and still work.
  bool Visible() const;
  void SetVisible(bool value);
  bool AutoScroll() const;
  void SetAutoScroll(bool value);
  bool AutoSize() const;
  void SetAutoSize(bool value);
  int32_t AxBorderStyle() const;
  // EAfxFormError for a value outside the enumeration.
  void SetAxBorderStyle(int32_t value);
  QString Caption() const;
  // EAfxFormError for a title beyond kMaxCaptionLength.
  void SetCaption(const QString& value);
  TColor Color() const;
  void SetColor(TColor value);
  // The font's name is UTF-8.
  const TFont& Font() const;
  // EAfxFormError for an empty name or a height of 0.
  void SetFont(const TFont& value);
  // True: each character the user types anywhere in the control reaches
  // OnKeyPress first, where the host may change or swallow it. Key events
  // the host makes and sends itself are not typed keys: they go where they
  // are sent, unpreviewed.
  bool KeyPreview() const;
  void SetKeyPreview(bool value);
  int32_t PixelsPerInch() const;
  // EAfxFormError for a resolution not above 0.
  void SetPixelsPerInch(int32_t value);
  int32_t PrintScale() const;
  void SetPrintScale(int32_t value);
  bool Scaled() const;
  void SetScaled(bool value);
  // Whether the control's window holds the active window's focus.
  bool Active() const;
  bool DropTarget() const;
  void SetDropTarget(bool value);
  QString HelpFile() const;
  void SetHelpFile(const QString& value);
  bool DoubleBuffered() const;
  void SetDoubleBuffered(bool value);
  bool AlignDisabled() const;
  int32_t VisibleDockClientCount() const;
  bool Enabled() const;
  void SetEnabled(bool value);
  int16_t Cursor() const;
  void SetCursor(int16_t value);
  int32_t HelpType() const;
  void SetHelpType(int32_t value);
  QString HelpKeyword() const;
  void SetHelpKeyword(const QString& value);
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
  bool AcceptChange() const;
  void SetAcceptChange(bool value);
  bool Connected() const;
  // The reviewer name tracking and annotations use; setting it gives the
  // annotation layer that name, or the login name when it is empty, and
  // tracking, when on, goes on for that user (TMainForm::FollowUser): when
  // the document has no place for them, the name is set, tracking is off
  // and the setter raises saying so. LoadFromDB and PutAsciiData raise the
  // same way after the document came in, when tracking was on.
  QString UserName() const;
  void SetUserName(const QString& value);
  // Whether the document has annotations, loaded or drawn.
  bool isPostil() const;
  // The identifiers of the seal pictures held.
  QString BmpsID() const;

  // ---- methods ----
  // The record the database names give, then laid out; errors propagate.
  // Both wait with the event loop turning: see the top of this file.
  void LoadFromDB();
  void UpdateToDB();
  void StartTrace();
  void StopTrace();
  // Does nothing; false.
  bool Connect();
  void StartPostil();
  // Leaves annotation mode as the form's own item does: the editor and its
  // tables get back what annotation mode took.
  void StopPostil();
  // The whole document (with its tables, reviewers and annotations) as
  // hexadecimal text, and back. A host gets a table into a document this
  // way, with a document that holds one (or the user inserts or pastes
  // one): no member makes a table.
  QString GetAsciiData();
  void PutAsciiData(const QString& data);
  void InsertAsciiData(const QString& data);
  void InsertAsciiDataAtFirst(const QString& data);
  QString ExportToText();
  void PutBmp(const QString& bmpID, const QString& bmp);
  // Enables and shows a menu item of the form, a menu, or a popup item by
  // its name (the README lists them), and the tool button of the same name
  // + "Button"; EAfxFormError, nothing changed, for a name the form lacks.
  void DVMenuControl(const QString& dvMenuName, bool dvMenuEnable, bool dvMenuVisible);
  void AddTuZhang(const QString& bmpID);
  void ClearPostil();
  // Table cells: table from 1, row and column from 0. A table that is not
  // there reads "" and changes nothing; a row or column it lacks raises. A
  // position a merged cell covers reads "" and raises on a change. A cell reads
  // as all the text it holds, text a reviewer deleted under tracking
  // included (it stays, marked, until accepted). InsertTableContent adds the
  // text at the start of the cell, before what it holds.
  QString GetTableContent(int32_t Num, int32_t Row, int32_t Col);
  void InsertTableContent(const QString& Data, int32_t Num, int32_t Row, int32_t Col);
  void ClearTableCell(int32_t Num, int32_t Row, int32_t Col);
  void SetTableCellReadOnly(int32_t Num, int32_t Row, int32_t Col);
  // The window's height, then its width; EAfxFormError for a negative size
  // or one beyond kMaxBorderSize, the window unchanged.
  void SetBorderSize(int32_t DVHeight, int32_t DVWidth);
  void CanPostil(bool Flag);
  bool ConnectToServer();

  // Fires OnKeyPress with key and returns what its handlers left (0: none).
  // The control calls it for each character typed to it; it types nothing
  // into the editor, so a host has no need to call it: to put text in, use
  // the document members.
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
  friend class TControlParts;
  class TControlWindow;
  class TKeyPreview;
  struct TWaitState;
  enum class TAccess { Reads, Changes };
  void ActiveFormCreate();
  // At the top of every member: refuses a call from another thread, and one
  // that changes anything while a database member waits.
  void Admit(const char* member, TAccess access = TAccess::Reads) const;
  // The window, or EAfxFormError once the host has freed it.
  QWidget& Window(const char* member) const;
  // Runs a database member's work on the main form, safe against the
  // control's deletion meanwhile; `done` is what the message of that
  // deletion says when the work succeeded.
  void Waiting(const char* member, const char* done, const char* doneDetail,
               const std::function<void(TMainForm&)>& work);

  const std::thread::id thread_ = std::this_thread::get_id();
  // The database member waiting now, if any.
  TWaitState* wait_ = nullptr;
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
