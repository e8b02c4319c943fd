// A side-panel test's world: the recording ports on the virtual clock, a fresh preferences
// object in a private HOME, and the application globals the pads read, put back afterwards.
#pragma once

#include "RecordingPorts.h"

#include "platform/AppGlobals.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
#include "prefs/TovLanguageIndex.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QObject>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace padtest {

struct PanelRig : PortRig {
  kwtest::TempHome home;
  std::unique_ptr<PreferClass> prefs = std::make_unique<PreferClass>();

  PanelRig() {
    AppModule::gPref = prefs.get();
    AppModule::gTargetOS = 1;
    AppModule::gRTR = QStringLiteral("\n");
    TovLanguage::gQLn = 0;
    TovModule::gTovBoxZero = QStringLiteral("#");
  }
  ~PanelRig() {
    kw::sequenceRunner().clear();
    AppModule::gPref = nullptr;
    AppModule::gTargetOS = 0;
    AppModule::gRTR = QStringLiteral("\n");
    TovLanguage::gQLn = 0;
    TovModule::gTovBoxZero = QStringLiteral("[0]");
  }
  void finish() { clock.runUntilIdle(); }

  // The preferences file: gone now, so its coming back proves a write.
  QString prefsFile() const { return *prefs->PreferFile(); }
  void forgetPrefsFile() const { QFile::remove(prefsFile()); }
  bool prefsWritten() const { return QFile::exists(prefsFile()); }
};

template <class T>
T* child(QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromLatin1(name));
  if (!found) ADD_FAILURE() << "no child " << name;
  return found;
}

inline QByteArray bytes(std::initializer_list<int> codes) {
  QByteArray out;
  for (int c : codes) out.append(static_cast<char>(c));
  return out;
}

}  // namespace padtest
