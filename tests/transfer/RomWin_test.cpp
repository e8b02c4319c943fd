// The program-slot window on the real terminal and a fake board on a pty: its list files, its
// buttons and painting, the slot commands on the wire and the board's slot search.
#include "terminal/TermTestEnv.h"

#include "platform/CaptureSinks.h"
#include "platform/MonitorModePort.h"
#include "platform/SequenceRunner.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "transfer/BusyWheel.h"
#include "transfer/RomWin.h"
#include "transfer/TransferInstall.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace termtest;
using Call = kwtest::FakePlatformServices::Call;

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The monitor, mirroring, with the virtual moments of its mode changes.
class TimedMonitor final : public kw::MonitorModePort {
public:
  TimedMonitor() { mPrevious = kw::setMonitorModePort(this); }
  ~TimedMonitor() override { kw::setMonitorModePort(mPrevious); }
  bool mTermMonitor() const override { return true; }
  void DoESC() override { modes << qMakePair(QByteArray("ESC"), kw::sequenceRunner().clock().nowMs()); }
  void DoRUN() override { modes << qMakePair(QByteArray("RUN"), kw::sequenceRunner().clock().nowMs()); }
  void DoINS() override {}
  void DrawString(const QByteArray&) override {}
  QList<QPair<QByteArray, qint64>> modes;

private:
  kw::MonitorModePort* mPrevious = nullptr;
};

class RomWinTest : public BoardTermTest {
protected:
  QTemporaryDir dir;
  RomWin* win = nullptr;

  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
    TransferInstall::install();
    pref().mROMFolder = dir.path();
    pref().mBoardRom = 0;
    pref().mEepromRom = 0;
  }
  void TearDown() override {
    delete RomWin::existing();
    kw::setRomListSink(nullptr);
    BoardTermTest::TearDown();
  }
  QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  void open() {
    RomWin::openAndLoad();
    win = RomWin::existing();
    ASSERT_TRUE(win);
    ASSERT_TRUE(win->mUpdate);
  }
  // The window shown and active, with the focus in its list.
  void focusList() {
    win->show();
    QApplication::setActiveWindow(win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    win->rlb()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(win->rlb()->hasFocus());
  }
  int rowOf(const QString& slot) const {
    for (int r = 0; r < win->rlb()->rowCount(); ++r)
      if (win->rlb()->item(r, 0)->text() == slot) return r;
    return -1;
  }
  void select(const QString& slot) {
    const int r = rowOf(slot);
    ASSERT_GE(r, 0) << slot.toStdString();
    win->rlb()->selectRow(r);
  }
  // Everything the board got once the queued sends have played out.
  QByteArray wire() {
    clock->runUntilIdle();
    // Everything is in the pty by now; wait until the board has read it all.
    kwtest::spin(100);
    qsizetype seen = -1;
    for (int i = 0; i < 40 && board->received().size() != seen; ++i) {
      seen = board->received().size();
      kwtest::spin(50);
    }
    return board->takeReceived();
  }
};

QByteArray eepromLines() {
  QByteArray bytes;
  for (int s = 100; s <= 227; ++s) bytes += QByteArray::number(s) + "\t\t\n";
  return bytes;
}

TEST_F(RomWinTest, FirstLoadMakesBothListFiles) {
  open();
  EXPECT_EQ(readFile(file("OnBoard0.TXT")), QByteArray("0\t\t\n1\t\t\n2\t\t\n3\t\t\n"));
  EXPECT_EQ(readFile(file("EepRom0.TXT")), eepromLines());
  EXPECT_EQ(win->rlb()->rowCount(), 132);
  EXPECT_EQ(win->windowTitle(), QStringLiteral("ROM List"));
}

// A list file over the size limit of every opener is not read (so it costs no memory) and named
// with the reason; the list, shown without its rows, is never saved over it.
TEST_F(RomWinTest, AListFileOverTheLimitIsNamedAndKept) {
  const qint64 size = 20 * 1024 * 1024;
  {
    QFile big(file("OnBoard0.TXT"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(size));  // sparse
  }
  open();
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages()[0].contains(QStringLiteral("OnBoard0.TXT"))) << services.messages()[0].toStdString();
  EXPECT_TRUE(services.messages()[0].contains(QStringLiteral("larger than 16 MB"))) << services.messages()[0].toStdString();
  EXPECT_EQ(win->rlb()->rowCount(), 128);  // the EEPROM's rows
  win->rlb()->item(0, 2)->setText(QStringLiteral("note"));  // a committed edit saves at once
  win->SaveROMdata();
  EXPECT_EQ(QFileInfo(file("OnBoard0.TXT")).size(), size);
  EXPECT_EQ(readFile(file("EepRom0.TXT")), eepromLines());
}

