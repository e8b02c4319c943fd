// The opcode look-up, the hex helpers and the number reading of the tile language.
#include "tile/TovHex.h"

#include <gtest/gtest.h>

using namespace TovModule;

// The look-up takes the whole word and ignores case: "rnd" and "out" are found, while "LE", "LEDS"
// and " LED" with its leading space are not. Zero is the answer for a word without an opcode, so
// "LET" and "+" give 0 too, although their commands do have codes: the writer tests use 9 for an
// assignment and 10 for an addition.
TEST(TovHex, CmdToNumMapsEveryWordAndNothingElse) {
  struct Case {
    const char* word;
    int code;
  } const cases[] = {
      {"LED", 1},   {"out", 2},    {"PWM", 3},     {"Wait", 4},   {"GOTO", 5},   {"IN", 6},     {"ANA", 7},
      {"BTN", 8},   {"rnd", 15},   {"RANDOM", 15}, {"GOIF", 16},  {"END", 17},   {"CLS", 18},   {"PRINT", 19},
      {"LC", 20},   {"SCR", 21},   {"LRUN", 22},   {"BEEP", 23},  {"CLT", 24},   {"TICK", 25},  {"OUTP", 26},
      {"ACCEL", 27}, {"MAGNET", 28}, {"TEMP", 29}, {"RADIOT", 30}, {"RADIOR", 31}, {"CH", 32},  {"DRAW", 33},
      {"LET", 0},   {"+", 0},      {"", 0},        {"LEDS", 0},   {"LE", 0},     {" LED", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CmdToNum(QString::fromUtf8(c.word)), c.code) << c.word;
}

// HEX2 keeps the low byte alone, so 256 gives "00". Int16toHex writes 16 bits with the low byte
// first: 523 is 0x020B and becomes "0B02", and -2 is 0xFFFE and becomes "FEFF".
TEST(TovHex, ByteAndOperandTexts) {
  struct Case {
    qint64 value;
    const char* hex2;
    const char* int16;
  } const cases[] = {
      {0, "00", "0000"},   {1, "01", "0100"},     {5, "05", "0500"},     {33, "21", "2100"},
      {171, "AB", "AB00"}, {255, "FF", "FF00"},   {256, "00", "0001"},   {523, "0B", "0B02"},
      {4096, "00", "0010"}, {32767, "FF", "FF7F"}, {-1, "FF", "FFFF"},   {-2, "FE", "FEFF"},
      {-32768, "00", "0080"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HEX2(c.value), QLatin1String(c.hex2)) << c.value;
    EXPECT_EQ(Int16toHex(c.value), QLatin1String(c.int16)) << c.value;
  }
}

// A command is 16 digits: opcode, kinds, then operands A, B and C of four digits each. The opcode
// and A come from the first text, B from the second, C from the third, and the kinds of the three
// are ORed. In the first row 01 OR 04 gives 05, A stays 0500, B is 0300, and the empty third text
// leaves C at 0000.
TEST(TovHex, MargeQCodeTakesEachOperandFromItsOwnTextAndOrsTheKinds) {
  struct Case {
    const char *first, *second, *third, *result;
  } const cases[] = {
      {"1401050000000000", "0004000003000000", "", "1405050003000000"},  // kinds already set survive
      {"0900030000000000", "0004000002000000", "", "0904030002000000"},
      {"0100010000000000", "", "", "0100010000000000"},
      {"0300020064000000", "", "", "0300020000000000"},  // B and C always come from their own texts
      {"1000000000000000", "0000000001000000", "0010000000000500", "1010000001000500"},
      {"0900", "", "", "090000000000"},  // a short first text gives a short result
      {"09ZZ030000000000", "00X4000002000000", "", "0900030002000000"},  // no hex digits read as 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(MargeQCode(QLatin1String(c.first), QLatin1String(c.second), QLatin1String(c.third)),
              QLatin1String(c.result))
        << c.first;
}

// The position counts hex digits, not bytes, so the second command starts at 16. Bytes past the
// end read as 0, and a lone last digit F reads as 0x0F, not 0xF0. In "1G" the digit before the
// foreign one still counts.
TEST(TovHex, CommandsReadFromHexTextToleratePartialAndForeignDigits) {
  const Command led{1, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(hexOf(led), QStringLiteral("0100010000000000"));
  EXPECT_EQ(commandAt(u"0100010000000000FF", 0), led);
  EXPECT_EQ(commandAt(u"0100010000000000FF", 16), (Command{0xFF, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(commandAt(u"0100010000000000F", 16), (Command{0x0F, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(commandAt(u"1G0Z", 0), (Command{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(commandAt(u"", 0), Command{});
  // Operands are stored low byte first: FF 03 is 0x03FF, or 1023. The bytes 00 80 give 0x8000
  // through operand and -32768 through signedOperand.
  const Command wide{0x21, 0, 0xFF, 0x03, 0, 0x80, 0x1F, 0};
  EXPECT_EQ(operand(wide, 1), 1023);
  EXPECT_EQ(operand(wide, 2), 0x8000);
  EXPECT_EQ(signedOperand(wide, 2), -32768);
  EXPECT_EQ(operand(wide, 3), 31);
}

// Reading stops at the first character that cannot continue the number, and no number at all gives
// 0. The fraction is kept, and sixteen F digits wrap to -1 as a signed 64-bit value.
TEST(TovHex, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } const cases[] = {
      {"12", 12},     {"-3", -3},   {"2.9", 2.9},   {"-2.9", -2.9}, {"12abc", 12}, {"abc", 0},
      {"", 0},        {"&h1E", 30}, {"&H1f", 31},   {"&hA", 10},    {"&b101", 5},  {"&o17", 15},
      {" 7", 7},      {"+4", 4},    {".5", 0.5},    {"1e3", 1000},  {"&hFFFFFFFFFFFFFFFF", -1}, {"-", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// "Whole" means that the entire text must be a number, not that it is an integer: "2.5" passes.
// This is stricter than Val, which accepts a leading space and trailing letters.
TEST(TovHex, OnlyWholeNumbersPassTheNumericTest) {
  for (const char* yes : {"0", "5", "-4", "+4", "2.5", "-2.", ".5", "70000", "&h1E", "&HA"})
    EXPECT_TRUE(IsNumeric(QString::fromUtf8(yes))) << yes;
  for (const char* no : {"", "A", "[0]", "#", "-", ".", "5A", "1E", "&h", "&hG", " 5", "\"5\"", "1,2"})
    EXPECT_FALSE(IsNumeric(QString::fromUtf8(no))) << no;
}
