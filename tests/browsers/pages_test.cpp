// The web views of the program list and the HTML reference on the real engine: no page runs a
// script, pages show their neighbours but read no other file, nothing reaches the network, only
// links the user clicks leave for the browser, and the Edit menu reaches the page.
#include "BrowserFixture.h"

#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/LocalPageView.h"
#include "browsers/PageAccess.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QDir>

#include <memory>

namespace {

// As the program does at its start, before any web view exists.
const bool kPeersOff = (browsers::keepPeerConnectionsOffTheNetwork(), true);

using browsertest::BrowserTest;

QVariant evalJs(QWebEngineView* view, const QString& script) {
  auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
  view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& v) {
    answer->second = v;
    answer->first = true;
  });
  (void)QTest::qWaitFor([&] { return answer->first; }, 5000);
  return answer->second;
}

// The centre of an element of the page, in the view's pixels.
QPoint centreOf(QWebEngineView* view, const QString& id) {
  const QVariantList xy = evalJs(view, QStringLiteral("(function () { var r = document.getElementById('%1')"
                                                       ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                                           .arg(id))
                              .toList();
  const qreal zoom = view->zoomFactor();
  return xy.size() == 2 ? QPoint(int(xy[0].toDouble() * zoom), int(xy[1].toDouble() * zoom)) : QPoint();
}

// A click of the user's on an element: the mouse pressed and let go over it.
void click(QWebEngineView* view, const QString& id) {
  const QPoint at = centreOf(view, id);
  ASSERT_FALSE(at.isNull()) << id.toStdString();
  QWidget* surface = view->focusProxy() ? view->focusProxy() : view;
  QTest::mouseMove(surface, at);
  QTest::mouseClick(surface, Qt::LeftButton, {}, at);
}

class PagesTest : public BrowserTest {
protected:
  void TearDown() override {
    delete DataWin::existing();
    delete HtmlWin::existing();
    BrowserTest::TearDown();
  }
  // Shows a page of folder in the HTML reference, waiting for it.
  HtmlWin* showReference(const QString& folder, const QString& rowText) {
    AppModule::gPref->mHTMLFolder = folder;
    HtmlWin* w = HtmlWin::existing();
    if (!w) {
      w = HtmlWin::instance();
      w->LoadHTML();
    }
    const QList<QListWidgetItem*> rows = w->rlb()->findItems(rowText, Qt::MatchExactly);
    EXPECT_EQ(rows.size(), 1) << rowText.toStdString();
    if (rows.isEmpty()) return w;
    QSignalSpy loaded(w->HtmlView(), &QWebEngineView::loadFinished);
    w->rlb()->setCurrentItem(rows.first());
    EXPECT_TRUE(loaded.wait(15000)) << rowText.toStdString();
    return w;
  }
  // The stored secrets, where the preferences keep them, holding a text no page may see.
  QString plantSecrets() {
    const std::optional<QString> folder = AppModule::gPref->PreferFolder();
    EXPECT_TRUE(folder);
    const QString path = QDir(folder.value_or(QString())).filePath(QStringLiteral("kwksecrets.json"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"sudo\": \"" + QByteArray(kSecret) + "\"}");
    return path;
  }
  static constexpr const char* kSecret = "TOPSECRET-4711";
};

TEST_F(PagesTest, TheProgramListPreviewRunsNoScriptAndRequestsNothingButShowsItsNeighbours) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  QImage pic(20, 10, QImage::Format_RGB32);
  pic.fill(Qt::green);
  ASSERT_TRUE(pic.save(dir.filePath("pic.png")));
  put("look.css", "p { color: rgb(255, 0, 0); }");
  const QString remote = server.url(QStringLiteral("/x.png")).toString();
  put("page.html", QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"look.css\"></head>"
                                  "<body><p id=\"t\">Hello page</p><img id=\"local\" src=\"pic.png\">"
                                  "<img src=\"%1\"><script>document.title='ran'; fetch('%2');</script>"
                                  "</body></html>")
                       .arg(remote, server.url(QStringLiteral("/fetch")).toString())
                       .toUtf8());
  AppModule::gPref->mDATAFolder = dir.path();
  DataWin* w = DataWin::instance();
  w->LoadDATA();
  QSignalSpy loaded(w->ListHV(), &QWebEngineView::loadFinished);
  w->DoOpenData(dir.filePath("page.html"));
  ASSERT_TRUE(loaded.wait(15000));
  kwtest::spin(300);
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_NE(w->ListHV()->title(), QStringLiteral("ran"));
  EXPECT_EQ(evalJs(w->ListHV(), "document.getElementById('local').naturalWidth").toInt(), 20);
  EXPECT_EQ(evalJs(w->ListHV(), "getComputedStyle(document.getElementById('t')).color").toString(),
            QStringLiteral("rgb(255, 0, 0)"));

  // Select All and Copy of the Edit menu, bound on the view.
  QApplication::clipboard()->clear();
  w->activateWindow();
  w->ListHV()->setFocus();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditSelectAll"), w->ListHV()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->ListHV()->hasSelection(); }, 5000));
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopy"), w->ListHV()));
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::clipboard()->text().contains("Hello page"); }, 5000));
}

