// Saving programs in the eleven save kinds, and the write failures.
#include "formats/ProgramSave.h"

#include "formats/FileTypes1.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "formats/RAZarLink.h"
#include "prefs/PreferClass.h"
#include "platform/SafeSave.h"
#include "support/FailingDisk.h"
#include "support/FakePlatformServices.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

using namespace OVFDModule;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

class ProgramSave : public testing::Test {
protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QByteArray read(const QString& file) const {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
  }
  QString write(const QString& name, const QByteArray& data) const {
    QFile out(path(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    return out.fileName();
  }
  // Saves with the editor's usual arguments and returns the file's bytes.
  QByteArray save(const QString& text, qint64 kind, const QString& name = QStringLiteral("out.txt"),
                  bool readable = false, qint64 target = 1, qint64 slot = 0) {
    const QString file = path(name);
    const std::optional<QString> written =
        SaveOVFD(file, text, FileTypes1::TXTBASIC().Name, kind, true, target, readable, slot);
    EXPECT_EQ(written, std::optional<QString>(file));
    return read(file);
  }

  QTemporaryDir dir;
  kwtest::FakePlatformServices fake;
};

TEST_F(ProgramSave, TextKindsWriteTheirEncodings) {
  struct Case {
    const char* text;
    qint64 kind;
    const char* bytes;
  };
  const Case cases[] = {
      {"10 A\n", kSaveBoardCRLF, "313020410d0a"},
      {"10 A\n", kSaveBoardLF, "313020410a"},
      {"10 A\n", kSaveUtf16, "fffe31003000200041000a00"},
      {"10 A\n", kSaveUtf8, "efbbbf313020410a"},  // with the mark that makes it reopen as UTF-8
      {"\xEF\xBD\xB1", kSaveBoardCRLF, "b1"},          // U+FF71: its board byte
      {"\xEF\xBD\xB1", kSaveBoardLF, "b1"},
      // The Unicode forms write the text other programs read: the kana as the kana, a graphics code
      // and a control code in a string at U+0100 + code.
      {"\xEF\xBD\xB1", kSaveUtf16, "fffe71ff"},
      {"\xEF\xBD\xB1", kSaveUtf8, "efbbbfefbdb1"},
      {"10 ?\"\xC6\x81\xC4\x87\xC2\xA5\"", kSaveUtf16, "fffe3100300020003f00220081010701a5002200"},
      {"10 ?\"\xC6\x81\xC4\x87\xC2\xA5\"", kSaveUtf8, "efbbbf3130203f22c681c487c2a522"},
      {"A\r\nB", kSaveBoardCRLF, "410d0a42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " kind " << c.kind);
    EXPECT_EQ(save(QString::fromUtf8(c.text), c.kind).toHex(' '), hex(c.bytes).toHex(' '));
  }
  EXPECT_TRUE(fake.calls.isEmpty()) << "no dialog, no message";
}

TEST_F(ProgramSave, MemoryImageGoesIntoItsSlot) {
  const QString program = QStringLiteral("10 PRINT 1\n");
  const QByteArray image = ConvertBasicToMem("10 PRINT 1\n").bytes;
  const QByteArray a = ConvertBasicToMem("1 A").bytes, b = ConvertBasicToMem("2 B").bytes;

  EXPECT_EQ(save(program, kSaveMemImage, QStringLiteral("new.bin")), image);
  write(QStringLiteral("two.bin"), a + b);
  EXPECT_EQ(save(program, kSaveMemImage, QStringLiteral("two.bin"), false, 1, 1), image + b);
  EXPECT_EQ(save(program, kSaveMemImage, QStringLiteral("two.bin"), false, 1, 2), image + image + b)
      << "slot 2 of a 2048-byte file puts the image in front";
  write(QStringLiteral("empties.bin"), QByteArray(3072, char(0xFF)));
  EXPECT_EQ(save(program, kSaveMemImage, QStringLiteral("empties.bin"), false, 1, 1),
            QByteArray(1024, char(0xFF)) + image + QByteArray(1024, char(0xFF)));
  EXPECT_EQ(save(QString(), kSaveMemImage, QStringLiteral("empty.bin")), QByteArray(1024, char(0xFF)));
  // A new file is the image alone, whatever the slot, so it reads back from slot 0.
  for (const qint64 slot : {1, 2, 16383}) {
    SCOPED_TRACE(slot);
    const QString name = QStringLiteral("fresh%1.bin").arg(slot);
    EXPECT_EQ(save(program, kSaveMemImage, name, false, 1, slot), image);
    EXPECT_EQ(ConvertMemToBasic(read(path(name)), 0), QByteArray("10 PRINT 1\n"));
  }
  EXPECT_TRUE(fake.calls.isEmpty());
}

// A text (an empty file too) saved over in the Memory form is replaced whole by the image: the
// image spliced into its end would leave a file that is neither, which nothing opens.
TEST_F(ProgramSave, MemoryImageReplacesATextWholeAndLeavesOtherBytesAlone) {
  const QString program = QStringLiteral("10 PRINT 1\n");
  const QByteArray image = ConvertBasicToMem("10 PRINT 1\n").bytes;
  QByteArray text;
  while (text.size() < 3525) text += "100 PRINT \"A LINE OF THE OLD TEXT\"\n";
  text.truncate(3525);
  struct Case {
    const char* name;
    QByteArray bytes;
    qint64 slot;
  } const cases[] = {
      {"t.bas", text, 0},
      {"t2.bas", text, 2},
      {"short.bin", QByteArray(1000, 'a'), 0},
      {"letters.bin", QByteArray(2048, 'a'), 1},
      {"u16.bin", DisplayTextToUtf16LE(QStringLiteral(u"\uFEFF10 A\n")).repeated(128), 0},
      {"empty.bin", QByteArray(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(QString::fromLatin1(c.name), c.bytes);
    EXPECT_EQ(save(program, kSaveMemImage, QString::fromLatin1(c.name), false, 1, c.slot), image);
  }
  EXPECT_TRUE(fake.calls.isEmpty());

  // Bytes that are neither a text nor images (bytes in front of two images, a binary) are not a
  // program to replace: they stay, and the message says why.
  const QByteArray stack = QByteArray(452, 'x') + ConvertBasicToMem("1 A").bytes + ConvertBasicToMem("2 B").bytes;
  QByteArray binary(3000, '\0');
  for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 37 + 11) % 256);
  for (const auto& [name, bytes] : {std::pair{"odd.bin", stack}, std::pair{"firmware.bin", binary}}) {
    SCOPED_TRACE(name);
    fake.clear();
    const QString file = write(QString::fromLatin1(name), bytes);
    EXPECT_FALSE(SaveOVFD(file, program, QStringLiteral("MEMTYPE"), kSaveMemImage, true, 1, false, 0));
    EXPECT_EQ(read(file), bytes);
    EXPECT_EQ(fake.messages(), QStringList{QStringLiteral("The memory image was not written into “%1”: it is neither a "
                                                          "program text nor a memory image.")
                                               .arg(QString::fromLatin1(name))});
  }
}

TEST_F(ProgramSave, MemoryImageSlotPastTheLastIsRefusedWithAMessage) {
  const QByteArray old(2048, 'o');
  write(QStringLiteral("old.bin"), old);
  struct Case {
    const char* file;  // empty: none given, the dialog would ask
    qint64 slot;
  };
  constexpr Case kCases[] = {{"old.bin", 16384}, {"new.bin", 16384}, {"", 16384}, {"new.bin", qint64(1) << 40}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.file << " slot " << c.slot);
    fake.clear();
    const QString file = *c.file ? path(QLatin1StringView(c.file)) : QString();
    EXPECT_EQ(SaveOVFD(file, QStringLiteral("10 A"), QStringLiteral("MEMTYPE"), kSaveMemImage, true, 1, false, c.slot),
              std::nullopt);
    EXPECT_EQ(fake.messages(), QStringList{slotOutOfRangeMessage(c.slot)});
    EXPECT_EQ(fake.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
  }
  EXPECT_EQ(read(path(QStringLiteral("old.bin"))), old);
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("new.bin"))));
  EXPECT_EQ(slotOutOfRangeMessage(16384),
            QStringLiteral("Slot 16384 cannot be written: a memory-image file holds the slots 0 to 16383."));
}

