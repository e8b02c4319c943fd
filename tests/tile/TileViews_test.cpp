// A Tovrik editor's three views: switching them, keeping them in step after typing, and editing
// the code view by clicking through scripted pickers.
#include "TileViewsFixture.h"

#include "charset/BoardFonts.h"
#include "editor/EditDocs.h"
#include "editor/FindWin.h"
#include "panels/ChrBtnCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"
#include "support/ScreenshotRun.h"

#include <QTextBlock>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace tiletest;

namespace {

const QString kEnd = QStringLiteral("FF00000000000000");
const QString kLed = QStringLiteral("0100010000000000");
const QString kEndCmd = QStringLiteral("1100000000000000");
const QString kEmpty = QStringLiteral("0000000000000000");

class TileViewsTest : public termtest::TermTest {
protected:
  void SetUp() override {
    TermTest::SetUp();
    setUpTiles();
    editor = new EditWin(3);
    editor->show();
  }
  void TearDown() override {
    dispose(editor);
    tearDownTiles();
    TermTest::TearDown();
  }

  // The image the code view shows, written into the hex and code views as a load would.
  void load(const QString& hex) {
    editor->QHexEF()->setPlainText(hex);
    editor->QPrgEF()->setPlainText(TovModule::ConvHextoTov(hex, true, true));
  }
  // A click on line (0-based) of the code view, or below every line for -1.
  bool clickLine(int line) {
    QPlainTextEdit* view = editor->QPrgEF();
    // The line scrolled into sight first, as a user would.
    const QTextBlock block = line < 0 ? view->document()->lastBlock() : view->document()->findBlockByNumber(line);
    QTextCursor c(block);
    view->setTextCursor(c);
    view->ensureCursorVisible();
    const QPoint at = line < 0 ? QPoint(5, view->viewport()->height() - 2) : view->cursorRect(c).center();
    return editor->QPrgEF_MouseDown(at, false);
  }
  QString hexView() const { return editor->QHexEF()->toPlainText(); }

  QPointer<EditWin> editor;
  ScriptedPickers pickers;
};

struct Shown {
  bool prg, hex, wrap0, wrap1, toggles;
};

Shown shown(EditWin& e) {
  return {e.QPrgEF()->isVisibleTo(&e), e.QHexEF()->isVisibleTo(&e), e.ListEFw(0)->isVisibleTo(&e),
          e.ListEFw(1)->isVisibleTo(&e), e.WrapBB()->isEnabled() && e.BwBB()->isEnabled() && e.SyntaxBB()->isEnabled()};
}

}  // namespace

