// The credential store without a keychain: one probe, then a private file beside kwk.txt.
#include "platform/SecretStore.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class NoKeychain : public ::testing::Test {
protected:
  NoKeychain() {
    // A session bus that is not there: every keychain call fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kiltwick-test-bus");
    qunsetenv("DISPLAY");
  }
  kwtest::TempHome home;
  QString file = home.path() + QStringLiteral("/kwksecrets.json");
  kw::SystemSecretStore makeStore() {
    return kw::SystemSecretStore(QStringLiteral("KiltwickTest"), [this] { return file; }, 2000);
  }
};

TEST_F(NoKeychain, EntriesGoToAnOwnerOnlyFileAfterOneProbe) {
  kw::SystemSecretStore store = makeStore();
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(store.read(QStringLiteral("FtpPwd")), std::nullopt);
  EXPECT_EQ(store.backend(), kw::SystemSecretStore::Backend::File);
  ASSERT_TRUE(store.write(QStringLiteral("FtpPwd"), QStringLiteral("p1<--SEPA-->")));
  ASSERT_TRUE(store.write(QStringLiteral("sudopwd"), QStringLiteral("root secret")));
  EXPECT_EQ(store.probeCount(), 1);
  EXPECT_LT(clock.elapsed(), 3000);

  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  kw::SystemSecretStore fresh = makeStore();
  EXPECT_EQ(fresh.read(QStringLiteral("FtpPwd")), QStringLiteral("p1<--SEPA-->"));
  EXPECT_EQ(fresh.read(QStringLiteral("sudopwd")), QStringLiteral("root secret"));

  // Empty values remove entries; the last one removes the file.
  ASSERT_TRUE(fresh.write(QStringLiteral("FtpPwd"), QString()));
  EXPECT_EQ(fresh.read(QStringLiteral("FtpPwd")), std::nullopt);
  EXPECT_TRUE(QFileInfo::exists(file));
  ASSERT_TRUE(fresh.write(QStringLiteral("sudopwd"), QString()));
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(NoKeychain, WithoutAPlaceForTheFileNothingIsKept) {
  kw::SystemSecretStore store(QStringLiteral("KiltwickTest"), [] { return QString(); }, 2000);
  EXPECT_FALSE(store.write(QStringLiteral("sudopwd"), QStringLiteral("x")));
  EXPECT_EQ(store.read(QStringLiteral("sudopwd")), std::nullopt);
}

// Counts the shots of a zero-interval timer that come while `inside` is set: a store that
// re-entered the event loop would let them through.
class TimerWatch {
public:
  TimerWatch() {
    QObject::connect(&mTimer, &QTimer::timeout, [this] { ++(inside ? firedInside : firedOutside); });
    mTimer.start(0);
  }
  bool inside = false;
  int firedInside = 0;
  int firedOutside = 0;

private:
  QTimer mTimer;
};

TEST_F(NoKeychain, NoTimerFiresWhileTheStoreAsksTheKeychain) {
  kw::SystemSecretStore store = makeStore();
  TimerWatch watch;
  watch.inside = true;
  EXPECT_EQ(store.backend(), kw::SystemSecretStore::Backend::File);  // the probe asks the keychain
  EXPECT_TRUE(store.write(QStringLiteral("FtpPwd"), QStringLiteral("p")));
  EXPECT_EQ(store.read(QStringLiteral("FtpPwd")), QStringLiteral("p"));
  watch.inside = false;
  EXPECT_EQ(watch.firedInside, 0);
  kwtest::waitUntil([&] { return watch.firedOutside > 0; }, 2000);
  EXPECT_GT(watch.firedOutside, 0) << "the timer runs once the event loop does";
}

}  // namespace
