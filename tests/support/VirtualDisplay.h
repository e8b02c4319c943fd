// A private X display for window tests that need a real one (a window manager's frame, a
// program started as a child): an Xvfb server of the test's own, its screen read back as a
// picture, and the environment that puts a child on it.
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace kwtest {

class VirtualDisplay {
public:
  // Whether Xvfb is installed (scripts/setup installs it); tests skip without it.
  static bool available();

  VirtualDisplay() = default;
  // Ends the window manager and the server.
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts a server with one screen of the given size at 24 bits on a display number nobody
  // uses (the server picks it, so parallel tests never collide). False when it does not come up.
  bool start(QSize screen = QSize(1280, 1024));
  // Whether the window manager the display can run (openbox) is installed.
  static bool windowManagerAvailable();
  // Starts the window manager on the started display, so windows get frames and are placed as on
  // a desktop. False when it does not come up.
  bool startWindowManager();
  // ":N" while started, else empty.
  QString name() const;
  // env with DISPLAY set to this display and Qt told to use it.
  QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const;
  // The whole screen as the server keeps it; a null image when it cannot be read.
  QImage screen() const;

private:
  QTemporaryDir mFrameBuffers;
  QProcess mServer;
  QProcess mWindowManager;
  int mNumber = -1;
};

// A picture from an X window dump file (XWD, version 7, 32 bits per pixel); null when the file
// is not one.
QImage readXwd(const QString& path);

}  // namespace kwtest
