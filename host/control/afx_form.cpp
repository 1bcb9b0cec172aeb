#include "host/control/afx_form.h"

#include <QChar>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtDebug>
#include <algorithm>
#include <exception>

#include "commands/actions/action.h"
#include "editing/control/editor.h"
#include "host/annotation/postil.h"
#include "host/control/control_parts.h"
#include "host/control/control_text.h"
#include "host/control/document_exchange.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "host/input/keyboard_filter.h"
#include "host/review/document_record.h"
#include "host/review/reviewer_table.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// The main form leaves the control's window before the window goes, so
// that it is not freed as the window's child.
void LeaveWindow(TMainForm& mainForm) {
  QWidget* form = mainForm.Widget();
  form->hide();
  form->setParent(nullptr);
}

// The character a key types, as one UTF-16 code, as the form's character
// keys go: Enter, Tab, Backspace, Esc and the printable ones. 0 for a key
// that types none, or that Ctrl, Alt or Meta make a command; an input
// method's text comes apart from keys.
char16_t TypedCharacter(const QKeyEvent& e) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  const QString text = e.text();
  if (text.size() != 1) return 0;
  const char16_t c = text.at(0).unicode();
  if (c == u'\r' || c == u'\t' || c == u'\b' || c == 0x1B) return c;
  return c >= 0x20 && c != 0x7F ? c : 0;
}

// The key that types the character.
int QtKeyOf(char16_t c) {
  switch (c) {
    case u'\r': return Qt::Key_Return;
    case u'\t': return Qt::Key_Tab;
    case u'\b': return Qt::Key_Backspace;
    case 0x1B: return Qt::Key_Escape;
    default: return QChar(c).toUpper().unicode();
  }
}

// Qt gives a key event no setters for its key and text; a class derived
// from it may name its protected members.
struct TRetypedKey : QKeyEvent {
  static void Retype(QKeyEvent& e, char16_t c) {
    e.*(&TRetypedKey::m_key) = QtKeyOf(c);
    e.*(&TRetypedKey::m_text) = QString(QChar(c));
    // The character stands alone: Shift or the keypad typed the old one.
    e.setModifiers(Qt::NoModifier);
  }
};

// Offers the character a key types to OnKeyPress: true when the host
// swallowed it (the event is taken); a character the host changed is the
// one the event types from then on. A handler's exception leaves the key
// as it was.
bool OfferKey(TafxForm& control, QKeyEvent& e) {
  const char16_t typed = TypedCharacter(e);
  if (!typed) return false;
  char16_t key = typed;
  try {
    key = static_cast<char16_t>(control.KeyPress(static_cast<int16_t>(typed)));
  } catch (const std::exception& error) {
    qWarning("OnKeyPress: %s", error.what());
  } catch (...) {
    qWarning("OnKeyPress: unknown exception");
  }
  if (key == 0) {
    e.accept();
    return true;
  }
  if (key != typed) TRetypedKey::Retype(e, key);
  return false;
}

}  // namespace

// With KeyPreview, each character typed anywhere in the control reaches
// OnKeyPress before the widget it is for. A key goes straight to the widget
// with the focus, so the control watches the application's keys.
class TafxForm::TKeyPreview final : public QObject {
 public:
  explicit TKeyPreview(TafxForm& control) : control_(control) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  ~TKeyPreview() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  TKeyPreview(const TKeyPreview&) = delete;
  TKeyPreview& operator=(const TKeyPreview&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only keys the user typed: one the host made and sent goes where it is sent.
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || !control_.keyPreview_) return false;
    // Once, where the key goes first, not again on its way to the parents.
    QWidget* target = KeyEventTarget();
    const QWidget* window = control_.window_;
    if (watched != target || !window || (target != window && !window->isAncestorOf(target))) return false;
    return OfferKey(control_, *static_cast<QKeyEvent*>(event));
  }

 private:
  TafxForm& control_;
};

// The control's own window: it reports its activation, clicks, keys and
// painting as the control's events. What happens inside the embedded main
// form stays there.
class TafxForm::TControlWindow : public QWidget {
 public:
  TControlWindow(TafxForm& control, QWidget* parent) : QWidget(parent), control_(control) {}
  // A host that frees its window before the control: the main form leaves
  // first, so the control still owns it whole.
  ~TControlWindow() override {
    if (control_.mainForm_) LeaveWindow(*control_.mainForm_);
  }