TEST_F(ProgramSave, MemoryImageThatCannotHoldTheProgramWritesNothing) {
  const QByteArray a(1024, 'a');
  const QString file = write(QStringLiteral("old.bin"), a);
  const QString text254(254, u'X');
  QStringList lines254;
  for (int number = 1; number <= 4; ++number) lines254 << QString::number(number) + u' ' + text254;
  const QString tooLarge = lines254.join(u'\n');
  const QString noNumber = QStringLiteral("10 A\nPRINT 1\n");
  struct Case {
    const char* name;
    QString text;
    const char* mentions;
  };
  const Case cases[] = {{"too large", tooLarge, "line 4"},
                        {"line without a number", noNumber, "line 2 "},
                        {"line without text", QStringLiteral("10 A\n20\n"), "line 2 of the text has a line number but no text"},
                        {"two lines of one number", QStringLiteral("10 A\n20 B\n10 REM DUP\n"),
                         "line 3 of the text has the line number 10, as line 1 of the text has"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.clear();
    EXPECT_FALSE(SaveOVFD(file, c.text, QStringLiteral("MEMTYPE"), kSaveMemImage, true, 1, false, 0));
    EXPECT_EQ(read(file), a);
    ASSERT_EQ(fake.messages().size(), 1);
    EXPECT_TRUE(fake.messages()[0].contains(QString::fromLatin1(c.mentions))) << fake.messages()[0].toStdString();
  }
}

// A text form that would not give a line back names that line, however the lines before it
// would read: an open string or a remark earlier on changes nothing of which line is lost.
TEST_F(ProgramSave, ATextFormRefusalNamesTheLineThatWouldNotComeBack) {
  const QString cr = QString(QChar(0x100 + 13)), lf = QString(QChar(0x100 + 10));
  struct Case {
    const char* name;
    int earlyLine;   // 1-based text line of the line that only looks odd
    QString early;   // an open string or a remark: it opens again as it is
    int badLine;     // 1-based text line of the line a form cannot carry
    QString bad;
    qint64 kind;
  };
  const Case cases[] = {
      {"open string, then a line ending in code 13, LF form", 14, QStringLiteral("140 PRINT \"OPEN"), 27,
       QStringLiteral("270 ?\"X") + cr, kSaveBoardLF},
      {"remark, then a line ending in code 13, LF form", 3, QStringLiteral("30 REM NOTE"), 27,
       QStringLiteral("270 ?\"X") + cr, kSaveBoardLF},
      {"open string, then a code 10 outside a string, CR LF form", 14, QStringLiteral("140 PRINT \"OPEN"), 27,
       QStringLiteral("270 A=1:") + lf + QStringLiteral(":?A"), kSaveBoardCRLF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList lines;
    for (int i = 1; i <= 30; ++i) lines << QStringLiteral("%1 PRINT %2").arg(i * 10).arg(i);
    lines[c.earlyLine - 1] = c.early;
    lines[c.badLine - 1] = c.bad;
    const QString file = write(QStringLiteral("named.TXT"), "10 OLD\n");
    fake.clear();
    EXPECT_FALSE(SaveOVFD(file, lines.join(u'\n') + u'\n', FileTypes1::TXTBASIC().Name, c.kind, true, 1, false, 0));
    EXPECT_EQ(read(file), QByteArray("10 OLD\n"));
    ASSERT_EQ(fake.messages().size(), 1);
    const QString expected = QStringLiteral("line %1 of the text (line %2)").arg(c.badLine).arg(c.badLine * 10);
    EXPECT_TRUE(fake.messages().front().contains(expected)) << fake.messages().front().toStdString();
  }
}

// A line holding a code 10 or 13, inside a string or outside one, is one line of the program
// (an image read from the board holds such lines): every form either gives the line back whole
// to a plain reader and to the loader, or writes nothing and names the line.
TEST_F(ProgramSave, ALineHoldingALineEndCodeIsKeptWholeOrRefusedNamingIt) {
  const QChar lf(0x100 + 10), cr(0x100 + 13);
  struct Line {
    const char* name;
    QString text;      // as the editor holds it
    QByteArray bytes;  // as the board holds it
  };
  const Line lines[] = {
      {"code 10 in a string", QStringLiteral("10 PRINT \"A") + lf + QStringLiteral("B\""), QByteArray("10 PRINT \"A\nB\"")},
      {"code 13 in a string", QStringLiteral("10 PRINT \"A") + cr + QStringLiteral("B\""), QByteArray("10 PRINT \"A\rB\"")},
      {"code 10 outside a string", QStringLiteral("10 ?1:") + lf + QStringLiteral(":?2"), QByteArray("10 ?1:\n:?2")},
      {"code 13 outside a string", QStringLiteral("10 ?1:") + cr + QStringLiteral(":?2"), QByteArray("10 ?1:\r:?2")},
      {"code 10 in a remark", QStringLiteral("10 REM A") + lf + QStringLiteral("B"), QByteArray("10 REM A\nB")},
      {"code 13 ending the line", QStringLiteral("10 ?\"X") + cr, QByteArray("10 ?\"X\r")},
  };
  // Whether a form can hold the line: board bytes read codes 10 and 13 as line ends, and so does
  // a link's reader; a picture draws each code's glyph.
  // The Unicode forms also over the file the program was read from (its first lines, without
  // the mark, or UTF-16), as the editor saves in place.
  enum class Over { Nothing, Utf8Unmarked, Utf16 };
  const struct Form {
    qint64 kind;
    const char* name;
    bool holds;
    Over over = Over::Nothing;
  } forms[] = {
      {kSaveBoardCRLF, "crlf.TXT", false},
      {kSaveUtf16, "u16.TXT", true},
      {kSaveUtf16, "over16.TXT", true, Over::Utf16},
      {kSaveUtf8, "u8.TXT", true},
      {kSaveUtf8, "over8.TXT", true, Over::Utf8Unmarked},
      {kSaveBoardLF, "lf.TXT", false},
      {kSaveMemImage, "m.bin", true},
      {kSaveHtml, "p.html", true},
      {kSaveJpeg, "p.JPG", true},
      {kSavePng, "p.PNG", true},
      {kSaveTiff, "p.TIF", true},
      {kSaveRAZar0, "e0.url", false},
      {kSaveRAZar1, "e1.url", false},
  };
  const auto textLines = [](const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
  };
  const QByteArray old("10 OLD\n");
  for (const Line& line : lines) {
    const QString program = QStringLiteral("5 CLS\n") + line.text + QStringLiteral("\n20 END\n");
    const QList<QByteArray> expected = {"5 CLS", line.bytes, "20 END", ""};
    for (const Form& form : forms) {
      SCOPED_TRACE(testing::Message() << line.name << ", " << form.name);
      const QString before = QStringLiteral("5 CLS\n") + line.text + u'\n';
      const QString file = write(QString::fromLatin1(form.name),
                                 form.over == Over::Utf8Unmarked ? before.toUtf8()
                                 : form.over == Over::Utf16      ? DisplayTextToUtf16LE(QChar(0xFEFF) + before)
                                                                 : old);
      TextOrigin origin = LoadProgram(file, 0).origin;
      origin.path = file;
      ASSERT_EQ(origin.unicode, form.over != Over::Nothing);
      const QByteArray kept = read(file);
      fake.clear();
      const std::optional<QString> written = SaveOVFD(file, program, FileTypes1::TXTBASIC().Name, form.kind, true, 1,
                                                      false, 0, origin.unicode ? &origin : nullptr);
      EXPECT_EQ(bool(written), form.holds);
      const QByteArray bytes = read(file);
      if (!written) {
        EXPECT_EQ(bytes, kept) << "nothing written";
        ASSERT_EQ(fake.messages().size(), 1);
        const QString message = fake.messages().front();
        EXPECT_TRUE(message.contains(QStringLiteral("line 2 of the ")) && message.contains(QStringLiteral("(line 10)")))
            << message.toStdString();
        continue;
      }
      EXPECT_TRUE(fake.calls.isEmpty());
      switch (form.kind) {
        case kSaveUtf16:
        case kSaveUtf8: {
          // A plain reader of the text sees the line whole, and so does Kiltwick's loader.
          const QByteArray mark = form.over == Over::Utf8Unmarked ? QByteArray()
                                  : form.kind == kSaveUtf8         ? QByteArray("\xEF\xBB\xBF")
                                                                   : QByteArray("\xFF\xFE");
          EXPECT_TRUE(bytes.startsWith(mark));
          const QByteArray body = bytes.mid(mark.size());
          const QString unicode = form.kind == kSaveUtf8
                                      ? QString::fromUtf8(body)
                                      : QString(reinterpret_cast<const QChar*>(body.constData()), body.size() / 2);
          EXPECT_EQ(textLines(unicode), QStringList({QStringLiteral("5 CLS"), line.text,
                                                     QStringLiteral("20 END"), QString()}));
          EXPECT_EQ(ProgramLines(LoadProgram(file, 0).text), expected);
          break;
        }
        case kSaveMemImage:
          EXPECT_EQ(MemImageLines(bytes, 0), expected.first(3));
          EXPECT_EQ(ProgramLines(LoadProgram(file, 0).text), expected);
          break;
        case kSaveHtml: {
          const QString page = QString::fromUtf8(bytes);
          const qsizetype from = page.indexOf(QStringLiteral("<p class=\"ovfd\">\n")) + 17;
          const QString body = page.mid(from, page.indexOf(QStringLiteral("</p>"), from) - from);
          EXPECT_EQ(body.split(QStringLiteral("<BR />\n")),
                    QStringList({QStringLiteral("5 CLS"), line.text, QStringLiteral("20 END"), QString()}));
          break;
        }
        default:  // a picture: one row of cells for each line, none cut in two
          EXPECT_EQ(QImageReader(file).size(), QSize(512, 3 * 16));
          break;
      }
    }
  }
}

// A character the board has no code for is never written as another: every form refuses the
// text before it writes or asks anything, naming the line and the character, and the file
// there opens again as it was.
TEST_F(ProgramSave, ACharacterWithoutABoardCodeIsRefusedInEveryForm) {
  const QString text = QStringLiteral("10 PRINT \u201COK\u201D\n20 PRINT \"25\u00B0C\u00D7\"\n30 REM \u6F22\n");
  const char* const names[] = {"a.TXT", "b.TXT", "c.TXT", "d.TXT", "e.bin", "f.html", "g.JPG", "h.PNG", "i.TIF", "j.url", "k.url"};
  for (qint64 kind = kSaveBoardCRLF; kind <= kSaveRAZar1; ++kind) {
    SCOPED_TRACE(kind);
    const QString file = write(QString::fromLatin1(names[kind]), "10 OLD\n");
    fake.clear();
    EXPECT_FALSE(SaveOVFD(file, text, FileTypes1::TXTBASIC().Name, kind, true, 1, false, 0));
    EXPECT_EQ(DecodeProgram(read(file), file, 0).text, QStringLiteral("\uFEFF10 OLD\n"));
    ASSERT_EQ(fake.messages().size(), 1);
    const QString message = fake.messages().front();
    EXPECT_TRUE(message.contains(QStringLiteral("line 2 of the text (line 20)"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\u201C\u00B0\u201D (U+00B0)"))) << message.toStdString();
  }
  // Without a file nothing is asked: the text cannot be saved anywhere.
  fake.clear();
  EXPECT_FALSE(SaveOVFD(QString(), QStringLiteral("\u6F22"), FileTypes1::TXTBASIC().Name, kSaveBoardLF, true, 1, false, 0));
  EXPECT_EQ(fake.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
  ASSERT_EQ(fake.messages().size(), 1);
  EXPECT_TRUE(fake.messages().front().contains(QStringLiteral("line 1 of the text holds"))) << fake.messages().front().toStdString();
  // What folds to the board's characters is held: written as its board form.
  EXPECT_EQ(save(QStringLiteral("10 PRINT \u201CA\u201D\uFF21\u00E9"), kSaveBoardLF), QByteArray("10 PRINT \"A\"A\xE9"));
  // The readable form is the user's own writing, written as typed.
  EXPECT_EQ(save(QStringLiteral("1 \u6F22"), kSaveBoardLF, QStringLiteral("r.txt"), true), QByteArray("1 \xE6\xBC\xA2"));
}

TEST_F(ProgramSave, HtmlPageShowsTheProgramAsTyped) {
  const QString page = QString::fromUtf8(save(QStringLiteral("10 A\n20 B"), kSaveHtml, QStringLiteral("p.html")));
  EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"ovfd\">\n10 A<BR />\n20 B</p>\n<BR />\n")));
  EXPECT_TRUE(page.startsWith(QStringLiteral("<html>\n<head>\n\t<meta ")));
  EXPECT_TRUE(page.endsWith(QStringLiteral("</body>\n</html>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<--CONTENTS-->")));
  EXPECT_EQ(page.count(u'\n'), 25 + 4) << "26 template lines, the body adds four line ends";
  EXPECT_TRUE(page.contains(QStringLiteral("\t\t\tfont-family: 'Orvane-for-Display';")));
  EXPECT_TRUE(page.contains(QStringLiteral("/ov/font/Orvane-for-Display-1.4.ttf') format('truetype'),")));

  const QString fennick = QString::fromUtf8(save(QStringLiteral("1 A"), kSaveHtml, QStringLiteral("f.html"), false, 2));
  EXPECT_TRUE(fennick.contains(QStringLiteral("font-family: 'Fennick-for-Display';")));
  EXPECT_TRUE(fennick.contains(QStringLiteral("\t\t\tfont-family: Fennick-for-Display;")));
  EXPECT_TRUE(fennick.contains(QStringLiteral("/ov/font/Fennick-for-Display.woff') format('woff');")));
  const QString tovrik = QString::fromUtf8(save(QStringLiteral("1 A"), kSaveHtml, QStringLiteral("t.html"), false, 3));
  EXPECT_TRUE(tovrik.contains(QStringLiteral("font-family: 'Tovrik-for-Display';")));

  const QString markup = QString::fromUtf8(
      save(QStringLiteral("10 IF A<B THEN ?\"&\">1"), kSaveHtml, QStringLiteral("m.html")));
  EXPECT_TRUE(markup.contains(QStringLiteral("IF A&lt;B THEN ?\"&amp;\"&gt;1")));
  QTextDocument document;
  document.setHtml(markup);
  EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("10 IF A<B THEN ?\"&\">1")));
}

TEST_F(ProgramSave, ReadableFlagWritesTheTextWithPlainDigits) {
  // U+0181 is the offset form of board code 129; U+0085 that of a C1 control.
  const QString text = QStringLiteral(u"10 A\u0181\u0085\u018A\n");
  EXPECT_EQ(save(text, kSaveBoardCRLF, QStringLiteral("r.txt"), true), QByteArray("10 A15\xC6\x8A\n"));
  EXPECT_EQ(save(text, kSaveUtf16, QStringLiteral("r16.txt"), true), QByteArray("10 A15\xC6\x8A\n"));
  // A memory image is not text: the flag changes none of its bytes.
  EXPECT_EQ(save(text, kSaveMemImage, QStringLiteral("r.bin"), true),
            save(text, kSaveMemImage, QStringLiteral("n.bin"), false));
}

TEST_F(ProgramSave, WebEmulatorDataFollowsTheFileType) {
  const QString links = FileTypes1::join(FileTypes1::join(FileTypes1::URLTYPE(), FileTypes1::WEBLOCTYPE()),
                                         FileTypes1::OVWEBTXTTYPE());
  const auto saveLink = [&](const QString& name, qint64 kind, const QString& typeName) {
    const QString file = path(name);
    EXPECT_TRUE(SaveOVFD(file, QStringLiteral("10 A\n"), typeName, kind, true, 1, false, 0));
    return QString::fromUtf8(read(file));
  };
  const QString link0 = RAZarAddress(0) + QStringLiteral("/#10%20A%0A");
  const QString link1 = RAZarAddress(1) + QStringLiteral("/#10%20A%0A");
  EXPECT_EQ(saveLink(QStringLiteral("a.txt"), kSaveRAZar1, links), link1);
  EXPECT_EQ(saveLink(QStringLiteral("a.url"), kSaveRAZar0, links),
            QStringLiteral("[InternetShortcut]\nURL=") + link0 + u'\n');
  EXPECT_TRUE(saveLink(QStringLiteral("a.webloc"), kSaveRAZar1, links).contains(QStringLiteral("\t<string>") + link1));
  // Outside the given list the whole table decides: a ".url" file is still a shortcut.
  EXPECT_TRUE(saveLink(QStringLiteral("b.url"), kSaveRAZar0, QStringLiteral("TXTBASIC")).startsWith(u'['));
  // Within the list, a ".txt" file is BASIC text: the bare code.
  EXPECT_EQ(saveLink(QStringLiteral("b.txt"), kSaveRAZar0, QStringLiteral("TXTBASIC")),
            QStringLiteral("10%20A%0A"));
}

TEST_F(ProgramSave, PicturesAreDrawnAtBoardWidth) {
  const struct {
    qint64 kind;
    const char* name;
    const char* format;
  } cases[] = {{kSaveJpeg, "p.jpg", "jpeg"}, {kSavePng, "p.png", "png"}, {kSaveTiff, "p.tif", "tiff"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QString::fromLatin1(c.name));
    // The readable flag does not apply to pictures.
    EXPECT_EQ(SaveOVFD(file, QStringLiteral("10 PRINT 1\n20 END"), QString(), c.kind, true, 1, true, 0),
              std::optional<QString>(file));
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray(c.format));
    EXPECT_EQ(reader.size().width(), 512);
  }
}

