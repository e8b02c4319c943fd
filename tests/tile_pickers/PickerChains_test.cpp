// Whole chains of real pickers, from the Spell-or-Item picker to the command, driven as a
// user clicks through them, and backing out at every depth.
#include "PickerTestUtil.h"

#include "tile/QSpelItemWin.h"
#include "tile/TilePickerPort.h"
#include "tile/TovLanguage.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace pickertest;

namespace {

// Runs the chain from the Spell-or-Item picker with the real pickers.
QString chain(std::vector<ModalScript::Step> steps, const QString& program = QString(), int* leftOpen = nullptr) {
  // DoCmd returns only when the whole chain has finished, so the script must exist before the call
  // to drive the pickers from inside it. The two counts are added so that one comparison with 0
  // tells the caller both that no step was left over and that no picker stayed open.
  QSpelItemWin w;
  w.setGeometry(50, 40, w.width(), w.height());
  ModalScript script(std::move(steps));
  const QString hex = w.DoCmd(program);
  if (leftOpen) *leftOpen = script.leftOpen() + script.stepsLeft();
  return hex;
}

// Walks down by keyboard from the current row and, unless told otherwise, accepts with Return. As
// a first step down(1) takes the item branch, where a plain Return takes the spell branch.
ModalScript::Step down(int times, bool then = true) {
  return [times, then](QWidget* w) {
    for (int i = 0; i < times; ++i) key(w, Qt::Key_Down);
    if (then) key(w, Qt::Key_Return);
  };
}

// The row of the command picker that holds a command word.
ModalScript::Step command(const char* word) {
  // The row is found by its Qt::UserRole word, not by its visible text, so the step works in every
  // vocabulary and does not depend on the row order. The pointer is kept until the step runs, so
  // the word must outlive it, as a literal does.
  return [word](QWidget* w) {
    QListWidget* lb = listOf(w);
    for (int i = 0; i < lb->count(); ++i)
      if (lb->item(i)->data(Qt::UserRole).toString() == QLatin1String(word)) return clickRow(w, i);
    // A missing row has to close the picker as well as report the failure, or the modal loop would
    // wait for a choice that never comes.
    ADD_FAILURE() << "no row " << word;
    key(w, Qt::Key_Escape);
  };
}

}  // namespace

TEST(PickerChains, CommandsBuiltByClicking) {
  Vocabulary vocab(0);
  ExtendedBoard board(true);
  const struct {
    const char* what;
    std::vector<ModalScript::Step> steps;
    const char* program;
    const char* hex;
  } cases[] = {
      {"LED ON", {pressReturn(), pressReturn(), pressReturn()}, "", "0100010000000000"},
      {"LED box B", {pressReturn(), command("LED"), takeRow(2), takeRow(2)}, "", "0101020000000000"},
      {"OUT 33 typed", {pressReturn(), command("OUT"), takeRow(5), typeAndReturn("33")}, "", "0200210000000000"},
      {"OUTP 3 ON", {pressReturn(), command("OUTP"), takeRow(2), takeRow(0)}, "", "1A00030001000000"},
      {"box A + 5", {down(1), takeRow(1), takeRow(1), pressReturn(), typeAndReturn("5")}, "", "0A00010005000000"},
      {"box A - box C", {down(1), takeRow(1), takeRow(2), takeRow(1), takeRow(3)}, "", "0B04010003000000"},
      {"# = 300", {down(1), pressReturn(), pressReturn(), pressReturn(), typeAndReturn("300")}, "",
       "090000002C010000"},
      {"LC X 3, Y box B", {pressReturn(), command("LC"), pressReturn(), typeAndReturn("3"), takeRow(1), takeRow(2)}, "",
       "1404030002000000"},
      {"SCR X box A, Y 7", {pressReturn(), command("SCR"), takeRow(1), takeRow(1), pressReturn(), typeAndReturn("7")},
       "", "1501010007000000"},
      {"PWM 2/100", {pressReturn(), command("PWM"), pressReturn(), pressReturn()}, "", "0300020064000000"},
      {"PWM 5/box 3", {pressReturn(), command("PWM"), takeRow(3), takeRow(4), takeRow(3)}, "", "0304050003000000"},
      {"WAIT 0.5 sec", {pressReturn(), command("WAIT"), pressReturn()}, "", "0400F40100000000"},
      {"WAIT number 3", {pressReturn(), command("WAIT"), takeRow(3), typeAndReturn("3")}, "", "0400030001000000"},
      {"WAIT box 1", {pressReturn(), command("WAIT"), takeRow(4), takeRow(1)}, "", "0401010001000000"},
      {"CH box 0", {pressReturn(), command("CH"), takeRow(5), pressReturn()}, "", "2001000000000000"},
      {"GOTO line 3", {pressReturn(), command("GOTO"), takeRow(2)}, "1 A\n\n2 B\n", "0500020000000000"},
      {"GOIF line 2, OVER, 5", {pressReturn(), command("GOIF"), takeRow(1), takeRow(1), typeAndReturn("5")}, "1 A\n2 B",
       "1000010001000500"},
      {"BTN ENTER", {pressReturn(), command("BTN"), takeRow(5)}, "", "0800050000000000"},
      {"LRUN JOURNEY7", {pressReturn(), command("LRUN"), takeRow(7)}, "", "1600070000000000"},
      {"MAGNET Z", {pressReturn(), command("MAGNET"), takeRow(2)}, "", "1C00020000000000"},
      {"PRINT box 7", {pressReturn(), command("PRINT"), takeRow(33), takeRow(7)}, "", "1301070000000000"},
      {"DRAW nothing", {pressReturn(), command("DRAW"), pressReturn()}, "", "2100000000000000"},
      {"END", {pressReturn(), command("END")}, "", "1100000000000000"},
  };
  for (const auto& c : cases) {
    // Names the table row in a failure message, since all rows share the same two checks.
    SCOPED_TRACE(c.what);
    int left = 0;
    EXPECT_EQ(chain(c.steps, QString::fromUtf8(c.program), &left), QLatin1String(c.hex));
    EXPECT_EQ(left, 0);
  }
}

