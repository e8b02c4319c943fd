// The editor's side of the web emulator: its web button, which opens the program in a linked
// emulator window, and the whole-text paste through which that window writes a program back.
#include "editor/EditWin.h"

#include "formats/FileTypes1.h"
#include "formats/ProgramLines.h"
#include "formats/RAZarLink.h"
#include "platform/PlatformServices.h"
#include "platform/WebEmulatorPort.h"

#include <QMenu>
#include <QTextCursor>

void EditWin::OVwBB_Open() {
  QMenu* menu = mOVwBB->menu();
  if (!menu) return;
  menu->clear();
  for (qint64 kind : {0, 1}) {
    const QString base = OVFDModule::RAZarAddress(kind);
    QAction* row = menu->addAction(base);
    row->setData(base);  // the caption may gain a mnemonic "&"; the data keeps the address whole
    connect(row, &QAction::triggered, this, [this, base] { OVwBB_MenuSelected(base); });
  }
  // The button works once the web emulator is there.
  mOVwBB->setEnabled(kw::webEmulatorPort() != nullptr);
}

void EditWin::OVwBB_MenuSelected(const QString& base) {
  const qint64 kind = base == OVFDModule::RAZarAddress(1) ? 1 : 0;
  if (const QString cut = OVFDModule::linkCutLine(OVFDModule::TextLines(listingText())); !cut.isEmpty()) {
    kw::platform().message(QStringLiteral("The program was not opened in the web emulator: ") + cut, kw::MsgIcon::Caution);
    return;
  }
  const QString address = OVFDModule::MakeRAZarData(listingText(), kind, FileTypes1::OVWEBTXTTYPE().Name);
  // A window the user closed is no link any more, whatever the flag says.
  kw::WebEmulatorWindow* web = nullptr;
  if (mRAZarWinBool && mRAZarWin) web = dynamic_cast<kw::WebEmulatorWindow*>(mRAZarWin.data());
  const bool linked = web != nullptr;
  if (!web) {
    kw::WebEmulatorPort* port = kw::webEmulatorPort();
    if (!port) return;
    web = port->newWindow();
    if (!web) return;
    mRAZarWin = web->widget();
    mRAZarWinBool = true;
    web->linkEditor(this);
  }
  web->setProgramLink(address);
  web->setEmulatorBase(base);
  web->loadAddress(address);
  if (linked) web->loadAddress(address);
  web->showWindow();
}

void EditWin::PasteProgram(const QString& text) {
  if (!ListEF) return;
  // One paste over the whole text: the editor's paste handling folds it, recolours it and
  // keeps it as one step to undo; nothing of a longer old text is left behind.
  QTextCursor all = ListEF->textCursor();
  all.select(QTextCursor::Document);
  ListEF->setTextCursor(all);
  ListEF->DoPaste(text);
  followProgram();
}
