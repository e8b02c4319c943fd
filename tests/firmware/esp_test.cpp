// The ESP writer window: controls, the serial monitor on a fake board, the install command of a
// catalogue entry, drops, and runs of the stub tool that never let catalogue text out of its
// arguments.
#include "FirmwareTestEnv.h"

#include "firmware/EspWin.h"
#include "firmware/RunLog.h"
#include "platform/SecretStore.h"
#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/FifoRescue.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

QByteArray description(const QStringList& names, const QString& path, const QStringList& commands) {
  QByteArray text = "[\n";
  for (const QString& name : names) {
    text += "  {\n    \"name\": \"" + name.toUtf8() + "\",\n    \"version\": \"1.0\",\n";
    text += "    \"path\": \"" + path.toUtf8() + "\",\n    \"commands\": [\n";
    for (qsizetype i = 0; i < commands.size(); ++i)
      text += "      \"" + commands[i].toUtf8() + (i + 1 < commands.size() ? "\",\n" : "\"\n");
    text += "    ]\n  },\n";
  }
  return text + "]\n";
}

// A second-layout description of one entry, "Kit", whose firmware lies in the folder path.
QByteArray kitFor(const QByteArray& path) {
  return "{\n\"name\": \"Kit\",\n\"description\": \"d\",\n\"repository\": \"r\",\n"
         "\"firmware_category\": {\n\"path\": \"" + path + "\",\n}\n";
}

class EspTest : public ::testing::Test {
protected:
  void SetUp() override {
    kw::setPortNameProvider([this] { return ports; });
  }
  void TearDown() override {
    win.reset();
    kw::setPortNameProvider({});
  }
  EspWin& open() {
    win = std::make_unique<EspWin>();
    win->show();
    return *win;
  }
  // The stub as the tool, and a catalogue of one entry that runs it with the port.
  void stubToolWithOneEntry() {
    prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
    s.write(QStringLiteral("Tools/firmwares/d.json"), description({QStringLiteral("d")}, {}, {QStringLiteral("--port %port")}));
  }
  QString install() const { return win->InstallEF->toPlainText(); }
  QString out() const { return win->rEF->toPlainText(); }
  bool runDone() { return kwtest::waitUntil([this] { return !win->isRunning(); }, 15000); }
  // The runs the stub made: each its argument list.
  QList<QStringList> stubRuns() const {
    QList<QStringList> runs;
    for (const QString& line : fwtest::linesOf(fwtest::readText(s.at(QStringLiteral("stub.log"))))) {
      if (line.startsWith(QStringLiteral("RUN "))) runs << QStringList();
      else if (!runs.isEmpty()) runs.last() << line;
    }
    return runs;
  }

  fwtest::Scratch s;
  kwtest::FakePlatformServices fake;
  fwtest::TestPrefs prefs;
  QStringList ports;
  std::unique_ptr<EspWin> win;
};

}  // namespace

TEST_F(EspTest, ControlsAndTheMonitorOnAFakeBoard) {
  kwtest::FakeBoard first, second;
  ASSERT_TRUE(QFile::link(first.portName(), s.at(QStringLiteral("SLAB_USBtoUART"))));
  ASSERT_TRUE(QFile::link(second.portName(), s.at(QStringLiteral("slab_usbtouart2"))));
  ports = {QStringLiteral("Bluetooth-Incoming-Port"), s.at(QStringLiteral("SLAB_USBtoUART")),
           s.at(QStringLiteral("slab_usbtouart2"))};
  EspWin& w = open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("ESP Burner"));
  EXPECT_EQ(w.centralWidget()->size(), QSize(512, 478));
  EXPECT_EQ(w.BaudPM->count(), 16);
  EXPECT_EQ(w.BaudPM->currentText(), QStringLiteral("921600"));
  EXPECT_EQ(w.BaudPMs->count(), 14);
  EXPECT_EQ(w.BaudPMs->currentText(), QStringLiteral("115200"));
  EXPECT_EQ(w.ConnectPB->text(), QStringLiteral("Connect"));
  EXPECT_EQ(w.rEF->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(w.ulb->rowCount(), 1);
  EXPECT_EQ(w.ulb->item(0, 1)->text(), QStringLiteral("0x00000000"));
  EXPECT_FALSE(w.DeletePB->isEnabled());
  EXPECT_EQ(w.PortPM->count(), 3);
  EXPECT_EQ(w.PortPM->currentIndex(), 1);
  // The window grows with its output area.
  w.resize(w.width() + 100, w.height() + 50);
  EXPECT_EQ(w.rEF->size(), QSize(612, 222));
  EXPECT_EQ(w.StartPB->x(), 526);

  EXPECT_TRUE(w.RbPortOpen(s.at(QStringLiteral("slab_usbtouart"))));
  EXPECT_TRUE(w.mConnected);
  w.RbPortClose();
  w.mConnected = false;
  w.PortPM->setCurrentIndex(2);
  w.ConnectPB->click();
  ASSERT_TRUE(w.mConnected);
  EXPECT_EQ(w.ConnectPB->text(), QStringLiteral("Disconnect"));
  EXPECT_EQ(w.rEF->palette().color(QPalette::Base), QColor(255, 228, 250));
  second.send("boot ok\r\n");
  EXPECT_TRUE(kwtest::waitUntil([&] { return out().contains(QStringLiteral("boot ok")); }));
  w.rEF->setFocus();
  QTest::keyClick(w.rEF, Qt::Key_X);
  EXPECT_TRUE(second.waitForReceived("x"));
  EXPECT_TRUE(out().endsWith(u'x'));
  w.ConnectPB->click();
  EXPECT_FALSE(w.mConnected);
  EXPECT_EQ(w.ConnectPB->text(), QStringLiteral("Connect"));

  ports.clear();
  w.ScanBtn->click();
  EXPECT_EQ(w.PortPM->count(), 0);
  w.ConnectPB->click();
  EXPECT_FALSE(w.mConnected);
  EXPECT_EQ(fake.beeps(), 1);

  for (const char* p : {"A", "B", "C"}) w.MemoPortInfo(QString::fromLatin1(p));
  EXPECT_EQ(QStringList(w.mPortName.begin(), w.mPortName.begin() + 3), (QStringList{"C", "B", "A"}));
}

