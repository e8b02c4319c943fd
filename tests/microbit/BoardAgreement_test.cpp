// Generated programs run on the board and on the device: the board's interpreter, the real
// Orvane_App, runs each BASIC program; node checks and runs its export, typed with a final line
// end and without one, with stand-ins for the device's API. Each row either prints under node what
// the board prints (and never ends where the board never ends), or is refused with the line the
// board stops at, or converts with a note naming the line it left out. The rows: FOR loops with
// every sign of step, 0 included, from below, at and above their limit, their variables read
// after NEXT, steps that wrap round past 32767; IFs inside IFs; GOTO loops and END; operators and
// their values in PRINT, assignments and conditions, values past 16 bits included; RND; every
// extension word and alias.
#include "JsJudge.h"
#include "MicroBitTestUtil.h"

#include "microbit/MicroBitTables.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class Outcome {
  Same,     // converts whole and prints what the board prints
  Refused,  // refused, naming the line where the board stops with an error
  Noted,    // converts, with a note naming the line left out
  Called,   // converts whole and calls the API member (words the board does not have)
  Endless,  // converts whole, prints what the board prints and, like the board, never ends
  LeftOut,  // converts with exactly the notes given, and prints what the board prints running the
            // program without what the notes name
};

struct Row {
  QString name;
  QString program;  // lines separated by line feeds
  Outcome outcome = Outcome::Same;
  QString line;    // the line named (Refused, Noted)
  QString member;  // the API member called (Called)
  QString without;    // the program without what is left out (LeftOut)
  QStringList notes;  // the notes, in order (LeftOut)
};

QString numbered(const QStringList& lines) {
  QString text;
  for (int i = 0; i < lines.size(); ++i) text += QString::number(10 * (i + 1)) + u' ' + lines[i] + u'\n';
  return text;
}