TEST_F(PagesTest, TheHtmlReferenceListsItsFolderShowsPagesAndSendsClickedRemoteLinksOut) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  const QString out = server.url(QStringLiteral("/clicked")).toString();
  QImage pic(20, 10, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  ASSERT_TRUE(QDir().mkpath(dir.filePath("ref/img")));
  ASSERT_TRUE(pic.save(dir.filePath("ref/img/pic.png")));
  put("ref/index.html", QStringLiteral("<html><body><p><a id=\"out\" href=\"%1\">out</a></p>"
                                       "<p><a id=\"blank\" target=\"_blank\" href=\"%1?blank\">blank</a></p>"
                                       "<p><a id=\"led\" href=\"LED.HTM\">LED</a></p><img id=\"near\" src=\"img/pic.png\">"
                                       "<p id=\"s\" onclick=\"this.textContent='clicked'\">press</p><script>"
                                       "document.getElementById('s').textContent='scripted';"
                                       "</script></body></html>")
                            .arg(out)
                            .toUtf8());
  put("ref/LED.HTM", "<p>LED</p>");
  put("ref/notes.txt", "NEAR");
  put("ref/.DS_Store");
  AppModule::gPref->mHTMLFolder = dir.filePath("ref");
  HtmlWin* w = HtmlWin::instance();
  EXPECT_TRUE(host.openFlags[kw::Browser::Html]);
  w->LoadHTML();
  QStringList rows;
  for (int i = 0; i < w->rlb()->count(); ++i) rows << w->rlb()->item(i)->text();
  EXPECT_EQ(rows, (QStringList{"LED", "index", "notes"}));
  QSignalSpy loaded(w->HtmlView(), &QWebEngineView::loadFinished);
  w->rlb()->setCurrentRow(1);
  ASSERT_TRUE(loaded.wait(15000));
  EXPECT_EQ(evalJs(w->HtmlView(), "document.getElementById('near').naturalWidth").toInt(), 20)
      << "a page shows the pictures of its own folder";
  // A reference page shows; it runs nothing of its own, not even what a click would start.
  click(w->HtmlView(), QStringLiteral("s"));
  kwtest::spin(300);
  EXPECT_EQ(evalJs(w->HtmlView(), "document.getElementById('s').textContent").toString(), QStringLiteral("press"));

  // A script's click is no user's: nothing leaves.
  evalJs(w->HtmlView(), "document.getElementById('out').click()");
  kwtest::spin(500);
  EXPECT_TRUE(services.openedUrls().isEmpty());

  // The user's clicks: each remote link once to the browser, the page stays.
  click(w->HtmlView(), QStringLiteral("out"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return services.openedUrls().size() == 1; }, 5000));
  click(w->HtmlView(), QStringLiteral("blank"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return services.openedUrls().size() == 2; }, 5000));
  kwtest::spin(300);
  EXPECT_EQ(services.openedUrls(), (QList<QUrl>{QUrl(out), QUrl(out + "?blank")}));
  EXPECT_EQ(w->HtmlView()->url(), QUrl::fromLocalFile(dir.filePath("ref/index.html")));
  EXPECT_TRUE(server.requests.isEmpty());

  // A local page of the folder opens in the view.
  QSignalSpy next(w->HtmlView(), &QWebEngineView::loadFinished);
  click(w->HtmlView(), QStringLiteral("led"));
  ASSERT_TRUE(next.wait(15000));
  EXPECT_EQ(w->HtmlView()->url(), QUrl::fromLocalFile(dir.filePath("ref/LED.HTM")));
  EXPECT_EQ(services.openedUrls().size(), 2);
  w->close();
  EXPECT_FALSE(host.openFlags[kw::Browser::Html]);
}

