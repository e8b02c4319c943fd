// The ESP firmware catalogue on disk: the two description layouts, flash scripts (read, or made
// in memory for a folder without one), the import of a dropped image, and records that would
// reach outside their folder.
#include "FirmwareTestEnv.h"

#include "firmware/CommandLine.h"
#include "firmware/EspLogic.h"
#include "firmware/FirmCatalogue.h"
#include "support/FifoRescue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using firmware::FirmCatalogue;
using fwtest::Scratch;

namespace {

// Writes small catalogues into a Scratch folder, loads them through FirmCatalogue, and checks the
// entries in mFirm, their command words and the messages takeProblems hands over. Commands are
// kept as lists of words with placeholders such as %port and %PATH; some tests carry an entry on
// through MakeCommand and then splitCommandLine or /bin/sh to see the arguments a tool would get.
// The descriptions are close to JSON but often not valid JSON, with trailing commas or unbalanced
// brackets, so their line breaks and the blank after a key's colon matter and should be kept when
// a text is edited.
QByteArray layout0(const QStringList& names, const QString& path = {}) {
  QByteArray text = "[\n";
  for (const QString& name : names) {
    text += "  {\n    \"name\": \"" + name.toUtf8() + "\",\n    \"version\": \"1.0\",\n";
    if (!path.isEmpty()) text += "    \"path\": \"" + path.toUtf8() + "\",\n";
    text += "    \"commands\": [\n      \"--chip esp32 --port %port x\"\n    ]\n  },\n";
  }
  return text + "]\n";
}

// A second-layout description of one entry, "Kit", whose firmware lies in the folder path.
QByteArray kitFor(const QByteArray& path) {
  // The description, repository and firmware_category keys together are what marks the second
  // layout, so none of them can be dropped, even where a test looks at the path alone.
  return "{\n\"name\": \"Kit\",\n\"description\": \"d\",\n\"repository\": \"r\",\n"
         "\"firmware_category\": {\n\"path\": \"" + path + "\",\n}\n";
}

// The catalogue of the kit in s's "cat" whose firmware lies in "cat/fw": expected to list the
// entry without commands; what the user is told.
QStringList problemsOfAKitWithoutCommands(const Scratch& s) {
  FirmCatalogue c;
  // The description is written on the spot into the caller's scratch folder, so the caller must
  // have put its files into cat/fw before this call; the flash script or images are looked up
  // while the description loads.
  c.LoadFirmJsonFile(s.write(QStringLiteral("cat/kit.json"), kitFor("fw")), false);
  EXPECT_EQ(c.mFirm.size(), 1);
  // The emptiness check comes first so that a failed size check above is reported as a failure and
  // does not index an empty list.
  EXPECT_TRUE(c.mFirm.isEmpty() || c.mFirm[0]->mCommand.isEmpty());
  return c.takeProblems();
}

// Separators are entries of mFirm too and come out as "-", while an entry whose description gives
// no name comes out as an empty string.
QStringList names(const FirmCatalogue& c) {
  QStringList out;
  for (const FirmRef& r : c.mFirm) out << r->mName;
  return out;
}

// Runs of blanks count as one here, so expected commands may be written with the doubled or
// trailing blanks a joined script line has and still compare equal word by word.
QStringList words(const QString& command) { return command.split(u' ', Qt::SkipEmptyParts); }

}  // namespace

TEST(Catalogue, FilesInNameOrderWithSeparators) {
  Scratch s;
  // Written in the opposite order to the expected one, and with an upper-case ending on the other
  // file, so the result depends neither on creation order nor on the case of ".json". Names
  // starting with a dot and other endings must add nothing, which is why those files hold entries
  // that would show up if they were read.
  s.write(QStringLiteral("firmwares/b.json"), layout0({"B1", "B2"}));
  s.write(QStringLiteral("firmwares/A.JSON"), layout0({"A1", "A2"}));
  s.write(QStringLiteral("firmwares/.hidden.json"), layout0({"H"}));
  s.write(QStringLiteral("firmwares/.dot/c.json"), layout0({"H2"}));
  s.write(QStringLiteral("firmwares/note.txt"), layout0({"T"}));
  s.write(QStringLiteral("firmwares/empty.json"), "");
  s.write(QStringLiteral("firmwares/c/sub.json"), "[\n\"commands\": []\n]\n");
  s.stub(QStringLiteral("esptool/esptool"));
  FirmCatalogue c;
  // The catalogue is found from the tool's path: for esptool/esptool it is the firmwares folder
  // beside the tool's own folder. With an empty path, as further below, the search starts from
  // appDir.
  ASSERT_TRUE(c.LoadFirmJson(s.at(QStringLiteral("esptool/esptool"))));
  EXPECT_EQ(c.mFirmFolderX, s.at(QStringLiteral("firmwares")));
  // A file with no record still brings its separator.
  EXPECT_EQ(names(c), (QStringList{"A1", "A2", "-", "B1", "B2", "-"}));
  EXPECT_EQ(c.mFirm[0]->mFirmFolder, s.at(QStringLiteral("firmwares")));

  FirmCatalogue none;
  // With no tool path and an appDir that does not exist there is no folder to read, so the load
  // reports false and leaves the list empty.
  none.appDir = s.at(QStringLiteral("nowhere"));
  EXPECT_FALSE(none.LoadFirmJson({}));
  EXPECT_TRUE(none.mFirm.isEmpty());
}

TEST(Catalogue, OneRecordFirstGetsNoSeparator) {
  Scratch s;
  s.write(QStringLiteral("f/1.json"), layout0({"One"}));
  s.write(QStringLiteral("f/2.json"), layout0({"Two"}));
  s.write(QStringLiteral("f/3.json"), layout0({"Three"}));
  FirmCatalogue c;
  c.LoadFirmJsonFolder(s.at(QStringLiteral("f")), false);
  // A separator depends on what is already listed, not on the file being read. Before 2.json the
  // list holds one entry and gets none; before 3.json it holds two, so "-" goes in between.
  EXPECT_EQ(names(c), (QStringList{"One", "Two", "-", "Three"}));
}

