// The clipboard form of board text, copying it to the real clipboard, and case conversion.
#include "charset/OVFDModule.h"
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

using namespace OVFDModule;
using namespace charsettest;

TEST(U8toClip, ClipboardCharacters) {
  // U+0100 plus the code is the offset form, so kana code 0xB1 goes in as U+01B1 and comes out as
  // half-width U+FF71. TAB becomes U+0109 on both sides of a quotation mark, so quotes play no
  // part here, unlike in U8toOVFD.
  static constexpr TextCase cases[] = {
      {"digit, yen, kana, voiced pair", u"1\u01A0\u01B1\u01B1\u01DE", u"1\u00A5\uFF71\uFF71\uFF9E"},
      {"graphics stay offset forms", u"\u0180\u01E9\u00E9", u"\u0180\u01E9\u01E9"},
      {"TAB in and out of strings", u"\t\"\t\"", u"\u0109\"\u0109\""},
      {"line ends become LF", u"A\r\nB\rC", u"A\nB\nC"},
      {"offset LF stays", u"\u010A", u"\u010A"},
      {"full-width A and hiragana A", u"\uFF21\u3042", u"A\uFF71"},
      {"no board code, and an offset form of ASCII", u"\u00C0\u0141", u"\u00FFA"},
      {"kanji leaves nothing", u"漢", u""},
      {"empty", u"", u""},
  };
  // Expected texts default to U rather than D, so a leading U+FEFF in the result would fail.
  checkTexts(cases, U8toClip);
}

TEST(AsciiToClip, CodeTableCharacterFrom10To223) {
  struct Case {
    qint64 code;
    std::u16string_view out;
  };
  // Rows sit on both sides of each limit: 9 and 224 give empty text, while 10 and 223 give one
  // character. Kana codes add 0xFEC0, so 161 (0xA1) gives U+FF61.
  static constexpr Case cases[] = {
      {10, u"\n"}, {65, u"A"}, {160, u"\u00A5"}, {161, u"\uFF61"}, {223, u"\uFF9F"},
      {0, u""},    {9, u""},   {224, u""},      {255, u""},      {-1, u""},      {1000, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(units(AsciiToClip(c.code)), units(U(c.out)));
  }
}

TEST(DoCopyAsAscii, PutsTheClipboardFormOnTheSystemClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Known old text makes a copy that does nothing fail, whatever the clipboard held before.
  clipboard->setText(QStringLiteral("old"));
  DoCopyAsAscii(U(u"10 PRINT \"\tｱ\"\r\n20 \uFF21"));
  EXPECT_EQ(units(clipboard->text()), units(U(u"10 PRINT \"\u0109\uFF71\"\n20 A")));
}

TEST(OVUppercase, CaseOutsideStringsAndApostropheComments) {
  struct Case {
    const char* name;
    bool upper;
    std::u16string_view in;
    std::u16string_view out;
  };
  // One flag serves strings and comments, and each quotation mark flips it: in 'say"hi"there the
  // apostrophe sets it, the first quote clears it so hi changes, and the second sets it again so
  // there stays.
  static constexpr Case cases[] = {
      {"string kept, REM line changes", true, u"10 print \"hello\":rem note", u"10 PRINT \"hello\":REM NOTE"},
      {"apostrophe comment kept", true, u"10?1 'note", u"10?1 'note"},
      {"to small letters", false, u"10 PRINT \"HELLO\"", u"10 print \"HELLO\""},
      {"quote clears the apostrophe's flag", true, u"'say\"hi\"there", u"'say\"HI\"there"},
      {"offset forms read as plain", true, u"\u0161\u0109\u0122a\u0122b", u"A\t\"a\"B"},
      {"kana and Latin-1 unchanged", true, u"\u01B1\u00E9", u"\u01B1\u00E9"},
      {"comment ends at LF", true, u"'a\nb", u"'a\nB"},
      {"offset LF ends it too", true, u"'a\u010Ab", u"'a\nB"},
      {"CR does not end it", true, u"'a\rb", u"'a\rb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(units(OVUppercase(U(c.in), c.upper)), units(U(c.out)));
  }
}
