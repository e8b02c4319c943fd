// What the transfer windows' tests share: the editor fixture (real editors, preferences read from
// kwk.txt in the test's own HOME, the fake platform services) with the transfer ports installed
// and the secrets kept in memory; a one-user FTP server on loopback.
#pragma once

#include "EditorFixture.h"
#include "platform/CaptureSinks.h"
#include "platform/OnlineUploadPort.h"
#include "platform/SecretStore.h"
#include "platform/WindowPorts.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "transfer/TransferInstall.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace transfertest {

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class TransferTest : public editortest::EditorTest {
protected:
  void SetUp() override {
    mPreviousStore = kw::setSecretStore(&store);
    EditorTest::SetUp();
    TransferInstall::install();
  }
  void TearDown() override {
    EditorTest::TearDown();
    kw::setOnlineUploadPort(nullptr);
    kw::setRomListSink(nullptr);
    kw::setSecretStore(mPreviousStore);
  }
  kwtest::FakePlatformServices& fake() { return services->fake; }
  PreferClass& pref() { return *AppModule::gPref; }

  kw::MemorySecretStore store;

private:
  kw::SecretStore* mPreviousStore = nullptr;
};

// pyftpdlib on 127.0.0.1 serving a folder of its own to one user.
class FtpServer {
public:
  FtpServer(const QString& user, const QString& password) {
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   {kwtest::sourceDir() + QStringLiteral("/tests/support/loopback_ftp.py"), mRoot.path()});
    mProcess.write((user + u'\n' + password + u'\n').toUtf8());
    mProcess.closeWriteChannel();
    kwtest::waitUntil([&] {
      mOutput += mProcess.readAllStandardOutput();
      return mOutput.contains('\n') || mProcess.state() == QProcess::NotRunning;
    }, 10000);
    const QByteArray first = mOutput.left(mOutput.indexOf('\n'));
    if (first.startsWith("PORT ")) mPort = first.mid(5).toUShort();
  }
  ~FtpServer() {
    mProcess.kill();
    mProcess.waitForFinished(3000);
  }
  quint16 port() const { return mPort; }
  QString root() const { return mRoot.path(); }
  // What the server printed so far ("LOGIN <user>" lines).
  QByteArray output() {
    mOutput += mProcess.readAllStandardOutput();
    return mOutput;
  }

private:
  QTemporaryDir mRoot;
  QProcess mProcess;
  QByteArray mOutput;
  quint16 mPort = 0;
};

// A port on loopback where nothing listens.
inline quint16 closedPort() {
  kwtest::LoopbackHttpServer gone;
  return gone.port();
}

}  // namespace transfertest
