// Handing the serial port to a flashing tool and back.
#include "firmware/PortHandover.h"

#include "platform/TermSendPort.h"

#include <utility>

namespace firmware {

std::optional<PortHolder> terminalHolder() {
  kw::TermSendPort* terminal = kw::termSendPort();
  if (!terminal) return std::nullopt;
  // The terminal tells its selected row, not the port it is connected to; while it is
  // connected the two are the same unless the user picked another row meanwhile.
  const QString port = terminal->portRows().value(terminal->portIndex());
  PortHolder holder;
  holder.isOpen = [] { return kw::termSendPort() && kw::termSendPort()->mConnected(); };
  holder.close = [] {
    if (kw::TermSendPort* t = kw::termSendPort(); t && t->mConnected()) t->DoConnect({});
  };
  holder.reopen = [port] {
    if (kw::TermSendPort* t = kw::termSendPort(); t && !t->mConnected()) t->DoConnect(port);
  };
  return holder;
}

PortHandover::~PortHandover() = default;

void PortHandover::take(const QString& port, const QList<PortHolder>& holders) {
  if (mClaim) giveBack();
  mTaken.clear();
  for (const PortHolder& holder : holders) {
    if (!holder.isOpen()) continue;
    holder.close();
    mTaken << holder;
  }
  mClaim = std::make_unique<kw::PortClaim>(port);
}

void PortHandover::giveBack() {
  if (!mClaim) return;
  mClaim.reset();
  const QList<PortHolder> taken = std::exchange(mTaken, {});
  for (const PortHolder& holder : taken)
    if (!holder.isOpen()) holder.reopen();
}

void PortHandover::letGo() {
  mClaim.reset();
  mTaken.clear();
}

}  // namespace firmware
