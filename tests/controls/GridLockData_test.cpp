// Bit text and board data text of the grid, without any widget.
#include "controls/GridLockData.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using namespace GridLockData;

namespace {

// Rows and columns count from 1 and the last column takes the lowest bit, so 5 in 8 columns
// becomes 00000101. Bits beyond the column count are dropped. columns must not exceed 64, or the
// shift is undefined.
BitGrid gridFromRows(std::initializer_list<quint64> values, qint64 columns) {
  BitGrid grid(qint64(values.size()), columns);
  qint64 r = 1;
  for (quint64 v : values) {
    for (qint64 c = 1; c <= columns; ++c) grid.set(r, c, (v >> (columns - c)) & 1u);
    ++r;
  }
  return grid;
}

// The grid's rows as "0101..|...", for readable expectations.
QString rowsOf(const BitGrid& grid) {
  // The bit text runs row after row without separators, so a row, counted here from 0 and not from
  // 1 as in set(), starts at r * columns.
  const QString bits = GetBool2TextData(grid);
  QStringList rows;
  for (qint64 r = 0; r < grid.rows(); ++r)
    rows << bits.mid(qsizetype(r * grid.columns()), qsizetype(grid.columns()));
  return rows.join(u'|');
}

}  // namespace

TEST(GridLockData, SingleValuesInEveryNotation) {
  struct Row {
    quint64 value;
    const char* binary;
    const char* decimal;
    const char* hex;
    const char* shortest;
  } const rows[] = {
      {160, "`10100000", "160", "#A0", "#A0"}, {5, "`101", "5", "#5", "5"},
      {12, "`1100", "12", "#C", "#C"},         {0, "`0", "0", "#0", "0"},
      {16, "`10000", "16", "#10", "16"},       {9, "`1001", "9", "#9", "9"},
      {100, "`1100100", "100", "#64", "#64"},  {99, "`1100011", "99", "#63", "99"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(formatValue(r.value, Binary), QLatin1String(r.binary));
    EXPECT_EQ(formatValue(r.value, Decimal), QLatin1String(r.decimal));
    EXPECT_EQ(formatValue(r.value, Hexadecimal), QLatin1String(r.hex));
    // When decimal and hexadecimal are equally long the hexadecimal form wins, as with 12 and #C;
    // 16 stays decimal because #10 is one character longer.
    EXPECT_EQ(formatValue(r.value, Shortest), QLatin1String(r.shortest));
    // A notation outside the four known ones yields an empty text, not a default form.
    EXPECT_EQ(formatValue(r.value, 4), QString());
    EXPECT_EQ(formatValue(r.value, -1), QString());
  }
}

TEST(GridLockData, WritingWholeGrids) {
  const BitGrid mixed = gridFromRows({160, 5, 0, 12, 16, 99, 100, 255}, 8);
  BitGrid topLeft(8, 8);
  topLeft.set(1, 1, true);
  const BitGrid narrow = gridFromRows({31, 16, 1, 0, 0, 0, 0, 0}, 5);
  struct Case {
    const char* name;
    // The table holds references, so the grids must be named objects that outlive it.
    const BitGrid& grid;
    qint64 notation;
    const char* text;
  } const cases[] = {
      {"mixed shortest", mixed, Shortest, "#A0,5,0,#C,16,99,#64,#FF"},
      {"mixed binary", mixed, Binary, "`10100000,`101,`0,`1100,`10000,`1100011,`1100100,`11111111"},
      {"mixed notation 4 keeps the commas", mixed, 4, ",,,,,,,"},
      {"top-left decimal", topLeft, Decimal, "128,0,0,0,0,0,0,0"},
      {"top-left hex", topLeft, Hexadecimal, "#80,#0,#0,#0,#0,#0,#0,#0"},
      {"top-left shortest: 128 and #80 tie", topLeft, Shortest, "#80,0,0,0,0,0,0,0"},
      {"5 columns: first column worth 16", narrow, Decimal, "31,16,1,0,0,0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetBool2OvData(c.grid, c.notation), QLatin1String(c.text));
  }
  EXPECT_EQ(GetBool2TextData(topLeft), QStringLiteral("1") + QString(63, u'0'));
  EXPECT_EQ(GetBool2OvData(BitGrid(0, 8), Decimal), QString());
}

TEST(GridLockData, ReadingDataTexts) {
  // A leading POKE and its first argument are not data, so in the first case #A0 fills row 1. A
  // prefix counts only as the very first character of an item: " #81" is read as decimal, finds no
  // digit and gives 0, while " 10" gives 10. Values too large turn the whole row on instead of
  // wrapping, and negative ones turn it off.
  struct Case {
    const char* name;
    const char* text;
    qint64 columns;
    const char* firstRows;  // the rest of the 8 rows must be off
  } const cases[] = {
      {"POKE line with all notations", "POKE #700,#A0,5,`11,300", 8,
       "10100000|00000101|00000011|00101100"},
      {"8x5 grid", "#1F,`10001,4", 5, "11111|10001|00100"},
      {"POKE alone clears", "POKE #700", 8, ""},
      {"POKE test ignores case", "poke #700,#FF", 8, "11111111"},
      {"# after a blank is decimal 0", "#FF, #81", 8, "11111111|00000000"},
      {"surplus items ignored", "1,2,3,4,5,6,7,8,9,10", 8,
       "00000001|00000010|00000011|00000100|00000101|00000110|00000111|00001000"},
      // Finer points this grid settles for itself:
      {"blanks before decimal digits are skipped", "5, 10", 8, "00000101|00001010"},
      {"a plus sign is read", "+3", 8, "00000011"},
      {"a minus sign gives an off row", "-1,-255", 8, "00000000|00000000"},
      {"fraction truncated", "12.9", 8, "00001100"},
      {"empty text", "", 8, ""},
      {"no leading number", "abc,x5", 8, "00000000|00000000"},
      {"digits stop at the first non-digit", "`102,#1G,7x", 8, "00000010|00000001|00000111"},
      {"a bare prefix is 0", "#,`", 8, "00000000|00000000"},
      {"huge decimal saturates", "99999999999999999999999999", 8, "11111111"},
      {"huge hex saturates", "#FFFFFFFFFFFFFFFFFFFFFF", 8, "11111111"},
      {"lower-case hex", "#a5", 8, "10100101"},
      {"the board BASIC's own prefixes", "&h0F,&b11110000,&HfF,&B1,&h", 8,
       "00001111|11110000|11111111|00000001|00000000"},
      {"12 columns keep rows aligned", "1,4095,#FFFF", 12,
       "000000000001|111111111111|111111111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitGrid grid(8, c.columns);
    for (qint64 r = 1; r <= 8; ++r) grid.set(r, 1, true);  // must all be overwritten
    SetOVData2Bool(grid, QString::fromLatin1(c.text));
    // Skipping empty parts turns an empty expectation into an empty list, which the padding below
    // makes into eight rows of zeros.
    QStringList expected = QString::fromLatin1(c.firstRows).split(u'|', Qt::SkipEmptyParts);
    while (expected.size() < 8) expected << QString(qsizetype(c.columns), u'0');
    EXPECT_EQ(rowsOf(grid), expected.join(u'|'));
  }
}

// Whether a pasted text holds any value at all: an item (after a POKE statement) that begins with
// a digit of its notation.
TEST(GridLockData, HoldsDataOnlyWithADigitInSomeItem) {
  // One item with a digit is enough, so "hello, 5" holds data. The digit must belong to the
  // notation, so #G1 holds none, and neither does a 2 after the binary prefix. The address after
  // POKE does not count.
  struct Case {
    const char* text;
    bool holds;
  } const cases[] = {
      {"hello world", false}, {"", false},        {"POKE #700", false}, {"#,`,&h", false}, {" , ,", false},
      {"abc,x5", false},      {"#G1", false},     {"`2", false},        {"5", true},       {"hello, 5", true},
      {"POKE #700,#FF", true}, {" #81", false},   {"-1", true},         {"+3", true},      {"&b1", true},
      {"`1", true},           {"#a", true},       {"12.9", true},       {"x,y,#0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GridLockData::holdsData(QString::fromLatin1(c.text)), c.holds) << c.text;
}

TEST(GridLockData, BitTextFillsInTheReceivingShape) {
  // Cells are filled by position in the receiving width: of 1111110000 the first eight characters
  // make row 1 and the last two begin row 2. A foreign character uses up its cell, so "1x1 1" sets
  // cells 1, 3 and 5.
  struct Case {
    const char* name;
    const char* bits;
    qint64 columns;
    const char* rows;
  } const cases[] = {
      {"short text: only row 1 cells 2 and 4", "0101", 8, "01010000|00000000"},
      {"other characters are off", "1x1 1", 8, "10101000|00000000"},
      {"a 5-column text read into 8 columns", "1111110000", 8, "11111100|00000000"},
      {"surplus characters ignored", "11111111111111111111", 8, "11111111|11111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitGrid grid(2, c.columns);
    // A cell in the last row is switched on first, to show that a text too short to reach it still
    // clears it.
    grid.set(2, 8, true);
    SetText2BoolData(grid, QString::fromLatin1(c.bits));
    EXPECT_EQ(rowsOf(grid), QLatin1String(c.rows));
  }
  // isBitText is stricter than the reader above: a blank disqualifies the text, though
  // SetText2BoolData takes it as an off cell.
  EXPECT_TRUE(isBitText(u"0101"));
  EXPECT_FALSE(isBitText(u"5,10"));
  EXPECT_FALSE(isBitText(u"01 01"));
}

TEST(GridLockData, EveryNotationReadsBackToTheSameGrid) {
  // The fixed seed repeats the same grids on every run, so a failure can be reproduced.
  QRandomGenerator rng(1234);
  for (qint64 columns : {8, 5, 1}) {
    for (int round = 0; round < 50; ++round) {
      BitGrid grid(8, columns);
      for (qint64 r = 1; r <= 8; ++r)
        for (qint64 c = 1; c <= columns; ++c) grid.set(r, c, rng.bounded(2) == 1);
      for (qint64 notation : {Binary, Decimal, Hexadecimal, Shortest}) {
        SCOPED_TRACE(QStringLiteral("columns %1 notation %2").arg(columns).arg(notation).toStdString());
        BitGrid back(8, columns);
        // The POKE address has to be skipped; taken as data, it would fill row 1 and push every
        // value one row down.
        SetOVData2Bool(back, QStringLiteral("POKE #700,") + GetBool2OvData(grid, notation));
        ASSERT_EQ(GetBool2TextData(back), GetBool2TextData(grid));
      }
    }
  }
}

TEST(GridLockData, RandomTextsUpToOneMegabyteNeverCrash) {
  QRandomGenerator rng(99);
  // Biased towards the characters the reader cares about.
  const QString alphabet = QStringLiteral("0123456789#`,,,, -+.POKEpokeAFaf\t") + QChar(0x30AB) + QChar(0xFFFF);
  for (qsizetype size : {0, 1, 7, 100, 4096, 1 << 20}) {
    QString text(size, Qt::Uninitialized);
    // About a quarter of the units are drawn from the full 16-bit range, which includes NUL and
    // lone surrogates; the rest come from the alphabet.
    for (qsizetype i = 0; i < size; ++i)
      text[i] = rng.bounded(4) == 0 ? QChar(char16_t(rng.bounded(0x10000)))
                                    : alphabet[rng.bounded(int(alphabet.size()))];
    // The widths include a grid without cells and one of 70 columns, more than a 64-bit value has
    // bits.
    for (qint64 columns : {0, 5, 8, 13, 70}) {
      BitGrid grid(8, columns);
      SetOVData2Bool(grid, text);
      SetText2BoolData(grid, text);
      // The content is arbitrary, so only the size is checked: both readers must leave the grid's
      // shape alone.
      EXPECT_EQ(GetBool2TextData(grid).size(), 8 * columns);
    }
  }
}
