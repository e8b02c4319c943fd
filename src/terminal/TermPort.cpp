// The terminal port: the other folders' way to the one terminal window.
#include "terminal/TermPort.h"

#include "platform/TermSendPort.h"
#include "terminal/TermWin.h"

namespace {

class TermPort final : public kw::TermSendPort {
public:
  QWidget* TermWin() override { return ::TermWin::instance(); }
  bool mConnected() const override { return core() && core()->mConnected; }
  bool mTermMonitor() const override { return core() && core()->mTermMonitor; }
  bool TermKeyDown(const QString& key) override {
    return ::TermWin::instance()->core().TermKeyDown(key.toUtf8());
  }
  void DoSend(const QString& text) override { ::TermWin::instance()->core().DoSend(text); }
  void DoAcquireList(const QString&, QObject*) override {}

private:
  static TermCore* core() {
    ::TermWin* w = ::TermWin::existing();
    return w ? &w->core() : nullptr;
  }
};

}  // namespace

namespace terminal {

void installPort() {
  static TermPort port;
  kw::setTermSendPort(&port);
}

}  // namespace terminal
