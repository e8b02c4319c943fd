// The LPC and RISC-V writer window: its controls, the lines it builds, the slot choices, and runs
// of the stub tool and the real flashers with the real terminal on a fake board.
#include "FirmwareTestEnv.h"

#include "firmware/IspWin.h"
#include "firmware/RunLog.h"
#include "platform/AppGlobals.h"
#include "platform/SecretStore.h"
#include "platform/SerialLink.h"
#include "platform/TermSendPort.h"
#include "platform/ToolRunner.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/ScreenshotRun.h"
#include "support/StandInWatcher.h"
#include "support/TestEnv.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the window tests: both flasher paths point at stub tools in a scratch folder,
// dialogs, messages and beeps go to a fake, and the port list comes from the ports member. A test
// sets its ports and preferences first and then calls open(), so that the new window starts out
// with them.
class IspTest : public ::testing::Test {
protected:
  void SetUp() override {
    AppModule::gRTR = QStringLiteral("\n");
    prefs->mlpc21ispFile = s.stub(QStringLiteral("T/lpc21isp"));
    prefs->mStm32FlashFile = s.stub(QStringLiteral("T/stm32flash"));
    // The lambda looks at ports when it is called, so a test can replace the list before it opens
    // the window. It captures the fixture, which is why TearDown puts an empty provider in its
    // place.
    kw::setPortNameProvider([this] { return ports; });
    terminal::installPort();
  }
  // The window goes before the terminal, because the two hand the port back and forth. DoConnect
  // toggles the connection, so it is called here on a connected terminal alone; on a closed one it
  // would connect.
  void TearDown() override {
    win.reset();
    if (TermWin* t = TermWin::existing()) {
      if (kw::termSendPort()->mConnected()) kw::termSendPort()->DoConnect({});
      delete t;
    }
    kw::setPortNameProvider({});
  }

  // Makes a fresh window and waits until its first command line is built. A second call destroys
  // the window before it, so references taken from an earlier open() are dead from then on.
  IspWin& open() {
    win = std::make_unique<IspWin>();
    win->show();
    rebuild();
    return *win;
  }
  // Waits for the pending rebuild of the command line.
  void rebuild() { EXPECT_TRUE(kwtest::waitUntil([this] { return !win->ChangeTimer->isActive(); }, 2000)); }
  // Reads the command field itself, the text that Start runs, and not a line computed anew.
  QString line() const { return win->ExecEF->toPlainText(); }
  QString tool(const char* name) const { return s.at(QStringLiteral("T/") + QLatin1String(name)); }
  // The answer must be queued before the click, since the file dialog is answered from that queue
  // while the click is handled. The wait afterwards lets the new file reach the command line.
  void choose(const QString& path) {
    fake.openAnswers.push_back({path});
    win->SelectPB->click();
    rebuild();
  }
  // Also returns true at once when Start refused the command and no run began, so the refusal
  // cases can use it too.
  bool runDone() { return kwtest::waitUntil([this] { return !win->isRunning(); }, 15000); }
  QString log() const { return win->rEF->toPlainText(); }

  fwtest::Scratch s;
  kwtest::FakePlatformServices fake;
  fwtest::TestPrefs prefs;
  QStringList ports{QStringLiteral("ttyUSB0")};
  // Declared last, so it would be destroyed before the preferences and fakes above it even without
  // the reset in TearDown.
  std::unique_ptr<IspWin> win;
};

}  // namespace

