// The web views of the program list and the HTML reference: the preview of an arbitrary file
// runs no script and reaches no network, pages show their neighbours, links leave the view, and
// the Edit menu reaches the page.
#include "BrowserFixture.h"

#include "browsers/DataWin.h"
#include "browsers/HtmlWin.h"
#include "browsers/LocalPageView.h"
#include "platform/MenuPort.h"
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

#include <memory>

namespace {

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

class PagesTest : public BrowserTest {
protected:
  void TearDown() override {
    delete DataWin::existing();
    delete HtmlWin::existing();
    BrowserTest::TearDown();
  }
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

TEST_F(PagesTest, TheHtmlReferenceListsItsFolderShowsPagesAndSendsRemoteLinksOut) {
  put("ref/index.html", "<html><body><a id=\"out\" href=\"https://example.org/\">out</a>"
                        "<p id=\"s\"></p><script>document.getElementById('s').textContent='scripted';</script>"
                        "</body></html>");
  put("ref/LED.HTM", "<p>LED</p>");
  put("ref/.DS_Store");
  AppModule::gPref->mHTMLFolder = dir.filePath("ref");
  HtmlWin* w = HtmlWin::instance();
  EXPECT_TRUE(host.openFlags[kw::Browser::Html]);
  w->LoadHTML();
  QStringList rows;
  for (int i = 0; i < w->rlb()->count(); ++i) rows << w->rlb()->item(i)->text();
  EXPECT_EQ(rows, (QStringList{"LED", "index"}));
  QSignalSpy loaded(w->HtmlView(), &QWebEngineView::loadFinished);
  w->rlb()->setCurrentRow(1);
  ASSERT_TRUE(loaded.wait(15000));
  EXPECT_EQ(evalJs(w->HtmlView(), "document.getElementById('s').textContent").toString(), QStringLiteral("scripted"));
  evalJs(w->HtmlView(), "document.getElementById('out').click()");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !services.openedUrls().isEmpty(); }, 5000));
  ASSERT_EQ(services.openedUrls().size(), 1);
  EXPECT_EQ(services.openedUrls().first(), QUrl(QStringLiteral("https://example.org/")));
  EXPECT_EQ(w->HtmlView()->url(), QUrl::fromLocalFile(dir.filePath("ref/index.html")));
  w->close();
  EXPECT_FALSE(host.openFlags[kw::Browser::Html]);
}

}  // namespace
