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
#include "host/control/control_text.h"
#include "host/control/document_exchange.h"
#include "host/db/db_module.h"
#include "host/form/main_form.h"
#include "host/form/table_cells.h"
#include "host/input/keyboard_filter.h"

namespace quillet {

namespace {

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
    if (event->type() != QEvent::KeyPress || !control_.keyPreview_) return false;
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
    if (control_.mainForm_) {
      QWidget* form = control_.mainForm_->Widget();
      form->hide();
      form->setParent(nullptr);
    }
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
  if (value < 0 || value > last) throw EAfxFormError(std::string(what) + ": " + std::to_string(value) + " is not a valid value");
}

}  // namespace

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
  // The form passes its focus on to its editor, so that what the user types
  // into a control the host has just shown goes into the document.
  form->setFocusProxy(mainForm_->DVEditor().Widget());
  form->setFocus();
}

QWidget* TafxForm::Widget() const { return window_; }

bool TafxForm::Visible() const { return window_->isVisible(); }
void TafxForm::SetVisible(bool value) { window_->setVisible(value); }

void TafxForm::SetAxBorderStyle(int32_t value) {
  CheckRange(value, afbRaised, "AxBorderStyle");
  axBorderStyle_ = value;
}

void TafxForm::SetCaption(const QString& value) {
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
  window_->setWindowTitle(value);
}

void TafxForm::SetFont(const TFont& value) {
  if (value.Name.empty()) throw EAfxFormError("Font: the name is empty");
  if (value.Height == 0) throw EAfxFormError("Font: the height is 0");
  font_ = value;
}

void TafxForm::SetPixelsPerInch(int32_t value) {
  if (value <= 0) throw EAfxFormError("PixelsPerInch: " + std::to_string(value) + " is not a valid value");
  pixelsPerInch_ = value;
}

void TafxForm::SetPrintScale(int32_t value) {
  CheckRange(value, poPrintToFit, "PrintScale");
  printScale_ = value;
}

void TafxForm::SetHelpType(int32_t value) {
  CheckRange(value, htContext, "HelpType");
  helpType_ = value;
}

bool TafxForm::Active() const { return window_->isActiveWindow(); }
bool TafxForm::Enabled() const { return window_->isEnabled(); }
void TafxForm::SetEnabled(bool value) { window_->setEnabled(value); }
int32_t TafxForm::Width() const { return window_->width(); }
int32_t TafxForm::Height() const { return window_->height(); }

bool TafxForm::ReadOnly() const { return mainForm_->DVEditor().ReadOnly; }
void TafxForm::SetReadOnly(bool value) { mainForm_->DVEditor().SetReadOnly(value); }

QString TafxForm::ComputerName() const { return AnsiToControlText(mainForm_->DbDm().Host); }
void TafxForm::SetComputerName(const QString& value) { mainForm_->DbDm().Host = ControlTextToAnsi(value); }
QString TafxForm::TableName() const { return AnsiToControlText(mainForm_->DbDm().TableName); }
void TafxForm::SetTableName(const QString& value) { mainForm_->DbDm().TableName = ControlTextToAnsi(value); }
QString TafxForm::FieldName() const { return AnsiToControlText(mainForm_->DbDm().FieldName); }
void TafxForm::SetFieldName(const QString& value) { mainForm_->DbDm().FieldName = ControlTextToAnsi(value); }
QString TafxForm::IDName() const { return AnsiToControlText(mainForm_->DbDm().IDName); }
void TafxForm::SetIDName(const QString& value) { mainForm_->DbDm().IDName = ControlTextToAnsi(value); }
QString TafxForm::IDValue() const { return AnsiToControlText(mainForm_->DbDm().IDValue); }
void TafxForm::SetIDValue(const QString& value) { mainForm_->DbDm().IDValue = ControlTextToAnsi(value); }
QString TafxForm::ServerName() const { return AnsiToControlText(mainForm_->DbDm().ServerName); }
void TafxForm::SetServerName(const QString& value) { mainForm_->DbDm().ServerName = ControlTextToAnsi(value); }

bool TafxForm::IsStartTrace() const { return mainForm_->DVEditor().TraceOn; }
void TafxForm::SetIsStartTrace(bool value) { value ? StartTrace() : StopTrace(); }

