// The editor's tools as a user meets them in the window: number bases, RENUM and DENUM, the
// lists with Find Next and replacement, undo and the history window, menu states and the
// micro:bit copy.
#include "EditorFixture.h"

#include "charset/BoardFonts.h"
#include "controls/imSplitter.h"
#include "editor/EditHistWin.h"
#include "editor/EditLogic.h"
#include "editor/FindWin.h"
#include "platform/MicroBitPort.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

using namespace editortest;

namespace {

// Each test builds a real editor window through the base fixture, loads a short program, drives
// buttons, menus or timers, and compares the text, caret and list state that result. The helpers
// read the area currently in use, so they keep working after the wrap button has switched areas.
// The variable and token lists are filled by an analysis pass, so a test runs that pass before it
// chooses a row. Choosing a row moves the selection in the text, and the replace and find buttons
// go on from there.
class EditToolsTest : public EditorTest {
protected:
  // The port a test installs is a local object of that test and is gone by the time this runs.
  // Clearing the global pointer first keeps the base teardown from reaching a dead object, also
  // when an ASSERT has left the test early.
  void TearDown() override {
    kw::setMicroBitPort(nullptr);
    EditorTest::TearDown();
  }
  static QString text(EditWin* w) { return w->ListEF->toPlainText(); }
  static void selectAll(EditWin* w) {
    QTextCursor c = w->ListEF->textCursor();
    c.select(QTextCursor::Document);
    // textCursor() returns a copy, so the selection takes effect in the area once the cursor is
    // set back. The same holds in caret().
    w->ListEF->setTextCursor(c);
  }
  static void caret(EditWin* w, int at) {
    QTextCursor c = w->ListEF->textCursor();
    // Without KeepAnchor the anchor moves along with the position, so this also drops any
    // selection.
    c.setPosition(at);
    w->ListEF->setTextCursor(c);
  }
  static QString selection(EditWin* w) { return w->ListEF->textCursor().selectedText(); }
  static int selStart(EditWin* w) { return w->ListEF->textCursor().selectionStart(); }
  // Chooses the variable-list row with that text.
  static void choose(EditWin* w, const QString& name) {
    const QList<QTreeWidgetItem*> rows = w->vlb()->findItems(name, Qt::MatchExactly);
    // A failed ASSERT in here returns from the helper alone, and the calling test goes on with its
    // old selection. Exactly one row must match, so a duplicate name in the list fails too.
    ASSERT_EQ(rows.size(), 1) << name.toStdString();
    w->vlb()->setCurrentItem(rows.first());
  }
  // Fires the timer by hand, so a test gets current lists at a known point instead of waiting for
  // the pause after an edit.
  static void analyse(EditWin* w) { fire(w->SyntaxAnalizeTimer()); }
};

// ---- Number bases ----------------------------------------------------------------------------

TEST_F(EditToolsTest, ConversionsOfTheSelection) {
  // The kind is an index into the items array below, so the two must keep the same order. Kind 4
  // turns 10 into #A and 255 into #FF but leaves 9 and 4096 as they are, while a lone # is no
  // number and stays. In the last row 10 becomes #A and 16 becomes #10, but the 1 of A1 belongs to
  // a name and is not converted.
  const struct {
    const char* text;
    int kind;
    const char* result;
  } cases[] = {
      {"255", 0, "`11111111"}, {"255", 1, "255"},   {"255", 2, "#FF"},    {"255", 3, "255"},
      {"255", 4, "#FF"},       {"#FF", 1, "255"},   {"`11111111", 1, "255"}, {"#", 1, "#"},
      {"4096", 3, "4096"},     {"4096", 4, "4096"}, {"10", 3, "10"},      {"10", 4, "#A"},
      {"9", 3, "9"},           {"9", 4, "9"},       {"10 A1=16", 2, "#A A1=#10"},
  };
  EditWin* w = newEditor(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.kind));
    // Loading the next text replaces the result of the previous case, so one window serves the
    // whole table; the selection has to be made anew each time.
    w->setListingText(QString::fromLatin1(c.text));
    selectAll(w);
    const char* items[] = {"EdittoBIN", "EdittoDEC", "EdittoHEX", "EdittoMIXD", "EdittoMIXH"};
    ASSERT_TRUE(kw::menu::dispatch(QString::fromLatin1(items[c.kind]), w->ListEF));
    EXPECT_EQ(text(w), QString::fromLatin1(c.result));
  }
}

TEST_F(EditToolsTest, AConversionKeepsKanaAndRecoloursOnlyTheCaretsLines) {
  EditWin* w = newEditor(1);
  const QString kana = QString(QChar(0x1B1));  // a kana in display form
  w->setListingText(QStringLiteral("10 PRINT \"") + kana + QStringLiteral("\":A=255\n20 PRINT 1"));
  w->SyntaxBB()->click();
  // With the colours wiped, any colour found afterwards must come from the conversion itself.
  clearColours(w->ListEF);
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(0);
  c.setPosition(18, QTextCursor::KeepAnchor);  // line 1 without its line end
  w->ListEF->setTextCursor(c);
  ASSERT_TRUE(w->_EdittoHEX_Action());
  EXPECT_EQ(text(w), QStringLiteral("#A PRINT \"") + kana + QStringLiteral("\":A=#FF\n20 PRINT 1"));
  EXPECT_TRUE(anyColour(w->ListEF, 0, 18));
  EXPECT_FALSE(anyColour(w->ListEF, 19, 29)) << "line 2 waits for the next pass";
}

