/*
 * Puts one TafxForm on the session bus as a virtual object. The constructor parses the carried
 * interface description, binds each described property to a getter and setter and each method to a
 * lambda over the control, checks the bindings against the description, and records the first
 * values readable. Each call takes the path handleMessage → Answer → Dispatch, which routes it to
 * the properties helpers or to a bound method and turns any exception into an error reply; after
 * it, and on a timer, every property is compared with told_ and the differences go out as
 * PropertiesChanged. Control events leave through Emit, and Publish must follow construction to
 * register the path and claim the name.
 */
#include "app/dbus/afx_form_adaptor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QTimer>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/dbus/bus_calls.h"
#include "app/dbus/bus_font.h"
#include "app/dbus/bus_names.h"
#include "app/dbus/bus_reading.h"
#include "app/dbus/bus_text.h"
#include "app/dbus/editor_interface.h"
#include "host/control/afx_form.h"
#include "platform/gfx/qt_code_page.h"

namespace quillet {
namespace {

// The control takes and gives texts as they are on the bus; a text of the
// control's the bus cannot carry whole is refused.
QString Text(const QVariant& value) { return value.toString(); }
// The check runs on the way out only; texts coming in are checked by CheckBusMethodCall and
// AnswerBusPropertiesCall before any member runs, so a getter or method whose text the bus cannot
// carry fails as a whole.
QVariant Text(const QString& text) {
  CheckBusText(text);
  return text;
}
// The call's signature has already been checked against the description, so these conversions only
// ever see values of the declared bus type.
bool Bool(const QVariant& value) { return value.toBool(); }
int32_t Int(const QVariant& value) { return value.toInt(); }

// Height goes out unchanged, sign included, so FromBus can restore it exactly; Size is derived
// from it for callers that think in points.
TBusFont ToBus(const TFont& font) {
  TBusFont bus;
  bus.Name = FontNameToQString(font.Name);
  CheckBusText(bus.Name);
  // A font with no positive PixelsPerInch is read at 96; e.g. Height −16 at 96 ppi gives 16 × 72 /
  // 96 = 12 points, and at 120 ppi 9.6 points.
  const int32_t ppi = font.PixelsPerInch > 0 ? font.PixelsPerInch : 96;
  bus.Size = std::abs(font.Height) * 72.0 / ppi;
  bus.Height = font.Height;
  bus.Charset = font.Charset;
  bus.Bold = font.Style & fsBold;
  bus.Italic = font.Style & fsItalic;
  bus.Underline = font.Style & fsUnderline;
  bus.StrikeOut = font.Style & fsStrikeOut;
  return bus;
}

// The height wins; a height of 0 takes the size in points.
TFont FromBus(const TBusFont& bus, const TFont& current) {
  // Starting from the current font keeps the fields the bus form has no place for, such as
  // PixelsPerInch; the copy is returned only when every check passed, so a throw leaves the
  // control's font as it was.
  TFont font = current;
  font.Name = bus.Name.toStdString();
  // Checked before the narrowing cast, where a charset of 300 would otherwise wrap to 44.
  if (bus.Charset < 0 || bus.Charset > 255)
    throw EAfxFormError("字体的字符集 " + std::to_string(bus.Charset) + " 无效：应为 0 到 255。字体没有改变。",
                        "Font: character set " + std::to_string(bus.Charset) + " is not 0 to 255");
  font.Charset = static_cast<uint8_t>(bus.Charset);
  // A nonzero Height is taken as it is and Size is then ignored, even if it disagrees.
  if (bus.Height != 0) {
    font.Height = bus.Height;
  } else {
    // Written as a negated range so that a NaN size is refused as well; the size is then rounded
    // to whole points, e.g. 12.4 becomes 12.
    if (!(bus.Size > 0 && bus.Size < 10000))
      throw EAfxFormError("字体既没有高度也没有字号。字体没有改变。", "Font: neither a height nor a size");
    font.SetSize(static_cast<int32_t>(std::nearbyint(bus.Size)));
  }
  // The style is rebuilt wholly from the four flags, not merged with the current style.
  font.Style = static_cast<TFontStyles>((bus.Bold ? fsBold : 0) | (bus.Italic ? fsItalic : 0) |
                                        (bus.Underline ? fsUnderline : 0) | (bus.StrikeOut ? fsStrikeOut : 0));
  return font;
}

}  // namespace

// Throws std::runtime_error when the description does not parse and std::logic_error when a
// binding disagrees with it, so a constructed object always serves exactly what it describes.
TAfxFormBusObject::TAfxFormBusObject(TafxForm& control, QDBusConnection bus) : control_(control), bus_(std::move(bus)) {
  QString error;
  const auto parsed = ParseBusInterface(EditorIntrospectionXml(), QString(kBusInterfaceName), &error);
  if (!parsed) throw std::runtime_error(error.toStdString());
  interface_ = *parsed;
  // Bindings come before the checks below, which read properties_ and methods_.
  BindMembers();
  BindEvents();
  // Every member the interface describes is bound, and nothing else.
  for (const TBusProperty& property : interface_.Properties)
    if (!properties_.contains(property.Name) || (property.Writable != bool(properties_[property.Name].Set)))
      throw std::logic_error("the property " + property.Name.toStdString() + " is not bound as described");
  // Dispatch indexes methods_ by the name CheckBusMethodCall found; without this check a described
  // but unbound method would be default-inserted there and its call would throw on an empty
  // function.
  for (const TBusMethod& method : interface_.Methods)
    if (!methods_.contains(method.Name)) throw std::logic_error("the method " + method.Name.toStdString() + " is not bound");
  // The values a caller can first read are the ones changes are told from.
  telling_ = true;
  // telling_ is held across these reads so that a TellChangedProperties reached while a getter
  // runs does nothing.
  for (auto it = properties_.cbegin(); it != properties_.cend(); ++it) {
    try {
      // A getter that throws leaves no entry in told_, so its first successful read later counts
      // as a change and is told.
      told_.insert(it.key(), it->Get());
    } catch (const std::exception&) {  // unreadable now: told once readable
    }
  }
  telling_ = false;
  // The user's changes (tracking, annotation mode, the window) come by no
  // call: looked for a few times a second, whatever loop the program runs.
  auto* look = new QTimer(this);
  QObject::connect(look, &QTimer::timeout, this, [this] { TellChangedProperties(); });
  // The timer is a child of this object and ends with it; it fires every kPropertyLookMs (200 ms).
  look->start(kPropertyLookMs);
}

// A property missing from told_ or unequal to its told value is a change; e.g. Caption told as "A"
// and now "B" is sent as {Caption: "B"} and told_ becomes "B", so the next look stays silent.
void TAfxFormBusObject::TellChangedProperties() {
  // Guards against reentry: a getter that turns the event loop could reach here again through the
  // timer or another call.
  if (telling_) return;
  telling_ = true;
  QVariantMap changed;
  for (auto it = properties_.cbegin(); it != properties_.cend(); ++it) {
    QVariant now;
    try {
      // A failing getter keeps its old told value, so it is told again only when it becomes
      // readable with a different value.
      now = it->Get();
    } catch (const std::exception&) {  // a window gone, a text the bus cannot carry: nothing to tell
      continue;
    }
    const auto told = told_.constFind(it.key());
    if (told != told_.cend() && *told == now) continue;
    told_.insert(it.key(), now);
    changed.insert(it.key(), now);
  }
  telling_ = false;
  if (changed.isEmpty()) return;
  // Every changed value is carried in the signal itself and the invalidated list stays empty, so
  // caching proxies need no second Get.
  QDBusMessage signal =
      QDBusMessage::createSignal(kBusObjectPath, QLatin1String(kBusPropertiesInterface), QStringLiteral("PropertiesChanged"));
  signal.setArguments({QString::fromLatin1(kBusInterfaceName), changed, QStringList{}});
  bus_.send(signal);
}

// The order matters: reading without pause first, then the object, then the name, so a caller who
// finds the name also finds the object; a refused name unregisters the object again, leaving
// nothing on the connection.
bool TAfxFormBusObject::Publish(QString* error) {
  if (!ReadBusWithoutPause(bus_)) {
    if (error) *error = QStringLiteral("libdbus cannot be told to read calls of up to the bus's message limit");
    return false;
  }
  if (!bus_.registerVirtualObject(kBusObjectPath, this)) {
    if (error) *error = QStringLiteral("the object %1 is taken: %2").arg(kBusObjectPath, bus_.lastError().message());
    return false;
  }
  if (!bus_.registerService(kBusServiceName)) {
    if (error) *error = QStringLiteral("the name %1 is taken: %2").arg(kBusServiceName, NameRefusal());
    bus_.unregisterObject(kBusObjectPath);
    return false;
  }
  return true;
}

// Falls back to a generic text when the interface is missing or the owner lookup fails; with both
// owner and process known it reads e.g. "another editor holds it (process 4242, connection
// :1.57)".
QString TAfxFormBusObject::NameRefusal() const {
  // A name that another connection owns is no error of the bus's: it only
  // answers that the name exists. Who holds it is what the user needs.
  if (bus_.lastError().isValid()) return bus_.lastError().message();
  QDBusConnectionInterface* bus = bus_.interface();
  // A null interface yields a default, invalid reply, which takes the generic branch below.
  const QDBusReply<QString> owner = bus ? bus->serviceOwner(kBusServiceName) : QDBusReply<QString>();
  if (!owner.isValid()) return QStringLiteral("another editor holds it");
  const QDBusReply<uint> pid = bus->servicePid(kBusServiceName);
  return pid.isValid() ? QStringLiteral("another editor holds it (process %1, connection %2)").arg(pid.value()).arg(owner.value())
                       : QStringLiteral("another editor holds it (connection %1)").arg(owner.value());
}

// The path is not looked at; the same description is given for any path asked about.
QString TAfxFormBusObject::introspect(const QString&) const { return EditorInterfaceXml(); }

// Returning false leaves Introspectable and Peer to the bus library; every other message is
// answered here, an unknown interface or method included, since CheckBusMethodCall refuses it with
// the proper error.
bool TAfxFormBusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Introspection and peer calls are the bus library's.
  if (message.interface() == u"org.freedesktop.DBus.Introspectable" || message.interface() == u"org.freedesktop.DBus.Peer")
    return false;
  connection.send(Answer(message));
  // Telling after each call means a Set, or a method that changes properties, is followed by its
  // PropertiesChanged without waiting for the timer.
  TellChangedProperties();
  return true;
}

