// The document operations' reckoning: send chunks and echo, save names, stack rewrites, find.
#include "editor/DocLogic.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace DocLogic;

namespace {

QList<QByteArray> chunksOf(const QString& text, int n) {
  QByteArray pending = sendBuffer(text);
  QList<QByteArray> out;
  while (!pending.isEmpty()) {
    const QByteArray c = nextChunk(pending, n);
    out << c;
    pending.remove(0, c.size());
  }
  return out;
}

}  // namespace

TEST(DocSend, ChunksCutAtLineEndOrSize) {
  struct Case {
    QString text;
    QList<QByteArray> chunks;
  } cases[] = {
      {QStringLiteral("10 PRINT 12"), {"10 PRINT ", "12\n"}},
      {QString(), {"\n"}},
      {QStringLiteral("10 A=123\n"), {"10 A=123\n"}},
      {QStringLiteral("10 A\r\n\r\n20 B"), {"10 A\n", "20 B\n"}},
      {QStringLiteral("\n\n10 A"), {"\n", "10 A\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(chunksOf(c.text, 9), c.chunks) << c.text.toStdString();
}

TEST(DocSend, PercentLabel) {
  EXPECT_EQ(percentText(9, 12), QStringLiteral("75%"));
  EXPECT_EQ(percentText(12, 12), QStringLiteral("100%"));
  EXPECT_EQ(percentText(1, 3), QStringLiteral("33%"));
}

TEST(DocSend, EchoShowsBoardCodesInDisplayForm) {
  const QByteArray chunk = QByteArray::fromHex("22412042" "22B10A");
  // As the terminal's receive view shows the same bytes: ASCII as itself, so a copy of the echo
  // gives the program.
  const QString expected = QStringLiteral("\"A B\"") + QChar(0x1B1) + QStringLiteral("\r\n");
  EXPECT_EQ(echoText(chunk, QStringLiteral("\r\n")), expected);
}

TEST(DocSend, IntervalAndImportNames) {
  EXPECT_EQ(tickInterval(QStringLiteral("50")), 50);
  EXPECT_EQ(tickInterval(QStringLiteral("x")), 200);
  EXPECT_EQ(importName(QStringLiteral("&.")), QStringLiteral("."));
  EXPECT_EQ(importName(QStringLiteral("5")), QStringLiteral("5"));
  const QStringList rows = orvaneImportRows();
  ASSERT_EQ(rows.size(), 143);
  EXPECT_EQ(rows.first(), QStringLiteral("0"));
  EXPECT_EQ(rows[14], QStringLiteral("14"));
  EXPECT_EQ(rows[15], QStringLiteral("100"));
  EXPECT_EQ(rows.last(), QStringLiteral("227"));
}

TEST(DocSave, FormTables) {
  EXPECT_EQ(saveForms(1).size(), 11);
  EXPECT_EQ(saveForms(2).size(), 9);
  EXPECT_EQ(saveForms(3).size(), 9);
  for (qint64 t : {1, 2, 3}) {
    const auto forms = saveForms(t);
    EXPECT_EQ(forms[3].caption, QStringLiteral("ASCII (LF)"));
    EXPECT_EQ(forms[kHtmlRow].caption, QStringLiteral("HTML"));
    for (int i = 0; i < forms.size(); ++i) EXPECT_EQ(forms[i].isExport, i >= kHtmlRow);
  }
}

TEST(DocSave, SuggestedNames) {
  struct Case {
    int row;
    qint64 target;
    QString title, file, expected;
  } cases[] = {
      {2, 1, "Untitled01 (1)", "", "Untitled.TXT"},
      {2, 2, "Untitled01 (1)", "", "Untitled.js"},
      {0, 1, "prog.bin (2)", "prog.bin", "prog.TXT"},
      {5, 1, "prog.TXT (2)", "prog.TXT", "prog.html"},
      {5, 1, "prog (2)", "prog", "prog.html"},
      {4, 1, "Untitled01 (1)", "", "Untitled.bin"},
      {7, 1, "a.b.TXT (2)", "a.b.TXT", "a.b.PNG"},
      {9, 1, "prog.TXT (2)", "prog.TXT", "prog"},
      // A dialog that asks because the save may not go over the document's file does not
      // suggest that very file.
      {0, 1, "st.TXT (2)", "st.TXT", "st 2.TXT"},
      {3, 1, "st.txt (2)", "st.txt", "st 2.TXT"},
      {4, 1, "st.bin (2)", "st.bin", "st 2.bin"},
      {5, 1, "page.html (2)", "page.html", "page 2.html"},
      {9, 1, "prog (2)", "prog", "prog 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(suggestedName(c.row, c.target, c.title, c.file, 2), c.expected) << c.title.toStdString();
}

TEST(DocSave, NewProgramTextNameUsesTitleUpToDot) {
  // A new program's title has no dot: the full name "Untitled" is the text name.
  EXPECT_EQ(textName(QStringLiteral("Untitled01 (1)"), {}), QStringLiteral("Untitled"));
  EXPECT_EQ(textName(QStringLiteral("prog.bin (2)"), QStringLiteral("prog.bin")), QStringLiteral("prog"));
  EXPECT_EQ(textName(QStringLiteral("x"), QStringLiteral("prog.")), QStringLiteral("prog"));
}

// Whether a save may write the document's file in place is told by what the file holds, whatever
// its name: a text form over a text, the memory form (a slot) over memory images, either over a
// file that is gone. Anything else asks for a file.
TEST(DocSave, InPlaceIsDecidedByWhatTheFileHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray stack = OVFDModule::ConvertBasicToMem("30 C").bytes + OVFDModule::ConvertBasicToMem("20 B").bytes +
                           OVFDModule::ConvertBasicToMem("10 A").bytes;
  QByteArray binary(3000, '\0');
  for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 37 + 11) % 256);
  enum Holds { Text, Images, Neither, Gone };
  const struct {
    const char* what;
    QByteArray bytes;
    Holds holds;
  } contents[] = {
      {"board-byte text", "10 PRINT 1\n", Text},
      {"UTF-8 text", "\xEF\xBB\xBF" "10 A\n", Text},
      {"UTF-16 text", OVFDModule::DisplayTextToUtf16LE(QStringLiteral(u"\uFEFF10 A\n")), Text},
      {"an empty file", QByteArray(), Text},
      {"three memory images", stack, Images},
      {"a binary", binary, Neither},
      {"nothing", QByteArray(), Gone},
  };
  for (const auto& c : contents) {
    for (const char* name : {"p.TXT", "p.bas", "p.BIN", "p.js", "p"}) {
      SCOPED_TRACE(testing::Message() << c.what << " named " << name);
      const QString path = dir.filePath(QString::fromLatin1(name));
      QFile::remove(path);
      if (c.holds != Gone) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
      }
      for (int row = 0; row < kMemoryRow; ++row) EXPECT_EQ(savesInPlace(row, path), c.holds == Text || c.holds == Gone);
      EXPECT_EQ(savesInPlace(kMemoryRow, path), c.holds == Images || c.holds == Gone);
      EXPECT_FALSE(savesInPlace(kHtmlRow, path)) << "an export never writes the document's file";
    }
  }
  EXPECT_FALSE(savesInPlace(3, QString())) << "no file";
  EXPECT_FALSE(savesInPlace(3, dir.path())) << "a folder";
}

TEST(DocSave, SaveAsAndScratchNames) {
  EXPECT_EQ(saveAsName(QStringLiteral("prog.TXT"), 3, false), QStringLiteral("prog 3.TXT"));
  EXPECT_EQ(saveAsName(QStringLiteral("game.js"), 2, false), QStringLiteral("game 2.TXT"));
  EXPECT_EQ(saveAsName(QStringLiteral("prog.bin"), 3, true), QStringLiteral("prog 3.bin"));
  EXPECT_EQ(scratchName(2, 1), QStringLiteral("UpTemp.TXT"));
  EXPECT_EQ(scratchName(0, 2), QStringLiteral("UpTemp.js"));
  EXPECT_EQ(scratchName(4, 1), QStringLiteral("UpTemp.bin"));
}

TEST(DocSave, TovrikHeaders) {
  EXPECT_EQ(tovrikSaveText(0, "10 A", "t", "h", false), QStringLiteral("'Tovrik BASIC\n10 A"));
  EXPECT_EQ(tovrikSaveText(2, "b", "t", "0102", false), QStringLiteral("'Tovrik HEX\n0102"));
  EXPECT_EQ(tovrikSaveText(1, "b", "T1", "FF", false), QStringLiteral("'Tovrik JOURNEY\nT1\n[HEX]\nFF"));
  EXPECT_EQ(tovrikSaveText(1, "b", "T1", "FF", true), QStringLiteral("T1"));
}

TEST(DocStack, Rows) {
  struct Case {
    qint64 length;
    QString request;
    QStringList rows;
    qint64 highest;
  } cases[] = {
      {3072, {}, {"0", "1", "2", "-", "Append", "Insert", "-", "Delete"}, 2},
      {1024, {}, {"0", "-", "Append", "Insert"}, 0},
      {2047, {}, {"0", "-", "Append", "Insert"}, 0},
      {2500, {}, {"0", "1", "-", "Append", "Insert", "-", "Delete"}, 1},
      {0, {}, {"-", "Append", "Insert"}, -1},
      {1024, "Append", {"0", "1", "-", "Append", "Insert", "-", "Delete"}, 1},
  };
  for (const Case& c : cases) {
    qint64 h = 99;
    EXPECT_EQ(stackRows(highestSlot(c.length), c.request, &h), c.rows) << c.length;
    EXPECT_EQ(h, c.highest) << c.length;
  }
}

// The popup lists the slots of the document's file as the loader reads it, and a save writes
// the slot the popup then shows: slot k of a file of memory images; slot 0 of anything else, which
// the memory form makes the image alone and a text form a text; an export changes no slot.
TEST(DocStack, TheSlotsListedAndWrittenFollowWhatTheFileHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray image = OVFDModule::ConvertBasicToMem("10 A").bytes;
  const struct {
    const char* what;
    const char* name;
    std::optional<QByteArray> bytes;  // none: no such file
    qint64 listed;
    bool images;
  } cases[] = {
      {"three images named as a text", "st.TXT", image + image + image, 2, true},
      {"one image", "one.bin", image, 0, true},
      {"a text named as images", "t.bin", QByteArray(3000, 'A'), 0, false},
      {"an empty file", "e.bin", QByteArray(), 0, false},
      {"2500 bytes, no images", "f.bin", QByteArray(2500, char(0xFF)), 0, false},
      {"no file yet", "new.bin", std::nullopt, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    if (c.bytes) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(*c.bytes);
    }
    EXPECT_EQ(listedSlots(path), c.listed);
    for (const qint64 k : {0, 2, 5}) {
      EXPECT_EQ(slotWritten(kMemoryRow, path, k), c.images ? k : 0) << k;
      for (int row = 0; row < kMemoryRow; ++row) EXPECT_EQ(slotWritten(row, path, k), 0) << "a text holds one program";
      EXPECT_EQ(slotWritten(kHtmlRow, path, k), k) << "an export writes no slot";
    }
  }
  EXPECT_EQ(listedSlots(QString()), 0);
  EXPECT_EQ(slotWritten(kMemoryRow, QString(), 3), 0);
}

namespace {
QByteArray slot(char v) { return QByteArray(1024, v); }
}  // namespace

TEST(DocStack, InsertAndDelete) {
  const QByteArray file = slot(2) + slot(1) + slot(0);  // slots 2, 1, 0 in file order
  EXPECT_EQ(insertSlot(file, 1), slot(2) + slot(1) + QByteArray(1024, char(0xFF)) + slot(0));
  EXPECT_EQ(deleteSlot(file, 1), slot(2) + slot(0));
  EXPECT_EQ(deleteSlot(file, 2), slot(1) + slot(0));
  EXPECT_EQ(insertSlot(slot(0), 0), slot(0) + QByteArray(1024, char(0xFF)));
  // A short file is filled in front first; the bytes before the listed slots ride along.
  const QByteArray odd = QByteArray(452, 'x') + slot(1) + slot(0);
  EXPECT_EQ(deleteSlot(odd, 1), QByteArray(452, 'x') + slot(0));
  EXPECT_EQ(insertSlot(slot(0), 2), QByteArray(2048, char(0xFF)) + QByteArray(1024, char(0xFF)) + slot(0));
}

TEST(DocFind, ReplaceAll) {
  EXPECT_EQ(replaceAll("aa", "a", "ab"), QStringLiteral("abab"));
  EXPECT_EQ(replaceAll("xAyA", "a", ""), QStringLiteral("xy"));
  EXPECT_EQ(replaceAll("A", "A", QString(QChar(0xFF21))), QString(QChar(0xFF21)));
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), QStringLiteral("ba"));
  EXPECT_EQ(replaceAll("none", "z", "q"), QStringLiteral("none"));
}

