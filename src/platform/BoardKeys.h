// One translation of a key press into what the board receives, for every window that types to
// the board (the tool window, the terminal, the monitor, the character palette).
#pragma once

#include <QByteArray>

#include <functional>

class QKeyEvent;

namespace kw {

// The bytes the board receives for key: the cursor keys as 28 (left), 29 (right), 30 (up) and
// 31 (down), Return 13, the keypad's Enter 3, Escape 27, Backspace 8, Tab 9, Delete 127, any
// other key its text as UTF-8. Empty when the key has no text (a modifier alone, F1, Home), and
// for nullptr.
QByteArray boardKeyText(const QKeyEvent* key);

// A typed key as the terminal's key handling takes it: with Alt (Option) held the board gets a
// code chosen by the key's place on the keyboard, not by its text.
struct BoardKey {
  QByteArray text;    // boardKeyText
  bool alt = false;   // Alt or Option held
  bool shift = false;
  char position = 0;  // '0'-'9' or 'A' for the main keyboard's key in that place, else 0
  // Runs just after the key's bytes went to the board, which may be later than the press while
  // a send holds it (the monitor's refresh waits for its ESC to go before it listens for the
  // board's break report).
  std::function<void()> went;
};

// Copy, Cut, Paste and Select All: edit shortcuts, which reach the focused control through the
// menus and are never typed to the board.
bool isEditShortcut(const QKeyEvent* key);

// The key with its modifiers and place; an empty key for nullptr and for an edit shortcut.
BoardKey boardKey(const QKeyEvent* key);

// Whether the key means anything to the board: it has text, or it is a digit or A with Alt held
// (a modifier pressed alone types nothing and is left to the window).
inline bool typesToBoard(const BoardKey& key) { return !key.text.isEmpty() || (key.alt && key.position != 0); }

}  // namespace kw
