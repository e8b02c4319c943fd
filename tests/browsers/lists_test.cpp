// What the browsers list and show, without windows: the program list's rows and preview rules,
// the references' names and texts, pin files and their painting geometry, program stacks, and
// what a local page may reach.
#include "BrowserFixture.h"

#include "browsers/FolderLists.h"
#include "browsers/PageAccess.h"
#include "browsers/PinTable.h"
#include "browsers/ProgramStack.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

using namespace browsers;
using browsertest::BrowserTest;

// Keeps the order of the rows, so a comparison checks the sorting too.
QStringList texts(const QList<ListRow>& rows) {
  QStringList out;
  for (const ListRow& r : rows) out << r.text;
  return out;
}

// Expected stacks are built from single conversions, so the tests check how images are chosen and
// joined, not the layout inside an image.
QByteArray image(const char* program) { return OVFDModule::ConvertBasicToMem(QByteArray(program)).bytes; }

// The same set of files as in the window's test, checked on the list function alone, with the row
// tags that the window does not show.
TEST_F(BrowserTest, TheFolderListShowsTheParentSubfoldersAndKnownFilesInTextOrder) {
  for (const char* f : {"Apple.TXT", "Zoo.BAS", "x.bin", ".h.TXT", "index.htm", "photo.jpeg", "scan.tiff", "MAIN.C"})
    put(QString::fromLatin1(f));
  for (const char* d : {"Games", "!old", ".hid"}) folder(QString::fromLatin1(d));
  const QList<ListRow> rows = listDataFolder(dir.path());
  EXPECT_EQ(texts(rows), (QStringList{"..", "!old", "Apple.TXT", "Games", "MAIN.C", "Zoo.BAS", "x.bin"}));
  // The parent row's tag is the folder above. QDir compares the folders, so the spelling of the
  // path does not matter.
  EXPECT_EQ(QDir(rows[0].tag), QDir(QFileInfo(dir.path()).absolutePath()));
  EXPECT_EQ(rows[0].icon, RowIcon::None);
  EXPECT_EQ(rows[1].icon, RowIcon::Folder);
  EXPECT_EQ(rows[2].icon, RowIcon::File);
  EXPECT_EQ(rows[2].tag, dir.filePath("Apple.TXT"));
  // Nothing lies above the top folder. The row is still there, but its empty tag gives it no
  // target.
  EXPECT_TRUE(listDataFolder(QStringLiteral("/"))[0].tag.isEmpty());
}

// Case does not matter in the ending. A folder whose name ends like a text file is left out, and
// so are dot files and .bin files.
TEST_F(BrowserTest, TheFileListTakesElevenEndingsAndNoFolders) {
  for (const char* f : {"Games/b.TXT", "Games/c.Html", "Games/a.bin", "Games/.d.TXT"}) put(QString::fromLatin1(f));
  folder("Games/sub.TXT");
  EXPECT_EQ(texts(listFileList(dir.filePath("Games"))), (QStringList{"b.TXT", "c.Html"}));
}

// The ending at the very end of the name decides, in either case: notes.txt.bak has no preview.
// The flag turns .bas and .bin from memory images into program text.
TEST(PreviewRules, FirstMatchingEndingDecides) {
  struct Case {
    const char* name;
    bool basIsText;
    Preview want;
  } cases[] = {
      {"notes.txt", false, Preview::ProgramText}, {"prog.BAS", true, Preview::ProgramText},
      {"prog.BIN", true, Preview::ProgramText},   {"prog.bas", false, Preview::MemoryImage},
      {"x.bin", false, Preview::MemoryImage},     {"code.c", false, Preview::SourceText},
      {"LOADER.IAS", false, Preview::SourceText}, {"page.html", false, Preview::Html},
      {"page.HTM", false, Preview::Html},         {"a.png", false, Preview::Picture},
      {"b.jpg", false, Preview::Picture},         {"c.tif", false, Preview::Picture},
      {"app.js", false, Preview::Script},         {"site.webloc", false, Preview::Link},
      {"site.URL", false, Preview::Link},         {"photo.jpeg", false, Preview::None},
      {"notes.txt.bak", false, Preview::None},
  };
  for (const Case& c : cases) EXPECT_EQ(previewOf(QString::fromLatin1(c.name), c.basIsText), c.want) << c.name;
}

