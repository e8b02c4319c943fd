// The terminal window in use on a fake board: the connect button, the views' controls, keys
// with Option and echo, paste and drops on the receive view, the hex field, and the monitor.
#include "terminal/TermTestEnv.h"

#include "controls/TextAreaEx.h"
#include "formats/ProgramLoad.h"
#include "controls/TxBBB.h"
#include "panels/ComFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "platform/AppPlaces.h"
#include "platform/ToolRunner.h"
#include "platform/ToolWinPort.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/ScreenshotRun.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"
#include "terminal/TermPort.h"
#include "terminal/HexView.h"
#include "formats/ProgramLoad.h"
#include "terminal/TermWin.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace termtest;

namespace {

// The tool window: the windows it was asked to place beside it and the terminal button's picture.
class RecordingTool final : public kw::ToolWinPort {
public:
  RecordingTool() { mPrevious = kw::setToolWinPort(this); }
  ~RecordingTool() override { kw::setToolWinPort(mPrevious); }
  void setTermConnected(bool connected) override { pictures << connected; }
  int importTypeRow() const override { return 3; }
  void placeTerminal(QWidget* terminal) override { placed << terminal; }
  void rebuildLinks() override {}
  QList<QWidget*> placed;
  QList<bool> pictures;

private:
  kw::ToolWinPort* mPrevious = nullptr;
};

class WinUseTest : public TermTest {
protected:
  TermWin* w = nullptr;
  kwtest::FakeBoard* board = nullptr;
  void SetUp() override {
    TermTest::SetUp();
    board = &addBoard();
    terminal::installPort();
    w = TermWin::instance();
  }
  void TearDown() override {
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    kw::gWindowPorts = {};
    TermTest::TearDown();
  }
  void connect() {
    w->ConnectPB->click();
    ASSERT_TRUE(w->core().mConnected);
  }
  QByteArray sentAfter(int ms = 150) {
    kwtest::spin(ms);
    return board->takeReceived();
  }
  // A drag entering the receive view and, when it is taken, dropped there; whether it was taken.
  bool dropOnResEF(const QMimeData& data) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->ResEF->viewport(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->ResEF->viewport(), &drop);
    return true;
  }
  void key(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text, quint32 scan) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, scan, 0, 0, text);
    QApplication::sendEvent(target, &press);
  }
};

TEST_F(WinUseTest, OpensBesideTheToolWindowWithItsSidePanelBound) {
  delete TermWin::existing();
  RecordingTool tool;
  pref().mMainOS = 1;
  w = TermWin::instance();
  EXPECT_EQ(tool.placed, QList<QWidget*>{w});  // as it opens, by the tool window's one rule
  EXPECT_TRUE(w->Navi->mOsChange);
  EXPECT_EQ(w->Navi->mTargetOS, 2);
  EXPECT_EQ(w->Navi->mTw, kw::termSendPort());
  EXPECT_EQ(w->Navi->KeyTypeAc()->mTw, kw::termSendPort());
  EXPECT_EQ(w->Navi->CmdFnCC()->mEF, nullptr);
  EXPECT_FALSE(w->Navi->CmdFnCC()->StepEF()->isVisibleTo(w));
  w->move(200, 310);  // moving stores the place, the file is not written
  EXPECT_EQ(pref().termwinX, 200);
  EXPECT_EQ(pref().termwinY, 310);

  w->ConnectPB->click();
  w->ConnectPB->click();
  listNone = true;
  w->ConnectPB->click();
  EXPECT_EQ(tool.pictures, (QList<bool>{true, false, false, false}));
}

TEST_F(WinUseTest, ConnectButtonTogglesTheLinkAndItsCaption) {
  EXPECT_EQ(w->PortPM->count(), 1);
  EXPECT_EQ(w->PortPM->currentText(), board->portName());
  w->ConnectPB->click();
  EXPECT_EQ(w->ConnectPB->text(), QStringLiteral("Disconnect"));
  w->ScanBtn->click();  // rebuilding the list leaves the port open
  EXPECT_TRUE(w->core().mConnected);
  EXPECT_EQ(w->ConnectPB->text(), QStringLiteral("Disconnect"));
  board->unplug();
  ASSERT_TRUE(kwtest::waitUntil([&] { return !w->core().mConnected; }, 1000));
  EXPECT_EQ(w->ConnectPB->text(), QStringLiteral("Connect"));
  EXPECT_EQ(services.beeps(), 1);
}

