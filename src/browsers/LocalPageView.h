// A web view for pages of the user's folders: a link to a non-local address opens in the user's
// browser, never inside the view, and the Edit menu's items act on the page while it has focus.
#pragma once

#include <QWebEngineView>

class LocalPageView : public QWebEngineView {
public:
  // untrusted: the page may be any file at all, so it runs no script and reaches no remote
  // address (the program list's preview); otherwise scripts run (the reference's own pages).
  LocalPageView(bool untrusted, QWidget* parent = nullptr);

  // Shows a local file, so that its relative references resolve beside it.
  void showFile(const QString& path);
};