TEST_F(EditToolsTest, WithoutASelectionTheConversionsAreOffAndChangeNothing) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=255"));
  caret(w, 5);
  w->ListEF->setFocus();
  kw::menu::updateEnabled(w->ListEF);
  for (QAction* a : {w->EdittoBIN(), w->EdittoDEC(), w->EdittoHEX(), w->EdittoMIXD(), w->EdittoMIXH()})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  // The action still reports itself as handled when there is nothing selected; the unchanged text
  // shows that it did no work.
  EXPECT_TRUE(w->_EdittoHEX_Action());
  EXPECT_EQ(text(w), QStringLiteral("10 A=255"));
  selectAll(w);
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_TRUE(w->EdittoHEX()->isEnabled());
}

// ---- Renumbering -----------------------------------------------------------------------------

TEST_F(EditToolsTest, RenumWithTheDefaultFields) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->setChecked(true);
  w->setListingText(QStringLiteral("5 GOTO 100\n7 A\n100 B"));
  // Read after the text is loaded, so a pass caused by loading does not count and the difference
  // is the one pass of the renumbering.
  const qint64 passes = w->fullPasses();
  w->RenumBB()->click();
  // The three lines become 10, 20 and 30 in order, and the jump to 100 follows its line to 30. The
  // result ends with a line end that the input did not have.
  EXPECT_EQ(text(w), QStringLiteral("10 GOTO 30\n20 A\n30 B\n"));
  EXPECT_EQ(w->fullPasses(), passes + 1);
}

TEST_F(EditToolsTest, RenumFieldsAndRefusals) {
  const struct {
    const char* name;
    const char *step, *start, *after;
    const char* program;
    const char* result;  // nullptr: unchanged
    int beeps;
    const char* message;  // how the one message box begins; nullptr: none
  } cases[] = {
      {"empty step", "", "10", "1", "10 A\n20 B\n", nullptr, 1, nullptr},
      {"start below after", "10", "10", "20", "10 A\n20 B\n", nullptr, 1, nullptr},
      {"after 0 numbers a line", "10", "10", "0", "10 A\nB\n", "10 A\n20 B\n", 0, nullptr},
      {"after 5 with an unnumbered line", "10", "10", "5", "10 A\nB\n", nullptr, 1, "When all line numbers are not attached"},
      {"after 50", "10", "100", "50", "10 A\n20 B\n60 C\n70 D\n", "10 A\n20 B\n100 C\n110 D\n", 0, nullptr},
      {"fields read as whole numbers", "10.9", "+10", "1abc", "5 A\n", "10 A\n", 0, nullptr},
      {"a computed target", "10", "10", "1", "10 GOSUB 100+A\n100 RETURN\n", nullptr, 1, "The jump in line 10"},
      {"past 32767", "10", "32760", "1", "10 A\n20 B\n", nullptr, 1, "Renumbering would give line 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = newEditor(1);
    w->RenumStepEF()->setText(QString::fromLatin1(c.step));
    w->RenumStartEF()->setText(QString::fromLatin1(c.start));
    w->RenumAfterEF()->setText(QString::fromLatin1(c.after));
    w->setListingText(QString::fromLatin1(c.program));
    // Drops beeps and messages gathered so far, so the counts below belong to the renumbering
    // alone.
    services->fake.clear();
    w->RenumBB_Action();
    // A refusal must leave the text exactly as loaded, so a null result is compared with the
    // program itself.
    EXPECT_EQ(text(w), QString::fromLatin1(c.result ? c.result : c.program));
    EXPECT_EQ(services->fake.beeps(), c.beeps);
    EXPECT_EQ(services->fake.messages().size(), c.message ? 1 : 0);
    if (c.message && !services->fake.messages().isEmpty()) {
      EXPECT_TRUE(services->fake.messages().first().startsWith(QLatin1String(c.message)));
    }
  }
}

TEST_F(EditToolsTest, LabelModeAndDenum) {
  // Set before the window is built, because the window takes its starting label mode from the
  // preference.
  AppModule::gPref->mUseNumOrLabel = 1;
  EditWin* w = newEditor(1);
  EXPECT_EQ(w->UseLabelPM()->currentText(), QStringLiteral("@"));
  EXPECT_FALSE(w->RenumDelLabelCB()->isEnabled());
  w->UseLabelPM()->setCurrentIndex(0);
  EXPECT_TRUE(w->RenumDelLabelCB()->isEnabled());
  w->setListingText(QStringLiteral("10 PRINT 1\n20 GOTO 10"));
  w->DelnumBB()->click();
  EXPECT_EQ(text(w), QStringLiteral("@LV0010\nPRINT 1\nGOTO @LV0010\n"));
  EditWin* empty = newEditor(1);
  empty->DelnumBB()->click();
  // An empty program stays empty; not even a line end is added.
  EXPECT_EQ(text(empty), QString());
}

// ---- Lists -----------------------------------------------------------------------------------

TEST_F(EditToolsTest, TheAnalysisTimerFiresOnceAfterTheWindowIsBuilt) {
  EditWin* w = newEditor(1);
  EXPECT_TRUE(w->SyntaxAnalizeTimer()->isActive());
  EXPECT_TRUE(w->SyntaxAnalizeTimer()->isSingleShot());
  EXPECT_TRUE(kwtest::waitUntil([w] { return w->analyses() == 1; }, 3000));
  // Runs the event loop well past the first firing, so a timer that started itself again would
  // raise the count.
  kwtest::spin(1200);
  EXPECT_EQ(w->analyses(), 1);
  w->setListingText(QStringLiteral("10 A=1"));
  // While this flag is set the pass must leave the variable list alone, or it would overwrite the
  // values the debugger shows there.
  w->mDebugRunning = true;
  analyse(w);
  EXPECT_EQ(w->vlb()->topLevelItemCount(), 0) << "the debugger owns the list";
  w->mDebugRunning = false;
  analyse(w);
  // The pass keeps the text it has analysed, which lets later steps tell whether the lists still
  // fit the program.
  EXPECT_EQ(w->mLastSyntaxAnalize, QStringLiteral("10 A=1"));
  EXPECT_EQ(w->vlb()->topLevelItemCount(), 1);
  EXPECT_GT(w->clb()->topLevelItemCount(), 0);
  EditWin* fen = newEditor(2);
  fen->setListingText(QStringLiteral("ls\n"));
  analyse(fen);
  EXPECT_GT(fen->clb()->topLevelItemCount(), 0);
  // For this kind of machine the pass fills the token list but finds no variables to list.
  EXPECT_EQ(fen->vlb()->topLevelItemCount(), 0);
}

TEST_F(EditToolsTest, ChoosingAVariableAndFindNext) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1:B=A+[A]"));
  analyse(w);
  caret(w, 0);
  choose(w, QStringLiteral("A"));
  // The uses of A stand at 3, 9 and 12, the last one inside the brackets. The search starts from
  // the caret at 0, so the first hit is 3.
  EXPECT_EQ(selStart(w), 3);
  EXPECT_TRUE(w->ReplaceCharPB()->isEnabled());
  EXPECT_TRUE(w->FindVarPB()->isEnabled());
  // Find Next moves on from the selection to 9 and 12 and then wraps round to 3.
  for (int expected : {9, 12, 3}) {
    w->FindVarPB()->click();
    EXPECT_EQ(selStart(w), expected);
    EXPECT_EQ(selection(w), QStringLiteral("A"));
  }
  choose(w, QStringLiteral("[A]"));
  EXPECT_EQ(selection(w), QStringLiteral("[A]"));
  // A bracketed row can be searched for but not replaced, so the find button stays on while the
  // replace controls go off.
  EXPECT_FALSE(w->ReplaceCharPB()->isEnabled());
  EXPECT_FALSE(w->ReplaceTypePM()->isEnabled());
  EXPECT_TRUE(w->FindVarPB()->isEnabled());
}

