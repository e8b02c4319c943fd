// The serial port between the two writers, the ESP writer's monitor and the real terminal, with
// the stub tool standing in for the flashers and fake boards on pseudo-terminals: one writer at a
// time flashes a port, whatever holds the port is closed for the run, a Connect meanwhile is
// refused with a reason, and afterwards each connection is back on exactly its port and settings.
#include "FirmwareTestEnv.h"

#include "controls/TextAreaEx.h"
#include "firmware/EspWin.h"
#include "firmware/IspWin.h"
#include "platform/AppGlobals.h"
#include "platform/SecretStore.h"
#include "platform/SerialLink.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

namespace {

enum class Writer { None, Lpc, Esp };

int baudRow(const char* rate) {
  for (size_t i = 0; i < TermCore::kBaudRows.size(); ++i)
    if (QLatin1String(TermCore::kBaudRows[i]) == QLatin1String(rate)) return int(i);
  return -1;
}

class HandoverTest : public ::testing::Test {
protected:
  void SetUp() override {
    AppModule::gRTR = QStringLiteral("\n");
    prefs->mlpc21ispFile = s.stub(QStringLiteral("T/lpc21isp"));
    prefs->mEspToolCk = s.stub(QStringLiteral("Tools/esptool/esptool"));
    s.write(QStringLiteral("Tools/firmwares/d.json"),
            "[\n  {\n    \"name\": \"d\",\n    \"version\": \"1\",\n    \"commands\": [\n"
            "      \"--port %port\"\n    ]\n  }\n]\n");
    s.setEnv("STUB_LOG", s.at(QStringLiteral("stub.log")).toUtf8());
    s.setEnv("STUB_CHUNKS", "8");
    s.setEnv("STUB_DELAY", "0.1");
    ports = {a.portName(), b.portName()};
    kw::setPortNameProvider([this] { return ports; });
    terminal::installPort();
    term()->TermWin();
  }
  void TearDown() override {
    isp.reset();
    esp.reset();
    if (TermWin* t = TermWin::existing()) {
      if (term()->mConnected()) term()->DoConnect({});
      delete t;
    }
    kw::setPortNameProvider({});
  }

  static kw::TermSendPort* term() { return kw::termSendPort(); }
  static TermCore& core() { return TermWin::existing()->core(); }
  // Connects the terminal to port at rate.
  void connectTerminal(const QString& port, const char* rate) {
    if (term()->mConnected()) term()->DoConnect({});
    core().setBaudRow(baudRow(rate));
    term()->DoConnect(port);
    ASSERT_TRUE(term()->mConnected());
  }
  // The board a line typed in the terminal reaches: 'a', 'b' or '-' for none.
  char terminalBoard() {
    a.takeReceived();
    b.takeReceived();
    if (!term()->mConnected()) return '-';
    const QByteArray ping = "ping" + QByteArray::number(++pings);
    term()->SendData(ping, 1);
    kwtest::waitUntil([&] { return a.received().contains(ping) || b.received().contains(ping); }, 5000);
    return a.received().contains(ping) ? 'a' : b.received().contains(ping) ? 'b' : '?';
  }
  IspWin& lpc(const QString& port) {
    if (!isp) {
      isp = std::make_unique<IspWin>();
      isp->show();
    }
    isp->PortPM->setCurrentText(port);
    EXPECT_TRUE(kwtest::waitUntil([this] { return !isp->ChangeTimer->isActive(); }, 2000));
    return *isp;
  }
  EspWin& espOn(const QString& port) {
    if (!esp) {
      esp = std::make_unique<EspWin>();
      esp->show();
    }
    esp->PortPM->setCurrentText(port);
    return *esp;
  }
  bool running(Writer w) const {
    return (w == Writer::Lpc && isp && isp->isRunning()) || (w == Writer::Esp && esp && esp->isRunning());
  }
  void start(Writer w, const QString& port) {
    if (w == Writer::Lpc) lpc(port).StartPB->click();
    if (w == Writer::Esp) espOn(port).StartPB->click();
  }
  bool done() {
    return kwtest::waitUntil([this] { return !running(Writer::Lpc) && !running(Writer::Esp); }, 20000);
  }
  int stubRuns() const {
    return int(fwtest::linesOf(fwtest::readText(s.at(QStringLiteral("stub.log")))).filter(QStringLiteral("RUN ")).size());
  }
  QString lastLogLine(Writer w) const {
    const QPlainTextEdit* log = w == Writer::Lpc ? isp->rEF : esp->rEF;
    return fwtest::linesOf(log->toPlainText()).value(fwtest::linesOf(log->toPlainText()).size() - 1);
  }

