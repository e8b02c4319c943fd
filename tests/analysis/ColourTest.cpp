// Colouring: the rules' colours on board bytes, the range and window, and the QTextDocument side.
#include "AnalysisTestUtil.h"

#include "analysis/SyntaxColorCore.h"
#include "analysis/SyntaxColorDocument.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

using namespace RegModule;
using kwtest::colourAt;
using kwtest::useDefaultColours;

namespace {

// Checks syntax colouring by two roads. The first calls colourRuns on board bytes, and paintWhole
// spreads the runs into one colour per byte. The second runs SyntaxColorDocument on a
// QTextDocument and reads the colours back from the block layouts with colourAt, so character
// positions are tested too. The fixture sets up the default colours before each test, since both
// roads depend on that shared state. Fixed examples come first; generated programs then check that
// colouring a part gives what colouring the whole gives.
constexpr SyntaxColor kCmdLight = 0x0F0F0F;
// Blanks are expected in this colour rather than unpainted: paintWhole keeps -1 for bytes that no
// run covers.
constexpr SyntaxColor kBlack = 0x000000;

// The colour of every byte of text after colouring it whole (-1: unpainted).
std::vector<qint64> paintWhole(int dialect, const QByteArray& text, bool dark = false) {
  // Signed 64-bit elements let -1 stand apart from every 24-bit colour. Where runs overlap, the
  // later one wins.
  std::vector<qint64> paint(std::size_t(text.size()), -1);
  for (const ColourRun& r : colourRuns(dialect, text, dark, 0, text.size()))
    for (qsizetype k = r.pos; k < r.pos + r.length; ++k) paint[std::size_t(k)] = r.colour;
  return paint;
}

// Checks that each listed stretch of text (found by its first occurrence at or after from) has
// one colour.
struct Span {
  const char* text;
  qint64 colour;
  // Skips earlier occurrences of the same text: in "10 PRINT 20" a blank sought from 3 is the one
  // at byte 8, not the one at byte 2.
  int from = 0;
};

struct ColourCase {
  const char* name;
  int dialect;
  const char* program;
  std::vector<Span> spans;
};

}  // namespace

class Colouring : public testing::Test {
protected:
  // The colour pairs and rule tables are global, and two tests below add rules of their own to
  // them.
  void SetUp() override { useDefaultColours(); }
};