TEST_F(BrowserTest, TextPreviewsReadProgramsImagesSourcesAndLinks) {
  // A program is converted to an image and must come back from the preview as the text it was made
  // from.
  const QString bas = put("prog.BAS", image("10 PRINT 1\n"));
  EXPECT_EQ(previewText(bas, Preview::MemoryImage), QStringLiteral("10 PRINT 1\n"));
  // The line end CR LF must arrive as a single line feed.
  const QString txt = put("prog.TXT", "20 END\r\n");
  EXPECT_EQ(previewText(txt, Preview::ProgramText), QStringLiteral("20 END\n"));
  const QString c = put("code.c", "int main() { return 0; }\n");
  EXPECT_EQ(previewText(c, Preview::SourceText), QStringLiteral("int main() { return 0; }\n"));
  // A source is read as the converter reads it: Shift-JIS shows its own characters, and bytes
  // neither encoding gives back are not shown as something else.
  const QString jp = put("jp.ias", "'\x83\x65\x83\x58\x83\x67\nRET\n");
  EXPECT_EQ(previewText(jp, Preview::SourceText), QString::fromUtf8("'テスト\nRET\n"));
  // The length is given because the third byte is zero. The refusal comes back separately from the
  // text, which stays empty, so the window can show the reason.
  const PreviewContent binary = loadPreview(put("bin.ias", QByteArray("\xff\xfe\x00\x81", 4)), Preview::SourceText);
  EXPECT_TRUE(binary.text.isEmpty());
  EXPECT_EQ(binary.refusal, QStringLiteral("“bin.ias” is not shown: it is neither UTF-8 nor Shift-JIS text."));
  const QString link = put("site.url", "[InternetShortcut]\nURL=http://example.org/\xC3\xA9\n");
  EXPECT_EQ(previewText(link, Preview::Link), QStringLiteral("[InternetShortcut]\nURL=http://example.org/é\n"));
}

// An empty path, a missing file and a file above the size limit give an empty text, so a caller
// cannot tell these from an empty file.
TEST_F(BrowserTest, LoadTextIsEmptyForNothingMissingAndOversizedFiles) {
  EXPECT_EQ(LoadText({}), QString());
  EXPECT_EQ(LoadText(dir.filePath("gone.c")), QString());
  EXPECT_EQ(LoadText(sparse("big.c", 17 * 1024 * 1024)), QString());
  EXPECT_EQ(LoadText(put("small.c", "x\xC3\xA9")), QStringLiteral("xé"));
}

// The last ending counts, so notes.c.txt is not a source here. The window's Open uses this split
// between converter and dispatcher.
TEST(ConverterNames, OnlyCAndIasEndings) {
  EXPECT_TRUE(opensInConverter("LOADER.C"));
  EXPECT_TRUE(opensInConverter("prog.IAS"));
  EXPECT_FALSE(opensInConverter("notes.c.txt"));
  EXPECT_FALSE(opensInConverter("prog.asm"));
}