TEST_F(IspTest, ControlsPortsAndOneRebuildPerBurst) {
  ports = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  TermWin* term = TermWin::instance();
  // The second port is chosen in the terminal before the writer window exists; the window is then
  // expected to open on that same port, B.
  term->PortPM->setCurrentIndex(1);
  win = std::make_unique<IspWin>();
  // The spy is attached before show(), so rebuilds set off by filling and showing the controls are
  // counted as well.
  QSignalSpy rebuilds(win->ChangeTimer, &QTimer::timeout);
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  IspWin& w = *win;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane Firm Writer"));
  EXPECT_EQ(w.centralWidget()->size(), QSize(500, 500));
  // Equal minimum and maximum sizes mean that the window cannot be resized.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  ASSERT_EQ(w.BaudCB->count(), 12);
  // The speed 57600 stands in the list twice: in row 0 as the one chosen at the start, and again
  // in row 6.
  EXPECT_EQ(w.BaudCB->itemText(0), QStringLiteral("57600"));
  EXPECT_EQ(w.BaudCB->itemText(6), QStringLiteral("57600"));
  EXPECT_EQ(w.OptionPM[0]->count(), 22);
  // The option list works like a menu: no row stays selected, so the same option can be picked
  // twice in a row.
  EXPECT_EQ(w.OptionPM[0]->currentIndex(), -1);
  EXPECT_EQ(w.FirmFilePM->count(), 33);
  EXPECT_TRUE(w.FirmFilePM->isHidden());
  // Both option lists lie at the same place, one for each CPU type.
  EXPECT_EQ(w.OptionPM[1]->pos(), w.OptionPM[0]->pos());
  EXPECT_EQ(w.PortPM->count(), 3);
  EXPECT_EQ(w.PortPM->currentText(), QStringLiteral("B"));
  // Longer than the 200 ms a rebuild waits, so a second timeout would have been seen by now.
  QTest::qWait(350);
  EXPECT_EQ(rebuilds.count(), 1);
  // Ten keystrokes change the field ten times, yet the count goes from 1 to 2: a change restarts
  // the wait instead of adding a rebuild.
  QTest::keyClicks(w.OptionEF, QStringLiteral("-debug5 -v"));
  QTest::qWait(350);
  EXPECT_EQ(rebuilds.count(), 2);
  // The two blanks before /dev/B enclose the empty firmware path.
  EXPECT_EQ(line(), tool("lpc21isp") + QStringLiteral(" -debug5 -v  /dev/B 57600 1200"));
  // Picking options appends them, the preset list of the other CPU type replaces them.
  w.OptionPM[0]->setCurrentIndex(11);
  EXPECT_EQ(w.OptionEF->text(), QStringLiteral("-debug5 -v -wipe"));
  EXPECT_EQ(w.OptionPM[0]->currentIndex(), -1);
}

