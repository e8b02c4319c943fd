// Cancels, time-outs and cut lines against a board played by the real Orvane_App on a
// pseudo-terminal: judged by the bytes on the wire and by the board's own LIST.
#include "terminal/TermTestEnv.h"

#include "charset/FontText.h"
#include "monitor/BoardClear.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/RealMonitor.h"
#include "panels/KeyTypeA.h"
#include "panels/PadCommands.h"
#include "platform/CaptureSinks.h"
#include "platform/FileDispatchPort.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermCore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace termtest;

namespace {

// New editors asked for by an import: counted, never made.
class CountingFiles final : public kw::FileDispatchPort {
public:
  CountingFiles() { kw::setFileDispatchPort(this); }
  ~CountingFiles() override { kw::setFileDispatchPort(nullptr); }
  QWidget* DoFileNew(int) override {
    ++made;
    return nullptr;
  }
  QWidget* DoFileOpen(const QString&) override { return nullptr; }
  void ToolDropObject(const QStringList&) override {}
  int made = 0;
};

// The slot window and the export's progress, silent.
struct QuietSinks final : kw::RomListSink, kw::CharDumpProgress {
  QuietSinks() {
    kw::setRomListSink(this);
    kw::setCharDumpProgress(this);
  }
  ~QuietSinks() override {
    kw::setRomListSink(nullptr);
    kw::setCharDumpProgress(nullptr);
  }
  void FinishSearchROM(const QByteArray&) override { ++lists; }
  void failed() override {}
  void cancelled() override { ++cancels; }
  void hideProgress() override {}
  int lists = 0;
  int cancels = 0;
};

class OrvaneTermTest : public BoardTermTest {
protected:
  CountingFiles files;
  QuietSinks sinks;
  void SetUp() override {
    virtualClock = true;
    appBoard = true;
    BoardTermTest::SetUp();
    core->naviTargetOS = [] { return 1; };
  }
  bool paceUntil(const std::function<bool()>& done, int limitMs = 30000) {
    return termtest::paceUntil(*clock, done, limitMs);
  }
  void paceToTheEnd() { termtest::paceToTheEnd(*clock); }
  bool wireHas(const QByteArray& bytes) const { return app->wire().contains(bytes); }
  // A program typed straight to the board, stored as slot 3 when asked.
  void boardProgram(const QByteArray& lines) {
    const qsizetype from = app->printed().size();
    app->typeDirect("NEW\n" + lines + "?\"SET\"\n");
    ASSERT_TRUE(app->waitForPrinted("SET\n", from));
  }
};

// Program text of six lines, each longer than one tick's bytes.
QString sixLines() {
  QString text;
  for (int n = 0; n < 6; ++n)
    text += QStringLiteral("%1 ?\"L%2:ABCDEFGHIJ\"\n").arg(10 * (n + 1)).arg(n, 3, 10, QLatin1Char('0'));
  return text;
}

// How a job is stopped: the Escape key; the monitor's Reset, whose bytes begin with ESC; or
// Escape with a key typed before the Escape has reached the board (it waits for the end of the
// line being typed).
enum class Stop { Escape, MonitorReset, PadEscape, EscapeThenKey, EscapeThenReturn };

// Any key that stops the board stops a dump, a slot listing or an import wherever it stands:
// nothing of the job that would change the board's program (NEW, LOAD, RUN) follows the stop; a
// screen the job turned off comes back with VIDEO1, whole on its own line and the last line
// typed, before any key typed after the stop; the board takes it without an error; and the job
// is over, so the next export starts afresh.
TEST_F(OrvaneTermTest, AStopEndsEveryJobWhereverItStands) {
  montest::RealMonitor realMonitor;
  MonWin* window = MonWin::instance();
  const auto typing = [this](const QByteArray& inside) { return [this, inside] { return wireHas(inside); }; };
  struct Case {
    const char* name;
    Stop stop;
    std::function<void()> start;
    std::function<bool()> stopWhen;
    QByteArray listed;  // the board's program afterwards (contains)
  } const cases[] = {
      {"dump waiting behind a send", Stop::Escape,
       [this] {
         core->DoSend(sixLines());
         EXPECT_TRUE(core->ExportCharData());
       },
       typing("10 ?\"L000"), "10 ?\"L000:ABCDEFGHIJ\""},
      {"dump being typed", Stop::Escape, [this] { EXPECT_TRUE(core->ExportCharData()); }, typing("VIDEO0\n"),
       "10 ?\"MINE\""},
      {"dump running", Stop::Escape, [this] { EXPECT_TRUE(core->ExportCharData()); },
       [this] { return core->mRecOnly && wireHas("RUN\n"); }, "20 ?PEEK(I)"},
      {"dump being typed, a key before the Escape's line end", Stop::EscapeThenKey,
       [this] { EXPECT_TRUE(core->ExportCharData()); }, typing("VID"), "10 ?\"MINE\""},
      {"dump being typed, Return before the Escape's line end", Stop::EscapeThenReturn,
       [this] { EXPECT_TRUE(core->ExportCharData()); }, typing("VID"), "10 ?\"MINE\""},
      {"dump being typed, monitor Reset", Stop::MonitorReset, [this] { EXPECT_TRUE(core->ExportCharData()); },
       typing("VID"), "10 ?\"MINE\""},
      {"dump running, the pad's ESC", Stop::PadEscape, [this] { EXPECT_TRUE(core->ExportCharData()); },
       [this] { return core->mRecOnly && wireHas("RUN\n"); }, "20 ?PEEK(I)"},
      {"dump running, monitor Reset", Stop::MonitorReset, [this] { EXPECT_TRUE(core->ExportCharData()); },
       [this] { return core->mRecOnly && wireHas("RUN\n"); }, "20 ?PEEK(I)"},
      {"import being typed", Stop::Escape, [this] { core->DoAcquireList(QStringLiteral("3")); }, typing("CLS\n"),
       "10 ?\"MINE\""},
      {"import listing", Stop::Escape, [this] { core->DoAcquireList(QStringLiteral("3")); }, typing("LIST\n"),
       "10 ?\"SLOT\""},
      {"import being typed, a key before the Escape's line end", Stop::EscapeThenKey,
       [this] { core->DoAcquireList(QStringLiteral("3")); }, typing("\x14" "CL"), "10 ?\"MINE\""},
      {"import listing, the pad's ESC", Stop::PadEscape, [this] { core->DoAcquireList(QStringLiteral("3")); },
       typing("LIST\n"), "10 ?\"SLOT\""},
      {"import listing, monitor Reset", Stop::MonitorReset, [this] { core->DoAcquireList(QStringLiteral("3")); },
       typing("LIST\n"), "10 ?\"SLOT\""},
      {"slot listing waiting behind a send", Stop::Escape,
       [this] {
         core->DoSend(sixLines());
         core->GetRomList();
       },
       typing("10 ?\"L000"), "10 ?\"L000:ABCDEFGHIJ\""},
      {"slot listing being typed", Stop::Escape, [this] { core->GetRomList(); }, typing("VIDEO0\n"),
       "10 ?\"MINE\""},
      {"slot listing running", Stop::Escape, [this] { core->GetRomList(); },
       [this] { return core->mRecOnly && wireHas("FILES0\n"); }, "10 ?\"MINE\""},
      {"slot listing being typed, a key before the Escape's line end", Stop::EscapeThenKey,
       [this] { core->GetRomList(); }, typing("VID"), "10 ?\"MINE\""},
      {"slot listing being typed, the pad's ESC", Stop::PadEscape, [this] { core->GetRomList(); },
       typing("VIDEO0\n"), "10 ?\"MINE\""},
      {"slot listing running, monitor Reset", Stop::MonitorReset, [this] { core->GetRomList(); },
       [this] { return core->mRecOnly && wireHas("FILES0\n"); }, "10 ?\"MINE\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boardProgram("10 ?\"SLOT\"\nSAVE3\nNEW\n10 ?\"MINE\"\n");
    app->takeWire();
    files.made = sinks.lists = sinks.cancels = 0;
    c.start();
    ASSERT_TRUE(paceUntil([&] { return c.stopWhen(); }));
    const qsizetype before = app->wire().size();
    const qsizetype printedBefore = app->printed().size();
    QByteArray typedAfter;  // what the stop's own keys or a key typed after it put on the wire last
    switch (c.stop) {
      case Stop::Escape: core->TermKeyDown("\x1b"); break;
      case Stop::MonitorReset:
        window->mcc()->ResetBB()->click();
        typedAfter = monitor::BoardClear::kClearKeys;  // the Reset clears the board once it is quiet
        break;
      case Stop::PadEscape: {
        KeyTypeA pad;
        pad.mTw = kw::termSendPort();
        pad.mTargetOS = 1;
        pad.EcsBB()->click();
        break;
      }
      case Stop::EscapeThenKey:
        core->TermKeyDown("\x1b");
        core->TermKeyDown("L");
        typedAfter = "L";
        break;
      case Stop::EscapeThenReturn:
        core->TermKeyDown("\x1b");
        core->TermKeyDown("\r");
        typedAfter = "\n";
        break;
    }
    // The slot window stops waiting at the stop, not when the job's turn would have come.
    ASSERT_TRUE(paceUntil([&] { return app->wire().indexOf('\x1b', before) >= 0; }));
    const bool listing = QByteArray(c.name).startsWith("slot listing");
    EXPECT_EQ(sinks.cancels, listing ? 1 : 0);
    paceToTheEnd();
    EXPECT_EQ(sinks.cancels, listing ? 1 : 0);
    const QByteArray wire = app->wire();
    const QByteArray after = wire.mid(before);
    EXPECT_TRUE(after.contains('\x1b'));
    EXPECT_FALSE(after.contains("NEW")) << after.toStdString();
    EXPECT_FALSE(after.contains("LOAD")) << after.toStdString();
    EXPECT_FALSE(after.contains("RUN")) << after.toStdString();
    EXPECT_TRUE(after.endsWith(typedAfter)) << after.toStdString();
    if (wire.contains("VIDEO0")) {
      const QByteArray recovery = "VIDEO1\n" + typedAfter;
      ASSERT_TRUE(after.endsWith(recovery)) << after.toHex(' ').toStdString();
      // Nothing printable in front of it on its line: only the stop's codes.
      const QByteArray lead = after.left(after.size() - recovery.size());
      const QByteArray line = lead.mid(std::max(lead.lastIndexOf('\n'), lead.lastIndexOf('\r')) + 1);
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char b) { return uchar(b) < 0x20; }))
          << line.toHex(' ').toStdString();
    }
    // The board itself took every line it was given after the stop.
    kwtest::spin(200);
    EXPECT_FALSE(app->printed().mid(printedBefore).contains("error")) << app->printed().mid(printedBefore).toStdString();
    // The user rubs out the key left on the board's line.
    if (c.stop == Stop::EscapeThenKey) {
      core->TermKeyDown("\x08");
      paceToTheEnd();
    }
    EXPECT_FALSE(core->mRecOnly);
    EXPECT_FALSE(core->importRunning());
    EXPECT_EQ(files.made, 0);
    EXPECT_EQ(sinks.lists, 0);
    EXPECT_TRUE(app->list().contains(c.listed)) << app->list().toStdString();
    EXPECT_FALSE(kw::sequenceRunner().busy());
    // The job is over: another export is not refused as if it still ran, but types its VIDEO0.
    const qsizetype later = app->wire().size();
    EXPECT_TRUE(core->ExportCharData());
    EXPECT_TRUE(paceUntil([&] { return app->wire().indexOf("VIDEO0\n", later) >= 0; }));
    core->TermKeyDown("\x1b");
    paceToTheEnd();
  }
}

