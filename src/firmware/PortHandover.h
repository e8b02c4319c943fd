// The serial port handed to a flashing tool for one run: whatever held it open is closed, nothing
// opens the port while the tool has it (kw::PortClaim), and afterwards exactly what was open
// before is opened again; a connection the user could not make meanwhile is never toggled away.
#pragma once

#include "platform/SerialLink.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace firmware {

// One connection that may hold the port: the terminal's, a writer's own monitor.
struct PortHolder {
  std::function<bool()> isOpen;
  std::function<void()> close;
  std::function<void()> reopen;  // opens again what was open when the port was taken
};

// The terminal's connection, or none while no terminal is installed. It is given back on the
// port it had when the run took it.
std::optional<PortHolder> terminalHolder();

class PortHandover {
public:
  // Ends the claim; reopens nothing.
  ~PortHandover();

  // Closes each holder that is open and claims port (a port name or device path) until
  // giveBack() or letGo(). A second take() first gives back what the first took.
  void take(const QString& port, const QList<PortHolder>& holders);
  // Ends the claim and reopens each holder that was open at take() and is closed now.
  void giveBack();
  // Ends the claim; reopens nothing (the holders go with their window).
  void letGo();
  bool holding() const { return mClaim != nullptr; }

private:
  std::unique_ptr<kw::PortClaim> mClaim;
  QList<PortHolder> mTaken;
};

}  // namespace firmware
