// A web-emulator window as the character palette sees it: where it stands, how a picked code is
// typed into its page, and its flag that says its own palette is open. The web-emulator folder
// implements this on its windows; a palette holds it only while the window lives.
#pragma once

#include <QByteArray>

class QWidget;

namespace kw {

class RAZarWinPort {
public:
  virtual ~RAZarWinPort() = default;
  // The window itself (its geometry; the palette forgets it once it is gone).
  virtual QWidget* window() = 0;
  // Types board bytes into the emulator page's program field and presses its import button.
  virtual void DoImport(const QByteArray& bytes) = 0;
  // True while the palette this window made last is taken to be open.
  virtual bool mChrWinBool() const = 0;
  virtual void setChrWinBool(bool open) = 0;
};

}  // namespace kw
