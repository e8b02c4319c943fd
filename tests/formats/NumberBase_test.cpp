// Number-base conversion of program text.
#include "formats/NumberBase.h"

#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <string>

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
      // No whole literal: a lone prefix, a second prefix, a digit outside the base. Reading a
      // part of it would drop what the user wrote, so it stays as written.
      {"#", 1, "#"},
      {"#", 2, "#"},
      {"`", 0, "`"},
      {"12#AB", 1, "12#AB"},
      {"12#34", 1, "12#34"},
      {"`102", 1, "`102"},
      {"#1`0", 1, "#1`0"},
      {"A=`102+`11", 2, "A=`102+#3"},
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

// The board as the judge: each literal printed by the real Orvane_App prints the same after
// each of the five conversions, the ones that are no whole literal included.
TEST(NumberBase, ConvertedLiteralsPrintTheSameOnTheBoard) {
  const char* literals[] = {"0",      "007",    "10",     "16",      "255",   "32767",  "32768", "65535",
                            "65536",  "1000000", "#ff",   "#0",      "#FFFF", "#10000", "`0",    "`1010",
                            "`1111111111111111", "`102", "12#34",   "12#AB", "#",      "`",     "1`0",
                            "#1`0",   "-#1F"};
  kwtest::OvProcess board;
  ASSERT_TRUE(board.readUntil("OK\n"));
  board.take();
  // Printed by a one-line program: it ends at the prompt, or, after an error (which prints no
  // prompt), at the error's copy of the line.
  const auto print = [&board](const QByteArray& expression) {
    const std::string line = "10 PRINT " + expression.toStdString();
    board.write("NEW\n");
    EXPECT_TRUE(board.readUntil("OK\n")) << board.output();
    board.take();
    board.write(line + "\nRUN\n");
    std::string printed, got;
    while (board.readLine(got) && got != "OK" && got != line) printed += got + "\n";
    return printed;
  };
  for (const char* literal : literals) {
    const std::string before = print(literal);
    EXPECT_FALSE(before.empty()) << literal;
    for (qint64 target = 0; target <= 4; ++target) {
      const QByteArray converted = ConvertNumType(QString::fromLatin1(literal), target);
      SCOPED_TRACE(testing::Message() << literal << " -> " << target << ": " << converted.toStdString());
      EXPECT_EQ(print(converted), before);
    }
  }
  board.closeInput();
  EXPECT_EQ(board.wait(), 0);
}

}  // namespace
