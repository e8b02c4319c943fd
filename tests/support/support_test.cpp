// Self-tests of the shared fixtures: the fake board carries bytes both ways through a real
// QSerialPort, the loopback server answers Qt's own client, the fake platform records calls.
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSerialPort>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kwtest;

TEST(FakeBoard, BytesCrossBothWaysAt115200) {
  FakeBoard board;
  ASSERT_TRUE(board.isOpen());
  QSerialPort port;
  port.setPortName(board.portName());
  ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
  ASSERT_TRUE(port.setBaudRate(115200));
  ASSERT_TRUE(port.setDataBits(QSerialPort::Data8));
  ASSERT_TRUE(port.setParity(QSerialPort::NoParity));
  ASSERT_TRUE(port.setStopBits(QSerialPort::OneStop));

  // Every byte value, including CR, LF, ESC and DC4, arrives unchanged in both directions.
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(char(i));
  port.write(all);
  ASSERT_TRUE(board.waitForCount(256));
  EXPECT_EQ(board.takeReceived(), all);

  board.send(all);
  QByteArray got;
  ASSERT_TRUE(waitUntil([&] {
    got += port.readAll();
    return got.size() >= 256;
  }));
  EXPECT_EQ(got, all);
}

TEST(FakeBoard, ScriptedAnswerAndEcho) {
  FakeBoard board;
  board.answer("LIST\n", "10 PRINT 1\nOK\n");
  QSerialPort port;
  port.setPortName(board.portName());
  ASSERT_TRUE(port.open(QIODevice::ReadWrite));
  port.write("LIST\n");
  QByteArray got;
  ASSERT_TRUE(waitUntil([&] {
    got += port.readAll();
    return got.contains("OK\n");
  }));
  EXPECT_EQ(got, QByteArray("10 PRINT 1\nOK\n"));

  board.setEcho(true);
  port.write("AB");
  got.clear();
  ASSERT_TRUE(waitUntil([&] {
    got += port.readAll();
    return got.size() >= 2;
  }));
  EXPECT_EQ(got, QByteArray("AB"));
}

TEST(FakeBoard, PortCanBeReopened) {
  FakeBoard board;
  for (int i = 0; i < 2; ++i) {
    QSerialPort port;
    port.setPortName(board.portName());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    port.write("x");
    ASSERT_TRUE(board.waitForCount(i + 1));
    port.close();
  }
}

TEST(LoopbackHttpServer, AnswersQtClientAndRecordsRequests) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  HttpResponse hello;
  hello.body = "hello";
  hello.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  server.route(QStringLiteral("/api"), hello);

  QNetworkAccessManager nam;
  QNetworkRequest request(server.url(QStringLiteral("/api?x=1")));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
  request.setRawHeader("X-Test", "yes");
  QNetworkReply* reply = nam.post(request, QByteArray("body bytes"));
  ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
  EXPECT_EQ(reply->error(), QNetworkReply::NoError);
  EXPECT_EQ(reply->readAll(), QByteArray("hello"));
  EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
  reply->deleteLater();

  ASSERT_EQ(server.requests.size(), 1);
  const HttpRequest& got = server.requests.first();
  EXPECT_EQ(got.method, QByteArray("POST"));
  EXPECT_EQ(got.target, QByteArray("/api?x=1"));
  EXPECT_EQ(got.path(), QStringLiteral("/api"));
  EXPECT_EQ(got.headers.value("x-test"), QByteArray("yes"));
  EXPECT_EQ(got.body, QByteArray("body bytes"));
}

