// Orvane_App core entry: start-up, the line editor loop and the command wrapper.
#pragma once

#include "simulator/OvState.h"

namespace ov {

// Start-up (reset, banner, "OK") and the line editor loop; returns when standard input ends.
// The reader thread is started in interactive mode when start_reader is set.
void orvane_main(Mode mode, bool start_reader = true);
// Start-up only: everything orvane_main does before the loop, without the reader thread.
void ov_startup(Mode mode);
// The line editor loop: keys onto the screen, each line feed runs the logical line.
void main_loop();
// Runs one direct command, then prints "OK" or clears the keys.
void exec(uint8_t* text);

// Test hook: main_loop returns as soon as no key is waiting.
inline bool g_stop_when_idle = false;

}  // namespace ov