// An import asked while a long send runs waits its turn: the board's time to answer counts from
// the load command, so a send longer than that time-out fails nothing.
TEST_F(OrvaneTermTest, AnImportWaitingBehindALongSendHasItsWholeTimeToAnswer) {
  boardProgram("10 ?\"SLOT\"\nSAVE3\nNEW\n");
  app->takeWire();
  QString text;
  for (int n = 1; n <= 80; ++n)
    text += QStringLiteral("%1 ?\"L%2:ABCDEFGHIJ\"\n").arg(100 + n).arg(n, 3, 10, QLatin1Char('0'));
  core->DoSend(text);  // over 35 s of pacing
  core->DoAcquireList(QStringLiteral("3"));
  ASSERT_TRUE(paceUntil([&] { return wireHas("CLS\n"); }, 80000));
  app->holdOutput(true);  // a board a little slow to answer its load command
  ASSERT_TRUE(paceUntil([&] { return wireHas("LOAD3\n"); }));
  paceUntil([] { return false; }, 100);
  kwtest::spin(500);  // the import polls meanwhile and finds no answer yet
  app->holdOutput(false);
  ASSERT_TRUE(paceUntil([&] { return files.made > 0 || !services.messages().isEmpty(); }));
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(files.made, 1);
  EXPECT_GT(clock->nowMs(), TermCore::kImportTimeoutMs);
}

