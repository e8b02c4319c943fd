// The plain bevel button.
#include "controls/TxBBB.h"

TxBBB::TxBBB(QWidget* parent) : QToolButton(parent) {
  // A bevel button is framed at rest, shows its caption beside an optional icon, and opens its
  // menu (when it has one) on the first click rather than after a press-and-hold.
  setAutoRaise(false);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setPopupMode(QToolButton::InstantPopup);
}

TxBBB::TxBBB(const QString& caption, QWidget* parent) : TxBBB(parent) { setText(caption); }