TEST_F(Colouring, RulesPaintTheirTypes) {
  // Read from the preferences rather than written as numbers, so the table checks which rule
  // paints a stretch, whatever the default colour is.
  const qint64 LINE = GetForeSyntaxColor(kTokLINE), DEC = GetForeSyntaxColor(kTokDEC),
               VAR = GetForeSyntaxColor(kTokVAR), OP = GetForeSyntaxColor(kTokOPCODE),
               JUMP = GetForeSyntaxColor(kTokJUMP), STR = GetForeSyntaxColor(kTokSTRING),
               REM = GetForeSyntaxColor(kTokREM), HEX = GetForeSyntaxColor(kTokHEX),
               BIN = GetForeSyntaxColor(kTokBIN), ARR = GetForeSyntaxColor(kTokARRAY);
  // A few offsets matter. In "10 GO TO 100" the blank at byte 5, inside the jump, stays black
  // although GO and TO are coloured as one jump. In the label case the variable A is sought from
  // 17, because the label @REMAIN already holds an A at byte 13. In the unclosed string the colour
  // must stop at the line end, so the next line's 20 is a line number again.
  const ColourCase cases[] = {
      {"command and numbers", 1, "10 PRINT 20", {{"10", LINE}, {" ", kBlack}, {"PRINT", kCmdLight}, {" ", kBlack, 3}, {"20", DEC, 3}}},
      {"negative number", 1, "10 A=-5", {{"A", VAR}, {"=", OP}, {"-5", DEC}}},
      {"GO TO is one jump", 1, "10 GO TO 100", {{"GO", JUMP}, {"TO", JUMP}, {" ", kBlack, 5}, {"100", DEC}}},
      {"apostrophe in a string", 1, "10 PRINT \"IT'S\"", {{"\"IT'S\"", STR}}},
      {"REM in a string, then a comment", 3, "10 PRINT \"REM\":LED 1 ' X \"Y\"", {{"\"REM\"", STR}, {"' X \"Y\"", REM}}},
      {"script comment after a string", 2, "s=\"a//b\" // c", {{"\"a//b\"", STR}, {"// c", REM}}},
      {"unclosed string", 1, "10 PRINT \"A B:C\n20 END", {{"\"A", STR}, {" ", STR, 10}, {"B:C", STR}, {"20", LINE}}},
      {"hex", 1, "10 A=#1F", {{"#1F", HEX}}},
      {"binary", 1, "10 A=`101", {{"`101", BIN}}},
      {"array reference", 1, "10 A=[I+1]", {{"[I+1]", ARR}}},
      {"label after GOTO", 1, "10 GOTO @LOOP", {{"@LOOP", DEC}}},
      // REM in a label's name starts no comment; an apostrophe after a label does.
      {"REM in a label", 1, "10 GOSUB @REMAIN:A=1 'X", {{"@REMAIN", DEC}, {"A", VAR, 17}, {"'X", REM}}},
      {"REM in a label line", 3, "@PREMIUM:LED 1 REM X", {{"@PREMIUM", DEC}, {"REM X", REM}}},
      {"comment after a label", 1, "@L'top", {{"'top", REM}}},
      {"micro:bit word", 1, "10 showNumber 5", {{"showNumber", 0xCD6906}}},
      {"lower case", 1, "10 print a", {{"print", kCmdLight}, {"a", VAR}}},
      {"script comment", 2, "a=1 // x", {{"// x", REM}}},
      {"script hex", 2, "a=0x1F", {{"0x1F", HEX}}},
      {"script not-equal", 2, "if(a!=b)", {{"!=", OP}}},
      {"script return", 2, "return a", {{"return", JUMP}}},
      {"script function", 2, "function f(){return}", {{"function", JUMP}, {"return", JUMP}}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray text(c.program);
    const std::vector<qint64> paint = paintWhole(c.dialect, text);
    for (const Span& s : c.spans) {
      const qsizetype at = text.indexOf(s.text, s.from);
      // A stretch missing from the program gives -1, which would index before the start of paint,
      // so the test stops here.
      ASSERT_GE(at, 0) << s.text;
      for (qsizetype k = at; k < at + qsizetype(qstrlen(s.text)); ++k)
        EXPECT_EQ(paint[std::size_t(k)], s.colour) << "\"" << s.text << "\" byte " << k;
    }
  }
}

TEST_F(Colouring, MicroBitWordsBelongToTheClassicDialectOnly) {
  const std::vector<qint64> paint = paintWhole(3, "10 showNumber 5");
  // Bytes 3 to 12 are the ten letters of showNumber. Only the classic word colour is ruled out;
  // what they get instead is left open.
  for (int k = 3; k < 13; ++k) EXPECT_NE(paint[std::size_t(k)], 0xCD6906) << k;
}

TEST_F(Colouring, LowerCaseIsColouredLikeUpperCase) {
  // Both texts have the same length, so the two vectors compare byte for byte.
  EXPECT_EQ(paintWhole(1, "10 print a:goto 10\n"), paintWhole(1, "10 PRINT A:GOTO 10\n"));
}

TEST_F(Colouring, WhiteTextSelectsTheDarkColours) {
  QPlainTextEdit edit;
  edit.setPlainText(QStringLiteral("10 PRINT 20"));
  QTextDocument& doc = *edit.document();
  // Only exact white picks the dark set: 0xFFFFFE, one step below it, must still give the light
  // colours.
  struct Case {
    SyntaxColor textColour;
    SyntaxColor line;
    SyntaxColor cmd;
  } const cases[] = {
      {0xFFFFFF, kwtest::darkOf(0x888800), 0xF0F0F0},
      {0xFFFFFE, 0x888800, kCmdLight},
      {0x000000, 0x888800, kCmdLight},
  };
  // The passes share one document, so the second also shows light colours taking over from the
  // dark ones of the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textColour);
    SyntaxColorDocument(1, &doc, c.textColour, 0, -1);
    EXPECT_EQ(colourAt(doc, 0), c.line);
    EXPECT_EQ(colourAt(doc, 3), c.cmd);
  }
}

