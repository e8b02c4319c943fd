// "Copy as micro:bit JS..." from a real program editor with the export installed as at start-up:
// the clipboard, the one micro:bit window, Ctrl+W and an empty result.
#include "EditorFixture.h"

#include "app/StartUp.h"
#include "microbit/MicroBitExport.h"
#include "microbit/MicroBitModule.h"
#include "microbit/microbitWin.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QPlainTextEdit>

namespace {

class MicroBitCopy : public editortest::EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    MicroBitExport::install();
  }
  void TearDown() override {
    delete microbitWin::existing();
    kw::setMicroBitPort(nullptr);
    EditorTest::TearDown();
  }
  // Replaces the editor's program and chooses the command with the focus in its text.
  static void copy(EditWin* w, const QString& program) {
    w->ListEF->selectAll();
    editortest::typeText(w->ListEF, program);
    w->ListEF->setFocus();
    ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopyAsMicroBitJS"), w->ListEF));
  }
};

TEST_F(MicroBitCopy, FromAnEditorToTheClipboardAndTheWindow) {
  EditWin* w = newEditor(1);
  ASSERT_TRUE(w);
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_TRUE(w->EditCopyAsMicroBitJS()->isEnabled());

  copy(w, QStringLiteral("10 LED 1"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("led.plot(0,0)\n"));
  QPointer<microbitWin> first = microbitWin::existing();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->JsEF()->toPlainText(), QStringLiteral("led.plot(0,0)\n"));
  // The window's menu-entry accessors give the live entries of the shared bar.
  EXPECT_EQ(first->FileClose(), kw::menu::item(QStringLiteral("FileClose")));
  EXPECT_NE(first->FileClose(), nullptr);
  EXPECT_EQ(first->EditMenu(), ::EditMenu());
  EXPECT_EQ(first->OptionFontCharctorItem(0), kw::menu::item(QStringLiteral("OptionFontCharctorItem")));
  EXPECT_EQ(first->OptionFontCharctorItem(1), nullptr);
  EXPECT_NE(first->OptOrvaneAppItem(), nullptr);

  // Typed without a final Return: the end of the program closes the IF, and the last name is
  // declared and kept.
  copy(w, QStringLiteral("10 IF A=1 THEN LED 1"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("let A=0\nif(A==1\n) {\nled.plot(0,0)}\n"));
  copy(w, QStringLiteral("10 C=A/B"));
  // -32768/-1 wraps round on the board.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("let A=0\nlet B=0\nlet C=0\nC=Math.idiv(A,B)<<16>>16\n"));

  // A later copy replaces the text in the same window.
  copy(w, QStringLiteral("10 CLS"));
  EXPECT_EQ(microbitWin::existing(), first.data());
  EXPECT_EQ(first->JsEF()->toPlainText(), QStringLiteral("basic.clearScreen()\n"));

  // Close (Ctrl+W) with the micro:bit window in front; the next copy builds a new one.
  QApplication::setActiveWindow(first);
  first->JsEF()->setFocus();
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileClose"), first->JsEF()));
  ASSERT_TRUE(kwtest::waitUntil([&first] { return first.isNull(); }));
  copy(w, QStringLiteral("10 REM"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("basic.clearScreen()\n")) << "an empty result leaves it";
  ASSERT_TRUE(microbitWin::existing());
  EXPECT_TRUE(microbitWin::existing()->JsEF()->toPlainText().isEmpty());
  EXPECT_TRUE(services->fake.messages().isEmpty());
}

// Statements left out are named in a note in front of the window that shows the rest; a refused
// program gets its reason and no window.
TEST_F(MicroBitCopy, WhatIsLeftOutOrRefusedIsTold) {
  EditWin* w = newEditor(1);
  ASSERT_TRUE(w);
  copy(w, QStringLiteral("10 PRINT 1:END:IF A<3 GOTO 20"));
  ASSERT_TRUE(microbitWin::existing());
  EXPECT_TRUE(microbitWin::existing()->isVisible());
  EXPECT_EQ(microbitWin::existing()->JsEF()->toPlainText(), QStringLiteral("let A=0\nbasic.showNumber(1)\nif(A<3\n) {\n}\n"));
  EXPECT_EQ(services->fake.messages(),
            QStringList{MicroBitModule::noteLeftOut(QStringLiteral("10"), QStringLiteral("END")) + u'\n' +
                        MicroBitModule::noteLeftOut(QStringLiteral("10"), QStringLiteral("GOTO"))});

  delete microbitWin::existing();
  copy(w, QStringLiteral("10 FOR I=3 TO 1:PRINT I:NEXT"));
  EXPECT_EQ(services->fake.messages().size(), 2);
  EXPECT_EQ(services->fake.messages().last(), MicroBitModule::refusalForNeverRuns(QStringLiteral("10")));
  EXPECT_FALSE(microbitWin::existing());
}

}  // namespace