TEST_F(IspTest, LinesFollowTheChoices) {
  IspWin& w = open();
  // Options and file are both empty here, and the blanks around them stay, which makes three in a
  // row.
  EXPECT_EQ(line(), tool("lpc21isp") + QStringLiteral("   /dev/ttyUSB0 57600 1200"));

  // Choosing a .BIN file takes -hex out and adds -bin, whatever the letter case of the extension;
  // other options such as -term are kept.
  w.OptionEF->setText(QStringLiteral("-hex -term"));
  choose(QStringLiteral("/f/fw.BIN"));
  EXPECT_EQ(line(), tool("lpc21isp") + QStringLiteral(" -term -bin /f/fw.BIN /dev/ttyUSB0 57600 1200"));

  const QString before = line();
  // A file type the writer does not take is refused with a message, and the file chosen before it
  // is dropped too, so no stale firmware is left in the line. The options stay as they were.
  choose(QStringLiteral("/f/fw.elf"));
  EXPECT_EQ(fake.messages().value(0), QStringLiteral("ファイル選択エラー"));
  EXPECT_TRUE(w.FirmEF->toPlainText().isEmpty());
  EXPECT_EQ(w.ftyp, QString());
  EXPECT_EQ(w.OptionEF->text(), QStringLiteral("-term -bin"));

  // Changing the CPU type brings in the preset options of that type, here -g 0 -e 112. The speed
  // 57600 is not written into this flasher's line.
  w.CPUTypePM->setCurrentIndex(1);
  rebuild();
  choose(QStringLiteral("/f/fw.bin"));
  EXPECT_EQ(line(), tool("stm32flash") + QStringLiteral(" -g 0 -e 112 -w /f/fw.bin /dev/ttyUSB0"));

  // Reading needs a target, so the same button now opens a save dialog, whose suggested name
  // carries the slot number. The preset options for whole firmware are gone from the line.
  w.FirmFilePM->setCurrentIndex(5);  // Read3
  fake.saveAnswers.push_back(QStringLiteral("/f/r.bin"));
  w.SelectPB->click();
  EXPECT_EQ(fake.calls.last().saveSpec.suggestedName, QStringLiteral("file3.bin"));
  rebuild();
  EXPECT_EQ(line(), tool("stm32flash") + QStringLiteral(" -r /f/r.bin -s 123 -e 1 /dev/ttyUSB0"));
  // Row 1 of the count means two slots. The last page stays at 123 for Read3 and the start moves
  // down: -s 122 -e 2 covers pages 122 and 123.
  w.FileCntPM->setCurrentIndex(1);
  w.BaudCB->setCurrentText(QStringLiteral("115200"));
  rebuild();
  EXPECT_EQ(line(), tool("stm32flash") + QStringLiteral(" -r /f/r.bin -s 122 -e 2 -b 115200 /dev/ttyUSB0"));

  // Back to LPC: the firmware shows again, the slot count goes.
  w.CPUTypePM->setCurrentIndex(0);
  rebuild();
  EXPECT_EQ(w.FirmEF->toPlainText(), QStringLiteral("/f/fw.bin"));
  EXPECT_TRUE(w.FileCntPM->isHidden());
  EXPECT_TRUE(w.OptionEF->text().isEmpty());
  EXPECT_EQ(line(), tool("lpc21isp") + QStringLiteral("  /f/fw.bin /dev/ttyUSB0 57600 1200"));
  (void)before;
}

TEST_F(IspTest, SlotsStayWithinTheBoardAndFilesWithTheirRows) {
  IspWin& w = open();
  w.CPUTypePM->setCurrentIndex(1);
  // Slot n ends at page 126 - n and page 112 is the lowest allowed. Five slots from Read12 would
  // start at 126 - 12 - 4 = 110, so the row moves to Read10, which starts at 112.
  w.FirmFilePM->setCurrentIndex(14);  // Read12
  w.FileCntPM->setCurrentIndex(4);    // 5 slots
  EXPECT_EQ(w.FirmFilePM->currentText(), QStringLiteral("Read10"));

  // A slot holds 1024 bytes and a started slot counts as a whole one, so 1025 bytes need two.
  // Empty files and those above 15 slots (15360 bytes) are refused.
  struct Size {
    int bytes;
    const char* count;  // empty: refused
  } sizes[] = {{1000, "1"}, {1024, "1"}, {1025, "2"}, {5000, "5"}, {0, ""}, {15361, ""}};
  w.FirmFilePM->setCurrentIndex(18);  // Write0
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.bytes);
    // Messages of the pass before are dropped, since a refusal is compared with exactly one
    // message.
    fake.clear();
    choose(s.write(QStringLiteral("w%1.bin").arg(z.bytes), QByteArray(z.bytes, 'x')));
    // When writing, the file's size decides the slot count, so the popup shows it but is disabled.
    if (*z.count) {
      EXPECT_EQ(w.FileCntPM->currentText(), QLatin1String(z.count));
      EXPECT_FALSE(w.FileCntPM->isEnabled());
      EXPECT_FALSE(line().contains(QStringLiteral("-e 0 ")));
    } else {
      EXPECT_EQ(fake.messages(), QStringList{QStringLiteral("ファイル選択エラー")});
      EXPECT_TRUE(w.FirmEF->toPlainText().isEmpty());
      EXPECT_FALSE(line().contains(QStringLiteral(" -w ")));
    }
  }
  // A one-slot file is chosen first, so that Write13 is within the board; the larger file chosen
  // next is what forces the row to move.
  w.FirmFilePM->setCurrentIndex(18);
  choose(s.at(QStringLiteral("w1000.bin")));
  w.FirmFilePM->setCurrentIndex(31);  // Write13
  const QString four = s.write(QStringLiteral("four.bin"), QByteArray(4096, 'x'));
  choose(four);
  // 4096 bytes take four slots. Write13 would start at page 126 - 13 - 3 = 110, so the row becomes
  // Write11, with pages 112 to 115.
  EXPECT_EQ(w.FirmFilePM->currentText(), QStringLiteral("Write11"));
  EXPECT_TRUE(line().endsWith(QStringLiteral(" -w ") + four + QStringLiteral(" -s 112 -e 4 /dev/ttyUSB0")));

  // Files stay with the kind of row they were chosen for.
  w.FirmFilePM->setCurrentIndex(0);
  choose(QStringLiteral("/f/firm.bin"));
  w.FirmFilePM->setCurrentIndex(5);  // Read3: the firmware is no read target
  rebuild();
  EXPECT_TRUE(w.FirmEF->toPlainText().isEmpty());
  EXPECT_FALSE(line().contains(QStringLiteral("firm.bin")));
  fake.saveAnswers.push_back(QStringLiteral("/f/target.bin"));
  w.SelectPB->click();
  w.FirmFilePM->setCurrentIndex(21);  // Write3: the read target is not written to the board
  rebuild();
  EXPECT_TRUE(w.FirmEF->toPlainText().isEmpty());
  EXPECT_FALSE(line().contains(QStringLiteral("target.bin")));
  // Back on Firm the first file shows again: the detour through the read and write rows left its
  // path untouched.
  w.FirmFilePM->setCurrentIndex(0);
  rebuild();
  EXPECT_EQ(w.FirmEF->toPlainText(), QStringLiteral("/f/firm.bin"));
  EXPECT_TRUE(line().contains(QStringLiteral(" -w /f/firm.bin ")));
}

