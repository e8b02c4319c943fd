// Orvane_App compiled expressions: a compiler that reads an expression exactly as the evaluator
// does (same tokens, same grammar) and a small stack machine that runs the result.
#include "simulator/OvExprCode.h"

#include "simulator/OvStmtCode.h"
#include "simulator/OvToken.h"

namespace ov {

uint32_t g_cache_gen = 1;

namespace {

// Binary operators use their own token number as the code.
enum : uint8_t { X_NUM = 200, X_VAR, X_ARRAY, X_NEG, X_INV, X_LNOT, X_FN };

struct ExprOp {
  uint8_t code;
  uint8_t n;  // argument count of X_FN
  int16_t arg;
};

struct ExprEntry {
  uint32_t gen;
  uint16_t code;  // first op in the pool
  uint16_t len;   // ops; 0 = not compiled (the text is read instead)
  uint16_t end;   // offset of the token after the expression
  int16_t termval;  // value of that token (left in g.tokval)
};

constexpr int POOL = 16384;
constexpr int MAX_OPS = 255;
ExprEntry g_expr[LIST_SIZE];
ExprOp g_pool[POOL];
int g_pool_used = 0;
uint32_t g_pool_gen = 0;

// ---- compiler -----------------------------------------------------------------------------
struct Compiler {
  ExprOp ops[MAX_OPS];
  int n = 0;
  bool may_raise = false;  // an op that can raise is already in the code
  bool ok = true;

