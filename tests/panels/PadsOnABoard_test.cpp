// The classic pad through the real terminal onto a fake board on a pseudo-terminal: a command
// pressed while another is still being typed waits for it, and every line end reaches the wire
// once as the return sequence.
#include "terminal/TermTestEnv.h"

#include "panels/ComFunkCC.h"
#include "platform/AppGlobals.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QToolButton>

using namespace termtest;

namespace {

using PadsOnABoard = BoardTermTest;

}  // namespace

TEST_F(PadsOnABoard, ACommandPressedDuringAnotherWaitsForIt) {
  ComFunkCC pad;
  pad.mTw = kw::termSendPort();
  pad.findChild<QToolButton*>(QStringLiteral("CmdBB0"))->click();  // NEW
  kwtest::spin(50);
  pad.findChild<QToolButton*>(QStringLiteral("CmdBB1"))->click();  // CLS, while NEW is typed
  // The board, silent after NEW, is asked for its word after CLS's break, and gives it.
  board->answer(hex("18 3A"), "OK\n");
  const QByteArray expected = hex("1B 14 4E 45 57 0A 1B 18 3A 0A 14 43 4C 53 0A");
  EXPECT_TRUE(board->waitForCount(int(expected.size()), 5000));
  kwtest::spin(100);
  EXPECT_EQ(board->takeReceived(), expected);
}

TEST_F(PadsOnABoard, LineEndsGoOutOnceWithCrLf) {
  core->EOLCodePM_Change(0);  // CR LF
  ASSERT_EQ(AppModule::gRTR, QStringLiteral("\r\n"));
  ComFunkCC pad;
  pad.mTw = kw::termSendPort();
  pad.findChild<QToolButton*>(QStringLiteral("CmdBB1"))->click();
  const QByteArray expected = hex("1B 14 43 4C 53 0D 0A");
  EXPECT_TRUE(board->waitForCount(int(expected.size()), 5000));
  kwtest::spin(100);
  EXPECT_EQ(board->takeReceived(), expected);
}
