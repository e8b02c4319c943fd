// The monitor window mirroring the real terminal on a board played by the real Orvane_App,
// judged by the board's own screen read back: the monitor opened or reset while a program runs,
// and keys typed in the monitor while one runs. Every case ends with both screens compared cell
// for cell and cursor for cursor.
#include "AppBoardMonitor.h"
#include "BoardReadBack.h"

#include "monitor/BoardClear.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "monitor/OVCharPanel.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

using namespace termtest;

namespace {

// Stands between the terminal and the monitor and takes a picture of the monitor's screen where
// the board's read-back starts, so both are judged at the same moment.
class ReadBackWatch final : public kw::MonitorModePort {
public:
  ReadBackWatch() { mPrevious = kw::setMonitorModePort(this); }
  ~ReadBackWatch() override { kw::setMonitorModePort(mPrevious); }
  bool mTermMonitor() const override { return monitor::link().mTermMonitor(); }
  void DoESC() override { monitor::link().DoESC(); }
  void DoRUN() override { monitor::link().DoRUN(); }
  void DoINS() override { monitor::link().DoINS(); }
  void DrawString(const QByteArray& bytes) override {
    MonCC* model = monitor::link().mirroringModel();
    if (!model || !mWatching) {
      monitor::link().DrawString(bytes);
      return;
    }
    mPending += bytes;
    const QByteArray start(montest::kReadBackStart.data(), qsizetype(montest::kReadBackStart.size()));
    const qsizetype at = mPending.indexOf(start);
    if (at >= 0) {
      flush(at);
      shot = montest::picture(*model);
      mWatching = false;
      flush(mPending.size());
      return;
    }
    // Bytes that may begin the read-back wait for the rest.
    qsizetype keep = std::min(mPending.size(), start.size() - 1);
    while (keep > 0 && !start.startsWith(mPending.right(keep))) --keep;
    flush(mPending.size() - keep);
  }
  // Typed keys: the output held back goes first.
  void TypeKeys(const QByteArray& keys) override {
    flush(mPending.size());
    monitor::link().TypeKeys(keys);
  }
  void watch() {
    mWatching = true;
    shot.reset();
  }

  std::optional<std::string> shot;

private:
  void flush(qsizetype count) {
    if (count > 0) monitor::link().DrawString(mPending.left(count));
    mPending.remove(0, count);
  }
  kw::MonitorModePort* mPrevious = nullptr;
  bool mWatching = false;
  QByteArray mPending;
};

class MonitorVersusBoard : public montest::AppBoardMonitor {
protected:
  void SetUp() override {
    AppBoardMonitor::SetUp();
    watch = std::make_unique<ReadBackWatch>();
    app->typeDirect(montest::kReadBackLine);
    ASSERT_FALSE(app->command("CLS").isNull());
  }
  void TearDown() override {
    watch.reset();
    AppBoardMonitor::TearDown();
  }

  MonWin* window() { return MonWin::existing(); }
  void closeMonitor() {
    delete MonWin::existing();
    QCoreApplication::processEvents();
  }
  void open() { montest::openMonitorAsTheShellDoes(); }
  // Starts a program behind the monitor's back and waits until it prints what.
  void runBehind(const QByteArray& program, const QByteArray& what) {
    const qsizetype from = app->printed().size();
    app->typeDirect(program + "RUN\n");
    ASSERT_TRUE(app->waitForPrinted(what, from));
  }
  // Keys typed in the monitor window, one press each; a line feed is Return.
  void type(const QByteArray& keys) {
    for (const char c : keys) {
      kw::BoardKey key;
      key.text = QByteArray(1, c == '\n' ? '\r' : c);
      window()->Event_KeyDown(key);
    }
  }
  void typeAndWait(const QByteArray& keys, const QByteArray& until) {
    const qsizetype from = app->printed().size();
    type(keys);
    ASSERT_TRUE(app->waitForPrinted(until, from));
  }
  // The refresh has cleared the board: its clearing keys went after the ESC, and it is quiet.
  void waitCleared() {
    const QByteArray keys = monitor::BoardClear::kClearKeys;
    ASSERT_TRUE(kwtest::waitUntil([&] { return app->wire().contains(keys) && !kw::sequenceRunner().busy(); }));
    kwtest::spin(300);
  }
  // Both screens judged: the read-back typed in the monitor, the monitor's picture taken where
  // the board's starts.
  void expectSameScreens() {
    const qsizetype from = app->printed().size();
    watch->watch();
    type("GOTO900\n");
    montest::BoardCells board;
    ASSERT_TRUE(kwtest::waitUntil([&] {
      const QByteArray printed = app->printed().mid(from);
      const std::string text(printed.constData(), std::size_t(printed.size()));
      const std::size_t at = montest::parseReadBack(text, board);
      return at != std::string::npos && text.find("OK\n", at) != std::string::npos;
    }));
    kwtest::spin(300);  // the rest of the output drawn too
    ASSERT_TRUE(watch->shot.has_value());
    EXPECT_NE(watch->shot->find("GOTO900"), std::string::npos);  // taken where the read-back starts
    EXPECT_EQ(*watch->shot, montest::picture(board));
  }

  std::unique_ptr<ReadBackWatch> watch;
};

}  // namespace

