// The link between the terminal and the monitor: the flag that says the monitor window is open
// and mirrors the terminal (the terminal's mTermMonitor() returns it), and the monitor port the
// senders use. Everything here reaches the screen model only while mirroring and never creates
// the monitor window.
#pragma once

#include "platform/MonitorModePort.h"

#include <QPointer>

class MonWin;
class MonCC;

namespace monitor {

class MonitorLink final : public kw::MonitorModePort {
public:
  bool mTermMonitor() const override { return flag; }
  void DoESC() override;
  void DoRUN() override;
  void DoINS() override;
  void DrawString(const QByteArray& bytes) override;
  void TypeKeys(const QByteArray& keys) override;

  // The screen model while mirroring, else nullptr.
  MonCC* mirroringModel() const;
  // The board-font loader's rebuild of the glyphs (only while mirroring).
  void SetPCG();

  bool flag = false;          // TermWin.mTermMonitor
  QPointer<MonWin> window;    // the open monitor window, if any
};

MonitorLink& link();

// Hands the link to the shell's seams: the monitor port, the character module's two hooks.
void installMonitorLink();

}  // namespace monitor
