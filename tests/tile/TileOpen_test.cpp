// Tile program files opened through the file dispatcher with the tile ports installed: the image
// becomes BASIC text and the hex and code views are filled from it. A Tovrik editor holds one
// program whatever view shows it, judged from outside: the view shown, the bytes Send puts on a
// board's wire (a fake board on a pseudo-terminal), the saved file opened again and the close
// question.
#include "EditorFixture.h"

#include "editor/EditDocs.h"
#include "editor/EditHistWin.h"
#include "editor/FindWin.h"
#include "editor/EditLogic.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/SerialLink.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "platform/MenuPort.h"
#include "support/VirtualClock.h"
#include "tile/TileCompile.h"
#include "tile/TileViews.h"
#include "tile/TovToOrv.h"
#include "tile/TovLanguage.h"
#include "tile/TovToTov.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace editortest;

namespace {

class TileOpenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditDocs::install();
    TovLanguage::resetTovLangForTest();
    TovLanguage::gQLn = 0;
    TovLanguage::SetTovLang();
    kw::setTileLanguagePort(&TileViews::ports());
    kw::setTileViewPort(&TileViews::ports());
  }
  void TearDown() override {
    kw::setTileLanguagePort(nullptr);
    kw::setTileViewPort(nullptr);
    EditorTest::TearDown();
  }
  // A received program's image as the receiver leaves it in an editor, shown in one view,
  // saved in the text form of row and opened again: the hex view of the opened editor.
  QString savedAndOpened(const QString& image, int view, int row) {
    EditWin* e = newEditor(3);
    e->QHexEF()->setPlainText(image);
    e->QPrgEF()->setPlainText(TovModule::ConvHextoTov(image, true, true));
    e->setListingText(TovModule::ConvHextoOrv(image));
    e->ChangeTovDataType(view);
    e->SaveTypePU()->setCurrentIndex(row);
    const QString path = dir.filePath(QStringLiteral("saved%1.TXT").arg(++saves));
    services->fake.saveAnswers = {path};
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
    EditWin* opened = openFile(path);
    return opened ? opened->QHexEF()->toPlainText() : QString();
  }
  static QString imageOf(const QString& commands) {
    return (commands + QStringLiteral("FF")).leftJustified(1024, QLatin1Char('0'));
  }
  int saves = 0;
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(shelltest::writeFile(path, bytes));
    return path;
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(TileOpenTest, JourneyAndHexFilesFillTheThreeViews) {
  const QString image = (QStringLiteral("01000100000000000400E80300000000FF")).leftJustified(1024, QLatin1Char('0'));
  struct Case {
    const char* name;
    QByteArray bytes;
    qint64 view;
  } const cases[] = {
      {"j.txt", "'Tovrik JOURNEY\n 1 Turn on LED\n[HEX]\n" + image.toLatin1() + "\n", 1},
      {"h.txt", "'Tovrik HEX\n" + image.toLatin1() + "\n", 2},
      {"b.txt", "'Tovrik BASIC\n10 LED 1\n20 WAITMS 1000\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* e = openFile(write(QLatin1String(c.name), c.bytes));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mQEditType, c.view);
    EXPECT_EQ(e->QHexEF()->toPlainText(), image);
    EXPECT_EQ(e->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(image, true, true));
    if (c.view != 0) {
      EXPECT_EQ(e->listingText(), QStringLiteral("1 LED1\n2 WAIT1000,1000\n"));
    }
  }
}

// A received program, shown in each view and saved in each text form, opens again as the same
// commands: characters 10 and 13 that it prints stay characters, not line ends of the file.
TEST_F(TileOpenTest, ReceivedProgramsOpenAgainAsTheSameCommands) {
  const QString printsLineEnds = imageOf(QStringLiteral(
      "0100010000000000" "13000D0000000000" "1300410000000000" "13000A0000000000" "1301010000000000" "1100000000000000"));
  const char* const forms[] = {"ASCII (CRLF)", "UTF-16", "UTF-8", "ASCII (LF)"};
  QComboBox* rows = newEditor(3)->SaveTypePU();
  for (int row = 0; row < 4; ++row) ASSERT_EQ(rows->itemText(row), QLatin1String(forms[row]));
  for (const int view : {0, 1, 2})
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(std::string(forms[row]) + ", view " + std::to_string(view));
      EXPECT_EQ(savedAndOpened(printsLineEnds, view, row), printsLineEnds);
    }
}

