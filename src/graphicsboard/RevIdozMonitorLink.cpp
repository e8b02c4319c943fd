/*
 * Plugs the monitor window into the kw::RevIdozMonitorPort interface: Execute goes straight to the
 * window, raw data through one shared feed whose callback runs the same Execute.
 */
#include "graphicsboard/RevIdozMonitorLink.h"

#include "graphicsboard/PanMonWin.h"
#include "graphicsboard/RevIdozFeed.h"
#include "platform/RevIdozMonitorPort.h"
#include "platform/WinModule.h"

namespace graphicsboard {

namespace {

class MonitorPort final : public kw::RevIdozMonitorPort {
public:
  void show() override { WinModule::BringToFront(PanMonWin::instance()); }
  int Execute(const QByteArray& line) override { return int(PanMonWin::instance()->pcv->Execute(line)); }
  void SetRevIdozData(const QByteArray& raw) override { monitorFeed().SetRevIdozData(raw); }
};

}  // namespace

RevIdozFeed& monitorFeed() {
  // Never deleted, so the feed stays valid until the process ends.
  static RevIdozFeed* feed = [] {
    auto* f = new RevIdozFeed();
    f->execute = [](const QByteArray& line) { return PanMonWin::instance()->pcv->Execute(line); };
    return f;
  }();
  return *feed;
}

void installMonitorLink() {
  // Static because the port is registered by address.
  static MonitorPort port;
  if (!kw::revIdozMonitorPort()) kw::setRevIdozMonitorPort(&port);
}

}  // namespace graphicsboard
