// The micro:bit window and the export as the editor reaches it: the editor's lists filled by the
// real analysis, the conversion through the installed port, the clipboard and the window.
#include "MicroBitTestUtil.h"

#include "analysis/SyntaxForFind.h"
#include "microbit/MicroBitExport.h"
#include "microbit/microbitWin.h"
#include "platform/AppLinks.h"
#include "platform/MenuPort.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// What the editor's "Copy as micro:bit JS..." does with the installed port: lists from the
// program, conversion, the clipboard for a non-empty result, the window in every case.
struct EditorStandIn {
  QTreeWidget clb, vlb;
  EditorStandIn() {
    clb.setColumnCount(3);
    vlb.setColumnCount(1);
  }
  QString copyAsMicroBit(const QString& program) {
    // The rules have to exist before the analysis, because the tokeniser uses them; repeated calls
    // return at once.
    kwtest::buildRules();
    RegModule::SyntaxForFind(&clb, &vlb, 1, program);
    kw::MicroBitPort* port = kw::microBitPort();
    // A marker instead of an empty string, since an empty result already means that the conversion
    // gave no JavaScript.
    if (!port) return QStringLiteral("<no port>");
    const QString js = port->ConvertMicroBitJS(vlb, clb);
    if (!js.isEmpty()) QGuiApplication::clipboard()->setText(js);
    // Called for an empty result too: that is what empties a window still showing the program
    // before.
    port->ShowMicroBitWin(js, nullptr);
    return js;
  }
};

// The fake platform is declared first, so it is built before the editor and outlives it. The
// destructor body runs before either member goes, so the window is deleted while the fake services
// still exist.
struct Rig {
  kwtest::FakePlatformServices platform;
  EditorStandIn editor;
  Rig() { MicroBitExport::install(); }
  ~Rig() {
    // Deleting null does nothing, so a test that never opened a window ends here as well. Without
    // this, the next test would find the old window through existing().
    delete microbitWin::existing();
    // The port is global; left installed, it would break the test that expects none.
    kw::setMicroBitPort(nullptr);
  }
};

}  // namespace

