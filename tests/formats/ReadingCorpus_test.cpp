// How program texts from the places they come from are read: a seeded corpus of generated
// programs in each form a file reaches Kiltwick in, counted by whether the loader read each as its
// writer meant it, read it the other way and said so, or read it the other way without a word.
#include "formats/ProgramLoad.h"

#include "charset/OVFDModule.h"
#include "formats/ProgramLines.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

namespace {

using namespace OVFDModule;

constexpr int kPerForm = 300;

// Words as people write them in the board's programs (katakana), and in texts from other editors.
const char16_t* const kKanaWords[] = {
    u"テスト", u"スコア", u"ゲーム", u"スタート", u"カウンター", u"ハイスコア", u"ツキ", u"ヒカリ", u"ミギ",
    u"ヒダリ", u"ウエ", u"シタ", u"ジカン", u"キー", u"オシテ", u"ネ", u"ガメン", u"タマ", u"テキ", u"ライフ",
    u"ヨウコソ", u"オワリ", u"ツギ", u"モジ", u"スウジ", u"データ", u"ボタン", u"ヒット", u"ミス", u"トクテン",
    u"レベル", u"ハヤサ", u"アタリ", u"ハズレ", u"ナマエ", u"イレテ", u"クダサイ", u"ハイ", u"イイエ", u"ツヨサ",
    u"ミカン", u"ネコ", u"イヌ", u"ソラ", u"ホシ", u"ト", u"ヲ", u"ニ", u"ハ", u"デス"};
const char16_t* const kKanjiWords[] = {u"初期化", u"します", u"変数", u"表示", u"開始", u"終了", u"得点", u"時間",
                                       u"画面", u"ボタンを押す", u"ここから", u"メイン", u"ループ"};
const char16_t* const kLatinWords[] = {u"Café", u"Müller", u"naïve", u"Señor", u"Größe", u"Ærø", u"façade",
                                       u"Zürich", u"Dvořák", u"Łódź", u"Kraków", u"São", u"Málaga", u"fiancée",
                                       u"résumé", u"Ångström", u"élan", u"déjà", u"crème", u"Straße"};
const char16_t* const kSignPhrases[] = {u"25°C", u"±3", u"3×4", u"½", u"10µs", u"©2024", u"¥100", u"90°",
                                        u"x²", u"§2", u"«OK»", u"¿OK?", u"6÷2"};
const char16_t* const kOtherScriptWords[] = {u"Привет", u"счёт", u"игра", u"αβγ", u"Ωμέγα", u"λ", u"שלום",
                                             u"Ελλάδα", u"Москва"};
const char* const kAsciiWords[] = {"HELLO", "SCORE", "GAME", "OVER", "HIT", "KEY", "A", "X=", "LEVEL", "READY"};
const char* const kStatements[] = {"LET X=X+1", "IF X>10 GOTO 20", "FOR I=1 TO 10:NEXT", "LED 1", "WAIT 60",
                                   "CLS", "LOCATE 3,4", "X=RND(10)", "GOSUB 100", "RETURN", "END"};
// Shift-JIS bytes of full-width words (漢字, 日本, 初期化, テスト, 得点).
const char* const kShiftJisWords[] = {"\x8A\xBF\x8E\x9A", "\x93\xFA\x96\x7B", "\x8F\x89\x8A\xFA\x89\xBB",
                                      "\x83\x65\x83\x58\x83\x67", "\x93\xBE\x93\x5F"};

template <typename T, size_t N>
const T& pick(std::mt19937& rng, const T (&list)[N]) {
  return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}
int between(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(std::mt19937& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// A program as lines of Unicode text, its quoted texts and comments made by `words`.
QString program(std::mt19937& rng, const std::function<QString()>& words) {
  QStringList lines;
  const int count = between(rng, 3, 14);
  for (int i = 1; i <= count; ++i) {
    const QString number = QString::number(i * 10) + u' ';
    switch (between(rng, 0, 5)) {
      case 0: lines << number + QStringLiteral("PRINT \"") + words() + u'"'; break;
      case 1: lines << number + QStringLiteral("REM ") + words(); break;
      case 2: lines << number + QStringLiteral("A$=\"") + words() + QStringLiteral("\":PRINT A$"); break;
      case 3: lines << number + QStringLiteral("' ") + words(); break;
      default: lines << number + QString::fromLatin1(pick(rng, kStatements)); break;
    }
  }
  return lines.join(u'\n') + u'\n';
}

// Words joined by spaces: each from `word`, or an ASCII word now and then.
QString phrase(std::mt19937& rng, const std::function<QString()>& word) {
  QStringList out;
  const int count = between(rng, 1, 3);
  for (int i = 0; i < count; ++i) out << (chance(rng, 0.25) ? QString::fromLatin1(pick(rng, kAsciiWords)) : word());
  return out.join(u' ');
}

// A run of the board's graphics codes, in display-font text.
QString graphics(std::mt19937& rng) {
  QString run;
  const int count = between(rng, 1, 8);
  for (int i = 0; i < count; ++i) {
    const int code = chance(rng, 0.5) ? between(rng, 128, 159) : between(rng, 224, 255);
    run += QChar(char16_t(codes::kOffset + code));
  }
  return run;
}

QByteArray withLineEnds(QByteArray bytes, std::mt19937& rng) { return chance(rng, 0.5) ? bytes.replace("\n", "\r\n") : bytes; }

// The board bytes of a board program: kana words and graphics.
QByteArray boardProgram(std::mt19937& rng) {
  const QString text = program(rng, [&] {
    return phrase(rng, [&] { return chance(rng, 0.7) ? QString::fromUtf16(pick(rng, kKanaWords)) : graphics(rng); });
  });
  return withLineEnds(U8toASCII(text), rng);
}

// Board bytes whose high bytes pair up as UTF-8 throughout: kana words of two, four or six codes
// whose every other code is one of 194-223 (ﾂ-ﾟ), each before a kana or the yen sign, and graphics
// codes 225-239 before two graphics codes 128-159.
QByteArray boardProgramThatIsUtf8(std::mt19937& rng) {
  const QString text = program(rng, [&] {
    return phrase(rng, [&] {
      QString word;
      if (chance(rng, 0.8)) {
        const int pairs = between(rng, 1, 3);
        for (int i = 0; i < pairs; ++i)
        for (const auto [low, high] : {std::pair{0xC2, 0xDF}, std::pair{0xA0, 0xBF}})
            word += QChar(char16_t(codes::kOffset + between(rng, low, high)));
      } else {
        int lead = between(rng, 0xE1, 0xEF);
        if (lead == 0xED) lead = 0xEC;
        word += QChar(char16_t(codes::kOffset + lead));
        for (int i = 0; i < 2; ++i) word += QChar(char16_t(codes::kOffset + between(rng, 0x80, 0x9F)));
      }
      return word;
    });
  });
  return withLineEnds(U8toASCII(text), rng);
}

QString unicodeProgram(std::mt19937& rng, const char16_t* const* words, size_t count) {
  return program(rng, [&] {
    return phrase(rng, [&] { return QString::fromUtf16(words[std::uniform_int_distribution<size_t>(0, count - 1)(rng)]); });
  });
}

struct Form {
  const char* name;
  bool meantUtf8;  // else meant as board bytes
  std::function<QByteArray(std::mt19937&)> make;
  double leastAsMeant;  // the share read as meant that a person would accept
};

struct Counts {
  int asMeant = 0, otherWithAWord = 0, otherWithoutAWord = 0;
};

// The program's lines as a reading gives them to the board.
QList<QByteArray> boardLines(const QString& displayText) { return ProgramLines(ReadForBoard(displayText).text); }

TEST(ReadingCorpus, EachFormIsReadAsMeantOrTheReadingIsSaid) {
  const auto utf8Of = [](const QString& text) { return text.toUtf8(); };
  const Form forms[] = {
      {"board bytes: kana and graphics", false, [](std::mt19937& rng) { return boardProgram(rng); }, 0.99},
      {"board bytes that are UTF-8", false, [](std::mt19937& rng) { return boardProgramThatIsUtf8(rng); }, 0.90},
      {"Shift-JIS: half-width kana, full-width words", false,
       [](std::mt19937& rng) {
         QByteArray bytes = boardProgram(rng);
         bytes += "999 REM ";
         bytes += pick(rng, kShiftJisWords);
         return bytes + "\n";
       },
       0.99},
      {"UTF-8: kana", true,
       [&](std::mt19937& rng) { return utf8Of(unicodeProgram(rng, kKanaWords, std::size(kKanaWords))); }, 0.99},
      {"UTF-8: kanji and kana", true,
       [&](std::mt19937& rng) { return utf8Of(unicodeProgram(rng, kKanjiWords, std::size(kKanjiWords))); }, 0.99},
      {"UTF-8: accented words", true,
       [&](std::mt19937& rng) { return utf8Of(unicodeProgram(rng, kLatinWords, std::size(kLatinWords))); }, 0.95},
      {"UTF-8: signs", true,
       [&](std::mt19937& rng) { return utf8Of(unicodeProgram(rng, kSignPhrases, std::size(kSignPhrases))); }, 0.95},
      {"UTF-8: a no-break space", true,
       [&](std::mt19937& rng) {
         QString text = unicodeProgram(rng, kKanaWords, std::size(kKanaWords));
         text.replace(QStringLiteral("PRINT \""), QStringLiteral(u"PRINT\u00A0\""));
         text.replace(QStringLiteral("0 "), QStringLiteral(u"0\u00A0"));
         return utf8Of(text);
       },
       0.99},
      {"UTF-8: other scripts", true,
       [&](std::mt19937& rng) { return utf8Of(unicodeProgram(rng, kOtherScriptWords, std::size(kOtherScriptWords))); },
       0.95},
      {"UTF-8: the clipboard form", true,
       [](std::mt19937& rng) { return U8toClip(U16toU8(ASCIItoOVFD(boardProgram(rng), false), true)).toUtf8(); },
       0.99},
      {"UTF-8: the clipboard form of graphics alone", true,
       [](std::mt19937& rng) {
         const QString text = program(rng, [&] { return phrase(rng, [&] { return graphics(rng); }); });
         return U8toClip(text).toUtf8();
       },
       0.99},
      {"UTF-8 with a mark", true,
       [&](std::mt19937& rng) {
         return QByteArray("\xEF\xBB\xBF") + utf8Of(unicodeProgram(rng, kLatinWords, std::size(kLatinWords)));
       },
       1.0},
      {"UTF-16", true,
       [&](std::mt19937& rng) {
         return DisplayTextToUtf16LE(QChar(codes::kBOM) + unicodeProgram(rng, kKanaWords, std::size(kKanaWords)));
       },
       1.0},
  };
  std::mt19937 rng(20261218);
  bool first = true;
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    Counts counts;
    QStringList wrong;
    for (int i = 0; i < kPerForm; ++i) {
      const QByteArray bytes = form.make(rng);
      const ProgramText read = DecodeProgram(bytes, QStringLiteral("p.TXT"), 0);
      ASSERT_TRUE(read.status.ok());
      // As the writer meant it: the marked UTF-8 of the same text, or the bytes as the board's.
      const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE");
      const QString meant = !form.meantUtf8 ? ASCIItoOVFD(bytes, false)
                            : marked        ? LoadOVFD(bytes)
                                            : LoadOVFD(QByteArray("\xEF\xBB\xBF") + bytes);
      if (boardLines(read.text) == boardLines(meant)) {
        ++counts.asMeant;
      } else if (!readingNote(read).isEmpty()) {
        ++counts.otherWithAWord;
        if (wrong.size() < 3) wrong << QString::fromUtf8(bytes.left(80));
      } else {
        ++counts.otherWithoutAWord;
        if (wrong.size() < 3) wrong << QString::fromUtf8(bytes.left(80));
      }
    }
    if (first) std::printf("%-46s %9s %16s %19s\n", "form", "as meant", "other, a word", "other, no word");
    first = false;
    std::printf("%-46s %9d %16d %19d\n", form.name, counts.asMeant, counts.otherWithAWord, counts.otherWithoutAWord);
    EXPECT_EQ(counts.otherWithoutAWord, 0) << wrong.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(counts.asMeant, form.leastAsMeant * kPerForm) << wrong.join(QStringLiteral(" | ")).toStdString();
  }
}

}  // namespace
