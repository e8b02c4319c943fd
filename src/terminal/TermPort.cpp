// The terminal port: the other folders' way to the one terminal window.
#include "terminal/TermPort.h"

#include "terminal/TermCorePort.h"
#include "terminal/TermWin.h"

namespace {

class TermPort final : public TermCorePort {
public:
  QWidget* TermWin() override { return ::TermWin::instance(); }
  TermCore& core() override { return ::TermWin::instance()->core(); }
  void SetResEFTextSize(qint64 points) override { ::TermWin::instance()->SetResEFTextSize(points); }
  TermCore* liveCore() const override {
    ::TermWin* w = ::TermWin::existing();
    return w ? &w->core() : nullptr;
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
