// The first picker of a chain: SPELL leads to the command picker, ITEM to the box picker that
// goes on into a box operation. Its answer goes back to the tile view unchanged.
#pragma once

#include "tile/QPickerFrame.h"
#include "tile/TovHex.h"

#include <optional>

class QSpelItemWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QSpelItemWin(QWidget* parent = nullptr);

  // Clicks on the window's background: nothing.
  bool Event_MouseDown(int x, int y);
  void Action() override;
  // program: the tile view's whole text, for the jump picker. Shown where the caller put the
  // window. The command as 16 hex digits, or "".
  QString DoCmd(const QString& program);
  // The same answer as the core's 8-byte command; nullopt when there is none.
  std::optional<TovModule::Command> DoCmdCommand(const QString& program);
};