TEST_F(TileViewsTest, ChangeTovDataTypeShowsOneViewAndEnablesItsControls) {
  ComTovFunkCC* pad = editor->Navi()->CmdQtFnCC();
  const auto basicPad = [&] {
    return pad->CmdLb()->isEnabled() && pad->CmdPM()->isEnabled() && pad->BoxLb()->isEnabled() &&
           pad->TovBoxZeroPM()->isEnabled();
  };
  const auto codePad = [&] {
    return pad->QProgCB()->isEnabled() && pad->QStepCB()->isEnabled() && pad->TovLangPM()->isEnabled() &&
           pad->QSaveReadableCB()->isEnabled();
  };
  EXPECT_EQ(editor->mQEditType, 1);  // a Tovrik editor opens in the code view
  struct Case {
    int type;
    bool wrap;
    Shown expected;
    bool basic, code;
  } const cases[] = {
      {0, true, {false, false, true, false, true}, true, false},
      {0, false, {false, false, false, true, true}, true, false},
      {1, true, {true, false, false, false, false}, false, true},
      {2, false, {false, true, false, false, false}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    if (editor->WrapBB()->isChecked() != c.wrap) {
      editor->ChangeTovDataType(0);
      editor->WrapBB()->setChecked(c.wrap);
      editor->WrapBB_Action();
    }
    editor->ChangeTovDataType(c.type);
    const Shown s = shown(*editor);
    EXPECT_EQ(s.prg, c.expected.prg);
    EXPECT_EQ(s.hex, c.expected.hex);
    EXPECT_EQ(s.wrap0, c.expected.wrap0);
    EXPECT_EQ(s.wrap1, c.expected.wrap1);
    EXPECT_EQ(s.toggles, c.expected.toggles);
    EXPECT_EQ(basicPad(), c.basic);
    EXPECT_EQ(codePad(), c.code);
  }
  // Another type is kept, changes nothing shown and turns every pad control off.
  editor->ChangeTovDataType(1);
  editor->ChangeTovDataType(7);
  EXPECT_EQ(editor->mQEditType, 7);
  const Shown s = shown(*editor);
  EXPECT_TRUE(s.prg);
  EXPECT_FALSE(s.hex || s.wrap0 || s.wrap1 || s.toggles);
  EXPECT_FALSE(pad->CmdLb()->isEnabled() || pad->CmdPM()->isEnabled() || pad->BoxLb()->isEnabled() ||
               pad->TovBoxZeroPM()->isEnabled());
  EXPECT_FALSE(pad->QProgCB()->isEnabled() || pad->QStepCB()->isEnabled() || pad->TovLangPM()->isEnabled() ||
               pad->QSaveReadableCB()->isEnabled());
}

// A character button edits only the text the editor shows. In the code ("Journey") and hex views
// the BASIC text lies hidden: the buttons are off there and even a click that reaches one changes
// nothing. In the BASIC view the character goes into the area shown, wrapping or not.
TEST_F(TileViewsTest, CharacterButtonsEditOnlyTheShownView) {
  ChrBtnCC* page = editor->Navi()->ChrBtn20c();  // codes 32-63
  const int five = 0x35 - 32;
  const struct {
    const char* name;
    int view;
    bool wrap;
    const char* before;
    const char* after;
  } cases[] = {
      {"code view of a new program", 1, true, "", ""},
      {"code view of a program", 1, true, "1 LED1\n", "1 LED1\n"},
      {"code view, the plain area behind", 1, false, "1 LED1\n", "1 LED1\n"},
      {"hex view", 2, true, "1 LED1\n", "1 LED1\n"},
      {"BASIC view, wrapping", 0, true, "1 LED1\n", "551 LED1\n"},
      {"BASIC view, not wrapping", 0, false, "1 LED1\n", "551 LED1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor->ChangeTovDataType(0);
    if (editor->WrapBB()->isChecked() != c.wrap) {
      editor->WrapBB()->setChecked(c.wrap);
      editor->WrapBB_Action();
    }
    for (int i : {0, 1}) {
      editor->ListEFw(i)->setPlainText(QString::fromLatin1(c.before));
      editor->ListEFw(i)->moveCursor(QTextCursor::Start);
    }
    editor->ChangeTovDataType(c.view);
    const bool shown = c.view == 0;
    EXPECT_EQ(page->Chr80BB(five)->isEnabled(), shown) << "the buttons say whether a click does anything";
    page->Chr80BB(five)->click();
    page->Chr80BB(five)->click();
    if (!shown) page->Chr80BB_Action(five);  // a click that reaches the page all the same
    EXPECT_EQ(editor->ListEF->toPlainText(), QString::fromLatin1(c.after));
    EXPECT_EQ(editor->ListEFw(c.wrap ? 1 : 0)->toPlainText(), QString::fromLatin1(c.before))
        << "the area out of sight is left alone";
    editor->ChangeTovDataType(0);
    EXPECT_TRUE(page->Chr80BB(five)->isEnabled()) << "on again with the BASIC text in sight";
  }
}

TEST_F(TileViewsTest, TypingInTheBasicViewRebuildsTheHexAndCodeViews) {
  editor->ChangeTovDataType(0);
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n20 WAIT 30\n"));
  editor->CheckDataTimer_Action();
  EXPECT_EQ(hexView(), image(kLed + QStringLiteral("04001E0001000000")));
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(hexView(), true, true));
  EXPECT_EQ(editor->ConvBASICtoHEX(true), hexView());
  const QString bytes = editor->ConvBASICtoHEX(false);
  ASSERT_EQ(bytes.size(), 512);
  EXPECT_EQ(bytes.left(9), QString::fromLatin1("\x01\x00\x01\x00\x00\x00\x00\x00\x04", 9));
  // The other views compile nothing.
  editor->ChangeTovDataType(1);
  editor->ListEF->setPlainText(QStringLiteral("10 END\n"));
  editor->CheckDataTimer_Action();
  EXPECT_EQ(hexView(), image(kLed + QStringLiteral("04001E0001000000")));
}

TEST_F(TileViewsTest, ClickBelowAnEmptyViewAppendsTheCommand) {
  editor->QHexEF()->clear();
  editor->QPrgEF()->clear();
  pickers.commands = {kLed};
  EXPECT_FALSE(clickLine(-1));
  EXPECT_EQ(hexView(), image(kLed)) << "the image of the BASIC text";
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 LED1\n"));
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(hexView(), true, true));
  EXPECT_EQ(pickers.programs.value(0), QString());
  // Below the last command of a program: appended before its end.
  pickers.commands = {kEndCmd};
  clickLine(-1);
  EXPECT_EQ(hexView(), image(kLed + kEndCmd));
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 LED1\n2 END\n"));
}

