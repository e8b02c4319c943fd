// Orvane_App interpreter hot paths in process (no process start, no pipes): the five workloads
// of run-compare.sh at a tenth of their size, and the tokeniser on a statement mix. The targets
// are the comparison script's (faster than bwbasic, at most 0.7x yabasic); these figures show
// where the interpreter's own time goes.
#include "simulator/OvKeys.h"
#include "simulator/OvMain.h"
#include "simulator/OvToken.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string g_out;
void capture(const uint8_t* p, long n) { g_out.append(reinterpret_cast<const char*>(p), size_t(n)); }
void no_sleep(unsigned) {}
long no_input(uint8_t*, long) { return 0; }

void typeLines(const std::string& text) {
  for (char c : text) {
    ov::key_push(uint8_t(c));
    if (c == '\n') ov::main_loop();
  }
}

void runWorkload(benchmark::State& state, const char* program, const char* expected) {
  ov::g_hooks = ov::Hooks{no_input, capture, no_sleep};
  ov::g_stop_when_idle = true;
  for (auto _ : state) {
    state.PauseTiming();
    ov::key_clear();
    ov::ov_startup(ov::Mode::Interactive);
    typeLines(program);
    g_out.clear();
    state.ResumeTiming();
    typeLines("RUN\n");
  }
  if (g_out != expected) state.SkipWithError(("unexpected output: " + g_out).c_str());
}

void BM_NestedLoop(benchmark::State& state) {
  runWorkload(state, "10 S=0:FOR I=1 TO 10:FOR J=1 TO 30000:S=S+1:NEXT:NEXT:PRINT S\n", "-27680\nOK\n");
}
BENCHMARK(BM_NestedLoop)->Unit(benchmark::kMillisecond);

void BM_Primes(benchmark::State& state) {
  runWorkload(state,
              "10 C=0:FOR N=2 TO 2999:D=2\n20 IF D*D>N GOTO 50\n30 IF N%D=0 GOTO 60\n40 D=D+1:GOTO 20\n"
              "50 C=C+1\n60 NEXT:PRINT C\n",
              "430\nOK\n");
}
BENCHMARK(BM_Primes)->Unit(benchmark::kMillisecond);

void BM_Gosub(benchmark::State& state) {
  runWorkload(state,
              "10 S=0:FOR I=1 TO 3000:GOSUB 100:GOSUB 100:NEXT:PRINT S:END\n100 S=S+1:IF S>30000 S=0\n110 RETURN\n",
              "6000\nOK\n");
}
BENCHMARK(BM_Gosub)->Unit(benchmark::kMillisecond);

void BM_Strings(benchmark::State& state) {
  runWorkload(state,
              "10 A=\"THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGABCD\":C=0:FOR K=1 TO 1000\n"
              "20 FOR I=0 TO 39:[I]=65+(I*7+K)%26:NEXT\n30 FOR I=0 TO 39:IF [I]=PEEK(A+I) C=C+1\n40 NEXT:NEXT:PRINT C\n",
              "1495\nOK\n");
}
BENCHMARK(BM_Strings)->Unit(benchmark::kMillisecond);

// 1,000 printed lines through the screen model and the serial output.
void BM_PrintLines(benchmark::State& state) {
  std::string expected;
  for (int i = 1; i <= 1000; ++i) expected += std::to_string(i) + "\n";
  runWorkload(state, "10 FOR I=1 TO 1000:PRINT I:NEXT\n", (expected + "OK\n").c_str());
}
BENCHMARK(BM_PrintLines)->Unit(benchmark::kMillisecond);

// Tokens of a direct command (no memo: the command buffer is scanned every time).
void BM_TokeniseCommand(benchmark::State& state) {
  ov::state_reset(ov::Mode::Interactive);
  static const char text[] = "IF A*2>=#1F AND INKEY()<>LEFT GOSUB 100 ELSE PRINT DEC$(A,5);\"X\":NEXT";
  std::memcpy(ov::cmdbuf(), text, sizeof text);
  long tokens = 0;
  for (auto _ : state) {
    ov::g.pc = ov::cmdbuf();
    ov::token_cache_clear();
    while (ov::token_get() != ov::T_END || *ov::g.pc) {
      if (*ov::g.pc == ':') ++ov::g.pc;
      ++tokens;
    }
  }
  state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_TokeniseCommand);

}  // namespace

BENCHMARK_MAIN();
