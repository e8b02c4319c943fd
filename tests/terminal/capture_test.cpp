// The terminal's captures on a fake board: the character-ROM dump typed, captured and saved, the
// program-slot list handed to its window, and the ways a capture ends without an answer.
#include "terminal/TermTestEnv.h"

#include "charset/FontText.h"
#include "platform/CaptureSinks.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermCore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace termtest;

namespace {

struct RecordingSinks final : kw::RomListSink, kw::CharDumpProgress {
  RecordingSinks() {
    kw::setRomListSink(this);
    kw::setCharDumpProgress(this);
  }
  ~RecordingSinks() override {
    kw::setRomListSink(nullptr);
    kw::setCharDumpProgress(nullptr);
  }
  void FinishSearchROM(const QByteArray& answer) override { lists << answer; }
  void failed() override {
    ++failures;
    if (onEnd) onEnd();
  }
  void cancelled() override {
    ++cancels;
    if (onEnd) onEnd();
  }
  void hideProgress() override {
    ++progressHidden;
    if (onEnd) onEnd();
  }
  QList<QByteArray> lists;
  int failures = 0;
  int cancels = 0;
  int progressHidden = 0;
  std::function<void()> onEnd;  // when the waiting window hears that the capture ended
};

class CaptureTest : public BoardTermTest {
protected:
  RecordingSinks sinks;
  QTemporaryDir dir;
  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
  }
  QByteArray typed() {
    clock->runUntilIdle();
    kwtest::spin(50);
    return board->takeReceived();
  }
  // A UART button: ESC, DC4 and a command, none of it a job's.
  void anotherCommandsEsc() {
    core->UARTBB_Action(0);
    kwtest::spin(20);  // its message comes from the event loop
  }
  // Waits for the capture's next one-second check.
  bool ended() {
    return kwtest::waitUntil([&] { return !core->mRecOnly; }, 2500);
  }
};

QByteArray dumpValues() {
  QByteArray values;
  for (int i = 0; i < 2048; ++i) values += QByteArray::number(i % 256) + "\n";
  return values;
}

TEST_F(CaptureTest, DumpIsTypedCapturedAndSaved) {
  pref().mDATAFolder = dir.path();
  const QString file = dir.filePath(QStringLiteral("CharData.TXT"));
  services.saveAnswers = {file};
  EXPECT_TRUE(port->ExportCharData());  // as the preferences window asks for it
  // The board, silent since VIDEO0, is asked for its word after the break.
  EXPECT_EQ(typed(), QByteArray("VIDEO0\n") + hex("1B 18 3A 0A 14") +
                         "NEW\n5 CLS\n10 FOR I=0 TO #7FF\n20 ?PEEK(I)\n30 NEXT\n40 WAIT(60)\n50 END\nRUN\n");
  ASSERT_TRUE(core->mRecOnly);
  const QByteArray values = dumpValues();
  board->send("RUN\n" + values.left(3000));
  board->send(QByteArray("\x15\x1e") + values.mid(3000) + "\x13\x0c");
  kwtest::spin(100);
  EXPECT_TRUE(views.res.isEmpty());
  board->send("OK\nOK\n");
  ASSERT_TRUE(ended());
  EXPECT_EQ(typed(), QByteArray("CLS\nNEW\nVIDEO1\n"));
  EXPECT_EQ(sinks.progressHidden, 1);
  ASSERT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
  const kw::SaveDialogSpec spec = services.calls.last().saveSpec;
  EXPECT_EQ(spec.startFolder, dir.path());
  EXPECT_EQ(spec.prompt, QStringLiteral("Please select save directory and file name..."));
  EXPECT_EQ(spec.suggestedName, QStringLiteral("CharData.TXT"));
  EXPECT_EQ(spec.title, QStringLiteral("Save"));
  // The file holds the values alone, one per line: imported as character data, row n is the
  // board's value n (neither the echo of RUN nor the board's prompts shift or end them).
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), values.chopped(1));  // as the character files are: no line feed after the last
  const CharModule::FontRows rows = importedCharacters(services, file);
  for (int n = 0; n < CharModule::kFontRows; ++n) ASSERT_EQ(rows[size_t(n)], n % 256) << n;
}

TEST_F(CaptureTest, DumpToAFolderSaysWhichFileFailed) {
  const QString folder = dir.filePath(QStringLiteral("taken"));
  ASSERT_TRUE(QDir().mkpath(folder));
  services.saveAnswers = {folder};
  core->ExportCharData();
  typed();
  board->send(dumpValues() + "OK\n");
  ASSERT_TRUE(ended());
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages().first().contains(QDir::toNativeSeparators(folder)));
}

TEST_F(CaptureTest, NothingToTypeToStartsNoDump) {
  core->DoDisconnect();
  EXPECT_FALSE(core->ExportCharData());
  EXPECT_FALSE(kw::sequenceRunner().busy());
  services.clear();
  core->GetRomList();  // the listing says it failed once its first byte reaches nothing
  EXPECT_EQ(sinks.failures, 1);
  EXPECT_EQ(services.beeps(), 1);
}

