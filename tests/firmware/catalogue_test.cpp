// The ESP firmware catalogue on disk: the two description layouts, flash scripts (read, or made
// in memory for a folder without one), the import of a dropped image, and records that would
// reach outside their folder.
#include "FirmwareTestEnv.h"

#include "firmware/FirmCatalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using firmware::FirmCatalogue;
using fwtest::Scratch;

namespace {

QByteArray layout0(const QStringList& names, const QString& path = {}) {
  QByteArray text = "[\n";
  for (const QString& name : names) {
    text += "  {\n    \"name\": \"" + name.toUtf8() + "\",\n    \"version\": \"1.0\",\n";
    if (!path.isEmpty()) text += "    \"path\": \"" + path.toUtf8() + "\",\n";
    text += "    \"commands\": [\n      \"--chip esp32 --port %port x\"\n    ]\n  },\n";
  }
  return text + "]\n";
}

QStringList names(const FirmCatalogue& c) {
  QStringList out;
  for (const FirmRef& r : c.mFirm) out << r->mName;
  return out;
}

QStringList words(const QString& command) { return command.split(u' ', Qt::SkipEmptyParts); }

}  // namespace

TEST(Catalogue, FilesInNameOrderWithSeparators) {
  Scratch s;
  s.write(QStringLiteral("firmwares/b.json"), layout0({"B1", "B2"}));
  s.write(QStringLiteral("firmwares/A.JSON"), layout0({"A1", "A2"}));
  s.write(QStringLiteral("firmwares/.hidden.json"), layout0({"H"}));
  s.write(QStringLiteral("firmwares/.dot/c.json"), layout0({"H2"}));
  s.write(QStringLiteral("firmwares/note.txt"), layout0({"T"}));
  s.write(QStringLiteral("firmwares/empty.json"), "");
  s.write(QStringLiteral("firmwares/c/sub.json"), "[\n\"commands\": []\n]\n");
  s.stub(QStringLiteral("esptool/esptool"));
  FirmCatalogue c;
  ASSERT_TRUE(c.LoadFirmJson(s.at(QStringLiteral("esptool/esptool"))));
  EXPECT_EQ(c.mFirmFolderX, s.at(QStringLiteral("firmwares")));
  // A file with no record still brings its separator.
  EXPECT_EQ(names(c), (QStringList{"A1", "A2", "-", "B1", "B2", "-"}));
  EXPECT_EQ(c.mFirm[0]->mFirmFolder, s.at(QStringLiteral("firmwares")));

  FirmCatalogue none;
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
  EXPECT_EQ(names(c), (QStringList{"One", "Two", "-", "Three"}));
}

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
  EXPECT_EQ(c.mFirm[0]->mVersion, QStringLiteral("Bar\""));  // no comma: the quote stays
  EXPECT_EQ(c.mFirm[0]->mPath, QStringLiteral("p"));
  EXPECT_EQ(c.mFirm[0]->mCommand, (QStringList{" a", "b "}));
  EXPECT_EQ(c.mFirm[1]->mCommand, QStringList{QStringLiteral(" x %PATH y \\\\\\ z ")});
}

TEST(Catalogue, SecondLayoutCarriedValuesAndFlashScript) {
  Scratch s;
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
  ASSERT_EQ(names(c), (QStringList{"Kit", "Kit Core"}));
  const FirmClass& first = *c.mFirm[0];
  EXPECT_EQ(first.mType, 1);
  EXPECT_EQ(first.mBaud, QStringLiteral("921600,"));
  EXPECT_EQ(first.mDevice, QStringLiteral("M5Stack"));
  EXPECT_EQ(first.mVersion, QStringLiteral("2.0"));  // given after the records
  EXPECT_EQ(c.mFirm[1]->mBaud, QStringLiteral("\"115200\""));
  ASSERT_EQ(first.mCommand.size(), 2);
  EXPECT_EQ(first.mCommand[0],
            QStringLiteral(" --chip esp32 --port %port --baud %baud write_flash  0x1000 %PATH\\\\boot.bin 0x10000 %PATH\\\\my "
                           "0x8000 %PATH\\\\ "));
  EXPECT_EQ(first.mCommand[1], QStringLiteral(" --chip esp32 --port /dev/ttyS0 --baud 115200 erase_flash "));
}