// The fields' text folded onto board characters as the program's typing folds it, checked
// against that folding itself; what has no board form stays in the term (and so matches nothing)
// but is left out of a replacement, as typing leaves it out of the program.
TEST(DocFind, FieldsAsBoardText) {
  const struct {
    const char* name;
    QString typed;
    QString term;
  } cases[] = {
      {"ASCII", QStringLiteral("goto 10"), QStringLiteral("goto 10")},
      {"half-width kana", QStringLiteral("\uFF73"), QString(QChar(0x1B3))},
      {"hiragana", QStringLiteral("\u3046"), QString(QChar(0x1B3))},
      {"voiced", QStringLiteral("\u30AC"), QString(QChar(0x1B6)) + QChar(0x1DE)},
      {"yen", QStringLiteral("\u00A5"), QString(QChar(0x1A0))},
      {"full-width letter", QStringLiteral("\uFF21"), QStringLiteral("A")},
      {"special character", QString(QChar(0x1F0)), QString(QChar(0x1F0))},
      {"no board form", QStringLiteral("\u6F22A"), QStringLiteral("\u6F22A")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findTerm(c.typed), c.term);
    EXPECT_EQ(replacementText(c.typed), OVFDModule::ZenToHanOV(c.typed));
  }
  EXPECT_EQ(replacementText(QStringLiteral("\u6F22A")), QStringLiteral("A"));
}