TEST_F(EditToolsTest, ATokenRowSelectsItsTokenInBothAreasAndAnEndOfLineRowNothing) {
  EditWin* w = newEditor(1);
  QString program;
  for (int line = 1; line <= 40; ++line) program += QStringLiteral("%1 A=%1\n").arg(line * 10);
  w->setListingText(program);
  w->WrapBB()->click();
  w->WrapBB()->click();  // both areas hold the program
  w->show();
  analyse(w);
  int row = -1;
  for (int i = 0; i < w->clb()->topLevelItemCount() && row < 0; ++i)
    if (w->clb()->topLevelItem(i)->text(2) == QStringLiteral("200")) row = i;
  ASSERT_GE(row, 0);
  w->clb()->setCurrentItem(w->clb()->topLevelItem(row));
  // The trailing space matches the line number and not the value, which is followed by a line end.
  const int start = program.indexOf(QStringLiteral("200 "));
  for (int m = 0; m < 2; ++m) {
    EXPECT_EQ(w->ListEFw(m)->textCursor().selectionStart(), start);
    EXPECT_EQ(w->ListEFw(m)->textCursor().selectedText(), QStringLiteral("200"));
  }
  EXPECT_EQ(w->ListEF->verticalScrollBar()->value(), 19 - 3) << "its line fourth from the top";
  // Puts the caret at a known place without a selection, so any move caused by the end-of-line row
  // would show.
  caret(w, 0);
  for (int i = 0; i < w->clb()->topLevelItemCount(); ++i)
    if (w->clb()->topLevelItem(i)->text(0) == QStringLiteral("EOL")) {
      w->clb()->setCurrentItem(w->clb()->topLevelItem(i));
      break;
    }
  EXPECT_EQ(selStart(w), 0);
  EXPECT_FALSE(w->ListEF->textCursor().hasSelection());
}

// Every road to a place in a long program shows it fourth from the top in the wrapping area,
// where the scroll bar counts the rows of wrapped lines, not lines: the find window, a variable
// chosen in the list and a token row. The lines wrap to several rows each, and the user has read
// the program through once (so the rows above are laid out).
TEST_F(EditToolsTest, EveryRoadToAPlaceShowsItFourthFromTheTopInWrappedLines) {
  QString program;
  for (int k = 1; k <= 100; ++k)
    program += QStringLiteral("%1 %2=1:PRINT \"LINE %3 %4\"\n")
                   .arg(k * 10)
                   .arg(k == 60 ? QStringLiteral("Q") : QStringLiteral("A"))
                   .arg(k)
                   .arg(QString(50, u'X'));
  ASSERT_LE(program.size(), EditLogic::kAnalysedChars) << "the lists cover it all";
  const int target = program.indexOf(QStringLiteral("600 Q"));
  // Each road gets the position its selection must start at, because they land on different parts
  // of the same line: the token row on the number, the variable four characters later, after "600
  // ", and the find window inside the string.
  struct Road {
    const char* name;
    std::function<void(EditWin*)> go;
    int at;  // where the selection starts
  } roads[] = {
      {"find window",
       [](EditWin* w) {
         FindWin find;
         find.SetEditWin(1, w);
         find.txtToFind()->setText(QStringLiteral("LINE 60 "));
         find.btnNext()->click();
       },
       int(program.indexOf(QStringLiteral("LINE 60 ")))},
      {"variable list", [](EditWin* w) { choose(w, QStringLiteral("Q")); }, target + 4},
      {"token list",
       [](EditWin* w) {
         for (int i = 0; i < w->clb()->topLevelItemCount(); ++i)
           if (w->clb()->topLevelItem(i)->text(2) == QStringLiteral("600")) {
             w->clb()->setCurrentItem(w->clb()->topLevelItem(i));
             return;
           }
         ADD_FAILURE() << "no token row of 600";
       },
       target},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    EditWin* w = newEditor(1);
    w->setListingText(program);
    w->show();
    analyse(w);
    caret(w, 0);
    QScrollBar* bar = w->ListEF->verticalScrollBar();
    // QPlainTextEdit lays out its lines as they come into view, so each page is scrolled to and
    // painted at once. The step is at least 1, or a page step of 0 would keep the loop from
    // ending.
    for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
      bar->setValue(v);
      w->ListEF->viewport()->repaint();
    }
    bar->setValue(0);
    w->ListEF->viewport()->repaint();
    road.go(w);
    ASSERT_EQ(selStart(w), road.at);
    w->ListEF->viewport()->repaint();
    // The selection's row, counted in rows of the area from its top.
    const QTextBlock block = w->ListEF->document()->findBlock(road.at);
    // The height of one wrapped row, not of the whole block, which spans several rows here.
    const qreal row = block.layout()->lineAt(0).height();
    QTextCursor at(w->ListEF->document());
    at.setPosition(road.at);
    const QRect shown = w->ListEF->cursorRect(at);
    EXPECT_TRUE(w->ListEF->viewport()->rect().contains(shown)) << "shown at y " << shown.y();
    // With rows 16 pixels high, a top edge at 48 gives 3.0. Half a row of tolerance leaves room
    // for the margin above the text but not for a position one row off.
    EXPECT_NEAR(shown.top() / row, 3.0, 0.5) << "three rows above it";
    closeAll();
  }
}

