// The web emulator window's board transfers through the real terminal on a fake board, its steps
// on the virtual clock, the page behind a recording bridge; and the import through a recording
// terminal port.
#include "WebEmuFixture.h"
#include "terminal/TermTestEnv.h"

#include "charset/OVFDModule.h"
#include "controls/TxBBB.h"
#include "formats/FileTypes1.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "formats/ProgramSave.h"
#include "formats/RAZarLink.h"
#include "platform/ListingEditor.h"
#include "platform/MenuPort.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "webemu/ClockTimer.h"
#include "webemu/RAZarWin.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

using termtest::hex;

const QString B0 = QStringLiteral("http://127.0.0.1:9/app/Orvane");
const QString B1 = QStringLiteral("http://127.0.0.1:9/web");

class WebBoardTest : public termtest::BoardTermTest {
protected:
  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
    core->EOLCodePM_Change(0);  // CR LF
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
    window = new RAZarWin;
    window->mRAZarURL = B0;
    bridge = static_cast<webtest::RecordingBridge*>(window->bridge());
  }
  void TearDown() override {
    delete window.data();
    OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1);
    BoardTermTest::TearDown();
  }
  // What the board received within a short real wait (the pty's delivery).
  QByteArray arrived(int ms = 40) {
    webtest::spin(ms);
    return board->takeReceived();
  }
  // Presses "to board" with the page's address becoming address after the reload, and moves
  // the clock to the read.
  void sendFrom(const QString& address) {
    window->SendBB()->click();
    EXPECT_FALSE(window->SendBB()->isEnabled());
    EXPECT_TRUE(window->SendProgBar()->isVisible() || !window->isVisible());
    bridge->complete(address);
    clock->advance(800);
  }

  webtest::BridgeRecorder recorder{false};
  QPointer<RAZarWin> window;
  webtest::RecordingBridge* bridge = nullptr;
  QString mOld0, mOld1;
};

TEST_F(WebBoardTest, ToBoardTypesThePreambleAndTheProgramAtItsPace) {
  sendFrom(B0 + "/#10%20PRINT%201");
  // The read: the board's break (ESC, DC4 20 ms after the board took it, here a silent board's
  // wait), NEW 20 ms after it, the chunks one pace apart after 20 ms more.
  constexpr qint64 took = TermCore::kSettleMs;
  const struct {
    qint64 step;
    QByteArray wire;
  } steps[] = {
      {0, hex("1B")},      {took + 19, {}}, {1, hex("14")},
      {19, {}},            {1, hex("4E 45 57 0D 0A")},
      {19, {}},            {1, {}},  {199, {}},
      {1, hex("31 30 20 50 52 49 4E 54 20")},
      {199, {}},           {1, hex("31 0D 0A")},
  };
  qint64 at = 0;
  for (const auto& s : steps) {
    at += s.step;
    SCOPED_TRACE(at);
    clock->advance(s.step);
    EXPECT_EQ(arrived(), s.wire);
    if (at == took + 260) {
      EXPECT_EQ(window->SendProgST()->text(), QStringLiteral("82%"));
      EXPECT_EQ(window->SendProgBar()->maximum(), 11);
    }
  }
  EXPECT_TRUE(window->SendBB()->isEnabled());
  EXPECT_TRUE(window->SendProgBar()->isHidden());
  EXPECT_TRUE(window->SendProgST()->isHidden());
  EXPECT_EQ(services.messages(), QStringList());
}

// The program goes to the board through the terminal's one send queue: a command pressed while
// a line is half sent waits for the program, and never lands inside its lines.
TEST_F(WebBoardTest, ACommandPressedDuringTheSendWaitsForTheProgram) {
  sendFrom(B0 + "/#10%20PRINT%20%2212345678901234567890%22%0A20%20END");
  // The break (a silent board's wait after it), NEW and the first chunk of line 10 are out.
  clock->advance(TermCore::kSettleMs + 260);
  ASSERT_EQ(arrived(), QByteArray("\x1b\x14NEW\r\n10 PRINT "));
  core->UARTBB_Action(0);
  ASSERT_TRUE(clock->runUntilIdle(20000));
  // The board, silent since NEW, is asked for its word after UART1's break.
  EXPECT_EQ(arrived(200), QByteArray("\"12345678901234567890\"\r\n20 END\r\n\x1b\x18:\r\n\x14UART1\r\n"));
  EXPECT_TRUE(window->SendBB()->isEnabled());
}

