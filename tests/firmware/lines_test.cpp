// Command lines of the firmware writers: the shell form of paths and its reading back (checked
// against /bin/sh), the flashers' lines, the program-slot arithmetic and the ESP install command.
#include "FirmwareTestEnv.h"

#include "firmware/CommandLine.h"
#include "firmware/EspLogic.h"
#include "firmware/FlashRun.h"
#include "firmware/IspLines.h"
#include "firmware/RunLog.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace firmware;

namespace {

// A command's words, parted at blanks.
QStringList words(const QString& command) { return command.split(u' ', Qt::SkipEmptyParts); }

// Flattens the runs into one list with the program in front of its arguments. The borders between
// runs are lost, so callers use it on lines that hold a single command.
QStringList wordsOf(const SplitResult& r) {
  QStringList words;
  for (const CommandRun& run : r.runs) words << run.program << run.arguments;
  return words;
}

}  // namespace

// Checks the escaped form itself and then reads it back as one argument. An empty text needs a
// pair of quotes or the word would vanish, and a line break is quoted because the shell drops a
// backslash followed by a line break. Letters outside ASCII stay as they are.
TEST(ShellForm, EscapesWhatTheShellWouldRead) {
  struct Case {
    const char* text;
    const char* form;
  } cases[] = {
      {"/f/my fw/a$b.bin", "/f/my\\ fw/a\\$b.bin"},
      {"", "''"},
      {"plain_./,+:@%=-09az", "plain_./,+:@%=-09az"},
      {"a'b\"c", "a\\'b\\\"c"},
      {"x;y|z&(1)<2>`~*?#", "x\\;y\\|z\\&\\(1\\)\\<2\\>\\`\\~\\*\\?\\#"},
      {"line\nbreak", "line'\n'break"},
      {"ファーム.bin", "ファーム.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kw::shellForm(QString::fromUtf8(c.text)), QString::fromUtf8(c.form));
    // One word again, whatever it holds.
    const SplitResult back = splitCommandLine(QStringLiteral("tool ") + kw::shellForm(QString::fromUtf8(c.text)));
    // Asserted, not just expected, because the lines below index the first run.
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    ASSERT_EQ(back.runs.size(), 1);
    EXPECT_EQ(back.runs[0].arguments, QStringList{QString::fromUtf8(c.text)});
  }
}

// Semicolons and line ends part the field into runs, while pipes, redirections, expansions, a
// leading ~ and open quotes are refused. Quoting or a backslash makes such characters plain text,
// as in "dtr&&-rts,-dtr,". A # begins a comment at the start of a word alone, so a#b stays whole,
// and separators with nothing between them give no run.
TEST(SplitCommandLine, ReadsWordsAndRunsAndRefusesOperators) {
  struct Case {
    const char* field;
    QList<QStringList> runs;  // empty with refused
    bool refused = false;
  } cases[] = {
      {"tool  -a   'b c' \"d\\\"e\" f\\ g", {{"tool", "-a", "b c", "d\"e", "f g"}}},
      {"t a ; t b\nt c", {{"t", "a"}, {"t", "b"}, {"t", "c"}}},
      {"t 'a;b' \"x|y\" c\\;d", {{"t", "a;b", "x|y", "c;d"}}},
      {"t a\\\nb", {{"t", "ab"}}},
      {"t '' \"\"", {{"t", "", ""}}},
      {"t a # comment ; t b", {{"t", "a"}}},
      {"t a#b", {{"t", "a#b"}}},
      {"t -i \"dtr&&-rts,-dtr,\" -g 0", {{"t", "-i", "dtr&&-rts,-dtr,", "-g", "0"}}},
      {"  ;; ", {}},
      {"t a | b", {}, true},
      {"t a && b", {}, true},
      {"t a > f", {}, true},
      {"t $(touch MARK)", {}, true},
      {"t `touch MARK`", {}, true},
      {"t \"$HOME\"", {}, true},
      {"t ~/fw.bin", {}, true},
      {"t 'open", {}, true},
      {"t \"open", {}, true},
      {"t (x)", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const SplitResult r = splitCommandLine(QString::fromUtf8(c.field));
    EXPECT_EQ(!r.ok(), c.refused) << r.error.toStdString();
    if (c.refused) {
      // A refused line hands back no runs at all, so a caller cannot start the part that was read
      // before the fault.
      EXPECT_TRUE(r.runs.isEmpty());
      continue;
    }
    // The loop below indexes both lists, so a difference in length must end the test here.
    ASSERT_EQ(r.runs.size(), c.runs.size());
    for (qsizetype i = 0; i < r.runs.size(); ++i)
      EXPECT_EQ(QStringList{r.runs[i].program} + r.runs[i].arguments, c.runs[i]);
  }
}

// Compares the splitter with the real shell on random lines. The fixed seed makes a failure
// repeatable, and the alphabet has no pipes, redirections, dollar signs or backquotes, so nothing
// in a random line can start another program or touch a file.
TEST(SplitCommandLine, AgreesWithTheShellOnEveryAcceptedLine) {
  // In an empty folder a bare * matches no file, and the shell leaves it as written, just as the
  // splitter does.
  QTemporaryDir empty;
  QRandomGenerator random(36);
  const QString alphabet = QStringLiteral("ab \t\\'\"x.-*#={}!%,:@éz");
  int compared = 0;
  for (int i = 0; i < 400 && compared < 150; ++i) {
    QString line;
    const int length = random.bounded(1, 14);
    for (int j = 0; j < length; ++j) line += alphabet[random.bounded(int(alphabet.size()))];
    const SplitResult r = splitCommandLine(line);
    // Refused lines have no reading to compare, and wordsOf() cannot tell several runs apart.
    // Blank lines, with no run, are compared.
    if (!r.ok() || r.runs.size() > 1) continue;
    SCOPED_TRACE(line.toStdString());
    EXPECT_EQ(wordsOf(r), fwtest::shWords(line, empty.path()));
    ++compared;
  }
  // Guards against a test that passes by skipping: a splitter that refused nearly everything would
  // fall short of 100.
  EXPECT_GE(compared, 100);
}

// The way back from words to a line and to words again, with one to four words of up to seven
// printable ASCII characters. Empty words are among them and must survive as well.
TEST(ShellForm, RandomWordsComeBackWhole) {
  QTemporaryDir empty;
  QRandomGenerator random(7);
  for (int i = 0; i < 60; ++i) {
    QStringList words;
    const int count = random.bounded(1, 5);
    for (int w = 0; w < count; ++w) {
      QString word;
      const int length = random.bounded(0, 8);
      for (int j = 0; j < length; ++j) word += QChar(char16_t(random.bounded(0x20, 0x7f)));
      words << word;
    }
    const QString line = joinShellForm(words);
    SCOPED_TRACE(line.toStdString());
    const SplitResult back = splitCommandLine(line);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(wordsOf(back), words);
    // The real shell reads the first twenty lines too; the rest are checked with the splitter
    // alone, which spares starting a shell.
    if (i < 20) {
      EXPECT_EQ(fwtest::shWords(line, empty.path()), words);
    }
  }
}

// One command's words: the shell's reading where the text is one command of plain words; text a
// shell would read otherwise has no other reading and is refused, saying what it holds. The
// folder placeholder stays whole wherever it stands.
TEST(ShellWords, OneCommandsWordsOrRefused) {
  // Unlike splitCommandLine(), this reader takes a single command, so a semicolon or a line end is
  // refused even when nothing follows it. The text %PATH with its two backslashes keeps both,
  // where a shell would make one of them outside single quotes; this holds for any letter case and
  // inside quotes.
  const struct {
    const char* name;
    const char* text;
    QStringList words;
    const char* refused;  // what the refusal names; null when read
  } rows[] = {
      {"quotes and escapes", "a 'b c' \"d e\" f\\ g \\\"h\\\"", {"a", "b c", "d e", "f g", "\"h\""}, nullptr},
      {"placeholder, escaped blank", "0x1000 %PATH\\\\my\\ app.bin", {"0x1000", "%PATH\\\\my app.bin"}, nullptr},
      {"placeholder in double quotes", "\"%path\\\\my app.bin\"", {"%path\\\\my app.bin"}, nullptr},
      {"placeholder in single quotes", "'%PATH\\\\my app.bin'", {"%PATH\\\\my app.bin"}, nullptr},
      {"a comment", "a b # c d", {"a", "b"}, nullptr},
      {"operators quoted", "a ';' \"|\" \\(", {"a", ";", "|", "("}, nullptr},
      {"two commands", "a ; touch x", {}, ";"},
      {"a command ended", "a b ;", {}, ";"},
      {"an expansion", "a $(touch x)", {}, "$"},
      {"a variable in double quotes", "a \"${HOME}/b\"", {}, "$"},
      {"an operator", "a > x", {}, ">"},
      {"a pipe", "a | x", {}, "|"},
      {"a parenthesis", "a (x)", {}, "("},
      {"a line end", "a\nb c", {}, "line end"},
      {"an unclosed double quote", "a \"b c", {}, "double quote"},
      {"an unclosed single quote", "a 'b c", {}, "single quote"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const WordsResult read = shellWords(QString::fromUtf8(row.text), kFolderPlaceholder);
    // Compared for refused rows too, whose expected list is empty: no words come with an error.
    EXPECT_EQ(read.words, row.words);
    EXPECT_EQ(read.ok(), row.refused == nullptr) << read.error.toStdString();
    if (row.refused) {
      EXPECT_TRUE(read.error.contains(QString::fromUtf8(row.refused))) << read.error.toStdString();
    }
  }
}

// The ports a run is given are the devices its command names, else the window's port.
TEST(FlashPlan, ThePortsClaimedAreTheDevicesTheCommandNames) {
  // A device is found as a word of its own, behind an = sign or at the end of the line. A device
  // named by two commands is claimed once, in the order of first mention, and a command that names
  // none falls back to the port passed in.
  const struct {
    const char* name;
    const char* field;
    QStringList ports;
  } rows[] = {
      {"a device", "/T/t --port /dev/ttyUSB1 write_flash", {"/dev/ttyUSB1"}},
      {"a device after =", "/T/t --port=/dev/ttyS3 erase_flash", {"/dev/ttyS3"}},
      {"a device last", "/T/t -w fw.bin /dev/pts/4", {"/dev/pts/4"}},
      {"none", "/T/t erase_flash", {"ttyUSB0"}},
      {"each once, in order", "/T/t -p /dev/a ; /T/t -p /dev/a ; /T/t /dev/b", {"/dev/a", "/dev/b"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const FlashPlan plan = planFlash(QString::fromUtf8(row.field), QStringLiteral("/T/t"), true, QStringLiteral("t"));
    ASSERT_TRUE(plan.ok()) << plan.refusal.toStdString();
    EXPECT_EQ(plan.portsToClaim(QStringLiteral("ttyUSB0")), row.ports);
  }
}

// Inputs are given by position: tool, options, file, port, speed, a value for the LPC line, then
// the row's index, its name and the index of the slot count, where 0 means one slot.
TEST(IspLines, BuildsTheFlashersLines) {
  const QString t = QStringLiteral("/T");
  struct Case {
    const char* name;
    bool riscv;
    IspInputs in;
    const char* line;
  } cases[] = {
      {"LPC defaults", false, {t + "/lpc21isp", "", "", "ttyUSB0", "57600", "1200"}, "/T/lpc21isp   /dev/ttyUSB0 57600 1200"},
      {"LPC file", false, {t + "/lpc21isp", " -term -bin ", "/f/fw.BIN", "ttyUSB0", " 57600 ", "1200"},
       "/T/lpc21isp -term -bin /f/fw.BIN /dev/ttyUSB0 57600 1200"},
      {"LPC pty path", false, {t + "/lpc21isp", "", "", "/dev/pts/7", "9600", "12000"}, "/T/lpc21isp   /dev/pts/7 9600 12000"},
      {"RISC-V firm", true, {t + "/stm32flash", "-g 0 -e 112", "/f/fw.bin", "ttyUSB0", "57600", "", 0, "Firm", 0},
       "/T/stm32flash -g 0 -e 112 -w /f/fw.bin /dev/ttyUSB0"},
      {"Read3", true, {t + "/stm32flash", "", "/f/r.bin", "ttyUSB0", "57600", "", 5, "Read3", 0},
       "/T/stm32flash -r /f/r.bin -s 123 -e 1 /dev/ttyUSB0"},
      {"Read3 count 2", true, {t + "/stm32flash", "", "/f/r.bin", "ttyUSB0", "0", "", 5, "Read3", 1},
       "/T/stm32flash -r /f/r.bin -s 122 -e 2 /dev/ttyUSB0"},
      {"Write14", true, {t + "/stm32flash", "", "/f/w.bin", "ttyUSB0", "57600", "", 32, "Write14", 0},
       "/T/stm32flash -w /f/w.bin -s 112 -e 1 /dev/ttyUSB0"},
      {"baud 115200", true, {t + "/stm32flash", "", "/f/r.bin", "ttyUSB0", "115200", "", 5, "Read3", 0},
       "/T/stm32flash -r /f/r.bin -s 123 -e 1 -b 115200 /dev/ttyUSB0"},
      {"no file", true, {t + "/stm32flash", "-g 0 -e 112", "", "ttyUSB0", "abc", "", 20, "Write2", 0},
       "/T/stm32flash -g 0 -e 112 -b abc /dev/ttyUSB0"},
      {"tool with a blank", true, {t + "/my tools/stm32flash", "", "", "ttyUSB0", "57600", "", 0, "Firm", 0},
       "/T/my\\ tools/stm32flash /dev/ttyUSB0"},
  };
  // In the RISC-V line a speed of 57600 or 0 adds no -b, while other text such as abc is passed on
  // as it is. Without a file, -w, -s and -e of the slot are left out together. The prefix /dev/ is
  // added to a bare port name and not to a full path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.riscv ? riscLine(c.in) : lpcLine(c.in), QString::fromUtf8(c.line));
  }
}

// Goes through the read and write rows with each slot count, including -1 for no choice. Where too
// many slots are asked for, the number of pages shrinks and the last page stays: Write14 ends at
// page 112, the lowest one, so it gets a single page whatever the count.
TEST(IspLines, NoSlotTransferLeavesItsSlots) {
  const QStringList rows = firmFileRows();
  for (int row = 2; row < rows.size(); ++row) {
    if (rows[row] == QStringLiteral("-")) continue;
    const int n = slotNumber(rows[row]);
    for (int k = -1; k < kSlots; ++k) {
      // The options are left empty, so the first -e in the line is the slot's own and the search
      // below finds the right number.
      IspInputs in{QStringLiteral("/T/stm32flash"), {}, QStringLiteral("/f/s.bin"), QStringLiteral("ttyUSB0"),
                   QStringLiteral("57600"), {}, row, rows[row], k};
      const QStringList words = riscLine(in).split(u' ');
      const int start = words[words.indexOf(QStringLiteral("-s")) + 1].toInt();
      const int pages = words[words.indexOf(QStringLiteral("-e")) + 1].toInt();
      SCOPED_TRACE(QStringLiteral("%1 k=%2").arg(rows[row]).arg(k).toStdString());
      EXPECT_GE(pages, 1);
      EXPECT_GE(start, 112);
      EXPECT_EQ(start + pages - 1, kTopPage - n);  // the run ends at the chosen slot's page
    }
  }
}

// Sizes round up to whole slots of 1024 bytes, so 5000 bytes take 5, and 15360 bytes fill the 15
// there are. No value comes back for an empty file or one byte more than that.
TEST(IspLines, SlotsOptionsAndBlanks) {
  struct Size {
    qint64 bytes;
    std::optional<int> count;
  } sizes[] = {{0, std::nullopt}, {1, 1}, {1000, 1}, {1024, 1}, {1025, 2}, {5000, 5}, {15360, 15}, {15361, std::nullopt}};
  for (const Size& s : sizes) EXPECT_EQ(slotsForSize(s.bytes), s.count) << s.bytes;

  // A .bin file needs -bin and a .hex file must not have it. An option already there in capitals
  // is recognised and not added twice, and an unsupported extension gives no result. Blanks next
  // to a removed option remain, as in the first and third rows.
  struct Edit {
    const char* options;
    const char* file;
    std::optional<QString> result;
  } edits[] = {
      {"-hex -term", "fw.BIN", QStringLiteral(" -term -bin")},
      {"-BIN", "fw.bin", QStringLiteral("-BIN")},
      {"-wipe -bin", "fw.hex", QStringLiteral("-wipe ")},
      {"-wipe", "fw.elf", std::nullopt},
  };
  for (const Edit& e : edits)
    EXPECT_EQ(lpcOptionsForFile(QString::fromUtf8(e.options), QString::fromUtf8(e.file)), e.result) << e.file;

  // Pairs are replaced in one pass and the ends are trimmed: three blanks make one pair and one
  // single, so two are left between -a and -b.
  EXPECT_EQ(collapseBlankPairs(QStringLiteral("  -a   -b ")), QStringLiteral("-a  -b"));
  // The option is the part of the row before the colon. Its <n> is kept for the user to fill in.
  EXPECT_EQ(optionOfRow(QStringLiteral("-try<n>: try n times to synchronise")), QStringLiteral("-try<n>"));
  // The quotes belong to the option text, since without them the && would be read as an operator.
  EXPECT_EQ(optionOfRow(riscFirmPresets()[1]), QStringLiteral("-i \"dtr&&-rts,-dtr,\" -g 0 -e 112"));
  EXPECT_EQ(slotNumber(QStringLiteral("Firm")), 0);
  EXPECT_EQ(slotNumber(QStringLiteral("Write14")), 14);
  EXPECT_EQ(ispBaudRows().size(), 12);
  EXPECT_EQ(lpcOptionRows().size(), 22);
  EXPECT_EQ(firmFileRows().size(), 33);
}

// A record holds its command as lists of words, one list per call of the tool. MakeCommand puts
// the tool in front of each, fills in chip, port, speed and folder, and joins the calls with a
// semicolon. The backslash pairs of the record become slashes.
TEST(EspLogic, InstallCommandOfARecord) {
  FirmClass demo;
  demo.mName = QStringLiteral("demo");
  demo.mFirmFolder = QStringLiteral("/Firm/demo");
  demo.mPath = QStringLiteral("bin");
  demo.mCommand = {words(" --chip esp32 --port %port --baud %baud erase_flash"),
                   words("--chip esp32 --port %port --baud %baud write_flash 0x1000 %PATH\\\\boot.bin ")};
  const EspCommandInputs in{QStringLiteral("/Tools/esptool/esptool"), QStringLiteral("ttyUSB0"), QStringLiteral("921600"),
                            QStringLiteral("esp32")};
  EXPECT_EQ(MakeCommand(demo, in),
            QStringLiteral("/Tools/esptool/esptool --chip esp32 --port /dev/ttyUSB0 --baud 921600 erase_flash ; "
                           "/Tools/esptool/esptool --chip esp32 --port /dev/ttyUSB0 --baud 921600 write_flash 0x1000 "
                           "/Firm/demo/bin/boot.bin"));

  struct Case {
    const char* name;
    QString path;
    QString command;
    QString line;
  } cases[] = {
      {"letter case", {}, QStringLiteral("--chip %CHIP --port %PORT --baud %Baud x %path\\\\a.bin"),
       QStringLiteral("/T/e --chip esp32 --port /dev/ttyUSB0 --baud 921600 x /Firm/demo/a.bin")},
      {"nested path", QStringLiteral("a\\\\b"), QStringLiteral("0x1000 %PATH\\\\boot.bin"),
       QStringLiteral("/T/e 0x1000 /Firm/demo/a/b/boot.bin")},
      {"operators are words", {}, QStringLiteral("--chip esp32 ; touch MARK $(x)"),
       QStringLiteral("/T/e --chip esp32 \\; touch MARK \\$\\(x\\)")},
  };
  // Placeholders are found in any letter case. A semicolon or $(x) inside a record comes out
  // escaped, so it reaches the tool as an argument and cannot begin a second command.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirmClass r;
    r.mFirmFolder = QStringLiteral("/Firm/demo");
    r.mPath = c.path;
    r.mCommand = {words(c.command)};
    EXPECT_EQ(MakeCommand(r, {QStringLiteral("/T/e"), QStringLiteral("ttyUSB0"), QStringLiteral("921600"), QStringLiteral("esp32")}),
              c.line);
  }
  FirmClass separator;
  separator.mName = QStringLiteral("-");
  // A record named "-" is a dividing row of the list and yields no command.
  EXPECT_FALSE(MakeCommand(separator, in));
  FirmClass none;
  none.mCommand = {words("--chip esp32"), words("x")};
  // With no tool given, the blank that would follow it stays in front of x, giving two after the
  // semicolon, while the one at the start of the line is trimmed.
  EXPECT_EQ(MakeCommand(none, {}), QStringLiteral("--chip esp32 ;  x"));
  // A folder with a blank stays one argument.
  FirmClass spaced = demo;
  spaced.mFirmFolder = QStringLiteral("/my firm/demo");
  // Read back with the splitter, since the escaped text alone would not show that the path is
  // still one word.
  const SplitResult read = splitCommandLine(*MakeCommand(spaced, in));
  ASSERT_EQ(read.runs.size(), 2);
  EXPECT_EQ(read.runs[1].arguments.last(), QStringLiteral("/my firm/demo/bin/boot.bin"));
}

TEST(EspLogic, PresetRowsPortsAndSpeeds) {
  struct Case {
    const char* version;
    const char* row;
  } cases[] = {{"1.2", "fw (v1.2)"}, {"v1.2", "fw (v1.2)"}, {"V1.2", "fw (V1.2)"}, {"", "fw ()"}};
  // The v is put in front where the version has neither v nor V; an empty version stays empty,
  // without a v.
  for (const Case& c : cases) {
    FirmClass r;
    r.mName = QStringLiteral("fw");
    r.mVersion = QString::fromUtf8(c.version);
    EXPECT_EQ(presetRow(r), QString::fromUtf8(c.row));
  }
  std::array<QString, 6> ports;
  for (const char* p : {"A", "B", "C", "c"}) rememberPort(ports, QString::fromLatin1(p));
  // The newest port comes first. The last one, c, counts as the C already there, so no second
  // entry is made and the older spelling stays.
  EXPECT_EQ(QStringList(ports.begin(), ports.begin() + 4), (QStringList{"C", "B", "A", ""}));
  EXPECT_EQ(preferredPortRow({"Bluetooth-Incoming-Port", "SLAB_USBtoUART", "slab_usbtouart2"}), 1);
  // The name is matched with its letter case, so this spelling is not taken and the first row is
  // used instead. An empty list gives -1.
  EXPECT_EQ(preferredPortRow({"x", "slab_usbtouart"}), 0);
  EXPECT_EQ(preferredPortRow({}), -1);
  EXPECT_EQ(espBaudRows().size(), 16);
  EXPECT_EQ(espMonitorRows().size(), 14);
}

// A log shows no line longer than a piece: the line the log ends in goes on in a new line where
// it would grow past one; line ends already there start the count again.
TEST(RunLog, LongLinesGoOnInPieces) {
  // The rows use a piece of 4. With 3 characters already in the last line, abcde has room for one:
  // a, a line break, then bcde. A line that is exactly full gets its break when more text comes
  // and not before.
  const struct {
    const char* name;
    qsizetype tail;  // length of the log's last line
    QString text;
    QString shown;
  } rows[] = {
      {"short", 0, QStringLiteral("abc"), QStringLiteral("abc")},
      {"exactly a piece", 0, QStringLiteral("abcd"), QStringLiteral("abcd")},
      {"one past", 0, QStringLiteral("abcde"), QStringLiteral("abcd\ne")},
      {"continues the last line", 3, QStringLiteral("abcde"), QStringLiteral("a\nbcde")},
      {"last line already full", 4, QStringLiteral("ab"), QStringLiteral("\nab")},
      {"line ends reset the count", 2, QStringLiteral("ab\nabcdefghi\n"), QStringLiteral("ab\nabcd\nefgh\ni\n")},
      {"a line end right at the piece", 0, QStringLiteral("abcd\nx"), QStringLiteral("abcd\nx")},
      {"nothing", 4, QString(), QString()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(firmware::inPieces(row.text, row.tail, 4), row.shown);
  }
  // An endless line fed in reads of any size never shows a line past the piece.
  QString log;
  QRandomGenerator random(7);
  while (log.size() < 100000) {
    // Length of the unfinished last line. With no line break yet, lastIndexOf gives -1, and adding
    // 1 makes the whole log count as that line.
    const qsizetype tail = log.size() - (log.lastIndexOf(u'\n') + 1);
    log += firmware::inPieces(QString(random.bounded(1, 9000), u'y'), tail, firmware::kLogPiece);
  }
  for (const QString& line : log.split(u'\n')) ASSERT_LE(line.size(), firmware::kLogPiece);
  // The log consists of y and line breaks alone, so cutting the text into pieces brought in no
  // other character.
  EXPECT_EQ(log.count(u'y'), log.size() - log.count(u'\n'));
}
