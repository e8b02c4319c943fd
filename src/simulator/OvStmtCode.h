// Orvane_App decoded statements: the most frequent statements of a running program (assignment,
// IF, GOTO, GOSUB, RETURN, NEXT, END) decoded once per start offset and run from the decoded
// form, with the same effects, errors and end position as the executor reading the text.
// Decoded forms share the compiled expressions' generation, so every change of the program
// area drops them.
#pragma once

#include <cstdint>

namespace ov {

// Runs the statement that starts at p (g.pc == p) from its decoded form: true when it did;
// false (nothing changed) when the statement is read from the text instead.
bool stmt_cached(uint8_t* p);

// Forgets every decoded statement (when the cache generation comes round).
void stmt_forget();

}  // namespace ov
