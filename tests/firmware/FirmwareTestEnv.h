// What the firmware writers' tests share: a scratch folder per test, the stub tool installed
// under a flasher's name, files written in one line, and environment settings undone at the end.
#pragma once

#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

class QWidget;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace fwtest {

class Scratch {
public:
  Scratch();
  ~Scratch();
  QString path() const { return mDir.path(); }
  QString at(const QString& relative) const { return mDir.path() + u'/' + relative; }
  // Writes bytes to relative (folders made as needed); its absolute path.
  QString write(const QString& relative, const QByteArray& bytes) const;
  // The stub tool copied to relative, executable; its absolute path.
  QString stub(const QString& relative) const;
  // Sets an environment variable for the rest of the test.
  void setEnv(const char* name, const QByteArray& value);

private:
  QTemporaryDir mDir;
  std::vector<std::pair<QByteArray, std::pair<bool, QByteArray>>> mSavedEnv;
};

// Preferences of the test's own behind a memory secret store, installed as the program's until
// the end of the test.
class TestPrefs {
public:
  TestPrefs();
  ~TestPrefs();
  PreferClass* operator->() const { return mPrefs.get(); }
  PreferClass* get() const { return mPrefs.get(); }

  kw::MemorySecretStore store;

private:
  kw::SecretStore* mPrevious = nullptr;
  std::unique_ptr<PreferClass> mPrefs;
};

// The lines of a file (LF ends), or of text.
QStringList linesOf(const QString& text);
QString readText(const QString& path);
// Whether a control is a field typed in that is read-only.
bool readOnly(const QWidget* control);
// Expects every control of a window's content (direct children, captions aside) to be disabled
// or read-only, except usable, which are enabled.
void expectHeld(const QWidget* content, const QList<QWidget*>& usable);
// Each control of a window's content (direct children) by name: whether it is enabled and
// whether it is read-only.
QMap<QString, QPair<bool, bool>> controlStates(const QWidget* content);
// The words /bin/sh makes of line, run in folder (an empty one, so no pattern matches a file).
QStringList shWords(const QString& line, const QString& folder);

}  // namespace fwtest
