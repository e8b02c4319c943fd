// The menu port: items by name, routing through focus widget, window and application,
// enabling that follows the bindings, text widgets, copies for context menus and shortcuts.
#include "platform/MenuPort.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kw::menu;

namespace {

QAction* WindowTool() { return item(QStringLiteral("WindowTool")); }

// Waits for the focus, then lets the enabling pass that follows it run.
bool waitUntilFocus(QWidget* w) {
  const bool ok = kwtest::waitUntil([w] { return QApplication::focusWidget() == w; }, 2000);
  QCoreApplication::processEvents();
  return ok;
}

// A small bar: Edit (Cut, Copy, Paste, a separator, Select All, Undo) and Window (Tool), with
// a submenu in Edit.
class MenuPortTest : public ::testing::Test {
protected:
  void SetUp() override {
    clearRegistry();
    edit = std::make_unique<QMenu>(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    add(edit.get(), "EditUndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    add(edit.get(), "EditCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    add(edit.get(), "EditCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    add(edit.get(), "EditPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* sep = edit->addSeparator();
    sep->setObjectName(QStringLiteral("EditSeparator1"));
    add(edit.get(), "EditSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* sub = edit->addMenu(QStringLiteral("More"));
    sub->setObjectName(QStringLiteral("EditMore"));
    add(sub, "EditUppercase", "Uppercase", {});
    window = std::make_unique<QMenu>(QStringLiteral("Window"));
    window->setObjectName(QStringLiteral("WindowMenu"));
    add(window.get(), "WindowTool", "Tool", {});
    registerMenu(edit.get());
    registerMenu(window.get());
  }
  void TearDown() override {
    for (QAction* a : bound) unbindHandler(qApp, a->objectName());
    clearRegistry();
  }

  static QAction* add(QMenu* m, const char* name, const char* caption, const QKeySequence& key) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    return a;
  }

  // A shown, active main window with its own bar and a line edit and a plain widget inside.
  struct Win {
    QMainWindow main;
    QWidget* plain = nullptr;
    QLineEdit* line = nullptr;
    Win() {
      main.setMenuBar(makeMenuBar(&main));
      auto* central = new QWidget(&main);
      auto* layout = new QVBoxLayout(central);
      plain = new QWidget(central);
      plain->setObjectName(QStringLiteral("Plain"));
      plain->setFocusPolicy(Qt::StrongFocus);
      line = new QLineEdit(central);
      layout->addWidget(plain);
      layout->addWidget(line);
      main.setCentralWidget(central);
      main.show();
      QApplication::setActiveWindow(&main);
      main.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }
  };

  std::unique_ptr<QMenu> edit;
  std::unique_ptr<QMenu> window;
  QList<QAction*> bound;
};

TEST_F(MenuPortTest, ItemsAndMenusAreFoundByNameAndAreTheLiveObjects) {
  ASSERT_NE(EditCut(), nullptr);
  EXPECT_EQ(EditCut(), EditCut());
  EXPECT_EQ(EditCut()->text(), QStringLiteral("Cut"));
  EXPECT_EQ(EditMenu(), edit.get());
  EXPECT_EQ(WindowMenu(), window.get());
  EXPECT_NE(EditUppercase(), nullptr);                // below a submenu
  EXPECT_EQ(item(QStringLiteral("EditMenu")), edit->menuAction());
  EXPECT_EQ(EditHistology(), nullptr);                // not in this bar
  EditCut()->setText(QStringLiteral("Cut it"));
  EXPECT_EQ(edit->actions().at(1)->text(), QStringLiteral("Cut it"));

  // Items added after registration join the registry.
  QAction* late = add(window.get(), "WindowLate", "Late", {});
  EXPECT_EQ(item(QStringLiteral("WindowLate")), late);
  window->removeAction(late);
  EXPECT_EQ(item(QStringLiteral("WindowLate")), nullptr);
  delete late;
}

TEST_F(MenuPortTest, CommandGoesToFocusWidgetThenWindowThenApplication) {
  Win w;
  w.plain->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.plain));
  QStringList order;
  bool plainTakes = false;
  bool windowTakes = false;
  bindHandler(w.plain, QStringLiteral("EditUndo"), [&] { order << "plain"; return plainTakes; });
  bindHandler(&w.main, QStringLiteral("EditUndo"), [&] { order << "window"; return windowTakes; });
  bindHandler(qApp, QStringLiteral("EditUndo"), [&] { order << "app"; return true; });
  bound << EditUndo();

  EXPECT_TRUE(dispatch(QStringLiteral("EditUndo")));
  EXPECT_EQ(order, (QStringList{"plain", "window", "app"}));
  order.clear();
  windowTakes = true;
  updateEnabled();
  EditUndo()->trigger();  // the bar's item routes the same way
  EXPECT_EQ(order, (QStringList{"plain", "window"}));
  order.clear();
  plainTakes = true;
  EXPECT_TRUE(dispatch(QStringLiteral("EditUndo")));
  EXPECT_EQ(order, (QStringList{"plain"}));

  // Nobody answers an unbound name.
  EXPECT_FALSE(dispatch(QStringLiteral("WindowTool")));
}

TEST_F(MenuPortTest, EnablingFollowsBindingsConditionsAndFocus) {
  Win w;
  w.plain->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.plain));
  updateEnabled();
  EXPECT_FALSE(EditUndo()->isEnabled());
  EXPECT_FALSE(WindowTool()->isEnabled());

