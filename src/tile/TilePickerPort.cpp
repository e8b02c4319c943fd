#include "tile/TilePickerPort.h"

#include "tile/QModifyWin.h"
#include "tile/QSpelItemWin.h"

namespace {

class Pickers : public kw::TilePickers {
public:
  QString SpelItemDoCmd(QWidget* caller, QPoint topLeft, const QString& program) override {
    QSpelItemWin w(caller);
    w.setGeometry(QRect(topLeft, w.size()));
    return w.DoCmd(program);
  }

  int ModifyDoCmd(QWidget* caller, QPoint topLeft) override {
    QModifyWin w(caller);
    w.setGeometry(QRect(topLeft, w.size()));
    return int(w.DoCmd());
  }
};

}  // namespace

namespace TilePickerPort {

kw::TilePickers& instance() {
  static Pickers pickers;
  return pickers;
}

void install() { kw::setTilePickers(&instance()); }

}  // namespace TilePickerPort
