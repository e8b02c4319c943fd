// The desktop seam: browser, dialogs, message boxes, beep and screens.
//
// Every window and every logic function that needs one of these asks platform() instead of
// calling Qt directly, so tests install a fake that records the calls and answers the dialogs
// (no test ever blocks on a modal dialog).
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QPrinter;

namespace kw {

enum class MsgIcon { None, Note, Caution, Stop, Query };

// A message dialog with up to three buttons. An empty caption hides that button; the action
// button is always shown ("OK" when its caption is empty).
struct MessageSpec {
  QString title;
  QString text;         // the main message
  QString explanation;  // smaller text under it, may be empty
  MsgIcon icon = MsgIcon::Note;
  QString actionCaption;     // default button
  QString alternateCaption;  // second button
  QString cancelCaption;     // cancel button (Esc)
};

enum class MsgResult { Action, Alternate, Cancel };

// A save dialog: the five things the application's save dialog takes.
struct SaveDialogSpec {
  QString startFolder;    // empty: the user's Documents folder
  QString prompt;         // shown above the file list
  QString suggestedName;  // file name filled in
  QString title;
  QString filter;         // Qt name filter, e.g. "Text (*.txt)"; empty for all files
  QString selectedFilter; // the one of filter's ";;"-separated filters chosen at first; empty: the first
};

// What a save dialog gave: the path and the name filter the user left chosen (a picture save
// picks its format from it).
struct SaveChoice {
  QString path;
  QString filter;
};

struct OpenDialogSpec {
  QString startFolder;
  QString title;
  QString filter;
  bool multiple = false;
  QString prompt;         // shown above the file list; empty: the dialog's own
  QString buttonCaption;  // the accept button's caption; empty: the dialog's own ("Open")
};

struct FolderDialogSpec {
  QString startFolder;    // empty: the user's Documents folder
  QString title;
  QString prompt;         // shown above the folder list; empty: the dialog's own
  QString buttonCaption;  // the accept button's caption; empty: the dialog's own ("Choose")
};

class PlatformServices {
public:
  virtual ~PlatformServices() = default;

  // Opens an address in the user's browser; false when nothing could open it.
  virtual bool openUrl(const QUrl& url) = 0;

  // Modal dialogs. A cancelled dialog gives std::nullopt (or an empty list).
  virtual std::optional<QString> saveFile(const SaveDialogSpec& spec) = 0;
  virtual QStringList openFiles(const OpenDialogSpec& spec) = 0;
  virtual std::optional<QString> selectFolder(const QString& startFolder, const QString& title) = 0;
  // The folder dialog with a prompt and a button caption. Services without them fall back to
  // the plain folder dialog.
  virtual std::optional<QString> chooseFolder(const FolderDialogSpec& spec);
  // The save dialog that also tells which name filter was chosen. Services that cannot tell
  // answer the dialog description's selected filter (else its first).
  virtual std::optional<SaveChoice> saveFileChoice(const SaveDialogSpec& spec);
  // The colour picker, starting at initial. The chosen colour, or std::nullopt when cancelled;
  // services without a picker answer cancelled.
  virtual std::optional<QColor> pickColor(const QColor& initial, const QString& title = {});
  // The print dialog for printer (its choices go into printer). True when the user confirmed;
  // the caller then paints on printer. Services without a dialog answer cancelled.
  virtual bool printDialog(QPrinter& printer, const QString& title = {});

  // A message box with one OK button.
  virtual void message(const QString& text, MsgIcon icon = MsgIcon::Note) = 0;
  // A message dialog with the buttons of spec; returns the one pressed.
  virtual MsgResult ask(const MessageSpec& spec) = 0;

  virtual void beep() = 0;

  // Available geometry of every screen (the primary first).
  virtual QList<QRect> screens() = 0;

  // The printer page-setup dialog, started from layout (a kw::pageLayoutToString text; empty:
  // the platform's defaults). The confirmed setup in that form, or std::nullopt when cancelled.
  // Services without a dialog answer cancelled.
  virtual std::optional<QString> pageSetup(const QString& layout);

  // Convenience forms built on the ones above.
  std::optional<QString> openFile(const OpenDialogSpec& spec);
  // Yes/No box with the query icon; true for Yes.
  bool askYesNo(const QString& text, const QString& yes = QStringLiteral("Yes"),
                const QString& no = QStringLiteral("No"));
  // The available geometry of the screen holding p, else the primary one.
  QRect screenAt(QPoint p);
};

// The file a save dialog's answer names: a name typed without an extension (no "." in it) gets
// the chosen name filter's first extension ("prog" under "Memory (*.bin *.bas)" is "prog.bin"),
// so that the file is listed by the open dialogs of its type. A name with an extension, and a
// filter without one ("All (*)"), leave the path as it is. Every service's save dialog answers
// through it.
QString withFilterSuffix(const QString& path, const QString& filter);
// The first extension a name filter lists, without its dot; empty when it lists none.
QString filterSuffix(const QString& filter);

// p moved so that a window of the given size lies within area, its top-left corner first when
// the window is larger than the area.
QPoint clampOnto(QPoint p, QSize size, const QRect& area);

// Where a window the program places at a point goes, by the free areas of the screens. wanted is
// its frame (title bar included) where the program would have it. It goes to wanted where that
// lies wholly within the screen holding wanted's centre (else the screen holding its top-left
// corner, else the first), else as near to wanted as it lies within that screen (its top-left
// corner first when it is larger). The frame's top-left corner; wanted's own when there are no
// screens.
QPoint placeOnScreens(const QList<QRect>& screens, const QRect& wanted);

// Where a window placed beside another goes, and where that other one then stands: both frames'
// top-left corners.
struct BesidePlaces {
  QPoint window;
  QPoint other;
  bool left = false;  // the window stands left of other
};
// A window (its frame's size) placed beside other (the other window's frame), gap pixels between
// the two frames, its frame's top at top. It goes right of other where a screen holds it there
// across, else as far left of it where one does (left first with leftFirst: a window opened from
// one that stands left of its own opener goes on that way), the other staying where it is. Where neither
// side has room but the screen holding other is wide enough for both side by side, other moves
// as little as it takes for the window to stand beside it whole, right of it or left of it. Else
// the window goes as near right of other as it lies within that screen, over other. Up and down
// each stays within its screen.
BesidePlaces placeBeside(const QList<QRect>& screens, QSize size, int top, const QRect& other, int gap,
                         bool leftFirst = false);

// The services in force. Until something is installed, the Qt implementation is used.
PlatformServices& platform();
// Installs services (not owned) and returns the previous ones; nullptr restores the default.
PlatformServices* setPlatform(PlatformServices* services);

}  // namespace kw
