// Loader lines, the letter loader and the script machine's asm() text, and the loaders run by
// the real interpreter.
#include "handasm/Loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include <QTemporaryDir>

#include "support/BoardSession.h"
#include "handasm/HandAssemble.h"
#include "handasm/Samples.h"
#include "RefusedLoader.h"
#include "support/OvProcess.h"

namespace {

using namespace handasm;

const std::string kRet = "R0=1\nRET";

LoaderOptions opts(const std::string& address, int notation, const std::string& count) {
  LoaderOptions o;
  o.address = address;
  o.notation = notation;
  o.count = count;
  return o;
}

TEST(Loaders, StartAddressNotations) {
  const std::vector<std::pair<std::string, long long>> cases = {
      {"0x700", 1792}, {"#700", 1792}, {"1792", 1792}, {"0b101", 5}, {"`101", 5}, {"0X1f", 31},
      {"0", 0},        {"", 0},        {"abc", 0},     {"-1", -1},   {"12.9", 12}, {"1e3", 1000},
      {"99999999999999999999999", LLONG_MAX}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ConvOVStr(text), value) << text;
}

TEST(Loaders, PokeAndLetLinesFromTheAssembler) {
  struct Case {
    LoaderOptions options;
    std::string text;
  };
  const std::vector<Case> cases = {
      {LoaderOptions{}, "10 POKE#700,#1,#20,#70,#47"},
      {opts("0x700", kDec, "16"), "10 POKE#700,1,32,112,71"},
      {opts("0x700", kHex, "3"), "10 POKE#700,#1,#20,#70\n20 POKE#703,#47"},
      {opts("0", kHex, "16"), "10 LET[0],#2001,#4770"},
      {opts("0x0", kDec, "16"), "10 LET[0],8193,18288"},
      {opts("0", kHex, "1"), "10 LET[0],#2001:'R0=1\n20 LET[1],#4770:'RET"},
      {opts("0", kBin, "16"), "10 LET[0],`0010000000000001,`0100011101110000"},
      {opts("0x700", kBin, "16"), "10 POKE#700,`00000001,`00100000,`01110000,`01000111"},
      {opts("2048", kHex, "16"), "10 POKE#800,#1,#20,#70,#47"},
      {opts("0x700", kHex, "1"), "10 POKE#700,#1\n20 POKE#701,#20\n30 POKE#702,#70\n40 POKE#703,#47"},
      {opts("`11100000000", kHex, "16"), "10 POKE#700,#1,#20,#70,#47"},
      {opts("&h700", kHex, "+16"), "10 POKE#700,#1,#20,#70,#47"},
  };
  for (const Case& c : cases) {
    const ConversionResult r = ConvertAssemble(kRet, c.options, 0);
    EXPECT_EQ(r.basic, c.text) << c.options.address << " " << c.options.count;
    EXPECT_EQ(r.report, "Total Cycle: 4\nTotal Size Dec: 9 / Hex: 10 bytes\n");
  }
  LoaderOptions last;
  last.start = "32757";
  last.count = "4";
  last.step = "5";
  EXPECT_EQ(ConvertAssemble(kRet, last, 0).basic, "32757 POKE#700,#1,#20,#70,#47");
  last.count = "2";
  last.step = "11";
  EXPECT_EQ(ConvertAssemble(kRet, last, 0).basic, "");
  last.step = "10";
  EXPECT_EQ(ConvertAssemble(kRet, last, 0).basic, "32757 POKE#700,#1,#20\n32767 POKE#702,#70,#47");
}

// Options the board would read otherwise give no loader, and the report and the refusal name the
// field: lines numbered alike replace each other, numbers past 32767 or below 1 are refused by
// the board, a negative address is no place, and text that is no whole number is not read as 0.
TEST(Loaders, OptionsTheBoardReadsOtherwiseAreRefused) {
  struct Case {
    const char* start;
    const char* step;
    const char* address;
    const char* count;
    const char* field;
  } const cases[] = {
      {"10", "0", "0x700", "1", "(-d <Step>)"},       {"10", "-10", "0x700", "1", "(-d <Step>)"},
      {"32760", "10", "0x700", "1", "(-s <Line#>)"},  {"0", "10", "0x700", "16", "(-s <Line#>)"},
      {"-5", "10", "0x700", "16", "(-s <Line#>)"},    {"32768", "10", "0x700", "16", "(-s <Line#>)"},
      {"10", "10", "-5", "16", "(-a <Start>)"},       {"10", "10", "-1", "16", "(-a <Start>)"},
      {"10", "10", "0x70G", "16", "(-a <Start>)"},    {"10", "10", "", "16", "(-a <Start>)"},
      {"10", "10", "0x700", "0", "(-c <Chars/Line>)"}, {"10", "10", "0x700", "x", "(-c <Chars/Line>)"},
      {"ten", "10", "0x700", "16", "(-s <Line#>)"},   {"10.5", "10", "0x700", "16", "(-s <Line#>)"},
      {"10", "1 0", "0x700", "16", "(-d <Step>)"},    {"10", "10", " #700", "16", "(-a <Start>)"},    {"10", "10", "0", "-2", "(-c <Chars/Line>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.step + " " + c.address + " " + c.count);
    LoaderOptions o;
    o.start = c.start;
    o.step = c.step;
    o.address = c.address;
    o.count = c.count;
    const ConversionResult r = ConvertAssemble(kRet, o, 0);
    EXPECT_EQ(r.basic, "");
    EXPECT_EQ(r.letters, "");
    EXPECT_NE(r.refusal.find(c.field), std::string::npos) << r.refusal;
    EXPECT_NE(r.report.find(r.refusal), std::string::npos);
    EXPECT_TRUE(r.report.starts_with("Total Cycle: 4\n")) << r.report;
  }
  // The script machine reads none of the line and address fields.
  LoaderOptions o;
  o.start = "0";
  o.step = "0";
  o.address = "-5";
  EXPECT_EQ(ConvertAssemble(kRet, o, 1).refusal, "");
  o.count = "x";
  EXPECT_NE(ConvertAssemble(kRet, o, 1).refusal.find("(-c <Chars/Line>)"), std::string::npos);
}

TEST(Loaders, ScriptMachineTarget) {
  LoaderOptions o = opts("0", kHex, "1");
  const ConversionResult r = ConvertAssemble(kRet, o, 1);
  EXPECT_EQ(r.basic,
            "function asm(){\n  var a=mem(\" \");\n  mem(a,1,32,112,71);a=a+4;\n  return mem();\n}");
  EXPECT_EQ(r.letters, "");
  EXPECT_EQ(forcedForScriptMachine(opts("0", kHex, "8")).count, "8");
  EXPECT_EQ(forcedForScriptMachine(opts("0", kHex, "3")).count, "16");
  EXPECT_EQ(ConvertFenAsm(""), "function asm(){\n  var a=mem(\" \");\n  return mem();\n}");
  EXPECT_EQ(ConvertFenAsm("1 POKE#700,\n7 X\n2 POKE#700,1,,3"),
            "function asm(){\n  var a=mem(\" \");\n  mem(a,7 X);a=a+1;\n  mem(a,1,,3);a=a+3;\n  return mem();\n}");
}

// With one word per LET line each comment stays with the instruction that made the word, also
// beside a DATA line of two words.
TEST(Loaders, CommentsStayOnTheirWords) {
  const ConversionResult r = ConvertAssemble("R0=1\nDATA 1,2,3\nRET 'back", opts("0", kHex, "1"), 0);
  EXPECT_EQ(r.basic,
            "10 LET[0],#2001:'R0=1\n20 LET[1],#201:'DATA 1,2,3\n30 LET[2],#3:'DATA 1,2,3\n"
            "40 LET[3],#4770:'RET 'back");
  EXPECT_EQ(r.letters, "No letter loader for LET lines...\n");
}

// A source that gives no machine code says so and makes no loader for either target: a loader
// of nothing would POKE from the start address down to one below it.
TEST(Loaders, NoCodeGivesANoteAndNoLoader) {
  const std::vector<std::string> sources = {
      "int16_t usr_sample(int16_t val, void *mem)\n{\n  return -2 * val;\n}\n",  // C without its #include
      "' only a comment\nREM and another",
      "@label only",
  };
  for (const std::string& source : sources)
    for (int index : {0, 1})
      for (bool rem : {false, true}) {
        LoaderOptions o;
        o.useRem = rem;
        const ConversionResult r = ConvertAssemble(source, o, index);
        EXPECT_EQ(r.basic, "") << source << index;
        EXPECT_EQ(r.letters, "") << source << index;
        ASSERT_GE(r.report.size(), std::string(kNoCode).size());
        EXPECT_EQ(r.report.substr(r.report.size() - std::string(kNoCode).size()), kNoCode) << r.report;
      }
  EXPECT_EQ(ConvertAssemble("' note\nRET", LoaderOptions{}, 0).report.find(kNoCode), std::string::npos);
  for (bool rem : {false, true}) EXPECT_EQ(ConvBASE16("", kHex, "0x700", rem), "");
  // Lines of an outside script that hold no value make no loader either.
  for (const std::string& lines : {std::string(), std::string("10 POKE#700,\n\n"), std::string("10 LET[0], ")})
    for (int index : {0, 1}) {
      const ConversionResult r = loadersFrom(lines, LoaderOptions{}, index);
      EXPECT_EQ(r.basic + r.letters, "") << lines << index;
    }
}

// Whole programs and what the converter makes of them with the layout's options: the POKE line's
// bytes, or no loader and the errors the report names.
// Every hand-assembly sample the converter's menu offers converts for both targets: no line is
// faulty, and the loaders are made.
TEST(Loaders, EveryHandAssemblySampleConverts) {
  for (int row = 1; row < handasm::sampleCaptions().size(); ++row)
    for (int index : {0, 1}) {
      SCOPED_TRACE(handasm::sampleCaptions()[row].toStdString() + " for target " + std::to_string(index));
      const ConversionResult r = ConvertAssemble(handasm::sampleText(row).toStdString(), LoaderOptions{}, index);
      EXPECT_EQ(r.report.find("Line"), std::string::npos) << r.report;
      EXPECT_EQ(r.report.find(kFaulty), std::string::npos) << r.report;
      EXPECT_FALSE(r.basic.empty()) << r.report;
      if (index == 0) {
        EXPECT_FALSE(r.letters.empty()) << r.report;
      }
    }
}

TEST(Loaders, ExpectedBytesOrErrors) {
  struct Case {
    const char* source;
    const char* loader;  // "": no loader
    std::vector<std::string> errors;  // the report lines after the totals
  };
  const std::vector<Case> cases = {
      // A faulty line leaves no word to trust: no loader at all, only the report.
      {"GOSUB R15", "", {"Line1: R15 is the program counter: no jump or call target..."}},
      {"R0=1\nGOTO R15\nRET", "", {"Line2: R15 is the program counter: no jump or call target..."}},
      {"[R2+#3]W=R5\nRET", "", {"Line1: Offset is not a multiple of 2..."}},
      {"PUSH {R7,R8}\nPOP {R7,PC}", "", {"Line1: Register number is out of range..."}},
      {"R0=1\nRET 1\nRET", "", {"Line2: Syntax error..."}},
      {"GOTO @nowhere\nRET", "", {"Line1: Label not found..."}},
      {"R0=300\nR1=R1+R8\nRET", "", {"Line1: Number is out of range..."}},
      // Negative data in two's complement, the sign read with its number in every notation.
      {"DATA L -1", "10 POKE#700,#FF,#FF,#FF,#FF", {}},
      {"data w -2, 3", "10 POKE#700,#FE,#FF,#3,#0", {}},
      {"DATA -1,-128,+5", "10 POKE#700,#FF,#80,#5,#0", {}},
      {"DATA L -#10", "10 POKE#700,#F0,#FF,#FF,#FF", {}},
      {"DATA W -`11", "10 POKE#700,#FD,#FF", {}},
      {"DATA L -2147483648", "10 POKE#700,#0,#0,#0,#80", {}},
      // Each size holds its values signed or unsigned; one that is neither is reported, not cut.
      {"DATA 255,-128", "10 POKE#700,#FF,#80", {}},
      {"DATA W 65535,-32768", "10 POKE#700,#FF,#FF,#0,#80", {}},
      {"DATA L 4294967295", "10 POKE#700,#FF,#FF,#FF,#FF", {}},
      {"DATA 256", "", {"Line1: 256 is out of range..."}},
      {"DATA 1,-129", "", {"Line1: -129 is out of range..."}},
      {"DATA W 65536", "", {"Line1: 65536 is out of range..."}},
      {"DATA W -#8001", "", {"Line1: -#8001 is out of range..."}},
      {"DATA L 4294967296,-2147483649", "",
       {"Line1: 4294967296 is out of range...", "  -2147483649 is out of range..."}},
      {"DATA L 99999999999999999999", "", {"Line1: 99999999999999999999 is out of range..."}},
      {"DATA 1-2", "", {"Line1: 1-2 is wrong parameter..."}},
      {"DATA L -", "", {"Line1: - is wrong parameter..."}},
      // A value is named as written; an empty place holds 0, with a warning.
      {"DATA W 0x10", "", {"Line1: 0x10 is wrong parameter..."}},
      {"data 1,#ff,0b1", "", {"Line1: 0b1 is wrong parameter..."}},
      {"DATA 1,,2", "10 POKE#700,#1,#0,#2,#0", {"Line1: Warning: an empty place is taken as 0..."}},
      {"R0=1\ndata w ,#102\nRET", "10 POKE#700,#1,#20,#0,#0,#2,#1,#70,#47",
       {"Line2: Warning: an empty place is taken as 0..."}},
      // A numeric distance counts lines, whatever words a DATA line between takes.
      {"GOTO 3\nDATA L 1\nNOP\nRET", "10 POKE#700,#2,#E0,#1,#0,#0,#0,#0,#0,#70,#47", {}},
      {"DATA L 1\nNOP\nIF 0 GOTO -2", "10 POKE#700,#1,#0,#0,#0,#0,#0,#FB,#D0", {}},
      {"IF !0 GOTO X(2)\nDATA W 1,2\nRET", "10 POKE#700,#1,#D1,#1,#0,#2,#0,#70,#47", {}},
      {"GOTO @A\nDATA 1,2,3\n@A\nRET", "10 POKE#700,#1,#E0,#1,#2,#3,#0,#70,#47", {}},
      // Past the ends of the listing a line counts as one word.
      {"GOTO 3\nDATA L 1", "10 POKE#700,#2,#E0,#1,#0,#0,#0", {}},
      {"DATA L 1\nGOTO -3", "10 POKE#700,#1,#0,#0,#0,#FA,#E7", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    for (int index : {0, 1}) {
      const ConversionResult r = ConvertAssemble(c.source, LoaderOptions{}, index);
      std::vector<std::string> lines;
      std::size_t from = r.report.find("bytes\n");
      ASSERT_NE(from, std::string::npos) << r.report;
      from += 6;
      while (from < r.report.size()) {
        const std::size_t end = r.report.find('\n', from);
        lines.push_back(r.report.substr(from, end - from));
        from = end + 1;
      }
      if (std::string(c.loader).empty()) {
        EXPECT_EQ(r.basic, "");
        EXPECT_EQ(r.letters, "");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back() + "\n", kFaulty);
        lines.pop_back();
        EXPECT_EQ(lines, c.errors);
      } else {
        EXPECT_EQ(lines, c.errors) << r.report;
        if (index == 0) {
          EXPECT_EQ(r.basic, c.loader);
          EXPECT_FALSE(r.letters.empty());
        } else {
          EXPECT_EQ(r.basic.rfind("function asm(){\n", 0), 0u) << r.basic;
        }
      }
    }
  }
}

TEST(Loaders, MendedDataJumpLoaderEqualsTheAssembledBytes) {
  EXPECT_EQ(ConvertAssemble("GOTO @end\ndata L #50013ffc\n@end\nRET", LoaderOptions{}, 0).basic,
            "10 POKE#700,#1,#E0,#FC,#3F,#1,#50,#70,#47");
}

// What the real interpreter says of a program sent to it: whether it refuses a line as too
// long or for want of memory, and the free bytes it reports at the end.
struct BoardCheck {
  bool tooLong = false;
  bool outOfMemory = false;
  long long free = -1;
};

BoardCheck checkOnBoard(const std::string& program) {
  kwtest::OvProcess p({"--check"}, {"HOME=" + std::string(::testing::TempDir())});
  BoardCheck c;
  if (!p.started()) return c;
  p.write(program + "\n");
  p.closeInput();
  p.readToEnd(20000);
  const std::string out = p.output();
  c.tooLong = out.find(":Too long\n") != std::string::npos;
  c.outOfMemory = out.find(":Out of memory\n") != std::string::npos;
  const std::size_t done = out.rfind("CHECK_DONE:");
  if (done != std::string::npos) c.free = std::stoll(out.substr(out.find(':', done + 11) + 1));
  return c;
}

// The converter warns of a loader the board cannot take exactly when the real interpreter
// refuses one of its lines, and counts the bytes the interpreter stores. Options whose lines are
// longer than the board's line editor takes give no loader: the lines made anyway are too long
// for the real interpreter.
TEST(Loaders, WarnsWhenTheBoardCannotTakeTheLoader) {
  struct Case {
    std::string source;
    LoaderOptions options;
  };
  std::vector<Case> cases;
  // Forty words, binary, one value per line: far more than the board's program memory.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "R" + std::to_string(i % 8) + "=" + std::to_string(i) + "\n";
  cases.push_back({forty, opts("0x700", kBin, "1")});
  cases.push_back({forty, opts("0", kBin, "1")});
  cases.push_back({forty, opts("0x700", kHex, "16")});
  cases.push_back({forty, opts("0x700", kBin, "64")});  // lines too long
  // Programs of growing size around the limit, in every notation and many line widths.
  std::mt19937 rng(53);
  const char* counts[] = {"1", "2", "3", "4", "8", "10", "16", "20", "24", "32", "40"};
  for (int round = 0; round < 90; ++round) {
    std::string source;
    const int words = 1 + static_cast<int>(rng() % 90);
    for (int i = 0; i < words; ++i) source += "DATA W " + std::to_string(rng() % 65536) + "\n";
    LoaderOptions o = opts(rng() % 4 == 0 ? "0" : "0x700", static_cast<int>(rng() % 3), counts[rng() % 11]);
    o.useRem = rng() % 3 == 0;
    o.step = rng() % 5 == 0 ? "1" : "10";
    cases.push_back({source, o});
  }
  int warned = 0, fit = 0, refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 40) + " " + c.options.address + " " + std::to_string(c.options.notation) + " " +
                 c.options.count);
    const ConversionResult r = ConvertAssemble(c.source, c.options, 0);
    if (!r.refusal.empty()) {
      EXPECT_NE(r.refusal.find("(-c <Chars/Line>)"), std::string::npos) << r.refusal;
      EXPECT_EQ(r.basic, "");
      EXPECT_TRUE(checkOnBoard(handasmtest::linesMadeAnyway(c.source, c.options)).tooLong) << r.refusal;
      ++refused;
      continue;
    }
    ASSERT_FALSE(r.basic.empty()) << r.report;
    for (const auto& [loader, what] : {std::pair{r.basic, std::string("The BASIC loader")},
                                       std::pair{r.letters, std::string("The letter loader")}}) {
      if (loader.empty() || !std::isdigit(static_cast<unsigned char>(loader[0]))) continue;
      const BoardCheck board = checkOnBoard(loader);
      ASSERT_GE(board.free, 0) << loader;
      const bool longWarned = r.report.find("Warning: " + what + " has ") != std::string::npos;
      const bool memoryWarned = r.report.find("Warning: " + what + " takes") != std::string::npos;
      EXPECT_EQ(longWarned, board.tooLong) << what << "\n" << r.report;
      EXPECT_EQ(memoryWarned, board.outOfMemory) << what << "\n" << r.report;
      if (!board.outOfMemory) {
        EXPECT_EQ(programBytes(loader), kProgramMemory - board.free) << loader;
      }
      (memoryWarned || longWarned ? warned : fit)++;
    }
  }
  // Every side of the limits was met.
  EXPECT_GT(warned, 10);
  EXPECT_GT(fit, 10);
  EXPECT_GT(refused, 3);
  // Forty words one to a line in binary: eighty lines of 22 bytes.
  const ConversionResult one = ConvertAssemble(forty, opts("0x700", kBin, "1"), 0);
  EXPECT_NE(one.report.find("Warning: The BASIC loader takes 1760 bytes of program memory; the board holds 1024 and "
                            "answers \"Out of memory\"...\n"),
            std::string::npos)
      << one.report;
  const ConversionResult wide = ConvertAssemble(forty, opts("0x700", kBin, "64"), 0);
  EXPECT_NE(wide.report.find("Line 10 of the loader would be 651 characters long, more than the 200 the board's line "
                             "editor takes (it answers \"Too long\" and keeps nothing of the line): give at most 18 "
                             "values per line (-c <Chars/Line>) for POKE lines in binary. No loader...\n"),
            std::string::npos)
      << wide.report;
  // One word a line carries its source line as a comment: a source line that makes the line too
  // long is named, and more values a line, which leave the comments out, are offered.
  const std::string commented = "R0=1 '" + std::string(190, 'c') + "\nRET";
  const ConversionResult noted = ConvertAssemble(commented, opts("0", kBin, "1"), 0);
  EXPECT_EQ(noted.basic, "");
  EXPECT_NE(noted.refusal.find("with the comment it takes from its source line"), std::string::npos) << noted.refusal;
  EXPECT_NE(noted.refusal.find("(-c <Chars/Line>)"), std::string::npos) << noted.refusal;
  EXPECT_TRUE(checkOnBoard(handasmtest::linesMadeAnyway(commented, opts("0", kBin, "1"))).tooLong);
  EXPECT_EQ(ConvertAssemble(commented, opts("0", kBin, "2"), 0).refusal, "");
  // A loader that fits says nothing more than the assembler's report.
  EXPECT_EQ(ConvertAssemble(kRet, LoaderOptions{}, 0).report, "Total Cycle: 4\nTotal Size Dec: 9 / Hex: 10 bytes\n");
}

