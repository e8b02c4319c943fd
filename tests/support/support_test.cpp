// Self-tests of the shared fixtures: the fake board carries bytes both ways through a real
// QSerialPort, the loopback server answers Qt's own client, the fake platform records calls.
#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"
#include "support/UdpGuard.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLibrary>
#include <QPrinter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

using namespace kwtest;

// Tries each shared fixture against a real counterpart, so that a failure in another test can be
// put down to the code under test and not to its fixture. FakeBoard talks to a QSerialPort,
// LoopbackHttpServer to Qt's network client and a raw socket, and the fake platform services are
// called through kw::platform() as the program calls them. Client and fixture share this thread,
// which is why the tests wait with waitUntil(): it runs the event loop both sides need. The later
// tests cover window placement, the private home, the datagram guard and library unloading.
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
  // QSerialPort buffers what is written and sends it later, so the test has to wait for the count
  // before it takes the bytes.
  ASSERT_TRUE(board.waitForCount(256));
  EXPECT_EQ(board.takeReceived(), all);

  board.send(all);
  QByteArray got;
  ASSERT_TRUE(waitUntil([&] {
    got += port.readAll();
    // Bytes may come in several pieces, so they are added up. With >= a surplus byte ends the wait
    // and then fails the comparison, where == could run into the time limit.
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
    // "OK" ends the scripted answer, so the whole of it is in by then. The comparison below also
    // shows that the request itself was not echoed, echo being off so far.
    return got.contains("OK\n");
  }));
  EXPECT_EQ(got, QByteArray("10 PRINT 1\nOK\n"));

  // "AB" matches no scripted request, so what comes back can only be the echo.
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
    // The count runs on over both rounds because nothing takes the received bytes: 1 after the
    // first "x", 2 after the second.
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
  // The route is set for the bare path while the request below adds "?x=1"; the query must not
  // keep the route from matching.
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

  // ASSERT, since first() on an empty list is not allowed.
  ASSERT_EQ(server.requests.size(), 1);
  const HttpRequest& got = server.requests.first();
  EXPECT_EQ(got.method, QByteArray("POST"));
  // The target keeps the query as sent, while path() below gives it without.
  EXPECT_EQ(got.target, QByteArray("/api?x=1"));
  EXPECT_EQ(got.path(), QStringLiteral("/api"));
  // Sent as "X-Test" and looked up in lower case: header names are stored that way, so tests must
  // ask for them in lower case.
  EXPECT_EQ(got.headers.value("x-test"), QByteArray("yes"));
  EXPECT_EQ(got.body, QByteArray("body bytes"));
}

TEST(LoopbackHttpServer, UnknownPathIs404AndHandlerComesFirst) {
  LoopbackHttpServer server;
  server.handler = [](const HttpRequest& r, HttpResponse& out) {
    // Returning false hands the request on; as no route is set here, "/nothing" then gets the 404.
    if (r.path() != QStringLiteral("/dyn")) return false;
    out.body = "method " + r.method;
    return true;
  };
  QNetworkAccessManager nam;
  QNetworkReply* missing = nam.get(QNetworkRequest(server.url(QStringLiteral("/nothing"))));
  QNetworkReply* dyn = nam.get(QNetworkRequest(server.url(QStringLiteral("/dyn"))));
  // Both requests are under way at once and may finish in either order, so the wait is for the two
  // together.
  ASSERT_TRUE(waitUntil([&] { return missing->isFinished() && dyn->isFinished(); }));
  EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
  EXPECT_EQ(dyn->readAll(), QByteArray("method GET"));
  missing->deleteLater();
  dyn->deleteLater();
}

