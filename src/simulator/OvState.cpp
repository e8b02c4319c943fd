// Orvane_App state: memory map access, the error message block, the process seams and reset.
#include "simulator/OvState.h"

#include "simulator/OvCharPattern.h"
#include "simulator/OvExprCode.h"
#include "simulator/OvProtocol.h"
#include "simulator/OvToken.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace ov {

// Keeps the interpreter's one global state and maps 16-bit board addresses onto it. A write into
// the program area drops the token memo and the compiled forms, so the next run reads fresh text.
// Output gathers in a buffer and leaves through the hooks, which hold null pointers until
// hooks_default or a caller fills them. Waiting loops ask ov_should_stop, where the break flag and
// the test budget meet. state_reset rebuilds the state but leaves the hooks and the budget alone.
OvState g;
std::atomic<uint8_t> g_brk{0};
Hooks g_hooks;

namespace {

// An error code is the offset of its message in the board's message block, so the report
// needs no table. Keep the enum in OvState.h in step with it.
constexpr const char* MESSAGES = kBoardMessages;

// The closing 0 is compared too, which pins the spacing: "Syntax error" at 1 takes 12 characters
// and a 0, so the next message starts at 14, E_MEMORY.
constexpr bool message_at(int off, const char* text) {
  for (int i = 0;; ++i) {
    if (MESSAGES[off + i] != text[i]) return false;
    if (text[i] == 0) return true;
  }
}
static_assert(message_at(E_SYNTAX, "Syntax error") && message_at(E_MEMORY, "Out of memory") &&
              message_at(E_STACK, "Stack overflow") && message_at(E_NOTMATCH, "Not match") &&
              message_at(E_LINE, "Line error") && message_at(E_DIV0, "Divide by 0") &&
              message_at(E_INDEX, "Index out of range") && message_at(E_FILE, "File error") &&
              message_at(E_SEGV, "Segmentation Fault") && message_at(E_COMPLEX, "Complex expression") &&
              message_at(E_ILLEGAL, "Illegal argument") && message_at(E_BREAK, "Break"));

long default_read(uint8_t* buf, long n) {
  for (;;) {
    const ssize_t r = ::read(0, buf, size_t(n));
    if (r < 0 && errno == EINTR) continue;
    return long(r);
  }
}

long default_read_ready(uint8_t* buf, long n) {
  pollfd p{0, POLLIN, 0};
  // A zero timeout makes this a pure check. A closed input also counts as ready, and the read then
  // returns 0 for its end.
  if (::poll(&p, 1, 0) <= 0) return -1;
  return default_read(buf, n);
}

void default_write(const uint8_t* p, long n) {
  while (n > 0) {
    const ssize_t r = ::write(1, p, size_t(n));
    if (r < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe: the output is lost, the interpreter goes on
    }
    p += r;
    n -= long(r);
  }
}

void default_sleep(unsigned us) {
  timespec ts{time_t(us / 1000000), long(us % 1000000) * 1000};
  // nanosleep stores the time left in ts, so a signal resumes the wait instead of restarting it.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

const char* error_message(uint8_t code) {
  if (code >= sizeof(kBoardMessages) - 1) return "";
  return MESSAGES + code;
}

int peek(int addr) {
  // Addresses wrap to 16 bits: -1 becomes 0xFFFF, which reads as 0.
  addr &= 0xFFFF;
  if (addr >= 0x8000) return 0;
  if (addr < A_PCG) return CHAR_PATTERN_JP[addr];
  if (addr < A_RAM_END) return g.ram[addr - A_PCG];
  return 0;
}

void poke(int addr, int value) {
  addr &= 0xFFFF;
  if (addr < A_PCG || addr >= A_RAM_END) return;
  uint8_t& cell = g.ram[addr - A_PCG];
  // Writing the byte that is already there changes no text: what is remembered of it stays true.
  if (cell == uint8_t(value)) return;
  cell = uint8_t(value);
  // The range takes in the two end mark bytes, #C00 to #1001, since a text scan reads them as
  // well.
  if (addr >= A_LIST && addr < A_ENDMARK + 2) text_changed();
}

void text_changed() {
  token_invalidate();
  cache_invalidate();
}

void hooks_default() { g_hooks = Hooks{default_read, default_write, default_sleep, default_read_ready}; }

void out_flush() {
  if (g_outbuf.len == 0) return;
  const int n = g_outbuf.len;
  g_outbuf.len = 0;
  g_hooks.write(g_outbuf.buf, n);
}

bool ov_should_stop() {
  if (g_dbg_running) proto_poll_input();
  if (g_brk.load(std::memory_order_relaxed) != 0) return true;
  // A budget of 2 lets two calls pass; the third takes it to -1 and sets the break bit, which
  // keeps later calls stopping until it is cleared.
  if (g_budget >= 0 && --g_budget < 0) {
    g_brk.fetch_or(BRK_KEY);
    return true;
  }
  return false;
}

bool ov_sleep_frames(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (ov_should_stop()) return false;
    out_flush();
    g_hooks.sleep_us(16666);
  }
  // Catches a break during the last frame; with 0 frames this is still one poll.
  return !ov_should_stop();
}

void rnd_seed(int16_t x) {
  g.rx = uint32_t(int32_t(x));
  // These nonzero words keep the state from being all zero, where xorshift would stay for good,
  // even with seed 0.
  g.ry = 362436069u;
  g.rz = 521288629u;
  g.rw = 88675123u;
}

uint32_t rnd_step() {
  const uint32_t t = g.rx ^ (g.rx << 11);
  g.rx = g.ry;
  g.ry = g.rz;
  g.rz = g.rw;
  g.rw = g.rw ^ (g.rw >> 19) ^ t ^ (t >> 8);
  return g.rw;
}

void state_reset(Mode mode) {
  std::memset(&g, 0, sizeof g);
  g_outbuf.len = 0;
  g.mode = mode;
  g_check_mode = (mode == Mode::Check || mode == Mode::CheckDebug) ? 1 : 0;
  g_debug_mode = (mode == Mode::Debug || mode == Mode::CheckDebug) ? 1 : 0;
  g_brk.store(0);
  rnd_seed(int16_t(123456789 & 0xFFFF));
  // The 16-bit seed cannot hold this value, so the first word is set again in full.
  g.rx = 123456789u;
  // Characters 224-255, 8 bytes each, start as a writable copy of the font.
  std::memcpy(mem(A_PCG), CHAR_PATTERN_JP + A_PCG, 256);
  g.tempo = 120;
  g.outmode = mode == Mode::Interactive ? 2 : 1;
  text_changed();
}

}  // namespace ov
