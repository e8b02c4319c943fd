// A web view for pages of the user's folders. A page reads only files of its own folder, runs no
// script and reaches nothing outside the machine: a link the user clicks in the page opens in
// the user's browser, every other way to a non-local address (frames, redirects, refreshes,
// forms) is refused without a word. The Edit menu's items act on the page while it has focus.
#pragma once

#include <QPoint>
#include <QUrl>
#include <QWebEngineView>

#include <optional>

namespace browsers {
class PageGuard;
}

class LocalPageView : public QWebEngineView {
public:
  // untrusted: the page may be any file at all (the program list's preview), so it loads no
  // plug-in and no icon either; otherwise plug-ins may show what a reference folder holds.
  LocalPageView(bool untrusted, QWidget* parent = nullptr);
  ~LocalPageView() override;

  // Shows a local file, so that its relative references resolve beside it; the page may read
  // the files of its folder.
  void showFile(const QString& path);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The link under a press of the user's, asked of the page when the button went down, and
  // followed when it comes up in the same place.
  struct Press {
    quint64 serial = 0;
    QPoint at;
    bool released = false;
    std::optional<QUrl> link;
  };
  void watch(QObject* child);
  void pressed(QPoint at);
  void released(QPoint at);
  void keyActivated();
  void follow();

  browsers::PageGuard* mGuard = nullptr;
  Press mPress;
};
