// Where a loader's bytes land in the board's memory: the converter warns of exactly the loaders
// whose bytes the real interpreter does not hold after their run, or whose run fails.
#include "handasm/Loaders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <thread>

#include "RefusedLoader.h"
#include "handasm/B2PWin.h"
#include "prefs/PreferClass.h"
#include "support/BoardSession.h"
#include "support/FakePlatformServices.h"

#include <QComboBox>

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

// Options whose values the board holds nowhere (past its memory, in its font, past its array)
// give no loader and name the start address: the lines made anyway lose values on the board.
TEST(LoaderMemory, WarnsExactlyWhereTheBoardLosesTheBytes) {
  QTemporaryDir home;
  kwtest::BoardSession board(home.path().toStdString());
  ASSERT_TRUE(board.started());
  int warned = 0, held = 0, exact = 0, anywhere = 0, refusedRows = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string address = addressOf(row);
    const ConversionResult r = ConvertAssemble(dataSource(row.bytes), optionsOf(row, address), 0);
    ASSERT_EQ(r.report.find("Line"), std::string::npos) << r.report;
    const bool refused = !r.refusal.empty();
    if (refused) {
      EXPECT_NE(r.refusal.find("(-a <Start>)"), std::string::npos) << r.refusal;
      EXPECT_EQ(r.basic, "");
      ++refusedRows;
    }
    const std::string anyway = refused ? handasmtest::linesMadeAnyway(dataSource(row.bytes), optionsOf(row, address))
                                       : std::string();
    const long long first = ConvOVStr(address) > 0 ? ConvOVStr(address) : kArray;
    // The code fills whole words: an odd count ends in a zero byte the loaders put too.
    const int bytes = row.bytes + row.bytes % 2;
    const auto expected = [&](int i) { return i < row.bytes ? codeByte(i) : 0; };
    std::vector<long long> addresses;
    for (int i = 0; i < bytes; ++i) addresses.push_back(first + i);
    for (const auto& [loader, what] : {std::pair{refused ? anyway : r.basic, std::string("The BASIC loader")},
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
      const bool warning = refused || r.report.find("Warning: " + what) != std::string::npos;
      EXPECT_EQ(warning, differs) << "run: " << report << "\nlost:" << lost.substr(0, 200) << "\nreport:\n"
                                  << r.report << "loader:\n" << loader;
      // A loader the board takes whole, whose run ends as it should, loses exactly the bytes its
      // warnings name; one that changes where it writes, some of them.
      if (!refused && fitWarnings(loader, what).empty() && report.empty() && after == program) {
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
  EXPECT_EQ(refusedRows, 4);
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

// The lines of a text, without empty ones.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    if (end > from) out.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return out;
}

// The values-per-line list of the converter window offers, in each notation and for POKE and LET
// lines, only counts whose lines the real interpreter keeps as they are (in its listing, with the
// widest line numbers and values); every count the list had room for and does not offer gives no
// loader and names the field, and its lines made anyway are ones the board leaves out.
TEST(LoaderMemory, OfferedValuesPerLineGiveLinesTheBoardKeeps) {
  kwtest::FakePlatformServices platform;
  PreferClass pref;
  PreferClass* const oldPref = AppModule::gPref;
  AppModule::gPref = &pref;
  B2PWin window;
  const char* const roomFor[] = {"1", "2", "3", "4", "8", "10", "12", "16", "20", "24", "30", "32", "40", "48", "64"};
  struct Case {
    std::string name;
    bool offered = false;
    ConversionResult result;
    std::string lines;    // what the board is given: the loader, or the lines a refusal withholds
    std::string listing;  // what the board lists after them
  };
  // One table per notation and form, each read on a board of its own.
  std::vector<std::vector<Case>> tables;
  for (int notation : {kBin, kDec, kHex}) {
    for (const char* address : {"0x700", "0"}) {
      const bool let = std::string(address) == "0";
      window.aOpt()->setCurrentText(address);
      window.oOpt()->setCurrentIndex(notation);
      QStringList rows;
      for (int i = 0; i < window.cOpt()->count(); ++i) rows << window.cOpt()->itemText(i);
      EXPECT_TRUE(rows.contains("1"));
      std::vector<Case>& table = tables.emplace_back();
      for (const char* count : roomFor) {
        Case c;
        c.name = std::string(let ? "LET" : "POKE") + " lines, notation " + std::to_string(notation) + ", " + count +
                 " a line";
        LoaderOptions o;
        o.start = "32000";  // line numbers of five digits
        o.step = "1";
        o.address = address;
        o.notation = notation;
        o.count = count;
        // Two full lines of values with every digit they can have (bytes of 128 and up, words of
        // 32768 and up).
        const std::string source = dataSource(4 * std::stoi(count) / (let ? 1 : 2));
        c.result = ConvertAssemble(source, o, 0);
        c.offered = rows.contains(QString::fromLatin1(count));
        c.lines = c.offered ? c.result.basic : handasmtest::linesMadeAnyway(source, o);
        table.push_back(std::move(c));
      }
    }
  }
  AppModule::gPref = oldPref;
  QTemporaryDir home;
  std::vector<std::thread> boards;
  for (std::vector<Case>& table : tables)
    boards.emplace_back([&table, &home, n = boards.size()] {
      kwtest::BoardSession board(home.filePath(QString::number(n)).toStdString());
      for (Case& c : table) {
        board.reset();
        board.type(c.lines);
        c.listing = board.command("LIST 1,32767");
      }
    });
  for (std::thread& t : boards) t.join();
  int offered = 0, refused = 0;
  for (const std::vector<Case>& table : tables)
    for (const Case& c : table) {
      SCOPED_TRACE(c.name);
      if (c.offered) {
        EXPECT_EQ(c.result.refusal, "");
        EXPECT_EQ(linesOf(c.listing), linesOf(c.result.basic)) << c.listing;
        ++offered;
      } else {
        EXPECT_NE(c.result.refusal.find("(-c <Chars/Line>)"), std::string::npos) << c.result.refusal;
        EXPECT_EQ(c.result.basic, "");
        EXPECT_LT(linesOf(c.listing).size(), linesOf(c.lines).size()) << "the board keeps the lines:\n" << c.lines;
        ++refused;
      }
    }
  EXPECT_GT(offered, 50);
  EXPECT_GT(refused, 10);
}

// The warnings name the places lost and why; a refusal names the places the board holds nothing at
// and the field to change.
TEST(LoaderMemory, WarningsNameThePlaces) {
  struct Case {
    const char* name;
    const char* address;
    int bytes;
    const char* count;
    const char* warning;
  } const cases[] = {
      {"past the end", "#1170", 40, "16",
       "The loader would put bytes at #1180-#1197, past the end of the board's memory (#117F): they are lost. Give a "
       "start address (-a <Start>) from #700 to #1158, where the code's 40 bytes fit. No loader...\n"},
      {"font", "#6F0", 32, "16",
       "The loader would put bytes at #6F0-#6FF, in the built-in font, which cannot be written: they are lost. Give a "
       "start address (-a <Start>) from #700 to #1160, where the code's 32 bytes fit. No loader...\n"},
      {"more than the memory", "#700", 2690, "16",
       "The loader would put bytes at #1180-#1181, past the end of the board's memory (#117F): they are lost. The "
       "code's 2690 bytes are more than the board's memory holds from #700 to #117F (2688 bytes): no start address "
       "(-a <Start>) keeps them all. No loader...\n"},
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
       "The loader would put words at [102]-[119], past the end of the array ([101]): the board stops with \"Index "
       "out of range\". The array holds 102 words: give a start address (-a <Start>) to POKE the code into memory "
       "instead. No loader...\n"},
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
