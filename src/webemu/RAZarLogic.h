// What the web emulator window works out without any widget: the scripts it runs in the page,
// the move of a program link between the two emulator bases, the program text an editor gets,
// the paced send's buffer, chunks and echoes, the five file forms, the reading of a file back
// into a link, and the window's controls and timers as one table.
#pragma once

#include "charset/RbtModule.h"
#include "formats/ProgramLoad.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace RAZarLogic {

// ---- Scripts run in the emulator page ----

inline const QString kExportScript = QStringLiteral("document.getElementById(\"btn_export\").click();");
inline const QString kReloadScript = QStringLiteral("location.reload();");
inline const QString kProgramPrefix = QStringLiteral("document.getElementById('program').value=");
inline const QString kClearScript = kProgramPrefix + QStringLiteral("\"\";");
// The line feed typed as the two characters backslash and n: 46 characters.
inline const QString kLineFeedScript = kProgramPrefix + QStringLiteral("'\\n';");
inline const QString kImportScript = QStringLiteral("document.getElementById('btn_import').click();");
inline const QString kEscScript = QStringLiteral("document.getElementById(\"btn_esc\").click();");

// The body of a single-quoted JavaScript string that holds text exactly: JSON's escapes (every
// control code, the double quote, the backslash, U+2028 and U+2029) plus the single quote.
// Plain text passes unchanged.
QString jsStringBody(const QString& text);

// The three scripts that type board bytes into the page's program field (DoImport): empty the
// field, set it, press the page's import button. Empty bytes give no scripts.
QList<QString> importScripts(const QByteArray& bytes);

// ---- Bases and links ----

// The address a base switch loads: the address moved onto the chosen base with its program,
// the bare chosen base for an address on neither base, the address itself when it already lies
// on the chosen base. Bases compare byte-exactly.
QString switchedAddress(const QString& chosen, const QString& address, const QString& base0,
                        const QString& base1);

// The kind of a base for link building: 1 for emulator base 1, else 0.
qint64 kindOfBase(const QString& base);

// What a reader of the page's program does with it, for the message when there is none.
enum class Taking { Save, Send, Transfer };

// The program the page's address carries, as Save, Save As, "to board" and "to Editor" take it:
// the board bytes of an emulator link on either base (OVFDModule::RAZarLinkProgram). Any other
// address (a page the user went on to, or typed) carries none: nullopt, and *refusal (when given)
// names the address and says that nothing was saved, sent or transferred.
std::optional<QByteArray> pageProgram(const QString& address, Taking taking, QString* refusal = nullptr);

// A program as an editor shows it: Unicode text with LF line ends, board codes above 127 (and
// control codes in strings) as U+0100 plus the code. The link's lines end where the project's line
// rule ends them (OVFDModule::isLineEnd: LF, CR, CR LF once), so %0D%0A, %0A and %0D give one
// program.
QString programText(const QByteArray& program);

// ---- Sending to the board ----

// The board bytes a send types of a program: its lines as programText ends them, each ended by
// one LF, no empty line. nullopt when the program is empty (nothing but line ends), and when the
// board would not keep a line of it as it stands (OVFDModule::TypedLines): then *refusal (when
// given) names the line and the reason and says nothing was sent.
std::optional<QByteArray> sendBuffer(const QByteArray& program, QString* refusal = nullptr);

// Cuts the next chunk off the front of data: a whole line with its LF when it fits in
// blockSize bytes, else blockSize bytes; a chunk never holds bytes of two lines.
QByteArray takeChunk(QByteArray& data, int blockSize);

// What the terminal shows of a chunk (the board character set's echo).
using RbtModule::echoText;

// Progress in whole percent of sent against total (0 when total is 0).
int percentSent(qint64 sent, qint64 total);

// ---- Files ----

enum class FileKind { None, Memory, Basic, WebText, Url, Webloc };

// The kind of a file type (identifier or display name): BinHex and MEMTYPE are the memory
// image, TXTBASIC BASIC text, OVWEBTXTTYPE web text, URLTYPE and WEBLOCTYPE the two link files.
FileKind kindOfType(const QString& typeName);

// The six types the window opens, in the open dialog's order, and the five it saves.
QString openTypes();
QString saveTypes();
// The kind a save dialog's answer asks for: an extension typed in the name that one of the five
// forms lists decides, unless the chosen filter's own type lists it too (".txt" is both BASIC and
// web text, ".bas" both BASIC and memory); else the chosen filter's type; None when neither
// tells. (The dialog has already added the filter's extension to a name typed without one.)
FileKind kindOfSave(const QString& chosenFilter, const QString& fileName);