// The rows of the token and variable lists are taller than the board font's glyphs: every glyph
// shows whole, with blank pixels between it and the rows above and below ("00001" must not read
// "0000i").
TEST_F(EditToolsTest, ListRowsShowTheBoardFontsGlyphsWhole) {
  CharModule::registerBoardFonts();
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    EditWin* w = newEditor(kind);
    if (kind == 3) w->ChangeTovDataType(0);
    w->setListingText(QStringLiteral("10 A=1:B=A+[A]\n20 GOTO 10"));
    w->show();
    // The lists get the lowest 150 pixels. The moved handler is called by hand after the splitter
    // is placed, so that the areas around it are laid out to the new position.
    w->imSplitter1()->move(0, w->content()->height() - 150);
    w->imSplitter1_SplitterMoved(0, 0);
    analyse(w);
    // Handles pending layout events first, so that the picture is taken from the final row
    // positions.
    QCoreApplication::processEvents();
    for (QTreeWidget* list : {w->clb(), w->vlb()}) {
      SCOPED_TRACE(list->objectName().toStdString());
      ASSERT_GT(list->topLevelItemCount(), 1);
      // The highlight of a chosen row could be darker than the paper and would then count as ink
      // at the row's edges.
      list->clearSelection();
      list->setCurrentItem(nullptr);
      const QImage shot = list->viewport()->grab().toImage();
      const QRgb paper = list->viewport()->palette().color(QPalette::Base).rgb();
      for (int row = 0; row < 2; ++row) {
        // Clipped to the picture, because a row may reach past the viewport and reading a pixel
        // outside the image is invalid.
        const QRect r = list->visualItemRect(list->topLevelItem(row)).intersected(shot.rect());
        // A pixel counts as ink when its grey value is more than 60 below the paper's: on white,
        // 255, that means below 195. Fainter smoothing at the edge of a glyph is ignored.
        auto inked = [&](int y) {
          for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(shot.pixel(x, y)) < qGray(paper) - 60) return true;
          return false;
        };
        // The row must show some text at all; a blank row would pass both edge checks below.
        bool any = false;
        for (int y = r.top(); y <= r.bottom(); ++y) any = any || inked(y);
        EXPECT_TRUE(any) << "row " << row << " shows its text";
        EXPECT_FALSE(inked(r.top())) << "row " << row << ": a glyph reaches its top edge";
        EXPECT_FALSE(inked(r.bottom())) << "row " << row << ": a glyph reaches its bottom edge";
      }
    }
    closeAll();
  }
}

// A program far longer than any board holds (the loader takes 16 MB) is analysed only as far as
// its first lines up to the analysis limit, so a pause in typing never freezes the window: the
// lists and the variable search cover that part.
TEST_F(EditToolsTest, TheAnalysisOfAVeryLongProgramCoversItsFirstLines) {
  QString program;
  for (int k = 1; program.size() < 4 * EditLogic::kAnalysedChars; ++k) program += QStringLiteral("%1 A=A+1:B=%1\n").arg(k);
  // Z occurs in this last line alone, far past the limit, so its absence from the list shows where
  // the analysis stopped.
  program += QStringLiteral("99999 Z=1\n");
  EditWin* w = newEditor(1);
  w->setListingText(program);
  analyse(w);
  const qsizetype covered = EditLogic::analysedLength(program);
  // Makes sure that the program really is cut; otherwise the checks below would prove nothing.
  ASSERT_LT(covered, program.size());
  const QTreeWidgetItem* last = w->clb()->topLevelItem(w->clb()->topLevelItemCount() - 1);
  EXPECT_LE(last->text(1).toLongLong(), covered) << "no row past the analysed lines";
  // The last token ends exactly where the covered part ends, so nothing is lost between the last
  // row and the limit.
  EXPECT_EQ(w->tokens().back().start + w->tokens().back().text.size(), covered);
  EXPECT_TRUE(w->vlb()->findItems(QStringLiteral("Z"), Qt::MatchExactly).isEmpty()) << "Z stands past them";
  choose(w, QStringLiteral("B"));
  EXPECT_EQ(selection(w), QStringLiteral("B"));
  // Shorter than the limit: the whole program.
  w->setListingText(program.left(1000) + QStringLiteral("99999 Z=1\n"));
  analyse(w);
  EXPECT_EQ(w->vlb()->findItems(QStringLiteral("Z"), Qt::MatchExactly).size(), 1);
}