// FOR a TO b with every kind of step, from below, at and above the limit, on one line and over
// several, the variable printed after NEXT. A step the board refuses at run time is left out
// when it is a variable: only its value says so. A step of 0 (written or computed) ends a loop
// that starts at its limit; one that starts elsewhere ends only when its body moves the variable
// to the limit or past it, as the bodies here do a step at a time.
std::vector<Row> loopRows() {
  struct Step {
    const char* text;  // after the limit
    int value;
    bool variable;
  };
  static constexpr Step kSteps[] = {{"", 1, false},         {" STEP 1", 1, false},  {" STEP 2", 2, false},
                                    {" STEP -1", -1, false}, {" STEP -3", -3, false}, {" STEP S", 2, true},
                                    {" STEP S", -2, true},   {" STEP 0", 0, false},   {" STEP S", 0, true}};
  static constexpr int kRanges[][2] = {{1, 5}, {3, 3}, {5, 1}, {-2, -6}};
  std::vector<Row> rows;
  for (const Step& st : kSteps)
    for (const auto& r : kRanges) {
      const bool stops = (st.value > 0 && r[0] > r[1]) || (st.value < 0 && r[0] < r[1]);
      if (stops && st.variable) continue;
      const QString head = QStringLiteral("FOR I=%1 TO %2%3").arg(r[0]).arg(r[1]).arg(QLatin1String(st.text));
      const QString set = QStringLiteral("S=%1").arg(st.value);
      const QString name = head + (st.variable ? u' ' + set : QString());
      // A body that moves the variable a step towards the limit (up at the limit itself).
      const QString walk = QStringLiteral("I=I%1").arg(r[0] > r[1] ? QStringLiteral("-1") : QStringLiteral("+1"));
      const bool endless = st.value == 0 && r[0] != r[1];
      if (!endless) {
        rows.push_back({name + QStringLiteral(", one line"),
                        numbered({set, head + QStringLiteral(":PRINT I:NEXT:PRINT I")}),
                        stops ? Outcome::Refused : Outcome::Same, QStringLiteral("20")});
        rows.push_back({name + QStringLiteral(", several lines"),
                        numbered({set, head, QStringLiteral("PRINT I*10"), QStringLiteral("NEXT"), QStringLiteral("PRINT I")}),
                        stops ? Outcome::Refused : Outcome::Same, QStringLiteral("20")});
      }
      if (st.value == 0) {
        rows.push_back({name + QStringLiteral(", body walks, one line"),
                        numbered({set, head + QStringLiteral(":PRINT I:") + walk + QStringLiteral(":NEXT:PRINT I")})});
        rows.push_back({name + QStringLiteral(", body walks, several lines"),
                        numbered({set, head, QStringLiteral("PRINT I*10"), walk, QStringLiteral("NEXT"), QStringLiteral("PRINT I")})});
      }
    }
  // A step of 0 from beside the limit, the body leaving the variable alone: neither ends.
  rows.push_back({QStringLiteral("STEP 0 from above the limit, for ever"),
                  numbered({QStringLiteral("PRINT 1:FOR I=5 TO 1 STEP 0:NEXT:PRINT 2")}), Outcome::Endless});
  rows.push_back({QStringLiteral("STEP S=0 from below the limit, for ever"),
                  numbered({QStringLiteral("S=0"), QStringLiteral("PRINT 1"), QStringLiteral("FOR I=1 TO 5 STEP S"), QStringLiteral("NEXT"),
                            QStringLiteral("PRINT 2")}),
                  Outcome::Endless});
  // A step that carries the variable past 32767 (or -32768) wraps round in 16 bits and goes on.
  rows.push_back({QStringLiteral("wraps past 32767"), numbered({QStringLiteral("FOR I=8303 TO 32767 STEP 30000:PRINT I:NEXT:PRINT I")})});
  rows.push_back({QStringLiteral("wraps past -32768"), numbered({QStringLiteral("FOR I=-8304 TO -32768 STEP -30000:PRINT I:NEXT:PRINT I")})});
  rows.push_back({QStringLiteral("wraps with a computed step"),
                  numbered({QStringLiteral("S=30000:B=32767"), QStringLiteral("FOR I=8303 TO B STEP S"), QStringLiteral("PRINT I"),
                            QStringLiteral("NEXT"), QStringLiteral("PRINT I")})});
  rows.push_back({QStringLiteral("nested, both read after"),
                  numbered({QStringLiteral("FOR I=1 TO 2:FOR J=3 TO 1 STEP -1:PRINT I*J:NEXT:NEXT:PRINT I;\",\";J")})});
  rows.push_back({QStringLiteral("start read from the variable"),
                  numbered({QStringLiteral("I=7"), QStringLiteral("FOR I=I TO 9:NEXT"), QStringLiteral("PRINT I")})});
  rows.push_back({QStringLiteral("read in a subroutine"),
                  numbered({QStringLiteral("FOR I=1 TO 2:GOSUB @P:NEXT"), QStringLiteral("PRINT I"), QStringLiteral("END"),
                            QStringLiteral("@P"), QStringLiteral("PRINT I*10"), QStringLiteral("RETURN")}),
                  Outcome::Noted, QStringLiteral("30")});
  // Typed without a final line end, the last name is a run no colouring rule marks.
  rows.push_back({QStringLiteral("read in the last line"), numbered({QStringLiteral("FOR J=1 TO 2:NEXT"), QStringLiteral("PRINT 5+J")})});
  rows.push_back({QStringLiteral("only inside"),
                  numbered({QStringLiteral("FOR K=1 TO 3"), QStringLiteral("J=K*2"), QStringLiteral("NEXT"), QStringLiteral("PRINT J")})});
  return rows;
}

