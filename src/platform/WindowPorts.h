// Launchers of windows that live in folders above the shell: the folder viewers, the
// single-instance tool windows, the machine-code converter and the tile-language set-up.
//
// Each slot is empty until the subsystem that owns the window sets it at start-up. The shell
// disables the menu items and buttons of an empty slot, so nothing pretends to work before its
// window exists. Tests set slots to plain widgets standing in for the windows.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kw {

// A single-instance window accessor: returns the one window, creating (and opening) it on first
// use. The caller shows it, modally or not.
using WindowAccessor = std::function<QWidget*()>;

struct ViewerPorts {
  std::function<void()> DoData;       // program-list viewer (asks for its folder once)
  std::function<void()> DoROM;        // program-slot list
  std::function<void()> DoBasicCmd;   // BASIC command reference
  std::function<void()> DoHTML;       // HTML reference
  std::function<void()> DoPinAssign;  // pin-assignment viewer
};

struct WindowPorts {
  WindowAccessor PrefWin;      // preferences window (shown modally)
  std::function<void(int page)> PrefWinNeedSetting;  // shows it modally on page 0-6 (5: Utilities)
  WindowAccessor MonWin;       // monitor window
  std::function<void()> monitorRefresh;  // MonWin.mcc.monitorRefresh of the monitor window
  WindowAccessor PanEditWin;   // graphics-board command assistant
  WindowAccessor PCGWin;       // character editor
  WindowAccessor FontCharWin;  // font viewer
  WindowAccessor AqmWin;       // LCD initialiser
  WindowAccessor IspWin;       // LPC and RISC-V firmware writer
  WindowAccessor EspWin;       // ESP firmware writer
  WindowAccessor AutoSendWin;  // auto program sender
  WindowAccessor DwnWin;       // download window (shown modally)
};

// The machine-code converter: each New() is a separate window, already shown.
struct B2PWinPort {
  std::function<QWidget*()> New;
  // Puts a source file's whole text (its mark and line ends as read) into the window's cEF, sets
  // its mCFile to path and calls SetTitle; a save writes the file back in the form it was read in
  // (Shift-JIS when shiftJis, else UTF-8).
  std::function<void(QWidget* window, const QString& text, const QString& path, bool shiftJis)> SetSource;
};

// The converter's openers as every folder calls them: the editor opens .c and .ias files with
// OpenB2P, the converter window's New and Open buttons use NewB2P and OpenB2P. The shell installs
// them at start-up (they beep, warn and ask for the source as the Utilities buttons do).
struct B2POpeners {
  std::function<void()> NewB2P;
  // path empty: asks for a C or hand-assembly source first.
  std::function<void(const QString& path)> OpenB2P;
};

inline ViewerPorts gViewerPorts;
inline WindowPorts gWindowPorts;
inline B2PWinPort gB2PWinPort;
inline B2POpeners gB2POpeners;
// TovLanguage.SetTovLang: builds the tile-language vocabularies once per run.
inline std::function<void()> gSetTovLangHook;

// A new empty converter window; nothing while the shell has not installed its opener.
inline void NewB2P() {
  if (gB2POpeners.NewB2P) gB2POpeners.NewB2P();
}
// A new converter window holding the source at path (empty: asks for one); nothing while the
// shell has not installed its opener.
inline void OpenB2P(const QString& path = {}) {
  if (gB2POpeners.OpenB2P) gB2POpeners.OpenB2P(path);
}

}  // namespace kw
