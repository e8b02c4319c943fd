// The memory image: text to image, slots back to text, the problem status, line ends.
#include "formats/MemoryImage.h"

#include "support/OvProcess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using OVFDModule::ArrangeEOL;
using OVFDModule::ConvertBasicToMem;
using OVFDModule::ConvertMemToBasic;
using OVFDModule::MemImageStatus;
using OVFDModule::PutImageInSlot;
using Reason = MemImageStatus::Reason;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
QByteArray zeros(qsizetype n) { return QByteArray(n, '\0'); }

TEST(MemoryImage, RecordsAreLaidOutAsTheBoardHoldsThem) {
  const auto check = [](const QByteArray& text, const QByteArray& records) {
    SCOPED_TRACE(text.toStdString());
    const auto image = ConvertBasicToMem(text);
    EXPECT_TRUE(image.status.ok());
    ASSERT_EQ(image.bytes.size(), 1024);
    EXPECT_EQ(image.bytes.left(records.size()).toHex(' '), records.toHex(' '));
    EXPECT_EQ(image.bytes.mid(records.size()), zeros(1024 - records.size()));
  };
  check("10 PRINT 1", hex("0a0008" "5052494e542031" "00" "00"));
  check("20 AB", hex("140002" "4142" "00"));
  check("20 AB\n10 C\n", hex("0a000243" "0000" "1400024142" "00"));
  check("40  Y", hex("280002" "2059" "00"));
  check("10 A\r\n", hex("0a0002" "410d" "00"));
  check(" 30 X\n\n \t\n", hex("1e0002580000"));
  check("32767 A\n7.9 B\n12X C", hex("0700042e39204200" "0c000458204300" "00" "ff7f02410000"));
}

TEST(MemoryImage, EmptyProgramIsAllFF) {
  const auto image = ConvertBasicToMem(QByteArray());
  EXPECT_EQ(image.bytes, QByteArray(1024, char(0xFF)));
  EXPECT_TRUE(image.status.ok());
  EXPECT_EQ(ConvertMemToBasic(image.bytes, 0), QByteArray());
}

TEST(MemoryImage, ProblemLinesAreReportedAndLeftOut) {
  const QByteArray longText(255, 'X');
  const QByteArray text = "10 A\nPRINT 1\n0 X\n20 B\n70000 X\n-1 X\n30 " + longText + "\n40 C\n";
  const auto image = ConvertBasicToMem(text);
  ASSERT_EQ(image.status.problems.size(), 5);
  const std::pair<int, Reason> expected[] = {{2, Reason::NoLineNumber},
                                             {3, Reason::LineNumberOutOfRange},
                                             {5, Reason::LineNumberOutOfRange},
                                             {6, Reason::NoLineNumber},
                                             {7, Reason::TextTooLong}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(image.status.problems[i].textLine, expected[i].first);
    EXPECT_EQ(image.status.problems[i].reason, expected[i].second);
  }
  EXPECT_FALSE(image.status.tooLarge);
  EXPECT_FALSE(image.status.ok());
  EXPECT_TRUE(image.status.message().contains(QStringLiteral("line 2 ")));
  EXPECT_EQ(ConvertMemToBasic(image.bytes, 0), QByteArray("10 A\n20 B\n40 C\n"));
}