// The layout is told by searching for keys as text, including the blank after the colon:
// "commands":[ without that blank is unknown (-1). The second layout (1) needs all three of its
// keys. The last row holds those three as well as "COMMANDS", and still counts as the first layout
// (0), so the commands key wins and its case does not matter.
TEST(Catalogue, TellsTheLayouts) {
  struct Case {
    const char* text;
    int kind;
  } cases[] = {
      {"{\"commands\": [", 0},
      {"{\"commands\":[", -1},
      {"\"description\": 1 \"repository\": 2 \"firmware_category\": {", 1},
      {"\"description\": 1 \"repository\": 2", -1},
      {"\"description\":1 \"repository\": 2 \"firmware_category\": {", -1},
      {"\"COMMANDS\": \"description\": \"repository\": \"firmware_category\": ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FirmCatalogue::CheckJsonType(QString::fromUtf8(c.text)), c.kind) << c.text;
}

TEST(Catalogue, FirstLayoutValuesAndCommands) {
  Scratch s;
  // The version line has no comma although a path follows, and the second record has neither name
  // nor path. Both are read all the same, because the members are taken without requiring valid
  // JSON around them.
  const QString file = s.write(QStringLiteral("d.json"),
                               "[\n"
                               "{\n"
                               "  \"name\": \"Foo\",\n"
                               "  \"version\": \"Bar\"\n"
                               "  \"path\": \"p\",\n"
                               "  \"commands\": [\n"
                               "    \"a\",\n"
                               "    \"b\"\n"
                               "  ]\n"
                               "},\n"
                               "{\n"
                               "  \"commands\": [\n"
                               "    \"x \\\"%PATH\\\" y \\\\\\\" z\"\n"
                               "  ]\n"
                               "}\n"
                               "]\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(file, false);
  ASSERT_EQ(c.mFirm.size(), 2);
  EXPECT_EQ(c.mFirm[0]->mName, QStringLiteral("Foo"));
  EXPECT_EQ(c.mFirm[0]->mVersion, QStringLiteral("Bar"));  // the last member: its closing quote goes too
  EXPECT_EQ(c.mFirm[0]->mPath, QStringLiteral("p"));
  EXPECT_EQ(c.mFirm[0]->mCommand, (QList<QStringList>{{"a"}, {"b"}}));
  // Two layers are undone here. The file holds x \"%PATH\" y \\\" z; read as JSON that is x
  // "%PATH" y \" z; read as a shell does, the quotes round %PATH disappear and the escaped quote
  // becomes a word of its own, which gives five words.
  EXPECT_EQ(c.mFirm[1]->mCommand, (QList<QStringList>{{"x", "%PATH", "y", "\"", "z"}}));
}

// JSON strings of a description are read as JSON reads them: the row shows the quote, not the
// backslash before it; a command, decoded, is read into words as a shell reads it, so the tool
// gets the file the description names (its quotes escaped for the shell); the folder
// placeholder is found before the escapes are undone.
TEST(Catalogue, JsonEscapesAreDecodedForRowsAndArguments) {
  Scratch s;
  // A real file with quotes in its name inside an accented folder, so that the end of the test can
  // check that the finished argument names something that exists, and not merely that two strings
  // agree.
  s.write(QStringLiteral("cat/kits/\u00e9t\u00e9/boot\"1\".bin"), "b");
  const QString first = s.write(QStringLiteral("cat/a.json"),
                                "[\n"
                                "  {\n"
                                "    \"name\": \"Punct, \\\"quoted\\\" kit\",\n"
                                "    \"version\": \"1\\\"x\",\n"
                                "    \"path\": \"kits\\\\\\u00e9t\\u00e9\",\n"
                                "    \"commands\": [\n"
                                "      \"--chip esp32 write_flash 0x1000 %PATH\\\\boot\\\\\\\"1\\\\\\\".bin\",\n"
                                "      \"--chip esp32 erase_region 0x0 0x1000 \\/ tab\\there\"\n"
                                "    ]\n"
                                "  }\n"
                                "]\n");
  const QString second = s.write(QStringLiteral("cat/b.json"),
                                 "{\n"
                                 "  \"name\": \"Kit \\u00c4\\\\B\",\n"
                                 "  \"description\": \"say \\\"hi\\\"\",\n"
                                 "  \"repository\": \"r\",\n"
                                 "  \"version\": \"2\\\"0\",\n"
                                 "  \"firmware_category\": {\n"
                                 "  }\n"
                                 "}\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(first, false);
  c.LoadFirmJsonFile(second, false);
  ASSERT_EQ(c.mFirm.size(), 2);
  const FirmClass& a = *c.mFirm[0];
  EXPECT_EQ(a.mName, QStringLiteral("Punct, \"quoted\" kit"));
  EXPECT_EQ(firmware::presetRow(a), QStringLiteral("Punct, \"quoted\" kit (v1\"x)"));
  ASSERT_EQ(a.mCommand.size(), 2);
  // In the file the word is %PATH\\boot\\\"1\\\".bin. The placeholder with its two backslashes is
  // recognised in that raw form and kept; in the rest, \\\" becomes \" as JSON and then a bare
  // quote as a shell word. Decoding first would leave %PATH\boot, where a shell reading would
  // swallow the single backslash.
  EXPECT_EQ(a.mCommand[0], (QStringList{"--chip", "esp32", "write_flash", "0x1000", "%PATH\\\\boot\"1\".bin"}));
  // The JSON escape \/ is just a slash, and \t becomes a real tab, which parts words as a blank
  // does: "tab\there" ends up as two words.
  EXPECT_EQ(a.mCommand[1], (QStringList{"--chip", "esp32", "erase_region", "0x0", "0x1000", "/", "tab", "here"}));
  const FirmClass& b = *c.mFirm[1];
  EXPECT_EQ(b.mName, QStringLiteral("Kit \u00c4\\B"));
  EXPECT_EQ(b.mDescription, QStringLiteral("say \"hi\""));
  EXPECT_EQ(b.mVersion, QStringLiteral("2\"0"));

  // The command as the tool receives it: the folder with its decoded name, the file's quotes.
  firmware::EspCommandInputs in;
  in.tool = s.stub(QStringLiteral("esptool/esptool"));
  in.port = QStringLiteral("ttyUSB0");
  in.baud = QStringLiteral("921600");
  const std::optional<QString> line = firmware::MakeCommand(a, in);
  ASSERT_TRUE(line);
  // The entry has two commands, so the finished line splits into two runs; the first one ends with
  // the flash address and the image's path.
  const firmware::SplitResult split = firmware::splitCommandLine(*line);
  ASSERT_TRUE(split.ok()) << split.error.toStdString();
  ASSERT_EQ(split.runs.size(), 2);
  const QStringList args = split.runs[0].arguments;
  // The path member decodes to kits\été, and its backslash is turned into a folder separator. The
  // quotes of the file name survive because MakeCommand escapes them and the split undoes that.
  EXPECT_EQ(args.mid(args.size() - 2),
            (QStringList{QStringLiteral("0x1000"), s.at(QStringLiteral("cat/kits/\u00e9t\u00e9/boot\"1\".bin"))}));
  EXPECT_TRUE(QFileInfo::exists(args.last()));
}

TEST(Catalogue, SecondLayoutCarriedValuesAndFlashScript) {
  Scratch s;
  // The first command runs over several lines, each continued by a backslash, and ends at the
  // blank line. The second starts with the tool's name in capitals, which must be recognised as
  // well.
  s.write(QStringLiteral("cat/core/flash.sh"),
          "#!/bin/bash\n"
          "echo start\n"
          "esptool.py --chip esp32 --port /dev/${port} --baud 1500000 write_flash \\\n"
          "  0x1000 boot.bin \\\n"
          "  0x10000 my app.bin \\\n"
          "  0x8000  gap.bin\n"
          "\n"
          "ESPTOOL.PY --chip esp32 --port /dev/ttyS0 --baud 115200 erase_flash\n");
  const QString file = s.write(QStringLiteral("cat/d.json"),
                               "{\n"
                               "  \"name\": \"Kit\",\n"
                               "  \"description\": \"d\",\n"
                               "  \"repository\": \"r\",\n"
                               "  \"firmware_category\": {\n"
                               "    \"path\": \"core\",\n"
                               "    \"default_baud\": 921600,\n"
                               "    \"device\": [\n"
                               "      \"M5Stack\"\n"
                               "    ]\n"
                               "  },\n"
                               "  {\n"
                               "    \"Core\": {\n"
                               "    \"default_baud\": \"115200\"\n"
                               "  }\n"
                               "  \"version\": \"2.0\",\n"
                               "}\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(file, false);
  // The nested "Core" record takes the description's name in front of its own, giving "Kit Core",
  // and has its own baud rate.
  ASSERT_EQ(names(c), (QStringList{"Kit", "Kit Core"}));
  const FirmClass& first = *c.mFirm[0];
  EXPECT_EQ(first.mType, 1);
  EXPECT_EQ(first.mBaud, QStringLiteral("921600"));
  EXPECT_EQ(first.mDevice, QStringLiteral("M5Stack"));
  EXPECT_EQ(first.mVersion, QStringLiteral("2.0"));  // given after the records
  EXPECT_EQ(c.mFirm[1]->mBaud, QStringLiteral("115200"));
  ASSERT_EQ(first.mCommand.size(), 2);
  // The ${port} argument and the baud rate beside it become placeholders that the user's choices
  // fill in later. In 0x10000 my app.bin the unquoted blank parts the name: "my" stands in the
  // file's place and gets the folder, "app.bin" stands where the next address would and gets none.
  // Places are counted afresh on the next line, so gap.bin is prefixed again.
  EXPECT_EQ(first.mCommand[0], words(" --chip esp32 --port %port --baud %baud write_flash  0x1000 %PATH\\\\boot.bin 0x10000 "
                                     "%PATH\\\\my app.bin 0x8000 %PATH\\\\gap.bin "));
  // This command names its port outright, so both the port and the baud rate stay as the script
  // has them.
  EXPECT_EQ(first.mCommand[1], words(" --chip esp32 --port /dev/ttyS0 --baud 115200 erase_flash "));
}

// An image line is read word by word as the shell that runs the script reads it: any run of
// blanks or tabs parts the words, quotes and backslashes keep a word together, and every word in
// a file's place gets the folder in front. A line a shell would read as something other than
// plain words has no other reading: the script gives no command, and the catalogue names the
// file, the line and what it holds.
TEST(Catalogue, ImageLinesAreReadAsAShellReadsThem) {
  // Each row is one image line put after a fixed esptool line. Either stored or refused is set,
  // never both, and the loop below chooses its checks by which one it is.
  const struct {
    const char* name;
    const char* line;
    const char* stored;   // the command's words after the fixed ones; null when refused
    const char* refused;  // what the refusal names
  } rows[] = {
      {"one blank", "0x1000 boot.bin", "0x1000 %PATH\\\\boot.bin ", nullptr},
      {"two blanks", "0x1000  boot_0x1000.bin", "0x1000 %PATH\\\\boot_0x1000.bin ", nullptr},
      {"a tab", "0x1000\tboot.bin", "0x1000 %PATH\\\\boot.bin ", nullptr},
      {"blanks and tabs", "0x1000 \t  boot.bin  ", "0x1000 %PATH\\\\boot.bin ", nullptr},
      {"quoted name", "0x1000 \"boot.bin\"", "0x1000 %PATH\\\\boot.bin ", nullptr},
      {"single-quoted name", "0x1000 'boot.bin'", "0x1000 %PATH\\\\boot.bin ", nullptr},
      {"two pairs on one line", "0x1000 boot.bin   0x8000 part.bin", "0x1000 %PATH\\\\boot.bin 0x8000 %PATH\\\\part.bin ", nullptr},
      {"address alone", "0x1000", "0x1000 ", nullptr},
      {"a variable", "0x10000 \"my app.bin\" 0x20000 ${HOME}/b.bin", nullptr, "$"},
      {"a semicolon", "0x1000 boot.bin ; touch x", nullptr, ";"},
      {"a pipe", "0x1000 boot.bin | tee x", nullptr, "|"},
      {"a parenthesis", "0x1000 app(v2).bin", nullptr, "("},
      {"an unclosed quote", "0x10000 \"my app.bin 0x20000 b.bin", nullptr, "double quote"},
  };
  for (const auto& row : rows) {
    // A script saved with CR LF line ends reads the same.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
      SCOPED_TRACE(row.name + std::string(eol.size() == 1 ? " (LF)" : " (CR LF)"));
      const QByteArray script = "esptool.py --chip esp32 write_flash \\" + eol + row.line + " \\" + eol + eol;
      const firmware::ScriptCommands read = FirmCatalogue::flashCommands(script);
      if (row.stored) {
        EXPECT_FALSE(read.refused);
        ASSERT_EQ(read.commands.size(), 1);
        // The two blanks after write_flash do not matter, since words() drops empty pieces; the
        // comparison is of words and not of the joined text.
        EXPECT_EQ(read.commands[0], words(QStringLiteral(" --chip esp32 write_flash  ") + QString::fromUtf8(row.stored)));
        continue;
      }
      EXPECT_TRUE(read.commands.isEmpty());
      ASSERT_TRUE(read.refused);
      EXPECT_EQ(read.refused->line, 2);
      // The refusal quotes the script's line with its continuing backslash but without the CR, so
      // the expected text is the same for both line ends.
      EXPECT_EQ(read.refused->text, QString::fromUtf8(row.line).trimmed() + QStringLiteral(" \\"));
      EXPECT_TRUE(read.refused->why.contains(QString::fromUtf8(row.refused))) << read.refused->why.toStdString();

      // In a catalogue: the entry is listed without commands, and the user is told where and why.
      Scratch s;
      // The shebang line in front moves the refused line from 2 to 3, which is the number the
      // user's message must give.
      const QString flash = s.write(QStringLiteral("cat/fw/flash.sh"), "#!/bin/bash" + eol + script);
      const QStringList problems = problemsOfAKitWithoutCommands(s);
      ASSERT_EQ(problems.size(), 1);
      for (const QString& part : {flash + QStringLiteral(", line 3"), QString::fromUtf8(row.line).trimmed(), read.refused->why})
        EXPECT_TRUE(problems[0].contains(part)) << problems[0].toStdString() << "\nlacks " << part.toStdString();
    }
  }
}

// A command of a description is read as a shell reads it too: one that a shell would read
// otherwise gives its entry no commands, and the description's line is named.
TEST(Catalogue, ADescriptionsCommandAShellWouldReadOtherwiseIsNamed) {
  Scratch s;
  const QString file = s.write(QStringLiteral("d.json"),
                               "[\n"
                               "{\n"
                               "  \"name\": \"Kit\",\n"
                               "  \"commands\": [\n"
                               "    \"--chip esp32 erase_flash\",\n"
                               "    \"--chip esp32 write_flash 0x1000 %PATH\\\\a.bin ; touch x\"\n"
                               "  ]\n"
                               "},\n"
                               "{\n"
                               "  \"name\": \"Next\",\n"
                               "  \"commands\": [\n"
                               "    \"--chip esp32 erase_flash\"\n"
                               "  ]\n"
                               "}\n"
                               "]\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(file, false);
  ASSERT_EQ(names(c), (QStringList{"Kit", "Next"}));
  EXPECT_TRUE(c.mFirm[0]->mCommand.isEmpty()) << "none of the entry's commands, not those before the refused one";
  const QStringList problems = c.takeProblems();
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].startsWith(file + QStringLiteral(", line 6, "))) << problems[0].toStdString();
  EXPECT_TRUE(problems[0].contains(QStringLiteral("; or a line end"))) << problems[0].toStdString();
  EXPECT_TRUE(problems[0].contains(QStringLiteral("a.bin ; touch x"))) << problems[0].toStdString();
}

TEST(Catalogue, MadeFlashScriptIsReadAndNeverWritten) {
  Scratch s;
  s.write(QStringLiteral("cat/fw/bootloader_0x1000.bin"), "b");
  s.write(QStringLiteral("cat/fw/app_0x10000.bin"), "a");
  s.write(QStringLiteral("cat/fw/readme.txt"), "r");
  const std::optional<QByteArray> script = FirmCatalogue::MakeFlashShell(s.at(QStringLiteral("cat/fw")));
  ASSERT_TRUE(script);
  const QString text = QString::fromUtf8(*script);
  // Equal counts mean that no line feed stands without a carriage return before it, so splitting
  // on CR LF below gives true lines.
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // There are 28 fixed lines, then one line for each of the two images, then two empty pieces: the
  // blank line that closes the command and what follows the last line end. Another image in the
  // folder would move these numbers.
  ASSERT_EQ(lines.size(), 28 + 4);
  EXPECT_EQ(lines[0], QStringLiteral("#!/bin/bash"));
  EXPECT_EQ(lines[7], QStringLiteral("    Linux*)     machine=Linux;;"));
  EXPECT_EQ(lines[27], QStringLiteral("--flash_mode dio --flash_freq 80m --flash_size detect  \\"));
  // Images follow in name order, app before bootloader, and the address comes from the file name:
  // app_0x10000.bin goes to 0x10000. The last image has no backslash, since nothing continues it,
  // and readme.txt is left out.
  EXPECT_EQ(lines[28], QStringLiteral("0x10000 app_0x10000.bin \\"));
  EXPECT_EQ(lines[29], QStringLiteral("0x1000 bootloader_0x1000.bin"));
  EXPECT_EQ(lines[30], QString());
  // This folder holds a subfolder and no image of its own, so there is nothing to make a script
  // from.
  EXPECT_FALSE(FirmCatalogue::MakeFlashShell(s.at(QStringLiteral("cat"))));

  FirmClass record;
  record.mPath = QStringLiteral("fw");
  // There is no flash.sh in fw, so the command comes from a script made in memory and read in the
  // same way as one from disk. The two checks at the end show that the folder still holds just its
  // three files.
  FirmCatalogue::LoadFlashCmd(record, s.at(QStringLiteral("cat")));
  ASSERT_EQ(record.mCommand.size(), 1);
  const QStringList w = record.mCommand[0];
  EXPECT_EQ(w.mid(0, 6), (QStringList{"--chip", "esp32", "--port", "%port", "--baud", "%baud"}));
  EXPECT_EQ(w.mid(w.size() - 5), (QStringList{"detect", "0x10000", "%PATH\\\\app_0x10000.bin", "0x1000",
                                             "%PATH\\\\bootloader_0x1000.bin"}));
  EXPECT_FALSE(QFileInfo::exists(s.at(QStringLiteral("cat/fw/flash.sh"))));
  EXPECT_EQ(QDir(s.at(QStringLiteral("cat/fw"))).entryList(QDir::Files).size(), 3);
}

// No script line can hold a name with a line end in it: rather than one read otherwise, no script
// is made, and the user is told which image.
TEST(Catalogue, AnImageNameWithALineEndMakesNoScriptAndIsNamed) {
  Scratch s;
  s.write(QStringLiteral("cat/fw/boot_0x1000.bin"), "b");
  // A line feed is legal in a file name here, but in a script it would end the line in the middle
  // of the name. The other image is an ordinary one, so the refusal is for the folder as a whole
  // and not only for the odd file.
  s.write(QStringLiteral("cat/fw/two\nlines_0x10000.bin"), "a");
  const QStringList problems = problemsOfAKitWithoutCommands(s);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(s.at(QStringLiteral("cat/fw")))) << problems[0].toStdString();
  EXPECT_TRUE(problems[0].contains(QStringLiteral("two\nlines_0x10000.bin"))) << problems[0].toStdString();
}

TEST(Catalogue, DroppedImageBecomesAnEntry) {
  Scratch s;
  // These stand in for the images the program keeps under its own folder; an import copies them
  // beside the dropped one. The text file among them must not be copied.
  s.write(QStringLiteral("app/tools/bin/boot_app0.bin"), "0");
  s.write(QStringLiteral("app/tools/bin/bootloader_qio_80m.bin"), "1");
  s.write(QStringLiteral("app/tools/bin/partitions.bin"), "2");
  s.write(QStringLiteral("app/tools/bin/readme.txt"), "3");
  QDir().mkpath(s.at(QStringLiteral("firmwares")));
  const QString image = s.write(QStringLiteral("drop/fw.bin"), "image");
  {
    QFile f(image);
    // QFile can set a time only on an open file. The time is fixed because the entry's version is
    // made from it: 5 March 2024, 14:07:09 becomes Ver240305_140709.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
  }
  FirmCatalogue c;
  c.appDir = s.at(QStringLiteral("app"));
  c.mFirmFolderX = s.at(QStringLiteral("firmwares"));
  c.LoadFirmJsonFile(image, true);
  c.LoadFirmJsonFile(image, true);  // again: the folder is reused and the copies replaced
  EXPECT_EQ(QDir(s.at(QStringLiteral("firmwares/fw"))).entryList(QDir::Files),
            (QStringList{"boot_app0.bin", "bootloader_qio_80m.bin", "fw.bin", "partitions.bin"}));
  // The whole description is compared byte for byte, tabs and indentation included. The images
  // stand in name order with their addresses, and the dropped one goes to 0x10000. The doubled
  // backslash after %PATH in the file is the placeholder's own form, so the description can be
  // read back by the first-layout reader.
  const QByteArray expected =
      "[\n    {\n        \"name\": \"fw Ver240305_140709\",\n        \"version\": \"Ver240305_140709\",\n"
      "        \"path\": \"fw\",\n        \"commands\": [\n"
      "\t\t\t\"--chip %chip --port %port --baud %baud --before default_reset --after hard_reset write_flash -z "
      "--flash_mode dio --flash_freq 80m --flash_size detect 0xe000 %PATH\\\\boot_app0.bin 0x1000 "
      "%PATH\\\\bootloader_qio_80m.bin 0x10000 %PATH\\\\fw.bin 0x8000 %PATH\\\\partitions.bin\"\n"
      "        ]\n    }\n]\n";
  QFile json(s.at(QStringLiteral("firmwares/fw.json")));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  EXPECT_EQ(json.readAll(), expected);
  // The folder and the description are reused on the second import, yet the list in memory grows
  // by one entry for each call.
  ASSERT_EQ(c.mFirm.size(), 2);
  EXPECT_EQ(c.mFirm[0]->mName, QStringLiteral("fw Ver240305_140709"));
  EXPECT_EQ(c.mFirm[0]->mPath, QStringLiteral("fw"));
  EXPECT_EQ(c.mFirm[0]->mCommand[0].value(0), QStringLiteral("--chip"));
  EXPECT_TRUE(c.mFirm[0]->mCommand[0].join(u' ').contains(QStringLiteral("0x10000 %PATH\\\\fw.bin")));

  // Without a catalogue folder, and in a dropped folder's walk, nothing is imported.
  FirmCatalogue bare;
  // No catalogue folder is set yet, so there is nowhere to import to. Once it is set, the same
  // image met while walking a folder is still passed over, because the second argument there is
  // false.
  bare.LoadFirmJsonFile(image, true);
  bare.mFirmFolderX = s.at(QStringLiteral("firmwares"));
  bare.LoadFirmJsonFolder(s.at(QStringLiteral("drop")), false);
  EXPECT_TRUE(bare.mFirm.isEmpty());
}

// A dropped image whose name a shell would read as more than one plain word reaches the tool as
// that one file: the description written for it says the name so, and the command built from the
// entry, read by /bin/sh, names the copied image.
TEST(Catalogue, ADroppedImagesNameIsOneWordOfItsCommand) {
  const struct {
    const char* name;
    const char* file;
  } rows[] = {
      {"a blank", "my app.bin"},
      {"a blank and parentheses", "app (v2).bin"},
      {"an ampersand", "a&b.bin"},
      {"a single quote", "it's.bin"},
      {"a dollar", "a$b.bin"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Scratch s;
    QDir().mkpath(s.at(QStringLiteral("firmwares")));
    const QString fileName = QString::fromUtf8(row.file);
    const QString image = s.write(QStringLiteral("drop/") + fileName, "image");
    FirmCatalogue c;
    c.mFirmFolderX = s.at(QStringLiteral("firmwares"));
    c.LoadFirmJsonFile(image, true);
    ASSERT_EQ(c.mFirm.size(), 1);
    firmware::EspCommandInputs in;
    in.tool = s.stub(QStringLiteral("esptool/esptool"));
    in.port = QStringLiteral("ttyUSB0");
    in.baud = QStringLiteral("921600");
    // The description written for an import leaves the chip open as %chip, so a chip must be given
    // here along with the port and baud rate.
    in.chip = QStringLiteral("esp32");
    const std::optional<QString> line = firmware::MakeCommand(*c.mFirm[0], in);
    ASSERT_TRUE(line);
    QTemporaryDir empty;
    // The line is run through the real /bin/sh, not the program's own splitter, so an error shared
    // by the quoting and the splitter cannot hide. The folder is empty so that no pattern in the
    // line can match a file.
    const QStringList words = fwtest::shWords(*line, empty.path());
    // The import folder carries the image's name without its four-character ending: "my app.bin"
    // is copied to firmwares/my app/my app.bin.
    const QString copied = s.at(QStringLiteral("firmwares/") + fileName.chopped(4) + u'/' + fileName);
    ASSERT_TRUE(QFileInfo::exists(copied));
    const qsizetype at = words.indexOf(QStringLiteral("0x10000"));
    ASSERT_GE(at, 0) << line->toStdString();
    EXPECT_EQ(words.value(at + 1), copied) << line->toStdString();
    // The next address must come straight after the path. If the name had been parted, a piece of
    // it would stand here.
    EXPECT_EQ(words.value(at + 2), QStringLiteral("0x8000")) << line->toStdString();
  }
}

TEST(Catalogue, NothingReachesOutsideItsFolder) {
  Scratch s;
  QDir().mkpath(s.at(QStringLiteral("outside")));
  // The outside folder has a working script, so an entry that did reach it would appear with a
  // command and fail the test; without the script a wrong reach could go unnoticed.
  s.write(QStringLiteral("outside/flash.sh"), "esptool.py --chip esp32 --port /dev/${port} erase_flash\n");
  QDir().mkpath(s.at(QStringLiteral("cat")));
  ASSERT_TRUE(QFile::link(s.at(QStringLiteral("outside")), s.at(QStringLiteral("cat/link"))));
  s.write(QStringLiteral("cat/in/flash.sh"), "esptool.py --chip esp32 --port /dev/${port} erase_flash\n");
  // In the file the path is ..\\outside, which decodes to ..\outside and would climb out of the
  // catalogue once its backslash is read as a folder separator. The entry that follows must still
  // be listed.
  const QString first = s.write(QStringLiteral("cat/a.json"), layout0({"up"}, QStringLiteral("..\\\\outside")) +
                                                                   layout0({"ok"}, QStringLiteral("in")));
  // Three records with different paths: a link inside the catalogue that leads out of it, an
  // ordinary folder, and an absolute path. The link's name looks harmless, so it can be caught
  // only by looking at where it leads.
  const QString second = s.write(QStringLiteral("cat/b.json"),
                                 "{\n\"description\": \"d\",\n\"repository\": \"r\",\n"
                                 "\"firmware_category\": {\n\"path\": \"link\",\n}\n"
                                 "\"firmware_category\": {\n\"path\": \"in\",\n}\n"
                                 "\"firmware_category\": {\n\"path\": \"/etc\",\n}\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(first, false);
  c.LoadFirmJsonFile(second, false);
  // One entry remains from each file. The second description gives no name, which is why its entry
  // shows as an empty string.
  EXPECT_EQ(names(c), QStringList{QStringLiteral("ok")} << QString());
  ASSERT_EQ(c.mFirm.size(), 2);
  EXPECT_EQ(c.mFirm[1]->mPath, QStringLiteral("in"));
  EXPECT_EQ(c.mFirm[1]->mCommand, QList<QStringList>{words(" --chip esp32 --port %port erase_flash ")});

  // Images whose names cannot name a folder or stand in a description are not imported; those
  // that are not hidden files (which no catalogue reads) are named to the user, with why.
  struct Name {
    const char* file;
    const char* why;  // null: a hidden file
  } refused[] = {
      {".bin", nullptr},
      {"..bin", nullptr},
      {"...bin", nullptr},
      {"a\"b.bin", "double quote"},
      {"a\\b.bin", "backslash"},
      {"a\nb.bin", "control character"},
  };
  for (const Name& n : refused) {
    SCOPED_TRACE(n.file);
    const QString image = s.write(QStringLiteral("drop/") + QString::fromUtf8(n.file), "x");
    FirmCatalogue d;
    d.mFirmFolderX = s.at(QStringLiteral("cat"));
    // Hidden entries are listed too, so that a folder or temporary file whose name starts with a
    // dot would show up as a difference after the refused import.
    const QStringList before = QDir(s.at(QStringLiteral("cat"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    d.LoadFirmJsonFile(image, true);
    EXPECT_TRUE(d.mFirm.isEmpty());
    EXPECT_EQ(QDir(s.at(QStringLiteral("cat"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // Hidden files are passed over without checking for a message; the other names must give
    // exactly one.
    if (!n.why) continue;
    const QStringList problems = d.takeProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(image + QStringLiteral(" was not imported: "))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QString::fromUtf8(n.why))) << problems[0].toStdString();
  }
}

TEST(Catalogue, ValuesAreReadAsJsonValues) {
  // Each member stands in a record of the second layout; what reaches the record is the value
  // itself: a number without the comma after it, a string without its quotes, its escapes undone.
  struct Case {
    const char* name;
    QByteArray member;  // the member's lines
    // A pointer to member lets each row say which field of the entry its value should reach, so
    // one loop serves them all.
    QString FirmClass::*field;
    const char* value;
  } cases[] = {
      {"number and comma", "\"default_baud\": 460800,", &FirmClass::mBaud, "460800"},
      {"number, last member", "\"default_baud\": 460800", &FirmClass::mBaud, "460800"},
      {"quoted number and comma", "\"default_baud\": \"115200\",", &FirmClass::mBaud, "115200"},
      {"quoted number, last member", "\"default_baud\": \"115200\"", &FirmClass::mBaud, "115200"},
      {"number, blanks after", "\"default_baud\": 921600 ,", &FirmClass::mBaud, "921600"},
      {"string, last member", "\"name\": \"Quoted\"", &FirmClass::mName, "Quoted"},
      {"version, last member", "\"version\": \"v1\"", &FirmClass::mVersion, "v1"},
      {"framework and comma", "\"framework\": \"arduino\",", &FirmClass::mFramework, "arduino"},
      {"escaped quote and comma inside", "\"name\": \"a \\\"b\\\", c\",", &FirmClass::mName, "a \"b\", c"},
      {"escaped backslash and letter", "\"name\": \"a\\\\b \\u00e9\\/\",", &FirmClass::mName, "a\\b \u00e9/"},
      {"device element and comma", "\"device\": [\n\"M5Stack\",\n]", &FirmClass::mDevice, "M5Stack"},
  };
  Scratch s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is rewritten for each row, and a new catalogue reads it, so no value can carry
    // over from the row before. The member is set inside the firmware_category record, on lines of
    // its own.
    const QString file = s.write(QStringLiteral("d.json"), "{\n\"description\": \"d\",\n\"repository\": \"r\",\n"
                                                           "\"firmware_category\": {\n" + c.member + "\n}\n");
    FirmCatalogue catalogue;
    catalogue.LoadFirmJsonFile(file, false);
    ASSERT_EQ(catalogue.mFirm.size(), 1);
    EXPECT_EQ((*catalogue.mFirm[0]).*c.field, QString::fromUtf8(c.value));
  }
}

TEST(Catalogue, FilesPastTheLargestSizeAreSkippedAndNamed) {
  // A description of n bytes: one record whose commands list pads it out.
  auto description = [](const QByteArray& name, qint64 n) {
    // The text is built to an exact length. The filler command takes 22 bytes and is added while
    // at least 24 are free, so the run of blanks after it has a length that cannot be negative.
    // For "Big" and 100 bytes, 57 are free at first, two fillers leave 13, and 13 blanks fill
    // those.
    QByteArray text = "[\n{\n\"name\": \"" + name + "\",\n\"commands\": [\n";
    const QByteArray tail = "\"x\"\n]\n}\n]\n";
    while (text.size() + tail.size() + 24 <= n) text += "\"--chip esp32 erase\",\n";
    text += QByteArray(n - text.size() - tail.size(), ' ');
    return text + tail;
  };
  // The limit is taken from the class, so the sizes follow it, but the message check below expects
  // the words "256 KB" and has to change along with the limit.
  const qint64 largest = FirmCatalogue::kLargestFile;
  struct Case {
    const char* name;
    qint64 description;  // bytes of the description
    qint64 script;       // bytes of a second description's flash script
    bool descriptionRead;
    bool scriptRead;
  } cases[] = {
      {"both at the largest size", largest, largest, true, true},
      {"description one byte over", largest + 1, 100, false, true},
      {"script one byte over", 100, largest + 1, true, false},
      {"both far over", 20 * largest, 20 * largest, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    const QString big = s.write(QStringLiteral("app/firmwares/big.json"), description("Big", c.description));
    // Checks the padding itself: the rows at the limit and one byte over it prove nothing if the
    // file is a byte off.
    ASSERT_EQ(QFileInfo(big).size(), c.description);
    QByteArray script = "esptool.py --chip esp32 --port /dev/${port} erase_flash\n";
    // The padding is one long line of # after the command, a comment to a shell, so the script
    // keeps its one command whatever its size. The command line takes 56 bytes, so a size given in
    // the table must not be smaller.
    script += QByteArray(c.script - script.size(), '#');
    const QString flash = s.write(QStringLiteral("app/firmwares/fw/flash.sh"), script);
    s.write(QStringLiteral("app/firmwares/kit.json"),
            "{\n\"name\": \"Kit\",\n\"description\": \"d\",\n\"repository\": \"r\",\n"
            "\"firmware_category\": {\n\"path\": \"fw\",\n}\n");
    FirmCatalogue catalogue;
    catalogue.appDir = s.at(QStringLiteral("app"));
    ASSERT_TRUE(catalogue.LoadFirmJson({}));
    QStringList expected;
    if (c.descriptionRead) expected << QStringLiteral("Big");
    expected << QStringLiteral("Kit");
    // The pattern keeps names that start with a capital letter, which removes the separators;
    // where those fall is checked in other tests.
    EXPECT_EQ(names(catalogue).filter(QRegularExpression(QStringLiteral("^[A-Z]"))), expected);
    // kit.json comes last in name order, so its entry is the last in the list whether or not the
    // big description was read.
    const FirmRef kit = catalogue.mFirm.last();
    // An oversized script costs the entry its commands, not its place in the list.
    EXPECT_EQ(kit->mCommand.isEmpty(), !c.scriptRead);
    const QStringList problems = catalogue.takeProblems();
    QStringList skipped;
    // Expected in the order of reading: big.json is met before kit.json, and the script is reached
    // through kit.json. The loop below compares the messages by position.
    if (!c.descriptionRead) skipped << big;
    if (!c.scriptRead) skipped << flash;
    ASSERT_EQ(problems.size(), skipped.size());
    for (qsizetype i = 0; i < skipped.size(); ++i) {
      EXPECT_TRUE(problems[i].contains(skipped[i])) << problems[i].toStdString();
      EXPECT_TRUE(problems[i].contains(QStringLiteral("larger than 256 KB"))) << problems[i].toStdString();
    }
    EXPECT_TRUE(catalogue.takeProblems().isEmpty()) << "each problem is told once";
  }
}

TEST(Catalogue, AFailedReimportKeepsTheEarlierCopyAndSaysSo) {
  Scratch s;
  QDir().mkpath(s.at(QStringLiteral("firmwares")));
  const QByteArray first(1000, 'a');
  const QString image = s.write(QStringLiteral("drop/fw.bin"), first);
  FirmCatalogue c;
  c.mFirmFolderX = s.at(QStringLiteral("firmwares"));
  c.LoadFirmJsonFile(image, true);
  ASSERT_EQ(c.mFirm.size(), 1);
  EXPECT_TRUE(c.takeProblems().isEmpty());
  const QString copy = s.at(QStringLiteral("firmwares/fw/fw.bin"));
  // Kept to show later that the failed import leaves the description file as it was, along with
  // the image.
  const QByteArray description = fwtest::readText(s.at(QStringLiteral("firmwares/fw.json"))).toUtf8();

  // The image grows past what the disk still takes: a limit on the size of written files stands
  // in for a full disk.
  s.write(QStringLiteral("drop/fw.bin"), QByteArray(256 * 1024, 'b'));
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write fails with an error instead, as it would on a full disk.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards. At 64 KB it lies
  // between the first image of 1000 bytes and the new one of 256 KB; the new image is written
  // before the limit applies.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  c.LoadFirmJsonFile(image, true);
  // Limit and signal are put back before the checks, so that a failing assertion cannot leave them
  // in force for later tests in this process.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  QFile kept(copy);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the earlier copy is still there";
  // The old bytes must survive whole, so the earlier copy may not be removed or cut short until
  // the new one has been written in full.
  EXPECT_EQ(kept.readAll(), first);
  EXPECT_EQ(QDir(s.at(QStringLiteral("firmwares/fw"))).entryList(QDir::Files | QDir::Hidden), QStringList{"fw.bin"})
      << "no half-written file is left beside it";
  EXPECT_EQ(fwtest::readText(s.at(QStringLiteral("firmwares/fw.json"))).toUtf8(), description);
  EXPECT_EQ(c.mFirm.size(), 1) << "no entry for an image that was not imported";
  const QStringList problems = c.takeProblems();
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(image)) << problems[0].toStdString();
}

// A FIFO where the catalogue expects a description, a flash script or a dropped image is never
// opened waiting for a writer: the catalogue goes on past it, names it, and reads the rest.
TEST(Catalogue, AFifoInAFilesPlaceIsNeverWaitedOnAndIsNamed) {
  const struct {
    const char* name;
    const char* fifo;  // under the scratch folder
    bool dropped;      // dropped on the window instead of lying in the catalogue
    const char* told;  // what the one message says of it
  } cases[] = {
      {"a description", "app/firmwares/a.json", false, "was skipped: it is not a regular file"},
      {"a flash script", "app/firmwares/fw/flash.sh", false, "was skipped: it is not a regular file"},
      {"a dropped image", "drop/fw.bin", true, "was not imported: it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    // The entries B and Kit are there in all three cases. In the first one a.json sorts before
    // b.json, so finding B shows that the reading went on past the FIFO.
    s.write(QStringLiteral("app/firmwares/b.json"), layout0({QStringLiteral("B")}));
    s.write(QStringLiteral("app/firmwares/kit.json"), kitFor("fw"));
    // This folder has no images, so where the script is not the FIFO, Kit simply has no commands
    // and adds no message. That is why one message in all can be expected in each case.
    QDir().mkpath(s.at(QStringLiteral("app/firmwares/fw")));
    QDir().mkpath(s.at(QStringLiteral("drop")));
    const QString fifo = s.at(QString::fromLatin1(c.fifo));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO to read blocks until a writer comes, so a regression here would hang the
    // whole run. The rescue is set up before the load, and the check after it turns a wait into a
    // failure.
    kwtest::FifoRescue rescue({fifo});
    FirmCatalogue catalogue;
    catalogue.appDir = s.at(QStringLiteral("app"));
    ASSERT_TRUE(catalogue.LoadFirmJson({}));
    // The catalogue is loaded first in this case too, since that load sets the folder an image is
    // imported into.
    if (c.dropped) catalogue.LoadFirmJsonFile(fifo, true);
    EXPECT_FALSE(rescue.rescued()) << "the catalogue waited on the FIFO";
    EXPECT_EQ(names(catalogue).filter(QRegularExpression(QStringLiteral("^[A-Z]"))),
              (QStringList{QStringLiteral("B"), QStringLiteral("Kit")}));
    const QStringList problems = catalogue.takeProblems();
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    // The blank after the path makes sure that the message names the FIFO itself and not a longer
    // path that begins the same way.
    EXPECT_TRUE(problems[0].startsWith(fifo + u' ')) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QLatin1String(c.told))) << problems[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(s.at(QStringLiteral("app/firmwares/fw.json")))) << "nothing made for it";
  }
}
