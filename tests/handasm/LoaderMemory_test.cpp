// Where a loader's bytes land in the board's memory: the converter warns of exactly the loaders
// whose bytes the real interpreter does not hold after their run, or whose run fails.
#include "handasm/Loaders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "support/BoardSession.h"

namespace {

using namespace handasm;

// The code's bytes: 128 and up, so that none is a zero, a blank or a printed character, and no
// two bytes a screen row apart (or a few rows) are alike.
int codeByte(int i) { return 0x80 + (i * 5 + 1) % 127; }

std::string dataSource(int bytes) {
  std::string source;
  for (int i = 0; i < bytes; ++i)
    source += std::string(i % 16 ? "," : i ? "\nDATA " : "DATA ") + std::to_string(codeByte(i));
  return source;
}

struct Row {
  const char* name;
  const char* address;  // nullptr: pastOwnLines bytes after the start of the BASIC loader's lines
  int bytes;
  int pastOwnLines = 0;
  bool rem = false;
  const char* count = "16";
  // The loader changes a place of its own that tells it where to write: which of its bytes the
  // board loses depends on the values, and the warning names every byte it puts.
  bool anywhere = false;
};

// One or two rows on each side of every border of the memory map, for the loader lines and for
// the letter loader's three forms (string up to 86 bytes, comment with rem, array beyond).
constexpr Row kRows[] = {
    {"user characters", "0x700", 40},
    {"characters into the array", "#7F0", 40},
    {"array over the letter loader's A and I", "#8A0", 64, 0, false, "16", true},
    {"variables between A and I", "#8CE", 14},
    {"variables into the screen", "0x8F0", 32},
    {"screen", "#B00", 40},
    {"screen into program memory", "#BF0", 40},
    {"the loader's own lines", "#C00", 40},
    {"the loader's end mark", nullptr, 40, 0},
    {"just past the loader's end mark", nullptr, 40, 2},
    {"free program memory", "#E00", 40},
    {"program memory into the work area", "#FF0", 40},
    {"work area into the line editor's buffer", "#1040", 80},
    {"line editor's buffer", "#1100", 40},
    {"work area after the buffer", "#114B", 40},
    {"past the end of the memory", "#1170", 40},
    {"font", "#6F0", 32},
    {"start address in decimal", "1792", 40},
    {"comment form", "#700", 40, 0, true},
    {"comment form over A and I", "#8C0", 32, 0, true, "16", true},
    {"comment form ending on A", "#8B4", 26, 0, true},
    {"comment form over A alone", "#8C4", 14, 0, true},
    {"string form's last bytes over its A", "#8C8", 8},
    {"string form from below its A", "#8C0", 24},
    {"string form ending on A's first byte", "#8C5", 8},
    {"string form starting on A's second byte", "#8CD", 6},
    {"string form over its I", "#8D0", 16, 0, false, "16", true},
    {"array form", "#700", 100},
    {"array form over its strings' elements and A", "#800", 220, 0, false, "16", true},
    {"array form over its own piece's element", "#780", 330, 0, false, "16", true},
    {"array form over a later piece's element", "#780", 400, 0, false, "16", true},
    {"array form over its variables", "#8C0", 120, 0, false, "16", true},
    {"LET lines filling the array", "0", 204, 0, false, "10"},
    {"LET lines one word past the array", "0", 206, 0, false, "10"},
    {"LET lines of 120 words", "0", 240, 0, false, "10"},
};

LoaderOptions optionsOf(const Row& row, const std::string& address) {
  LoaderOptions o;
  o.address = address;
  o.count = row.count;
  o.useRem = row.rem;
  return o;
}

// The addresses the warnings of one loader name bytes at.
std::set<long long> warnedBytes(const std::string& report, const std::string& what) {
  const std::string mark = "Warning: " + what + " puts bytes at #";
  std::set<long long> bytes;
  for (std::size_t at = report.find(mark); at != std::string::npos; at = report.find(mark, at + 1)) {
    std::size_t end = 0;
    const long long first = std::stoll(report.substr(at + mark.size()), &end, 16);
    long long last = first;
    const std::size_t after = at + mark.size() + end;
    if (report.compare(after, 2, "-#") == 0) last = std::stoll(report.substr(after + 2), nullptr, 16);
    for (long long a = first; a <= last; ++a) bytes.insert(a);
  }
  return bytes;
}

// The address of a row placed by the BASIC loader's own length, which its address changes.
std::string addressOf(const Row& row) {
  if (row.address) return row.address;
  long long at = kProgram;
  for (int round = 0; round < 4; ++round) {
    const std::string basic = ConvertAssemble(dataSource(row.bytes), optionsOf(row, std::to_string(at)), 0).basic;
    at = kProgram + programBytes(basic) + row.pastOwnLines;
  }
  return std::to_string(at);
}

TEST(LoaderMemory, WarnsExactlyWhereTheBoardLosesTheBytes) {
  QTemporaryDir home;
  kwtest::BoardSession board(home.path().toStdString());
  ASSERT_TRUE(board.started());
  int warned = 0, held = 0, exact = 0, anywhere = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string address = addressOf(row);
    const ConversionResult r = ConvertAssemble(dataSource(row.bytes), optionsOf(row, address), 0);
    ASSERT_EQ(r.report.find("Line"), std::string::npos) << r.report;
    const long long first = ConvOVStr(address) > 0 ? ConvOVStr(address) : kArray;
    // The code fills whole words: an odd count ends in a zero byte the loaders put too.
    const int bytes = row.bytes + row.bytes % 2;
    const auto expected = [&](int i) { return i < row.bytes ? codeByte(i) : 0; };
    std::vector<long long> addresses;
    for (int i = 0; i < bytes; ++i) addresses.push_back(first + i);
    for (const auto& [loader, what] : {std::pair{r.basic, std::string("The BASIC loader")},
                                       std::pair{r.letters, std::string("The letter loader")}}) {
      if (loader.empty() || !std::isdigit(static_cast<unsigned char>(loader[0]))) continue;
      SCOPED_TRACE(what);
      board.reset();
      board.type(loader);
      const std::vector<int> program = board.storedProgram();
      const std::string report = board.run();
      board.fillScreen();
      const std::vector<int> values = board.peek(addresses);
      std::string lost;
      std::set<long long> lostSet;
      for (int i = 0; i < bytes; ++i)
        if (values[std::size_t(i)] != expected(i)) {
          lost += " #" + std::to_string(first + i);
          lostSet.insert(first + i);
        }
      // A loader that ends in an error, or leaves its own program other than it was, fails too.
      const std::vector<int> after = board.storedProgram();
      const bool differs = !report.empty() || !lost.empty() || after != program;
      const bool warning = r.report.find("Warning: " + what) != std::string::npos;
      EXPECT_EQ(warning, differs) << "run: " << report << "\nlost:" << lost.substr(0, 200) << "\nreport:\n"
                                  << r.report << "loader:\n" << loader;
      // A loader the board takes whole, whose run ends as it should, loses exactly the bytes its
      // warnings name; one that changes where it writes, some of them.
      if (fitWarnings(loader, what).empty() && report.empty() && after == program) {
        const std::set<long long> named = warnedBytes(r.report, what);
        if (row.anywhere)
          EXPECT_TRUE(std::includes(named.begin(), named.end(), lostSet.begin(), lostSet.end()))
              << "lost:" << lost << "\n" << r.report << loader;
        else
          EXPECT_EQ(named, lostSet) << "lost:" << lost << "\n" << r.report << loader;
        (row.anywhere ? ++anywhere : ++exact);
      }
      (warning ? warned : held)++;
    }
  }
  EXPECT_GT(warned, 10);
  EXPECT_GT(held, 10);
  EXPECT_GT(exact, 20);
  EXPECT_GT(anywhere, 0);
}