TEST_F(EspTest, PresetCommandsRunAsTheTool) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  s.write(QStringLiteral("Tools/firmwares/demo/demo.json"),
          description({QStringLiteral("demo")}, QStringLiteral("bin"),
                      {QStringLiteral("--chip %chip --port %PORT --baud %Baud erase_flash"),
                       QStringLiteral("--chip esp32 --port %port --baud %baud write_flash 0x1000 %PATH\\\\boot.bin")}));
  ports = {QStringLiteral("ttyUSB0")};
  s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
  s.setEnv("STUB_CHUNKS", "2");
  EspWin& w = open();
  const QString tool = s.at(QStringLiteral("Tools/esptool/esptool"));
  EXPECT_EQ(w.mEspToolApp, tool);
  EXPECT_EQ(w.PrisetPM->currentText(), QStringLiteral("demo (v1.0)"));
  const QString folder = s.at(QStringLiteral("Tools/firmwares/demo"));
  EXPECT_EQ(install(), tool + QStringLiteral(" --chip esp32 --port /dev/ttyUSB0 --baud 921600 erase_flash ; ") + tool +
                           QStringLiteral(" --chip esp32 --port /dev/ttyUSB0 --baud 921600 write_flash 0x1000 ") + folder +
                           QStringLiteral("/bin/boot.bin"));
  w.StartPB->click();
  EXPECT_EQ(out(), QStringLiteral("Wait....\n"));
  // Nothing that changes the port, the preset or the catalogue is at hand during the run.
  const QList<QWidget*> kept{w.StartPB, w.PortPM, w.ScanBtn, w.PrisetPM, w.firmfolderBtn, w.ConnectPB};
  for (QWidget* control : kept) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(w.acceptDrops());
  ASSERT_TRUE(runDone());
  EXPECT_TRUE(out().startsWith(QStringLiteral("Wait....\nARG[0]=--chip")));
  for (QWidget* control : kept) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_TRUE(w.acceptDrops());
  const QList<QStringList> runs = stubRuns();
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(runs[0].last(), QStringLiteral("erase_flash"));
  EXPECT_EQ(runs[1].last(), folder + QStringLiteral("/bin/boot.bin"));

  // Dropped onto a catalogue of five entries, the first new entry is chosen.
  s.write(QStringLiteral("Tools/firmwares/extra.json"), description({QStringLiteral("X1"), QStringLiteral("X2")}, {}, {QStringLiteral("a")}));
  w.mFirm.clear();
  w.catalogue.LoadFirmJsonFile(s.at(QStringLiteral("Tools/firmwares/extra.json")), false);
  w.catalogue.LoadFirmJsonFile(s.at(QStringLiteral("Tools/firmwares/extra.json")), false);
  ASSERT_EQ(w.mFirm.size(), 5);
  w.MakeFirmPrisetPM();
  w.Event_DropObject({s.write(QStringLiteral("drop/new.json"), description({QStringLiteral("New")}, {}, {QStringLiteral("b")}))});
  EXPECT_EQ(w.PrisetPM->currentIndex(), 6);
  EXPECT_EQ(w.PrisetPM->currentText(), QStringLiteral("New (v1.0)"));
}

TEST_F(EspTest, TheMonitorClosesForARunAndComesBack) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  stubToolWithOneEntry();
  s.setEnv("STUB_CHUNKS", "3");
  EspWin& w = open();
  w.ConnectPB->click();
  ASSERT_TRUE(w.mConnected);
  w.StartPB->click();
  EXPECT_FALSE(w.mConnected);
  ASSERT_TRUE(runDone());
  EXPECT_TRUE(w.mConnected);
  EXPECT_TRUE(out().contains(QStringLiteral("ARG[1]=") + board.portName()));
  w.ConnectPB->click();
  w.AutoConnectCB->setChecked(true);
  s.setEnv("STUB_EXIT", "2");
  w.StartPB->click();
  ASSERT_TRUE(runDone());
  EXPECT_TRUE(w.mConnected);
  EXPECT_EQ(fwtest::linesOf(out()).last(), QStringLiteral("Failed: exit code 2"));
  EXPECT_EQ(fake.beeps(), 1);
}

