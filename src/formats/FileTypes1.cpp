// The nineteen file types, their lists, dialog filters and matching.
#include "formats/FileTypes1.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace FileTypes1 {
namespace {

// Turns a constant table into heap-held FileType objects once, then serves them by slot number, by
// name, by list text or by file name. typeSlots owns the objects and registered holds plain
// pointers to them in table order; _Initialize fills both together, and the accessors and all()
// run it before they read. List text goes through resolve, which asks find about each entry, and
// the resulting types feed dialogFilter and matchType. Since a type exists as one object, types
// can be compared by address.
struct Row {
  const char* identifier;
  const char* name;
  const char* extensions;
  const char* macType;
  const char* description;  // what the file is, as the dialogs say it
};

// Table order is registration order; dialogs and lists rely on it.
constexpr std::array<Row, 19> kRows{{
    {"TXTBASIC", "TXTBASIC", ".TXT;.BAS;.txt;.bas", "TEXT", "BASIC program text"},
    {"TXTHTML", "TXTHTML", ".HTML;.html", "TEXT", "HTML page"},
    {"JPEGTYPE", "JPEGTYPE", ".JPG;.jpg", "JPEG", "JPEG picture"},
    {"PNGTYPE", "PNGTYPE", ".PNG;.png", "PNGf", "PNG picture"},
    {"TIFFTYPE", "TIFFTYPE", ".TIF;.tif", "TIFF", "TIFF picture"},
    {"BinHex", "BinHex", ".BIN;.HEX;.bin;.hex", "", "Binary or HEX image"},
    {"CFILE", "CFILE", ".c", "TEXT", "C source"},
    {"BFILE", "BFILE", ".BAS;.BIN;.bas;.bin", "", "BASIC program or memory image"},
    {"TFILE", "Text file", ".TXT;.txt", "TEXT", "Text"},
    {"AFILE", "AFILE", ".ias;.IAS", "TEXT", "Hand assembly source"},
    {"MEMTYPE", "Memoy TYPE", ".bin;.bas;.BIN;.BAS", "", "Memory image"},
    {"LFILE", "LFILE", ".js;.JS", "", "Fennick program"},
    {"BinFile", "Bin file", ".bin;.BIN", "", "Binary data"},
    {"ESPInstSet", "ESP bin setting file", ".csv;.CSV", "", "ESP firmware settings"},
    {"AnyType", "AnyType", "", "", "All files"},
    {"URLTYPE", "Url TYPE", ".url", "TEXT", "Internet shortcut"},
    {"WEBLOCTYPE", "Webloc TYPE", ".webloc", "TEXT", "Web location"},
    {"TEXTTYPE", "TEXTTYPE", ".txt", "TEXT", "Plain text"},
    {"OVWEBTXTTYPE", "RAZarText Type", ".TXT;.txt", "TEXT", "Web emulator link text"},
}};

// Indexes into both kRows and typeSlots, so the names must stand in the order of the rows:
// kMEMTYPE is 10, and so is the MEMTYPE row counted from 0. A row put in without its name here
// would shift the accessors behind it to the wrong type.
enum Slot {
  kTXTBASIC, kTXTHTML, kJPEGTYPE, kPNGTYPE, kTIFFTYPE, kBinHex, kCFILE, kBFILE, kTFILE, kAFILE,
  kMEMTYPE, kLFILE, kBinFile, kESPInstSet, kAnyType, kURLTYPE, kWEBLOCTYPE, kTEXTTYPE,
  kOVWEBTXTTYPE
};

// The module slots: empty until the table is built, never replaced afterwards.
std::array<std::unique_ptr<FileType>, 19>& typeSlots() {
  // A function-local static is built at the first call, so a type can be asked for even while
  // other static objects are still being initialized.
  static std::array<std::unique_ptr<FileType>, 19> s;
  return s;
}

// Borrowed pointers: the objects belong to typeSlots and stay at one heap address when their
// unique_ptr moves.
QList<const FileType*>& registered() {
  static QList<const FileType*> list;
  return list;
}

const FileType& slot(Slot s) {
  if (!typeSlots()[s]) _Initialize();
  return *typeSlots()[s];
}

}  // namespace

QStringList FileType::extensionList() const {
  return Extensions.split(u';', Qt::SkipEmptyParts);
}

QString FileType::nameFilter() const {
  QStringList patterns;
  for (const QString& ext : extensionList()) patterns << u'*' + ext;
  // A type without extensions still needs a pattern, or its filter would match nothing.
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return Description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void _Initialize() {
  // The loop below fills this list, so a non-empty list marks the table as built. A second build
  // would list the types twice and destroy objects whose references are already handed out.
  if (!registered().isEmpty()) return;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const Row& row = kRows[i];
    auto type = std::make_unique<FileType>();
    type->Identifier = QString::fromLatin1(row.identifier);
    type->Name = QString::fromLatin1(row.name);
    type->Extensions = QString::fromLatin1(row.extensions);
    type->MacType = QString::fromLatin1(row.macType);
    type->Description = QString::fromLatin1(row.description);
    type->MacCreator.clear();
    type->MIMEType.clear();
    type->Imported = true;
    type->ConformsTo = QStringLiteral(", public.data");
    // Registering a type means making it known to the dialogs, which read this list.
    registered().append(type.get());
    // Comes after the append, since the move leaves type null.
    typeSlots()[i] = std::move(type);
  }
}

