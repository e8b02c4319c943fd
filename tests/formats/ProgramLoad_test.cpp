// Loading program files into display-font text.
#include "formats/ProgramLoad.h"

#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace OVFDModule;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
// Display-font text as the UTF-16 little-endian bytes a file would hold.
QByteArray units(const QString& text) { return DisplayTextToUtf16LE(text).toHex(' '); }
QByteArray expectUnits(const char* h) { return hex(h).toHex(' '); }

class ProgramLoad : public testing::Test {
protected:
  QString write(const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(ProgramLoad, FilesAreToldApartByTheirFirstBytes) {
  struct Case {
    const char* name;
    QByteArray data;
    const char* units;
  };
  const Case cases[] = {
      {"empty file", QByteArray(), "fffe"},
      {"UTF-16 LE taken as is", hex("fffe41004201"), "fffe41004201"},
      {"UTF-16 BE swapped", hex("feff00410042"), "fffe41004200"},
      {"odd UTF-16 BE keeps its last byte", hex("feff004143"), "fffe41004300"},
      {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF" "10 \xEF\xBD\xB1"), "fffe310030002000b101"},
      {"board bytes", QByteArray("\xEF\xBD"), "fffeef01bd01"},
      {"CR LF file", QByteArray("A\r\nB\r\n"), "fffe41000a0042000a00"},
      {"control byte outside quotes", QByteArray("A\x01"), "fffe41000100"},
      {"control byte between quotes", QByteArray("\"\x01\""), "fffe220001012200"},
      {"after rem, then next line", QByteArray("rem\x01\n\x01"), "fffe720065006d0001010a000100"},
      {"after an apostrophe", QByteArray("'\x01"), "fffe27000101"},
      {"high byte anywhere", QByteArray("\xA0"), "fffea001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(units(LoadOVFD(c.data)), expectUnits(c.units)) << "from memory";
    const QString path = write(QStringLiteral("p.txt"), c.data);
    EXPECT_EQ(units(LoadOVFD(path, 0)), expectUnits(c.units)) << "from a file";
  }
  // Bytes in memory are board bytes unless marked; a file's bytes are read by their content too.
  EXPECT_EQ(units(LoadOVFD(QByteArray("\xEF\xBD\xB1"))), expectUnits("fffeef01bd01b101"));
  EXPECT_EQ(units(LoadOVFD(write(QStringLiteral("u.txt"), "\xEF\xBD\xB1"), 0)), expectUnits("fffeb101"));
}

// A text without a mark is read as UTF-8 where it is UTF-8 and board bytes would hardly be: it
// gives the board the bytes the same text gives with its mark, says it was read so, and saves in
// place as a text that opens again as the same program. Board bytes, even where some of them pair
// up as UTF-8 (a kana of codes 194-223 before one of 128-191), read as they always did.
TEST_F(ProgramLoad, AUtf8TextWithoutAMarkReadsAsUtf8AndBoardBytesAsBefore) {
  // Kana (full- and half-width), the yen sign and graphics in the forms the board's tables give
  // them, and characters the board lacks (a Latin-1 sign, a kanji, a character outside the BMP).
  const QString utf8Text = QStringLiteral(u"10 PRINT \"\u30A2\uFF72\u00A5 25\u00B0C\"\n"
                                          u"20 REM \u6F22\u00E9\U0001F600 \u0181\u01E9\n");
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray board;  // what the board gets of it; empty: the marked UTF-8 of the same text
    bool utf8;         // read as UTF-8 without a mark
  } cases[] = {
      {"UTF-8: kana, graphics and what the board lacks", utf8Text.toUtf8(), {}, true},
      {"UTF-8 of signs the board lacks only", QByteArray("10 PRINT \"25\xC2\xB0" "C \xC3\x97\"\n"), {}, true},
      {"pure ASCII", QByteArray("10 PRINT \"A\"\r\n20 END\r\n"), QByteArray("10 PRINT \"A\"\n20 END\n"), false},
      {"board bytes: kana and graphics", QByteArray("10 PRINT \"\xB1\xB2\xB3\xE0\x80\xDE\"\n20 '\xFF\xC6\n"),
       QByteArray("10 PRINT \"\xB1\xB2\xB3\xE0\x80\xDE\"\n20 '\xFF\xC6\n"), false},
      // Each of these is valid UTF-8: kana pairs of two-byte sequences, a graphics code and two
      // more as a three-byte one would be, where the lead is no UTF-8 lead at all.
      {"board bytes: kana pairs that are UTF-8", QByteArray("10 PRINT \"\xCA\xB2\":PRINT \"\xC4\xB3\"\n"),
       QByteArray("10 PRINT \"\xCA\xB2\":PRINT \"\xC4\xB3\"\n"), false},
      {"board bytes: a kana and a graphic", QByteArray("10 PRINT \"\xC6\xBC\xC3\xB7\xC2\xA5\"\n"),
       QByteArray("10 PRINT \"\xC6\xBC\xC3\xB7\xC2\xA5\"\n"), false},
      {"board bytes: overlong and surrogate forms", QByteArray("10 '\xE0\x80\x80\xED\xA0\x80\xC0\xAF\n"),
       QByteArray("10 '\xE0\x80\x80\xED\xA0\x80\xC0\xAF\n"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(QStringLiteral("p.txt"), c.bytes);
    const ProgramText program = LoadProgram(path, 0);
    ASSERT_TRUE(program.status.ok());
    EXPECT_EQ(program.readAsUtf8, c.utf8);
    EXPECT_EQ(readingNote(program).startsWith(QStringLiteral("Read as UTF-8")), c.utf8) << readingNote(program).toStdString();
    const BoardReading reading = ReadForBoard(program.text);
    const QByteArray board = U16toASCII(reading.text, false);
    if (c.board.isEmpty()) {
      const ProgramText marked = DecodeProgram(QByteArray("\xEF\xBB\xBF") + c.bytes, path, 0);
      const BoardReading markedReading = ReadForBoard(marked.text);
      EXPECT_EQ(board.toHex(' '), U16toASCII(markedReading.text, false).toHex(' '));
      EXPECT_EQ(reading.leftOut, markedReading.leftOut);
    } else {
      EXPECT_EQ(board.toHex(' '), c.board.toHex(' '));
      EXPECT_TRUE(reading.leftOut.isEmpty()) << reading.leftOut.join(u' ').toStdString();
    }
    // Saved in place in the form it was read in, it opens again as the same program.
    const QString shown = ZenToHanOV(U16toU8(program.text, true));
    ASSERT_TRUE(SaveOVFD(path, shown, QStringLiteral("TXTBASIC"), program.saveKind, true, 1, false, 0));
    const ProgramText again = LoadProgram(path, 0);
    EXPECT_EQ(U16toASCII(ReadForBoard(again.text).text, false).toHex(' '), board.toHex(' '));
  }
  EXPECT_EQ(units(LoadProgram(write(QStringLiteral("u.txt"), "10 \xE3\x82\xA2\xC2\xB0\n"), 0).text),
            units(QStringLiteral(u"\uFEFF10 \u01B1\u00B0\n")))
      << "what the board lacks keeps its place until a reader leaves it out";
}

// A text without a mark is read as its writer meant it where the bytes tell: UTF-8 from another
// editor (kana, kanji, accented words, signs, a no-break space, Kiltwick's own clipboard form of
// the graphics and control codes) as UTF-8, the board's own bytes as board bytes also where they
// happen to be UTF-8. Wherever the bytes could be read both ways the reading taken is said.
TEST_F(ProgramLoad, AnUnmarkedTextReadsAsItsWriterMeantItAndSaysSoWhereItCouldBeEither) {
  enum Meant { Utf8, Board };
  const auto utf8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };
  const struct {
    const char* name;
    QByteArray bytes;
    Meant meant;
  } cases[] = {
      {"kana", utf8(u"10 REM \u30AB\u30A6\u30F3\u30BF\u30FC\n20 PRINT \"\u30A2\u30A4\"\n"), Utf8},
      {"kanji in a comment", utf8(u"10 REM \u521D\u671F\u5316 \u3057\u307E\u3059\n20 END\n"), Utf8},
      {"an accented word", utf8(u"10 PRINT \"Caf\u00E9\"\n"), Utf8},
      {"accented words", utf8(u"10 PRINT \"M\u00FCller na\u00EFve Se\u00F1or Gr\u00F6\u00DFe\"\n"), Utf8},
      {"a decomposed accent", utf8(u"10 PRINT \"Cafe\u0301\"\n"), Utf8},
      {"a no-break space", utf8(u"10 PRINT\u00A0\"HI\"\n"), Utf8},
      {"signs by numbers", utf8(u"10 PRINT \"25\u00B0C \u00B15 3\u00D74 \u00BD\"\n"), Utf8},
      {"the clipboard's yen", utf8(u"10 PRINT \"\u00A5100\"\n"), Utf8},
      {"the clipboard's graphics", utf8(u"10 PRINT \"\u0198\u019D\u01E8\u01F0\"\n20 PRINT \"\u0180\u01FF\"\n"), Utf8},
      {"one clipboard graphic", utf8(u"10 PRINT \"\u0198\"\n"), Utf8},
      {"the clipboard's control codes", utf8(u"10 PRINT \"A\u0107B\u0101\"\n"), Utf8},
      {"Cyrillic", utf8(u"10 REM \u041F\u0440\u0438\u0432\u0435\u0442\n"), Utf8},
      {"Greek", utf8(u"10 REM \u03B1\u03B2\u03B3\n"), Utf8},
      {"board bytes: ﾂｷ", QByteArray("10 PRINT \"\xC2\xB7\"\n"), Board},
      {"board bytes: ﾂｰ after a space", QByteArray("10 REM \xC2\xB0\n"), Board},
      {"board bytes: ﾃｽ", QByteArray("10 A$=\"\xC3\xBD\"\n"), Board},
      {"board bytes: ﾐｶ", QByteArray("10 PRINT \"\xD0\xB6\"\n"), Board},
      {"board bytes: kana pairs", QByteArray("10 PRINT \"\xCA\xB2\":PRINT \"\xC4\xB3\xC6\xBC\"\n"), Board},
      {"board bytes: a kana before a graphic", QByteArray("10 PRINT \"\xC2\x80\xB1\"\n"), Board},
      {"board bytes: kana, a graphic and the yen", QByteArray("10 PRINT \"\xC6\xBC\xC3\xB7\xC2\xA5\"\n"), Board},
      {"board bytes: kana, not UTF-8", QByteArray("10 PRINT \"\xB6\xB3\xDD\xC0\xB0\"\n"), Board},
      {"Shift-JIS", QByteArray("10 PRINT \"\xB6\xB3\xDD\"\r\n20 REM \x8A\xBF\x8E\x9A\r\n"), Board},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(QStringLiteral("p.txt"), c.bytes);
    const ProgramText program = LoadProgram(path, 0);
    ASSERT_TRUE(program.status.ok());
    const QByteArray board = U16toASCII(ReadForBoard(program.text).text, false);
    if (c.meant == Utf8) {
      const ProgramText marked = DecodeProgram(QByteArray("\xEF\xBB\xBF") + c.bytes, path, 0);
      EXPECT_EQ(board.toHex(' '), U16toASCII(ReadForBoard(marked.text).text, false).toHex(' '));
      EXPECT_TRUE(program.readAsUtf8);
    } else {
      EXPECT_EQ(board.toHex(' '), QByteArray(c.bytes).replace("\r\n", "\n").toHex(' '));
      EXPECT_FALSE(program.readAsUtf8);
    }
    // Bytes that are UTF-8 past ASCII could be read either way: the reading is named.
    const bool either = QString::fromUtf8(c.bytes).toUtf8() == c.bytes && !QString::fromUtf8(c.bytes).contains(QChar::ReplacementCharacter);
    const QString note = readingNote(program);
    EXPECT_EQ(!note.isEmpty(), either) << note.toStdString();
    if (either)
      EXPECT_TRUE(note.startsWith(c.meant == Utf8 ? QStringLiteral("Read as UTF-8") : QStringLiteral("Read as board bytes")))
          << note.toStdString();
  }
}

TEST_F(ProgramLoad, MemoryImagesAreReadBySlot) {
  const QByteArray first = ConvertBasicToMem("10 PRINT \"\x01\"").bytes;
  const QByteArray second = ConvertBasicToMem("20 END").bytes;
  const QString bas = write(QStringLiteral("p.bas"), first + second);
  EXPECT_EQ(LoadOVFD(bas, 0), QStringLiteral(u"\uFEFF20 END\n"));
  EXPECT_EQ(LoadOVFD(bas, 1), QStringLiteral(u"\uFEFF10 PRINT \"\u0101\"\n"));
  EXPECT_EQ(LoadOVFD(bas, 2), QStringLiteral(u"\uFEFF"));
  EXPECT_EQ(LoadOVFD(write(QStringLiteral("P.BIN"), second), 0), QStringLiteral(u"\uFEFF20 END\n"));
  EXPECT_EQ(LoadOVFD(write(QStringLiteral("empty.BIN"), QByteArray(1024, char(0xFF))), 0), QStringLiteral(u"\uFEFF"));
}

// A name ending ".BAS" or ".BIN" may hold a memory image or a program text (the text forms save
// as ".BAS" too): an image is a whole number of 1024-byte slots, each empty or a chain of line
// records; a text holds no zero byte unless it is UTF-16. What is neither is refused.
TEST_F(ProgramLoad, ImageNamesHoldingTextOpenAsText) {
  QByteArray long200;
  for (int line = 1; line <= 200; ++line) long200 += QByteArray::number(line * 10) + " PRINT \"CDEFGHIJKLMNOPQRSTUVWXYZ0123456789\":A=A+1\n";
  ASSERT_GT(long200.size(), 9000);
  QByteArray exact = "10 REM ";
  exact += QByteArray(1024 - exact.size() - 1, 'X') + "\n";
  const QByteArray image = ConvertBasicToMem("10 A").bytes;
  const QByteArray twoImages = ConvertBasicToMem("10 A").bytes + ConvertBasicToMem("20 B").bytes;
  QByteArray garbage(1024, '\0');
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 37 + 11) % 256);
  QByteArray brokenChain = image;
  brokenChain[2] = char(40);  // the length runs the record into zeros: no terminator where it must be
  brokenChain[3 + 40] = 'X';
  struct Case {
    const char* name;
    QByteArray bytes;
    qint64 slot;
    QString text;  // empty: refused as no program
    ProgramForm form;
  };
  const QString lf200 = QString::fromLatin1(long200);
  const Case cases[] = {
      {"long200.bas", long200, 0, u'\uFEFF' + lf200, ProgramForm::Text},
      {"exact.BIN", exact, 0, u'\uFEFF' + QString::fromLatin1(exact), ProgramForm::Text},
      {"double.bas", exact + exact, 0, u'\uFEFF' + QString::fromLatin1(exact + exact), ProgramForm::Text},
      {"u16.bas", hex("fffe310030002000b1010a00"), 0, QStringLiteral(u"\uFEFF10 \u01B1\n"), ProgramForm::Text},
      {"u8.bas", "\xEF\xBB\xBF" "10 \xC6\xB1\n", 0, QStringLiteral(u"\uFEFF10 \u01B1\n"), ProgramForm::Text},
      {"short.bin", QByteArray(1000, 'A'), 0, u'\uFEFF' + QString(1000, u'A'), ProgramForm::Text},
      {"empty.bas", QByteArray(), 0, QStringLiteral(u"\uFEFF"), ProgramForm::Text},
      {"text.bas, slot 1", "10 A\n", 1, QStringLiteral(u"\uFEFF"), ProgramForm::Text},
      {"image.bas", image, 0, QStringLiteral(u"\uFEFF10 A\n"), ProgramForm::MemoryImage},
      {"two.BAS, slot 1", twoImages, 1, QStringLiteral(u"\uFEFF10 A\n"), ProgramForm::MemoryImage},
      {"padded.bin, slot 1", QByteArray(1024, char(0xFF)) + image, 1, QStringLiteral(u"\uFEFF"), ProgramForm::MemoryImage},
      {"zeros.bin", QByteArray(1024, '\0'), 0, QStringLiteral(u"\uFEFF"), ProgramForm::MemoryImage},
      {"garbage.bin", garbage, 0, QString(), ProgramForm::Text},
      {"broken chain.bin", brokenChain, 0, QString(), ProgramForm::Text},
      {"cut image.bin", image.left(1000), 0, QString(), ProgramForm::Text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(QString::fromLatin1(c.name).section(u',', 0, 0), c.bytes);
    const ProgramText loaded = LoadProgram(path, c.slot);
    if (c.text.isEmpty()) {
      EXPECT_EQ(loaded.status.refusal, LoadRefusal::NotAProgram);
      EXPECT_TRUE(loaded.text.isEmpty());
      EXPECT_TRUE(refusedMessage(path, loaded.status).contains(QStringLiteral("neither a program text nor a memory image")))
          << refusedMessage(path, loaded.status).toStdString();
      continue;
    }
    ASSERT_TRUE(loaded.status.ok()) << refusalReason(loaded.status).toStdString();
    EXPECT_EQ(loaded.text, c.text);
    EXPECT_EQ(loaded.form, c.form);
  }
}

// Whatever the name, the content decides: a mark makes text before anything else, whole slots of
// line records with the board's line numbers (1-32767) make memory images, and the form read is
// the form a save writes back.
TEST_F(ProgramLoad, FilesAreReadByTheirContentWhateverTheirName) {
  const QByteArray image = ConvertBasicToMem("10 PRINT \"A\"").bytes;
  // UTF-16 whose bytes chain as one record of line 65279 (the mark) up to a line number 0.
  QString chained = QStringLiteral(u"\uFEFF1") + QString(24, u'X') + QString(2, QChar(0)) + QString(484, u'Y');
  const QByteArray u16 = DisplayTextToUtf16LE(chained);
  ASSERT_EQ(u16.size(), 1024);
  ASSERT_EQ(quint8(u16[52]), 0);
  // Board bytes laid out as a record of line 40000: no line of the board's.
  const QByteArray high = hex("409c0241420000") + QByteArray(1017, '\0');
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;  // empty: refused as no program
    ProgramForm form;
    qint64 saveKind;
  };
  const Case cases[] = {
      {"image.TXT", image, QStringLiteral(u"\uFEFF10 PRINT \"A\"\n"), ProgramForm::MemoryImage, kSaveMemImage},
      {"image.txt", image, QStringLiteral(u"\uFEFF10 PRINT \"A\"\n"), ProgramForm::MemoryImage, kSaveMemImage},
      {"image", image, QStringLiteral(u"\uFEFF10 PRINT \"A\"\n"), ProgramForm::MemoryImage, kSaveMemImage},
      {"u16.bas", u16, chained, ProgramForm::Text, kSaveUtf16},
      {"u16.TXT", u16, chained, ProgramForm::Text, kSaveUtf16},
      {"line40000.bin", high, QString(), ProgramForm::Text, kSaveBoardLF},
      {"line40000.TXT", high, ASCIItoOVFD(high, false), ProgramForm::Text, kSaveBoardLF},
      {"crlf.TXT", "10 A\r\n", QStringLiteral(u"\uFEFF10 A\n"), ProgramForm::Text, kSaveBoardCRLF},
      {"lf.bas", "10 A\n", QStringLiteral(u"\uFEFF10 A\n"), ProgramForm::Text, kSaveBoardLF},
      {"u8.TXT", "\xEF\xBB\xBF" "10 A\n", QStringLiteral(u"\uFEFF10 A\n"), ProgramForm::Text, kSaveUtf8},
      {"u16be.TXT", hex("feff0041"), QStringLiteral(u"\uFEFFA"), ProgramForm::Text, kSaveUtf16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramText loaded = LoadProgram(write(QString::fromLatin1(c.name), c.bytes), 0);
    if (c.text.isEmpty()) {
      EXPECT_EQ(loaded.status.refusal, LoadRefusal::NotAProgram);
      continue;
    }
    ASSERT_TRUE(loaded.status.ok()) << refusalReason(loaded.status).toStdString();
    EXPECT_EQ(loaded.text, c.text);
    EXPECT_EQ(loaded.form, c.form);
    EXPECT_EQ(loaded.saveKind, c.saveKind);
  }
}

// A record's text may hold any byte: a code 10 or 13 in it stays in its line, in offset form.
TEST_F(ProgramLoad, CodesTenAndThirteenInAnImagesLineStayInTheLine) {
  const QByteArray image = ConvertBasicToMem(QList<QByteArray>{"10 ?\"A\nB\":C=1\r:REM X\nY", "20 END"}).bytes;
  ASSERT_TRUE(ConvertBasicToMem(QList<QByteArray>{"10 ?\"A\nB\""}).status.ok());
  EXPECT_EQ(LoadOVFD(write(QStringLiteral("codes.bin"), image), 0),
            QStringLiteral(u"\uFEFF10 ?\"A\u010AB\":C=1\u010D:REM X\u010AY\n20 END\n"));
}

// Each line end is read where it stands: a CR LF is one line end, a lone CR or LF one each, so no
// file's lines depend on a line end elsewhere in it. Every row opens as the same text with LF
// line ends alone opens, whatever a line before it left open.
TEST_F(ProgramLoad, EachLineEndIsReadWhereItStands) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray lfAlone;
  };
  const Case cases[] = {
      {"one CR LF after a remark", "10 REM MAIN\n20 PRINT \"HI\"\n30 GOTO 20\r\n",
       "10 REM MAIN\n20 PRINT \"HI\"\n30 GOTO 20\n"},
      {"one CR LF after an apostrophe", "10 'MAIN\n20 PRINT \"HI\"\r\n30 GOTO 20\n",
       "10 'MAIN\n20 PRINT \"HI\"\n30 GOTO 20\n"},
      {"one CR LF after an open string", "10 PRINT \"OPEN\n20 PRINT \"HI\"\n30 END\r\n",
       "10 PRINT \"OPEN\n20 PRINT \"HI\"\n30 END\n"},
      {"one CR LF with control bytes after it", "10 A\r\n20 ?\"\x01\"\x02\n30 B\x03\n",
       "10 A\n20 ?\"\x01\"\x02\n30 B\x03\n"},
      {"CR, LF and CR LF mixed", "10 A\r20 B\n30 C\r\n40 D\r", "10 A\n20 B\n30 C\n40 D\n"},
      {"LF CR is two line ends", "10 A\n\r20 B\r\n", "10 A\n\n20 B\n"},
      {"CR CR LF is two line ends", "10 A\r\r\n20 B\n", "10 A\n\n20 B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramText mixed = LoadProgram(write(QStringLiteral("mixed.TXT"), c.bytes), 0);
    const ProgramText plain = LoadProgram(write(QStringLiteral("plain.TXT"), c.lfAlone), 0);
    ASSERT_TRUE(mixed.status.ok() && plain.status.ok());
    EXPECT_EQ(units(mixed.text), units(plain.text));
    EXPECT_EQ(units(LoadOVFD(c.bytes)), units(plain.text)) << "from memory";
    EXPECT_EQ(ProgramLines(mixed.text), c.lfAlone.split('\n'));
  }
}

TEST_F(ProgramLoad, TextPreferenceReadsImageNamesByContent) {
  const QByteArray image = ConvertBasicToMem("10 A").bytes;
  const QString bin = write(QStringLiteral("PROG.BIN"), image);
  const QString bas = write(QStringLiteral("prog.bas"), "10 A\n");
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  PreferClass* previous = AppModule::gPref;
  AppModule::gPref = &prefs;
  prefs.mBASisText = true;
  EXPECT_EQ(LoadOVFD(bin, 0), ASCIItoOVFD(image, false)) << "the image's bytes as board text";
  EXPECT_EQ(LoadOVFD(bas, 0), QStringLiteral(u"\uFEFF10 A\n"));
  prefs.mBASisText = false;
  EXPECT_EQ(LoadOVFD(bin, 0), QStringLiteral(u"\uFEFF10 A\n"));
  EXPECT_EQ(LoadOVFD(bas, 0), QStringLiteral(u"\uFEFF10 A\n")) << "a text file is told from an image";
  AppModule::gPref = previous;
}

TEST_F(ProgramLoad, FailuresGiveTheEmptyString) {
  EXPECT_TRUE(LoadOVFD(dir.filePath(QStringLiteral("missing.txt")), 0).isNull());
  EXPECT_TRUE(LoadOVFD(dir.path(), 0).isEmpty()) << "a folder";
  QFile big(dir.filePath(QStringLiteral("big.txt")));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(kMaxProgramFileSize + 1));
  big.close();
  EXPECT_TRUE(LoadOVFD(big.fileName(), 0).isEmpty()) << "over 16 MB";
  if (geteuid() != 0) {
    const QString locked = write(QStringLiteral("locked.txt"), "10 A");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    EXPECT_TRUE(LoadOVFD(locked, 0).isEmpty());
  }
}

TEST_F(ProgramLoad, ARefusedFileSaysWhyAndTheMessageNamesIt) {
  const QString big = write(QStringLiteral("big.txt"), "10 REM\n");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(kMaxProgramFileSize + 1));
  }
  // Its record-like start has no terminator, so the zeros after it do not make it an image.
  const QString atLimit = write(QStringLiteral("full.txt"), "10 REM " + QByteArray(40, 'X') + "\n");
  {
    QFile f(atLimit);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(kMaxProgramFileSize));
  }
  const QString missing = dir.filePath(QStringLiteral("missing.txt"));
  const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), dangling));
  const QString folder = dir.filePath(QStringLiteral("folder.txt"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fifo = dir.filePath(QStringLiteral("fifo.bas"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* name;
    QString path;
    LoadRefusal refusal;
    const char* reasonHolds;
  };
  const Case cases[] = {
      {"over the limit", big, LoadRefusal::TooLarge, "16 MB"},
      {"at the limit", atLimit, LoadRefusal::None, ""},
      {"missing", missing, LoadRefusal::Missing, "no such file"},
      {"a link to nothing", dangling, LoadRefusal::Missing, "no such file"},
      {"a folder", folder, LoadRefusal::NotAFile, "not a file"},
      {"/dev/zero", QStringLiteral("/dev/zero"), LoadRefusal::NotAFile, "not a file"},
      {"a FIFO", fifo, LoadRefusal::NotAFile, "not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramBytes read = ReadProgramFile(c.path);
    EXPECT_EQ(read.status.refusal, c.refusal);
    const ProgramText loaded = LoadProgram(c.path, 0);
    EXPECT_EQ(loaded.status.refusal, c.refusal);
    if (c.refusal == LoadRefusal::None) {
      EXPECT_EQ(read.bytes.size(), kMaxProgramFileSize);
      EXPECT_TRUE(loaded.text.startsWith(QStringLiteral(u"\uFEFF10 REM XXX")));
      continue;
    }
    EXPECT_TRUE(read.bytes.isEmpty());
    EXPECT_TRUE(loaded.text.isEmpty());
    const QString message = refusedMessage(c.path, loaded.status);
    EXPECT_TRUE(message.contains(QFileInfo(c.path).fileName())) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(c.reasonHolds))) << message.toStdString();
  }
  if (geteuid() != 0) {
    const QString locked = write(QStringLiteral("locked.txt"), "10 A");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    EXPECT_EQ(LoadProgram(locked, 0).status.refusal, LoadRefusal::Unreadable);
  }
  // A memory image is read by slot once it is let through (slot 0 is the last image).
  const QByteArray image = ConvertBasicToMem("10 A").bytes + ConvertBasicToMem("20 B").bytes;
  const ProgramText slot = LoadProgram(write(QStringLiteral("two.bin"), image), 1);
  EXPECT_TRUE(slot.status.ok());
  EXPECT_EQ(slot.text, QStringLiteral(u"\uFEFF10 A\n"));
}

TEST_F(ProgramLoad, WithoutAFileTheUserPicksOne) {
  kwtest::FakePlatformServices fake;
  EXPECT_TRUE(LoadOVFD(QString(), 0).isEmpty()) << "cancelled";
  ASSERT_EQ(fake.calls.size(), 1);
  EXPECT_EQ(fake.calls[0].kind, kwtest::FakePlatformServices::Call::OpenFiles);
  EXPECT_EQ(fake.calls[0].openSpec.filter, QStringLiteral("BASIC program text (*.TXT *.BAS *.txt *.bas)"));
  EXPECT_TRUE(fake.calls[0].openSpec.title.isEmpty());
  EXPECT_TRUE(fake.calls[0].openSpec.startFolder.isEmpty());

  fake.openAnswers.push_back({write(QStringLiteral("x.txt"), "10 A\n")});
  EXPECT_EQ(LoadOVFD(QString(), 0), QStringLiteral(u"\uFEFF10 A\n"));
}

TEST_F(ProgramLoad, TextFilesAreReadWhole) {
  EXPECT_EQ(LoadTextFile(QString()), QString());
  EXPECT_EQ(LoadTextFile(write(QStringLiteral("a.url"), "[InternetShortcut]\r\nURL=x\n")),
            QStringLiteral("[InternetShortcut]\r\nURL=x\n"));
  EXPECT_EQ(LoadTextFile(write(QStringLiteral("u.txt"), "\xEF\xBB\xBF\xE3\x82\xA2")), QStringLiteral(u"ア"));
  EXPECT_EQ(LoadTextFile(dir.filePath(QStringLiteral("missing"))), QString());
}

TEST_F(ProgramLoad, RandomBytesLoadAsWholeUnits) {
  // Fuzz the in-memory decoding and the slot reading (the sanitizer build checks the reads).
  std::mt19937 rng(4242);
  const char* const leads[] = {"", "\xEF\xBB", "\xFF\xFE", "\xFE\xFF"};
  for (int round = 0; round < 300; ++round) {
    QByteArray data = leads[round % 4];
    const int size = int(rng() % 8193);
    for (int i = 0; i < size; ++i) data.append(char(rng()));
    const QString text = LoadOVFD(data);
    ASSERT_FALSE(text.isEmpty());
    if (round % 4 >= 2) {
      EXPECT_EQ(text.size(), (data.size() + 1) / 2);
    }
    for (qint64 slot = 0; slot < 4; ++slot) {
      const QString image = LoadOVFD(ConvertMemToBasic(data, slot));
      ASSERT_EQ(image.front(), QChar(0xFEFF));
    }
  }
}

}  // namespace