// Catalogue text that a shell would read as more than plain words (a second command, a command
// substitution) is neither run nor passed on in another reading: its entry has no commands, the
// user is told the file, the line and why, and Start runs nothing.
TEST_F(EspTest, CatalogueTextStaysArguments) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  ports = {QStringLiteral("ttyUSB0")};
  const QString mark = s.at(QStringLiteral("MARK"));
  const QString a = s.write(QStringLiteral("Tools/firmwares/a.json"),
                            description({QStringLiteral("semi")}, {}, {QStringLiteral("--chip esp32 ; touch ") + mark}) +
                                description({QStringLiteral("up")}, QStringLiteral("..\\\\x"), {QStringLiteral("x")}));
  const QString flash = s.write(QStringLiteral("Tools/firmwares/dollar/flash.sh"),
                                "esptool.py --chip esp32 --port /dev/${port} write_flash \\\n$(touch " + mark.toUtf8() +
                                    ") `touch " + mark.toUtf8() + "`\n");
  s.write(QStringLiteral("Tools/firmwares/b.json"),
          "{\n\"description\": \"d\",\n\"repository\": \"r\",\n\"firmware_category\": {\n\"path\": \"dollar\",\n}\n");
  s.write(QStringLiteral("Tools/firmwares/c.json"), description({QStringLiteral("plain")}, {}, {QStringLiteral("--chip esp32 erase_flash")}));
  prefs.store.write(QStringLiteral("sudopwd"), QStringLiteral("s3cret!"));
  prefs->mRootPwd = QStringLiteral("s3cret!");
  s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
  EspWin& w = open();
  QStringList rows;
  for (int i = 0; i < w.PrisetPM->count(); ++i) rows << w.PrisetPM->itemText(i);
  // No record reaches up out of its folder.
  EXPECT_EQ(rows, (QStringList{"semi (v1.0)", " ()", "-", "plain (v1.0)"}));
  ASSERT_EQ(fake.messages().size(), 1);
  for (const QString& named : {a + QStringLiteral(", line 7, "), flash + QStringLiteral(", line 2, ")})
    EXPECT_TRUE(fake.messages()[0].contains(named)) << fake.messages()[0].toStdString();
  for (int row : {0, 1}) {
    w.PrisetPM->setCurrentIndex(row);
    EXPECT_EQ(install(), QString());
    w.StartPB->click();
    EXPECT_TRUE(fwtest::linesOf(out()).last().startsWith(QStringLiteral("Not run: "))) << out().toStdString();
    ASSERT_TRUE(runDone());
  }
  EXPECT_FALSE(QFileInfo::exists(s.at(QStringLiteral("stub.log")))) << "no tool started";
  w.PrisetPM->setCurrentIndex(3);
  w.StartPB->click();
  ASSERT_TRUE(runDone());
  EXPECT_EQ(stubRuns(), QList<QStringList>{(QStringList{"--chip", "esp32", "erase_flash"})});
  EXPECT_FALSE(QFileInfo::exists(mark));
  EXPECT_FALSE(out().contains(QStringLiteral("s3cret!")));
  EXPECT_FALSE(fwtest::readText(s.at(QStringLiteral("stub.log"))).contains(QStringLiteral("s3cret!")));

  // Without a tool nothing runs.
  w.mEspToolApp.clear();
  w.MakeCommand();
  w.StartPB->click();
  EXPECT_TRUE(out().startsWith(QStringLiteral("Not run: ")));
  EXPECT_FALSE(w.isRunning());
}

TEST_F(EspTest, DroppedImageRunsFromACatalogueWithABlank) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  ports = {QStringLiteral("ttyUSB0")};
  s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
  EspWin& w = open();
  QDir().mkpath(s.at(QStringLiteral("my firm")));
  fake.folderAnswers.push_back(s.at(QStringLiteral("my firm")));
  w.firmfolderBtn->click();
  const QString image = s.write(QStringLiteral("fw.bin"), "image");
  w.DoDropFile(image);
  ASSERT_EQ(w.PrisetPM->count(), 1);
  EXPECT_TRUE(w.PrisetPM->currentText().startsWith(QStringLiteral("fw Ver")));
  EXPECT_TRUE(install().contains(QStringLiteral("--chip esp32 ")));
  w.StartPB->click();
  ASSERT_TRUE(runDone());
  const QList<QStringList> runs = stubRuns();
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].size(), 26);
  EXPECT_TRUE(runs[0].contains(s.at(QStringLiteral("my firm/fw/fw.bin"))));
}

TEST_F(EspTest, PicturedWithEveryCaptionWhole) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  s.write(QStringLiteral("Tools/firmwares/d.json"), description({QStringLiteral("Demo")}, {}, {QStringLiteral("--chip %chip --port %port erase_flash")}));
  ports = {QStringLiteral("ttyUSB0"), QStringLiteral("SLAB_USBtoUART")};
  EspWin& w = open();
  kwtest::lookAt(&w, QStringLiteral("EspWin.png"));
  // During a run, with everything but Stop, the output, Clear, the automatic connection and the
  // monitor's speed held.
  s.setEnv("STUB_CHUNKS", "30");
  s.setEnv("STUB_DELAY", "0.1");
  w.StartPB->click();
  ASSERT_TRUE(w.isRunning());
  kwtest::lookAt(&w, QStringLiteral("EspWin-running.png"));
  w.StopPB->click();
  EXPECT_TRUE(runDone());
}