// IF c IF c [THEN], a ":" after the condition, ELSE with the innermost IF.
std::vector<Row> conditionRows() {
  std::vector<Row> rows;
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      rows.push_back({QStringLiteral("IF IF with A=%1 B=%2").arg(a).arg(b),
                      numbered({QStringLiteral("A=%1:B=%2").arg(a).arg(b), QStringLiteral("IF A=1 IF B=1 THEN PRINT 1 ELSE PRINT 2"),
                                QStringLiteral("IF A IF B PRINT 3"), QStringLiteral("IF A=1:PRINT 4:IF B=1:PRINT 5"),
                                QStringLiteral("IF A THEN IF B THEN PRINT 6 ELSE PRINT 7 ELSE PRINT 8"),
                                QStringLiteral("IF A=0 FOR I=1 TO 2:PRINT I:NEXT"), QStringLiteral("IF ~A PRINT 10"),
                                QStringLiteral("IF ~(A-1) PRINT 11"), QStringLiteral("PRINT 9")})});
  return rows;
}

// GOTO and END have no form on the device: each converts with a note that names its line.
std::vector<Row> jumpRows() {
  return {
      {QStringLiteral("GOTO loop"),
       numbered({QStringLiteral("A=0"), QStringLiteral("A=A+1:PRINT A"), QStringLiteral("IF A<3 GOTO 20"), QStringLiteral("PRINT 9")}),
       Outcome::Noted, QStringLiteral("30")},
      {QStringLiteral("GOTO over a line"), numbered({QStringLiteral("GOTO 30"), QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}),
       Outcome::Noted, QStringLiteral("10")},
      {QStringLiteral("END mid-line"), numbered({QStringLiteral("PRINT 1:END:PRINT 2")}), Outcome::Noted, QStringLiteral("10")},
      {QStringLiteral("END on its line"), numbered({QStringLiteral("PRINT 1"), QStringLiteral("END"), QStringLiteral("PRINT 2")}),
       Outcome::Noted, QStringLiteral("20")},
      {QStringLiteral("GOSUB to a number"),
       numbered({QStringLiteral("GOSUB 40"), QStringLiteral("PRINT 2"), QStringLiteral("END"), QStringLiteral("PRINT 1"), QStringLiteral("RETURN")}),
       Outcome::Noted, QStringLiteral("10")},
  };
}

// A one-line IF whose condition has no micro:bit form is left out with the rest of its line, in
// every form an IF takes; the rest of the program runs as the board runs it without that IF.
std::vector<Row> leftOutIfRows() {
  const struct {
    const char* condition;
    const char* word;
  } conditions[] = {{"BTN()", "BTN"}, {"INKEY()", "INKEY"}, {"TICK()>10", "TICK"}, {"PEEK(1)=0", "PEEK"}, {"LEN(A$)", "LEN"}};
  const struct {
    const char* name;
    QStringList lines;    // %1 is the condition
    QStringList without;  // the board's program without the IF
    const char* line;     // the IF's line
  } forms[] = {
      {"IF THEN", {"A=0", "IF %1 THEN A=1:PRINT 5", "PRINT A"}, {"A=0", "REM", "PRINT A"}, "20"},
      {"IF without THEN", {"A=0", "IF %1 PRINT 5:A=1", "PRINT A"}, {"A=0", "REM", "PRINT A"}, "20"},
      {"THEN ELSE", {"A=0", "IF %1 THEN A=1 ELSE A=2", "PRINT A"}, {"A=0", "REM", "PRINT A"}, "20"},
      {"ELSE IF", {"A=1", "IF A=0 THEN PRINT 1 ELSE IF %1 THEN A=3 ELSE A=2", "PRINT A"},
       {"A=1", "IF A=0 THEN PRINT 1", "PRINT A"}, "20"},
      {"after a statement", {"A=0", "PRINT 7:IF %1 THEN A=1:PRINT 5", "PRINT A"}, {"A=0", "PRINT 7", "PRINT A"}, "20"},
      {"inside FOR", {"A=0", "FOR I=1 TO 3", "IF %1 THEN A=A+I", "PRINT I", "NEXT", "PRINT A"},
       {"A=0", "FOR I=1 TO 3", "REM", "PRINT I", "NEXT", "PRINT A"}, "30"},
      {"inside an IF", {"A=1", "IF A=1 THEN PRINT 4:IF %1 THEN A=5 ELSE A=6", "PRINT A"},
       {"A=1", "IF A=1 THEN PRINT 4", "PRINT A"}, "20"},
  };
  std::vector<Row> rows;
  for (const auto& c : conditions)
    for (const auto& f : forms) {
      QStringList lines;
      for (const QString& l : f.lines) lines << QString(l).arg(QLatin1String(c.condition));
      Row row{QStringLiteral("%1, %2").arg(QLatin1String(c.condition), QLatin1String(f.name)), numbered(lines), Outcome::LeftOut};
      row.without = numbered(f.without);
      row.notes = {MicroBitModule::noteIfLeftOut(QLatin1String(f.line), QLatin1String(c.word))};
      rows.push_back(row);
    }
  return rows;
}