  void emit(uint8_t code, int16_t arg = 0, uint8_t argc = 0) {
    if (n == MAX_OPS) {
      ok = false;
      return;
    }
    ops[n++] = ExprOp{code, argc, arg};
  }
};

bool c_expr(Compiler& c);

bool c_take_comma() {
  uint8_t* p = g.pc;
  while (*p == ' ') ++p;
  if (*p != ',') return false;
  g.pc = p + 1;
  return true;
}

// Arguments after a function word's "(": the count, or -1 when the evaluator would find an
// error here, or when an earlier error could end the arguments early at run time.
int c_fn_args(Compiler& c, int max) {
  if (token_get() == K_RPAREN) return 0;
  token_back();
  int n = 0;
  for (;;) {
    if (!c_expr(c)) return -1;
    ++n;
    if (!c_take_comma()) break;
    if (c.may_raise) return -1;
  }
  if (token_get() != K_RPAREN || n > max) return -1;
  return n;
}

bool c_function(Compiler& c, int t) {
  int n = 0;
  switch (t) {
    case K_ABS:
    case K_RND:
    case K_ASC:
    case K_PEEK:
    case K_LEN:
    case K_SIN:
    case K_COS: n = c_fn_args(c, 1); if (n != 1) return false; break;
    case K_INKEY:
    case K_SOUND: if (token_get() != K_RPAREN) return false; break;
    case K_TICK:
    case K_IN:
    case K_ANA:
    case K_BTN:
    case K_POS:
    case K_VER: n = c_fn_args(c, 1); if (n < 0) return false; break;
    case K_SCR: n = c_fn_args(c, 2); if (n != 0 && n != 2) return false; break;
    case K_VPEEK:
    case K_POINT: n = c_fn_args(c, 2); if (n != 2) return false; break;
    case K_FILE:
    case K_LEFT:
    case K_RIGHT:
    case K_UP:
    case K_DOWN:
    case K_SPACE:
    case K_FREE: break;
    default: return false;  // LINE() reads the position, USR and the rest are rare
  }
  c.emit(X_FN, int16_t(t), uint8_t(n));
  return c.ok;
}

bool c_primary(Compiler& c) {
  const int t = token_get();
  switch (t) {
    case T_VAR: c.emit(X_VAR, g.tokval); return c.ok;
    case T_NUM: c.emit(X_NUM, g.tokval); return c.ok;
    case K_LBRACKET:
      if (!c_expr(c) || token_get() != K_RBRACKET) return false;
      c.emit(X_ARRAY);
      c.may_raise = true;
      return c.ok;
    case K_LPAREN: return c_expr(c) && token_get() == K_RPAREN;
    case K_QUOTE: {
      // A literal's value is the board address of its first character.
      uint8_t* p = g.pc;
      c.emit(X_NUM, int16_t(board_addr(p)));
      while (*p && *p != '"') ++p;
      g.pc = *p ? p + 1 : p;
      return c.ok;
    }
    default: return t >= K_USR && t <= K_COS && c_function(c, t);
  }
}

bool c_unary(Compiler& c) {
  const int t = token_get();
  uint8_t code;
  switch (t) {
    case K_MINUS: code = X_NEG; break;
    case K_TILDE: code = X_INV; break;
    case K_BANG:
    case K_NOT: code = X_LNOT; break;
    default: token_back(); return c_primary(c);
  }
  if (!c_unary(c)) return false;
  // A unary operator on a constant is a constant ("-1"): nothing can happen between them.
  ExprOp& last = c.ops[c.n - 1];
  if (last.code == X_NUM) {
    last.arg = code == X_NEG ? int16_t(uint16_t(-last.arg)) : code == X_INV ? int16_t(~last.arg) : int16_t(last.arg == 0);
    return true;
  }
  c.emit(code);
  return c.ok;
}

bool c_binary(Compiler& c, int min) {
  if (!c_unary(c)) return false;
  for (;;) {
    const int t = token_get();
    const int bind = expr_binding(t);
    if (bind < min || bind == 0) {
      token_back();
      return true;
    }
    if (!c_binary(c, bind + 1)) return false;
    c.emit(uint8_t(t));
    if (t == K_DIV || t == K_PERCENT || t == K_MOD) c.may_raise = true;
    if (!c.ok) return false;
  }
}

bool c_expr(Compiler& c) { return c_binary(c, 1); }

// Compiles the expression at offset off into e (len 0 when it cannot be compiled). The
// registers are left as they were.
void compile(ExprEntry& e, int off) {
  uint8_t* const saved_pc = g.pc;
  uint8_t* const saved_last = g.lasttoken;
  const int16_t saved_val = g.tokval;
  const uint8_t saved_inexpr = g.inexpr;
  const TokOne saved_one = g_tokone;
  g.pc = list_base() + off;
  g.inexpr = 1;
  token_cache_clear();
  static Compiler c;
  c = Compiler{};
  const bool ok = c_expr(c) && c.ok && c.n > 0;
  e = ExprEntry{g_cache_gen, 0, 0, uint16_t(g.pc - list_base()), g.tokval};
  if (g_pool_gen != g_cache_gen) {
    g_pool_gen = g_cache_gen;
    g_pool_used = 0;
  }
  if (ok && g_pool_used + c.n <= POOL) {
    e.code = uint16_t(g_pool_used);
    e.len = uint16_t(c.n);
    std::memcpy(g_pool + g_pool_used, c.ops, sizeof(ExprOp) * size_t(c.n));
    g_pool_used += c.n;
  }
  g.pc = saved_pc;
  g.lasttoken = saved_last;
  g.tokval = saved_val;
  g.inexpr = saved_inexpr;
  g_tokone = saved_one;
}

// ---- evaluator ----------------------------------------------------------------------------
inline int16_t w16(int v) { return int16_t(uint16_t(v)); }

inline int16_t binary_op(int op, int16_t a, int16_t b) {
  switch (op) {
    case K_PLUS: return w16(a + b);
    case K_MINUS: return w16(a - b);
    case K_MUL: return w16(a * b);
    case K_EQ:
    case K_EQEQ: return a == b;
    case K_LT: return a < b;
    case K_GT: return a > b;
    case K_LE: return a <= b;
    case K_GE: return a >= b;
    case K_NE1:
    case K_NE2:
    case K_NE3: return a != b;
    case K_DIV: return expr_divide(a, b, false);
    case K_PERCENT:
    case K_MOD: return expr_divide(a, b, true);
    default: return expr_apply(op, a, b);
  }
}

int16_t run(const ExprOp* op, const ExprOp* const end) {
  int16_t st[MAX_OPS + 1];
  int sp = 0;
  for (; op < end; ++op) {
    switch (op->code) {
      case X_NUM: st[sp++] = op->arg; break;
      case X_VAR: st[sp++] = var_get(op->arg); break;
      case X_ARRAY: {
        const int16_t i = st[sp - 1];
        if (i < 0 || i > 101) {
          raise(E_INDEX);
          st[sp - 1] = 0;
        } else {
          st[sp - 1] = var_get(i);
        }
        break;
      }
      case X_NEG: st[sp - 1] = w16(-st[sp - 1]); break;
      case X_INV: st[sp - 1] = int16_t(~st[sp - 1]); break;
      case X_LNOT: st[sp - 1] = st[sp - 1] == 0 ? 1 : 0; break;
      case X_FN: {
        int16_t v[2] = {0, 0};
        sp -= op->n;
        for (int i = 0; i < op->n; ++i) v[i] = st[sp + i];
        st[sp++] = fn_value(op->arg, v, op->n);
        break;
      }
      default: --sp; st[sp - 1] = binary_op(op->code, st[sp - 1], st[sp]); break;
    }
  }
  return st[0];
}

bool is_leaf(const ExprOp& o) { return o.code == X_NUM || o.code == X_VAR; }
bool is_binary(const ExprOp& o) { return o.code < X_NUM; }

// The shape of a code, when it has one of the short forms.
void shape_of(const ExprOp* c, int len, ExprRef& r) {
  int leaves[3];
  if (len == 1 && is_leaf(c[0])) {
    r.shape = SHAPE_ONE;
    leaves[0] = 0;
  } else if (len == 3 && is_leaf(c[0]) && is_leaf(c[1]) && is_binary(c[2])) {
    r.shape = SHAPE_TWO;
    leaves[0] = 0, leaves[1] = 1;
    r.op[0] = c[2].code;
  } else if (len == 5 && is_leaf(c[0]) && is_leaf(c[1]) && is_binary(c[2]) && is_leaf(c[3]) && is_binary(c[4])) {
    r.shape = SHAPE_LEFT;
    leaves[0] = 0, leaves[1] = 1, leaves[2] = 3;
    r.op[0] = c[2].code;
    r.op[1] = c[4].code;
  } else if (len == 5 && is_leaf(c[0]) && is_leaf(c[1]) && is_leaf(c[2]) && is_binary(c[3]) && is_binary(c[4])) {
    r.shape = SHAPE_RIGHT;
    leaves[0] = 0, leaves[1] = 1, leaves[2] = 2;
    r.op[0] = c[3].code;
    r.op[1] = c[4].code;
  } else {
    return;
  }
  const int n = r.shape == SHAPE_ONE ? 1 : r.shape == SHAPE_TWO ? 2 : 3;
  for (int i = 0; i < n; ++i) {
    const ExprOp& o = c[leaves[i]];
    r.x[i] = o.arg;
    if (o.code == X_VAR) r.vars = uint8_t(r.vars | (1 << i));
  }
}

inline int16_t operand(const ExprRef& r, int i) { return (r.vars >> i) & 1 ? var_get(r.x[i]) : r.x[i]; }

}  // namespace

bool expr_ref(int off, ExprRef& r) {
  if (off < 0 || off >= LIST_SIZE || !g_tokmemo_on) return false;
  ExprEntry& e = g_expr[off];
  if (e.gen != g_cache_gen) compile(e, off);
  if (e.len == 0) return false;
  r = ExprRef{uint16_t(off), e.code, e.len, e.end, e.termval, SHAPE_CODE, 0, {0, 0}, {0, 0, 0}};
  shape_of(g_pool + e.code, e.len, r);
  return true;
}

int16_t expr_eval(const ExprRef& r) {
  uint8_t* const base = list_base();
  if (g.err != E_NONE) {
    g.pc = base + r.start;
    return token_expression();
  }
  int16_t v;
  switch (r.shape) {
    case SHAPE_ONE: v = operand(r, 0); break;
    case SHAPE_TWO: v = binary_op(r.op[0], operand(r, 0), operand(r, 1)); break;
    case SHAPE_LEFT: v = binary_op(r.op[1], binary_op(r.op[0], operand(r, 0), operand(r, 1)), operand(r, 2)); break;
    case SHAPE_RIGHT: {
      const int16_t a = operand(r, 0);
      v = binary_op(r.op[1], a, binary_op(r.op[0], operand(r, 1), operand(r, 2)));
      break;
    }
    default: v = run(g_pool + r.code, g_pool + r.code + r.len); break;
  }
  g.pc = g.lasttoken = base + r.end;
  g.tokval = r.termval;
  token_cache_clear();
  return v;
}

bool expr_cached(int16_t& v) {
  ExprRef r;
  if (!expr_ref(int(g.pc - list_base()), r)) return false;
  v = expr_eval(r);
  return true;
}

void cache_invalidate() {
  if (++g_cache_gen == 0) {
    // After four thousand million changes the numbers come round again: nothing remembered may
    // then pass for new.
    std::memset(g_expr, 0, sizeof g_expr);
    g_pool_gen = 0;
    stmt_forget();
    g_cache_gen = 1;
  }
}

void caches_set(bool on) {
  g_caches_on = on;
  text_changed();
}

}  // namespace ov