TEST_F(EditToolsTest, TypingClearsTheChoiceAndTheTimerChoosesItAgainAfterAnArrowKey) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1:B=A"));
  analyse(w);
  caret(w, 0);
  choose(w, QStringLiteral("A"));
  ASSERT_EQ(selStart(w), 3);
  // The name already selected: choosing it again runs no search.
  w->vlb()->clearSelection();
  choose(w, QStringLiteral("A"));
  EXPECT_EQ(selStart(w), 3);
  w->ListEF->setFocus();
  caret(w, 10);
  typeText(w->ListEF, QStringLiteral("1"));
  // The edit may have moved every listed position, so the choice is dropped and the controls that
  // depend on it go off until a row is chosen again.
  EXPECT_TRUE(w->vlb()->selectedItems().isEmpty());
  for (QWidget* c : std::initializer_list<QWidget*>{w->FindVarPB(), w->ReplaceCharPB(), w->ReplaceCharPM(), w->ReplaceTypePM()})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  analyse(w);
  choose(w, QStringLiteral("A"));
  caret(w, 4);
  // The key takes the caret from 4 to 5, past the use at 3. The next pass then chooses A again by
  // itself and searches on from the caret to the use at 9.
  QTest::keyClick(w->ListEF, Qt::Key_Right);
  analyse(w);
  ASSERT_EQ(w->vlb()->selectedItems().size(), 1) << "chosen again";
  EXPECT_EQ(selStart(w), 9) << "the next use after the caret";
}

// ---- Replace ---------------------------------------------------------------------------------

TEST_F(EditToolsTest, ReplaceAllTouchesOnlyUsesOfTheVariable) {
  // Replace All works on tokens, not letters: the quoted A, the one in the remark, the A of ABS
  // and the hexadecimal #A stay, while A inside brackets is renamed along with the plain uses.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"10 A=1:PRINT \"A\",[A]+A 'A", "10 C=1:PRINT \"A\",[C]+C 'A"},
      {"10 A=1:B=[ABS(A)]", "10 C=1:B=[ABS(C)]"},
      {"10 A=1:B=[A+#A]", "10 C=1:B=[C+#A]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    EditWin* w = newEditor(1);
    w->setListingText(QString::fromLatin1(c.before));
    analyse(w);
    caret(w, 0);
    choose(w, QStringLiteral("A"));
    w->ReplaceCharPM()->setCurrentIndex(2);  // C
    w->ReplaceTypePM()->setCurrentIndex(2);  // R.All
    EXPECT_EQ(w->ReplaceCharPB()->text(), QStringLiteral("R.All"));
    // Counts passes from here on. The lists already fit the text, so the replacement must use them
    // as they are and leave the next pass to the timer.
    const qint64 passesBefore = w->analyses();
    w->ReplaceCharPB()->click();
    EXPECT_EQ(text(w), QString::fromLatin1(c.after));
    EXPECT_TRUE(w->vlb()->selectedItems().isEmpty());
    EXPECT_FALSE(w->ReplaceCharPB()->isEnabled());
    EXPECT_TRUE(w->SyntaxAnalizeTimer()->isActive());
    EXPECT_EQ(w->analyses(), passesBefore) << "the lists were current";
    analyse(w);
    EXPECT_EQ(w->vlb()->findItems(QStringLiteral("C"), Qt::MatchExactly).size(), 1);
  }
}

TEST_F(EditToolsTest, ReplaceAllAfterFreshTypingHitsExactlyTheUses) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1:B=A\n"));
  analyse(w);
  caret(w, 0);
  choose(w, QStringLiteral("A"));
  caret(w, 3);
  w->ListEF->setFocus();
  // The old positions 3 and 9 now hold X and an equals sign, while the uses of A have moved to 4
  // and 10. Replacing by the old positions would damage the program, so the text has to be
  // analysed again first.
  typeText(w->ListEF, QStringLiteral("X"));  // "10 XA=1:B=A": the listed positions moved
  w->vlb()->setCurrentItem(w->vlb()->findItems(QStringLiteral("A"), Qt::MatchExactly).first());
  w->ReplaceCharPM()->setCurrentIndex(2);
  w->ReplaceTypePM()->setCurrentIndex(2);
  w->ReplaceCharPB()->click();
  EXPECT_EQ(text(w), QStringLiteral("10 XC=1:B=C\n"));
}

TEST_F(EditToolsTest, ReplaceAndFindGoesOnAndWraps) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1:B=A:C=A\n"));
  analyse(w);
  caret(w, 8);
  choose(w, QStringLiteral("A"));
  // The uses stand at 3, 9 and 13. Starting from a caret at 8 selects the middle one, so the steps
  // below pass through both the end of the text and the wrap.
  ASSERT_EQ(selStart(w), 9);
  w->ReplaceCharPM()->setCurrentIndex(25);  // Z
  w->ReplaceTypePM()->setCurrentIndex(1);
  // Qt shows a doubled ampersand on a button as a single one; one alone would mark a shortcut key.
  EXPECT_EQ(w->ReplaceCharPB()->text(), QStringLiteral("R&&F"));
  const struct {
    const char* text;
    int selected;
  } steps[] = {
      {"10 A=1:B=Z:C=A\n", 13},
      {"10 A=1:B=Z:C=Z\n", 3},  // wrapped to the first use still listed
      {"10 Z=1:B=Z:C=Z\n", 4},  // none left: the caret stays after the letter
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    // click() does nothing on a disabled button, so the second and third steps also show that the
    // button stayed on although the edit cleared the row in the list.
    w->ReplaceCharPB()->click();
    EXPECT_EQ(text(w), QString::fromLatin1(step.text));
    EXPECT_EQ(selStart(w), step.selected);
    EXPECT_TRUE(w->vlb()->selectedItems().isEmpty());
    EXPECT_FALSE(w->FindVarPB()->isEnabled());
  }
  EXPECT_FALSE(w->ReplaceCharPB()->isEnabled()) << "no hit: the replace controls are off";
}