TEST_F(TileViewsTest, EditOperationsOnACommandLine) {
  struct Case {
    const char* name;
    int op;
    int line;
    QString answer;
    QString before, after;
  } const cases[] = {
      {"modify", 0, 0, kEndCmd, image(kLed + kLed), kEndCmd + kLed + kEnd},
      {"insert", 1, 0, kEndCmd, image(kLed), kEndCmd + kLed + kEnd},
      {"delete", 2, 1, QString(), image(kLed + kEndCmd), kLed + kEnd},
      {"delete empty", 3, 0, QString(), image(kEmpty + kLed + kEmpty + kEmpty), kLed + kEnd},
      {"delete all", 4, 0, QString(), image(kLed + kEndCmd), QString()},
  };
  // Images without a BASIC text: the image is the program, and the text is written from it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->ListEF->clear();
    load(c.before);
    pickers.operations = {c.op};
    if (!c.answer.isEmpty()) pickers.commands = {c.answer};
    EXPECT_FALSE(clickLine(c.line));
    const QString expected = c.after + repeated(kEnd, (1024 - int(c.after.size())) / 16);
    EXPECT_EQ(hexView(), expected);
    EXPECT_EQ(editor->ListEF->toPlainText(), TovModule::ConvHextoOrv(expected));
  }
  EXPECT_EQ(hexView(), repeated(kEnd, 64));
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), QString());
  EXPECT_EQ(editor->ListEF->toPlainText(), QString());
}

