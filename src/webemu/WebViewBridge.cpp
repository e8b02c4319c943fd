// The page bridge on the web engine's view.
#include "webemu/PageBridge.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace webemu {
namespace {

class EngineBridge final : public PageBridge {
public:
  explicit EngineBridge(QWidget* parent) : PageBridge(parent), mView(new QWebEngineView(parent)) {
    mView->setObjectName(QStringLiteral("hv"));
    // Files dropped on the page go to the window, which opens them.
    mView->setAcceptDrops(false);
    connect(mView, &QWebEngineView::loadFinished, this, [this](bool) { report(mView->url()); });
    connect(mView, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
      // A change after "#" alone is a load of the same document: no loadFinished follows.
      const bool sameDocument = url.adjusted(QUrl::RemoveFragment) == mLast.adjusted(QUrl::RemoveFragment);
      if (sameDocument && url != mLast && !mLast.isEmpty()) report(url);
      else mLast = url;
    });
  }

  QWidget* view() override { return mView; }

  void load(const QString& address) override { mView->load(QUrl(address)); }

  void runScript(const QString& script) override { mView->page()->runJavaScript(script); }

  void runScriptThen(const QString& script, std::function<void()> then) override {
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    QPointer<EngineBridge> self(this);
    auto finish = [self, pending](const QVariant&) {
      if (!self || !*pending) return;
      auto next = std::move(*pending);
      *pending = nullptr;
      next();
    };
    mView->page()->runJavaScript(script, finish);
    // A page that navigates away while running the script may never answer.
    QTimer::singleShot(kScriptTimeoutMs, this, [finish] { finish(QVariant()); });
  }

  bool editAction(const QString& item) override {
    static const QHash<QString, QWebEnginePage::WebAction> actions = {
        {QStringLiteral("EditCut"), QWebEnginePage::Cut},
        {QStringLiteral("EditCopy"), QWebEnginePage::Copy},
        {QStringLiteral("EditPaste"), QWebEnginePage::Paste},
        {QStringLiteral("EditClear"), QWebEnginePage::Cut},
        {QStringLiteral("EditSelectAll"), QWebEnginePage::SelectAll},
    };
    const auto found = actions.constFind(item);
    if (found == actions.constEnd()) return false;
    // Clear deletes the selection: the engine's nearest action is Cut without keeping the
    // clipboard, so it is done as a script.
    if (item == QLatin1String("EditClear")) {
      mView->page()->runJavaScript(QStringLiteral("document.execCommand('delete');"));
      return true;
    }
    mView->page()->triggerAction(found.value());
    return true;
  }

  void redraw() override {
    mView->update();
    mView->repaint();
  }

private:
  void report(const QUrl& url) {
    mLast = url;
    emit completed(url.toString(QUrl::FullyEncoded));
  }

  QWebEngineView* mView;
  QUrl mLast;
};

}  // namespace

PageBridge* makeEngineBridge(QWidget* parent) { return new EngineBridge(parent); }

BridgeFactory& bridgeFactory() {
  static BridgeFactory factory = &makeEngineBridge;
  return factory;
}

}  // namespace webemu
