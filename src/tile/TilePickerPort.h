// The pickers as the editor's tile view calls them: the chain that builds one command, and the
// line edit picker. Installed at start-up.
#pragma once

#include "tile/TilePickers.h"

namespace TilePickerPort {

// The installed implementation (the real windows).
kw::TilePickers& instance();
// Installs instance() as the tile view's pickers.
void install();

}  // namespace TilePickerPort