// The bytes of a file of that kind holding the address (its program, pageProgram, for the BASIC
// text and memory image). Empty for FileKind::None; empty for an address that carries no program
// and for a memory image that cannot hold the program whole: then *refusal (when given) says why
// (pageProgram's message, or the image's naming the line), and nothing may be written. A memory
// image is the 1024-byte image alone, for OVFDModule::WriteMemImage to put into its slot of the file.
// The BASIC text holds the program's lines as programText ends them, each ended by LF; it is
// refused, as the editor's save refuses it, where it would not open again from path as the
// program: *refusal names the line.
QByteArray fileContent(FileKind kind, const QString& address, QString* refusal = nullptr, const QString& path = {});

// A file the window opens: the kind it opens as and what openedLink takes of it (a link file's
// bytes; a program's board bytes), or why it was refused.
struct OpenedFile {
  FileKind kind = FileKind::None;
  QByteArray content;
  OVFDModule::LoadStatus status;
  QStringList leftOut;  // characters of the program the board has no code for, left out
  QString reading;      // how the program was read, when that is worth a word (OVFDModule::readingNote)
  QString refusal;      // why a program the file holds cannot become a link: nothing opens then
  // A Unicode text as it stood (OVFDModule::TextOrigin, its path set), for a save over the file
  // to write it back as the same kind of text.
  OVFDModule::TextOrigin origin;
};
// Reads a file the window opens. A link file (".url", ".webloc") is of its kind by its name; a
// name of the program kinds (memory image, BASIC text, web text) says nothing of the form: the
// file is read by what it holds, as the editor's opener reads it (DecodeProgram), so memory
// images open as the memory image (slot 0) and a text as BASIC text, or as web text when a name
// web text claims holds a text that starts with a base. A name no kind claims opens as None.
// The program of either kind is the board bytes the editor reads of it (OVFDModule::ReadForBoard):
// what the board has no code for is left out and listed in leftOut. A program with a code 10 or 13
// within a line (a memory image's) is refused, naming the line: a link cannot carry it.
OpenedFile readFile(const QString& path, const QString& base0, const QString& base1);
// Whether a Save may write kind over the file at path without asking: the memory image over
// memory images, every other kind (each a text) over a text, either over a file that is gone
// (OVFDModule::savesInPlace, the editor's rule).
bool savesInPlace(FileKind kind, const QString& path);

// A file read back into a link.
struct OpenedLink {
  QString link;
  std::optional<QString> base;  // the window's new base, when the file brings its own
};

// The link of a link file's bytes, or of a program's board bytes (memory image and BASIC text,
// as readFile gives them). windowBase builds links for programs and the empty program.
OpenedLink openedLink(FileKind kind, const QByteArray& content, const QString& windowBase,
                      const QString& base0, const QString& base1);

// The longest address the web engine loads, in characters of its percent-coded form; a longer
// one is dropped without a word, so the page would go on showing what it showed.
inline constexpr qsizetype kMaxAddressLength = 2 * 1024 * 1024;
// Whether the page can be given the address.
bool pageCanCarry(const QString& address);
// The message for a file whose program makes an address the page cannot carry.
QString tooLongMessage(const QString& fileName);
// The message for a file opened without the characters the board has no code for, after how it
// was read (OpenedFile::reading) when that is given.
QString leftOutMessage(const QString& fileName, const QStringList& leftOut, const QString& reading = {});
// What the window says of a file it opened: what was left out (leftOutMessage), else how a text
// that could be read two ways was read (OVFDModule::readingMessage); empty when neither.
QString openedMessage(const QString& fileName, const OpenedFile& file);
// Whether two addresses name the same page and program, however each is percent-coded (the
// engine reports the address it shows in its own coding).
bool sameAddress(const QString& a, const QString& b);

// Whether a BASIC-text file is really a web-text file: a ".txt" both types claim, whose text
// starts with one of the bases.
bool looksLikeLinkText(const QByteArray& content, const QString& base0, const QString& base1);

// ---- The window's controls and timers ----

enum class ControlKind { WebView, Label, ProgressBar, TextField, BevelButton, Canvas, PopupMenu, TxButton };

struct ControlRow {
  const char* name;
  ControlKind kind;
  QRect rect;  // left, top, width, height below the menu bar
  int edges;   // Anchors::Edge flags
  const char* caption;
  const char* tooltip;
};

struct TimerRow {
  const char* name;
  int periodMs;
};

// The controls in creation order (timers left out) and the five timers.
const QList<ControlRow>& controls();
const QList<TimerRow>& timers();

// The window's size at creation.
inline constexpr int kWidth = 600, kHeight = 622;

}  // namespace RAZarLogic
