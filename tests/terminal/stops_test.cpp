// ESC on the wire stops the board, whoever sends it, and what is sent after it starts afresh: the
// terminal window on a board played by the real Orvane_App, the Wi-Fi add-on switched on, and a
// board program waiting in INPUT for the answer to its call. Judged by the bytes on the wire, a
// loopback server's requests and the board's own output and LIST.
#include "terminal/AppBoardWindow.h"

#include "controls/TextAreaEx.h"
#include "panels/ComFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "platform/CaptureSinks.h"
#include "platform/SequenceRunner.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "terminal/HeldServer.h"
#include "terminal/RazIvozi.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "transfer/RomWin.h"
#include "transfer/TransferInstall.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

using namespace termtest;

namespace {

// The senders that put ESC on the wire, as the user reaches them.
enum class Sender { TypedEscape, KeyPadEsc, PadCommand, DroppedProgram, UartButton, UserCommand, SlotLoad };

struct SenderCase {
  Sender sender;
  const char* name;
  QByteArray added;  // what the sender itself adds to the board's program
};

void PrintTo(const SenderCase& c, std::ostream* out) { *out << c.name; }

class EscSenderTest : public AppBoardWindowTest, public ::testing::WithParamInterface<SenderCase> {
protected:
  // The sender's action, as the user takes it.
  void send() {
    switch (GetParam().sender) {
      case Sender::TypedEscape: key(Qt::Key_Escape, QStringLiteral("\x1b")); return;
      case Sender::KeyPadEsc:
        w->Navi->KeyTypeAc()->mTargetOS = 1;
        w->Navi->KeyTypeAc()->EcsBB()->click();
        return;
      case Sender::PadCommand: w->Navi->CmdFnCC()->CmdBB(5)->click(); return;  // LIST
      case Sender::DroppedProgram: drop("40 ?\"DROP\"\n"); return;
      case Sender::UartButton: w->UARTBB[0]->click(); return;
      case Sender::UserCommand: userCommand(QStringLiteral("&h1B+&h14+\"LIST\"+&hA")); return;
      case Sender::SlotLoad: {
        RomWin* slotWin = slotWindowOnSlot3();
        ASSERT_TRUE(slotWin);
        slotWin->LoadBB()->click();
        return;
      }
    }
  }
};

// Whatever writes ESC to the board while its program waits for the add-on's answer, the call
// ends with it: its late answer is never typed at the board's prompt (where "15" would delete
// line 15), no new call is made, and the board's program is as it was (the slot the window loads
// holds the same program). The next program's call is answered again.
TEST_P(EscSenderTest, EndsTheAddOnsCall) {
  HeldServer server;
  const QByteArray program = "10 ?\"MJ GET 127.0.0.1:" + QByteArray::number(server.port()) +
                             "/s\"\n15 ?\"LINE15\"\n20 INPUT A\n30 ?\"GOT\";A\n";
  qsizetype from = app->printed().size();
  app->typeDirect("NEW\n" + program + "SAVE3\n?\"SET\"\n");
  ASSERT_TRUE(app->waitForPrinted("SET\n", from));
  app->typeDirect("RUN\n");
  ASSERT_TRUE(paceUntil([&] { return server.requests == 1; }, 5000));
  const qsizetype before = app->wire().size();
  send();
  paceToTheEnd();
  server.answer("15\n");  // the answer, late
  paceUntil([] { return false; }, 300);
  kwtest::spin(200);
  const QByteArray after = app->wire().mid(before);
  EXPECT_TRUE(after.contains('\x1b')) << after.toStdString();
  EXPECT_FALSE(after.contains("15")) << after.toStdString();
  EXPECT_EQ(server.requests, 1);
  EXPECT_FALSE(w->core().MJ().busy());
  EXPECT_EQ(app->list(), program + GetParam().added);
  // The board's next program is heard and answered, typed at once on the board's own keyboard:
  // the board's report of the break ended the stop.
  from = app->printed().size();
  app->typeDirect("RUN\n");
  EXPECT_TRUE(paceUntil([&] { return app->printed().indexOf("GOT", from) >= 0; }, 5000))
      << app->printed().mid(from).toStdString();
  EXPECT_EQ(server.requests, 2);
}

std::string senderName(const ::testing::TestParamInfo<SenderCase>& param) {
  static const char* const names[] = {"TypedEscape", "KeyPadEsc",   "PadCommand", "DroppedProgram",
                                      "UartButton",  "UserCommand", "SlotLoad"};
  return names[int(param.param.sender)];
}

INSTANTIATE_TEST_SUITE_P(Senders, EscSenderTest,
                         ::testing::Values(SenderCase{Sender::TypedEscape, "typed Escape", {}},
                                           SenderCase{Sender::KeyPadEsc, "the key pad's ESC", {}},
                                           SenderCase{Sender::PadCommand, "a command pad's LIST", {}},
                                           SenderCase{Sender::DroppedProgram, "a dropped program",
                                                      "40 ?\"DROP\"\n"},
                                           SenderCase{Sender::UartButton, "a UART button", {}},
                                           SenderCase{Sender::UserCommand, "a user command with &h1B", {}},
                                           SenderCase{Sender::SlotLoad, "the slot window's LOAD", {}}),
                         senderName);

struct StartCase {
  Starter starter;
  const char* name;
  bool printsFirst = false;  // the program prints for 4 s before its call
  bool oldRunning = false;   // an older run of it is still printing when the sender breaks it
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// A board program that calls the add-on at once, a loopback server answering "42", and a sender
// that starts it (startCase).
class StartFixture : public AppBoardWindowTest {
protected:
  StartCase startCase{Starter::PadRun, "the pad's RUN"};
  kwtest::LoopbackHttpServer server;
  QByteArray program;

