// The graphics-board monitor's RUN and LRUN restart the board's program as the command pad's RUN
// and LRUN do: the terminal window on a board played by the real Orvane_App, the monitor open
// from the terminal's " PC" button, and the board idle, waiting in INPUT, reading keys in an
// INKEY loop or printing in a loop. Judged by what the board printed after the click, and its
// program afterwards.
#include "terminal/AppBoardWindow.h"

#include "controls/TxBBB.h"
#include "graphicsboard/PanMonWin.h"
#include "graphicsboard/RevIdozFeed.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/RevIdozMonitorLink.h"
#include "platform/RevIdozMonitorPort.h"

#include <ostream>
#include <string>

using namespace termtest;

namespace {

enum class Board { Idle, Input, InkeyLoop, PrintingLoop };
enum class Button { PadRun, MonitorRun, PadLrun, MonitorLrun };

struct Row {
  Board board;
  Button button;
};

const char* boardName(Board b) {
  static const char* const names[] = {"Idle", "Input", "InkeyLoop", "PrintingLoop"};
  return names[int(b)];
}
const char* buttonName(Button b) {
  static const char* const names[] = {"PadRun", "MonitorRun", "PadLrun", "MonitorLrun"};
  return names[int(b)];
}

void PrintTo(const Row& r, std::ostream* out) { *out << boardName(r.board) << " x " << buttonName(r.button); }

// What the board holds (in memory and in slot 3) for each state: every program announces its
// start, and shows whatever reaches it from the keyboard.
QByteArray programFor(Board board) {
  switch (board) {
    case Board::Idle:
    case Board::Input: return "10 ?\"START\"\n20 INPUT A\n30 ?\"GOT\";A\n40 GOTO 20\n";
    case Board::InkeyLoop: return "10 ?\"START\"\n20 K=INKEY():IF K ?\"KEY\";K\n30 GOTO 20\n";
    case Board::PrintingLoop: return "10 ?\"START\"\n20 ?\"LOOP\":WAIT 1\n30 GOTO 20\n";
  }
  return {};
}

class MonitorRunTest : public AppBoardWindowTest, public ::testing::WithParamInterface<Row> {
protected:
  void SetUp() override {
    // The monitor's port is there before the terminal window, which enables " PC" by it.
    revidozmodule::resetForTest();
    revidozmodule::setSheetSources({}, {});
    graphicsboard::installMonitorLink();
    AppBoardWindowTest::SetUp();
    ASSERT_TRUE(w->PanMonBB->isEnabled());
    w->PanMonBB->click();
    monitor = PanMonWin::existing();
    ASSERT_TRUE(monitor);
  }
  void TearDown() override {
    delete PanMonWin::existing();
    graphicsboard::monitorFeed().clear();
    kw::setRevIdozMonitorPort(nullptr);
    revidozmodule::resetForTest();
    AppBoardWindowTest::TearDown();
  }

  void click(Button button) {
    switch (button) {
      case Button::PadRun: padRun(); return;
      case Button::PadLrun: padLrun3(); return;
      case Button::MonitorRun:
        monitor->RunPU->setCurrentIndex(0);
        ASSERT_EQ(monitor->RunBB->text(), QStringLiteral("RUN"));
        monitor->RunBB->click();
        return;
      case Button::MonitorLrun:
        monitor->RunPU->setCurrentIndex(monitor->RunPU->findText(QStringLiteral("3")));
        ASSERT_EQ(monitor->RunBB->text(), QStringLiteral("LRUN3"));
        monitor->RunBB->click();
        return;
    }
  }

  PanMonWin* monitor = nullptr;
};

// The program restarts from its first line once, and nothing typed reaches the program that ran
// before: no INPUT answer, no key read, no error, and no line stored in the board's program.
TEST_P(MonitorRunTest, RestartsTheProgramFromItsFirstLine) {
  const Row row = GetParam();
  const QByteArray program = programFor(row.board);
  qsizetype from = app->printed().size();
  app->typeDirect("NEW\n" + program + "SAVE3\n?\"SET\"\n");
  ASSERT_TRUE(app->waitForPrinted("SET\n", from));
  if (row.board != Board::Idle) {
    from = app->printed().size();
    app->typeDirect("RUN\n");
    ASSERT_TRUE(app->waitForPrinted("START\n", from));
    if (row.board == Board::Input) ASSERT_TRUE(app->waitForPrinted("?", from));
    paceInRealTime([] { return false; }, 100);  // the program runs on
  }
  from = app->printed().size();
  click(row.button);
  const auto restarted = [&] { return app->printed().indexOf("START\n", from) >= 0; };
  ASSERT_TRUE(paceInRealTime(restarted, 5000)) << app->printed().mid(from).right(300).toStdString();
  paceInRealTime([] { return false; }, 300);  // anything that follows the restart comes in
  const QByteArray after = app->printed().mid(from);
  EXPECT_EQ(after.count("START\n"), 1) << after.right(300).toStdString();
  // (The break's report lists the line it stopped in, so a word is looked for at a line's start.)
  EXPECT_FALSE(after.startsWith("GOT") || after.contains("\nGOT")) << after.right(300).toStdString();
  EXPECT_FALSE(after.startsWith("KEY") || after.contains("\nKEY")) << after.right(300).toStdString();
  EXPECT_FALSE(after.contains("error")) << after.right(300).toStdString();
  if (row.board == Board::PrintingLoop) {
    // The restarted program's first line comes before its loop's.
    const qsizetype start = after.indexOf("START\n");
    EXPECT_GT(after.indexOf("LOOP\n", start), start);
  }
  // Stopped on the board's own keyboard: the program is the one it was.
  from = app->printed().size();
  app->typeDirect("\x1b");
  ASSERT_TRUE(app->waitForPrinted("Break", from));
  kwtest::spin(100);
  EXPECT_EQ(app->list(), program);
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
}

std::vector<Row> rows() {
  std::vector<Row> all;
  for (const Board board : {Board::Idle, Board::Input, Board::InkeyLoop, Board::PrintingLoop})
    for (const Button button : {Button::PadRun, Button::MonitorRun, Button::PadLrun, Button::MonitorLrun})
      all.push_back({board, button});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Boards, MonitorRunTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& param) {
                           return std::string(boardName(param.param.board)) + "_" + buttonName(param.param.button);
                         });

}  // namespace
