// The terminal's queued sends on the shared runner, timed on a virtual clock: hidden and typed
// sends with one return sequence per line end, the UART buttons, Send Hex, sends that reach
// nothing, and a closing port that empties the queue.
#include "terminal/TermTestEnv.h"

#include "charset/OVFDModule.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermCore.h"

using namespace termtest;

namespace {

class QueueTest : public BoardTermTest {
protected:
  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
  }
  // Runs the queue to its end and collects what the board got.
  QByteArray wire() {
    clock->runUntilIdle();
    kwtest::spin(50);
    return board->takeReceived();
  }
  // Moves the virtual clock and real time on together, ms in all, so whatever paces on either
  // goes on, then lets the board read what arrived.
  void pace(int ms) {
    for (int done = 0; done < ms; done += 10) {
      clock->advance(10);
      kwtest::spin(10);
    }
    kwtest::spin(30);
  }
  // Paces until the runner has nothing left (at most limitMs).
  void paceToTheEnd(int limitMs = 20000) {
    for (int done = 0; done < limitMs && (kw::sequenceRunner().busy() || clock->pending() > 0 || core->pacedBusy());
         done += 100)
      pace(100);
    pace(300);
  }
};

TEST_F(QueueTest, EachLineEndGoesOutAsOneReturnSequence) {
  struct Case {
    const char* name;
    int eolRow;
    std::function<void(TermCore&)> send;
    QByteArray wire;
  } cases[] = {
      {"typed text, CR+LF", 0, [](TermCore& c) { c.DoSendPlain(QStringLiteral("RUN\n")); }, hex("52 55 4E 0D 0A")},
      {"typed text, CR LF given, CR+LF", 0, [](TermCore& c) { c.DoSendPlain(QStringLiteral("A\r\nB")); }, hex("41 0D 0A 42")},
      {"typed text, LF", 2, [](TermCore& c) { c.DoSendPlain(QStringLiteral("RUN\n")); }, hex("52 55 4E 0A")},
      {"hidden, CR", 1, [](TermCore& c) { c.DoSendHide("CLS\r\n"); }, hex("43 4C 53 0D")},
      {"UART 2, LF", 2, [](TermCore& c) { c.UARTBB_Action(1); }, hex("1B 14") + "UART2" + hex("0A")},
      {"board bytes stay", 2, [](TermCore& c) { c.DoSendPlain(hex("B1 0D")); }, hex("B1 0A")},
      {"kana typed", 2, [](TermCore& c) { c.DoSendPlain(QStringLiteral("ｱ")); }, hex("B1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->EOLCodePM_Change(c.eolRow);
    c.send(*core);
    EXPECT_EQ(wire(), c.wire);
  }
  EXPECT_EQ(services.beeps(), 0);
}

TEST_F(QueueTest, SendHexTypesEachByteTwentyMillisecondsApart) {
  core->HexSndEF_TextChange(QStringLiteral("0f 4E"));
  core->HexSndBB_Action();
  kwtest::spin(30);
  EXPECT_EQ(board->takeReceived(), hex("0F"));
  clock->advance(19);
  kwtest::spin(30);
  EXPECT_TRUE(board->received().isEmpty());
  clock->advance(1);
  kwtest::spin(30);
  EXPECT_EQ(board->takeReceived(), hex("4E"));
  EXPECT_EQ(wire(), QByteArray());

  for (const char* text : {"0X41", "&H41"}) {
    SCOPED_TRACE(text);
    core->HexSndEF_TextChange(QString::fromLatin1(text));
    core->HexSndBB_Action();
    EXPECT_EQ(wire(), hex("41"));
  }
}

TEST_F(QueueTest, TypedEchoShowsTheCharactersAndTheirHex) {
  pref().mEchoBack = true;
  core->DoSendPlain(QStringLiteral("A\n"));
  wire();
  EXPECT_EQ(views.res, QStringLiteral("A\n"));
  EXPECT_EQ(views.hex, QStringLiteral("410A"));
}

TEST_F(QueueTest, SendsThatReachNothingBeepOnceAndEnd) {
  core->DoConnect();
  ASSERT_FALSE(core->mConnected);
  services.clear();
  core->DoSendPlain(QStringLiteral("AB"));
  EXPECT_EQ(wire(), QByteArray());
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_FALSE(kw::sequenceRunner().busy());
}

TEST_F(QueueTest, ClosingThePortEmptiesTheQueue) {
  core->DoSendHide("LIST\n");
  core->DoSendPlain(QStringLiteral("RUN\n"));
  kwtest::spin(30);
  EXPECT_EQ(board->takeReceived(), QByteArray("L"));
  EXPECT_TRUE(kw::sequenceRunner().busy());
  core->DoDisconnect();
  EXPECT_FALSE(kw::sequenceRunner().busy());
  EXPECT_EQ(wire(), QByteArray());
  EXPECT_EQ(services.beeps(), 0);
}

// The echo of a paced send is what the receive view would show for the same bytes read in one
// piece, so copying it gives the program back.
TEST_F(QueueTest, EchoedPacedTextCopiesAsTheProgram) {
  pref().mEchoBack = true;
  const QString text = QStringLiteral("10 A=A+1\n20 ?\"ABCDEFGH") + QChar(0x101) + QStringLiteral("\"\n");
  core->DoSend(text);
  paceToTheEnd();
  const QByteArray sent = board->takeReceived();
  ASSERT_EQ(sent, QByteArray("10 A=A+1\n20 ?\"ABCDEFGH\x01\"\n"));
  const QString echo = views.res;
  EXPECT_EQ(OVFDModule::U8toClip(echo), text);
  core->ClearBB_Action();
  core->SetReceiveData(sent, 0);
  EXPECT_EQ(views.res, echo);
}

}  // namespace