TEST_F(WinUseTest, ViewControls) {
  w->core().SetReceiveData("OK\r\n", 0);
  w->flushViews();
  EXPECT_EQ(w->ResEF->toPlainText(), QStringLiteral("OK\n"));
  EXPECT_EQ(w->HexEF->toPlainText(), QStringLiteral("4F4B0D0A"));
  w->ClearBB->click();
  EXPECT_TRUE(w->ResEF->toPlainText().isEmpty());
  EXPECT_TRUE(w->HexEF->toPlainText().isEmpty());

  pref().mFontSize[0] = QStringLiteral("11");
  w->TLSBB[0]->click();
  EXPECT_DOUBLE_EQ(w->lineSpacing(), 1.0);
  EXPECT_DOUBLE_EQ(w->lineHeight(), 11.1);
  EXPECT_TRUE(w->TLSBB[0]->isChecked());
  w->TLSBB[2]->click();
  EXPECT_DOUBLE_EQ(w->lineSpacing(), 1.5);
  EXPECT_DOUBLE_EQ(w->lineHeight(), 0);
  EXPECT_FALSE(w->TLSBB[0]->isChecked());
  EXPECT_FALSE(w->TLSBB[1]->isChecked());

  w->TTCh->click();
  EXPECT_FALSE(w->core().mTermTreat);
  w->EchoCh->setChecked(false);
  EXPECT_FALSE(pref().mEchoBack);
  w->TabPanel1->setCurrentIndex(1);
  EXPECT_TRUE(w->HexEF->isVisibleTo(w));
  EXPECT_FALSE(w->ResEF->isVisibleTo(w));
}

TEST_F(WinUseTest, PreferencesSetTheReceiveViewsTextSize) {
  for (const auto& [asked, size] : {std::pair{qint64(14), 14}, {qint64(2), 6}, {qint64(400), 72}}) {
    SCOPED_TRACE(asked);
    kw::termSendPort()->SetResEFTextSize(asked);
    EXPECT_EQ(w->ResEF->font().pointSize(), size);
  }
}

TEST_F(WinUseTest, ReceiveViewTextSizeIsKeptToSizesItCanShow) {
  for (const auto& [stored, size] : {std::pair{"9", 9}, {"1", 6}, {"500", 72}, {"x", 11}}) {
    SCOPED_TRACE(stored);
    pref().mFontSize[0] = QString::fromLatin1(stored);
    EXPECT_EQ(w->resFontSize(), size);
  }
}

TEST_F(WinUseTest, KeysInTheViewsGoToTheBoard) {
  connect();
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    quint32 scan;
    QByteArray wire;
  } cases[] = {
      {"Option+1 by position", Qt::Key_1, Qt::AltModifier, "1", 10, hex("E1")},
      {"Option+A by position", Qt::Key_A, Qt::AltModifier, "a", 38, hex("EA")},
      {"Option+0, no scan code", Qt::Key_0, Qt::AltModifier, "0", 0, hex("E0")},
      {"Option+Shift+1", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, "!", 10, {}},
      {"Option+B", Qt::Key_B, Qt::AltModifier, "b", 56, {}},
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r", 36, hex("0A")},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 104, hex("0A")},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 9, hex("1B")},
  };
  pref().mEchoBack = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key(w->ResEF, c.key, c.mods, QString::fromLatin1(c.text), c.scan);
    EXPECT_EQ(sentAfter(), c.wire);
  }
  EXPECT_TRUE(w->ResEF->toPlainText().isEmpty());
  // A key typed after the Escape waits until the board has taken the break: silent since the line
  // typed before, it is asked for its word (here it says nothing, and the wait ends at its bound).
  ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, int(TermCore::kSettleLimitMs) + 2000));
  pref().mEchoBack = true;
  key(w->ResEF, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"), 38);
  EXPECT_EQ(sentAfter(), hex("18 3A 0A 41"));
  w->flushViews();
  EXPECT_EQ(w->ResEF->toPlainText(), QStringLiteral("A"));
  EXPECT_EQ(w->HexEF->toPlainText(), QStringLiteral("41"));
}

