// Where the terminal's slot listing ends: the program-slot window gets the board's slot list, or
// hears that the listing failed. The window implements this and installs it at start-up; until
// then the result goes nowhere. (The character-ROM dump reports through gCharDumpProgress,
// platform/TermSendPort.h.)
#pragma once

#include "platform/PortSlot.h"

#include <QByteArray>

namespace kw {

class RomListSink {
public:
  virtual ~RomListSink() = default;
  // The board's answer to its slot listing, without its end marker (RomWin.FinishSearchROM).
  virtual void FinishSearchROM(const QByteArray& answer) = 0;
  // The listing ended without an answer (time-out, cancelled, port closed).
  virtual void failed() = 0;
};


inline RomListSink* romListSink() { return detail::PortSlot<RomListSink>::installed; }
inline RomListSink* setRomListSink(RomListSink* sink) { return detail::installPort(sink); }

}  // namespace kw