// Every board code a program prints, through the BASIC view and every text form (UTF-8 carries
// its mark, so it opens as the text it holds).
TEST_F(TileOpenTest, EveryPrintedCodeSurvivesTheBasicView) {
  for (int first = 0; first < 256; first += 63) {
    QString commands;
    for (int code = first; code < std::min(first + 63, 256); ++code)
      commands += QStringLiteral("1300") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper() +
                  QStringLiteral("0000000000");
    const QString image = imageOf(commands);
    for (const int row : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(first) + ", form " + std::to_string(row));
      EXPECT_EQ(savedAndOpened(image, 0, row), image);
    }
  }
}

// What the user sees, what Save writes and what Send puts on the wire are one program, whatever
// edit command ran while the code ("Journey") or hex view hid the BASIC text. Undo, its repeat,
// the history and AI Apply put a program in and the views follow; the commands that work on the text's
// selection or words (Replace, Replace All, the number bases) are off there and change nothing.
// Each is judged by the wire's bytes, the saved file opened again and the view shown.
TEST_F(TileOpenTest, EveryEditCommandKeepsTheViewTheSaveAndTheSendOneProgram) {
  const QString first = QStringLiteral("10 LED 1\n");
  const QString second = QStringLiteral("10 LED 1\n20 WAIT 30\n");
  const QString applied = QStringLiteral("10 LED 0\n20 WAIT 30");
  enum class Command { Undo, Redo, Replace, ReplaceAll, ToHex, History, Apply };
  const struct Row {
    const char* name;
    Command command;
    const QString& program;  // the program all three must be afterwards
  } rows[] = {
      {"Undo", Command::Undo, first},
      {"Undo twice (the redo)", Command::Redo, second},
      {"Replace", Command::Replace, second},
      {"Replace All", Command::ReplaceAll, second},
      {"to HEX", Command::ToHex, second},
      {"Historical Data, Back", Command::History, first},
      {"AI Apply", Command::Apply, applied},
  };
  shelltest::FakeTerminal terminal;
  terminal.connected = true;
  kwtest::VirtualClock clock;
  // The commands of an image up to its end record: the filler after it is no part of the program.
  const auto commands = [](const QString& hex) { return TileViews::Records::cut(hex, true); };
  for (const int view : {1, 2}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (view == 1 ? ", code view" : ", hex view"));
      EditWin* e = newEditor(3);
      ASSERT_NE(e, nullptr);
      // Two versions typed in the BASIC view, each taken by the after-edit timer.
      e->ChangeTovDataType(0);
      for (const QString& version : {first, second}) {
        e->setListingText(version);
        editortest::fire(e->CheckDataTimer());
      }
      // A selection left by the BASIC view: the find window's match, the number "30".
      ASSERT_TRUE(e->_EditFind_Action(0));
      auto* find = qobject_cast<FindWin*>(e->mFW.data());
      ASSERT_NE(find, nullptr);
      const QString findWhat = row.command == Command::ToHex ? QStringLiteral("30") : QStringLiteral("LED 1");
      find->txtToFind()->setText(findWhat);
      find->txtToReplace()->setText(QStringLiteral("LED 0"));
      find->btnNext()->click();
      ASSERT_EQ(e->ListEF->textCursor().selectedText(), findWhat);
      e->ChangeTovDataType(view);
      QWidget* shownView = view == 1 ? e->QPrgEF() : e->QHexEF();
      switch (row.command) {
        case Command::Undo:
          kw::menu::dispatch(QStringLiteral("EditUndo"), shownView);
          break;
        case Command::Redo:
          kw::menu::dispatch(QStringLiteral("EditUndo"), shownView);
          editortest::fire(e->CheckDataTimer());
          kw::menu::dispatch(QStringLiteral("EditUndo"), shownView);
          break;
        case Command::Replace:
          find->btnReplace()->click();
          find->btnReplaceAndFind()->click();
          find->btnReplace_Action();  // a press that reaches the window all the same
          break;
        case Command::ReplaceAll:
          find->btnReplaceAll()->click();
          find->btnReplaceAll_Action();
          break;
        case Command::ToHex:
          kw::menu::dispatch(QStringLiteral("EdittoHEX"), shownView);
          e->_EdittoHEX_Action();
          break;
        case Command::History: {
          QObject scope;  // the answer goes with the step: no later window gets it
          QTimer::singleShot(0, &scope, [] {
            if (auto* hist = dynamic_cast<EditHistWin*>(QApplication::activeModalWidget())) {
              hist->FPbtn(0)->click();
              hist->PushButton3()->click();
            }
          });
          kw::menu::dispatch(QStringLiteral("EditHistology"), shownView);
          break;
        }
        case Command::Apply:
          e->mLastAIReply = QStringLiteral("```basic\n") + applied + QStringLiteral("\n```");
          e->aiApplyBtn_Action();
          break;
      }
      editortest::fire(e->CheckDataTimer());  // the after-edit timer comes round
      EXPECT_EQ(e->mQEditType, view) << "the view stays";
      EXPECT_EQ(e->listingText(), row.program);
      const QString image = TileCompile::compileText(row.program).hex;

      // Send: the bytes on the wire.
      terminal.wire.clear();
      e->SendBB(1)->click();
      EXPECT_TRUE(clock.runUntilIdle(60000));
      ASSERT_EQ(terminal.wire.size(), 512);
      const QString sent = QString::fromLatin1(terminal.wire.toHex().toUpper());
      EXPECT_EQ(commands(sent), commands(image)) << "Send puts the program on the wire";

      // The view shown.
      if (view == 1)
        EXPECT_EQ(e->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(sent, true, true)) << "the code view shows it";
      else
        EXPECT_EQ(commands(e->QHexEF()->toPlainText()), commands(sent)) << "the hex view shows it";

      // Save, and the file opened again.
      const QString path = dir.filePath(QStringLiteral("round%1.TXT").arg(++saves));
      services->fake.saveAnswers = {path};
      ASSERT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
      EditWin* opened = openFile(path);
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(commands(opened->QHexEF()->toPlainText()), commands(sent)) << "Save writes it";
      EXPECT_EQ(commands(opened->ConvBASICtoHEX(true)), commands(sent)) << "and it opens as it";
      closeAll();
    }
  }
}

