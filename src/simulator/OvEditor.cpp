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
  BoardScreen board = screen();
  board.show_cursor();
  int p = 0;
  const int n = board.entered_line(&p);
  if (n == 0) return;
  if (ov::lineTooLong(n)) {
    put_str("Too long\n");
    return;
  }
  std::memcpy(cmdbuf(), vram() + p, size_t(n));
  cmdbuf()[n] = 0;
  exec(cmdbuf());
}

}  // namespace

void exec(uint8_t* text) {
  const bool typing_overwrite = (g.key_flg & KF_OVERWRITE) != 0;
  g.key_flg = uint16_t((g.key_flg & ~KF_SAVEDMODE) | (typing_overwrite ? KF_SAVEDMODE : 0));
  g.key_flg |= KF_OVERWRITE;
  g.scr.overwrite = 1;
  g_brk.fetch_and(uint8_t(~BRK_KEY));
  const int r = basic_execute(text);
  screen().show_cursor();
  proto_command_done(r);
  if (r == 0)
    key_clear();
  else if (r == 1 && !(g.key_flg & KF_QUIET) && !(g_brk.load() & BRK_EOF))
    put_str(kPromptLine);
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
    g.scr.overwrite = (g.key_flg & KF_OVERWRITE) ? 1 : 0;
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
  put_str(kPromptLine);
  out_flush();
}

void orvane_main(Mode mode, bool start_reader) {
  if (mode == Mode::Interactive && start_reader) key_start_reader();
  ov_startup(mode);
  main_loop();
}

}  // namespace ov
