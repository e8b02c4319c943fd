// Graphics-board lines received while the monitor is open: queued, run one per tick, lines
// split over reads put together, short lines skipped, and nothing left once the monitor closes.
#include "terminal/TermTestEnv.h"

#include "platform/RevIdozMonitor.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

using namespace termtest;

namespace {

class RecordingCanvas final : public kw::RevIdozMonitor {
public:
  RecordingCanvas() { mPrevious = kw::setRevIdozMonitor(this); }
  ~RecordingCanvas() override { kw::setRevIdozMonitor(mPrevious); }
  bool isOpen() const override { return open; }
  void show() override { ++shown; }
  void Execute(const QByteArray& line) override { executed << line; }
  bool open = true;
  int shown = 0;
  QList<QByteArray> executed;

private:
  kw::RevIdozMonitor* mPrevious = nullptr;
};

class RevIdozTest : public TermTest {
protected:
  StringViews views;
  RecordingCanvas canvas;
  TermCore core{views};
  bool drained(int n) {
    return kwtest::waitUntil([&] { return canvas.executed.size() >= n; }, 1000);
  }
};

TEST_F(RevIdozTest, LinesOfOneReadRunOnePerTick) {
  core.SetReceiveData("PC A\r\nPC B\nPC C\n", 0);
  EXPECT_EQ(canvas.executed, QList<QByteArray>{"PC A"});
  EXPECT_EQ(core.mPCData.size(), 2);
  ASSERT_TRUE(drained(3));
  EXPECT_EQ(canvas.executed, (QList<QByteArray>{"PC A", "PC B", "PC C"}));
  EXPECT_EQ(views.res, QStringLiteral("PC A\nPC B\nPC C\n"));
}

TEST_F(RevIdozTest, WhichLinesAreQueued) {
  struct Case {
    const char* name;
    QList<QByteArray> reads;
    QList<QByteArray> executed;
  } cases[] = {
      {"answers and empty lines are skipped", {"OK\n\nab\nabc\n"}, {"abc"}},
      {"a line split over two reads", {"PC LI", "NE 1\n"}, {"PC LINE 1"}},
      {"binary packet unchanged", {QByteArray("\x80\xFF\x41\n")}, {QByteArray("\x80\xFF\x41")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.executed.clear();
    for (const QByteArray& r : c.reads) core.SetReceiveData(r, 0);
    kwtest::spin(30);
    EXPECT_EQ(canvas.executed, c.executed);
  }
}

TEST_F(RevIdozTest, ClosedMonitorGetsNothingAndItsQueueGoes) {
  canvas.open = false;
  core.SetReceiveData("PC A\n", 0);
  EXPECT_TRUE(canvas.executed.isEmpty());
  EXPECT_TRUE(core.mPCData.isEmpty());

  canvas.open = true;
  core.SetReceiveData("PC A\nPC B\nPC C\n", 0);
  canvas.open = false;  // closed before the next tick
  kwtest::spin(50);
  EXPECT_EQ(canvas.executed, QList<QByteArray>{"PC A"});
  EXPECT_TRUE(core.mPCData.isEmpty());
}

TEST_F(RevIdozTest, AtMostAHundredThousandLinesWait) {
  QByteArray many;
  for (int i = 0; i < TermCore::kPCQueueLimit + 10; ++i) many += "PC X\n";
  core.SetRevIdozData(many);
  EXPECT_EQ(canvas.executed.size(), 1);
  EXPECT_EQ(core.mPCData.size(), TermCore::kPCQueueLimit - 1);
}

TEST_F(RevIdozTest, ButtonShowsTheMonitor) {
  core.PanMonBB_Action();
  EXPECT_EQ(canvas.shown, 1);
}

}  // namespace
