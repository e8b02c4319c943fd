// Orvane_App fed random input (fixed seed, a few seconds): random lines as commands and program
// lines, random slot files, random bytes POKEd into the program, then the program commands.
// Nothing may crash or hang, and the state must stay in its ranges. Run it under KW_SANITIZE.
#include "SimHarness.h"

#include "simulator/OvSlots.h"
#include "simulator/OvState.h"
#include "simulator/OvToken.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

using simtest::Sim;

namespace {

class Fuzzer {
public:
  explicit Fuzzer(uint32_t seed) : mRng(seed) {}

  int pick(int n) { return int(mRng() % uint32_t(n)); }

  std::string piece() {
    switch (pick(9)) {
      case 0:
      case 1: return ov::token_text(4 + pick(ov::KEYWORDS));
      case 2: return std::to_string(pick(70000) - 35000);
      case 3: return std::string(1, char('A' + pick(26)));
      case 4: return "\"" + std::string(size_t(pick(5)), char('A' + pick(26))) + (pick(4) ? "\"" : "");
      case 5: return std::string(1, "+-*/%&|^<>=(),:;[]@#`'! "[pick(24)]);
      case 6: return std::string(1, char(pick(256)));
      case 7: return std::string(1, char(21)) + char(pick(256)) + char(pick(256));
      default: return " ";
    }
  }

  std::string line() {
    std::string s;
    if (pick(2)) s = std::to_string(pick(200) + 1) + " ";
    const int n = 1 + pick(12);
    for (int i = 0; i < n; ++i) s += piece();
    std::erase(s, '\n');
    return s;
  }

private:
  std::mt19937 mRng;
};

void checkInvariants() {
  ASSERT_GE(ov::g.cx, 0);
  ASSERT_LT(ov::g.cx, ov::SCREEN_W);
  ASSERT_GE(ov::g.cy, -1);
  ASSERT_LT(ov::g.cy, ov::SCREEN_H);
  ASSERT_GE(ov::g.proglen, 0);
  ASSERT_LE(ov::g.proglen, ov::LIST_SIZE);
  ASSERT_LE(ov::g.gosubdepth, ov::GOSUB_MAX);
  ASSERT_LE(ov::g.fordepth, ov::FOR_MAX);
}

}  // namespace

TEST(Fuzz, RandomProgramsSlotsAndPokes) {
  const std::string data = simtest::tempDir();
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  Fuzzer f(20261216);
  Sim sim;
  sim.budget = 20000;
  sim.type("SAVE 0");  // makes the slot folder
  const std::string slots = data + "/Pellion Utilities/OrvaneSim/";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  long rounds = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    ++rounds;
    for (int i = 0; i < 8; ++i) sim.type(f.line());
    switch (f.pick(6)) {
      case 0: {
        std::string bytes;
        const int n = f.pick(1100);
        for (int i = 0; i < n; ++i) bytes += char(f.pick(4) ? f.pick(256) : 0);
        std::ofstream(slots + std::to_string(f.pick(10)) + ".bin", std::ios::binary) << bytes;
        sim.type("LOAD " + std::to_string(f.pick(10)));
        break;
      }
      case 1:
        for (int i = 0; i < 1 + f.pick(20); ++i) ov::poke(0xC00 + f.pick(0x402), f.pick(256));
        break;
      case 2:
        sim.type("COPY #" + std::to_string(0xC00 + f.pick(0x402)) + ",#" + std::to_string(0x700 + f.pick(0xA80)) + "," +
                 std::to_string(f.pick(64) - 32));
        break;
      default: break;
    }
    sim.type("LIST");
    sim.type("RUN");
    sim.type("RENUM " + std::to_string(f.pick(40) + 1) + "," + std::to_string(f.pick(40) + 1));
    sim.type("SAVE " + std::to_string(f.pick(12)));
    sim.type("CONT");
    checkInvariants();
    if (HasFatalFailure()) return;
    if (rounds % 50 == 0) sim.type("NEW:CLS:CLV");
  }
  EXPECT_GT(rounds, 10);
}

TEST(Slots, FailedSaveKeepsTheOldSlot) {
  const std::string data = simtest::tempDir();
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  Sim sim;
  EXPECT_EQ(sim.type("10 PRINT 1\nSAVE 2"), "Saved 12byte\nOK\n");
  const std::string dir = data + "/Pellion Utilities/OrvaneSim";
  ov::g_slot_write_fails = true;
  EXPECT_EQ(sim.type("20 PRINT 2\nSAVE 2"), "File error\n");
  ov::g_slot_write_fails = false;
  std::ifstream in(dir + "/2.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x0a\x00\x08PRINT 1\x00\x00", 12));
  // No temporary file is left beside the slot.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}