// Typed loader options: those the board would read otherwise give no loader and name the field;
// the others give a loader the real interpreter keeps whole (every line in its listing) and whose
// run puts every byte where the options say.
TEST(LoaderMemory, OptionRowsAreRefusedOrKeptWhole) {
  QTemporaryDir home;
  kwtest::BoardSession board(home.path().toStdString());
  ASSERT_TRUE(board.started());
  struct Case {
    const char* name;
    const char* start;
    const char* step;
    const char* address;
    const char* field;  // nullptr: a loader
  } const cases[] = {
      {"step 0", "10", "0", "0x700", "(-d <Step>)"},
      {"start 32760", "32760", "10", "0x700", "(-s <Line#>)"},
      {"address -5", "10", "10", "-5", "(-a <Start>)"},
      {"start 32756, step 1: the last line 32767", "32756", "1", "0x700", nullptr},
      {"step 1", "10", "1", "0x700", nullptr},
      {"address 1800", "10", "10", "1800", nullptr},
  };
  const int bytes = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderOptions o;
    o.start = c.start;
    o.step = c.step;
    o.address = c.address;
    o.count = "1";  // a line per byte: twelve lines
    const ConversionResult r = ConvertAssemble(dataSource(bytes), o, 0);
    if (c.field) {
      EXPECT_EQ(r.basic, "");
      EXPECT_EQ(r.letters, "");
      EXPECT_NE(r.refusal.find(c.field), std::string::npos) << r.refusal;
      continue;
    }
    ASSERT_EQ(r.refusal, "");
    ASSERT_EQ(loaderLineCount(r.basic), bytes);
    board.reset();
    board.type(r.basic);
    // A bare LIST stops at 16384: the listing is asked for up to the last line number.
    const std::string listing = board.command("LIST 1,32767");
    EXPECT_EQ(loaderLineCount(listing), bytes) << listing;
    EXPECT_EQ(board.run(), "");
    std::vector<long long> addresses;
    for (int i = 0; i < bytes; ++i) addresses.push_back(ConvOVStr(c.address) + i);
    const std::vector<int> values = board.peek(addresses);
    for (int i = 0; i < bytes; ++i) EXPECT_EQ(values[std::size_t(i)], codeByte(i)) << i;
  }
}