 protected:
  bool event(QEvent* e) override {
    // The form's activation follows its top-level window's.
    if (e->type() == QEvent::WindowActivate) emit control_.OnActivate();
    if (e->type() == QEvent::WindowDeactivate) emit control_.OnDeactivate();
    return QWidget::event(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit control_.OnClick();
    QWidget::mouseReleaseEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    emit control_.OnDblClick();
    QWidget::mouseDoubleClickEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // With KeyPreview the key was offered on its way in.
    if (!control_.keyPreview_ && OfferKey(control_, *e)) return;
    QWidget::keyPressEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QWidget::paintEvent(e);
    emit control_.OnPaint();
  }
  // Closed as a window of its own, the control asks about unsaved changes
  // as the form does; only the host ends it without a question.
  void closeEvent(QCloseEvent* e) override {
    bool mayClose = false;
    RunGuarded([&] { mayClose = !control_.mainForm_ || control_.mainForm_->FormCloseQuery(); });
    if (!mayClose) {
      e->ignore();
      return;
    }
    QWidget::closeEvent(e);
  }

 private:
  TafxForm& control_;
};

namespace {

void CheckRange(int32_t value, int32_t last, const char* what) {
  if (value < 0 || value > last)
    throw EAfxFormError(std::string(what) + " 的值 " + std::to_string(value) + " 无效：应为 0 到 " + std::to_string(last) +
                            "。属性没有改变。",
                        std::string(what) + ": " + std::to_string(value) + " is not a valid value");
}

// A failure as the host meets it: the control's own errors as they are; the
// reviewer table's refusals (every place taken, no user name; after a save,
// a load or a new user name, tracking off) as the form shows them, with
// their words as the detail.
[[noreturn]] void RethrowAsHostError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EReviewerError& e) {
    throw EAfxFormError(TranslateMessage(e.what()), e.what());
  }
}

// What the waiting member of a deleted control raises: what became of its
// work, done or failed.
EControlDeletedError DeletedError(const char* member, const char* done, const char* doneDetail,
                                  const std::exception_ptr& failure) {
  const std::string head = "控件在等待数据库时被删除；";
  const std::string detailHead = std::string("The control was deleted while ") + member + " waited for the database; ";
  if (!failure) return EControlDeletedError(head + done, detailHead + doneDetail);
  try {
    std::rethrow_exception(failure);
  } catch (const EHostError& e) {
    return EControlDeletedError(head + e.what(), detailHead + (e.Detail().empty() ? e.what() : e.Detail()));
  } catch (const std::exception& e) {
    return EControlDeletedError(head + e.what(), detailHead + e.what());
  } catch (...) {
    return EControlDeletedError(head + "未知错误。", detailHead + "unknown error");
  }
}

}  // namespace

// Set by the destructor of a control deleted while a database member waits:
// the member returns through the main form, which is kept here until then.
struct TafxForm::TWaitState {
  bool deleted = false;
  std::unique_ptr<TMainForm> mainForm;
};

TafxForm::TafxForm(QWidget* parent) {
  window_ = new TControlWindow(*this, parent);
  window_->setObjectName("afxForm");
  window_->setWindowTitle(caption_);
  window_->resize(696, 478);
  window_->setFocusPolicy(Qt::StrongFocus);
  mainForm_ = std::make_unique<TMainForm>();
  exchange_ = std::make_unique<TDocumentExchange>(mainForm_->Record());
  // Qt asks the filter installed last first: the hook hears a key as it was
  // typed, before a preview changes it.
  keyPreviewFilter_ = std::make_unique<TKeyPreview>(*this);
  hookKeys_ = std::make_unique<TKeyboardFilter>(mainForm_->KbHook(), window_);
  ActiveFormCreate();
}

