// Shared set-up of the preferences tests: a memory credential store, the recording platform
// services, a fixed list of installed font families, and helpers for the preferences files.
#pragma once

#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace prefstest {

class PrefsTest : public ::testing::Test {
protected:
  PrefsTest();
  ~PrefsTest() override;

  // A fresh empty home (config, Documents and Desktop folders) for this test.
  std::unique_ptr<kwtest::TempHome> home = std::make_unique<kwtest::TempHome>();
  kwtest::FakePlatformServices platform;
  kw::MemorySecretStore store;

  QString configFolder() const;  // <config>/Pellion Utilities/Kiltwick
  QString prefsFile() const { return configFolder() + QStringLiteral("/kwk.txt"); }

  // A preferences object as start-up makes it: defaults, then the load.
  std::unique_ptr<PreferClass> startUp();

  static QByteArray readBytes(const QString& path);
  static void writeBytes(const QString& path, const QByteArray& bytes);
  // The lines of kwk.txt (without their LF).
  QStringList fileLines() const;
  // Writes kwk.txt with the given lines, each ended by LF.
  void writeLines(const QStringList& lines) const;

private:
  kw::SecretStore* mPreviousStore = nullptr;
};

}  // namespace prefstest
