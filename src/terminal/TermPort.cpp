// The terminal port: the other folders' way to the one terminal window.
#include "terminal/TermPort.h"

#include "platform/FileDispatchPort.h"
#include "terminal/TermCorePort.h"
#include "terminal/TermWin.h"

#include <QWidget>

QObject* terminal::newEditor(int kind) {
  kw::FileDispatchPort* files = kw::fileDispatchPort();
  return files ? files->DoFileNew(kind) : nullptr;
}

namespace {

class TermPort final : public TermCorePort {
public:
  QWidget* TermWin() override { return ::TermWin::instance(); }
  TermCore& core() override { return ::TermWin::instance()->core(); }
  TermCore* liveCore() const override {
    ::TermWin* w = ::TermWin::existing();
    return w ? &w->core() : nullptr;
  }
  std::optional<kw::OpenLine> openLine() const override {
    TermCore* c = liveCore();
    if (!c || !c->mConnected) return std::nullopt;
    return kw::OpenLine{c->MySerial().portName(), c->MySerial().openedWith()};
  }
  // The terminal's own speed and flow choices stand in for the line's during the one connect,
  // so the window keeps showing what the user chose; should the preferences' line settings have
  // changed meanwhile, the line is opened once more with exactly the settings it had.
  bool reopenLine(const kw::OpenLine& line) override {
    TermCore& c = core();
    if (c.mConnected) return false;
    const int row = c.baudRow();
    const bool xon = c.mXon, cts = c.mCts, dtr = c.mDtrHandshake;
    for (size_t i = 0; i < TermCore::kBaudRows.size(); ++i)
      if (QByteArray::number(line.settings.baud) == TermCore::kBaudRows[i]) c.setBaudRow(int(i));
    c.mXon = line.settings.xon;
    c.mCts = line.settings.cts;
    c.mDtrHandshake = line.settings.dtrHandshake;
    c.DoConnect(line.port);
    c.setBaudRow(row);
    c.mXon = xon;
    c.mCts = cts;
    c.mDtrHandshake = dtr;
    kw::SerialLink& link = c.MySerial();
    if (c.mConnected && !(link.openedWith() == line.settings)) {
      link.close();
      if (!link.open(line.port, line.settings)) c.DoConnect({});
    }
    return c.mConnected;
  }
  // A closed terminal reads the size from the preferences when it next opens.
  void SetResEFTextSize(qint64 points) override {
    if (::TermWin* w = ::TermWin::existing()) w->SetResEFTextSize(points);
  }
};

}  // namespace

namespace terminal {

void installPort() {
  static TermPort port;
  // A terminal installed before start-up (a test's stand-in) stays.
  if (!kw::termSendPort()) kw::setTermSendPort(&port);
}

}  // namespace terminal
