// Orvane_App fed random input (fixed seed, a few seconds): random lines as commands and program
// lines, random slot files, random bytes POKEd into the program, then the program commands.
// Nothing may crash or hang, and the state must stay in its ranges. Run it under KW_SANITIZE.
#include "SimHarness.h"

#include "simulator/OvScreen.h"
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
#include <vector>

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
  ASSERT_GE(ov::g.scr.cx, 0);
  ASSERT_LT(ov::g.scr.cx, ov::SCREEN_W);
  ASSERT_GE(ov::g.scr.cy, -1);
  ASSERT_LT(ov::g.scr.cy, ov::SCREEN_H);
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

// A slot path that is a folder, or a link to one, cannot be read: LOAD and LRUN say so.
TEST(Slots, UnreadableSlotIsAFileError) {
  const std::string data = simtest::tempDir();
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  Sim sim;
  sim.type("SAVE 0");  // makes the slot folder
  const std::string dir = data + "/Pellion Utilities/OrvaneSim/";
  std::filesystem::create_directory(dir + "3.bin");
  std::filesystem::create_directory_symlink(dir + "3.bin", dir + "4.bin");
  for (const char* cmd : {"LOAD 3", "LRUN 3", "LOAD 4"}) {
    SCOPED_TRACE(cmd);
    sim.type("10 PRINT 1");
    EXPECT_EQ(sim.type(cmd), "File error\n");
    EXPECT_EQ(sim.type("LIST:PRINT FREE()"), "1024\nOK\n");
  }
  EXPECT_EQ(sim.type("FILES"), "0\n1\n2\n3\nOK\n");
}

namespace {

std::vector<std::string> runProtocol(ov::Mode mode, std::vector<std::string> input) {
  // A program that never ends is stopped as by a break.
  const std::string out = simtest::protocolRun(mode, std::move(input), 50000);
  std::vector<std::string> lines;
  size_t i = 0;
  for (size_t nl; (nl = out.find('\n', i)) != std::string::npos; i = nl + 1) lines.push_back(out.substr(i, nl - i));
  EXPECT_EQ(i, out.size()) << "output ends inside a line";
  return lines;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

TEST(Fuzz, ScreenBytesInEveryTypingMode) {
  Fuzzer f(7);
  Sim sim;
  for (int round = 0; round < 3000; ++round) {
    ov::g.scr.overwrite = uint8_t(f.pick(2));
    if (f.pick(10) == 0) ov::g.key_flg ^= ov::KF_OVERWRITE;
    for (int i = 0; i < 200; ++i) {
      const int kind = f.pick(10);
      if (kind == 0) {
        ov::screen_putc(21);
        ov::screen_putc(uint8_t(f.pick(256)));
        ov::screen_putc(uint8_t(f.pick(256)));
      } else {
        ov::screen_putc(uint8_t(kind < 5 ? f.pick(32) + (f.pick(2) ? 0 : 96) : f.pick(256)));
      }
      ASSERT_GE(ov::g.scr.cx, 0);
      ASSERT_LT(ov::g.scr.cx, ov::SCREEN_W);
      ASSERT_GE(ov::g.scr.cy, -1);
      ASSERT_LT(ov::g.scr.cy, ov::SCREEN_H);
    }
    if (f.pick(4) == 0) ov::g.scr.cy = int8_t(f.pick(ov::SCREEN_H));
  }
}

TEST(Fuzz, CheckRunRandomLines) {
  Fuzzer f(11);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int run = 0; std::chrono::steady_clock::now() < deadline; ++run) {
    std::vector<std::string> input;
    for (int i = 0; i < 60; ++i) {
      std::string l = f.pick(3) ? f.line() : std::string(size_t(f.pick(700)), char('0' + f.pick(10)));
      input.push_back(l + (f.pick(2) ? "\r\n" : "\n"));
    }
    const auto lines = runProtocol(run % 2 ? ov::Mode::Check : ov::Mode::CheckDebug, input);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines.back(), "CHECK_DONE:")) << lines.back();
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(startsWith(lines[i], "ERR:")) << lines[i];
  }
}

TEST(Fuzz, DebugRunRandomDialogues) {
  Fuzzer f(13);
  static const char* const commands[] = {"RUN", "CONT", "STEP", "CONT", "STEP", "", "run", "NEW"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int stops = 0, ends = 0;
  for (int run = 0; std::chrono::steady_clock::now() < deadline; ++run) {
    std::vector<std::string> input;
    for (int i = 0; i < 80; ++i) {
      std::string l;
      switch (f.pick(6)) {
        case 0: l = commands[f.pick(8)]; break;
        case 1: {
          l = "BRKS";
          for (int k = f.pick(6); k > 0; --k) l += " " + std::to_string(f.pick(200) + 1);
          break;
        }
        case 2: l = std::to_string(f.pick(200) + 1) + " " + f.line(); break;
        case 3: l = std::string(size_t(f.pick(600)), 'A'); break;
        default: l = f.line(); break;
      }
      if (f.pick(200) == 0) l = "STOP";
      input.push_back(l + "\n");
    }
    const auto lines = runProtocol(ov::Mode::Debug, input);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "DBG_READY");
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      EXPECT_TRUE(startsWith(l, "DBG_OUT:") || startsWith(l, "DBG_POS:") || startsWith(l, "DBG_VARS:") ||
                  l == "DBG_END:OK" || startsWith(l, "DBG_END:ERR:"))
          << l;
      if (startsWith(l, "DBG_POS:")) {
        ++stops;
        ASSERT_LT(i + 1, lines.size());
        EXPECT_TRUE(startsWith(lines[i + 1], "DBG_VARS:"));
      }
      if (startsWith(l, "DBG_END:")) {
        ++ends;
        EXPECT_TRUE(startsWith(lines[i - 1], "DBG_VARS:"));
      }
    }
  }
  // The dialogues did reach stops and run ends.
  EXPECT_GT(stops, 100);
  EXPECT_GT(ends, 100);
}
