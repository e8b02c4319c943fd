// What the web emulator's tests share: a page bridge that records what the window asks of the
// page (alone, or in front of the real engine), the emulator fixture page served on loopback at
// both bases, and small waits.
#pragma once

#include "formats/FormatSettings.h"
#include "support/LoopbackHttpServer.h"
#include "webemu/PageBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <functional>
#include <memory>

namespace webtest {

// Runs the event loop until pred holds or timeoutMs passed; whether it holds.
inline bool waitFor(const std::function<bool()>& pred, int timeoutMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!pred()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs the event loop for ms.
inline void spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Records loads and scripts. With an inner bridge (the engine's) it passes everything on;
// alone it shows a plain widget, runs every continuation at once and completes nothing by
// itself: the test calls complete().
class RecordingBridge final : public webemu::PageBridge {
public:
  RecordingBridge(QWidget* parent, webemu::PageBridge* inner) : PageBridge(parent), mInner(inner) {
    if (mInner) connect(mInner, &PageBridge::completed, this, &PageBridge::completed);
    else mView = new QWidget(parent);
  }
  QWidget* view() override { return mInner ? mInner->view() : mView; }
  void load(const QString& address) override {
    loads << address;
    if (mInner) mInner->load(address);
  }
  void runScript(const QString& script) override {
    scripts << script;
    if (mInner) mInner->runScript(script);
  }
  void runScriptThen(const QString& script, std::function<void()> then) override {
    scripts << script;
    if (mInner) mInner->runScriptThen(script, std::move(then));
    else if (holdContinuations) held.push_back(std::move(then));
    else then();
  }
  void redraw() override {
    ++redraws;
    if (mInner) mInner->redraw();
  }
  bool editAction(const QString& item) override { return mInner ? mInner->editAction(item) : false; }
  void complete(const QString& address) { emit completed(address); }
  QWebEngineView* engineView() const { return mInner ? qobject_cast<QWebEngineView*>(mInner->view()) : nullptr; }

  QStringList loads, scripts;
  int redraws = 0;
  bool holdContinuations = false;
  std::vector<std::function<void()>> held;

private:
  webemu::PageBridge* mInner = nullptr;
  QWidget* mView = nullptr;
};

// Makes every new window's bridge a recording one (over the engine when engine is set) and
// keeps the last made; restores the engine's factory when it goes.
class BridgeRecorder {
public:
  explicit BridgeRecorder(bool engine) {
    webemu::bridgeFactory() = [this, engine](QWidget* parent) {
      auto* b = new RecordingBridge(parent, engine ? webemu::makeEngineBridge(parent) : nullptr);
      made << b;
      return b;
    };
  }
  ~BridgeRecorder() { webemu::bridgeFactory() = &webemu::makeEngineBridge; }
  RecordingBridge* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
  QList<QPointer<RecordingBridge>> made;
};

// The fixture page at "/app/Orvane/" and "/web/" of a loopback server, whose two bases become
// the emulator bases while it lives. delayNext holds the next page request that long.
class EmulatorSite {
public:
  EmulatorSite() {
    QFile f(QStringLiteral(KW_SOURCE_DIR "/tests/webemu/emulator_page.html"));
    if (f.open(QIODevice::ReadOnly)) mPage = f.readAll();
    server.handler = [this](const kwtest::HttpRequest& request, kwtest::HttpResponse& response) {
      const QString path = request.path();
      if (!path.startsWith(QLatin1String("/app/Orvane")) && !path.startsWith(QLatin1String("/web"))) return false;
      ++pageRequests;
      response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8"));
      response.headers << qMakePair(QByteArray("Cache-Control"), QByteArray("no-store"));
      response.body = mPage;
      response.delayMs = delayNext;
      delayNext = 0;
      return true;
    };
    mPrevious0 = OVFDModule::Settings::kRAZarAddress0;
    mPrevious1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(base0(), base1());
  }
  ~EmulatorSite() { OVFDModule::Settings::setRAZarAddresses(mPrevious0, mPrevious1); }
  QString base0() const { return server.url(QStringLiteral("/app/Orvane")).toString(); }
  QString base1() const { return server.url(QStringLiteral("/web")).toString(); }

  kwtest::LoopbackHttpServer server;
  int pageRequests = 0;
  int delayNext = 0;

private:
  QByteArray mPage;
  QString mPrevious0, mPrevious1;
};

// Runs a script in the view's page and waits for its result.
inline QVariant evalJs(QWebEngineView* view, const QString& script, int timeoutMs = 5000) {
  // Shared: an answer that comes after the wait gave up must not write into a gone frame.
  auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
  view->page()->runJavaScript(script, [answer](const QVariant& v) {
    answer->second = v;
    answer->first = true;
  });
  waitFor([&] { return answer->first; }, timeoutMs);
  return answer->second;
}

}  // namespace webtest
