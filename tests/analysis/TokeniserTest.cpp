// The tokeniser: token rows, the symbol list, and the two list boxes.
#include "AnalysisTestUtil.h"

#include "analysis/SyntaxForFind.h"
#include "analysis/Tokeniser.h"

#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace RegModule;
using kwtest::useDefaultColours;

namespace RegModule {
void PrintTo(const TokenRow& row, std::ostream* os) {
  *os << row.type.toStdString() << " " << row.positionText().toStdString() << " \""
      << row.text.toStdString() << "\"";
}
}  // namespace RegModule

namespace {

std::vector<TokenRow> tokensOf(int dialect, const QByteArray& text) {
  return tokenise(dialect, {text, PositionMap::identity(text.size())}).rows;
}

TokenRow row(const char* type, qsizetype position, const QString& text) {
  return {QLatin1String(type), position, text};
}

QStringList symbolsOf(int dialect, const QByteArray& text) {
  const TokenAnalysis analysis = tokenise(dialect, {text, PositionMap::identity(text.size())});
  QStringList out;
  for (const Symbol& s : *analysis.symbols) out << s.text;
  return out;
}

QStringList column(QTreeWidget& list, int c) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(c);
  return out;
}

}  // namespace

class Tokeniser : public testing::Test {
protected:
  void SetUp() override { useDefaultColours(); }
};

TEST_F(Tokeniser, WorkedExample) {
  const QString eol = kEndOfLineText;
  const std::vector<TokenRow> expected{
      row("LINE", 1, QStringLiteral("10")), row("SPACE", 3, QStringLiteral(" ")),
      row("VAR", 4, QStringLiteral("A")),   row("OPCODE", 5, QStringLiteral("=")),
      row("DEC", 6, QStringLiteral("1")),   row("EOL", 7, eol)};
  EXPECT_EQ(tokensOf(1, "10 A=1\n"), expected);
  EXPECT_EQ(tokensOf(1, "10 A=1"), std::vector<TokenRow>(expected.begin(), expected.end() - 1));
  EXPECT_EQ(symbolsOf(1, "10 A=1\n"), QStringList{QStringLiteral("A")});
  EXPECT_EQ(expected[0].positionText(), QStringLiteral("00001"));
  EXPECT_EQ(row("EOL", 123456, {}).positionText(), QStringLiteral("123456"));
}