// A dropped answer ends its connection there: requests that came behind it on the same
// connection are not read, and the server goes on serving new connections.
TEST(LoopbackHttpServer, ADroppedAnswerEndsItsConnection) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  HttpResponse drop;
  drop.drop = true;
  server.route(QStringLiteral("/drop"), drop);
  // With a route for "/ok" the second request would be answered if it were read, so silence really
  // shows that it was not.
  server.route(QStringLiteral("/ok"), HttpResponse{});
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(client.waitForConnected(5000));
  // Two requests in one write: the server reads both from one buffer.
  client.write("GET /drop HTTP/1.1\r\nHost: x\r\n\r\nGET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(client.waitForBytesWritten(5000));
  // The client never closes its side, so the unconnected state can only come from the server
  // ending the connection.
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(client.readAll().isEmpty());
  // Both requests had been sent in full, yet just the first may be recorded.
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests.first().target, QByteArray("/drop"));

  // A new client means a new connection, which shows that the drop ended the old one alone.
  QNetworkAccessManager nam;
  QNetworkReply* ok = nam.get(QNetworkRequest(server.url(QStringLiteral("/ok"))));
  ASSERT_TRUE(waitUntil([&] { return ok->isFinished(); }));
  EXPECT_EQ(ok->error(), QNetworkReply::NoError);
  ok->deleteLater();
  // One request from the dropped connection and one from the new one.
  EXPECT_EQ(server.requests.size(), 2);
}