TEST_F(ProgramSave, WithoutAFileTheDialogAsks) {
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.mDATAFolder = dir.path();
  PreferClass* previous = AppModule::gPref;
  AppModule::gPref = &prefs;

  EXPECT_FALSE(SaveOVFD(QString(), QStringLiteral("10 A"), QStringLiteral("MEMTYPE"), kSaveBoardLF, true, 1, false, 0));
  ASSERT_EQ(fake.calls.size(), 1);
  const kw::SaveDialogSpec& spec = fake.calls[0].saveSpec;
  EXPECT_EQ(spec.startFolder, dir.path());
  EXPECT_EQ(spec.prompt, QStringLiteral("Please select save directory and file name..."));
  EXPECT_EQ(spec.suggestedName, QStringLiteral("Sample.TXT"));
  EXPECT_EQ(spec.title, QStringLiteral("Save"));
  EXPECT_EQ(spec.filter, QStringLiteral("Memory image (*.bin *.bas *.BIN *.BAS)"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "cancel writes nothing";

  const QString chosen = path(QStringLiteral("Sample.TXT"));
  fake.saveAnswers.push_back(chosen);
  EXPECT_EQ(SaveOVFD(QString(), QStringLiteral("10 A"), QStringLiteral("TXTBASIC"), kSaveBoardLF, true, 1, false, 0),
            std::optional<QString>(chosen));
  EXPECT_EQ(read(chosen), QByteArray("10 A"));
  AppModule::gPref = previous;
}

TEST_F(ProgramSave, FailedWritesKeepTheOldFileAndSaySo) {
  // Below a regular file no file can be made.
  const QString blocker = write(QStringLiteral("plain"), "x");
  EXPECT_FALSE(SaveOVFD(blocker + QStringLiteral("/a.txt"), QStringLiteral("10 A"), QString(), kSaveBoardLF,
                        true, 1, false, 0));
  ASSERT_EQ(fake.messages().size(), 1);
  EXPECT_TRUE(fake.messages()[0].startsWith(QStringLiteral("ファイルへの書き込みに失敗しました: ")));
  EXPECT_GT(fake.messages()[0].size(), QStringLiteral("ファイルへの書き込みに失敗しました: ").size());

  // Arguments no save kind has: nothing asked, nothing written.
  fake.clear();
  EXPECT_FALSE(SaveOVFD(path(QStringLiteral("k.txt")), QStringLiteral("1 A"), QString(), 11, true, 1, false, 0));
  EXPECT_FALSE(SaveOVFD(path(QStringLiteral("k.txt")), QStringLiteral("1 A"), QString(), -1, true, 1, false, 0));
  EXPECT_FALSE(SaveOVFD(QString(), QStringLiteral("1 A"), QString(), kSaveMemImage, true, 1, false, -1));
  EXPECT_TRUE(fake.calls.isEmpty());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("k.txt"))));
}

