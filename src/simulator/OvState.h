// Orvane_App state: the board's memory map, the interpreter registers, the error raisers and the
// seams (input, output, sleep) through which the core meets the process.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#include "simulator/BoardScreen.h"

namespace ov {

static_assert(std::endian::native == std::endian::little, "variables are read as host int16");

// Board addresses (16 bit, as BASIC sees them).
constexpr int A_FONT = 0x000;    // built-in font, characters 0-223 (read only)
constexpr int A_PCG = 0x700;     // user-definable characters 224-255
constexpr int A_VAR = 0x800;     // [0]-[101], then A-Z
constexpr int A_VRAM = 0x900;    // 32 x 24 screen cells
constexpr int A_LIST = 0xC00;    // program records
constexpr int A_ENDMARK = 0x1000;  // two zero bytes after a full program
constexpr int A_KEYBUF = 0x1003;
constexpr int A_CMD = 0x1082;    // command line buffer of the line editor
constexpr int A_RAM_END = 0x1180;

constexpr int RAM_SIZE = A_RAM_END - A_PCG;  // 2688
constexpr int LIST_SIZE = 1024;
constexpr int SCREEN_W = 32;
constexpr int SCREEN_H = 24;
constexpr int SCREEN_CELLS = SCREEN_W * SCREEN_H;
constexpr int GOSUB_MAX = 30;
constexpr int FOR_MAX = 6;
constexpr int VAR_A = 102;  // index of A in the variable area

// Error codes: each is the offset of its message in the message block (OvState.cpp).
enum : uint8_t {
  E_NONE = 0,
  E_SYNTAX = 1,
  E_MEMORY = 14,
  E_STACK = 28,
  E_NOTMATCH = 43,
  E_LINE = 53,
  E_DIV0 = 64,
  E_INDEX = 76,
  E_FILE = 95,
  E_SEGV = 106,
  E_COMPLEX = 125,
  E_ILLEGAL = 144,
  E_BREAK = 161,
  E_OKSTMT = 255,  // the OK statement in a direct command: ends it silently
};

// Bits of key_flg.
constexpr uint16_t KF_TOGGLE15 = 1u << 11;   // toggled by control code 15, no visible effect
constexpr uint16_t KF_OVERWRITE = 1u << 9;   // typing mode: 1 overwrite, 0 insert
constexpr uint16_t KF_SAVEDMODE = 1u << 10;  // typing mode saved while a command runs
constexpr uint16_t KF_QUIETERR = 1u << 13;   // INPUT evaluates the typed text: errors are silent
constexpr uint16_t KF_QUIET = 1u << 14;      // OK 2: no prompt, no Loaded/Saved, no reports

enum class Mode : uint8_t { Interactive, Check, Debug, CheckDebug };

// Bits of the flag byte the reader thread shares with the interpreter.
constexpr uint8_t BRK_KEY = 1;  // escape typed
constexpr uint8_t BRK_EOF = 2;  // standard input ended: unwind and leave the process

struct OvState {
  uint8_t ram[RAM_SIZE];  // board #700-#117F
  uint8_t guard[8];       // always 0: a text scan that runs off the work area stops here
  uint8_t inputtext[257];  // the text typed for INPUT, 0-terminated (outside board memory)

  // Interpreter registers.
  uint8_t* pc;         // current position in a text (program, command buffer, INPUT text)
  uint8_t* lasttoken;  // start of the token read last
  int16_t tokval;      // value of the token read last
  uint8_t inexpr;      // 1 while an expression is evaluated: limits the keyword search
  uint8_t err;
  uint8_t gosubdepth;
  uint8_t fordepth;
  uint8_t* gosubstack[GOSUB_MAX];
  uint8_t* forstack[FOR_MAX];
  uint8_t* pcbreak;  // CONT position
  int16_t proglen;   // bytes of all records
  uint16_t key_flg;
  uint8_t filenum;  // current slot, FILE()
  uint8_t outmode;  // 2 interactive, 1 protocol modes, 0 while the screen scrolls itself
  uint8_t reporting;  // an error report is being printed (the debug capture drops it)
  // Statements are read and not run (the check run): each handler reads its statement as when
  // it runs it and then stops short of every effect. A statement that goes elsewhere (GOTO,
  // RETURN, END, ...) leaves pc at none; an IF leaves in branch where its false way goes on.
  uint8_t reading;
  uint8_t* branch;

