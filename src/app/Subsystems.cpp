// The subsystems that implement a port install it here, once, at start-up: the terminal
// (kw::setTermSendPort), the file dispatcher (kw::setFileDispatchPort), the viewers
// (kw::gViewerPorts), the single-instance windows (kw::gWindowPorts), the machine-code converter
// (kw::gB2PWinPort) and the tile language (kw::gSetTovLangHook). Until a subsystem adds its line,
// its menu items and buttons stay disabled (the launcher table, Launchers.h, says which).
//
// Adding a window: its folder (src/<folder> with its CMakeLists.txt; src/app links every built
// folder by itself), one install line below, and a row in Launchers.cpp only when no existing
// row launches it yet.
#include "app/StartUp.h"

#include "app/BrowserHost.h"
#include "app/FileDispatcher.h"
#include "app/ViewerLaunch.h"
#include "platform/WinModule.h"
#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/PinWin.h"
#include "browsers/RefWin.h"
#include "graphicsboard/PanEditWin.h"
#include "graphicsboard/RevIdozMonitorLink.h"
#include "editor/EditDocs.h"
#include "firmware/EspWin.h"
#include "firmware/IspWin.h"
#include "monitor/MonitorLink.h"
#include "terminal/TermPort.h"
#include "lcd/AqmWin.h"
#include "handasm/B2PWin.h"
#include "microbit/MicroBitExport.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "platform/WindowPorts.h"
#include "prefswin/PrefWin.h"
#include "tile/TilePickerPort.h"
#include "tile/TileViews.h"
#include "webemu/RAZarWin.h"
#include "webemu/WebEmuInstall.h"
#include "transfer/RomWin.h"
#include "transfer/TransferInstall.h"

namespace StartUp {

void installSubsystemPorts() {
  monitor::installMonitorLink();  // the monitor port, gWindowPorts.MonWin and monitorRefresh, the charset hooks
  terminal::installPort();
  graphicsboard::installMonitorLink();  // the RevIdoz monitor port (the terminal's " PC" button)
  // A dispatcher installed before start-up (a test's stand-in) stays.
  if (!kw::fileDispatchPort()) kw::setFileDispatchPort(&FileDispatcher::instance());
  kw::gWindowPorts.PCGWin = [] { return static_cast<QWidget*>(PCGWin::instance()); };
  kw::gWindowPorts.FontCharWin = [] { return static_cast<QWidget*>(FontCharWin::instance()); };
  kw::gWindowPorts.AqmWin = [] { return static_cast<QWidget*>(AqmWin::instance()); };
  kw::gWindowPorts.PanEditWin = [] { return static_cast<QWidget*>(PanEditWin::instance()); };
  kw::gWindowPorts.IspWin = [] { return static_cast<QWidget*>(IspWin::instance()); };
  kw::gWindowPorts.EspWin = [] { return static_cast<QWidget*>(EspWin::instance()); };
  MicroBitExport::install();
  EditDocs::install();  // the editors' send, import, save forms, memory stack, printing and find window
  kw::gWindowPorts.PrefWin = [] { return static_cast<QWidget*>(PrefWin::shared()); };
  kw::gWindowPorts.PrefWinNeedSetting = [](int page) { PrefWin::NeedSetting(page); };
  B2PWin::install();
  TileViews::install();  // the tile language and tile view ports, the vocabulary build of start-up
  TilePickerPort::install();  // the command pickers of the editors' tile views
  BrowserHost::install();  // the folder browsers' converter opener, web flag and open flags
  kw::gViewerPorts.DoBasicCmd = [] {
    viewerlaunch::launch(kw::Browser::Ref, {[] { WinModule::BringToFront(RefWin::existing()); },
                                            [] { RefWin::instance()->LoadRefer(); }});
  };
  kw::gViewerPorts.DoData = [] {
    viewerlaunch::launch(kw::Browser::Data, {[] { WinModule::BringToFront(DataWin::existing()); },
                                             [] { DataWin::instance()->LoadDATA(); }});
  };
  kw::gViewerPorts.DoHTML = [] {
    viewerlaunch::launch(kw::Browser::Html, {[] { WinModule::BringToFront(HtmlWin::existing()); },
                                             [] { HtmlWin::instance()->LoadHTML(); }});
  };
  kw::gViewerPorts.DoPinAssign = [] {
    viewerlaunch::launch(kw::Browser::Pin, {[] { WinModule::BringToFront(PinWin::existing()); },
                                            [] { PinWin::instance()->LoadPin(); }});
  };
  webemu::install();  // the web emulator windows: the dispatcher's web route, File > Viewer's flag
  FileDispatcher::instance().webRoute = [](const QString& path) { webemu::openInNewWindow(path); };
  webemu::gMarkNextFileForWeb = [] { FileDispatcher::instance().mRAZarBool = true; };
  TransferInstall::install();  // ROM list, download, auto sender, online upload, slot-listing route
  kw::gViewerPorts.DoROM = [] {
    viewerlaunch::launch(kw::Browser::Rom, {[] { WinModule::BringToFront(RomWin::existing()); }, [] { RomWin::openAndLoad(); }});
  };
}

}  // namespace StartUp
