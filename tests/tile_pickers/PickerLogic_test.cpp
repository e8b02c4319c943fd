// What the pickers compute without a window: the number field, the arrows and the operand
// ranges, the jump picker's rows, the DRAW bits, and what every composition makes of a
// backed-out inner picker.
#include "tile/PickerLogic.h"

#include <gtest/gtest.h>

using namespace PickerLogic;

// The operand is the low 16 bits of the number, low byte first: 300 is 0x012C and becomes 2C01,
// 65536 becomes 0000 and -1 becomes FFFF. A fraction is cut toward zero, so -2.9 gives FEFF, which
// is -2. Letters after leading digits are dropped, text without a number counts as 0, and &h10 is
// read as 16.
TEST(PickerNumbers, TextBecomesA16BitOperand) {
  const struct {
    const char* text;
    const char* hex;
  } cases[] = {
      {"0", "0000"},      {"5", "0500"},      {"255", "FF00"},   {"256", "0001"},       {"300", "2C01"},
      {"1000", "E803"},   {"32767", "FF7F"},  {"65535", "FFFF"}, {"-1", "FFFF"},        {"65536", "0000"},
      {"40000", "409C"},  {"-32768", "0080"}, {"-32769", "FF7F"}, {"2.9", "0200"},      {"-2.9", "FEFF"},
      {"12abc", "0C00"},  {"abc", "0000"},    {"", "0000"},      {"&h10", "1000"},      {"10000000000", "0000"},
      {"-10000000000", "0000"}, {"2147483647", "FFFF"}, {"2147483648", "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberToHex(QString::fromUtf8(c.text)), QLatin1String(c.hex));
    // With no range nothing is turned away. Even 10000000000 is accepted, and it becomes 0000
    // although its low 16 bits are not zero.
    const NumAccept a = acceptNumber(QString::fromUtf8(c.text), std::nullopt);
    EXPECT_TRUE(a.accepted);
    EXPECT_EQ(a.hex, QLatin1String(c.hex));
  }
}

// A step reads the text as the operand does, then adds to the whole number, not to its 16 bits:
// 65535 goes on to 65536 instead of 0. The result is written in decimal, so &h10 stepped down is
// 15, and the largest signed 64-bit number stays where it is.
TEST(PickerNumbers, ArrowsStepTheWholeNumberWithoutWrapping) {
  const struct {
    const char* text;
    int delta;
    const char* after;
  } cases[] = {
      {"0", 1, "1"},          {"0", -1, "-1"},     {"65535", 1, "65536"}, {"abc", -1, "-1"},
      {"2.9", 1, "3"},        {"-2.9", 1, "-1"},   {"12abc", 1, "13"},    {"&h10", -1, "15"},
      {"9223372036854775807", 1, "9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stepNumber(QString::fromUtf8(c.text), c.delta, std::nullopt), QLatin1String(c.after));
  }
}

// Both bounds belong to the range. A number outside it is not accepted, and the field gets the
// nearer bound instead. The check is on the whole number before it is cut to 16 bits: 10000000000
// ends at 4, where its operand 0000 would have led to 1.
TEST(PickerNumbers, ARangeKeepsTheFieldInsideTheOperand) {
  const NumRange rnd{1, 4};
  const struct {
    const char* text;
    bool accepted;
    const char* result;  // hex when accepted, else the field's new text
  } cases[] = {
      {"10", false, "4"}, {"4", true, "0400"}, {"1", true, "0100"}, {"0", false, "1"},
      {"-5", false, "1"}, {"abc", false, "1"}, {"3.7", true, "0300"}, {"10000000000", false, "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const NumAccept a = acceptNumber(QString::fromUtf8(c.text), rnd);
    EXPECT_EQ(a.accepted, c.accepted);
    // An accepted entry is judged by its hex, a refused one by the text put back in the field.
    EXPECT_EQ(c.accepted ? a.hex : a.fieldText, QLatin1String(c.result));
  }
  EXPECT_EQ(stepNumber(QStringLiteral("4"), 1, rnd), QStringLiteral("4"));
  EXPECT_EQ(stepNumber(QStringLiteral("1"), -1, rnd), QStringLiteral("1"));
  // The step comes first and the bounds after it: 99 goes to 98, which is then brought down to 4.
  EXPECT_EQ(stepNumber(QStringLiteral("99"), -1, rnd), QStringLiteral("4"));
}

// A slot is the 16-bit word of the command that holds the operand, counted from 1 after the opcode
// and flag bytes. GOIF (0x10) has its line, relation and value in slots 1, 2 and 3, so its typed
// value is slot 3.
TEST(PickerNumbers, EachTypedOperandHasTheCompilersRange) {
  const struct {
    int opcode, slot, lo, hi;
  } cases[] = {
      {0x02, 1, 0, 1024}, {0x03, 2, 0, 32767}, {0x04, 1, 0, 32767}, {0x1E, 1, 0, 32767},
      {0x10, 3, 0, 32767}, {0x09, 2, 0, 32767}, {0x0E, 2, 0, 32767}, {0x0F, 1, 1, 4},
      {0x14, 1, 0, 31},   {0x14, 2, 0, 23},    {0x15, 1, 0, 31},    {0x15, 2, 0, 23},
      {0x20, 1, 0, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opcode * 10 + c.slot);
    EXPECT_EQ(operandRange(c.opcode, c.slot), (NumRange{c.lo, c.hi}));
  }
  EXPECT_FALSE(operandRange(0x05, 1));  // a line
  // X and Y fill slots 1 and 2 of this command, so slot 3 has no range and the optional comes back
  // empty.
  EXPECT_FALSE(operandRange(0x14, 3));
}

// Blank lines take no row, so two program lines fill rows 0 and 1. The rows after them show their
// own position counted from 1, padded to two characters: row 2 is " 3".
TEST(PickerGotoRows, ProgramLinesThenNumbersUpTo64) {
  const QStringList lf = gotoRows(QStringLiteral("1 LED ON\n\n2 END\n"));
  ASSERT_EQ(lf.size(), 64);
  EXPECT_EQ(lf[0], QStringLiteral("1 LED ON"));
  EXPECT_EQ(lf[1], QStringLiteral("2 END"));
  EXPECT_EQ(lf[2], QStringLiteral(" 3"));
  EXPECT_EQ(lf[8], QStringLiteral(" 9"));
  EXPECT_EQ(lf[9], QStringLiteral("10"));
  EXPECT_EQ(lf[63], QStringLiteral("64"));
  // Any line end gives the same rows.
  EXPECT_EQ(gotoRows(QStringLiteral("1 LED ON\r\r2 END\r")), lf);
  EXPECT_EQ(gotoRows(QStringLiteral("1 LED ON\r\n\r\n2 END\r\n")), lf);

  const QStringList empty = gotoRows(QString());
  ASSERT_EQ(empty.size(), 64);
  EXPECT_EQ(empty.first(), QStringLiteral(" 1"));

  QStringList many;
  for (int i = 0; i < 70; ++i) many << QStringLiteral("L%1").arg(i);
  // 64 is a minimum and not a limit: 70 lines stay 70 rows, with no numbers added.
  EXPECT_EQ(gotoRows(many.join(QLatin1Char('\n'))), many);
}

// Dot d is bit d % 10 of word d / 10, and each word is written low byte first. Dot 9 is 0x0200 in
// the first word and dot 10 is 0x0001 in the second, which gives 0002 0100 after the opcode and
// flag bytes.
TEST(PickerDraw, DotsPackIntoThreeWords) {
  const struct {
    std::vector<int> dots;
    const char* hex;
  } cases[] = {
      {{}, "2100000000000000"},
      {{0}, "2100010000000000"},   // top right
      {{4}, "2100100000000000"},   // top left
      {{24}, "2100000000001000"},  // bottom left
      {{20}, "2100000000000100"},  // bottom right
      {{9, 10}, "2100000201000000"},
      {{3, 3}, "2100000000000000"},  // twice: off again
  };
  for (const auto& c : cases) {
    DrawWords w{};
    // Passing the opposite of the dot's present bit makes each entry a toggle, so {3, 3} ends
    // blank.
    for (int d : c.dots) w = drawSet(w, d, !(w[std::size_t(d / 10)] & (1 << (d % 10))));
    EXPECT_EQ(drawResult(QStringLiteral("21"), w), QLatin1String(c.hex));
  }
  DrawWords all{};
  for (int d = 0; d < 25; ++d) all = drawSet(all, d, true);
  // Ten dots fill a word to 0x03FF, and the last five leave 0x001F in the third.
  EXPECT_EQ(drawResult(QStringLiteral("21"), all), QStringLiteral("2100FF03FF031F00"));
}

// Every composition that takes an inner picker's answer ends in "" when that picker was backed
// out of, never in a shortened or completed command.
TEST(PickerCompositions, ABackedOutInnerPickerGivesNoCommand) {
  // A backed-out picker answers with an empty string. QString compares null and empty as equal, so
  // either passes here.
  const QString none;
  const struct {
    const char* what;
    QString result;
  } cases[] = {
      {"LED box", onOffResult("01", "01", 2, none)},
      {"OUT number", outResult("02", 5, "NUMBER", none)},
      {"OUT box", outResult("02", 6, "ITEM", none)},
      {"OUTP on/off", outpResult("1A", "3", none)},
      {"box operation", itemResult(1, 1, none)},
      {"MUL value", howResult(3, "0100", none)},
      {"value number", whatResult("0F", "01", 0, none)},
      {"value box", whatResult("0F", "01", 1, none)},
      {"Y", whatWithY("1401030000000000", none)},
      {"GOTO", gotoCommand(none)},
      {"GOIF value", goifResult("10", "0100", 1, none)},
      {"PWM number", pwmFrqResult("03", "0200", 3, "NUMBER", none)},
      {"PWM box", pwmFrqResult("03", "0200", 4, "ITEM", none)},
      {"WAIT number", waitResult("04", 3, none)},
      {"WAIT box", waitResult("04", 4, none)},
      {"CH number", chResult("20", 4, "NUMBER", none)},
      {"CH box", chResult("20", 5, "ITEM", none)},
      {"PRINT box", printResult("13", 33, 34, none)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, QString()) << c.what;
}

// A command is an opcode byte, a flag byte and three words. Flag 01 marks a box in the first word
// and 04 a box in the second. Outer pickers fill in the inner command: "A + 5" puts box 0100 into
// the first word of 0A00000005000000, and "LC 3, box B" joins X with the second word and flag 04
// of Y.
TEST(PickerCompositions, WholeAnswersMakeWholeCommands) {
  const struct {
    const char* what;
    QString result;
    // PRINT rows count down from 255, so row 31 is 224 (E0). Row 32 is the space, 0x20, and row 33
    // takes a box.
    const char* hex;
  } cases[] = {
      {"LED ON", onOffResult("01", "01", 0, {}), "0100010000000000"},
      {"LED OFF", onOffResult("01", "01", 1, {}), "0100000000000000"},
      {"LED box B", onOffResult("01", "01", 2, "0200"), "0101020000000000"},
      {"B box G", onOffResult("1A", "04", 2, "0700"), "1A04000007000000"},
      {"OUT 33", outResult("02", 0, "33", {}), "0200210000000000"},
      {"OUT box #", outResult("02", 6, "ITEM", "0000"), "0201000000000000"},
      {"OUTP 3 ON", outpResult("1A", "3", "1A00000001000000"), "1A00030001000000"},
      {"OUTP 6 box G", outpResult("1A", "6", "1A04000007000000"), "1A04060007000000"},
      {"A + 5", howResult(1, "0100", "0A00000005000000"), "0A00010005000000"},
      {"A - C", howResult(2, "0100", "0B04000003000000"), "0B04010003000000"},
      {"# = 300", howResult(0, "0000", "090000002C010000"), "090000002C010000"},
      {"RND 10", whatResult("0F", "01", 0, "0A00"), "0F000A0000000000"},
      {"RND box A", whatResult("0F", "01", 1, "0100"), "0F01010000000000"},
      {"LC 3, box B", whatWithY(whatResult("14", "01", 0, "0300"), whatResult("00", "04", 1, "0200")),
       "1404030002000000"},
      {"GOTO 3rd", gotoCommand("0200"), "0500020000000000"},
      {"GOIF", goifResult("10", "0100", 1, "0500"), "1000010001000500"},
      {"PRINT 255", printResult("13", 0, 34, {}), "1300FF0000000000"},
      {"PRINT 224", printResult("13", 31, 34, {}), "1300E00000000000"},
      {"PRINT space", printResult("13", 32, 34, {}), "1300200000000000"},
      {"PRINT box 7", printResult("13", 33, 34, "0700"), "1301070000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, QLatin1String(c.hex)) << c.what;
}
