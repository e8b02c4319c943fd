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
  // The commonest forms run without the stack machine: a constant, a variable, and a variable
  // or constant joined to another by one operator.
  uint8_t shape;  // SHAPE_*
  uint8_t op;     // the operator of the two-operand shapes
  int16_t x, y;   // the constant or variable index of each operand
};
enum : uint8_t { SHAPE_CODE, SHAPE_NUM, SHAPE_VAR, SHAPE_VAR_NUM, SHAPE_VAR_VAR };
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
