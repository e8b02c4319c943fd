// A private Xvfb display for tests that need a real window system: started on a free display
// number, its screen kept in a frame-buffer file under the given folder, ended with the object.
#pragma once

#include <QProcess>
#include <QString>

namespace kwtest {

class VirtualDisplay {
public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts Xvfb (1280 x 1024, 24 bits) keeping its screen in fbdir; false when it did not come up.
  bool start(const QString& fbdir);
  // The DISPLAY value, such as ":91".
  QString name() const { return QStringLiteral(":%1").arg(mNumber); }

  // Whether the programs a virtual-display test needs are installed; the first one missing
  // otherwise.
  static QString missingTool(const QStringList& tools);

private:
  QProcess mServer;
  int mNumber = -1;
};

}  // namespace kwtest
