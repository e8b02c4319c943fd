// The monitor against the board itself while keys are typed in the terminal and in the monitor
// window, with each of the three line ends: a board played by the real Orvane_App on a
// pseudo-terminal takes the keys and answers, then reads its own screen back; the monitor, which
// drew the keys as they went and the answers as they came, must show the same cells and cursor.
#include "terminal/TermTestEnv.h"

#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/RealMonitor.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace termtest;

namespace {

constexpr int kColumns = 32, kRows = 24;

// A screen as cells row by row and a cursor, drawn for a failure message: one line per row, '.'
// for an empty cell, '#' for a code that is no plain character.
std::string picture(const QByteArray& cells, int x, int y) {
  std::string out = "cursor " + std::to_string(x) + "," + std::to_string(y) + "\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto code = uchar(cells.at(r * kColumns + c));
      out.push_back(code == 0 ? '.' : code < 32 || code > 126 ? '#' : char(code));
    }
    out.push_back('\n');
  }
  return out;
}

// Line 900 of the board hides its cursor (so the screen takes no more output), then prints a
// mark, the cursor it had and every cell in hexadecimal, and clears the screen last.
const QByteArray kReadBack =
    "900 X=POS(1):Y=POS(2):LOCATE 0,-1:PRINT \"@@\";X;\",\";Y;\",\";"
    ":FOR I=0 TO 767:PRINT HEX$(PEEK(#900+I),2);:NEXT:PRINT:CLS\n";

// The screen the board reported in printed, as picture() draws it; empty while it is incomplete.
std::string reportedScreen(const QByteArray& printed) {
  const qsizetype mark = printed.indexOf("@@");
  if (mark < 0) return {};
  const QList<QByteArray> fields = printed.mid(mark + 2).split(',');
  if (fields.size() < 3 || fields[2].size() < 2 * kColumns * kRows) return {};
  return picture(QByteArray::fromHex(fields[2].left(2 * kColumns * kRows)), fields[0].trimmed().toInt(),
                 fields[1].trimmed().toInt());
}

class TypedOnTheMonitor : public BoardTermTest {
protected:
  void SetUp() override {
    appBoard = true;
    BoardTermTest::SetUp();
    realMonitor = std::make_unique<montest::RealMonitor>();
    window = MonWin::instance();
    // Typed behind the terminal's back, and then cleared away: both screens start empty but for
    // the board's prompt.
    const qsizetype from = app->printed().size();
    app->typeDirect(kReadBack + "CLS\n");
    ASSERT_TRUE(app->waitForPrinted("OK\n", from));
    settle();
  }
  void TearDown() override {
    realMonitor.reset();
    BoardTermTest::TearDown();
  }
  // Waits until the terminal has read all the board printed, and the board has fallen quiet.
  void settle() {
    for (qsizetype seen = -1; seen != app->printed().size();) {
      seen = app->printed().size();
      ASSERT_TRUE(kwtest::waitUntil([&] { return core->receivedTotal() == app->printed().size(); }));
      kwtest::spin(150);
    }
  }
  // The monitor's screen, as picture() draws it.
  std::string monitorScreen() const {
    MonCC* m = window->mcc();
    QByteArray cells;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) cells.append(char(m->vram(c, r)));
    return picture(cells, int(m->mXcp), m->mHidden ? -1 : int(m->mYcp));
  }

  std::unique_ptr<montest::RealMonitor> realMonitor;
  MonWin* window = nullptr;
};

}  // namespace

TEST_F(TypedOnTheMonitor, KeysTypedWithEveryLineEndLandAsOnTheBoard) {
  using Typist = std::function<void(const QByteArray&)>;
  const Typist inTheTerminal = [this](const QByteArray& key) { core->TermKeyDown(key); };
  const Typist inTheMonitor = [this](const QByteArray& key) { window->Event_KeyDown(key); };
  struct Step {
    QByteArray keys;  // "\r" is the Return key
    QByteArray until;  // the answer to wait for; empty: none
  };
  struct Case {
    const char* name;
    const Typist* typist;
    std::vector<Step> steps;
    bool crLf = true;  // also typed with CR LF line ends (where the board's own answer is sure)
  };
  const QByteArray left2("\x1c\x1c");
  const Case cases[] = {
      {"a command", &inTheTerminal, {{"?12\r", "OK\n"}}},
      // With CR LF the LF races the RUN, which empties the key ring as it starts: the board
      // itself keeps it one time and drops it the next.
      {"a program line, then RUN", &inTheTerminal, {{"10 ?5:END\r", ""}, {"RUN\r", "OK\n"}}, false},
      // With CR LF the LF reaches the board before the INPUT's prompt and answers it: a key typed
      // ahead of a program's read, whose drawing is the screen model's own matter.
      {"an INPUT answer", &inTheTerminal, {{"INPUT A:?A*2\r", "?"}, {"21\r", "OK\n"}}, false},
      {"a line edited with the cursor keys", &inTheTerminal, {{"?\"ABC\"" + left2 + "X\r", "OK\n"}}},
      {"a command in the monitor window", &inTheMonitor, {{"?34\r", "OK\n"}}},
  };
  const struct {
    const char* name;
    int row;  // the terminal's line-end choice
  } lineEnds[] = {{"CR", 1}, {"LF", 2}, {"CR LF", 0}};
  for (const auto& lineEnd : lineEnds) {
    core->EOLCodePM_Change(lineEnd.row);
    for (const Case& c : cases) {
      if (lineEnd.row == 0 && !c.crLf) continue;
      SCOPED_TRACE(std::string(lineEnd.name) + ": " + c.name);
      const auto type = [&](const QByteArray& keys) {
        for (const char k : keys) (*c.typist)(QByteArray(1, k));
      };
      for (const Step& step : c.steps) {
        const qsizetype from = app->printed().size();
        type(step.keys);
        if (!step.until.isEmpty()) {
          ASSERT_TRUE(app->waitForPrinted(step.until, from)) << step.keys.toStdString();
        }
        settle();
      }
      // The board reads its screen back; its report is held off the line, so the monitor has
      // drawn only the keys that asked for it.
      app->holdOutput(true);
      const qsizetype from = app->printed().size();
      type("GOTO900\r");
      ASSERT_TRUE(kwtest::waitUntil([&] { return !reportedScreen(app->printed().mid(from)).empty(); }));
      kwtest::spin(100);
      EXPECT_EQ(monitorScreen(), reportedScreen(app->printed().mid(from)));
      app->holdOutput(false);
      ASSERT_TRUE(app->waitForPrinted("OK\n", from));
      // The report ends with the screen cleared on both sides.
      settle();
    }
  }
}