// Follows a whole run with a connected terminal: the port is released at Start, the stub's output
// fills the log, and at the end the terminal is connected again and the firmware's folder is
// saved.
TEST_F(IspTest, RunHandsThePortBackAndStoresTheFirmwareFolder) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  kw::termSendPort()->TermWin();
  kw::termSendPort()->DoConnect({});
  ASSERT_TRUE(kw::termSendPort()->mConnected());
  // The password is put where the program could find it, so that the check on the log below would
  // notice it being shown.
  prefs.store.write(QStringLiteral("sudopwd"), QStringLiteral("s3cret!"));
  prefs->mRootPwd = QStringLiteral("s3cret!");

  IspWin& w = open();
  w.CPUTypePM->setCurrentIndex(1);
  // The blank and the dollar sign have to be escaped in the command line and must reach the tool
  // as plain characters again.
  const QString firm = s.write(QStringLiteral("A/B/my fw/a$b.bin"), "firmware");
  choose(firm);
  EXPECT_EQ(w.FirmEF->toPlainText(), firm);
  EXPECT_TRUE(line().contains(s.at(QStringLiteral("A/B/my\\ fw/a\\$b.bin"))));

  s.setEnv("STUB_CHUNKS", "4");
  s.setEnv("STUB_DELAY", "0.15");
  s.setEnv("STUB_SPLIT", "1");
  int updates = 0;
  // Counts the changes of the log, to show that output appears piece by piece while the tool runs
  // and not in one lump at its end.
  QObject::connect(w.rEF, &QPlainTextEdit::textChanged, [&updates] { ++updates; });
  const QString command = line();
  w.StartPB->click();
  // Checked straight after the click, without waiting: the terminal must have let go of the port
  // before the tool uses it.
  EXPECT_FALSE(kw::termSendPort()->mConnected());
  EXPECT_FALSE(w.StartPB->isEnabled());
  EXPECT_FALSE(w.PortPM->isEnabled());
  EXPECT_FALSE(w.SelectPB->isEnabled());
  ASSERT_TRUE(runDone());
  EXPECT_TRUE(log().startsWith(command + QStringLiteral("\n\n")));
  // Arguments are numbered from 0 after the program: -g, 0, -e, 112, -w and then the path as
  // number 5, without its backslashes.
  EXPECT_TRUE(log().contains(QStringLiteral("ARG[5]=") + firm + u'\n'));
  EXPECT_TRUE(log().contains(QStringLiteral("chunk 4\n")));
  EXPECT_TRUE(log().contains(QStringLiteral("é")));
  EXPECT_FALSE(log().contains(QStringLiteral("s3cret!")));
  EXPECT_FALSE(log().contains(QStringLiteral("Failed")));
  EXPECT_GE(updates, 3 + 1);
  EXPECT_TRUE(kw::termSendPort()->mConnected());
  EXPECT_TRUE(w.StartPB->isEnabled() && w.PortPM->isEnabled() && w.SelectPB->isEnabled());
  EXPECT_EQ(fake.beeps(), 0);
  // What is stored is the folder above the one holding the file: for A/B/my fw/a$b.bin that is
  // A/B.
  EXPECT_EQ(prefs->mFirmFolder, s.at(QStringLiteral("A/B")));
  EXPECT_TRUE(fwtest::readText(*prefs->PreferFile()).contains(QStringLiteral("FirmFolderShellPath=") + s.at(QStringLiteral("A/B"))));
}