// A port closed in the middle of a line leaves its start on the board's screen: the next line
// after reconnecting still arrives whole, and no line of the two run together is stored.
TEST_F(OrvaneTermTest, ALineCutByAClosedPortIsNotGluedToTheNext) {
  struct Case {
    const char* name;
    int eolRow;
    QByteArray lineEnd;
  } const cases[] = {{"LF", 2, "\n"}, {"CR", 1, "\r"}, {"CR+LF", 0, "\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->EOLCodePM_Change(c.eolRow);
    boardProgram("");
    app->takeWire();
    core->DoSend(sixLines());
    ASSERT_TRUE(paceUntil([&] { return wireHas("50 ?\"L0"); }));
    ASSERT_FALSE(app->wire().endsWith(c.lineEnd));
    core->DoDisconnect();
    paceToTheEnd();
    core->DoConnect();
    ASSERT_TRUE(core->mConnected);
    const qsizetype before = app->wire().size();
    core->DoSend(QStringLiteral("5 ?\"AFTER\"\n"));
    paceToTheEnd();
    EXPECT_EQ(app->wire().mid(before), "\x18" "5 ?\"AFTER\"" + c.lineEnd);
    EXPECT_EQ(app->list(), QByteArray("5 ?\"AFTER\"\n"
                                         "10 ?\"L000:ABCDEFGHIJ\"\n"
                                         "20 ?\"L001:ABCDEFGHIJ\"\n"
                                         "30 ?\"L002:ABCDEFGHIJ\"\n"
                                         "40 ?\"L003:ABCDEFGHIJ\"\n"));
    // A line that ended goes on as it is.
    core->DoDisconnect();
    core->DoConnect();
    const qsizetype later = app->wire().size();
    core->DoSend(QStringLiteral("6 ?\"NEXT\"\n"));
    paceToTheEnd();
    EXPECT_EQ(app->wire().mid(later), "6 ?\"NEXT\"" + c.lineEnd);
  }
}

// The character dump of the board itself: the file it saves, imported as character data, holds
// the very values the board's own PEEK gives.
TEST_F(OrvaneTermTest, ADumpReadsBackAsTheBoardsOwnCharacters) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("CharData.TXT"));
  services.saveAnswers = {file};
  ASSERT_TRUE(core->ExportCharData());
  ASSERT_TRUE(paceUntil([&] { return services.count(kwtest::FakePlatformServices::Call::SaveFile) == 1; }, 50000));
  paceToTheEnd();
  EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(QLatin1Char('\n')).toStdString();
  QList<int> peeked;
  for (const QByteArray& line : app->command("FOR I=0 TO #7FF:?PEEK(I):NEXT\n", 10000).split('\n')) {
    bool number = false;
    const int value = line.toInt(&number);
    if (number) peeked << value;
  }
  ASSERT_EQ(peeked.size(), CharModule::kFontRows);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().count('\n'), CharModule::kFontRows - 1);
  const CharModule::FontRows rows = importedCharacters(services, file);
  for (int n = 0; n < CharModule::kFontRows; ++n) ASSERT_EQ(rows[size_t(n)], peeked[n]) << "row " << n;
}

