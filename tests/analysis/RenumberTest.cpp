// Renumbering and line-number removal: tables of cases, refusals, missing targets, round trip.
#include "analysis/Renumber.h"

#include "support/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RegModule;

namespace {

// Lines written with " / " between them; "(empty)" is an empty line.
QString lines(const char* slashed, bool finalLineFeed = false) {
  QString text = QString::fromUtf8(slashed).replace(QLatin1String(" / "), QLatin1String("\n"));
  text.replace(QLatin1String("(empty)"), QString());
  return finalLineFeed ? text + QLatin1Char('\n') : text;
}

}  // namespace

TEST(Renumber, FullFormTable) {
  struct Case {
    const char* input;
    bool labelMode;
    qint64 step, start, fromLine;
    bool deleteLabels;
    const char* result;
  } const cases[] = {
      {"10 PRINT 1 / 20 GOTO 10", false, 10, 100, 1, false, "100 PRINT 1 / 110 GOTO 100"},
      {"10 A / 100 B / 110 GOSUB 10 / 120 GOTO 110", false, 10, 500, 100, false, "10 A / 500 B / 510 GOSUB 10 / 520 GOTO 510"},
      {"10 goto 20 / 20 Gosub 10", false, 10, 100, 0, false, "100 goto 110 / 110 Gosub 100"},
      {"10 PRINT 1 / (empty) / 20 GOTO 10", false, 5, 5, 1, false, "5 PRINT 1 / 10 GOTO 5"},
      {"10", false, 10, 100, 1, false, "100 "},
      // Lines read as the board's line editor reads them: indented, glued, a tab after the number.
      {"10PRINT", false, 10, 10, 1, false, "10 PRINT"},
      {"10 GOTO 30 / 20 PRINT 1 /    30 PRINT 2", false, 10, 100, 1, false, "100 GOTO 120 / 110 PRINT 1 / 120 PRINT 2"},
      {"10 GOSUB 45 / 45PRINT 1:RETURN", false, 10, 100, 1, false, "100 GOSUB 110 / 110 PRINT 1:RETURN"},
      {"10  PRINT 1", false, 10, 100, 1, false, "100  PRINT 1"},
      // A target is read as the board reads it, and written back in its own form.
      {"10 GOTO 030 / 30 END", false, 10, 100, 1, false, "100 GOTO 110 / 110 END"},
      {"10 GOTO #1E / 30 END", false, 10, 100, 1, false, "100 GOTO #6E / 110 END"},
      {"10 GOTO `11110 / 30 END", false, 10, 100, 1, false, "100 GOTO `1101110 / 110 END"},
      {"10 GOTO 65566 / 30 END", false, 10, 100, 1, false, "100 GOTO 110 / 110 END"},
      {"10 IF A GOTO 20 ELSE GOTO 30:X / 20 A / 30 B", false, 10, 100, 1, false,
       "100 IF A GOTO 110 ELSE GOTO 120:X / 110 A / 120 B"},
      {"10 GOTO20:GOSUB 30 / 20 A / 30 B", false, 10, 100, 1, false, "100 GOTO110:GOSUB 120 / 110 A / 120 B"},
      // Jump words as the board reads them: blanks inside, any letter case; a number with blanks
      // between its digits is one number.
      {"10 GO TO 30 / 20 G SB 10:go  sub10 / 30 IF 1 Go To 20", false, 10, 100, 1, false,
       "100 GO TO 120 / 110 G SB 100:go  sub100 / 120 IF 1 Go To 110"},
      {"10 GOTO 2 0 / 20 A", false, 10, 100, 1, false, "100 GOTO 110 / 110 A"},
      {"10 PRINT \"GO TO 10\":REM GO SUB 10", false, 10, 100, 1, false, "100 PRINT \"GO TO 10\":REM GO SUB 10"},
      {"@LOOP / PRINT 1 / GOTO @LOOP", true, 10, 10, 1, false, "10 @LOOP / 20 PRINT 1 / 30 GOTO @LOOP"},
      {"@LOOP / PRINT 1 / GOTO @LOOP", false, 10, 10, 1, false, "10 '@LOOP / 20 PRINT 1 / 30 GOTO 10"},
      {"10 '@LOOP / 20 PRINT 1 / 30 GOTO 10", false, 10, 100, 1, false, "100 '@LOOP / 110 PRINT 1 / 120 GOTO 100"},
      {"@LOOP / PRINT 1 / GOTO @LOOP", false, 10, 10, 1, true, "10 PRINT 1 / 20 GOTO 10"},
      {"GOTO @L / @LOOP / @L:PRINT 2", false, 10, 10, 1, false, "10 GOTO 30 / 20 '@LOOP / 30 @L:PRINT 2"},
      // A label line runs what follows its first colon: that stays, numbered, and its label's
      // jumps go to it. Deleting labels takes the label statement off the front.
      {"A=0 / @L:A=A+1:PRINT A / IF A<3 GOTO @L", false, 10, 10, 1, true, "10 A=0 / 20 A=A+1:PRINT A / 30 IF A<3 GOTO 20"},
      {"A=0 / @L:A=A+1:PRINT A / IF A<3 GOTO @L", false, 10, 10, 1, false,
       "10 A=0 / 20 @L:A=A+1:PRINT A / 30 IF A<3 GOTO 20"},
      {"@L A=5:PRINT A / GOTO @L", false, 10, 10, 1, true, "10 PRINT A / 20 GOTO 10"},
      {"@L:'again / GOTO @L", false, 10, 10, 1, true, "10 'again / 20 GOTO 10"},
      {"@L:  / PRINT 1 / GOTO @L", false, 10, 10, 1, true, "10 PRINT 1 / 20 GOTO 10"},
      {"@L 'the top / PRINT 1 / GOTO @L", false, 10, 10, 1, false, "10 '@L 'the top / 20 PRINT 1 / 30 GOTO 10"},
      // A deleted label line with nothing after it stays, as a comment, when something jumps to
      // it; the last such one is enough for every jump before it.
      {"10 PRINT \"A\" / 20 GOSUB 40 / 30 END / 40 '@SUB", false, 10, 10, 1, true,
       "10 PRINT \"A\" / 20 GOSUB 40 / 30 END / 40 '@SUB"},
      {"GOTO @END / PRINT 1 / @END", false, 10, 10, 1, true, "10 GOTO 30 / 20 PRINT 1 / 30 '@END"},
      {"10 PRINT 1 / 20 '@X / @Y", false, 10, 10, 1, true, "10 PRINT 1"},
      {"GOTO @A / @A / @B", false, 10, 10, 1, true, "10 GOTO 20 / 20 '@A"},
      {"GOSUB @A:GOTO @B / @A / @B", false, 10, 10, 1, true, "10 GOSUB 20:GOTO 20 / 20 '@B"},
      // A deleted line keeping its number still sends its jumps to the line after it.
      {"10 GOTO 20 / 20 '@L / 30 PRINT 1", false, 10, 50, 50, true, "10 GOTO 30 / 30 PRINT 1"},
      // Labels are told apart by letter case, as the board tells them.
      {"@a / @A / GOTO @A", false, 10, 10, 1, false, "10 '@a / 20 '@A / 30 GOTO 20"},
      {"@a:A=1 / @A:A=2 / GOTO @A", false, 10, 10, 1, true, "10 A=1 / 20 A=2 / 30 GOTO 20"},
      // A label that something other than a jump reads keeps its label line, deleting labels or
      // not; jumps to it still become numbers.
      {"A=0 / @L / Z=@L:GOTO @L", false, 10, 10, 1, true, "10 A=0 / 20 @L / 30 Z=@L:GOTO 20"},
      {"A=0 / @L / Z=@L:GOTO @L", false, 10, 10, 1, false, "10 A=0 / 20 @L / 30 Z=@L:GOTO 20"},
      {"@L:A=1 / PRINT @L;\"@M\" / @M", false, 10, 10, 1, true, "10 @L:A=1 / 20 PRINT @L;\"@M\""},
      {"@L / @LOOP / Z=@LOOP+1", false, 10, 10, 1, true, "10 @L / 20 Z=@LOOP+1"},
      // A label comment is no label line to the board: a jump to its label goes nowhere, and so it
      // stays.
      {"10 GOSUB @A / 20 '@A / 30 RETURN", false, 10, 100, 1, false, "100 GOSUB @A / 110 '@A / 120 RETURN"},
      // A jump that stops on the board where it finds a label line with the start of its label
      // stays as written while that line keeps its label: a numbered label line, or one that runs
      // statements.
      {"10 GOSUB @LV0010 / 134 @L:C=C+1 / @LV0010:RETURN", false, 10, 10, 1, true,
       "10 GOSUB @LV0010 / 20 @L:C=C+1 / 30 RETURN"},
      {"GOTO @LOOP / @L:A=1 / @LOOP:PRINT 1", false, 10, 10, 1, false, "10 GOTO @LOOP / 20 @L:A=1 / 30 @LOOP:PRINT 1"},
      // A numbered label line stays as it is, and a jump the board takes to it stays as written.
      {"10 GOTO @L / 20 @L:PRINT 1 / @L:PRINT 2", false, 10, 10, 1, false, "10 GOTO @L / 20 @L:PRINT 1 / 30 @L:PRINT 2"},
      // Targets that name no line of the program stay as written.
      {"10 GOTO 0 / 20 GOTO 40000", false, 10, 100, 1, false, "100 GOTO 0 / 110 GOTO 40000"},
      {"10 GOTO 99", false, 10, 100, 1, false, "100 GOTO 99"},
      {"10 GOTO @NOWHERE", false, 10, 100, 1, false, "100 GOTO @NOWHERE"},
      // A jump word that ends a line does not take the next line's number.
      {"10 GOTO / 20 PRINT 1", false, 10, 100, 1, false, "100 GOTO / 110 PRINT 1"},
      // Strings and comments are text, not jumps.
      {"10 GOTO  10 ' GOTO 10 / 20 PRINT \"GSB 10\" / 30 REM GOSUB 20 / 40 A=1:rem goto 20",
       false, 10, 100, 1, false, "100 GOTO  100 ' GOTO 10 / 110 PRINT \"GSB 10\" / 120 REM GOSUB 20 / 130 A=1:rem goto 20"},
      {"10 PRINT \"it's\":GOTO 20 / 20 A", false, 10, 100, 1, false, "100 PRINT \"it's\":GOTO 110 / 110 A"},
      // Label mode keeps labels, and numbers still follow their lines.
      {"10 GOTO 20 / 20 GOTO 10", true, 10, 100, 1, false, "100 GOTO 110 / 110 GOTO 100"},
      {"10 @X / 20 GOTO @X", false, 10, 10, 1, false, "10 @X / 20 GOTO @X"},
      {"\uFF11\uFF10 PRINT \uFF11", false, 10, 10, 1, false, "10 PRINT 1"},
      // A line of nothing but its number (and the one blank the board drops) is no line to the
      // board: it is numbered in its place, and a jump to it still goes to no line, though it
      // follows it. A deleted label line's jumps pass over it to the line after it.
      {"10 A / 20 / 30 GOTO 20", false, 10, 10, 1, false, "10 A / 20  / 30 GOTO 20"},
      {"10 GOSUB 100 / 100  / 110 RETURN", false, 10, 100, 1, false, "100 GOSUB 110 / 110  / 120 RETURN"},
      {"GOTO @L / @L / 100 / PRINT 1", false, 10, 10, 1, true, "10 GOTO 30 / 20  / 30 PRINT 1"},
      {"GOTO @L / @L / 100", false, 10, 10, 1, true, "10 GOTO 20 / 20 '@L / 30 "},
      // Two blanks after the number leave one: that is a line.
      {"10 GOTO 20 / 20   / 30 END", false, 10, 100, 1, false, "100 GOTO 110 / 110   / 120 END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const RenumResult r =
        renumber(lines(c.input), {c.labelMode, c.step, c.start, c.fromLine, c.deleteLabels});
    EXPECT_EQ(r.status, RenumStatus::Ok);
    EXPECT_EQ(r.text, lines(c.result, true));
  }
}

TEST(Renumber, FullFormRefusesBadValues) {
  struct Case {
    const char* name;
    qint64 step, start, fromLine;
  } const cases[] = {
      {"step 0", 0, 10, 1},
      {"start 0", 10, 0, 1},
      {"from-line -1", 10, 10, -1},
      {"from-line above start", 10, 150, 200},
  };
  const QString text = lines("10 PRINT 1 / 20 GOTO 10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kwtest::FakePlatformServices platform;
    EXPECT_EQ(RegRenum2(text, false, c.step, c.start, c.fromLine, false), text);
    EXPECT_EQ(platform.beeps(), 1);
    EXPECT_TRUE(platform.messages().isEmpty());
  }
  kwtest::FakePlatformServices platform;
  EXPECT_EQ(RegRenum2(text, false, 10, 1, 0, false), lines("1 PRINT 1 / 11 GOTO 1", true));
  EXPECT_EQ(platform.beeps(), 0);
}

// Renumberings the board would run differently are refused: the text comes back as it was, with
// a beep and a message naming the line.
TEST(Renumber, RefusesWhatWouldChangeTheProgram) {
  struct Case {
    const char* name;
    const char* input;
    qint64 step, start;
    const char* named;  // in the message
  } const cases[] = {
      {"computed target", "10 A=1 / 20 GOSUB 100+A*10 / 30 END / 100 A / 110 B", 20, 10, "line 20 (GOSUB 100+A*10)"},
      {"variable target", "10 GOTO A", 10, 10, "line 10 (GOTO A)"},
      {"target list", "10 GOTO 20,30 / 20 A / 30 B", 10, 100, "line 10 (GOTO 20,30)"},
      {"a variable after a number", "10 GOTO 2 A / 20 A", 10, 100, "line 10 (GOTO 2 A)"},
      {"unsorted", "20 PRINT A / 10 A=5", 10, 10, "Line 10 (text line 2) stands after line 20"},
      {"numbered twice", "10 PRINT 1 / 10 PRINT 2", 10, 10, "Line 10 is numbered twice (text lines 1 and 2)"},
      {"line 0", "0 PRINT 1 / 10 A", 10, 10, "Line 0 (text line 1) is outside 1-32767"},
      {"line past 32767", "10 A / 40000 B", 10, 10, "Line 40000 (text line 2) is outside 1-32767"},
      {"new numbers past 32767", "10 A / 20 B / 30 C", 10, 32750, "give line 30 the number 32770"},
      {"unnumbered line past 32767", "10 A / B", 10, 32760, "give text line 2 the number 32770"},
      {"huge step", "10 A / 20 B", 4611686018427387904, 4611686018427387904, "give line 10 the number 4611686018427387904"},
      {"a missing target would land", "10 GOTO 25 / 20 A / 30 B", 10, 5, "line 10 goes to 25"},
      // The board takes the first label line whose label begins the jump's, and stops on the rest.
      {"a shorter label first", "GOTO @LOOP / @L / @LOOP:PRINT 1", 10, 10,
       "(GOTO @LOOP) stops on the board: it goes to the label @L,"},
      {"a label jump going on as an expression", "GOSUB @L+0 / @L / RETURN", 10, 10,
       "(GOSUB @L+0) goes to a computed line"},
      {"a GO SUB to a computed line", "10 GO SUB 100+A", 10, 10, "line 10 (GO SUB 100+A) goes to a computed line"},
      // Typed on the board, a line of nothing but its number removes the line of that number.
      {"a line removed by its number alone", "10 A / 20 B / 10", 10, 100,
       "Line 10 (text line 3) holds nothing but its number, which removes line 10 (text line 1) on the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = lines(c.input);
    const RenumResult r = renumber(text, {false, c.step, c.start, 1, false});
    EXPECT_EQ(r.status, RenumStatus::Unsafe);
    EXPECT_EQ(r.text, text);
    EXPECT_TRUE(r.message.contains(QLatin1String(c.named))) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(QLatin1String("Nothing was changed."))) << r.message.toStdString();
    kwtest::FakePlatformServices platform;
    EXPECT_EQ(RegRenum2(text, false, c.step, c.start, 1, false), text);
    EXPECT_EQ(platform.beeps(), 1);
    EXPECT_EQ(platform.messages(), QStringList{r.message});
  }
  // The other forms refuse the same programs.
  kwtest::FakePlatformServices platform;
  EXPECT_EQ(renumberPlain(lines("20 A / 10 B"), 10).status, RenumStatus::Unsafe);
  EXPECT_EQ(renumberPlain(lines("10 GOSUB 100+A"), 10).status, RenumStatus::Unsafe);
  EXPECT_EQ(renumber(lines("10 GOTO A"), {true, 10, 10, 1, false}).status, RenumStatus::Unsafe);
  EXPECT_EQ(DoRenum(lines("10 A / (empty) / 20 B"), 20000), lines("10 A / (empty) / 20 B"));
  EXPECT_EQ(platform.messages().size(), 1);
}

TEST(Renumber, UnnumberedLineFromALaterLineIsRefusedWithAMessage) {
  kwtest::FakePlatformServices platform;
  const QString text = lines("10 A / PRINT 2 / 110 B");
  EXPECT_EQ(RegRenum2(text, false, 10, 100, 100, false), text);
  EXPECT_EQ(platform.beeps(), 1);
  EXPECT_EQ(platform.messages(),
            QStringList{QStringLiteral("When all line numbers are not attached, you cannot set up "
                                       "an initiation line number...")});
  EXPECT_EQ(renumber(text, {false, 10, 100, 100, false}).status, RenumStatus::Unnumbered);
}

TEST(Renumber, PlainForm) {
  struct Case {
    const char* input;
    bool finalLineFeed;
    qint64 step;
    const char* result;
  } const cases[] = {
      {"5 A / (empty) / 7 GOTO 5", true, 10, "10 A / (empty) / 20 GOTO 10 / (empty)"},
      {"10 PRINT 1 / PRINT 2 / 20 GOTO 10", false, 5, "5 PRINT 1 / PRINT 2 / 10 GOTO 5"},
      {"10 GOTO 99 / 20 GOSUB", false, 1, "1 GOTO 99 / 2 GOSUB"},
      {"100 A / 200 B / 300 GOTO 100", false, 100, "100 A / 200 B / 300 GOTO 100"},
      {"  10 GOTO 30 / 20PRINT \"GOTO 10\" / REM GOTO 20 / 30 END", false, 5, "5 GOTO 15 / 10 PRINT \"GOTO 10\" / REM GOTO 20 / 15 END"},
      {"10 A / 20 / 30 GOTO 20", false, 5, "5 A / 10  / 15 GOTO 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    kwtest::FakePlatformServices platform;
    EXPECT_EQ(DoRenum(lines(c.input, c.finalLineFeed), c.step), lines(c.result, true));
    EXPECT_EQ(platform.beeps(), 0);
  }
}

TEST(Renumber, PlainFormRefusesAStepBelowOne) {
  const QString text = lines("5 A / 7 GOTO 5");
  for (qint64 step : {0, -10}) {
    SCOPED_TRACE(step);
    kwtest::FakePlatformServices platform;
    EXPECT_EQ(DoRenum(text, step), text);
    EXPECT_EQ(RegRenum(text, step), text);
    EXPECT_EQ(platform.beeps(), 2);
  }
}

TEST(LineNumberRemoval, Table) {
  struct Case {
    const char* input;
    const char* result;
  } const cases[] = {
      {"10 PRINT 1 / 20 GOTO 10", "@LV0010 / PRINT 1 / GOTO @LV0010"},
      {"10 A / 20 GOSUB 50 / 30 GOTO 10 / 40 END / 50 RETURN",
       "@LV0010 / A / GOSUB @LV0050 / GOTO @LV0010 / END / @LV0050 / RETURN"},
      {"10 '@LOOP / 20 PRINT 1 / 30 GOTO 10", "@LV0010 / @LOOP / PRINT 1 / GOTO @LV0010"},
      {"@LV0010 / 10 PRINT 1 / 20 GOTO 10", "@LV0010 / PRINT 1 / GOTO @LV0010"},
      {"10 GOTO 99", "GOTO @LV0099"},
      {"10 PRINT 1 / (empty) / PRINT 2", "PRINT 1 / PRINT 2"},
      {"100 goto 100", "@LV0100 / goto @LV0100"},
      {"10 GOTO 030 / 20 GOSUB #1E / 30 B", "GOTO @LV0030 / GOSUB @LV0030 / @LV0030 / B"},
      {"  10 GOTO 45 / 45PRINT 1", "GOTO @LV0045 / @LV0045 / PRINT 1"},
      {"10 GOTO 0 / 20 GOTO 40000", "GOTO 0 / GOTO 40000"},
      {"10 @X / 20 GOTO 12345 / 12345 END", "@X / GOTO @LV12345 / @LV12345 / END"},
      {"10 GOTO / 20 PRINT 1", "GOTO / PRINT 1"},
      {"10 PRINT \"GOTO 10\" / 20 A ' GOTO 10", "PRINT \"GOTO 10\" / A ' GOTO 10"},
      // A label line already there counts in the same letter case only: the board tells labels
      // apart by case.
      {"@lv0010 / 10 PRINT 1 / 20 GOTO 10", "@lv0010 / @LV0010 / PRINT 1 / GOTO @LV0010"},
      // The board takes a label line for every jump whose label begins with its label: were one
      // generated label to begin another, all take as many digits as the longest.
      {"10 GOTO 1000 / 1000 GOTO 10000 / 10000 END", "GOTO @LV01000 / @LV01000 / GOTO @LV10000 / @LV10000 / END"},
      {"10 GOTO 1000 / 1000 GOTO 12345 / 12345 END", "GOTO @LV1000 / @LV1000 / GOTO @LV12345 / @LV12345 / END"},
      // A label line already there that no jump reaches first stays, beside the one written.
      {"10 A / 20 @LV0010 / 30 GOTO 10", "@LV0010 / A / @LV0010 / GOTO @LV0010"},
      {"10 GO TO 20 / 20 go sub 10", "@LV0010 / GO TO @LV0020 / @LV0020 / go sub @LV0010"},
      // A label comment becomes a label line only as far as the board reads one: what follows its
      // first colon stays a comment.
      {"10 GOSUB 30 / 20 END / 30 '@MAIN: the main part / 40 RETURN",
       "GOSUB @LV0030 / END / @LV0030 / @MAIN:' the main part / RETURN"},
      {"10 '@M:PRINT 9 / 20 GOTO 10", "@LV0010 / @M:'PRINT 9 / GOTO @LV0010"},
      {"10 '@M:' a note / 20 '@N: / 30 '@O the top:REM / 40 END",
       "@M:' a note / @N: / @O the top:REM / END"},
      // A line of nothing but its number is no line: a jump to it gets no label line to land on.
      {"10 PRINT \"START\" / 20 GOSUB 100 / 30 PRINT \"END\":END / 100 / 110 PRINT \"SUB\":RETURN",
       "PRINT \"START\" / GOSUB @LV0100 / PRINT \"END\":END / (empty) / PRINT \"SUB\":RETURN"},
      {"10 PRINT \"A\" / 20  / 30 GOTO 20", "PRINT \"A\" / (empty) / GOTO @LV0020"},
      {"10 GOTO 20 / 20   / 30 END", "GOTO @LV0020 / @LV0020 /   / END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(RegDelnum(lines(c.input), true), lines(c.result, true));
    EXPECT_EQ(RegDelnum(lines(c.input), false), lines(c.result, true));
  }
}

TEST(LineNumberRemoval, RefusesWhatNoLabelCanKeep) {
  struct Case {
    const char* name;
    const char* input;
    const char* named;
  } const cases[] = {
      {"computed target", "10 GOSUB 100+A*10 / 100 A", "line 10 (GOSUB 100+A*10)"},
      {"unsorted", "20 A / 10 GOTO 20", "Line 10 (text line 2) stands after line 20"},
      {"numbered twice", "10 A / 10 B", "Line 10 is numbered twice"},
      {"its label on a line before", "10 @LV0030 / 20 A / 30 GOTO 30",
       "line 30 (GOTO 30) would go to line 10, which holds the label @LV0030, not to line 30"},
      {"a label it begins with", "10 @LV / 20 A / 30 GOTO 20",
       "line 30 (GOTO 20) would go to line 10, whose label @LV the board takes for the start of @LV0020"},
      {"a label read that a written label line would take", "10 Z=@LV0030 / 20 GOTO 30 / 30 PRINT 1 / 40 @LV0030",
       "the label @LV0030 read in line 10 would be found at the label line written for line 30, not at line 40"},
      {"a label jump going on as an expression", "10 GOSUB @L+0 / 20 @L", "line 10 (GOSUB @L+0) goes to a computed line"},
      {"a line removed by its number alone", "10 A / 10 / 20 GOTO 10",
       "Line 10 (text line 2) holds nothing but its number, which removes line 10 (text line 1) on the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = lines(c.input);
    kwtest::FakePlatformServices platform;
    EXPECT_EQ(RegDelnum(text, false), text);
    EXPECT_EQ(platform.beeps(), 1);
    ASSERT_EQ(platform.messages().size(), 1);
    EXPECT_TRUE(platform.messages()[0].contains(QLatin1String(c.named))) << platform.messages()[0].toStdString();
  }
}

TEST(LineNumberRemoval, RenumberingRestoresTheNumbers) {
  const QString removed = RegDelnum(lines("10 PRINT 1 / 20 GOTO 10"), false);
  EXPECT_EQ(removed, lines("@LV0010 / PRINT 1 / GOTO @LV0010", true));
  const QString renumbered = RegRenum2(removed, false, 10, 10, 1, false);
  EXPECT_EQ(renumbered, lines("10 '@LV0010 / 20 PRINT 1 / 30 GOTO 10", true));
  EXPECT_EQ(RegDelnum(renumbered, false), removed);
}

TEST(Renumber, CharactersTheBoardSetCannotHoldStayAsWritten) {
  // Only line numbers and jump targets change; a kanji, a Greek letter or an emoji in a
  // string or comment comes back where it stood.
  const QString many = QStringLiteral("10 '") + QStringLiteral("\u6F22A").repeated(60000);
  const QString ten(QChar(0x010A)), thirteen(QChar(0x010D));
  struct Case {
    const char* name;
    QString input;
    std::function<QString(const QString&)> operation;
    QString result;
  };
  const auto full = [](const QString& t) { return RegRenum2(t, false, 10, 100, 1, false); };
  const auto plain = [](const QString& t) { return RegRenum(t, 5); };
  const auto removal = [](const QString& t) { return RegDelnum(t, false); };
  const Case cases[] = {
      {"full form", lines("10 PRINT \"漢\" / 20 GOTO 10"), full, lines("100 PRINT \"漢\" / 110 GOTO 100", true)},
      {"comment", lines("10 ' Ω 😀 한 / 20 GOTO 10"), full, lines("100 ' Ω 😀 한 / 110 GOTO 100", true)},
      {"a line of them alone", lines("10 A / 漢字 / 20 GOTO 10"), full, lines("100 A / 110 漢字 / 120 GOTO 100", true)},
      {"CR LF still made LF", QStringLiteral("10 A\u6F22\r\n20 GOTO 10"), full, lines("100 A漢 / 110 GOTO 100", true)},
      {"plain form", lines("10 PRINT \"漢字\" / 20 GOTO 10"), plain, lines("5 PRINT \"漢字\" / 10 GOTO 5", true)},
      // After them a control code is still inside its string (written in its offset form).
      {"string goes on after them", lines("10 PRINT \"漢\t\" / 20 GOTO 10"), full,
       lines("100 PRINT \"漢\u0109\" / 110 GOTO 100", true)},
      {"line-number removal", lines("10 PRINT \"漢\" / 20 GOTO 10"), removal,
       lines("@LV0010 / PRINT \"漢\" / GOTO @LV0010", true)},
      {"more runs than one plane of stand-ins", many, plain, QStringLiteral("5 '") + many.mid(4) + u'\n'},
      // A code 10 or 13 typed from the special characters (its offset form) is a character of its
      // line, not a line end: the line stays whole and the code where it stood.
      {"codes 10 and 13 in strings", "10 ?\"A" + ten + "B\":?\"C" + thirteen + "D\"\n20 GOTO 10", full,
       "100 ?\"A" + ten + "B\":?\"C" + thirteen + "D\"\n110 GOTO 100\n"},
      {"code 10 in a comment", "10 ' A" + ten + "GOTO 10\n20 GOTO 10", plain, "5 ' A" + ten + "GOTO 10\n10 GOTO 5\n"},
      {"code 10 in a string, numbers removed", "10 ?\"" + ten + "\":GOTO 10", removal,
       "@LV0010\n?\"" + ten + "\":GOTO @LV0010\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.operation(c.input), c.result);
  }
}