TEST(MemoryImage, LinesAreTakenAsTheBoardsLineEditorTakesThem) {
  // Number = the leading digits, spaces between them skipped as the board skips them, text = what
  // follows the last digit less one separating space: no text is lost to a missing separator,
  // and a line left without text is reported.
  struct Case {
    const char* line;
    const char* stored;  // the line read back from the image; empty: a problem line
    Reason reason = Reason::NoLineNumber;
  };
  const Case cases[] = {
      {"10PRINT 1", "10 PRINT 1\n"},
      {"20CLS", "20 CLS\n"},
      {"30\tPRINT 2", "30  PRINT 2\n"},  // the tab's two spaces, the first the separator
      {"30 A=1:\tPRINT A", "30 A=1:  PRINT A\n"},
      {"30 ?\"A\tB\"", "30 ?\"A  B\"\n"},
      {" 40 X", "40 X\n"},
      {"   41 X", "41 X\n"},
      {"\t 50 Y", "50 Y\n"},
      {"1\t0 Y", "10 Y\n"},
      {"60  Z", "60  Z\n"},
      {"070 A", "70 A\n"},
      {"12X C", "12 X C\n"},
      {"80 90 B", "8090 B\n"},
      {"35 1B:", "351 B:\n"},
      {"1 2  3 X", "123 X\n"},
      {"30", "", Reason::NoText},
      {"30 ", "", Reason::NoText},
      {"30 5 ", "", Reason::NoText},
      {" 30\t", "30  \n"},
      {"-1 X", "", Reason::NoLineNumber},
      {"PRINT 1", "", Reason::NoLineNumber},
      {"0 X", "", Reason::LineNumberOutOfRange},
      {"32768 X", "", Reason::LineNumberOutOfRange},
      {"65535 X", "", Reason::LineNumberOutOfRange},
      {"65536 X", "", Reason::LineNumberOutOfRange},
      {"99999999999999999999999 X", "", Reason::LineNumberOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto image = ConvertBasicToMem(QByteArray("1 A\n") + c.line + "\n32767 B");
    const QByteArray stored(c.stored);
    EXPECT_EQ(ConvertMemToBasic(image.bytes, 0), "1 A\n" + stored + "32767 B\n");
    if (stored.isEmpty()) {
      ASSERT_EQ(image.status.problems.size(), 1);
      EXPECT_EQ(image.status.problems[0].textLine, 2);
      EXPECT_EQ(image.status.problems[0].reason, c.reason);
    } else {
      EXPECT_TRUE(image.status.ok());
    }
  }
  EXPECT_EQ(ConvertBasicToMem("10 A\n20").status.message(),
            QStringLiteral("The program cannot be stored as a memory image: line 2 of the text has a line "
                           "number but no text."));
}

// The board keeps its lines as its line editor stores typed ones, and its LOAD takes nothing
// from an image whose numbers do not ascend: the image holds what typing the text would leave.
struct TypedProgram {
  const char* name;
  QByteArray text;
  QByteArray kept;  // the program read back, one "number text" line each
};

const QList<TypedProgram>& typedPrograms() {
  const QByteArray a254(254, 'A');
  static const QList<TypedProgram> cases = {
      {"descending", "20 PRINT 2\n10 PRINT 1", "10 PRINT 1\n20 PRINT 2\n"},
      {"whole range", "32767 Z\n1 A\n", "1 A\n32767 Z\n"},
      {"a full image", "1 " + a254 + "\n2 " + a254 + "\n3 " + a254 + "\n4 C\n",
       "1 " + a254 + "\n2 " + a254 + "\n3 " + a254 + "\n4 C\n"},
  };
  return cases;
}

// Two lines of one number in a program text are two lines the user wrote: an image holds one of
// them, so the program is refused, naming the number and both lines, instead of keeping the last
// without a word. A bare number is no line, so it stands beside a line of its number as before.
TEST(MemoryImage, TwoLinesOfOneNumberAreRefusedNamingTheNumber) {
  const QByteArray a254(254, 'A');
  const struct {
    const char* name;
    QByteArray text;
    int line, earlier;
    int number;
  } cases[] = {
      {"same number twice", "10 A\n10 REM DUP", 2, 1, 10},
      {"apart, out of order", "30 C\n10 A\n20 B\n10 D\n", 4, 2, 10},
      {"spelt differently", "20 X\n 0020 Y\n", 2, 1, 20},
      {"the same line twice", "5 END\n5 END\n", 2, 1, 5},
      {"in a full image", "1 " + a254 + "\n2 " + a254 + "\n3 " + a254 + "\n4 " + QByteArray(246, 'B') + "\n4 C\n", 5, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = ConvertBasicToMem(c.text);
    EXPECT_FALSE(image.status.ok());
    EXPECT_FALSE(image.status.lostLines().ok()) << "a line of the program would be lost";
    ASSERT_EQ(image.status.problems.size(), 1);
    EXPECT_EQ(image.status.problems[0].reason, Reason::DuplicateNumber);
    EXPECT_EQ(image.status.problems[0].textLine, c.line);
    EXPECT_EQ(image.status.message(),
              QStringLiteral("The program cannot be stored as a memory image: line %1 of the text has the line "
                             "number %2, as line %3 of the text has.")
                  .arg(c.line)
                  .arg(c.number)
                  .arg(c.earlier));
  }
  for (const char* text : {"10 A\n10", "10\n10 A", "10 A\n20 B\n"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ConvertBasicToMem(QByteArray(text)).status.lostLines().ok());
  }
}

TEST(MemoryImage, LinesAreKeptAsTheBoardsLineEditorKeepsThem) {
  for (const TypedProgram& c : typedPrograms()) {
    SCOPED_TRACE(c.name);
    const auto image = ConvertBasicToMem(c.text);
    EXPECT_TRUE(image.status.ok()) << image.status.message().toStdString();
    ASSERT_EQ(image.bytes.size(), 1024);
    EXPECT_EQ(ConvertMemToBasic(image.bytes, 0), c.kept);
  }
}

// Lines typed one after another, out of order, a number written again, a number alone, lines
// without a number or with one the board has no line for: KeptLines keeps what the real board's
// line editor keeps, judged by its LIST after typing the same lines.
TEST(MemoryImage, KeptLinesAreTheLinesTheBoardKeeps) {
  kwtest::OvProcess board;
  ASSERT_TRUE(board.readUntil("OK\n"));
  board.take();
  std::mt19937 rng(6604);
  int removed = 0, replaced = 0, reordered = 0;
  for (int round = 0; round < 60; ++round) {
    QList<QByteArray> lines;
    const int count = 1 + int(rng() % 9);
    for (int i = 0; i < count; ++i) {
      const int number = 10 * int(1 + rng() % 5);
      switch (rng() % 8) {
        case 0: lines << QByteArray::number(number); break;                     // removes its line
        case 1: lines << QByteArray::number(number) + " "; break;               // so does this
        case 2: lines << QByteArray(number % 20 ? "0 ?1" : "40000 ?2"); break;  // no line of the board's
        default: lines << QByteArray::number(number) + " ?" + QByteArray::number(i); break;
      }
    }
    SCOPED_TRACE(lines.join('|').toStdString());
    QList<OVFDModule::TypedLine> typed;
    for (const QByteArray& line : lines) typed << OVFDModule::ReadTypedLine(line);
    QByteArray listed;
    qsizetype previous = -1;
    for (const qsizetype i : OVFDModule::KeptLines(typed)) {
      listed += QByteArray::number(*typed[i].number) + ' ' + typed[i].text + '\n';
      reordered += i < previous;  // typed before a line of a lower number
      previous = i;
    }
    for (qsizetype i = 0; i < typed.size(); ++i)
      for (qsizetype j = i + 1; j < typed.size(); ++j)
        if (typed[i].number && typed[i].number == typed[j].number && !typed[i].text.isEmpty()) {
          (typed[j].text.isEmpty() ? removed : replaced) += 1;
          break;
        }
    board.write("NEW\n");
    ASSERT_TRUE(board.readUntil("OK\n"));
    board.take();
    for (const QByteArray& line : lines) board.write(line.toStdString() + "\n");
    board.write("LIST 1,32767\n");
    ASSERT_TRUE(board.readUntil("OK\n")) << board.output();
    // A line the board has no number for is an error it reports; the rest go in silently.
    QByteArray shown = QByteArray::fromStdString(board.take());
    shown.replace("Syntax error\n", "");
    EXPECT_EQ(shown, listed + "OK\n");
  }
  board.closeInput();
  EXPECT_EQ(board.wait(), 0);
  EXPECT_GT(removed, 5);
  EXPECT_GT(replaced, 5);
  EXPECT_GT(reordered, 5);
}

// The board's own judgement: Orvane_App LOADs each image from a slot file and LISTs it back.
TEST(MemoryImage, TheBoardLoadsWhatIsSaved) {
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pellion Utilities/OrvaneSim");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const TypedProgram& c : typedPrograms()) {
    SCOPED_TRACE(c.name);
    QFile slot(folder + QStringLiteral("/5.bin"));
    ASSERT_TRUE(slot.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(slot.write(ConvertBasicToMem(c.text).bytes), 1024);
    slot.close();
    kwtest::OvProcess board;
    ASSERT_TRUE(board.readUntil("OK\n"));
    board.take();
    board.write("LOAD 5\n");
    ASSERT_TRUE(board.readUntil("OK\n"));
    qsizetype length = 0;  // of the records the kept lines make
    for (const QByteArray& line : c.kept.split('\n')) {
      const qsizetype text = line.size() - line.indexOf(' ') - 1;
      if (!line.isEmpty()) length += text + text % 2 + 4;
    }
    EXPECT_EQ(board.take(), "Loaded " + std::to_string(length) + "byte\nOK\n");
    board.write("LIST 1,32767\n");  // a bare LIST stops at 16384
    ASSERT_TRUE(board.readUntil("OK\n", 10000)) << board.output();
    EXPECT_EQ(QByteArray::fromStdString(board.take()), c.kept + "OK\n");
    board.closeInput();
    EXPECT_EQ(board.wait(), 0);
  }
}

// The board's line editor as the judge: each generated line (an empty one is skipped) is typed
// into Orvane_App as a program of its own, and its LIST must show the line as the image keeps
// it. Lines the image refuses are skipped: the board would not keep them either. Returns how
// many lines were compared.
// everyLineStored: the lines are ones the board stores, so the image may refuse none.
int typedLinesListAsTheImageKeepsThem(int rounds, int wanted, const std::function<QByteArray()>& nextLine,
                                      bool everyLineStored = false) {
  kwtest::OvProcess board;
  if (!board.readUntil("OK\n")) return 0;
  board.take();
  int compared = 0;
  for (int round = 0; round < rounds && compared < wanted; ++round) {
    const QByteArray line = nextLine();
    if (line.isEmpty()) continue;
    const auto image = ConvertBasicToMem(line);
    SCOPED_TRACE(line.toStdString());
    if (!image.status.ok()) {
      EXPECT_FALSE(everyLineStored) << image.status.message().toStdString();
      continue;
    }
    board.write("NEW\n");
    if (!board.readUntil("OK\n")) break;
    board.take();
    board.write(line.toStdString() + "\nLIST\n");
    EXPECT_TRUE(board.readUntil("OK\n")) << board.output();
    EXPECT_EQ(QByteArray::fromStdString(board.take()), ConvertMemToBasic(image.bytes, 0) + "OK\n");
    ++compared;
  }
  board.closeInput();
  EXPECT_EQ(board.wait(), 0);
  return compared;
}

// Line numbers: digits with spaces in front and between them, then text.
TEST(MemoryImage, LineNumbersAreReadAsTheBoardReadsThem) {
  std::mt19937 rng(52004);
  const char pieces[] = "0123456789  AB:\"";
  const int compared = typedLinesListAsTheImageKeepsThem(400, 150, [&] {
    QByteArray line(qsizetype(rng() % 3), ' ');
    line += char('1' + rng() % 9);
    const int length = int(rng() % 12);
    for (int i = 0; i < length; ++i) line += pieces[rng() % (sizeof pieces - 1)];
    return line;
  });
  EXPECT_GT(compared, 100);
}

// Tabs typed anywhere, in front of the number, between its digits and after it, which the
// board's screen turns into two spaces before its line editor reads the line.
TEST(MemoryImage, TabsAreStoredAsTheBoardsScreenTypesThem) {
  std::mt19937 rng(5602);
  const char pieces[] = "\t\t  AB:\"=";
  const char blanks[] = "\t ";
  const int compared = typedLinesListAsTheImageKeepsThem(
      300, 100,
      [&] {
        QByteArray line;
        for (int i = int(rng() % 3); i > 0; --i) line += blanks[rng() % 2];
        for (const char digit : QByteArray::number(int(1 + rng() % 16000))) {  // a bare LIST stops at 16384
          line += digit;
          if (rng() % 4 == 0) line += blanks[rng() % 2];
        }
        const int length = 1 + int(rng() % 12);
        for (int i = 0; i < length; ++i) line += pieces[rng() % (sizeof pieces - 1)];
        line += 'C';  // text the board stores
        return line.contains('\t') ? line : QByteArray();
      },
      true);
  EXPECT_GT(compared, 60);
}

// A record's text may hold any byte but a final zero at an even length, which the reader takes
// for the pad: such a line is refused, not stored short.
TEST(MemoryImage, EveryStoredLineReadsBackWhole) {
  using Lines = QList<QByteArray>;
  const QByteArray z(1, '\0');
  EXPECT_TRUE(ConvertBasicToMem(Lines{"10 AB" + z}).status.ok()) << "odd length: the pad follows";
  EXPECT_TRUE(ConvertBasicToMem(Lines{"10 A" + z + "B"}).status.ok());
  const auto image = ConvertBasicToMem(Lines{"10 A" + z, "20 B"});
  ASSERT_EQ(image.status.problems.size(), 1);
  EXPECT_EQ(image.status.problems[0].reason, Reason::LostByTheReader);
  EXPECT_TRUE(image.status.message().contains(QStringLiteral("line 1 of the text ends with a code 0")))
      << image.status.message().toStdString();
  const QByteArray codes = "10 ?\"\n\r\x01\":\n" + z + "X";
  const auto kept = ConvertBasicToMem(Lines{codes, "20 END"});
  ASSERT_TRUE(kept.status.ok());
  EXPECT_EQ(OVFDModule::MemImageLines(kept.bytes, 0), (Lines{codes, "20 END"}));
}

// Line numbers the board cannot hold (above 32767) make no image, so no text that happens to
// chain as records is taken for one.
TEST(MemoryImage, AnImageHoldsOnlyTheBoardsLineNumbers) {
  const QByteArray image = ConvertBasicToMem("32767 A").bytes;
  EXPECT_TRUE(OVFDModule::isMemoryImageFile(image));
  QByteArray high = image;
  high[0] = char(0x00);
  high[1] = char(0x80);  // line 32768
  EXPECT_FALSE(OVFDModule::isMemoryImageFile(high));
  EXPECT_FALSE(OVFDModule::isMemoryImageFile(image + high)) << "one slot out of range spoils the file";
  EXPECT_TRUE(OVFDModule::isMemoryImageFile(QByteArray(1024, char(0xFF)) + image));
}

TEST(MemoryImage, FullImageFitsExactlyAndOneMoreByteDoesNot) {
  const QByteArray l254(254, 'A');
  const QByteArray fits = "1 " + l254 + "\n2 " + l254 + "\n3 " + l254 + "\n4 " + QByteArray(246, 'B');
  const auto full = ConvertBasicToMem(fits);
  EXPECT_TRUE(full.status.ok());
  ASSERT_EQ(full.bytes.size(), 1024);
  EXPECT_EQ(ConvertMemToBasic(full.bytes, 0), fits + "\n");

  const QByteArray over = "1 " + l254 + "\n2 " + l254 + "\n3 " + l254 + "\n4 " + l254 + "\n5 X";
  const auto image = ConvertBasicToMem(over);
  EXPECT_TRUE(image.status.problems.isEmpty());
  EXPECT_TRUE(image.status.tooLarge);
  EXPECT_EQ(image.status.firstLineOver, 4);
  EXPECT_TRUE(image.status.message().contains(QStringLiteral("line 4")));
  ASSERT_EQ(image.bytes.size(), 1024) << "never longer than a slot";
  EXPECT_EQ(ConvertMemToBasic(image.bytes, 0), "1 " + l254 + "\n2 " + l254 + "\n3 " + l254 + "\n");

  // The message names whichever problem comes first in the text.
  const auto later = ConvertBasicToMem(over + "\nPRINT X");
  EXPECT_EQ(later.status.problems.size(), 1);
  EXPECT_TRUE(later.status.message().contains(QStringLiteral("overflows at line 4")));
}

TEST(MemoryImage, SlotsCountFromTheEndOfTheFile) {
  const QByteArray first = ConvertBasicToMem("10 FIRST").bytes;
  const QByteArray second = ConvertBasicToMem("20 SECOND").bytes;
  const QByteArray file = first + second;
  EXPECT_EQ(ConvertMemToBasic(file, 0), QByteArray("20 SECOND\n"));
  EXPECT_EQ(ConvertMemToBasic(file, 1), QByteArray("10 FIRST\n"));
  EXPECT_EQ(ConvertMemToBasic(file, 2), QByteArray()) << "before the file: all 0xFF";
  EXPECT_EQ(ConvertMemToBasic(file, -1), QByteArray());
  // A short file is padded in front with 0xFF, as a writer pads it.
  EXPECT_EQ(ConvertMemToBasic(second.right(1000), 0), QByteArray());
  EXPECT_EQ(ConvertMemToBasic(QByteArray(), 0), QByteArray());
}

TEST(MemoryImage, ReadingStaysInsideTheSlotWindow) {
  struct Case {
    const char* name;
    QByteArray window;
    QByteArray text;
  };
  QByteArray firstRecordZero = zeros(1024);
  QByteArray lengthZero = hex("0a0000") + zeros(1021);            // S = 0: empty text
  // Three records of 258 bytes, then one whose 254 bytes of text would end past byte 1024.
  QByteArray pastEnd;
  for (char line = 1; line <= 4; ++line)
    pastEnd += QByteArray(1, line) + hex("00fe") + QByteArray(254, 'A') + zeros(1);
  pastEnd.truncate(1024);
  const QByteArray a254(254, 'A');
  QByteArray evenNonZero = hex("0a00024142") + QByteArray(1, 'C') + zeros(1018);  // S even, last byte kept
  const Case cases[] = {
      {"first record line 0", firstRecordZero, ""},
      {"length 0 gives empty text", lengthZero, "10 \n"},
      {"record past the end stops", pastEnd, "1 " + a254 + "\n2 " + a254 + "\n3 " + a254 + "\n"},
      {"even length, non-zero last byte", evenNonZero, "10 AB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.window.size(), 1024);
    EXPECT_EQ(ConvertMemToBasic(c.window, 0), c.text);
  }
}

TEST(MemoryImage, RandomBytesReadWithoutLeavingTheWindow) {
  // Any bytes read as text that starts with a line number 1-65535 and ends with LF; the
  // sanitizer build proves no read leaves the window.
  std::mt19937 rng(20240605);
  for (int round = 0; round < 400; ++round) {
    QByteArray data(qsizetype(rng() % 8193), Qt::Uninitialized);
    for (char& c : data) c = char(rng() % (round % 2 ? 256 : 8));  // small bytes: long chains
    for (qint64 slot = 0; slot < 4; ++slot) {
      const QByteArray text = ConvertMemToBasic(data, slot);
      if (text.isEmpty()) continue;
      ASSERT_TRUE(text.endsWith('\n'));
      ASSERT_LE(text.size(), 1024 * 3);
      bool ok = false;
      const uint first = text.left(text.indexOf(' ')).toUInt(&ok);
      ASSERT_TRUE(ok && first >= 1 && first <= 65535) << text.left(10).toHex().constData();
    }
  }
}

TEST(MemoryImage, ImageGoesIntoItsSlot) {
  const QByteArray image = ConvertBasicToMem("10 NEW").bytes;
  const QByteArray a(1024, 'a'), b(1024, 'b');
  EXPECT_EQ(PutImageInSlot({}, 0, image), image);
  EXPECT_EQ(PutImageInSlot(a + b, 1, image), image + b);
  EXPECT_EQ(PutImageInSlot(a + b, 0, image), a + image);
  EXPECT_EQ(PutImageInSlot(a + b, 2, image), image + a + b);
  EXPECT_EQ(PutImageInSlot(a.left(1000), 0, image), image);
  EXPECT_EQ(PutImageInSlot(a.left(1000), 1, image), image + QByteArray(24, char(0xFF)) + a.left(1000));
  EXPECT_EQ(PutImageInSlot(a + b + "xyz", 0, image), a + "bbb" + image) << "bytes in front kept";
  EXPECT_FALSE(PutImageInSlot(a, -1, image));
  EXPECT_FALSE(PutImageInSlot(a, 0, image.left(10)));
  EXPECT_FALSE(PutImageInSlot(a, OVFDModule::kMaxSlot + 1, image));
}

TEST(MemoryImage, ArrangeEOLLeavesNoEmptyLines) {
  EXPECT_EQ(ArrangeEOL(QStringLiteral("A\r\n\r\nB\n"), QStringLiteral("\n")), QStringLiteral("A\nB\n"));
  EXPECT_EQ(ArrangeEOL(QByteArray("A\r\n\r\nB\n"), QByteArray("\n")), QByteArray("A\nB\n"));
  EXPECT_EQ(ArrangeEOL(QStringLiteral("\n\nA\r\r\rB"), QStringLiteral("\r\n")), QStringLiteral("\r\nA\r\nB"));
  EXPECT_EQ(ArrangeEOL(QStringLiteral("A\n\nB"), QString()), QStringLiteral("AB"));
}

}  // namespace