// Kana, the yen sign and the graphics codes are no characters of the micro:bit: each is left out
// of its text and named.
std::vector<Row> unshownRows() {
  std::vector<Row> rows;
  Row kana{QStringLiteral("kana, yen, graphics"),
           numbered({QStringLiteral("PRINT \"\uFF71\uFF72\""), QStringLiteral("PRINT \"A\u00A5B\";7"),
                     QStringLiteral("PRINT \"x\u0180\u01E0\u01A0y\":PRINT \"\u30A2!\"")}),
           Outcome::LeftOut};
  kana.without = numbered({QStringLiteral("PRINT \"\""), QStringLiteral("PRINT \"AB\";7"), QStringLiteral("PRINT \"xy\":PRINT \"!\"")});
  kana.notes = {QStringLiteral("Line 10: the micro:bit cannot show \u201C\uFF71\u201D (code 177), \u201C\uFF72\u201D (code 178), "
                               "so each was left out of its text."),
                QStringLiteral("Line 20: the micro:bit cannot show \u201C\u00A5\u201D (code 160), so each was left out of its text."),
                QStringLiteral("Line 30: the micro:bit cannot show code 128, code 224, \u201C\u00A5\u201D (code 160), so each was left "
                               "out of its text."),
                QStringLiteral("Line 30: the micro:bit cannot show \u201C\uFF71\u201D (code 177), so each was left out of its text.")};
  rows.push_back(kana);
  return rows;
}

// Expressions of every operator the board has; each in PRINT, in an assignment and as a
// condition. With small values nothing leaves 16 bits; with wide ones sums, differences and
// products do, and the board wraps them round.
class ExpressionMaker {
public:
  enum class Values { Small, Wide };
  explicit ExpressionMaker(quint32 seed, Values values = Values::Small) : rng(seed), wide(values == Values::Wide) {}

  QString expression(int depth) {
    if (depth == 0) return operand();
    static const char* const kBinary[] = {"=",   "==",    "<>",   "!=",  "><", "<", "<=", ">", ">=", " AND ",
                                          " OR ", "&&", "||", "&",  "|",  "^", "+",  "-", "*"};
    switch (rng.bounded(8)) {
      case 0: return u'(' + expression(depth - 1) + u')';
      case 1: {
        static const char* const kUnary[] = {"-", "~", "!", "NOT "};
        return QLatin1String(kUnary[rng.bounded(4)]) + u'(' + expression(depth - 1) + u')';
      }
      case 2: {
        static const char* const kDivide[] = {"/", "%", " MOD "};
        return expression(depth - 1) + QLatin1String(kDivide[rng.bounded(3)]) + QString::number(rng.bounded(1, 5));
      }
      case 3: {
        static const int kCounts[] = {-3, -1, 0, 1, 2, 4, 16, 20, 32};
        return operand() + (rng.bounded(2) ? QStringLiteral(">>") : QStringLiteral("<<")) +
               QString::number(kCounts[rng.bounded(int(std::size(kCounts)))]);
      }
      default: {
        // Small values: products only of operands, so that no value leaves 16 bits.
        const int ops = int(std::size(kBinary)) - (depth > 1 && !wide ? 1 : 0);
        return expression(depth - 1) + QLatin1String(kBinary[rng.bounded(ops)]) + expression(depth - 1);
      }
    }
  }

private:
  QRandomGenerator rng;
  bool wide;
  QString operand() {
    static const char* const kOperands[] = {"A", "B", "C", "0", "1", "2", "7", "9"};
    static const char* const kWide[] = {"A", "B", "300", "20000", "32767", "40000", "#FFFF", "`1000000000000001"};
    if (wide) return QLatin1String(kWide[rng.bounded(int(std::size(kWide)))]);
    return QLatin1String(kOperands[rng.bounded(int(std::size(kOperands)))]);
  }
};