TafxForm::~TafxForm() {
  emit OnDestroy();
  hookKeys_.reset();
  keyPreviewFilter_.reset();
  exchange_.reset();
  if (wait_) {
    LeaveWindow(*mainForm_);
    wait_->deleted = true;
    wait_->mainForm = std::move(mainForm_);
  } else if (mainForm_->Record().Busy()) {
    // A command of the form's own turns the event loop (an export waiting
    // for its converter, a save from the menu) with the form's code below
    // on the stack: the form goes once that command has returned.
    LeaveWindow(*mainForm_);
    TMainForm* form = mainForm_.release();
    form->Record().AfterBusy([form] {
      QMetaObject::invokeMethod(QCoreApplication::instance(), [form] { delete form; }, Qt::QueuedConnection);
    });
  }
  // The main form frees its window, which leaves the control's window.
  mainForm_.reset();
  delete window_.data();
}

void TafxForm::ActiveFormCreate() {
  QWidget* form = mainForm_->Widget();
  form->setParent(window_, Qt::Widget);
  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(form);
  form->setVisible(true);
  // The control's window and the form pass their focus on to the editor
  // (which hands it to its open cell), so that what the user types into a
  // control the host has just shown, moved, docked or switched to goes into
  // the document: the window itself never holds the keys.
  form->setFocusProxy(mainForm_->DVEditor().Widget());
  window_->setFocusProxy(form);
  form->setFocus();
}

void TafxForm::Admit(const char* member, TAccess access) const {
  // Widgets, documents and the database module are the control's thread's
  // alone: from another, nothing may be read or touched, not even whether
  // the control is busy.
  if (std::this_thread::get_id() != thread_) {
    throw EControlThreadError(
        "只能在创建控件的线程中调用控件的成员：这次调用来自另一个线程，没有执行。",
        std::string("TafxForm::") + member +
            " was called from a thread other than the one that made the control; hand the call to that thread, "
            "e.g. with QMetaObject::invokeMethod(control, ..., Qt::QueuedConnection)");
  }
  if (access == TAccess::Changes && (wait_ || mainForm_->Record().Busy())) throw EControlBusyError();
}

QWidget& TafxForm::Window(const char* member) const {
  if (!window_)
    throw EAfxFormError("控件的窗口已被宿主释放：" + std::string(member) + " 无法执行。",
                        std::string("TafxForm::") + member + ": the host freed the control's window");
  return *window_;
}

void TafxForm::Waiting(const char* member, const char* done, const char* doneDetail,
                       const std::function<void(TMainForm&)>& work) {
  Admit(member, TAccess::Changes);
  TWaitState wait;
  wait_ = &wait;
  std::exception_ptr failure;
  try {
    work(*mainForm_);
  } catch (...) {
    failure = std::current_exception();
  }
  // Deleted meanwhile, `this` is freed: only `wait` and the locals remain.
  if (wait.deleted) throw DeletedError(member, done, doneDetail, failure);
  wait_ = nullptr;
  if (failure) RethrowAsHostError(failure);
}

QWidget* TafxForm::Widget() const {
  Admit("Widget");
  return window_;
}

bool TafxForm::Visible() const {
  Admit("Visible");
  return Window("Visible").isVisible();
}
void TafxForm::SetVisible(bool value) {
  Admit("SetVisible");
  Window("SetVisible").setVisible(value);
}
bool TafxForm::AutoScroll() const {
  Admit("AutoScroll");
  return autoScroll_;
}
void TafxForm::SetAutoScroll(bool value) {
  Admit("SetAutoScroll");
  autoScroll_ = value;
}
bool TafxForm::AutoSize() const {
  Admit("AutoSize");
  return autoSize_;
}
void TafxForm::SetAutoSize(bool value) {
  Admit("SetAutoSize");
  autoSize_ = value;
}
int32_t TafxForm::AxBorderStyle() const {
  Admit("AxBorderStyle");
  return axBorderStyle_;
}
void TafxForm::SetAxBorderStyle(int32_t value) {
  Admit("SetAxBorderStyle");
  CheckRange(value, afbRaised, "AxBorderStyle");
  axBorderStyle_ = value;
}

