// The tile command pickers as the editor's tile view calls them. The pickers' folder implements
// this and installs it at start-up; unset, clicks in the code view change nothing.
#pragma once

#include "platform/PortSlot.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace kw {

class TilePickers {
public:
  virtual ~TilePickers() = default;

  // QSpelItemWin.DoCmd: opens the first picker of a command with its top-left corner at topLeft
  // (global coordinates), over caller, with the code view's whole text for the chained pickers.
  // The chosen command as 16 hex digits, or "" when the user cancelled.
  virtual QString SpelItemDoCmd(QWidget* caller, QPoint topLeft, const QString& program) = 0;
  // QModifyWin.DoCmd: the edit operation chosen, 0 MODIFY, 1 INSERT, 2 DELETE,
  // 3 DELETE EMPTY LINE, 4 DELETE ALL, 5 COPY, or -1 when cancelled.
  virtual int ModifyDoCmd(QWidget* caller, QPoint topLeft) = 0;
};

inline TilePickers* tilePickers() { return detail::PortSlot<TilePickers>::installed; }
// Installs the pickers (not owned; nullptr removes them) and returns the previous ones.
inline TilePickers* setTilePickers(TilePickers* pickers) { return detail::installPort(pickers); }

}  // namespace kw
