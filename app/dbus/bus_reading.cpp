#include "app/dbus/bus_reading.h"

#include <dlfcn.h>

#include <climits>

namespace quillet {

bool ReadBusWithoutPause(const QDBusConnection& bus) {
  void* connection = bus.internalPointer();
  if (!connection) return false;
  // The libdbus the bus library already loaded: the very library that holds
  // the connection, and no build dependency on its headers.
  void* library = ::dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return false;
  using TSetMaxReceivedSize = void (*)(void* connection, long size);
  const auto setMaxReceivedSize =
      reinterpret_cast<TSetMaxReceivedSize>(::dlsym(library, "dbus_connection_set_max_received_size"));
  if (setMaxReceivedSize) setMaxReceivedSize(connection, LONG_MAX);
  ::dlclose(library);
  return setMaxReceivedSize != nullptr;
}

}  // namespace quillet