// Typed echo goes to the end of the receive text, where the board's answer follows it, whatever
// the user clicked; the old output stays as it was.
TEST_F(WinUseTest, TypedEchoGoesToTheEndOfTheReceiveText) {
  connect();
  pref().mEchoBack = true;
  w->core().SetReceiveData("10 PRINT 1\nOK\n", 0);
  w->flushViews();
  QTextCursor inOldOutput = w->ResEF->textCursor();
  inOldOutput.setPosition(2);  // a click in "10 PRINT 1"
  w->ResEF->setTextCursor(inOldOutput);
  for (const QChar ch : QStringLiteral("PRINT 9")) key(w->ResEF, ch.toUpper().unicode(), Qt::NoModifier, QString(ch), 0);
  key(w->ResEF, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 36);
  EXPECT_EQ(sentAfter(), QByteArray("PRINT 9\n"));
  board->send("9\nOK\n");
  ASSERT_TRUE(kwtest::waitUntil([&] {
    w->flushViews();
    return w->ResEF->toPlainText().endsWith(QStringLiteral("OK\n"));
  }));
  EXPECT_EQ(w->ResEF->toPlainText(), QStringLiteral("10 PRINT 1\nOK\nPRINT 9\n9\nOK\n"));
}

// Text an input method commits (kana) goes to the board as board codes, as the pads type it, not
// as its UTF-8 bytes; its echo shows the characters once.
TEST_F(WinUseTest, InputMethodTextGoesAsBoardCodes) {
  connect();
  pref().mEchoBack = true;
  QInputMethodEvent composing(QStringLiteral("ｱ"), {});
  QApplication::sendEvent(w->ResEF, &composing);
  EXPECT_EQ(sentAfter(), QByteArray());  // still being composed
  QInputMethodEvent committed;
  committed.setCommitString(QStringLiteral("ｱｲ"));
  QApplication::sendEvent(w->ResEF, &committed);
  EXPECT_EQ(sentAfter(), hex("B1 B2"));
  w->flushViews();
  EXPECT_EQ(w->ResEF->toPlainText(), QStringLiteral("アイ"));
}

TEST_F(WinUseTest, PasteInTheReceiveViewIsSentPaced) {
  connect();
  QApplication::clipboard()->setText(QStringLiteral("10 PRINT 1"));
  w->ResEF->setFocus();
  EXPECT_TRUE(w->ResEF->_EditPaste_Action());
  ASSERT_TRUE(board->waitForReceived("\n", 2000));
  const auto stamped = board->stamped();
  ASSERT_GE(stamped.size(), 2);
  EXPECT_EQ(stamped[0].bytes, QByteArray("10 PRINT "));
  EXPECT_EQ(board->received(), QByteArray("10 PRINT 1\n"));
}

TEST_F(WinUseTest, DropsOnTheReceiveViewTypeProgramsAndText) {
  connect();
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt"));
  for (const auto& [path, text] : {std::pair{a, "10 A=1\n"}, {b, "20 B=2\n"}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  w->ResEF_DropObject({a, b}, {});
  ASSERT_TRUE(board->waitForReceived("B=2\n", 3000));
  EXPECT_EQ(sentAfter(100), hex("1B 14") + "10 A=1\n" + hex("1B 14") + "20 B=2\n");

  // Dropped as the desktop does it: text, then a picture (nothing is sent for it).
  QMimeData text;
  text.setText(QStringLiteral("RUN\n"));
  EXPECT_TRUE(dropOnResEF(text));
  ASSERT_TRUE(board->waitForReceived("RUN\n", 2000));
  board->takeReceived();
  QMimeData picture;
  picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
  EXPECT_FALSE(dropOnResEF(picture));
  EXPECT_EQ(sentAfter(200), QByteArray());
}

// A dropped program the loader refuses (here: over 16 MB) is named in one message and sends
// nothing, not even the break before it; the files beside it still go.
TEST_F(WinUseTest, ADroppedFileTheLoaderRefusesSendsNothingAndSaysWhy) {
  connect();
  QTemporaryDir dir;
  const QString big = dir.filePath(QStringLiteral("big.txt")), small = dir.filePath(QStringLiteral("small.txt"));
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(OVFDModule::kMaxProgramFileSize + 1));
    QFile g(small);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("10 A=1\n");
  }
  w->ResEF_DropObject({big, small}, {});
  ASSERT_TRUE(board->waitForReceived("A=1\n", 3000));
  EXPECT_EQ(sentAfter(100), hex("1B 14") + "10 A=1\n");
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages()[0].contains(QStringLiteral("big.txt"))) << services.messages()[0].toStdString();
}

