// Each picker alone, its successors scripted: the rows it shows in each vocabulary, the
// successor each row opens (with what arguments and range), and the command it answers.
#include "PickerTestUtil.h"

#include "tile/QBtnWin.h"
#include "tile/QDrawWin.h"
#include "tile/QGotoWin.h"
#include "tile/QItemWin.h"
#include "tile/QModifyWin.h"
#include "tile/QNumWin.h"
#include "tile/QOnOffWin.h"
#include "tile/QPrintWin.h"
#include "tile/QPwmWin.h"
#include "tile/QSpelIWin.h"
#include "tile/QSpelItemWin.h"
#include "tile/TovLanguage.h"

#include "controls/OvalShape.h"
#include "controls/UpDownArrows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pickertest;
using PickerLogic::NumRange;

namespace {

// Finds a row by the word stored under Qt::UserRole instead of its shown text, so the same English
// tag works when the list is in kana. Gives -1 when no row carries the tag.
int rowOfTag(QWidget* w, const QString& tag) {
  QListWidget* lb = listOf(w);
  for (int i = 0; i < lb->count(); ++i)
    if (lb->item(i)->data(Qt::UserRole).toString() == tag) return i;
  return -1;
}

// The row is looked up when the step runs, because the list does not exist while the test is
// building its steps. The tag must be in the list, since the row goes straight to clickRow.
ModalScript::Step takeTag(const QString& tag) {
  return [tag](QWidget* w) { clickRow(w, rowOfTag(w, tag)); };
}

// A successor the picker is expected to open.
struct Call {
  const char* picker = nullptr;  // nullptr: none
  QStringList args;
  // Left unset, it demands that the successor was opened without a range, since expectCall
  // compares the optionals themselves.
  std::optional<NumRange> range;
  // For QItemWin, 0 asks for a box alone and 1 goes on to the operation on that box.
  qint64 mode = 0;
};

// Compares the picker, arguments, range and mode of a single recorded call. It leaves out
// onOffOnly, which the QOutpWin test checks for itself. The fatal assertion returns from this
// helper alone, so the calling test still goes on to compare the answer.
void expectCall(const Result& r, const Call& c) {
  if (!c.picker) {
    EXPECT_TRUE(r.calls.empty());
    return;
  }
  // Must be fatal: the next line reads the first element.
  ASSERT_EQ(r.calls.size(), 1u);
  const PickerCall& got = r.calls[0].call;
  EXPECT_EQ(got.picker, QLatin1String(c.picker));
  EXPECT_EQ(got.args, c.args);
  EXPECT_EQ(got.range, c.range);
  EXPECT_EQ(got.mode, c.mode);
}

// The range expected where a value is typed, up to the largest positive signed 16-bit number.
const NumRange kValue{0, 32767};

}  // namespace

// ---- The command picker ------------------------------------------------------------------

TEST(QSpelIWin, RowsOfTheBoardAndTheExtendedBoard) {
  // Fixes the English words, so that the rows can be compared with literals.
  Vocabulary vocab(0);
  for (bool extended : {false, true}) {
    ExtendedBoard board(extended);
    QStringList rows;
    // The rows are copied inside the step because the window is open only while DoCmd runs; Escape
    // then ends the loop so that drive can return.
    drive<QSpelIWin>({[&](QWidget* w) { rows = rowsOf(w), key(w, Qt::Key_Escape); }},
                     [](QSpelIWin& w, QWidget* c) { return w.DoCmd(c, QString()); });
    if (!extended) {
      EXPECT_EQ(rows.size(), 20);
      EXPECT_EQ(rows.mid(17), (QStringList{"TICK", "LRUN", "END"}));
    } else {
      // The extended board puts seven commands between TICK and LRUN: 20 + 7 = 27. From index 17
      // that leaves ten rows, where the plain board has three.
      EXPECT_EQ(rows.size(), 27);
      EXPECT_EQ(rows.mid(17), (QStringList{"TICK", "ACCEL", "MAGNET", "TEMP", "RADIOT", "RADIOR", "CH", "DRAW",
                                           "LRUN", "END"}));
    }
  }
}

// The title and the rows do not switch together: the title is kana in vocabularies 1 and 2 alone,
// while the row text comes from the word table at the index in use.
TEST(QSpelIWin, TitleAndWordsFollowTheVocabulary) {
  for (int n : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(n);
    Vocabulary vocab(n);
    ExtendedBoard board(true);
    QString title, row0;
    const Result r = drive<QSpelIWin>({[&](QWidget* w) {
                                        title = w->windowTitle(), row0 = rowsOf(w).value(0);
                                        // Return takes the row selected on opening, which is row
                                        // 0. The scripted answer X only completes the call, as the
                                        // resulting command is not compared here.
                                        key(w, Qt::Key_Return);
                                      }},
                                      [](QSpelIWin& w, QWidget* c) { return w.DoCmd(c, QString()); }, {"X"});
    EXPECT_EQ(title, n == 1 || n == 2 ? QStringLiteral("じゅもん") : QStringLiteral("SPELL"));
    EXPECT_EQ(row0, TovLanguage::gQLED.value(n));
    if (n == 2) {
      EXPECT_EQ(row0, QStringLiteral("らいと"));
    }
    // Row 0 is LED in every vocabulary.
    expectCall(r, {"QOnOffWin", {"01", "01"}});
  }
}