TEST_F(Tokeniser, TokenTypesAndTexts) {
  struct Case {
    const char* name;
    int dialect;
    QByteArray program;
    std::vector<TokenRow> expectedTail;  // the last rows
  } const cases[] = {
      {"two-letter variable", 1, "AB=1",
       {row("VAR", 1, QStringLiteral("A")), row("VAR", 2, QStringLiteral("B")), row("OPCODE", 3, QStringLiteral("=")),
        row("DEC", 4, QStringLiteral("1"))}},
      // Its final line end takes the first white-space marker, the same as the end: still a row.
      {"label and unmarked line end", 1, "10 GOTO @LOOP\n",
       {row("JUMP", 4, QStringLiteral("GOTO")), row("SPACE", 8, QStringLiteral(" ")),
        row("LABEL", 9, QStringLiteral("@LOOP")), row("EOL", 14, kEndOfLineText)}},
      {"delimiters", 1, "10 PRINT 1;2",
       {row("DEC", 10, QStringLiteral("1")), row("DELIM", 11, QStringLiteral(";")), row("DEC", 12, QStringLiteral("2"))}},
      {"kana in a string", 1, "10 PRINT \"\xB1\"",
       {row("SPACE", 9, QStringLiteral(" ")), row("STRING", 10, QStringLiteral("\"\u01B1\""))}},
      {"comment", 1, "10 'HI",
       {row("SPACE", 3, QStringLiteral(" ")), row("REM", 4, QStringLiteral("'HI"))}},
      // What no rule matches counts as white space.
      {"script", 2, "a=-1",
       {row("EOL", 1, QStringLiteral("a")), row("OPCODE", 2, QStringLiteral("=")), row("DEC", 3, QStringLiteral("-1"))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TokenRow> rows = tokensOf(c.dialect, c.program);
    ASSERT_GE(rows.size(), c.expectedTail.size());
    EXPECT_EQ(std::vector<TokenRow>(rows.end() - qsizetype(c.expectedTail.size()), rows.end()), c.expectedTail);
  }
  EXPECT_TRUE(tokensOf(1, "").empty());
}

TEST_F(Tokeniser, EveryByteBelongsToOneRowInOrder) {
  const QByteArray program =
      "10 FOR I=1 TO 10:PRINT \"X\";I,#FF,`10\n20 IF A[I]>-3 THEN GOSUB @SUB ' note\n"
      "30 showNumber 5: WAIT 1\n\n@SUB\n40 RETURN\n";
  for (int dialect = 1; dialect <= 3; ++dialect) {
    SCOPED_TRACE(dialect);
    const std::vector<TokenRow> rows = tokensOf(dialect, program);
    qsizetype next = 1;
    for (const TokenRow& r : rows) {
      ASSERT_EQ(r.position, next) << r.type.toStdString() << " " << r.text.toStdString();
      EXPECT_FALSE(r.type.contains(QLatin1Char('/'))) << "no placeholder left";
      next += QString(r.text).replace(kEndOfLineText, QStringLiteral("\n")).size();
    }
    EXPECT_EQ(next, program.size() + 1);
  }
}

TEST_F(Tokeniser, SymbolListHoldsEachNameOnce) {
  EXPECT_EQ(symbolsOf(1, "10 A=1:a=2:PRINT A"), QStringList{QStringLiteral("A")});
  EXPECT_EQ(symbolsOf(1, "10 B[\"X\"]=1"), (QStringList{QStringLiteral("B"), QStringLiteral("[\"X\"]")}));
  EXPECT_EQ(symbolsOf(3, "10 C=1:B=2:A[1]=B"),
            (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("[1]")}));
  EXPECT_FALSE(tokenise(2, {"a=1", PositionMap::identity(3)}).symbols);
  // Board codes 0xC0 (a kana) and 0xE0 (a graphic) are no upper and lower case of each other.
  EXPECT_EQ(symbolsOf(1, "10 A=[\xC0]+[\xE0]"),
            (QStringList{QStringLiteral("A"), QStringLiteral(u"[\u00C0]"), QStringLiteral(u"[\u00E0]")}));
}

TEST_F(Tokeniser, FailsBeforeTheFirstRebuild) {
  kwtest::clearRuleTables();
  EXPECT_THROW(tokensOf(1, "10 A=1"), std::runtime_error);
  useDefaultColours();
  EXPECT_THROW(tokensOf(4, "10 A=1"), std::out_of_range);
}

class TokenLists : public Tokeniser {
protected:
  void SetUp() override {
    Tokeniser::SetUp();
    for (QTreeWidget* list : {&clb, &vlb}) {
      list->resize(200, 120);
      list->setHeaderHidden(true);
      list->show();
    }
    clb.setColumnCount(3);
  }
  QTreeWidget clb, vlb;
};

TEST_F(TokenLists, FillsBothLists) {
  vlb.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("OLD")}));
  const auto analysis = SyntaxForFind(&clb, &vlb, 1, QStringLiteral("10 A=1\n"), 0, -1);
  ASSERT_TRUE(analysis);
  EXPECT_EQ(column(clb, 0), (QStringList{"LINE", "SPACE", "VAR", "OPCODE", "DEC", "EOL"}));
  EXPECT_EQ(column(clb, 1), (QStringList{"00001", "00003", "00004", "00005", "00006", "00007"}));
  EXPECT_EQ(column(clb, 2).last(), kEndOfLineText);
  EXPECT_EQ(column(vlb, 0), QStringList{QStringLiteral("A")});

  SyntaxForFind(&clb, &vlb, 1, QString(), 0, -1);
  EXPECT_EQ(clb.topLevelItemCount(), 0);
  EXPECT_EQ(vlb.topLevelItemCount(), 0);
}

