// ESC on the wire stops the board, whoever sends it: the terminal window on a board played by the
// real Orvane_App, the Wi-Fi add-on switched on, and a board program waiting in INPUT for the
// answer to its call. Judged by the bytes on the wire and the board's own LIST.
#include "terminal/TermTestEnv.h"

#include "controls/TextAreaEx.h"
#include "panels/ComFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "platform/CaptureSinks.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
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

class EscSenderTest : public TermTest, public ::testing::WithParamInterface<SenderCase> {
protected:
  std::unique_ptr<kwtest::VirtualClock> clock;
  std::unique_ptr<kwtest::AppBoard> app;
  QTemporaryDir slotLists;
  QTemporaryDir dir;
  TermWin* w = nullptr;

  void SetUp() override {
    TermTest::SetUp();
    clock = std::make_unique<kwtest::VirtualClock>();
    app = std::make_unique<kwtest::AppBoard>();
    ASSERT_TRUE(app->started());
    listedNames = {app->portName()};
    terminal::installPort();
    TransferInstall::install();
    pref().mROMFolder = slotLists.path();
    pref().mBoardRom = 0;
    pref().mEepromRom = 0;
    w = TermWin::instance();
    w->ConnectPB->click();
    ASSERT_TRUE(w->core().mConnected);
    w->RazIvoziBB->click();
    ASSERT_TRUE(w->core().mMJSim);
  }
  void TearDown() override {
    delete RomWin::existing();
    kw::setRomListSink(nullptr);
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    clock.reset();
    app.reset();
    TermTest::TearDown();
  }
  bool paceUntil(const std::function<bool()>& done, int limitMs = 30000) {
    return termtest::paceUntil(*clock, done, limitMs);
  }
  void paceToTheEnd() { termtest::paceToTheEnd(*clock); }
  void key(int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, 0, 0, 0, text);
    QApplication::sendEvent(w->ResEF, &press);
  }
  // The sender's action, as the user takes it.
  void send() {
    switch (GetParam().sender) {
      case Sender::TypedEscape: key(Qt::Key_Escape, QStringLiteral("\x1b")); return;
      case Sender::KeyPadEsc:
        w->Navi->KeyTypeAc()->mTargetOS = 1;
        w->Navi->KeyTypeAc()->EcsBB()->click();
        return;
      case Sender::PadCommand: w->Navi->CmdFnCC()->CmdBB(5)->click(); return;  // LIST
      case Sender::DroppedProgram: {
        const QString dropped = dir.filePath(QStringLiteral("drop.txt"));
        QFile f(dropped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("40 ?\"DROP\"\n");
        f.close();
        w->ResEF_DropObject({dropped}, {});
        return;
      }
      case Sender::UartButton: w->UARTBB[0]->click(); return;
      case Sender::UserCommand:
        pref().mUserCmd[0] = QStringLiteral("&h1B+&h14+\"LIST\"+&hA");
        w->Navi->CmdFnCC()->CmdBB(15)->click();
        return;
      case Sender::SlotLoad: {
        QFile f(slotLists.filePath(QStringLiteral("OnBoard0.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("3\t10 ?\t\n");
        f.close();
        RomWin::openAndLoad();
        RomWin* slotWin = RomWin::existing();
        ASSERT_TRUE(slotWin);
        for (int r = 0; r < slotWin->rlb()->rowCount(); ++r)
          if (slotWin->rlb()->item(r, 0)->text() == QStringLiteral("3")) slotWin->rlb()->selectRow(r);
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
  paceUntil([] { return false; }, 500);  // the board quiet: the add-on hears it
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
  // The board's next program is heard and answered.
  paceUntil([] { return false; }, 500);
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

}  // namespace
