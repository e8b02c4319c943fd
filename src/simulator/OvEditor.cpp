// Orvane_App line editor: start-up, the key loop that runs each typed logical line, and the
// command wrapper that prints the prompt.
#include "simulator/OvExec.h"
#include "simulator/OvKeys.h"
#include "simulator/OvMain.h"
#include "simulator/OvProtocol.h"
#include "simulator/OvScreen.h"

namespace ov {

namespace {

constexpr char BANNER[] = "Orvane BASIC 1.4 desktop\n";

// The logical line above the cursor after a line feed: copied to the command buffer and run.
void run_line() {
  const uint8_t* v = vram();
  if (g.cy < 0) g.cy = 0;
  const int row = g.cy;
  int p = (row > 0 ? row - 1 : 0) * SCREEN_W;
  if (v[p] == 0 && p > 0 && v[p - 1] != 0) p -= SCREEN_W;
  while (p > 0 && v[p - 1]) --p;
  int n = 0;
  while (p + n < SCREEN_CELLS && v[p + n]) ++n;
  if (n == 0 || v[p] == '\'') return;
  if (n > CMD_MAX) {
    put_str("Too long\n");
    return;
  }
  std::memcpy(cmdbuf(), v + p, size_t(n));
  cmdbuf()[n] = 0;
  exec(cmdbuf());
}

}  // namespace

void exec(uint8_t* text) {
  const bool typing_overwrite = (g.key_flg & KF_OVERWRITE) != 0;
  g.key_flg = uint16_t((g.key_flg & ~KF_SAVEDMODE) | (typing_overwrite ? KF_SAVEDMODE : 0));
  g.key_flg |= KF_OVERWRITE;
  g.overwrite = 1;
  g_brk.fetch_and(uint8_t(~BRK_KEY));
  const int r = basic_execute(text);
  if (g.cy < 0) g.cy = 0;
  proto_command_done(r);
  if (r == 0)
    key_clear();
  else if (r == 1 && !(g.key_flg & KF_QUIET) && !(g_brk.load() & BRK_EOF))
    put_str("OK\n");
  g.key_flg = uint16_t((g.key_flg & ~KF_OVERWRITE) | ((g.key_flg & KF_SAVEDMODE) ? KF_OVERWRITE : 0));
  out_flush();
}

void main_loop() {
  for (;;) {
    out_flush();
    if (g_brk.load(std::memory_order_relaxed) & BRK_EOF) return;
    rnd_step();
    const int k = key_getKey_idle();
    if (k < 0) {
      out_flush();
      if (g_stop_when_idle) return;
      continue;
    }
    if (k == 27) continue;  // the reader has already raised the break flag
    g.overwrite = (g.key_flg & KF_OVERWRITE) ? 1 : 0;
    screen_putc(uint8_t(k));
    if (k == 10) {
      run_line();
      // A debug run whose RUN line never reached the interpreter (an empty, remark or
      // over-long logical line) still ends, so the debugger is not left waiting.
      proto_command_done(1);
    }
  }
}

void ov_startup(Mode mode) {
  // The key ring is left alone: the reader may already have queued keys typed ahead.
  state_reset(mode);
  proto_reset();
  put_str(BANNER);
  put_str("OK\n");
  out_flush();
}

void orvane_main(Mode mode, bool start_reader) {
  if (mode == Mode::Interactive && start_reader) key_start_reader();
  ov_startup(mode);
  main_loop();
}

}  // namespace ov
