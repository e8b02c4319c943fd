// The micro:bit export installed for the editor: its conversion reads the editor's two list
// boxes, and its window is the one micro:bit window; a refused program is told in a message, and
// so are the statements a converted program left out.
#pragma once

#include "platform/MicroBitPort.h"

#include <QStringList>

namespace MicroBitExport {

class Port final : public kw::MicroBitPort {
public:
  QString ConvertMicroBitJS(const QTreeWidget& vlb, const QTreeWidget& clb) override;
  void ShowMicroBitWin(const QString& text, QWidget* opener) override;

private:
  QString mRefusal;  // why the last conversion was refused, or empty
  QStringList mNotes;  // the statements the last conversion left out
};

// The one instance, installed with kw::setMicroBitPort at start-up.
Port& port();
void install();

}  // namespace MicroBitExport