QString TafxForm::UserName() const { return AnsiToControlText(mainForm_->DbDm().CurUserName); }
void TafxForm::SetUserName(const QString& value) {
  const std::string name = ControlTextToAnsi(value);
  mainForm_->DbDm().CurUserName = name;
  mainForm_->qvPostil().SetUser(name.empty() ? TDbDm::GetUserName() : name);
}

bool TafxForm::isPostil() const { return exchange_->IsPostil(); }
QString TafxForm::BmpsID() const { return AnsiToControlText(mainForm_->qvPostil().GetBmpIDs()); }

void TafxForm::LoadFromDB() {
  mainForm_->LoadFromDB();
  mainForm_->DVEditor().Format();
}
void TafxForm::UpdateToDB() { mainForm_->UpdateToDB(); }
void TafxForm::StartTrace() { mainForm_->StartTraceClick(); }
void TafxForm::StopTrace() { mainForm_->StopTraceClick(); }
void TafxForm::StartPostil() { mainForm_->BeginCommentClick(); }
void TafxForm::StopPostil() { mainForm_->EndCommentClick(); }

QString TafxForm::GetAsciiData() { return AnsiToControlText(exchange_->GetAsciiData()); }
void TafxForm::PutAsciiData(const QString& data) { exchange_->PutAsciiData(ControlTextToAnsi(data)); }
void TafxForm::InsertAsciiData(const QString& data) { exchange_->InsertAsciiData(ControlTextToAnsi(data)); }
void TafxForm::InsertAsciiDataAtFirst(const QString& data) {
  exchange_->InsertAsciiDataAtFirst(ControlTextToAnsi(data));
}
QString TafxForm::ExportToText() { return QString::fromStdU16String(exchange_->ExportToText()); }
void TafxForm::PutBmp(const QString& bmpID, const QString& bmp) {
  // Both read before either is used: a refused text changes nothing.
  const std::string id = ControlTextToAnsi(bmpID);
  exchange_->PutBmp(id, ControlTextToAnsi(bmp));
}
void TafxForm::ClearPostil() { exchange_->ClearPostil(); }

void TafxForm::DVMenuControl(const QString& dvMenuName, bool dvMenuEnable, bool dvMenuVisible) {
  mainForm_->MenuControl(ControlTextToAnsi(dvMenuName), dvMenuEnable, dvMenuVisible);
}

void TafxForm::AddTuZhang(const QString& bmpID) { mainForm_->AddTuZhang(ControlTextToAnsi(bmpID)); }

QString TafxForm::GetTableContent(int32_t Num, int32_t Row, int32_t Col) {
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
  CheckCellChange(mainForm_->TableCells().InsertTableContentForHost(ControlTextToAnsi(Data), Num, Row, Col),
                  *mainForm_, "InsertTableContent", Num, Row, Col);
}
void TafxForm::ClearTableCell(int32_t Num, int32_t Row, int32_t Col) {
  CheckCellChange(mainForm_->TableCells().ClearTableCell(Num, Row, Col), *mainForm_, "ClearTableCell", Num, Row, Col);
}
void TafxForm::SetTableCellReadOnly(int32_t Num, int32_t Row, int32_t Col) {
  CheckCellChange(mainForm_->TableCells().SetCellReadOnly(Num, Row, Col), *mainForm_, "SetTableCellReadOnly", Num,
                  Row, Col);
}

void TafxForm::SetBorderSize(int32_t DVHeight, int32_t DVWidth) {
  if (DVHeight < 0 || DVWidth < 0)
    throw EAfxFormError("SetBorderSize: " + std::to_string(DVHeight) + " x " + std::to_string(DVWidth) +
                        " is not a size");
  window_->resize(window_->width(), DVHeight);
  window_->resize(DVWidth, window_->height());
}

void TafxForm::CanPostil(bool Flag) { mainForm_->SetCanPostil(Flag); }
bool TafxForm::ConnectToServer() { return mainForm_->DbDm().ConnectToServer(); }

int16_t TafxForm::KeyPress(int16_t key) {
  emit OnKeyPress(key);
  return key;
}

}  // namespace quillet