TEST_F(WebBoardTest, EmptyLinesGoAndTheEchoShowsBoardForms) {
  pref().mEchoBack = true;
  sendFrom(B0 + "/#10%20A%0A%0A20%20B");
  ASSERT_TRUE(clock->runUntilIdle(10000));
  EXPECT_EQ(arrived(), QByteArray("\x1b\x14NEW\r\n10 A\r\n20 B\r\n"));
  // The echo shows the chunk as the receive view shows the same bytes (a copy of it gives the
  // program), each line end as the return sequence.
  EXPECT_TRUE(views.res.contains(QStringLiteral("10 A\r\n20 B\r\n"))) << views.res.toStdString();
}

TEST_F(WebBoardTest, NothingGoesOutWithoutAProgramOrAConnection) {
  // No program: a message, and no NEW wipes the board.
  sendFrom(B0 + "/#");
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray());
  EXPECT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(window->SendBB()->isEnabled());

}

// An editor linked to the window, holding its own program.
class LinkedEditor final : public QWidget, public kw::ListingEditor {
public:
  QString listingText() const override { return text; }
  void setListingText(const QString& t) override { text = t; }
  void ChangeSyntaxColor(bool, qint64, qint64) override {}
  void showEditor() override {}
  int machineKind() const override { return 1; }
  QString text;
};

// The page shows something that is no emulator link (the user went on to a page of the help, or
// typed one): Save, Save As, "to board" and "to Editor" each refuse with a message, and the
// opened file, the board and the linked editor keep their programs.
TEST_F(WebBoardTest, APageThatIsNoEmulatorLinkIsNeitherSavedNorSentNorTransferred) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prog3.bas"));
  const QByteArray program = "10 PRINT 3\n20 GOTO 10\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(program);
  }
  LinkedEditor editor;
  editor.text = QStringLiteral("10 PRINT 3\n");
  window->linkEditor(&editor);
  const struct {
    const char* name;
    QString address;
  } pages[] = {
      {"a page of the help", QStringLiteral("https://help.example.net/manual.html")},
      {"another page of base 0's site", B0 + "/manual.html"},
      {"a site whose path starts like base 1", QStringLiteral("http://127.0.0.1:9/website/#10%20PRINT%201")},
      {"a base inside another address", QStringLiteral("https://help.example.net/?from=") + B0 + "/#10%20PRINT%201"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    ASSERT_TRUE(window->DoOpenRAZar(path));
    bridge->complete(bridge->loads.last());
    ASSERT_EQ(window->windowTitle(), QStringLiteral("prog3.bas"));
    bridge->complete(page.address);
    board->takeReceived();
    services.clear();

    // Save and Save As: a message before any file is asked for; the file byte for byte as it was.
    for (bool saveAs : {false, true}) {
      SCOPED_TRACE(saveAs ? "Save As" : "Save");
      if (saveAs) window->_FileSaveAs_Action();
      else window->_FileSave_Action();
      bridge->complete(page.address);
      clock->advance(750);
      EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
      ASSERT_EQ(services.messages().size(), 1);
      EXPECT_TRUE(services.messages().first().startsWith(QStringLiteral("Nothing was saved")))
          << services.messages().first().toStdString();
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), program);
      EXPECT_EQ(window->windowTitle(), QStringLiteral("prog3.bas"));
      services.clear();
    }

    // "to board": no byte reaches the board, not even the NEW.
    sendFrom(page.address);
    clock->runUntilIdle(10000);
    EXPECT_EQ(arrived(), QByteArray());
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages().first().startsWith(QStringLiteral("Nothing was sent to the board")))
        << services.messages().first().toStdString();
    EXPECT_TRUE(window->SendBB()->isEnabled());
    services.clear();

    // "to Editor": the linked editor keeps its program.
    window->OVWtoKiltwickBB()->click();
    clock->advance(250);
    bridge->complete(page.address);
    clock->advance(750);
    EXPECT_EQ(editor.text, QStringLiteral("10 PRINT 3\n"));
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages().first().startsWith(QStringLiteral("Nothing was transferred to the editor")))
        << services.messages().first().toStdString();
    EXPECT_EQ(window->mEdWin.data(), &editor);
  }
}

