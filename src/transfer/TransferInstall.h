// The program-slot and transfer windows at start-up: the tool window's ROM-list command, the
// download and auto-sender windows, the editors' online upload and the terminal's slot listing.
#pragma once

namespace TransferInstall {

void install();

}  // namespace TransferInstall
