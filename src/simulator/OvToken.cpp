// Orvane_App tokeniser: the board's token rule (BoardTokens.h) over the interpreter's text, and
// the token memo.
#include "simulator/OvToken.h"

#include "simulator/OvExprCode.h"

namespace ov {

TokOne g_tokone;
TokMemo g_tokmemo[2][LIST_SIZE];
uint16_t g_tokmemo_gen = 1;
bool g_tokmemo_on = false;

namespace {

// The scan itself, by the board's one rule: sets lasttoken, pc and tokval.
int token_scan() {
  const Scanned s = scan_token(g.pc, g.inexpr != 0);
  g.lasttoken = s.start;
  g.tokval = s.type == T_VAR ? int16_t(VAR_A + s.value) : s.value;
  g.pc = s.end;
  return s.type;
}

}  // namespace

void token_invalidate() {
  g_tokone.valid = false;
  if (++g_tokmemo_gen == 0) {
    std::memset(g_tokmemo, 0, sizeof g_tokmemo);
    g_tokmemo_gen = 1;
  }
  g_tokmemo_on = *mem(A_ENDMARK) == 0 && g_caches_on;
}

int token_get_slow() {
  const int type = token_scan();
  g_tokone = TokOne{g_caches_on, g.pc, g.tokval, type};
  return type;
}

int token_scan_memo(TokMemo& m) {
  const int type = token_scan();
  m = TokMemo{g_tokmemo_gen, uint16_t(g.pc - list_base()), g.tokval, uint16_t(type)};
  g_tokone = TokOne{g_caches_on, g.pc, g.tokval, type};
  return type;
}

int token_end() {
  const int t = token_get();
  token_back();
  if (t != T_END && t != K_ELSE) raise(E_SYNTAX);
  return t;
}

}  // namespace ov