// results is filled only when the member returned, so an error reply never carries partial
// results.
QDBusMessage TAfxFormBusObject::Answer(const QDBusMessage& message) {
  QList<QVariant> results;
  // No gate of the bus's own: while a load or save waits, the control
  // refuses what changes anything (EControlBusyError, the bus's Busy) and
  // runs the reads, as it does for a host in process.
  const auto failure = RunBusMember(nullptr, [&] { results = Dispatch(message); });
  return failure ? BusErrorReply(message, *failure) : message.createReply(results);
}

// A property name reaching the store was found in the description by AnswerBusPropertiesCall, and
// the constructor proved each such name bound, so properties_[...] never inserts here.
QList<QVariant> TAfxFormBusObject::Dispatch(const QDBusMessage& message) {
  if (message.interface() == QLatin1String(kBusPropertiesInterface)) {
    const TBusPropertyStore store{
        [this](const TBusProperty& property) { return properties_[property.Name].Get(); },
        [this](const TBusProperty& property, const QVariant& value) { properties_[property.Name].Set(value); }};
    return AnswerBusPropertiesCall(message, interface_, store);
  }
  // CheckBusMethodCall throws for a wrong interface, an unknown method or a mismatched signature,
  // so the bound lambdas can index their arguments without bounds checks.
  return methods_[CheckBusMethodCall(message, interface_).Name](message.arguments());
}