TEST_F(RomWinTest, PopupChoiceIsStoredAndReloadsOnlyAfterTheFirstLoad) {
  RomWin* fresh = RomWin::instance();
  fresh->OnPM()->setCurrentIndex(4);  // before any load: nothing stored
  EXPECT_EQ(pref().mBoardRom, 0);
  EXPECT_FALSE(QFile::exists(file("OnBoard4.TXT")));
  delete fresh;

  open();
  win->OnPM()->setCurrentIndex(4);
  EXPECT_EQ(pref().mBoardRom, 4);
  EXPECT_TRUE(QFile::exists(file("OnBoard4.TXT")));
  ASSERT_TRUE(pref().PreferFile());
  EXPECT_TRUE(readFile(*pref().PreferFile()).contains("BoardROM=4"));

  win->RomPM()->setCurrentIndex(0);  // "Unused"
  EXPECT_EQ(pref().mEepromRom, -1);
  EXPECT_EQ(win->rlb()->rowCount(), 4);
  EXPECT_FALSE(QFile::exists(file("EepRom-1.TXT")));
}

TEST_F(RomWinTest, RowsGoToTheFileTheirSlotSelects) {
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), "5\n1\ta\tb\tc\n003\th\t\n"));
  ASSERT_TRUE(writeBytes(file("EepRom0.TXT"), "2\tfrom eeprom\t\n100\t\t\n"));
  open();
  ASSERT_EQ(win->rlb()->rowCount(), 5);
  EXPECT_EQ(win->rows()[0], (SlotLists::SlotRow{"5", "", ""}));
  EXPECT_EQ(win->rows()[1], (SlotLists::SlotRow{"1", "a", "b"}));
  win->rlb()->item(1, 2)->setText(QStringLiteral("a\tb"));  // a committed edit saves at once
  EXPECT_EQ(readFile(file("OnBoard0.TXT")), QByteArray("1\ta\ta b\n3\th\t\n2\tfrom eeprom\t\n"));
  EXPECT_EQ(readFile(file("EepRom0.TXT")), QByteArray("5\t\t\n100\t\t\n"));

  // Under "Unused" every row is kept on board and no EEPROM file is written.
  win->RomPM()->setCurrentIndex(0);
  win->SaveROMdata();
  EXPECT_FALSE(QFile::exists(file("EepRom-1.TXT")));
}

TEST_F(RomWinTest, NotesReachTheFilesWhenTheListLosesFocus) {
  open();
  QLineEdit other(win);
  ASSERT_NO_FATAL_FAILURE(focusList());
  {
    const QSignalBlocker quiet(win->rlb());  // as typing into the cell, not yet committed
    win->rlb()->item(2, 2)->setText(QStringLiteral("my note"));
  }
  EXPECT_FALSE(readFile(file("OnBoard0.TXT")).contains("my note"));
  other.show();
  other.setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(readFile(file("OnBoard0.TXT")).contains("2\t\tmy note\n"));
}

// The window deleted while its list has the focus (as when the run ends) neither reads its
// half-taken-apart list nor writes the list files from it: its children go first, and the focus
// leaves the list as they do.
TEST_F(RomWinTest, DeletedWithTheListFocusedItLeavesTheFilesAlone) {
  open();
  ASSERT_NO_FATAL_FAILURE(focusList());
  win->rlb()->item(2, 2)->setText(QStringLiteral("kept"));  // committed: saved at once
  const QByteArray onBoard = readFile(file("OnBoard0.TXT"));
  ASSERT_TRUE(onBoard.contains("2\t\tkept\n"));
  // Files changed behind the window's back show whether it writes again.
  const QByteArray byHand = "# by hand\n";
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), onBoard + byHand));
  ASSERT_TRUE(writeBytes(file("EepRom0.TXT"), eepromLines() + byHand));
  QPointer<RomWin> held(win);
  delete win;
  win = nullptr;
  ASSERT_TRUE(held.isNull());
  EXPECT_EQ(readFile(file("OnBoard0.TXT")), onBoard + byHand);
  EXPECT_EQ(readFile(file("EepRom0.TXT")), eepromLines() + byHand);
}

