// The micro:bit export as the editor sees it: the conversion of a program's analysed lists into
// block-editor JavaScript, and the one window that shows it. The micro:bit folder implements
// this and installs it at start-up; until then setMicroBitPort has not run, microBitPort() is
// nullptr and the editor's "Copy as micro:bit JS..." stays disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QTreeWidget;

namespace kw {

class MicroBitPort {
public:
  virtual ~MicroBitPort() = default;

  // MicroBitModule.ConvertMicroBitJS: the program of the editor's variable list (names in column
  // 0) and token list (kind in column 0, text in column 2) as JavaScript, possibly empty.
  virtual QString ConvertMicroBitJS(QTreeWidget* vlb, QTreeWidget* clb) = 0;
  // Sets the micro:bit window's JsEF to js and shows the window in front (made on first use).
  virtual void ShowMicroBitWin(const QString& js) = 0;
};

inline MicroBitPort* microBitPort() { return detail::PortSlot<MicroBitPort>::installed; }
inline MicroBitPort* setMicroBitPort(MicroBitPort* port) { return detail::installPort(port); }

}  // namespace kw