  fwtest::Scratch s;
  kwtest::FakePlatformServices fake;
  fwtest::TestPrefs prefs;
  kwtest::FakeBoard a, b;
  QStringList ports;
  std::unique_ptr<IspWin> isp;
  std::unique_ptr<EspWin> esp;
  int pings = 0;
};

}  // namespace

// One writer's run with the terminal in each state; the user presses the terminal's Connect
// during the run, and changes the terminal's selected port and speed meanwhile.
TEST_F(HandoverTest, TheTerminalIsClosedForTheRunAndGetsBackExactlyItsLine) {
  const struct {
    const char* name;
    Writer writer;
    char terminalOn;     // 'a', 'b' or '-' (not connected)
    bool closedForRun;   // the terminal is closed while the tool runs
    bool connectRefused; // a Connect during the run (on the selected row, the flashed port) is refused
  } rows[] = {
      {"ESP writer, terminal on the flashed port", Writer::Esp, 'a', true, true},
      {"ESP writer, terminal on another port", Writer::Esp, 'b', false, false},
      {"ESP writer, terminal not connected", Writer::Esp, '-', false, true},
      {"LPC writer, terminal on the flashed port", Writer::Lpc, 'a', true, true},
      {"LPC writer, terminal on another port", Writer::Lpc, 'b', true, true},
      {"LPC writer, terminal not connected", Writer::Lpc, '-', false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fake.clear();
    if (row.terminalOn == '-') {
      if (term()->mConnected()) term()->DoConnect({});
    } else {
      connectTerminal(row.terminalOn == 'a' ? a.portName() : b.portName(), "57600");
    }
    const int runsBefore = stubRuns();
    start(row.writer, a.portName());
    ASSERT_TRUE(running(row.writer));
    EXPECT_EQ(term()->mConnected(), row.terminalOn != '-' && !row.closedForRun);
    // The user picks the flashed port and another speed in the terminal, another parity in the
    // preferences, and presses Connect.
    core().setPortIndex(0);
    core().setBaudRow(baudRow("9600"));
    prefs->mSerialParity = 2;
    if (!term()->mConnected()) {
      term()->DoConnect({});
      if (row.connectRefused) {
        EXPECT_FALSE(term()->mConnected());
        kwtest::spin(50);
        ASSERT_FALSE(fake.messages().isEmpty()) << "a refused Connect says why";
        EXPECT_TRUE(fake.messages().last().contains(kw::portDevicePath(a.portName()))) << fake.messages().last().toStdString();
      }
    }
    ASSERT_TRUE(done());
    EXPECT_EQ(stubRuns(), runsBefore + 1);
    EXPECT_FALSE(lastLogLine(row.writer).startsWith(QStringLiteral("Failed"))) << lastLogLine(row.writer).toStdString();
    // Afterwards: exactly the line the terminal had, whatever its choices say now.
    EXPECT_EQ(terminalBoard(), row.terminalOn);
    if (row.terminalOn != '-') {
      EXPECT_EQ(core().MySerial().settings().baud, 57600);
      EXPECT_EQ(core().MySerial().openedWith().parity, 0);
    }
    core().setBaudRow(baudRow("57600"));
    prefs->mSerialParity = 0;
  }
}

// A flasher that leaves a reader of the port behind, in a session of its own, and ends: when the
// terminal is back on the port the reader is gone, and what the board says reaches the terminal.
TEST_F(HandoverTest, AReaderOfThePortThatAToolLeftIsGoneWhenTheTerminalIsBack) {
  s.setEnv("STUB_DETACH_PORT", kw::portDevicePath(a.portName()).toUtf8());
  for (const Writer writer : {Writer::Esp, Writer::Lpc}) {
    SCOPED_TRACE(writer == Writer::Esp ? "ESP writer" : "LPC writer");
    const QString readerFile = s.at(QStringLiteral("reader"));
    QFile::remove(readerFile);
    s.setEnv("STUB_DETACH", readerFile.toUtf8());
    connectTerminal(a.portName(), "57600");
    start(writer, a.portName());
    ASSERT_TRUE(running(writer));
    ASSERT_TRUE(done());
    const qint64 reader = fwtest::readText(readerFile).trimmed().toLongLong();
    ASSERT_GT(reader, 0) << "the stand-in left no reader";
    EXPECT_FALSE(kwtest::processRuns(reader)) << "the reader outlived the run";
    if (kwtest::processRuns(reader)) ::kill(pid_t(reader), SIGKILL);
    ASSERT_TRUE(term()->mConnected());
    EXPECT_EQ(terminalBoard(), 'a');
    TermWin::existing()->ResEF->clear();
    const QString answer = QStringLiteral("answer %1").arg(int(writer));
    a.send(answer.toUtf8() + "\r\n");
    EXPECT_TRUE(kwtest::waitUntil([&] { return TermWin::existing()->ResEF->toPlainText().contains(answer); }, 5000))
        << TermWin::existing()->ResEF->toPlainText().toStdString();
  }
}

// Two writers on one port: the second is refused and says which port; the first keeps it and
// gives the terminal back when it ends. A writer's own monitor on the port another writer flashes
// is closed for that run and opened again afterwards.
TEST_F(HandoverTest, OneWriterAtATimeOnAPort) {
  const struct {
    const char* name;
    Writer first;
    Writer second;
  } rows[] = {
      {"LPC then ESP", Writer::Lpc, Writer::Esp},
      {"ESP then LPC", Writer::Esp, Writer::Lpc},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fake.clear();
    connectTerminal(a.portName(), "57600");
    const int runsBefore = stubRuns();
    start(row.first, a.portName());
    ASSERT_TRUE(running(row.first));
    EXPECT_FALSE(term()->mConnected());
    start(row.second, a.portName());
    EXPECT_FALSE(running(row.second)) << "the second writer did not start";
    EXPECT_TRUE(lastLogLine(row.second).startsWith(QStringLiteral("Not run: "))) << lastLogLine(row.second).toStdString();
    EXPECT_TRUE(lastLogLine(row.second).contains(kw::portDevicePath(a.portName())));
    EXPECT_GE(fake.beeps(), 1);
    EXPECT_TRUE(running(row.first));
    term()->DoConnect(a.portName());  // a Connect meanwhile is refused too
    EXPECT_FALSE(term()->mConnected());
    ASSERT_TRUE(done());
    EXPECT_EQ(stubRuns(), runsBefore + 1);
    EXPECT_EQ(terminalBoard(), 'a');
    EXPECT_EQ(core().MySerial().settings().baud, 57600);
  }

  // The LPC writer on another port takes the terminal; the ESP writer then flashes the terminal's
  // port: the terminal waits for that run too and comes back when both have ended.
  fake.clear();
  connectTerminal(a.portName(), "57600");
  start(Writer::Lpc, b.portName());
  ASSERT_TRUE(running(Writer::Lpc));
  EXPECT_FALSE(term()->mConnected());
  s.setEnv("STUB_CHUNKS", "30");  // the ESP run outlasts the LPC run
  start(Writer::Esp, a.portName());
  s.setEnv("STUB_CHUNKS", "8");
  ASSERT_TRUE(running(Writer::Esp));
  ASSERT_TRUE(kwtest::waitUntil([this] { return !running(Writer::Lpc); }, 20000));
  EXPECT_FALSE(term()->mConnected()) << "the ESP writer still has the port";
  ASSERT_TRUE(done());
  EXPECT_EQ(terminalBoard(), 'a');
  EXPECT_EQ(core().MySerial().settings().baud, 57600);
  kwtest::spin(50);
  EXPECT_TRUE(fake.messages().isEmpty()) << fake.messages().join(u'\n').toStdString();

  // The ESP monitor on the port the LPC writer flashes.
  if (term()->mConnected()) term()->DoConnect({});
  EspWin& w = espOn(a.portName());
  w.ConnectPB->click();
  ASSERT_TRUE(w.mConnected);
  start(Writer::Lpc, a.portName());
  ASSERT_TRUE(running(Writer::Lpc));
  EXPECT_FALSE(w.mConnected);
  ASSERT_TRUE(done());
  EXPECT_TRUE(w.mConnected);
  a.send("board says hi\n");
  EXPECT_TRUE(kwtest::waitUntil([&] { return w.rEF->toPlainText().contains(QStringLiteral("board says hi")); }));
  EXPECT_FALSE(term()->mConnected());
}

// A writer's window that goes while another writer's run holds its monitor is gone from that
// run's hand-over: the LPC run closed the ESP monitor (and the terminal), the ESP window is
// closed or deleted during the run, and the run's end gives the terminal back as it was and
// reaches nothing of the window.
TEST_F(HandoverTest, AWindowThatGoesDuringAnotherWritersRunIsGoneFromItsHandover) {
  enum class Goes { Closed, Deleted };
  const struct {
    const char* name;
    Goes goes;
  } rows[] = {
      {"the ESP window closed by the user", Goes::Closed},
      {"the ESP window deleted", Goes::Deleted},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    connectTerminal(b.portName(), "57600");
    EspWin& w = espOn(a.portName());
    w.ConnectPB->click();
    ASSERT_TRUE(w.mConnected);
    start(Writer::Lpc, a.portName());
    ASSERT_TRUE(running(Writer::Lpc));
    EXPECT_FALSE(w.mConnected);
    EXPECT_FALSE(term()->mConnected());
    if (row.goes == Goes::Closed) {
      // As the application opens it: the window is deleted once closed.
      QPointer<EspWin> gone(esp.release());
      gone->setAttribute(Qt::WA_DeleteOnClose);
      gone->close();
      ASSERT_TRUE(kwtest::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
      }));
    } else {
      esp.reset();
    }
    ASSERT_TRUE(done());
    EXPECT_FALSE(lastLogLine(Writer::Lpc).startsWith(QStringLiteral("Failed"))) << lastLogLine(Writer::Lpc).toStdString();
    EXPECT_EQ(terminalBoard(), 'b');
    EXPECT_EQ(core().MySerial().settings().baud, 57600);
    // The port the monitor had is free for anyone.
    std::unique_ptr<kw::SerialLink> other(kw::makeSerialLink(nullptr));
    EXPECT_TRUE(other->open(a.portName(), kw::SerialSettings{}));
  }
}