QString TafxForm::Caption() const {
  Admit("Caption");
  return caption_;
}
void TafxForm::SetCaption(const QString& value) {
  Admit("SetCaption");
  // Characters, not UTF-16 units: a surrogate pair is one.
  const qsizetype length =
      value.size() - std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c.isLowSurrogate(); });
  if (length > kMaxCaptionLength) {
    throw EAfxFormError("标题有 " + std::to_string(length) + " 个字符，超过了窗口标题的上限 " +
                            std::to_string(kMaxCaptionLength) + " 个字符。标题没有改变。",
                        "Caption: " + std::to_string(length) + " characters, beyond the " +
                            std::to_string(kMaxCaptionLength) + " a window title takes");
  }
  caption_ = value;
  // The control's own property: kept without a window too.
  if (window_) window_->setWindowTitle(value);
}

TColor TafxForm::Color() const {
  Admit("Color");
  return color_;
}
void TafxForm::SetColor(TColor value) {
  Admit("SetColor");
  color_ = value;
}
const TFont& TafxForm::Font() const {
  Admit("Font");
  return font_;
}
void TafxForm::SetFont(const TFont& value) {
  Admit("SetFont");
  if (value.Name.empty()) throw EAfxFormError("字体没有名称。字体没有改变。", "Font: the name is empty");
  if (value.Height == 0) throw EAfxFormError("字体的高度为 0。字体没有改变。", "Font: the height is 0");
  font_ = value;
}
bool TafxForm::KeyPreview() const {
  Admit("KeyPreview");
  return keyPreview_;
}
void TafxForm::SetKeyPreview(bool value) {
  Admit("SetKeyPreview");
  keyPreview_ = value;
}

int32_t TafxForm::PixelsPerInch() const {
  Admit("PixelsPerInch");
  return pixelsPerInch_;
}
void TafxForm::SetPixelsPerInch(int32_t value) {
  Admit("SetPixelsPerInch");
  if (value <= 0)
    throw EAfxFormError("PixelsPerInch 的值 " + std::to_string(value) + " 无效：应大于 0。属性没有改变。",
                        "PixelsPerInch: " + std::to_string(value) + " is not a valid value");
  pixelsPerInch_ = value;
}
int32_t TafxForm::PrintScale() const {
  Admit("PrintScale");
  return printScale_;
}
void TafxForm::SetPrintScale(int32_t value) {
  Admit("SetPrintScale");
  CheckRange(value, poPrintToFit, "PrintScale");
  printScale_ = value;
}
bool TafxForm::Scaled() const {
  Admit("Scaled");
  return scaled_;
}
void TafxForm::SetScaled(bool value) {
  Admit("SetScaled");
  scaled_ = value;
}
bool TafxForm::Active() const {
  Admit("Active");
  return Window("Active").isActiveWindow();
}
bool TafxForm::DropTarget() const {
  Admit("DropTarget");
  return dropTarget_;
}
void TafxForm::SetDropTarget(bool value) {
  Admit("SetDropTarget");
  dropTarget_ = value;
}
QString TafxForm::HelpFile() const {
  Admit("HelpFile");
  return helpFile_;
}
void TafxForm::SetHelpFile(const QString& value) {
  Admit("SetHelpFile");
  helpFile_ = value;
}
bool TafxForm::DoubleBuffered() const {
  Admit("DoubleBuffered");
  return doubleBuffered_;
}
void TafxForm::SetDoubleBuffered(bool value) {
  Admit("SetDoubleBuffered");
  doubleBuffered_ = value;
}
bool TafxForm::AlignDisabled() const {
  Admit("AlignDisabled");
  return false;
}
int32_t TafxForm::VisibleDockClientCount() const {
  Admit("VisibleDockClientCount");
  return 0;
}
bool TafxForm::Enabled() const {
  Admit("Enabled");
  return Window("Enabled").isEnabled();
}
void TafxForm::SetEnabled(bool value) {
  Admit("SetEnabled");
  Window("SetEnabled").setEnabled(value);
}
int16_t TafxForm::Cursor() const {
  Admit("Cursor");
  return cursor_;
}
void TafxForm::SetCursor(int16_t value) {
  Admit("SetCursor");
  cursor_ = value;
}
int32_t TafxForm::HelpType() const {
  Admit("HelpType");
  return helpType_;
}
void TafxForm::SetHelpType(int32_t value) {
  Admit("SetHelpType");
  CheckRange(value, htContext, "HelpType");
  helpType_ = value;
}
QString TafxForm::HelpKeyword() const {
  Admit("HelpKeyword");
  return helpKeyword_;
}
void TafxForm::SetHelpKeyword(const QString& value) {
  Admit("SetHelpKeyword");
  helpKeyword_ = value;
}
int32_t TafxForm::Width() const {
  Admit("Width");
  return Window("Width").width();
}
int32_t TafxForm::Height() const {
  Admit("Height");
  return Window("Height").height();
}

