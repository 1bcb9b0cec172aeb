/*
 * Checks each incoming call against a parsed interface description before any member runs, and
 * answers the standard Properties interface through a store the serving object supplies. Every
 * refusal is thrown as EBusError carrying a standard bus error name, and text arguments, including
 * a value being set, pass CheckBusText first.
 */
#include "app/dbus/bus_calls.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QVariantMap>

#include "app/dbus/bus_errors.h"
#include "app/dbus/bus_font.h"
#include "app/dbus/bus_text.h"

namespace quillet {
namespace {

// Never returns, so each failed check ends the call at once.
[[noreturn]] void Refuse(const char* name, const QString& text) { throw EBusError(name, text); }

// A text the control could not send back is not taken either: one limit
// holds both ways.
void CheckTextArgument(const QVariant& value) {
  // Only string values are checked; every other type passes untouched.
  if (value.metaType() == QMetaType::fromType<QString>()) CheckBusText(value.toString());
}

}  // namespace

// A structure not yet taken apart reports its own signature; an unregistered type yields an empty
// string, which matches no property's signature.
QString BusSignatureOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) return value.value<QDBusArgument>().currentSignature();
  if (value.metaType() == QMetaType::fromType<TBusFont>()) return QString::fromLatin1(kBusFontSignature);
  const char* signature = QDBusMetaType::typeToSignature(value.metaType());
  return signature ? QString::fromLatin1(signature) : QString();
}

// Checks run in order: interface, method name, signature, then texts; the expected signature is
// the In arguments joined, e.g. (s, i, i, i) gives "siii".
const TBusMethod& CheckBusMethodCall(const QDBusMessage& message, const TBusInterface& iface) {
  // A call without an interface names the member alone.
  if (!message.interface().isEmpty() && message.interface() != iface.Name)
    Refuse("org.freedesktop.DBus.Error.UnknownInterface", "No interface " + message.interface());
  const TBusMethod* method = iface.FindMethod(message.member());
  if (!method) Refuse("org.freedesktop.DBus.Error.UnknownMethod", "No method " + message.member());
  QString expected;
  for (const TBusArg& arg : method->In) expected += arg.Signature;
  if (message.signature() != expected)
    Refuse("org.freedesktop.DBus.Error.InvalidArgs", method->Name + " takes (" + expected + ")");
  for (const QVariant& argument : message.arguments()) CheckTextArgument(argument);
  return *method;
}

QList<QVariant> AnswerBusPropertiesCall(const QDBusMessage& message, const TBusInterface& iface,
                                        const TBusPropertyStore& store) {
  const QList<QVariant> args = message.arguments();
  const QString& member = message.member();
  // The member alone selects the expected signature; any other member of the Properties interface
  // is refused as unknown.
  const QString signature = member == u"GetAll" ? "s" : member == u"Get" ? "ss" : member == u"Set" ? "ssv" : QString();
  if (signature.isEmpty()) Refuse("org.freedesktop.DBus.Error.UnknownMethod", "No method " + member);
  if (message.signature() != signature)
    Refuse("org.freedesktop.DBus.Error.InvalidArgs", member + " takes (" + signature + ")");
  // Unlike a method call, an empty interface name is not accepted here: it must equal the served
  // interface exactly.
  if (args.value(0).toString() != iface.Name)
    Refuse("org.freedesktop.DBus.Error.UnknownInterface", "No interface " + args.value(0).toString());
  if (member == u"GetAll") {
    QVariantMap all;
    // GetAll leaves out properties the description marks unreadable.
    for (const TBusProperty& property : iface.Properties)
      if (property.Readable) all.insert(property.Name, store.Get(property));
    return {all};
  }
  const QString name = args.value(1).toString();
  const TBusProperty* property = iface.FindProperty(name);
  if (!property) Refuse("org.freedesktop.DBus.Error.UnknownProperty", "No property " + name);
  if (member == u"Get") return {QVariant::fromValue(QDBusVariant(store.Get(*property)))};
  if (!property->Writable)
    Refuse("org.freedesktop.DBus.Error.PropertyReadOnly", "The property " + name + " is read-only");
  // The value arrives wrapped in a variant; its inner signature must equal the property's, e.g. an
  // integer sent to the boolean Visible is refused.
  const QVariant value = args.value(2).value<QDBusVariant>().variant();
  if (BusSignatureOf(value) != property->Signature)
    Refuse("org.freedesktop.DBus.Error.InvalidArgs", name + " takes " + property->Signature);
  CheckTextArgument(value);
  store.Set(*property, value);
  return {};
}

}  // namespace quillet
