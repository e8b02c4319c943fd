// The Window menu's entries of open editors: one entry per editor, captioned with its title,
// that brings the editor to the front. The entries live only in the menu (WindowMenu()), after
// its fixed items, tagged "OVFileMenu" (QAction::data).
#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

// An entry of the Window menu standing for one window. It has no name, so the menu router
// leaves it alone; choosing it shows its window.
class WindowMenuItem : public QAction {
public:
  explicit WindowMenuItem(QWidget* window, QObject* parent = nullptr);

  // True when window is the very window of this entry.
  bool IsWindow(const QWidget* window) const;
  // Shows the window in front of the others; false (the entry passes the command on to no one).
  bool Event_Action();

  QPointer<QWidget> mWindow;
};

namespace WinModule {

// Whether a window brought to the front takes the keyboard: a window the user asked for does; a
// helper shown beside the window the user types in (the character palette) leaves it there.
enum class FrontKeys { Take, Leave };

// Brings window to the front of the others, restored first when it is minimised (a plain show
// leaves a minimised window where it is) and shown when hidden. Every launcher, menu entry and
// question that brings a window forward does it this way. Nothing for nullptr.
void BringToFront(QWidget* window, FrontKeys keys = FrontKeys::Take);

// Sizes window to the free area of the screen it is on (the screens as the platform services
// give them): no larger than the area, its frame included, though never below its minimum size
// (a window whose content cannot shrink scrolls it instead, and has a minimum that fits). Where
// the window stands is its own and its window manager's business. The frame is the window's own
// once the window manager has framed it, else one as large as a framed window of this run had,
// else the style's title bar and border.
void FitOnScreen(QWidget* window);
// From now on every window fits its screen when it is shown, whenever it is resized while shown,
// and once more when its window manager's frame turns out larger than was reckoned: no window of
// the run has parts past the screen's edge, whatever the screen's size and scale. Needs the
// application object; once per run, later calls do nothing.
void KeepWindowsOnScreen();

// Appends an entry for window, captioned with its current title. An entry goes by itself when
// its window is destroyed.
void OpenOVEditorWin(QWidget* window);
// Moves the window's entry to the end of the menu with the window's current title; false when
// the window has no entry.
bool ChangeOVEditorTitle(QWidget* window);
// Removes the window's entry, only that one; nothing when it has none.
void CloseOVEditorWin(QWidget* window);

}  // namespace WinModule