TEST(Catalogue, MadeFlashScriptIsReadAndNeverWritten) {
  Scratch s;
  s.write(QStringLiteral("cat/fw/bootloader_0x1000.bin"), "b");
  s.write(QStringLiteral("cat/fw/app_0x10000.bin"), "a");
  s.write(QStringLiteral("cat/fw/readme.txt"), "r");
  const std::optional<QByteArray> script = FirmCatalogue::MakeFlashShell(s.at(QStringLiteral("cat/fw")));
  ASSERT_TRUE(script);
  const QString text = QString::fromUtf8(*script);
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 28 + 4);
  EXPECT_EQ(lines[0], QStringLiteral("#!/bin/bash"));
  EXPECT_EQ(lines[7], QStringLiteral("    Linux*)     machine=Linux;;"));
  EXPECT_EQ(lines[27], QStringLiteral("--flash_mode dio --flash_freq 80m --flash_size detect  \\"));
  EXPECT_EQ(lines[28], QStringLiteral("0x10000 app_0x10000.bin \\"));
  EXPECT_EQ(lines[29], QStringLiteral("0x1000 bootloader_0x1000.bin"));
  EXPECT_EQ(lines[30], QString());
  EXPECT_FALSE(FirmCatalogue::MakeFlashShell(s.at(QStringLiteral("cat"))));

  FirmClass record;
  record.mPath = QStringLiteral("fw");
  FirmCatalogue::LoadFlashCmd(record, s.at(QStringLiteral("cat")));
  ASSERT_EQ(record.mCommand.size(), 1);
  const QStringList w = words(record.mCommand[0]);
  EXPECT_EQ(w.mid(0, 6), (QStringList{"--chip", "esp32", "--port", "%port", "--baud", "%baud"}));
  EXPECT_EQ(w.mid(w.size() - 5), (QStringList{"detect", "0x10000", "%PATH\\\\app_0x10000.bin", "0x1000",
                                             "%PATH\\\\bootloader_0x1000.bin"}));
  EXPECT_FALSE(QFileInfo::exists(s.at(QStringLiteral("cat/fw/flash.sh"))));
  EXPECT_EQ(QDir(s.at(QStringLiteral("cat/fw"))).entryList(QDir::Files).size(), 3);
}

TEST(Catalogue, DroppedImageBecomesAnEntry) {
  Scratch s;
  s.write(QStringLiteral("app/tools/bin/boot_app0.bin"), "0");
  s.write(QStringLiteral("app/tools/bin/bootloader_qio_80m.bin"), "1");
  s.write(QStringLiteral("app/tools/bin/partitions.bin"), "2");
  s.write(QStringLiteral("app/tools/bin/readme.txt"), "3");
  QDir().mkpath(s.at(QStringLiteral("firmwares")));
  const QString image = s.write(QStringLiteral("drop/fw.bin"), "image");
  {
    QFile f(image);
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
  ASSERT_EQ(c.mFirm.size(), 2);
  EXPECT_EQ(c.mFirm[0]->mName, QStringLiteral("fw Ver240305_140709"));
  EXPECT_EQ(c.mFirm[0]->mPath, QStringLiteral("fw"));
  EXPECT_TRUE(c.mFirm[0]->mCommand[0].startsWith(u' '));
  EXPECT_TRUE(c.mFirm[0]->mCommand[0].contains(QStringLiteral("0x10000 %PATH\\\\fw.bin")));

  // Without a catalogue folder, and in a dropped folder's walk, nothing is imported.
  FirmCatalogue bare;
  bare.LoadFirmJsonFile(image, true);
  bare.mFirmFolderX = s.at(QStringLiteral("firmwares"));
  bare.LoadFirmJsonFolder(s.at(QStringLiteral("drop")), false);
  EXPECT_TRUE(bare.mFirm.isEmpty());
}

TEST(Catalogue, NothingReachesOutsideItsFolder) {
  Scratch s;
  QDir().mkpath(s.at(QStringLiteral("outside")));
  s.write(QStringLiteral("outside/flash.sh"), "esptool.py --chip esp32 --port /dev/${port} erase_flash\n");
  QDir().mkpath(s.at(QStringLiteral("cat")));
  ASSERT_TRUE(QFile::link(s.at(QStringLiteral("outside")), s.at(QStringLiteral("cat/link"))));
  s.write(QStringLiteral("cat/in/flash.sh"), "esptool.py --chip esp32 --port /dev/${port} erase_flash\n");
  const QString first = s.write(QStringLiteral("cat/a.json"), layout0({"up"}, QStringLiteral("..\\\\outside")) +
                                                                   layout0({"ok"}, QStringLiteral("in")));
  const QString second = s.write(QStringLiteral("cat/b.json"),
                                 "{\n\"description\": \"d\",\n\"repository\": \"r\",\n"
                                 "\"firmware_category\": {\n\"path\": \"link\",\n}\n"
                                 "\"firmware_category\": {\n\"path\": \"in\",\n}\n"
                                 "\"firmware_category\": {\n\"path\": \"/etc\",\n}\n");
  FirmCatalogue c;
  c.LoadFirmJsonFile(first, false);
  c.LoadFirmJsonFile(second, false);
  EXPECT_EQ(names(c), QStringList{QStringLiteral("ok")} << QString());
  ASSERT_EQ(c.mFirm.size(), 2);
  EXPECT_EQ(c.mFirm[1]->mPath, QStringLiteral("in"));
  EXPECT_EQ(c.mFirm[1]->mCommand, QStringList{QStringLiteral(" --chip esp32 --port %port erase_flash ")});

  struct Name {
    const char* file;
  } refused[] = {{".bin"}, {"..bin"}, {"...bin"}, {"a\"b.bin"}, {"a\\b.bin"}};
  for (const Name& n : refused) {
    SCOPED_TRACE(n.file);
    const QString image = s.write(QStringLiteral("drop/") + QString::fromUtf8(n.file), "x");
    FirmCatalogue d;
    d.mFirmFolderX = s.at(QStringLiteral("cat"));
    const QStringList before = QDir(s.at(QStringLiteral("cat"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    d.LoadFirmJsonFile(image, true);
    EXPECT_TRUE(d.mFirm.isEmpty());
    EXPECT_EQ(QDir(s.at(QStringLiteral("cat"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
}
