// The fixed table of file types that every open dialog, save dialog and file drop names.
//
// A type pairs an identifier (the accessor's name) with a display name, an extension list and a
// classic Mac type code. Mac codes, ConformsTo and UTI are plain data here: dialogs filter by
// extensions and show each type by what the file is (its description), not its code name. A
// list of types is their display names joined by ";"; callers may also write literal lists of
// identifiers, split at "," or ";".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace FileTypes1 {

struct FileType {
  QString Identifier;  // the accessor's name, e.g. "MEMTYPE"
  QString Name;        // display name, e.g. "Memoy TYPE"
  QString Extensions;  // ".bin;.bas;.BIN;.BAS", each with its dot; empty for AnyType
  QString MacType;
  QString MacCreator;
  QString MIMEType;
  bool Imported = true;
  QString ConformsTo;
  QString UTI;
  QString Description;  // what the file is, in words: "Memory image"

  // Extensions split at ";" (empty list for AnyType).
  QStringList extensionList() const;
  // Qt name filter: what the file is, then its extensions, e.g. "Memory image (*.bin *.bas *.BIN
  // *.BAS)"; "All files (*)" for no extension.
  QString nameFilter() const;
  // The text form of a type is its display name.
  operator QString() const { return Name; }
};

// Builds and registers the nineteen types in table order. Idempotent: the objects, once made, are
// never replaced, so references handed out stay valid for the whole run.
void _Initialize();

// The accessors; each builds the table on first use if start-up has not yet done so.
const FileType& TXTBASIC();
const FileType& TXTHTML();
const FileType& JPEGTYPE();
const FileType& PNGTYPE();
const FileType& TIFFTYPE();
const FileType& BinHex();
const FileType& CFILE();
const FileType& BFILE();
const FileType& TFILE();
const FileType& AFILE();
const FileType& MEMTYPE();
const FileType& LFILE();
const FileType& BinFile();
const FileType& ESPInstSet();
const FileType& AnyType();
const FileType& URLTYPE();
const FileType& WEBLOCTYPE();
const FileType& TEXTTYPE();
const FileType& OVWEBTXTTYPE();

// All nineteen types in table (registration) order.
const QList<const FileType*>& all();

// Joins two lists (or types) into one: display names in order, ";" between them, a doubled ";;"
// made one.
QString join(const QString& a, const QString& b);
QString join(const QList<const FileType*>& types);

// The type a name stands for: its identifier or its display name, letter case ignored.
// nullptr when no type bears that name.
const FileType* find(const QString& name);

// Whether a reported type name is the given type (display name or identifier, case ignored).
bool isType(const QString& name, const FileType& type);

// The types of a list, in order: entries split at "," or ";", each an identifier or a display
// name; unknown entries and repeats are left out.
QList<const FileType*> resolve(const QString& list);

// Qt name filters for a dialog offering the list, joined by ";;" (the form QFileDialog takes).
// An empty or wholly unknown list gives an empty filter (all files).
QString dialogFilter(const QString& list);

// The type a file matches within a list: the first type of the list that lists the file's
// extension (letter case ignored; AnyType takes every file); nullptr when none does.
const FileType* matchType(const QString& fileName, const QString& list);
const FileType* matchType(const QString& fileName, const QList<const FileType*>& types);

}  // namespace FileTypes1
