// The terminal's queued sends on the shared runner, timed on a virtual clock: hidden and typed
// sends with one return sequence per line end, the UART buttons, Send Hex, sends that reach
// nothing, a closing port that empties the queue, and paced program text sharing the one queue
// with every other sender without a line ever being cut.
#include "terminal/TermTestEnv.h"

#include "charset/OVFDModule.h"
#include "panels/ComFunkCC.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermCore.h"

#include <QToolButton>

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

// Program text of n lines, "10 ?"ABCDEFGHIJ"" and on, each longer than one tick's bytes.
QString program(int lines, int first = 10) {
  QString text;
  for (int n = 0; n < lines; ++n)
    text += QString::number(first + 10 * n) + QStringLiteral(" ?\"ABCDEFGHIJ\"\n");
  return text;
}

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
      // The board, silent since RUN, is asked for its word after the break.
      {"UART 2, LF", 2, [](TermCore& c) { c.UARTBB_Action(1); }, hex("1B 18 3A 0A 14") + "UART2" + hex("0A")},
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

TEST_F(QueueTest, ASecondPacedSendWaitsForTheEndOfTheLineInFlight) {
  const QByteArray first = program(20).toLatin1();
  core->DoSend(QString::fromLatin1(first));
  // Two lines whole, the third begun.
  for (int waited = 0; waited < 5000 && (board->received().count('\n') < 2 || board->received().endsWith('\n'));
       waited += 10) {
    clock->advance(10);
    kwtest::spin(10);
  }
  const QByteArray before = board->received();
  ASSERT_EQ(before.count('\n'), 2);
  ASSERT_FALSE(before.endsWith('\n'));
  core->DoSend(QStringLiteral("999 REM SECOND"));
  paceToTheEnd();
  const QByteArray got = board->takeReceived();
  ASSERT_TRUE(got.endsWith("999 REM SECOND\n")) << got.toStdString();
  const QByteArray kept = got.chopped(qsizetype(strlen("999 REM SECOND\n")));
  // Whole lines of the first text: the one in flight finished, the rest replaced.
  EXPECT_TRUE(first.startsWith(kept)) << got.toStdString();
  EXPECT_TRUE(kept.endsWith('\n'));
  EXPECT_TRUE(kept.startsWith(before));
  EXPECT_LT(kept.size(), first.size());
  EXPECT_EQ(services.beeps(), 1);  // lines of the first text were dropped
}

// Text pasted into the terminal reaches the board as the board's characters: quotes of both
// kinds as BASIC's, kana as their codes; what the board has no code for is left out and named.
TEST_F(QueueTest, APasteGoesAsTheBoardsCharactersAndWhatItLacksIsNamed) {
  core->DoSend(QStringLiteral(u"10 PRINT \u201C25\u00B0C \u30A2\u201D:REM \u6F22"));
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages().front().contains(QStringLiteral(u"\u201C\u00B0\u201D (U+00B0), \u201C\u6F22\u201D (U+6F22)")))
      << services.messages().front().toStdString();
  paceToTheEnd();
  EXPECT_EQ(board->takeReceived(), QByteArray("10 PRINT \"25C \xB1\":REM \n"));
}

TEST_F(QueueTest, EverySenderWaitsForThePacedLinesBeforeIt) {
  ComFunkCC pad;
  pad.mTw = kw::termSendPort();
  core->naviTargetOS = [] { return 1; };
  const QByteArray text = program(2).toLatin1();
  core->DoSend(QString::fromLatin1(text));
  pace(250);  // the first tick's nine bytes are out
  ASSERT_EQ(board->received(), text.left(9));
  core->UARTBB_Action(0);
  core->HexSndEF_TextChange(QStringLiteral("41"));
  core->HexSndBB_Action();
  pad.findChild<QToolButton*>(QStringLiteral("CmdBB1"))->click();  // CLS
  core->DoAcquireList(QStringLiteral("5"));
  // Another window's paced tick, straight through the terminal's port.
  port->DoSendHexAsc("XY\n", QStringLiteral("XY\n"), true);
  paceToTheEnd();
  // The board, at its prompt before UART1 and silent after it, is asked for its word after each
  // later break before the next command goes.
  const QByteArray asked = hex("1B 18 3A") + "\n" + hex("14");
  EXPECT_EQ(board->takeReceived(), text + hex("1B 14") + "UART1\n" + "A" + asked + "CLS\n" + asked + "CLS\nLOAD5\n" + "XY\n");
  EXPECT_EQ(services.beeps(), 0);
}

