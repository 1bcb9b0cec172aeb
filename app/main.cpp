// quillet: the editor's host program. Without arguments it shows the record
// of the embedded default document store (made on the first run); with a
// file it shows that DVF file. --render-to FILE draws the window into a PNG
// file and ends, for checks without a screen. --dbus puts the control on the
// session bus for hosts to drive (app/bus_program.h). The control library's
// start-up (library/library_startup.cpp), built in, sets up fonts, texts and
// registrations as it does for any host.
#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <string>

#include "app/bus_program.h"
#include "app/program_window.h"
#include "app/window_place.h"
#include "platform/ui/common_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QStringList args = QApplication::arguments();
  args.removeFirst();
  if (args == QStringList{"--dbus"}) return quillet::RunBusProgram();
  QString renderTo;
  if (const qsizetype at = args.indexOf("--render-to"); at >= 0) {
    if (at + 1 >= args.size()) {
      std::fprintf(stderr, "quillet: --render-to needs a file name\n");
      return 2;
    }
    renderTo = args.at(at + 1);
    args.remove(at, 2);
  }

  quillet::TProgramWindow window;
  quillet::TMessageQuestion failure;
  const bool opened =
      args.isEmpty() ? window.OpenDefaultStore(failure) : window.OpenFile(args.first().toStdString(), failure);
  if (!opened) {
    const std::string detail = failure.Detail.empty() ? std::string() : "\n" + failure.Detail;
    std::fprintf(stderr, "quillet: %s%s\n", failure.Text.c_str(), detail.c_str());
    if (!renderTo.isEmpty()) return 1;
    quillet::CommonDialogs().MessageBox(failure);
  }
  if (!renderTo.isEmpty()) {
    window.Widget()->show();
    QApplication::processEvents();
    return window.Widget()->grab().save(renderTo, "PNG") ? 0 : 1;
  }
  quillet::RestoreWindowPlace(*window.Widget());
  window.Widget()->show();
  const int code = QApplication::exec();
  quillet::SaveWindowPlace(*window.Widget());
  return code;
}