std::vector<Row> operatorRows() {
  std::vector<Row> rows;
  const char* const fixed[] = {"1=1", "5 AND 6", "0 OR 7", "1 OR 0 AND 0", "1+3&2", "5|3-1", "3>2>1", "!0", "NOT A",
                               "~5", "-1>>1", "1<<15", "1>>-2", "A<<16", "-7/2", "-7%2", "7 MOD -2", "A*B&C^A",
                               "A=5=1", "(A=5)+(B<0)*2", "-A/2*2"};
  std::vector<QString> expressions(std::begin(fixed), std::end(fixed));
  // Values past 32767 or below -32768, and literals above 32767, wrap round as in 16 bits.
  const char* const wrapping[] = {"1000*1000/1000", "300*300", "32767+1", "-32767-2", "40000", "70000/7", "#FFFF+1",
                                  "-(-32767-1)", "A*10000", "B*20000/3", "A*B*3000", "A*10000>0", "!(A*13107+1)",
                                  "ABS(-32767-1)", "(-32767-1)/-1", "(-32767-1)%-1", "A*10000>>1", "A*10000<<1",
                                  "~(A*10000)", "RND(40000)", "A*7000 AND 1", "A*B*A*B*A*B*A*B", "99999"};
  expressions.insert(expressions.end(), std::begin(wrapping), std::end(wrapping));
  ExpressionMaker maker(59);
  for (int i = 0; i < 60; ++i) expressions.push_back(maker.expression(1 + i % 3));
  ExpressionMaker wideMaker(66, ExpressionMaker::Values::Wide);
  for (int i = 0; i < 40; ++i) expressions.push_back(wideMaker.expression(1 + i % 3));
  for (const QString& e : expressions)
    rows.push_back({e, numbered({QStringLiteral("A=5:B=-3:C=0"), QStringLiteral("PRINT ") + e, QStringLiteral("D=") + e + QStringLiteral(":PRINT D"),
                                 QStringLiteral("IF ") + e + QStringLiteral(" THEN PRINT 1 ELSE PRINT 0")})});
  // The board's RND: a whole number from 0 to n-1, 0 for n below 1.
  rows.push_back({QStringLiteral("RND"), numbered({QStringLiteral("PRINT RND(1);RND(0)"), QStringLiteral("A=RND(10):PRINT A>=0 AND A<10"),
                                                   QStringLiteral("B=0:PRINT RND(B)"), QStringLiteral("B=7:A=RND(B):PRINT A<7 AND A=A/1")})});
  return rows;
}

// The API member a table text calls: "basic.showNumber" of "basic.showNumber(".
QString member(const char16_t* text) { return QString::fromUtf16(text).section(u'(', 0, 0); }

