// Key presses as the board receives them.
#include "platform/BoardKeys.h"

#include <QKeyEvent>

namespace kw {

QByteArray boardKeyText(const QKeyEvent* key) {
  if (!key) return {};
  char code = 0;
  switch (key->key()) {
    case Qt::Key_Left: code = 28; break;
    case Qt::Key_Right: code = 29; break;
    case Qt::Key_Up: code = 30; break;
    case Qt::Key_Down: code = 31; break;
    case Qt::Key_Return: code = 13; break;
    case Qt::Key_Enter: code = 3; break;  // the keypad's Enter is the board's own ENTER code
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_Backspace: code = 8; break;
    case Qt::Key_Tab: code = 9; break;
    case Qt::Key_Delete: code = 127; break;
    default: return key->text().toUtf8();
  }
  return QByteArray(1, code);
}

bool isEditShortcut(const QKeyEvent* key) {
  return key && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                 key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll));
}

BoardKey boardKey(const QKeyEvent* key) {
  BoardKey out;
  if (!key || isEditShortcut(key)) return out;
  out.text = boardKeyText(key);
  out.alt = key->modifiers() & Qt::AltModifier;
  out.shift = key->modifiers() & Qt::ShiftModifier;
  // The place on the keyboard: X11 key codes 10-19 are the row 1-9, 0; 38 is A. Without a
  // native code (a synthetic event) the key itself stands for its place.
  const quint32 scan = key->nativeScanCode();
  if (scan >= 10 && scan <= 19)
    out.position = scan == 19 ? '0' : char('1' + (scan - 10));
  else if (scan == 38)
    out.position = 'A';
  else if (scan == 0 && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
    out.position = char('0' + (key->key() - Qt::Key_0));
  else if (scan == 0 && key->key() == Qt::Key_A)
    out.position = 'A';
  return out;
}

}  // namespace kw
