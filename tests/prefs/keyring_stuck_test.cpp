// The credential store with a keyring daemon that has no keyring (see run-with-keychain.sh
// --no-default-keyring): lookups answer, but a write waits for a prompt that never answers. Such a
// keyring costs one wait, on the keychain's thread, and the entries go to the private file.
#include "platform/SecretStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QJsonObject fileEntries(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

TEST(StuckKeyring, TwoWritesCostOneTimeOutAndNoneWaitsOnTheCaller) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      << "run through run-with-keychain.sh --no-default-keyring";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kwksecrets.json"));
  const int timeoutMs = 2000;
  kw::SystemSecretStore store(QStringLiteral("KiltwickStuck"), [&] { return file; }, timeoutMs);
  ASSERT_EQ(store.backend(), kw::SystemSecretStore::Backend::Keychain) << "lookups answer";

  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(store.write(QStringLiteral("FtpPwd"), QStringLiteral("p1<--SEPA-->")));
  EXPECT_TRUE(store.write(QStringLiteral("sudopwd"), QStringLiteral("root secret")));
  EXPECT_EQ(store.read(QStringLiteral("sudopwd")), QStringLiteral("root secret")) << "taken at once";
  EXPECT_LT(clock.elapsed(), 500) << "the caller never waits for the keychain";

  ASSERT_TRUE(store.settle(4 * timeoutMs));
  EXPECT_EQ(store.timeoutCount(), 1);
  EXPECT_LT(clock.elapsed(), 2 * timeoutMs) << "the second write does not wait again";
  const QJsonObject kept = fileEntries(file);
  EXPECT_EQ(kept.value(QStringLiteral("FtpPwd")).toString(), QStringLiteral("p1<--SEPA-->"));
  EXPECT_EQ(kept.value(QStringLiteral("sudopwd")).toString(), QStringLiteral("root secret"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Later writes and reads go to the file without a wait.
  clock.restart();
  EXPECT_TRUE(store.write(QStringLiteral("LastFtpPwd"), QStringLiteral("last")));
  EXPECT_EQ(fileEntries(file).value(QStringLiteral("LastFtpPwd")).toString(), QStringLiteral("last"));
  EXPECT_EQ(store.read(QStringLiteral("FtpPwd")), QStringLiteral("p1<--SEPA-->"));
  EXPECT_EQ(store.read(QStringLiteral("AIApiKey0")), std::nullopt);
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_EQ(store.timeoutCount(), 1);
}

}  // namespace