  void SetUp() override {
    AppBoardWindowTest::SetUp();
    kwtest::HttpResponse answer;
    answer.body = "42\n";
    server.route(QStringLiteral("/y"), answer);
    if (startCase.printsFirst) program = "5 FOR I=1 TO 240:?\"LINE\";I:WAIT 1:NEXT\n";
    program += "10 ?\"MJ GET 127.0.0.1:" + QByteArray::number(server.port()) + "/y\"\n20 INPUT A\n30 ?\"GOT\";A\n";
  }
  // The program in the board (slot 3 too), or in the local app in app mode.
  void enter() {
    if (startCase.starter == Starter::AppModePadRun) {
      pref().mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
      w->AppModeBB->click();
      ASSERT_TRUE(w->core().mAppTerm);
      ASSERT_TRUE(paceUntil([&] { return shown().contains(QStringLiteral("OK")); }, 10000));
      w->core().SendData("NEW\n" + program + "?\"SET\"\n", 0);
      ASSERT_TRUE(paceUntil([&] { return shown().contains(QStringLiteral("SET")); }, 10000));
    } else {
      const qsizetype from = app->printed().size();
      app->typeDirect("NEW\n" + program + "SAVE3\n?\"SET\"\n");
      ASSERT_TRUE(app->waitForPrinted("SET\n", from));
    }
    if (startCase.oldRunning) {
      if (startCase.starter == Starter::AppModePadRun)
        w->core().SendData("RUN\n", 0);
      else
        app->typeDirect("RUN\n");
      ASSERT_TRUE(paceInRealTime([&] { return shown().contains(QStringLiteral("LINE20")); }, 10000));
    }
  }
};

class FreshStartTest : public StartFixture, public ::testing::WithParamInterface<StartCase> {
protected:
  void SetUp() override {
    startCase = GetParam();
    StartFixture::SetUp();
  }
};

// A program started at once after a break (at the senders' own pace) has its call made and
// answered, without a word: the break ended only what the board ran before it, and a board
// that prints for longer than it takes to settle is no board that ignored the stop.
TEST_P(FreshStartTest, TheNewProgramsCallIsAnswered) {
  enter();
  const qsizetype before = app->wire().size();
  start(startCase.starter, program);
  ASSERT_TRUE(paceInRealTime([&] { return shown().contains(QStringLiteral("GOT42")); }, 20000))
      << shown().right(300).toStdString();
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
  if (GetParam().starter != Starter::AppModePadRun) {
    const QByteArray sent = app->wire().mid(before);
    EXPECT_TRUE(sent.startsWith("\x1b\x14")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("42\n")) << sent.toStdString();
  }
}

// An old program printing calls in bursts, the first of them held by a server that never
// answers, is broken by the pad's LRUN of another program while lines it printed before the
// break are still on their way: they reach the terminal after the break went out, and start no
// call; the new program's call is made and answered.
class LateLinesTest : public StartFixture {
protected:
  void SetUp() override {
    startCase = {Starter::PadLrun, "the pad's LRUN"};
    StartFixture::SetUp();
  }
};

TEST_F(LateLinesTest, TheOldProgramsLateLinesStartNothing) {
  HeldServer held;
  const QByteArray old = "10 FOR I=1 TO 30:?\"MJ GET 127.0.0.1:" + QByteArray::number(held.port()) +
                         "/old\":NEXT:WAIT 1:GOTO 10\n";
  app->typeDirect("NEW\n" + program + "SAVE3\nNEW\n" + old + "RUN\n");
  ASSERT_TRUE(paceInRealTime([&] { return held.requests == 1 && w->core().MJ().waiting() > 0; }, 10000));
  // The board's output lags: what it prints from here is kept back until it has taken the break.
  const qsizetype from = app->printed().size();
  app->holdOutput(true);
  kwtest::spin(50);
  const qint64 read = w->core().receivedTotal();
  const qsizetype wire = app->wire().size();
  start(startCase.starter, program);  // the break goes at once; the command waits for the senders' clock
  ASSERT_TRUE(kwtest::waitUntil([&] { return app->printed().indexOf("Break", from) >= 0; }));
  const QByteArray late = app->printed().mid(from);
  ASSERT_TRUE(late.contains("MJ GET")) << late.toStdString();
  app->holdOutput(false);
  ASSERT_TRUE(kwtest::waitUntil([&] { return w->core().receivedTotal() >= read + late.size(); }));
  EXPECT_EQ(app->wire().mid(wire), QByteArray("\x1b"));
  ASSERT_TRUE(paceInRealTime([&] { return shown().contains(QStringLiteral("GOT42")); }, 20000))
      << shown().right(300).toStdString();
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_EQ(held.requests, 1);
  EXPECT_TRUE(kwtest::waitUntil([&] { return held.closed == 1; }));
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(app->wire().mid(wire).startsWith("\x1b\x14LRUN3\n"));
}

// The pad's RUN at its own pace breaks what the board runs and starts a program whose first
// statement calls the add-on, while the board's output lags: all it printed from the break on
// reaches the terminal only after RUN's line end has gone out. The board's report of the break
// tells the old lines from the new program's: those in front of it start no call and get no
// answer; where no report comes (the board was idle, the quiet mode) the new program's call is
// answered all the same. The quiet mode is switched on through the terminal, which so knows that
// no report will come.
struct LateCase {
  const char* name;
  QByteArray old;      // typed to the board to start what the break stops
  bool calls = false;  // it prints calls of the add-on
  bool quiet = false;  // the quiet mode is switched on first
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class LateLinesAfterRunTest : public StartFixture, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateLinesAfterRunTest, OnlyTheNewProgramsCallIsAnswered) {
  kwtest::HttpResponse stale;
  stale.body = "OLD\n";
  server.route(QStringLiteral("/old"), stale);
  const QByteArray oldCall = "?\"MJ GET 127.0.0.1:" + QByteArray::number(server.port()) + "/old\"";
  const auto oldRequests = [&] {
    return std::count_if(server.requests.begin(), server.requests.end(),
                         [](const kwtest::HttpRequest& r) { return r.path() == QStringLiteral("/old"); });
  };
  QByteArray old = GetParam().old;
  old.replace("CALL", oldCall);
  app->typeDirect("NEW\n" + program + "40 END\n100 " + oldCall + ":WAIT 3:GOTO 100\n200 ?\"LINE\":WAIT 3:GOTO 200\n");
  if (GetParam().quiet) {
    // OK ends its command as an error does, dropping the keys behind it: the program is started
    // once the board has taken it.
    w->core().SendData("OK 2\n", 0);
    kwtest::spin(100);
    const qsizetype printed = app->printed().size();
    app->typeDirect(old);
    ASSERT_TRUE(app->waitForPrinted("LINE\n", printed));
  } else {
    app->typeDirect(old);
  }
  if (GetParam().calls) {
    ASSERT_TRUE(paceInRealTime([&] { return oldRequests() >= 3; }, 10000));
  } else {
    kwtest::spin(300);
  }
  // The board's output lags from here: it reaches the terminal once the board has run RUN.
  const qsizetype from = app->printed().size();
  app->holdOutput(true);
  kwtest::spin(200);
  const auto madeBefore = oldRequests();
  const qsizetype wire = app->wire().size();
  start(startCase.starter, program);
  const QByteArray newCall = "MJ GET 127.0.0.1:" + QByteArray::number(server.port()) + "/y\n";
  ASSERT_TRUE(paceInRealTime([&] { return app->printed().indexOf(newCall, from) >= 0; }, 10000));
  ASSERT_TRUE(app->wire().mid(wire).startsWith("\x1b\x14RUN\n")) << app->wire().mid(wire).toStdString();
  const QByteArray late = app->printed().mid(from);
  if (GetParam().calls) {  // calls printed before the break, late
    const qsizetype lateCall = late.indexOf("/old\n");
    ASSERT_TRUE(lateCall >= 0 && lateCall < late.indexOf(newCall)) << late.toStdString();
  }
  app->holdOutput(false);
  ASSERT_TRUE(paceInRealTime([&] { return shown().contains(QStringLiteral("GOT42")); }, 20000))
      << shown().right(300).toStdString();
  kwtest::spin(200);
  EXPECT_EQ(oldRequests(), madeBefore);
  EXPECT_EQ(server.requests.size() - madeBefore, 1);
  EXPECT_FALSE(app->wire().mid(wire).contains("OLD")) << app->wire().mid(wire).toStdString();
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LateLinesAfterRunTest,
    ::testing::Values(LateCase{"ProgramPrintingCalls", "GOTO 100\n", true},
                      LateCase{"DirectCommandPrintingCalls", "FOR I=1 TO 30000:CALL:WAIT 3:NEXT\n", true},
                      LateCase{"IdleBoard", ""}, LateCase{"QuietModeProgramPrinting", "GOTO 200\n", false, true}),
    [](const ::testing::TestParamInfo<LateCase>& param) { return std::string(param.param.name); });

std::string starterName(const ::testing::TestParamInfo<StartCase>& param) {
  static const char* const names[] = {"PadRun",         "PadLrun",        "SlotLrun",     "UserCommand",
                                      "DroppedProgram", "TypedEscapeRun", "AppModePadRun"};
  static_assert(std::size(names) == std::size_t(Starter::AppModePadRun) + 1);
  std::string name = names[int(param.param.starter)];
  if (param.param.printsFirst) name += "PrintingFirst";
  if (param.param.oldRunning) name += "OverARunningOne";
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Starters, FreshStartTest,
    ::testing::Values(StartCase{Starter::PadRun, "the pad's RUN"}, StartCase{Starter::PadLrun, "the pad's LRUN"},
                      StartCase{Starter::SlotLrun, "the slot window's LRUN"},
                      StartCase{Starter::UserCommand, "a user command with a break and RUN"},
                      StartCase{Starter::DroppedProgram, "a dropped program ending in RUN"},
                      StartCase{Starter::AppModePadRun, "app mode, the pad's RUN"},
                      StartCase{Starter::PadRun, "the pad's RUN, the program printing for 4 s first", true},
                      StartCase{Starter::PadRun, "the pad's RUN over a run still printing", true, true},
                      StartCase{Starter::AppModePadRun, "app mode, the pad's RUN over a run still printing", true,
                                true}),
    starterName);

}  // namespace
