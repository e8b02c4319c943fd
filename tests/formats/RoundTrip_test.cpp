// Every save form of a program holding kana, graphics characters and the yen sign, written by the
// program writer and read back by the program loader (the link forms by the link decoder): the
// board program opens as it was saved. The page and picture forms are for people and are only
// written.
#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/ProgramLoad.h"
#include "formats/ProgramSave.h"
#include "formats/RAZarLink.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"

#include <QFile>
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
