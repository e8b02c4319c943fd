// Showing the windows that the launchers reach through their accessors.
#pragma once

class QWidget;

// Shows window in front of the others (nothing for nullptr).
void showWindow(QWidget* window);
// Shows window modally and returns when it has been closed or hidden (nothing for nullptr).
void showModal(QWidget* window);
