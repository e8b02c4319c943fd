// One translation of a key press into what the board receives, for every window that types to
// the board (the tool window, the terminal, the monitor, the character palette).
#pragma once

#include <QByteArray>

class QKeyEvent;

namespace kw {

// The bytes the board receives for key: the cursor keys as 28 (left), 29 (right), 30 (up) and
// 31 (down), Return 13, the keypad's Enter 3, Escape 27, Backspace 8, Tab 9, Delete 127, any
// other key its text as UTF-8. Empty when the key has no text (a modifier alone, F1, Home), and
// for nullptr.
QByteArray boardKeyText(const QKeyEvent* key);

}  // namespace kw