TEST(microbitWin, CopyShowsTheTextAndCopiesIt) {
  Rig rig;
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  EXPECT_EQ(rig.editor.copyAsMicroBit(QStringLiteral("10 LED 1\n")), QStringLiteral("led.plot(0,0)\n"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("led.plot(0,0)\n"));
  microbitWin* w = microbitWin::existing();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->JsEF()->toPlainText(), QStringLiteral("led.plot(0,0)\n"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("micro:bit"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  // The text area starts at 32 and is 348 high, which leaves 20 of the 400 free below it.
  EXPECT_EQ(w->contentSize(), QSize(500, 400));
  EXPECT_EQ(w->JsEF()->geometry(), QRect(0, 32, 500, 348));
  EXPECT_TRUE(w->JsEF()->tabChangesFocus());
  EXPECT_EQ(w->Label1()->text(), QStringLiteral("Copied this data as micro;bit java script."));
  EXPECT_TRUE(w->Label1()->font().bold());
  EXPECT_TRUE(w->Label1()->font().underline());
  EXPECT_EQ(w->Label1()->geometry(), QRect(11, 3, 284, 20));
  EXPECT_EQ(w->PushButton1()->geometry(), QRect(411, 6, 80, 20));
  EXPECT_EQ(w->PushButton1()->text(), QStringLiteral("micro:bit"));

  // A second copy replaces the text in the same window; an empty result leaves the clipboard.
  w->JsEF()->setPlainText(QStringLiteral("typed"));
  rig.editor.copyAsMicroBit(QStringLiteral("10 CLS\n"));
  EXPECT_EQ(microbitWin::existing(), w);
  EXPECT_EQ(w->JsEF()->toPlainText(), QStringLiteral("basic.clearScreen()\n"));
  // A remark converts to nothing without being refused: the clipboard keeps the CLS result, while
  // the text area is emptied.
  EXPECT_EQ(rig.editor.copyAsMicroBit(QStringLiteral("10 REM\n")), QString());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("basic.clearScreen()\n"));
  EXPECT_TRUE(w->JsEF()->toPlainText().isEmpty());
  EXPECT_EQ(w->Label1()->text(), QStringLiteral("Copied this data as micro;bit java script."));
}

TEST(microbitWin, ARefusedProgramIsToldWhyAndCopiesNothing) {
  Rig rig;
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  EXPECT_EQ(rig.editor.copyAsMicroBit(QStringLiteral("10 FOR I=1 TO 10\n20 LED 1\n")), QString());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_EQ(rig.platform.messages(), QStringList{MicroBitModule::refusalForWithoutNext(QStringLiteral("10"))});
  // With no window open, an empty result from a refusal does not build one.
  EXPECT_EQ(microbitWin::existing(), nullptr);
  // The next program that converts shows as usual, with no message.
  EXPECT_FALSE(rig.editor.copyAsMicroBit(QStringLiteral("10 FOR I=1 TO 10\n20 NEXT\n")).isEmpty());
  // The fake keeps its messages, so a count still at 1 means the second copy added none.
  EXPECT_EQ(rig.platform.messages().size(), 1);
  ASSERT_TRUE(microbitWin::existing());
}

// A refused program leaves no JavaScript of the program before it in the open window.
TEST(microbitWin, ARefusedProgramLeavesNoEarlierJavaScriptShown) {
  Rig rig;
  EXPECT_FALSE(rig.editor.copyAsMicroBit(QStringLiteral("10 LED 1\n")).isEmpty());
  // The guarded pointer turns null if the window is destroyed, so the later check shows that the
  // refusal kept it open.
  QPointer<microbitWin> w = microbitWin::existing();
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.editor.copyAsMicroBit(QStringLiteral("10 FOR I=1 TO 10\n20 LED 1\n")), QString());
  EXPECT_EQ(rig.platform.messages(), QStringList{MicroBitModule::refusalForWithoutNext(QStringLiteral("10"))});
  ASSERT_TRUE(w);
  EXPECT_EQ(w->JsEF()->toPlainText(), QString());
}

TEST(microbitWin, ButtonOpensTheStartPageOnce) {
  Rig rig;
  rig.editor.copyAsMicroBit(QStringLiteral("10 LED 1\n"));
  QTest::mouseClick(microbitWin::existing()->PushButton1(), Qt::LeftButton);
  // Comparing the whole list also rules out a second opening.
  EXPECT_EQ(rig.platform.openedUrls(), QList<QUrl>{QUrl(AppLinks::kMicroBitEditor)});
  EXPECT_EQ(QUrl(AppLinks::kMicroBitEditor).scheme(), QStringLiteral("https"));
}

TEST(microbitWin, OnlyTheTextAreaFollowsTheWindow) {
  Rig rig;
  rig.editor.copyAsMicroBit(QStringLiteral("10 LED 1\n"));
  microbitWin* w = microbitWin::existing();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  // The growth of 200 by 100 takes the content from 500 x 400 to 700 x 500; the text area gets all
  // of it, 348 + 100 = 448 high.
  w->resize(w->width() + 200, w->height() + 100);
  ASSERT_TRUE(kwtest::waitUntil([w] { return w->contentSize() == QSize(700, 500); }));
  EXPECT_EQ(w->JsEF()->geometry(), QRect(0, 32, 700, 448));
  EXPECT_EQ(w->PushButton1()->geometry(), QRect(411, 6, 80, 20));
  EXPECT_EQ(w->Label1()->geometry(), QRect(11, 3, 284, 20));
}

TEST(microbitWin, FileCloseEndsTheWindowAndTheNextCopyBuildsANewOne) {
  Rig rig;
  rig.editor.copyAsMicroBit(QStringLiteral("10 LED 1\n"));
  QPointer<microbitWin> first = microbitWin::existing();
  // A size unlike the initial one, so that 500 x 400 in the second window shows that this one was
  // not carried over.
  first->resize(900, 700);
  QApplication::setActiveWindow(first);
  first->JsEF()->setFocus();
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileClose"), first->JsEF()));
  // Waits until the window object is really gone, not just hidden; otherwise the next copy could
  // find it again.
  EXPECT_TRUE(kwtest::waitUntil([&first] { return first.isNull(); }));
  rig.editor.copyAsMicroBit(QStringLiteral("10 LED 0\n"));
  microbitWin* second = microbitWin::existing();
  ASSERT_TRUE(second);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
  EXPECT_EQ(second->contentSize(), QSize(500, 400));
  EXPECT_EQ(second->JsEF()->toPlainText(), QStringLiteral("led.unplot(0,0)\n"));
}

TEST(microbitWin, WithoutThePortTheEditorHasNothingToCall) {
  // No Rig here, so nothing installs the port, and each earlier Rig has cleared it.
  EditorStandIn editor;
  EXPECT_EQ(kw::microBitPort(), nullptr);
  EXPECT_EQ(editor.copyAsMicroBit(QStringLiteral("10 LED 1\n")), QStringLiteral("<no port>"));
}