// Backing out anywhere ends the chain without a command: no shortened or completed text.
TEST(PickerChains, EscapeAtAnyDepthGivesNothing) {
  Vocabulary vocab(0);
  ExtendedBoard board(true);
  // Every script ends with Escape, at a depth from the first picker to the last one of a command.
  // Several have already collected valid parts by then: under "LC's Y number" X is 3 and the
  // source for Y is chosen, yet nothing of it may come back.
  const struct {
    const char* what;
    std::vector<ModalScript::Step> steps;
  } cases[] = {
      {"Spell-or-Item", {pressEscape()}},
      {"command picker", {pressReturn(), pressEscape()}},
      {"value source under MUL", {down(1), takeRow(1), takeRow(3), pressEscape()}},
      {"number under MUL", {down(1), takeRow(1), takeRow(3), pressReturn(), pressEscape()}},
      {"box operation", {down(1), takeRow(1), pressEscape()}},
      {"box picker under SUB", {down(1), takeRow(1), takeRow(2), takeRow(1), pressEscape()}},
      {"OUTP on/off stage", {pressReturn(), command("OUTP"), takeRow(2), pressEscape()}},
      {"LED box", {pressReturn(), command("LED"), takeRow(2), pressEscape()}},
      {"LC's X", {pressReturn(), command("LC"), pressReturn(), pressEscape()}},
      {"LC's Y", {pressReturn(), command("LC"), pressReturn(), typeAndReturn("3"), pressEscape()}},
      {"LC's Y number", {pressReturn(), command("LC"), pressReturn(), typeAndReturn("3"), pressReturn(), pressEscape()}},
      {"OUT's number", {pressReturn(), command("OUT"), takeRow(5), pressEscape()}},
      {"RND's number", {pressReturn(), command("RND"), pressReturn(), pressEscape()}},
      {"GOTO's line", {pressReturn(), command("GOTO"), pressEscape()}},
      {"GOIF's relation", {pressReturn(), command("GOIF"), pressReturn(), pressEscape()}},
      {"GOIF's value", {pressReturn(), command("GOIF"), pressReturn(), pressReturn(), pressEscape()}},
      {"PWM value", {pressReturn(), command("PWM"), pressReturn(), pressEscape()}},
      {"PWM box", {pressReturn(), command("PWM"), pressReturn(), takeRow(4), pressEscape()}},
      {"WAIT number", {pressReturn(), command("WAIT"), takeRow(3), pressEscape()}},
      {"CH box", {pressReturn(), command("CH"), takeRow(5), pressEscape()}},
      {"PRINT's box", {pressReturn(), command("PRINT"), takeRow(33), pressEscape()}},
      {"DRAW", {pressReturn(), command("DRAW"), [](QWidget* w) { key(w, Qt::Key_Escape); }}},
      {"BTN", {pressReturn(), command("BTN"), pressEscape()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int left = 0;
    // An empty text is the sign of a cancelled chain. The comparison does not tell a null QString
    // from an empty one.
    EXPECT_EQ(chain(c.steps, QString(), &left), QString());
    EXPECT_EQ(left, 0);
    // A picker still modal here would receive the input meant for the next row.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

// A number the command cannot hold is brought into range in the field, not changed silently
// by the next compile.
TEST(PickerChains, ANumberOutsideTheOperandStaysInThePicker) {
  Vocabulary vocab(0);
  QString shown;
  bool open = false;
  // The last step does two things in one picker. The first Return, after typing 10, changes the
  // field to 4 and keeps the picker open; the second accepts that 4, which gives A = 0400. The
  // text and the visibility are read in between, as the picker is gone once the chain returns.
  const QString hex = chain({pressReturn(), command("RND"), pressReturn(), [&](QWidget* w) {
                               typeAndReturn("10")(w);
                               shown = w->findChild<QLineEdit*>(QStringLiteral("num"))->text();
                               open = w->isVisible();
                               key(w, Qt::Key_Return);
                             }});
  EXPECT_EQ(shown, QStringLiteral("4"));
  EXPECT_TRUE(open);
  EXPECT_EQ(hex, QStringLiteral("0F00040000000000"));
}

// In the kana vocabulary the rows read its words and build the same commands.
TEST(PickerChains, KanaRowsBuildTheSameCommands) {
  Vocabulary vocab(2);
  QStringList onOff, boxes;
  // The rows are read before the click, because the click closes the picker. Row 2 is the item row
  // in the first list and box B in the second, so the expected digits equal those of "LED box B"
  // in the English table.
  const QString led = chain({pressReturn(), pressReturn(), [&](QWidget* w) { onOff = rowsOf(w), clickRow(w, 2); },
                             [&](QWidget* w) { boxes = rowsOf(w), clickRow(w, 2); }});
  EXPECT_EQ(led, QStringLiteral("0101020000000000"));
  EXPECT_EQ(onOff, (QStringList{"つける", "けす", "どうぐ"}));
  // Box 0 has row 0, so a row's number is also the box number. value gives an empty text instead
  // of failing when the list is too short.
  EXPECT_EQ(boxes.value(1), QStringLiteral("はこA"));
}

// The tile view reaches the pickers through its port: the chain opens where the view puts it.
TEST(PickerChains, TheTileViewsPortOpensTheChainWhereItIsPut) {
  Vocabulary vocab(0);
  // Registers the port as the one the tile view asks for. The check after it must stop the test,
  // since the pointer is used below.
  TilePickerPort::install();
  ASSERT_EQ(kw::tilePickers(), &TilePickerPort::instance());
  QWidget editor;
  QPoint spellAt, modifyAt;
  QString title;
  {
    // The position is taken inside the step, while the picker is open and before Return moves on.
    // Row 1 of WAIT is one second: 1000 is 0x03E8, stored as E803. The braces end this script
    // before the next one starts.
    ModalScript script({[&](QWidget* w) { spellAt = w->geometry().topLeft(), pressReturn()(w); }, command("WAIT"),
                        takeRow(1)});
    EXPECT_EQ(kw::tilePickers()->SpelItemDoCmd(&editor, QPoint(210, 120), QString()), QStringLiteral("0400E80300000000"));
  }
  {
    ModalScript script({[&](QWidget* w) { modifyAt = w->geometry().topLeft(), title = w->windowTitle(), takeRow(4)(w); }});
    // This picker answers with the number of the chosen row, not with a command text.
    EXPECT_EQ(kw::tilePickers()->ModifyDoCmd(&editor, QPoint(30, 40)), 4);
  }
  EXPECT_EQ(spellAt, QPoint(210, 120));
  EXPECT_EQ(modifyAt, QPoint(30, 40));
  EXPECT_EQ(title, QStringLiteral("Modify"));
  // The registered port is global, so it is taken out again to keep later tests from finding it.
  kw::setTilePickers(nullptr);
}