TEST_F(RomWinTest, ButtonsFollowTheSelectionAndRowsAreStriped) {
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), "0\t\t\n1\t10 PRINT\t\n2\t\t\n3\t\t\n"));
  open();
  auto state = [&] {
    return QList<bool>{win->SaveBB()->isEnabled(), win->LoadBB()->isEnabled(), win->LrunBB()->isEnabled(),
                       win->ImportBB()->isEnabled()};
  };
  EXPECT_EQ(state(), (QList<bool>{false, false, false, false}));
  select(QStringLiteral("0"));
  EXPECT_EQ(state(), (QList<bool>{true, false, false, false}));
  select(QStringLiteral("1"));
  EXPECT_EQ(state(), (QList<bool>{true, true, true, true}));
  win->rlb()->clearSelection();
  EXPECT_EQ(state(), (QList<bool>{false, false, false, false}));

  win->resize(660, 400);
  win->show();
  const QImage shot = win->rlb()->viewport()->grab().toImage();
  const int x = win->rlb()->columnViewportPosition(2) + 200;
  EXPECT_EQ(shot.pixelColor(x, 10).rgb() & 0xFFFFFF, 0xF1F5FEu);
  EXPECT_EQ(shot.pixelColor(x, 30).rgb() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shot.pixelColor(x, 50).rgb() & 0xFFFFFF, 0xF1F5FEu);

  for (int width : {300, 301}) {
    win->resize(width, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->SearchPW()->x(), 126) << width;
    EXPECT_EQ(win->SearchPW()->y(), 76);
  }
}

TEST_F(RomWinTest, SaveAsksBeforeOverwritingThenSearches) {
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), "0\t\t\n1\t\t\n2\t\t\n3\t10 PRINT\t\n"));
  open();
  select(QStringLiteral("3"));
  services.askAnswers = {kw::MsgResult::Alternate};  // No
  win->SaveBB()->click();
  ASSERT_EQ(services.count(Call::Ask), 1);
  EXPECT_EQ(services.calls.last().messageSpec.text, QStringLiteral("3番に上書きしても良いですか？"));
  EXPECT_EQ(wire(), QByteArray());

  services.askAnswers = {kw::MsgResult::Action};  // Yes
  win->SaveBB()->click();
  // The command, typed, is out by now: the board says nothing after the break, so it goes once
  // the senders stop waiting for its word.
  clock->advance(199 + TermCore::kSettleMs);
  EXPECT_TRUE(board->waitForReceived("SAVE3\n", 3000));
  EXPECT_EQ(board->takeReceived(), hex("1B 14") + "SAVE3\n");
  clock->advance(250);  // 449 ms after the last character: no search yet
  kwtest::spin(60);
  EXPECT_EQ(board->takeReceived(), QByteArray());
  EXPECT_TRUE(win->SearchBB()->isEnabled());
  EXPECT_TRUE(wire().endsWith("FILES0\n"));
  EXPECT_FALSE(win->SearchBB()->isEnabled());
  EXPECT_TRUE(win->SearchPW()->isVisibleTo(win));
}

TEST_F(RomWinTest, LoadAndImportAndRefusals) {
  ASSERT_TRUE(writeBytes(file("EepRom0.TXT"), "100\t1 REM\t\n3:NEW\t1 REM\t\n"));
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), "5\t10 X\t\n"));
  open();
  select(QStringLiteral("100"));
  win->LoadBB()->click();
  EXPECT_EQ(wire(), hex("1B 14") + "LOAD100\n");  // no search follows

  QStringList fetched;
  core->hooks.DoAcquireList = [&](const QString& slot, QObject* editor) {
    fetched << slot;
    EXPECT_EQ(editor, nullptr);
  };
  select(QStringLiteral("5"));
  win->ImportBB()->click();
  EXPECT_EQ(fetched, QStringList{QStringLiteral("5")});

  // A row whose slot is more than digits sends nothing: "LOAD3:NEW" would erase the program.
  select(QStringLiteral("3:NEW"));
  const int beeps = services.beeps();
  for (QToolButton* b : {win->SaveBB(), win->LoadBB(), win->LrunBB(), win->ImportBB()}) b->click();
  EXPECT_EQ(wire(), QByteArray());
  EXPECT_EQ(fetched, QStringList{QStringLiteral("5")});
  EXPECT_EQ(services.beeps(), beeps + 4);

  core->DoConnect();  // closes the port
  ASSERT_FALSE(core->mConnected);
  select(QStringLiteral("5"));
  services.clear();
  for (QToolButton* b : {win->SearchBB(), win->ImportBB(), win->SaveBB(), win->LoadBB(), win->LrunBB()}) b->click();
  EXPECT_EQ(services.beeps(), 5);
  EXPECT_EQ(services.messages(), QStringList(5, QStringLiteral("Not connected...")));
  EXPECT_EQ(board->takeReceived(), QByteArray());
}

