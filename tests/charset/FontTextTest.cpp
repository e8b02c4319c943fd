// The reader of the character-font text and the simulator's built-in font, without Qt.
#include "CharPatternJP.h"
#include "charset/FontText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using CharModule::fontLineValue;
using CharModule::readFontText;

TEST(FontText, LineValues) {
  struct Case {
    const char* line;
    int value;
  };
  constexpr Case kCases[] = {
      {"0", 0},       {"255", 255},    {"256", 0},     {"300", 44},   {"-1", 255},
      {"-300", 212},  {"12.9", 12},    {"-12.9", 244}, {"+7", 7},     {"  42", 42},
      {"\t9", 9},     {"1e3", 1},      {"0x10", 0},    {"", 0},       {"abc", 0},
      {"-", 0},       {".5", 0},       {"12abc", 12},  {"1 2", 1},
      // 40 digits neither overflow nor throw: the value is the number modulo 256.
      {"1234567890123456789012345678901234567890", 210},
      {"-1234567890123456789012345678901234567890", 46},
  };
  for (const Case& c : kCases) EXPECT_EQ(fontLineValue(c.line), c.value) << c.line;
}

std::string lines(int count, const std::string& sep) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += sep;
    text += std::to_string(i % 256);
  }
  return text;
}

TEST(FontText, ShortTextsArePaddedAndLongOnesCut) {
  const auto rows = readFontText(lines(300, "\n"));
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(rows[std::size_t(i)], i < 300 ? i % 256 : 0) << i;

  const auto none = readFontText("");
  for (auto v : none) ASSERT_EQ(v, 0);

  const auto longer = readFontText(lines(2048, "\n") + "\n7\n7");
  EXPECT_EQ(longer, readFontText(lines(2048, "\n")));
}

TEST(FontText, EveryLineEndReadsAlike) {
  const auto lf = readFontText(lines(2048, "\n"));
  for (const char* sep : {"\r", "\r\n"}) EXPECT_EQ(readFontText(lines(2048, sep)), lf) << int(sep[0]);
  EXPECT_EQ(readFontText(lines(2048, "\n") + "\n"), lf);
  EXPECT_EQ(readFontText(lines(2048, "\r\n") + "\r\n"), lf);
  // A lone CR followed by LF in the other order counts twice, as the board text would.
  EXPECT_EQ(readFontText("1\n\r2")[2], 2);
}

std::string builtIn14() {
  std::ifstream in(std::string(KW_SOURCE_DIR) + "/data/fonts/orvane-1.4.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Dumps saved before the export kept the values alone begin with the board's echo of RUN and
// may end with its OK: neither is a row, so those dumps read as the font the board sent.
TEST(FontText, AnEchoedRunFirstAndAClosingOkAreNoRows) {
  const std::string font = builtIn14();
  ASSERT_EQ(font.substr(0, 2), "0\n");
  const auto rows = readFontText(font);
  const struct {
    const char* name;
    std::string text;
  } dumps[] = {
      {"RUN first", "RUN\n" + font},
      {"RUN first, OK last", "RUN\n" + font + "\nOK\n"},
      {"as the board printed it, CR LF", withCrLf("RUN\n" + font + "\nOK\n")},
      {"typed in small letters, blanks around", " run \t\n" + font},
  };
  for (const auto& d : dumps) {
    SCOPED_TRACE(d.name);
    const auto read = readFontText(d.text);
    EXPECT_EQ(read, rows);
    const int a[8] = {56, 68, 68, 68, 124, 68, 68, 0};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(read[std::size_t(8 * 0x41 + r)], a[r]) << r;
  }
  // Only a first line that is RUN and nothing else; a line of a value stays the row it is.
  EXPECT_EQ(readFontText("RUNS\n5")[1], 5);
  EXPECT_EQ(readFontText("7\nRUN\n5")[2], 5);
  EXPECT_EQ(readFontText("RUN")[0], 0);
  EXPECT_EQ(readFontText("RUN\r\n9")[0], 9);
}

TEST(CharPatternJP, IsThe14TextRowByRow) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CHAR_PATTERN_JP[i], 0);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(CHAR_PATTERN_JP[i], 255);
  const unsigned char a[8] = {0x38, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CHAR_PATTERN_JP[520 + i], a[i]);

  std::ifstream in(std::string(KW_SOURCE_DIR) + "/data/fonts/orvane-1.4.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ASSERT_LT(n, 2048);
    EXPECT_EQ(int(CHAR_PATTERN_JP[n]), std::stoi(line)) << "line " << n;
    ++n;
  }
  EXPECT_EQ(n, 2048);
}

}  // namespace
