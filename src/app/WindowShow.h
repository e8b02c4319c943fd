// Showing the windows that the launchers reach through their accessors.
#pragma once

#include "platform/WindowPorts.h"

#include <functional>

class QWidget;

// Shows window modally, in front of the others and restored when it was minimised, and returns
// when it has been closed or hidden (nothing for nullptr).
void showModal(QWidget* window);

// Runs a viewer launcher; nothing while it is not installed.
void launch(const std::function<void()>& viewer);
// Shows the window of a single-instance accessor, modally when told; nothing while the accessor
// is not installed.
void launchWindow(const kw::WindowAccessor& accessor, bool modal = false);
