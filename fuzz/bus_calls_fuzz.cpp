// Calls from a hostile peer to the control's bus object: arbitrary bytes
// build a method call (interface, member, and arguments of any type,
// structures and variants nested in each other, the font structure among
// them) that reaches the control's object over a real peer connection, so
// it arrives typed as the bus delivers it. The database members and their
// connection are left out: they reach outside the process. Beyond not
// crashing: every call is answered; a call refused for its interface,
// member, property or arguments changes neither the control's properties
// nor its document; a property read has the property's type.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QEventLoop>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/dbus/afx_form_adaptor.h"
#include "app/dbus/bus_calls.h"
#include "app/dbus/bus_font.h"
#include "app/dbus/bus_introspection.h"
#include "app/dbus/bus_names.h"
#include "app/dbus/bus_value.h"
#include "app/dbus/editor_interface.h"
#include "fuzz/widget_application.h"
#include "host/control/afx_form.h"

using namespace quillet;

namespace {

// The input, read a byte at a time; zeros once it is used up.
class TBytes {
 public:
  TBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <class T>
  T Number() {
    T value{};
    auto* bytes = reinterpret_cast<uint8_t*>(&value);
    for (size_t i = 0; i < sizeof value; ++i) bytes[i] = Byte();
    return value;
  }
  std::string Run() {
    const size_t wanted = Byte();
    const size_t length = std::min(wanted, size_ - std::min(at_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const TBusInterface& EditorInterface() {
  static const TBusInterface iface = [] {
    QString error;
    return *ParseBusInterface(EditorIntrospectionXml(), QString(kBusInterfaceName), &error);
  }();
  return iface;
}

// The members that reach the database, whatever their arguments.
bool ReachesOutside(const QString& member) {
  return member == u"LoadFromDB" || member == u"UpdateToDB" || member == u"ConnectToServer";
}

// Names a call is likely to carry: the interface's and the bus's own, then
// raw text.
QString Name(TBytes& in) {
  static const QStringList names = [] {
    QStringList all{QString(kBusInterfaceName), QString(kBusPropertiesInterface), "Get", "Set", "GetAll"};
    for (const TBusMethod& method : EditorInterface().Methods) all << method.Name;
    for (const TBusProperty& property : EditorInterface().Properties) all << property.Name;
    return all;
  }();
  const uint8_t choice = in.Byte();
  if (choice < names.size()) return names[choice];
  const std::string raw = in.Run();
  return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

QVariant Value(TBytes& in, int depth);

// A structure of basic fields, nested structures and variants.
QVariant Structure(TBytes& in, int depth) {
  QDBusArgument argument;
  argument.beginStructure();
  const int fields = 1 + in.Byte() % 9;
  for (int i = 0; i < fields; ++i) {
    switch (in.Byte() % 8) {
      case 0: argument << bool(in.Byte() & 1); break;
      case 1: argument << in.Number<int32_t>(); break;
      case 2: argument << in.Number<double>(); break;
      case 3: argument << Name(in); break;
      case 4: argument << in.Number<uint8_t>(); break;
      case 5: argument << in.Number<int16_t>(); break;
      case 6: argument << QDBusVariant(Value(in, depth + 1)); break;
      default:
        if (depth < 4) argument.appendVariant(Structure(in, depth + 1));
        else argument << in.Number<qlonglong>();
    }
  }
  argument.endStructure();
  return QVariant::fromValue(argument);
}

QVariant Value(TBytes& in, int depth) {
  switch (in.Byte() % 18) {
    case 0: return bool(in.Byte() & 1);
    case 1: return QVariant::fromValue(in.Number<uint8_t>());
    case 2: return QVariant::fromValue(in.Number<int16_t>());
    case 3: return QVariant::fromValue(in.Number<uint16_t>());
    case 4: return in.Number<int32_t>();
    case 5: return in.Number<uint32_t>();
    case 6: return QVariant::fromValue(in.Number<qlonglong>());
    case 7: return QVariant::fromValue(in.Number<qulonglong>());
    case 8: return in.Number<double>();
    case 9: return Name(in);
    case 10: return QVariant::fromValue(QDBusObjectPath(in.Byte() & 1 ? "/afxForm" : "/"));
    case 11: return QVariant::fromValue(QDBusSignature(in.Byte() & 1 ? "(sdiibbbb)" : "s"));
    case 12:
      if (depth < 4) return QVariant::fromValue(QDBusVariant(Value(in, depth + 1)));
      return QString();
    case 13: return Structure(in, depth);
    case 14: {
      TBusFont font;
      font.Name = Name(in);
      font.Size = in.Number<double>();
      font.Height = in.Number<int32_t>();
      font.Charset = in.Number<int32_t>();
      const uint8_t styles = in.Byte();
      font.Bold = styles & 1;
      font.Italic = styles & 2;
      font.Underline = styles & 4;
      font.StrikeOut = styles & 8;
      return QVariant::fromValue(font);
    }
    case 15: {
      QStringList texts;
      for (int i = in.Byte() % 4; i > 0; --i) texts << Name(in);
      return texts;
    }
    case 16: {
      const std::string raw = in.Run();
      return QByteArray(raw.data(), qsizetype(raw.size()));
    }
    default: {
      QVariantMap map;
      if (depth < 4)
        for (int i = in.Byte() % 3; i > 0; --i) map.insert(Name(in), Value(in, depth + 1));
      return map;
    }
  }
}

// The control on one end of a peer connection, the caller on the other.
struct TPeers {
  TPeers() : server(QStringLiteral("unix:tmpdir=/tmp")) {
    std::optional<QDBusConnection> served;
    QObject::connect(&server, &QDBusServer::newConnection,
                     [&served](const QDBusConnection& connection) { served = connection; });
    caller = std::make_unique<QDBusConnection>(QDBusConnection::connectToPeer(server.address(), "caller"));
    while (!served) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    object = std::make_unique<TAfxFormBusObject>(control, *served);
    if (!served->registerVirtualObject(kBusObjectPath, object.get())) std::abort();
  }

  QDBusMessage Call(const QString& interface, const QString& member, const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString(), kBusObjectPath, interface, member);
    call.setArguments(args);
    return caller->call(call, QDBus::BlockWithGui, 20000);
  }

  // The properties as GetAll gives them, and the document.
  std::string State() {
    const QDBusMessage all = Call(kBusPropertiesInterface, "GetAll", {QString(kBusInterfaceName)});
    if (all.type() != QDBusMessage::ReplyMessage) std::abort();
    std::string state = control.GetAsciiData().toStdString();
    for (const QString& line : FormatBusValue(all.arguments().value(0))) state += "\n" + line.toStdString();
    return state;
  }

  QDBusServer server;
  std::unique_ptr<QDBusConnection> caller;
  TafxForm control;
  std::unique_ptr<TAfxFormBusObject> object;
};

bool RefusedBeforeRunning(const QString& errorName) {
  for (const char* name :
       {"org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.UnknownMethod",
        "org.freedesktop.DBus.Error.InvalidArgs", "org.freedesktop.DBus.Error.UnknownProperty",
        "org.freedesktop.DBus.Error.PropertyReadOnly"})
    if (errorName == QLatin1String(name)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartWidgetApplication("bus_calls_fuzz");
  static TPeers* peers = [] {
    RegisterBusTypes();
    return new TPeers;
  }();
  if (data == nullptr) return 0;
  TBytes in(data, size);
  const uint8_t kind = in.Byte();
  const QString interface = kind % 3 == 0 ? QString(kBusInterfaceName)
                            : kind % 3 == 1 ? QString(kBusPropertiesInterface)
                                            : QString();
  const QString member = Name(in);
  if (ReachesOutside(member)) return 0;
  QList<QVariant> args;
  for (int i = in.Byte() % 5; i > 0; --i) args << Value(in, 0);

  const std::string before = peers->State();
  const QDBusMessage reply = peers->Call(interface, member, args);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    // The caller's own library refused to send it: nothing reached the control.
    if (!peers->caller->isConnected()) std::abort();
    if (reply.errorName().startsWith(u"org.freedesktop.DBus.Error.NoReply") ||
        reply.errorName() == u"org.freedesktop.DBus.Error.Timeout")
      std::abort();
    if (RefusedBeforeRunning(reply.errorName()) && peers->State() != before) std::abort();
    return 0;
  }
  if (reply.type() != QDBusMessage::ReplyMessage) std::abort();
  if (interface == QLatin1String(kBusPropertiesInterface) && member == u"Get") {
    const TBusProperty* property = EditorInterface().FindProperty(args.value(1).toString());
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (!property || BusSignatureOf(value) != property->Signature) std::abort();
  }
  return 0;
}
