// The send runner: paced steps on the virtual clock, first in first out, mirroring tested when
// reached, failing steps ending only their own sequence.
#include "RecordingPorts.h"

#include "platform/AppGlobals.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace padtest;
using kw::MonitorMode;
using kw::SendSequence;

namespace {

QByteArray b(std::initializer_list<int> codes) {
  QByteArray out;
  for (int c : codes) out.append(static_cast<char>(c));
  return out;
}

QList<kw::TypedChar> chars(const char* text) {
  QList<kw::TypedChar> out;
  for (const char* p = text; *p; ++p) out.append({QByteArray(1, *p), QString(QLatin1Char(*p))});
  return out;
}

}  // namespace

TEST(SequenceRunner, HidePausesTwentyAndTypeTenPerCharacter) {
  PortRig rig;
  kw::sequenceRunner().enqueue(SendSequence(&rig.term).Hide(b({0x1B, 0x14})).Pause(20).Type(chars("AB")));
  // The first byte goes out inside the call that queued it.
  ASSERT_EQ(rig.line.calls.size(), 1);
  EXPECT_TRUE(kw::sequenceRunner().busy());
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.calls, (QList<Call>{at(0, "SendData", b({0x1B})), at(20, "SendData", b({0x14})),
                                         at(60, "DoSendHexAsc", "A", "A"), at(70, "DoSendHexAsc", "B", "B")}));
  EXPECT_FALSE(kw::sequenceRunner().busy());
  EXPECT_EQ(rig.clock.nowMs(), 80);  // the pause after the last character belongs to the sequence
}

TEST(SequenceRunner, SequencesQueuedMeanwhileWaitTheirTurn) {
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  runner.enqueue(SendSequence(&rig.term).Type(chars("NEW\n")));
  rig.clock.advance(15);
  runner.enqueue(SendSequence(&rig.term).Type(chars("CLS")));
  runner.enqueue(SendSequence(&rig.term).Key(b({0x11})));
  EXPECT_EQ(runner.waiting(), 2);
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("NEW\nCLS\x11"));
  EXPECT_EQ(rig.line.only("DoSendHexAsc").value(4).at, 40);  // C right after NEW's last pause
  EXPECT_EQ(rig.line.only("DoSendHex").value(0).at, 70);
}

TEST(SequenceRunner, MirroringIsTestedWhenTheStepIsReached) {
  PortRig rig;
  auto seq = [&] {
    return SendSequence(&rig.term)
        .Key(b({0x1B}))
        .Pause(20)
        .IfMirroring(SendSequence().Mode(MonitorMode::ESC).Pause(20).Mode(MonitorMode::RUN))
        .Key(b({0x14}));
  };
  kw::sequenceRunner().enqueue(seq());
  rig.mirror(true);  // switched on after queuing, before the step
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.calls, (QList<Call>{at(0, "DoSendHex", b({0x1B})), at(20, "DoESC"), at(40, "DoRUN"),
                                         at(40, "DoSendHex", b({0x14}))}));
  rig.line.calls.clear();
  rig.mirror(false);
  kw::sequenceRunner().enqueue(seq());
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.only("DoESC").size(), 0);
}

TEST(SequenceRunner, AThrowingStepEndsOnlyItsSequence) {
  PortRig rig;
  QStringList errors;
  kw::sequenceRunner().setErrorSink([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      errors << QString::fromUtf8(x.what());
    }
  });
  kw::sequenceRunner().enqueue(SendSequence(&rig.term).Key("A").Pause(5).Call([] {
    throw std::runtime_error("step broke");
  }).Key("B"));
  kw::sequenceRunner().enqueue(SendSequence(&rig.term).Key("C"));
  rig.clock.runUntilIdle();
  kw::sequenceRunner().setErrorSink({});
  EXPECT_EQ(errors, QStringList{QStringLiteral("step broke")});
  EXPECT_EQ(rig.line.wire(), QByteArray("AC"));
}

