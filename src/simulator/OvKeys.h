// Orvane_App keyboard: the key ring the standard-input reader fills, and the key read.
#pragma once

#include <cstdint>

namespace ov {

// Starts the detached standard-input reader once (interactive mode); failure is ignored.
void key_start_reader();
// The reader itself: queues each byte of standard input (CR as LF; escape also sets the break
// flag) and raises end of input when the read fails.
void ov_stdin_thread();
// Queues one key; a full ring (255 keys) drops it.
void key_push(uint8_t c);
// Next key 0-255, or -1 when none is waiting (after a 1 ms sleep in interactive mode).
int key_getKey();
// Next key for a reader with nothing else to do (the line editor, INPUT): blocks until a key
// arrives (at most a second), or -1. Without the reader thread it is key_getKey.
int key_getKey_idle();
// Clears keybuf and the ring.
void key_clear();

}  // namespace ov