TEST_F(MonitorVersusBoard, OpenedOrResetWhileAProgramRunsBothScreensStartEqual) {
  const QByteArray loop = "10 ?\"RUNNING\":FOR I=1 TO 900:WAIT 1:NEXT\n";
  struct Case {
    const char* name;
    std::function<void()> before;  // what the board does when the monitor acts
    bool reset;                    // Reset in the open monitor, else the monitor opened
    bool newProgram = false;       // the board's program is one of the job's afterwards
  };
  const Case cases[] = {
      {"opened at the prompt", [] {}, false},
      {"opened during a run", [&] { runBehind(loop, "RUNNING\n"); }, false},
      {"opened during an INPUT", [&] { runBehind("10 INPUT A\n", "?"); }, false},
      {"Reset at the prompt", [] {}, true},
      {"Reset during a run", [&] { runBehind(loop, "RUNNING\n"); }, true},
      {"Reset during an INPUT", [&] { runBehind("10 INPUT A\n", "?"); }, true},
      // The dump turns the board's screen off and runs a program of its own: the Reset's stop
      // gives the screen back with a line the board answers, and the screens are cleared after it.
      {"Reset during a character dump",
       [&] {
         core->naviTargetOS = [] { return 1; };
         ASSERT_TRUE(core->ExportCharData());
         ASSERT_TRUE(kwtest::waitUntil([&] { return core->mRecOnly && app->wire().contains("RUN\n"); }));
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reset) open();
    else closeMonitor();
    c.before();
    app->takeWire();
    if (c.reset) window()->mcc()->ResetBB()->click();
    else open();
    waitCleared();
    // The dump's program took the place of the read-back: typed again where both screens see it.
    if (c.newProgram) {
      type(montest::kReadBackLine);
      kwtest::spin(300);
    }
    expectSameScreens();
  }
}

TEST_F(MonitorVersusBoard, KeysTypedInTheMonitorLandAsOnTheBoard) {
  open();
  waitCleared();
  OVCharPanel palette;
  palette.mMw = window();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"keys typed while a program waits run after its prompt",
       [&] {
         type("10 CLS:?\"GO\":FOR I=1 TO 30:WAIT 1:NEXT:END\n");
         typeAndWait("RUN\n", "GO\n");
         typeAndWait("?7\n", "7\nOK\n");
       }},
      {"keys typed during an INKEY loop are taken",
       [&] {
         type("10 CLS:?\"GO\";:FOR I=1 TO 120:K=INKEY():WAIT 1:NEXT:END\n");
         typeAndWait("RUN\n", "GO");
         typeAndWait("  x", "OK\n");
       }},
      {"INS in the bar switches the typing mode",
       [&] {
         for (int round = 0; round < 2; ++round) {
           window()->mcc()->InsBB()->click();
           typeAndWait("?\"12345\"\x1c\x1c\x1cX\n", "OK\n");
         }
       }},
      {"code 17 picked in the palette switches the typing mode",
       [&] {
         for (int round = 0; round < 2; ++round) {
           palette.DoSend(0x11);
           typeAndWait("?\"12345\"\x1c\x1c\x1cX\n", "OK\n");
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    kwtest::spin(200);
    expectSameScreens();
  }
}

// A program typed before the monitor opened reads keys with INKEY: the key it takes is drawn by
// the monitor as typed until the board's next output shows it was taken; then each command's
// text stands above its own output, as on the board.
TEST_F(MonitorVersusBoard, KeysAProgramTypedBeforeTheMonitorOpenedTookLandAsOnTheBoard) {
  closeMonitor();
  ASSERT_FALSE(app->command("20 PRINT \"AGAIN?\"\n30 K=INKEY():IF K=0 GOTO 30\n40 END\nCLS").isNull());
  open();
  waitCleared();
  typeAndWait("GOTO 20\n", "AGAIN?\n");
  typeAndWait("N", "OK\n");
  type("\n");
  typeAndWait("?6\n", "6\nOK\n");
  typeAndWait("?7\n", "7\nOK\n");
  kwtest::spin(200);
  expectSameScreens();
}

// A program typed before the monitor opened that reads no keys: lines typed in the monitor while
// it runs go to the board's line editor after its prompt, each above its own output, and the
// commands typed after them are drawn as the board draws them.
TEST_F(MonitorVersusBoard, LinesTypedWhileAProgramNeverSeenRunsLandAfterItsPrompt) {
  closeMonitor();
  ASSERT_FALSE(app->command("20 FOR I=1 TO 90:WAIT 1:NEXT:PRINT \"DONE\":END\nCLS").isNull());
  open();
  waitCleared();
  struct Case {
    const char* name;
    QByteArray typed, until;
  };
  const Case cases[] = {
      {"LIST", "LIST\n", "CLS\nOK\n"},
      {"two commands", "?5\n?6\n", "6\nOK\n"},
      {"a Return alone and an assignment", "\nA=1\n", "DONE\nOK\nOK\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type("GOTO 20\n");
    kwtest::spin(100);
    typeAndWait(c.typed, c.until);
    for (const QByteArray command : {"?7\n", "CLS\n", "?8\n", "PRINT 123\n"}) typeAndWait(command, "OK\n");
    kwtest::spin(200);
    expectSameScreens();
  }
}