TEST(SequenceRunner, UnsetPortsMakeStepsDoNothing) {
  kwtest::VirtualClock clock;
  Timeline line{&clock, {}};
  FakeTerm notInstalled(line);
  kw::TermSendPort* installed = kw::setTermSendPort(nullptr);  // the fake no longer installed
  kw::sequenceRunner().enqueue(SendSequence(&notInstalled).Hide("AB").Type(chars("C")).Key("D").Mode(MonitorMode::ESC));
  kw::sequenceRunner().enqueue(SendSequence(nullptr).Key("E"));
  clock.runUntilIdle();
  kw::setTermSendPort(installed);
  EXPECT_TRUE(line.calls.isEmpty());
  EXPECT_FALSE(kw::sequenceRunner().busy());
}

TEST(SequenceRunner, UnsentHandlerRunsOnceAndEndsTheSequence) {
  PortRig rig;
  rig.term.taken = false;
  int unsent = 0;
  kw::sequenceRunner().enqueue(SendSequence(&rig.term).Hide("ABC").OnUnsent([&] { ++unsent; }));
  kw::sequenceRunner().enqueue(SendSequence(&rig.term).Hide("DE"));  // no handler: goes on
  rig.clock.runUntilIdle();
  EXPECT_EQ(unsent, 1);
  EXPECT_EQ(rig.line.wire(), QByteArray("ADE"));
}

TEST(SequenceRunner, EveryLineEndGoesOverAsTheReturnSequenceInOneCall) {
  struct Case {
    const char* name;
    QString rtr;
    QByteArray in;
    QList<QByteArray> calls;
  };
  const Case cases[] = {
      {"CR LF to CR LF", "\r\n", "A\r\nB", {"A", "\r\n", "B"}},
      {"CR to CR LF", "\r\n", "A\rB", {"A", "\r\n", "B"}},
      {"LF to CR LF", "\r\n", "A\n", {"A", "\r\n"}},
      {"LF CR is two", "\r\n", "\n\r", {"\r\n", "\r\n"}},
      {"CR CR LF is two", "\n", "\r\r\n", {"\n", "\n"}},
      {"CR LF to CR", "\r", "\r\n", {"\r"}},
      {"none", "\n", "AB", {"A", "B"}},
  };
  const QString saved = AppModule::gRTR;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppModule::gRTR = c.rtr;
    PortRig rig;
    kw::sequenceRunner().enqueue(SendSequence(&rig.term).Hide(c.in));
    rig.clock.runUntilIdle();
    QList<QByteArray> calls;
    for (const Call& call : rig.line.only("SendData")) calls << call.bytes;
    EXPECT_EQ(calls, c.calls);
  }
  AppModule::gRTR = saved;
}

TEST(SequenceRunner, ClearingFromAStepDropsTheQueueAndLaterSequencesRun) {
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  runner.enqueue(SendSequence(&rig.term).Key("A").Pause(10).Call([&] { runner.clear(); }).Key("B"));
  runner.enqueue(SendSequence(&rig.term).Key("C"));
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("A"));
  EXPECT_FALSE(runner.busy());
  runner.enqueue(SendSequence(&rig.term).Key("D").Pause(10).Key("E"));
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("ADE"));
}

TEST(SequenceRunner, SendersThatClearTheQueueAreSafe) {
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  rig.term.taken = false;
  rig.term.onSend = [&] { runner.clear(); };  // a closing port empties the queue from inside a send
  runner.enqueue(SendSequence(&rig.term).Pause(5).Hide("AB").OnUnsent([] {}));
  runner.enqueue(SendSequence(&rig.term).Hide("CD"));
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("A"));
  EXPECT_FALSE(runner.busy());
}

TEST(SequenceRunner, RunsOnRealTimersWithoutAVirtualClock) {
  Timeline line;
  FakeTerm term(line);
  kw::sequenceRunner().enqueue(SendSequence(&term).Hide("AB").Type(chars("C")));
  EXPECT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, 5000));
  EXPECT_EQ(line.wire(), QByteArray("ABC"));
}

