// The web emulator's reckoning without a window: scripts, base switches, the paced send's pieces
// and the five file forms with their way back into links.
#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/FormatSettings.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/RAZarLink.h"
#include "support/TestEnv.h"
#include "webemu/RAZarLogic.h"

#include <QFile>
#include <QTemporaryDir>

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toHex(' ').toStdString() << '"'; }

namespace {

using namespace RAZarLogic;

const QString B0 = QStringLiteral("http://127.0.0.1:9/app/Orvane");
const QString B1 = QStringLiteral("http://127.0.0.1:9/web");
const QString C = QStringLiteral("10%20PRINT%201%0A");

class Bases : public ::testing::Test {
protected:
  void SetUp() override {
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
  }
  void TearDown() override { OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1); }
  QString mOld0, mOld1;
};

TEST(WebEmuScripts, StringBodiesEscapeOnlyWhatJavaScriptNeeds) {
  const struct {
    const char* name;
    QString text;
    QString body;
  } cases[] = {
      {"plain", QStringLiteral("A"), QStringLiteral("A")},
      {"quotes and backslash", QStringLiteral("a'b\\c\"d"), QStringLiteral("a\\'b\\\\c\\\"d")},
      {"line ends and NUL", QString::fromLatin1("\r\n\0e", 4), QStringLiteral("\\r\\n\\u0000e")},
      {"other controls", QString::fromLatin1("\x01\x1f\t", 3), QStringLiteral("\\u0001\\u001f\\t")},
      {"line separators", QString(QChar(0x2028)) + QChar(0x2029), QStringLiteral("\\u2028\\u2029")},
      {"board forms pass", QString(QChar(0x01B1)), QString(QChar(0x01B1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsStringBody(c.text), c.body);
  }
}

TEST(WebEmuScripts, TypingACodeRunsTheThreeScripts) {
  const QString prefix = QStringLiteral("document.getElementById('program').value=");
  const QString click = QStringLiteral("document.getElementById('btn_import').click();");
  EXPECT_EQ(importScripts(QByteArray("A")),
            (QList<QString>{prefix + QStringLiteral("\"\";"), prefix + QStringLiteral("'A';"), click}));
  const QList<QString> lf = importScripts(QByteArray("\n"));
  ASSERT_EQ(lf.size(), 3);
  EXPECT_EQ(lf[1], QStringLiteral("document.getElementById('program').value='\\n';"));
  EXPECT_EQ(lf[1].size(), 46);
  EXPECT_EQ(importScripts(QByteArray("\xB1")).at(1), prefix + u'\'' + QChar(0x01B1) + QStringLiteral("';"));
  EXPECT_TRUE(importScripts(QByteArray()).isEmpty());
}

TEST_F(Bases, ABaseSwitchCarriesTheProgram) {
  const struct {
    const char* name;
    QString chosen, address, expected;
  } cases[] = {
      {"base 0 to base 1", B1, B0 + "/#" + C, B1 + "/#" + C},
      {"base 1 to base 0", B0, B1 + "/#" + C, B0 + "/#" + C},
      {"neither base", B0, QStringLiteral("http://127.0.0.1:9/other"), B0},
      {"already there", B1, B1 + "/#" + C, B1 + "/#" + C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(switchedAddress(c.chosen, c.address, B0, B1), c.expected);
  }
}

TEST_F(Bases, TheEditorGetsTheProgramAsUnicodeText) {
  EXPECT_EQ(programText(*pageProgram(B0 + "/#10%20PRINT%20%22%EF%BD%B1%22%0A", Taking::Transfer)),
            QStringLiteral("10 PRINT \"") + QChar(0x01B1) + QStringLiteral("\"\n"));
  EXPECT_EQ(programText(*pageProgram(B0 + "/#%41", Taking::Transfer)), QStringLiteral("A"));
  EXPECT_EQ(programText(*pageProgram(B0 + "/#", Taking::Transfer)), QString());
}

TEST_F(Bases, TheSendBufferHasOneLineEndPerLineAndNeedsAProgram) {
  EXPECT_EQ(sendBuffer(QByteArray("10 A\n\n20 B")), QByteArray("10 A\n20 B\n"));
  EXPECT_EQ(sendBuffer(QByteArray("10 PRINT 1\n")), QByteArray("10 PRINT 1\n"));
  for (const QByteArray& empty : {QByteArray(), QByteArray("\n"), QByteArray("\n\r\n")}) {
    SCOPED_TRACE(empty.toHex().toStdString());
    EXPECT_FALSE(sendBuffer(empty).has_value());
  }
}

// A link is a text form of board bytes: its lines end where the project's line rule ends them
// (LF, CR, CR LF once), whichever its writer used. "to Editor", Save as BASIC text and the memory
// image (each judged by the loader reopening what is written) and "to board" give one program for
// %0D%0A, %0A and %0D line ends.
TEST_F(Bases, EveryLineEndOfALinkGivesTheSameProgram) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.txt"));
  const QString program = QStringLiteral("5 PRINT 1\n10 PRINT \"AB\"\n20 END\n");
  for (const char* end : {"%0D%0A", "%0A", "%0D"}) {
    SCOPED_TRACE(end);
    const QString e = QString::fromLatin1(end);
    const QString address = B0 + "/#5%20PRINT%201" + e + "10%20PRINT%20%22AB%22" + e + "20%20END" + e;
    EXPECT_EQ(programText(*pageProgram(address, Taking::Transfer)), program);

    QString refusal;
    for (const FileKind kind : {FileKind::Basic, FileKind::Memory}) {
      const QByteArray written = fileContent(kind, address, &refusal, path);
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(written);
      f.close();
      const OVFDModule::ProgramText reopened = OVFDModule::LoadProgram(path, 0);
      ASSERT_TRUE(reopened.status.ok());
      EXPECT_EQ(OVFDModule::U16toU8(reopened.text, true), program);
    }

    EXPECT_EQ(sendBuffer(*pageProgram(address, Taking::Send), &refusal), program.toLatin1());
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
  }
}

// "to board" refuses a program with a line the board would not keep as it stands, naming it and
// the reason; the rest of the program is not sent either.
TEST_F(Bases, ToBoardRefusesALineTheBoardWouldNotKeep) {
  const struct {
    const char* link;
    const char* refusal;
  } cases[] = {
      {"5%20PRINT%201%0A10%20PRINT%20%22A%08B%22%0A", "line 2 of the program (line 10) holds code 8,"},
      {"5%20PRINT%201%0A10%20PRINT%20%22A%00B%22", "line 2 of the program (line 10) holds code 0,"},
      {"%0A%0A10%20PRINT%20%22A%1CB%22", "line 3 of the program (line 10) holds code 28,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    QString refusal;
    EXPECT_FALSE(sendBuffer(*pageProgram(B0 + "/#" + c.link, Taking::Send), &refusal).has_value());
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Nothing was sent to the board: ") + c.refusal)) << refusal.toStdString();
  }
}

// The program of the page is taken only from an emulator link on either base, decoded against
// the link's own base; every other address is refused with a message that names it and says that
// nothing was done, for each of the three that read the page: Save, "to board", "to Editor".
TEST_F(Bases, OnlyAnEmulatorLinkGivesTheProgram) {
  EXPECT_EQ(pageProgram(B0 + "/#" + C, Taking::Save), QByteArray("10 PRINT 1\n"));
  EXPECT_EQ(pageProgram(B1 + "/#" + C, Taking::Save), QByteArray("10 PRINT 1\n")) << "the link's own base";
  EXPECT_EQ(pageProgram(B1, Taking::Send), QByteArray());
  const struct {
    Taking taking;
    const char* says;
  } takings[] = {{Taking::Save, "Nothing was saved"},
                 {Taking::Send, "Nothing was sent to the board"},
                 {Taking::Transfer, "Nothing was transferred to the editor"}};
  for (const QString& address : {QStringLiteral("https://help.example.net/manual.html"), B0 + "/manual.html",
                                 QStringLiteral("http://127.0.0.1:9/website/#") + C}) {
    SCOPED_TRACE(address.toStdString());
    for (const auto& t : takings) {
      QString refusal;
      EXPECT_FALSE(pageProgram(address, t.taking, &refusal).has_value());
      EXPECT_TRUE(refusal.startsWith(QString::fromLatin1(t.says))) << refusal.toStdString();
      EXPECT_TRUE(refusal.contains(address)) << refusal.toStdString();
    }
    for (FileKind kind : {FileKind::Memory, FileKind::Basic, FileKind::WebText, FileKind::Url, FileKind::Webloc}) {
      QString refusal;
      EXPECT_TRUE(fileContent(kind, address, &refusal).isEmpty());
      EXPECT_TRUE(refusal.startsWith(QStringLiteral("Nothing was saved"))) << refusal.toStdString();
    }
  }
  // No address yet, and a long address named by its ends.
  QString refusal;
  EXPECT_FALSE(pageProgram(QString(), Taking::Send, &refusal).has_value());
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("Nothing was sent to the board: the page has shown no address")))
      << refusal.toStdString();
  const QString longAddress = QStringLiteral("https://help.example.net/") + QString(5000, u'a') + QStringLiteral("/end.html");
  EXPECT_FALSE(pageProgram(longAddress, Taking::Save, &refusal).has_value());
  EXPECT_LT(refusal.size(), 300);
  EXPECT_TRUE(refusal.contains(QStringLiteral("https://help.example.net/"))) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(QStringLiteral("/end.html"))) << refusal.toStdString();
}

