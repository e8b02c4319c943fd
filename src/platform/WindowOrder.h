// The application's open windows in front-to-back order. The platform gives no such list, so
// the order is recorded from the windows' own activations: the window activated last is the
// front one. Windows never activated follow the activated ones, in creation order.
#pragma once

#include <QList>

class QWidget;

namespace WinModule {

// Starts recording activations of top-level windows (once per run; later calls do nothing).
// Needs the application object.
void TrackWindowOrder();
// The visible top-level windows, front-most first.
QList<QWidget*> WindowsFrontToBack();
// Records window as the front-most one, as its activation does.
void NoteWindowActivated(QWidget* window);

}  // namespace WinModule
