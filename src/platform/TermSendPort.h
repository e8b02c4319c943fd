// The terminal as the folders below it see it: the one terminal window, its connection state
// and its send operations. The terminal folder implements this and installs it at start-up;
// until then termSendPort() is nullptr and whatever needs the terminal stays disabled.
#pragma once

#include "platform/BoardKeys.h"
#include "platform/PortSlot.h"
#include "platform/SerialLink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace kw {

// An open serial line: the port as it was opened and its settings.
struct OpenLine {
  QString port;
  SerialSettings settings;
};

class TermSendPort {
public:
  virtual ~TermSendPort() = default;

  // The single terminal window, created and opened on first use (its opening places it beside
  // the tool window); the same window afterwards.
  virtual QWidget* TermWin() = 0;
  // True while the serial port is open.
  virtual bool mConnected() const = 0;
  // True while the terminal routes its writes to the local app instead of the serial port.
  virtual bool mAppTerm() const { return false; }
  // Opens the named port (empty: the one chosen in the terminal's port popup), or closes it when
  // open; afterwards mConnected() tells whether it opened. Reports nothing.
  virtual void DoConnect(const QString& name) { (void)name; }
  // The line the terminal has open: the port as it was opened and the settings it was opened
  // with; none while it is closed.
  virtual std::optional<OpenLine> openLine() const { return std::nullopt; }
  // Opens exactly that line again (a connection given back after a tool had the port), whatever
  // the terminal's port and speed choices say now; whether it opened. Reports nothing.
  virtual bool reopenLine(const OpenLine& line) {
    DoConnect(line.port);
    return mConnected();
  }
  // The rows of the terminal's port popup, in the system's order, and its selected row (-1:
  // none). Makes the terminal window when there is none yet.
  virtual QStringList portRows() { return {}; }
  virtual int portIndex() { return -1; }
  // True while the monitor window is open and mirrors the terminal.
  virtual bool mTermMonitor() const = 0;
  // Sends one typed key to the board as the terminal would; whether the key counts as handled.
  // The text form is typed text (its characters go as their board codes); the byte form is a
  // raw board code (a monitor key, a palette pick) or a few of them (the monitor bar's keys).
  virtual bool TermKeyDown(const QString& key) = 0;
  virtual bool TermKeyDown(const QByteArray& code) = 0;
  // A key typed in a window that types to the board, with its modifiers and place: the one key
  // road of the terminal, the monitor and its bar, the palette, the graphics-board monitor and
  // the tool window. During a send the key waits as the send runner's key road says
  // (SequenceRunner::typeKey). A stand-in without modifiers types the key's text.
  virtual bool TermKeyDown(const BoardKey& key) {
    const bool took = TermKeyDown(key.text);
    if (took && key.went) key.went();
    return took;
  }

  // The one write to the board (kind 0 default route, 1 serial port only, 2 local app only).
  // The terminal puts its return sequence in place of each line end of the call (CR LF, lone
  // CR, LF; CR LF counts as one); the paced steps of a SendSequence hand each line end over
  // as the whole return sequence in one call, which that replacement leaves as it is, so no
  // line end is converted twice. True when the port, the local app or the UDP link took them.
  virtual bool SendData(const QByteArray& bytes, int kind) = 0;
  // Echoes bytes in the hex view (as two hex digits each when asHex) when echo is on, then
  // SendData(bytes, 0); its result.
  virtual bool DoSendHex(const QByteArray& bytes, bool asHex) = 0;
  // As DoSendHex, also echoing shown (the display form of the bytes) in the receive view.
  virtual bool DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool asHex) = 0;
  // As DoSendHexAsc, but the bytes reach the wire as they are: no return sequence in place of
  // line ends (a code image, whose 0A and 0D bytes are no line ends). The same echo.
  virtual bool DoSendRaw(const QByteArray& bytes, const QString& shown) { return DoSendHexAsc(bytes, shown, true); }
  // The whole text of the hex view (two digits per byte, no separators); empty when none.
  virtual QString HexEFText() const { return {}; }
  // Empties the receive view and the hex view.
  virtual void clearViews() {}
  // Types board bytes with echo, one code at a time on the shared SequenceRunner (queued after
  // whatever is being sent; returns at once). A one-byte array types that code.
  virtual void DoSendPlain(const QByteArray& bytes) = 0;
  // Queues text for paced sending to the board (does not check the connection itself).
  virtual void DoSend(const QString& text) = 0;
  // Whether DoAcquireList can fetch anything (the tool window's Import is off while not).
  virtual bool acquireListAvailable() const { return true; }
  // The board's program-slot list, typed for and captured; the answer goes to RomListSink
  // (platform/CaptureSinks.h). Returns at once.
  virtual void GetRomList() {}
  // The Wi-Fi add-on's UDP link, which copies every write as one datagram while it is on.
  // Switching on binds localPort and aims the copies at address:remotePort; false (the link stays
  // off) when the port cannot be bound or the address is no IP address.
  virtual bool udpConnected() const { return false; }
  virtual bool udpConnect(quint16 localPort, const QString& address, quint16 remotePort) {
    (void)localPort, (void)address, (void)remotePort;
    return false;
  }
  virtual void udpClose() {}
  // Fetches program number (or Fennick name) from the board into editor (a ListingEditor,
  // platform/ListingEditor.h), or, with none, into a new editor; does nothing while neither the
  // port is open nor the local app takes the writes. Ends after 30 s without an answer (with a
  // message), on Escape and when the port closes. Returns at once.
  virtual void DoAcquireList(const QString& number, QObject* editor = nullptr) = 0;
  // The web emulator's import: that window sets itself as mRAZarWin (a BoardListingSink,
  // platform/CaptureSinks.h) and mRAZarWinBool true, then calls DoAcquireList(number) with no
  // editor. DoAcquireList takes and clears the flag at once (also while the port is closed), so
  // a stale flag never steers a later import; the window stays mRAZarWin until replaced.
  virtual bool mRAZarWinBool() const { return false; }
  virtual void setRAZarWinBool(bool on) { (void)on; }
  virtual QObject* mRAZarWin() const { return nullptr; }
  virtual void setRAZarWin(QObject* window) { (void)window; }
  // True while the local app runs in place of a board (its process started and not ended).
  virtual bool mAppWork() const { return false; }
  // Makes the board print its character data and collects it, then asks where to save it
  // ("CharData.TXT"); tells the installed CharDumpProgress (platform/CaptureSinks.h) when the
  // dump has ended, timed out or been cancelled. False when no dump was started; true also when
  // one was running already, which goes on alone.
  virtual bool ExportCharData() { return false; }
  // TermWin.mPanMonitor: while set, received bytes also go to the RevIdoz monitor.
  virtual bool mPanMonitor() const { return false; }
  virtual void setPanMonitor(bool on) { (void)on; }
  // Sets the text size of the receive view (ResEF) in points; 0 the platform's default.
  virtual void SetResEFTextSize(qint64 points) { (void)points; }
};

// The installed terminal, or nullptr.
inline TermSendPort* termSendPort() { return detail::PortSlot<TermSendPort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline TermSendPort* setTermSendPort(TermSendPort* port) { return detail::installPort(port); }

}  // namespace kw
