// The serial link on the platform's serial port.
#include "platform/SerialLink.h"

#include "platform/PlatformServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace kw {

namespace {

std::function<QStringList()>& portNameProvider() {
  static std::function<QStringList()> provider;
  return provider;
}

// The claims now: device and why, one entry per claim. Only the user-interface thread opens
// ports.
QList<std::pair<QString, QString>>& claims() {
  static QList<std::pair<QString, QString>> devices;
  return devices;
}

// Why the device of name is claimed; empty when it is not.
std::optional<QString> claimOf(const QString& name);

// The device of name with links resolved, so a link and its target count as one port.
QString claimKey(const QString& name) {
  const QString device = portDevicePath(name);
  const QString canonical = QFileInfo(device).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(device) : canonical;
}

QSerialPort::DataBits dataBitsOf(int code) {
  switch (code) {
    case 0: return QSerialPort::Data5;
    case 1: return QSerialPort::Data6;
    case 2: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
  }
}

QSerialPort::Parity parityOf(int code) {
  switch (code) {
    case 1: return QSerialPort::OddParity;
    case 2: return QSerialPort::EvenParity;
    default: return QSerialPort::NoParity;
  }
}

QSerialPort::StopBits stopBitsOf(int code) {
  // One and a half stop bits exist only at 5 data bits; the serial layer on Linux accepts the
  // code but sends one stop bit, so the longer of the two near choices is taken.
  return code == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop;
}

class QtSerialLink final : public SerialLink {
public:
  explicit QtSerialLink(QObject* parent) : SerialLink(parent), mPort(this) {
    connect(&mPort, &QSerialPort::readyRead, this, &SerialLink::dataAvailable);
    connect(&mPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
      onError(error);
    });
  }

  bool open(const QString& name, const SerialSettings& s) override {
    if (const std::optional<QString> why = claimOf(name)) {
      mError = QStringLiteral("%1 cannot be opened now: %2.")
                   .arg(portDevicePath(name), why->isEmpty() ? QStringLiteral("a running tool has it") : *why);
      return false;
    }
    if (mPort.isOpen()) mPort.close();
    mPort.setPortName(name);
    mPort.setBaudRate(s.baud);
    mPort.setDataBits(dataBitsOf(s.dataBits));
    mPort.setParity(parityOf(s.parity));
    mPort.setStopBits(stopBitsOf(s.stopBits));
    mPort.setFlowControl(s.cts ? QSerialPort::HardwareControl
                               : s.xon ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl);
    mOpening = true;
    mLost = false;
    const bool opened = mPort.open(QIODevice::ReadWrite);
    if (opened) {
      // Line levels after the open: devices without modem lines refuse them, which is no failure.
      mPort.setRequestToSend(s.rts);
      mPort.setDataTerminalReady(s.dtr);
      mPort.clearError();
    }
    mOpening = false;
    mError = opened ? QString() : mPort.errorString();
    mName = opened ? name : QString();
    mOpenedWith = opened ? s : SerialSettings{};
    return opened;
  }

  void close() override {
    if (mPort.isOpen()) mPort.close();
    mName.clear();
    mOpenedWith = {};
  }

  QString portName() const override { return isOpen() ? mName : QString(); }
  SerialSettings openedWith() const override { return isOpen() ? mOpenedWith : SerialSettings{}; }

  bool isOpen() const override { return mPort.isOpen() && !mLost; }

  QByteArray readAll() override { return mPort.readAll(); }

  bool write(const QByteArray& bytes) override {
    if (!isOpen()) return false;
    if (bytes.isEmpty()) return true;
    if (mPort.write(bytes) != bytes.size()) return false;
    mPort.flush();
    return true;
  }

  SerialSettings settings() const override {
    SerialSettings s;
    s.baud = mPort.baudRate();
    s.dataBits = std::clamp(int(mPort.dataBits()) - 5, 0, 3);
    s.parity = mPort.parity() == QSerialPort::OddParity ? 1 : mPort.parity() == QSerialPort::EvenParity ? 2 : 0;
    s.stopBits = mPort.stopBits() == QSerialPort::OneStop ? 0 : 2;
    s.xon = mPort.flowControl() == QSerialPort::SoftwareControl;
    s.cts = mPort.flowControl() == QSerialPort::HardwareControl;
    return s;
  }

  QString errorString() const override { return mError; }

private:
  void onError(QSerialPort::SerialPortError error) {
    if (mOpening || mLost || !mPort.isOpen()) return;
    // A removed device reports a resource error; a pseudo-terminal whose other side went away
    // reports read or write errors, again and again: close once and say so once.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError) {
      mError = mPort.errorString();
      mLost = true;
      // Closed after the serial layer's own handler has returned: closing inside its signal
      // would pull the device from under it.
      QMetaObject::invokeMethod(this, [this] {
        if (mLost && mPort.isOpen()) mPort.close();
      }, Qt::QueuedConnection);
      emit lost();
    }
  }

  QSerialPort mPort;
  QString mName;
  SerialSettings mOpenedWith;
  bool mOpening = false;
  bool mLost = false;  // failed and about to close: neither read nor written any more
  QString mError;
};

}  // namespace

QString portDevicePath(const QString& name) {
  if (name.startsWith(u'/')) return name;
  return QStringLiteral("/dev/") + name;
}

bool samePort(const QString& a, const QString& b) { return claimKey(a) == claimKey(b); }

PortClaim::PortClaim(const QString& name, const QString& why) : mDevice(claimKey(name)), mWhy(why) {
  claims().append({mDevice, mWhy});
}

PortClaim::~PortClaim() { claims().removeOne(std::pair{mDevice, mWhy}); }

namespace {

std::optional<QString> claimOf(const QString& name) {
  const QString device = claimKey(name);
  for (const auto& [claimed, why] : std::as_const(claims()))
    if (claimed == device) return why;
  return std::nullopt;
}

}  // namespace

bool portClaimed(const QString& name) { return claimOf(name).has_value(); }

void reportRefusedConnect(const SerialLink& link, const QString& name) {
  platform().beep();
  if (portClaimed(name)) platform().message(link.errorString(), MsgIcon::Caution);
}

QStringList availablePortNames() {
  if (portNameProvider()) return portNameProvider()();
  QStringList names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.portName();
  return names;
}

void setPortNameProvider(std::function<QStringList()> provider) {
  portNameProvider() = std::move(provider);
}

SerialLink* makeSerialLink(QObject* parent) {
  return new QtSerialLink(parent);
}

}  // namespace kw
