// The secret settings in a real keychain (a private Secret Service session, see
// run-with-keychain.sh): every entry is stored, found again by a fresh store and by the
// system's own tool, and never written to kwk.txt or the private fallback file.
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString secretToolLookup(const QString& key) {
  QProcess tool;
  tool.start(QStringLiteral("secret-tool"),
             {QStringLiteral("lookup"), QStringLiteral("user"), key, QStringLiteral("server"), QStringLiteral("Kiltwick")});
  if (!tool.waitForFinished(10000)) return QStringLiteral("<secret-tool did not finish>");
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// Waits until every entry the preferences wrote is in the keychain (or the file): writes go
// there in the background.
bool settled(PreferClass& prefs) {
  auto* system = dynamic_cast<kw::SystemSecretStore*>(&prefs.secrets());
  return system && system->settle(10000);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Keychain, SecretsLiveInTheKeychainOnly) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run through run-with-keychain.sh";
  kwtest::TempHome home;
  PreferClass::gInstalledFamilies = [] { return QStringList(); };
  const QString folder = home.configHome() + QStringLiteral("/Pellion Utilities/Kiltwick");
  const QString fallback = folder + QStringLiteral("/kwksecrets.json");

  // An entry kept in the private file by an earlier run without a keychain moves over.
  QDir().mkpath(folder);
  {
    QFile f(fallback);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("AIApiKey2"), QStringLiteral("moved-key")}}).toJson());
  }

  PreferClass prefs;
  prefs.ReadData();
  EXPECT_EQ(prefs.mAIApiKey[2], QStringLiteral("moved-key"));
  ASSERT_TRUE(settled(prefs));
  EXPECT_FALSE(QFileInfo::exists(fallback));

  prefs.mFtpPwd[0] = QStringLiteral("ftp-0");
  prefs.mFtpPwd[19] = QStringLiteral("ftp-19");
  prefs.mLastFtpPwd = QStringLiteral("last-ftp");
  prefs.mRootPwd = QStringLiteral("root pass");
  prefs.mAICount = 10;
  for (int i = 0; i < 10; ++i) prefs.mAIApiKey[std::size_t(i)] = QStringLiteral("key-%1").arg(i);
  ASSERT_TRUE(prefs.WriteData());
  ASSERT_TRUE(settled(prefs));

  kw::SystemSecretStore fresh(QStringLiteral("Kiltwick"), [&] { return fallback; });
  EXPECT_EQ(fresh.backend(), kw::SystemSecretStore::Backend::Keychain);
  QString ftpList;
  for (int i = 0; i < 20; ++i) ftpList += (i == 0 ? QStringLiteral("ftp-0") : i == 19 ? QStringLiteral("ftp-19") : QString()) + QStringLiteral("<--SEPA-->");
  EXPECT_EQ(fresh.read(QStringLiteral("FtpPwd")), ftpList);
  EXPECT_EQ(fresh.read(QStringLiteral("LastFtpPwd")), QStringLiteral("last-ftp"));
  EXPECT_EQ(fresh.read(QStringLiteral("sudopwd")), QStringLiteral("root pass"));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(fresh.read(QStringLiteral("AIApiKey%1").arg(i)), QStringLiteral("key-%1").arg(i));
  EXPECT_EQ(secretToolLookup(QStringLiteral("sudopwd")), QStringLiteral("root pass"));

  const QByteArray kwk = readAll(folder + QStringLiteral("/kwk.txt"));
  ASSERT_FALSE(kwk.isEmpty());
  for (const char* secret : {"ftp-0", "ftp-19", "last-ftp", "root pass", "key-", "moved-key"}) {
    SCOPED_TRACE(secret);
    EXPECT_FALSE(kwk.contains(secret));
  }
  EXPECT_FALSE(QFileInfo::exists(fallback));

  // Another start finds them all again.
  PreferClass again;
  again.ReadData();
  EXPECT_EQ(again.mRootPwd, QStringLiteral("root pass"));
  EXPECT_EQ(again.mFtpPwd[19], QStringLiteral("ftp-19"));
  EXPECT_EQ(again.mAIApiKey[7], QStringLiteral("key-7"));
}

TEST(Keychain, NoTimerFiresInsideReadDataOrWriteData) {
  // Each keychain job takes a round trip to the keychain daemon; the caller waits for it without
  // running its own event loop, so nothing else happens half-way through a load or a save.
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run through run-with-keychain.sh";
  PreferClass::gInstalledFamilies = [] { return QStringList(); };
  bool inside = false;
  int firedInside = 0;
  int fired = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++fired;
    if (inside) ++firedInside;
  });
  timer.start(0);

  inside = true;
  PreferClass prefs;
  ASSERT_TRUE(prefs.ReadData());
  prefs.mRootPwd = QStringLiteral("timer test");
  prefs.mAICount = 3;
  for (int i = 0; i < 3; ++i) prefs.mAIApiKey[std::size_t(i)] = QStringLiteral("tk-%1").arg(i);
  ASSERT_TRUE(prefs.WriteData());
  PreferClass again;
  ASSERT_TRUE(again.ReadData());
  inside = false;

  EXPECT_EQ(again.mRootPwd, QStringLiteral("timer test"));
  EXPECT_EQ(again.mAIApiKey[2], QStringLiteral("tk-2"));
  EXPECT_EQ(firedInside, 0);
  kwtest::waitUntil([&] { return fired > 0; }, 2000);
  EXPECT_GT(fired, 0);
}

}  // namespace
