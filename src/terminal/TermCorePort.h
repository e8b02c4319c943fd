// The terminal port (platform/TermSendPort.h) on a TermCore: every call goes to the core that
// core() gives. The window's port makes the window on first use; tests give a core of their own.
#pragma once

#include "platform/TermSendPort.h"
#include "terminal/TermCore.h"

// Forwards the terminal port's calls to a TermCore and holds no state of its own; a subclass
// supplies the core through core() and liveCore(). Calls that act go through core(), which may
// have to make the window first. State queries go through liveCore() and answer false, empty or
// nullptr while there is no core, so asking about the terminal does not open it. The port list
// calls are the exception among the queries, since they need a core.
class TermCorePort : public kw::TermSendPort {
public:
  // The core, made (with its window) when there is none yet.
  virtual TermCore& core() = 0;
  // The core when it exists, else nullptr (state queries never make a window).
  virtual TermCore* liveCore() const = 0;

  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override {
    const TermCore* c = liveCore();
    return c && c->mConnected;
  }
  bool mAppTerm() const override {
    const TermCore* c = liveCore();
    return c && c->mAppTerm;
  }
  void DoConnect(const QString& name) override { core().DoConnect(name); }
  // Not a const query: it takes core(), so asking for the rows makes the window when there is
  // none.
  QStringList portRows() override { return core().portRows(); }
  int portIndex() override { return core().portIndex(); }
  bool mTermMonitor() const override { return TermCore::mTermMonitor(); }
  // UTF-8 matters here: keyBytes() takes a single byte as a board code and decodes longer text as
  // typed characters.
  bool TermKeyDown(const QString& key) override { return core().TermKeyDown(key.toUtf8()); }
  bool TermKeyDown(const QByteArray& code) override { return core().TermKeyDown(code); }
  bool TermKeyDown(const kw::BoardKey& key) override {
    return core().TermKeyDown(key);
  }
  // True can mean queued rather than written: while the send runner is busy, a write from outside
  // it waits its turn there.
  bool SendData(const QByteArray& bytes, int kind) override { return core().SendData(bytes, kind); }
  bool DoSendHex(const QByteArray& bytes, bool asHex) override { return core().DoSendHex(bytes, asHex); }
  bool DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool asHex) override {
    return core().DoSendHexAsc(bytes, shown, asHex);
  }
  bool DoSendRaw(const QByteArray& bytes, const QString& shown) override { return core().DoSendRaw(bytes, shown); }
  QString HexEFText() const override {
    const TermCore* c = liveCore();
    return c ? c->HexEFText() : QString();
  }
  void clearViews() override { core().ClearBB_Action(); }
  void DoSendPlain(const QByteArray& bytes) override { core().DoSendPlain(bytes); }
  void DoSend(const QString& text) override { core().DoSend(text); }
  void DoAcquireList(const QString& number, QObject* editor) override {
    TermCore& c = core();
    // Without the hook the request is dropped silently; acquireListAvailable() tells beforehand.
    if (c.hooks.DoAcquireList) c.hooks.DoAcquireList(number, editor);
  }
  bool acquireListAvailable() const override {
    const TermCore* c = liveCore();
    return c && c->hooks.DoAcquireList;
  }
  bool mRAZarWinBool() const override {
    const TermCore* c = liveCore();
    return c && c->mRAZarWinBool;
  }
  // TermCore::DoAcquireList clears this flag on entry, so it steers one import and has to be set
  // again for the next.
  void setRAZarWinBool(bool on) override { core().mRAZarWinBool = on; }
  QObject* mRAZarWin() const override {
    const TermCore* c = liveCore();
    return c ? c->mRAZarWin.data() : nullptr;
  }
  void setRAZarWin(QObject* window) override { core().mRAZarWin = window; }
  bool mAppWork() const override {
    const TermCore* c = liveCore();
    return c && c->mAppWork;
  }
  bool ExportCharData() override { return core().ExportCharData(); }
  void GetRomList() override { core().GetRomList(); }
  bool udpConnected() const override {
    const TermCore* c = liveCore();
    return c && c->udpConnected();
  }
  bool udpConnect(quint16 localPort, const QString& address, quint16 remotePort) override {
    return core().udpConnect(localPort, address, remotePort);
  }
  bool mPanMonitor() const override {
    const TermCore* c = liveCore();
    return c && c->mPanMonitorOn;
  }
  void setPanMonitor(bool on) override { core().mPanMonitorOn = on; }
  void udpClose() override {
    // Through liveCore(), as core() would make a window just to close a link.
    if (TermCore* c = liveCore()) c->udpClose();
  }
};
