// Reading program files into display-font text (U+FEFF first, then one unit per board code),
// whatever they hold: board bytes, UTF-8 or UTF-16 text, or a memory-image slot.
#pragma once

#include "charset/OVFDModule.h"
#include "formats/ProgramSave.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace OVFDModule {

// Files larger than this are not program files; loading them gives the empty string.
inline constexpr qint64 kMaxProgramFileSize = 16 * 1024 * 1024;

// Why a program file was not read. A window that opens program files must not open one it was
// refused as an empty program: its next save would write that over the file.
// NotAProgram: a name for memory images whose bytes are neither an image nor a text.
enum class LoadRefusal { None, Missing, NotAFile, TooLarge, Unreadable, NotAProgram };

struct LoadStatus {
  LoadRefusal refusal = LoadRefusal::None;
  QString detail;  // the system's words for an unreadable file
  bool ok() const { return refusal == LoadRefusal::None; }
};

// A program file's bytes as they are, or (empty) why they were not read.
struct ProgramBytes {
  QByteArray bytes;
  LoadStatus status;
};

// What a program file was read as: text (board bytes, UTF-8 or UTF-16), or a memory image.
enum class ProgramForm { Text, MemoryImage };

// What a Unicode text read from a file was, for a save over that file to write it back as the
// same kind of text: its encoding, whether it had a byte-order mark, its line end and its lines
// as they stood (the characters the board lacks included). Empty (unicode false) for board bytes,
// a memory image and anything not read from a file.
struct TextOrigin {
  enum class Encoding { Utf8, Utf16LE, Utf16BE };
  bool unicode = false;
  Encoding encoding = Encoding::Utf8;
  bool mark = false;
  QString lineEnd = QStringLiteral("\n");  // the text's first line end: LF, CR LF or CR
  QStringList lines;                        // the text's lines, without their line ends
  QStringList lineEnds;                     // the end after each line but the last, as it stood
  QString path;                             // the file it was read from (set by the window)
  // The save kind of the encoding (kSaveUtf8 or kSaveUtf16); -1 when not a Unicode text.
  qint64 saveKind() const;
};

// A program file's display-font text as LoadOVFD gives it, or (empty) why it was not read.
struct ProgramText {
  QString text;
  LoadStatus status;
  ProgramForm form = ProgramForm::Text;
  // The save kind that writes the program back in the form it was read in: UTF-8 or UTF-16 (a
  // UTF-8 text with or without its mark), board bytes with CR LF or LF line ends, or the memory
  // image.
  qint64 saveKind = kSaveBoardLF;
  // A text without a mark whose bytes are UTF-8 holding characters past ASCII, which board bytes
  // could be too (unmarkedReading): read as UTF-8 (readAsUtf8), or as board bytes (alsoUtf8).
  // Either is said where the program is shown or sent (readingNote).
  bool readAsUtf8 = false;
  bool alsoUtf8 = false;
  // Whether the text holds anything past ASCII, where its reading decides what it shows.
  bool pastAscii = false;
  // A Unicode text as it stood, for a save over the file (ProgramSave's SaveOVFD).
  TextOrigin origin;
};

// How a text without a mark reads: not UTF-8 at all (a byte sequence UTF-8 does not allow, or a
// zero byte), ASCII (either reading gives the same), or UTF-8 that is taken as UTF-8 or as board
// bytes. Board bytes are often UTF-8 too (a kana of codes 194-223 before one of 128-191 is a
// two-byte sequence, a graphics code 225-239 before two such codes a three-byte one), so the
// characters past ASCII are weighed by whether each stands as a writer of UTF-8 puts it, and UTF-8
// is taken where at least as many do as do not (and one does). They stand so: a character of the
// blocks texts are written in (punctuation, arrows, shapes and symbols, CJK punctuation, kana,
// kanji, Hangul, full-width forms), a no-break space, Kiltwick's own forms of the board's controls
// and graphics (U+0100-U+011F, U+0180-U+019F, U+01E0-U+01FF), a Latin-1 sign next to an ASCII
// letter or digit (25°C), an accented Latin letter next to an ASCII letter (Café), a letter of
// another script next to a letter of its own script, a combining mark after a letter. A C1 control
// (U+0080-U+009F), which no writer of UTF-8 puts in a text, makes it board bytes at once (a kana
// before a graphics code), and a private-use character stands as no writer puts it.
enum class UnmarkedReading { NotUtf8, Ascii, Utf8, BoardBytes };
UnmarkedReading unmarkedReading(QByteArrayView bytes);
// What a window says of how it read a program whose bytes could be read two ways, before what it
// left out: "Read as UTF-8 (no mark)" or "Read as board bytes, not UTF-8"; else nothing. Short
// enough for the editor's status line at its default width.
QString readingNote(const ProgramText& program);
// What a reader that takes a file's program without showing it (the terminal's drop, the Stack,
// the web emulator's open) says of how it read the file, when it leaves nothing out to name after
// the reading: "“a.txt”: Read as UTF-8 (no mark)."; empty when note (readingNote) is.
QString readingMessage(const QString& fileName, const QString& note);
// What the editor's status line says of a text it opened: readingNote where that says something,
// else the form of a text holding anything past ASCII ("Read as board bytes", "Read as UTF-8",
// "Read as UTF-16"); nothing for an ASCII text or a memory image.
QString readingName(const ProgramText& program);