TEST_F(IspTest, FailuresAreSaid) {
  IspWin& w = open();
  struct Case {
    const char* name;
    QByteArray exitCode;
    QString options;
    QString last;  // the log's last line
  } cases[] = {
      {"exit 3", "3", {}, QStringLiteral("Failed: exit code 3")},
      {"operator", "0", QStringLiteral("-try<n>"), QStringLiteral("Not run: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.clear();
    s.setEnv("STUB_EXIT", c.exitCode);
    w.OptionEF->setText(c.options);
    rebuild();
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    EXPECT_TRUE(fwtest::linesOf(log()).last().startsWith(c.last)) << log().toStdString();
    // One beep per failure; fake.clear() at the top of the pass resets the count.
    EXPECT_EQ(fake.beeps(), 1);
    EXPECT_TRUE(w.StartPB->isEnabled());
  }
  // Another program, or a second command, in the field is not run.
  const QString mark = s.at(QStringLiteral("MARK"));
  for (const QString& field : {QStringLiteral("/usr/bin/touch ") + mark,
                               win->ExecEF->toPlainText() + QStringLiteral(" ; /usr/bin/touch ") + mark}) {
    w.ExecEF->setPlainText(field);
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    EXPECT_TRUE(fwtest::linesOf(log()).last().startsWith(QStringLiteral("Not run: ")));
  }
  // The file would exist if either touch had been run.
  EXPECT_FALSE(QFileInfo::exists(mark));
}

// A watcher of tool runs that cannot start, or ends without starting the flasher, is named with
// its reason on the log's last line: the write fails with a beep, and neither the flasher's
// success nor an exit code of the flasher is told.
TEST_F(IspTest, AWatcherThatDidNotStartTheFlasherIsNamed) {
  IspWin& w = open();
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    // Lives until the end of the pass, so the faulty watcher is in place for the whole run.
    const kwtest::StandInWatcher watcher(fault);
    fake.clear();
    // The log is emptied so that the checks below cannot match text of an earlier fault.
    w.rEF->clear();
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    const QString last = fwtest::linesOf(log()).last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Failed: "))) << log().toStdString();
    EXPECT_TRUE(watcher.named(last)) << log().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("exit code"))) << log().toStdString();
    EXPECT_EQ(fake.beeps(), 1);
    EXPECT_TRUE(w.StartPB->isEnabled());
  }
}

