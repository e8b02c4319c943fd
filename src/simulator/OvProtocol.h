// Orvane_App check and debug protocols: the key reads and output captures of the two line
// protocols the editor speaks with a simulator child process.
#pragma once

#include "simulator/OvState.h"

namespace ov {

inline uint8_t g_dbg_running = 0;  // a run under debug control is in progress

// Key read in the protocol modes (reads standard input itself).
int proto_getKey();
// Serial output in the protocol modes: the capture of the mode.
void proto_putc(uint8_t c);
// Whether the statement at p stops under the debugger.
inline bool dbg_hook_wanted(const uint8_t* p) { return g_dbg_running && in_program(p); }
// The hook before each statement of a debug run.
void dbg_hook();
// A direct command returned with result r: ends a debug run with its DBG_END line.
void proto_command_done(int r);
// While a debug run is running no command is read, yet the end of input must end it: takes
// what standard input holds without waiting (kept for the next stop or prompt), and once it has
// ended, breaks off a run that has not come to a stop or its end for a while since.
void proto_poll_input();
// Protocol state back to its start (tests).
void proto_reset();

}  // namespace ov