const FileType& TXTBASIC() { return slot(kTXTBASIC); }
const FileType& TXTHTML() { return slot(kTXTHTML); }
const FileType& JPEGTYPE() { return slot(kJPEGTYPE); }
const FileType& PNGTYPE() { return slot(kPNGTYPE); }
const FileType& TIFFTYPE() { return slot(kTIFFTYPE); }
const FileType& BinHex() { return slot(kBinHex); }
const FileType& CFILE() { return slot(kCFILE); }
const FileType& BFILE() { return slot(kBFILE); }
const FileType& TFILE() { return slot(kTFILE); }
const FileType& AFILE() { return slot(kAFILE); }
const FileType& MEMTYPE() { return slot(kMEMTYPE); }
const FileType& LFILE() { return slot(kLFILE); }
const FileType& BinFile() { return slot(kBinFile); }
const FileType& ESPInstSet() { return slot(kESPInstSet); }
const FileType& AnyType() { return slot(kAnyType); }
const FileType& URLTYPE() { return slot(kURLTYPE); }
const FileType& WEBLOCTYPE() { return slot(kWEBLOCTYPE); }
const FileType& TEXTTYPE() { return slot(kTEXTTYPE); }
const FileType& OVWEBTXTTYPE() { return slot(kOVWEBTXTTYPE); }

const QList<const FileType*>& all() {
  _Initialize();
  return registered();
}

QString join(const QString& a, const QString& b) {
  // An empty side adds no separator, which lets the overload for types start from an empty string.
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  // Lists that bring their own separators can leave longer runs, which take several passes: "A;"
  // and ";B" give "A;;;B", then "A;;B", then "A;B".
  QString joined = a + u';' + b;
  while (joined.contains(QStringLiteral(";;"))) joined.replace(QStringLiteral(";;"), QStringLiteral(";"));
  return joined;
}

QString join(const QList<const FileType*>& types) {
  QString list;
  for (const FileType* type : types) list = join(list, type->Name);
  return list;
}

const FileType* find(const QString& name) {
  // Blanks around a name are dropped here, so resolve can pass on the entries of "TFILE, AFILE" as
  // they are split.
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) return nullptr;
  // Identifiers first: "TFILE" and "Text file" are two names of one type, but an identifier
  // never collides with another type's display name.
  for (const FileType* type : all())
    if (type->Identifier.compare(wanted, Qt::CaseInsensitive) == 0) return type;
  for (const FileType* type : all())
    if (type->Name.compare(wanted, Qt::CaseInsensitive) == 0) return type;
  return nullptr;
}

bool isType(const QString& name, const FileType& type) {
  // Compares the name as given, without the trimming that find does: " TFILE" is no match.
  return name.compare(type.Name, Qt::CaseInsensitive) == 0 ||
         name.compare(type.Identifier, Qt::CaseInsensitive) == 0;
}

QList<const FileType*> resolve(const QString& list) {
  static const QRegularExpression separators(QStringLiteral("[,;]"));
  QList<const FileType*> types;
  for (const QString& entry : list.split(separators, Qt::SkipEmptyParts)) {
    const FileType* type = find(entry);
    // Compares addresses, so two names of one type count as a repeat: "TFILE;Text file" gives one
    // entry.
    if (type && !types.contains(type)) types.append(type);
  }
  return types;
}

QString dialogFilter(const QString& list) {
  QStringList filters;
  for (const FileType* type : resolve(list)) filters << type->nameFilter();
  return filters.join(QStringLiteral(";;"));
}

const FileType* matchType(const QString& fileName, const QList<const FileType*>& types) {
  const QString name = QFileInfo(fileName).fileName();
  // List order decides between types that share an extension: prog.bin against "BinHex;MEMTYPE" is
  // BinHex. A type without extensions ends the search, so it belongs last in a list.
  for (const FileType* type : types) {
    if (type->Extensions.isEmpty()) return type;  // AnyType takes every file
    // The size test wants something in front of the extension: a file named just ".bin" does not
    // match by it.
    for (const QString& ext : type->extensionList())
      if (name.endsWith(ext, Qt::CaseInsensitive) && name.size() > ext.size()) return type;
  }
  return nullptr;
}

const FileType* matchType(const QString& fileName, const QString& list) {
  return matchType(fileName, resolve(list));
}

}  // namespace FileTypes1