// Signals carry the control's interface name and object path, the same ones the methods are served
// under.
void TAfxFormBusObject::Emit(const char* name, const QList<QVariant>& args) {
  QDBusMessage signal = QDBusMessage::createSignal(kBusObjectPath, kBusInterfaceName, name);
  signal.setArguments(args);
  bus_.send(signal);
}

// Seven parameterless events become signals of the same name with no arguments; the key events
// carry their values.
void TAfxFormBusObject::BindEvents() {
  TafxForm* c = &control_;
  for (auto [event, name] : {std::pair{&TafxForm::OnActivate, "OnActivate"}, {&TafxForm::OnClick, "OnClick"},
                             {&TafxForm::OnCreate, "OnCreate"}, {&TafxForm::OnDblClick, "OnDblClick"},
                             {&TafxForm::OnDestroy, "OnDestroy"}, {&TafxForm::OnDeactivate, "OnDeactivate"},
                             {&TafxForm::OnPaint, "OnPaint"}})
    QObject::connect(c, event, this, [this, name = name] { Emit(name); });
  // A key changed on the bus cannot come back: the host sees its value.
  QObject::connect(c, &TafxForm::OnKeyPress, this,
                   [this](int16_t& key) { Emit("OnKeyPress", {QVariant::fromValue(static_cast<short>(key))}); });
  // The key goes out as a 16-bit bus integer and the shift state as a 32-bit one.
  QObject::connect(c, &TafxForm::OnDVEditorKeyDown, this, [this](int16_t& key, int32_t& shift) {
    Emit("OnDVEditorKeyDown", {QVariant::fromValue(static_cast<short>(key)), QVariant(shift)});
  });
}

