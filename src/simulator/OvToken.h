// Orvane_App tokeniser and expression evaluator: keywords, numbers, operators, functions.
#pragma once

#include "analysis/BoardTokens.h"
#include "simulator/OvState.h"

#include <cstdint>

namespace ov {

// Reads one token at g.pc and advances; the value is left in g.tokval, its start in g.lasttoken.
inline int token_get();
// The scan without the memo (text outside the program area).
int token_get_slow();
// Memo of scanned tokens over the program area (#C00-#FFF), per in-expression flag. A token is
// a pure function of the text and that flag; every write to program memory bumps the
// generation, so a stale entry is never used. Only used while the end mark #1000 is 0: then no
// scan that starts in the program can read past it.
struct TokMemo {
  uint16_t gen;
  uint16_t end;  // offset after the token; its start is found again by skipping spaces
  int16_t val;
  uint16_t type;
};
extern TokMemo g_tokmemo[2][LIST_SIZE];
extern uint16_t g_tokmemo_gen;
extern bool g_tokmemo_on;
// Scans and remembers the token in m.
int token_scan_memo(TokMemo& m);
// Puts the token just read back.
inline void token_back();
// Reads one token and puts it back; reports "Syntax error" unless it ends the statement (end
// or ELSE). Returns the token.
int token_end();
// Evaluates one expression at g.pc (signed 16 bit).
int16_t token_expression();
// 256 x sine of a degrees, rounded.
int sin360(int a);
// One step of the generator: (w >> 1) mod n for n > 0, else 0.
int OVB_random(int n);
// Drops every remembered token (text changed, or a fresh statement).
void token_invalidate();
// One-token cache: reading again at the start of the token read last returns it without a scan
// (the evaluator reads one token too many at the end of every level and puts it back).
struct TokOne {
  bool valid = false;
  uint8_t* end = nullptr;
  int16_t val = 0;
  int type = 0;
};
extern TokOne g_tokone;
// Forgets the one-token cache only.
inline void token_cache_clear() { g_tokone.valid = false; }

}  // namespace ov

inline void ov::token_back() { g.pc = g.lasttoken; }

inline int ov::token_get() {
  if (g_tokone.valid && g.pc == g.lasttoken) {
    g.pc = g_tokone.end;
    g.tokval = g_tokone.val;
    return g_tokone.type;
  }
  uint8_t* const base = list_base();
  const unsigned long off = static_cast<unsigned long>(g.pc - base);
  if (!g_tokmemo_on || off >= LIST_SIZE) return token_get_slow();
  TokMemo& m = g_tokmemo[g.inexpr ? 1 : 0][off];
  if (m.gen != g_tokmemo_gen) return token_scan_memo(m);
  uint8_t* p = g.pc;
  while (*p == ' ') ++p;
  g.lasttoken = p;
  g.pc = base + m.end;
  g.tokval = m.val;
  g_tokone = TokOne{true, g.pc, m.val, m.type};
  return m.type;
}
