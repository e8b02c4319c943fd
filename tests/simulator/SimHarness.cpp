// In-process harness for Orvane_App's core.
#include "SimHarness.h"

#include "simulator/OvKeys.h"
#include "simulator/OvScreen.h"
#include "simulator/OvState.h"
#include "simulator/OvStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <unistd.h>

namespace simtest {

namespace {

// The output hook receives only bytes and no Sim, so all runs collect here; each run clears it
// first, and runs must not overlap.
std::string g_out;

void capture(const uint8_t* p, long n) { g_out.append(reinterpret_cast<const char*>(p), size_t(n)); }
std::string g_later;

// An empty key ring sleeps: that is when keys typed "later" arrive.
void no_sleep(unsigned) {
  // Clearing after the push makes the later keys arrive only once.
  for (char c : g_later) ov::key_push(uint8_t(c));
  g_later.clear();
}
// Reports no bytes, because a Sim gets its keys through the key ring.
long no_input(uint8_t*, long) { return 0; }

}  // namespace

// The hooks must be in place before startup, which may already write; clearing the output
// afterwards drops that text.
Sim::Sim(ov::Mode mode) {
  ov::g_hooks = ov::Hooks{no_input, capture, no_sleep};
  ov::g_stop_when_idle = true;
  ov::g_budget = -1;
  ov::key_clear();
  ov::ov_startup(mode);
  g_out.clear();
}

Sim::~Sim() { ov::g_stop_when_idle = false; }

std::string Sim::keys(const std::string& bytes) {
  g_out.clear();
  for (char c : bytes) ov::key_push(uint8_t(c));
  // A program that never ends is stopped as by the break key instead of hanging the test.
  ov::g_budget = budget;
  ov::main_loop();
  ov::g_budget = -1;
  return g_out;
}

std::string Sim::type(const std::string& lines, const std::string& later) {
  g_later = later;
  std::string all;
  size_t i = 0;
  // With a trailing line feed, i ends equal to the size and one more, empty line is typed; an
  // empty string likewise types one empty line.
  while (i <= lines.size()) {
    size_t end = lines.find('\n', i);
    if (end == std::string::npos) end = lines.size();
    // One line at a time: an error clears the key ring, as on the board.
    all += keys(lines.substr(i, end - i) + "\n");
    i = end + 1;
  }
  return all;
}

// Output "7\nOK\n" has the prompt at 1, and 1 + 4 equals its size, so "7" is returned. Anything
// not ending in the prompt comes back whole behind "!", which makes an error visible.
std::string Sim::eval(const std::string& expr) {
  const std::string out = type("PRINT " + expr);
  const size_t ok = out.rfind("\nOK\n");
  if (ok == std::string::npos || ok + 4 != out.size()) return "!" + out;
  return out.substr(0, ok);
}

// The name must be a capital letter: 'C' reads the variable two after VAR_A.
int Sim::var(char name) const { return ov::var_get(ov::VAR_A + (name - 'A')); }

int Sim::cell(int x, int y) const { return ov::screen_cell(x, y); }

namespace {

std::vector<std::string> g_protoInput;
size_t g_protoPos = 0;
long long g_protoBudget = -1;

// Each read takes one whole piece, which should fit in n bytes, and renews the budget. Returning 0
// signals the end of input.
long pieceInput(uint8_t* buf, long n) {
  if (g_protoPos >= g_protoInput.size()) return 0;
  const std::string& l = g_protoInput[g_protoPos++];
  const long len = std::min<long>(n, long(l.size()));
  std::memcpy(buf, l.data(), size_t(len));
  ov::g_budget = g_protoBudget;
  return len;
}

}  // namespace

std::string protocolRun(ov::Mode mode, std::vector<std::string> input, long long budget) {
  g_protoInput = std::move(input);
  g_protoPos = 0;
  g_protoBudget = budget;
  g_out.clear();
  ov::g_hooks = ov::Hooks{pieceInput, capture, [](unsigned) {}};
  ov::g_stop_when_idle = false;
  ov::ov_startup(mode);
  ov::main_loop();
  ov::g_budget = -1;
  return g_out;
}

std::string storedProgram() {
  std::string s;
  for (const uint8_t* r = ov::list_base(); ov::rec_ok(r); r = ov::rec_next(const_cast<uint8_t*>(r))) {
    s += std::to_string(ov::rec_num(r)) + " ";
    // Byte 2 of a record is its text length and the text starts at byte 3; a zero byte ends it
    // earlier.
    for (const uint8_t* t = r + 3; *t && t < r + r[2] + 3; ++t) s += char(*t);
    s += "\n";
  }
  return s;
}

std::string tempDir() {
  // Folders made here go when the test process ends.
  static std::vector<std::string> made;
  // Registered after the static list is built, the handler runs before that list is destroyed.
  if (made.empty()) std::atexit([] {
      for (const std::string& d : made) std::filesystem::remove_all(d);
    });
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/ovsim-XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl then holds the real name.
  if (!mkdtemp(tmpl.data())) return "";
  made.push_back(tmpl);
  return tmpl;
}

}  // namespace simtest
