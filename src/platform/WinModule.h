// The Window menu's entries of open editors: one entry per editor, captioned with its title,
// that brings the editor to the front. The entries live only in the menu (WindowMenu()), after
// its fixed items, tagged "OVFileMenu" (QAction::data). Also where the program's windows stand:
// brought to the front, no larger than their screen, and placed within it.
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
// leaves a minimised window where it is) and shown when hidden; with FrontKeys::Leave the
// restored window does not take the keyboard either. Every launcher, menu entry and question
// that brings a window forward does it this way. Nothing for nullptr.
void BringToFront(QWidget* window, FrontKeys keys = FrontKeys::Take);

// Sizes window to the free area of the screen it is on (the screens as the platform services
// give them): no larger than the area, its frame included, though never below its minimum size
// (a window whose content cannot shrink scrolls it instead, and has a minimum that fits). The
// frame is the window's own once the window manager has framed it, none for a window on the
// screen without one (nothing frames the windows there), else one as large as a framed window of
// this run had, else the style's title bar and border.
void FitOnScreen(QWidget* window);
// The largest inside window may have on the screen it is on: the screen's free area less its
// frame, reckoned as FitOnScreen does.
QSize RoomOnScreen(const QWidget* window);
// From now on window fits its screen when it is shown, whenever it is resized while shown, and
// once more when its window manager's frame turns out larger than was reckoned; a window the
// program placed (PlaceOnScreen) before it was framed is placed once more then. Only the windows
// given here are watched, each by a filter of its own: every window of the program asks for it
// as it is made. Nothing for nullptr; once per window.
void KeepOnScreen(QWidget* window);
// Whether KeepOnScreen was asked for window.
bool KeepsOnScreen(const QWidget* window);
// Which corner of a window a place is for: its frame's (title bar included, as QWidget::move
// takes it) or its inside's (as QWidget::setGeometry takes it).
enum class Corner { Frame, Inside };
// Every window the program places stands where this puts it: the corner's top-left at topLeft
// where the whole frame then lies within the free area of the screen holding it; a window wanted
// right of anchor (the frame of the window it stands beside, or the point it is placed at) with no
// room there goes as far left of it where there is room; else as near the wanted place as it lies
// within the screen (kw::placeOnScreens). Once the window manager has framed the window its real
// frame is kept within too. The window is kept on its screen from then on (KeepOnScreen).
void PlaceOnScreen(QWidget* window, QPoint topLeft, const QRect& anchor, Corner corner = Corner::Frame);

// Appends an entry for window, captioned with its current title. An entry goes by itself when
// its window is destroyed.
void OpenOVEditorWin(QWidget* window);
// Moves the window's entry to the end of the menu with the window's current title; false when
// the window has no entry.
bool ChangeOVEditorTitle(QWidget* window);
// Removes the window's entry, only that one; nothing when it has none.
void CloseOVEditorWin(QWidget* window);

}  // namespace WinModule