TEST_F(EspTest, UploadListKeepsItsLastRow) {
  EspWin& w = open();
  w.ulb->item(0, 0)->setText(QStringLiteral("boot.bin"));
  w.ulb->insertRow(1);
  w.ulb->setItem(1, 0, new QTableWidgetItem(QStringLiteral("app.bin")));
  w.ulb->setItem(1, 1, new QTableWidgetItem(QStringLiteral("0x10000")));
  w.ulb->setCurrentCell(1, 0);
  EXPECT_TRUE(w.DeletePB->isEnabled());
  w.DeletePB->click();
  ASSERT_EQ(w.ulb->rowCount(), 1);
  w.ulb->setCurrentCell(0, 0);
  w.DeletePB->click();
  ASSERT_EQ(w.ulb->rowCount(), 1);
  EXPECT_EQ(w.ulb->item(0, 0)->text(), QString());
  EXPECT_EQ(w.ulb->item(0, 1)->text(), QStringLiteral("0x00000000"));
}

TEST_F(EspTest, ToolFromThePreferencesOrBesideTheApplication) {
  const QString besideApp = s.stub(QStringLiteral("app/esptool/esptool"));
  const QString chosen = s.stub(QStringLiteral("chosen/esptool"));
  struct Case {
    const char* name;
    QString preference;
    QString tool;  // the tool found, empty: none
  } cases[] = {
      {"preference", chosen, chosen},
      {"missing preference", s.at(QStringLiteral("gone/esptool")), {}},
      {"beside the application", {}, besideApp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->mEspToolCk = c.preference;
    EspWin& w = open();
    w.catalogue.appDir = s.at(QStringLiteral("app"));
    w.DoOpen();
    EXPECT_EQ(w.mEspToolApp, c.tool);
    EXPECT_EQ(w.EspToolEF->toPlainText(), c.tool);
  }
  // The tool dialog stores its choice; cancelling it leaves no tool.
  EspWin& w = open();
  fake.openAnswers.push_back({chosen});
  w.SelectESPPB->click();
  EXPECT_EQ(w.mEspToolApp, chosen);
  EXPECT_EQ(prefs->mEspToolCk, chosen);
  EXPECT_TRUE(fwtest::readText(*prefs->PreferFile()).contains(QStringLiteral("EspToolCkShellPath=") + chosen));
  w.SelectESPPB->click();
  EXPECT_TRUE(w.mEspToolApp.isEmpty());
  EXPECT_TRUE(w.EspToolEF->toPlainText().isEmpty());
  EXPECT_EQ(prefs->mEspToolCk, chosen);
}

TEST_F(EspTest, UploadRowsAreStriped) {
  EspWin& w = open();
  w.ulb->move(0, 0);
  w.ulb->resize(300, 200);
  w.ulb->show();
  const QImage shot = w.ulb->viewport()->grab().toImage();
  const int band = w.ulb->verticalHeader()->defaultSectionSize();
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, row * band + band / 2)),
              row % 2 == 0 ? QColor(210, 255, 243) : QColor(210, 237, 245));
  }
}

TEST_F(EspTest, TheMonitorReadsUtf8AndShowsWhatIsNot) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  EspWin& w = open();
  w.ConnectPB->click();
  ASSERT_TRUE(w.mConnected);
  // A character cut between two reads, a byte that is no UTF-8, then plain text.
  board.send("temp 21\xC2");
  kwtest::spin(100);
  board.send("\xB0" "C \xFF ok");
  ASSERT_TRUE(kwtest::waitUntil([&] { return out().contains(QStringLiteral("ok")); }));
  EXPECT_EQ(out(), QString::fromUtf8("temp 21\xC2\xB0" "C \xEF\xBF\xBD ok"));
  // A character the board left unfinished when the monitor closes is shown, byte by byte.
  board.send("\xE2\x82");
  kwtest::spin(100);
  w.ConnectPB->click();
  EXPECT_EQ(out().right(5), QStringLiteral(" ok\uFFFD\uFFFD"));

  // The same holds for a tool's output that ends inside a character.
  stubToolWithOneEntry();
  s.setEnv("STUB_TAIL", "done \xE2\x82");
  EspWin& again = open();
  again.StartPB->click();
  ASSERT_TRUE(runDone());
  EXPECT_EQ(out().right(7), QStringLiteral("done \uFFFD\uFFFD"));
}