// A disk that is full, read-only or closed to the user: the message names which, and the
// program saved before stays as it was.
TEST_F(ProgramSave, ATroubledDiskIsNamedInTheMessage) {
  struct Case {
    const char* name;
    kwtest::DiskTrouble trouble;
    const char* reason;
  };
  constexpr Case kCases[] = {
      {"full", kwtest::DiskTrouble::Full, "No space left on device"},
      {"read-only", kwtest::DiskTrouble::ReadOnly, "Read-only file system"},
      {"no permission", kwtest::DiskTrouble::NoPermission, "Permission denied"},
  };
  QByteArray program;
  for (int line = 1; program.size() < 64 * 1024; ++line) program += QByteArray::number(line) + " PRINT 1234567890\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString folder = path(QString::fromLatin1(c.name));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::optional<std::string> outcome = kwtest::onTroubledDisk(folder, c.trouble, [&] {
      const QString file = folder + QStringLiteral("/prog.txt");
      // Where a file can be made at all, an earlier save of a short program is there.
      const bool earlier = c.trouble == kwtest::DiskTrouble::Full &&
                           SaveOVFD(file, QStringLiteral("10 A"), QString(), kSaveBoardLF, true, 1, false, 0);
      fake.clear();
      const bool saved = bool(SaveOVFD(file, QString::fromLatin1(program), QString(), kSaveBoardLF, true, 1, false, 0));
      std::string out = (saved ? "saved|" : "refused|") + fake.messages().join(u'|').toStdString();
      if (earlier) out += "|kept:" + read(file).toStdString();
      return out;
    });
    if (!outcome) GTEST_SKIP() << "no user namespaces here";
    std::string expected = std::string("refused|ファイルへの書き込みに失敗しました: ") + c.reason;
    if (c.trouble == kwtest::DiskTrouble::Full) expected += "|kept:10 A";
    EXPECT_EQ(*outcome, expected);
  }
}