TEST_F(WebBoardTest, TheReadWaitsForTheReloadedPage) {
  window->SendBB()->click();
  clock->advance(800);
  clock->advance(1000);
  EXPECT_EQ(arrived(), QByteArray());  // the reload has not completed: nothing read yet
  bridge->complete(B0 + "/#10%20PRINT%201");
  EXPECT_EQ(arrived(), hex("1B"));
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray("\x14NEW\r\n10 PRINT 1\r\n"));

  // None within five seconds of the reload: a message, nothing sent.
  window->SendBB()->click();
  clock->advance(5000);
  EXPECT_EQ(services.messages(), QStringList{RAZarWin::reloadTimeoutMessage()});
  clock->runUntilIdle(10000);
  EXPECT_EQ(arrived(), QByteArray());
  EXPECT_TRUE(window->SendBB()->isEnabled());
}

TEST_F(WebBoardTest, AnImportFetchesTheListingThroughTheTerminal) {
  core->EOLCodePM_Change(2);  // LF
  board->answer("LOAD105\n", "LOAD105\nLoaded 20byte\nOK\n");
  board->answer("LIST\n", "LIST\n10 PRINT 1\n20 GOTO 10\nOK\n");
  window->AcquirePU()->setCurrentText(QStringLiteral("105"));
  services.askAnswers.push_back(kw::MsgResult::Action);
  window->ImportBB()->click();
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("Do you want to import the list number 105 from Orvane ?")});
  ASSERT_TRUE(kwtest::waitUntil(
      [&] {
        clock->runUntilIdle();
        return bridge->loads.size() == 2;
      },
      5000));
  EXPECT_EQ(board->received(), hex("1B 14") + "CLS\nLOAD105\nLIST\n");
  const QString link = B0 + "/#10%20PRINT%201%0A20%20GOTO%2010";
  EXPECT_EQ(bridge->loads, (QStringList{link, link}));
  EXPECT_FALSE(port->mRAZarWinBool());

  // Cancelled: nothing typed, the terminal not told.
  board->takeReceived();
  window->ImportBB()->click();
  clock->runUntilIdle();
  EXPECT_EQ(arrived(100), QByteArray());
  EXPECT_FALSE(port->mRAZarWinBool());
}

// ---- Import through a recording terminal -------------------------------------------------------

class RecordingTerminal final : public kw::TermSendPort {
public:
  RecordingTerminal() { mPrevious = kw::setTermSendPort(this); }
  ~RecordingTerminal() override { kw::setTermSendPort(mPrevious); }
  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return connected; }
  void DoConnect(const QString&) override { ++connects; }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return true; }
  bool TermKeyDown(const QByteArray&) override { return true; }
  bool SendData(const QByteArray& bytes, int) override {
    wire += bytes;
    return true;
  }
  bool DoSendHex(const QByteArray& b, bool) override { return SendData(b, 0); }
  bool DoSendHexAsc(const QByteArray& b, const QString&, bool) override { return SendData(b, 0); }
  void DoSendPlain(const QByteArray& b) override { wire += b; }
  void DoSend(const QString&) override {}
  void DoAcquireList(const QString& number, QObject* editor) override {
    numbers << number;
    editors << editor;
    // The hand-over clears the flag; the target stays.
    targetFlagAtFetch = webTarget;
    webTarget = false;
    sink = dynamic_cast<kw::BoardListingSink*>(window.data());
  }
  bool mRAZarWinBool() const override { return webTarget; }
  void setRAZarWinBool(bool on) override { webTarget = on; }
  QObject* mRAZarWin() const override { return window; }
  void setRAZarWin(QObject* w) override { window = w; }
  bool webTarget = false, targetFlagAtFetch = false;
  QPointer<QObject> window;
  QList<QObject*> editors;
  bool connected = true;
  int connects = 0;
  QByteArray wire;
  QStringList numbers;
  kw::BoardListingSink* sink = nullptr;

