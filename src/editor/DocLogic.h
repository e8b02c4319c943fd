// The reckoning behind an editor's document operations, without widgets: the paced send's
// buffer, chunks and echo; the save forms, their suggested names and the tile header texts; the
// memory stack's slot rows and rewrites; the find window's matching; the printout's blocks.
#pragma once

#include "charset/RbtModule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace DocLogic {

// ---- Sending ------------------------------------------------------------------------------------

// The board bytes of a Fennick send: text and one LF, every run of line ends made one LF, folded
// to board codes, one byte per code.
QByteArray sendBuffer(const QString& text);
// An Orvane send types what OVFDModule::TypedLinesOfText makes of the editor's text, or nothing.
// The bytes one tick takes from the front of pending: up to and including the first LF when it
// lies within n bytes, else n bytes (all that is left when fewer).
QByteArray nextChunk(const QByteArray& pending, int n);
// The receive view's echo of sent bytes (the board character set's own).
using RbtModule::echoText;
// The label of a send that has sent value of max bytes: the rounded percentage and "%".
QString percentText(qint64 value, qint64 max);
// The pause the send-interval popup's text asks for (its leading integer), 200 when none.
int tickInterval(const QString& popupText);
// The terminal's name of an import row: the Fennick row "&." stands for ".".
QString importName(const QString& rowText);
// The import popup's rows of an Orvane BASIC editor after its opening: "0"-"14", "100"-"227".
QStringList orvaneImportRows();

// ---- Save forms ---------------------------------------------------------------------------------

struct SaveForm {
  QString caption;
  QString typeName;   // FileTypes1 type name(s), ";"-separated for the link rows
  QString extension;  // of the suggested name, with its dot; empty: none
  bool isExport = false;
};
inline constexpr int kMemoryRow = 4;
inline constexpr int kHtmlRow = 5;
// The rows of the save-form popup for a target machine (11 for Orvane BASIC, else 9).
QList<SaveForm> saveForms(qint64 target);
// The kind-specific pieces for a text form: ".TXT"/"TXTBASIC", or ".js"/"LFILE" on Fennick.
QString textExtension(qint64 target);
QString textTypeName(qint64 target);

// The file's name without its last dot and what follows ("Untitled" for none).
QString baseName(const QString& fileName);
// The text forms' name: the title up to its last dot when it has one, else the file's full
// name ("Untitled" for none); a trailing dot dropped.
QString textName(const QString& title, const QString& fileName);
// Whether a save in row may write the document's file at path in place, without asking: told by
// what the file holds (the loader's reading of its content), never by its name. A text form goes
// over a text, the memory form (one slot) over memory images, either over a file that is gone;
// an export never goes over the document's file. Anything else asks for a file, so that nothing
// a form cannot hold (the other slots of a stack) is written over.
bool savesInPlace(int row, const QString& path);
// The name the save dialog suggests for row, with fileName the document's name (empty: none).
// The dialog asks because the save may not go over the document's file, so it never suggests
// that file: it numbers the name as Save As does, with the window number winCount.
QString suggestedName(int row, qint64 target, const QString& title, const QString& fileName, qint64 winCount);
// name with a blank and the window number before its extension ("prog.TXT", 3: "prog 3.TXT").
QString numberedName(const QString& name, qint64 winCount);
// Save As: the file's name without its extension, a blank, the window number and ".TXT" (or
// ".bin" for the memory form).
QString saveAsName(const QString& fileName, qint64 winCount, bool memory);
// The scratch file's name of an online save of a program without a file.
QString scratchName(int row, qint64 target);
// A window title: the file's name, " (", the window number and ")".
QString windowTitle(const QString& fileName, qint64 winCount);
// The text a Tovrik editor writes from view (0 BASIC, 1 tile program, 2 hex); an export of the
// tile view is the tile text alone.
QString tovrikSaveText(qint64 view, const QString& basic, const QString& tile, const QString& hex,
                       bool exportRow);

// ---- Memory stack -------------------------------------------------------------------------------

inline constexpr qint64 kSlotBytes = 1024;
// The highest listed slot of a file of length bytes; -1 for an empty file.
qint64 highestSlot(qint64 length);
// The highest slot the popup lists for a document's file at path: by its length when the file
// holds memory images (contentOf, as the loader reads it); slot 0 alone for a text, which holds
// one program, and for a new, missing or unreadable file or none.
qint64 listedSlots(const QString& path);
// The slot a save in row writes, with slot k current, when the document's file is at path: so
// the current slot after the save, which the popup shows. The memory form writes slot k into a
// file that holds memory images and makes any other file the image alone, slot 0; a text form
// makes the file a text, slot 0 alone; an export leaves the document and its slot as they are.
qint64 slotWritten(int row, const QString& path, qint64 k);
// The popup's rows for highest slot n ("-" a separator); an "Append" request adds n + 1.
// Returns the rows and sets *highest to the resulting highest number row.
QStringList stackRows(qint64 n, const QString& request, qint64* highest = nullptr);
// bytes with 0xFF in front until it holds slot k.
QByteArray padToSlot(const QByteArray& bytes, qint64 k);
// A new empty slot k: the slots from k up move one higher.
QByteArray insertSlot(const QByteArray& bytes, qint64 k);
// Slot k removed: the slots above it move one lower.
QByteArray deleteSlot(const QByteArray& bytes, qint64 k);

// ---- Find ---------------------------------------------------------------------------------------

// The find field's text as board text, each character folded as typing it into the program folds
// it (kana in any form to the board's kana, a voiced one to letter and mark). A character the
// board has no form for stays as typed, so the term matches nothing rather than something else.
QString findTerm(const QString& typed);
// The replacement field's text as typing it into the program would leave it; the characters the
// board has no code for, left out, are added to *removed when it is given.
QString replacementText(const QString& typed, QStringList* removed = nullptr);
// Matches are found with BoardCase::indexOf: ASCII letters alike apart from case, every other
// character only itself.
// Every occurrence, left to right without overlap, replaced; the inserted text is not searched.
QString replaceAll(const QString& text, const QString& term, const QString& replacement);
// The first visible line that shows a match on line with three lines above it.
inline qint64 firstVisibleLine(qint64 line) { return line - 3 < 0 ? 0 : line - 3; }
// The 160 special characters of the find window's popups: U+0100 + code for the codes 0-31
// and 128-255.
QStringList specialCharacters();

// ---- Printing -----------------------------------------------------------------------------------

// Where each page's block of a laid-out text begins and ends: lineBottoms are the bottoms of its
// lines in order (points from the top), pageHeight the room per page. Each block ends on a line
// boundary; a line taller than the page gets a page of its own. Pairs of [top, bottom).
QList<std::pair<double, double>> pageBlocks(const QList<double>& lineBottoms, double pageHeight);

}  // namespace DocLogic