TEST_F(Colouring, RangeArgumentsAreClamped) {
  const QString program = QStringLiteral("10 PRINT 20\n20 GOTO 10");
  // Each call gets a fresh document, so no colours remain from an earlier range. A character
  // without a format comes back as an empty optional.
  auto coloured = [&](qint64 dialect, qint64 start, qint64 end) {
    QTextDocument doc(program);
    SyntaxColorDocument(dialect, &doc, 0, start, end);
    std::vector<std::optional<SyntaxColor>> all;
    for (int i = 0; i < program.size(); ++i) all.push_back(colourAt(doc, i));
    return all;
  };
  const auto whole = coloured(1, 0, -1);
  // Without this check, a colouring that painted nothing would pass the comparisons with whole
  // below.
  ASSERT_EQ(whole[0], 0x888800u);
  EXPECT_EQ(coloured(1, -5, -1), whole);
  EXPECT_EQ(coloured(1, 0, 10000), whole);
  const std::vector<std::optional<SyntaxColor>> none(std::size_t(program.size()));
  // An empty range, a reversed one and a dialect outside 1 to 3 must all leave the document
  // unpainted, not fall back to the whole text.
  EXPECT_EQ(coloured(1, 5, 5), none);
  EXPECT_EQ(coloured(1, 8, 3), none);
  EXPECT_EQ(coloured(0, 0, -1), none);
  EXPECT_EQ(coloured(4, 0, -1), none);

  QTextDocument empty;
  SyntaxColorDocument(1, &empty, 0, 0, -1);
  EXPECT_TRUE(empty.firstBlock().layout()->formats().isEmpty());
  SyntaxColorDocument(1, nullptr, 0, 0, -1);  // no document: nothing to do, no crash
}

TEST_F(Colouring, APartialRangeStartsAtItsLine) {
  QTextDocument doc(QStringLiteral("10 ' NOTE\n20 PRINT \"ABCDEFGH\"\n30 END"));
  const int line2 = doc.findBlockByNumber(1).position();
  const int quote = line2 + 9;
  SyntaxColorDocument(1, &doc, 0, line2, quote + 3);  // ends inside the string
  EXPECT_TRUE(doc.firstBlock().layout()->formats().isEmpty()) << "the comment before is left alone";
  // The range ends at quote + 3, yet all ten characters of the string are coloured, from quote to
  // quote + 9: a token that begins in the range is painted to its end.
  for (int i = quote; i <= quote + 9; ++i) EXPECT_EQ(colourAt(doc, i), 0x6500FEu) << i;
  EXPECT_EQ(colourAt(doc, line2), 0x888800u);
  EXPECT_FALSE(colourAt(doc, doc.findBlockByNumber(2).position())) << "line 3 is past the range";
}

TEST_F(Colouring, RecolouringReplacesTheRangesOldColours) {
  QTextDocument doc(QStringLiteral("10 A=1\n20 B=2\n"));
  SyntaxColorDocument(1, &doc, 0, 0, -1);
  const int line2 = doc.findBlockByNumber(1).position();
  QTextCursor(doc.findBlockByNumber(1)).insertText(QStringLiteral("'"));  // line 2 is now a comment
  SyntaxColorDocument(1, &doc, 0, line2, line2 + 8);
  // This covers the old line number and variable too, whose colours must give way to the
  // comment's.
  for (int i = line2; i < line2 + 7; ++i) EXPECT_EQ(colourAt(doc, i), 0x7F0000u) << i;
  EXPECT_EQ(colourAt(doc, 3), 0xFF0000u) << "line 1 keeps its colours";
}

TEST_F(Colouring, ABadPatternEndsOnlyItsOwnRule) {
  // MakeSyntaxColor adds to the table gSyncTarget selects, here the one for dialect 1, which
  // paintWhole uses below.
  gSyncTarget = 1;
  MakeSyntaxColor(QStringLiteral("(unclosed"), 0x111111, 0x111111, kTokCMD, 0);
  // PRINT already has a colour from the default rules, so finding 0x123456 on it also shows that a
  // later rule paints over an earlier one.
  MakeSyntaxColor(QStringLiteral("PRINT"), 0x123456, 0x123456, kTokCMD, 0);
  const std::vector<qint64> paint = paintWhole(1, "10 PRINT 5");
  EXPECT_EQ(paint[0], 0x888800);  // earlier rules painted
  EXPECT_EQ(paint[3], 0x123456);  // and the rule after the bad one too
}

