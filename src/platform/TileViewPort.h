// The tile views of a Tovrik editor as the editor and its documents reach them: compiling the
// BASIC text into the code image, editing the code view by clicking, sending the image to the
// board and receiving one from it. The tile folder implements this and installs it at start-up;
// unset, a Tovrik editor's hex and code views stay as they are and its Send and Receive are off.
#pragma once

#include "platform/PortSlot.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace kw {

class TileViewPort {
public:
  virtual ~TileViewPort() = default;

  // EditWin.ConvBASICtoHEX: the editor's BASIC text as the code image, in hex form (1024 digits
  // for up to 63 commands) or, with asHexText false, as bytes, one character per byte.
  virtual QString ConvBASICtoHEX(QWidget* editor, bool asHexText) = 0;
  // The hex view compiled from the BASIC text and the code view rendered from it.
  virtual void refreshViews(QWidget* editor) = 0;
  // EditWin.QPrgEF_MouseDown: a press at pos (viewport coordinates of the code view); contextual
  // for the secondary button or Control-click. True when the press is used up.
  virtual bool QPrgEF_MouseDown(QWidget* editor, QPoint pos, bool contextual) = 0;
  // EditWin.SendToTov: the code image to the board, byte by byte (returns at once).
  virtual void SendToTov(QWidget* editor) = 0;
  // The Tovrik import: empties the terminal's views and waits, in a modal window, for the
  // board's code image, which then fills the editor's three views.
  virtual void StartWaitingData(QWidget* editor) = 0;
};

inline TileViewPort* tileViewPort() { return detail::PortSlot<TileViewPort>::installed; }
inline TileViewPort* setTileViewPort(TileViewPort* port) { return detail::installPort(port); }

}  // namespace kw
