// The character-data export as the user runs it: the real preferences window on the real
// terminal core, connected to a fake board on a pseudo-terminal. The wait ends in the window,
// one dump runs at a time, and Escape reaches the board while the window waits.
#include "PrefWinFixture.h"

#include "platform/AppGlobals.h"
#include "platform/SequenceRunner.h"
#include "platform/SerialLink.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermTestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

class CharDumpThroughTheTerminal : public PrefWinBehaviour {
protected:
  void SetUp() override {
    PrefWinBehaviour::SetUp();
    AppModule::gRTR = AppModule::gLF = QStringLiteral("\n");
    kw::setPortNameProvider([this] { return QStringList{board.portName()}; });
    core = std::make_unique<TermCore>(views);
    port = std::make_unique<termtest::CorePort>(*core);
    core->EOLCodePM_Open();
    core->MakeSerialPortPopupMenu();
    core->DoConnect();
    ASSERT_TRUE(core->mConnected);
    prefs->mDATAFolder = dir.path();
  }
  void TearDown() override {
    port.reset();
    core.reset();
    kw::setPortNameProvider({});
    PrefWinBehaviour::TearDown();
  }
  // Export pressed and confirmed; the board gets the dump program typed.
  PrefWin* exportStarted() {
    PrefWin* w = open();
    platform.askAnswers.push_back(kw::MsgResult::Alternate);
    w->PCGExportPB()->click();
    typed();
    return w;
  }
  QByteArray typed() {
    clock.runUntilIdle();
    kwtest::spin(50);
    return board.takeReceived();
  }
  static void press(PrefWin* w, Qt::Key key) {
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
  }

  kwtest::FakeBoard board;
  kwtest::VirtualClock clock;
  StringViews views;
  std::unique_ptr<TermCore> core;
  std::unique_ptr<termtest::CorePort> port;
  QTemporaryDir dir;
};

TEST_F(CharDumpThroughTheTerminal, TheWheelStopsInTheWindowWhenTheDataHasArrived) {
  const QString file = dir.filePath(QStringLiteral("CharData.TXT"));
  platform.saveAnswers = {file};
  PrefWin* w = exportStarted();
  ASSERT_TRUE(core->mRecOnly);
  EXPECT_FALSE(w->ProgBar()->isHidden());
  QByteArray values;  // the board's 2,048 values, one per line
  for (int n = 0; n < 2048; ++n) values += QByteArray::number(n % 256) + '\n';
  board.send("RUN\n" + values + "OK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return w->ProgBar()->isHidden(); }, 2500));
  EXPECT_FALSE(core->mRecOnly);
  EXPECT_TRUE(w->PCGExportPB()->isEnabled());
  EXPECT_EQ(platform.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
}

TEST_F(CharDumpThroughTheTerminal, ExportIsOffWhileADumpRuns) {
  PrefWin* w = exportStarted();
  ASSERT_TRUE(core->mRecOnly);
  EXPECT_FALSE(w->PCGExportPB()->isEnabled());
  platform.askAnswers.push_back(kw::MsgResult::Alternate);
  w->PCGExportPB()->click();  // a disabled button does nothing
  EXPECT_EQ(typed(), QByteArray());
  EXPECT_TRUE(core->mRecOnly);
  // A window opened again while the dump still runs shows the wait and no second dump starts.
  cancel(w);
  PrefWin* again = open();
  platform.askAnswers.push_back(kw::MsgResult::Alternate);
  again->PCGExportPB()->click();
  EXPECT_EQ(typed(), QByteArray());
  EXPECT_FALSE(again->ProgBar()->isHidden());
  EXPECT_FALSE(again->PCGExportPB()->isEnabled());
  platform.saveAnswers = {std::nullopt};
  board.send("1\nOK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return again->ProgBar()->isHidden(); }, 2500));
  EXPECT_TRUE(again->PCGExportPB()->isEnabled());
}

TEST_F(CharDumpThroughTheTerminal, EscapeReachesTheBoardWhileTheWindowWaits) {
  PrefWin* w = exportStarted();
  ASSERT_TRUE(core->mRecOnly);
  platform.clear();
  press(w, Qt::Key_Escape);
  EXPECT_TRUE(board.waitForReceived("\x1b", 1000));
  // The dump turned the board's screen off: the cancel turns it on again, once the board has
  // taken the break (the board's break, ESC and DC4, in front of VIDEO1; the board, silent since
  // the dump's commands, asked for its word after it).
  EXPECT_EQ(typed(), QByteArray("\x1b\x1b\x18:\n\x14VIDEO1\n"));
  EXPECT_FALSE(core->mRecOnly);
  EXPECT_TRUE(w->ProgBar()->isHidden());
  EXPECT_TRUE(w->PCGExportPB()->isEnabled());
  EXPECT_EQ(PrefWin::existing(), w);  // the Escape went to the board, not to the window
  EXPECT_TRUE(platform.messages().isEmpty());
  // Not waiting: Escape is the window's Cancel again.
  press(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PrefWin::existing(), nullptr);
  EXPECT_EQ(typed(), QByteArray());  // a closed window's Escape reaches no board
}

}  // namespace
