// Orvane_App compiled expressions and the switch over every cache of decoded program text.
//
// An expression inside the program area is read once into a short postfix code and evaluated
// from it afterwards, with the same order of operations, the same side effects, the same errors
// and the same end position as the evaluator reading the text. The code is kept per start offset
// and dropped whenever the program area changes (text_changed), like the token memo.
#pragma once

#include "simulator/OvState.h"

namespace ov {

// Value of binary operator op on a and b (raises "Divide by 0" as the evaluator does).
int16_t expr_apply(int op, int16_t a, int16_t b);
// a / b, or the remainder: the quotient is truncated toward 0 and the remainder takes a's sign;
// b = 0 raises "Divide by 0" and gives a.
inline int16_t expr_divide(int16_t a, int16_t b, bool remainder) {
  if (b == 0) {
    raise(E_DIV0);
    return a;
  }
  const int q = (a < 0 ? -a : a) / (b < 0 ? -b : b);
  const int16_t qs = int16_t(uint16_t((a < 0) != (b < 0) ? -q : q));
  return remainder ? int16_t(uint16_t(a - qs * b)) : qs;
}
// Binding of a binary operator token (1 loosest .. 5 tightest), 0 for any other token.
int expr_binding(int tok);
// Value of function word t from its n arguments v (read already).
int16_t fn_value(int t, const int16_t* v, int n);

// Evaluates the expression at g.pc from its compiled form when it has one: true, with the value
// in v and the registers left as token_expression leaves them. False (nothing changed) when the
// text is outside the program area, the caches are off, or the expression is not compiled.
bool expr_cached(int16_t& v);

// A compiled expression of the program area, valid for the cache generation it was taken in.
struct ExprRef {
  uint16_t start;   // offset of the text (where token_expression would begin)
  uint16_t code;    // first op in the code pool
  uint16_t len;     // ops
  uint16_t end;     // offset of the token after the expression
  int16_t termval;  // value of that token
  // The commonest forms run without the stack machine: one operand, two joined by an operator,
  // and three joined by two ("D*D>N", "A+B*C"). An operand is a constant or a variable.
  uint8_t shape;    // SHAPE_*
  uint8_t vars;     // bit i: operand i is a variable (its index in x[i]), else x[i] is a constant
  uint8_t op[2];    // the operators, in the order they apply
  int16_t x[3];
};
enum : uint8_t {
  SHAPE_CODE,  // the stack machine
  SHAPE_ONE,   // x0
  SHAPE_TWO,   // x0 op0 x1
  SHAPE_LEFT,  // (x0 op0 x1) op1 x2
  SHAPE_RIGHT  // x0 op1 (x1 op0 x2)
};
// The compiled expression at offset off, compiled now when needed; false when it has none.
bool expr_ref(int off, ExprRef& r);
// Evaluates r exactly as token_expression at its start would (reading the text when an error
// is already recorded, as the arguments of a function may then end early).
int16_t expr_eval(const ExprRef& r);

// Cache generation: bumped on every change of the program area; entries of an older generation
// are never used.
extern uint32_t g_cache_gen;
// Drops every compiled expression and statement (text_changed calls it).
void cache_invalidate();

// Turns every cache of decoded program text on or off (the token memo, compiled expressions,
// statements and line searches); off, the interpreter reads the text afresh every time.
void caches_set(bool on);
inline bool g_caches_on = true;

}  // namespace ov
