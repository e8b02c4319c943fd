// The one rule of every sender that types a program: the lines the board's line editor keeps as
// they stand, or a refusal naming the line and the reason. Judged by the real Orvane_App, which
// is typed each line and lists what it kept.
#include "charset/OVFDModule.h"
#include "formats/ProgramLines.h"
#include "support/OvProcess.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using OVFDModule::TypedLines;
using OVFDModule::TypedLinesOfText;

namespace {

// What a fresh board printed after each line was typed to it and listed: one board per line,
// run side by side.
std::vector<std::string> typedAndListed(const std::vector<std::string>& lines) {
  constexpr std::size_t kAtOnce = 32;
  std::vector<std::string> printed(lines.size());
  for (std::size_t first = 0; first < lines.size(); first += kAtOnce) {
    std::vector<std::unique_ptr<kwtest::OvProcess>> boards;
    for (std::size_t i = first; i < lines.size() && i < first + kAtOnce; ++i) {
      boards.push_back(std::make_unique<kwtest::OvProcess>());
      boards.back()->write(lines[i] + "\n");
    }
    // Each command goes onto a cleared screen (keys 19 and 12: home, clear to the end), whatever
    // the line's codes left there; one that an error report dropped with the keys behind it is
    // typed again until its answer comes. Then the board lists its program.
    const std::string clear = "\x13\x0c";
    for (std::size_t k = 0; k < boards.size(); ++k) {
      bool settled = false;
      for (int attempt = 0; attempt < 20 && !settled; ++attempt) {
        boards[k]->write(clear + "PRINT 6*7\n");
        settled = boards[k]->readUntil("42\n", 250);
      }
      EXPECT_TRUE(settled) << "line " << first + k;
      boards[k]->write(clear + "LIST\n" + clear + "PRINT 7*7\n");
      EXPECT_TRUE(boards[k]->readUntil("49\n")) << "line " << first + k;
      printed[first + k] = boards[k]->take();
    }
  }
  return printed;
}

bool listed(const std::string& printed, const std::string& line) {
  return printed.find("\n" + line + "\n") != std::string::npos;
}

QByteArray bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

}  // namespace

// Every one of the 256 codes inside a string: the rule lets the line go exactly when the board
// lists it as typed. A tab is the one code the board keeps changed, as the two spaces its screen
// makes of it (the memory image stores it so too), and the rule lets it go.
TEST(TypedLines, EveryCodeInAStringGoesExactlyWhenTheBoardKeepsTheLine) {
  std::vector<std::string> lines;
  for (int c = 0; c < 256; ++c) lines.push_back(std::string("10 PRINT \"A") + char(c) + "B\"");
  const std::vector<std::string> printed = typedAndListed(lines);
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const OVFDModule::TypedProgram typed = TypedLines(QList<QByteArray>{bytes(lines[c])});
    if (c == 9) {
      EXPECT_TRUE(typed.ok()) << typed.refusal.toStdString();
      EXPECT_TRUE(listed(printed[c], "10 PRINT \"A  B\"")) << printed[c];
      continue;
    }
    EXPECT_EQ(typed.ok(), listed(printed[c], lines[c])) << typed.refusal.toStdString() << " | " << printed[c];
    if (typed.ok()) {
      EXPECT_EQ(typed.bytes(), bytes(lines[c]) + '\n');
    } else {
      EXPECT_TRUE(typed.lines.isEmpty());
      EXPECT_TRUE(typed.refusal.startsWith(
          QStringLiteral("Nothing was sent to the board: line 1 of the program (line 10) holds code %1,").arg(c)))
          << typed.refusal.toStdString();
    }
  }
}