TEST_F(IspTest, RealFlashersFindNoChip) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  const QString image = s.write(QStringLiteral("fw.bin"), QByteArray(2048, '\0'));
  // The LPC tool is told to try five times, which bounds its wait on a board that does not answer.
  // The empty options of the other case remove the preset ones.
  struct Case {
    const char* program;
    int cpu;
    QString options;
  } cases[] = {{"/usr/bin/lpc21isp", 0, QStringLiteral("-try5")}, {"/usr/bin/stm32flash", 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    if (!QFileInfo(QString::fromLatin1(c.program)).isExecutable()) GTEST_SKIP() << c.program << " is not installed";
    // Both preferences get the same program, so the CPU type chosen below finds it either way.
    prefs->mlpc21ispFile = prefs->mStm32FlashFile = QString::fromLatin1(c.program);
    IspWin& w = open();
    w.CPUTypePM->setCurrentIndex(c.cpu);
    w.OptionEF->setText(c.options);
    choose(image);
    QElapsedTimer clock;
    clock.start();
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    // Tighter than the 15 s of runDone(): the flasher has to give up by itself.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(fwtest::linesOf(log()).last(), QStringLiteral("Failed: exit code 1")) << log().toStdString();
  }
}

TEST_F(IspTest, ClosingMidRunEndsTheToolAndReconnects) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  kw::termSendPort()->TermWin();
  kw::termSendPort()->DoConnect({});
  ASSERT_TRUE(kw::termSendPort()->mConnected());
  IspWin& w = open();
  // Enough output to keep the stub busy until the window is closed.
  s.setEnv("STUB_CHUNKS", "100");
  w.StartPB->click();
  ASSERT_TRUE(w.isRunning());
  EXPECT_FALSE(kw::termSendPort()->mConnected());
  w.close();
  // Nothing waits between close() and these checks, so ending the tool and reconnecting must be
  // done by the time close() returns.
  EXPECT_TRUE(kw::termSendPort()->mConnected());
  EXPECT_FALSE(w.isRunning());
}

TEST_F(IspTest, PicturedWithEveryCaptionWhole) {
  IspWin& w = open();
  kwtest::LayoutAllowance allow;  // for the RISC-V writer the firmware popup covers the "Firm:" caption
  allow.overlaps = {{QStringLiteral("Label2"), QStringLiteral("FirmFilePM")}};
  for (int cpu : {0, 1}) {
    w.CPUTypePM->setCurrentIndex(cpu);
    // A read row is chosen so that the picture includes the slot count popup.
    if (cpu == 1) w.FirmFilePM->setCurrentIndex(5);
    rebuild();
    kwtest::lookAt(&w, QStringLiteral("IspWin-%1.png").arg(cpu), allow);
  }
  // During a run, with everything but Stop and the log held.
  s.setEnv("STUB_CHUNKS", "30");
  s.setEnv("STUB_DELAY", "0.1");
  w.StartPB->click();
  ASSERT_TRUE(w.isRunning());
  kwtest::lookAt(&w, QStringLiteral("IspWin-running.png"), allow);
  // Ends the stub early instead of waiting for its thirty chunks.
  w.StopPB->click();
  EXPECT_TRUE(runDone());
}

