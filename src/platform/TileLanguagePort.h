// The tile language and the tile views of an editor, as the side panel's tile pad uses them.
// The tile folder implements TileLanguagePort and installs it at start-up; every editor that
// shows a tile program is a TileViewHost and hands itself to its own tile pad. Unset, the pad's
// steps that need them do nothing.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QObject;

namespace kw {

class TileLanguagePort {
public:
  virtual ~TileLanguagePort() = default;

  // Rebuilds the eight box names in the current vocabulary (TovLanguage::gQLn).
  virtual void SetBoxLang() = 0;
  // The hex code (16 hex digits per 8-byte command) as numbered readable lines in the current
  // vocabulary, with the program column, the operating-steps column or both.
  virtual QString ConvHextoTov(const QString& hex, bool showProgram, bool showSteps) = 0;
  // The hex code as numbered BASIC lines (box 0 as TovModule::gTovBoxZero).
  virtual QString ConvHextoOrv(const QString& hex) { (void)hex; return {}; }
};

inline TileLanguagePort* tileLanguagePort() { return detail::PortSlot<TileLanguagePort>::installed; }
inline TileLanguagePort* setTileLanguagePort(TileLanguagePort* port) { return detail::installPort(port); }

// An editor with the three views of a tile program (0 BASIC text, 1 code view, 2 hex view).
class TileViewHost {
public:
  virtual ~TileViewHost() = default;

  // The editor as an object, so the pad can tell when it has gone.
  virtual QObject* tileViewObject() = 0;
  // Shows that view and sets the enabled states of the tile pad's controls for it.
  virtual void ChangeTovDataType(int view) = 0;
  // Whether the code view shows the program column and the operating-steps column.
  virtual bool mShowTovProg() const = 0;
  virtual void setShowTovProg(bool show) = 0;
  virtual bool mShowTovStep() const = 0;
  virtual void setShowTovStep(bool show) = 0;
  // The whole text of the hex view; replacing the whole text of the code view.
  virtual QString QHexEFText() const = 0;
  virtual void setQPrgEFText(const QString& text) = 0;
};

}  // namespace kw
