#pragma once
// libdbus stops reading a connection while the messages it has read and not
// yet freed pass a size (63 MiB by default) and reads on when one of them is
// freed. The bus library frees a call's message on the thread that handled
// it, and the restart, made from that thread, cannot reach the reading
// thread's socket notifier: reading never resumes and the program no longer
// hears the bus. A connection that takes calls of up to the bus's message
// limit therefore reads on whatever it holds; one message still cannot pass
// that limit.
#include <QDBusConnection>

namespace quillet {

// False when the bus library's connection or libdbus cannot be reached.
bool ReadBusWithoutPause(const QDBusConnection& bus);

}  // namespace quillet
