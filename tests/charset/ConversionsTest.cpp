// Conversions between board bytes, display-font text and Unicode text, with the
// string-or-comment flag that decides how control codes are written.
#include "charset/OVFDModule.h"
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace OVFDModule;
using namespace charsettest;

namespace {

struct BytesCase {
  const char* name;
  std::string_view in;
  std::u16string_view out;
};

// Random board bytes with LF line ends and no CR.
QByteArray randomLfOnlyBytes(QRandomGenerator& rng, int size) {
  QByteArray b;
  for (int i = 0; i < size; ++i) {
    int v = rng.bounded(256);
    if (v == '\r') v = '\n';
    b.append(char(v));
  }
  return b;
}

}  // namespace

TEST(U8toOVFD, StringAndCommentFlag) {
  static constexpr TextCase cases[] = {
      {"TAB inside quotes", u"\"A\tB\"", u"\"A\u0109B\""},
      {"TAB outside quotes", u"A\t", u"A\t"},
      {"quote inside a comment clears the flag", u"' \"\t", u"' \"\t"},
      {"second quote in a comment sets it again", u"' \"\t\"\t", u"' \"\t\"\u0109"},
      {"after rem", u"rem\t", u"rem\u0109"},
      {"REM inside a longer word", u"PREMIX\t", u"PREMIX\u0109"},
      {"mixed case rEm", u"rEm\t", u"rEm\u0109"},
      {"R E without M", u"RE\t", u"RE\t"},
      {"closing quote clears what the apostrophe left", u"\"IT'S\"\t", u"\"IT'S\"\t"},
      {"line end clears the flag", u"\"A\n\t", u"\"A\n\t"},
      {"line ends unified", u"A\rB\r\nC", u"A\nB\nC"},
      {"full-width REM folds before the flag is read", u"\uFF32\uFF25\uFF2D\t", u"REM\u0109"},
      {"offset control stays offset outside strings", u"\u0110A", u"\u0110A"},
  };
  checkTexts(cases, U8toOVFD, D);
}

TEST(U8toOVFD, CharactersToUnits) {
  static constexpr TextCase cases[] = {
      {"katakana A, full-width and half-width", u"\u30A2\uFF71", u"\u01B1\u01B1"},
      {"graphics codes by the code table", u"\u00E9\u0080", u"\u01E9\u0180"},
      {"full-width capital A", u"\uFF21", u"A"},
      {"DEL and backslash are ASCII", u"\u007F\\", u"\u007F\\"},
      // No board code: the offset form of 255, as the clipboard form reads back.
      {"Latin-1 without a code", u"\u00C0\u00B0", u"\u01FF\u01FF"},
      {"a non-breaking space is a space", u"A\u00A0B", u"A B"},
      {"offset forms of ASCII are their characters", u"\u0141\u0120", u"A "},
      {"kanji and what lies outside the BMP removed", u"A漢B\U0001F600", u"AB"},
      {"an opening typographic quote opens a string", u"\u201C\t\u201D\t", u"\"\u0109\"\t"},
      {"empty", u"", u""},
  };
  checkTexts(cases, U8toOVFD, D);
}

TEST(ASCIItoOVFD, BytesToUnits) {
  using namespace std::string_view_literals;
  static constexpr BytesCase cases[] = {
      // Each line end where it stands: CR LF one, a lone CR or LF one each, LF CR two.
      {"a lone CR beside a CR LF ends its line", "A\r\nB\rC"sv, u"A\nB\nC"},
      {"each CR and LF ends a line", "A\rB\nC"sv, u"A\nB\nC"},
      {"LF CR is two line ends", "A\n\rB"sv, u"A\n\nB"},
      {"CR CR LF is two line ends", "A\r\r\nB"sv, u"A\n\nB"},
      {"TAB in and after a string", "\"A\t\"\t"sv, u"\"A\u0109\"\t"},
      {"a lone LF beside a CR LF ends an open string", "\"\n\r\n\t"sv, u"\"\n\n\t"},
      {"a lone LF beside a CR LF ends a remark", "'\n\x01\r\n"sv, u"'\n\u0001\n"},
      {"graphics and kana codes", "\xA0\xFF\x80\xB1"sv, u"\u01A0\u01FF\u0180\u01B1"},
      {"backslash and DEL", "\\\x7F"sv, u"\\\u007F"},
      {"rem then TAB", "rem\t"sv, u"rem\u0109"},
      {"NUL outside strings", "\0A"sv, u"\u0000A"sv},
      {"empty", ""sv, u""},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(units(ASCIItoOVFD(B(c.in), false)), units(D(c.out)));
    EXPECT_EQ(units(ASCIItoOVFD(B(c.in), true)), units(D(c.out)));
  }
}