TEST_F(IspTest, WithoutAToolThePreferencesAreAskedOnceWhenTheToolRuns) {
  prefs->mlpc21ispFile.clear();
  int asked = 0;
  // Kept and put back at the end, because the replacement refers to local variables of this test.
  const auto previous = kw::gWindowPorts.PrefWinNeedSetting;
  kw::gWindowPorts.PrefWinNeedSetting = [&](int page) {
    ++asked;
    EXPECT_EQ(page, 5);
    if (asked == 2) prefs->mlpc21ispFile = tool("lpc21isp");  // the user sets it the second time
  };
  IspWin& w = open();
  QTest::keyClicks(w.OptionEF, QStringLiteral("-wipe"));
  rebuild();
  w.BaudCB->setCurrentText(QStringLiteral("115200"));
  rebuild();
  EXPECT_EQ(asked, 0) << "building the line asks nothing";
  EXPECT_EQ(fake.beeps(), 0);
  // With no tool set the line begins with the blank that would follow the program, and the rest is
  // built as usual.
  EXPECT_EQ(line(), QStringLiteral(" -wipe  /dev/ttyUSB0 115200 1200"));

  // The first click asks and gets no tool, so the attempt ends with one beep and a refusal in the
  // log.
  w.StartPB->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fake.beeps(), 1);
  EXPECT_FALSE(w.isRunning());
  EXPECT_TRUE(fwtest::linesOf(log()).last().startsWith(QStringLiteral("Not run: ")));

  w.StartPB->click();  // set this time: the line is made whole, for the user to run
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(w.isRunning());
  EXPECT_EQ(line(), tool("lpc21isp") + QStringLiteral(" -wipe  /dev/ttyUSB0 115200 1200"));
  // The tool is known now, so this click runs the line and the preferences are not asked for
  // again.
  w.StartPB->click();
  EXPECT_TRUE(w.isRunning());
  ASSERT_TRUE(runDone());
  EXPECT_EQ(asked, 2);
  kw::gWindowPorts.PrefWinNeedSetting = previous;
}

TEST_F(IspTest, TheTerminalCannotTakeThePortDuringARunAndGetsBackWhatItHad) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  kw::TermSendPort* term = kw::termSendPort();
  term->TermWin();
  s.setEnv("STUB_CHUNKS", "6");
  s.setEnv("STUB_DELAY", "0.1");
  IspWin& w = open();
  for (const bool connectedBefore : {true, false}) {
    SCOPED_TRACE(connectedBefore ? "connected before" : "not connected before");
    // DoConnect toggles, so it is called only where the state differs from the one this pass
    // starts with.
    if (term->mConnected() != connectedBefore) term->DoConnect({});
    ASSERT_EQ(term->mConnected(), connectedBefore);
    w.StartPB->click();
    ASSERT_TRUE(w.isRunning());
    EXPECT_FALSE(term->mConnected());
    term->DoConnect({});  // connecting by hand meanwhile is refused
    EXPECT_FALSE(term->mConnected());
    ASSERT_TRUE(runDone());
    // The terminal returns to its earlier state: a connection that was not there before the run is
    // not made after it.
    EXPECT_EQ(term->mConnected(), connectedBefore);
  }
}

TEST_F(IspTest, StopEndsTheToolAndItsChildren) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  kw::termSendPort()->TermWin();
  kw::termSendPort()->DoConnect({});
  const QString pids = s.at(QStringLiteral("pids"));
  // The stub writes process numbers into this file, its own and that of a child, and then stays
  // alive until it is ended.
  s.setEnv("STUB_HANG", pids.toUtf8());
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "window closed" : "Stop");
    // Without this, the second pass would find the two lines of the first and go on before its own
    // tool had started.
    QFile::remove(pids);
    IspWin& w = open();
    EXPECT_FALSE(w.StopPB->isEnabled());
    w.StartPB->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return fwtest::linesOf(fwtest::readText(pids)).size() == 2; }));
    const QStringList family = fwtest::linesOf(fwtest::readText(pids));
    EXPECT_TRUE(w.StopPB->isEnabled());
    EXPECT_FALSE(kw::termSendPort()->mConnected());
    if (close) {
      w.close();
    } else {
      w.StopPB->click();
      ASSERT_TRUE(runDone());
      EXPECT_EQ(fwtest::linesOf(log()).last(), QStringLiteral("Failed: stopped"));
    }
    EXPECT_TRUE(kw::termSendPort()->mConnected());
    // Waits, since a process that was told to end may take a moment to disappear.
    EXPECT_TRUE(kwtest::waitUntil([&] { return !kwtest::processRuns(family[0].toLongLong()) && !kwtest::processRuns(family[1].toLongLong()); }))
        << "neither the tool nor its child survives";
  }
}