private:
  kw::TermSendPort* mPrevious = nullptr;
};

class WebImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
    window = new RAZarWin;
    window->mRAZarURL = B0;
    bridge = static_cast<webtest::RecordingBridge*>(window->bridge());
  }
  void TearDown() override {
    delete window.data();
    OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1);
  }
  kwtest::FakePlatformServices services;
  kwtest::VirtualClock clock;
  RecordingTerminal terminal;
  webtest::BridgeRecorder recorder{false};
  QPointer<RAZarWin> window;
  webtest::RecordingBridge* bridge = nullptr;
  QString mOld0, mOld1;
};

TEST_F(WebImportTest, AConfirmedImportAsksTheTerminalAndTheListingOpensInThePage) {
  window->AcquirePU()->setCurrentText(QStringLiteral("105"));
  services.askAnswers.push_back(kw::MsgResult::Action);
  window->ImportBB()->click();
  ASSERT_EQ(services.calls.size(), 1);
  EXPECT_EQ(services.calls[0].messageSpec.text, QStringLiteral("Do you want to import the list number 105 from Orvane ?"));
  EXPECT_EQ(services.calls[0].messageSpec.icon, kw::MsgIcon::Stop);
  EXPECT_EQ(terminal.numbers, QStringList{QStringLiteral("105")});
  EXPECT_EQ(terminal.editors, QList<QObject*>{nullptr});
  EXPECT_TRUE(terminal.targetFlagAtFetch);
  ASSERT_NE(terminal.sink, nullptr);

  terminal.sink->SetBoardData(QStringLiteral("10 PRINT 1\n20 GOTO 10"));
  const QString link = B0 + "/#10%20PRINT%201%0A20%20GOTO%2010";
  EXPECT_EQ(bridge->loads, (QStringList{link, link}));
  EXPECT_EQ(window->mRAZarPrg, link);
  EXPECT_TRUE(window->isVisible());

  // On base 1 the listing comes on base 1.
  window->mRAZarURL = B1;
  terminal.sink->SetBoardData(QStringLiteral("10 END"));
  EXPECT_EQ(window->mRAZarPrg, B1 + "/#10%20END");
}

TEST_F(WebImportTest, CancelOrNoConnectionAsksNothingOfTheBoard) {
  window->ImportBB()->click();  // no answer queued: Cancel
  EXPECT_TRUE(terminal.numbers.isEmpty());
  EXPECT_FALSE(terminal.webTarget);
  EXPECT_EQ(terminal.window.data(), nullptr);

  terminal.connected = false;
  services.clear();
  window->ImportBB()->click();
  EXPECT_EQ(terminal.connects, 1);
  clock.advance(1000);
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("Not connected...")});
  EXPECT_TRUE(terminal.numbers.isEmpty());
}

TEST_F(WebImportTest, ToBoardWithoutAConnectionTypesNothing) {
  terminal.connected = false;
  window->SendBB()->click();
  bridge->complete(B0 + "/#10%20PRINT%201");
  clock.advance(800);
  EXPECT_EQ(terminal.connects, 1);
  ASSERT_TRUE(clock.runUntilIdle(10000));
  EXPECT_TRUE(terminal.wire.isEmpty());
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("Not connected...")});
  EXPECT_TRUE(window->SendBB()->isEnabled());
}

TEST_F(WebImportTest, TypingAndExecJsRunTheirScriptsWithoutWaiting) {
  window->DoImport(QByteArray("A"));
  window->DoImport(QByteArray("\n"));
  window->ExeJSBB()->click();
  EXPECT_EQ(bridge->scripts, (QStringList{
                                 "document.getElementById('program').value=\"\";",
                                 "document.getElementById('program').value='A';",
                                 "document.getElementById('btn_import').click();",
                                 "document.getElementById('program').value=\"\";",
                                 "document.getElementById('program').value='\\n';",
                                 "document.getElementById('btn_import').click();",
                                 "document.getElementById(\"btn_esc\").click();",
                             }));
}

