// A Tovrik editor holds one program whatever view shows it. After a click on the code ("Journey")
// or hex view's button the keyboard, the Edit menu and a drop reach only the view shown, and a
// view picked straight after typing shows what was typed. Each row is judged from outside: the
// view shown, the bytes Send puts on a board's wire (a fake board on a pseudo-terminal), the
// saved file opened again and the close question.
#include "EditorFixture.h"

#include "editor/EditDocs.h"
#include "editor/EditLogic.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/SerialLink.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "tile/TileCompile.h"
#include "tile/TileViews.h"
#include "tile/TovLanguage.h"
#include "tile/TovToTov.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace editortest;

namespace {

// The commands of an image up to its end record: the filler after it is no part of the program.
QStringList commands(const QString& hex) { return TileViews::Records::cut(hex, true); }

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

class TileOneProgramTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditDocs::install();
    TovLanguage::resetTovLangForTest();
    TovLanguage::gQLn = 0;
    TovLanguage::SetTovLang();
    kw::setTileLanguagePort(&TileViews::ports());
    kw::setTileViewPort(&TileViews::ports());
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
    kw::setTileLanguagePort(nullptr);
    kw::setTileViewPort(nullptr);
    EditorTest::TearDown();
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
    const QStringList result = commands(opened->ConvBASICtoHEX(true));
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
      EXPECT_EQ(commands(e->QHexEF()->toPlainText()), commands(image)) << "the hex view shows the program";
    const qint64 used = 8 * (commands(image).size() - 1);
    EXPECT_EQ(e->FreeLV()->text(), EditLogic::freeText(EditLogic::kTovrikMaxMem, used));
  }

  kwtest::FakeBoard board;
  QTemporaryDir dir;
  int saves = 0;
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
  ASSERT_EQ(commands(image).size(), 2) << "one command and the end";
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
      EXPECT_EQ(commands(sentImage(e)), commands(image)) << "Send puts the program shown on the wire";
      EXPECT_FALSE(closeAsks(e)) << "the program is as opened";
      services->fake.saveAnswers = {file};
      ASSERT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
      EXPECT_EQ(reopened(file), commands(image)) << "Save writes the program shown";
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
  ASSERT_EQ(commands(image).size(), 3);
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
          EXPECT_EQ(commands(sentImage(e)), commands(image)) << "Send puts the typed program on the wire";
          break;
        case First::Save:
          services->fake.saveAnswers = {file};
          e->SaveBB()->click();
          EXPECT_EQ(reopened(file), commands(image)) << "Save writes the typed program";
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
            EXPECT_EQ(commands(printed), commands(image)) << "the hex printed";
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
          EXPECT_EQ(reopened(file), commands(image)) << "the save the question offers writes the typed program";
          break;
      }
      if (e) {
        expectViewShows(e, view, image);
        if (row.first != First::Send) {
          EXPECT_EQ(commands(sentImage(e)), commands(image)) << "Send puts the typed program on the wire";
        }
        if (row.first != First::Save) {
          EXPECT_TRUE(closeAsks(e)) << "the typed program is not saved";
          services->fake.saveAnswers = {file};
          ASSERT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
          EXPECT_EQ(reopened(file), commands(image)) << "Save writes the typed program";
          EXPECT_FALSE(closeAsks(e)) << "saved";
        }
      }
      closeAll();
    }
  }
}
