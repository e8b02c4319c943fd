// The slot lists without widgets: list files, the board's listing turned into headlines, slot
// commands and the wheel's place.
#include "transfer/SlotLists.h"

#include <QString>

#include <gtest/gtest.h>

using namespace SlotLists;

namespace {

// Spelled out apart from the code under test, so the comparison does not check freshEepromFile
// against itself: 128 slots, 100 to 227, each with an empty headline and note.
QByteArray eepromFile() {
  QByteArray bytes;
  for (int s = 100; s <= 227; ++s) bytes += QByteArray::number(s) + "\t\t\n";
  return bytes;
}

}  // namespace

TEST(SlotLists, FreshFilesHoldOneEmptyLinePerSlot) {
  EXPECT_EQ(freshOnBoardFile(), QByteArray("0\t\t\n1\t\t\n2\t\t\n3\t\t\n"));
  EXPECT_EQ(freshEepromFile(), eepromFile());
  // Four on-board rows and 128 EEPROM rows; the newline that ends each file must not add an empty
  // row.
  EXPECT_EQ(parseListFile(freshOnBoardFile()).size() + parseListFile(freshEepromFile()).size(), 132);
  EXPECT_EQ(onBoardFileName(4), QStringLiteral("OnBoard4.TXT"));
  EXPECT_EQ(eepromFileName(0), QStringLiteral("EepRom0.TXT"));
}

TEST(SlotLists, ListFileLinesBecomeRows) {
  // Missing fields read as empty and a fourth field is dropped. CR LF, a lone CR and a lone LF
  // each end a line, and blank lines give no row. The bytes C6 B1 are UTF-8 for U+01B1.
  struct Case {
    const char* bytes;
    QList<SlotRow> rows;
  } const cases[] = {
      {"5", {{"5", "", ""}}},
      {"1\ta\tb\tc", {{"1", "a", "b"}}},
      {"1\ta\r\n2\t\tn\r3\tx\n\n", {{"1", "a", ""}, {"2", "", "n"}, {"3", "x", ""}}},
      {"", {}},
      {"0\t10 PRINT \"\xc6\xb1\"\t", {{"0", QStringLiteral("10 PRINT \"\u01b1\""), ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(parseListFile(c.bytes), c.rows);
  }
}

TEST(SlotLists, RowsAreWrittenNormalisedAndWithoutFieldBreaks) {
  // Slots are written as numbers, so "007" becomes 7 and "x" becomes 0. Tabs and line ends inside
  // a field turn into spaces; otherwise the note "c\rd\ne" would read back as extra rows.
  const QList<SlotRow> rows{{"007", "h", "n"}, {"x", "", ""}, {"2", "a\tb", "c\rd\ne"}, {"250", "", ""}};
  EXPECT_EQ(listFileText(rows), QByteArray("7\th\tn\n0\t\t\n2\ta b\tc d e\n250\t\t\n"));
  EXPECT_EQ(parseListFile(listFileText(rows))[2].note, QStringLiteral("c d e"));
  EXPECT_TRUE(isOnBoard({"2", "", ""}));
  // Agrees with the writer, which gives this slot as 0.
  EXPECT_TRUE(isOnBoard({"x", "", ""}));
  EXPECT_FALSE(isOnBoard({"100", "", ""}));
  EXPECT_FALSE(isOnBoard({"250", "", ""}));
  // A number too long for 64 bits still yields a positive value that fits.
  EXPECT_EQ(slotValue(QStringLiteral("99999999999999999999999")), 999999999999999999LL);
}

TEST(SlotLists, ListingBytesMapByStringsAndComments) {
  struct Case {
    QByteArray reply;
    QString text;
  } const cases[] = {
      {"1 REM \xb1", QStringLiteral("1 REM \u01b1")},
      {"1 rem\xb1", QStringLiteral("1 rem\u01b1")},
      {"1 A=\xb1", QStringLiteral("1 A=\u00b1")},
      {"1 ?\"\xb1\"\xb1", QStringLiteral("1 ?\"\u01b1\"\u00b1")},
      {"1 '\xb1\"\xb1", QStringLiteral("1 '\u01b1\"\u00b1")},
      {"1 \"\xb1\n2 \xb1", QStringLiteral("1 \"\u01b1\n2 \u00b1")},
      {"1 '\r\n", QStringLiteral("1 '\u010d\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toHex(' ').toStdString());
    EXPECT_EQ(boardText(c.reply), c.text);
  }
}

TEST(SlotLists, ReplyLinesSetHeadlinesOfTheirSlotsOnly) {
  QList<SlotRow> rows{{"0", "old0", "n0"}, {"1", "keep", ""}, {"3", "old3", ""}, {"100", "", ""}};
  // Slot 3 comes without text and loses its headline, slot 1 is not listed and keeps its own, and
  // 250 has no row to fill. Slot 100 comes twice: the later line wins, without its CR.
  const QByteArray reply = "FILES0\n0 10 PRINT \"\xb1\"\n3\n250 X\n100 1 A\n100 2 B\r\nOK\n";
  applyReply(rows, reply);
  EXPECT_EQ(rows[0], (SlotRow{"0", QStringLiteral("10 PRINT \"\u01b1\""), "n0"}));
  EXPECT_EQ(rows[1].headline, QStringLiteral("keep"));
  EXPECT_EQ(rows[2].headline, QString());
  EXPECT_EQ(rows[3].headline, QStringLiteral("2 B"));
}

// Stricter than the list files, where "x" passes as slot 0: blanks, signs and exponents are
// refused as well.
TEST(SlotLists, OnlyDigitsMakeASlotCommand) {
  for (const char* ok : {"0", "3", "100", "227"}) EXPECT_TRUE(isSlotNumberText(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {"", "3:NEW", " 3", "3 ", "-1", "1e2"}) EXPECT_FALSE(isSlotNumberText(QString::fromLatin1(bad))) << bad;
  EXPECT_EQ(overwriteQuestion(QStringLiteral("3")), QStringLiteral("3番に上書きしても良いですか？"));
}

// Half the spare width, rounded down: (301 - 48) / 2 = 126.5 gives 126, the same as for 300.
TEST(SlotLists, WheelStaysCentred) {
  EXPECT_EQ(centredEdge(300, 48), 126);
  EXPECT_EQ(centredEdge(301, 48), 126);
  EXPECT_EQ(centredEdge(400, 48), 176);
}
