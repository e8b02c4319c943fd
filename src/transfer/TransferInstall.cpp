// Installs the program-slot and transfer windows.
#include "transfer/TransferInstall.h"

#include "editor/EditWin.h"
#include "platform/CaptureSinks.h"
#include "platform/OnlineUploadPort.h"
#include "platform/WindowOrder.h"
#include "platform/WindowPorts.h"
#include "transfer/AutoSendWin.h"
#include "transfer/DwnWin.h"
#include "transfer/RomWin.h"
#include "transfer/UpWin.h"

#include <QPointer>

namespace {

// The terminal's slot listing goes to the open window; a window that was closed, or never
// loaded its lists, drops it, so no list file is rewritten from an empty list.
class RomListRoute final : public kw::RomListSink {
public:
  void FinishSearchROM(const QByteArray& answer) override {
    RomWin* win = RomWin::existing();
    if (win && win->mUpdate) win->FinishSearchROM(answer);
  }
  void failed() override {
    if (RomWin* win = RomWin::existing()) win->SearchFailed();
  }
  void cancelled() override {
    if (RomWin* win = RomWin::existing()) win->SearchEnded();
  }
};

class UploadRoute final : public kw::OnlineUploadPort {
public:
  void SaveToOnline(QWidget* editor, const QString& file) override {
    UpWin::SaveToOnline(qobject_cast<EditWin*>(editor), file);
  }
};

}  // namespace

namespace TransferInstall {

void install() {
  static RomListRoute romRoute;
  static UploadRoute uploadRoute;
  kw::setRomListSink(&romRoute);
  kw::setOnlineUploadPort(&uploadRoute);
  kw::gWindowPorts.DwnWin = [] {
    static QPointer<DwnWin> open;
    if (!open) open = new DwnWin;
    return static_cast<QWidget*>(open.data());
  };
  kw::gWindowPorts.AutoSendWin = [] { return static_cast<QWidget*>(AutoSendWin::instance()); };
  WinModule::TrackWindowOrder();
}

}  // namespace TransferInstall
