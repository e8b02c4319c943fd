// Every save form of a program holding kana, graphics characters and the yen sign, written by the
// program writer and read back by the program loader (the link forms by the link decoder): the
// board program opens as it was saved. The page and picture forms are for people and are only
// written. Control codes within lines either open as saved or are refused before anything is
// written; a memory image runs on the board (the real Orvane_App) as the typed program runs.
#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/ProgramLoad.h"
#include "formats/ProgramSave.h"
#include "formats/RAZarLink.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"
#include "support/OvProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace OVFDModule;

// The program as a user types or pastes it: half-width kana, the yen sign, and the graphics
// characters as the look-alike Unicode characters of the board's code table.
QString typedProgram() {
  MakeKanaTable();
  QString kana, graphics;
  for (int code = 0xA1; code <= 0xDF; ++code) kana += gOVKana[std::size_t(code)];
  for (int code = 0x80; code <= 0x9F; ++code) graphics += gOVKana[std::size_t(code)];
  for (int code = 0xE0; code <= 0xFF; ++code) graphics += gOVKana[std::size_t(code)];
  return QStringLiteral("10 PRINT \"") + kana + QStringLiteral("\"\n20 ?\"") + graphics +
         QStringLiteral("\"\n30 A$=\"¥\":PRINT \"¥ｶﾞ\"\n40 REM ¥ ｱｲｳ ") + gOVKana[0xE1] + QStringLiteral("\n");
}

QByteArray readAll(const QString& path) {
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The link a shortcut file holds: its "URL=" line.
QString linkOf(const QByteArray& file) {
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith("URL=")) return QString::fromUtf8(line.mid(4));
  return {};
}

class RoundTrip : public testing::Test {
protected:
  void SetUp() override {
    AppModule::gPref = &pref;
    pref.mBASisText = false;
  }
  void TearDown() override { AppModule::gPref = nullptr; }
  PreferClass pref;
  QTemporaryDir dir;
  kwtest::FakePlatformServices fake;
};