// The board runs a line of at most 200 characters as it reads them typed, a tab counting as its
// two spaces; a longer one it answers "Too long" and keeps nothing of.
TEST(TypedLines, ALineGoesExactlyWhenTheBoardRunsItsLength) {
  const auto remark = [](int characters, int tabs) {
    std::string line = "10 REM ";
    line += std::string(std::size_t(tabs), '\t');
    line += std::string(std::size_t(characters - int(line.size())), 'X');
    return line;
  };
  const struct {
    const char* name;
    std::string line;
    int cells;
  } cases[] = {
      {"200 characters", remark(200, 0), 200},
      {"201 characters", remark(201, 0), 201},
      {"199 characters, one a tab", remark(199, 1), 200},
      {"200 characters, one a tab", remark(200, 1), 201},
      {"150 characters, 60 of them tabs", remark(150, 60), 210},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  const std::vector<std::string> printed = typedAndListed(lines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    const OVFDModule::TypedProgram typed = TypedLines(QList<QByteArray>{"", "5 CLS", bytes(lines[k])});
    const bool tooLong = printed[k].find("Too long\n") != std::string::npos;
    EXPECT_EQ(tooLong, cases[k].cells > 200) << printed[k];
    EXPECT_EQ(typed.ok(), !tooLong);
    EXPECT_EQ(printed[k].find("\n10 REM") != std::string::npos, !tooLong) << printed[k];
    if (!tooLong) continue;
    EXPECT_EQ(typed.refusal, QStringLiteral("Nothing was sent to the board: line 3 of the program (line 10) is %1 "
                                            "characters long as the board reads it typed, and the board's line "
                                            "editor takes at most 200 (it answers \"Too long\" and keeps nothing of it).")
                                 .arg(cases[k].cells));
  }
}

// The program as shown: lines end where the text shows line ends, empty lines go nowhere but keep
// their count in the place the refusal names, and a code 10 or 13 within a line (its offset form,
// inside a string or not, where the fold to board text writes the code itself) is a byte of the
// line, which is refused, never a line end that cuts it without a word.
TEST(TypedLines, TheProgramAsShownNamesTheLineItRefuses) {
  const struct {
    const char* name;
    QString text;
    QByteArray typed;     // when it goes
    QString refusalStart;  // when it does not
  } cases[] = {
      {"plain lines, CR LF and empty ones", QStringLiteral("10 A\r\n\r\n20 B\n\n\n30 C"), "10 A\n20 B\n30 C\n", {}},
      {"a lone CR ends a line", QStringLiteral("10 A\r20 B\r"), "10 A\n20 B\n", {}},
      {"kana and graphics go as their codes", QStringLiteral(u"10 PRINT \"\u01B1\u0190\""), "10 PRINT \"\xB1\x90\"\n", {}},
      {"code 10 in a string", QStringLiteral(u"10 A\n\n20 PRINT \"A\u010AB\""), {},
       QStringLiteral("Nothing was sent to the board: line 3 of the program (line 20) holds code 10,")},
      {"code 10 outside a string", QStringLiteral(u"10 A\n20 PRINT 1:\u010APRINT 2"), {},
       QStringLiteral("Nothing was sent to the board: line 2 of the program (line 20) holds code 10,")},
      {"code 13 outside a string", QStringLiteral(u"10 PRINT 1:\u010DPRINT 2\n20 B"), {},
       QStringLiteral("Nothing was sent to the board: line 1 of the program (line 10) holds code 13,")},
      {"code 8 in a remark", QStringLiteral(u"10 A\n20 ' X\u0108Y"), {},
       QStringLiteral("Nothing was sent to the board: line 2 of the program (line 20) holds code 8,")},
      {"code 27 as a line without a number", QStringLiteral(u"10 A\nPRINT \"\u011B\""), {},
       QStringLiteral("Nothing was sent to the board: line 2 of the program holds code 27,")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OVFDModule::TypedProgram fromText = TypedLinesOfText(c.text);
    // The display-font text of the same program, as the loader gives it, is read alike.
    const OVFDModule::TypedProgram fromDisplay = TypedLines(OVFDModule::DisplayTextOfLines(
        [&] {
          QList<QByteArray> lines;
          for (const QString& line : c.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            lines << OVFDModule::U8toASCII(line);
          return lines;
        }()));
    for (const OVFDModule::TypedProgram* typed : {&fromText, &fromDisplay}) {
      if (c.refusalStart.isEmpty()) {
        EXPECT_TRUE(typed->ok()) << typed->refusal.toStdString();
        EXPECT_EQ(typed->bytes(), c.typed);
      } else {
        EXPECT_TRUE(typed->refusal.startsWith(c.refusalStart)) << typed->refusal.toStdString();
        EXPECT_TRUE(typed->bytes().isEmpty());
      }
    }
  }
}
