// Several controls in one host window, built as a host builds them from the
// library alone: each control's commands, their state, their shortcuts and
// the focus given to it are its own; deleting any one leaves the others
// working; the host's own shortcuts act outside the controls; and keys
// typed after the host moves a control reach its document.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <afxQuillet/afx_form.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/shown_window.h"

namespace quillet::test {
namespace {

// The messages Qt prints while the test runs ("Ambiguous shortcut
// overload" for keys no one gets).
class TQtMessages {
 public:
  TQtMessages() {
    Messages().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      Messages().push_back(text.toStdString());
    });
  }
  ~TQtMessages() { qInstallMessageHandler(previous_); }
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

QWidget* EditorArea(TafxForm& control) {
  auto* area = control.Widget()->findChild<QAbstractScrollArea*>(QStringLiteral("DVEditor"));
  EXPECT_NE(area, nullptr);
  return area ? area->viewport() : control.Widget();
}

// A click into the control's document, as the user puts the caret there.
void ClickInto(TafxForm& control) {
  QWidget* page = EditorArea(control);
  QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(page->width() / 2, 12));
  QApplication::processEvents();
}

// Keys go where the focus is, as the platform sends them.
void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the keys";
  QTest::keyClicks(focus, text);
  QApplication::processEvents();
}
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the keys";
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  QApplication::processEvents();
}

std::string Text(TafxForm& control) { return control.ExportToText().toStdString(); }
bool Holds(TafxForm& control, const std::string& text) { return Text(control).find(text) != std::string::npos; }

QAction* Item(TafxForm& control, const char* name) {
  auto* item = control.Widget()->findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(item, nullptr) << name;
  return item;
}

// A host window holding n controls side by side.
struct TSideBySide {
  explicit TSideBySide(int n) {
    auto* layout = new QHBoxLayout(&window);
    for (int i = 0; i < n; ++i) {
      controls.push_back(std::make_unique<TafxForm>(&window));
      layout->addWidget(controls.back()->Widget());
    }
    window.resize(560 * n, 480);
  }
  QWidget window;
  std::vector<std::unique_ptr<TafxForm>> controls;
};

// Each control typed into, the focus passing through all of them, a copy
// in the first and a click in the second; then one is deleted, the rest
// laid out again, clicked and typed into: each document gets its own keys.
TEST(SeveralControls, DeletingAnyOneLeavesTheOthersWorking) {
  for (int n : {2, 3}) {
    for (int gone = 0; gone < n; ++gone) {
      SCOPED_TRACE(testing::Message() << n << " controls, deleting number " << gone);
      TSideBySide host(n);
      ASSERT_TRUE(ShowActive(&host.window));
      for (int i = 0; i < n; ++i) {
        ClickInto(*host.controls[i]);
        Type(QStringLiteral("k%1").arg(i));
      }
      ClickInto(*host.controls[0]);
      Press(Qt::Key_A);
      Press(Qt::Key_C);
      ClickInto(*host.controls[1]);
      host.controls[gone].reset();
      host.window.resize(host.window.width() - 40, host.window.height() - 30);
      QApplication::processEvents();
      for (int i = 0; i < n; ++i) {
        if (i == gone) continue;
        TafxForm& control = *host.controls[i];
        ClickInto(control);
        Type(QStringLiteral("z%1").arg(i));
        EXPECT_TRUE(Holds(control, "k" + std::to_string(i))) << Text(control);
        EXPECT_TRUE(Holds(control, "z" + std::to_string(i))) << Text(control);
      }
    }
  }
}

// A command run in one control, and the state that follows it, stay there.
TEST(SeveralControls, ACommandAndItsStateStayInTheirControl) {
  TSideBySide host(2);
  TafxForm& a = *host.controls[0];
  TafxForm& b = *host.controls[1];
  ASSERT_TRUE(ShowActive(&host.window));
  ClickInto(b);
  Type(QStringLiteral("plain"));
  ClickInto(a);
  Item(a, "FontBold")->trigger();
  Type(QStringLiteral("bold"));
  EXPECT_TRUE(Item(a, "FontBold")->isChecked());
  EXPECT_TRUE(Item(a, "dvActionFontBold1")->isChecked());
  for (const char* name : {"FontBold", "dvActionFontBold1"})
    EXPECT_FALSE(Item(b, name)->isChecked()) << name << " while the other control has the focus";
  ClickInto(b);
  for (const char* name : {"FontBold", "dvActionFontBold1"})
    EXPECT_FALSE(Item(b, name)->isChecked()) << name;
  Type(QStringLiteral("more"));
  EXPECT_FALSE(Item(b, "FontBold")->isChecked());
  EXPECT_FALSE(Holds(b, "bold"));
  EXPECT_FALSE(Holds(a, "more"));
}