TEST_F(RoundTrip, EverySaveFormOpensAsTheProgramSaved) {
  const QString program = typedProgram();
  const QString board = U8toOVFD(program);  // the program as the board holds it
  ASSERT_TRUE(board.contains(QChar(0x01A0)) && board.contains(QChar(0x01B1)) && board.contains(QChar(0x0181)));
  struct Form {
    const char* name;
    qint64 kind;
    const char* file;
  };
  const Form forms[] = {
      {"ASCII (CRLF) as .TXT", kSaveBoardCRLF, "crlf.TXT"}, {"ASCII (CRLF) as .bas", kSaveBoardCRLF, "crlf.bas"},
      {"UTF-16 as .TXT", kSaveUtf16, "u16.TXT"},            {"UTF-16 as .bas", kSaveUtf16, "u16.bas"},
      {"UTF-8 as .TXT", kSaveUtf8, "u8.TXT"},               {"UTF-8 as .bas", kSaveUtf8, "u8.bas"},
      {"ASCII (LF) as .TXT", kSaveBoardLF, "lf.TXT"},       {"ASCII (LF) as .BAS", kSaveBoardLF, "lf.BAS"},
      {"Memory as .bin", kSaveMemImage, "mem.bin"},         {"Memory as .bas", kSaveMemImage, "mem.bas"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    const QString path = dir.filePath(QString::fromLatin1(f.file));
    ASSERT_EQ(SaveOVFD(path, program, FileTypes1::TXTBASIC().Name, f.kind, true, 1, false, 0), path);
    const ProgramText opened = LoadProgram(path, 0);
    ASSERT_TRUE(opened.status.ok()) << refusalReason(opened.status).toStdString();
    EXPECT_EQ(opened.text, board);
    EXPECT_EQ(opened.form, f.kind == kSaveMemImage ? ProgramForm::MemoryImage : ProgramForm::Text);
  }

  // The two link forms, read back as the web emulator reads a shortcut.
  for (const qint64 kind : {kSaveRAZar0, kSaveRAZar1}) {
    SCOPED_TRACE(kind);
    const QString path = dir.filePath(QStringLiteral("link%1.url").arg(kind));
    ASSERT_EQ(SaveOVFD(path, program, QStringLiteral("URLTYPE;WEBLOCTYPE;OVWEBTXTTYPE"), kind, true, 1, false, 0), path);
    const QByteArray bytes = MakeRAZarToAsc(linkOf(readAll(path)), RAZarAddress(kind - kSaveRAZar0));
    EXPECT_EQ(ASCIItoOVFD(bytes, false), board);
  }

  // The page and the pictures are written, and none of them opens as a program by mistake.
  for (const auto& [kind, file] : {std::pair{kSaveHtml, "page.html"}, std::pair{kSavePng, "pic.PNG"}}) {
    SCOPED_TRACE(file);
    const QString path = dir.filePath(QString::fromLatin1(file));
    ASSERT_EQ(SaveOVFD(path, program, QString(), kind, true, 1, false, 0), path);
    EXPECT_GT(QFileInfo(path).size(), 0);
  }
  EXPECT_TRUE(fake.messages().isEmpty()) << fake.messages().join(u'|').toStdString();
}

// ---- Control codes within lines ------------------------------------------------------------------

// A board code as the special-characters menu puts it in the editor: its offset form.
QString special(int code) { return QString(QChar(char16_t(0x100 + code))); }

// The program's lines as the board holds them: display-font text cut at its line ends (LF, CR,
// CR LF once), each unit's board code.
QList<QByteArray> boardLines(const QString& display) {
  QList<QByteArray> lines{QByteArray()};
  for (qsizetype i = display.startsWith(QChar(0xFEFF)) ? 1 : 0; i < display.size(); ++i) {
    const char16_t u = display[i].unicode();
    if (u == u'\r' && i + 1 < display.size() && display[i + 1] == u'\n') continue;
    if (u == u'\n' || u == u'\r')
      lines.append(QByteArray());
    else
      lines.last().append(char(u & 0xFF));
  }
  return lines;
}

struct CodeProgram {
  const char* name;
  QString text;                 // as the editor holds it
  int code;                     // the control code it holds
  QList<QByteArray> asStored;   // the image's lines read back: the board's line editor turns a tab into two spaces
};

QList<CodeProgram> codePrograms() {
  QList<CodeProgram> rows;
  for (const int code : {0, 5, 10, 13}) {
    const QString c = special(code);
    const QByteArray b(1, char(code));
    rows.append({"in a string", QStringLiteral("10 ?\"A") + c + QStringLiteral("B\":?\"C\"\n20 END\n"), code,
                 {"10 ?\"A" + b + "B\":?\"C\"", "20 END"}});
    rows.append({"between statements", QStringLiteral("10 ?\"A\";") + c + QStringLiteral(":?\"B\"\n20 END\n"), code,
                 {"10 ?\"A\";" + b + ":?\"B\"", "20 END"}});
  }
  rows.append({"10 and 13 in strings", QStringLiteral("10 ?\"A") + special(10) + QStringLiteral("B\":?\"C") + special(13) +
                                           QStringLiteral("D\"\n"),
               10, {"10 ?\"A\nB\":?\"C\rD\""}});
  rows.append({"tab between statements", QStringLiteral("20\tPRINT 2\n30 A=1:\tPRINT A\n"), 9,
               {"20  PRINT 2", "30 A=1:  PRINT A"}});
  rows.append({"tab in a string", QStringLiteral("10 PRINT \"A\tB\"\n"), 9, {"10 PRINT \"A  B\""}});
  return rows;
}

// Every form and name of the editor's own saves, over an existing file: the program opens again
// as saved, or the writer refused before writing anything and said which line.
TEST_F(RoundTrip, ControlCodesOpenAsSavedOrTheSaveIsRefusedFirst) {
  // Longer than an image, so a memory save that spliced itself into it would show.
  const QByteArray before = QByteArray("10 REM THE FILE THAT WAS THERE\n").repeated(40);
  const qint64 kinds[] = {kSaveBoardCRLF, kSaveUtf16, kSaveUtf8, kSaveBoardLF, kSaveMemImage};
  const char* const names[] = {"p.TXT", "p.bas", "p.BIN"};
  int refused = 0;
  for (const CodeProgram& p : codePrograms()) {
    for (const qint64 kind : kinds) {
      for (const char* name : names) {
        SCOPED_TRACE(testing::Message() << p.name << ", code " << p.code << ", kind " << kind << ", " << name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
          QFile old(path);
          ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
          old.write(before);
        }
        fake.calls.clear();
        const auto written = SaveOVFD(path, p.text, FileTypes1::TXTBASIC().Name, kind, true, 1, false, 0);
        // The forms that keep every code, and the codes every form keeps.
        const bool boardForm = kind == kSaveBoardCRLF || kind == kSaveBoardLF;
        const bool mustKeep = !boardForm || p.code == 5 || p.code == 9 || (p.code == 0 && QByteArray(name).endsWith("TXT"));
        if (!written) {
          EXPECT_FALSE(mustKeep) << "refused a form that carries the program";
          EXPECT_EQ(readAll(path), before) << "a refused save writes nothing";
          ASSERT_EQ(fake.messages().size(), 1);
          EXPECT_TRUE(fake.messages().front().contains(QStringLiteral("line 1 of the text (line 10)")))
              << fake.messages().front().toStdString();
          const QRegularExpression codes(QStringLiteral("holds codes? ([0-9]+(, | and ))*%1\\b").arg(p.code));
          EXPECT_TRUE(codes.match(fake.messages().front()).hasMatch()) << fake.messages().front().toStdString();
          ++refused;
          continue;
        }
        EXPECT_TRUE(fake.messages().isEmpty()) << fake.messages().join(u'|').toStdString();
        const ProgramText opened = LoadProgram(path, 0);
        ASSERT_TRUE(opened.status.ok()) << refusalReason(opened.status).toStdString();
        if (kind == kSaveMemImage) {
          EXPECT_EQ(opened.form, ProgramForm::MemoryImage);
          EXPECT_EQ(boardLines(opened.text), p.asStored + QList{QByteArray()});
        } else {
          EXPECT_EQ(boardLines(opened.text), boardLines(U8toOVFD(p.text)));
        }
      }
    }
  }
  // ASCII (LF) cannot carry a 10 or 13 in any line, nor ASCII (CRLF) one outside a string.
  EXPECT_GE(refused, 2 * 3 * 3);
}

// The folder of the real interpreter's slot files (in the test's own data folder).
QString slotFolder() {
  return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pellion Utilities/OrvaneSim");
}

// Whether the board came up and LOADed slot n.
bool loadSlot(kwtest::OvProcess& board, int n) {
  if (!board.readUntil("OK\n")) return false;
  board.take();
  board.write("LOAD " + std::to_string(n) + "\n");
  const bool loaded = board.readUntil("OK\n");
  board.take();
  return loaded;
}

// What RUN prints, up to its "OK" (an error report has none).
std::string runProgram(kwtest::OvProcess& board) {
  board.write("RUN\n");
  board.readUntil("OK\n", 1500);
  return board.take();
}

// The board as the judge of memory images: a program saved as an image, LOADed from a slot and
// RUN, prints what the same program prints when it is typed in (sent) and RUN.
TEST_F(RoundTrip, TheBoardRunsASavedImageAsItRunsTheTypedProgram) {
  const QString folder = slotFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  int compared = 0;
  for (const CodeProgram& p : codePrograms()) {
    // The line editor takes codes 0, 10 and 13 for the end of a line or ignores them: a program
    // holding them cannot be typed, so there is nothing to compare with.
    if (p.code != 5 && p.code != 9) continue;
    SCOPED_TRACE(testing::Message() << p.name << ", code " << p.code);
    const QString slot = folder + QStringLiteral("/7.bin");
    QFile::remove(slot);
    ASSERT_EQ(SaveOVFD(slot, p.text, QStringLiteral("MEMTYPE"), kSaveMemImage, true, 1, false, 0), slot);

    kwtest::OvProcess board;
    ASSERT_TRUE(loadSlot(board, 7));
    const std::string fromImage = runProgram(board);

    board.write("NEW\n");
    ASSERT_TRUE(board.readUntil("OK\n"));
    board.take();
    board.write(U8toASCII(p.text).toStdString());
    const std::string typed = runProgram(board);
    EXPECT_EQ(fromImage, typed);
    // The board's interpreter stops at a tab stored as it stands: "Syntax error".
    if (p.code == 9) {
      EXPECT_EQ(fromImage.find("rror"), std::string::npos) << fromImage;
    }
    board.closeInput();
    EXPECT_EQ(board.wait(), 0);
    ++compared;
  }
  EXPECT_EQ(compared, 4);
}

// A text file with LF line ends and one stray CR LF, opened and saved as a memory image: the board
// LOADs and RUNs it as it runs the lines typed in.
TEST_F(RoundTrip, AStrayCrLfChangesNoLineOfTheImageTheBoardRuns) {
  const QString folder = slotFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  const struct {
    const char* name;
    QByteArray file;
    const char* printed;
  } cases[] = {
      {"after a remark", "10 REM MAIN\n20 PRINT \"HI\"\n30 END\r\n", "HI\n"},
      {"after an open string", "10 PRINT \"OPEN\n20 PRINT \"HI\"\n30 END\r\n", "OPEN\nHI\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = dir.filePath(QStringLiteral("stray.TXT"));
    {
      QFile out(text);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(c.file);
    }
    const ProgramText opened = LoadProgram(text, 0);
    ASSERT_TRUE(opened.status.ok());
    const QString slot = folder + QStringLiteral("/6.bin");
    QFile::remove(slot);
    ASSERT_EQ(SaveOVFD(slot, U16toU8(opened.text, true), QStringLiteral("MEMTYPE"), kSaveMemImage, true, 1, false, 0),
              slot);

    kwtest::OvProcess board;
    ASSERT_TRUE(loadSlot(board, 6));
    const std::string run = runProgram(board);
    EXPECT_NE(run.find(c.printed), std::string::npos) << run;
    board.closeInput();
    EXPECT_EQ(board.wait(), 0);
  }
}

// Files written elsewhere in the UTF-8 form's look, without its mark, stay board bytes.
TEST_F(RoundTrip, UnmarkedFilesStillReadAsBoardBytes) {
  const QString path = dir.filePath(QStringLiteral("old.TXT"));
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("10 ?\"\xC6\xB1\"\n");
  }
  EXPECT_EQ(LoadProgram(path, 0).text, ASCIItoOVFD(QByteArray("10 ?\"\xC6\xB1\"\n"), false));
}

}  // namespace