// ---- Files -------------------------------------------------------------------------------------

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class WebFilesTest : public WebImportTest {
protected:
  // A save as it runs: the export, the reload completing with the page's address, the timer.
  void save(bool saveAs) {
    if (saveAs) window->_FileSaveAs_Action();
    else window->_FileSave_Action();
    bridge->complete(address);
    clock.advance(750);
  }
  // The two loads a new window on base 0 makes of the file.
  QStringList reopened(const QString& path) {
    QPointer<RAZarWin> other = new RAZarWin;
    other->mRAZarURL = B0;
    other->DoOpenRAZar(path);
    const QStringList loads = static_cast<webtest::RecordingBridge*>(other->bridge())->loads;
    delete other.data();
    return loads;
  }
  void address2(const QString& a) { address = a; }
  QString address = B0 + "/#10%20PRINT%201%0A";
  QTemporaryDir dir;
};

TEST_F(WebFilesTest, EveryFormIsWrittenAndReopensToTheSameLink) {
  QByteArray image = QByteArray::fromHex("0A0008 5052494E5420310000");
  image.append(QByteArray(1024 - image.size(), '\0'));
  const struct {
    const char* name;
    const FileTypes1::FileType& type;
    QByteArray bytes;
  } forms[] = {
      {"a.url", FileTypes1::URLTYPE(), "[InternetShortcut]\nURL=" + address.toUtf8() + "\n"},
      {"a.webloc", FileTypes1::WEBLOCTYPE(), RAZarLogic::fileContent(RAZarLogic::FileKind::Webloc, address)},
      {"link.txt", FileTypes1::OVWEBTXTTYPE(), address.toUtf8()},
      {"basic.txt", FileTypes1::TXTBASIC(), QByteArray::fromHex("3130205052494E5420310A")},
      {"image.bin", FileTypes1::MEMTYPE(), image},
  };
  bridge->complete(address);
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    const QString path = dir.filePath(QString::fromLatin1(f.name));
    services.saveAnswers.push_back(path);
    services.saveFilterAnswers.push_back(f.type.nameFilter());
    save(true);
    EXPECT_EQ(readAll(path), f.bytes);
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(f.name));
    EXPECT_EQ(reopened(path), (QStringList{address, address}));
  }
  const kw::SaveDialogSpec spec = services.calls.first().saveSpec;
  EXPECT_EQ(spec.suggestedName, QStringLiteral("Untitles"));
  EXPECT_TRUE(spec.filter.startsWith(FileTypes1::MEMTYPE().nameFilter())) << spec.filter.toStdString();
  EXPECT_TRUE(spec.filter.contains(FileTypes1::WEBLOCTYPE().nameFilter()));
  EXPECT_FALSE(spec.filter.contains(FileTypes1::BinHex().nameFilter()));

  // A shortcut with CR LF, and the last slot of a program stack.
  const QString crlf = dir.filePath(QStringLiteral("crlf.url"));
  {
    QFile f(crlf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
  }
  EXPECT_EQ(reopened(crlf), (QStringList{address, address}));
  const QString stack = dir.filePath(QStringLiteral("stack.bin"));
  {
    QFile f(stack);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(OVFDModule::ConvertBasicToMem("20 END\n").bytes);
    f.write(OVFDModule::ConvertBasicToMem("30 STOP\n").bytes);
    f.write(image);
  }
  EXPECT_EQ(reopened(stack), (QStringList{address, address}));
}

