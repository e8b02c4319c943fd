// The web emulator's port.
#include "webemu/WebEmuInstall.h"

#include "formats/RAZarLink.h"
#include "platform/WebEmulatorPort.h"
#include "webemu/RAZarWin.h"

namespace webemu {
namespace {

// Supplies emulator windows, shown at once through the port, or shown holding a file only after
// that file has opened.
class Port final : public kw::WebEmulatorPort {
public:
  kw::WebEmulatorWindow* newWindow() override {
    auto* window = new RAZarWin;
    window->show();
    return window;
  }
};

}  // namespace

void install() {
  // Static, so the pointer handed over stays valid after this function returns.
  static Port port;
  kw::setWebEmulatorPort(&port);
}

void openInNewWindow(const QString& path) {
  auto* window = new RAZarWin;
  window->mRAZarURL = OVFDModule::RAZarAddress(0);
  if (!window->DoOpenRAZar(path)) {
    delete window;
    return;
  }
  window->showWindow();
}

}  // namespace webemu