TEST(LoopbackHttpServer, UnknownPathIs404AndHandlerComesFirst) {
  LoopbackHttpServer server;
  server.handler = [](const HttpRequest& r, HttpResponse& out) {
    if (r.path() != QStringLiteral("/dyn")) return false;
    out.body = "method " + r.method;
    return true;
  };
  QNetworkAccessManager nam;
  QNetworkReply* missing = nam.get(QNetworkRequest(server.url(QStringLiteral("/nothing"))));
  QNetworkReply* dyn = nam.get(QNetworkRequest(server.url(QStringLiteral("/dyn"))));
  ASSERT_TRUE(waitUntil([&] { return missing->isFinished() && dyn->isFinished(); }));
  EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
  EXPECT_EQ(dyn->readAll(), QByteArray("method GET"));
  missing->deleteLater();
  dyn->deleteLater();
}

TEST(FakePlatformServices, RecordsCallsAndAnswersDialogs) {
  FakePlatformServices fake;
  EXPECT_EQ(&kw::platform(), &fake);
  fake.saveAnswers.push_back(QStringLiteral("/tmp/a.txt"));
  fake.askAnswers.push_back(kw::MsgResult::Alternate);

  kw::SaveDialogSpec spec;
  spec.suggestedName = QStringLiteral("Sample.TXT");
  EXPECT_EQ(kw::platform().saveFile(spec), std::optional<QString>(QStringLiteral("/tmp/a.txt")));
  EXPECT_EQ(kw::platform().saveFile(spec), std::nullopt);  // nothing queued: cancel
  EXPECT_FALSE(kw::platform().askYesNo(QStringLiteral("Sure?")));
  kw::platform().message(QStringLiteral("Not connected..."));
  kw::platform().beep();
  EXPECT_EQ(fake.messages(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Not connected...")}));
  EXPECT_EQ(fake.beeps(), 1);
  EXPECT_EQ(fake.calls.first().saveSpec.suggestedName, QStringLiteral("Sample.TXT"));
  EXPECT_EQ(kw::platform().screenAt(QPoint(5000, 5000)), QRect(0, 0, 1920, 1080));
}

TEST(TempHome, EachTestHasAPrivateHome) {
  const QString home = qEnvironmentVariable("HOME");
  EXPECT_TRUE(home.contains(QStringLiteral("kwtest-home-")));
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
  {
    TempHome inner;
    EXPECT_NE(qEnvironmentVariable("HOME"), home);
    EXPECT_TRUE(QDir(inner.dataHome()).exists());
  }
  EXPECT_EQ(qEnvironmentVariable("HOME"), home);
}

// Run whole, the program gives each test a HOME of its own: what one test leaves in its HOME is
// not there for the next, and the config folder moves with it.
class HomeOfItsOwn : public ::testing::TestWithParam<int> {};

TEST_P(HomeOfItsOwn, NothingTheTestBeforeLeftIsThere) {
  static QStringList homesSeen;
  const QString home = qEnvironmentVariable("HOME");
  EXPECT_FALSE(homesSeen.contains(home));
  EXPECT_FALSE(QFile::exists(home + QStringLiteral("/left-behind")));
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
  homesSeen << home;
  QFile left(home + QStringLiteral("/left-behind"));
  EXPECT_TRUE(left.open(QIODevice::WriteOnly));
}

INSTANTIATE_TEST_SUITE_P(TwoInARow, HomeOfItsOwn, ::testing::Values(1, 2));

TEST(PlatformServices, ClampOntoKeepsWindowsOnTheScreen) {
  struct Case {
    const char* name;
    QPoint p;
    QSize size;
    QPoint expected;
  };
  const QRect screen(0, 0, 1920, 1080);
  const Case cases[] = {
      {"inside stays", QPoint(100, 200), QSize(140, 654), QPoint(100, 200)},
      {"far off comes back whole", QPoint(5000, 5000), QSize(140, 654), QPoint(1780, 426)},
      {"negative to the corner", QPoint(-12, -40), QSize(140, 654), QPoint(0, 0)},
      {"larger than the screen shows its top-left", QPoint(300, 300), QSize(3000, 2000), QPoint(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kw::clampOnto(c.p, c.size, screen), c.expected);
  }
}
