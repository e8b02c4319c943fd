// Test environment helpers.
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <signal.h>
#include <unistd.h>

namespace kwtest {

namespace {

void removeTree(const QString& path) {
  if (!path.isEmpty()) QDir(path).removeRecursively();
}

class HomePerTest final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { mHome = std::make_unique<TempHome>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { mHome.reset(); }
  std::unique_ptr<TempHome> mHome;
};

}  // namespace

void giveEachTestItsOwnHome() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest);  // gtest owns it
}

TempHome::TempHome()
    : mSaved{{"HOME", false, {}},
             {"XDG_CONFIG_HOME", false, {}},
             {"XDG_DATA_HOME", false, {}},
             {"XDG_CACHE_HOME", false, {}},
             {"XDG_RUNTIME_DIR", false, {}}} {
  std::string tmpl = QDir::tempPath().toStdString() + "/kwtest-home-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  mPath = QString::fromStdString(tmpl);
  QDir dir(mPath);
  dir.mkpath(QStringLiteral(".config"));
  dir.mkpath(QStringLiteral(".local/share"));
  dir.mkpath(QStringLiteral(".cache"));
  dir.mkpath(QStringLiteral("Documents"));
  dir.mkpath(QStringLiteral("Desktop"));
  dir.mkpath(QStringLiteral(".runtime"));
  QFile::setPermissions(mPath + QStringLiteral("/.runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  const QString values[5] = {mPath, configHome(), dataHome(), cacheHome(), mPath + QStringLiteral("/.runtime")};
  for (int i = 0; i < 5; ++i) {
    mSaved[i].had = qEnvironmentVariableIsSet(mSaved[i].name);
    mSaved[i].value = qgetenv(mSaved[i].name);
    qputenv(mSaved[i].name, values[i].toLocal8Bit());
  }
}

TempHome::~TempHome() {
  for (const Saved& s : mSaved) {
    if (s.had)
      qputenv(s.name, s.value);
    else
      qunsetenv(s.name);
  }
  removeTree(mPath);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!done()) QThread::msleep(1);
  }
  return true;
}

void spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

bool processRuns(qint64 pid) {
  if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  // The state follows the command name, which is in parentheses and may hold blanks.
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close < 0 || text.mid(close + 2, 1) != "Z";
}

QString binDir() {
#ifdef KW_BIN_DIR
  return QStringLiteral(KW_BIN_DIR);
#else
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
#endif
}

QString sourceDir() {
#ifdef KW_SOURCE_DIR
  return QStringLiteral(KW_SOURCE_DIR);
#else
  return QDir::currentPath();
#endif
}

std::vector<std::pair<QString, QByteArray>> unicodeFileForms(const QString& text) {
  QByteArray le, be;
  for (const QChar unit : text) {
    const char low = char(unit.unicode() & 0xFF), high = char(unit.unicode() >> 8);
    le += low;
    le += high;
    be += high;
    be += low;
  }
  return {{QStringLiteral("UTF-8"), QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
          {QStringLiteral("UTF-16 LE"), QByteArray("\xFF\xFE") + le},
          {QStringLiteral("UTF-16 BE"), QByteArray("\xFE\xFF") + be},
          {QStringLiteral("UTF-8 without a mark"), text.toUtf8()}};
}

}  // namespace kwtest
