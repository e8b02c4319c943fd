// "Copy as micro:bit JS..." from a real program editor with the export installed as at start-up:
// the clipboard, the one micro:bit window, Ctrl+W and an empty result.
#include "EditorFixture.h"

#include "app/StartUp.h"
#include "microbit/MicroBitExport.h"
#include "microbit/MicroBitModule.h"
#include "microbit/microbitWin.h"
#include "platform/WinModule.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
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

// The window stands beside the editor it was copied from, whole on its screen: on a wide screen
// clear of the editor, on a laptop's 1000x700 at 125 % as near beside it as fits, never right
// over it. The notes come with the window in front, and it is in front again when they close,
// whatever the desktop brought forward meanwhile.
TEST_F(MicroBitCopy, TheWindowStandsBesideItsEditorAndInFrontOfItAfterTheNotes) {
  const struct {
    const char* name;
    QRect screen;
    bool clear;  // room for both side by side
  } rows[] = {{"a wide screen", QRect(0, 0, 1920, 1080), true}, {"1000x700 at 125 %", QRect(0, 0, 800, 560), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    services->fake.screenList = {row.screen};
    EditWin* w = newEditor(1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    bool shownWithTheNotes = false;
    services->fake.whileMessageShows = [&] {
      microbitWin* shown = microbitWin::existing();
      shownWithTheNotes = shown && shown->isVisible() && shown->JsEF()->toPlainText() == QStringLiteral("basic.showNumber(1)\n");
      QApplication::setActiveWindow(w);  // the box gives the keyboard back to the window it came from
    };
    copy(w, QStringLiteral("10 PRINT 1:END"));
    services->fake.whileMessageShows = nullptr;
    microbitWin* m = microbitWin::existing();
    ASSERT_TRUE(m);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    EXPECT_EQ(services->fake.messages().size(), 1);
    EXPECT_TRUE(shownWithTheNotes) << "the notes are read beside the window's text";
    EXPECT_TRUE(kwtest::waitUntil([m] { return QApplication::activeWindow() == m; })) << "in front after the notes";
    kwtest::spin(50);
    const QRect frame = WinModule::FrameOf(m), editor = WinModule::FrameOf(w);
    EXPECT_TRUE(row.screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_GT(frame.left(), editor.left()) << "not over the editor";
    if (row.clear) {
      EXPECT_FALSE(frame.intersects(editor)) << "beside the editor";
    } else {
      EXPECT_EQ(frame.right(), row.screen.right()) << "as far from the editor's place as fits";
    }
    delete m;
    delete w;
    services->fake.clear();
  }
}

// The same on a virtual display, bare, under a window manager and at 1000x700 and 125 %: the
// picture shows the editor and the micro:bit window beside it.
TEST_F(MicroBitCopy, BesideTheEditorOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("MicroBitCopy.BesideTheEditorPicture"),
                                                  {QStringLiteral("microbit-beside-editor.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(MicroBitCopy, BesideTheEditorPicture) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EditWin* w = newEditor(1);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QApplication::setActiveWindow(w);
  services->fake.whileMessageShows = [&] { QApplication::setActiveWindow(w); };
  copy(w, QStringLiteral("10 PRINT 1:IF BTN() THEN LED 1:PRINT 2"));
  services->fake.whileMessageShows = nullptr;
  microbitWin* m = microbitWin::existing();
  ASSERT_TRUE(m);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
  kwtest::spin(800);
  const QRect frame = WinModule::FrameOf(m), editor = WinModule::FrameOf(w);
  EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GT(frame.left(), editor.left()) << "not over the editor";
  EXPECT_EQ(QApplication::activeWindow(), m);
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  EXPECT_TRUE(shot.save(out + QStringLiteral("/microbit-beside-editor.png")));
}

}  // namespace