// A click edit changes the line of the command it edits and no other: what the user typed on
// the other lines stays as typed, with the notes the board's reading of it gives, and the
// views show what the text now holds.
TEST_F(TileViewsTest, AnEditInTheCodeViewKeepsEveryOtherLine) {
  const QString kGotoThird = QStringLiteral("0500020000000000");  // GOTO the command at index 2
  const QString numbered = QStringLiteral("10 LED [9]\n20 WAIT 99999\n25 REM why\n30 PRINT [12]\n");
  const QString plain = QStringLiteral("LED [9]\nWAIT 99999\nPRINT [12]\n");
  const QString packed = QStringLiteral("1 LED [9]\n2 WAIT 99999\n3 PRINT [12]\n");
  struct Case {
    const char* name;
    QString text;
    int line;  // of the code view; -1 below the last
    std::deque<int> ops;
    QString command;
    QString after;
  } const cases[] = {
      {"modify", numbered, 1, {0}, kEndCmd, QStringLiteral("10 LED [9]\n20 END\n25 REM why\n30 PRINT [12]\n")},
      {"modify to a jump: it names the line", numbered, 0, {0}, kGotoThird,
       QStringLiteral("10 GOTO30\n20 WAIT 99999\n25 REM why\n30 PRINT [12]\n")},
      {"insert between numbers", numbered, 1, {1}, kEndCmd,
       QStringLiteral("10 LED [9]\n15 END\n20 WAIT 99999\n25 REM why\n30 PRINT [12]\n")},
      {"insert after a comment line", numbered, 2, {1}, kEndCmd,
       QStringLiteral("10 LED [9]\n20 WAIT 99999\n25 REM why\n27 END\n30 PRINT [12]\n")},
      {"insert where no number is free", packed, 1, {1}, kEndCmd,
       QStringLiteral("1 LED [9]\n2 END\n3 WAIT 99999\n4 PRINT [12]\n")},
      {"delete", numbered, 1, {2}, QString(), QStringLiteral("10 LED [9]\n25 REM why\n30 PRINT [12]\n")},
      {"append", numbered, -1, {}, kEndCmd, numbered + QStringLiteral("31 END\n")},
      {"modify without numbers", plain, 1, {0}, kEndCmd, QStringLiteral("LED [9]\nEND\nPRINT [12]\n")},
      {"insert without numbers", plain, 0, {1}, kEndCmd, QStringLiteral("END\nLED [9]\nWAIT 99999\nPRINT [12]\n")},
      {"append without numbers", plain, -1, {}, kEndCmd, plain + QStringLiteral("END\n")},
      {"delete all", numbered, 0, {4}, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->ChangeTovDataType(0);
    editor->ListEF->setPlainText(c.text);
    editor->CheckDataTimer_Action();
    editor->ChangeTovDataType(1);
    pickers.operations = c.ops;
    if (!c.command.isEmpty()) pickers.commands = {c.command};
    EXPECT_FALSE(clickLine(c.line));
    EXPECT_EQ(editor->ListEF->toPlainText(), c.after);
    // The views show the text's program, and the status line its notes: the warnings on the
    // lines kept stay.
    const TileCompile::Image compiled = TileCompile::compileText(c.after);
    EXPECT_EQ(hexView(), compiled.hex);
    EXPECT_EQ(editor->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(compiled.hex, true, true));
    EXPECT_EQ(editor->CheckMsgST()->text(), TileCompile::notesSummary(compiled.notes));
    if (c.after.contains(QStringLiteral("WAIT 99999"))) {
      EXPECT_FALSE(editor->CheckMsgST()->text().isEmpty()) << "the kept line's warning stays";
    }
  }
}

// Typed in the BASIC view and the code view picked before the after-edit step came round: the
// view picked shows the text, so the first click edits what the user sees.
TEST_F(TileViewsTest, AViewPickedBeforeTheAfterEditStepShowsTheText) {
  editor->ChangeTovDataType(0);
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n"));
  editor->CheckDataTimer_Action();
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n20 WAIT 99999\n"));
  ASSERT_TRUE(editor->CheckDataTimer()->isActive());
  editor->ChangeTovDataType(1);
  EXPECT_EQ(hexView(), TileCompile::compileText(editor->ListEF->toPlainText()).hex);
  pickers.operations = {0};
  pickers.commands = {kEndCmd};
  EXPECT_FALSE(clickLine(0));
  EXPECT_EQ(pickers.modifyCalls, 1);
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("10 END\n20 WAIT 99999\n"));
}

// A view left behind the text (its image older than the text): the click brings the views up to
// the text and edits nothing, so nothing the user did not see is changed; the next click edits.
TEST_F(TileViewsTest, AClickOnAViewBehindTheTextOnlyBringsItUp) {
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n20 WAIT 99999\n"));
  editor->ChangeTovDataType(1);
  load(TileCompile::compileText(QStringLiteral("10 LED 1\n")).hex);
  pickers.operations = {0};
  pickers.commands = {kEndCmd};
  EXPECT_FALSE(clickLine(0));
  EXPECT_EQ(pickers.modifyCalls + pickers.spelCalls, 0);
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("10 LED 1\n20 WAIT 99999\n"));
  EXPECT_EQ(hexView(), TileCompile::compileText(editor->ListEF->toPlainText()).hex);
  // The next click edits.
  EXPECT_FALSE(clickLine(0));
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("10 END\n20 WAIT 99999\n"));
}