  bool available = false;
  bindHandler(qApp, QStringLiteral("WindowTool"), [] { return true; }, [&] { return available; });
  bound << WindowTool();
  updateEnabled();
  EXPECT_FALSE(WindowTool()->isEnabled()) << "a handler whose condition fails is not bound";
  EXPECT_FALSE(dispatch(QStringLiteral("WindowTool")));
  available = true;
  emit window->aboutToShow();  // opening the menu recomputes
  EXPECT_TRUE(WindowTool()->isEnabled());

  // A control's handler enables the item only while that control has the focus.
  bindHandler(w.plain, QStringLiteral("EditUndo"), [] { return true; });
  updateEnabled();
  EXPECT_TRUE(EditUndo()->isEnabled());
  w.line->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.line));
  EXPECT_FALSE(EditUndo()->isEnabled()) << "focus change recomputes";

  // Enablers run after the automatic pass.
  bindEnabler(&w.main, [] { EditUndo()->setEnabled(true); });
  updateEnabled();
  EXPECT_TRUE(EditUndo()->isEnabled());

  // A binding ends with its owner.
  {
    QObject owner;
    bindHandler(&owner, QStringLiteral("EditUndo"), [] { return true; });
    EXPECT_TRUE(isBound(&owner, QStringLiteral("EditUndo")));
  }
  EXPECT_FALSE(dispatch(QStringLiteral("EditUndo"), w.line));
}

TEST_F(MenuPortTest, TextWidgetsAnswerTheStandardEditCommands) {
  Win w;
  w.line->setText(QStringLiteral("10 PRINT 1"));
  w.line->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.line));
  updateEnabled();
  for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditSelectAll"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(item(QString::fromLatin1(name))->isEnabled());
  }
  EXPECT_FALSE(EditUndo()->isEnabled());

  EXPECT_TRUE(dispatch(QStringLiteral("EditSelectAll")));
  EXPECT_TRUE(dispatch(QStringLiteral("EditCopy")));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10 PRINT 1"));
  EditCut()->trigger();
  EXPECT_TRUE(w.line->text().isEmpty());
  EXPECT_TRUE(dispatch(QStringLiteral("EditPaste")));
  EXPECT_EQ(w.line->text(), QStringLiteral("10 PRINT 1"));

  // A handler of the widget's own comes first.
  int own = 0;
  bindHandler(w.line, QStringLiteral("EditPaste"), [&] { ++own; return true; });
  EXPECT_TRUE(dispatch(QStringLiteral("EditPaste")));
  EXPECT_EQ(own, 1);
  EXPECT_EQ(w.line->text(), QStringLiteral("10 PRINT 1"));

  // Read-only text offers Copy, not Cut or Paste.
  w.line->setReadOnly(true);
  unbindHandler(w.line, QStringLiteral("EditPaste"));
  updateEnabled();
  EXPECT_TRUE(EditCopy()->isEnabled());
  EXPECT_FALSE(EditCut()->isEnabled());
  EXPECT_FALSE(EditPaste()->isEnabled());
}

