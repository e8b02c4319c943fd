// A monitor test's world: the recording terminal on the virtual clock, preferences in a private
// HOME, the built-in board font's pictures, a 1920 x 1200 main screen, and the monitor link
// installed; windows left open are closed and every global put back afterwards.
#pragma once

#include "panels/PanelRig.h"

#include "RealMonitor.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "monitor/ChrWin.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "platform/WindowPorts.h"
#include "support/FakePlatformServices.h"
#include "support/ScreenshotRun.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace montest {

using namespace padtest;

inline void loadFont(const char* family) { CharModule::InitChar(*CharModule::builtInFontText(QString::fromLatin1(family))); }

// Chooses a row of a popup as a user does: opens it and clicks the row.
inline void choose(QComboBox* popup, int row) {
  popup->showPopup();
  QAbstractItemView* view = popup->view();
  const QRect place = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
  if (view->isVisible()) popup->hidePopup();
}

struct MonitorRig : PanelRig {
  kwtest::FakePlatformServices services;
  MonitorRig() {
    // On a virtual display the windows are placed on the display's own screen.
    if (kwtest::screenshotChildFolder().isEmpty()) services.screenList = {QRect(0, 0, 1920, 1200)};
    loadFont("Orvane-for-Display 1.4");
    monitor::installMonitorLink();
  }
  ~MonitorRig() {
    delete ChrWin::existingShared();
    delete MonWin::existing();
    monitor::link().flag = false;
    kw::setMonitorModePort(nullptr);
    kw::gWindowPorts = {};
    CharModule::gTermMonitorHook = {};
    CharModule::gSetPCGHook = {};
  }
  MonWin* openMonitor() { return openMonitorAsTheShellDoes(); }
  // The fake terminal mirrors as the real one does: by the monitor's flag.
  void followFlag() { term.mirroring = monitor::link().flag; }
};

}  // namespace montest
