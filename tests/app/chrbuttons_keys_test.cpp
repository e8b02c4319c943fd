// A click on a character button of the side panel leaves the keyboard where it was: in the real
// terminal on a fake board and in a real editor, what is typed after the click reaches the board
// or the text, and the clicked character comes once.
#include "ShellFixture.h"

#include "app/FileDispatcher.h"
#include "controls/TextAreaEx.h"
#include "editor/EditWin.h"
#include "panels/ChrBtnCC.h"
#include "panels/NaviCC.h"
#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using shelltest::ShellTest;

class CharacterButtonKeys : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    buildMenus();
    readPreferences();
    terminal::installPort();
    kw::setPortNameProvider([this] { return QStringList{board.portName()}; });
    kw::setFileDispatchPort(&FileDispatcher::instance());
  }
  void TearDown() override {
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    kw::setPortNameProvider({});
    ShellTest::TearDown();
  }
  // Shows window in front with the keyboard in area, as a person leaves it before the click.
  static void typeInto(QWidget* window, QWidget* area) {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    area->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(kwtest::waitUntil([area] { return QApplication::focusWidget() == area; }));
  }
  // A click with the mouse, which gives focus as the button's policy says, then keys typed to
  // whatever holds the keyboard.
  static void clickThenType(QToolButton* button, const QString& keys) {
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), keys);
  }
  kwtest::FakeBoard board;
};

TEST_F(CharacterButtonKeys, TypingAfterAClickGoesWhereTheKeyboardWas) {
  struct Case {
    const char* host;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"terminal",
       [this] {
         TermWin* term = TermWin::instance();
         term->ConnectPB->click();
         ASSERT_TRUE(term->core().mConnected);
         typeInto(term, term->ResEF);
         term->Navi->ChrPP()->setCurrentIndex(3);  // 0x80-0x9F above 0xE0-0xFF
         ChrBtnCC* page = term->Navi->ChrBtn80c();
         clickThenType(page->Chr80BB(0), QStringLiteral(" AB"));
         EXPECT_EQ(QApplication::focusWidget(), term->ResEF);
         const QByteArray expected("\x80 AB");
         EXPECT_TRUE(board.waitForCount(int(expected.size())));
         kwtest::spin(100);
         EXPECT_EQ(board.takeReceived().toHex(' '), expected.toHex(' '));
       }},
      {"editor",
       [] {
         auto* editor = qobject_cast<EditWin*>(FileDispatcher::instance().DoFileNew(1));
         ASSERT_NE(editor, nullptr);
         QPlainTextEdit* text = editor->ListEF;
         typeInto(editor, text);
         const QString before = text->toPlainText();
         const int caret = text->textCursor().position();
         editor->Navi()->ChrPP()->setCurrentIndex(1);  // 0x00-0x1F above 0x20-0x3F
         clickThenType(editor->Navi()->ChrBtn00c()->Chr80BB(0x10), QStringLiteral("7 A=1  "));
         EXPECT_EQ(QApplication::focusWidget(), text);
         EXPECT_EQ(text->toPlainText(), QString(before).insert(caret, QStringLiteral("\u01107 A=1  ")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    c.run();
  }
}

}  // namespace