// Every extension word and alias in a statement of its own kind; the board has only POINT.
std::vector<Row> wordRows() {
  std::vector<Row> rows;
  for (const MicroBitTables::StatementWord& st : MicroBitTables::statementWords())
    for (const char16_t* w : st.words) {
      if (!w) continue;
      const QString word = QString::fromUtf16(w);
      const QString opening = QString::fromUtf16(st.opening);
      QString args = QStringLiteral(" 1") + QStringLiteral(",1").repeated(std::max(st.args, 1) - 1);
      if (word.compare(QStringLiteral("showLeds"), Qt::CaseInsensitive) == 0) args = QStringLiteral(" \"10001\"");
      rows.push_back({word, numbered({word + (opening.endsWith(u')') ? QString() : args)}), Outcome::Called, {}, member(st.opening)});
    }
  for (const MicroBitTables::ValueWord& v : MicroBitTables::valueWords())
    for (const char16_t* w : v.words) {
      if (!w) continue;
      const QString word = QString::fromUtf16(w);
      const QString text = QString::fromUtf16(v.text);
      QString use;
      if (v.args > 0) use = word + QStringLiteral("(1") + QStringLiteral(",1").repeated(v.args - 1) + u')';
      else if (!text.endsWith(u')') && text.contains(u'.')) use = word + QStringLiteral("(1)");
      else use = word;
      const bool isText = text.startsWith(QStringLiteral("serial.read")) || text == u"receivedString";
      QStringList lines{isText ? QStringLiteral("showString ") + use : QStringLiteral("A=") + use + QStringLiteral(":showNumber A")};
      QString called = member(v.text);
      // The received values exist inside the radio's handlers only.
      if (text.startsWith(QStringLiteral("received"))) {
        lines.prepend(isText ? QStringLiteral("@radioRcvdStr") : QStringLiteral("@radioRcvdNum"));
        lines << QStringLiteral("RETURN");
        called = QStringLiteral("radio.onDataPacketReceived");
      }
      rows.push_back({word, numbered(lines), Outcome::Called, {}, called});
    }
  // The alias the board reads as its own POINT: both give 0 on a clear screen (read before PRINT
  // writes a character there).
  rows.push_back({QStringLiteral("Point on the board"),
                  numbered({QStringLiteral("CLS:A=Point(1,2)+POINT(3,4):B=Point(0,0):PRINT A;B")})});
  return rows;
}

class BoardAgreement : public testing::Test {
protected:
  void SetUp() override {
    node = QStandardPaths::findExecutable(QStringLiteral("node"));
    ASSERT_FALSE(node.isEmpty()) << "node is not installed (scripts/setup installs it)";
    ASSERT_TRUE(work.isValid());
  }