// A feed pulls its chunks when each tick comes, so its owner may change the queue meanwhile; a
// typed key that ends no line waits for the end of the send, Return for the chunk that ends the
// line in flight.
TEST(SequenceRunner, FeedsPullTheirChunksAndTypedKeysWaitTheirPlace) {
  using Road = kw::SequenceRunner::KeyRoad;
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  QList<QByteArray> queue{"10 PRI", "NT\n", "20 END\n"};
  runner.enqueue(SendSequence().Feed(200, [&]() -> std::optional<QByteArray> {
    if (queue.isEmpty()) return std::nullopt;
    const QByteArray chunk = queue.takeFirst();
    rig.term.SendData(chunk, 0);
    return chunk;
  }));
  runner.enqueue(SendSequence(&rig.term).Key(b({0x11})));
  EXPECT_TRUE(rig.line.calls.isEmpty());  // the first chunk after one period
  rig.clock.advance(200);
  ASSERT_EQ(rig.line.wire(), QByteArray("10 PRI"));
  runner.typeKey(Road::EndsLine, [&] { rig.term.SendData("\n", 0); });  // inside a line: held
  queue.append("30 NEW\n");                                                // the owner's queue grows
  rig.clock.advance(200);
  EXPECT_EQ(rig.line.wire(), QByteArray("10 PRINT\n\n"));
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("K", 0); });  // between lines: after the send
  runner.typeKey(Road::EndsLine, [&] { rig.term.SendData("\n", 0); });  // behind it
  EXPECT_EQ(runner.heldKeys(), 2);
  rig.clock.runUntilIdle();
  // The key waits for the feed and the key step queued before it were typed.
  EXPECT_EQ(rig.line.wire(), QByteArray("10 PRINT\n\n20 END\n30 NEW\n\x11K\n"));
  EXPECT_EQ(rig.line.only("DoSendHex").value(0).at, 1000);  // the feed's last, empty tick ends it
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("M", 0); });  // idle: at once
  EXPECT_TRUE(rig.line.wire().endsWith('M'));
}

// Escape goes at the next line end and ends the running sequence there, the keys typed before
// it going first; the sequences queued behind go on.
TEST(SequenceRunner, EscapeEndsTheRunningSequenceAtItsLineEnd) {
  using Road = kw::SequenceRunner::KeyRoad;
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  bool ended = false;
  runner.enqueue(SendSequence(&rig.term).Hide("10 A\n20 B\n").OnEnd([&] { ended = true; }));
  runner.enqueue(SendSequence(&rig.term).Hide("CLS\n"));
  rig.clock.advance(30);
  ASSERT_EQ(rig.line.wire(), QByteArray("10"));
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("Z", 0); });
  runner.typeKey(Road::Escape, [&] { rig.term.SendData("\x1b", 0); });
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("Y", 0); });
  rig.clock.runUntilIdle();
  EXPECT_TRUE(ended);
  EXPECT_EQ(rig.line.wire(), QByteArray("10 A\nZ\x1b" "CLS\nY"));
  EXPECT_EQ(runner.heldKeys(), 0);
}

// A step that writes through a call of its own tells the runner what it wrote: raw bytes (a code
// image) keep the line open to the end of the sequence, whatever bytes they hold.
TEST(SequenceRunner, RawBytesWrittenByACallKeepTheLineOpenToTheEnd) {
  using Road = kw::SequenceRunner::KeyRoad;
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  SendSequence image(&rig.term);
  for (const char c : QByteArray("ab\ncd")) {
    image.Call([&rig, c] {
      rig.term.SendData(QByteArray(1, c), 0);
      kw::sequenceRunner().noteWritten(QByteArray(1, c), true);
    });
    image.Pause(10);
  }
  runner.enqueue(std::move(image));
  rig.clock.advance(25);  // "abc" out: the line end among them is data
  runner.typeKey(Road::EndsLine, [&] { rig.term.SendData("\r", 0); });
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("Z", 0); });
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("ab\ncd\rZ"));
  runner.noteWritten("x", true);  // outside a step: nothing changes
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("Y", 0); });
  EXPECT_TRUE(rig.line.wire().endsWith('Y'));
}

// A feed that knows its last chunk ends there: the next step follows it at once, not a period
// later.
TEST(SequenceRunner, AFeedWithAnEndTestEndsAtItsLastChunk) {
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  QList<QByteArray> queue{"10 A\n", "20 B\n"};
  runner.enqueue(SendSequence(&rig.term)
                     .Feed(
                         200,
                         [&]() -> std::optional<QByteArray> {
                           const QByteArray chunk = queue.takeFirst();
                           rig.term.SendData(chunk, 0);
                           return chunk;
                         },
                         [&] { return !queue.isEmpty(); })
                     .Key(b({0x04})));
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("10 A\n20 B\n\x04"));
  EXPECT_EQ(rig.line.only("DoSendHex").value(0).at, 400);
}