// A new line needs a number: past the board's last one the click beeps and changes nothing.
TEST_F(TileViewsTest, NoNumberLeftForANewLineChangesNothing) {
  const QString text = QStringLiteral("32766 LED 1\n32767 END\n");
  struct Case {
    const char* name;
    int line;
    std::deque<int> ops;
  } const cases[] = {{"append", -1, {}}, {"insert", 1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->ChangeTovDataType(0);
    editor->ListEF->setPlainText(text);
    editor->CheckDataTimer_Action();
    editor->ChangeTovDataType(1);
    const QString hex = hexView();
    const int beeps = services.beeps();
    pickers.operations = c.ops;
    pickers.commands = {kLed};
    EXPECT_FALSE(clickLine(c.line));
    EXPECT_EQ(services.beeps(), beeps + 1);
    EXPECT_EQ(editor->ListEF->toPlainText(), text);
    EXPECT_EQ(hexView(), hex);
  }
}

TEST_F(TileViewsTest, CancelsAndShortAnswersChangeNothing) {
  const QString before = image(kLed + kEndCmd);
  struct Case {
    const char* name;
    int line;
    std::deque<int> ops;
    std::deque<QString> commands;
  } const cases[] = {
      {"append cancelled", -1, {}, {QString()}},
      {"append short", -1, {}, {QStringLiteral("010001000000000")}},
      {"operation cancelled", 0, {-1}, {}},
      {"modify cancelled", 0, {0}, {QString()}},
      {"insert long", 1, {1}, {kLed + QStringLiteral("0")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(before);
    editor->ListEF->setPlainText(QStringLiteral("1 LED 1 ' kept\n2 END\n"));
    pickers.operations = c.ops;
    pickers.commands = c.commands;
    EXPECT_FALSE(clickLine(c.line));
    EXPECT_EQ(hexView(), before);
    EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 LED 1 ' kept\n2 END\n"));
  }
  // A cancelled operation clears the highlight; a cancelled command keeps it.
  load(before);
  pickers.operations = {-1};
  clickLine(1);
  EXPECT_FALSE(editor->QPrgEF()->textCursor().hasSelection());
  pickers.operations = {0};
  clickLine(1);
  EXPECT_TRUE(editor->QPrgEF()->textCursor().hasSelection());
  // A contextual click opens nothing.
  const int calls = pickers.modifyCalls + pickers.spelCalls;
  EXPECT_TRUE(editor->QPrgEF_MouseDown(QPoint(5, 5), true));
  QTest::mouseClick(editor->QPrgEF()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseClick(editor->QPrgEF()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
  EXPECT_EQ(pickers.modifyCalls + pickers.spelCalls, calls);
  EXPECT_EQ(hexView(), before);
}

// A click on a line wider than the view highlights it without scrolling sideways: the line
// numbers and phrases stay in sight while the picker is open and after a cancel.
TEST_F(TileViewsTest, AClickedLongLineKeepsTheViewsHorizontalPosition) {
  // IF ... GOTO lines are the widest phrases.
  editor->ChangeTovDataType(1);
  load(image(repeated(QStringLiteral("1000010003003412"), 3)));
  QPlainTextEdit* view = editor->QPrgEF();
  view->resize(160, view->height());
  QScrollBar* bar = view->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the lines must be wider than the view";
  for (const int answer : {-1, 0}) {
    SCOPED_TRACE(answer);
    bar->setValue(0);
    int whileOpen = -1;
    pickers.whileModifyOpen = [&] { whileOpen = bar->value(); };
    pickers.operations = {answer};  // a cancel, or MODIFY with its command cancelled
    EXPECT_FALSE(clickLine(1));
    EXPECT_EQ(whileOpen, 0);
    EXPECT_EQ(bar->value(), 0);
  }
}

TEST_F(TileViewsTest, APressInTheCodeViewReachesTheEdit) {
  load(image(kLed));
  pickers.commands = {kEndCmd};
  QTest::mouseClick(editor->QPrgEF()->viewport(), Qt::LeftButton, {}, QPoint(5, editor->QPrgEF()->viewport()->height() - 2));
  EXPECT_EQ(pickers.spelCalls, 1);
  EXPECT_EQ(hexView().left(32), kLed + kEndCmd);
}

TEST_F(TileViewsTest, CopyPutsTheViewWithAsciiDigitsOnTheClipboard) {
  load(image(kLed + QStringLiteral("0500090000000000")));
  QApplication::clipboard()->setText(QStringLiteral("before"));
  const QString view = editor->QPrgEF()->toPlainText();
  pickers.operations = {5};
  EXPECT_TRUE(clickLine(0));
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral(" 1 Turn on LED"))) << copied.toStdString();
  EXPECT_TRUE(copied.contains(QStringLiteral("Go To 10"))) << copied.toStdString();
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), view);
  EXPECT_EQ(hexView(), image(kLed + QStringLiteral("0500090000000000")));
}

TEST_F(TileViewsTest, ASixtyFourthCommandIsRefused) {
  load(image(repeated(kLed, 63)));
  pickers.commands = {kEndCmd};
  pickers.operations = {1};
  const int beeps = services.beeps();
  EXPECT_FALSE(clickLine(-1));
  EXPECT_FALSE(clickLine(0));  // INSERT
  EXPECT_EQ(services.beeps(), beeps + 2);
  EXPECT_EQ(hexView(), image(repeated(kLed, 63)));
  // Changing one of them is fine.
  pickers.operations = {0};
  pickers.commands = {kEndCmd};
  clickLine(62);
  EXPECT_EQ(hexView(), repeated(kLed, 62) + kEndCmd + kEnd);
}

// What the commands do not hold as written shows in the status line as the program changes,
// typed or clicked, long before Send; a program without notes takes the summary away, and
// leaves another status (a check's) alone.
TEST_F(TileViewsTest, NotesShowInTheStatusLineBeforeSend) {
  const auto status = [&] { return editor->CheckMsgST()->text(); };
  editor->ChangeTovDataType(0);
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n20 GOTO 30\n"));
  editor->CheckDataTimer_Action();
  EXPECT_TRUE(status().startsWith(QStringLiteral("Line 20: "))) << status().toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("line 30"))) << status().toStdString();
  editor->ListEF->setPlainText(QStringLiteral("10 WAIT 30:LED 1\n20 FOO\n30 LED 7\n"));
  editor->CheckDataTimer_Action();
  EXPECT_TRUE(status().startsWith(QStringLiteral("Line 10: "))) << status().toStdString();
  EXPECT_TRUE(status().endsWith(QStringLiteral("(and 2 more)"))) << status().toStdString();
  editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n20 GOTO 10\n"));
  editor->CheckDataTimer_Action();
  EXPECT_EQ(status(), QString());
  editor->setStatus(QStringLiteral("OK"), 0x008000);
  editor->ListEF->setPlainText(QStringLiteral("10 LED 0\n20 GOTO 10\n"));
  editor->CheckDataTimer_Action();
  EXPECT_EQ(status(), QStringLiteral("OK"));
  // A jump clicked in past the program's end is noted as soon as the views are rebuilt.
  editor->ListEF->setPlainText(QStringLiteral("1 LED1\n"));
  editor->CheckDataTimer_Action();
  editor->ChangeTovDataType(1);
  pickers.commands = {QStringLiteral("0500040000000000")};
  clickLine(-1);
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("1 LED1\n2 GOTO5\n"));
  EXPECT_TRUE(status().startsWith(QStringLiteral("Line 2: "))) << status().toStdString();
}

