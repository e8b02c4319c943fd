// The file New/Open dispatcher as the folders below it see it: new editors, opening a file in
// the window that suits it, and files dropped on the tool window or the terminal. Installed at
// start-up by whoever implements the dispatcher; until then fileDispatchPort() is nullptr and
// New, Open and drops stay disabled.
#pragma once

#include "platform/PortSlot.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kw {

class FileDispatchPort {
public:
  virtual ~FileDispatchPort() = default;

  // A new empty editor for target machine 1 (Orvane BASIC), 2 (Fennick) or 3 (Tovrik), shown.
  virtual QWidget* DoFileNew(int targetOS) = 0;
  // Opens path (empty: asks for a file) in the window that suits it; the editor that received
  // it, or nullptr (cancelled, or a window that is not an editor).
  virtual QWidget* DoFileOpen(const QString& path) = 0;
  // The local paths of one drop, folders included, in drop order; folders are skipped here.
  virtual void ToolDropObject(const QStringList& paths) = 0;
};

// The installed dispatcher, or nullptr.
inline FileDispatchPort* fileDispatchPort() { return detail::PortSlot<FileDispatchPort>::installed; }
// Installs one (not owned; nullptr removes it) and returns the previous one.
inline FileDispatchPort* setFileDispatchPort(FileDispatchPort* port) { return detail::installPort(port); }

}  // namespace kw