// A program written elsewhere in a Unicode form may hold characters the board has no code for:
// they are left out of what goes to the board, never sent as some other code, and named.
TEST_F(WinUseTest, ADroppedUnicodeFileSendsOnlyWhatTheBoardHoldsAndNamesTheRest) {
  connect();
  QTemporaryDir dir;
  const QString program = QStringLiteral(u"10 REM \u6F22\u00B0\n");
  for (const auto& [form, bytes] : kwtest::unicodeFileForms(program)) {
    SCOPED_TRACE(form.toStdString());
    const QString path = dir.filePath(form + QStringLiteral(".txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    services.clear();
    w->ResEF_DropObject({path}, {});
    ASSERT_TRUE(board->waitForReceived("REM \n", 3000));
    EXPECT_EQ(sentAfter(100), hex("1B 14") + "10 REM \n");
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages()[0].contains(QStringLiteral(u"\u201C\u6F22\u201D (U+6F22)")) &&
                services.messages()[0].contains(QStringLiteral("(U+00B0)")))
        << services.messages()[0].toStdString();
  }
}

// A dropped program file is read as every reader reads it: a UTF-8 text without a mark sends what
// the same text with its mark sends (what the board lacks left out and named), the board's own
// bytes send themselves.
TEST_F(WinUseTest, ADroppedFileSendsWhatEveryReaderReadsOfIt) {
  connect();
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  };
  for (const kwtest::ReaderCase& c : kwtest::readerCases()) {
    SCOPED_TRACE(c.name);
    const QString file = write(QStringLiteral("p.txt"), c.file);
    // What goes out: the board's own bytes, or what the same text with its mark gives.
    const QByteArray expected =
        c.board.isEmpty() ? OVFDModule::U16toASCII(
                                OVFDModule::ReadForBoard(OVFDModule::LoadProgram(write(QStringLiteral("m.txt"), c.marked), 0).text).text,
                                false)
                          : c.board;
    services.clear();
    w->ResEF_DropObject({file}, {});
    ASSERT_TRUE(board->waitForReceived(expected, 3000)) << board->takeReceived().toHex(' ').toStdString();
    EXPECT_EQ(sentAfter(100).toHex(' '), (hex("1B 14") + expected).toHex(' '));
    const QStringList said = services.messages();
    // Said once: what is left out, after how the file was read; how it was read alone where the
    // bytes could be read two ways and nothing was left out.
    const QString note = kwtest::readerNote(c);
    EXPECT_EQ(said.isEmpty(), !c.lacking && note.isEmpty()) << said.join(u'|').toStdString();
    if (c.lacking) {
      ASSERT_EQ(said.size(), 1);
      EXPECT_TRUE(said[0].startsWith(QStringLiteral("Read as UTF-8 (no mark). Left out of what is sent: ")))
          << said[0].toStdString();
    } else if (!note.isEmpty()) {
      EXPECT_EQ(said, QStringList{QStringLiteral(u"\u201Cp.txt\u201D: ") + note + u'.'});
    }
  }
}

