// A host program with the afxQuillet control in its window: a document put
// in, tracking started for a reviewer, a table cell read and the document
// exported as text. The QApplication is all the set-up the control needs.
//
//   host-example DOCUMENT.hex [--quit]
//
// It prints the cell, the text, how many menu bars and widgets Qt finds in
// the control by their class (none unless the host is built as Qt needs:
// position-independent), two refusals caught by their class, and whether
// the window's 打印 item is there for the host to trigger; --quit ends it
// once they are printed, without showing the window until it is closed.
#include <afxQuillet/afx_form.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: host-example DOCUMENT.hex [--quit]\n");
    return 2;
  }
  QFile file(args.at(1));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "host-example: cannot read %s\n", qPrintable(args.at(1)));
    return 2;
  }

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("afxQuillet host"));
  window.resize(900, 700);
  // The control's window is a child of the host's; the control object is
  // the host's to free, before the host's window or after it.
  quillet::TafxForm control(&window);
  window.setCentralWidget(control.Widget());

  // With KeyPreview the host sees each character typed into the editor
  // before the editor does; a directly connected handler may change it, or
  // set it to 0 to swallow it.
  control.SetKeyPreview(true);
  QObject::connect(&control, &quillet::TafxForm::OnKeyPress, [](int16_t& key) {
    if (key == '\t') key = ' ';
  });

  try {
    // Texts are QString: Chinese goes in and comes out as itself.
    control.PutAsciiData(QString::fromLatin1(file.readAll()));
    control.SetUserName(QStringLiteral("张三"));
    control.StartTrace();
    std::printf("cell: %s\n", control.GetTableContent(1, 1, 0).toUtf8().constData());
    std::printf("text:\n%s\n", control.ExportToText().toUtf8().constData());
    std::printf("menu bars: %lld, widgets: %lld\n",
                static_cast<long long>(control.Widget()->findChildren<QMenuBar*>().size()),
                static_cast<long long>(control.Widget()->findChildren<QWidget*>().size()));
  } catch (const std::exception& e) {
    // A member that fails raises with its message; a document member
    // changes nothing then.
    std::fprintf(stderr, "host-example: %s\n", e.what());
    return 1;
  }
  // What the control refuses, a host tells apart by the class it catches;
  // the control is unchanged and goes on.
  for (const auto& refused : {std::function<void()>([&] { control.SetBorderSize(20000, 20000); }),
                              std::function<void()>([&] { control.DVMenuControl(QStringLiteral("FilePrnt"), false, false); })}) {
    try {
      refused();
    } catch (const quillet::EAfxFormError& e) {
      std::printf("refused: %s\n", e.what());
    }
  }
  // A host prints as the user does, with the window's item.
  QAction* print = control.Widget()->findChild<QAction*>(QStringLiteral("FilePrint"));
  std::printf("print item: %s\n", print ? qPrintable(print->text()) : "missing");
  std::fflush(stdout);

  window.show();
  if (args.contains(QStringLiteral("--quit"))) QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}
