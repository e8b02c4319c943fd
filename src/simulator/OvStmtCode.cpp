// Orvane_App decoded statements: decoding mirrors the executor's reads token for token; a
// statement whose text the executor would reject, or whose parts cannot be compiled, is left
// to the executor.
#include "simulator/OvStmtCode.h"

#include "simulator/OvExprCode.h"
#include "simulator/OvStore.h"
#include "simulator/OvToken.h"

namespace ov {

namespace {

enum : uint8_t { S_NONE, S_LET, S_LET_ARRAY, S_IF, S_GOTO, S_GOSUB, S_RETURN, S_NEXT, S_END };

struct StmtEntry {
  uint32_t gen;
  uint8_t kind;
  int16_t var;      // S_LET: the variable's index
  uint16_t after;   // S_LET_ARRAY: after "]"; S_IF: where a true condition goes on;
                    // S_RETURN, S_NEXT: after the word (where an error leaves the position)
  uint16_t other;   // S_IF: where a false condition goes on
  int16_t line;     // S_GOTO, S_GOSUB: the line number last found ...
  uint16_t dest;    // ... and its text offset, dest_gen being the generation it was found in
  uint32_t dest_gen;
  ExprRef e[2];
};

// A FOR statement's text after the word, as NEXT reads it again on every pass.
struct ForHead {
  uint32_t gen;
  bool ok;
  bool step;
  int16_t var;
  uint16_t after_to;  // where an error in the start value leaves the position
  ExprRef a, b, c;
};

StmtEntry g_stmt[LIST_SIZE];
ForHead g_forhead[LIST_SIZE];

uint8_t* at(int off) { return list_base() + off; }
int off_of(const uint8_t* p) { return int(p - list_base()); }

// The registers a decode moves, put back afterwards.
struct Saved {
  uint8_t* pc = g.pc;
  uint8_t* last = g.lasttoken;
  int16_t val = g.tokval;
  uint8_t inexpr = g.inexpr;
  TokOne one = g_tokone;
  ~Saved() {
    g.pc = pc;
    g.lasttoken = last;
    g.tokval = val;
    g.inexpr = inexpr;
    g_tokone = one;
  }
};

// The expression at g.pc compiled, g.pc moved past it; false when it has no compiled form.
bool take_expr(ExprRef& r) {
  if (!expr_ref(off_of(g.pc), r)) return false;
  g.pc = at(r.end);
  g.lasttoken = g.pc;
  token_cache_clear();
  return true;
}

// The statement ends here (end of statement or ELSE) as token_end requires.
bool ends_here() {
  const int t = token_get();
  token_back();
  return t == T_END || t == K_ELSE;
}

// Where cmd_if goes on when its condition is false, reading from g.pc.
int if_false_position() {
  for (;;) {
    const int t = token_get();
    if (t == T_END) {
      if (*g.pc == 0) return off_of(g.pc);
      ++g.pc;
    } else if (t == K_QUOTE) {
      while (*g.pc && *g.pc != '"') ++g.pc;
      if (*g.pc) ++g.pc;
    } else if (t == K_ELSE) {
      return off_of(g.pc);
    } else if (t == K_IF || t == K_REM || t == K_APOS) {
      while (*g.pc) ++g.pc;
      return off_of(g.pc);
    }
  }
}

uint8_t decode_kind(StmtEntry& s) {
  const int t = token_get();
  switch (t) {
    case T_VAR:
      s.var = g.tokval;
      if (token_get() != K_EQ || !take_expr(s.e[0]) || !ends_here()) return S_NONE;
      return S_LET;
    case K_LBRACKET:
      if (!take_expr(s.e[0]) || token_get() != K_RBRACKET) return S_NONE;
      s.after = uint16_t(off_of(g.pc));
      if (token_get() != K_EQ || !take_expr(s.e[1]) || !ends_here()) return S_NONE;
      return S_LET_ARRAY;
    case K_IF: {
      if (!take_expr(s.e[0])) return S_NONE;
      const int cond_end = off_of(g.pc);
      if (token_get() != K_THEN) token_back();
      s.after = uint16_t(off_of(g.pc));
      g.pc = at(cond_end);
      token_cache_clear();
      s.other = uint16_t(if_false_position());
      return S_IF;
    }
    case K_GOTO:
    case K_GOSUB:
    case K_GSB:
      if (!take_expr(s.e[0]) || !ends_here()) return S_NONE;
      s.dest_gen = 0;
      return t == K_GOTO ? S_GOTO : S_GOSUB;
    case K_RETURN:
    case K_RTN: s.after = uint16_t(off_of(g.pc)); return S_RETURN;
    case K_NEXT:
      if (!ends_here()) return S_NONE;
      s.after = uint16_t(off_of(g.pc));
      return S_NEXT;
    case K_END: return S_END;
    default: return S_NONE;
  }
}

void decode(StmtEntry& s, int off) {
  Saved saved;
  s = StmtEntry{};
  s.gen = g_cache_gen;
  g.pc = at(off);
  g.inexpr = 0;
  token_cache_clear();
  s.kind = decode_kind(s);
}

void decode_head(ForHead& h, int off) {
  Saved saved;
  h = ForHead{};
  h.gen = g_cache_gen;
  g.pc = at(off);
  g.inexpr = 0;
  token_cache_clear();
  if (token_get() != T_VAR) return;
  h.var = g.tokval;
  const int t = token_get();
  if ((t != K_EQ && t != K_COMMA) || !take_expr(h.a) || token_get() != K_TO) return;
  h.after_to = uint16_t(off_of(g.pc));
  if (!take_expr(h.b)) return;
  h.step = token_get() == K_STEP;
  if (h.step && !take_expr(h.c)) return;
  h.ok = true;
}

// NEXT: the loop head read again, the variable stepped or the loop left.
bool run_next(const StmtEntry& s) {
  if (g.fordepth == 0) return false;
  const unsigned long head = static_cast<unsigned long>(g.forstack[g.fordepth - 1] - list_base());
  if (head >= LIST_SIZE) return false;
  ForHead& h = g_forhead[head];
  if (h.gen != g_cache_gen) decode_head(h, int(head));
  if (!h.ok) return false;
  const int16_t a = expr_eval(h.a);
  if (g.err) {
    g.pc = at(h.after_to);
    return true;
  }
  const int16_t b = expr_eval(h.b);
  const int16_t c = h.step ? expr_eval(h.c) : 1;
  if (!h.step) g.pc = at(h.b.end);
  if (g.err) return true;
  const int16_t v = var_get(h.var);
  const int16_t nv = int16_t(uint16_t(v + c));
  if (v == b || (a <= b ? nv > b : nv < b)) {
    --g.fordepth;
    g.pc = at(s.after);
    return true;
  }
  var_set(h.var, nv);
  return true;
}

bool run_goto(StmtEntry& s, bool sub) {
  const int16_t n = expr_eval(s.e[0]);
  if (g.err) return true;
  if (sub && g.gosubdepth >= GOSUB_MAX) {
    raise(E_STACK);
    return true;
  }
  uint8_t* dest;
  if (s.dest_gen == g_cache_gen && s.line == n) {
    dest = at(s.dest);
  } else {
    dest = list_goto(n);
    if (!dest) return true;
    s.line = n;
    s.dest = uint16_t(off_of(dest));
    s.dest_gen = g_cache_gen;
  }
  if (sub) g.gosubstack[g.gosubdepth++] = g.pc;
  g.pc = dest;
  return true;
}

}  // namespace

void stmt_forget() {
  std::memset(g_stmt, 0, sizeof g_stmt);
  std::memset(g_forhead, 0, sizeof g_forhead);
}

bool stmt_cached(uint8_t* p) {
  const unsigned long off = static_cast<unsigned long>(p - list_base());
  if (off >= LIST_SIZE || !g_tokmemo_on) return false;
  StmtEntry& s = g_stmt[off];
  if (s.gen != g_cache_gen) decode(s, int(off));
  bool done = true;
  switch (s.kind) {
    case S_LET: {
      const int16_t v = expr_eval(s.e[0]);
      if (!g.err) var_set(s.var, v);
      break;
    }
    case S_LET_ARRAY: {
      const int16_t i = expr_eval(s.e[0]);
      g.pc = at(s.after);
      if (i < 0 || i > 101) {
        raise(E_INDEX);
        break;
      }
      if (g.err) break;
      const int16_t v = expr_eval(s.e[1]);
      if (!g.err) var_set(i, v);
      break;
    }
    case S_IF: {
      const int16_t v = expr_eval(s.e[0]);
      if (!g.err) g.pc = at(v != 0 ? s.after : s.other);
      break;
    }
    case S_GOTO: done = run_goto(s, false); break;
    case S_GOSUB: done = run_goto(s, true); break;
    case S_RETURN:
      if (g.gosubdepth == 0) {
        g.pc = at(s.after);
        raise(E_NOTMATCH);
      } else {
        g.pc = g.gosubstack[--g.gosubdepth];
      }
      break;
    case S_NEXT:
      if (g.fordepth == 0) {
        g.pc = at(s.after);
        raise(E_NOTMATCH);
        break;
      }
      done = run_next(s);
      break;
    case S_END:
      g.pcbreak = nullptr;
      g.pc = nullptr;
      break;
    default: done = false; break;
  }
  if (done) token_cache_clear();
  return done;
}

}  // namespace ov