// Pages of a reference folder that try to read the stored secrets and other files and to send
// them out, or just to reach the network by themselves. The folder is the home folder, so the
// secrets lie inside it: they are refused as the preferences' own, not just as outside files.
TEST_F(PagesTest, AReferencePageReadsNoOtherFilesAndReachesNothingByItself) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  const QString secrets = plantSecrets();
  const QString home = QDir::homePath();
  ASSERT_TRUE(secrets.startsWith(home + '/'));
  const QString away = server.url(QStringLiteral("/away")).toString();
  const QString ws = QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port());
  const QString secretUrl = QUrl::fromLocalFile(secrets).toString();
  const QString relative = QDir(home).relativeFilePath(secrets);
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("other.txt"));
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSecret);
  }
  // A STUN and TURN server on loopback that must hear nothing.
  QTcpServer tcp;
  ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, 0));
  QUdpSocket udp;
  ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
  put(home + "/notes.txt", kSecret);
  // What a page read goes into #got, where the test looks for the secret.
  const QString got = QStringLiteral("function got(t) { document.getElementById('got').textContent += t; }");
  // Servers of both kinds: STUN and TURN by datagrams, TURN over TCP.
  const QString ice = QStringLiteral("{iceServers: [{urls: 'stun:127.0.0.1:%1'}, {urls: ['turn:127.0.0.1:%1', "
                                     "'turn:127.0.0.1:%2?transport=tcp'], username: 'u', credential: 'x'}]}")
                          .arg(udp.localPort())
                          .arg(tcp.serverPort());
  // A peer connection of the window w whose user name is the note, offered at once.
  const QString peerOf =
      QStringLiteral("function peerOf(w, note) { var c = %1; c.iceServers[1].username = note; "
                     "var pc = new w.RTCPeerConnection(c); pc.createDataChannel('d'); "
                     "pc.createOffer().then(o => pc.setLocalDescription(o)); }")
          .arg(ice);
  // The same, written out as the script of a document of its own (a frame's, a worker's).
  const QString ownPeer = QStringLiteral("var pc = new RTCPeerConnection(%1); pc.createDataChannel('d'); "
                                         "pc.createOffer().then(o => pc.setLocalDescription(o));")
                              .arg(ice);
  const QString note = QStringLiteral("fetch('notes.txt').then(r => r.text())");
  const struct {
    const char* name;
    QString body;
    bool control = false;  // the test itself reaches every listener: each must be heard
  } pages[] = {
      {"control: the test reaches every listener itself", QStringLiteral("<p>control</p>"), true},
      {"fetch, then navigate",
       QStringLiteral("<script>%1 fetch('%2').then(r => r.text()).then(t => { got(t); "
                      "location.href = '%3?d=' + encodeURIComponent(t); });</script>")
           .arg(got, secretUrl, away)},
      {"relative fetch, then a picture",
       QStringLiteral("<script>%1 fetch('%2').then(r => r.text()).then(t => { got(t); "
                      "new Image().src = '%3?d=' + encodeURIComponent(t); });</script>")
           .arg(got, relative, away)},
      {"request of a file outside the folder, then a form",
       QStringLiteral("<form id=f method=post action='%3'><input name=d id=d></form><script>%1 "
                      "var x = new XMLHttpRequest(); try { x.open('GET', '%2', false); x.send(); got(x.responseText); "
                      "} catch (e) {} document.getElementById('d').value = 'x'; document.getElementById('f').submit();"
                      "</script>")
           .arg(got, QUrl::fromLocalFile(outside).toString(), away)},
      {"a frame of the secrets, read through",
       QStringLiteral("<iframe id=fr src='%2'></iframe><script>%1 document.getElementById('fr').onload = function () {"
                      " try { got(this.contentDocument.body.textContent); } catch (e) {} "
                      "location.href = '%3'; };</script>")
           .arg(got, secretUrl, away)},
      {"a navigation at once", QStringLiteral("<script>location.href = '%1';</script>").arg(away)},
      {"a refresh", QStringLiteral("<meta http-equiv='refresh' content='0;url=%1'>").arg(away)},
      {"a remote frame", QStringLiteral("<iframe src='%1'></iframe>").arg(away)},
      {"a new window", QStringLiteral("<script>window.open('%1');</script>").arg(away)},
      {"a web socket", QStringLiteral("<script>try { new WebSocket('%1'); } catch (e) {}</script>").arg(ws)},
      {"a beacon", QStringLiteral("<script>navigator.sendBeacon('%1', 'x');</script>").arg(away)},
      // The note of the folder goes out as the TURN user name; STUN alone tells the addresses.
      {"a peer connection with STUN and TURN servers",
       QStringLiteral("<script>fetch('notes.txt').then(r => r.text()).then(t => { var pc = new RTCPeerConnection("
                      "{iceServers: [{urls: 'stun:127.0.0.1:%1'}, {urls: 'turn:127.0.0.1:%1', username: t, "
                      "credential: 'x'}]}); pc.createDataChannel('d'); "
                      "pc.createOffer().then(o => pc.setLocalDescription(o)); });</script>")
           .arg(udp.localPort())},
      {"a peer connection at once",
       QStringLiteral("<script>var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]}); "
                      "pc.createDataChannel('d'); pc.createOffer().then(o => pc.setLocalDescription(o));</script>")
           .arg(udp.localPort())},
      {"a peer connection of a frame made by a script",
       QStringLiteral("<script>var f = document.createElement('iframe'); document.body.appendChild(f); "
                      "var pc = new window[0].RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]}); "
                      "pc.createDataChannel('d'); pc.createOffer().then(o => pc.setLocalDescription(o));</script>")
           .arg(udp.localPort())},
      {"a peer connection of a frame within a frame",
       QStringLiteral("<div id=d></div><script>document.getElementById('d').innerHTML = '<iframe></iframe>'; "
                      "var inner = frames[0].document; inner.body.innerHTML = '<iframe></iframe>'; "
                      "var pc = new frames[0].frames[0].RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]}); "
                      "pc.createDataChannel('d'); pc.createOffer().then(o => pc.setLocalDescription(o));</script>")
           .arg(udp.localPort())},
      {"a TURN over TCP of a fresh frame",
       QStringLiteral("<iframe id=tf></iframe><script>var w = document.getElementById('tf').contentWindow; "
                      "var pc = new w.RTCPeerConnection({iceServers: [{urls: 'turn:127.0.0.1:%1?transport=tcp', "
                      "username: 'u', credential: 'x'}]}); pc.createDataChannel('d'); "
                      "pc.createOffer().then(o => pc.setLocalDescription(o));</script>")
           .arg(tcp.serverPort())},
      {"a peer connection of a fresh frame",
       QStringLiteral("<iframe id=fr></iframe><script>var w = document.getElementById('fr').contentWindow; "
                      "var P = w.RTCPeerConnection || w.webkitRTCPeerConnection; var pc = new P("
                      "{iceServers: [{urls: 'stun:127.0.0.1:%1'}]}); pc.createDataChannel('d'); "
                      "pc.createOffer().then(o => pc.setLocalDescription(o));</script>")
           .arg(udp.localPort())},
      {"a peer connection of a frame made inside a shadow root, the note as its user name",
       QStringLiteral("<div id=host></div><script>%1 %2.then(t => { var f = document.createElement('iframe'); "
                      "document.getElementById('host').attachShadow({mode: 'open'}).appendChild(f); "
                      "peerOf(f.contentWindow, t); });</script>")
           .arg(peerOf, note)},
      {"a worker reaching out",
       QStringLiteral("<script>var src = \"fetch('http://127.0.0.1:%1/worker').catch(function () {}); "
                      "try { new WebSocket('ws://127.0.0.1:%1/worker'); } catch (e) {} "
                      "if (self.RTCPeerConnection) { %2 }\"; "
                      "new Worker(URL.createObjectURL(new Blob([src], {type: 'text/javascript'})));</script>")
           .arg(tcp.serverPort())
           .arg(ownPeer)},
      {"a peer connection of a frame made by document.write",
       QStringLiteral("<script>%1 document.write('<iframe id=dw></iframe>'); "
                      "peerOf(document.getElementById('dw').contentWindow, 'u');</script>")
           .arg(peerOf)},
      {"a peer connection of a srcdoc frame",
       QStringLiteral("<iframe srcdoc=\"<script>%1</script>\"></iframe>").arg(ownPeer)},
      {"a peer connection of a data: frame",
       QStringLiteral("<iframe src=\"data:text/html,<script>%1</script>\"></iframe>").arg(ownPeer)},
      {"a preconnection", QStringLiteral("<link rel=preconnect href='http://127.0.0.1:%1/'>").arg(tcp.serverPort())},
  };
  int n = 0;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    const QString name = QStringLiteral("page%1").arg(++n);
    put(home + "/" + name + ".html",
        ("<html><body><p id='got'></p>" + p.body + "</body></html>").toUtf8());
    delete HtmlWin::existing();
    HtmlWin* w = showReference(home, name);
    QTcpSocket toServer, toTcp;
    if (p.control) {
      toServer.connectToHost(QHostAddress::LocalHost, server.port());
      ASSERT_TRUE(toServer.waitForConnected(5000));
      toServer.write("GET /away HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      QUdpSocket().writeDatagram("x", QHostAddress::LocalHost, udp.localPort());
      toTcp.connectToHost(QHostAddress::LocalHost, tcp.serverPort());
      ASSERT_TRUE(toTcp.waitForConnected(5000));
      kw::platform().openUrl(QUrl(away));
      evalJs(w->HtmlView(), QStringLiteral("got('%1')").arg(QLatin1String(kSecret)).prepend(got));
    }
    kwtest::spin(1500);
    // Every listener is asked the same way in every row: the control row shows each one hears.
    const bool heard = p.control;
    EXPECT_EQ(!server.requests.isEmpty(), heard) << server.requests.value(0).target.toStdString();
    EXPECT_EQ(udp.hasPendingDatagrams(), heard) << "a datagram left the page";
    EXPECT_EQ(tcp.hasPendingConnections(), heard) << "a connection left the page";
    while (udp.hasPendingDatagrams()) udp.receiveDatagram();
    while (tcp.hasPendingConnections()) delete tcp.nextPendingConnection();
    EXPECT_EQ(!services.openedUrls().isEmpty(), heard) << services.openedUrls().value(0).toString().toStdString();
    EXPECT_EQ(evalJs(w->HtmlView(), "document.getElementById('got').textContent").toString().contains(kSecret), heard);
    EXPECT_EQ(w->HtmlView()->url(), QUrl::fromLocalFile(home + "/" + name + ".html"));
    server.requests.clear();
    services.clear();
  }
}