// An ending is removed inside the name too, but one time: LIST.TXT.TXT keeps its second .TXT,
// while LED.BAS.TXT loses two different endings. .HTML has to go as a whole; taking .HTM out first
// would turn page.HTML.BAK into pageL.BAK.
TEST(StripEndings, EachEndingOnceWhereverItStands) {
  const std::pair<const char*, const char*> cases[] = {
      {"PRINT.TXT", "PRINT"},         {"LED.BAS.TXT", "LED"},  {"PRINT.TXT.BAK", "PRINT.BAK"},
      {"LIST.TXT.TXT", "LIST.TXT"},   {"print.txt", "print"},  {"page.HTML.BAK", "page.BAK"},
      {"notes.TXT.HTML", "notes"},    {"X.HTML", "X"},         {"LED.HTM", "LED"},
      {"photo.PNG", "photo.PNG"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(stripEndings(QString::fromLatin1(name)), QString::fromLatin1(want));
}

// "readme" is found anywhere in the name and in any case, so My_ReadMe.txt is left out too.
// HUGE.TXT is missing from the result because it is over the size limit.
TEST_F(BrowserTest, CommandReferenceRowsLeaveOutReadmesHiddenFilesAndFolders) {
  for (const char* f : {"PRINT.TXT", "LED.BAS", "CLS.HTML", ".DS_Store", "README.TXT", "My_ReadMe.txt"})
    put(QString::fromLatin1(f), "x");
  folder("sub");
  // Mixes the line ends CR LF, a lone CR and LF; the row's body must have a line feed for each.
  put("CRLF.TXT", "A\r\nB\rC\n");
  sparse("HUGE.TXT", 17 * 1024 * 1024);
  QStringList names;
  QString crlf;
  for (const TextRow& r : loadReferFolder(dir.path())) {
    names << r.text;
    if (r.text == QLatin1String("CRLF")) crlf = r.body;
  }
  // Sorted here, so the test does not depend on the order in which the folder is read.
  names.sort();
  EXPECT_EQ(names, (QStringList{"CLS", "CRLF", "LED", "PRINT"}));
  EXPECT_EQ(crlf, QStringLiteral("A\nB\nC\n"));
  EXPECT_TRUE(loadReferFolder(dir.filePath("missing")).isEmpty());
}

TEST_F(BrowserTest, HtmlReferenceListsEveryVisibleFileReadmesIncluded) {
  for (const char* f : {"index.html", "LED.HTM", "PRINT.TXT", "README.html", ".DS_Store", "page.HTML.BAK"})
    put(QString::fromLatin1(f));
  folder("sub");
  QStringList names;
  for (const PageRow& r : listHtmlFolder(dir.path())) {
    names << r.text;
    EXPECT_TRUE(QFileInfo(r.path).isFile());
  }
  names.sort();
  EXPECT_EQ(names, (QStringList{"LED", "PRINT", "README", "index", "page.BAK"}));
}

// The names are compared without sorting, so A before B is part of what is checked, and the index
// 1 below relies on it.
TEST_F(BrowserTest, PinFilesKeepReadmesAndLeaveOutDotFiles) {
  put("A.TXT", "a");
  put("B.txt", "b\r\n");
  put(".hidden", "h");
  QStringList names;
  for (const TextRow& r : loadPinFolder(dir.path())) names << r.text;
  EXPECT_EQ(names, (QStringList{"A", "B"}));
  EXPECT_EQ(loadPinFolder(dir.path())[1].body, QStringLiteral("b\n"));
}

// A complete sheet: a heading before the first marker, then version, table and description, each
// after its marker line. The line feeds around the table belong to the frame, so the table passed
// in needs none at its ends.
QString pinText(const QString& table) {
  return QStringLiteral("head\n＜バージョン＞\nV1.2\n＜ピンアサイン表＞\n") + table +
         QStringLiteral("\n＜説明＞\nNotes here\nmore");
}

// The number of fields decides the first column. Ten fields start at column 1 and leave column 0
// empty, eleven start at column 0, and of twelve the last is dropped.
TEST(PinSheets, SectionsAndFieldsFillTheirColumns) {
  const QString ten = QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
  const QString eleven = QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti\tj\tk");
  const QString twelve = eleven + QStringLiteral("\tl");
  const PinSheet sheet = parsePinSheet(pinText(ten + "\n" + eleven + "\n" + twelve));
  EXPECT_EQ(sheet.version, QStringLiteral("V1.2"));
  EXPECT_EQ(sheet.description, QStringLiteral("Notes here\nmore"));
  EXPECT_EQ(sheet.cells[0][0], QString());
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(sheet.cells[0][c], QString::number(c));
  EXPECT_EQ(sheet.cells[1][0], QStringLiteral("a"));
  EXPECT_EQ(sheet.cells[1][10], QStringLiteral("k"));
  EXPECT_EQ(sheet.cells[2][10], QStringLiteral("k"));  // the twelfth field is dropped
  // Rows that the table does not reach must be empty cells, not leftovers, as the painting code
  // can ask for any of them.
  for (int r = 3; r < kPinRows; ++r)
    for (int c = 0; c < kPinColumns; ++c) EXPECT_TRUE(sheet.cells[r][c].isEmpty());
}

// A section runs to the next marker, or to the end of the text when none follows. That is why
// "rest" becomes part of the version here.
TEST(PinSheets, MissingMarkersGiveEmptyOrLongerSections) {
  const PinSheet none = parsePinSheet(QStringLiteral("just text"));
  EXPECT_TRUE(none.version.isEmpty());
  EXPECT_TRUE(none.description.isEmpty());
  const PinSheet noTable = parsePinSheet(QStringLiteral("＜バージョン＞\nV\nrest"));
  EXPECT_EQ(noTable.version, QStringLiteral("V\nrest"));
  QStringList twenty;
  // Each line begins with a tab, so it has an empty first field and a second such as L14. Short
  // rows start at column 1, which puts the second field in column 2; the fourteenth line is row
  // 13.
  for (int i = 1; i <= 20; ++i) twenty << QStringLiteral("\tL%1").arg(i);
  const PinSheet long20 = parsePinSheet(QStringLiteral("＜ピンアサイン表＞\n") + twenty.join('\n'));
  EXPECT_EQ(long20.cells[13][2], QStringLiteral("L14"));
  // A repeated marker ends the section as well. The first description is kept, with its line feed,
  // and the second is ignored.
  const PinSheet twoNotes = parsePinSheet(QStringLiteral("＜説明＞\nfirst\n＜説明＞\nsecond"));
  EXPECT_EQ(twoNotes.description, QStringLiteral("first\n"));
}

// The order of the colour table decides, not the place of a word in the text. ANA3 has a colour of
// its own, but ANA1 behind PIO0_1 does not get it. "gnd" shows that case is ignored.
TEST(PinSheets, SignalColoursTakeTheFirstWordInTableOrder) {
  const std::pair<const char*, QRgb> cases[] = {
      {"PIO0_1/IN1/ANA1", 0x2ABFF0}, {"XTALIN", 0x2084FF}, {"gnd", 0x999999},   {"RESET", 0xCCCCCC},
      {"VCC", 0xFF0000},             {"VIDEO", 0xF6B300},  {"OUT2", 0x3BD34D},  {"PWM1", 0xE879DC},
      {"ANA3", 0xE8DD20},            {"SCL", 0xDCE879},    {"SDA", 0xDCE879},   {"SOUND", 0xE98F10},
      {"LED", 0xE910A9},
  };
  // rgb() carries the opacity in its top byte. The mask leaves red, green and blue to compare with
  // the table.
  for (const auto& [text, rgb] : cases) EXPECT_EQ(signalColour(QString::fromLatin1(text)).rgb() & 0xFFFFFF, rgb) << text;
}

// The body is sampled in columns 5 and 6, down to row 13, and row 14 has nothing. The outermost
// columns 0 and 10 stay without a drawing, and column 2 is a lead.
TEST(PinSheets, CellKindsAndBadgeGeometry) {
  EXPECT_EQ(pinCellKind(0, 5), PinCellKind::Body);
  EXPECT_EQ(pinCellKind(13, 6), PinCellKind::Body);
  EXPECT_EQ(pinCellKind(14, 5), PinCellKind::Nothing);
  EXPECT_EQ(pinCellKind(3, 0), PinCellKind::Nothing);
  EXPECT_EQ(pinCellKind(3, 10), PinCellKind::Nothing);
  EXPECT_EQ(pinCellKind(3, 2), PinCellKind::Lead);
  // The lead crosses the full width of the cell. It is 3 high in a cell of 16, with 6 pixels above
  // and 7 below.
  EXPECT_EQ(leadRect(QSize(60, 16)), QRect(0, 6, 60, 3));
  // The badge is 4 wider than its text: 30 + 4 = 34. On the left side it is set against the right
  // edge, 60 - 4 - 34 = 22; on the right side it starts at 3.
  EXPECT_EQ(badgeRect(2, QSize(60, 16), 30), QRect(22, 2, 34, 12));  // ends 4 inside the right edge
  EXPECT_EQ(badgeRect(8, QSize(60, 16), 30), QRect(3, 2, 34, 12));
}

// The folder, the picture and the empty path are passed over without an error and are not counted.
// Three programs remain, written last to first, so A stands at the end.
TEST_F(BrowserTest, StacksPutTheFirstFileLastAsProgramZero) {
  const QString a = put("A.TXT", "10 PRINT \"A\"\n");
  const QString b = put("B.BAS", image("20 PRINT \"B\"\n"));
  const QString c = put("sub/C.txt", "30 PRINT \"C\"\n");
  const StackResult r = buildStack({a, b, folder("sub"), put("pic.png"), QString(), c});
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  EXPECT_EQ(r.programs, 3);
  EXPECT_EQ(r.bytes, image("30 PRINT \"C\"\n") + image("20 PRINT \"B\"\n") + image("10 PRINT \"A\"\n"));
}

// An empty text and a text that yields no program line are different: the first gives an image
// filled with 0xFF, the second one filled with zeros.
TEST_F(BrowserTest, StackImagesOfEmptyAndUnnumberedTexts) {
  EXPECT_EQ(buildStack({put("e.TXT")}).bytes, QByteArray(1024, char(0xFF)));
  EXPECT_EQ(buildStack({put("n.TXT", "30\n x\n")}).bytes, QByteArray(1024, char(0)));
  // A picture, a folder named like a text and a source file add nothing. The stack then has no
  // bytes at all, not an empty image.
  EXPECT_TRUE(buildStack({put("p.png"), folder("F.TXT"), put("s.c", "x")}).bytes.isEmpty());
}

TEST_F(BrowserTest, ProgramsThatCannotBeStackedWhollyStopTheStackNamingTheFile) {
  QByteArray fourLong;
  for (int i = 1; i <= 4; ++i) fourLong += QByteArray::number(i * 10) + ' ' + QByteArray(254, 'X') + '\n';
  const struct {
    QString path;
    const char* name;
    const char* line;  // the line named, when a line is to blame
  } cases[] = {
      {put("range.TXT", "20 END\n70000 X\n"), "range.TXT", "line 2 of the text"},
      {put("long.TXT", fourLong), "long.TXT", "line 4 of the text"},
      {put("longline.TXT", "10 " + QByteArray(255, 'X') + "\n"), "longline.TXT", "line 1 of the text"},
      // A text ending in a code 0 at an even length reads back as its pad byte: the line is lost.
      {put("zero.TXT", QByteArray("10 A\n20 ?\"A\0\n", 12)), "zero.TXT", "line 2 of the text"},
      {sparse("huge.TXT", 17 * 1024 * 1024), "huge.TXT", nullptr},
  };
  const QString good = put("good.TXT", "10 END\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The good program comes first, so work has been done before the bad one is met. The result
    // must still be empty: a stack is made whole or not at all.
    const StackResult r = buildStack({good, c.path});
    EXPECT_TRUE(r.bytes.isEmpty());
    EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.name))) << r.error.toStdString();
    // For the file that is too large no line is to blame, so only its name is checked.
    if (c.line) {
      EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.line))) << r.error.toStdString();
    }
  }
}

