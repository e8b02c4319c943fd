// What the browser tests share: a recording host port, a preferences object of the test's own,
// the fake platform services, a temporary folder and small file helpers.
#pragma once

#include "platform/BrowserHostPort.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace browsertest {

class RecordingHost final : public kw::BrowserHostPort {
public:
  void OpenB2P(const QString& path) override { converted << path; }
  void clearWebFlag() override { ++webFlagClears; }
  void setBrowserOpen(kw::Browser which, bool open) override { openFlags[which] = open; }

  QStringList converted;
  int webFlagClears = 0;
  std::map<kw::Browser, bool> openFlags;
};

class BrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previousHost = kw::setBrowserHostPort(&host);
    AppModule::gPref = new PreferClass(PreferClass::InitialValuesOnly{});
  }
  void TearDown() override {
    kw::setBrowserHostPort(previousHost);
    delete AppModule::gPref;
    AppModule::gPref = nullptr;
  }
  // A file below the test's folder, or at an absolute path (folders made as needed); its path.
  QString put(const QString& relative, const QByteArray& bytes = {}) {
    const QString path = QDir::isAbsolutePath(relative) ? relative : dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QString folder(const QString& relative) {
    const QString path = dir.filePath(relative);
    QDir().mkpath(path);
    return path;
  }
  // A sparse file of size bytes.
  QString sparse(const QString& relative, qint64 size) {
    const QString path = put(relative);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.resize(size));
    return path;
  }

  QTemporaryDir dir;
  RecordingHost host;
  kw::BrowserHostPort* previousHost = nullptr;
  kwtest::FakePlatformServices services;
};

}  // namespace browsertest
