// Orvane_App expression evaluator: five levels over signed 16-bit values, and the functions.
#include "simulator/OvCharPattern.h"
#include "simulator/OvExprCode.h"
#include "simulator/OvKeys.h"
#include "simulator/OvScreen.h"
#include "simulator/OvStore.h"
#include "simulator/OvToken.h"

namespace ov {

namespace {

// 256 x sin k degrees, rounded, minus 1, for k = 1..90; entry 0 is 0.
constexpr uint8_t SIN_TABLE[96] = {
      0,   3,   8,  12,  17,  21,  26,  30,  35,  39,  43,  48,  52,  57,  61,  65,
     70,  74,  78,  82,  87,  91,  95,  99, 103, 107, 111, 115, 119, 123, 127, 131,
    135, 138, 142, 146, 149, 153, 157, 160, 164, 167, 170, 174, 177, 180, 183, 186,
    189, 192, 195, 198, 201, 203, 206, 209, 211, 214, 216, 218, 221, 223, 225, 227,
    229, 231, 233, 235, 236, 238, 240, 241, 242, 244, 245, 246, 247, 248, 249, 250,
    251, 252, 253, 253, 254, 254, 254, 255, 255, 255, 255,   0,   0,   0,   0,   0,
};

constexpr int16_t VERSION[5] = {14328, 10, 0, 1, 60};

int16_t expr_or();

inline int16_t w16(int v) { return int16_t(uint16_t(v)); }

// Reads "," at the character level: inside an expression the comma is no keyword.
bool take_comma() {
  uint8_t* p = g.pc;
  while (*p == ' ') ++p;
  if (*p != ',') return false;
  g.pc = p + 1;
  return true;
}

void expect(int tok) {
  if (token_get() != tok) raise(E_SYNTAX);
}

// Arguments after a function word's "(": up to max values, then ")". Returns the count.
int fn_args(int16_t* v, int max) {
  if (token_get() == K_RPAREN) return 0;
  token_back();
  int n = 0;
  for (;;) {
    const int16_t x = expr_or();
    if (n < max) v[n] = x;
    ++n;
    if (!take_comma()) break;
    if (g.err) return n;
  }
  expect(K_RPAREN);
  if (n > max) raise(E_SYNTAX);
  return n;
}

int16_t fn_one() {
  int16_t v[1] = {0};
  if (fn_args(v, 1) != 1) raise(E_SYNTAX);
  return v[0];
}

int16_t string_literal() {
  // The value of a literal is the board address of its first character.
  uint8_t* p = g.pc;
  const int16_t addr = int16_t(board_addr(p));
  while (*p && *p != '"') ++p;
  g.pc = *p ? p + 1 : p;
  return addr;
}

int text_len(int addr) {
  if (addr < A_PCG) return 0;
  int n = 0;
  while (addr + n < A_RAM_END) {
    const int c = peek(addr + n);
    if (c == '"' || c == 0) break;
    ++n;
  }
  return n;
}

// Reads the arguments of function word t after the word (and its "(") and returns its value.
// Parse errors are raised here; fn_value computes the value from the arguments read.
int16_t function(int t) {
  int16_t v[5] = {0, 0, 0, 0, 0};
  int n = 0;
  switch (t) {
    case K_ABS:
    case K_RND:
    case K_ASC:
    case K_PEEK:
    case K_LEN:
    case K_SIN:
    case K_COS: v[0] = fn_one(); n = 1; break;
    case K_INKEY:
    case K_SOUND: expect(K_RPAREN); break;
    case K_TICK:
    case K_IN:
    case K_ANA:
    case K_BTN:
    case K_POS:
    case K_VER: n = fn_args(v, 1); break;
    case K_SCR:
      n = fn_args(v, 2);
      if (n != 0 && n != 2) raise(E_SYNTAX);
      break;
    case K_VPEEK:
    case K_POINT:
      n = fn_args(v, 2);
      if (n != 2) raise(E_SYNTAX);
      break;
    case K_I2CR:
    case K_I2CW: n = fn_args(v, 5); break;
    case K_USR:
      if (fn_args(v, 2) < 1) raise(E_SYNTAX);
      break;
    case K_FILE:
    case K_LINE:
    case K_LEFT:
    case K_RIGHT:
    case K_UP:
    case K_DOWN:
    case K_SPACE:
    case K_FREE: break;
    default: raise(E_SYNTAX); return 0;  // IOT.IN() and every non-value word
  }
  return fn_value(t, v, n);
}

int16_t primary() {
  const int t = token_get();
  switch (t) {
    case T_VAR: return var_get(g.tokval);
    case T_NUM: return g.tokval;
    case K_LBRACKET: {
      const int16_t i = expr_or();
      if (token_get() != K_RBRACKET) {
        raise(E_SYNTAX);
        return 0;
      }
      if (i < 0 || i > 101) {
        raise(E_INDEX);
        return 0;
      }
      return var_get(i);
    }
    case K_LPAREN: {
      const int16_t v = expr_or();
      expect(K_RPAREN);
      return v;
    }
    case K_QUOTE: return string_literal();
    case K_AT: return int16_t(list_label());
    default:
      if (t >= K_USR && t <= K_COS) return function(t);
      raise(E_SYNTAX);
      return 0;
  }
}

int16_t unary() {
  const int t = token_get();
  switch (t) {
    case K_MINUS: return w16(-unary());
    case K_TILDE: return int16_t(~unary());
    case K_BANG:
    case K_NOT: return unary() == 0 ? 1 : 0;
    default: token_back(); return primary();
  }
}

int16_t shift(int16_t a, int b, bool right) {
  // A negative count shifts the other way; the count is taken modulo 32.
  if (b <= 0) {
    b = -b;
    right = !right;
  }
  const uint32_t n = uint32_t(b) & 31;
  const uint32_t u = uint16_t(a);
  return int16_t(uint16_t(right ? u >> n : u << n));
}

int16_t divide(int16_t a, int16_t b, bool remainder) { return expr_divide(a, b, remainder); }

int16_t apply(int op, int16_t a, int16_t b) {
  switch (op) {
    case K_LOR:
    case K_OR: return (a != 0 || b != 0) ? 1 : 0;
    case K_LAND:
    case K_AND: return (a != 0 && b != 0) ? 1 : 0;
    case K_EQEQ:
    case K_EQ: return a == b;
    case K_NE1:
    case K_NE2:
    case K_NE3: return a != b;
    case K_LT: return a < b;
    case K_LE: return a <= b;
    case K_GT: return a > b;
    case K_GE: return a >= b;
    case K_PLUS: return w16(a + b);
    case K_MINUS: return w16(a - b);
    case K_BOR: return int16_t(a | b);
    case K_AMP: return int16_t(a & b);
    case K_XOR: return int16_t(a ^ b);
    case K_SHR: return shift(a, b, true);
    case K_SHL: return shift(a, b, false);
    case K_MUL: return w16(a * b);
    case K_DIV: return divide(a, b, false);
    default: return divide(a, b, true);  // % and MOD
  }
}

// Operands joined by operators binding at least as tightly as min (binding_of). Every level is
// left-associative and both operands are always evaluated.
int16_t binary(int min) {
  int16_t v = unary();
  for (;;) {
    const int t = token_get();
    const int bind = binding_of(t);
    if (bind < min || bind == 0) {
      token_back();
      return v;
    }
    v = apply(t, v, binary(bind + 1));
  }
}

int16_t expr_or() { return binary(1); }

}  // namespace

int16_t fn_value(int t, const int16_t* v, int n) {
  // A statement only read calls no function: no key is taken, no random number drawn.
  if (g.reading) return 0;
  switch (t) {
    case K_ABS: return v[0] < 0 ? w16(-v[0]) : v[0];
    case K_RND: return int16_t(OVB_random(v[0]));
    case K_ASC:
    case K_PEEK: return int16_t(peek(uint16_t(v[0])));
    case K_INKEY: {
      const int k = key_getKey();
      return int16_t(k < 0 ? 0 : k == 0 ? 256 : k);
    }
    case K_TICK: return int16_t((n && v[0] ? g.second : g.tick) & 0x7FFF);
    case K_SCR: return int16_t(n == 0 ? screen_cell(g.scr.cx, g.scr.cy) : screen_cell(v[0], v[1]));
    case K_VPEEK: return int16_t(screen_cell(v[0], v[1]));
    case K_POINT: return int16_t(screen_pset(v[0], v[1], 3));
    case K_I2CR:
    case K_I2CW: return 1;
    case K_POS: {
      const int k = n ? v[0] : 0;
      if (k == 1) return g.scr.cx;
      if (k == 2) return g.scr.cy;
      if (k == 3) return SCREEN_W;
      if (k == 4) return SCREEN_H;
      return int16_t(g.scr.cx + g.scr.cy * SCREEN_W);
    }
    case K_SOUND: return g.playtext != 0 ? 1 : 0;
    case K_LEN: return int16_t(text_len(uint16_t(v[0])));
    case K_FILE: return g.filenum;
    case K_LINE: return int16_t(list_line_of(in_program(g.pc) ? g.pc : g.pcbreak));
    case K_LEFT: return 28;
    case K_RIGHT: return 29;
    case K_UP: return 30;
    case K_DOWN: return 31;
    case K_SPACE: return 32;
    case K_FREE: return int16_t(LIST_SIZE - g.proglen);
    case K_VER:
      if (n == 0) return VERSION[0];
      return v[0] >= 0 && v[0] <= 4 ? VERSION[v[0]] : VERSION[1];
    case K_SIN: return int16_t(sin360(v[0]));
    case K_COS: return int16_t(sin360(w16(v[0] + 90)));
    default: return 0;  // IN, ANA, BTN, USR
  }
}

int16_t expr_apply(int op, int16_t a, int16_t b) { return apply(op, a, b); }

int expr_binding(int tok) { return binding_of(tok); }

int16_t token_expression() {
  // The compiled form gives the same value, errors and end; an error already recorded can end
  // a function's arguments early, so then the text is read.
  int16_t v;
  if (g.err == E_NONE && expr_cached(v)) return v;
  const uint8_t outer = g.inexpr;
  g.inexpr = 1;
  token_cache_clear();
  v = expr_or();
  g.inexpr = outer;
  token_cache_clear();
  return v;
}

int sin360(int a) {
  int r = a < 0 ? -a : a;
  if (r >= 360) r -= 360 * ((r - 1) / 360);
  int sign = a < 0 ? -1 : 1;
  if (r > 180) {
    sign = -sign;
    r -= 180;
  }
  const int k = r <= 90 ? r : 180 - r;
  return k == 0 ? 0 : sign * (SIN_TABLE[k] + 1);
}

int OVB_random(int n) {
  const uint32_t w = rnd_step();
  return n >= 1 ? int((w >> 1) % uint32_t(n)) : 0;
}

}  // namespace ov