// A dropped program whose line holds a code 13 (kept by the UTF-8 and UTF-16 forms) would be cut in
// two where the board reads it typed: nothing goes out, not even the break, and the message names
// the line.
TEST_F(WinUseTest, ADroppedProgramWithALineEndCodeInALineIsNotSent) {
  connect();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cut.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArrayLiteral("\xEF\xBB\xBF") + QStringLiteral(u"10 PRINT 1\n20 PRINT \"A\u010DB\"\n").toUtf8());
  }
  const QString good = dir.filePath(QStringLiteral("good.txt"));
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10 PRINT 2\n");
  }
  services.clear();
  w->ResEF_DropObject({path}, {});
  // The next drop's bytes are the first the board gets: the refused one put nothing before them.
  w->ResEF_DropObject({good}, {});
  ASSERT_TRUE(board->waitForReceived("10 PRINT 2\n", 3000));
  EXPECT_EQ(sentAfter(0).toHex(' '), hex("1B 14 31 30 20 50 52 49 4E 54 20 32 0A").toHex(' '));
  const QStringList said = services.messages();
  ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("Nothing was sent to the board: line 2 of the program (line 20) holds code 13")))
      << said[0].toStdString();
}

// Every road from typed or sent text to the board takes the board's characters: what has a board
// form (a full-width kana, a typographic quote, a page's non-breaking space) goes as its code, and
// what has none is left out and named in one message, never sent as other bytes.
TEST_F(WinUseTest, EveryRoadOfTextSendsBoardCodesOnlyAndNamesWhatItLeavesOut) {
  connect();
  QTemporaryDir dir;
  // The board answers each line with its prompt, as an idle board does: at its prompt, it drops
  // nothing typed after a break.
  board->answer("\n", "OK\n");
  const QByteArray lineEnd = "\n", brk = hex("1B 14");
  struct Road {
    const char* name;
    std::function<void(const QString&)> send;  // sends the text given
    QByteArray before, after;                   // what the wire carries around the text
  };
  const Road roads[] = {
      {"typed keys", [&](const QString& text) {
         for (const QChar c : text) key(w->ResEF, Qt::Key_unknown, Qt::NoModifier, QString(c), 0);
         key(w->ResEF, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 0);
       }, "", lineEnd},
      {"input-method text", [&](const QString& text) {
         QInputMethodEvent committed;
         committed.setCommitString(text);
         QApplication::sendEvent(w->ResEF, &committed);
         key(w->ResEF, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 0);
       }, "", lineEnd},
      {"plain send (a dropped text)", [&](const QString& text) { w->ResEF_DropObject({}, text + u'\n'); },
       "", lineEnd},
      {"user command", [&](const QString& text) {
         pref().mUserCmd[0] = text + QStringLiteral("+&hA");
         w->Navi->CmdFnCC()->CmdBB_Action(15);
       }, "", lineEnd},
      {"pad text (a LIST range typed)", [&](const QString& text) {
         w->Navi->CmdFnCC()->ListRangeST(1)->clear();
         w->Navi->CmdFnCC()->ListRangeST(0)->setText(text);
         w->Navi->CmdFnCC()->CmdBB_Action(6);
       }, brk + "LIST", "," + lineEnd},
      {"dropped UTF-16 file", [&](const QString& text) {
         const QString path = dir.filePath(QStringLiteral("typed.txt"));
         const QString program = QStringLiteral("10 ") + text + u'\n';
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(kwtest::unicodeFileForms(program)[1].second);  // UTF-16 LE
         f.close();
         w->ResEF_DropObject({path}, {});
       }, brk + "10 ", lineEnd},
  };
  struct Character {
    const char16_t* text;
    QByteArray code;    // what the board gets for it
    const char* named;  // what the one message names, or nullptr for no message
  };
  const Character characters[] = {
      {u"\u00B0", "", "(U+00B0)"},
      {u"\u6F22", "", "(U+6F22)"},
      {u"\u30A2", "\xB1", nullptr},
      {u"\u201C", "\"", nullptr},
      {u"\u00A0", " ", nullptr},
  };
  for (const Road& road : roads) {
    for (const Character& c : characters) {
      const QString character = QString::fromUtf16(c.text);
      SCOPED_TRACE(std::string(road.name) + " with " + character.toStdString());
      services.clear();
      road.send(QStringLiteral("?\"A") + character + QStringLiteral("B\""));
      const QByteArray expected = road.before + "?\"A" + c.code + "B\"" + road.after;
      board->waitForReceived("B\"" + road.after, 3000);
      EXPECT_EQ(sentAfter(100), expected);
      if (!c.named) {
        EXPECT_TRUE(services.messages().isEmpty()) << services.messages().join(u'|').toStdString();
        continue;
      }
      EXPECT_EQ(services.messages().size(), 1);
      EXPECT_TRUE(services.messages().value(0).contains(QLatin1String(c.named)))
          << services.messages().join(u'|').toStdString();
    }
  }
}

