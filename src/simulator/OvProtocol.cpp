// Orvane_App check and debug protocols: the editor's check run (ERR and CHECK_DONE lines) and
// its step debugger (DBG_ lines), both over standard input and output.
#include "simulator/OvProtocol.h"

#include "simulator/OvExec.h"
#include "simulator/OvScreen.h"
#include "simulator/OvStore.h"
#include "simulator/OvToken.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace ov {

namespace {

constexpr int LINE_MAX_PROMPT = 509;  // characters of an input line taken at the prompt
constexpr int LINE_MAX_STOP = 255;    // ... and at a stop
constexpr int CAPTURE_MAX = 255;

// ---- state --------------------------------------------------------------------------------
uint8_t g_chk_booted = 0;  // the interpreter has asked for its first key
int g_chk_cur_lineno = 0;
int g_chk_err_count = 0;
char g_chk_outbuf[CAPTURE_MAX + 1];
int g_chk_outlen = 0;
// The number each stored line had in the input, by the number it is stored under: the reports
// name a line as the editor wrote it (a number of many digits is stored in 16 bits).
std::map<int, int> g_chk_numbers;

uint8_t g_dbg_inbuf[LINE_MAX_PROMPT + 2];
int g_dbg_inpos = 0, g_dbg_inlen = 0;
uint8_t g_dbg_pending_run = 0;
uint8_t g_dbg_step = 0;  // 0 stop before every new line, 1 only at breakpoints
int g_dbg_bps[64];
int g_dbg_bp_count = 0;
int g_dbg_last_line = -1;
const uint8_t* g_dbg_last_pc = nullptr;
char g_dbg_outbuf[CAPTURE_MAX + 1];
int g_dbg_outlen = 0;
uint8_t g_dbg_stopped = 0;  // STOP at a stop ended the run

// Standard input, read in blocks. A running debug run takes in everything that waits while it
// looks for the end of its input, so the end behind it is always seen, and keeps it for its next
// stop: up to INPUT_KEPT_MAX bytes of lines. A line that arrives while that much waits is let go
// whole, and of a kept line only what a command line can hold, so a peer that writes without
// end holds no more memory than that.
constexpr long READ_BLOCK = 4096;
constexpr size_t INPUT_KEPT_MAX = size_t(16) << 20;
// The end of input ends a session once what was sent before it is carried out: a run goes on to
// its next stop or its end, where the commands waiting are read. One that reaches neither within
// this long after the end (a loop without a stop) is broken off, as by the break key, with what
// still waits, so the process never outlives its input by more.
constexpr auto RUN_AFTER_END = std::chrono::milliseconds(2000);
struct Input {
  std::vector<uint8_t> buf;
  size_t pos = 0;
  bool eof = false;
  bool dropping = false;  // the line coming in is let go, up to its line feed
  // When the stretch of a run going on after the end of input is broken off; none before the
  // first look at the input in that stretch.
  std::optional<std::chrono::steady_clock::time_point> cut_at;
} g_in;

// ---- input ----------------------------------------------------------------------------------
int read_byte() {
  while (g_in.pos == g_in.buf.size()) {
    if (g_in.eof) return -1;
    g_in.buf.resize(size_t(READ_BLOCK));
    g_in.pos = 0;
    const long n = g_hooks.read(g_in.buf.data(), READ_BLOCK);
    g_in.buf.resize(n > 0 ? size_t(n) : 0);
    if (n <= 0) {
      g_in.eof = true;
      return -1;
    }
    // The rest of a line let go while the program ran goes too: it is no command of its own.
    if (g_in.dropping) {
      const auto nl = std::find(g_in.buf.begin(), g_in.buf.end(), uint8_t('\n'));
      g_in.dropping = nl == g_in.buf.end();
      g_in.pos = g_in.dropping ? g_in.buf.size() : size_t(nl - g_in.buf.begin()) + 1;
    }
  }
  return g_in.buf[g_in.pos++];
}

// One input line without its trailing CR and LF: the first max characters are kept and the rest
// of an over-long line is dropped, so its tail is never taken for a line of its own. -1 at the
// end of input.
int read_line(uint8_t* out, int max) {
  int n = 0;
  bool any = false;
  for (;;) {
    const int c = read_byte();
    if (c < 0) {
      if (!any) return -1;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (n < max) out[n++] = uint8_t(c);
  }
  while (n > 0 && (out[n - 1] == '\r' || out[n - 1] == '\n')) --n;
  out[n] = 0;
  return n;
}

// A run of decimal digits as an int that saturates instead of overflowing.
int parse_digits(const uint8_t*& p) {
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return int(v);
}

// A line's number as the line editor reads it, its digits with any spaces between them, for the
// reports; it saturates instead of overflowing.
int line_number(const uint8_t* p) {
  long long v = 0;
  for (; *p == ' ' || (*p >= '0' && *p <= '9'); ++p) {
    if (*p == ' ') continue;
    v = v * 10 + (*p - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return int(v);
}

bool is_word(const uint8_t* line, const char* word) { return std::strcmp(reinterpret_cast<const char*>(line), word) == 0; }

// ---- output ---------------------------------------------------------------------------------
void proto_line(const char* fmt, ...) {
  char buf[CAPTURE_MAX + 64];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf - 1, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (n > int(sizeof buf) - 2) n = int(sizeof buf) - 2;
  buf[n++] = '\n';
  g_hooks.write(reinterpret_cast<const uint8_t*>(buf), n);
}

void dbg_vars() {
  char buf[16 + 26 * 7];
  int n = std::snprintf(buf, sizeof buf, "DBG_VARS:");
  for (int i = 0; i < 26; ++i) n += std::snprintf(buf + n, sizeof buf - size_t(n), i ? ",%d" : "%d", var_get(VAR_A + i));
  buf[n++] = '\n';
  g_hooks.write(reinterpret_cast<const uint8_t*>(buf), n);
}

void dbg_flush_output() {
  if (g_dbg_outlen == 0) return;
  g_dbg_outbuf[g_dbg_outlen] = 0;
  proto_line("DBG_OUT:%s", g_dbg_outbuf);
  g_dbg_outlen = 0;
}

// "BRKS" and the numbers after it: the new breakpoint list (at most 64 numbers).
void dbg_set_breakpoints(const uint8_t* line) {
  g_dbg_bp_count = 0;
  for (const uint8_t* p = line + 4; *p;) {
    if (*p < '0' || *p > '9') {
      ++p;
      continue;
    }
    const int n = parse_digits(p);
    if (g_dbg_bp_count < 64) g_dbg_bps[g_dbg_bp_count++] = n;
  }
}

bool is_breakpoint(int line) {
  for (int i = 0; i < g_dbg_bp_count; ++i)
    if (g_dbg_bps[i] == line) return true;
  return false;
}

bool starts_brks(const uint8_t* line) { return std::strncmp(reinterpret_cast<const char*>(line), "BRKS", 4) == 0; }

void end_of_input() { g_brk.fetch_or(BRK_EOF); }

// A look at the input from a run that goes on after its end: the first look of a stretch between
// stops starts its time, a look past that time breaks the run off and lets go of every command
// still waiting, so the prompt after the run's end sees the end of input.
void run_after_end() {
  const auto now = std::chrono::steady_clock::now();
  if (!g_in.cut_at) {
    g_in.cut_at = now + RUN_AFTER_END;
    return;
  }
  if (now < *g_in.cut_at) return;
  g_in.buf.clear();
  g_in.pos = 0;
  g_brk.fetch_or(BRK_KEY);
}

// ---- check run: line entry and capture ---------------------------------------------------
// A numbered check line goes straight into the program, as program-line entry stores a typed
// one: no byte of it passes through the screen's line editing (a control code in a remark or a
// string is program text), and nothing of it is ever executed. What the entry prints ("Too
// long", "Syntax error", "Out of memory") reaches the capture. digits: the first digit.
void check_enter(const uint8_t* line, const uint8_t* digits) {
  if (ov::lineTooLong(static_cast<long long>(std::strlen(reinterpret_cast<const char*>(line))))) {
    put_str("Too long\n");
    return;
  }
  const size_t n = std::strlen(reinterpret_cast<const char*>(digits));
  std::memcpy(cmdbuf(), digits, n + 1);
  g.pc = cmdbuf();
  g.inexpr = 0;
  g.err = E_NONE;
  token_cache_clear();
  token_get();  // the line number
  const int stored = g.tokval;
  list_enter();
  if (g.err)
    basic_printError();
  else if (list_findGoto(stored) >= 0)
    g_chk_numbers[stored] = g_chk_cur_lineno;
  g.err = E_NONE;
  g.pc = nullptr;
}

// Once the whole program is in, its lines are read as the board would go through them: only
// then does every label a line names stand where it will be.
void check_read_program() {
  for (uint8_t* r = list_base(); rec_ok(r); r = rec_next(r)) {
    const uint8_t fault = line_fault(r + 3);
    if (fault == E_NONE) continue;
    const auto number = g_chk_numbers.find(rec_num(r));
    ++g_chk_err_count;
    proto_line("ERR:%d:%s", number != g_chk_numbers.end() ? number->second : rec_num(r), error_message(fault));
  }
}

// The check run never hands a key to the line editor: it stores every numbered line itself and
// answers "no key" once the input has ended.
int check_getKey() {
  g_chk_booted = 1;
  for (;;) {
    uint8_t line[LINE_MAX_PROMPT + 2];
    if (read_line(line, LINE_MAX_PROMPT) < 0) {
      check_read_program();
      proto_line("CHECK_DONE:%d:%d", g_chk_err_count, LIST_SIZE - g.proglen);
      end_of_input();
      return -1;
    }
    // A typed tab reaches the line editor as the two spaces the screen makes of it.
    uint8_t typed[ov::kTabSpaces * LINE_MAX_PROMPT + 2];
    int n = 0;
    for (const uint8_t* c = line; *c; ++c) {
      if (*c != '\t') typed[n++] = *c;
      else
        for (int k = 0; k < ov::kTabSpaces; ++k) typed[n++] = ' ';
    }
    typed[n] = 0;
    uint8_t* digits = typed;
    while (*digits == ' ') ++digits;
    if (*digits < '0' || *digits > '9') continue;  // lines without a number are never run
    g_chk_cur_lineno = line_number(digits);
    check_enter(typed, digits);
  }
}

void check_putc(uint8_t c) {
  if (c == 13 || c == 10) {
    g_chk_outbuf[g_chk_outlen] = 0;
    if (g_chk_outlen > 0 && g_chk_booted && !g_debug_mode && std::strcmp(g_chk_outbuf, "OK") != 0 &&
        std::strncmp(g_chk_outbuf, "Orvane BASIC", 12) != 0) {
      ++g_chk_err_count;
      proto_line("ERR:%d:%s", g_chk_cur_lineno, g_chk_outbuf);
    }
    g_chk_outlen = 0;
    return;
  }
  if (c >= 32 && g_chk_outlen < CAPTURE_MAX) g_chk_outbuf[g_chk_outlen++] = char(c);
}

// ---- debug run ------------------------------------------------------------------------------
int debug_getKey() {
  if (g_dbg_running) return -1;
  if (!g_chk_booted) {
    g_chk_booted = 1;
    proto_line("DBG_READY");
  }
  if (g_dbg_inpos >= g_dbg_inlen) {
    for (;;) {
      uint8_t line[LINE_MAX_PROMPT + 2];
      const int n = read_line(line, LINE_MAX_PROMPT);
      if (n < 0 || is_word(line, "STOP")) {
        end_of_input();
        return -1;
      }
      if (n == 0) continue;
      if (starts_brks(line)) {
        dbg_set_breakpoints(line);
        continue;
      }
      const bool run = is_word(line, "RUN");
      const bool cont = is_word(line, "CONT");
      if (run || cont) {
        std::memcpy(line, "RUN", 4);
        g_dbg_step = cont ? 1 : 0;
        g_dbg_pending_run = 1;
        g_dbg_last_line = -1;
        g_dbg_last_pc = nullptr;
      }
      const int len = int(std::strlen(reinterpret_cast<const char*>(line)));
      std::memcpy(g_dbg_inbuf, line, size_t(len));
      g_dbg_inbuf[len] = '\n';
      g_dbg_inlen = len + 1;
      g_dbg_inpos = 0;
      break;
    }
  }
  const int c = g_dbg_inbuf[g_dbg_inpos++];
  if (c == '\n' && g_dbg_pending_run) {
    // The run starts with the line feed that makes the line editor execute "RUN".
    g_dbg_pending_run = 0;
    g_dbg_running = 1;
    g_dbg_outlen = 0;
    g_dbg_stopped = 0;
  }
  return c;
}

void debug_putc(uint8_t c) {
  if (!g_dbg_running || g.reporting) return;
  if (c == 13 || c == 10) {
    dbg_flush_output();
    return;
  }
  if (c >= 32 && g_dbg_outlen < CAPTURE_MAX) g_dbg_outbuf[g_dbg_outlen++] = char(c);
}

}  // namespace

int proto_getKey() {
  if (g_check_mode) return check_getKey();
  return debug_getKey();
}

void proto_putc(uint8_t c) {
  if (g_check_mode)
    check_putc(c);
  else
    debug_putc(c);
}

void dbg_hook() {
  const uint8_t* r = list_record_of(g.pc);
  if (!r) return;
  const int line = rec_num(r);
  if (line == g_dbg_last_line && g.pc > g_dbg_last_pc) return;
  if (g_dbg_step == 1 && !is_breakpoint(line)) {
    g_dbg_last_line = line;
    g_dbg_last_pc = g.pc;
    return;
  }
  dbg_flush_output();
  proto_line("DBG_POS:%d", line);
  dbg_vars();
  g_in.cut_at.reset();  // a stretch after the end of input ends at a stop
  for (;;) {
    uint8_t cmd[LINE_MAX_STOP + 2];
    if (read_line(cmd, LINE_MAX_STOP) < 0) {
      end_of_input();
      g.err = E_BREAK;
      return;
    }
    if (is_word(cmd, "STEP") || is_word(cmd, "CONT")) {
      g_dbg_step = is_word(cmd, "CONT") ? 1 : 0;
      break;
    }
    if (starts_brks(cmd)) dbg_set_breakpoints(cmd);
    if (is_word(cmd, "STOP")) {
      // Ends the run like a program end: Break is recorded silently.
      g_dbg_stopped = 1;
      g.err = E_BREAK;
      return;
    }
  }
  g_dbg_last_line = line;
  g_dbg_last_pc = g.pc;
}

void proto_command_done(int r) {
  if (!g_debug_mode || g_check_mode || !g_dbg_running) return;
  g_dbg_running = 0;
  g_in.cut_at.reset();
  if (g_brk.load() & BRK_EOF) return;
  // The run's end comes from the interpreter's result, not from the text it printed.
  dbg_flush_output();
  dbg_vars();
  if (g_dbg_stopped || r != 0 || g.err == E_NONE || g.err == E_OKSTMT) {
    proto_line("DBG_END:OK");
  } else {
    const uint8_t* rec = list_record_of(g.pc);
    if (rec)
      proto_line("DBG_END:ERR:%s in %d", error_message(g.err), rec_num(rec));
    else
      proto_line("DBG_END:ERR:%s", error_message(g.err));
  }
  g_dbg_stopped = 0;
}

void proto_poll_input() {
  if (!g_hooks.read_ready) return;
  if (g_in.eof) {
    run_after_end();
    return;
  }
  std::vector<uint8_t>& buf = g_in.buf;
  buf.erase(buf.begin(), buf.begin() + long(g_in.pos));
  g_in.pos = 0;
  // Bytes of the line being taken in so far (one begun before stands at the end of what is kept).
  const auto lastFeed = std::find(buf.rbegin(), buf.rend(), uint8_t('\n'));
  size_t line = size_t(lastFeed - buf.rbegin());
  // Everything that waits is taken now, so an end behind it is seen at once.
  for (;;) {
    uint8_t block[READ_BLOCK];
    const long n = g_hooks.read_ready(block, READ_BLOCK);
    if (n < 0) return;
    if (n == 0) {
      g_in.eof = true;
      run_after_end();
      return;
    }
    for (long i = 0; i < n; ++i) {
      const uint8_t c = block[i];
      if (g_in.dropping) {
        g_in.dropping = c != '\n';
        continue;
      }
      if (line == 0 && buf.size() >= INPUT_KEPT_MAX) {
        g_in.dropping = c != '\n';
        continue;
      }
      if (c == '\n') {
        buf.push_back(c);
        line = 0;
      } else if (line++ < size_t(LINE_MAX_PROMPT)) {
        buf.push_back(c);  // read_line keeps no more of a line
      }
    }
  }
}

void proto_reset() {
  g_chk_booted = 0;
  g_chk_cur_lineno = g_chk_err_count = g_chk_outlen = 0;
  g_chk_numbers.clear();
  g_dbg_inpos = g_dbg_inlen = 0;
  g_dbg_pending_run = g_dbg_running = g_dbg_step = g_dbg_stopped = 0;
  g_dbg_bp_count = 0;
  g_dbg_last_line = -1;
  g_dbg_last_pc = nullptr;
  g_dbg_outlen = 0;
  g_in = Input{};
}

}  // namespace ov
