// The Window menu's entries of open editors: one entry per editor, captioned with its title,
// that brings the editor to the front. The entries live only in the menu (WindowMenu()), after
// its fixed items, tagged "OVFileMenu" (QAction::data). Also where the program's windows stand:
// brought to the front, no larger than their screen, and placed within it from their real frame.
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
// frame is FrameOf's.
void FitOnScreen(QWidget* window);
// The largest inside window may have on the screen it is on: the screen's free area less its
// frame, reckoned as FitOnScreen does.
QSize RoomOnScreen(const QWidget* window);
// Where window stands, its frame (title bar included) around its inside: the frame the window
// manager gave it while it is on the screen (none where nothing frames the windows), else the one
// it had when it was last shown, else one as large as a framed window of this run had, else the
// style's title bar and border. Qt's own frame geometry is not asked: it keeps the frame it knew
// at the window's last move, which before the window manager framed it is none.
QRect FrameOf(const QWidget* window);
// From now on window is placed from its real frame every time it is shown: once the window
// manager has framed it (the window is on the screen), and again whenever that frame turns out
// other than the one it was placed with, it is fitted to its screen and placed where the program
// last asked (PlaceOnScreen, PlaceBeside) or, asked nothing, kept where it stands within the
// screen; a window standing beside it waits for it. Between showings it fits its screen whenever
// it is resized while shown. Only the windows given here are watched, each by a filter of its
// own: every window of the program asks for it as it is made. Nothing for nullptr; once per window.
void KeepOnScreen(QWidget* window);
// Whether KeepOnScreen was asked for window.
bool KeepsOnScreen(const QWidget* window);
// Which corner of a window a place is for: its frame's (title bar included) or its inside's.
enum class Corner { Frame, Inside };
// Places window with the corner's top-left at topLeft where the whole frame then lies within the
// free area of a screen, else as near as it does (kw::placeOnScreens): now, by the frame it has
// as far as it is known, and once more by its real frame when it is shown (KeepOnScreen).
void PlaceOnScreen(QWidget* window, QPoint topLeft, Corner corner = Corner::Frame);
// How the top of a window placed beside another is taken: level with the other's inside top, or
// kept where it is.
enum class Tops { Level, Keep };
// Places window beside other: gap pixels right of other's inside (the two frames apart by what
// the frames leave of them, never over each other), else left of it, else with other moved as
// little as it takes for both to show whole, else as near as fits (kw::placeBeside). Now, and
// once more when both have their real frames: a window shown before other is framed waits for it.
void PlaceBeside(QWidget* window, QWidget* other, int gap, Tops tops);

// Appends an entry for window, captioned with its current title. An entry goes by itself when
// its window is destroyed.
void OpenOVEditorWin(QWidget* window);
// Moves the window's entry to the end of the menu with the window's current title; false when
// the window has no entry.
bool ChangeOVEditorTitle(QWidget* window);
// Removes the window's entry, only that one; nothing when it has none.
void CloseOVEditorWin(QWidget* window);

}  // namespace WinModule