// The warnings name the places lost and why.
TEST(LoaderMemory, WarningsNameThePlaces) {
  struct Case {
    const char* name;
    const char* address;
    int bytes;
    const char* count;
    const char* warning;
  } const cases[] = {
      {"past the end", "#1170", 40, "16",
       "Warning: The BASIC loader puts bytes at #1180-#1197, past the end of the board's memory (#117F): they are "
       "lost...\n"},
      {"font", "#6F0", 32, "16",
       "Warning: The letter loader puts bytes at #6F0-#6FF, in the built-in font, which cannot be written: they are "
       "lost...\n"},
      {"screen", "#BFE", 4, "16", "Warning: The BASIC loader puts bytes at #BFE-#BFF, on the screen: the board's output "
                                  "overwrites them...\n"},
      {"own lines", "#C00", 4, "16",
       "Warning: The BASIC loader puts bytes at #C00-#C03, on its own program lines: it overwrites itself while it "
       "runs...\n"},
      {"line editor", "#1080", 4, "16",
       "Warning: The BASIC loader puts bytes at #1082-#1083, in the line editor's buffer: the next typed line "
       "overwrites them...\n"},
      {"letter loader's I", "#8DC", 2, "16",
       "Warning: The letter loader puts bytes at #8DC-#8DD, among them on its own variable I, which tells it where "
       "to write: changing I sends its writing anywhere, so none of them can be relied on...\n"},
      {"letter loader's A", "#8C8", 8, "16",
       "Warning: The letter loader puts bytes at #8CC-#8CF, from its own variable A on: changing A, which tells it "
       "what to write next, makes them wrong...\n"},
      {"letter loader's last byte on A", "#8C6", 7, "16",
       "Warning: The letter loader puts bytes at #8CC-#8CD, from its own variable A on: changing A, which tells it "
       "what to write next, makes them wrong...\n"},
      {"string form from A's second byte", "#8CD", 6, "16",
       "Warning: The letter loader puts bytes at #8CE-#8D2, after its own variable A: changing A, which tells it what "
       "to write next, makes them wrong...\n"},
      {"array form's element", "#800", 220, "16",
       "Warning: The letter loader puts bytes at #800-#8DB, among them on its own array element [99], which tells it "
       "where to write: changing [99] sends its writing anywhere, so none of them can be relied on...\n"},
      {"LET past the array", "0", 240, "10",
       "Warning: The BASIC loader puts words at [102]-[119], past the end of the array ([101]): the board stops with "
       "\"Index out of range\"...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderOptions o;
    o.address = c.address;
    o.count = c.count;
    const ConversionResult r = ConvertAssemble(dataSource(c.bytes), o, 0);
    EXPECT_NE(r.report.find(c.warning), std::string::npos) << r.report;
  }
  // The C conversion's loader lines, however its script writes them, are read the same way.
  EXPECT_EQ(landingWarnings(loaderLandings("10 LET [100],1,2,3:'x\n20 poke 4480,1\n30 PRINT 1\n40 POKE#700"), {},
                            "X"),
            "Warning: X puts words at [102], past the end of the array ([101]): the board stops with \"Index out of "
            "range\"...\n"
            "Warning: X puts bytes at #1180, past the end of the board's memory (#117F): they are lost...\n");
}

}  // namespace
