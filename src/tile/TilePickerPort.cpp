/*
 * Runs each picker as a new local window, placed at the requested point before its DoCmd runs, and
 * returns the result to the tile view through one shared object.
 */
#include "tile/TilePickerPort.h"

#include "platform/WinModule.h"
#include "tile/QModifyWin.h"
#include "tile/QSpelItemWin.h"

namespace {

class Pickers : public kw::TilePickers {
public:
  QString SpelItemDoCmd(QWidget* caller, QPoint topLeft, const QString& program) override {
    QSpelItemWin w(caller);
    WinModule::PlaceOnScreen(&w, topLeft, WinModule::Corner::Inside);
    return w.DoCmd(program);
  }

  int ModifyDoCmd(QWidget* caller, QPoint topLeft) override {
    QModifyWin w(caller);
    WinModule::PlaceOnScreen(&w, topLeft, WinModule::Corner::Inside);
    return int(w.DoCmd());
  }
};

}  // namespace

namespace TilePickerPort {

kw::TilePickers& instance() {
  // Static, since the port holds a plain pointer it does not own, which must stay valid after
  // install() returns.
  static Pickers pickers;
  return pickers;
}

void install() { kw::setTilePickers(&instance()); }

}  // namespace TilePickerPort