TEST_F(EditToolsTest, PlainReplaceAndAnAtoAReplacement) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1"));
  analyse(w);
  caret(w, 0);
  choose(w, QStringLiteral("A"));
  w->ReplaceCharPM()->setCurrentIndex(0);  // A over A
  // Stopped beforehand, so finding it active afterwards proves that the replacement started it,
  // even though the text reads the same.
  w->CheckDataTimer()->stop();
  w->ReplaceCharPB()->click();
  EXPECT_EQ(text(w), QStringLiteral("10 A=1"));
  EXPECT_TRUE(w->CheckDataTimer()->isActive()) << "it counts as an edit";
  EXPECT_FALSE(w->ReplaceCharPB()->isEnabled()) << "the choice went with the edit";
  caret(w, 6);
  w->ReplaceCharPM()->setCurrentIndex(1);
  // The button is off by now and would ignore a click, so its handler is called directly. With
  // nothing selected, the replacement becomes an insertion.
  w->ReplaceCharPB_Action();
  EXPECT_EQ(text(w), QStringLiteral("10 A=1B")) << "inserted at the caret";
}

TEST_F(EditToolsTest, ReplaceAllWithoutAnyNameDoesNothing) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A=1"));
  analyse(w);
  w->ReplaceTypePM()->setCurrentIndex(2);
  // Called directly, because the button is off without a chosen name. The handler has to cope with
  // that state itself.
  w->ReplaceCharPB_Action();
  EXPECT_EQ(text(w), QStringLiteral("10 A=1"));
}

// ---- Undo and history ------------------------------------------------------------------------

TEST_F(EditToolsTest, UndoByMenuKeyAndContextMenuInEveryArea) {
  for (int member : {0, 1}) {
    SCOPED_TRACE(member);
    EditWin* w = newEditor(1);
    // One click switches to the wrapping area, which is member 1; the ASSERT below confirms which
    // area is in use.
    if (member == 1) w->WrapBB()->click();
    ASSERT_EQ(w->ListEF, w->ListEFw(member));
    w->activateWindow();
    // The key press has to reach the area through an active window with the focus, so both are
    // secured before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->ListEF->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->ListEF);
    typeText(w->ListEF, QStringLiteral("10 A"));
    // This timer records the text as a version. Without it Undo would have no recorded step to go
    // back over.
    fire(w->CheckDataTimer());
    QTest::keyClick(w->ListEF, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(w), QString()) << "Ctrl+Z empties a new editor";
    // Records the emptied text in turn, so that the next Undo goes back from it to 10 A.
    fire(w->CheckDataTimer());
    // The context menu's Undo does the same.
    QMenu menu;
    w->ListEFw(member)->Event_ConstructContextualMenu(menu);
    QAction* undo = nullptr;
    for (QAction* a : menu.actions())
      if (a->objectName() == QStringLiteral("EditUndo")) undo = a;
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(text(w), QStringLiteral("10 A")) << "a second Undo brings it back";
  }
}

TEST_F(EditToolsTest, MenuStatesFollowUndoHistoryAndSelectionAlikeInEveryMachine) {
  for (int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    EditWin* w = newEditor(kind);
    // This kind is given its data type before anything is typed, so that the same steps can run
    // for every kind.
    if (kind == 3) w->ChangeTovDataType(0);
    w->ListEF->setFocus();
    kw::menu::updateEnabled(w->ListEF);
    EXPECT_FALSE(w->EditUndo()->isEnabled());
    EXPECT_FALSE(w->EditHistology()->isEnabled());
    w->setListingText(QStringLiteral("10 a"));
    fire(w->CheckDataTimer());
    kw::menu::updateEnabled(w->ListEF);
    EXPECT_TRUE(w->EditUndo()->isEnabled());
    EXPECT_FALSE(w->EditHistology()->isEnabled()) << "one version";
    w->setListingText(QStringLiteral("10 b"));
    fire(w->CheckDataTimer());
    kw::menu::updateEnabled(w->ListEF);
    EXPECT_TRUE(w->EditHistology()->isEnabled());
    // The shown text exactly: nothing to undo; the same letters in another case: an edit.
    w->mPrevData = QStringLiteral("10 b");
    kw::menu::updateEnabled(w->ListEF);
    EXPECT_FALSE(w->EditUndo()->isEnabled());
    w->mPrevData = QStringLiteral("10 B");
    kw::menu::updateEnabled(w->ListEF);
    EXPECT_TRUE(w->EditUndo()->isEnabled());
  }
}

