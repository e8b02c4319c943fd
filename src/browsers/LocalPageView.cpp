#include "browsers/LocalPageView.h"

#include "browsers/PageAccess.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QChildEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace {

class LocalPage : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;
  void setGuard(browsers::PageGuard* guard) {
    mGuard = guard;
    setUrlRequestInterceptor(guard);
  }

protected:
  // The engine cannot tell a user's click from a script's, so no navigation of the page's own
  // leaves: links the user clicks are followed by the view (LocalPageView::follow).
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return mGuard && browsers::mayLoad(mGuard->scope(), url);
  }

private:
  const browsers::PageGuard* mGuard = nullptr;
};

// Asked in the page's own document, out of reach of its scripts: the link at a point or the
// focused one, as an absolute address; empty for none.
const char* const kLinkAt =
    "(function (x, y) { var e = document.elementFromPoint(x, y);"
    " var a = e && e.closest ? e.closest('a[href], area[href]') : null; return a ? a.href : ''; })(%1, %2)";
const char* const kFocusedLink =
    "(function () { var e = document.activeElement;"
    " var a = e && e.closest ? e.closest('a[href], area[href]') : null; return a ? a.href : ''; })()";

}  // namespace

LocalPageView::LocalPageView(bool untrusted, QWidget* parent) : QWebEngineView(parent) {
  // The page first, so that it goes before its guard: children go in the order they came.
  auto* page = new LocalPage(this);
  mGuard = new browsers::PageGuard(this);
  page->setGuard(mGuard);
  setPage(page);
  QWebEngineSettings* s = page->settings();
  // No page runs a script of its own, in any frame or worker: a script has roads to the network
  // that no request filter sees (a peer connection talks to STUN and TURN servers by itself),
  // and a page needs none to show its text, pictures and links. The view's own questions to the
  // page run in a world of their own, which this does not touch.
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  // Other files of the page's folder stay within its reach (pictures, style sheets, frames);
  // the guard refuses the rest.
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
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
  for (QObject* child : children()) watch(child);
}

LocalPageView::~LocalPageView() = default;

void LocalPageView::showFile(const QString& path) {
  mGuard->setScope(browsers::scopeFor(QFileInfo(path).absolutePath()));
  setUrl(QUrl::fromLocalFile(path));
}

bool LocalPageView::event(QEvent* event) {
  // The engine shows the page in a child widget of its own, made when it needs one: the user's
  // clicks and keys go there.
  if (event->type() == QEvent::ChildAdded) watch(static_cast<QChildEvent*>(event)->child());
  return QWebEngineView::event(event);
}

void LocalPageView::watch(QObject* child) {
  if (child && child->isWidgetType()) child->installEventFilter(this);
}

bool LocalPageView::eventFilter(QObject* watched, QEvent* event) {
  // Only what reaches the page itself: a context menu's clicks are no clicks on the page.
  if (watched != focusProxy()) return QWebEngineView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) pressed(mouse->position().toPoint());
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) released(mouse->position().toPoint());
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) keyActivated();
      break;
    }
    default:
      break;
  }
  return QWebEngineView::eventFilter(watched, event);
}

void LocalPageView::pressed(QPoint at) {
  // Asked before the page has the press, so no navigation the click starts can change the answer.
  mPress = Press{mPress.serial + 1, at, false, std::nullopt};
  const qreal zoom = zoomFactor() > 0 ? zoomFactor() : 1.0;
  const QString script = QString::fromLatin1(kLinkAt).arg(at.x() / zoom).arg(at.y() / zoom);
  QPointer<LocalPageView> self(this);
  const quint64 serial = mPress.serial;
  page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, serial](const QVariant& answer) {
    if (!self || self->mPress.serial != serial) return;
    self->mPress.link = QUrl(answer.toString());
    self->follow();
  });
}

void LocalPageView::released(QPoint at) {
  if ((at - mPress.at).manhattanLength() >= QApplication::startDragDistance()) {
    ++mPress.serial;  // a drag (a selection, say), not a click
    return;
  }
  mPress.released = true;
  follow();
}

void LocalPageView::keyActivated() {
  ++mPress.serial;
  QPointer<LocalPageView> self(this);
  page()->runJavaScript(QString::fromLatin1(kFocusedLink), QWebEngineScript::ApplicationWorld,
                        [self](const QVariant& answer) {
                          const QUrl link(answer.toString());
                          if (self && browsers::goesToBrowser(link)) kw::platform().openUrl(link);
                        });
}

void LocalPageView::follow() {
  if (!mPress.released || !mPress.link) return;
  const QUrl link = *mPress.link;
  ++mPress.serial;
  mPress.link.reset();
  mPress.released = false;
  if (browsers::goesToBrowser(link)) kw::platform().openUrl(link);
}