  // Screen.
  ScreenState scr;  // cursor (row -1 hides it), escape-sequence state, overwrite flag
  uint8_t videomode;

  // Random generator (xorshift128) and the silent board devices.
  uint32_t rx, ry, rz, rw;
  uint16_t tick, second;
  uint16_t tempo;
  int16_t beepperiod, beeplen;
  uint16_t playtext;  // board address of the PLAY text, 0 = none

  Mode mode;
};

extern OvState g;
// The break flag (BRK_KEY) and end of input (BRK_EOF): written by the reader thread, read
// between statements and inside every wait without a lock.
extern std::atomic<uint8_t> g_brk;

inline uint8_t g_check_mode = 0;
inline uint8_t g_debug_mode = 0;

// ---- memory map -------------------------------------------------------------------------
inline uint8_t* mem(int addr) { return g.ram + (addr - A_PCG); }
inline uint8_t* list_base() { return mem(A_LIST); }
inline uint8_t* vram() { return mem(A_VRAM); }
inline uint8_t* cmdbuf() { return mem(A_CMD); }
// Board address of a position inside board memory (0x1180 and above for outside text).
inline int board_addr(const uint8_t* p) { return int(p - g.ram) + A_PCG; }

inline int16_t var_get(int i) {
  int16_t v;
  std::memcpy(&v, g.ram + (A_VAR - A_PCG) + 2 * i, 2);
  return v;
}
inline void var_set(int i, int16_t v) { std::memcpy(g.ram + (A_VAR - A_PCG) + 2 * i, &v, 2); }

int peek(int addr);
void poke(int addr, int value);

// ---- errors -----------------------------------------------------------------------------
// The one raiser: records the first error of a statement unless errors are quiet (INPUT).
// The statement loop checks the code and prints the report. A statement that is only read has
// no values, so only the faults of its text count there: a syntax error, a label that names no
// line.
inline void raise(uint8_t code) {
  if (g.key_flg & KF_QUIETERR) return;
  if (g.reading && code != E_SYNTAX && code != E_LINE) return;
  if (g.err == E_NONE) g.err = code;
}
// True when the statement read so far is to take effect: no error, and not only being read.
inline bool stmt_runs() { return g.err == E_NONE && !g.reading; }
const char* error_message(uint8_t code);

// ---- program text helpers ---------------------------------------------------------------
inline bool in_program(const uint8_t* p) {
  return p != nullptr && p >= list_base() && p < list_base() + g.proglen;
}
// The token memo over program text must be dropped whenever bytes #C00-#1001 change.
void text_changed();

// ---- seams ------------------------------------------------------------------------------
struct Hooks {
  long (*read)(uint8_t* buf, long n);         // standard input; 0 or less: end or error
  void (*write)(const uint8_t* p, long n);    // standard output
  void (*sleep_us)(unsigned us);
  // What standard input holds now, without waiting: the count read, 0 at its end, -1 when
  // nothing is waiting. May be null (no such check: end of input is seen only by read).
  long (*read_ready)(uint8_t* buf, long n);
};
extern Hooks g_hooks;
void hooks_default();

// Standard output of interactive mode, gathered so that a printing program makes a few large
// writes instead of one per byte. It is written when full, before every wait or sleep, when a
// command ends and every few hundred statements, so a reader never waits on it.
struct OutBuffer {
  uint8_t buf[4096];
  int len;
};
inline OutBuffer g_outbuf{};
void out_flush();
inline void out_byte(uint8_t c) {
  if (g_outbuf.len == int(sizeof g_outbuf.buf)) out_flush();
  g_outbuf.buf[g_outbuf.len++] = c;
}
// Statements between two flushes of the gathered output.
constexpr int FLUSH_STATEMENTS = 512;

// Test hook: statements (and idle polls) left before the run is stopped as by the break key;
// negative means no limit.
inline long long g_budget = -1;

// Sleeps; false when the run must stop (break key, end of input, budget).
bool ov_sleep_frames(int frames);
// One poll of a waiting loop: true when the wait must end (break key, end of input, budget).
bool ov_should_stop();

// Whole-process reset: memory, registers, screen, random seeds (start-up steps 3-8).
void state_reset(Mode mode);

// Random generator.
void rnd_seed(int16_t x);
uint32_t rnd_step();

}  // namespace ov
