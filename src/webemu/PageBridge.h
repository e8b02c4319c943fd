// The web emulator window's road to its page: load an address, run a script with or without
// waiting for it, redraw, and hear of every completed load with the document's address. The
// window never touches the web engine itself, so tests put a recording bridge in its place.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace webemu {

class PageBridge : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~PageBridge() override = default;

  // The widget that shows the page (the window places it as its hv).
  virtual QWidget* view() = 0;
  // Starts loading an address.
  virtual void load(const QString& address) = 0;
  // Runs a script in the page and goes on at once.
  virtual void runScript(const QString& script) = 0;
  // Runs a script; then runs once the page has run it, or after kScriptTimeoutMs when the page
  // never answers. Never called once the bridge is gone.
  virtual void runScriptThen(const QString& script, std::function<void()> then) = 0;
  // Invalidates the view and repaints it at once.
  virtual void redraw() = 0;
  // The page's own editing for an Edit item (EditCut, EditCopy, EditPaste, EditClear,
  // EditSelectAll); false for any other item.
  virtual bool editAction(const QString& item) = 0;

  static constexpr int kScriptTimeoutMs = 2000;

signals:
  // A load has completed (or the address changed after "#" alone), with the document's address.
  void completed(const QString& address);
};

// Makes the bridge of a new window (parent: the window's content). The engine's by default;
// tests install a recording one.
using BridgeFactory = std::function<PageBridge*(QWidget* parent)>;
BridgeFactory& bridgeFactory();
PageBridge* makeEngineBridge(QWidget* parent);

}  // namespace webemu