// A file opens as what it holds, whatever its name, and a Save writes that form back in place as
// the editor's does: a text named ".bas" stays a text, a stack named ".TXT" keeps its other
// slots. A file that no longer holds its form when saved is asked about, not written over.
// Judged by reopening the files.
TEST_F(WebFilesTest, AFileIsReadByWhatItHoldsAndSavedBackInItsForm) {
  const QByteArray stack = OVFDModule::ConvertBasicToMem("10 PRINT 2").bytes +
                           OVFDModule::ConvertBasicToMem("10 PRINT 1").bytes +
                           OVFDModule::ConvertBasicToMem("10 PRINT 0").bytes;
  const QByteArray text = "10 PRINT 0\n";
  const QString saved = B0 + "/#20%20END%0A";
  using Kind = RAZarLogic::FileKind;
  const struct {
    const char* name;
    QByteArray bytes;
    Kind kind;
  } cases[] = {
      {"prog.bas", text, Kind::Basic},   {"prog.BAS", text, Kind::Basic}, {"prog.bin", text, Kind::Basic},
      {"prog.txt", text, Kind::Basic},   {"st.TXT", stack, Kind::Memory}, {"st.txt", stack, Kind::Memory},
      {"st.bas", stack, Kind::Memory},   {"st.bin", stack, Kind::Memory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile::remove(path);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    services.clear();
    ASSERT_TRUE(window->DoOpenRAZar(path));
    ASSERT_FALSE(bridge->loads.isEmpty());
    EXPECT_TRUE(bridge->loads.last().endsWith(QStringLiteral("10%20PRINT%200%0A"))) << bridge->loads.last().toStdString();
    bridge->complete(bridge->loads.last());
    ASSERT_EQ(window->mFile, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(window->mFileKind, c.kind);

    address2(saved);
    save(false);
    EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 0) << "saved in place";
    EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(u'|').toStdString();
    const OVFDModule::ProgramText back = OVFDModule::LoadProgram(path, 0);
    EXPECT_EQ(OVFDModule::U16toU8(back.text, true), QStringLiteral("20 END\n"));
    if (c.kind == Kind::Memory) {
      EXPECT_EQ(back.form, OVFDModule::ProgramForm::MemoryImage);
      EXPECT_EQ(readAll(path).left(2048), stack.left(2048)) << "the other slots byte for byte";
    } else {
      EXPECT_EQ(back.form, OVFDModule::ProgramForm::Text);
      EXPECT_EQ(readAll(path), QByteArray("20 END\n"));
    }

    // The file now holds the other form: Save asks where (cancelled) and writes nothing.
    const QByteArray other = c.kind == Kind::Memory ? text : stack;
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(other);
    }
    address2(B0 + "/#30%20STOP%0A");
    save(false);
    EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
    EXPECT_EQ(readAll(path), other);
  }
}

TEST_F(WebFilesTest, SaveReusesTheFileAndAFailedWriteKeepsIt) {
  bridge->complete(address);
  const QString path = dir.filePath(QStringLiteral("keep.url"));
  services.saveAnswers.push_back(path);
  services.saveFilterAnswers.push_back(FileTypes1::URLTYPE().nameFilter());
  save(false);
  ASSERT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);

  // A second Save asks nothing; a cancelled Save As changes nothing, and Save goes on as before.
  address2(B0 + "/#20%20END");
  save(false);
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
  EXPECT_TRUE(readAll(path).contains("20%20END"));
  save(true);  // cancelled
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 2);
  EXPECT_FALSE(window->mSaveAs);
  address2(B0 + "/#30%20STOP");
  save(false);
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 2);
  EXPECT_TRUE(readAll(path).contains("30%20STOP"));

  // A path below a regular file cannot be written: a message, the file as it was.
  const QString blocked = path + QStringLiteral("/below.url");
  services.saveAnswers.push_back(blocked);
  services.saveFilterAnswers.push_back(FileTypes1::URLTYPE().nameFilter());
  save(true);
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages().first().startsWith(OVFDModule::writeFailedMessage(QString()).left(10)));
  EXPECT_TRUE(readAll(path).contains("30%20STOP"));
  EXPECT_EQ(window->mFile, QFileInfo(path).absoluteFilePath());
}

