// What the terminal's tests share: a fixture with fresh preferences, the fake platform services,
// the line-end globals at their start values and a port list made of fake boards.
#pragma once

#include "charset/FontText.h"
#include "platform/MonitorModePort.h"
#include "support/AppBoard.h"
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/LayoutCheck.h"
#include "support/VirtualClock.h"
#include "terminal/TermCore.h"
#include "terminal/TermCorePort.h"
#include "terminal/TermViews.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class PreferClass;

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toHex(' ').toStdString() << '"';
}

namespace termtest {

// What the terminal window places on purpose where the layout check objects: the tab panel's page
// lies under the receive views, and its frame runs past the window's sides; only its tabs show.
inline kwtest::LayoutAllowance tabPanelAllowance() {
  kwtest::LayoutAllowance allow;
  allow.outside = {QStringLiteral("TabPanel1")};
  allow.overlaps = {{QStringLiteral("TabPanel1"), QStringLiteral("ResEF")}, {QStringLiteral("TabPanel1"), QStringLiteral("HexEF")}};
  return allow;
}

// The monitor: records what it is asked, mirrors while `mirrors` is set. Installed while it lives.
class RecordingMonitor final : public kw::MonitorModePort {
public:
  RecordingMonitor() { mPrevious = kw::setMonitorModePort(this); }
  ~RecordingMonitor() override { kw::setMonitorModePort(mPrevious); }
  bool mTermMonitor() const override { return mirrors; }
  void DoESC() override {
    ++escapes;
    if (onEsc) onEsc();
  }
  void DoRUN() override {}
  void DoINS() override {}
  void DrawString(const QByteArray& bytes) override { drawn << bytes; }
  void TypeKeys(const QByteArray& keys) override { typed << keys; }

  bool mirrors = false;
  int escapes = 0;
  QList<QByteArray> drawn;  // as printed by the board
  QList<QByteArray> typed;  // as keys to the board
  std::function<void()> onEsc;

private:
  kw::MonitorModePort* mPrevious = nullptr;
};

// The terminal port on a core of the test's own, installed while it lives.
class CorePort final : public TermCorePort {
public:
  explicit CorePort(TermCore& core) : mCore(core) { mPrevious = kw::setTermSendPort(this); }
  ~CorePort() override { kw::setTermSendPort(mPrevious); }
  TermCore& core() override { return mCore; }
  TermCore* liveCore() const override { return &mCore; }

private:
  TermCore& mCore;
  kw::TermSendPort* mPrevious = nullptr;
};

class TermTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new fake board, listed as a serial port after those made before.
  kwtest::FakeBoard& addBoard();
  // Port names listed instead of the boards (empty: the boards' names).
  QStringList listedNames;
  // No port listed at all.
  bool listNone = false;

  PreferClass& pref() { return *mPref; }
  kwtest::FakePlatformServices services;
  RecordingMonitor monitor;
  std::vector<std::unique_ptr<kwtest::FakeBoard>> boards;

private:
  PreferClass* mPref = nullptr;
};

// A terminal core of the test's own, connected to one fake board and reached through the
// terminal port. A fixture that sets virtualClock before SetUp paces sends on a virtual clock;
// one that sets appBoard connects to a board played by the real Orvane_App (app) instead.
class BoardTermTest : public TermTest {
protected:
  void SetUp() override;
  void TearDown() override;

  bool virtualClock = false;
  bool appBoard = false;
  std::unique_ptr<kwtest::AppBoard> app;
  std::unique_ptr<kwtest::VirtualClock> clock;
  StringViews views;
  std::unique_ptr<TermCore> core;
  std::unique_ptr<CorePort> port;
  kwtest::FakeBoard* board = nullptr;  // nullptr on the app's board
};

// Moves the runner's virtual clock on 10 ms at a time, letting a real board (and servers) read and
// answer between the steps, until done() holds (at most limitMs of the clock).
bool paceUntil(kwtest::VirtualClock& clock, const std::function<bool()>& done, int limitMs = 30000);
// Paces until nothing is left to send, then lets the board answer.
void paceToTheEnd(kwtest::VirtualClock& clock);

// Bytes written as space-separated hex pairs, for readable expectations: hex("0D 0A").
QByteArray hex(const char* pairs);

// The character data of file as the app takes it in: imported into font slot 0 as the
// preferences window's import does (the open dialog answering file), and read back from the
// glyphs that import builds, row n of the font as element n. The font slot and the glyphs are as
// before afterwards.
CharModule::FontRows importedCharacters(kwtest::FakePlatformServices& services, const QString& file);

}  // namespace termtest
