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

}  // namespace kw
