// Full-width folding (ZenToHanOV): what typed and pasted text becomes before it meets the board.
#include "charset/OVFDModule.h"
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

using namespace OVFDModule;
using namespace charsettest;

namespace {

QString offset(int code) { return QString(QChar(0x100 + code)); }

// The folding written out from its description, row by row, independently of the derived table
// under test: source character to replacement.
QHash<char16_t, QString> referenceRows() {
  QHash<char16_t, QString> rows;
  auto kanaRun = [&](std::u16string_view letters, int firstCode, const QString& mark = {}) {
    for (std::size_t i = 0; i < letters.size(); ++i) rows.insert(letters[i], offset(firstCode + int(i)) + mark);
  };
  // Space, full-width ASCII and quotation signs: the quotes of every kind, opening and closing,
  // full-width too, become the ASCII quotes that BASIC reads.
  rows.insert(0x3000, QStringLiteral(" "));
  rows.insert(0x00A0, QStringLiteral(" "));  // a page's non-breaking space is a space
  for (char16_t u = 0xFF01; u <= 0xFF5D; ++u)
    if (u != 0xFF3C) rows.insert(u, QString(QChar(u - 0xFEE0)));  // U+FF0D included: our choice
  for (char16_t u : {0x201C, 0x201D, 0x201E}) rows.insert(u, QStringLiteral("\""));
  for (char16_t u : {0x2018, 0x2019, 0x201A}) rows.insert(u, QStringLiteral("'"));
  rows.insert(0x301C, QStringLiteral("~"));
  // Yen sign and kana punctuation.
  kanaRun(u"￥。「」、・", 160);
  // Letters.
  kanaRun(u"ヲァィゥェォャュョッ", 166);
  kanaRun(u"をぁぃぅぇぉゃゅょっ", 166);
  kanaRun(u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン", 177);
  kanaRun(u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん", 177);
  rows.insert(0x30FC, offset(176));  // prolonged sound mark to its own code: our choice
  kanaRun(u"゛゜", 222);
  // Voiced and semi-voiced letters.
  kanaRun(u"がぎぐげござじずぜぞだぢづでど", 182, offset(222));
  kanaRun(u"ガギグゲゴザジズゼゾダヂヅデド", 182, offset(222));
  kanaRun(u"ばびぶべぼ", 202, offset(222));
  kanaRun(u"バビブベボ", 202, offset(222));
  kanaRun(u"ぱぴぷぺぽ", 202, offset(223));
  kanaRun(u"パピプペポ", 202, offset(223));
  rows.insert(0x3094, offset(179) + offset(222));
  rows.insert(0x30F4, offset(179) + offset(222));  // katakana VU like the hiragana: our choice
  // Half-width folding.
  rows.insert(0x00A5, offset(160));
  for (int k = 0; k <= 62; ++k) rows.insert(char16_t(0xFF61 + k), offset(161 + k));
  // The Unicode characters of the graphics codes 128-159 and 224-255 take the form the editor
  // shows and every reader gives those codes; the offset forms of ASCII, which stand for no code
  // but show as their ASCII glyphs, become those characters.
  for (int c = 128; c <= 159; ++c) rows.insert(char16_t(c), offset(c));
  for (int c = 224; c <= 255; ++c) rows.insert(char16_t(c), offset(c));
  for (int c = 32; c <= 127; ++c) rows.insert(char16_t(0x100 + c), QString(QChar(c)));
  return rows;
}

// What the board holds as it stands: controls and ASCII, and the offset forms of every code
// outside ASCII. Everything else has a row or no board code at all.
bool heldAsItStands(char16_t u) { return u < 0x80 || (u >= 0x100 && u <= 0x11F) || (u >= 0x180 && u <= 0x1FF); }

}  // namespace

TEST(Fold, EveryBmpCharacterFoldsAsItsRowSays) {
  const QHash<char16_t, QString> rows = referenceRows();
  ASSERT_EQ(rows.size(), 266 + 64 + 6 + 64 + 96);
  int mismatches = 0;
  for (int u = 0; u <= 0xFFFF; ++u) {
    const auto ch = char16_t(u);
    const QString expected = rows.contains(ch) ? rows.value(ch) : (heldAsItStands(ch) ? QString(QChar(ch)) : QString());
    const QString actual = ZenToHanOV(QString(QChar(ch)));
    if (actual != expected && ++mismatches <= 5)
      ADD_FAILURE() << "U+" << std::hex << u << ": " << units(actual) << " vs " << units(expected);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Fold, Texts) {
  static constexpr TextCase cases[] = {
      {"full-width BASIC line", u"\uFF11\uFF10\u3000\uFF30\uFF32\uFF29\uFF2E\uFF34", u"10 PRINT"},
      {"full-width small letters stay small", u"\uFF50\uFF52\uFF49\uFF4E\uFF54", u"print"},
      {"ga, GA and half-width KA+mark", u"がガ\uFF76\uFF9E", u"\u01B6\u01DE\u01B6\u01DE\u01B6\u01DE"},
      {"PA", u"パ", u"\u01CA\u01DF"},
      {"DO", u"ド", u"\u01C4\u01DE"},
      {"WO both ways", u"をヲ", u"\u01A6\u01A6"},
      {"hiragana VU", u"ゔ", u"\u01B3\u01DE"},
      {"katakana VU (choice)", u"ヴ", u"\u01B3\u01DE"},
      {"both yen signs", u"\uFFE5\u00A5", u"\u01A0\u01A0"},
      {"quotes of both kinds fold", u"\u201D\u2019\u201C\u2018\uFF02\uFF07\u201E\u201A", u"\"'\"'\"'\"'"},
      {"a quoted word from a page", u"PRINT \u201CHELLO\u201D:PRINT \u2018A\u2019", u"PRINT \"HELLO\":PRINT 'A'"},
      {"wave dash folds, full-width tilde and reverse solidus go", u"\u301C\uFF5E\uFF3C", u"~"},
      {"prolonged sound mark keeps its code (choice)", u"コーヒー", u"\u01BA\u01B0\u01CB\u01B0"},
      {"full-width hyphen-minus is a minus (choice)", u"A\uFF0D1", u"A-1"},
      {"kana without a row", u"ゐゑヰヱゎヮヵヶヷヸヹヺゝゞヽヾ", u""},
      {"decomposed voiced letter keeps the letter only", u"カ\u3099ハ\u309A", u"\u01B6\u01CA"},
      {"kanji, signs above U+01FF and emoji", u"漢字\u2212\U0001F600\U00020000", u""},
      {"offset forms of codes pass", u"\u0100\u011F\u0180\u01FF", u"\u0100\u011F\u0180\u01FF"},
      {"graphics codes take their offset forms", u"\u00E9\u0080\u00FF", u"\u01E9\u0180\u01FF"},
      {"offset forms of ASCII become ASCII", u"\u0141\u0120\u017F", u"A \u007F"},
      {"signs without a board code go", u"25\u00B0C \u00D7\u00B1\u00B5\u00B2\u00C0", u"25C "},
      {"a non-breaking space from a page is a space", u"PRINT\u00A0\u201CHELLO\u00A0WORLD\u201D",
       u"PRINT \"HELLO WORLD\""},
      {"ASCII and line ends pass untouched", u"10 A=1\r\n20 B\t=2\r30\n", u"10 A=1\r\n20 B\t=2\r30\n"},
      {"lone surrogates go", u"A\xD800" u"B\xDC00", u"AB"},
      {"empty", u"", u""},
  };
  checkTexts(cases, [](const QString& text) { return ZenToHanOV(text); });
}

TEST(Fold, FoldingTwiceEqualsFoldingOnce) {
  // Corpus: every BMP unit once, then random texts drawn from the ranges that fold.
  QString all;
  for (int u = 1; u <= 0xFFFF; ++u) all += QChar(char16_t(u));
  QStringList corpus{all};
  static constexpr char16_t ranges[][2] = {
      {0x0000, 0x01FF}, {0x2010, 0x2030}, {0x3000, 0x30FF}, {0xFF00, 0xFFEF}, {0xD800, 0xDFFF}};
  QRandomGenerator rng(2024);
  for (int t = 0; t < 200; ++t) {
    QString s;
    for (int i = 0; i < 64; ++i) {
      const auto& r = ranges[rng.bounded(int(std::size(ranges)))];
      s += QChar(char16_t(r[0] + rng.bounded(r[1] - r[0] + 1)));
    }
    corpus << s;
  }
  for (const QString& text : corpus) {
    const QString once = ZenToHanOV(text);
    EXPECT_EQ(ZenToHanOV(once), once);
    for (QChar c : once) ASSERT_TRUE(heldAsItStands(c.unicode())) << units(QString(c));
  }
}

// What the fold removes it names: each character once, in the order of its first place, a
// character outside the BMP whole; what it folds or keeps is no loss.
TEST(Fold, NamesWhatItRemoves) {
  QStringList removed;
  const QString text = U(u"10 PRINT \u201C25\u00B0C\u201D\n20 REM 漢字 \U0001F600 \u00B0漢\uFF21\u30AC\u00E9");
  EXPECT_EQ(units(ZenToHanOV(text, &removed)), units(U(u"10 PRINT \"25C\"\n20 REM   A\u01B6\u01DE\u01E9")));
  EXPECT_EQ(removed, (QStringList{U(u"\u00B0"), U(u"漢"), U(u"字"), U(u"\U0001F600")}));
  QStringList none;
  EXPECT_EQ(ZenToHanOV(U(u"\uFF21\u201D\u0141"), &none), QStringLiteral("A\"A"));
  EXPECT_TRUE(none.isEmpty());
  // The names a user reads: the character and its code point, a few at most.
  EXPECT_EQ(unheldNames(removed), U(u"\u201C\u00B0\u201D (U+00B0), \u201C漢\u201D (U+6F22), \u201C字\u201D (U+5B57), "
                                    u"\u201C\U0001F600\u201D (U+1F600)"));
  QStringList many;
  for (char16_t u = 0x4E00; u < 0x4E00 + 12; ++u) many << QString(QChar(u));
  EXPECT_TRUE(unheldNames(many).endsWith(QStringLiteral(" and 4 more"))) << unheldNames(many).toStdString();
}

// The first character a saver would have to leave out, with its line as every reader counts
// lines; none for a text the board holds whole, folded or not.
TEST(Fold, TheFirstCharacterWithoutABoardCode) {
  const struct {
    const char* name;
    std::u16string_view text;
    qsizetype line;  // -1: none
    std::u16string_view character, lineText;
  } cases[] = {
      {"board text", u"10 PRINT \"\u01B1\u01E9\"\n20 A=1", -1, u"", u""},
      {"what folds is held", u"10 PRINT \u201CA\u201D\uFF21\u30AC\u00E9\u0141", -1, u"", u""},
      {"a sign on the second line", u"10 A=1\n20 PRINT \"25\u00B0C\u00D7\"", 1, u"\u00B0", u"20 PRINT \"25\u00B0C\u00D7\""},
      {"after CR LF and a lone CR", u"1\r\n2\r3 \u6F22", 2, u"\u6F22", u"3 \u6F22"},
      {"outside the BMP", u"\U0001F600", 0, u"\U0001F600", u"\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Unheld> found = firstUnheld(U(c.text));
    ASSERT_EQ(found.has_value(), c.line >= 0);
    if (!found) continue;
    EXPECT_EQ(found->line, c.line);
    EXPECT_EQ(found->character, U(c.character));
    EXPECT_EQ(found->lineText, U(c.lineText));
  }
}