TEST_F(CaptureTest, SlotListGoesToTheSlotWindow) {
  port->GetRomList();  // as the slot window asks for it
  EXPECT_EQ(typed(), hex("1B 14") + "VIDEO0\nCLS\nFILES0\n");
  board->send("FILES0\n1 \"GAME\"\n2 'MEMO\nOK\n");
  ASSERT_TRUE(ended());
  EXPECT_EQ(sinks.lists, QList<QByteArray>{"FILES0\n1 \"GAME\"\n2 'MEMO"});
  EXPECT_EQ(typed(), QByteArray("VIDEO1\n"));
}

TEST_F(CaptureTest, CapturesEndWithoutAnAnswer) {
  struct Case {
    const char* name;
    bool dump;
    std::function<void()> end;
    bool message;
    bool cancelled;  // the slot window hears of a cancel, not of a failure
    QByteArray after;  // what the board gets after the end: its screen back, where it can
  } cases[] = {
      // The slot window behind the sink says so itself: the terminal adds no second message. A
      // board still running the job's program reads no VIDEO1 as keys: the break stops it first,
      // and the board, silent since the job's commands, is asked for its word.
      {"silent board, listing", false, [this] { clock->advance(TermCore::kCaptureTimeoutMs); }, false, false,
       "\x1b\x18:\n\x14VIDEO1\n"},
      {"silent board, dump", true, [this] { clock->advance(TermCore::kCaptureTimeoutMs); }, true, false,
       "\x1b\x18:\n\x14VIDEO1\n"},
      {"Escape typed, listing", false, [this] { core->TermKeyDown("\x1b"); }, false, true,
       "\x1b\x1b\x18:\n\x14VIDEO1\n"},
      {"Escape typed, dump", true, [this] { core->TermKeyDown("\x1b"); }, false, true, "\x1b\x1b\x18:\n\x14VIDEO1\n"},
      {"port closed, listing", false, [this] { core->DoDisconnect(); }, false, true, ""},
      {"port closed, dump", true, [this] { core->DoDisconnect(); }, false, true, ""},
      // Another command's ESC breaks the job's program: the capture ends as it goes out, said in
      // a message, and the screen comes back without a break of its own, after the command.
      {"another command's ESC, listing", false, [this] { anotherCommandsEsc(); }, true, true,
       "\x1b\x14UART1\nVIDEO1\n"},
      {"another command's ESC, dump", true, [this] { anotherCommandsEsc(); }, true, true,
       "\x1b\x18:\n\x14UART1\nVIDEO1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!core->mConnected) core->DoConnect();
    services.clear();
    sinks.failures = sinks.cancels = sinks.progressHidden = 0;
    if (c.dump)
      core->ExportCharData();
    else
      core->GetRomList();
    typed();
    ASSERT_TRUE(core->mRecOnly);
    c.end();
    ASSERT_TRUE(ended());
    EXPECT_EQ(services.messages().size(), c.message ? 1 : 0);
    EXPECT_EQ(sinks.failures, !c.dump && !c.cancelled ? 1 : 0);
    EXPECT_EQ(sinks.cancels, !c.dump && c.cancelled ? 1 : 0);
    EXPECT_EQ(sinks.progressHidden, c.dump ? 1 : 0);
    EXPECT_EQ(typed(), c.after);
    EXPECT_EQ(services.beeps(), 0);
    // A late answer finishes nothing.
    board->send("\nOK\n");
    kwtest::spin(1200);
    EXPECT_TRUE(sinks.lists.isEmpty());
    EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
  }
}

// The screen comes back once the board has had its say after the ESC in front of VIDEO1: a board
// still printing has not read the ESC yet, and the break it reports drops the keys typed ahead of
// the report.
TEST_F(CaptureTest, TheScreenComesBackOnceTheBoardHasFallenQuiet) {
  core->ExportCharData();
  typed();
  clock->advance(TermCore::kCaptureTimeoutMs);
  ASSERT_TRUE(ended());
  ASSERT_TRUE(board->waitForReceived("\x1b"));
  for (int tick = 0; tick < 10; ++tick) {
    const qint64 heard = core->receivedTotal();
    board->send(tick < 9 ? "123\n" : "Break in 20\n");
    ASSERT_TRUE(kwtest::waitUntil([&] { return core->receivedTotal() > heard; }));
    clock->advance(100);
    kwtest::spin(20);
  }
  EXPECT_FALSE(board->received().contains("VIDEO1"));
  clock->advance(TermCore::kSettleMs - 110);
  kwtest::spin(50);
  EXPECT_FALSE(board->received().contains("VIDEO1"));
  // A report naming a line without its listing is no word of the board's: fallen quiet, it is
  // asked for its word.
  EXPECT_EQ(typed(), hex("1B 18 3A") + "\n" + hex("14") + "VIDEO1\n");
  // A board that never falls quiet gets it all the same, in the end.
  core->ExportCharData();
  typed();
  clock->advance(TermCore::kCaptureTimeoutMs);
  ASSERT_TRUE(ended());
  ASSERT_TRUE(board->waitForReceived("\x1b"));
  for (qint64 waited = 0; waited < TermCore::kSettleLimitMs; waited += 100) {
    const qint64 heard = core->receivedTotal();
    board->send("123\n");
    ASSERT_TRUE(kwtest::waitUntil([&] { return core->receivedTotal() > heard; }));
    clock->advance(100);
  }
  EXPECT_EQ(typed(), hex("1B 14") + "VIDEO1\n");
}

// Escape stops the board's job: the byte is on its way before the waiting window hears that
// the capture ended, and nothing is shown that would hold it.
TEST_F(CaptureTest, EscapeGoesOutBeforeTheWindowHearsOfTheCancel) {
  for (const bool dump : {false, true}) {
    SCOPED_TRACE(dump ? "dump" : "listing");
    services.clear();
    if (dump)
      core->ExportCharData();
    else
      core->GetRomList();
    typed();
    ASSERT_TRUE(core->mRecOnly);
    bool escFirst = false;
    sinks.onEnd = [&] { escFirst = board->waitForReceived("\x1b", 500); };
    core->TermKeyDown("\x1b");
    sinks.onEnd = nullptr;
    EXPECT_TRUE(escFirst);
    EXPECT_FALSE(core->mRecOnly);
    EXPECT_TRUE(services.messages().isEmpty());
    EXPECT_EQ(typed(), hex("1B 1B 18 3A") + "\n" + hex("14") + "VIDEO1\n");  // the board's screen back on
  }
}

// The dump is complete when the board has printed all its values and nothing else: a command
// typed to the board while it prints them (without an ESC, which would end the dump at once)
// mixes its answer, as does anything that breaks the program on the board itself, and the dump
// fails with a message, writes no file and gives the board its screen back.
TEST_F(CaptureTest, ADumpInterruptedByAnotherSendFailsAndWritesNoFile) {
  const QByteArray values = dumpValues();
  const QList<QByteArray> lines = values.split('\n');
  const QByteArray listing = "5 CLS\n10 FOR I=0 TO #7FF\n20 ?PEEK(I)\n30 NEXT\n40 WAIT(60)\n50 END\nOK\n";
  const QByteArray upTo2046 = values.left(values.indexOf("\n" + lines[2046] + "\n") + 1);
  struct Case {
    const char* name;
    QByteArray answer;  // what the board prints after RUN
  } const cases[] = {
      {"the listing glued to the last value", upTo2046 + lines[2046] + "LIST\n" + listing},
      {"broken part way", values.left(4000) + "\nBreak in 20\nOK\n" + "LIST\n" + listing},
      {"broken in its last wait", values + "Break in 40\nOK\n" + "LIST\n" + listing},
      {"a line among the values", values.left(4000) + "\nLIST\n" + values.mid(4000) + "OK\n"},
      {"a value too many", values + "0\nOK\n"},
      {"a value out of range", "256\n" + values.mid(2) + "OK\n"},
  };
  pref().mDATAFolder = dir.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.clear();
    sinks.progressHidden = 0;
    services.saveAnswers = {dir.filePath(QStringLiteral("CharData.TXT"))};
    ASSERT_TRUE(core->ExportCharData());
    typed();
    ASSERT_TRUE(core->mRecOnly);
    core->DoSendHide(QByteArray("LIST\n"));
    EXPECT_EQ(typed(), QByteArray("LIST\n"));
    board->send("RUN\n" + c.answer);
    ASSERT_TRUE(ended());
    EXPECT_EQ(sinks.progressHidden, 1);
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_EQ(services.messages().first(),
              QStringLiteral("The board's character data was not saved: its answer was cut short or mixed with "
                             "other output, as when something else is sent to the board during the export. "
                             "Export it again."));
    EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The board's screen comes back; the board's program is left alone.
    EXPECT_EQ(typed(), hex("1B 14") + "VIDEO1\n");
    EXPECT_EQ(services.beeps(), 0);
  }
}

// One dump at a time: asking again while one is typed or captured types nothing and keeps what
// the first has collected.
TEST_F(CaptureTest, ASecondDumpRequestLeavesTheRunningDumpAlone) {
  pref().mDATAFolder = dir.path();
  const QString file = dir.filePath(QStringLiteral("CharData.TXT"));
  services.saveAnswers = {file};
  EXPECT_TRUE(core->ExportCharData());
  EXPECT_TRUE(core->ExportCharData());  // while the first is being typed
  const QByteArray program = typed();
  EXPECT_EQ(program.count("RUN\n"), 1);
  ASSERT_TRUE(core->mRecOnly);
  const QByteArray values = dumpValues();
  board->send(values.left(3000));
  kwtest::spin(100);
  EXPECT_TRUE(core->ExportCharData());  // while the first is captured
  EXPECT_EQ(typed(), QByteArray());
  board->send(values.mid(3000) + "OK\n");
  ASSERT_TRUE(ended());
  EXPECT_EQ(sinks.progressHidden, 1);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), values.chopped(1));
  // Over: the next request starts a new dump.
  EXPECT_TRUE(core->ExportCharData());
  EXPECT_TRUE(typed().endsWith("RUN\n"));
}

}  // namespace