TEST_F(EditToolsTest, TheHistoryWindowStepsThroughTheVersions) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->setChecked(true);
  for (int i = 1; i <= 21; ++i) {
    w->setListingText(QStringLiteral("10 A=%1").arg(i));
    fire(w->CheckDataTimer());
  }
  // The label counts versions from 0 at the oldest, so 21 versions start at 20, and one step back
  // shows 19, whose text is 10 A=20.
  ASSERT_EQ(w->mPastData.size(), 21);
  struct Seen {
    QSize size;
    QString title, label;
    bool back, forward, closeButton;
    QString afterBack, labelAfterBack;
  } seen;
  QObject scope;  // the answer goes with the test, whether the window opened or not
  // The history window is modal and holds up the call that opens it. A timer of 0 queued
  // beforehand runs inside the window's own event loop, where it can read the window and press its
  // buttons.
  QTimer::singleShot(0, &scope, [&seen] {
    auto* hist = dynamic_cast<EditHistWin*>(QApplication::activeModalWidget());
    if (!hist) return;
    seen.size = hist->size();
    seen.title = hist->windowTitle();
    seen.label = hist->NumLV()->text();
    seen.back = hist->FPbtn(0)->isEnabled();
    seen.forward = hist->FPbtn(1)->isEnabled();
    seen.closeButton = hist->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    hist->FPbtn(0)->click();
    seen.labelAfterBack = hist->NumLV()->text();
    seen.afterBack = hist->mEf->listingText();
    // Closing ends the modal loop; otherwise the dispatch below would not return.
    hist->PushButton3()->click();
  });
  const qint64 passes = w->fullPasses();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditHistology"), w->ListEF));
  EXPECT_EQ(seen.size, QSize(240, 100));
  EXPECT_EQ(seen.title, QStringLiteral("Historical Data…"));
  EXPECT_FALSE(seen.closeButton);
  EXPECT_EQ(seen.label, QStringLiteral("20"));
  EXPECT_TRUE(seen.back);
  EXPECT_FALSE(seen.forward);
  EXPECT_EQ(seen.labelAfterBack, QStringLiteral("19"));
  EXPECT_EQ(seen.afterBack, QStringLiteral("10 A=20"));
  EXPECT_EQ(text(w), QStringLiteral("10 A=20")) << "Close keeps the version shown";
  EXPECT_EQ(w->fullPasses(), passes + 1) << "recoloured whole";
  for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<EditHistWin*>(t), nullptr) << "gone";
  // Reopening starts at the newest again.
  QString label;
  QObject labelScope;
  QTimer::singleShot(0, &labelScope, [&label] {
    auto* hist = dynamic_cast<EditHistWin*>(QApplication::activeModalWidget());
    if (!hist) return;
    label = hist->NumLV()->text();
    hist->PushButton3()->click();
  });
  w->_EditHistology_Action();
  // The text now shows version 19, but a new window starts from the end of the history and not
  // from the version last shown.
  EXPECT_EQ(label, QStringLiteral("20"));
}

// A Replace All that changes only letter case, after an ordinary edit: Ctrl+Z takes back the
// replacement alone, and the history holds both, so Back and Forward bring either back.
TEST_F(EditToolsTest, ACaseOnlyReplacementIsUndoneAloneAndKeptInTheHistory) {
  EditWin* w = newEditor(1);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->ListEF->setFocus();
  const QString pasted = QStringLiteral("10 PRINT \"hello\"\n20 A=1");
  QApplication::clipboard()->setText(pasted);
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), w->ListEF));
  fire(w->CheckDataTimer());
  caret(w, int(pasted.size()));
  QTest::keyClick(w->ListEF, Qt::Key_Return);
  typeText(w->ListEF, QStringLiteral("30 B=2"));
  fire(w->CheckDataTimer());
  const QString typed = pasted + QStringLiteral("\n30 B=2");
  ASSERT_EQ(text(w), typed);
  // Gives the editor a real find window, tied to it, when the Find action asks for one.
  EditorHooks::gFindWinFactory = [](EditWin& e) -> QWidget* {
    auto* find = new FindWin;
    find->SetEditWin(e.mTargetOS, &e);
    return find;
  };
  ASSERT_TRUE(w->_EditFind_Action(0));
  auto* f = qobject_cast<FindWin*>(w->mFW.data());
  ASSERT_NE(f, nullptr);
  f->txtToFind()->setText(QStringLiteral("hello"));
  f->txtToReplace()->setText(QStringLiteral("HELLO"));
  f->btnReplaceAll()->click();
  const QString replaced = QStringLiteral("10 PRINT \"HELLO\"\n20 A=1\n30 B=2");
  ASSERT_EQ(text(w), replaced);
  // Records the replacement as a version of its own. Until this runs, Undo and the history know
  // nothing of it.
  fire(w->CheckDataTimer());
  f->close();
  // The list holds the newest version first, the opposite of the numbers in the history window.
  // All three entries are there, so a change of case alone counts as a new version.
  EXPECT_EQ(w->mPastData, (QStringList{replaced, typed, pasted}));
  w->ListEF->setFocus();
  QTest::keyClick(w->ListEF, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(text(w), typed) << "Undo takes back the case-only replacement, line 30 stays";
  fire(w->CheckDataTimer());
  // Back goes to the version before the newest, Forward to the newest again, case and all.
  QStringList seen;
  QObject scope;  // the answer goes with the test, whether the window opened or not
  QTimer::singleShot(0, &scope, [&seen] {
    auto* hist = dynamic_cast<EditHistWin*>(QApplication::activeModalWidget());
    if (!hist) return;
    hist->FPbtn(0)->click();
    seen << hist->mEf->listingText();
    hist->FPbtn(1)->click();
    seen << hist->mEf->listingText();
    hist->PushButton3()->click();
  });
  w->_EditHistology_Action();
  // The Undo before has put no further copy of the typed text on top of the history. With such a
  // copy, Back would show the replaced text and Forward the typed one, the reverse of this order.
  EXPECT_EQ(seen, (QStringList{typed, replaced}));
}

