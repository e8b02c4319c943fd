// The graphics board's seams: the RevIdoz monitor port for the terminal and, later, the
// assistant's window slot.
#pragma once

class RevIdozFeed;

namespace graphicsboard {

// The feed that cuts the terminal's bytes into lines for the monitor's canvas (one per run).
RevIdozFeed& monitorFeed();
// Installs kw::revIdozMonitorPort() (kept when a test installed its own first).
void installMonitorLink();

}  // namespace graphicsboard