bool TafxForm::ReadOnly() const {
  Admit("ReadOnly");
  return mainForm_->DVEditor().ReadOnly;
}
void TafxForm::SetReadOnly(bool value) {
  Admit("SetReadOnly", TAccess::Changes);
  mainForm_->DVEditor().SetReadOnly(value);
}

namespace {

// A database name as the host reads it, and set from the host's text.
QString NameOf(const std::string& name) { return AnsiToControlText(name); }
void SetName(std::string& name, const QString& value) { name = ControlTextToAnsi(value); }

}  // namespace

QString TafxForm::ComputerName() const {
  Admit("ComputerName");
  return NameOf(mainForm_->DbDm().Host);
}
void TafxForm::SetComputerName(const QString& value) {
  Admit("SetComputerName", TAccess::Changes);
  SetName(mainForm_->DbDm().Host, value);
}
QString TafxForm::TableName() const {
  Admit("TableName");
  return NameOf(mainForm_->DbDm().TableName);
}
void TafxForm::SetTableName(const QString& value) {
  Admit("SetTableName", TAccess::Changes);
  SetName(mainForm_->DbDm().TableName, value);
}
QString TafxForm::FieldName() const {
  Admit("FieldName");
  return NameOf(mainForm_->DbDm().FieldName);
}
void TafxForm::SetFieldName(const QString& value) {
  Admit("SetFieldName", TAccess::Changes);
  SetName(mainForm_->DbDm().FieldName, value);
}
QString TafxForm::IDName() const {
  Admit("IDName");
  return NameOf(mainForm_->DbDm().IDName);
}
void TafxForm::SetIDName(const QString& value) {
  Admit("SetIDName", TAccess::Changes);
  SetName(mainForm_->DbDm().IDName, value);
}
QString TafxForm::IDValue() const {
  Admit("IDValue");
  return NameOf(mainForm_->DbDm().IDValue);
}
void TafxForm::SetIDValue(const QString& value) {
  Admit("SetIDValue", TAccess::Changes);
  SetName(mainForm_->DbDm().IDValue, value);
}
QString TafxForm::ServerName() const {
  Admit("ServerName");
  return NameOf(mainForm_->DbDm().ServerName);
}
void TafxForm::SetServerName(const QString& value) {
  Admit("SetServerName", TAccess::Changes);
  SetName(mainForm_->DbDm().ServerName, value);
}

bool TafxForm::IsStartTrace() const {
  Admit("IsStartTrace");
  return mainForm_->DVEditor().TraceOn;
}
void TafxForm::SetIsStartTrace(bool value) {
  Admit("SetIsStartTrace", TAccess::Changes);
  // A flag alone would credit what is typed to the last reviewer or to no
  // one: switch tracking as StartTrace and StopTrace do.
  value ? StartTrace() : StopTrace();
}
bool TafxForm::AcceptChange() const {
  Admit("AcceptChange");
  return false;
}
void TafxForm::SetAcceptChange(bool) { Admit("SetAcceptChange"); }
bool TafxForm::Connected() const {
  Admit("Connected");
  return false;
}

QString TafxForm::UserName() const {
  Admit("UserName");
  return NameOf(mainForm_->DbDm().CurUserName);
}
void TafxForm::SetUserName(const QString& value) {
  Admit("SetUserName", TAccess::Changes);
  const std::string name = ControlTextToAnsi(value);
  mainForm_->DbDm().CurUserName = name;
  mainForm_->qvPostil().SetUser(name.empty() ? TDbDm::GetUserName() : name);
  // With tracking on, what is typed next is the new user's change.
  try {
    mainForm_->FollowUser();
  } catch (...) {
    RethrowAsHostError(std::current_exception());
  }
}