std::string pokeLines(int bytes) {
  std::string line = "10 POKE#700";
  for (int i = 0; i < bytes; ++i) line += ",#" + std::string(1, "0123456789ABCDEF"[(i >> 4) & 15]) +
                                          std::string(1, "0123456789ABCDEF"[i & 15]);
  return line;
}

TEST(LetterLoader, FormsAndLimits) {
  const std::string basic = "10 POKE#700,#1,#20,#70,#47";
  EXPECT_EQ(ConvBASE16(basic, kHex, "0x700", false),
            "1 A=\"@AB@G@DG\n2 FORI=#700TO#703:POKEI,PEEK(A)&15<<4+PEEK(A+1)&15:A=A+2:NEXT\n");
  EXPECT_EQ(ConvBASE16(basic, kHex, "0x700", true),
            "1 '@AB@G@DG\n2 FORI=0TO3:A=PEEK(#C04+I*2):POKE#700+I,((A-64)<<4+PEEK(#C05+I*2)-64):NEXT\n");
  EXPECT_EQ(ConvBASE16("10 POKE#700,1,32,112,71", kDec, "700", false).substr(0, 13), "1 A=\"@AB@G@DG");
  EXPECT_EQ(ConvBASE16("10 POKE#700,`00000001,`00100000", kBin, "0x700", false).substr(0, 9), "1 A=\"@AB@");
  struct Case {
    int bytes;
    bool rem;
    std::string first;
    int lines;
  };
  const std::vector<Case> cases = {
      {86, false, "1 A=\"", 2}, {87, false, "1 [101]=\"", 5}, {98, true, "1 '", 2}, {99, true, "Over 197...", 2},
      {8466, false, "1 [101]=\"", 105}, {8467, false, "Over 8466 bytes...", 1}};
  for (const Case& c : cases) {
    const std::string out = ConvBASE16(pokeLines(c.bytes), kHex, "0x700", c.rem);
    EXPECT_EQ(out.substr(0, c.first.size()), c.first) << c.bytes;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.lines) << c.bytes;
    EXPECT_EQ(out.back(), '\n');
  }
  const std::string two = ConvBASE16(pokeLines(87), kHex, "0x700", false);
  EXPECT_NE(two.find("\n2 [100]=\"ECEDEEEF\n"), std::string::npos) << two;
  const std::string arr = ConvBASE16(pokeLines(100), kHex, "0x700", false);
  EXPECT_NE(arr.find("\n3 FORZ=0TO1:X=101-Z:W=#700+Z*83\n4 A=[X]:FORY=WTOW+LEN([X])/2-1:POKEY,PEEK(A)&15<<4+"
                     "PEEK(A+1)&15:A=A+2:NEXT\n5 NEXT\n"),
            std::string::npos);
}

// The real interpreter runs each loader and finds the bytes at #700.
class LoaderOnBoard : public ::testing::Test {
protected:
  void runAndCheck(const std::string& program, const std::vector<int>& bytes) {
    ASSERT_TRUE(board.started());
    board.reset();
    board.type(program);
    EXPECT_EQ(board.run(), "") << program;
    std::vector<long long> addresses;
    for (std::size_t i = 0; i < bytes.size(); ++i) addresses.push_back(0x700 + static_cast<long long>(i));
    EXPECT_EQ(board.peek(addresses), bytes) << program;
  }
  QTemporaryDir home;
  kwtest::BoardSession board{home.path().toStdString()};
};

TEST_F(LoaderOnBoard, PokeStringCommentAndArrayForms) {
  const ConversionResult r = ConvertAssemble(kRet, LoaderOptions{}, 0);
  runAndCheck(r.basic, {1, 32, 112, 71});
  runAndCheck(r.letters, {1, 32, 112, 71});
  runAndCheck(ConvBASE16(r.basic, kHex, "0x700", true), {1, 32, 112, 71});
  std::vector<int> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(i);
  runAndCheck(ConvBASE16(pokeLines(100), kHex, "0x700", false), hundred);
}

}  // namespace