// A program the memory image cannot hold: the save says so with the image's message, like the
// editor's, and writes nothing; the window keeps no file it did not write.
TEST_F(WebFilesTest, AMemoryImageSaveThatWouldDropLinesIsRefused) {
  QByteArray program;
  for (int line = 10; line <= 300; line += 10) program += QByteArray::number(line) + " PRINT \"" + QByteArray(30, 'A') + "\"\n";
  address2(B0 + "/#" + QString::fromLatin1(OVFDModule::MakeRAZarURL(program)));
  bridge->complete(address);
  const QString path = dir.filePath(QStringLiteral("over_mem.bin"));
  services.saveAnswers.push_back(path);
  services.saveFilterAnswers.push_back(FileTypes1::MEMTYPE().nameFilter());
  const QString title = window->windowTitle();
  save(true);
  EXPECT_EQ(services.messages(), QStringList{OVFDModule::ConvertBasicToMem(program).status.message()});
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(window->mFile.isEmpty());
  EXPECT_EQ(window->windowTitle(), title);
}

TEST_F(WebFilesTest, ATypedExtensionDecidesTheFormElseTheFiltersIsAdded) {
  bridge->complete(address);
  // The dialog's first filter, the memory image, left chosen each time.
  const struct {
    const char* typed;
    const char* saved;
    RAZarLogic::FileKind kind;
  } cases[] = {
      {"prog1.url", "prog1.url", RAZarLogic::FileKind::Url},
      {"Untitles", "Untitles.bin", RAZarLogic::FileKind::Memory},
      {"prog2.webloc", "prog2.webloc", RAZarLogic::FileKind::Webloc},
      {"prog3.txt", "prog3.txt", RAZarLogic::FileKind::Basic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    services.saveAnswers.push_back(dir.filePath(QString::fromLatin1(c.typed)));
    save(true);
    const QString path = dir.filePath(QString::fromLatin1(c.saved));
    EXPECT_EQ(readAll(path), RAZarLogic::fileContent(c.kind, address));
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.saved));
    EXPECT_EQ(window->mFileKind, c.kind);
    EXPECT_EQ(reopened(path), (QStringList{address, address}));
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Untitles"))));
}

TEST_F(WebFilesTest, AnOpenedFileIsTakenOnlyOnceThePageShowsIt) {
  const QString path = dir.filePath(QStringLiteral("keep.url"));
  const QByteArray original = "[InternetShortcut]\nURL=" + B1.toUtf8() + "/#20%20END%0A\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
  }
  ASSERT_TRUE(window->DoOpenRAZar(path));
  ASSERT_EQ(bridge->loads, (QStringList{B1 + "/#20%20END%0A", B1 + "/#20%20END%0A"}));
  EXPECT_TRUE(window->mFile.isEmpty());
  EXPECT_EQ(window->mRAZarURL, B0);

  // Saved while the page still shows another program: Save asks where (cancelled here) and
  // the file keeps its own program.
  save(false);
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
  EXPECT_EQ(readAll(path), original);
  EXPECT_TRUE(window->mFile.isEmpty());
  EXPECT_TRUE(window->windowTitle().isEmpty());

  // The page shows it (in its own coding): now it is the window's file, on the file's base.
  bridge->complete(B1 + "/#20 END%0a");
  EXPECT_EQ(window->mFile, QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(window->mFileKind, RAZarLogic::FileKind::Url);
  EXPECT_EQ(window->mRAZarURL, B1);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("keep.url"));
}

TEST_F(WebFilesTest, AProgramThePageCannotCarryIsRefusedWithAMessage) {
  // 3.7 MB of BASIC text: its link would be over twice the engine's longest address.
  QByteArray text;
  while (text.size() < 3'700'000)
    text += "1 PRINT \"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG\"\n";
  const QString path = dir.filePath(QStringLiteral("long.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  EXPECT_FALSE(window->DoOpenRAZar(path));
  EXPECT_EQ(services.messages(), QStringList{RAZarLogic::tooLongMessage(QStringLiteral("long.txt"))});
  EXPECT_TRUE(bridge->loads.isEmpty());
  EXPECT_TRUE(window->mFile.isEmpty());
  EXPECT_TRUE(window->windowTitle().isEmpty());

  // Save asks where instead of writing the page's program over the file.
  save(false);
  EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
  EXPECT_EQ(readAll(path), text);
}

}  // namespace
