#include "microbit/MicroBitExport.h"

#include "microbit/MicroBitModule.h"
#include "microbit/microbitWin.h"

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
  return MicroBitModule::ConvertMicroBitJS(variables, tokens);
}

void Port::ShowMicroBitWin(const QString& text) {
  microbitWin* w = microbitWin::instance();
  w->JsEF()->setPlainText(text);
  w->show();
  w->raise();
  w->activateWindow();
}

Port& port() {
  static Port p;
  return p;
}

void install() { kw::setMicroBitPort(&port()); }

}  // namespace MicroBitExport