// A stream read in pieces shows as it would read whole, wherever the pieces end: inside a
// string, between the letters of REM, right after a quotation mark, between a CR and its LF.
TEST(ASCIItoOVFD, PiecesOfAStreamShowAsTheWhole) {
  QRandomGenerator random(43);
  const QByteArray alphabet = QByteArrayLiteral("\"'RrEeMmA \r\n\x01\x02\xB1");
  for (int round = 0; round < 300; ++round) {
    QByteArray stream(random.bounded(1, 40), Qt::Uninitialized);
    for (char& b : stream) b = alphabet[random.bounded(int(alphabet.size()))];
    const QString whole = ASCIItoOVFD(stream, true);
    ReadState state;
    QString pieces(QChar(0xFEFF));
    for (qsizetype at = 0; at < stream.size();) {
      const qsizetype n = random.bounded(1, 5);
      pieces += ASCIItoOVFD(stream.mid(at, n), true, state).mid(1);
      at += n;
    }
    ASSERT_EQ(units(pieces), units(whole)) << stream.toHex(' ').toStdString();
  }
}

TEST(U16toASCII, LowBytesAfterTheFirstUnit) {
  EXPECT_EQ(hex(U16toASCII(D(u"A\u0141\u01A0\n\u010A"), false)), "41 41 A0 0A 0A");
  EXPECT_EQ(hex(U16toASCII(D(u"A\n\u010A"), true)), "41 0D 0A 0A");
  // The first unit is dropped whatever it is.
  EXPECT_EQ(hex(U16toASCII(U(u"AB"), false)), "42");
  EXPECT_TRUE(U16toASCII(QString(), false).isEmpty());
  EXPECT_TRUE(U16toASCII(D(u""), true).isEmpty());
  EXPECT_TRUE(U8toASCII(QString()).isEmpty());
}

// Every unit that stands for no board code (here a Latin-1 sign, a kanji, a character outside the
// BMP and a lone surrogate) writes nothing, and each is named once: none may reach a board as the
// code of its low byte.
TEST(U16toASCII, UnitsWithoutABoardCodeWriteNothingAndAreNamed) {
  QStringList leftOut;
  QString display = D(u"A\u00B0B\u6F22C\U0001F600D\u6F22?E\u01FF");
  display[display.indexOf(QLatin1Char('?'))] = QChar(0xD800);
  const QByteArray bytes = U16toASCII(display, false, &leftOut);
  EXPECT_EQ(hex(bytes), "41 42 43 44 45 FF");
  EXPECT_EQ(leftOut, (QStringList{QStringLiteral(u"\u00B0"), QStringLiteral(u"\u6F22"), QStringLiteral(u"\U0001F600"),
                                  QString(QChar(0xD800))}));
}

TEST(U16toU8, MarksRemovedAndLineEndsUnified) {
  static constexpr TextCase cases[] = {
      {"CR becomes LF", u"\uFEFFA\rB", u"A\nB"},
      {"CR LF becomes LF", u"\uFEFFA\r\nB", u"A\nB"},
      {"CR, mark, LF is one line end", u"\uFEFFA\r\uFEFF\nB", u"A\nB"},
      {"mark in the middle removed", u"\uFEFFA\uFEFFB", u"AB"},
      {"offset space stays without foldSpace", u"\uFEFF\u0120\u01A0", u"\u0120\u01A0"},
      {"no mark: nothing is dropped", u"AB", u"AB"},
      {"empty", u"", u""},
  };
  checkTexts(cases, [](const QString& s) { return U16toU8(s, false); });
  EXPECT_EQ(units(U16toU8(D(u"\u0120A"), true)), units(U(u" A")));
  EXPECT_EQ(U16toU8(D(u"\u01A0"), false).toUtf8().toHex(), QByteArray("c6a0"));
}

TEST(ToASCspace, OnlyTheOffsetSpaceChanges) {
  // The offset form of the space becomes a plain one wherever it stands; every other offset
  // form (the yen sign U+01A0, the graphic U+0180, kana) stays.
  static constexpr TextCase cases[] = {
      {"before a letter", u"\u0120A", u" A"},
      {"at the end, twice", u"A\u0120\u0120", u"A  "},
      {"among other offset forms", u"\u0180\u0120\u01A0\u01B1", u"\u0180 \u01A0\u01B1"},
      {"plain space and line end stay", u" \n\u0120", u" \n "},
      {"none", u"AB", u"AB"},
  };
  checkTexts(cases, [](const QString& s) { return toASCspace(s); });
}

TEST(RoundTrip, LfOnlyBoardBytesSurviveBothRoads) {
  QRandomGenerator rng(42);
  for (int t = 0; t < 300; ++t) {
    const QByteArray bytes = randomLfOnlyBytes(rng, 1 + rng.bounded(200));
    SCOPED_TRACE(hex(bytes));
    const QString display = ASCIItoOVFD(bytes, false);
    ASSERT_EQ(hex(U16toASCII(display, false)), hex(bytes));
    // Through Unicode text and the clipboard form, as a copy and paste does it.
    const QString clip = U8toClip(U16toU8(display, false));
    ASSERT_EQ(hex(U16toASCII(U8toOVFD(clip), false)), hex(bytes));
  }
}

TEST(RoundTrip, ClipboardFormConvertsLikeItsSource) {
  // What a user pastes back must mean the same board bytes as what was copied.
  const QString text = U(u"10 PRINT \"\tｶﾞ\u00E9\u00C0\u0141\"\n20 REM \u0101コーヒー\uFFE5\n");
  EXPECT_EQ(hex(U8toASCII(U8toClip(text))), hex(U8toASCII(text)));
}
