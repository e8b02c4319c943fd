// The terminal window connected to a board played by the real Orvane_App, the Wi-Fi add-on on
// (unless a fixture says otherwise), sends paced on a virtual clock: the fixture of the tests that
// drive the window's senders as the user reaches them.
#pragma once

#include "terminal/TermTestEnv.h"

#include "controls/TextAreaEx.h"
#include "panels/ComFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/CaptureSinks.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"
#include "transfer/RomWin.h"
#include "transfer/TransferInstall.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

namespace termtest {

// The senders that stop the board and start a program, as the user reaches them.
enum class Starter { PadRun, PadLrun, SlotLrun, UserCommand, DroppedProgram, TypedEscapeRun, AppModePadRun };

class AppBoardWindowTest : public TermTest {
protected:
  std::unique_ptr<kwtest::VirtualClock> clock;
  std::unique_ptr<kwtest::AppBoard> app;
  QTemporaryDir slotLists;
  QTemporaryDir dir;
  TermWin* w = nullptr;
  // Whether SetUp switches the Wi-Fi add-on on; a fixture that leaves it off sets this before.
  bool wifiAddOn = true;

  void SetUp() override {
    TermTest::SetUp();
    clock = std::make_unique<kwtest::VirtualClock>();
    app = std::make_unique<kwtest::AppBoard>();
    ASSERT_TRUE(app->started());
    listedNames = {app->portName()};
    terminal::installPort();
    TransferInstall::install();
    pref().mROMFolder = slotLists.path();
    pref().mBoardRom = 0;
    pref().mEepromRom = 0;
    w = TermWin::instance();
    w->ConnectPB->click();
    ASSERT_TRUE(w->core().mConnected);
    if (!wifiAddOn) return;
    w->RazIvoziBB->click();
    ASSERT_TRUE(w->core().mMJSim);
  }
  void TearDown() override {
    if (TermWin* open = TermWin::existing()) {
      TermCore& core = open->core();
      if (core.ovap().isRunning()) {
        core.ovap().closeInput();
        kwtest::waitUntil([&] { return !core.ovap().isRunning(); });
      }
    }
    delete RomWin::existing();
    kw::setRomListSink(nullptr);
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    clock.reset();
    app.reset();
    TermTest::TearDown();
  }
  bool paceUntil(const std::function<bool()>& done, int limitMs = 30000) {
    return termtest::paceUntil(*clock, done, limitMs);
  }
  void paceToTheEnd() { termtest::paceToTheEnd(*clock); }
  // Moves the senders' clock on no faster than real time, as a user's senders keep it, while
  // the board runs in real time: 10 ms at a time until done() holds (at most limitMs).
  bool paceInRealTime(const std::function<bool()>& done, int limitMs) {
    for (int ms = 0; ms < limitMs; ms += 10) {
      if (done()) return true;
      kwtest::spin(10);
      clock->advance(10);
    }
    return done();
  }
  QString shown() const { return w->ResEF->toPlainText(); }
  void key(int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, 0, 0, 0, text);
    QApplication::sendEvent(w->ResEF, &press);
  }
  // A program file holding text, dropped on the receive view.
  void drop(const QByteArray& text) {
    const QString dropped = dir.filePath(QStringLiteral("drop.txt"));
    QFile f(dropped);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    w->ResEF_DropObject({dropped}, {});
  }
  // The first user command button, holding macro.
  void userCommand(const QString& macro) {
    pref().mUserCmd[0] = macro;
    w->Navi->CmdFnCC()->CmdBB(15)->click();
  }
  // The command pad's RUN, and its LRUN of slot 3 chosen in its popup.
  void padRun() {
    ComFunkCC* pad = w->Navi->CmdFnCC();
    pad->RunPU()->setCurrentIndex(0);
    pad->CmdBB(14)->click();
  }
  void padLrun3() {
    ComFunkCC* pad = w->Navi->CmdFnCC();
    pad->RunPU()->setCurrentIndex(pad->RunPU()->findText(QStringLiteral("3")));
    ASSERT_EQ(pad->CmdBB(14)->text(), QStringLiteral("LRUN3"));
    pad->CmdBB(14)->click();
  }
  // The slot window's LRUN of slot 3.
  void slotLrun3() {
    RomWin* slotWin = slotWindowOnSlot3();
    ASSERT_TRUE(slotWin);
    slotWin->LrunBB()->click();
  }
  // The sender's action, as the user takes it, at its own pace; program: what a dropped file
  // holds before its RUN. App mode is switched on by the test before.
  void start(Starter starter, const QByteArray& program) {
    switch (starter) {
      case Starter::PadRun:
      case Starter::AppModePadRun: padRun(); return;
      case Starter::PadLrun: padLrun3(); return;
      case Starter::SlotLrun: slotLrun3(); return;
      case Starter::UserCommand: userCommand(QStringLiteral("&h1B+&h14+RUN+&hA")); return;
      case Starter::DroppedProgram: drop(program + "RUN\n"); return;
      case Starter::TypedEscapeRun: {
        // One key per call, 40 ms apart, as a person types.
        const std::pair<int, QString> keys[] = {{Qt::Key_Escape, QStringLiteral("\x1b")},
                                                {Qt::Key_R, QStringLiteral("R")},
                                                {Qt::Key_U, QStringLiteral("U")},
                                                {Qt::Key_N, QStringLiteral("N")},
                                                {Qt::Key_Return, QStringLiteral("\r")}};
        for (const auto& [k, text] : keys) {
          key(k, text);
          paceInRealTime([] { return false; }, 40);
        }
        return;
      }
    }
  }
  // The slot window open on the on-board list, whose slot 3 holds a program, that row selected.
  RomWin* slotWindowOnSlot3() {
    QFile f(slotLists.filePath(QStringLiteral("OnBoard0.TXT")));
    if (!f.open(QIODevice::WriteOnly)) return nullptr;
    f.write("3\t10 ?\t\n");
    f.close();
    RomWin::openAndLoad();
    RomWin* slotWin = RomWin::existing();
    if (!slotWin) return nullptr;
    for (int r = 0; r < slotWin->rlb()->rowCount(); ++r)
      if (slotWin->rlb()->item(r, 0)->text() == QStringLiteral("3")) slotWin->rlb()->selectRow(r);
    return slotWin;
  }
};

}  // namespace termtest
