#include "browsers/LocalPageView.h"

#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

class LocalPage : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (url.isLocalFile() || url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("about"))
      return true;
    kw::platform().openUrl(url);
    return false;
  }
};

}  // namespace

LocalPageView::LocalPageView(bool untrusted, QWidget* parent) : QWebEngineView(parent) {
  auto* page = new LocalPage(this);
  setPage(page);
  QWebEngineSettings* s = page->settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, !untrusted);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  if (untrusted) {
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  }
  const std::pair<const char*, QWebEnginePage::WebAction> items[] = {
      {"EditCut", QWebEnginePage::Cut},       {"EditCopy", QWebEnginePage::Copy},
      {"EditPaste", QWebEnginePage::Paste},   {"EditSelectAll", QWebEnginePage::SelectAll}};

  for (const auto& [name, action] : items)
    kw::menu::bindHandler(this, QString::fromLatin1(name), [this, action = action] {
      triggerPageAction(action);
      return true;
    });
}

void LocalPageView::showFile(const QString& path) { setUrl(QUrl::fromLocalFile(path)); }