// A code 10 or 13 put in a line from the special characters is a character of the line, as the
// editor shows it and the savers and loader keep it, never a line end that would cut a string.
TEST_F(TokenLists, CodesTenAndThirteenWithinALineEndNoLine) {
  const QString ten(QChar(0x010A)), thirteen(QChar(0x010D));
  struct Case {
    const char* name;
    QString text;
    QStringList variables;
  } const cases[] = {
      {"in strings", "10 ?\"A" + ten + "B\":?\"C" + thirteen + "D\"", {}},
      {"in a string after a variable", "10 X=1:?\"A" + ten + "B\"+\"C" + thirteen + "D\":Y=2", {"X", "Y"}},
      {"in a comment", "10 ' A" + ten + "B=1\n20 Z=1", {"Z"}},
      {"real line ends still end lines", QStringLiteral("10 ?\"A\nB=1\r\nC=1\rD=1"), {"B", "C", "D"}},
  };
  for (int dialect : {1, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", dialect " << dialect);
      ASSERT_TRUE(SyntaxForFind(&clb, &vlb, dialect, c.text, 0, -1));
      EXPECT_EQ(column(vlb, 0), c.variables);
    }
  }
}

TEST_F(TokenLists, ScriptDialectLeavesTheSymbolListAlone) {
  vlb.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("KEEP")}));
  ASSERT_TRUE(SyntaxForFind(&clb, &vlb, 2, QStringLiteral("a=1"), 0, -1));
  EXPECT_EQ(column(vlb, 0), QStringList{QStringLiteral("KEEP")});
  EXPECT_GT(clb.topLevelItemCount(), 0);
}

TEST_F(TokenLists, ListsTakeTheDialectsDisplayFont) {
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.mOrvaneFont = {QStringLiteral("Main"), QStringLiteral("Classic Face"), QStringLiteral("Script Face"),
                       QStringLiteral("Tile Face")};
  AppModule::gPref = &prefs;
  for (int dialect = 1; dialect <= 3; ++dialect) {
    SCOPED_TRACE(dialect);
    SyntaxForFind(&clb, &vlb, dialect, QStringLiteral("10 A=1"), 0, -1);
    EXPECT_EQ(clb.font().family(), prefs.mOrvaneFont[std::size_t(dialect)]);
    EXPECT_EQ(vlb.font().family(), prefs.mOrvaneFont[std::size_t(dialect)]);
  }
  AppModule::gPref = nullptr;
}

TEST_F(TokenLists, AFailedAnalysisKeepsTheRowsAndSetsOnlyTheFonts) {
  PreferClass prefs{PreferClass::InitialValuesOnly{}};
  prefs.mOrvaneFont[1] = QStringLiteral("Classic Face");
  AppModule::gPref = &prefs;
  clb.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("T")}));
  vlb.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("S")}));
  kwtest::clearRuleTables();
  EXPECT_FALSE(SyntaxForFind(&clb, &vlb, 1, QStringLiteral("10 A=1"), 0, -1));
  EXPECT_EQ(column(clb, 0), QStringList{QStringLiteral("T")});
  EXPECT_EQ(column(vlb, 0), QStringList{QStringLiteral("S")});
  EXPECT_EQ(vlb.font().family(), QStringLiteral("Classic Face"));
  AppModule::gPref = nullptr;
}

TEST_F(TokenLists, TheSelectedVariableStaysSelectedAtItsDistanceFromTheTop) {
  // One variable per line; the view shows a few rows at a time.
  auto program = [](const QString& letters) {
    QString text;
    for (qsizetype i = 0; i < letters.size(); ++i)
      text += QStringLiteral("%1 %2=1\n").arg((i + 1) * 10).arg(letters[i]);
    return text;
  };
  ASSERT_TRUE(SyntaxForFind(&clb, &vlb, 1, program(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), 0, -1));
  ASSERT_EQ(vlb.topLevelItemCount(), 20);
  vlb.scrollToItem(vlb.topLevelItem(8), QAbstractItemView::PositionAtTop);
  vlb.setCurrentItem(vlb.topLevelItem(10));  // K, two rows below the top
  ASSERT_EQ(vlb.indexAt(QPoint(1, 1)).row(), 8);

  // A, B and C are gone: K moves up three rows and stays two rows below the top.
  ASSERT_TRUE(SyntaxForFind(&clb, &vlb, 1, program(QStringLiteral("DEFGHIJKLMNOPQRST")), 0, -1));
  QList<QTreeWidgetItem*> selected = vlb.selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->text(0), QStringLiteral("K"));
  EXPECT_EQ(vlb.indexOfTopLevelItem(selected[0]), 7);
  EXPECT_EQ(vlb.indexAt(QPoint(1, 1)).row(), 5);

  // Written in small letters it is the same variable.
  ASSERT_TRUE(SyntaxForFind(&clb, &vlb, 1, program(QStringLiteral("DEFGHIJkLMNOPQRST")), 0, -1));
  selected = vlb.selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->text(0), QStringLiteral("k"));
}

