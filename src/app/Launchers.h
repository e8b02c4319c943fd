// The one table of launchers: each row names a menu item and/or a tool-window button, the rule
// that says whether what it opens is there (a port or slot installed by its subsystem), what it
// does, and whether its window is shown modally. The menu binding (App::bindMenuHandlers) and
// the tool window's buttons (toolwin::refreshLaunchers and their clicks) both read it, so the
// two never disagree. A new window with an existing slot needs no row at all: it only sets its
// slot in Subsystems.cpp; a new kind of launcher is one row here.
#pragma once

#include "platform/WindowPorts.h"

#include <QList>

#include <functional>

namespace launchers {

enum class Modality { Plain, Modal };

struct Launcher {
  const char* item = nullptr;    // menu item name; nullptr: no menu item
  const char* button = nullptr;  // tool-window button objectName; nullptr: no button
  std::function<bool()> available;
  std::function<void()> action;
  Modality modality = Modality::Plain;
};

// A launcher of a single-instance window: available while its slot is set, shows the window.
Launcher window(const char* item, const char* button, kw::WindowAccessor kw::WindowPorts::*slot,
                Modality modality = Modality::Plain);
// A launcher of a viewer: available while its viewer is set, runs it.
Launcher viewer(const char* item, const char* button, std::function<void()> kw::ViewerPorts::*slot);

// Every launcher, in the tool window's order (top to bottom), then the menu-only ones.
const QList<Launcher>& all();
// The row of a menu item or of a button; nullptr when none names it.
const Launcher* forItem(const QString& item);
const Launcher* forButton(const QString& button);

}  // namespace launchers