TEST_F(Colouring, AGroupThatMatchedNothingPaintsNothing) {
  gSyncTarget = 1;
  // The last argument names the capture group to paint, here the optional Z. In "Q QZ" the match
  // at byte 0 has no Z and paints nothing; the match at byte 2 paints byte 3 alone.
  MakeSyntaxColor(QStringLiteral("Q(Z)?"), 0x123456, 0x123456, kTokCMD, 1);
  const std::vector<qint64> paint = paintWhole(1, "Q QZ");
  EXPECT_NE(paint[0], 0x123456);
  EXPECT_EQ(paint[3], 0x123456) << "the search goes on after an empty group";
}

// Random programs from the dialects' vocabulary, with blank lines and look-behind words at
// line ends, so windows begin and end in awkward places.
QByteArray generatedProgram(QRandomGenerator& rng, int lines) {
  // Unclosed quotes, comment marks and GO apart from TO let tokens form or break across
  // neighbouring words.
  static const char* const words[] = {
      "PRINT", "A", "B1", "=", "-", "5", "GOTO", "GOSUB", "@LOOP", "IF", "THEN", "AND", "-3", "\"S'T\"",
      "\"OPEN", "'REM", "REM X", ":", ";", ",", "#1F", "`101", "[I+1]", "FOR", "TO", "NEXT",
      "showNumber", "WAITMS", "(", ")", "  ", "\t", "a=", "radioSetTransmitSerialNumberFalse", "x",
      "GO", "var", "0x1F", "//", "!=", "\xB1\xB2", "LIST"};
  QByteArray out;
  for (int l = 0; l < lines; ++l) {
    // About one line in six is blank, and about three in four of the others get a line number.
    if (rng.bounded(6) == 0) {
      out += '\n';
      continue;
    }
    if (rng.bounded(4)) out += QByteArray::number(10 * (l + 1)) + ' ';
    const int n = int(rng.bounded(1, 9));
    for (int w = 0; w < n; ++w) {
      out += words[rng.bounded(int(std::size(words)))];
      // About a third of the words get no blank after them, so glued forms such as GOTO5 occur as
      // well.
      if (rng.bounded(3)) out += ' ';
    }
    out += '\n';
  }
  return out;
}

TEST_F(Colouring, TheWindowFindsWhatTheWholeTextFinds) {
  // The fixed seed gives the same programs on every run, so a failure can be repeated.
  QRandomGenerator rng(20240611);
  for (int program = 0; program < 40; ++program) {
    const QByteArray text = generatedProgram(rng, 30);
    for (int dialect = 1; dialect <= 3; ++dialect) {
      for (int trial = 0; trial < 10; ++trial) {
        qsizetype start = rng.bounded(int(text.size()));
        // Keeps the range non-empty and inside the text: with 10 bytes and start 7, end is 8, 9 or
        // 10.
        qsizetype end = start + 1 + rng.bounded(int(text.size() - start));
        if (trial % 2) {  // the editor's ranges: whole lines
          while (start > 0 && text[start - 1] != '\n') --start;
          while (end < text.size() && text[end] != '\n') ++end;
        }
        SCOPED_TRACE(testing::Message() << "dialect " << dialect << " range " << start << "-" << end
                                        << "\n" << text.toStdString());
        // Dark colours fall on trials 0, 3, 6 and 9, so both raw ranges and whole-line ranges meet
        // them.
        const bool dark = trial % 3 == 0;
        // The same range is coloured twice, the last argument asking for the search over the whole
        // text. The runs themselves must agree, not just the resulting colours.
        ASSERT_EQ(colourRuns(dialect, text, dark, start, end),
                  colourRuns(dialect, text, dark, start, end, true));
      }
    }
  }
}

