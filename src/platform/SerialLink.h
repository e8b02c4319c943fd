// The serial line to a board: the machine's port names, and one port opened with the board's
// line settings, read on its data event and written without blocking.
//
// Any device path can be opened, so a pseudo-terminal pair stands in for a board in tests.
// Everything runs on the user-interface thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kw {

// Line settings, in the codes the preferences store them in.
struct SerialSettings {
  qint32 baud = 115200;
  int dataBits = 3;   // 0, 1, 2, 3 for 5, 6, 7, 8 data bits
  int parity = 0;     // 0 none, 1 odd, 2 even
  int stopBits = 0;   // 0 one, 1 one and a half, 2 two
  bool xon = false;   // software flow control
  bool cts = false;   // hardware (RTS/CTS) handshake
  bool dtrHandshake = false;  // not offered by the serial layer: ignored
  bool rts = true;    // RTS line level while open
  bool dtr = true;    // DTR line level while open
  bool operator==(const SerialSettings&) const = default;
};

class SerialLink : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~SerialLink() override = default;

  // Opens name (a port name as listed, or a device path) with settings. The line levels are set
  // after the open; a device that has no such lines (a pseudo-terminal) still opens. False, with
  // errorString() saying why, when the port cannot be opened (missing, busy, no permission);
  // likewise when a running tool has claimed it (PortClaim), and a port that was open then stays
  // open.
  virtual bool open(const QString& name, const SerialSettings& settings) = 0;
  // Closes the port; pending output is dropped. Nothing happens when it is closed.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Everything received so far.
  virtual QByteArray readAll() = 0;
  // Queues bytes for the line and pushes what the driver takes now; never waits for the
  // transmission. False when the port is closed or refused them.
  virtual bool write(const QByteArray& bytes) = 0;
  // The settings the open port holds (data bits and parity as the serial layer reports them).
  virtual SerialSettings settings() const = 0;
  // The name the open port was opened by, and the settings it was opened with (all of them, as
  // given); empty and the defaults while it is closed.
  virtual QString portName() const = 0;
  virtual SerialSettings openedWith() const = 0;
  virtual QString errorString() const = 0;

signals:
  // Bytes arrived; readAll() takes them.
  void dataAvailable();
  // The open port failed (removed, read or write error) and has been closed: emitted once.
  void lost();
};

// The device a port name stands for, as the serial layer opens it: a name that is already a path
// stays, any other is the device of that name in /dev.
QString portDevicePath(const QString& name);

// Whether two port names (names as listed, device paths, links) stand for one device.
bool samePort(const QString& a, const QString& b);

// A serial port taken by a child process for a while (a flasher writing a board): as long as a
// claim on its device lasts, no SerialLink opens it, whatever name or link it is opened by;
// open() fails, and its error, like a message shown to the user soon after, names the port and
// tells why (the claim's why: what holds the port, e.g. "a firmware writer is flashing the
// board on it"). Claims are counted, so two on one device need both ended.
class PortClaim {
public:
  explicit PortClaim(const QString& name, const QString& why = {});
  ~PortClaim();
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;

private:
  QString mDevice;
  QString mWhy;
};

// Whether a claim holds the device of name.
bool portClaimed(const QString& name);

// A Connect the user asked for that link refused on name: a beep, and where a claim holds the
// port (a firmware writer flashing it), a message saying so, since a beep alone tells nothing.
void reportRefusedConnect(const SerialLink& link, const QString& name);

// The serial port names of the machine, in the platform's order.
QStringList availablePortNames();
// Tests: a provider of port names in place of the platform's list (pseudo-terminals are not
// listed by the platform); an empty function restores the platform's list.
void setPortNameProvider(std::function<QStringList()> provider);

// The real serial link, owned by parent.
SerialLink* makeSerialLink(QObject* parent);

}  // namespace kw