TEST_F(WinUseTest, HexFieldCleansWhatIsTypedAndSendHexSendsIt) {
  connect();
  EXPECT_FALSE(w->HexSndBB->isEnabled());
  w->HexSndEF->setText(QStringLiteral("4G1g#"));
  EXPECT_EQ(w->HexSndEF->text(), QStringLiteral("41"));
  EXPECT_EQ(services.beeps(), 1);
  EXPECT_TRUE(w->HexSndBB->isEnabled());
  w->HexSndBB->click();
  EXPECT_EQ(sentAfter(), hex("41"));
  w->HexSndEF->clear();
  EXPECT_FALSE(w->HexSndBB->isEnabled());
}

TEST_F(WinUseTest, MonitorButtonOpensTheMonitorAndResetsItOnce) {
  delete TermWin::existing();
  QWidget monitorWindow;
  int opened = 0, refreshed = 0;
  kw::gWindowPorts.MonWin = [&] {
    ++opened;
    monitor.mirrors = true;
    return &monitorWindow;
  };
  kw::gWindowPorts.monitorRefresh = [&] { ++refreshed; };
  w = TermWin::instance();
  ASSERT_TRUE(w->MonitorBB->isEnabled());
  w->MonitorBB->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(monitorWindow.isVisible());
  EXPECT_TRUE(w->_OptOrvaneMonitorItem_Action());
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(refreshed, 1);  // already open: brought to the front only
}

TEST_F(WinUseTest, AppButtonRunsTheAppAndColoursTheView) {
  AppModule::gPref->mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
  w->core().findOrvaneApp = [] {
    return kw::places::GetOrvaneAppFile(AppModule::gPref->mOVApFile, kw::places::Places{});
  };
  const auto background = [&] { return w->ResEF->viewport()->grab().toImage().pixelColor(2, 2); };
  EXPECT_EQ(background(), QColor(Qt::white));
  ASSERT_TRUE(w->AppModeBB->isEnabled());
  w->AppModeBB->click();
  EXPECT_TRUE(w->AppModeBB->isChecked());
  EXPECT_TRUE(w->core().mAppWork);
  EXPECT_TRUE(w->core().mAppTerm);
  EXPECT_EQ(background(), QColor(254, 235, 247));
  ASSERT_TRUE(kwtest::waitUntil([&] {
    w->flushViews();
    return w->ResEF->toPlainText().contains(QStringLiteral("Orvane BASIC"));
  }));
  w->AppLinkBB->click();
  EXPECT_TRUE(w->core().mAppLink);
  kwtest::lookAt(w, QStringLiteral("terminal-app.png"), termtest::tabPanelAllowance());

  w->AppModeBB->click();  // routing off: white, the app still runs
  EXPECT_EQ(background(), QColor(Qt::white));
  EXPECT_TRUE(w->core().mAppWork);
  w->core().ovap().closeInput();  // the app ends: the button comes up
  ASSERT_TRUE(kwtest::waitUntil([&] { return !w->core().mAppWork; }));
  EXPECT_FALSE(w->AppModeBB->isChecked());
  EXPECT_TRUE(w->AppLinkBB->isChecked());
}

TEST_F(WinUseTest, MJButtonSwitchesTheEmulation) {
  ASSERT_TRUE(w->RazIvoziBB->isEnabled());
  w->RazIvoziBB->click();
  EXPECT_TRUE(w->core().mMJSim);
  w->RazIvoziBB->click();
  EXPECT_FALSE(w->core().mMJSim);
}

}  // namespace