// The Stack reads a program file as every reader does: a UTF-8 text without a mark stacks as the
// same text with its mark, or is refused alike for what the board lacks; the board's own bytes
// stack as themselves.
TEST_F(BrowserTest, ProgramFilesStackAsEveryReaderReadsThem) {
  for (const kwtest::ReaderCase& c : kwtest::readerCases()) {
    SCOPED_TRACE(c.name);
    // Stacked before p.TXT is overwritten with the marked form below. Both forms use one file name
    // because the messages contain it and are compared word for word.
    const StackResult r = buildStack({put("p.TXT", c.file)});
    // Without board bytes the case is a UTF-8 text, and its marked form serves as the expected
    // result. Otherwise the file must be taken as the board bytes given.
    if (c.board.isEmpty()) {
      const StackResult marked = buildStack({put("p.TXT", c.marked)});
      // Compared as hexadecimal text, so a failure prints bytes that can be read.
      EXPECT_EQ(r.bytes.toHex(' '), marked.bytes.toHex(' '));
      // Refused alike, the reading said first.
      EXPECT_EQ(r.error, marked.error.isEmpty() ? QString()
                                                : QStringLiteral("Read as UTF-8 (no mark). ") +
                                                      marked.error);
      // An error must appear exactly when the case has a character that the board lacks.
      EXPECT_EQ(r.error.isEmpty(), !c.lacking) << r.error.toStdString();
    } else {
      ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
      EXPECT_EQ(r.bytes.toHex(' '), image(c.board.constData()).toHex(' '));
    }
    // A stack made says how each file whose bytes could be read two ways was read, once.
    const QString note = kwtest::readerNote(c);
    if (r.error.isEmpty()) {
      EXPECT_EQ(r.note, note.isEmpty() ? QString() : QStringLiteral(u"\u201Cp.TXT\u201D: ") + note + u'.');
    }
  }
}