// Extension words that begin with a shorter extension word come whole, whatever their letter case.
TEST_F(Tokeniser, LongerExtensionWordsAreNotSplit) {
  struct Case {
    const char* program;
    const char* word;
  } const cases[] = {
      {"10 A=IsBtnAB\n", "IsBtnAB"},
      {"10 A=isbtnab\n", "isbtnab"},
      {"10 A=IsBtnA\n", "IsBtnA"},
      {"10 A=runningTimeMicros\n", "runningTimeMicros"},
      {"10 A=runningTime\n", "runningTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    QStringList words;
    for (const TokenRow& r : tokensOf(1, c.program))
      if (r.type == QStringLiteral("M:Bit") || r.type == QStringLiteral("VAR")) words << r.type + u' ' + r.text;
    EXPECT_EQ(words, (QStringList{QStringLiteral("VAR A"), QStringLiteral("M:Bit ") + QLatin1String(c.word)}));
  }
}

// The words of every command rule come whole: a shorter word standing before a longer one that
// begins with it (CH before CHR$, pwm before pwmt) never takes its start.
TEST_F(Tokeniser, EveryWordOfAWordRuleMatchesWhole) {
  // The alternatives of a rule made of plain words, its word boundaries taken off; none for a
  // rule with any other pattern.
  const auto wordsOf = [](QString pattern) {
    static const QString kOpen = QStringLiteral("\\b(?:"), kClose = QStringLiteral(")\\b");
    if (pattern.startsWith(kOpen) && pattern.endsWith(kClose))
      pattern = pattern.mid(kOpen.size(), pattern.size() - kOpen.size() - kClose.size());
    else if (pattern.startsWith(QStringLiteral("\\b")) && pattern.endsWith(QStringLiteral("\\b")))
      pattern = pattern.mid(2, pattern.size() - 4);
    QStringList words;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.]+\\\\?[$?]?$|^\\\\\\?$"));
    for (const QString& w : pattern.split(QLatin1Char('|'))) {
      if (!plain.match(w).hasMatch()) return QStringList{};
      words << QString(w).remove(QLatin1Char('\\'));
    }
    return words;
  };
  int checked = 0;
  for (int dialect = 1; dialect <= 3; ++dialect) {
    for (qint64 c = 0; c <= gSyncCount[std::size_t(dialect)]; c += 2) {
      const MyRegStyle& rule = *gSyc[std::size_t(dialect)][std::size_t(c)];
      for (const QString& word : wordsOf(rule.mPattern)) {
        SCOPED_TRACE(testing::Message() << "dialect " << dialect << " rule " << c / 2 + 1 << " " << word.toStdString());
        const QRegularExpressionMatch m = rule.regex().match(word);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.capturedStart(), 0);
        EXPECT_EQ(m.capturedLength(), word.size());
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 300);
}

// Where words of the script dialect stand inside longer names they are no words, and where they
// stand whole they are coloured whole; in the tile-board dialect CHR$ is one command.
TEST_F(Tokeniser, WordsAreColouredWhereTheDialectSeesThem) {
  const auto typed = [](int dialect, const QByteArray& program) {
    QStringList out;
    for (const TokenRow& r : tokensOf(dialect, program))
      if (r.type != QLatin1String("SPACE") && r.type != QLatin1String("EOL")) out << r.type + u' ' + r.text;
    return out;
  };
  struct Case {
    int dialect;
    const char* program;
    QStringList tokens;
  } const cases[] = {
      {2, "else", {"COMP else"}},
      {2, "if(a) x=1; else x=false", {"COMP if", "OPCODE =", "DEC 1", "DELIM ;", "COMP else", "OPCODE ="}},
      {2, "pwmt(1)", {"CMD pwmt", "DEC 1"}},
      {2, "scroll 2", {"CMD scroll", "DEC 2"}},
      {2, "scr 2", {"CMD scr", "DEC 2"}},
      {2, "variable=newline", {"OPCODE ="}},
      {2, "var a = new Array", {"VAR var", "OPCODE =", "OPCODE new", "VAR Array"}},
      {2, "println(ms)", {"CMD ms"}},
      {3, "10 ?CHR$(10)", {"LINE 10", "CMD ?", "CMD CHR$", "OPCODE (", "DEC 10", "OPCODE )"}},
      {3, "10 CHANNEL 3", {"LINE 10", "CMD CHANNEL", "DEC 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(typed(c.dialect, c.program).join(QStringLiteral(" | ")).toStdString(),
              c.tokens.join(QStringLiteral(" | ")).toStdString());
  }
  EXPECT_EQ(symbolsOf(3, "10 ?CHR$(10)").join(u' ').toStdString(), "");
}

// A line number is the one the board's line editor reads: indented, glued to its text or before
// a tab; digits after the text are numbers.
TEST_F(Tokeniser, LineNumbersAreReadAsTheBoardReadsThem) {
  const auto lineRows = [](int dialect, const QByteArray& program) {
    QStringList out;
    for (const TokenRow& r : tokensOf(dialect, program))
      if (r.type == QLatin1String("LINE")) out << r.text + u'@' + QString::number(r.position);
    return out;
  };
  struct Case {
    int dialect;
    const char* program;
    QStringList lines;
  } const cases[] = {
      {1, "10 A=1\n   20 B=2\n30\tC=3\n40D=4", {"10@1", "20@11", "30@18", "40@25"}},
      {1, "10 GOTO 10\nPRINT 20", {"10@1"}},
      {3, "  5LED 1", {"5@3"}},
      {2, "10 a=1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(lineRows(c.dialect, c.program), c.lines);
  }
  // Glued to its text, the number is still a line number and the word after it a command.
  const std::vector<TokenRow> glued = tokensOf(1, "45PRINT 1");
  ASSERT_GE(glued.size(), 2u);
  EXPECT_EQ(glued[0], row("LINE", 1, QStringLiteral("45")));
  EXPECT_EQ(glued[1], row("CMD", 3, QStringLiteral("PRINT")));
}

// A quote opens a string that a comment sign inside it does not end; after the string, and
// outside quotes, the comment runs to the line end.
TEST_F(Tokeniser, CommentsBeginOutsideQuotesOnly) {
  struct Case {
    int dialect;
    const char* program;
    QStringList strings, comments;
  } const cases[] = {
      {1, "10 PRINT \"it's\"", {"\"it's\""}, {}},
      {1, "10 PRINT \"REM\":PRINT 1", {"\"REM\""}, {}},
      {1, "10 PRINT \"A'B\";\"C\":REM \"D\" 'E", {"\"A'B\"", "\"C\""}, {"REM \"D\" 'E"}},
      {1, "10 A=1 ' say \"hi\"", {}, {"' say \"hi\""}},
      {1, "10 PRINT \"OPEN'", {"\"OPEN'"}, {}},
      {1, "10 ' A \"B\"\n20 PRINT \"C'D\"", {"\"C'D\""}, {"' A \"B\""}},
      {3, "10 ?\"'\"", {"\"'\""}, {}},
      {3, "10 PRINT \"rem\":LED 1 'x", {"\"rem\""}, {"'x"}},
      {2, "print(\"http://a\") // note", {"\"http://a\""}, {"// note"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    QStringList strings, comments;
    for (const TokenRow& r : tokensOf(c.dialect, c.program)) {
      if (r.type == QLatin1String("STRING")) strings << r.text;
      if (r.type == QLatin1String("REM")) comments << r.text;
    }
    EXPECT_EQ(strings.join(QStringLiteral(" | ")).toStdString(), c.strings.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(comments.join(QStringLiteral(" | ")).toStdString(), c.comments.join(QStringLiteral(" | ")).toStdString());
  }
}
