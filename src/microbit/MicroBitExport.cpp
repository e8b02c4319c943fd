#include "microbit/MicroBitExport.h"

#include "microbit/MicroBitModule.h"
#include "microbit/microbitWin.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

namespace MicroBitExport {

QString Port::ConvertMicroBitJS(const QTreeWidget& vlb, const QTreeWidget& clb) {
  QStringList variables;
  for (int i = 0; i < vlb.topLevelItemCount(); ++i) variables << vlb.topLevelItem(i)->text(0);
  MicroBitModule::TokenList tokens;
  tokens.reserve(std::size_t(clb.topLevelItemCount()));
  for (int i = 0; i < clb.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = clb.topLevelItem(i);
    tokens.push_back({row->text(0), row->text(2)});
  }
  const QString js = MicroBitModule::ConvertMicroBitJS(variables, tokens);
  mRefusal = MicroBitModule::mRefusal;
  mNotes = MicroBitModule::mNotes;
  return js;
}

void Port::ShowMicroBitWin(const QString& text, QWidget* opener) {
  // A refused program gets its reason, not an empty window; one open from before no longer shows
  // the program before it.
  if (text.isEmpty() && !mRefusal.isEmpty()) {
    if (microbitWin* open = microbitWin::existing()) open->JsEF()->clear();
    kw::platform().message(mRefusal, kw::MsgIcon::Caution);
    return;
  }
  QPointer<microbitWin> w = microbitWin::instance(opener);
  w->JsEF()->setPlainText(text);
  WinModule::BringToFront(w);
  if (mNotes.isEmpty()) return;
  // Over the text, so nothing left out goes unseen. The box goes back to the window that was
  // active when it came, which the desktop may not have made this one yet: it is brought to the
  // front again once the box is closed.
  kw::platform().message(mNotes.join(u'\n'), kw::MsgIcon::Note);
  if (w) WinModule::BringToFront(w);
}

Port& port() {
  static Port p;
  return p;
}

void install() { kw::setMicroBitPort(&port()); }

}  // namespace MicroBitExport