// A program saved before on a disk that has since become read-only: the save is refused, the
// message names the system's reason, and the old file stays.
TEST_F(ProgramSave, AnExistingFileOnAReadOnlyDiskNamesTheReason) {
  const QString folder = path(QStringLiteral("ro-disk"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::optional<std::string> outcome = kwtest::onTroubledDisk(folder, kwtest::DiskTrouble::ReadOnly, [&] {
    // A writable disk on top holds the earlier save, then turns read-only.
    const std::string where = folder.toStdString();
    if (mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k,mode=755") != 0) return std::string("<no mount>");
    const QString file = folder + QStringLiteral("/prog.txt");
    if (!SaveOVFD(file, QStringLiteral("10 A"), QString(), kSaveBoardLF, true, 1, false, 0)) return std::string("<no save>");
    if (mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return std::string("<no remount>");
    fake.clear();
    const bool saved = bool(SaveOVFD(file, QStringLiteral("20 B"), QString(), kSaveBoardLF, true, 1, false, 0));
    return (saved ? "saved|" : "refused|") + fake.messages().join(u'|').toStdString() + "|kept:" + read(file).toStdString();
  });
  if (!outcome) GTEST_SKIP() << "no user namespaces here";
  EXPECT_EQ(*outcome, "refused|This file is not writeable... (Read-only file system)|kept:10 A");
}

TEST(SafeSave, ReasonsComeFromTheSystemsError) {
  struct Case {
    int systemError;
    const char* deviceError;
    const char* reason;
  };
  const Case cases[] = {
      {ENOSPC, "Unknown error", "No space left on device"},
      {ENOSPC, "", "No space left on device"},
      {EACCES, "", "Permission denied"},
      {EISDIR, "Filename refers to a directory", "Filename refers to a directory"},
      {0, "Unknown error", "the file could not be written"},
      {0, "", "the file could not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systemError);
    EXPECT_EQ(kw::writeFailureReason(c.systemError, QString::fromUtf8(c.deviceError)), QString::fromUtf8(c.reason));
  }
}

TEST_F(ProgramSave, ReadOnlyFileIsNotReplaced) {
  // A folder where the file would go is not writeable for anyone, root included; a file without
  // write permission only for others. Either way nothing is made, read or replaced, whatever
  // the kind.
  struct Case {
    const char* name;
    bool folder;
  };
  constexpr Case kCases[] = {{"a folder in the way", true}, {"a read-only file", false}};
  for (const Case& c : kCases) {
    if (!c.folder && geteuid() == 0) continue;  // root may write any file
    for (qint64 kind : {kSaveBoardLF, kSaveMemImage, kSaveHtml, kSavePng}) {
      SCOPED_TRACE(testing::Message() << c.name << ", kind " << kind);
      fake.clear();
      const QString file = path(QStringLiteral("ro%1-%2.bin").arg(kind).arg(c.folder));
      if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(file));
      } else {
        write(QFileInfo(file).fileName(), "old");
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
      }
      EXPECT_FALSE(SaveOVFD(file, QStringLiteral("10 A"), QString(), kind, true, 1, false, 0));
      const QString reason = c.folder ? QStringLiteral("Is a directory") : QStringLiteral("Permission denied");
      EXPECT_EQ(fake.messages(), QStringList{QStringLiteral("This file is not writeable... (%1)").arg(reason)});
      if (c.folder)
        EXPECT_TRUE(QFileInfo(file).isDir());
      else
        EXPECT_EQ(read(file), QByteArray("old"));
    }
  }
}

}  // namespace

namespace {

// A Unicode text whose lines end in different ways, saved over its file: each line the user left
// as it was keeps its own line end; a line added takes the text's first.
TEST_F(ProgramSave, AUnicodeTextKeepsEachUnchangedLinesOwnEnd) {
  const auto u8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };
  const QByteArray mark("\xEF\xBB\xBF");
  const struct {
    const char* name;
    QByteArray file;
    QString edited;  // the program as the user saves it, from the text read
    QByteArray saved;
  } cases[] = {
      {"marked, no edit", mark + u8(u"10 PRINT \"\u30A2\"\r\n20 END\n30 REM \u6F22\r\n"), {},
       mark + u8(u"10 PRINT \"\u30A2\"\r\n20 END\n30 REM \u6F22\r\n")},
      {"unmarked, CR then LF, a line added", u8(u"10 PRINT \"\u30A2\"\r20 END\n"), QStringLiteral("30 STOP\n"),
       u8(u"10 PRINT \"\u30A2\"\r20 END\n30 STOP\r")},
      {"marked, LF then CR LF, the first line changed", mark + u8(u"10 REM \uFF71\n20 END\r\n"),
       QStringLiteral("10 REM X\n20 END\n"), mark + u8(u"10 REM X\n20 END\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write(QStringLiteral("mixed.txt"), c.file);
    const ProgramText opened = LoadProgram(file, 0);
    ASSERT_TRUE(opened.origin.unicode);
    TextOrigin origin = opened.origin;
    origin.path = file;
    QString text = U16toU8(ReadForBoard(opened.text).text, true);  // as the editor shows it
    if (c.edited.startsWith(QStringLiteral("10 ")))
      text = c.edited;
    else
      text += c.edited;
    const std::optional<QString> written =
        SaveOVFD(file, text, FileTypes1::TXTBASIC().Name, origin.saveKind(), true, 1, false, 0, &origin);
    ASSERT_TRUE(written) << fake.messages().join(u'|').toStdString();
    EXPECT_EQ(read(file).toHex(' ').toStdString(), c.saved.toHex(' ').toStdString());
  }
}

}  // namespace