bool TafxForm::isPostil() const {
  Admit("isPostil");
  return exchange_->IsPostil();
}
QString TafxForm::BmpsID() const {
  Admit("BmpsID");
  return AnsiToControlText(mainForm_->qvPostil().GetBmpIDs());
}

void TafxForm::LoadFromDB() {
  Waiting("LoadFromDB", "读出的文档已丢弃。", "the document read was dropped", [](TMainForm& form) {
    form.LoadFromDB();
    form.DVEditor().Format();
  });
}
void TafxForm::UpdateToDB() {
  Waiting("UpdateToDB", "保存已完成，记录中是完整的文档。",
          "the save went on to its end and the record holds the whole document",
          [](TMainForm& form) { form.UpdateToDB(); });
}
bool TafxForm::ConnectToServer() {
  bool connected = false;
  Waiting("ConnectToServer", "连接已关闭。", "the connection was closed",
          [&connected](TMainForm& form) { connected = form.DbDm().ConnectToServer(); });
  return connected;
}

void TafxForm::StartTrace() {
  Admit("StartTrace", TAccess::Changes);
  try {
    mainForm_->StartTraceClick();
  } catch (...) {
    RethrowAsHostError(std::current_exception());
  }
}
void TafxForm::StopTrace() {
  Admit("StopTrace", TAccess::Changes);
  mainForm_->StopTraceClick();
}
bool TafxForm::Connect() {
  Admit("Connect");
  return false;
}
void TafxForm::StartPostil() {
  Admit("StartPostil", TAccess::Changes);
  mainForm_->BeginCommentClick();
}
void TafxForm::StopPostil() {
  Admit("StopPostil", TAccess::Changes);
  mainForm_->EndCommentClick();
}

QString TafxForm::GetAsciiData() {
  Admit("GetAsciiData", TAccess::Changes);
  return AnsiToControlText(exchange_->GetAsciiData());
}
void TafxForm::PutAsciiData(const QString& data) {
  Admit("PutAsciiData", TAccess::Changes);
  // The document put may have no reviewer place for the user.
  try {
    exchange_->PutAsciiData(ControlTextToAnsi(data));
  } catch (...) {
    RethrowAsHostError(std::current_exception());
  }
}
void TafxForm::InsertAsciiData(const QString& data) {
  Admit("InsertAsciiData", TAccess::Changes);
  exchange_->InsertAsciiData(ControlTextToAnsi(data));
}
void TafxForm::InsertAsciiDataAtFirst(const QString& data) {
  Admit("InsertAsciiDataAtFirst", TAccess::Changes);
  exchange_->InsertAsciiDataAtFirst(ControlTextToAnsi(data));
}
QString TafxForm::ExportToText() {
  Admit("ExportToText", TAccess::Changes);
  return QString::fromStdU16String(exchange_->ExportToText());
}
void TafxForm::PutBmp(const QString& bmpID, const QString& bmp) {
  Admit("PutBmp", TAccess::Changes);
  // Both read before either is used: a refused text changes nothing.
  const std::string id = ControlTextToAnsi(bmpID);
  exchange_->PutBmp(id, ControlTextToAnsi(bmp));
}
void TafxForm::ClearPostil() {
  Admit("ClearPostil", TAccess::Changes);
  exchange_->ClearPostil();
}