// A file of memory images gives every slot, in order, empty ones too: each keeps its place.
TEST_F(BrowserTest, AStackFileGivesEverySlotInOrder) {
  // The same bytes that an empty text gives, here as the middle slot of the file.
  const QByteArray empty(1024, char(0xFF));
  const QString a = put("A.TXT", "10 PRINT \"A\"\n");
  // The same bytes under three endings, .TXT among them: the content, not the name, marks a file
  // of memory images.
  for (const char* name : {"st.bin", "st.TXT", "st.bas"}) {
    SCOPED_TRACE(name);
    const QString st = put(QString::fromLatin1(name), image("30 PRINT \"S2\"\n") + empty + image("10 PRINT \"S0\"\n"));
    const StackResult r = buildStack({a, st, a});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // One program from each mention of A.TXT and three slots from the file, the empty one
    // included: 1 + 3 + 1.
    EXPECT_EQ(r.programs, 5);
    // The list of files is reversed, but the slots inside one file are not: S2, empty and S0 keep
    // the order they had on disk.
    EXPECT_EQ(r.bytes, image("10 PRINT \"A\"\n") + image("30 PRINT \"S2\"\n") + empty + image("10 PRINT \"S0\"\n") +
                           image("10 PRINT \"A\"\n"));
  }
}