TEST_F(MenuPortTest, CopiesKeepNameCaptionShortcutAndRouteFromTheirOrigin) {
  Win w;
  w.line->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.line));
  int plainCalls = 0;
  bindHandler(w.plain, QStringLiteral("EditCut"), [&] { ++plainCalls; return true; });

  QMenu context;
  QAction* copy = cloneItem(EditCut(), w.plain, &context);
  context.addAction(copy);
  EXPECT_NE(copy, EditCut());
  EXPECT_EQ(copy->objectName(), QStringLiteral("EditCut"));
  EXPECT_EQ(copy->text(), QStringLiteral("Cut"));
  EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_TRUE(copy->isEnabled()) << "enabled for its origin, not for the focus widget";
  EXPECT_EQ(EditCut()->parent(), edit.get()) << "the bar keeps its item";
  EXPECT_TRUE(edit->actions().contains(EditCut()));

  copy->trigger();
  EXPECT_EQ(plainCalls, 1);
  copy->setText(QStringLiteral("Changed"));
  EXPECT_EQ(EditCut()->text(), QStringLiteral("Cut"));

  std::unique_ptr<QMenu> whole(cloneMenu(EditMenu(), w.plain, nullptr));
  ASSERT_EQ(whole->actions().size(), edit->actions().size());
  EXPECT_TRUE(whole->actions().at(4)->isSeparator());
  EXPECT_EQ(whole->actions().at(4)->objectName(), QStringLiteral("EditSeparator1"));
  ASSERT_NE(whole->actions().at(6)->menu(), nullptr);
  EXPECT_EQ(whole->actions().at(6)->menu()->actions().at(0)->objectName(), QStringLiteral("EditUppercase"));
  for (QAction* a : whole->actions()) EXPECT_FALSE(edit->actions().contains(a));
}

TEST_F(MenuPortTest, TwoWindowBarsShareTheItemsAndShortcutsRouteToTheActiveWindow) {
  Win first;
  Win second;
  QList<QAction*> menusOfFirst = first.main.menuBar()->actions();
  QList<QAction*> menusOfSecond = second.main.menuBar()->actions();
  ASSERT_EQ(menusOfFirst.size(), 2);
  EXPECT_EQ(menusOfFirst, menusOfSecond);
  EXPECT_EQ(menusOfFirst.at(0)->menu(), edit.get());

  int firstCalls = 0;
  int secondCalls = 0;
  bindHandler(&first.main, QStringLiteral("EditUndo"), [&] { ++firstCalls; return true; });
  bindHandler(&second.main, QStringLiteral("EditUndo"), [&] { ++secondCalls; return true; });
  second.plain->setFocus();
  ASSERT_TRUE(waitUntilFocus(second.plain));
  updateEnabled();
  QTest::keyClick(second.plain, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(firstCalls, 0);
}

// A control hidden in its window (a text area another view lies over) takes no command, whether
// the command comes from it or from the focus it may keep: neither its own handlers nor Qt's text
// commands run, and the items are off; its window is still asked.
TEST_F(MenuPortTest, AHiddenControlTakesNoCommand) {
  Win w;
  auto* area = new QPlainTextEdit(w.main.centralWidget());
  w.main.centralWidget()->layout()->addWidget(area);
  area->setPlainText(QStringLiteral("10 print 1"));
  int own = 0;
  for (const char* name : {"EditPaste", "EditUppercase"})
    bindHandler(area, QString::fromLatin1(name), [&own] {
      ++own;
      return true;
    });
  int windowUndo = 0;
  bindHandler(&w.main, QStringLiteral("EditUndo"), [&windowUndo] {
    ++windowUndo;
    return true;
  });
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    area->setVisible(!hidden);
    own = 0;
    for (const char* name : {"EditPaste", "EditUppercase", "EditSelectAll", "EditCut"})
      EXPECT_EQ(hasHandler(QString::fromLatin1(name), area), !hidden) << name;
    updateEnabled(area);
    for (QAction* a : {EditPaste(), EditUppercase(), EditSelectAll()}) EXPECT_EQ(a->isEnabled(), !hidden) << a->text().toStdString();
    EXPECT_EQ(dispatch(QStringLiteral("EditPaste"), area), !hidden);
    EXPECT_EQ(dispatch(QStringLiteral("EditSelectAll"), area), !hidden);
    EXPECT_EQ(dispatch(QStringLiteral("EditCut"), area), !hidden);
    EXPECT_EQ(own, hidden ? 0 : 1);
    EXPECT_EQ(area->toPlainText(), hidden ? QStringLiteral("10 print 1") : QString()) << "selected all, then cut";
    area->setPlainText(QStringLiteral("10 print 1"));
    windowUndo = 0;
    EXPECT_TRUE(dispatch(QStringLiteral("EditUndo"), area));
    EXPECT_EQ(windowUndo, 1) << "the window is asked all the same";
  }
}