// A save of one control waits for its record while the host deletes
// another: the saving control goes on working afterwards.
TEST(SeveralControls, DeletingOneWhileAnotherWaitsToSave) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString store = folder.filePath(QStringLiteral("documents.db"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("several"));
    db.setDatabaseName(store);
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE DOCS (ID INTEGER PRIMARY KEY, BODY TEXT)"));
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO DOCS VALUES (7, NULL)"));
    TSideBySide host(2);
    TafxForm& saving = *host.controls[1];
    saving.SetServerName(store);
    saving.SetTableName(QStringLiteral("DOCS"));
    saving.SetFieldName(QStringLiteral("BODY"));
    saving.SetIDName(QStringLiteral("ID"));
    saving.SetIDValue(QStringLiteral("7"));
    ASSERT_TRUE(ShowActive(&host.window));
    ClickInto(saving);
    Type(QStringLiteral("kept"));
    ClickInto(*host.controls[0]);
    ClickInto(saving);
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    QTimer deleteOther, unlock;
    deleteOther.setSingleShot(true);
    unlock.setSingleShot(true);
    bool deleted = false;
    deleteOther.callOnTimeout([&] {
      host.controls[0].reset();
      deleted = true;
    });
    unlock.callOnTimeout([&] { QSqlQuery(db).exec(QStringLiteral("COMMIT")); });
    deleteOther.start(100);
    unlock.start(400);
    EXPECT_NO_THROW(saving.UpdateToDB());
    EXPECT_TRUE(deleted) << "the save did not wait";
    host.window.resize(host.window.width() - 40, host.window.height());
    ClickInto(saving);
    Type(QStringLiteral("after"));
    EXPECT_TRUE(Holds(saving, "kept")) << Text(saving);
    EXPECT_TRUE(Holds(saving, "after")) << Text(saving);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("several"));
}

// Ctrl+Z, Ctrl+B, Ctrl+A and Ctrl+C act in the control that has the focus,
// and only there.
TEST(SeveralControls, TheShortcutsActInTheFocusedControl) {
  TQtMessages messages;
  TSideBySide host(2);
  TafxForm& a = *host.controls[0];
  TafxForm& b = *host.controls[1];
  ASSERT_TRUE(ShowActive(&host.window));
  ClickInto(a);
  Type(QStringLiteral("alpha"));
  ClickInto(b);
  Type(QStringLiteral("beta"));
  Press(Qt::Key_Z);
  EXPECT_FALSE(Holds(b, "beta")) << "undone: " << Text(b);
  EXPECT_TRUE(Holds(a, "alpha"));
  Type(QStringLiteral("gamma"));
  Press(Qt::Key_A);
  EXPECT_TRUE(Item(b, "EditCopy")->isEnabled()) << "all of it selected";
  EXPECT_FALSE(Item(a, "EditCopy")->isEnabled()) << "nothing selected in the other";
  ClickInto(a);
  Press(Qt::Key_A);
  Press(Qt::Key_C);
  EXPECT_EQ(QApplication::clipboard()->text().trimmed().toStdString(), "alpha");
  Press(Qt::Key_B);
  EXPECT_TRUE(Item(a, "FontBold")->isChecked());
  EXPECT_FALSE(Item(b, "FontBold")->isChecked());
  for (const std::string& message : TQtMessages::Messages())
    EXPECT_EQ(message.find("Ambiguous"), std::string::npos) << message;
}