TEST_F(Colouring, RecolouringLineByLineGivesTheWholeTextsColours) {
  // Unicode programs with characters the board writes in another length: voiced kana (two
  // codes), a kanji (none), full-width letters and digits (one each).
  static const char16_t* const words[] = {
      u"PRINT", u"A", u"=", u"-5", u"GOSUB", u"@L1", u"IF", u"THEN", u"\"\u30AC\u6F22'X\"",
      u"'\u30D0\u30D0", u"\uFF30\uFF32\uFF29\uFF2E\uFF34", u"\uFF11\uFF12", u"\u6F22", u":", u"#1F",
      u"[I+1]", u"showNumber", u"  ", u"B=", u"AND", u"REM \u30AC"};
  QRandomGenerator rng(7);
  for (int program = 0; program < 10; ++program) {
    QString text;
    for (int l = 0; l < 25; ++l) {
      if (rng.bounded(3)) text += QString::number(10 * (l + 1)) + u' ';
      for (int w = int(rng.bounded(1, 8)); w > 0; --w)
        text += QString::fromUtf16(words[rng.bounded(int(std::size(words)))]) + u' ';
      text += u'\n';
    }
    SCOPED_TRACE(text.toStdString());
    QTextDocument whole(text);
    SyntaxColorDocument(1, &whole, 0, 0, -1);

    // Lines in runs of one to three, coloured in a shuffled order.
    QTextDocument pieces(text);
    // The positions are gathered before any colouring and stay valid, because colouring changes
    // formats and not text.
    std::vector<std::pair<int, int>> ranges;
    for (int b = 0; b < pieces.blockCount();) {
      const int n = std::min(int(rng.bounded(1, 4)), pieces.blockCount() - b);
      const QTextBlock last = pieces.findBlockByNumber(b + n - 1);
      // A block's length counts its line end, so one less makes the range stop just before it: a
      // block at 40 with length 12 gives 40 to 51.
      ranges.emplace_back(pieces.findBlockByNumber(b).position(), last.position() + last.length() - 1);
      b += n;
    }
    // Shuffled with the test's own generator, so the order is repeatable. A run of lines must get
    // its colours whether or not its neighbours have theirs yet.
    for (std::size_t i = ranges.size(); i > 1; --i) std::swap(ranges[i - 1], ranges[rng.bounded(int(i))]);
    for (const auto& [from, to] : ranges) SyntaxColorDocument(1, &pieces, 0, from, to);

    for (int pos = 0; pos < text.size(); ++pos) {
      if (text[pos] == u'\n') continue;  // line ends belong to no range
      ASSERT_EQ(colourAt(pieces, pos), colourAt(whole, pos)) << "position " << pos;
    }
  }
}

TEST_F(Colouring, TheDocumentKeepsNoUndoStepAndStaysUnmodified) {
  QPlainTextEdit edit;
  edit.setPlainText(QStringLiteral("10 PRINT 20\n20 GOTO 10\n"));
  QTextDocument& doc = *edit.document();
  doc.setModified(false);
  // Counted before colouring, since the text itself may already have left steps.
  const int steps = doc.availableUndoSteps();
  SyntaxColorDocument(1, &doc, 0, 0, -1);
  SyntaxColorDocument(1, &doc, 0, 12, 23);
  EXPECT_EQ(doc.availableUndoSteps(), steps);
  EXPECT_FALSE(doc.isModified());
  // Shows that colouring did take place; otherwise the unchanged undo count would prove nothing.
  EXPECT_EQ(colourAt(doc, 3), kCmdLight);
}

TEST_F(Colouring, CharactersTheBoardWritesDifferentlyKeepLaterColoursInPlace) {
  // The kanji has no board code and is dropped; the voiced kana becomes letter plus mark.
  struct Case {
    const char* name;
    QString program;
  } const cases[] = {
      {"dropped kanji", QStringLiteral("10 ' \u6F22\n20 PRINT A")},
      {"voiced kana", QStringLiteral("10 PRINT \"\u30AC\u30AC\":PRINT A")},
      {"full-width digits", QStringLiteral("\uFF11\uFF10 A=1:PRINT A")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPlainTextEdit edit;
    edit.setPlainText(c.program);
    SyntaxColorDocument(1, edit.document(), 0, 0, -1);
    // The last PRINT stands after the unusual characters. In the voiced kana case it is at 14 in
    // the document but at 16 in the board's bytes, as two kana become four codes; colours not
    // mapped back would land two characters late.
    const int print = int(c.program.lastIndexOf(QLatin1String("PRINT")));
    // The characters just before and just after the word are checked too, so a shift of even one
    // position fails.
    EXPECT_NE(colourAt(*edit.document(), print - 1), kCmdLight);
    for (int i = print; i < print + 5; ++i) EXPECT_EQ(colourAt(*edit.document(), i), kCmdLight) << i;
    EXPECT_NE(colourAt(*edit.document(), print + 5), kCmdLight);
    EXPECT_EQ(colourAt(*edit.document(), print + 6), 0xFF0000u) << "the variable after it";
  }
}
