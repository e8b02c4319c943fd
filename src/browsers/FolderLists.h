// What the folder browsers list and show, without any window: the program list's folder and
// file rows and the preview each file gets, the command reference's and the pin viewer's files
// read whole, the HTML reference's pages, and the names the three references show.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace browsers {

// ---- Program list

enum class RowIcon { None, Folder, File };

struct ListRow {
  QString text;
  QString tag;  // the folder or file (absolute path); empty for a parent row at a root
  RowIcon icon = RowIcon::None;
};

// True for the twelve endings the folder list shows (letter case ignored).
bool isListedInFolderList(const QString& name);
// True for the eleven endings the file list shows (".BIN" is not among them).
bool isListedInFileList(const QString& name);

// The folder list of folder: ".." first (tag the parent, empty at a root), then the visible
// subfolders and the visible files of the known kinds, in the list's text order.
QList<ListRow> listDataFolder(const QString& folder);
// The file list of folder: its files (not folders) of the known kinds whose names do not begin
// with ".", in the list's text order.
QList<ListRow> listFileList(const QString& folder);

// How a file is previewed, chosen by the end of its name; the first rule that matches wins.
enum class Preview {
  None,         // no rule matches: the previews stay as they are
  ProgramText,  // .TXT; .BAS and .BIN while BAS-is-text is on: the program as text, font 1
  SourceText,   // .c, .ias: the file's text in the system font
  Html,         // .HTML, .HTM: a local page
  Picture,      // .PNG, .JPG, .TIF
  MemoryImage,  // .BAS, .BIN while BAS-is-text is off: program 0 of the image, font 1
  Script,       // .JS: the program as text, font 2
  Link,         // .webloc, .url: the file's text, font 1
};
Preview previewOf(const QString& name, bool basIsText);

// What a preview shows of a file: its text or its picture, or, when the file is none a program
// file may be (a FIFO, a folder, a file over 16 MB, one that cannot be read), why not; a source
// is shown only where the converter would open it (sourcetext::readFile: over 1 MB it is not).
// Every kind reads through the program files' guarded reader, so no preview waits on a file.
struct PreviewContent {
  QString text;     // text previews
  QImage picture;   // Picture: null when the bytes are no picture
  QString refusal;  // not empty: the file is not shown, and this sentence says why
};
PreviewContent loadPreview(const QString& path, Preview kind);

// The text a text preview shows; empty for the other kinds and for a refused file.
QString previewText(const QString& path, Preview kind);

// The whole text of a file as UTF-8; empty when there is no such file, it cannot be opened or
// it is larger than any program file.
QString LoadText(const QString& path);

// True for names the Open button sends to the machine-code converter (".c", ".ias").
bool opensInConverter(const QString& name);

// ---- References

// The name without the first ".TXT", then the first ".BAS", ".HTML" and ".HTM" (letter case
// ignored, wherever each stands).
QString stripEndings(const QString& name);

struct TextRow {
  QString text;  // the shown name
  QString body;  // the file's whole text, line ends LF
};

// The command reference of folder: one row per visible file whose name neither begins with "."
// nor holds "README"; unreadable files are left out. Empty when the folder does not exist.
QList<TextRow> loadReferFolder(const QString& folder);
// The pin files of folder: one row per visible file whose name does not begin with ".".
QList<TextRow> loadPinFolder(const QString& folder);

struct PageRow {
  QString text;
  QString path;
};
// The HTML reference's pages: every visible file of folder whose name does not begin with ".".
QList<PageRow> listHtmlFolder(const QString& folder);

}  // namespace browsers