// A host whose own menu has Undo: Ctrl+Z undoes in the control while the
// focus is in it, and runs the host's Undo elsewhere.
TEST(SeveralControls, AHostsOwnShortcutActsOutsideTheControl) {
  TQtMessages messages;
  QMainWindow window;
  int hostUndos = 0;
  QAction* undo = window.menuBar()->addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QObject::connect(undo, &QAction::triggered, [&] { ++hostUndos; });
  auto* central = new QWidget(&window);
  auto* layout = new QHBoxLayout(central);
  TafxForm control(central);
  auto* button = new QPushButton(QStringLiteral("host"), central);
  layout->addWidget(control.Widget());
  layout->addWidget(button);
  window.setCentralWidget(central);
  window.resize(900, 520);
  ASSERT_TRUE(ShowActive(&window));
  ClickInto(control);
  Type(QStringLiteral("typed"));
  Press(Qt::Key_Z);
  EXPECT_FALSE(Holds(control, "typed")) << Text(control);
  EXPECT_EQ(hostUndos, 0);
  Type(QStringLiteral("again"));
  button->setFocus();
  Press(Qt::Key_Z);
  EXPECT_EQ(hostUndos, 1);
  EXPECT_TRUE(Holds(control, "again")) << Text(control);
  for (const std::string& message : TQtMessages::Messages())
    EXPECT_EQ(message.find("Ambiguous"), std::string::npos) << message;
}

// Wherever the host puts the control, giving its widget the focus gives
// its document the keys.
TEST(SeveralControls, KeysReachTheDocumentAfterTheHostMovesTheControl) {
  struct TMove {
    const char* name;
    // Moves the control within (or out of) host, whose line edit is edit.
    std::function<void(TafxForm&, QMainWindow& host, QLineEdit& edit, std::unique_ptr<QWidget>& other)> move;
  };
  const TMove moves[] = {
      {"to another window",
       [](TafxForm& control, QMainWindow&, QLineEdit&, std::unique_ptr<QWidget>& other) {
         other = std::make_unique<QWidget>();
         (new QHBoxLayout(other.get()))->addWidget(control.Widget());
         other->resize(700, 500);
         ASSERT_TRUE(ShowActive(other.get()));
       }},
      {"into a dock floated and docked again",
       [](TafxForm& control, QMainWindow& host, QLineEdit&, std::unique_ptr<QWidget>&) {
         auto* dock = new QDockWidget(QStringLiteral("dock"), &host);
         dock->setWidget(control.Widget());
         host.addDockWidget(Qt::RightDockWidgetArea, dock);
         QApplication::processEvents();
         dock->setFloating(true);
         ASSERT_TRUE(ShowActive(dock));
         dock->setFloating(false);
         ASSERT_TRUE(ShowActive(&host));
       }},
      {"hidden and shown",
       [](TafxForm& control, QMainWindow&, QLineEdit&, std::unique_ptr<QWidget>&) {
         control.SetVisible(false);
         QApplication::processEvents();
         control.SetVisible(true);
       }},
      {"after the host's line edit",
       [](TafxForm&, QMainWindow&, QLineEdit& edit, std::unique_ptr<QWidget>&) {
         edit.setFocus();
         Type(QStringLiteral("host"));
       }},
  };
  for (const TMove& move : moves) {
    SCOPED_TRACE(move.name);
    std::unique_ptr<QWidget> other;
    QMainWindow host;
    auto* central = new QWidget(&host);
    auto* layout = new QHBoxLayout(central);
    auto* edit = new QLineEdit(central);
    auto control = std::make_unique<TafxForm>(central);
    layout->addWidget(edit);
    layout->addWidget(control->Widget());
    host.setCentralWidget(central);
    host.resize(900, 520);
    ASSERT_TRUE(ShowActive(&host));
    move.move(*control, host, *edit, other);
    control->Widget()->setFocus();
    Type(QStringLiteral("keys"));
    EXPECT_TRUE(Holds(*control, "keys")) << Text(*control);
    EXPECT_FALSE(edit->text().contains(QStringLiteral("keys")));
    control.reset();
  }
}

// Keys typed between switches of a tab widget's pages, each page a
// control, all land in the control shown.
TEST(SeveralControls, NoKeyIsLostWhileSwitchingTabs) {
  QTabWidget tabs;
  TafxForm first(&tabs), second(&tabs);
  tabs.addTab(first.Widget(), QStringLiteral("1"));
  tabs.addTab(second.Widget(), QStringLiteral("2"));
  tabs.resize(800, 520);
  ASSERT_TRUE(ShowActive(&tabs));
  first.Widget()->setFocus();
  std::string typed[2];
  for (int i = 0; i < 20; ++i) {
    const int page = i % 2;
    tabs.setCurrentIndex(page);
    QApplication::processEvents();
    const char key = static_cast<char>('a' + i);
    Type(QString(QChar(key)));
    typed[page] += key;
  }
  EXPECT_TRUE(Holds(first, typed[0])) << Text(first);
  EXPECT_TRUE(Holds(second, typed[1])) << Text(second);
}

}  // namespace
}  // namespace quillet::test