// A sequence's end is told once, however it ends: run through, ended by a step, or dropped
// while running or waiting; an owner told of a dropped send may queue anew at once.
TEST(SequenceRunner, OnEndIsToldOnceHoweverASequenceEnds) {
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  QStringList ended;
  const auto tell = [&ended](const char* name) { return [&ended, name] { ended << QString::fromLatin1(name); }; };
  runner.enqueue(SendSequence(&rig.term).Key(b({0x01})).Pause(10).Key(b({0x02})).OnEnd(tell("through")));
  EXPECT_TRUE(ended.isEmpty()) << "not while it pauses";
  rig.clock.runUntilIdle();
  EXPECT_EQ(ended, QStringList{"through"});

  ended.clear();
  runner.enqueue(SendSequence(&rig.term).CallWhile([] { return false; }).Key(b({0x03})).OnEnd(tell("stopped")));
  EXPECT_EQ(ended, QStringList{"stopped"});

  ended.clear();
  runner.enqueue(SendSequence(&rig.term).Pause(50).OnEnd(tell("running")));
  runner.enqueue(SendSequence(&rig.term).Key(b({0x04})).OnEnd([&] {
    ended << QStringLiteral("waiting");
    runner.enqueue(SendSequence(&rig.term).Key(b({0x05})));
  }));
  runner.clear();
  EXPECT_EQ(ended, (QStringList{"running", "waiting"}));
  rig.clock.runUntilIdle();
  EXPECT_EQ(ended.size(), 2);
  EXPECT_EQ(rig.line.wire(), b({0x01, 0x02, 0x05}));
}

// A hold (said by the write that broke the board) keeps what follows until it opens: the rest of
// the sequence that wrote the break, the sequences queued behind, typed keys of every road and
// sends from outside; then all goes in its order. A hold said while the runner is idle holds the
// keys typed next; clearing the runner drops it.
TEST(SequenceRunner, AHoldKeepsStepsKeysAndSendsUntilItOpens) {
  using Road = kw::SequenceRunner::KeyRoad;
  PortRig rig;
  auto& runner = kw::sequenceRunner();
  bool open = false;
  int asked = 0;
  const auto hold = [&] { runner.holdUntil([&] { return ++asked, open; }); };
  runner.enqueue(SendSequence(&rig.term).Key(b({0x1B})).Call(hold).Key(b({0x14})).Type(chars("RUN\n")));
  runner.enqueue(SendSequence(&rig.term).Key(b({0x11})));
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("K", 0); });
  runner.typeKey(Road::EndsLine, [&] { rig.term.SendData("\n", 0); });
  rig.clock.advance(500);
  EXPECT_EQ(rig.line.wire(), b({0x1B}));
  EXPECT_TRUE(runner.busy());
  EXPECT_GE(asked, 500 / kw::SequenceRunner::kHoldPollMs - 1);  // asked every poll
  open = true;
  rig.clock.runUntilIdle();
  EXPECT_EQ(rig.line.wire(), QByteArray("\x1b\x14RUN\n\x11K\n"));
  EXPECT_FALSE(runner.busy());

  // Idle: the hold keeps the keys typed after it, also an Escape, until it is asked again.
  rig.line.calls.clear();
  open = false;
  hold();
  runner.typeKey(Road::Escape, [&] { rig.term.SendData("\x1b", 0); });
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("R", 0); });
  runner.typeKey(Road::EndsLine, [&] { rig.term.SendData("\n", 0); });
  rig.clock.advance(100);
  EXPECT_TRUE(rig.line.wire().isEmpty());
  open = true;
  runner.recheckHold();
  EXPECT_EQ(rig.line.wire(), QByteArray("\x1bR\n"));

  // Cleared: the hold is gone with the queue.
  rig.line.calls.clear();
  open = false;
  hold();
  runner.clear();
  EXPECT_FALSE(runner.holding());
  runner.typeKey(Road::Waits, [&] { rig.term.SendData("M", 0); });
  EXPECT_EQ(rig.line.wire(), QByteArray("M"));
}
