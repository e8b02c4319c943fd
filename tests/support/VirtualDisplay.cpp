// The private X display of window tests.
#include "support/VirtualDisplay.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

namespace kwtest {

bool VirtualDisplay::available() {
  return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

VirtualDisplay::~VirtualDisplay() {
  if (mWindowManager.state() != QProcess::NotRunning) {
    mWindowManager.terminate();
    if (!mWindowManager.waitForFinished(3000)) mWindowManager.kill();
    mWindowManager.waitForFinished(1000);
  }
  if (mServer.state() == QProcess::NotRunning) return;
  mServer.terminate();
  if (!mServer.waitForFinished(3000)) mServer.kill();
  mServer.waitForFinished(1000);
}

bool VirtualDisplay::start(QSize screen) {
  if (mNumber >= 0 || !mFrameBuffers.isValid()) return false;
  // -displayfd 1: the server takes the first free display number and writes it to its standard
  // output once it listens. -noreset: a server resets itself whenever its last client leaves,
  // and a program connecting during a reset (a helper tool having just left) is turned away.
  mServer.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                 QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-fbdir"),
                 mFrameBuffers.path(), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!mServer.waitForStarted(5000)) return false;
  QByteArray number;
  const bool told = waitUntil(
      [this, &number] {
        number += mServer.readAllStandardOutput();
        return number.contains('\n') || mServer.state() == QProcess::NotRunning;
      },
      10000);
  bool ok = false;
  const int n = number.trimmed().toInt(&ok);
  if (!told || !ok) return false;
  mNumber = n;
  return true;
}

bool VirtualDisplay::windowManagerAvailable() {
  return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

bool VirtualDisplay::startWindowManager() {
  if (mNumber < 0 || mWindowManager.state() != QProcess::NotRunning) return false;
  const QProcessEnvironment env = environment();
  mWindowManager.setProcessEnvironment(env);
  mWindowManager.setStandardOutputFile(QProcess::nullDevice());
  mWindowManager.setStandardErrorFile(QProcess::nullDevice());
  mWindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  if (!mWindowManager.waitForStarted(5000)) return false;
  // A window manager announces itself on the root window once it manages the screen; windows
  // mapped before that would be placed by nobody.
  const auto announced = [&env] {
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(3000) && xprop.readAllStandardOutput().contains("window id");
  };
  if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
    spin(1500);
    return mWindowManager.state() == QProcess::Running;
  }
  return waitUntil([&] { return announced() || mWindowManager.state() == QProcess::NotRunning; }, 10000) &&
         mWindowManager.state() == QProcess::Running;
}

QString VirtualDisplay::name() const {
  return mNumber < 0 ? QString() : QStringLiteral(":%1").arg(mNumber);
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment env) const {
  env.insert(QStringLiteral("DISPLAY"), name());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return env;
}

QImage VirtualDisplay::screen() const {
  return readXwd(mFrameBuffers.filePath(QStringLiteral("Xvfb_screen0")));
}

// The server keeps its screen in the frame-buffer file as XWD: a big-endian header, the colour
// map, then the pixels in the server's byte order.
QImage readXwd(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  if (data.size() < 100) return {};
  auto field = [&data](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
  const quint32 headerSize = field(0), version = field(1), width = field(4), height = field(5);
  const quint32 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  if (version != 7 || bitsPerPixel != 32 || byteOrder != 0 || width == 0 || height == 0) return {};
  const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
  if (data.size() < start + qsizetype(bytesPerLine) * height) return {};
  QImage screen(reinterpret_cast<const uchar*>(data.constData() + start), int(width), int(height),
                int(bytesPerLine), QImage::Format_RGB32);
  return screen.convertToFormat(QImage::Format_RGB888);  // a deep copy; the padding byte ignored
}

}  // namespace kwtest