// A command pad's LIST (ESC, DC4, then the command) sent while the board prints its dump breaks
// the dump's program: the dump fails with a message and no file is written.
TEST_F(OrvaneTermTest, ADumpBrokenByAPadCommandFailsAndWritesNoFile) {
  QTemporaryDir dir;
  services.saveAnswers = {dir.filePath(QStringLiteral("CharData.TXT"))};
  ASSERT_TRUE(core->ExportCharData());
  ASSERT_TRUE(paceUntil([&] { return core->mRecOnly && core->mRec.count('\n') >= 100; }));
  const qsizetype before = app->wire().size();
  const qsizetype printed = app->printed().size();
  kw::sequenceRunner().enqueue(PadCommands::classicCommand(kw::termSendPort(), QStringLiteral("LIST"), false));
  // The board drops keys typed ahead of its break report: the pad's pause lets it have its say.
  ASSERT_TRUE(paceUntil([&] { return app->wire().indexOf("\x1b\x14", before) >= 0; }));
  ASSERT_TRUE(app->waitForPrinted("Break", printed));
  ASSERT_TRUE(paceUntil([&] { return !core->mRecOnly; }));
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages().first().startsWith(QStringLiteral("The board's character data was not saved")));
  paceToTheEnd();
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(app->wire().endsWith("VIDEO1\n"));  // the board's screen back on
  // The dump is over: the next one starts afresh.
  const qsizetype later = app->wire().size();
  EXPECT_TRUE(core->ExportCharData());
  EXPECT_TRUE(paceUntil([&] { return app->wire().indexOf("VIDEO0\n", later) >= 0; }));
  core->TermKeyDown("\x1b");
  paceToTheEnd();
}

}  // namespace