// The three factories turn a getter and an optional setter into a TProperty; a null setter leaves
// Set empty, which the constructor then requires to match a read-only property in the description.
void TAfxFormBusObject::BindMembers() {
  TafxForm& c = control_;
  const auto boolean = [&c](bool (TafxForm::*get)() const, void (TafxForm::*set)(bool)) {
    // The lambdas capture the control by reference, relying on the control outliving this object.
    TProperty p{[&c, get] { return QVariant((c.*get)()); }, nullptr};
    if (set) p.Set = [&c, set](const QVariant& v) { (c.*set)(Bool(v)); };
    return p;
  };
  const auto integer = [&c](int32_t (TafxForm::*get)() const, void (TafxForm::*set)(int32_t)) {
    TProperty p{[&c, get] { return QVariant((c.*get)()); }, nullptr};
    if (set) p.Set = [&c, set](const QVariant& v) { (c.*set)(Int(v)); };
    return p;
  };
  const auto text = [&c](QString (TafxForm::*get)() const, void (TafxForm::*set)(const QString&)) {
    // Text getters go through Text(QString), so a value the bus cannot carry whole fails the read
    // instead of being sent.
    TProperty p{[&c, get] { return Text((c.*get)()); }, nullptr};
    if (set) p.Set = [&c, set](const QVariant& v) { (c.*set)(Text(v)); };
    return p;
  };

  // Keys must match the description's names exactly, case included (isPostil); Color is sent as a
  // 32-bit integer, Cursor as a 16-bit one, and Font is read back from the bus's structure form
  // before FromBus builds the new font.
  properties_ = {
      {"Visible", boolean(&TafxForm::Visible, &TafxForm::SetVisible)},
      {"AutoScroll", boolean(&TafxForm::AutoScroll, &TafxForm::SetAutoScroll)},
      {"AutoSize", boolean(&TafxForm::AutoSize, &TafxForm::SetAutoSize)},
      {"AxBorderStyle", integer(&TafxForm::AxBorderStyle, &TafxForm::SetAxBorderStyle)},
      {"Caption", text(&TafxForm::Caption, &TafxForm::SetCaption)},
      {"Color",
       {[&c] { return QVariant(static_cast<int32_t>(c.Color())); }, [&c](const QVariant& v) { c.SetColor(Int(v)); }}},
      {"Font",
       {[&c] { return QVariant::fromValue(ToBus(c.Font())); },
        [&c](const QVariant& v) { c.SetFont(FromBus(qdbus_cast<TBusFont>(v.value<QDBusArgument>()), c.Font())); }}},
      {"KeyPreview", boolean(&TafxForm::KeyPreview, &TafxForm::SetKeyPreview)},
      {"PixelsPerInch", integer(&TafxForm::PixelsPerInch, &TafxForm::SetPixelsPerInch)},
      {"PrintScale", integer(&TafxForm::PrintScale, &TafxForm::SetPrintScale)},
      {"Scaled", boolean(&TafxForm::Scaled, &TafxForm::SetScaled)},
      {"Active", boolean(&TafxForm::Active, nullptr)},
      {"DropTarget", boolean(&TafxForm::DropTarget, &TafxForm::SetDropTarget)},
      {"HelpFile", text(&TafxForm::HelpFile, &TafxForm::SetHelpFile)},
      {"DoubleBuffered", boolean(&TafxForm::DoubleBuffered, &TafxForm::SetDoubleBuffered)},
      {"AlignDisabled", boolean(&TafxForm::AlignDisabled, nullptr)},
      {"VisibleDockClientCount", integer(&TafxForm::VisibleDockClientCount, nullptr)},
      {"Enabled", boolean(&TafxForm::Enabled, &TafxForm::SetEnabled)},
      {"Cursor",
       {[&c] { return QVariant::fromValue(static_cast<short>(c.Cursor())); },
        [&c](const QVariant& v) { c.SetCursor(static_cast<int16_t>(v.value<short>())); }}},
      {"HelpType", integer(&TafxForm::HelpType, &TafxForm::SetHelpType)},
      {"HelpKeyword", text(&TafxForm::HelpKeyword, &TafxForm::SetHelpKeyword)},
      {"ReadOnly", boolean(&TafxForm::ReadOnly, &TafxForm::SetReadOnly)},
      {"ComputerName", text(&TafxForm::ComputerName, &TafxForm::SetComputerName)},
      {"TableName", text(&TafxForm::TableName, &TafxForm::SetTableName)},
      {"FieldName", text(&TafxForm::FieldName, &TafxForm::SetFieldName)},
      {"IDName", text(&TafxForm::IDName, &TafxForm::SetIDName)},
      {"IDValue", text(&TafxForm::IDValue, &TafxForm::SetIDValue)},
      {"IsStartTrace", boolean(&TafxForm::IsStartTrace, &TafxForm::SetIsStartTrace)},
      {"AcceptChange", boolean(&TafxForm::AcceptChange, &TafxForm::SetAcceptChange)},
      {"Connected", boolean(&TafxForm::Connected, nullptr)},
      {"ServerName", text(&TafxForm::ServerName, &TafxForm::SetServerName)},
      {"UserName", text(&TafxForm::UserName, &TafxForm::SetUserName)},
      {"isPostil", boolean(&TafxForm::isPostil, nullptr)},
      {"BmpsID", text(&TafxForm::BmpsID, nullptr)},
  };

  using Args = const QList<QVariant>&;
  // Wraps a call that takes no arguments and returns nothing into a method returning an empty
  // result list.
  const auto none = [](std::function<void()> call) -> TMethod {
    return [call = std::move(call)](Args) {
      call();
      return QList<QVariant>{};
    };
  };
  // Argument indexes follow the order of the description's In arguments, whose signature has
  // already been checked; Connect and ConnectToServer return the control's result as is.
  methods_ = {
      {"LoadFromDB", none([&c] { c.LoadFromDB(); })},
      {"UpdateToDB", none([&c] { c.UpdateToDB(); })},
      {"StartTrace", none([&c] { c.StartTrace(); })},
      {"Connect", [&c](Args) { return QList<QVariant>{c.Connect()}; }},
      {"StartPostil", none([&c] { c.StartPostil(); })},
      {"GetAsciiData", [&c](Args) { return QList<QVariant>{Text(c.GetAsciiData())}; }},
      {"PutAsciiData", [&c](Args a) { c.PutAsciiData(Text(a[0])); return QList<QVariant>{}; }},
      {"PutBmp", [&c](Args a) { c.PutBmp(Text(a[0]), Text(a[1])); return QList<QVariant>{}; }},
      {"DVMenuControl", [&c](Args a) { c.DVMenuControl(Text(a[0]), Bool(a[1]), Bool(a[2])); return QList<QVariant>{}; }},
      {"AddTuZhang", [&c](Args a) { c.AddTuZhang(Text(a[0])); return QList<QVariant>{}; }},
      {"ClearPostil", none([&c] { c.ClearPostil(); })},
      {"GetTableContent",
       [&c](Args a) { return QList<QVariant>{Text(c.GetTableContent(Int(a[0]), Int(a[1]), Int(a[2])))}; }},
      {"InsertTableContent",
       [&c](Args a) { c.InsertTableContent(Text(a[0]), Int(a[1]), Int(a[2]), Int(a[3])); return QList<QVariant>{}; }},
      {"SetBorderSize", [&c](Args a) { c.SetBorderSize(Int(a[0]), Int(a[1])); return QList<QVariant>{}; }},
      {"ClearTableCell", [&c](Args a) { c.ClearTableCell(Int(a[0]), Int(a[1]), Int(a[2])); return QList<QVariant>{}; }},
      {"SetTableCellReadOnly",
       [&c](Args a) { c.SetTableCellReadOnly(Int(a[0]), Int(a[1]), Int(a[2])); return QList<QVariant>{}; }},
      {"CanPostil", [&c](Args a) { c.CanPostil(Bool(a[0])); return QList<QVariant>{}; }},
      {"StopTrace", none([&c] { c.StopTrace(); })},
      {"ExportToText", [&c](Args) { return QList<QVariant>{Text(c.ExportToText())}; }},
      {"ConnectToServer", [&c](Args) { return QList<QVariant>{c.ConnectToServer()}; }},
      {"InsertAsciiData", [&c](Args a) { c.InsertAsciiData(Text(a[0])); return QList<QVariant>{}; }},
      {"InsertAsciiDataAtFirst", [&c](Args a) { c.InsertAsciiDataAtFirst(Text(a[0])); return QList<QVariant>{}; }},
      {"StopPostil", none([&c] { c.StopPostil(); })},
  };
}

}  // namespace quillet
