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
  // Space, full-width ASCII and quotation signs.
  rows.insert(0x3000, QStringLiteral(" "));
  for (char16_t u = 0xFF01; u <= 0xFF5D; ++u)
    if (u != 0xFF02 && u != 0xFF07 && u != 0xFF3C) rows.insert(u, QString(QChar(u - 0xFEE0)));  // U+FF0D included: our choice
  rows.insert(0x201D, QStringLiteral("\""));
  rows.insert(0x2019, QStringLiteral("'"));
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
  return rows;
}

}  // namespace

TEST(Fold, EveryBmpCharacterFoldsAsItsRowSays) {
  const QHash<char16_t, QString> rows = referenceRows();
  ASSERT_EQ(rows.size(), 265 + 64);
  int mismatches = 0;
  for (int u = 0; u <= 0xFFFF; ++u) {
    const auto ch = char16_t(u);
    const QString expected = rows.contains(ch) ? rows.value(ch) : (u <= 0x1FF ? QString(QChar(ch)) : QString());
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
      {"closing quotes fold, opening ones go", u"\u201D\u2019\u201C\u2018\uFF02\uFF07", u"\"'"},
      {"wave dash folds, full-width tilde and reverse solidus go", u"\u301C\uFF5E\uFF3C", u"~"},
      {"prolonged sound mark keeps its code (choice)", u"コーヒー", u"\u01BA\u01B0\u01CB\u01B0"},
      {"full-width hyphen-minus is a minus (choice)", u"A\uFF0D1", u"A-1"},
      {"kana without a row", u"ゐゑヰヱゎヮヵヶヷヸヹヺゝゞヽヾ", u""},
      {"decomposed voiced letter keeps the letter only", u"カ\u3099ハ\u309A", u"\u01B6\u01CA"},
      {"kanji, signs above U+01FF and emoji", u"漢字\u2212\U0001F600\U00020000", u""},
      {"Latin-1 and offset forms pass", u"\u00E9\u00C0\u0080\u0100\u011F\u0120\u01FF", u"\u00E9\u00C0\u0080\u0100\u011F\u0120\u01FF"},
      {"ASCII and line ends pass untouched", u"10 A=1\r\n20 B\t=2\r30\n", u"10 A=1\r\n20 B\t=2\r30\n"},
      {"lone surrogates go", u"A\xD800" u"B\xDC00", u"AB"},
      {"empty", u"", u""},
  };
  checkTexts(cases, ZenToHanOV);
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
    for (QChar c : once) ASSERT_LE(c.unicode(), 0x1FF);
  }
}
