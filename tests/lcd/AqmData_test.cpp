// The LCD byte model without the window: byte forms, line notations, decimal fields, preset
// bytes and the line.
#include "lcd/AqmData.h"

#include <gtest/gtest.h>

// The mixed form takes hex when it is no longer than the decimal text, the # counted: 12 gives #C
// and 100 gives #64, two and three characters on either side, while 16 stays decimal because #10
// is longer.
TEST(AqmData, ByteFormsAndNotations) {
  struct Case {
    qint64 value;
    const char *bin, *hex, *dec, *lineBin, *mix;
  } const cases[] = {
      {0, "`00000000", "#0", "0", "`0", "0"},
      {5, "`00000101", "#5", "5", "`101", "5"},
      {9, "`00001001", "#9", "9", "`1001", "9"},
      {12, "`00001100", "#C", "12", "`1100", "#C"},
      {16, "`00010000", "#10", "16", "`10000", "16"},
      {99, "`01100011", "#63", "99", "`1100011", "99"},
      {100, "`01100100", "#64", "100", "`1100100", "#64"},
      {192, "`11000000", "#C0", "192", "`11000000", "#C0"},
      {264, "`00001000", "#108", "264", "`100001000", "264"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The binary field shows just the low eight bits, so 264 reads `00001000, while the binary
    // notation of the line keeps all nine digits without leading zeros.
    EXPECT_EQ(AqmData::binaryField(c.value), QLatin1String(c.bin));
    EXPECT_EQ(AqmData::hexField(c.value), QLatin1String(c.hex));
    EXPECT_EQ(AqmData::decimalField(c.value), QLatin1String(c.dec));
    EXPECT_EQ(AqmData::notationText(c.value, 0), QLatin1String(c.lineBin));
    EXPECT_EQ(AqmData::notationText(c.value, 1), QLatin1String(c.dec));
    EXPECT_EQ(AqmData::notationText(c.value, 2), QLatin1String(c.hex));
    EXPECT_EQ(AqmData::notationText(c.value, 3), QLatin1String(c.mix));
  }
  // A negative value shows its two's complement bits in the binary field, but a sign before the #
  // in hex.
  EXPECT_EQ(AqmData::binaryField(-1), QStringLiteral("`11111111"));
  EXPECT_EQ(AqmData::hexField(-5), QStringLiteral("-#5"));
}

// Reading skips leading blanks, stops at the first character that cannot continue the number and
// cuts fractions toward zero; text without a number gives 0, and a value too large stays at the
// qint64 maximum.
TEST(AqmData, DecimalFields) {
  struct Case {
    const char* text;
    qint64 value;
  } const cases[] = {{"12", 12},  {"12.9", 12}, {"-5", -5},  {" 7x", 7},   {"", 0},
                     {"abc", 0},  {"+3", 3},    {"-0.5", 0}, {"99999999999999999999999", std::numeric_limits<qint64>::max()}};
  for (const Case& c : cases) EXPECT_EQ(AqmData::fieldNumber(QLatin1String(c.text)), c.value) << c.text;
}

TEST(AqmData, PresetBytesAndTheLine) {
  QString function = QStringLiteral("56");
  // Captured by reference, so assigning function below changes what the next presetByte call
  // reads.
  const auto decimal = [&function](const char* fields) {
    return qstrcmp(fields, "d32ef") == 0 ? function : QStringLiteral("1");
  };
  EXPECT_FALSE(AqmData::presetByte(0, decimal, false).has_value());
  EXPECT_EQ(AqmData::presetByte(6, decimal, false), 56);
  EXPECT_EQ(AqmData::presetByte(7, decimal, false), 57);
  // With true, 57 counts as already holding the extra 1: row 6 takes it off and row 7 keeps it.
  // With false, row 7 adds 1 to whatever is there.
  function = QStringLiteral("57");
  EXPECT_EQ(AqmData::presetByte(6, decimal, true), 56);
  EXPECT_EQ(AqmData::presetByte(7, decimal, true), 57);
  EXPECT_EQ(AqmData::presetByte(7, decimal, false), 58);  // typed by hand while the option says normal
  EXPECT_FALSE(AqmData::presetByte(15, decimal, false).has_value());

  // -1 marks a slot without a byte; it is left out and the later bytes close up behind the four
  // fixed ones.
  const qint64 used[] = {1, -1, 2, -1, -1, -1, -1, -1};
  EXPECT_EQ(AqmData::initLine(used, 2), QStringLiteral("POKE #700,#40,#0,#2,#C0,#1,#2"));
  const qint64 none[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(AqmData::initLine(none, 2), QStringLiteral("POKE #700,#40,#0,#2,#C0"));
}

TEST(AqmData, InitialRowsMakeTheInitialBytes) {
  const qint64 expected[] = {1, 2, 4, 12, 16, 56, 64, 128, 20, 64, 86, 108, 112};  // creation order
  int i = 0;
  for (const AqmData::InstructionRow& row : AqmData::instructionRows()) {
    QList<int> selected, weights;
    const char* set = row.options ? row.options : row.laterOptions;
    if (set)
      for (const AqmData::OptionPopup& p : AqmData::popupsOf(set)) {
        // Both lists grow together, since composeByte pairs each selected row with the weight at
        // the same position.
        selected << p.initial;
        weights << p.weight;
        EXPECT_LT(p.initial, p.rows.size());
      }
    EXPECT_EQ(AqmData::composeByte(row.code, selected, weights), expected[i++]) << row.fields;
  }
}

TEST(AqmData, PresetStripRunsOnInLines) {
  // Slots that fit stay in one line; a slot that would pass the right edge starts the next one.
  EXPECT_EQ(AqmData::presetStrip({75, 75, 75}, {15, 9}, 625, 20, 22),
            (QList<QRect>{{15, 9, 75, 20}, {90, 9, 75, 20}, {165, 9, 75, 20}}));
  // Two slots of 300 from 15 end at 615; a third would pass 625, so it drops 22 to 31. The 700 one
  // fits no line and still gets its own at the left edge.
  EXPECT_EQ(AqmData::presetStrip({300, 300, 300, 700}, {15, 9}, 625, 20, 22),
            (QList<QRect>{{15, 9, 300, 20}, {315, 9, 300, 20}, {15, 31, 300, 20}, {15, 53, 700, 20}}));
}

TEST(AqmData, FittedPlacesWidenAndMoveOnlyTheirOwnLine) {
  // Given out of order: a pop-up that needs more room pushes the next one on its line; the line
  // below and a control with room to spare stay.
  const QList<QRect> places{{120, 10, 50, 20}, {10, 10, 100, 20}, {10, 40, 100, 20}, {300, 10, 40, 20}};
  // The widened pop-up ends at 10+130=140, and the gap of 6 puts its neighbour at 146. That one
  // ends at 196, so the control at 300 stays. Results keep the order of the input.
  const QList<QRect> fit = AqmData::fitted(places, {50, 130, 90, 40}, 6);
  EXPECT_EQ(fit, (QList<QRect>{{146, 10, 50, 20}, {10, 10, 130, 20}, {10, 40, 100, 20}, {300, 10, 40, 20}}));
}