namespace {

// The commands of an image up to its end record: the filler after it is no part of the program.
QStringList commandsOf(const QString& hex) { return TileViews::Records::cut(hex, true); }

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Drops text at a point of window as the window system hands a drop over: to the widget under
// the point, or the first of its parents that takes drops, entered, moved over and dropped on.
void dropText(QWidget* window, QPoint at, const QString& text) {
  QWidget* target = window->childAt(at);
  if (!target) target = window;
  while (target && !target->isWindow() && !target->acceptDrops()) target = target->parentWidget();
  if (!target || !target->acceptDrops()) return;
  QMimeData data;
  data.setText(text);
  const QPointF local = target->mapFrom(window, at);
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return;
  QDragMoveEvent move(local.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return;
  QDropEvent drop(local, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

class TileOneProgramTest : public TileOpenTest {
protected:
  void SetUp() override {
    TileOpenTest::SetUp();
    terminal::installPort();
    kw::setPortNameProvider([this] { return QStringList{board.portName()}; });
    TermWin::instance()->ConnectPB->click();
    ASSERT_TRUE(TermWin::instance()->core().mConnected);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    closeAll();
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    kw::setPortNameProvider({});
    TileOpenTest::TearDown();
  }

  QString path(const QString& name) const { return dir.filePath(name); }

  // Shows e in front with the keyboard in its BASIC text, the BASIC view picked on the tile pad.
  static void basicWithTheKeyboard(EditWin* e) {
    e->show();
    QApplication::setActiveWindow(e);
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    QTest::mouseClick(e->Navi()->CmdQtFnCC()->QDispBB(0), Qt::LeftButton);
    ASSERT_EQ(e->mQEditType, 0);
    QTest::mouseClick(e->ListEF->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_TRUE(kwtest::waitUntil([e] { return QApplication::focusWidget() == e->ListEF; }));
  }

  static void pickView(EditWin* e, int view) {
    QTest::mouseClick(e->Navi()->CmdQtFnCC()->QDispBB(view), Qt::LeftButton);
    ASSERT_EQ(e->mQEditType, view);
  }

  static QPlainTextEdit* viewOf(EditWin* e, int view) { return view == 1 ? e->QPrgEF() : e->QHexEF(); }

  // What Send puts on the board's wire, as hex digits.
  QString sentImage(EditWin* e) {
    board.takeReceived();
    kwtest::VirtualClock clock;
    e->SendBB(1)->click();
    EXPECT_TRUE(clock.runUntilIdle(60000));
    EXPECT_TRUE(board.waitForCount(TovModule::kImageBytes, 10000));
    kwtest::spin(50);
    return QString::fromLatin1(board.takeReceived().toHex().toUpper());
  }

  // The program of a file as an editor opens it: its image's commands.
  QStringList reopened(const QString& file) {
    EditWin* opened = openFile(file);
    if (!opened) return {QStringLiteral("(does not open)")};
    const QStringList result = commandsOf(opened->ConvBASICtoHEX(true));
    delete opened;
    return result;
  }

  // Whether closing e now asks to save it (the question is answered Cancel: e stays).
  bool closeAsks(EditWin* e) {
    services->fake.askAnswers = {kw::MsgResult::Cancel};
    const int before = services->fake.count(kwtest::FakePlatformServices::Call::Ask);
    const bool cancelled = e->Event_CancelClose(false);
    const int asked = services->fake.count(kwtest::FakePlatformServices::Call::Ask) - before;
    EXPECT_EQ(cancelled, asked > 0);
    services->fake.askAnswers.clear();
    return asked > 0;
  }

  // The view shown holds the program of image, and the free count says what it takes.
  static void expectViewShows(EditWin* e, int view, const QString& image) {
    if (view == 1)
      EXPECT_EQ(e->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(image, e->mShowTovProg(), e->mShowTovStep()))
          << "the code view shows the program";
    else
      EXPECT_EQ(commandsOf(e->QHexEF()->toPlainText()), commandsOf(image)) << "the hex view shows the program";
    const qint64 used = 8 * (commandsOf(image).size() - 1);
    EXPECT_EQ(e->FreeLV()->text(), EditLogic::freeText(EditLogic::kTovrikMaxMem, used));
  }

  kwtest::FakeBoard board;
};

}  // namespace

// A program opened from its file, the keyboard in its BASIC text with the last character
// selected, then the code or hex view's button clicked: whatever reaches the widget that then
// holds the keyboard, the Edit menu's commands and a text dropped on the view change nothing.
// The BASIC text stays as it was, the view shows it, Send puts it on the wire, closing asks
// nothing (nothing changed) and Save writes it.
TEST_F(TileOneProgramTest, AfterAViewButtonTheHiddenTextTakesNoEdit) {
  const QString program = QStringLiteral("10 Wait 3\n");
  const QString image = TileCompile::compileText(program).hex;
  ASSERT_EQ(commandsOf(image).size(), 2) << "one command and the end";
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  const auto key = [](int k, Qt::KeyboardModifiers m = {}) {
    return [k, m](EditWin*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m); };
  };
  // Chooses a menu item as the menu does: its state brought up to the keyboard's place first,
  // so a disabled item does nothing.
  const auto menuItem = [](const char* name) {
    return [name](EditWin*) {
      kw::menu::updateEnabled();
      QAction* item = kw::menu::item(QLatin1String(name));
      ASSERT_NE(item, nullptr);
      EXPECT_FALSE(item->isEnabled()) << name << " is offered for a text that is not shown";
      item->trigger();
    };
  };
  const struct Row {
    const char* name;
    std::function<void(EditWin*)> act;
  } rows[] = {
      {"the key 0", key(Qt::Key_0)},
      {"Backspace", key(Qt::Key_Backspace)},
      {"Ctrl+V", key(Qt::Key_V, Qt::ControlModifier)},
      {"Edit > Paste", menuItem("EditPaste")},
      {"Edit > Cut", menuItem("EditCut")},
      {"Edit > Delete", menuItem("EditClear")},
      {"Edit > Uppercase", menuItem("EditUppercase")},
      {"Edit > Lowercase", menuItem("EditLowercase")},
      {"a text dropped on the view",
       [](EditWin* e) {
         QWidget* shown = e->mQEditType == 1 ? e->QPrgEF() : e->QHexEF();
         dropText(e, shown->mapTo(e, shown->rect().center()), QStringLiteral("20 LED 1\n"));
       }},
  };
  const QString file = path(QStringLiteral("wait.txt"));
  {
    SCOPED_TRACE("control: a drop on the BASIC text shown goes in");
    ASSERT_TRUE(shelltest::writeFile(file, "'Tovrik BASIC\n" + program.toLatin1()));
    EditWin* e = openFile(file);
    ASSERT_NE(e, nullptr);
    basicWithTheKeyboard(e);
    dropText(e, e->ListEF->mapTo(e, e->ListEF->rect().center()), QStringLiteral("20 LED 1\n"));
    EXPECT_TRUE(e->listingText().contains(QStringLiteral("20 LED 1"))) << e->listingText().toStdString();
    closeAll();
  }
  for (const int view : {1, 2}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (view == 1 ? ", code view" : ", hex view"));
      ASSERT_TRUE(shelltest::writeFile(file, "'Tovrik BASIC\n" + program.toLatin1()));
      EditWin* e = openFile(file);
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(e->listingText(), program);
      basicWithTheKeyboard(e);
      QTest::keyClick(e->ListEF, Qt::Key_End);
      QTest::keyClick(e->ListEF, Qt::Key_Up);
      QTest::keyClick(e->ListEF, Qt::Key_End);
      QTest::keyClick(e->ListEF, Qt::Key_Left, Qt::ShiftModifier);
      ASSERT_EQ(e->ListEF->textCursor().selectedText(), QStringLiteral("3"));
      pickView(e, view);
      QWidget* keyboard = QApplication::focusWidget();
      EXPECT_EQ(keyboard, viewOf(e, view)) << "the keyboard goes to the view shown";
      row.act(e);
      kwtest::spin(20);

      EXPECT_EQ(e->listingText(), program) << "the hidden text takes no edit";
      expectViewShows(e, view, image);
      EXPECT_EQ(commandsOf(sentImage(e)), commandsOf(image)) << "Send puts the program shown on the wire";
      EXPECT_FALSE(closeAsks(e)) << "the program is as opened";
      services->fake.saveAnswers = {file};
      ASSERT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
      EXPECT_EQ(reopened(file), commandsOf(image)) << "Save writes the program shown";
      closeAll();
    }
  }
}

// "10 LED 1" typed and taken by the after-edit step, then "20 WAIT 30" typed and a view picked
// within the second that follows, before that step comes round again: the view shows both lines
// and every reader of the program reads both: Send, Save, Print and the close question. Nothing
// here fires the after-edit timer: it runs, or not, as it does for a user.
TEST_F(TileOneProgramTest, AViewPickedRightAfterTypingShowsTheTypedProgramToEveryReader) {
  const QString image = TileCompile::compileText(QStringLiteral("10 LED 1\n20 WAIT 30\n")).hex;
  ASSERT_EQ(commandsOf(image).size(), 3);
  enum class First { Send, Save, Print, Close };
  const struct Row {
    const char* name;
    First first;
  } rows[] = {{"Send", First::Send}, {"Save", First::Save}, {"Print to PDF", First::Print}, {"close", First::Close}};
  for (const int view : {1, 2}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (view == 1 ? ", code view" : ", hex view"));
      QPointer<EditWin> e = newEditor(3);
      ASSERT_NE(e, nullptr);
      basicWithTheKeyboard(e);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10 LED 1"));
      ASSERT_TRUE(kwtest::waitUntil([&] { return !e->CheckDataTimer()->isActive(); }, 3000));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20 WAIT 30"));
      ASSERT_TRUE(e->CheckDataTimer()->isActive()) << "the view is picked within the after-edit second";
      pickView(e, view);

      const QString file = path(QStringLiteral("typed%1.txt").arg(++saves));
      switch (row.first) {
        case First::Send:
          EXPECT_EQ(commandsOf(sentImage(e)), commandsOf(image)) << "Send puts the typed program on the wire";
          break;
        case First::Save:
          services->fake.saveAnswers = {file};
          e->SaveBB()->click();
          EXPECT_EQ(reopened(file), commandsOf(image)) << "Save writes the typed program";
          EXPECT_FALSE(closeAsks(e)) << "saved";
          break;
        case First::Print: {
          const QString pdf = path(QStringLiteral("typed%1.pdf").arg(saves));
          services->fake.printAnswers = {true};
          services->fake.printSetup = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
          };
          ASSERT_NE(e->FilePrint(), nullptr);
          e->FilePrint()->trigger();
          ASSERT_TRUE(QFile::exists(pdf));
          QString printed = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
          if (view == 1) {
            // Each command's phrase, as the code view words it.
            for (const QString& line : TovModule::ConvHextoTov(image, true, true).split(u'\n', Qt::SkipEmptyParts)) {
              QString phrase;
              for (QChar c : line)
                if (c.unicode() < 0x80) phrase += c;
              EXPECT_TRUE(printed.simplified().contains(phrase.simplified())) << phrase.toStdString();
            }
          } else {
            printed.remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_EQ(commandsOf(printed), commandsOf(image)) << "the hex printed";
          }
          break;
        }
        case First::Close:
          services->fake.askAnswers = {kw::MsgResult::Action};
          services->fake.saveAnswers = {file};
          services->fake.clear();
          e->close();
          EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1) << "closing asks";
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_TRUE(e.isNull());
          EXPECT_EQ(reopened(file), commandsOf(image)) << "the save the question offers writes the typed program";
          break;
      }
      if (e) {
        expectViewShows(e, view, image);
        if (row.first != First::Send) {
          EXPECT_EQ(commandsOf(sentImage(e)), commandsOf(image)) << "Send puts the typed program on the wire";
        }
        if (row.first != First::Save) {
          EXPECT_TRUE(closeAsks(e)) << "the typed program is not saved";
          services->fake.saveAnswers = {file};
          ASSERT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
          EXPECT_EQ(reopened(file), commandsOf(image)) << "Save writes the typed program";
          EXPECT_FALSE(closeAsks(e)) << "saved";
        }
      }
      closeAll();
    }
  }
}