TEST_F(EspTest, ThePortIsTheToolsForTheRunAndComesBackAsItWas) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  stubToolWithOneEntry();
  s.setEnv("STUB_CHUNKS", "6");
  s.setEnv("STUB_DELAY", "0.1");
  struct Case {
    const char* name;
    bool openBefore;
    bool autoConnect;
    bool openAfter;
    enum Gone { No, Unlisted, Unplugged } gone = No;  // what becomes of the board's port during the run
  } cases[] = {
      {"open before", true, false, true},
      {"closed before", false, false, false},
      {"closed before, auto connection", false, true, true},
      {"open before, the port gone at the end", true, false, false, Case::Unlisted},
      {"closed before, auto connection, the port gone at the end", false, true, false, Case::Unlisted},
      {"open before, auto connection, the port gone at the end", true, true, false, Case::Unlisted},
      {"closed before, the port gone at the end", false, false, false, Case::Unlisted},
      // Last: the board does not come back.
      {"open before, the port still listed but unplugged", true, false, false, Case::Unplugged},
  };
  EspWin& w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports = {board.portName()};
    if (w.mConnected != c.openBefore) w.ConnectPB->click();
    ASSERT_EQ(w.mConnected, c.openBefore);
    w.AutoConnectCB->setChecked(c.autoConnect);
    fake.clear();
    w.StartPB->click();
    ASSERT_TRUE(w.isRunning());
    EXPECT_FALSE(w.mConnected);
    if (c.gone != Case::No) {
      if (c.gone == Case::Unlisted) {
        ports.clear();
      } else {
        board.unplug();
      }
      ASSERT_TRUE(runDone());
      EXPECT_FALSE(w.mConnected);
      // A monitor that was to come back says which port went and why it stays closed, once.
      const bool missed = c.openBefore || c.autoConnect;
      const QString said =
          QStringLiteral("The serial monitor is closed: its port %1 ").arg(board.portName()) +
          (c.gone == Case::Unlisted ? QStringLiteral("went away during the run. Connect again once the board is back.")
                                    : QStringLiteral("could not be opened again ("));
      EXPECT_EQ(out().count(said), missed ? 1 : 0) << out().toStdString();
      if (missed) {
        const QString last = fwtest::linesOf(out()).last();
        if (c.gone == Case::Unlisted) {
          EXPECT_EQ(last, said);
        } else {
          // Why: the port's own error, in words.
          EXPECT_TRUE(last.startsWith(said)) << last.toStdString();
          EXPECT_TRUE(last.endsWith(QStringLiteral(")."))) << last.toStdString();
          EXPECT_GT(last.size(), said.size() + 3) << last.toStdString();
        }
      }
      EXPECT_EQ(fake.beeps(), missed ? 1 : 0);
      EXPECT_TRUE(fake.messages().isEmpty());
      continue;
    }
    // Nothing takes the port while the tool has it: not the monitor, not another link.
    EXPECT_FALSE(w.ConnectPB->isEnabled());
    w.DoConnect({});
    EXPECT_FALSE(w.mConnected);
    std::unique_ptr<kw::SerialLink> other(kw::makeSerialLink(nullptr));
    EXPECT_FALSE(other->open(board.portName(), kw::SerialSettings{}));
    EXPECT_FALSE(other->errorString().isEmpty());
    ASSERT_TRUE(runDone());
    EXPECT_EQ(w.mConnected, c.openAfter);
    EXPECT_TRUE(w.ConnectPB->isEnabled());
    if (!c.openAfter) {
      EXPECT_TRUE(other->open(board.portName(), kw::SerialSettings{})) << "free again once the tool is done";
    }
  }
}

TEST_F(EspTest, StopAndSilenceEndTheToolAndItsChildren) {
  stubToolWithOneEntry();
  ports = {QStringLiteral("ttyUSB0")};
  const QString pids = s.at(QStringLiteral("pids"));
  s.setEnv("STUB_HANG", pids.toUtf8());
  enum class End { Stop, Silence, Close };
  struct Case {
    const char* name;
    End end;
    const char* last;  // the output's last line, empty when the window went
  } cases[] = {
      {"Stop", End::Stop, "Failed: stopped"},
      {"silence", End::Silence, "Failed: the tool wrote nothing for 1 s and was stopped"},
      {"closed window", End::Close, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pids);
    EspWin& w = open();
    w.setFlashQuietLimit(c.end == End::Silence ? 1000 : 60000);
    EXPECT_FALSE(w.StopPB->isEnabled());
    w.StartPB->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return fwtest::linesOf(fwtest::readText(pids)).size() == 2; }));
    const QStringList family = fwtest::linesOf(fwtest::readText(pids));
    EXPECT_TRUE(kwtest::processRuns(family[0].toLongLong()) && kwtest::processRuns(family[1].toLongLong()));
    EXPECT_TRUE(w.StopPB->isEnabled());
    if (c.end == End::Stop) w.StopPB->click();
    if (c.end == End::Close) w.close();
    if (c.end != End::Close) {
      ASSERT_TRUE(kwtest::waitUntil([&] { return !w.isRunning(); }, 10000));
      EXPECT_EQ(fwtest::linesOf(out()).last(), QString::fromUtf8(c.last));
      EXPECT_FALSE(w.StopPB->isEnabled());
      EXPECT_TRUE(w.StartPB->isEnabled());
    }
    EXPECT_TRUE(kwtest::waitUntil([&] { return !kwtest::processRuns(family[0].toLongLong()) && !kwtest::processRuns(family[1].toLongLong()); }))
        << "neither the tool nor its child survives";
  }
}

TEST_F(EspTest, ALargeCatalogueFileIsSkippedWithOneMessage) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  QByteArray big = description({QStringLiteral("Big")}, {}, {QStringLiteral("--chip esp32 erase_flash")});
  big.insert(big.indexOf("\"commands\""), QByteArray(firmware::FirmCatalogue::kLargestFile, ' '));
  const QString file = s.write(QStringLiteral("Tools/firmwares/big.json"), big);
  s.write(QStringLiteral("Tools/firmwares/small.json"), description({QStringLiteral("Small")}, {}, {QStringLiteral("x")}));
  EspWin& w = open();
  ASSERT_EQ(w.PrisetPM->count(), 1);
  EXPECT_EQ(w.PrisetPM->itemText(0), QStringLiteral("Small (v1.0)"));
  ASSERT_EQ(fake.messages().size(), 1);
  EXPECT_TRUE(fake.messages()[0].contains(file)) << fake.messages()[0].toStdString();
  // Dropped again: said again, once.
  w.Event_DropObject({file});
  EXPECT_EQ(fake.messages().size(), 2);
  EXPECT_EQ(w.PrisetPM->count(), 1);
}

