// The micro:bit export installed for the editor: its conversion reads the editor's two list
// boxes, and its window is the one micro:bit window.
#pragma once

#include "platform/MicroBitPort.h"

namespace MicroBitExport {

class Port final : public kw::MicroBitPort {
public:
  QString ConvertMicroBitJS(const QTreeWidget& vlb, const QTreeWidget& clb) override;
  void ShowMicroBitWin(const QString& text) override;
};

// The one instance, installed with kw::setMicroBitPort at start-up.
Port& port();
void install();

}  // namespace MicroBitExport
