// The control library's start-up: the fonts configuration and the Chinese
// dates at load, before the host makes its application object, and the rest
// as that object is made (or at once, when the library is loaded into a
// running application). A host links the library and needs nothing more.
#include <QCoreApplication>

#include "host/control/control_startup.h"

namespace {

const bool gPrepared = (quillet::PrepareControlLibrary(), true);

void StartLibrary() { quillet::StartControlLibrary(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartLibrary)
