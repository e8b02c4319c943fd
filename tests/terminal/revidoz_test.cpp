// What the terminal hands the graphics-board monitor: the received bytes as they came, only
// while the monitor says it is open, and the " PC" button's showing of it. Cutting and running
// the lines is the monitor's own feed.
#include "terminal/TermTestEnv.h"

#include "platform/RevIdozMonitorPort.h"
#include "terminal/TermCore.h"

using namespace termtest;

namespace {

class RecordingMonitor final : public kw::RevIdozMonitorPort {
public:
  RecordingMonitor() { mPrevious = kw::setRevIdozMonitorPort(this); }
  ~RecordingMonitor() override { kw::setRevIdozMonitorPort(mPrevious); }
  void show() override { ++shown; }
  int Execute(const QByteArray& line) override {
    executed << line;
    return 0;
  }
  void SetRevIdozData(const QByteArray& raw) override { blocks << raw; }
  int shown = 0;
  QList<QByteArray> executed, blocks;

private:
  kw::RevIdozMonitorPort* mPrevious = nullptr;
};

class RevIdozTest : public TermTest {
protected:
  StringViews views;
  RecordingMonitor monitor;
  TermCore core{views};
};

TEST_F(RevIdozTest, ReadsReachAnOpenMonitorRaw) {
  struct Case {
    const char* name;
    QList<QByteArray> reads;
  } const cases[] = {
      {"line ends as they came", {"PC A\r\nPC B\nPC C\r"}},
      {"a line split over two reads", {"PC LI", "NE 1\n"}},
      {"a packet holding line-end bytes", {QByteArray("\x80\x05\x0A\x0D\x41", 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monitor.blocks.clear();
    core.mPanMonitorOn = true;
    for (const QByteArray& r : c.reads) core.SetReceiveData(r, 0);
    EXPECT_EQ(monitor.blocks, c.reads);
    EXPECT_TRUE(monitor.executed.isEmpty()) << "the monitor's feed runs the lines, not the terminal";
  }
}

TEST_F(RevIdozTest, AClosedMonitorGetsNothing) {
  core.SetReceiveData("PC A\n", 0);
  EXPECT_TRUE(monitor.blocks.isEmpty());
  EXPECT_EQ(views.res, QStringLiteral("PC A\n"));
}

TEST_F(RevIdozTest, ButtonShowsTheMonitor) {
  core.PanMonBB_Action();
  EXPECT_EQ(monitor.shown, 1);
}

}  // namespace