void TafxForm::DVMenuControl(const QString& dvMenuName, bool dvMenuEnable, bool dvMenuVisible) {
  Admit("DVMenuControl", TAccess::Changes);
  // Menu names are short printable ASCII words: any other text is no name,
  // refused before it is converted or looked for, and not echoed.
  const bool plausible =
      dvMenuName.size() <= kMaxMenuNameLength &&
      std::all_of(dvMenuName.cbegin(), dvMenuName.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
  if (!plausible || !mainForm_->MenuControl(dvMenuName.toStdString(), dvMenuEnable, dvMenuVisible)) {
    const std::string name = plausible ? dvMenuName.toStdString() : std::string();
    const std::string length = std::to_string(dvMenuName.size());
    throw EAfxFormError("菜单项名称" + (plausible ? "“" + name + "”" : "（" + length + " 个字符）") +
                            "无效：窗体中没有这个名称的菜单项。菜单没有改变。",
                        plausible ? "DVMenuControl: the form has no menu item named '" + name + "'"
                                  : "DVMenuControl: a text of " + length +
                                        " characters is no menu name (at most " +
                                        std::to_string(kMaxMenuNameLength) + " printable ASCII characters)");
  }
}

void TafxForm::AddTuZhang(const QString& bmpID) {
  Admit("AddTuZhang", TAccess::Changes);
  mainForm_->AddTuZhang(ControlTextToAnsi(bmpID));
}

QString TafxForm::GetTableContent(int32_t Num, int32_t Row, int32_t Col) {
  Admit("GetTableContent");
  return AnsiToControlText(mainForm_->TableCells().GetTableContent(Num, Row, Col));
}
namespace {

// A cell of an existing table that refused the change (its text protected,
// the editor read-only or busy) is the host's failure to hear about; a
// missing table stays quiet.
void CheckCellChange(bool done, TMainForm& form, const char* member, int32_t num, int32_t row, int32_t col) {
  if (done || !TTableCells::GetTable(form.DVEditor().EditData(), num)) return;
  throw EAfxFormError(std::string(member) + ": 表格 " + std::to_string(num) + " 第 " + std::to_string(row) + " 行第 " +
                      std::to_string(col) + " 列的单元格拒绝了修改");
}

}  // namespace

void TafxForm::InsertTableContent(const QString& Data, int32_t Num, int32_t Row, int32_t Col) {
  Admit("InsertTableContent", TAccess::Changes);
  CheckCellChange(mainForm_->TableCells().InsertTableContentForHost(ControlTextToAnsi(Data), Num, Row, Col),
                  *mainForm_, "InsertTableContent", Num, Row, Col);
}
void TafxForm::ClearTableCell(int32_t Num, int32_t Row, int32_t Col) {
  Admit("ClearTableCell", TAccess::Changes);
  CheckCellChange(mainForm_->TableCells().ClearTableCell(Num, Row, Col), *mainForm_, "ClearTableCell", Num, Row, Col);
}
void TafxForm::SetTableCellReadOnly(int32_t Num, int32_t Row, int32_t Col) {
  Admit("SetTableCellReadOnly", TAccess::Changes);
  CheckCellChange(mainForm_->TableCells().SetCellReadOnly(Num, Row, Col), *mainForm_, "SetTableCellReadOnly", Num,
                  Row, Col);
}

void TafxForm::SetBorderSize(int32_t DVHeight, int32_t DVWidth) {
  Admit("SetBorderSize");
  QWidget& window = Window("SetBorderSize");
  if (DVHeight < 0 || DVWidth < 0)
    throw EAfxFormError("高 " + std::to_string(DVHeight) + "、宽 " + std::to_string(DVWidth) +
                            " 不是窗口的大小：都不能为负。大小没有改变。",
                        "SetBorderSize: " + std::to_string(DVHeight) + " x " + std::to_string(DVWidth) +
                            " is not a size");
  // A window is laid out and painted at its size: beyond any screen's, that
  // only costs memory and time.
  if (DVHeight > kMaxBorderSize || DVWidth > kMaxBorderSize)
    throw EAfxFormError("高 " + std::to_string(DVHeight) + "、宽 " + std::to_string(DVWidth) + " 超出了窗口大小的上限 " +
                            std::to_string(kMaxBorderSize) + " 像素。大小没有改变。",
                        "SetBorderSize: " + std::to_string(DVHeight) + " x " + std::to_string(DVWidth) +
                            " is beyond the largest size, " + std::to_string(kMaxBorderSize) + " pixels a side");
  window.resize(window.width(), DVHeight);
  window.resize(DVWidth, window.height());
}

void TafxForm::CanPostil(bool Flag) {
  Admit("CanPostil", TAccess::Changes);
  mainForm_->SetCanPostil(Flag);
}

int16_t TafxForm::KeyPress(int16_t key) {
  Admit("KeyPress");
  emit OnKeyPress(key);
  return key;
}

TMainForm& TControlParts::MainForm(TafxForm& control) { return *control.mainForm_; }

}  // namespace quillet