TEST(WebEmuSend, ChunksNeverHoldTwoLines) {
  const struct {
    const char* name;
    QByteArray data;
    int block;
    QList<QByteArray> chunks;
  } cases[] = {
      {"ten characters, block 9", "10 PRINT 1\n", 9, {"10 PRINT ", "1\n"}},
      {"a line of B bytes", "123456789\n", 9, {"123456789", "\n"}},
      {"a line of B - 1 bytes", "12345678\n", 9, {"12345678\n"}},
      {"two short lines", "10 A\n20 B\n", 9, {"10 A\n", "20 B\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray data = c.data;
    QList<QByteArray> chunks;
    while (!data.isEmpty()) chunks << takeChunk(data, c.block);
    EXPECT_EQ(chunks, c.chunks);
  }
  EXPECT_EQ(percentSent(9, 11), 82);
  EXPECT_EQ(percentSent(11, 11), 100);
}

TEST(WebEmuSend, EchoesShowBoardCodesInTheirDisplayForm) {
  EXPECT_EQ(echoText(QByteArray("\x41\x20\x42\x0A"), QStringLiteral("\r\n")), QStringLiteral("A B\r\n"));
  EXPECT_EQ(echoText(QByteArray("\xB1\x22"), QStringLiteral("\r")), QString(QChar(0x01B1)) + u'"');
}

TEST_F(Bases, TheFiveFormsHoldTheAddress) {
  const QString address = B0 + "/#" + C;
  EXPECT_EQ(fileContent(FileKind::Url, address), ("[InternetShortcut]\nURL=" + address + "\n").toUtf8());
  const QByteArray webloc = fileContent(FileKind::Webloc, address);
  EXPECT_EQ(webloc.split('\n').size(), 8);
  EXPECT_FALSE(webloc.endsWith('\n'));
  EXPECT_TRUE(webloc.contains(("\t<string>" + address + "</string>").toUtf8()));
  EXPECT_EQ(fileContent(FileKind::WebText, address), address.toUtf8());
  EXPECT_EQ(fileContent(FileKind::Basic, address), QByteArray::fromHex("3130205052494E5420310A"));
  QByteArray image = QByteArray::fromHex("0A0008505249 4E5420310000");
  image.append(QByteArray(1024 - image.size(), '\0'));
  EXPECT_EQ(fileContent(FileKind::Memory, address), image);
  EXPECT_EQ(fileContent(FileKind::Memory, B0 + "/#"), QByteArray(1024, '\xFF'));
  EXPECT_TRUE(fileContent(FileKind::None, address).isEmpty());
}

// A program the memory image cannot hold whole is refused with the image's own message, never
// written with lines missing.
TEST_F(Bases, AMemoryImageThatCannotHoldTheProgramIsRefused) {
  QByteArray program;
  for (int line = 10; line <= 300; line += 10) program += QByteArray::number(line) + " PRINT \"" + QByteArray(30, 'A') + "\"\n";
  const QString address = B0 + "/#" + QString::fromLatin1(OVFDModule::MakeRAZarURL(program));
  const OVFDModule::MemImage image = OVFDModule::ConvertBasicToMem(program);
  ASSERT_FALSE(image.status.ok());
  QString refusal;
  EXPECT_TRUE(fileContent(FileKind::Memory, address, &refusal).isEmpty());
  EXPECT_EQ(refusal, image.status.message());
  QString none;
  EXPECT_EQ(fileContent(FileKind::Memory, B0 + "/#" + C, &none).size(), 1024);
  EXPECT_TRUE(none.isEmpty());
}

TEST_F(Bases, AWeblocKeepsMarkupCharactersAsText) {
  const QString address = B0 + "/#a&b<c>";
  const QByteArray webloc = fileContent(FileKind::Webloc, address);
  EXPECT_TRUE(webloc.contains("<string>" + (B0 + "/#a&amp;b&lt;c&gt;").toUtf8() + "</string>"));
  EXPECT_EQ(openedLink(FileKind::Webloc, webloc, B1, B0, B1).link, address);
}

TEST_F(Bases, FilesReadBackToTheirLinks) {
  const QString address = B1 + "/#" + C;
  const struct {
    const char* name;
    FileKind kind;
    QByteArray content;
    QString link;
    std::optional<QString> base;
  } cases[] = {
      {"shortcut", FileKind::Url, fileContent(FileKind::Url, address), address, B1},
      {"shortcut with CR LF", FileKind::Url, "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n", address, B1},
      {"shortcut with neither base", FileKind::Url, "[InternetShortcut]\nURL=http://x/\n", B1, B1},
      {"web location", FileKind::Webloc, fileContent(FileKind::Webloc, address), address, B1},
      {"web text with a line end", FileKind::WebText, address.toUtf8() + "\r\n", address + "\n", B1},
      {"BASIC text", FileKind::Basic, "10 PRINT 1\n", B0 + "/#" + C, std::nullopt},
      {"memory image text", FileKind::Memory, "10 PRINT 1\n", B0 + "/#" + C, std::nullopt},
      {"another kind", FileKind::None, "anything", B0 + "/#", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedLink opened = openedLink(c.kind, c.content, B0, B0, B1);
    EXPECT_EQ(opened.link, c.link);
    EXPECT_EQ(opened.base, c.base);
  }
}

// What the window opens of bytes written to path.
OpenedFile openWritten(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  f.close();
  return readFile(path, B0, B1);
}

// A link is a text form of board bytes, which cannot carry a code 10 or 13 within a line: a
// memory image whose line holds one is not opened (the page, the editor and the board would get
// the line cut in two), and the message names the line; the image without the code opens.
TEST_F(Bases, AMemoryImageWhoseLineALinkWouldCutIsNotOpened) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cut.bin"));
  for (const char code : {'\n', '\r'}) {
    SCOPED_TRACE(int(code));
    const OVFDModule::MemImage image =
        OVFDModule::ConvertBasicToMem(QList<QByteArray>{"5 PRINT 1", QByteArray("10 PRINT \"A") + code + "B\""});
    ASSERT_TRUE(image.status.ok());
    const OpenedFile opened = openWritten(path, image.bytes);
    EXPECT_TRUE(opened.content.isEmpty());
    EXPECT_EQ(opened.refusal, QStringLiteral("“cut.bin” was not opened: line 2 of the program (line 10) holds code %1, "
                                             "which a link to the web emulator reads as a line end, so the line would "
                                             "reach the page cut in two.")
                                  .arg(int(code)));
  }
  const OpenedFile whole =
      openWritten(path, OVFDModule::ConvertBasicToMem(QList<QByteArray>{"5 PRINT 1", "10 PRINT \"AB\""}).bytes);
  EXPECT_TRUE(whole.refusal.isEmpty());
  EXPECT_EQ(whole.content, QByteArray("5 PRINT 1\n10 PRINT \"AB\"\n"));
}

// A program text in a Unicode form opens as the editor reads it: the mark is no character of the
// program, a full-width kana goes in as its code, and what the board has no code for is left out
// and named, never carried as other codes; a memory image gives its program as it stands.
TEST_F(Bases, AUnicodeTextOpensAsTheEditorReadsIt) {
  QTemporaryDir dir;
  const struct {
    const char16_t* character;
    QByteArray code;  // the program's byte for it
    const char* named;
  } characters[] = {
      {u"\u6F22", "", "\u6F22"},
      {u"\u00B0", "", "\u00B0"},
      {u"\u30A2", "\xB1", nullptr},
  };
  for (const auto& c : characters) {
    const QString program = QStringLiteral("10 PRINT 1\r\n20 PRINT \"A") + QString::fromUtf16(c.character) +
                            QStringLiteral("B\"\r\n");
    for (const auto& [form, bytes] : kwtest::unicodeFileForms(program)) {
      SCOPED_TRACE(form.toStdString() + " " + QString::fromUtf16(c.character).toStdString());
      const OpenedFile opened = openWritten(dir.filePath(form + QStringLiteral(".txt")), bytes);
      ASSERT_TRUE(opened.status.ok());
      EXPECT_EQ(opened.kind, FileKind::Basic);
      EXPECT_EQ(opened.leftOut, c.named ? QStringList{QString::fromUtf8(c.named)} : QStringList());
      const QString link = openedLink(opened.kind, opened.content, B0, B0, B1).link;
      EXPECT_EQ(OVFDModule::MakeRAZarToAsc(link, B0), "10 PRINT 1\n20 PRINT \"A" + c.code + "B\"\n");
    }
  }
  const QString path = dir.filePath(QStringLiteral("image.bin"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(OVFDModule::ConvertBasicToMem("10 PRINT \"\xB1\xE9\"\n").bytes);
  f.close();
  const OpenedFile image = readFile(path, B0, B1);
  ASSERT_EQ(image.kind, FileKind::Memory);
  EXPECT_TRUE(image.leftOut.isEmpty());
  EXPECT_EQ(OVFDModule::MakeRAZarToAsc(openedLink(image.kind, image.content, B0, B0, B1).link, B0),
            QByteArray("10 PRINT \"\xB1\xE9\"\n"));
}

// The web emulator opens a program file as every reader does: a UTF-8 text without a mark gives
// the link what the same text with its mark gives, and the board's own bytes give themselves.
TEST_F(Bases, ProgramFilesOpenAsEveryReaderReadsThem) {
  QTemporaryDir dir;
  const auto linkOf = [&](const QByteArray& bytes, const kwtest::ReaderCase& c) {
    const OpenedFile opened = openWritten(dir.filePath(QStringLiteral("p.txt")), bytes);
    EXPECT_TRUE(opened.status.ok());
    EXPECT_EQ(opened.kind, FileKind::Basic);
    // How it was read is said where the window names what it left out, for a text that could be
    // read two ways: UTF-8 without a mark, and board bytes that are UTF-8 too.
    const bool either = !bytes.startsWith("\xEF\xBB\xBF") && QString::fromUtf8(bytes).toUtf8() == bytes &&
                        std::any_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) >= 0x80; });
    EXPECT_EQ(!opened.reading.isEmpty(), either) << opened.reading.toStdString();
    return std::pair{OVFDModule::MakeRAZarToAsc(openedLink(opened.kind, opened.content, B0, B0, B1).link, B0),
                     opened.leftOut};
  };
  for (const kwtest::ReaderCase& c : kwtest::readerCases()) {
    SCOPED_TRACE(c.name);
    const auto [program, leftOut] = linkOf(c.file, c);
    if (c.board.isEmpty()) {
      const auto [marked, markedLeftOut] = linkOf(c.marked, c);
      EXPECT_EQ(program.toHex(' '), marked.toHex(' '));
      EXPECT_EQ(leftOut, markedLeftOut);
      EXPECT_EQ(leftOut.isEmpty(), !c.lacking);
    } else {
      EXPECT_EQ(program.toHex(' '), c.board.toHex(' '));
      EXPECT_TRUE(leftOut.isEmpty());
    }
  }
}

TEST(WebEmuOpen, WhatIsLeftOutIsNamedAfterHowTheFileWasRead) {
  EXPECT_EQ(leftOutMessage(QStringLiteral("p.txt"), {QStringLiteral(u"\u00B0")}),
            QStringLiteral(u"Left out of \u201Cp.txt\u201D: \u201C\u00B0\u201D (U+00B0) (the board has no such character)"));
  EXPECT_EQ(leftOutMessage(QStringLiteral("p.txt"), {QStringLiteral(u"\u00B0")}, QStringLiteral("Read as UTF-8")),
            QStringLiteral(u"Read as UTF-8. Left out of \u201Cp.txt\u201D: \u201C\u00B0\u201D (U+00B0) (the board has no such character)"));
}

TEST(WebEmuSave, ATypedExtensionOfTheFiveFormsDecidesElseTheFilter) {
  for (const FileTypes1::FileType* t : FileTypes1::resolve(saveTypes())) {
    SCOPED_TRACE(t->Identifier.toStdString());
    EXPECT_EQ(kindOfSave(t->nameFilter(), QStringLiteral("no-extension")), kindOfType(t->Identifier));
  }
  const QString memory = FileTypes1::MEMTYPE().nameFilter();
  const struct {
    QString filter;
    const char* name;
    FileKind kind;
  } cases[] = {
      {memory, "prog1.url", FileKind::Url},
      {memory, "prog.webloc", FileKind::Webloc},
      {memory, "prog.txt", FileKind::Basic},
      {memory, "prog.bin", FileKind::Memory},
      {memory, "prog.bas", FileKind::Memory},  // both claim .bas: the filter tells
      {FileTypes1::TXTBASIC().nameFilter(), "prog.bas", FileKind::Basic},
      {FileTypes1::OVWEBTXTTYPE().nameFilter(), "prog.txt", FileKind::WebText},
      {FileTypes1::TXTBASIC().nameFilter(), "prog.TXT", FileKind::Basic},
      {FileTypes1::URLTYPE().nameFilter(), "prog.BIN", FileKind::Memory},
      {FileTypes1::WEBLOCTYPE().nameFilter(), "prog.zzz", FileKind::Webloc},  // not one of the five
      {QString(), "prog.webloc", FileKind::Webloc},
      {QString(), "prog.zzz", FileKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kindOfSave(c.filter, QString::fromLatin1(c.name)), c.kind) << c.filter.toStdString();
  }
}

TEST(WebEmuOpen, ThePageCarriesAddressesUpToTheEnginesLimitCountedEncoded) {
  const QString head = B0 + QStringLiteral("/#");
  EXPECT_TRUE(pageCanCarry(head + QString(kMaxAddressLength - head.size(), u'A')));
  EXPECT_FALSE(pageCanCarry(head + QString(kMaxAddressLength - head.size() + 1, u'A')));
  // A character the engine sends percent-coded counts as its coded form (ア: nine characters).
  EXPECT_FALSE(pageCanCarry(head + QString(kMaxAddressLength - head.size() - 8, u'A') + QChar(0x30A2)));
  EXPECT_TRUE(pageCanCarry(head + QString(kMaxAddressLength - head.size() - 9, u'A') + QChar(0x30A2)));
  EXPECT_TRUE(tooLongMessage(QStringLiteral("big.txt")).contains(QStringLiteral("big.txt")));
}

TEST(WebEmuOpen, TheShownAddressIsTheLoadedOneHoweverItIsCoded) {
  const QString link = B0 + QStringLiteral("/#10%20PRINT%20%22%C6%80%22%0A");
  EXPECT_TRUE(sameAddress(link, link));
  EXPECT_TRUE(sameAddress(B0 + QStringLiteral("/#A B\x7F"), B0 + QStringLiteral("/#A%20B%7F")));
  EXPECT_FALSE(sameAddress(link, B0 + QStringLiteral("/#20%20END%0A")));
  EXPECT_FALSE(sameAddress(link, B1 + QStringLiteral("/#10%20PRINT%20%22%C6%80%22%0A")));
}

TEST(WebEmuLayout, TheTableHoldsEighteenControlsAndFiveTimers) {
  EXPECT_EQ(controls().size(), 18);
  EXPECT_EQ(timers().size(), 5);
}

}  // namespace