  // Each row is exported as typed with a final line end and without one: both read alike.
  void judge(const std::vector<Row>& rows) {
    struct Made {
      const Row* row;
      QString js, file;
      bool finalLineEnd;
    };
    std::vector<Made> made;
    for (const Row& r : rows)
      for (const bool finalLineEnd : {true, false}) {
        const QString text = finalLineEnd ? r.program : r.program.chopped(1);
        SCOPED_TRACE(r.name.toStdString() + (finalLineEnd ? "" : ", no final line end") + "\n" + text.toStdString());
        const QString js = kwtest::js(text);
        const QString named = QStringLiteral("Line ") + r.line + u':';
        if (r.outcome == Outcome::Refused) {
          EXPECT_TRUE(js.isEmpty()) << js.toStdString();
          EXPECT_TRUE(MicroBitModule::mRefusal.startsWith(named)) << MicroBitModule::mRefusal.toStdString();
          if (finalLineEnd) {
            EXPECT_EQ(kwtest::boardRun(r.program).errorLine, r.line) << "the board stops where the export refuses";
          }
          continue;
        }
        EXPECT_TRUE(MicroBitModule::mRefusal.isEmpty()) << MicroBitModule::mRefusal.toStdString();
        if (r.outcome == Outcome::LeftOut) {
          EXPECT_EQ(MicroBitModule::mNotes.join(u'\n').toStdString(), r.notes.join(u'\n').toStdString());
        } else if (r.outcome == Outcome::Noted) {
          const bool noted = std::any_of(MicroBitModule::mNotes.begin(), MicroBitModule::mNotes.end(),
                                         [&](const QString& n) { return n.startsWith(named); });
          EXPECT_TRUE(noted) << MicroBitModule::mNotes.join(u'\n').toStdString();
        } else {
          EXPECT_TRUE(MicroBitModule::mNotes.isEmpty()) << MicroBitModule::mNotes.join(u'\n').toStdString();
        }
        if (js.isEmpty()) {
          ADD_FAILURE() << "no JavaScript";
          continue;
        }
        made.push_back({&r, js, work.filePath(QStringLiteral("row%1.js").arg(made.size())), finalLineEnd});
        ASSERT_TRUE(kwtest::write(made.back().file, js));
      }

    // One node compiles every file as --check does and runs it; node --check itself agrees.
    QStringList files;
    for (const Made& m : made) files << m.file;
    const auto ran = kwtest::runUnderNode(node, files, work.path());
    if (!files.isEmpty()) {
      EXPECT_EQ(kwtest::run(node, {QStringLiteral("--check"), files.first()}, work.path()).status, 0);
    }
    std::map<const Row*, kwtest::BoardRun> boards;  // each program runs on the board once
    for (const Made& m : made) {
      const Row& r = *m.row;
      SCOPED_TRACE(r.name.toStdString() + (m.finalLineEnd ? "" : ", no final line end") + "\n" + r.program.toStdString() +
                   "--\n" + m.js.toStdString());
      const kwtest::NodeRun& device = ran.at(m.file);
      ASSERT_TRUE(device.syntax.isEmpty()) << device.syntax.toStdString();
      if (r.outcome == Outcome::Endless) {
        EXPECT_TRUE(device.error.contains(QStringLiteral("timed out"))) << device.error.toStdString();
      } else {
        EXPECT_TRUE(device.error.isEmpty()) << device.error.toStdString();  // a time-out too: it never ends
      }
      if (r.outcome == Outcome::Called) {
        const bool called = std::any_of(device.calls.begin(), device.calls.end(),
                                        [&](const QString& c) { return c.startsWith(r.member + u'('); });
        EXPECT_TRUE(called) << r.member.toStdString() << " in " << device.calls.join(u' ').toStdString();
      } else if (r.outcome == Outcome::Same || r.outcome == Outcome::Endless || r.outcome == Outcome::LeftOut) {
        if (!boards.count(&r))
          boards[&r] = kwtest::boardRun(r.outcome == Outcome::LeftOut ? r.without : r.program,
                                        r.outcome == Outcome::Endless ? kwtest::BoardEnd::Never : kwtest::BoardEnd::Expected);
        const kwtest::BoardRun& board = boards[&r];
        EXPECT_TRUE(board.errorLine.isEmpty()) << "the board stopped in " << board.errorLine.toStdString();
        EXPECT_EQ(device.printed.join(u'\n').toStdString(), board.printed.join(u'\n').toStdString());
      }
    }
  }

  QString node;
  QTemporaryDir work;
};

}  // namespace

TEST_F(BoardAgreement, ForLoops) { judge(loopRows()); }

TEST_F(BoardAgreement, IfInsideIf) { judge(conditionRows()); }

TEST_F(BoardAgreement, GotoAndEndAreNamed) { judge(jumpRows()); }

TEST_F(BoardAgreement, AnIfWithoutAFormIsLeftOutWithItsLine) { judge(leftOutIfRows()); }

TEST_F(BoardAgreement, CharactersTheDeviceCannotShowAreLeftOutAndNamed) { judge(unshownRows()); }

TEST_F(BoardAgreement, OperatorsGiveTheBoardsValues) { judge(operatorRows()); }

TEST_F(BoardAgreement, EveryExtensionWordAndAlias) { judge(wordRows()); }
