// The monitor mirroring the real terminal on a fake board: what the board prints and what is
// typed in the monitor window, drawn on the screen model.
#include "terminal/TermTestEnv.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "platform/WindowPorts.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QCoreApplication>

using namespace termtest;

namespace {

class MonitorOnABoard : public BoardTermTest {
protected:
  kw::MonitorModePort* recording = nullptr;
  void SetUp() override {
    BoardTermTest::SetUp();
    CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
    recording = kw::monitorModePort();
    monitor::installMonitorLink();  // the real monitor in place of the fixture's recording one
  }
  void TearDown() override {
    delete MonWin::existing();
    monitor::link().flag = false;
    kw::gWindowPorts = {};
    CharModule::gTermMonitorHook = {};
    CharModule::gSetPCGHook = {};
    kw::setMonitorModePort(recording);
    BoardTermTest::TearDown();
  }
  std::string row(MonCC* m, int r) {
    std::string out;
    for (int c = 0; c <= m->mMxx && m->vram(c, r) != 0; ++c) out.push_back(char(m->vram(c, r)));
    return out;
  }
};

}  // namespace

TEST_F(MonitorOnABoard, TheBoardsOutputAndTypedKeysAppearOnTheScreen) {
  MonWin* window = MonWin::instance();
  MonCC* mcc = window->mcc();
  EXPECT_TRUE(port->mTermMonitor());  // the terminal's flag is the monitor's
  board->send("READY\r\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return row(mcc, 0) == "READY"; }));
  EXPECT_EQ(mcc->mYcp, 1);  // CR LF arrives as one line end
  board->setEcho(true);
  window->Event_KeyDown("A");
  ASSERT_TRUE(kwtest::waitUntil([&] { return board->received().contains('A'); }));
  ASSERT_TRUE(kwtest::waitUntil([&] { return row(mcc, 1).find('A') != std::string::npos; }));
  window->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(port->mTermMonitor());
  board->send("MORE\n");
  kwtest::spin(100);  // no monitor: nothing made, nothing drawn
  EXPECT_EQ(MonWin::existing(), nullptr);
}