// A command is eight bytes in hex: opcode, flag byte, then three 16-bit words with the low byte
// first. A picked word either gives a fixed command at once or opens a successor, whose whole
// command is passed on. GOTO differs: its successor answers just a line, so 0200 becomes 05 00
// 0200 0000 0000.
TEST(QSpelIWin, EachCommandEndsInItsFixedCommandOrItsPicker) {
  const struct {
    // The English tag of the row, not the text shown, so one table serves both vocabularies.
    const char* word;
    Call call;
    // Left unused by the fixed commands, which must open no successor at all.
    const char* answer;  // the successor's answer
    const char* hex;
  } cases[] = {
      {"END", {}, "", "1100000000000000"},
      {"CLS", {}, "", "1200000000000000"},
      {"BEEP", {}, "", "17000B0203000000"},
      {"CLT", {}, "", "1800000000000000"},
      {"TICK", {}, "", "1900000000000000"},
      {"TEMP", {}, "", "1D00000000000000"},
      {"RADIOR", {}, "", "1F00000000000000"},
      {"LED", {"QOnOffWin", {"01", "01"}}, "0100010000000000", "0100010000000000"},
      {"OUT", {"QOutWin", {"02"}}, "0200210000000000", "0200210000000000"},
      {"OUTP", {"QOutpWin", {"1A"}}, "1A00030001000000", "1A00030001000000"},
      {"PWM", {"QPwmWin", {"03"}}, "0300020064000000", "0300020064000000"},
      {"WAIT", {"QWaitWin", {"04"}}, "0400F40100000000", "0400F40100000000"},
      {"GOTO", {"QGotoWin", {"05", "P"}}, "0200", "0500020000000000"},
      {"GOTO", {"QGotoWin", {"05", "P"}}, "", ""},
      {"GOIF", {"QGotoWin", {"10", "P"}}, "1000010001000500", "1000010001000500"},
      {"RND", {"QWhatWin", {"0F", "01", "Value?"}, NumRange{1, 4}}, "0F00040000000000", "0F00040000000000"},
      {"BTN", {"QBtnWin", {"08"}}, "0800050000000000", "0800050000000000"},
      {"IN", {"QInWin", {"06"}}, "0600030000000000", "0600030000000000"},
      {"ANA", {"QAnaWin", {"07"}}, "0700020000000000", "0700020000000000"},
      {"PRINT", {"QPrintWin", {"13"}}, "1300FF0000000000", "1300FF0000000000"},
      {"LC", {"QWhatWin", {"14", "01", "X?"}, NumRange{0, 31}}, "1404030002000000", "1404030002000000"},
      {"SCR", {"QWhatWin", {"15", "01", "X?"}, NumRange{0, 31}}, "1501010007000000", "1501010007000000"},
      {"ACCEL", {"QXYZWin", {"1B"}}, "1B00010000000000", "1B00010000000000"},
      {"MAGNET", {"QXYZWin", {"1C"}}, "1C00020000000000", "1C00020000000000"},
      {"RADIOT", {"QWhatWin", {"1E", "01", ""}, kValue}, "1E00050000000000", "1E00050000000000"},
      {"CH", {"QChWin", {"20"}}, "2001000000000000", "2001000000000000"},
      {"DRAW", {"QDrawWin", {"21"}}, "2100010000000000", "2100010000000000"},
      {"LRUN", {"QLRunWin", {"16"}}, "1600070000000000", "1600070000000000"},
      {"LED", {"QOnOffWin", {"01", "01"}}, "", ""},
  };
  // English and kana in turn: the chosen word must lead to the same command whatever the rows
  // display.
  for (int n : {0, 2}) {
    Vocabulary vocab(n);
    ExtendedBoard board(true);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.word) + " in vocabulary " + std::to_string(n));
      // One step is enough, because the successor is scripted and opens no window of its own.
      const Result r = drive<QSpelIWin>({takeTag(QString::fromLatin1(c.word))},
                                        [](QSpelIWin& w, QWidget* cl) { return w.DoCmd(cl, QStringLiteral("P")); },
                                        {QString::fromLatin1(c.answer)});
      // The program text P given to DoCmd must come back as the last argument for GOTO and GOIF,
      // whose picker needs the program's lines.
      expectCall(r, c.call);
      EXPECT_EQ(r.hex, QLatin1String(c.hex));
    }
  }
}

// ---- The Spell-or-Item picker ------------------------------------------------------------

TEST(QSpelItemWin, SpellOrBoxOperation) {
  // This picker's DoCmd takes the program and no caller, so the lambda drops the caller that drive
  // supplies.
  const auto open = [](QSpelItemWin& w, QWidget*) { return w.DoCmd(QStringLiteral("1 LED ON")); };
  Result r = drive<QSpelItemWin>({pressReturn()}, open, {"0100010000000000"});
  // The row selected on opening is the spell, and the program text travels on to the command
  // picker.
  expectCall(r, {"QSpelIWin", {"1 LED ON"}});
  EXPECT_EQ(r.hex, QStringLiteral("0100010000000000"));
  r = drive<QSpelItemWin>({[](QWidget* w) { key(w, Qt::Key_Down), key(w, Qt::Key_Return); }}, open,
                          {"0A00010005000000"});
  // The second row asks for a box in mode 1, so the answer is a complete box operation and not
  // just a box number.
  expectCall(r, {"QItemWin", {}, std::nullopt, 1});
  EXPECT_EQ(r.hex, QStringLiteral("0A00010005000000"));
  // Whatever is not a whole command is no answer.
  r = drive<QSpelItemWin>({pressReturn()}, open, {"05000000"});
  // The scripted 05000000 holds four bytes where a command has eight, so it is dropped and not
  // padded.
  EXPECT_EQ(r.hex, QString());
  r = drive<QSpelItemWin>({[](QWidget* w) { clickRow(w, 0, Qt::RightButton); }}, open);
  // A right click on a row backs out before a successor is opened, even though the row itself is a
  // valid choice.
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(r.hex, QString());
  // A chain that ends in nothing gives no command, as the core's command too.
  {
    Vocabulary vocab(2);
    QSpelItemWin w;
    ScriptedPickers scripted({"0100010000000000"});
    // The factory has to be in place before DoCmdCommand, which opens the successor from inside
    // its modal loop.
    w.setFactory(&scripted);
    QStringList rows;
    // Built before the blocking call below; its first poll runs once that call enters its event
    // loop.
    ModalScript script({[&](QWidget* m) { rows = rowsOf(m), key(m, Qt::Key_Return); }});
    const auto command = w.DoCmdCommand(QString());
    // Fatal because the result is dereferenced on the next line.
    ASSERT_TRUE(command);
    EXPECT_EQ(TovModule::hexOf(*command), QStringLiteral("0100010000000000"));
    EXPECT_EQ(rows, (QStringList{TovLanguage::gQSpell.value(2), TovLanguage::gQItem.value(2)}));
  }
  // Needs no scripted factory: Escape ends the picker before it would open a successor.
  QSpelItemWin w;
  ModalScript script({pressEscape()});
  EXPECT_FALSE(w.DoCmdCommand(QString()));
}

