// File types: the table, lists, dialog filters and the type a file matches.
#include "formats/FileTypes1.h"

#include <gtest/gtest.h>

namespace {

using FileTypes1::FileType;

// One expected row of the type table. The accessor is kept as a function pointer, so the rows can
// be listed before _Initialize runs and each accessor can be called more than once.
struct RowCase {
  const FileType& (*accessor)();
  const char* identifier;
  const char* name;
  const char* extensions;
  const char* macType;
};

TEST(FileTypes, TableHasTheNineteenRowsInOrder) {
  // Row order is part of the expectation: row i is compared with all[i]. A type added in the
  // middle needs its row at the same position here, and the count and loop bound of 19 raised with
  // it.
  const RowCase rows[] = {
      {FileTypes1::TXTBASIC, "TXTBASIC", "TXTBASIC", ".TXT;.BAS;.txt;.bas", "TEXT"},
      {FileTypes1::TXTHTML, "TXTHTML", "TXTHTML", ".HTML;.html", "TEXT"},
      {FileTypes1::JPEGTYPE, "JPEGTYPE", "JPEGTYPE", ".JPG;.jpg", "JPEG"},
      {FileTypes1::PNGTYPE, "PNGTYPE", "PNGTYPE", ".PNG;.png", "PNGf"},
      {FileTypes1::TIFFTYPE, "TIFFTYPE", "TIFFTYPE", ".TIF;.tif", "TIFF"},
      {FileTypes1::BinHex, "BinHex", "BinHex", ".BIN;.HEX;.bin;.hex", ""},
      {FileTypes1::CFILE, "CFILE", "CFILE", ".c", "TEXT"},
      {FileTypes1::BFILE, "BFILE", "BFILE", ".BAS;.BIN;.bas;.bin", ""},
      {FileTypes1::TFILE, "TFILE", "Text file", ".TXT;.txt", "TEXT"},
      {FileTypes1::AFILE, "AFILE", "AFILE", ".ias;.IAS", "TEXT"},
      {FileTypes1::MEMTYPE, "MEMTYPE", "Memoy TYPE", ".bin;.bas;.BIN;.BAS", ""},
      {FileTypes1::LFILE, "LFILE", "LFILE", ".js;.JS", ""},
      {FileTypes1::BinFile, "BinFile", "Bin file", ".bin;.BIN", ""},
      {FileTypes1::ESPInstSet, "ESPInstSet", "ESP bin setting file", ".csv;.CSV", ""},
      {FileTypes1::AnyType, "AnyType", "AnyType", "", ""},
      {FileTypes1::URLTYPE, "URLTYPE", "Url TYPE", ".url", "TEXT"},
      {FileTypes1::WEBLOCTYPE, "WEBLOCTYPE", "Webloc TYPE", ".webloc", "TEXT"},
      {FileTypes1::TEXTTYPE, "TEXTTYPE", "TEXTTYPE", ".txt", "TEXT"},
      {FileTypes1::OVWEBTXTTYPE, "OVWEBTXTTYPE", "RAZarText Type", ".TXT;.txt", "TEXT"},
  };
  FileTypes1::_Initialize();
  const QList<const FileType*>& all = FileTypes1::all();
  // A fatal check, since the loop below indexes the list up to 18 and must not run on a shorter
  // one.
  ASSERT_EQ(all.size(), 19);
  for (int i = 0; i < 19; ++i) {
    const RowCase& row = rows[i];
    SCOPED_TRACE(row.identifier);
    const FileType& type = row.accessor();
    // Addresses are compared, not contents, so the list has to point at the very objects the
    // accessors return; an equal copy would fail.
    EXPECT_EQ(&type, all[i]) << "registration order";
    EXPECT_EQ(&type, &row.accessor()) << "same object on every call";
    EXPECT_EQ(type.Identifier, QString::fromLatin1(row.identifier));
    EXPECT_EQ(type.Name, QString::fromLatin1(row.name));
    EXPECT_EQ(QString(type), type.Name) << "text form is the display name";
    EXPECT_EQ(type.Extensions, QString::fromLatin1(row.extensions));
    EXPECT_EQ(type.MacType, QString::fromLatin1(row.macType));
    EXPECT_TRUE(type.MacCreator.isEmpty());
    EXPECT_TRUE(type.MIMEType.isEmpty());
    EXPECT_TRUE(type.UTI.isEmpty());
    EXPECT_TRUE(type.Imported);
    // The leading comma and space belong to the expected value, and it is the same for every row.
    EXPECT_EQ(type.ConformsTo, QStringLiteral(", public.data"));
  }
  // Building again replaces nothing.
  FileTypes1::_Initialize();
  // The reference was taken before the second call, so list and accessor must still agree after
  // it. Index 10 is the MEMTYPE row, counted from 0.
  EXPECT_EQ(&FileTypes1::MEMTYPE(), all[10]);
}

TEST(FileTypes, ListsJoinDisplayNames) {
  // Joining types gives their display names, not their identifiers: URLTYPE appears as "Url TYPE".
  const QString urlWebloc = FileTypes1::join(FileTypes1::URLTYPE(), FileTypes1::WEBLOCTYPE());
  EXPECT_EQ(urlWebloc, QStringLiteral("Url TYPE;Webloc TYPE"));
  // The left side may itself be a joined list, so calls can be chained to build longer ones.
  EXPECT_EQ(FileTypes1::join(urlWebloc, FileTypes1::OVWEBTXTTYPE()),
            QStringLiteral("Url TYPE;Webloc TYPE;RAZarText Type"));
  // Separators already present at the seam collapse into one, giving "A;B" rather than "A;;;B".
  EXPECT_EQ(FileTypes1::join(QStringLiteral("A;"), QStringLiteral(";B")), QStringLiteral("A;B"));
  // An empty side adds no separator, so a list can be grown from an empty string.
  EXPECT_EQ(FileTypes1::join(QString(), QStringLiteral("B")), QStringLiteral("B"));
}

TEST(FileTypes, LiteralListsResolveByIdentifierOrNameIgnoringCase) {
  // The result follows the order of the text, not of the table: here AFILE, BFILE, CFILE, while
  // the table registers them as CFILE, BFILE, AFILE. Commas separate entries here, semicolons in
  // the next check.
  const QList<const FileType*> open =
      FileTypes1::resolve(QStringLiteral("TXTBASIC,AFILE,BFILE,CFILE,LFILE,URLTYPE,WEBLOCTYPE,OVWEBTXTTYPE"));
  const QList<const FileType*> expected = {
      &FileTypes1::TXTBASIC(), &FileTypes1::AFILE(), &FileTypes1::BFILE(),
      &FileTypes1::CFILE(), &FileTypes1::LFILE(), &FileTypes1::URLTYPE(),
      &FileTypes1::WEBLOCTYPE(), &FileTypes1::OVWEBTXTTYPE()};
  EXPECT_EQ(open, expected);

  EXPECT_EQ(FileTypes1::resolve(QStringLiteral("TXTBASIC;MEMTYPE;LFILE")),
            (QList<const FileType*>{&FileTypes1::TXTBASIC(), &FileTypes1::MEMTYPE(),
                                    &FileTypes1::LFILE()}));
  // Display names, a joined list, other letter case, unknown entries.
  EXPECT_EQ(FileTypes1::resolve(QStringLiteral("Url TYPE;webloc type;NOSUCH;CFile")),
            (QList<const FileType*>{&FileTypes1::URLTYPE(), &FileTypes1::WEBLOCTYPE(),
                                    &FileTypes1::CFILE()}));
  // The first lookup matches the display name "Text file", the second the identifier TFILE; both
  // reach the same object.
  EXPECT_EQ(FileTypes1::find(QStringLiteral("text file")), &FileTypes1::TFILE());
  EXPECT_EQ(FileTypes1::find(QStringLiteral("tfile")), &FileTypes1::TFILE());
  EXPECT_TRUE(FileTypes1::isType(QStringLiteral("cfile"), FileTypes1::CFILE()));
  // The display name is matched as the table spells it, so changing that spelling also changes
  // which lists resolve.
  EXPECT_TRUE(FileTypes1::isType(QStringLiteral("MEMOY type"), FileTypes1::MEMTYPE()));
  EXPECT_FALSE(FileTypes1::isType(QStringLiteral("AFILE"), FileTypes1::CFILE()));
}

// A dialog's filters say what each kind of file is, in words, then its extensions; the code
// names stay the types' names for callers, never the dialog's words.
TEST(FileTypes, DialogFiltersSayWhatTheFileIsAndNameTheExtensions) {
  // Each extension gets a star in front and the semicolons become spaces, in table order:
  // ".bin;.bas" turns into "*.bin *.bas".
  EXPECT_EQ(FileTypes1::MEMTYPE().nameFilter(), QStringLiteral("Memory image (*.bin *.bas *.BIN *.BAS)"));
  EXPECT_EQ(FileTypes1::TXTBASIC().nameFilter(), QStringLiteral("BASIC program text (*.TXT *.BAS *.txt *.bas)"));
  // A type without extensions gets a bare star.
  EXPECT_EQ(FileTypes1::AnyType().nameFilter(), QStringLiteral("All files (*)"));
  // Filters are joined with two semicolons, the separator Qt file dialogs expect.
  EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("CFILE;AFILE")),
            QStringLiteral("C source (*.c);;Hand assembly source (*.ias *.IAS)"));
  EXPECT_EQ(FileTypes1::dialogFilter(QString()), QString());
  QStringList words;
  for (const FileType* type : FileTypes1::all()) {
    SCOPED_TRACE(type->Identifier.toStdString());
    const QString filter = type->nameFilter();
    const QString description = filter.left(filter.indexOf(QStringLiteral(" (")));
    EXPECT_FALSE(description.isEmpty());
    EXPECT_NE(description.compare(type->Identifier, Qt::CaseInsensitive), 0);
    // These searches are case-sensitive, so "All files" passes while "FILE" taken from an
    // identifier does not.
    EXPECT_FALSE(description.contains(QStringLiteral("TYPE")) || description.contains(QStringLiteral("FILE")) ||
                 description.contains(QStringLiteral("Type")))
        << description.toStdString();
    EXPECT_EQ(FileTypes1::dialogFilter(type->Identifier), filter);
    words << description;
  }
  // Two kinds of file the same dialog offers never read alike.
  for (const QString& list : {QStringLiteral("BinHex;MEMTYPE;TXTBASIC;OVWEBTXTTYPE;URLTYPE;WEBLOCTYPE"),
                              QStringLiteral("TXTBASIC,AFILE,BFILE,CFILE,LFILE,URLTYPE,WEBLOCTYPE,OVWEBTXTTYPE")}) {
    QStringList shown;
    for (const QString& f : FileTypes1::dialogFilter(list).split(QStringLiteral(";;"))) shown << f.left(f.indexOf(u'('));
    // removeDuplicates returns how many entries it dropped, so 0 means every description in the
    // list is distinct.
    EXPECT_EQ(shown.removeDuplicates(), 0) << list.toStdString();
  }
}

