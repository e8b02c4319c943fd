// The terminal's link to the monitor, and its installation in the shell's seams.
#include "monitor/MonitorLink.h"

#include "charset/CharModule.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"

namespace monitor {

// Gives the terminal one shared object through which its keys and output reach the monitor's
// screen model. The calls that forward look the model up afresh through mirroringModel() and
// quietly do nothing when it returns null. installMonitorLink() hands this object to the port and
// the hooks, which then read its flag and window at call time.
MonitorLink& link() {
  static MonitorLink instance;
  return instance;
}

// The flag alone is not enough: window is a QPointer that turns null when the window is destroyed,
// so a flag still set then yields nullptr.
MonCC* MonitorLink::mirroringModel() const {
  if (!flag || !window) return nullptr;
  return window->mcc();
}

void MonitorLink::DoESC() {
  if (MonCC* model = mirroringModel()) model->DoESC();
}

void MonitorLink::DoRUN() {
  if (MonCC* model = mirroringModel()) model->DoRUN();
}

void MonitorLink::DoINS() {
  if (MonCC* model = mirroringModel()) model->DoINS();
}

void MonitorLink::DrawString(const QByteArray& bytes) {
  MonCC* model = mirroringModel();
  if (!model) return;
  // Without the terminal's echo no typed key comes this way: the text is the board's.
  if (!AppModule::gPref || !AppModule::gPref->mEchoBack) model->mKeyDw = false;
  model->DrawString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void MonitorLink::TypeKeys(const QByteArray& keys) {
  if (MonCC* model = mirroringModel()) model->TypeKeys(std::string_view(keys.constData(), std::size_t(keys.size())));
}

void MonitorLink::SetPCG() {
  if (MonCC* model = mirroringModel()) {
    model->SetPCG();
    model->rebuild();
  }
}

void installMonitorLink() {
  kw::setMonitorModePort(&link());
  kw::gWindowPorts.MonWin = [] { return static_cast<QWidget*>(MonWin::instance()); };
  // Unlike the link's own calls, this one does not test the flag, so an existing window is
  // refreshed even while it is not mirroring.
  kw::gWindowPorts.monitorRefresh = [] {
    if (MonWin* window = MonWin::existing()) window->mcc()->monitorRefresh();
  };
  CharModule::gTermMonitorHook = [] { return link().flag; };
  CharModule::gSetPCGHook = [] { link().SetPCG(); };
}

}  // namespace monitor
