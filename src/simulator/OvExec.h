// Orvane_App statement executor: the statement loop, every statement, the error report.
#pragma once

#include <cstdint>

namespace ov {

// Runs one direct command: 1 ended normally (the caller prints OK), 0 ended by an error, a
// break or the OK statement, 2 ended without prompt.
int basic_execute(uint8_t* text);
void basic_printError();
// Handles the extension statement CONSOLE.LOG; 1 when handled.
int extension_command(int tok);
// Number of comma-separated values of a statement (min..max), checking that it ends there.
int stmt_args(int16_t* v, int min, int max);
// True when the statement ends at the next token (end of statement or ELSE).
bool stmt_at_end();
// Reads the statements of the stored program line whose text starts at text as the board goes
// through them, without running any: every way an IF can go, each up to a statement that leaves
// the line. The first fault of the text met on a way ("Syntax error"), else E_NONE. Nothing of
// the board changes.
uint8_t line_fault(uint8_t* text);
}  // namespace ov