TEST(DocFind, SpecialCharacters) {
  const QStringList rows = specialCharacters();
  ASSERT_EQ(rows.size(), 160);
  EXPECT_EQ(rows[0], QString(QChar(0x100)));
  EXPECT_EQ(rows[31], QString(QChar(0x11F)));
  EXPECT_EQ(rows[32], QString(QChar(0x180)));
  EXPECT_EQ(rows.last(), QString(QChar(0x1FF)));
  EXPECT_EQ(firstVisibleLine(10), 7);
  EXPECT_EQ(firstVisibleLine(2), 0);
}

TEST(DocPrint, BlocksEndOnLineBoundaries) {
  const QList<double> bottoms = {10, 20, 30, 40, 50};
  const auto blocks = pageBlocks(bottoms, 25);
  ASSERT_EQ(blocks.size(), 3);
  EXPECT_EQ(blocks[0], std::make_pair(0.0, 20.0));
  EXPECT_EQ(blocks[1], std::make_pair(20.0, 40.0));
  EXPECT_EQ(blocks[2], std::make_pair(40.0, 50.0));
  // A line taller than a page still gets printed, on a page of its own.
  const auto tall = pageBlocks({5, 100, 110}, 25);
  ASSERT_EQ(tall.size(), 3);
  EXPECT_EQ(tall[1], std::make_pair(5.0, 100.0));
}
