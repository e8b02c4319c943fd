#include "microbit/MicroBitExport.h"

#include "microbit/MicroBitModule.h"
#include "microbit/microbitWin.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"

#include <QPlainTextEdit>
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

void Port::ShowMicroBitWin(const QString& text) {
  // A refused program gets its reason, not an empty window.
  if (text.isEmpty() && !mRefusal.isEmpty()) {
    kw::platform().message(mRefusal, kw::MsgIcon::Caution);
    return;
  }
  microbitWin* w = microbitWin::instance();
  w->JsEF()->setPlainText(text);
  WinModule::BringToFront(w);
  // In front of the text, so nothing left out goes unseen.
  if (!mNotes.isEmpty()) kw::platform().message(mNotes.join(u'\n'), kw::MsgIcon::Note);
}

Port& port() {
  static Port p;
  return p;
}

void install() { kw::setMicroBitPort(&port()); }

}  // namespace MicroBitExport
