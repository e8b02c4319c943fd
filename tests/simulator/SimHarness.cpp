// In-process harness for Orvane_App's core.
#include "SimHarness.h"

#include "simulator/OvKeys.h"
#include "simulator/OvScreen.h"
#include "simulator/OvState.h"

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

namespace simtest {

namespace {

std::string g_out;

void capture(const uint8_t* p, long n) { g_out.append(reinterpret_cast<const char*>(p), size_t(n)); }
std::string g_later;

// An empty key ring sleeps: that is when keys typed "later" arrive.
void no_sleep(unsigned) {
  for (char c : g_later) ov::key_push(uint8_t(c));
  g_later.clear();
}
long no_input(uint8_t*, long) { return 0; }

}  // namespace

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
  while (i <= lines.size()) {
    size_t end = lines.find('\n', i);
    if (end == std::string::npos) end = lines.size();
    // One line at a time: an error clears the key ring, as on the board.
    all += keys(lines.substr(i, end - i) + "\n");
    i = end + 1;
  }
  return all;
}

std::string Sim::eval(const std::string& expr) {
  const std::string out = type("PRINT " + expr);
  const size_t ok = out.rfind("\nOK\n");
  if (ok == std::string::npos || ok + 4 != out.size()) return "!" + out;
  return out.substr(0, ok);
}

int Sim::var(char name) const { return ov::var_get(ov::VAR_A + (name - 'A')); }

int Sim::cell(int x, int y) const { return ov::screen_cell(x, y); }

std::string tempDir() {
  // Folders made here go when the test process ends.
  static std::vector<std::string> made;
  if (made.empty()) std::atexit([] {
      for (const std::string& d : made) std::filesystem::remove_all(d);
    });
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/ovsim-XXXXXX";
  if (!mkdtemp(tmpl.data())) return "";
  made.push_back(tmpl);
  return tmpl;
}

}  // namespace simtest