TEST(FakePlatformServices, RecordsCallsAndAnswersDialogs) {
  FakePlatformServices fake;
  // Constructing the fake is enough to put it behind kw::platform(); the tests need no further
  // call.
  EXPECT_EQ(&kw::platform(), &fake);
  fake.saveAnswers.push_back(QStringLiteral("/tmp/a.txt"));
  // Alternate is not a yes, so askYesNo() below gives false.
  fake.askAnswers.push_back(kw::MsgResult::Alternate);

  kw::SaveDialogSpec spec;
  spec.suggestedName = QStringLiteral("Sample.TXT");
  EXPECT_EQ(kw::platform().saveFile(spec), std::optional<QString>(QStringLiteral("/tmp/a.txt")));
  EXPECT_EQ(kw::platform().saveFile(spec), std::nullopt);  // nothing queued: cancel
  EXPECT_FALSE(kw::platform().askYesNo(QStringLiteral("Sure?")));
  kw::platform().message(QStringLiteral("Not connected..."));
  kw::platform().beep();
  // The text of a question and that of a plain message go into one list, in the order they were
  // shown.
  EXPECT_EQ(fake.messages(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Not connected...")}));
  EXPECT_EQ(fake.beeps(), 1);
  // The first recorded call is the first saveFile(), kept with the spec it was given.
  EXPECT_EQ(fake.calls.first().saveSpec.suggestedName, QStringLiteral("Sample.TXT"));
  // A point that lies on no screen still gets one: the fake's default of 1920 x 1080.
  EXPECT_EQ(kw::platform().screenAt(QPoint(5000, 5000)), QRect(0, 0, 1920, 1080));
}

TEST(FakePlatformServices, AnswersFolderSaveColourAndPrintDialogsAndRecordsTheirSpecs) {
  FakePlatformServices fake;
  kw::FolderDialogSpec folder;
  folder.startFolder = QStringLiteral("/data");
  folder.prompt = QStringLiteral("Choose the folder of the programs");
  folder.buttonCaption = QStringLiteral("Choose");
  fake.folderAnswers = {QStringLiteral("/data/progs")};
  EXPECT_EQ(kw::platform().chooseFolder(folder), QStringLiteral("/data/progs"));
  // The fake keeps the spec with the call, so a test can check what the user would have read in
  // the dialog.
  EXPECT_EQ(fake.calls.last().folderSpec.prompt, folder.prompt);
  EXPECT_EQ(fake.calls.last().folderSpec.buttonCaption, folder.buttonCaption);

  kw::SaveDialogSpec save;
  save.filter = QStringLiteral("JPEG (*.jpg);;PNG (*.png)");
  // Three answers but a single filter: the first call takes both, the second finds no filter
  // queued, and the third is a cancel.
  fake.saveAnswers = {QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.jpg"), std::nullopt};
  fake.saveFilterAnswers = {QStringLiteral("PNG (*.png)")};
  const auto chosen = kw::platform().saveFileChoice(save);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, QStringLiteral("/tmp/a.png"));
  EXPECT_EQ(chosen->filter, QStringLiteral("PNG (*.png)"));
  // The first filter is the first part of the list, up to ";;".
  EXPECT_EQ(kw::platform().saveFileChoice(save)->filter, QStringLiteral("JPEG (*.jpg)")) << "none queued: the first";
  EXPECT_FALSE(kw::platform().saveFileChoice(save).has_value());
  // A name typed without an extension gets the chosen filter's, as in the real dialog.
  fake.saveAnswers = {QStringLiteral("/tmp/shot"), QStringLiteral("/tmp/shot")};
  fake.saveFilterAnswers = {QStringLiteral("PNG (*.png)")};
  EXPECT_EQ(kw::platform().saveFileChoice(save)->path, QStringLiteral("/tmp/shot.png"));
  // The one queued filter went with the call before, so here the first filter counts and the name
  // gets .jpg.
  EXPECT_EQ(kw::platform().saveFile(save), QStringLiteral("/tmp/shot.jpg"));

  // An empty optional in the queue stands for a cancelled dialog, as with the save answers.
  fake.colorAnswers = {QColor(255, 0, 0), std::nullopt};
  EXPECT_EQ(kw::platform().pickColor(Qt::blue, QStringLiteral("Colour")), QColor(255, 0, 0));
  EXPECT_EQ(fake.calls.last().initialColor, QColor(Qt::blue));
  EXPECT_FALSE(kw::platform().pickColor(Qt::blue).has_value());

  QPrinter printer;
  int setUp = 0;
  // Stands for what a user sets in the dialog. It must run for an accepted dialog and not for a
  // cancelled one, hence one run for two calls.
  fake.printSetup = [&setUp](QPrinter&) { ++setUp; };
  fake.printAnswers = {true};
  EXPECT_TRUE(kw::platform().printDialog(printer, QStringLiteral("Print")));
  EXPECT_FALSE(kw::platform().printDialog(printer)) << "none queued: cancelled";
  EXPECT_EQ(setUp, 1);
  // A cancelled dialog is recorded too: one accepted and one cancelled make 2.
  EXPECT_EQ(fake.count(FakePlatformServices::Call::Print), 2);
  EXPECT_EQ(fake.count(FakePlatformServices::Call::PickColor), 2);
}

// Services that implement only the required calls still answer the newer dialogs sensibly:
// the plain folder dialog, the save dialog with its first filter, and cancel for the rest.
TEST(PlatformServices, ServicesWithoutTheNewerDialogsFallBack) {
  // The calls below go to this object directly and not through kw::platform(). What it does not
  // override runs the base class's own version, and that is what is tested.
  struct Minimal final : kw::PlatformServices {
    QStringList asked;
    bool openUrl(const QUrl&) override { return true; }
    std::optional<QString> saveFile(const kw::SaveDialogSpec& spec) override {
      // The path given when no name is suggested already ends in .jpg, so the first calls cannot
      // be changed by an added extension.
      return spec.suggestedName.isEmpty() ? QStringLiteral("/tmp/x.jpg") : spec.suggestedName;
    }
    QStringList openFiles(const kw::OpenDialogSpec&) override { return {}; }
    std::optional<QString> selectFolder(const QString& start, const QString&) override {
      asked << start;
      return start;
    }
    void message(const QString&, kw::MsgIcon) override {}
    kw::MsgResult ask(const kw::MessageSpec&) override { return kw::MsgResult::Cancel; }
    void beep() override {}
    QList<QRect> screens() override { return {}; }
  } minimal;
  kw::FolderDialogSpec folder;
  folder.startFolder = QStringLiteral("/data");
  folder.prompt = QStringLiteral("Pick");
  EXPECT_EQ(minimal.chooseFolder(folder), QStringLiteral("/data"));
  kw::SaveDialogSpec save;
  save.filter = QStringLiteral("JPEG (*.jpg);;PNG (*.png)");
  EXPECT_EQ(minimal.saveFileChoice(save)->filter, QStringLiteral("JPEG (*.jpg)"));
  // A filter chosen beforehand in the spec goes before the first of the list.
  save.selectedFilter = QStringLiteral("PNG (*.png)");
  EXPECT_EQ(minimal.saveFileChoice(save)->filter, QStringLiteral("PNG (*.png)"));
  // saveFile() above returns this name as it is, without an extension; the base class then adds
  // .png from the selected filter.
  save.suggestedName = QStringLiteral("/tmp/typed");
  EXPECT_EQ(minimal.saveFileChoice(save)->path, QStringLiteral("/tmp/typed.png"));
  EXPECT_FALSE(minimal.pickColor(Qt::red).has_value());
  QPrinter printer;
  EXPECT_FALSE(minimal.printDialog(printer));
}

TEST(VirtualDisplay, TwoDisplaysAtOnceEachWithItsOwnScreen) {
  if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  // Both servers run at the same time, so equal display numbers or a shared frame-buffer file
  // would show up below.
  VirtualDisplay one, two;
  ASSERT_TRUE(one.start(QSize(640, 480)));
  ASSERT_TRUE(two.start(QSize(800, 600)));
  EXPECT_TRUE(one.name().startsWith(QLatin1Char(':')));
  EXPECT_NE(one.name(), two.name());
  // The size comes from the dump each server keeps in its own folder, so this also tries readXwd()
  // on a real file.
  EXPECT_EQ(one.screen().size(), QSize(640, 480));
  EXPECT_EQ(two.screen().size(), QSize(800, 600));
  EXPECT_EQ(one.environment().value(QStringLiteral("DISPLAY")), one.name());
  EXPECT_TRUE(readXwd(QStringLiteral("/nonexistent")).isNull());
}

TEST(TempHome, EachTestHasAPrivateHome) {
  const QString home = qEnvironmentVariable("HOME");
  EXPECT_TRUE(home.contains(QStringLiteral("kwtest-home-")));
  // Qt has to follow the changed environment, or the program's settings would be written to the
  // user's real home.
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
  {
    // The inner home lives for this block alone; its destructor must bring back the outer one, as
    // checked after it.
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
  // Static, so that the list outlives the first run and the second can compare its own home with
  // it.
  static QStringList homesSeen;
  const QString home = qEnvironmentVariable("HOME");
  EXPECT_FALSE(homesSeen.contains(home));
  EXPECT_FALSE(QFile::exists(home + QStringLiteral("/left-behind")));
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
  homesSeen << home;
  // Left there on purpose: the next run looks for this file and must not find it.
  QFile left(home + QStringLiteral("/left-behind"));
  EXPECT_TRUE(left.open(QIODevice::WriteOnly));
}

// The values are not used; two of them make the test run twice in a row, and only the second run
// has a predecessor to compare with.
INSTANTIATE_TEST_SUITE_P(TwoInARow, HomeOfItsOwn, ::testing::Values(1, 2));

TEST(PlatformServices, ClampOntoKeepsWindowsOnTheScreen) {
  struct Case {
    const char* name;
    QPoint p;
    QSize size;
    QPoint expected;
  };
  const QRect screen(0, 0, 1920, 1080);
  // A window keeps its place or is pushed back just far enough: 5000 becomes 1920 - 140 = 1780
  // across and 1080 - 654 = 426 down. One larger than the screen goes to the corner, so that its
  // title bar can be reached.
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

// A window placed at a point lies within a screen: where it is wanted when it fits there, else as
// near as fits, on the screen holding its wanted place or, when that lies on none, the first.
TEST(PlatformServices, WindowsPlacedAtAPointLieWithinAScreen) {
  struct Case {
    const char* name;
    QList<QRect> screens;
    QRect wanted;
    QPoint expected;
  };
  const QRect wide(0, 0, 1600, 1000), small(0, 0, 800, 560);
  const QRect right(1600, 0, 1280, 1024);  // a second screen to the right of the first
  // Worked through: below the bottom, 1000 - 500 = 500; past the right edge, 1600 - 150 = 1450.
  // The window across both screens covers x 1300 to 2000, 300 px on the first and 400 on the
  // second, so it goes to the second, at its left edge 1600. Off every screen, it ends at 1600 -
  // 700 = 900 and 1000 - 500 = 500 on the first.
  const Case cases[] = {
      {"where it fits", {wide}, QRect(158, 20, 700, 500), QPoint(158, 20)},
      {"below the bottom", {wide}, QRect(158, 900, 700, 500), QPoint(158, 500)},
      {"above the top: the title bar comes down", {wide}, QRect(400, -20, 150, 700), QPoint(400, 0)},
      {"past the right edge", {wide}, QRect(1500, 100, 150, 700), QPoint(1450, 100)},
      {"left of the screen", {wide}, QRect(-300, 50, 400, 300), QPoint(0, 50)},
      {"larger than the screen shows its top-left", {small}, QRect(100, 100, 900, 700), QPoint(0, 0)},
      {"on the second screen", {wide, right}, QRect(1700, 100, 700, 500), QPoint(1700, 100)},
      {"across both: on the one holding most of it", {wide, right}, QRect(1300, 100, 700, 500), QPoint(1600, 100)},
      {"off every screen goes to the first", {wide, right}, QRect(9000, 9000, 700, 500), QPoint(900, 500)},
      {"no screens known", {}, QRect(5, 6, 7, 8), QPoint(5, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kw::placeOnScreens(c.screens, c.wanted), c.expected);
  }
}

// A window placed beside another stands whole beside it where a screen has room on either side
// (right first, or left first where its opener went left); where only the screen holds both side
// by side, the other one moves as little as it takes; else the window goes as near beside as
// fits, over it.
TEST(PlatformServices, WindowsPlacedBesideAnotherBothShowWholeWhereTheScreenHoldsBoth) {
  struct Case {
    const char* name;
    QList<QRect> screens;
    QSize size;
    int top;
    QRect other;
    int gap;
    QPoint window;
    QPoint other_;  // where the other one stands then
    // Last and with a default, so that just the rows about going left need to give it.
    bool leftFirst = false;
  };
  const QRect wide(0, 0, 1600, 1000), small(0, 0, 800, 560), low(0, 0, 1000, 700);
  const QRect right(1600, 0, 1280, 1024);
  // The first ends at x 150, so with a gap of 8 a window stands at 158. The second ends at 1592
  // with no room on its right; on its left the window stands at 1450 - 8 - 700 = 742.
  const QRect tool(10, 20, 140, 700), toolAtTheEdge(1450, 100, 142, 685);
  // On the 1000 px screen, 472 + 6 + 156 = 634 px hold both. With the other at 400, the window
  // goes to 1000 - 472 = 528 and the other to 528 - 6 - 156 = 366, a move of 34 px; going right to
  // 478 would take 78. With the other at 460, right is nearer: 18 px against 94. On the 800 px
  // screen 660 + 8 + 140 = 808 is too much, so the window goes to 800 - 660 = 140, over the other.
  const Case cases[] = {
      {"right of it where it fits", {wide}, {700, 500}, 20, tool, 8, {158, 20}, tool.topLeft()},
      {"no room on the right: on the left", {wide}, {700, 500}, 100, toolAtTheEdge, 8, {742, 100},
       toolAtTheEdge.topLeft()},
      {"on the left, kept on the screen down", {wide}, {700, 500}, 700, toolAtTheEdge, 8, {742, 500},
       toolAtTheEdge.topLeft()},
      {"wanted below the screen: comes up beside it", {wide}, {700, 500}, 1200, tool, 8, {158, 500}, tool.topLeft()},
      {"frames touching", {wide}, {300, 200}, 50, QRect(100, 50, 200, 300), 0, {300, 50}, {100, 50}},
      // The tool window where the window manager put it, in the middle of a 1000 x 700 screen.
      {"room for both only with the other moved left", {low}, {472, 544}, 3, QRect(400, 3, 156, 693), 6,
       {528, 3}, {366, 3}},
      {"room for both only with the other moved right", {low}, {472, 544}, 3, QRect(460, 3, 156, 693), 6,
       {0, 3}, {478, 3}},
      {"the other moved stays on the screen down", {low}, {472, 544}, 3, QRect(400, 100, 156, 693), 6, {528, 3},
       {366, 7}},
      {"room on neither side nor for both: as near as fits", {small}, {660, 520}, 0, QRect(10, 20, 140, 540), 8,
       {140, 0}, {10, 20}},
      {"larger than the screen shows its top-left", {small}, {900, 700}, 0, tool, 8, {0, 0}, tool.topLeft()},
      {"beside on the next screen", {wide, right}, {700, 500}, 100, toolAtTheEdge, 8, {1600, 100},
       toolAtTheEdge.topLeft()},
      {"both on the second screen, the other moved there", {wide, right}, {700, 500}, 100,
       QRect(2000, 100, 300, 600), 8, {2180, 100}, {1872, 100}},
      {"opened from one standing left of its opener: left first", {wide}, {300, 200}, 50, QRect(700, 50, 200, 300), 0,
       {400, 50}, {700, 50}, true},
      {"left first with no room there: on the right", {wide}, {300, 200}, 50, QRect(100, 50, 200, 300), 0, {300, 50},
       {100, 50}, true},
      {"no screens known", {}, {7, 8}, 6, QRect(1, 2, 3, 4), 5, {9, 6}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kw::BesidePlaces placed = kw::placeBeside(c.screens, c.size, c.top, c.other, c.gap, c.leftFirst);
    EXPECT_EQ(placed.window, c.window);
    EXPECT_EQ(placed.other, c.other_);
    // Where the two overlap neither side is right, so the reported side is checked only for
    // windows that stand apart.
    if (!QRect(placed.window, c.size).intersects(QRect(placed.other, c.other.size())))
      EXPECT_EQ(placed.left, placed.window.x() < placed.other.x()) << "which side it tells";
  }
}

namespace {
// Returns the bytes sent, 1 for this text, or -1 when the send is refused. A fresh socket each
// time lets IPv4 and IPv6 addresses follow one another.
qint64 sendTo(const char* address) {
  QUdpSocket socket;
  return socket.writeDatagram("x", QHostAddress(QString::fromLatin1(address)), 9);
}
}  // namespace

TEST(UdpGuard, StopsDatagramsThatWouldLeaveTheMachine) {
  kwtest::UdpGuard guard;
  EXPECT_EQ(sendTo("127.0.0.1"), 1);
  // The guard's own failure would fail this test, so the macro catches it and checks its text. It
  // accepts exactly one failure, so the inner EXPECT_LT has to hold: the send must also report an
  // error.
  EXPECT_NONFATAL_FAILURE(EXPECT_LT(sendTo("192.0.2.1"), 0), "non-loopback");
  EXPECT_NONFATAL_FAILURE(EXPECT_LT(sendTo("2001:db8::1"), 0), "non-loopback");
  // The count belongs to the process and not to this guard; the loopback datagram is not in it.
  EXPECT_EQ(kwtest::UdpGuard::stopped(), 2);
}

// Under the sanitizers a library loaded at run time stays mapped when the code that loaded it
// unloads it, so that the leak check at exit reads what its globals hold. Qt's own unload is
// such a call from another library; the C library's locale shim is a library nothing else loads.
TEST(SanitizerDefaults, ALibraryUnloadedAtRunTimeStaysMapped) {
#if defined(__SANITIZE_ADDRESS__)
  const char* const name = "libBrokenLocale.so.1";
  // RTLD_NOLOAD loads nothing and just asks whether the library is there. Were it already loaded,
  // the last check would prove nothing.
  ASSERT_EQ(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";
  QLibrary library(QString::fromLatin1(name));
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  // Qt reports the unload as done, although the library is to stay mapped.
  EXPECT_TRUE(library.unload());
  // The same question as at the start, now with the opposite answer.
  EXPECT_NE(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr);
#else
  GTEST_SKIP() << "only a sanitizer build keeps libraries mapped";
#endif
}