TEST_F(RomWinTest, LrunIsPacedAndSwitchesTheMonitor) {
  TimedMonitor monitor;
  ASSERT_TRUE(writeBytes(file("OnBoard0.TXT"), "2\t10 A\t\n"));
  open();
  select(QStringLiteral("2"));
  win->LrunBB()->click();
  // The board's break as every sender types it (ESC; DC4 20 ms after the board took it, here a
  // silent board's wait), then the command.
  constexpr qint64 took = TermCore::kSettleMs;
  const QList<QPair<qint64, QByteArray>> expected{{0, "\x1b"},        {took + 20, "\x14"}, {took + 60, "L"},
                                                  {took + 70, "R"},  {took + 80, "U"},     {took + 90, "N"},
                                                  {took + 100, "2"}, {took + 110, "\n"}};
  // Each virtual moment's bytes are in the pty once the clock has passed it; the board is given
  // time to read what is due by then (a late or early byte shows up at another moment).
  QList<QPair<qint64, QByteArray>> arrivals;
  qsizetype taken = 0;
  for (qint64 t = 0; t <= took + 200; t += 10) {
    qsizetype due = 0;
    for (const auto& [at, bytes] : expected)
      if (at <= t) due += bytes.size();
    board->waitForCount(int(due - taken), 1000);
    kwtest::spin(5);
    const QByteArray got = board->takeReceived();
    taken += got.size();
    if (!got.isEmpty()) arrivals << qMakePair(t, got);
    clock->advance(10);
  }
  EXPECT_EQ(arrivals, expected);
  const QList<QPair<QByteArray, qint64>> modes{{"ESC", took + 40}, {"RUN", took + 60}};
  EXPECT_EQ(monitor.modes, modes);

  monitor.modes.clear();
  win->LoadBB()->click();
  wire();
  EXPECT_EQ(monitor.modes.size(), 1);  // direct mode only
}

class RomSearchTest : public RomWinTest {
protected:
  void SetUp() override {
    RomWinTest::SetUp();
    pref().mBoardRom = 2;
    pref().mEepromRom = 1;
  }
};

TEST_F(RomSearchTest, AnsweredSearchFillsHeadlinesAndSaves) {
  open();
  services.askAnswers = {kw::MsgResult::Alternate};
  win->SearchBB()->click();
  EXPECT_EQ(services.messages().value(0), QStringLiteral("Do you want to read to On Board#3 / EEPROM#2..."));
  EXPECT_EQ(wire(), QByteArray());

  services.askAnswers = {kw::MsgResult::Action};
  win->SearchBB()->click();
  EXPECT_TRUE(wire().endsWith("FILES0\n"));
  EXPECT_FALSE(win->SearchBB()->isEnabled());
  board->send("FILES0\n0 10 PRINT \"\xb1\"\n3\n250 X\nOK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return win->SearchBB()->isEnabled(); }, 3000));
  EXPECT_FALSE(win->SearchPW()->isVisibleTo(win));
  const QList<SlotLists::SlotRow> rows = win->rows();
  EXPECT_EQ(rows[0].headline, QStringLiteral("10 PRINT \"\u01b1\""));
  for (int r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r].headline, QString()) << r;
  EXPECT_EQ(readFile(file("OnBoard2.TXT")), QByteArray("0\t10 PRINT \"\xc6\xb1\"\t\n1\t\t\n2\t\t\n3\t\t\n"));
}

TEST_F(RomSearchTest, SilentBoardEndsTheSearchWithAMessage) {
  open();
  win->DoSearch();
  EXPECT_TRUE(wire().endsWith("FILES0\n"));
  clock->advance(61'000);
  ASSERT_TRUE(kwtest::waitUntil([&] { return win->SearchBB()->isEnabled(); }, 3000));
  EXPECT_FALSE(win->SearchPW()->isVisibleTo(win));
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("No answer from the board...")}) << "one message, not two";
}

TEST_F(RomSearchTest, ReplyAfterCloseLeavesTheFilesAlone) {
  ASSERT_TRUE(writeBytes(file("OnBoard2.TXT"), "0\told\tnote\n"));
  open();
  const QByteArray before = readFile(file("OnBoard2.TXT"));
  win->DoSearch();
  EXPECT_TRUE(wire().endsWith("FILES0\n"));
  win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(RomWin::existing(), nullptr);
  board->send("FILES0\n0 NEW\nOK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] { return !core->mRecOnly; }, 3000));
  kwtest::spin(50);
  EXPECT_EQ(readFile(file("OnBoard2.TXT")), before);
  EXPECT_EQ(RomWin::existing(), nullptr);
}

}  // namespace
