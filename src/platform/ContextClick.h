// Whether a mouse press asks for a context menu: the secondary button, or the primary button
// with the Control key held (the one-button habit).
#pragma once

#include <QMouseEvent>

namespace kw {

inline bool isContextualClick(const QMouseEvent& event) {
  if (event.button() == Qt::RightButton) return true;
  return event.button() == Qt::LeftButton && (event.modifiers() & Qt::ControlModifier);
}

}  // namespace kw