// A FIFO named as a flash script (a description beside it points to its folder): the writer opens
// without waiting on it, lists the entry without commands and names the FIFO.
TEST_F(EspTest, AFifoInTheCatalogueIsNamedAndTheWriterOpens) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  s.write(QStringLiteral("Tools/firmwares/kit.json"), kitFor("fw"));
  QDir().mkpath(s.at(QStringLiteral("Tools/firmwares/fw")));
  const QString fifo = s.at(QStringLiteral("Tools/firmwares/fw/flash.sh"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  kwtest::FifoRescue rescue({fifo});
  EspWin& w = open();
  EXPECT_FALSE(rescue.rescued()) << "the writer waited on the FIFO";
  ASSERT_EQ(w.PrisetPM->count(), 1);
  EXPECT_EQ(install(), QString());
  ASSERT_EQ(fake.messages().size(), 1);
  EXPECT_TRUE(fake.messages()[0].contains(fifo + QStringLiteral(" was skipped: it is not a regular file")))
      << fake.messages()[0].toStdString();
}

TEST_F(EspTest, ACatalogueSpeedReachesTheToolAsANumber) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  s.write(QStringLiteral("Tools/firmwares/fw/flash.sh"), "esptool.py --chip esp32 --port /dev/${port} --baud 921600 erase_flash\n");
  s.write(QStringLiteral("Tools/firmwares/kit.json"),
          "{\n\"name\": \"Kit\",\n\"description\": \"d\",\n\"repository\": \"r\",\n"
          "\"firmware_category\": {\n\"path\": \"fw\",\n\"default_baud\": 460800,\n}\n");
  ports = {QStringLiteral("ttyUSB0")};
  EspWin& w = open();
  EXPECT_EQ(w.BaudPM->count(), 16);
  EXPECT_EQ(w.BaudPM->currentText(), QStringLiteral("460800"));
  EXPECT_TRUE(install().contains(QStringLiteral(" --baud 460800 erase_flash"))) << install().toStdString();
}

// A board that sends a line without end: the monitor shows it in lines of a bounded length, so a
// batch costs the same however long the line has grown, and keeps only the newest text, as the
// terminal's receive view does.
TEST_F(EspTest, AnEndlessLineIsShownInPiecesAndTheLogKeepsItsEnd) {
  kwtest::FakeBoard board;
  ports = {board.portName()};
  EspWin& w = open();
  w.ConnectPB->click();
  ASSERT_TRUE(w.mConnected);
  const QByteArray endless(3 * firmware::kLogLimit / 2, 'y');
  for (qsizetype at = 0; at < endless.size(); at += 65536) board.send(endless.mid(at, 65536));
  board.send("END");
  ASSERT_TRUE(kwtest::waitUntil([&] { return out().endsWith(QStringLiteral("END")); }, 60000));
  QTextDocument* doc = w.rEF->document();
  EXPECT_LE(doc->characterCount() - 1, firmware::kLogLimit);
  EXPECT_GE(doc->characterCount() - 1, firmware::kLogKeep - firmware::kLogPiece);
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) ASSERT_LE(b.length() - 1, firmware::kLogPiece);
  // What came and went is not kept for an undo: memory stays with what is shown.
  EXPECT_EQ(doc->availableUndoSteps(), 0);
  EXPECT_EQ(doc->availableRedoSteps(), 0);
  const QString shown = out();
  EXPECT_EQ(shown.count(u'y') + 3, shown.size() - shown.count(u'\n'));
  w.ConnectPB->click();
}

