// Where the terminal's captures end: the program-slot window gets the board's slot list (or
// hears that the listing failed), a web emulator window a fetched listing, and the preferences
// window hides the progress wheel of its character-ROM export. The windows implement these and install them at start-up; until then
// the results go nowhere.
#pragma once

#include "platform/PortSlot.h"

#include <QByteArray>
#include <QString>

namespace kw {

class RomListSink {
public:
  virtual ~RomListSink() = default;
  // The board's answer to its slot listing, without its end marker (RomWin.FinishSearchROM).
  virtual void FinishSearchROM(const QByteArray& answer) = 0;
  // The board gave no answer in time, or the job reached no board: the window says so.
  virtual void failed() = 0;
  // The listing was stopped (Escape typed, the port closed): the window stops waiting, silently.
  virtual void cancelled() = 0;
};

// A window that takes a listing fetched from the board (the web emulator's import). Got by
// dynamic_cast from the QObject* handed to TermSendPort::DoAcquireList; hold it as a QPointer.
class BoardListingSink {
public:
  virtual ~BoardListingSink() = default;
  // The listing, line ends LF, control pairs and byte-order marks already removed.
  virtual void SetBoardData(const QString& listing) = 0;
};

class CharDumpProgress {
public:
  virtual ~CharDumpProgress() = default;
  // The dump is captured or has ended: the export's progress wheel goes.
  virtual void hideProgress() = 0;
};

inline RomListSink* romListSink() { return detail::PortSlot<RomListSink>::installed; }
inline RomListSink* setRomListSink(RomListSink* sink) { return detail::installPort(sink); }
inline CharDumpProgress* charDumpProgress() { return detail::PortSlot<CharDumpProgress>::installed; }
inline CharDumpProgress* setCharDumpProgress(CharDumpProgress* p) { return detail::installPort(p); }

}  // namespace kw
