#pragma once
// The control on the session bus: every property, method and event of its
// interface by name and type, read from the interface description the
// program carries. A member's failure is an error reply with its message;
// while a database load or save turns the event loop, the control refuses
// what it refuses in process (the bus's Busy), and reads run as there; a
// text the bus cannot carry whole is refused. A property that changes, by a
// call or by the user (tracking, annotations, the window), is told with
// PropertiesChanged, so that proxies that cache properties stay true.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

#include "app/dbus/bus_errors.h"
#include "app/dbus/bus_introspection.h"

namespace quillet {

class TafxForm;

class TAfxFormBusObject : public QDBusVirtualObject {
 public:
  // The control outlives this object; its events go out on `bus` from the
  // control's object path.
  TAfxFormBusObject(TafxForm& control, QDBusConnection bus);

  // Registers the object at the control's path and claims the control's
  // name; false, with the reason in *error, when either is refused (the
  // name is taken: by which process).
  bool Publish(QString* error);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  // Why the bus refused the control's name: its error, or who holds it.
  QString NameRefusal() const;
  // The reply to one call of our interface or of its properties.
  QDBusMessage Answer(const QDBusMessage& message);

  struct TProperty {
    std::function<QVariant()> Get;
    std::function<void(const QVariant&)> Set;  // empty: read-only
  };
  using TMethod = std::function<QList<QVariant>(const QList<QVariant>&)>;

  void BindMembers();
  void BindEvents();
  QList<QVariant> Dispatch(const QDBusMessage& message);
  void Emit(const char* name, const QList<QVariant>& args = {});
  // Sends PropertiesChanged with every property whose value differs from
  // the one last told; run after each call and every kPropertyLookMs.
  void TellChangedProperties();
  static constexpr int kPropertyLookMs = 200;

  TafxForm& control_;
  QDBusConnection bus_;
  TBusInterface interface_;
  QMap<QString, TProperty> properties_;
  QMap<QString, TMethod> methods_;
  QMap<QString, QVariant> told_;
  bool telling_ = false;
};

}  // namespace quillet