// The port a run claims follows the device its command names: with the command edited by hand
// to the terminal's device while the port popup shows another, that device is the tool's for
// the run (the terminal closed, a Connect refused) and the popup's port stays free; afterwards
// the terminal is back on its line.
TEST_F(HandoverTest, ARunClaimsTheDeviceItsCommandNames) {
  const struct {
    const char* name;
    Writer writer;
  } rows[] = {
      {"ESP writer", Writer::Esp},
      {"LPC writer", Writer::Lpc},
  };
  const QString shown = kw::portDevicePath(a.portName());
  const QString named = kw::portDevicePath(b.portName());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    connectTerminal(b.portName(), "57600");
    QPlainTextEdit* field = row.writer == Writer::Lpc ? lpc(a.portName()).ExecEF : espOn(a.portName()).InstallEF;
    ASSERT_TRUE(field->toPlainText().contains(shown)) << field->toPlainText().toStdString();
    field->setPlainText(field->toPlainText().replace(shown, named));
    (row.writer == Writer::Lpc ? isp->StartPB : esp->StartPB)->click();
    ASSERT_TRUE(running(row.writer));
    EXPECT_FALSE(term()->mConnected());
    term()->DoConnect(b.portName());
    EXPECT_FALSE(term()->mConnected()) << "the named device is the tool's";
    std::unique_ptr<kw::SerialLink> other(kw::makeSerialLink(nullptr));
    EXPECT_TRUE(other->open(a.portName(), kw::SerialSettings{})) << "the popup's port is free";
    other->close();
    ASSERT_TRUE(done());
    EXPECT_TRUE(fwtest::readText(s.at(QStringLiteral("stub.log"))).contains(named));
    EXPECT_EQ(terminalBoard(), 'b');
    EXPECT_EQ(core().MySerial().settings().baud, 57600);
  }
}

// A connection that notes no port of its own when closed is reopened at the run's end all the
// same, whether its window keeps it weakly or not; once its window has gone it is not reached.
TEST(OwnedHolder, AConnectionThatNotesNoPortIsReopenedWhileItsWindowLives) {
  const struct {
    const char* name;
    bool windowGoes;
    int reopened;
  } rows[] = {
      {"the window lives", false, 1},
      {"the window has gone", true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto window = std::make_unique<QObject>();
    bool open = true;
    int reopened = 0;
    firmware::PortHolder holder;
    holder.openPort = [&open] { return open ? QStringLiteral("ttyOWNED0") : QString(); };
    holder.close = [&open] { open = false; };
    holder.reopen = [&open, &reopened] {
      open = true;
      ++reopened;
    };
    firmware::PortHandover run;
    ASSERT_TRUE(run.take({QStringLiteral("ttyOWNED0")}, {firmware::ownedBy(window.get(), holder)}));
    EXPECT_FALSE(open);
    if (row.windowGoes) window.reset();
    run.giveBack();
    EXPECT_EQ(reopened, row.reopened);
  }
}
