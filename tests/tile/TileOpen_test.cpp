// Tile program files opened through the file dispatcher with the tile ports installed: the image
// becomes BASIC text and the hex and code views are filled from it.
#include "EditorFixture.h"

#include "editor/EditDocs.h"
#include "editor/EditHistWin.h"
#include "editor/FindWin.h"
#include "platform/MenuPort.h"
#include "support/VirtualClock.h"
#include "tile/TileCompile.h"
#include "tile/TileViews.h"
#include "tile/TovToOrv.h"
#include "tile/TovLanguage.h"
#include "tile/TovToTov.h"

#include <QComboBox>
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