// ---- On/off, output, OUTP ----------------------------------------------------------------

TEST(QOnOffWin, RowsAndResults) {
  const struct {
    // Selects the operand that receives the state: 01 is bytes 2-3, 04 is bytes 4-5 and 10 is
    // bytes 6-7. When a box is chosen, the same value also goes into the flag byte. With 04 and
    // box 7 the command is 01 04 0000 0700 0000.
    const char* ap;
    // When true, the box row is left out of the list.
    bool onOffOnly;
    // Row 0 stores 1 for on, row 1 stores 0 for off, and row 2 asks for a box.
    int row;
    const char* answer;
    Call call;
    const char* hex;
  } cases[] = {
      {"01", false, 0, "", {}, "0100010000000000"},
      {"01", false, 1, "", {}, "0100000000000000"},
      {"01", false, 2, "0200", {"QItemWin", {}, std::nullopt, 0}, "0101020000000000"},
      {"01", false, 2, "", {"QItemWin", {}, std::nullopt, 0}, ""},
      {"04", false, 2, "0700", {"QItemWin", {}, std::nullopt, 0}, "0104000007000000"},
      {"10", false, 0, "", {}, "0100000000000100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ap) + " row " + std::to_string(c.row));
    const Result r =
        drive<QOnOffWin>({takeRow(c.row)},
                         [&](QOnOffWin& w, QWidget* cl) { return w.DoCmd(cl, "01", QLatin1String(c.ap), c.onOffOnly); },
                         {QString::fromLatin1(c.answer)});
    // Rows 0 and 1 must finish without a successor; row 2 must open the box picker in mode 0, and
    // backing out of that gives no command.
    expectCall(r, c.call);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
  // The rows per vocabulary; without a box the list has only ON and OFF.
  for (int n : {0, 2}) {
    // Set before the picker is built and kept until the expected words have been read, since W
    // looks them up in the vocabulary in use.
    Vocabulary vocab(n);
    for (bool onOffOnly : {false, true}) {
      QStringList rows;
      drive<QOnOffWin>({[&](QWidget* w) { rows = rowsOf(w), key(w, Qt::Key_Escape); }},
                       [&](QOnOffWin& w, QWidget* cl) { return w.DoCmd(cl, "1A", "04", onOffOnly); });
      QStringList expected = {TovLanguage::W(TovLanguage::gQOn), TovLanguage::W(TovLanguage::gQOff)};
      if (!onOffOnly) expected << TovLanguage::W(TovLanguage::gQItem);
      EXPECT_EQ(rows, expected);
      if (n == 2) {
        // Ties the kana to literals, as the comparison above takes both sides from the program's
        // own words. Cutting the list to the expected size drops the box word when there are two
        // rows.
        EXPECT_EQ(expected, (QStringList{"つける", "けす", "どうぐ"}).mid(0, expected.size()));
      }
    }
  }
}

// Rows 0 to 4 give fixed values, row 5 asks for a number from 0 to 1024 and row 6 for a box.
// Typing 33 answers 2100, low byte first, and so gives the same command as row 0. A box sets flag
// 01, which is how box 0 differs from the fixed value 0 of row 4.
TEST(QOutWin, FixedValuesNumberAndBox) {
  const struct {
    int row;
    const char* answer;
    Call call;
    const char* hex;
  } cases[] = {
      {0, "", {}, "0200210000000000"},
      {1, "", {}, "0200120000000000"},
      {2, "", {}, "0200110000000000"},
      {3, "", {}, "0200220000000000"},
      {4, "", {}, "0200000000000000"},
      {5, "2100", {"QNumWin", {}, NumRange{0, 1024}}, "0200210000000000"},
      {5, "", {"QNumWin", {}, NumRange{0, 1024}}, ""},
      {6, "0000", {"QItemWin", {}, std::nullopt, 0}, "0201000000000000"},
      {6, "", {"QItemWin", {}, std::nullopt, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const Result r = drive<QOutWin>({takeRow(c.row)}, [](QOutWin& w, QWidget* cl) { return w.DoCmd(cl, "02"); },
                                    {QString::fromLatin1(c.answer)});
    // The cancelled cases still expect the successor call: backing out loses the command, not the
    // request.
    expectCall(r, c.call);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
}

// The port is the row plus one and goes into bytes 2-3. The on/off picker is opened with 04, so
// its state arrives in bytes 4-5 and the two do not collide: row 2 with 1A00000001000000 gives 1A
// 00 0300 0100 0000.
TEST(QOutpWin, PortThenOnOrOff) {
  const struct {
    int row;
    const char* answer;
    const char* hex;
  } cases[] = {
      {2, "1A00000001000000", "1A00030001000000"},
      {0, "1A00000000000000", "1A00010000000000"},
      {5, "1A00000001000000", "1A00060001000000"},
      {2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const Result r = drive<QOutpWin>({takeRow(c.row)}, [](QOutpWin& w, QWidget* cl) { return w.DoCmd(cl, "1A"); },
                                     {QString::fromLatin1(c.answer)});
    // The fields are checked by hand here because expectCall does not compare onOffOnly.
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].call.picker, QStringLiteral("QOnOffWin"));
    EXPECT_EQ(r.calls[0].call.args, (QStringList{"1A", "04"}));
    // A port can be set to on or off but not from a box, so the box row must be suppressed.
    EXPECT_TRUE(r.calls[0].call.onOffOnly);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
}

// ---- Box, box operation, value source ----------------------------------------------------

TEST(QItemWin, BoxesInEveryVocabulary) {
  for (int n : {0, 2, 4}) {
    SCOPED_TRACE(n);
    Vocabulary vocab(n);
    // Emptied after the vocabulary is set, so the names found below can only have been filled in
    // while the picker was in use.
    TovModule::gQBoxA = {};
    QStringList rows;
    const Result r = drive<QItemWin>({[&](QWidget* w) { rows = rowsOf(w), clickRow(w, 7); }},
                                     [](QItemWin& w, QWidget* cl) { return w.DoCmd(cl, 0); });
    // Mode 0 answers just the box as a 16-bit word with the low byte first, not a whole command.
    EXPECT_EQ(r.hex, QStringLiteral("0700"));
    const QString box = TovLanguage::W(TovLanguage::gQBoxM);
    // The index is the box number: # is 0, A is 1, and G is 7.
    EXPECT_EQ(rows, (QStringList{box + "#", box + "A", box + "B", box + "C", box + "D", box + "E", box + "F", box + "G"}));
    EXPECT_EQ(TovModule::gQBoxA[0], box + "#");
    EXPECT_EQ(TovModule::gQBoxA[7], box + "G");
    if (n == 2) {
      EXPECT_EQ(rows[1], QStringLiteral("はこA"));
    }
  }
  // Mode 1 goes on to the box operation with the box, and answers what it answers.
  const Result r = drive<QItemWin>({takeRow(1)}, [](QItemWin& w, QWidget* cl) { return w.DoCmd(cl, 1); },
                                   {"0A00010005000000"});
  // Row 1 is box A, handed on as 0100; the operation's command then comes back unchanged.
  expectCall(r, {"QHowWin", {"0100"}});
  EXPECT_EQ(r.hex, QStringLiteral("0A00010005000000"));
  // Return with no box selected does nothing.
  bool open = false;
  drive<QItemWin>({[&](QWidget* w) {
                    // The order matters: visibility is read after Return and before Escape, which
                    // closes the window and would hide the difference.
                    listOf(w)->clearSelection(), key(w, Qt::Key_Return), open = w->isVisible();
                    key(w, Qt::Key_Escape);
                  }},
                  [](QItemWin& w, QWidget* cl) { return w.DoCmd(cl, 0); });
  EXPECT_TRUE(open);
}

// The box passed to DoCmd fills bytes 2-3 of the command that the value picker answers. With box
// 0100, the answer 0A00000005000000 becomes 0A 00 0100 0500 0000. Flag 04 in the second case marks
// the value as a box and must survive that step.
TEST(QHowWin, OperationsOnTheBox) {
  const struct {
    int row;
    const char* answer;
    const char* hex;
  } cases[] = {
      {1, "0A00000005000000", "0A00010005000000"},  // A + 5
      {2, "0B04000003000000", "0B04010003000000"},  // A - box C
      {3, "", ""},                                  // MUL, value backed out
      {5, "0E00000002000000", "0E00010002000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const Result r = drive<QHowWin>({takeRow(c.row)}, [](QHowWin& w, QWidget* cl) { return w.DoCmd(cl, "0100"); },
                                    {QString::fromLatin1(c.answer)});
    const QString op = PickerLogic::howOpcode(c.row);
    // The value is asked for with 04 so that it lands in bytes 4-5, leaving the first operand free
    // for the box.
    expectCall(r, {"QWhatWin", {op, "04", ""}, kValue});
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
  for (int n : {0, 1, 2, 3}) {
    Vocabulary vocab(n);
    QString title;
    drive<QHowWin>({[&](QWidget* w) { title = w->windowTitle(), key(w, Qt::Key_Escape); }},
                   [](QHowWin& w, QWidget* cl) { return w.DoCmd(cl, "0100"); });
    EXPECT_EQ(title, n == 1 || n == 2 ? QStringLiteral("どうする？") : QStringLiteral("HOW?"));
  }
}

// A number fills the operand chosen by ap and leaves the flag byte 0; a box does the same and puts
// ap in the flag byte. So 0F with 01 and box 1 gives 0F 01 0100 0000 0000, where the number 10
// gives 0F 00 0A00 0000 0000.
TEST(QWhatWin, NumberOrBoxIntoTheOperandThenY) {
  const struct {
    const char* id;
    const char* ap;
    int row;
    std::deque<QString> answers;
    // Two for opcodes 14 and 15, which ask for Y once X is known, and one when X was backed out or
    // the opcode takes a single value.
    size_t calls;
    const char* hex;
  } cases[] = {
      {"0F", "01", 0, {"0A00"}, 1, "0F000A0000000000"},
      {"0F", "01", 1, {"0100"}, 1, "0F01010000000000"},
      {"0F", "01", 0, {""}, 1, ""},
      {"09", "04", 1, {"0300"}, 1, "0904000003000000"},
      {"14", "01", 0, {"0300", "0004000002000000"}, 2, "1404030002000000"},
      {"15", "01", 1, {"0100", "0000000007000000"}, 2, "1501010007000000"},
      {"14", "01", 0, {"0300", ""}, 2, ""},  // Y backed out
      {"14", "01", 0, {""}, 1, ""},          // X backed out: no Y asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " row " + std::to_string(c.row));
    const Result r = drive<QWhatWin>(
        {takeRow(c.row)},
        [&](QWhatWin& w, QWidget* cl) { return w.DoCmd(cl, QLatin1String(c.id), QLatin1String(c.ap), "T", NumRange{1, 4}); },
        c.answers);
    // Fatal, because the checks below index the first call and, for two calls, the second.
    ASSERT_EQ(r.calls.size(), c.calls);
    EXPECT_EQ(r.calls[0].call.picker, QLatin1String(c.row == 0 ? "QNumWin" : "QItemWin"));
    if (c.row == 0) {
      // Only the number picker is given the range; the box picker has no use for one.
      EXPECT_EQ(r.calls[0].call.range, (NumRange{1, 4}));
    }
    if (c.calls == 2) {
      EXPECT_EQ(r.calls[1].call.picker, QStringLiteral("QWhatWin"));
      // Y comes from another picker of the same kind with opcode 00 and operand 04. Its answer
      // therefore holds nothing but a flag and bytes 4-5, and can be merged with X: 14 00 0300
      // 0000 0000 and 00 04 0000 0200 0000 make 1404030002000000.
      EXPECT_EQ(r.calls[1].call.args, (QStringList{"00", "04", "Y?"}));
      // Y has its own bounds, 0 to 23, whatever range was passed in for X.
      EXPECT_EQ(r.calls[1].call.range, (NumRange{0, 23}));
    }
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
  QString title;
  drive<QWhatWin>({[&](QWidget* w) { title = w->windowTitle(), key(w, Qt::Key_Escape); }},
                  [](QWhatWin& w, QWidget* cl) { return w.DoCmd(cl, "1E", "01", ""); });
  EXPECT_EQ(title, QStringLiteral("What?"));
}

// ---- The number picker -------------------------------------------------------------------

TEST(QNumWin, TypedNumbers) {
  // The answer is the low 16 bits with the low byte first: 300 is 012C, so 2C01, and -32769 wraps
  // to 7FFF, so FF7F. Fractions are cut toward zero, text after leading digits is ignored, and &h
  // reads hexadecimal. The last case is not plain wrapping: the low 16 bits of 10000000000 are
  // E400, yet 0000 is expected.
  const struct {
    const char* text;
    const char* hex;
  } cases[] = {
      {"0", "0000"},     {"256", "0001"},    {"300", "2C01"},   {"65535", "FFFF"}, {"-1", "FFFF"},
      {"65536", "0000"}, {"40000", "409C"},  {"-32768", "0080"}, {"-32769", "FF7F"}, {"2.9", "0200"},
      {"-2.9", "FEFF"},  {"12abc", "0C00"},  {"abc", "0000"},   {"&h10", "1000"},  {"10000000000", "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Result r = drive<QNumWin>({typeAndReturn(QString::fromUtf8(c.text))},
                                    [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); });
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
  // Return at once takes the "0" it opens with; a line feed is Return.
  EXPECT_EQ(drive<QNumWin>({pressReturn()}, [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); }).hex,
            QStringLiteral("0000"));
  // Typing and the line feed share one step, because a window that a step has acted on is given no
  // other.
  EXPECT_EQ(drive<QNumWin>({[](QWidget* w) { typeText(w, "5"), lineFeed(w); }},
                           [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); })
                .hex,
            QStringLiteral("0500"));
}

TEST(QNumWin, ArrowsButtonEscapeAndTitle) {
  auto clickArrow = [](QWidget* w, bool up) {
    auto* arrows = w->findChild<UpDownArrows*>(QStringLiteral("UpDownArrows1"));
    // The two arrows are one widget, so the height of the click decides: 4 falls on the up arrow,
    // 19 on the down arrow.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(6, up ? 4 : 19));
  };
  QString shown;
  Result r = drive<QNumWin>({[&](QWidget* w) {
                              // The field opens at 0, so three clicks must show 3.
                              for (int i = 0; i < 3; ++i) clickArrow(w, true);
                              shown = w->findChild<QLineEdit*>(QStringLiteral("num"))->text();
                              // Accepts through the button, where the next case uses Return; both
                              // must read the field the arrows changed.
                              w->findChild<QPushButton*>(QStringLiteral("DBtn"))->click();
                            }},
                            [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); });
  EXPECT_EQ(shown, QStringLiteral("3"));
  EXPECT_EQ(r.hex, QStringLiteral("0300"));
  r = drive<QNumWin>({[&](QWidget* w) {
                       clickArrow(w, false);
                       shown = w->findChild<QLineEdit*>(QStringLiteral("num"))->text();
                       key(w, Qt::Key_Return);
                     }},
                     [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); });
  // Stepping below zero is allowed without a range, and -1 is then answered as FFFF.
  EXPECT_EQ(shown, QStringLiteral("-1"));
  EXPECT_EQ(r.hex, QStringLiteral("FFFF"));
  r = drive<QNumWin>({[&](QWidget* w) {
                       typeText(w, "65535");
                       clickArrow(w, true);
                       shown = w->findChild<QLineEdit*>(QStringLiteral("num"))->text();
                       key(w, Qt::Key_Escape);
                     }},
                     [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); });
  // The field counts on past 16 bits and does not wrap to 0; narrowing belongs to the answer,
  // which Escape discards here.
  EXPECT_EQ(shown, QStringLiteral("65536"));
  EXPECT_EQ(r.hex, QString());
  // A contextual click on the background backs out.
  r = drive<QNumWin>({[](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 80)); }},
                     [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl); });
  EXPECT_EQ(r.hex, QString());
  for (int n : {0, 1, 4}) {
    Vocabulary vocab(n);
    QNumWin w;
    // The caption is taken from a window built after the vocabulary was set. It is kana for
    // anything above 0, while the title stays English.
    EXPECT_EQ(w.DBtn()->text(), n > 0 ? QStringLiteral("けってい") : QStringLiteral("OK"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NUMBER"));
    EXPECT_FALSE(w.DBtn()->isDefault());
    // With neither default set, QDialog does not turn Return into a click on this button.
    EXPECT_FALSE(w.DBtn()->autoDefault());
    // A click on the arrows must leave the focus in the field, or the keys typed next would go
    // elsewhere.
    EXPECT_EQ(w.UpDownArrows1()->focusPolicy(), Qt::NoFocus);
  }
}

TEST(QNumWin, ARangePutsTheBoundInTheFieldAndStaysOpen) {
  QString shown;
  bool open = false;
  const Result r = drive<QNumWin>({[&](QWidget* w) {
                                    // Called directly so that the second Return can follow in the
                                    // same step; the script would give this window no further one.
                                    typeAndReturn("10")(w);
                                    shown = w->findChild<QLineEdit*>(QStringLiteral("num"))->text();
                                    open = w->isVisible();
                                    key(w, Qt::Key_Return);
                                  }},
                                  [](QNumWin& w, QWidget* cl) { return w.DoCmd(cl, NumRange{1, 4}); });
  // 10 lies above the range 1 to 4, so the first Return replaces it with 4 and keeps the window
  // open. The second Return then accepts 4 as 0400.
  EXPECT_EQ(shown, QStringLiteral("4"));
  EXPECT_TRUE(open);
  EXPECT_EQ(r.hex, QStringLiteral("0400"));
}

// ---- Port and value pickers --------------------------------------------------------------

TEST(PortAndValuePickers, RowsAndResults) {
  struct Case {
    const char* what;
    // Hides the picker's type, so that pickers of different classes fit in one table.
    std::function<QString(QWidget*, PickerFactory*)> open;
    int row;
    const char* answer;
    Call call;
    const char* hex;
  };
  // Gives each picker lambda below the common signature of caller and factory that Case::open
  // stores.
  auto with = [](auto make) {
    return [make](QWidget* caller, PickerFactory* f) { return make(caller, f); };
  };
  // The factory is set before DoCmd, since DoCmd itself opens the successors while it blocks.
  auto pwm = with([](QWidget* c, PickerFactory* f) { QPwmWin w(c); w.setFactory(f); return w.DoCmd(c, "03"); });
  // Starts from port 5, as if the port picker had already answered 0500.
  auto frq = with([](QWidget* c, PickerFactory* f) { QPwmFrqWin w(c); w.setFactory(f); return w.DoCmd(c, "03", "0500"); });
  auto wait = with([](QWidget* c, PickerFactory* f) { QWaitWin w(c); w.setFactory(f); return w.DoCmd(c, "04"); });
  auto ch = with([](QWidget* c, PickerFactory* f) { QChWin w(c); w.setFactory(f); return w.DoCmd(c, "20"); });
  auto in = with([](QWidget* c, PickerFactory* f) { QInWin w(c); w.setFactory(f); return w.DoCmd(c, "06"); });
  auto ana = with([](QWidget* c, PickerFactory* f) { QAnaWin w(c); w.setFactory(f); return w.DoCmd(c, "07"); });
  // Rows map to values by picker: the first PWM row is port 2, IN is the row plus one, and ANA
  // rows 0 and 1 are 0 and 2. The fixed waits are in milliseconds, so 0.5 sec is 500, or F401. A
  // typed or boxed wait puts 1 in the second word where the fixed ones have 0. A PWM box sets flag
  // 04, as its value is the second operand, but a WAIT or CH box sets 01.
  const Case cases[] = {
      {"PWM 2", pwm, 0, "0300020064000000", {"QPwmFrqWin", {"03", "0200"}}, "0300020064000000"},
      {"PWM 5", pwm, 3, "", {"QPwmFrqWin", {"03", "0500"}}, ""},
      {"PWM value 100", frq, 0, "", {}, "0300050064000000"},
      {"PWM value 200", frq, 2, "", {}, "03000500C8000000"},
      {"PWM number", frq, 3, "2C01", {"QNumWin", {}, kValue}, "030005002C010000"},
      {"PWM box 3", frq, 4, "0300", {"QItemWin", {}}, "0304050003000000"},
      {"PWM box backed out", frq, 4, "", {"QItemWin", {}}, ""},
      {"WAIT 0.5", wait, 0, "", {}, "0400F40100000000"},
      {"WAIT 1", wait, 1, "", {}, "0400E80300000000"},
      {"WAIT 2", wait, 2, "", {}, "0400D00700000000"},
      {"WAIT number 3", wait, 3, "0300", {"QNumWin", {}, kValue}, "0400030001000000"},
      {"WAIT box 1", wait, 4, "0100", {"QItemWin", {}}, "0401010001000000"},
      {"CH 2", ch, 2, "", {}, "2000020000000000"},
      {"CH number", ch, 4, "1800", {"QNumWin", {}, NumRange{0, 24}}, "2000180000000000"},
      {"CH box 0", ch, 5, "0000", {"QItemWin", {}}, "2001000000000000"},
      {"IN 3", in, 2, "", {}, "0600030000000000"},
      {"ANA 2", ana, 1, "", {}, "0700020000000000"},
      {"ANA 0", ana, 0, "", {}, "0700000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set up by hand because drive needs the picker's class as a template argument, which the
    // table has erased.
    ScriptedPickers scripted({QString::fromLatin1(c.answer)});
    QWidget caller;
    // Must stand before the open call, which does not return until the row has been taken.
    ModalScript script({takeRow(c.row)});
    Result r;
    r.hex = c.open(&caller, &scripted);
    r.calls = scripted.calls;
    // A missing call means a fixed row, which must be answered without asking anything more.
    expectCall(r, c.call);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
}

// Vocabularies 2 and 5 must show the same kana here, and the two last rows are the number and the
// box in either language.
TEST(PortAndValuePickers, WordsFollowTheVocabulary) {
  for (int n : {0, 2, 5}) {
    Vocabulary vocab(n);
    QStringList wait, ch;
    drive<QWaitWin>({[&](QWidget* w) { wait = rowsOf(w), key(w, Qt::Key_Escape); }},
                    [](QWaitWin& w, QWidget* c) { return w.DoCmd(c, "04"); });
    drive<QChWin>({[&](QWidget* w) { ch = rowsOf(w), key(w, Qt::Key_Escape); }},
                  [](QChWin& w, QWidget* c) { return w.DoCmd(c, "20"); });
    if (n == 0) {
      EXPECT_EQ(wait, (QStringList{"0.5 sec", "1 sec", "2 sec", "NUMBER", "ITEM"}));
    } else {
      EXPECT_EQ(wait, (QStringList{"0.5 びょう", "1 びょう", "2 びょう", "かず", "どうぐ"}));
      EXPECT_EQ(ch, (QStringList{"0", "1", "2", "3", "かず", "どうぐ"}));
    }
  }
}

// ---- Jump and condition ------------------------------------------------------------------

TEST(QGotoWin, LinesOfTheProgramThenNumbers) {
  // In these cases the answer equals the row clicked, so row 10 of an empty program gives 0A00.
  // Blank lines and CR LF endings must not shift it: both forms of the first program answer 0200
  // for row 2.
  const struct {
    const char* program;
    const char* id;
    int row;
    const char* answer;
    const char* hex;
  } cases[] = {
      {"1 LED ON\n\n2 END\n", "05", 2, "", "0200"},
      {"1 LED ON\r\n\r\n2 END\r\n", "05", 2, "", "0200"},
      {"", "05", 0, "", "0000"},
      {"", "05", 10, "", "0A00"},
      {"1 A\n2 B\n", "10", 1, "1000010001000500", "1000010001000500"},
      {"1 A\n2 B\n", "10", 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    QStringList rows;
    int rowHeight = 0;
    const Result r = drive<QGotoWin>({[&](QWidget* w) {
                                       rows = rowsOf(w);
                                       // Measured while the window is open, as the item's
                                       // rectangle comes from the live list view.
                                       rowHeight = listOf(w)->visualItemRect(listOf(w)->item(0)).height();
                                       clickRow(w, c.row);
                                     }},
                                     [&](QGotoWin& w, QWidget* cl) { return w.DoCmd(cl, c.id, QString::fromUtf8(c.program)); },
                                     {QString::fromLatin1(c.answer)});
    // The list is filled up to 64 rows however short the program is, so lines not yet written can
    // be jump targets.
    EXPECT_EQ(rows.size(), 64);
    EXPECT_EQ(rowHeight, 22);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
    // Opcode 05 ends with the bare line, to which the command picker adds the opcode. Opcode 10
    // goes on to the condition with the line as an argument, and the answer is then a whole
    // command.
    if (QLatin1String(c.id) == QLatin1String("10")) expectCall(r, {"QWhatIsWin", {"10", "0100"}});
    else expectCall(r, {});
  }
}

TEST(QWhatIsWin, RelationThenValue) {
  const struct {
    int row;
    const char* answer;
    const char* hex;
  } cases[] = {{1, "0500", "1000010001000500"}, {3, "0000", "1000010003000000"}, {0, "", ""}};
  for (const auto& c : cases) {
    const Result r = drive<QWhatIsWin>({takeRow(c.row)},
                                       [](QWhatIsWin& w, QWidget* cl) { return w.DoCmd(cl, "10", "0100"); },
                                       {QString::fromLatin1(c.answer)});
    // The value is asked for with every relation, and no command results if it is backed out.
    expectCall(r, {"QNumWin", {}, kValue});
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
  }
  for (int n : {0, 2, 3}) {
    Vocabulary vocab(n);
    QString title;
    QStringList rows;
    drive<QWhatIsWin>({[&](QWidget* w) { title = w->windowTitle(), rows = rowsOf(w), key(w, Qt::Key_Escape); }},
                      [](QWhatIsWin& w, QWidget* cl) { return w.DoCmd(cl, "10", "0100"); });
    // Only vocabulary 2 of these has a kana title; vocabulary 3 keeps the English one above kana
    // rows.
    EXPECT_EQ(title, n == 2 ? QStringLiteral("#がどんなとき？") : QStringLiteral("What is #?"));
    const QStringList expected = n == 0 ? QStringList{"EQUAL", "OVER", "UNDER", "UNEQUAL"}
                                        : QStringList{"ひとしい", "おおきい", "ちいさい", "ひとしくない"};
    EXPECT_EQ(rows, expected);
  }
}

// ---- Button, journey, axis ---------------------------------------------------------------

TEST(ChoicePickers, RowsAndResults) {
  // One English and one kana vocabulary: the row number alone decides the command, so the expected
  // hex is the same for both.
  for (int n : {0, 3}) {
    Vocabulary vocab(n);
    QStringList btnRows, runRows, axisRows;
    QString axisTitle;
    Result r = drive<QBtnWin>({[&](QWidget* w) { btnRows = rowsOf(w), clickRow(w, 5); }},
                              [](QBtnWin& w, QWidget* c) { return w.DoCmd(c, "08"); });
    // The row goes unchanged into the first word, so row 5 gives 0500 after the opcode and a zero
    // flag byte.
    EXPECT_EQ(r.hex, QStringLiteral("0800050000000000"));
    r = drive<QLRunWin>({[&](QWidget* w) { runRows = rowsOf(w), clickRow(w, 7); }},
                        [](QLRunWin& w, QWidget* c) { return w.DoCmd(c, "16"); });
    EXPECT_EQ(r.hex, QStringLiteral("1600070000000000"));
    r = drive<QXYZWin>({[&](QWidget* w) { axisRows = rowsOf(w), axisTitle = w->windowTitle(), clickRow(w, 2); }},
                       [](QXYZWin& w, QWidget* c) { return w.DoCmd(c, "1C"); });
    EXPECT_EQ(r.hex, QStringLiteral("1C00020000000000"));
    // The title follows the opcode, 1C here and 1B further down, and stays English in both
    // vocabularies, as do the axis letters.
    EXPECT_EQ(axisTitle, QStringLiteral("MAGNET"));
    EXPECT_EQ(axisRows, (QStringList{"X", "Y", "Z"}));
    if (n == 0) {
      EXPECT_EQ(btnRows, (QStringList{"BUTTON", "UP", "DOWN", "LEFT", "RIGHT", "ENTER"}));
      EXPECT_EQ(runRows.last(), QStringLiteral("JOURNEY7"));
    } else {
      EXPECT_EQ(btnRows, (QStringList{"ぼたん", "うえ", "した", "ひだり", "みぎ", "えんたー"}));
      EXPECT_EQ(runRows.last(), QStringLiteral("ぼうけん7"));
    }
  }
  QString title;
  const Result r = drive<QXYZWin>({[&](QWidget* w) { title = w->windowTitle(), key(w, Qt::Key_Return); }},
                                  [](QXYZWin& w, QWidget* c) { return w.DoCmd(c, "1B"); });
  EXPECT_EQ(title, QStringLiteral("ACCEL"));
  // Return without moving takes row 0, the X axis.
  EXPECT_EQ(r.hex, QStringLiteral("1B00000000000000"));
}

// ---- Line edit picker --------------------------------------------------------------------

TEST(QModifyWin, OperationOrMinusOne) {
  // DoCmd answers a row number instead of hex, so it is turned into text to fit the result that
  // drive returns.
  const auto open = [](QModifyWin& w, QWidget*) {
    // Placed by hand because this DoCmd has no caller to stand beside; the last check expects the
    // window to open at this very point.
    w.setGeometry(300, 200, w.width(), w.height());
    return QString::number(w.DoCmd());
  };
  const struct {
    const char* what;
    std::vector<ModalScript::Step> steps;
    const char* result;
  } cases[] = {
      {"Return", {pressReturn()}, "0"},
      {"Esc after moving to DELETE ALL",
       {[](QWidget* w) {
         // Four moves down select row 4, so the case proves that Escape answers -1 and not the row
         // reached.
         for (int i = 0; i < 4; ++i) key(w, Qt::Key_Down);
         key(w, Qt::Key_Escape);
       }},
       "-1"},
      {"click on COPY", {takeRow(5)}, "5"},
      {"contextual click", {[](QWidget* w) { clickRow(w, 2, Qt::RightButton); }}, "-1"},
      {"frame close", {[](QWidget* w) { w->close(); }}, "-1"},
      {"selection cleared", {[](QWidget* w) { listOf(w)->clearSelection(), key(w, Qt::Key_Return); }}, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The ways of leaving without a choice must all give -1, since 0 is already the first
    // operation.
    EXPECT_EQ(drive<QModifyWin>(c.steps, open).hex, QLatin1String(c.result));
  }
  Vocabulary vocab(1);
  QStringList rows;
  QPoint at;
  // The position is read inside the step, while the window is on screen.
  drive<QModifyWin>({[&](QWidget* w) { rows = rowsOf(w), at = w->geometry().topLeft(), key(w, Qt::Key_Escape); }}, open);
  EXPECT_EQ(rows, (QStringList{"かえる", "いれる", "けす", "からの ぎょうを けす", "すべてを けす", "こぴー"}));
  EXPECT_EQ(at, QPoint(300, 200));
}

// ---- PRINT -------------------------------------------------------------------------------

TEST(QPrintWin, CharactersSpaceAndBox) {
  // Rows 0 to 31 count down from code FF, so row 31 is FF - 1F = E0. Row 32 is the space, 20, and
  // row 33 takes a box, which sets flag 01: box 7 gives 13 01 0700 0000 0000.
  const struct {
    int row;
    const char* answer;
    const char* hex;
  } cases[] = {
      {0, "", "1300FF0000000000"},  {31, "", "1300E00000000000"}, {32, "", "1300200000000000"},
      {33, "0700", "1301070000000000"}, {33, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    QStringList rows;
    const Result r = drive<QPrintWin>({[&](QWidget* w) { rows = rowsOf(w), clickRow(w, c.row); }},
                                      [](QPrintWin& w, QWidget* cl) { return w.DoCmd(cl, "13"); },
                                      {QString::fromLatin1(c.answer)});
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
    // Fatal because fixed indexes up to 32 are read next.
    ASSERT_EQ(rows.size(), 34);
    // The list shows the character at 0x100 above the code in the command: 0x1FF stands for FF and
    // 0x1E0 for E0.
    EXPECT_EQ(rows[0], QString(QChar(0x1FF)));
    EXPECT_EQ(rows[31], QString(QChar(0x1E0)));
    EXPECT_EQ(rows[32], QStringLiteral(" "));
    if (c.row == 33) expectCall(r, {"QItemWin", {}});
  }
  for (int n : {0, 1}) {
    Vocabulary vocab(n);
    QStringList rows;
    QString title;
    drive<QPrintWin>({[&](QWidget* w) { rows = rowsOf(w), title = w->windowTitle(), key(w, Qt::Key_Escape); }},
                     [](QPrintWin& w, QWidget* cl) { return w.DoCmd(cl, "13"); });
    // The last row alone is translated here; the title stays CHR in both vocabularies.
    EXPECT_EQ(rows.last(), n == 0 ? QStringLiteral("ITEM") : QStringLiteral("どうぐ"));
    EXPECT_EQ(title, QStringLiteral("CHR"));
  }
}

// ---- DRAW --------------------------------------------------------------------------------

TEST(QDrawWin, DotsAndOk) {
  auto dot = [](QWidget* w, int i, Qt::MouseButton b = Qt::LeftButton) {
    // The dots are 20 by 20, so this point is the middle of one.
    QTest::mouseClick(w->findChild<OvalShape*>(QStringLiteral("qd%1").arg(i)), b, {}, QPoint(10, 10));
  };
  auto ok = [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("DBtn"))->click(); };
  const auto open = [](QDrawWin& w, QWidget* c) { return w.DoCmd(c, "21"); };
  // The 25 dots are packed ten to a word: dot i sets bit i % 10 of word i / 10. Dot 24 is bit 4 of
  // the third word, giving 1000 in its last two bytes with the low byte first. All dots together
  // fill 10, 10 and 5 bits: 03FF, 03FF and 001F, written FF03 FF03 1F00.
  const struct {
    const char* what;
    ModalScript::Step step;
    const char* hex;
  } cases[] = {
      {"no dot", ok, "2100000000000000"},
      {"top right", [&](QWidget* w) { dot(w, 0), ok(w); }, "2100010000000000"},
      {"bottom left", [&](QWidget* w) { dot(w, 24), ok(w); }, "2100000000001000"},
      {"all dots",
       [&](QWidget* w) {
         // A click toggles a dot, so one click on each of them, starting from an empty grid, turns
         // all of them on.
         for (int i = 0; i < 25; ++i) dot(w, i);
         ok(w);
       },
       "2100FF03FF031F00"},
      {"twice is off again", [&](QWidget* w) { dot(w, 7), dot(w, 7), ok(w); }, "2100000000000000"},
      {"a contextual click on a dot toggles it", [&](QWidget* w) { dot(w, 0, Qt::RightButton), ok(w); }, "2100010000000000"},
      {"a contextual click beside the dots", [&](QWidget* w) { dot(w, 0), QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5)); }, ""},
      {"Escape after drawing", [&](QWidget* w) { dot(w, 0), key(w, Qt::Key_Escape); }, ""},
      {"Return is OK", [&](QWidget* w) { dot(w, 4), key(w, Qt::Key_Return); }, "2100100000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window is built for each case, so dots set in one do not carry over to the next.
    EXPECT_EQ(drive<QDrawWin>({c.step}, open).hex, QLatin1String(c.hex));
  }
  QDrawWin w;
  // Dot 0 stands at the top right and dot 24 at the bottom left, so the numbering does not start
  // at the left as one might expect.
  EXPECT_EQ(w.qd(0)->geometry(), QRect(140, 20, 20, 20));
  EXPECT_EQ(w.qd(24)->geometry(), QRect(20, 140, 20, 20));
  EXPECT_EQ(w.DBtn()->geometry(), QRect(52, 171, 80, 20));
  Vocabulary vocab(3);
  // Built anew because the vocabulary changed after w was made.
  EXPECT_EQ(QDrawWin().DBtn()->text(), QStringLiteral("けってい"));
}