TEST_F(BrowserTest, APageReadsItsOwnFolderButNoHiddenSealedOrGuardedFiles) {
  const QString root = folder("root");
  put("root/a.html");
  put("root/sub/b.png");
  put("other.txt");
  put("root/.hidden/x.css");
  put("root/.x.json");
  put("root/prefs/kwk.txt");
  put("root/config/c.txt");
  // The link lies inside the root but leads out of it. It must be judged by its target, so
  // root/link.txt is refused.
  ASSERT_TRUE(QFile::link(dir.filePath("other.txt"), dir.filePath("root/link.txt")));
  PageScope scope;
  // The scope holds resolved paths. The temporary folder may itself be reached through a link, and
  // an unresolved root would then match nothing.
  scope.root = QFileInfo(root).canonicalFilePath();
  scope.sealed = {QFileInfo(dir.filePath("root/prefs")).canonicalFilePath()};
  // A guarded folder below the root is closed to the page. One that contains the root must not
  // close the root itself, or a.html could not be read.
  scope.guarded = {QFileInfo(dir.filePath("root/config")).canonicalFilePath(),
                   QFileInfo(dir.path()).canonicalFilePath()};  // the root lies inside this one
  // Going up and down again inside the root is allowed, and the root itself can be read. A missing
  // file is refused, as are hidden names at either level.
  const struct {
    const char* path;
    bool read;
  } cases[] = {
      {"root/a.html", true},         {"root/sub/b.png", true},     {"root/sub/../a.html", true},
      {"other.txt", false},          {"root/../other.txt", false}, {"root/link.txt", false},
      {"root/.hidden/x.css", false}, {"root/.x.json", false},      {"root/prefs/kwk.txt", false},
      {"root/config/c.txt", false},  {"root/missing.html", false}, {"root", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Joined by hand so that the ".." parts reach the functions as they stand.
    const QString path = dir.path() + '/' + QString::fromLatin1(c.path);
    EXPECT_EQ(mayRead(scope, path), c.read);
    // A file address must get the same answer as its path, so the two checks cannot drift apart.
    EXPECT_EQ(mayLoad(scope, QUrl::fromLocalFile(path)), c.read);
  }
  EXPECT_FALSE(mayRead(PageScope{}, dir.filePath("root/a.html"))) << "no root, nothing";
  // These addresses carry or make their content themselves and reach no file or host, so the
  // scope's folders do not matter.
  for (const char* made : {"data:text/html,x", "about:blank", "blob:null/1234"}) EXPECT_TRUE(mayLoad(scope, QUrl(made)));
  // Content from a host is refused, the own machine included, and so are the program's built-in
  // resources.
  for (const char* away : {"http://127.0.0.1/", "https://example.org/", "ws://127.0.0.1/", "ftp://h/f", "qrc:/x"})
    EXPECT_FALSE(mayLoad(scope, QUrl(away))) << away;
  // Following a link is a separate question from loading content. The http and https addresses
  // that a page may not load are passed to the browser when they are links.
  for (const char* link : {"http://example.org/", "https://example.org/a?b", "mailto:a@example.org"})
    EXPECT_TRUE(goesToBrowser(QUrl(link))) << link;
  // Script, file, data and ftp links stay out of the browser, and so does an empty address.
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://h/f", ""})
    EXPECT_FALSE(goesToBrowser(QUrl(link))) << link;
}

TEST_F(BrowserTest, PagesOfTheHomeFolderDoNotReachThePreferencesOrTheConfigurationAndDataFolders) {
  const std::optional<QString> prefs = AppModule::gPref->PreferFolder();
  // Stops here when there is no preferences folder, since the lines below use its value.
  ASSERT_TRUE(prefs);
  const QString home = QDir::homePath();
  // The preferences must lie below the home folder. Otherwise the refusal would follow from the
  // root alone and prove nothing.
  ASSERT_TRUE(prefs->startsWith(home + '/'));
  put(*prefs + "/kwksecrets.json", "{}");
  put(home + "/page.html");
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  put(config + "/other/settings.txt");
  put(data + "/Pellion Utilities/OrvaneSim/0.bin");
  // Set before a scope is made, so that scopeFor can take the program folder into account.
  AppModule::gPref->mDATAFolder = folder("programs");
  put("programs/p.TXT");
  const PageScope inHome = scopeFor(home);
  // An ordinary page of the home folder must be readable. This shows that the refusals below come
  // from the closed folders and not from a scope that refuses everything.
  EXPECT_TRUE(mayRead(inHome, home + "/page.html"));
  EXPECT_FALSE(mayRead(inHome, *prefs + "/kwksecrets.json"));
  EXPECT_FALSE(mayRead(inHome, config + "/other/settings.txt"));
  EXPECT_FALSE(mayRead(inHome, data + "/Pellion Utilities/OrvaneSim/0.bin"));
  // A folder above the program folder does not reach into it; a page inside it reads it.
  EXPECT_FALSE(mayRead(scopeFor(dir.path()), dir.filePath("programs/p.TXT")));
  // The same file with another root: the program folder is closed from above and open to a page
  // that lies in it.
  EXPECT_TRUE(mayRead(scopeFor(dir.filePath("programs")), dir.filePath("programs/p.TXT")));
  // Reference pages kept below the data folder read their own folder, never the preferences.
  put(data + "/refs/r.html");
  EXPECT_TRUE(mayRead(scopeFor(data + "/refs"), data + "/refs/r.html"));
}

}  // namespace
