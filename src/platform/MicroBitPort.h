// The micro:bit export as the editor sees it: the conversion of a program's token and variable
// lists into block-editor JavaScript, and the one micro:bit window that shows the result. The
// micro:bit folder implements this and installs it at start-up; until then microBitPort() is
// nullptr and "Copy as micro:bit JS..." stays disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QTreeWidget;
class QWidget;

namespace kw {

class MicroBitPort {
public:
  virtual ~MicroBitPort() = default;

  // MicroBitModule.ConvertMicroBitJS(vlb, clb): the JavaScript of the program whose variable list
  // (column 0) and token list (column 0 the type, column 2 the text) are given, every line ended
  // by a line feed; the empty text when nothing converts. The lists are only read.
  virtual QString ConvertMicroBitJS(const QTreeWidget& vlb, const QTreeWidget& clb) = 0;
  // Sets the whole text of the micro:bit window's JsEF and brings the window to the front,
  // making it first when none is open, beside opener (the window the command came from) when
  // that is given.
  virtual void ShowMicroBitWin(const QString& text, QWidget* opener) = 0;
};

// The installed export, or nullptr.
inline MicroBitPort* microBitPort() { return detail::PortSlot<MicroBitPort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline MicroBitPort* setMicroBitPort(MicroBitPort* port) { return detail::installPort(port); }

}  // namespace kw
