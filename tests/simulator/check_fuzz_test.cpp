// Check runs of random programs, in process and through the real program without any statement
// limit: every numbered line must be stored exactly as it came (control bytes in remarks and
// strings included, a tab as the two spaces the screen types), nothing may run, and the run
// must end with CHECK_DONE.
#include "SimHarness.h"
#include "support/OvProcess.h"

#include "simulator/OvState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>

namespace {

class LineMaker {
public:
  explicit LineMaker(uint32_t seed) : mRng(seed) {}
  int pick(int n) { return int(mRng() % uint32_t(n)); }

  // A byte that reaches the program: anything but the line end and 0 (which ends the text).
  char anyByte() {
    for (;;) {
      const int c = pick(256);
      if (c != 0 && c != 10) return char(c);
    }
  }
  // The line editor's own control codes, the ones that rewrite a typed line.
  char editCode() { return "\x08\x09\x0c\x0e\x10\x11\x12\x13\x14\x15\x17\x18\x1c\x1d\x1e\x1f\x7f\x1b"[pick(18)]; }

  std::string text() {
    static const char* const words[] = {"RUN", "GOTO 10", "PRINT 5", "INPUT A", "NEW", "LIST", "A=1", ":", " ", "LOAD 0",
                                        "SAVE 1", "CLS", "RENUM", "?\"OK\"", "END", "10 PRINT 1", "GOSUB 20", "'"};
    std::string s;
    const int n = 1 + pick(10);
    for (int i = 0; i < n; ++i) {
      switch (pick(6)) {
        case 0: s += words[pick(18)]; break;
        case 1: s += editCode(); break;
        case 2: s += anyByte(); break;
        case 3: {
          s += "\"";
          for (int k = pick(8); k > 0; --k) s += pick(2) ? editCode() : char('A' + pick(26));
          if (pick(3)) s += "\"";
          break;
        }
        default: s += std::string(size_t(1 + pick(3)), ' '); break;
      }
    }
    return s;
  }

  std::string line() {
    std::string s;
    if (pick(6) == 0) s += std::string(size_t(pick(3)), pick(2) ? ' ' : '\t');
    switch (pick(10)) {
      case 0: s += text(); break;  // no number: never run
      case 1: s += "0"; break;
      case 2: s += std::to_string(1 + pick(9)) + " " + std::to_string(pick(10)); break;  // "1 5" is line 15
      case 3: s += std::to_string(30000 + pick(40000)); break;
      default: s += std::to_string(1 + pick(300)); break;
    }
    switch (pick(8)) {
      case 0: break;  // a bare number deletes the line
      case 1: s += " REM" + text(); break;
      case 2: s += std::string(size_t(150 + pick(120)), 'X'); break;
      default: s += (pick(4) ? " " : "") + text(); break;
    }
    if (pick(40) == 0) s.insert(size_t(pick(int(s.size()) + 1)), 1, '\0');
    return s;
  }

private:
  std::mt19937 mRng;
};

// What program-line entry stores for the input lines, their tabs made two spaces: number = the
// leading digits (spaces between them skipped, 16 bits), text = what follows the last digit less
// one space.
std::string expectedProgram(const std::vector<std::string>& lines) {
  std::map<int, std::string> prog;
  int used = 0;
  auto size = [](const std::string& t) { return int(t.size() + (t.size() & 1) + 4); };
  for (std::string l : lines) {
    l = l.substr(0, 509);
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
    l = l.substr(0, l.find('\0'));
    // A tab reaches the line editor as the two spaces the board's screen makes of it.
    for (size_t tab; (tab = l.find('\t')) != std::string::npos;) l.replace(tab, 1, "  ");
    size_t p = l.find_first_not_of(' ');
    if (p == std::string::npos || l[p] < '0' || l[p] > '9' || l.size() > 200) continue;
    uint16_t n = 0;
    size_t text = p;
    for (; p < l.size() && (l[p] == ' ' || (l[p] >= '0' && l[p] <= '9')); ++p)
      if (l[p] != ' ') {
        n = uint16_t(n * 10 + (l[p] - '0'));
        text = p + 1;
      }
    if (int16_t(n) < 1) continue;
    if (text < l.size() && l[text] == ' ') ++text;
    const std::string t = l.substr(text);
    if (auto it = prog.find(n); it != prog.end()) {
      used -= size(it->second);
      prog.erase(it);
    }
    if (t.empty() || used + size(t) > ov::LIST_SIZE || t.size() > 254) continue;
    prog[n] = t;
    used += size(t);
  }
  std::string s;
  for (const auto& [n, t] : prog) s += std::to_string(n) + " " + t + "\n";
  return s + "free " + std::to_string(ov::LIST_SIZE - used) + "\n";
}

std::vector<std::string> chunks(const std::string& all, LineMaker& m) {
  std::vector<std::string> out;
  for (size_t i = 0; i < all.size();) {
    const size_t n = size_t(1 + m.pick(700));
    out.push_back(all.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

TEST(CheckFuzz, LinesAreStoredAsTheyCameAndNothingRuns) {
  LineMaker m(1216);
  const std::string home = simtest::tempDir();
  const std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  while (runs < 20 || std::chrono::steady_clock::now() < deadline) {
    ++runs;
    std::vector<std::string> lines;
    std::string input;
    for (int i = 1 + m.pick(50); i > 0; --i) {
      lines.push_back(m.line());
      input += lines.back() + (m.pick(3) ? "\n" : "\r\n");
    }
    SCOPED_TRACE("run " + std::to_string(runs));
    // In process: the stored program is compared record by record.
    const std::string out = simtest::protocolRun(ov::Mode::Check, chunks(input, m));
    const std::string expected = expectedProgram(lines);
    const std::string free = expected.substr(expected.rfind("free ") + 5);
    ASSERT_EQ(simtest::storedProgram() + "free " + std::to_string(ov::LIST_SIZE - ov::g.proglen) + "\n", expected)
        << input;
    ASSERT_EQ(out.substr(out.rfind("CHECK_DONE:")).substr(out.substr(out.rfind("CHECK_DONE:")).rfind(':') + 1), free);
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos && nl + 1 < out.size(); start = nl + 1)
      ASSERT_EQ(out.compare(start, 4, "ERR:"), 0) << out;
    // The real program, with no limit on statements, says exactly the same and ends.
    kwtest::OvProcess p({"--check"}, env);
    p.write(input);
    p.closeInput();
    ASSERT_TRUE(p.readToEnd(5000)) << input;
    ASSERT_EQ(p.take(), out) << input;
    ASSERT_EQ(p.wait(), 0);
  }
}
