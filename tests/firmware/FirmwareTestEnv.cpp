// Shared helpers of the firmware writers' tests.
#include "FirmwareTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include <gtest/gtest.h>

namespace fwtest {

// Test support that keeps each test's files, environment and preferences apart from the next
// one's. Scratch and TestPrefs make their changes while they live and undo them in their
// destructors, so a test that returns early on a failed assertion still cleans up. The free
// functions turn files, shell output and window controls into plain values a test can compare.
Scratch::Scratch() { EXPECT_TRUE(mDir.isValid()); }

// Members are initialised in the order they are declared: the memory store is built and installed
// before PreferClass is constructed, so the preferences never start out on the previous store.
TestPrefs::TestPrefs() : mPrevious(kw::setSecretStore(&store)), mPrefs(std::make_unique<PreferClass>()) {
  AppModule::gPref = mPrefs.get();
}

TestPrefs::~TestPrefs() {
  // This body runs before the members go, so neither global is left pointing at the destroyed
  // preferences or store.
  AppModule::gPref = nullptr;
  kw::setSecretStore(mPrevious);
}

Scratch::~Scratch() {
  // Undone newest first: a variable set twice was saved twice, the second time with the test's own
  // first value, so the oldest record must be put back last.
  for (auto it = mSavedEnv.rbegin(); it != mSavedEnv.rend(); ++it) {
    if (it->second.first)
      qputenv(it->first.constData(), it->second.second);
    else
      qunsetenv(it->first.constData());
  }
}

QString Scratch::write(const QString& relative, const QByteArray& bytes) const {
  const QString path = at(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
  return path;
}

QString Scratch::stub(const QString& relative) const {
  const QString path = at(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QFile::copy refuses to replace an existing file, so an earlier stub has to go first.
  QFile::remove(path);
  EXPECT_TRUE(QFile::copy(QStringLiteral(KW_SOURCE_DIR "/tests/firmware/stub-tool"), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

void Scratch::setEnv(const char* name, const QByteArray& value) {
  mSavedEnv.push_back({QByteArray(name), {qEnvironmentVariableIsSet(name), qgetenv(name)}});
  qputenv(name, value);
}

QStringList linesOf(const QString& text) {
  QStringList lines = text.split(u'\n');
  // "a\nb\n" splits into "a", "b" and an empty piece that is no line; empty text gives no lines at
  // all.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

bool readOnly(const QWidget* control) {
  if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->isReadOnly();
  if (const auto* area = qobject_cast<const QPlainTextEdit*>(control)) return area->isReadOnly();
  return false;
}

void expectHeld(const QWidget* content, const QList<QWidget*>& usable) {
  for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QLabel*>(control)) continue;
    SCOPED_TRACE(control->objectName().toStdString());
    if (usable.contains(control)) {
      EXPECT_TRUE(control->isEnabled());
    } else {
      EXPECT_TRUE(!control->isEnabled() || readOnly(control));
    }
  }
}

QMap<QString, QPair<bool, bool>> controlStates(const QWidget* content) {
  QMap<QString, QPair<bool, bool>> states;
  for (const QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    states.insert(control->objectName(), {control->isEnabled(), readOnly(control)});
  return states;
}

QStringList shWords(const QString& line, const QString& folder) {
  QProcess sh;
  sh.setWorkingDirectory(folder);
  // The shell function ends each argument with a NUL, which no argument can hold, so words
  // containing blanks or line ends come back whole. The piece after the last NUL is empty and is
  // dropped below.
  sh.start(QStringLiteral("/bin/sh"),
           {QStringLiteral("-c"), QStringLiteral("f() { for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }; f ") + line});
  sh.waitForFinished(5000);
  QStringList words;
  for (const QByteArray& w : sh.readAllStandardOutput().split('\0')) words << QString::fromUtf8(w);
  words.removeLast();
  return words;
}

}  // namespace fwtest