// A program file's text as the board gets it: read as the editor reads the file it opens (its
// display-font text as Unicode text, folded onto the board's characters), for every road that
// makes board bytes of a file (the stack, the web emulator, the terminal's drop). A character
// the board has no code for is left out, never written as another code.
struct BoardReading {
  QString text;                        // display-font text, every unit a board code
  QStringList leftOut;                 // each character left out once, in the order of first place
  std::optional<Unheld> firstLeftOut;  // where the first of them stood: its line and that line
};
BoardReading ReadForBoard(const QString& displayText);

// Whether path names a file a program file may be read from, without opening it: a regular file
// (links followed) of at most kMaxProgramFileSize. For windows that hand the file on (a page
// view) after the same checks ReadProgramFile makes.
LoadStatus checkProgramFile(const QString& path);
// Reads a program file whole: a regular file (links followed) of at most kMaxProgramFileSize.
// Never waits on a FIFO or device, even one put in the file's place after it was checked.
ProgramBytes ReadProgramFile(const QString& path);
// The display-font text of a program file, read as LoadOVFD reads a named file, and what it was
// read as.
ProgramText LoadProgram(const QString& path, qint64 slot);
// What LoadProgram makes of a file at path holding `bytes`: the one reading of a program file's
// bytes, for the loader and for a writer that checks what it is about to write.
ProgramText DecodeProgram(const QByteArray& bytes, const QString& path, qint64 slot);
// What a file's bytes hold, told by their content whatever the file's name: text marked as UTF-8 or
// UTF-16 first; then memory images (isMemoryImageFile); then a text without a mark (UTF-8 or board
// bytes, as unmarkedReading tells), in which a program never holds a zero byte; else neither. The
// one answer for the loader and for the writer of memory images, which keeps a file's other slots
// only when it holds images.
enum class ProgramContent { Text, MemoryImages, Neither };
ProgramContent contentOf(const QByteArray& bytes);
// Whether one program may be saved over the file at path without asking, as memory images
// (memoryImages) or as a text (a text form, a link file): told by what the file holds
// (contentOf), never by its name; a file that is gone takes either. Anything else asks for a
// file, so that nothing the save cannot hold (the other slots of a stack, a text under a memory
// image's name) is written over. The one in-place rule of every window that saves a program
// back to the file it came from.
bool savesInPlace(const QString& path, bool memoryImages);

// The reason of a refusal as the end of a sentence ("it is larger than 16 MB, ..."); empty for
// a file that was read.
QString refusalReason(const LoadStatus& status);
// The one message a window shows for a program file it refused to open: the file's name and
// the reason.
QString refusedMessage(const QString& path, const LoadStatus& status);

// The display-font text of a file. With no file (empty path) the user picks one from an open dialog
// offering TXTBASIC. A file is read by its content (contentOf), whatever its name: the slot `slot`
// of memory images, or a text, which is the program of slot 0 (other slots are empty), read as
// UTF-8 or UTF-16 by its mark, as UTF-8 without one where unmarkedReading says so, else as board
// bytes. Bytes that are neither are read as board bytes, except under a name ending ".BAS" or
// ".BIN" (any case), where they are refused (NotAProgram). The preference mBASisText reads every
// file as text, whatever it holds. Never fails: a cancelled dialog, a missing, unreadable or
// oversized file give the empty string (an empty program is U+FEFF alone). Windows that open a file
// use LoadProgram, which says why.
QString LoadOVFD(const QString& file, qint64 slot);

// The display-font text of bytes already in memory, told apart by their first two bytes:
// EF BB UTF-8, FF FE UTF-16 little-endian (taken as is), FE FF UTF-16 big-endian, else board
// bytes. No memory-image step.
QString LoadOVFD(const QByteArray& data);

// Bytes as a text stream reads them: UTF-8, or UTF-16 by its mark.
QString streamText(QByteArray bytes);
// The whole text of a file as a text stream reads it (UTF-8, or UTF-16 by its mark); empty with
// no file or one ReadProgramFile refuses.
QString LoadTextFile(const QString& file);

// UTF-16 little-endian bytes as a string of units, the first unit included. An odd last byte is
// kept as a unit of its own (high byte 0).
QString Utf16LEToDisplayText(const QByteArray& bytes);
// The units of a string as UTF-16 little-endian bytes (the byte-order mark is the first unit).
QByteArray DisplayTextToUtf16LE(const QString& text);

}  // namespace OVFDModule
