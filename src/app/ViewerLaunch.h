// The five folder browsers open through one flow: a browser that is open only comes to the
// front; otherwise its folder is asked for when the preferences hold none (and stored at once,
// before any window opens), then the window opens and loads it. Only the rows differ.
#pragma once

#include "platform/BrowserHostPort.h"

#include <QString>

#include <functional>

class PreferClass;

namespace viewerlaunch {

struct Row {
  kw::Browser which;
  QString title;                                  // the folder dialog's title
  std::function<QString()> prompt;                // its prompt (one follows the interface language)
  std::function<QString&(PreferClass&)> folder;   // the preference folder, empty while unset
  bool clearsWebFlagOnCancel = false;             // the program list's launch may come from the web menu
};

// The row of a browser.
const Row& row(kw::Browser which);

// toolwin.mOpenDATA, mOpenRef, mOpenHTML, mOpenPin, mOpenROM.
bool isOpen(kw::Browser which);
void setOpen(kw::Browser which, bool open);
// Every flag false, as at start-up.
void resetOpen();

// The window steps a browser's folder installs: bring the open window to the front; create it
// and load its folder.
struct Window {
  std::function<void()> bringToFront;
  std::function<void()> openAndLoad;
};

// Runs the flow for one browser.
void launch(kw::Browser which, const Window& window);

}  // namespace viewerlaunch