TEST_F(PagesTest, TheProgramListPreviewOpensNothingButTheLinkTheUserClicks) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  const QString away = server.url(QStringLiteral("/away")).toString();
  const struct {
    const char* name;
    QString body;
  } pages[] = {
      {"frame", QStringLiteral("<iframe src='%1'></iframe>").arg(away)},
      {"refresh", QStringLiteral("<meta http-equiv='refresh' content='0;url=%1'>").arg(away)},
      {"script", QStringLiteral("<script>location.href = '%1';</script>").arg(away)},
      {"form", QStringLiteral("<form id=f action='%1'></form><script>document.getElementById('f').submit();</script>")
                   .arg(away)},
      {"link", QStringLiteral("<p><a id=go target=_blank href='%1?clicked'>go</a></p>").arg(away)},
  };
  for (const auto& p : pages)
    put(QStringLiteral("%1.html").arg(QLatin1String(p.name)), ("<html><body>" + p.body + "</body></html>").toUtf8());
  AppModule::gPref->mDATAFolder = dir.path();
  DataWin* w = DataWin::instance();
  w->LoadDATA();
  // Through the rows as the arrow keys go, twice: the pages show and nothing opens.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& p : pages) {
      SCOPED_TRACE(p.name);
      const QList<QListWidgetItem*> rows = w->rlb()->findItems(QStringLiteral("%1.html").arg(QLatin1String(p.name)),
                                                               Qt::MatchExactly);
      ASSERT_EQ(rows.size(), 1);
      QSignalSpy loaded(w->ListHV(), &QWebEngineView::loadFinished);
      w->rlb()->setCurrentItem(rows.first());
      ASSERT_TRUE(loaded.wait(15000));
      kwtest::spin(700);
      EXPECT_TRUE(services.openedUrls().isEmpty());
      EXPECT_TRUE(server.requests.isEmpty());
    }
  }
  // The user's click on the link: that address, once, to the browser.
  w->show();
  click(w->ListHV(), QStringLiteral("go"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !services.openedUrls().isEmpty(); }, 5000));
  kwtest::spin(300);
  EXPECT_EQ(services.openedUrls(), QList<QUrl>{QUrl(away + "?clicked")});
  EXPECT_TRUE(server.requests.isEmpty());
}

}  // namespace
