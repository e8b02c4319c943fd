// The terminal port: the other folders' way to the one terminal window.
#include "terminal/TermPort.h"

#include "platform/FileDispatchPort.h"
#include "terminal/TermCorePort.h"
#include "terminal/TermWin.h"

#include <QWidget>

QObject* terminal::newEditor(int kind) {
  kw::FileDispatchPort* files = kw::fileDispatchPort();
  return files ? files->DoFileNew(kind) : nullptr;
}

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
    if (::TermWin* w = ::TermWin::existing()) w->SetResEFTextSize(points);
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