// A key typed during a paced send never lands in front of or inside a program line: a key that
// ends no line waits for the end of the send, Return goes at the line's end, and Escape goes
// there too and ends the send.
TEST_F(QueueTest, KeysTypedDuringAPacedSendNeverJoinAProgramLine) {
  const QByteArray text = program(3).toLatin1();
  const qsizetype lineEnd = text.indexOf('\n') + 1;
  const QByteArray first = text.left(lineEnd);
  struct Key {
    QByteArray text;
    bool alt = false;
    char position = 0;
  };
  struct Case {
    const char* name;
    int typedAtMs;  // 250: inside line 10; 450: between lines 10 and 20
    QList<Key> keys;
    QByteArray wire;
  } cases[] = {
      {"printable key", 250, {{"Z"}}, text + "Z"},
      {"printable key between lines", 450, {{"Z"}}, text + "Z"},
      {"Alt+1", 250, {{"1", true, '1'}}, text + hex("E1")},
      {"Return", 250, {{"\r"}}, first + "\n" + text.mid(lineEnd)},
      {"Return between lines", 450, {{"\r"}}, first + "\n" + text.mid(lineEnd)},
      {"a key, then Return", 250, {{"Z"}, {"\r"}}, text + "Z\n"},
      // The board, silent since the command "Z" went, is asked for its word after the break.
      {"Escape", 250, {{"\x1b"}}, first + hex("1B 18 3A") + "\n"},
      {"Escape between lines", 450, {{"\x1b"}}, first + hex("1B 18 3A") + "\n"},
      {"a key, then Escape", 250, {{"Z"}, {"\x1b"}}, first + "Z" + hex("1B 18 3A") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->DoSend(QString::fromLatin1(text));
    pace(c.typedAtMs);
    ASSERT_EQ(board->received(), text.left(c.typedAtMs == 250 ? 9 : lineEnd));
    for (const Key& k : c.keys) EXPECT_TRUE(core->TermKeyDown(k.text, k.alt, false, k.position));
    paceToTheEnd();
    EXPECT_EQ(board->takeReceived(), c.wire);
    EXPECT_FALSE(core->pacedBusy());
    EXPECT_TRUE(core->mDataX.isEmpty());
  }
  EXPECT_EQ(services.beeps(), 0);
}

// With CR+LF as the line end, Return goes whole at the line end and the lines stay whole.
TEST_F(QueueTest, ReturnDuringASendWithCrLfGoesWholeAtTheLineEnd) {
  core->EOLCodePM_Change(0);
  core->DoSend(program(2));
  pace(250);
  core->TermKeyDown("\r");
  core->TermKeyDown("Z");
  paceToTheEnd();
  QByteArray lines = program(2).toLatin1();
  lines.replace("\n", "\r\n");
  const qsizetype lineEnd = lines.indexOf('\n') + 1;
  EXPECT_EQ(board->takeReceived(), lines.left(lineEnd) + "\r\n" + lines.mid(lineEnd) + "Z");
}

// A code image written byte by byte through steps of its own (the tile board's send) has no
// lines: its 0A bytes are data, so a typed key, Return too, waits for the image's end.
TEST_F(QueueTest, KeysWaitForTheEndOfACodeImageWrittenByCalls) {
  const QByteArray image = hex("01 0A 02 0D 03 FF 00 00");
  kw::SendSequence sequence(kw::termSendPort());
  for (const char b : image) {
    sequence.CallWhile([b] { return kw::termSendPort()->DoSendRaw(QByteArray(1, b), QStringLiteral("x")); });
    sequence.Pause(10);
  }
  kw::sequenceRunner().enqueue(std::move(sequence));
  pace(20);  // 01 0A 02 out
  ASSERT_EQ(board->received(), hex("01 0A 02"));
  core->TermKeyDown("\r");
  core->TermKeyDown("Z");
  paceToTheEnd();
  EXPECT_EQ(board->takeReceived(), image + "\nZ");
}

// The keys wait for the sends queued before them, not for those queued after them.
TEST_F(QueueTest, AWaitingKeyGoesBeforeTheSendsQueuedAfterIt) {
  core->DoSend(QStringLiteral("10 REM ABCDEFGHIJ"));
  pace(250);
  core->DoSendHide("AB");
  core->TermKeyDown("Z");
  core->DoSendHide("CD");
  paceToTheEnd();
  EXPECT_EQ(board->takeReceived(), QByteArray("10 REM ABCDEFGHIJ\nABZCD"));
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

// The board reads every byte of its line as a key, whoever sent it: the monitor is handed each
// write as keys, never as printed text, so it draws a CR as the Return it is to the board. What
// the board printed it is handed once, as printed.
TEST_F(QueueTest, EveryWriteToTheBoardReachesTheMonitorAsTypedKeys) {
  pref().mEchoBack = true;
  monitor.mirrors = true;
  core->EOLCodePM_Change(1);  // CR
  struct Case {
    const char* name;
    std::function<void()> send;
  } const cases[] = {
      {"a key and Return in the terminal",
       [this] {
         core->TermKeyDown("?");
         core->TermKeyDown("\r");
       }},
      {"a key from another window", [this] { port->TermKeyDown(kw::BoardKey{"A"}); }},
      {"a palette code", [this] { port->TermKeyDown(QByteArray("\xA1")); }},
      {"a paced send", [this] { core->DoSend(QStringLiteral("10 ?1\n")); }},
      {"typed text", [this] { core->DoSendPlain(QByteArray("RUN\n")); }},
      {"a hidden command", [this] { core->DoSendHide("CLS\n"); }},
      {"the serial route alone", [this] { core->SendData("AB\n", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monitor.typed.clear();
    monitor.drawn.clear();
    c.send();
    const QByteArray sent = wire();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(monitor.typed.join(), sent);
    EXPECT_TRUE(monitor.drawn.isEmpty());
  }
  // The linked board's output passed on to the local app is no key to the board: the receive
  // path draws it once, as printed.
  monitor.typed.clear();
  core->mAppLink = true;
  const qint64 heard = core->receivedTotal();
  board->send("OK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return core->receivedTotal() == heard + 3; }));
  kwtest::spin(50);
  EXPECT_EQ(monitor.drawn, QList<QByteArray>{"OK\n"});
  EXPECT_TRUE(monitor.typed.isEmpty());
  core->mAppLink = false;
}

}  // namespace