// What a flash script or a description says reaches the tool as the words a shell would give
// it: each row's catalogue is read, its preset's command built and run as the stub, and the
// stub's arguments are compared with the shell's reading of the same text (the firmware folder
// "F/" in front of each image, the chosen port and speed in place of the script's). The shown
// command, read by /bin/sh, gives the same words. A line a shell would read as more than plain
// words reaches no tool in any reading: the user is told its file and line, and Start runs nothing.
TEST_F(EspTest, ScriptAndCatalogueWordsReachTheToolAsAShellGivesThem) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  ports = {QStringLiteral("ttyS0")};
  s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
  const struct {
    const char* name;
    const char* script;   // flash.sh of the firmware folder "fw1", or
    const char* command;  // the one command of a first-layout description
    QStringList args;     // empty: refused, the line below named
    int line = 0;
  } rows[] = {
      {"a quoted name with a blank",
       "esptool.py --chip esp32 write_flash \\\n  0x10000 \"my app.bin\"\n", nullptr,
       {"--chip", "esp32", "write_flash", "0x10000", "F/my app.bin"}},
      {"an escaped blank", "esptool.py --chip esp32 write_flash \\\n  0x20000 data\\ file.bin \\\n", nullptr,
       {"--chip", "esp32", "write_flash", "0x20000", "F/data file.bin"}},
      {"two images on one line",
       "esptool.py --chip esp32 write_flash \\\n0x10000 \"my app.bin\" 0x20000 data\\ file.bin\n", nullptr,
       {"--chip", "esp32", "write_flash", "0x10000", "F/my app.bin", "0x20000", "F/data file.bin"}},
      {"a single-quoted name", "esptool.py --chip esp32 write_flash \\\n0x1000 'boot loader.bin'\n", nullptr,
       {"--chip", "esp32", "write_flash", "0x1000", "F/boot loader.bin"}},
      {"--port \"/dev/${port}\"", "esptool.py --chip esp32 --port \"/dev/${port}\" erase_flash\n", nullptr,
       {"--chip", "esp32", "--port", "/dev/ttyS0", "erase_flash"}},
      {"--flash_mode \"dio\"",
       "esptool.py --chip esp32 write_flash -z \\\n--flash_mode \"dio\" --flash_freq 80m \\\n0x1000 a.bin\n", nullptr,
       {"--chip", "esp32", "write_flash", "-z", "--flash_mode", "dio", "--flash_freq", "80m", "0x1000", "F/a.bin"}},
      {"a quoted speed", "esptool.py --chip esp32 --baud \"921600\" erase_flash\n", nullptr,
       {"--chip", "esp32", "--baud", "460800", "erase_flash"}},
      {"an escaped quote in a catalogue command", nullptr, "--chip esp32 --label \\\"two words\\\" erase_flash",
       {"--chip", "esp32", "--label", "two words", "erase_flash"}},
      {"an escaped blank in a catalogue file name", nullptr, "--chip esp32 write_flash 0x1000 %PATH\\\\my\\\\ app.bin",
       {"--chip", "esp32", "write_flash", "0x1000", "F/my app.bin"}},
      {"placeholders in a script's image name", "esptool.py --chip esp32 --port /dev/${port} write_flash \\\n0x1000 %port_%baud.bin\n",
       nullptr, {"--chip", "esp32", "--port", "/dev/ttyS0", "write_flash", "0x1000", "F/%port_%baud.bin"}},
      {"placeholders in a catalogue file name", nullptr, "--port %port --baud %baud write_flash 0x1000 %PATH\\\\%PORT.bin",
       {"--port", "/dev/ttyS0", "--baud", "460800", "write_flash", "0x1000", "F/%PORT.bin"}},
      {"a variable", "esptool.py --chip esp32 write_flash \\\n0x10000 \"my app.bin\" 0x20000 ${HOME}/b.bin\n", nullptr, {}, 3},
      {"a semicolon", "esptool.py --chip esp32 write_flash \\\n0x1000 a.bin ; touch x\n", nullptr, {}, 3},
      {"a pipe", "esptool.py --chip esp32 write_flash \\\n0x1000 a.bin | tee x\n", nullptr, {}, 3},
      {"a parenthesis", "esptool.py --chip esp32 write_flash \\\n0x1000 app(v2).bin\n", nullptr, {}, 3},
      {"an unclosed quote", "esptool.py --chip esp32 write_flash \\\n0x1000 \"my app.bin\n", nullptr, {}, 3},
      {"a catalogue command's unclosed quote", nullptr, "--chip esp32 write_flash 0x1000 \\\"my app.bin", {}, 7},
  };
  const QString folder = s.at(QStringLiteral("Tools/firmwares/fw1"));
  QTemporaryDir empty;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QDir(s.at(QStringLiteral("Tools/firmwares"))).removeRecursively();
    QFile::remove(s.at(QStringLiteral("stub.log")));
    QDir().mkpath(folder);
    if (row.script) {
      s.write(QStringLiteral("Tools/firmwares/fw1/flash.sh"), QByteArray("#!/bin/bash\n") + row.script + "\n");
      s.write(QStringLiteral("Tools/firmwares/kit.json"), kitFor("fw1"));
    } else {
      s.write(QStringLiteral("Tools/firmwares/kit.json"),
              description({QStringLiteral("Kit")}, QStringLiteral("fw1"), {QString::fromUtf8(row.command)}));
    }
    fake.clear();
    EspWin& w = open();
    ASSERT_EQ(w.PrisetPM->count(), 1);
    w.BaudPM->setCurrentText(QStringLiteral("460800"));
    if (row.args.isEmpty()) {
      const QString file = s.at(row.script ? QStringLiteral("Tools/firmwares/fw1/flash.sh") : QStringLiteral("Tools/firmwares/kit.json"));
      ASSERT_EQ(fake.messages().size(), 1);
      EXPECT_TRUE(fake.messages()[0].startsWith(file + QStringLiteral(", line %1, ").arg(row.line)))
          << fake.messages()[0].toStdString();
      EXPECT_EQ(install(), QString());
      w.StartPB->click();
      ASSERT_TRUE(runDone());
      EXPECT_TRUE(fwtest::linesOf(out()).last().startsWith(QStringLiteral("Not run: "))) << out().toStdString();
      EXPECT_FALSE(QFileInfo::exists(s.at(QStringLiteral("stub.log")))) << "no tool started";
      continue;
    }
    QStringList expected;
    for (const QString& arg : row.args) expected << (arg.startsWith(QStringLiteral("F/")) ? folder + arg.mid(1) : arg);
    const QStringList shown = fwtest::shWords(install(), empty.path());
    ASSERT_FALSE(shown.isEmpty()) << install().toStdString();
    EXPECT_EQ(shown.mid(1), expected) << install().toStdString();
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    const QList<QStringList> runs = stubRuns();
    ASSERT_EQ(runs.size(), 1) << out().toStdString();
    EXPECT_EQ(runs[0], expected);
  }
}