TEST_F(EditToolsTest, TheHistoryWindowOfOneOrNoVersion) {
  for (int versions : {1, 0}) {
    SCOPED_TRACE(versions);
    EditWin* w = newEditor(1);
    w->setListingText(QStringLiteral("10 A"));
    // Without this the text was loaded but not recorded, which gives the case of an empty history.
    if (versions == 1) fire(w->CheckDataTimer());
    QString label;
    // Both start as true, so the checks for false pass only if the window opened and was read.
    bool back = true, forward = true;
    QObject scope;  // the answer goes with the row, whether the window opened or not
    QTimer::singleShot(0, &scope, [&] {
      auto* hist = dynamic_cast<EditHistWin*>(QApplication::activeModalWidget());
      if (!hist) return;
      label = hist->NumLV()->text();
      back = hist->FPbtn(0)->isEnabled();
      forward = hist->FPbtn(1)->isEnabled();
      hist->PushButton3()->click();
    });
    w->_EditHistology_Action();
    // The label is the number of versions less one, so an empty history shows -1. Close must then
    // leave the text alone, as there is no version to put in its place.
    EXPECT_EQ(label, versions == 1 ? QStringLiteral("0") : QStringLiteral("-1"));
    EXPECT_FALSE(back);
    EXPECT_FALSE(forward);
    EXPECT_EQ(text(w), QStringLiteral("10 A"));
  }
}

// ---- micro:bit -------------------------------------------------------------------------------

class RecordingMicroBit final : public kw::MicroBitPort {
public:
  QString ConvertMicroBitJS(const QTreeWidget& vlb, const QTreeWidget& clb) override {
    ++calls;
    rowsSeen = clb.topLevelItemCount();
    variablesSeen = vlb.topLevelItemCount();
    return result;
  }
  void ShowMicroBitWin(const QString& js, QWidget*) override { shown << js; }
  QString result;
  int calls = 0, rowsSeen = 0, variablesSeen = 0;
  QStringList shown;
};

TEST_F(EditToolsTest, WithoutTheExportTheMicroBitCopyIsOff) {
  EditWin* w = newEditor(1);
  w->ListEF->setFocus();
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_FALSE(w->EditCopyAsMicroBitJS()->isEnabled());
  QMenu menu;
  w->ListEFw(0)->Event_ConstructContextualMenu(menu);
  // The context menu is built separately from the menu bar's action, so its item is looked up by
  // name and must be off as well.
  for (QAction* a : menu.actions())
    if (a->objectName() == QStringLiteral("EditCopyAsMicroBitJS")) {
      EXPECT_FALSE(a->isEnabled());
    }
}

TEST_F(EditToolsTest, TheMicroBitCopyUsesCurrentListsAndTheClipboard) {
  RecordingMicroBit port;
  kw::setMicroBitPort(&port);
  EditWin* w = newEditor(1);
  w->ListEF->setFocus();
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_TRUE(w->EditCopyAsMicroBitJS()->isEnabled());
  // Typed without running the analysis, so the lists are out of date when the copy is asked for.
  typeText(w->ListEF, QStringLiteral("10 A=1"));
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  const qint64 analyses = w->analyses();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopyAsMicroBitJS"), w->ListEF));
  EXPECT_EQ(w->analyses(), analyses + 1) << "the lists were rebuilt first";
  EXPECT_GT(port.rowsSeen, 0);
  EXPECT_EQ(port.variablesSeen, 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "an empty result leaves it";
  // The window is still shown when the conversion gives nothing; just the clipboard is spared.
  EXPECT_EQ(port.shown, QStringList{QString()});
  port.result = QStringLiteral("basic.forever(() => {})");
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopyAsMicroBitJS"), w->ListEF));
  // The count is still one above the start, so this second copy used the lists the first one had
  // built.
  EXPECT_EQ(w->analyses(), analyses + 1) << "no edit: nothing tokenised again";
  EXPECT_EQ(QGuiApplication::clipboard()->text(), port.result);
  EXPECT_EQ(port.shown.last(), port.result);
}

// A text far longer than any board program is analysed only as far as its first lines. The two
// tools that act on the whole program from that analysis must not act on a part of it.
TEST_F(EditToolsTest, WholeProgramToolsRefuseATextLongerThanTheAnalysis) {
  RecordingMicroBit port;
  port.result = QStringLiteral("basic.forever(() => {})");
  kw::setMicroBitPort(&port);
  QString program;
  // Twice the limit, so a good part of the program certainly lies beyond what the lists cover.
  for (int k = 1; program.size() < 2 * EditLogic::kAnalysedChars; ++k) program += QStringLiteral("%1 A=A+1\n").arg(k);
  EditWin* w = newEditor(1);
  w->setListingText(program);
  analyse(w);
  caret(w, 0);
  // The name can still be chosen, because the covered lines list it. The refusal has to come from
  // the replacement itself.
  choose(w, QStringLiteral("A"));
  w->ReplaceCharPM()->setCurrentIndex(2);  // C
  w->ReplaceTypePM()->setCurrentIndex(2);  // R.All
  services->fake.clear();
  w->ReplaceCharPB()->click();
  EXPECT_EQ(text(w), program) << "no variable renamed in a part of the program only";
  // An ASSERT, because the messages are read by index further down.
  ASSERT_EQ(services->fake.messages().size(), 1);

  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  w->ListEF->setFocus();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopyAsMicroBitJS"), w->ListEF));
  EXPECT_EQ(port.calls, 0) << "no export of a part of the program";
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  // The messages are not cleared in between, so two means one from each tool, and the next check
  // shows that both give the same wording.
  EXPECT_EQ(services->fake.messages().size(), 2);
  EXPECT_EQ(services->fake.messages()[0], services->fake.messages()[1]);
  // Detached while the port still exists, since it is a local object that ends with this test.
  kw::setMicroBitPort(nullptr);
}

}  // namespace
