// The tool window as the folders below the shell see it: the terminal sets the terminal button's
// picture and places its window beside it, the fetch of a listing reads where the listing goes,
// and the preferences window rebuilds the links after its OK. The tool window installs it when
// it is made; until then toolWinPort() is nullptr and callers skip these steps.
#pragma once

#include "platform/PortSlot.h"

class QWidget;

namespace kw {

class ToolWinPort {
public:
  virtual ~ToolWinPort() = default;

  // TermBtn's picture: the connected USB picture while the serial port is open, else the plain one.
  virtual void setTermConnected(bool connected) = 0;
  // The selected row of ImportTypePM: 0 save as a text file, 1 save as a picture, 3 load into an
  // editor (the row it keeps, as it lies out of sight).
  virtual int importTypeRow() const = 0;
  // Places the terminal window beside the tool window, 8 pixels right of it with the tops of the
  // two insides level, within the screen: else left of it, else with the tool window moved as
  // little as both need to show whole where the screen holds both, else as near beside as fits
  // (WinModule::PlaceBeside).
  virtual void placeTerminal(QWidget* terminal) = 0;
  // Rebuilds the links from the preferences: the Other Links menu, the three quick-link
  // captions and the Help menu's three link items.
  virtual void rebuildLinks() = 0;
};

// The installed tool window, or nullptr.
inline ToolWinPort* toolWinPort() { return detail::PortSlot<ToolWinPort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline ToolWinPort* setToolWinPort(ToolWinPort* port) { return detail::installPort(port); }

}  // namespace kw
