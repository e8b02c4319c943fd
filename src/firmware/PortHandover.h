// The serial ports handed to a flashing tool for one run: one run at a time on a port (a second
// writer's run on a claimed port is refused and says which port), whatever holds a port open is
// closed, nothing opens a port while the tool has it (kw::PortClaim), and afterwards exactly
// what was open before is opened again, on its port with its settings; a connection the user
// could not make meanwhile is never toggled away, and one whose window has gone is not reached.
#pragma once

#include "platform/SerialLink.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace firmware {

// One connection that may hold a port: the terminal's, a writer's own monitor.
struct PortHolder {
  const void* who = nullptr;          // the connection, so one met twice is taken once
  std::function<QString()> openPort;  // the port it has open; empty while closed
  std::function<void()> close;        // closes it, noting what it had
  std::function<QString()> closedPort;  // the port close() noted
  std::function<void()> reopen;       // opens exactly what close() closed
};

// holder as the connection of owner: every copy of it, kept by whatever hand-over, reaches owner
// only while owner lives; once owner is gone it is closed and has nothing to reopen.
PortHolder ownedBy(const QObject* owner, PortHolder holder);

// The terminal's connection, or none while no terminal is installed. It is given back on the
// port and with the settings it had when the run took it.
std::optional<PortHolder> terminalHolder();

// A connection that every writer's hand-over finds (a writer's monitor), for as long as this
// lives.
class KnownHolder {
public:
  explicit KnownHolder(PortHolder holder);
  ~KnownHolder();
  KnownHolder(const KnownHolder&) = delete;
  KnownHolder& operator=(const KnownHolder&) = delete;

private:
  const void* mWho;
};

class PortHandover {
public:
  // Ends the claims; reopens nothing.
  ~PortHandover();

  // Takes ports (port names or device paths; empty ones are left out) for a tool. Refused, false
  // with refusal() saying why and naming the port, while a claim holds one of them already
  // (another writer's run). Otherwise closes each holder of always that is open, and each other
  // known one (the terminal, the writers' monitors) that is open on one of the ports, claims the
  // ports until giveBack(), and returns true. A second take() first gives back what the first
  // took.
  bool take(const QStringList& ports, const QList<PortHolder>& always);
  QString refusal() const { return mRefusal; }
  // Ends the claims and reopens each holder that was open at take() and is closed now, except
  // except (a window that goes). A holder whose port another run has meanwhile waits for that
  // run's give-back.
  void giveBack(const void* except = nullptr);
  bool holding() const { return mHolding; }

private:
  std::vector<std::unique_ptr<kw::PortClaim>> mClaims;
  QStringList mPorts;
  bool mHolding = false;
  QList<PortHolder> mTaken;
  QString mRefusal;
};

}  // namespace firmware