// A firmware folder without a flash script is flashed with the script made for its images: each
// image reaches the tool as its own name, whatever a shell would make of the name written bare,
// and so does every image listed after it.
TEST_F(EspTest, AMadeScriptGivesTheToolEachImageByItsName) {
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  ports = {QStringLiteral("ttyS0")};
  s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
  const struct {
    const char* name;
    const char* image;
    const char* address;
  } rows[] = {
      {"a blank", "boot loader_0x1000.bin", "0x1000"},
      {"parentheses", "app (v2)_0x10000.bin", "0x10000"},
      {"a single quote", "it's_0x8000.bin", "0x8000"},
      {"a double quote", "say \"hi\"_0x9000.bin", "0x9000"},
      {"a leading #", "#hash_0x50000.bin", "0x50000"},
      {"a leading -", "-dash_0x60000.bin", "0x60000"},
      {"a dollar and a backslash", "a$HOME\\b_0x70000.bin", "0x70000"},
      // The command's placeholders are the script's words: a name that holds one is a name.
      {"the port's placeholder", "%port_0x12000.bin", "0x12000"},
      {"the speed's and chip's in capitals", "%BAUD%Chip_0x13000.bin", "0x13000"},
      {"the folder's", "%PATH\\\\in_0x14000.bin", "0x14000"},
  };
  const QString folder = s.at(QStringLiteral("Tools/firmwares/fw"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QDir(s.at(QStringLiteral("Tools/firmwares"))).removeRecursively();
    QFile::remove(s.at(QStringLiteral("stub.log")));
    const QString image = QString::fromUtf8(row.image);
    s.write(QStringLiteral("Tools/firmwares/fw/") + image, "image");
    s.write(QStringLiteral("Tools/firmwares/fw/zz_0x90000.bin"), "last");  // listed after it
    s.write(QStringLiteral("Tools/firmwares/kit.json"), kitFor("fw"));
    fake.clear();
    EspWin& w = open();
    ASSERT_EQ(w.PrisetPM->count(), 1);
    EXPECT_TRUE(fake.messages().isEmpty()) << fake.messages().join(u'\n').toStdString();
    w.StartPB->click();
    ASSERT_TRUE(runDone());
    const QList<QStringList> runs = stubRuns();
    ASSERT_EQ(runs.size(), 1) << out().toStdString();
    const QStringList expected{QString::fromUtf8(row.address), folder + u'/' + image, QStringLiteral("0x90000"),
                               folder + QStringLiteral("/zz_0x90000.bin")};
    EXPECT_EQ(runs[0].mid(runs[0].size() - 4), expected);
    EXPECT_TRUE(QFileInfo::exists(runs[0].value(runs[0].size() - 3)));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/flash.sh"))) << "the made script is never written";
  }
}

// A name with a tab or a line end in it (JSON escapes, decoded) shows whole in its preset row,
// on one line.
TEST_F(EspTest, APresetRowShowsItsNameOnOneLine) {
  s.write(QStringLiteral("Tools/firmwares/d.json"),
          description({QStringLiteral("Kit\\tfor\\ntwo\\r\\nboards")}, {}, {QStringLiteral("erase_flash")}));
  prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
  EspWin& w = open();
  ASSERT_EQ(w.mFirm.size(), 1);
  EXPECT_EQ(w.mFirm[0]->mName, QStringLiteral("Kit\tfor\ntwo\r\nboards"));
  ASSERT_EQ(w.PrisetPM->count(), 1);
  EXPECT_EQ(w.PrisetPM->itemText(0), QStringLiteral("Kit for two  boards (v1.0)"));
}

// While the tool runs nothing that would change the command it runs is at hand: every control
// but Stop, the output, Clear, the automatic connection and the monitor's speed is disabled, and
// the fields that can be typed in are read-only, so the command shown stays the one that runs.
// Afterwards each control is as it was.
TEST_F(EspTest, NothingThatChangesTheRunningCommandIsAtHandDuringTheRun) {
  stubToolWithOneEntry();
  ports = {QStringLiteral("ttyUSB0")};
  s.setEnv("STUB_CHUNKS", "4");
  s.setEnv("STUB_DELAY", "0.1");
  EspWin& w = open();
  const QList<QWidget*> usable{w.StopPB, w.rEF, w.ScanBtn2, w.AutoConnectCB, w.BaudPMs};
  const QMap<QString, QPair<bool, bool>> before = fwtest::controlStates(w.centralWidget());
  const QString command = install();
  w.StartPB->click();
  ASSERT_TRUE(w.isRunning());
  fwtest::expectHeld(w.centralWidget(), usable);
  EXPECT_FALSE(w.BaudPM->isEnabled());
  EXPECT_FALSE(w.SelectESPPB->isEnabled());
  EXPECT_TRUE(w.InstallEF->isReadOnly());
  ASSERT_TRUE(runDone());
  EXPECT_EQ(install(), command);
  EXPECT_EQ(fwtest::controlStates(w.centralWidget()), before);
}