// The edit keys take the menu's road from any control, without the control re-routing them:
// a text area's own handler runs instead of Qt's raw copy and paste, Undo goes to whoever serves
// it, and where no one does the widget keeps its own handling.
TEST_F(MenuPortTest, EditKeysReachTheCommandFromAnyControlWithoutItsOwnRouting) {
  Win w;
  auto* area = new QPlainTextEdit(w.main.centralWidget());
  w.main.centralWidget()->layout()->addWidget(area);
  area->setPlainText(QStringLiteral("10 PRINT 1"));
  area->selectAll();
  QStringList ran;
  for (const char* name : {"EditCut", "EditCopy", "EditPaste"})
    bindHandler(area, QString::fromLatin1(name), [&ran, name] {
      ran << QString::fromLatin1(name);
      return true;
    });
  area->setFocus();
  ASSERT_TRUE(waitUntilFocus(area));
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  const struct {
    Qt::Key key;
    const char* command;
  } keys[] = {{Qt::Key_C, "EditCopy"}, {Qt::Key_X, "EditCut"}, {Qt::Key_V, "EditPaste"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.command);
    ran.clear();
    QTest::keyClick(area, k.key, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList{QString::fromLatin1(k.command)}) << "once, by the area's handler";
  }
  EXPECT_EQ(area->toPlainText(), QStringLiteral("10 PRINT 1")) << "Qt's own cut and paste did not run";
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));

  // Undo: the window serves it, so the key goes there; without it the area undoes itself.
  int windowUndo = 0;
  bindHandler(&w.main, QStringLiteral("EditUndo"), [&windowUndo] { ++windowUndo; return true; });
  QTest::keyClicks(area, QStringLiteral("X"));
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(windowUndo, 1);
  EXPECT_EQ(area->toPlainText(), QStringLiteral("X"));
  unbindHandler(&w.main, QStringLiteral("EditUndo"));
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(windowUndo, 1);
  EXPECT_EQ(area->toPlainText(), QStringLiteral("10 PRINT 1")) << "the area's own undo";

  // A plain line edit keeps its usual copy.
  w.line->setText(QStringLiteral("20 END"));
  w.line->selectAll();
  w.line->setFocus();
  ASSERT_TRUE(waitUntilFocus(w.line));
  QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("20 END"));
}

// The enabling follows the focus widget's selection, text and the clipboard by itself: an
// enabler that looks at the selection is right as soon as the selection changes.
TEST_F(MenuPortTest, EnablingFollowsSelectionTextAndClipboardWithoutBeingAsked) {
  Win w;
  auto* area = new QPlainTextEdit(w.main.centralWidget());
  w.main.centralWidget()->layout()->addWidget(area);
  bindHandler(area, QStringLiteral("EditCopy"), [] { return true; });
  bindHandler(area, QStringLiteral("EditPaste"), [] { return true; });
  bindEnabler(area, [area] {
    EditCopy()->setEnabled(area->textCursor().hasSelection());
    EditPaste()->setEnabled(!QApplication::clipboard()->text().isEmpty());
  });
  QApplication::clipboard()->clear();
  area->setFocus();
  ASSERT_TRUE(waitUntilFocus(area));
  EXPECT_FALSE(EditCopy()->isEnabled());
  EXPECT_FALSE(EditPaste()->isEnabled());

  area->setPlainText(QStringLiteral("10 PRINT 1"));
  area->selectAll();
  EXPECT_TRUE(kwtest::waitUntil([] { return EditCopy()->isEnabled(); }, 1000)) << "selection made";
  QTextCursor none = area->textCursor();
  none.clearSelection();
  area->setTextCursor(none);
  EXPECT_TRUE(kwtest::waitUntil([] { return !EditCopy()->isEnabled(); }, 1000)) << "selection gone";
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  EXPECT_TRUE(kwtest::waitUntil([] { return EditPaste()->isEnabled(); }, 1000)) << "clipboard filled";
}

}  // namespace