// The status line with the notes of a program, on a virtual display, bare and under a window
// manager: the line shows whole or cut with an ellipsis, over nothing else.
TEST_F(TileViewsTest, NotesOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip =
      kwtest::runScreenshotChild(QStringLiteral("TileViewsTest.NotesPicture"), {QStringLiteral("tile-notes.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(TileViewsTest, NotesPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  editor->ChangeTovDataType(0);
  editor->ListEF->setPlainText(QStringLiteral("10 WAIT 30:LED 1\n20 B=RND(10)\n30 GOTO 99\n"));
  editor->CheckDataTimer_Action();
  // The status line cuts a long message with an ellipsis and shows it whole on hover.
  kwtest::LayoutAllowance allow;
  allow.captions = {QStringLiteral("CheckMsgST")};
  kwtest::lookAt(editor, QStringLiteral("tile-notes.png"), allow);
  EXPECT_EQ(editor->CheckMsgST()->toolTip(), editor->CheckMsgST()->text());
}

// Pictures of the editor after this round's edits: the code view brought up to an Undo, the
// find window beside it with its buttons off, the hex view, and a program editor typed into after
// two clicks on Wrap.
TEST_F(TileViewsTest, EditsOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(
      QStringLiteral("TileViewsTest.EditsPicture"),
      {QStringLiteral("tile-undo-code.png"), QStringLiteral("tile-find-off.png"), QStringLiteral("tile-undo-hex.png"),
       QStringLiteral("editor-wrap-twice.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(TileViewsTest, EditsPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  editor->ChangeTovDataType(0);
  for (const char* version : {"10 LED 1\n", "10 LED 1\n20 WAIT 30\n30 LED 0\n"}) {
    editor->ListEF->setPlainText(QString::fromLatin1(version));
    editor->CheckDataTimer_Action();
  }
  ComTovFunkCC* pad = editor->Navi()->CmdQtFnCC();
  pad->QDispBB(1)->click();
  ASSERT_EQ(editor->mQEditType, 1);
  editor->_EditUndo_Action();
  editor->CheckDataTimer_Action();
  EXPECT_EQ(editor->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(editor->ConvBASICtoHEX(true), true, true));
  kwtest::LayoutAllowance allow;
  allow.captions = {QStringLiteral("CheckMsgST")};
  kwtest::lookAt(editor, QStringLiteral("tile-undo-code.png"), allow);
  auto* find = new FindWin();
  find->SetEditWin(3, editor);
  find->txtToFind()->setText(QStringLiteral("LED"));
  find->ReplaceTimer_Action();
  EXPECT_FALSE(find->btnNext()->isEnabled());
  EXPECT_FALSE(find->btnReplaceAll()->isEnabled());
  find->show();
  kwtest::lookAt(find, QStringLiteral("tile-find-off.png"));
  find->close();
  pad->QDispBB(2)->click();
  ASSERT_EQ(editor->mQEditType, 2);
  kwtest::lookAt(editor, QStringLiteral("tile-undo-hex.png"), allow);

  QPointer<EditWin> program = new EditWin(1);
  program->show();
  program->activateWindow();
  QTest::qWaitForWindowActive(program);
  program->ListEF->setPlainText(QStringLiteral("10 PRINT \"A LONG LINE THAT THE WRAPPING AREA BREAKS AT ITS EDGE, "
                                               "AND THE OTHER AREA SCROLLS SIDEWAYS FOR\"\n20 GOTO 10\n"));
  QTextCursor at = program->ListEF->textCursor();
  at.setPosition(9);
  program->ListEF->setTextCursor(at);
  program->ListEF->setFocus();
  QTest::mouseClick(program->WrapBB(), Qt::LeftButton);
  QTest::mouseClick(program->WrapBB(), Qt::LeftButton);
  for (char c : QByteArray("TYPED "))
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, c);
  EXPECT_TRUE(program->ListEF->toPlainText().startsWith(QStringLiteral("10 PRINT TYPED \"A LONG")));
  kwtest::lookAt(program, QStringLiteral("editor-wrap-twice.png"), allow);
  dispose(program);
}
