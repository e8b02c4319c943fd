// The terminal port: the other folders' way to the one terminal window.
#include "terminal/TermPort.h"

#include "terminal/TermCorePort.h"
#include "terminal/TermWin.h"

#include "controls/TextAreaEx.h"

#include <QApplication>

#include <algorithm>

namespace {

class TermPort final : public TermCorePort {
public:
  QWidget* TermWin() override { return ::TermWin::instance(); }
  TermCore& core() override { return ::TermWin::instance()->core(); }
  TermCore* liveCore() const override {
    ::TermWin* w = ::TermWin::existing();
    return w ? &w->core() : nullptr;
  }
  // A closed terminal reads the size from the preferences when it next opens.
  void SetResEFTextSize(qint64 points) override {
    ::TermWin* w = ::TermWin::existing();
    if (!w) return;
    QFont font = w->ResEF->font();
    font.setPointSize(points > 0 ? int(std::clamp<qint64>(points, 6, 72)) : QApplication::font().pointSize());
    w->ResEF->setFont(font);
  }
};

}  // namespace

namespace terminal {

void installPort() {
  static TermPort port;
  // A terminal installed before start-up (a test's stand-in) stays.
  if (!kw::termSendPort()) kw::setTermSendPort(&port);
}

}  // namespace terminal
