// Serial-side helpers: echo characters, send encoding and hexadecimal views.
#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

using namespace RbtModule;
using namespace charsettest;

TEST(HexToZenKana, DisplayCharacterOfACode) {
  struct Case {
    qint64 code;
    std::u16string_view out;
  };
  static constexpr Case cases[] = {
      {65, u"A"},          {10, u"\n"},        {13, u"\u010D"},      {0, u"\u0100"},
      {127, u"\u007F"},    {128, u"\u0180"},   {160, u"\uFFE5"},     {177, u"\u30A2"},
      {176, u"\u30FC"},    {222, u"\u309B"},   {255, u"\u01FF"},     {-1, u"\u00FF"},
      {0xD800 - 256, u"\uFFFD"},  // would be a surrogate
      {0x10FFFF, u"\uFFFD"},      // past the last code point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(units(HexToZenKana(c.code)), units(U(c.out)));
  }
  EXPECT_EQ(units(HexToZenKana(QStringLiteral("RUN\r"))), units(U(u"RUN\u010D")));
  // A character above U+00FF gives the character 256 further on; a surrogate pair counts once.
  EXPECT_EQ(units(HexToZenKana(U(u"\u3042"))), units(U(u"\u3142")));
  EXPECT_EQ(HexToZenKana(U(u"\U0001F600")), QString::fromUcs4(U"\U0001F700", 1));
}

TEST(MakeSendData, BoardBytesOfTypedText) {
  struct Case {
    const char* name;
    std::u16string_view in;
    const char* hex;
    std::u16string_view leftOut;  // each character named, in order
  };
  static constexpr Case cases[] = {
      {"ASCII", u"PRINT", "50 52 49 4E 54", u""},
      {"yen sign", u"\u00A5", "A0", u""},
      {"half-width katakana", u"\uFF71", "B1", u""},
      {"graphics code by its character", u"\u00E9", "E9", u""},
      {"full-width katakana: no code unfolded, left out", u"\u30A2", "", u"\u30A2"},
      {"capital A grave matches a grave ignoring case", u"\u00C0", "E0", u""},
      {"Kelvin sign matches K ignoring case", u"\u212A", "4B", u""},
      {"offset forms are no table entries", u"\u01A0", "", u"\u01A0"},
      {"degree sign and kanji, each named once", u"\u00B0A\u6F22\u00B0", "41", u"\u00B0\u6F22"},
      {"empty", u"", "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList leftOut;
    EXPECT_EQ(hex(MakeSendData(U(c.in), false, &leftOut)), c.hex);
    EXPECT_EQ(leftOut.join(QString()), U(c.leftOut));
    EXPECT_EQ(hex(MakeSendData(U(c.in), false)), c.hex);
  }
  // Outside the BMP: the character is named whole, nothing of it goes.
  QStringList leftOut;
  EXPECT_EQ(MakeSendData(U(u"A\U0001F600"), false, &leftOut), QByteArray("A"));
  EXPECT_EQ(leftOut, QStringList{U(u"\U0001F600")});
  // With fold the full-width text is folded first, and the kana it folds go out as their codes;
  // what the board holds no code for is left out and named, and a page's quotes and non-breaking
  // space are BASIC's quote and a space.
  leftOut.clear();
  EXPECT_EQ(hex(MakeSendData(U(u"\u30A2\uFF21\u30AC\u00C0\u6F22\u00E9\u201C\u00A0\u00B0"), true, &leftOut)),
            "B1 41 B6 DE E9 22 20");
  EXPECT_EQ(leftOut, (QStringList{U(u"\u00C0"), U(u"\u6F22"), U(u"\u00B0")}));
}

// The send encoder compares with the code table ignoring case; its fast path must agree with
// that comparison for every character, and a character the table lacks gives no byte at all.
TEST(MakeSendData, EqualsCaseInsensitiveTableSearchOverTheWholeBMP) {
  OVFDModule::MakeKanaTable();
  int mismatches = 0;
  for (int u = 0x80; u <= 0xFFFF; ++u) {
    const QString ch{QChar(char16_t(u))};
    QByteArray expected;
    for (int c = 0; c < 256; ++c)
      if (QString::compare(OVFDModule::gOVKana[c], ch, Qt::CaseInsensitive) == 0) {
        expected = QByteArray(1, char(c));
        break;
      }
    const QByteArray actual = MakeSendData(ch, false);
    if (actual != expected && ++mismatches <= 5)
      ADD_FAILURE() << "U+" << std::hex << u << ": " << hex(actual) << " vs " << hex(expected);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(StrToHex, TwoUpperCaseDigitsPerByte) {
  EXPECT_EQ(StrToHex(B(std::string_view("\x00\x41\xFF", 3))), QStringLiteral("0041FF"));
  EXPECT_EQ(StrToHex(QByteArray()), QString());
}

TEST(ValToHex, PaddingAndByteSwap) {
  struct Case {
    qint64 value;
    qint64 width;
    bool swap;
    const char* out;
  };
  static constexpr Case cases[] = {
      {255, 1, false, "FF"},      {5, 2, false, "0005"},       {4660, 2, true, "3412"},
      {0, 1, true, "00"},         {0x12345, 1, false, "12345"},  // longer text is not cut
      {0x12345, 1, true, "452301"},                                // odd digit count padded before the swap
      {-1, 1, false, "FFFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(ValToHex(c.value, c.width, c.swap), QString::fromLatin1(c.out));
  }
}

TEST(SendChunkSize, ATickTakesUpToNineBytesOrOneLineEnd) {
  // The program starts with nine bytes a tick; a line end within them ends the tick.
  ASSERT_EQ(gSSize, 9);
  struct Case {
    const char* pending;
    qsizetype chunk;  // 0: the program's gSSize
    qsizetype length;
  };
  constexpr Case kCases[] = {
      {"10 PRINT 12345\n", 0, 9},  // nine bytes, the line end comes with the next tick
      {"10 A\n20 B\n", 0, 5},     // up to the first line end
      {"12345678\n", 0, 9},        // a line end as the ninth byte
      {"123456789\n", 0, 9},
      {"\n\n", 0, 1},
      {"AB", 0, 2},                // what is left
      {"", 0, 0},
      {"ABCDEF", 4, 4},
      {"AB\nCD", 4, 3},
      {"ABC", -5, 1},              // a size below 1 still moves on
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pending << " chunk " << c.chunk);
    const QByteArrayView pending(c.pending);
    EXPECT_EQ(c.chunk == 0 ? sendChunkLength(pending) : sendChunkLength(pending, c.chunk), c.length);
  }
}
