// Handing the serial port to a flashing tool and back.
#include "firmware/PortHandover.h"

#include "platform/TermSendPort.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace firmware {

namespace {

// One list for the whole process. Being a local static, it is built on first use, so a KnownHolder
// can register however early it is created.
QList<std::pair<const void*, PortHolder>>& known() {
  static QList<std::pair<const void*, PortHolder>> holders;
  return holders;
}

// Holders whose port was another run's when they were to be given back, with that port.
QList<std::pair<QString, PortHolder>>& waiting() {
  // Shared by all hand-overs, so the run that ends later finds holders left behind by another.
  static QList<std::pair<QString, PortHolder>> holders;
  return holders;
}

// Holds its own address, a value no other connection's object can have, so the terminal needs no
// object of its own as identity.
const void* const kTerminal = &kTerminal;

// The connected terminal's line; a terminal that cannot tell it is taken to be on its selected
// port with the settings it would open.
kw::OpenLine openLineOf(kw::TermSendPort& terminal) {
  if (const std::optional<kw::OpenLine> open = terminal.openLine()) return *open;
  // value() gives an empty string when no port is selected, and take() then treats the terminal as
  // closed.
  return kw::OpenLine{terminal.portRows().value(terminal.portIndex()), {}};
}

// Whether port is one of ports, by whatever name or link.
bool onePortOf(const QString& port, const QStringList& ports) {
  return std::any_of(ports.begin(), ports.end(), [&port](const QString& p) { return kw::samePort(port, p); });
}

}  // namespace

PortHolder ownedBy(const QObject* owner, PortHolder holder) {
  const QPointer<const QObject> life(owner);
  holder.who = owner;
  // The QPointer turns null when owner is destroyed, and each copy of the closure carries it. The
  // empty port makes take() pass over a holder whose owner has gone.
  holder.openPort = [life, f = std::move(holder.openPort)] { return life ? f() : QString(); };
  holder.close = [life, f = std::move(holder.close)] {
    if (life) f();
  };
  // A holder that notes no port keeps noting none.
  if (holder.closedPort)
    holder.closedPort = [life, f = std::move(holder.closedPort)] { return life ? f() : QString(); };
  holder.reopen = [life, f = std::move(holder.reopen)] {
    if (life) f();
  };
  return holder;
}

std::optional<PortHolder> terminalHolder() {
  if (!kw::termSendPort()) return std::nullopt;
  // Copies of the holder share this note through the pointer, so what close() records is there for
  // reopen() on another copy.
  auto line = std::make_shared<std::optional<kw::OpenLine>>();
  PortHolder holder;
  holder.who = kTerminal;
  holder.openPort = [] {
    kw::TermSendPort* t = kw::termSendPort();
    if (!t || !t->mConnected()) return QString();
    return openLineOf(*t).port;
  };
  holder.close = [line] {
    kw::TermSendPort* t = kw::termSendPort();
    if (!t || !t->mConnected()) return;
    *line = openLineOf(*t);
    t->DoConnect({});
  };
  holder.closedPort = [line] { return *line ? (*line)->port : QString(); };
  holder.reopen = [line] {
    kw::TermSendPort* t = kw::termSendPort();
    if (t && !t->mConnected() && *line) t->reopenLine(**line);
  };
  return holder;
}

// mWho is copied first, because the holder is then moved into the list.
KnownHolder::KnownHolder(PortHolder holder) : mWho(holder.who) { known().append({mWho, std::move(holder)}); }

KnownHolder::~KnownHolder() {
  known().removeIf([this](const auto& entry) { return entry.first == mWho; });
  // Also drops a holder waiting for another run's end, so that run does not reopen a connection
  // whose owner has gone.
  waiting().removeIf([this](const auto& entry) { return entry.second.who == mWho; });
}

PortHandover::~PortHandover() = default;

bool PortHandover::take(const QStringList& ports, const QList<PortHolder>& always) {
  if (mHolding) giveBack();
  mTaken.clear();
  mRefusal.clear();
  QStringList wanted;
  for (const QString& port : ports)
    if (!port.isEmpty() && !onePortOf(port, wanted)) wanted << port;
  // All ports are checked before anything is closed, so a refusal leaves the connections in the
  // list untouched.
  for (const QString& port : std::as_const(wanted)) {
    if (kw::portClaimed(port)) {
      mRefusal = QStringLiteral("Not run: %1 is being flashed by another run; start again when it has ended.")
                     .arg(kw::portDevicePath(port));
      return false;
    }
  }
  // The holders of always come first, so an index below always.size() later marks one to be closed
  // on whatever port.
  QList<PortHolder> candidates = always;
  if (const std::optional<PortHolder> terminal = terminalHolder()) candidates << *terminal;
  for (const auto& entry : std::as_const(known())) candidates << entry.second;
  QList<const void*> seen;
  for (qsizetype i = 0; i < candidates.size(); ++i) {
    const PortHolder& holder = candidates[i];
    // The terminal can be listed twice, by the caller and by the search above; its shared identity
    // makes the second entry fall out.
    if (holder.who && seen.contains(holder.who)) continue;
    const QString open = holder.openPort();
    if (open.isEmpty()) continue;
    // The ones asked for are closed whatever port they hold; the others only when they hold one
    // of these.
    if (i >= always.size() && !onePortOf(open, wanted)) continue;
    seen << holder.who;
    holder.close();
    mTaken << holder;
  }
  mPorts = wanted;
  mHolding = true;
  for (const QString& port : std::as_const(wanted))
    mClaims.push_back(std::make_unique<kw::PortClaim>(port, QStringLiteral("a firmware writer is flashing the board on it; "
                                                                           "connect again when the run has ended")));
  return true;
}

void PortHandover::giveBack(const void* except) {
  if (!mHolding) return;
  mHolding = false;
  // Must come before reopening, as the claims keep others from opening these ports.
  mClaims.clear();
  QList<PortHolder> taken = std::exchange(mTaken, {});
  for (qsizetype i = 0; i < waiting().size();) {
    if (onePortOf(waiting()[i].first, mPorts)) {
      // takeAt moves the next entry to this index, so i advances only in the other branch.
      taken << waiting().takeAt(i).second;
    } else {
      ++i;
    }
  }
  mPorts.clear();
  for (const PortHolder& holder : std::as_const(taken)) {
    // A connection that is open again by now is left as it is.
    if (holder.who == except || !holder.openPort().isEmpty()) continue;
    const QString port = holder.closedPort ? holder.closedPort() : QString();
    if (!port.isEmpty() && kw::portClaimed(port)) {
      // Say run 1 on port B closed a terminal on port A, and run 2 then claimed A. When run 1
      // ends, the terminal waits here under A, and run 2's giveBack picks it up and reopens it.
      waiting().append({port, holder});
      continue;
    }
    holder.reopen();
  }
}

}  // namespace firmware
