#pragma once
// Test programs see no print system but one a test starts itself. The
// machine's queues would show in the print dialogs and its default printer
// would choose the paper the editor's page follows, so a machine with
// printers would see other dialogs and other pages than one without. The
// print library is pointed at a socket that cannot exist, where it finds no
// queue and no default; a test that needs a queue starts a print system of
// its own and points the library there for its time. Programs the tests
// start inherit the same.
#include <cstdlib>

namespace quillet::test {

inline void UseNoPrintSystem() {
  ::setenv("CUPS_SERVER", "/dev/null/no-print-system", 1);
  // A default queue named by the user's environment.
  ::unsetenv("PRINTER");
  ::unsetenv("LPDEST");
}

}  // namespace quillet::test
