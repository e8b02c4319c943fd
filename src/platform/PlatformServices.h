// The desktop seam: browser, dialogs, message boxes, beep and screens.
//
// Every window and every logic function that needs one of these asks platform() instead of
// calling Qt directly, so tests install a fake that records the calls and answers the dialogs
// (no test ever blocks on a modal dialog).
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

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
};

struct OpenDialogSpec {
  QString startFolder;
  QString title;
  QString filter;
  bool multiple = false;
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

// p moved so that a window of the given size lies within area, its top-left corner first when
// the window is larger than the area. Stored window places go through it before a window moves.
QPoint clampOnto(QPoint p, QSize size, const QRect& area);

// The services in force. Until something is installed, the Qt implementation is used.
PlatformServices& platform();
// Installs services (not owned) and returns the previous ones; nullptr restores the default.
PlatformServices* setPlatform(PlatformServices* services);

}  // namespace kw
