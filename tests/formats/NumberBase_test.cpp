// Number-base conversion of program text.
#include "formats/NumberBase.h"

#include <gtest/gtest.h>

namespace {

using OVFDModule::ConvertNumType;

TEST(NumberBase, NumbersAreRewrittenInTheTargetBase) {
  struct Case {
    const char* in;
    qint64 target;
    const char* out;
  };
  const Case cases[] = {
      {"10 PRINT 255", 2, "#A PRINT #FF"},  // line numbers too
      {"#ff", 2, "#FF"},
      {"#ff", 1, "255"},
      {"#ff", 0, "`11111111"},
      {"A=#1F+`11", 1, "A=31+3"},
      {"?\"A#B\"", 1, "?\"A11\""},         // inside strings
      {"' 16", 2, "' #10"},                // inside comments
      {"-1", 2, "-#1"},
      {"#FFFF", 1, "65535"},
      {"70000", 2, "#11170"},
      {"007", 1, "7"},
      {"1.5", 2, "#1.#5"},
      {"#", 1, "0"},
      {"#", 2, "#0"},
      {"`", 0, "`0"},
      {"12#AB", 1, "12"},                  // "#" starts the hex run, decimal reading stops there
      {"0", 0, "`0"},
      {"10 A1=16", 2, "#A A1=#10"},
      {"\xef\xbc\x91\xef\xbc\x92", 2, "#C"},  // full-width digits fold first
      {"10 A\r\n20 B", 1, "10 A\n20 B"},
      {"PRINT \"HI\"", 2, "PRINT \"HI\""},
      {"", 2, ""},
      {"255", 9, "255"},                   // other targets leave numbers as written
      {"#ff", -1, "#ff"},
      {"18446744073709551615", 2, "#FFFFFFFFFFFFFFFF"},
      {"18446744073709551616", 2, "18446744073709551616"},  // past 64 bits: as written
      {"#10000000000000000", 1, "#10000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " -> " << c.target);
    EXPECT_EQ(ConvertNumType(QString::fromUtf8(c.in), c.target), QByteArray(c.out));
  }
}

TEST(NumberBase, MixedTargetsPickTheShorterForm) {
  struct Case {
    const char* in;
    const char* mixH;  // target 4: "#" unless decimal is strictly shorter
    const char* mixD;  // target 3: decimal unless "#" is strictly shorter
  };
  const Case cases[] = {
      {"9", "9", "9"},         {"10", "#A", "10"},      {"15", "#F", "15"},
      {"16", "16", "16"},      {"255", "#FF", "255"},   {"256", "256", "256"},
      {"#FF", "#FF", "255"},   {"4095", "#FFF", "4095"}, {"65535", "#FFFF", "65535"},
      {"1000000", "#F4240", "#F4240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertNumType(QString::fromLatin1(c.in), 4), QByteArray(c.mixH));
    EXPECT_EQ(ConvertNumType(QString::fromLatin1(c.in), 3), QByteArray(c.mixD));
  }
}

TEST(NumberBase, DigitsInsideWordsAreNames) {
  // A letter, "_" or "@" followed by letters, digits and "_" is a name; rewriting it would break
  // the program (I2CR is a command, LED1 a variable, GOTO100 a compact jump, @LOOP_2 a label).
  const char* unchanged[] = {"I2CR",   "LED1",   "GOTO @L2",  "@LOOP2", "GOTO100",  "A1B2C3",
                             "@LOOP_2", "GOTO @L_1", "@2",     "@_10",   "GOSUB @2_3", "A_1", "_9"};
  for (const char* text : unchanged) {
    SCOPED_TRACE(text);
    for (qint64 target = 0; target <= 4; ++target)
      EXPECT_EQ(ConvertNumType(QString::fromLatin1(text), target), QByteArray(text));
  }
  EXPECT_EQ(ConvertNumType(QStringLiteral("10 LED1:WAIT 60"), 2), QByteArray("#A LED1:WAIT #3C"));
  EXPECT_EQ(ConvertNumType(QStringLiteral("#1FG2"), 1), QByteArray("31G2"));
  EXPECT_EQ(ConvertNumType(QStringLiteral("@L_1:A=10:GOTO @L_1"), 2), QByteArray("@L_1:A=#A:GOTO @L_1"));
}

}  // namespace