// While the tool runs nothing that would change the command it runs is at hand: every control
// but Stop and the log is disabled and the fields that can be typed in are read-only; a rebuild
// that was due when the run started waits for its end, so the command shown is the one running.
// Afterwards each control is as it was.
TEST_F(IspTest, NothingThatChangesTheRunningCommandIsAtHandDuringTheRun) {
  s.setEnv("STUB_CHUNKS", "5");
  s.setEnv("STUB_DELAY", "0.1");
  IspWin& w = open();
  const QList<QWidget*> usable{w.StopPB, w.rEF};
  for (const int cpu : {0, 1}) {
    SCOPED_TRACE(cpu == 0 ? "LPC" : "RISC-V");
    w.CPUTypePM->setCurrentIndex(cpu);
    rebuild();
    // Taken before the run and compared after it, so a control that was disabled beforehand must
    // not come back enabled.
    const QMap<QString, QPair<bool, bool>> before = fwtest::controlStates(w.centralWidget());
    w.OptionEF->setText(w.OptionEF->text() + QStringLiteral(" -wipe"));  // the rebuild is due in 200 ms
    // Read at once, while the change is still waiting, so this is the line without -wipe.
    const QString running = line();
    w.StartPB->click();
    ASSERT_TRUE(w.isRunning());
    fwtest::expectHeld(w.centralWidget(), usable);
    for (QComboBox* c : {w.CPUTypePM, w.BaudCB, w.OscCB, w.FirmFilePM, w.FileCntPM, w.OptionPM[0], w.OptionPM[1]})
      EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.OptionEF->isReadOnly());
    EXPECT_TRUE(w.ExecEF->isReadOnly());
    // Twice the 200 ms after which the rebuild was due: it must have been held back and not just
    // be late.
    kwtest::spin(400);
    EXPECT_EQ(line(), running);
    ASSERT_TRUE(runDone());
    EXPECT_TRUE(log().startsWith(running + QStringLiteral("\n\n")));
    EXPECT_EQ(fwtest::controlStates(w.centralWidget()), before);
    rebuild();
    EXPECT_TRUE(line().contains(QStringLiteral(" -wipe"))) << "the rebuild is made once the run has ended";
  }
}

// A tool that prints a line without end: the log keeps its newest text, in lines of a bounded
// length, and nothing of what came and went for an undo, and the run holds none of the output it
// has passed on, so memory stays with what is shown.
TEST_F(IspTest, TheRunLogKeepsOnlyWhatItShows) {
  IspWin& w = open();
  // Three times the limit, so that the log has to drop old text during the run.
  s.setEnv("STUB_ENDLESS", QByteArray::number(3 * firmware::kLogLimit));
  kw::ToolRunner* runner = w.findChild<kw::ToolRunner*>();
  ASSERT_NE(runner, nullptr);
  // Starts at -1, so the check for 0 also fails if the finished signal does not arrive.
  qsizetype held = -1;
  QObject::connect(runner, &kw::ToolRunner::finished, &w, [&held](const kw::ToolResult& r) { held = r.output.size(); });
  w.StartPB->click();
  ASSERT_TRUE(runDone());
  EXPECT_EQ(held, 0) << "bytes of output the run held to its end";
  QTextDocument* doc = w.rEF->document();
  // Qt counts the closing paragraph separator of a document as a character, hence the 1 taken off.
  EXPECT_LE(doc->characterCount() - 1, firmware::kLogLimit);
  // Line breaks put into the endless line and the cutting of old text take up some room, so one
  // piece less than the amount kept is accepted.
  EXPECT_GE(log().count(u'y'), firmware::kLogKeep - firmware::kLogPiece) << "the newest output is shown";
  EXPECT_EQ(doc->availableUndoSteps(), 0);
  EXPECT_EQ(doc->availableRedoSteps(), 0);
}