TEST(FileTypes, MatchedTypeIsTheFirstOfTheListWithTheExtension) {
  const QString open = QStringLiteral("TXTBASIC,AFILE,BFILE,CFILE,LFILE,URLTYPE,WEBLOCTYPE,OVWEBTXTTYPE");
  // A null list stands for the open list above; a null expected type means nothing in the list
  // matches.
  struct Case {
    const char* file;
    const char* list;
    const FileType* expected;
  };
  // List order settles shared extensions: x.BAS fits both TXTBASIC and BFILE, and TXTBASIC comes
  // first. Letter case is ignored, so x.C matches ".c", and AnyType, which has no extensions,
  // accepts a.exe.
  const Case cases[] = {
      {"/tmp/x.ias", nullptr, &FileTypes1::AFILE()},
      {"/tmp/x.txt", nullptr, &FileTypes1::TXTBASIC()},
      {"x.bin", nullptr, &FileTypes1::BFILE()},
      {"x.BAS", nullptr, &FileTypes1::TXTBASIC()},
      {"x.Webloc", nullptr, &FileTypes1::WEBLOCTYPE()},
      {"x.C", nullptr, &FileTypes1::CFILE()},
      {"x.png", nullptr, nullptr},
      {"noextension", nullptr, nullptr},
      {"a.txt", "Url TYPE;Webloc TYPE;RAZarText Type", &FileTypes1::OVWEBTXTTYPE()},
      {"a.bin", "MEMTYPE;TXTBASIC", &FileTypes1::MEMTYPE()},
      {"a.exe", "AnyType", &FileTypes1::AnyType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString list = c.list ? QString::fromLatin1(c.list) : open;
    EXPECT_EQ(FileTypes1::matchType(QString::fromLatin1(c.file), list), c.expected);
  }
}

}  // namespace
