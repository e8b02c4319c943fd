// The statement encoder over hand-made token lists, and the statement object's normalising.
#include "tile/TovClass.h"
#include "tile/TovEncode.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace TovModule;

namespace {

// Encodes one token list and prints its bytes as hex digits. Callers that check only the encoding
// leave notes null.
QString hexOfTokens(const QStringList& tokens, QStringList* notes = nullptr) { return hexOf(OrvToTov(tokens, notes)); }

// Splits on spaces and drops empty pieces, so a token made here can neither contain a space nor be
// empty. The random test below builds its lists without this helper and does include an empty
// token.
QStringList toks(const char* spaced) { return QString::fromUtf8(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

// Each row pins one statement's exact bytes, including input that is out of range, half typed or
// unknown. Such input still encodes: numbers are pulled into range, and an unknown word gives all
// zeros.
TEST(TovEncode, EdgeTable) {
  // Tokens are written space-separated; a comma is a token of its own.
  struct Case {
    const char* tokens;
    // Byte 0 is the opcode and byte 1 flags the operands that are boxes: 01 for slot 1, 04 for
    // slot 2, 10 for slot 3. Three 16-bit slots follow, low byte first. "OUT 1 , A" is 1A, flag
    // 04, 0100 for output 1, 0100 for box A and an unused 0000. Lines are stored less one, so
    // "GOTO 12" holds 0B.
    const char* hex;
  } const cases[] = {
      {"LED 1", "0100010000000000"},
      {"LED A", "0101010000000000"},
      {"LED 7", "0100010000000000"},
      {"LED -3", "0100000000000000"},
      {"OUT 3 , 1", "1A00030001000000"},
      {"OUT 9 , 5", "1A00060001000000"},
      {"OUT 1 , A", "1A04010001000000"},  // the state of the output may be a box
      {"OUT 1024", "0200000400000000"},
      {"OUT 5000", "0200000400000000"},
      {"OUT", "0000000000000000"},
      {"OUT 1 , 2 , 3", "1A00010001000000"},
      {"PWM 1 , 100", "0300020064000000"},
      {"PWM 9 , B", "0304050002000000"},
      {"PWM 3", "0300000000000000"},
      {"WAIT 30", "04001E0001000000"},
      {"WAIT 30 , 60", "04001E0001000000"},
      {"WAIT 30 , 1000", "04001E0000000000"},
      {"WAITMS 30", "04001E0000000000"},
      {"WAIT 30 , 60 , 1", "04001E0001000000"},
      {"WAIT 40000", "0400FF7F01000000"},
      {"WAIT C", "0401030001000000"},
      {"GOTO 1", "0500000000000000"},
      {"GOTO 0", "0500000000000000"},
      {"GOTO 12", "05000B0000000000"},
      {"IF [0] > 5 GOTO 3", "1000020001000500"},
      {"IF [0] != 70000 GOTO 1", "100000000300FF7F"},
      {"IF [0] = A GOTO 2", "1010010000000100"},  // compared with box A
      {"IF [0] = 5 2", "1000010000000500"},  // written with THEN: the line is the fifth token
      {"IF # < 3", "0000000000000000"},  // no line: no jump
      {"RND 9", "0F00040000000000"},
      {"RND 0", "0F00010000000000"},
      {"RND B", "0F01020000000000"},
      {"BTN UP", "0800010000000000"},
      {"BTN 1", "0800010000000000"},
      {"BTN 30", "0800010000000000"},
      {"BTN &h1E", "0800010000000000"},
      {"BTN &h1F", "0800020000000000"},
      {"BTN ENTER", "0800050000000000"},
      {"BTN 10", "0800050000000000"},
      {"BTN 030", "0800000000000000"},
      {"BTN SPACE", "0800000000000000"},
      {"BTN", "0800000000000000"},  // half typed: button 0, no error
      {"IN 2", "0600020000000000"},
      {"IN 0", "0600010000000000"},
      {"IN", "0000000000000000"},
      {"ANA 5", "0700020000000000"},
      {"PRINT \"A\"", "1300410000000000"},
      {"? \"HELLO\"", "1300480000000000"},
      {"PRINT \"\"", "1300000000000000"},
      {"PRINT A", "1301010000000000"},
      {"LC 40 , 30", "14001F0017000000"},
      {"LOCATE A , [0]", "1405010000000000"},
      {"SCR 2 , 3", "1500020003000000"},
      {"LRUN 9", "1600070000000000"},
      {"CLS", "1200000000000000"},
      {"BEEP", "17000B0203000000"},
      {"BEEP 10 , 20", "17000B0203000000"},
      {"CLT", "1800000000000000"},
      {"TICK", "1900000000000000"},
      {"END", "1100000000000000"},
      {"AccelZ", "1B00020000000000"},
      {"accelx 5", "1B00000000000000"},
      {"Accel 5", "1B00020000000000"},
      {"Magnet 1", "1C00010000000000"},
      {"Magnet", "1C00000000000000"},
      {"MagnetY", "1C00010000000000"},
      {"TEMP", "1D00000000000000"},
      {"RadioT 40000", "1E00FF7F00000000"},
      {"RadioR", "1F00000000000000"},
      {"CHANNEL 30", "2000180000000000"},
      {"DRAW \"1F001F001F\"", "21001F001F001F00"},
      {"DRAW \"0102030405\"", "2100410083000500"},
      {"DRAW \"FFFFFFFFFF\"", "2100FF03FF031F00"},
      {"DRAW", "2100000000000000"},
      {"A = 5", "0900010005000000"},
      {"[0] = Z", "090400001A000000"},
      {"# = -4", "0900000000000000"},
      {"B = C", "0904020003000000"},
      {"A % 3", "0E00010003000000"},
      {"A +", "0A00000000000000"},
      {"A ^ 3", "0000000000000000"},
      {"FOO", "0000000000000000"},
      {"led 1", "0100010000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOfTokens(toks(c.tokens)), QLatin1String(c.hex)) << c.tokens;
}

// Only the number of notes is checked, not their wording. Notes add up within a statement: "LC H ,
// Z" gives two because both boxes lie past G, and "IF A => 5 GOTO 3" gives one for comparing a box
// other than [0] and one for the comparison.
TEST(TovEncode, NotesTellWhatTheBoardWillNotDo) {
  struct Case {
    const char* tokens;
    int notes;
  } const cases[] = {
      {"IF A > 5 GOTO 10", 1}, {"IF [0] > 5 GOTO 10", 0}, {"IF # > 5 GOTO 10", 0}, {"LED H", 1},
      {"LED G", 0},            {"H = 1", 1},             {"A = H", 1},          {"PRINT Q", 1},
      {"LED 1", 0},            {"LC H , Z", 2},
      // Comparisons the board lacks; "<>" is its "!=".
      {"IF [0] >= 5 GOTO 3", 1}, {"IF [0] <= 5 GOTO 3", 1}, {"IF [0] <> 5 GOTO 3", 0}, {"IF A => 5 GOTO 3", 2},
      // A text that names no button tests every button.
      {"BTN SPACE", 1},        {"BTN &h0A", 1},          {"BTN 0", 0},          {"BTN &h1E", 0},
      {"BTN", 0},
  };
  for (const Case& c : cases) {
    // A new list for each row keeps the notes of one statement out of the next one's count.
    QStringList notes;
    OrvToTov(toks(c.tokens), &notes);
    EXPECT_EQ(notes.size(), c.notes) << c.tokens << ": " << notes.join(QLatin1Char('|')).toStdString();
  }
  // The encoding itself stays as the board reads it.
  EXPECT_EQ(hexOfTokens(toks("IF A > 5 GOTO 10")), QStringLiteral("1000090001000500"));
  // H is still stored as box 8 with the slot 1 flag set, although the same statement earns a note
  // above.
  EXPECT_EQ(hexOfTokens(toks("LED H")), QStringLiteral("0101080000000000"));
}

TEST(TovEncode, ParsersReadTheirTokenKinds) {
  // Starts as true so that the first check proves the parser clears it for a number.
  bool isBox = true;
  EXPECT_EQ(TovNumRange(QStringLiteral("2.9"), 0, 10, isBox), 2);
  EXPECT_FALSE(isBox);
  // Fractions are cut toward zero, so -2.9 becomes -2 and not -3.
  EXPECT_EQ(TovNumRange(QStringLiteral("-2.9"), -10, 10), -2);
  // Only the first letter counts: "AB" is box A, number 1.
  EXPECT_EQ(TovNumRange(QStringLiteral("AB"), 0, 10, isBox), 1);
  EXPECT_TRUE(isBox);
  // Without the flag argument a box cannot be reported, and the letters end up at the low end of
  // the range, 3.
  EXPECT_EQ(TovNumRange(QStringLiteral("AB"), 3, 10), 3);
  EXPECT_EQ(ConvHakoToNum(QStringLiteral("z")), 26);
  EXPECT_EQ(ConvHakoToNum(QStringLiteral("")), 0);
  EXPECT_EQ(ConvHakoToNum(QStringLiteral("5")), 0);
  // The half-width katakana comes back as its single-byte JIS X 0201 code, not as its Unicode
  // value.
  EXPECT_EQ(TovStrRange(QStringLiteral("\"ｱ\""), isBox), 0xB1);
  EXPECT_FALSE(isBox);
  EXPECT_EQ(TovStrRange(QStringLiteral("\"\"\""), isBox), 34);  // the quote itself, as the BASIC writer writes it
  EXPECT_FALSE(isBox);
  EXPECT_EQ(TovStrRange(QStringLiteral("\"'\""), isBox), 39);
  EXPECT_EQ(TovStrRange(QStringLiteral("C"), isBox), 3);
  EXPECT_TRUE(isBox);
  EXPECT_EQ(TovCompRange(QStringLiteral("<>")), 3);  // not equal, as "!="
  // 0 is also the code for "=", as the IF rows of the edge table show, so only the note tells an
  // unsupported comparison apart.
  EXPECT_EQ(TovCompRange(QStringLiteral(">=")), 0);
  EXPECT_EQ(TovLineRange(QStringLiteral("2.5")), 1);
  EXPECT_EQ(TovLineRange(QStringLiteral("x")), 0);
  // The line parser subtracts one but does not cap the result at 32767 as the numeric operands are
  // capped.
  EXPECT_EQ(TovLineRange(QStringLiteral("70000")), 69999);
  Command c{};
  // Only the low 16 bits fit a slot: 0x12345 leaves 0x2345, written as 45 23. Slot 3's box flag is
  // the 10 in byte 1.
  TovSetBoxValue(c, 0x12345, true, 3);
  EXPECT_EQ(hexOf(c), QStringLiteral("0010000000004523"));
}

// A device read drops its assignment target, and a bare BTN there gains button 0. Arithmetic on
// the target itself shortens, so "A = A * 3" becomes "A * 3", while "A = B + 1" has no such form
// and empties the list. Everything from a colon on is cut, and other shapes stay as they are,
// letter case included.
TEST(TovClassTest, CheckCmdNormalisesTheShapesTheEncoderReads) {
  struct Case {
    const char *in, *out;
  } const cases[] = {
      {"A = RND 5", "RND 5"},       {"A + RND 5", "RND 5"},     {"X = BTN", "BTN 0"},
      {"B = BTN 2", "BTN 2"},       {"C = AccelX", "AccelX"},   {"a = rnd 5", "rnd 5"},
      {"C = accelz", "accelz"},     {"A = 7", "A = 7"},         {"A = A * 3", "A * 3"},
      {"A = B + 1", ""},       {"LED 1", "LED 1"},         {"A 5", "A 5"},
      {"IF A = RND", "IF A = RND"}, {"A + 1 2", "A + 1 2"},     {"Q", "Q"},
      {"A = A + 1 : LED 1", "A + 1"}, {": LED 1", ""},           {"A = 5 + 1", ""},
  };
  for (const Case& c : cases) {
    TovClass t;
    t.mData = toks(c.in);
    t.CheckCmd();
    EXPECT_EQ(t.mData.join(QLatin1Char(' ')), QLatin1String(c.out)) << c.in;
  }
}

TEST(TovClassTest, ConversionWritesSixteenDigitsMatchingTheBytes) {
  TovClass before;
  // Asking for a byte before any conversion must still give two digits.
  EXPECT_EQ(before.MemUint8ToHex(0), QStringLiteral("00"));
  TovClass t;
  // Shortens to "A + 1": opcode 0A, box 1 in slot 1 and the number 1 in slot 2. The flag byte
  // stays 00 because the target of a box operation is not flagged.
  t.mData = toks("A = A + 1");
  t.ConvTov();
  EXPECT_EQ(t.mHex, QStringLiteral("0A00010001000000"));
  // Stops the test here if there are no bytes, since the next line dereferences them.
  ASSERT_TRUE(t.mMem.has_value());
  EXPECT_EQ(hexOf(*t.mMem), t.mHex);
}

TEST(TovClassTest, RandomTokenListsNeverThrowAndAlwaysGiveSixteenDigits) {
  // Mixes keywords with awkward operands such as a lone quote, an empty token, an exponent and
  // numbers past every range, so most lists drawn are not valid statements.
  const char* const pool[] = {"LED", "OUT", "OUTP", "PWM", "WAIT", "WAITMS", "GOTO", "IF", "RND", "BTN", "IN", "ANA",
                              "PRINT", "?", "LC", "LOCATE", "SCR", "LRUN", "CLS", "BEEP", "CLT", "TICK", "END",
                              "AccelX", "Accel", "Magnet", "TEMP", "RadioT", "RadioR", "CHANNEL", "DRAW", "A", "Z",
                              "[0]", "#", "=", "+", "-", "*", "/", "%", ">", "<", "!=", ",", ":", "0", "1", "-1",
                              "99999", "2.5", "&h1E", "&hFFFF", "\"A\"", "\"\"", "\"", "ｱ", "", "THEN", "1e9"};
  // The fixed seed makes every run draw the same lists, so a failure can be repeated.
  QRandomGenerator rng(29);
  const QRegularExpression hex16(QStringLiteral("^[0-9A-F]{16}$"));
  for (int i = 0; i < 100000; ++i) {
    TovClass t;
    // The upper bound is exclusive: lists have 0 to 7 tokens, the empty list included.
    const int n = rng.bounded(0, 8);
    for (int k = 0; k < n; ++k) t.mData.append(QString::fromUtf8(pool[rng.bounded(int(std::size(pool)))]));
    // Copied first because normalising rewrites mData in place; a failure then prints the tokens
    // as drawn.
    const QStringList input = t.mData;
    ASSERT_NO_THROW(t.ConvTov()) << input.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(hex16.match(t.mHex).hasMatch()) << input.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(hexOf(*t.mMem), t.mHex);
  }
}

// Ties the published ranges to the encoder, so that changing a limit in one place alone fails. A
// value one past the top must encode as the top itself: "LC 0 , 24" stores 17, which is 23.
TEST(TovEncode, OperandRangesAreTheOnesTheEncoderKeeps) {
  struct Case {
    // The opcode is the statement's first byte and slots count from 1. OUT with a single operand
    // has its own opcode, 02, apart from the 1A of the two-operand form.
    int opcode, slot;
    qint64 low, high;
    const char* over;  // a statement one past the top
    const char* clamped;
  } const cases[] = {
      {0x02, 1, 0, 1024, "OUT 1025", "0200000400000000"},
      {0x0F, 1, 1, 4, "RND 5", "0F00040000000000"},
      {0x20, 1, 0, 24, "CHANNEL 25", "2000180000000000"},
      {0x04, 1, 0, 32767, "WAIT 32768", "0400FF7F01000000"},
      {0x14, 2, 0, 23, "LC 0 , 24", "1400000017000000"},
      {0x0C, 2, 0, 32767, "A * 32768", "0C000100FF7F0000"},
      {0x10, 3, 0, 32767, "IF [0] = 32768 GOTO 1", "100000000000FF7F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operandRange(c.opcode, c.slot), (OperandRange{c.low, c.high})) << c.over;
    EXPECT_EQ(hexOfTokens(toks(c.over)), QLatin1String(c.clamped)) << c.over;
  }
  EXPECT_FALSE(operandRange(0x05, 1).has_value());  // a line
  EXPECT_FALSE(operandRange(0x09, 1).has_value());  // a box operation's target
  // END takes no operands, so there is no range to give.
  EXPECT_FALSE(operandRange(0x11, 1).has_value());
}
