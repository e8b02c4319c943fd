// kwk.txt as the user meets it: written on the first run, read back over the defaults, robust
// against damaged files, kept whole when a save fails, and free of secrets.
#include "PrefsTestEnv.h"

#include "charset/RbtModule.h"
#include "prefs/PrefsKeyTable.h"
#include "prefs/RegModuleColors.h"
#include "prefs/ShellHooks.h"
#include "prefs/TovLanguageIndex.h"
#include "support/FailingDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using prefstest::PrefsTest;

namespace {

// Runs PreferClass against real files in the fixture's own folders, with the fixture's store
// standing in for the credential store. A typical test writes a file, builds an object, calls
// ReadData and checks the fields; others fill an object, call WriteData and check the bytes on
// disk. A load also sets process-wide state such as RbtModule::gSSize, TovLanguage::gQLn and the
// RegModule colours, which outlives the object and so needs resetting where a leftover could
// satisfy a check. The later tests block or fill the target folder and check what is kept and how
// often the user is told.
const QString kSepa = QStringLiteral("<--SEPA-->");

QString repeated(const QString& s, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every line the file would hold for p, keyed by its key; secret entries under "secret:" + name.
QMap<QString, QString> encodedRows(PreferClass& p) {
  QMap<QString, QString> rows;
  for (const prefs_detail::KeyRow& row : prefs_detail::keyTable()) {
    // A count of 0 marks a single key without an index. It still has one value, so it is encoded
    // once, with i = 0.
    const int count = row.count == 0 ? 1 : row.count;
    for (int i = 0; i < count; ++i) {
      const std::optional<QString> value = prefs_detail::encodeValue(p, row, i);
      const QString prefix = row.place == prefs_detail::Place::Secret ? QStringLiteral("secret:") : QString();
      rows.insert(prefix + prefs_detail::keyOf(row, i), value.value_or(QStringLiteral("<none>")));
    }
  }
  return rows;
}

TEST_F(PrefsTest, FirstRunWritesTheDefaultsAndReadsThemBack) {
  auto prefs = startUp();
  const QByteArray bytes = readBytes(prefsFile());
  ASSERT_FALSE(bytes.isEmpty()) << "kwk.txt missing at " << prefsFile().toStdString();
  // The file is plain UTF-8 without a byte order mark, with LF line ends and a final line end.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_FALSE(bytes.contains('\r'));
  EXPECT_TRUE(bytes.endsWith('\n'));

  const QStringList lines = fileLines();
  // Asserted, because the next checks index into the list.
  ASSERT_EQ(lines.size(), 102);
  EXPECT_EQ(lines[0], QStringLiteral("Version=2"));
  // The file says N while the loaded object says true further down: the defaults are written
  // first, and the link update that sets the flag runs in the load that follows.
  EXPECT_EQ(lines[1], QStringLiteral("UpChk001=N"));
  EXPECT_TRUE(lines.contains(QStringLiteral("AICount=3")));
  EXPECT_TRUE(lines.contains(QStringLiteral("AIName0=Gemini (3.8 Flash)")));
  EXPECT_TRUE(lines.contains(QStringLiteral("toolwinX=0")));
  const QStringList linkSite = lines.filter(QRegularExpression(QStringLiteral("^LinkSite=")));
  ASSERT_EQ(linkSite.size(), 1);
  // A separator follows every entry, the empty ones too, so a list of 20 always shows 20
  // separators whatever it holds.
  EXPECT_EQ(linkSite[0].count(kSepa), 20);
  for (const QString& l : lines) {
    SCOPED_TRACE(l.toStdString());
    EXPECT_FALSE(l.startsWith(QLatin1String("FtpPwd")) || l.startsWith(QLatin1String("sudopwd")) ||
                 l.startsWith(QLatin1String("AIApiKey")) || l.startsWith(QLatin1String("LastFtpPwd")));
  }

  // The load of that file leaves the defaults, and the one-time link update keeps the built-in rows.
  PreferClass defaults;
  EXPECT_TRUE(prefs->mUpChk001);
  EXPECT_EQ(prefs->mLinkSite, defaults.mLinkSite);
  EXPECT_EQ(prefs->mLinkURL, defaults.mLinkURL);
  EXPECT_EQ(prefs->mUserCmd, defaults.mUserCmd);
  EXPECT_EQ(prefs->mAIName, defaults.mAIName);
  EXPECT_EQ(prefs->mKeyBuffer, 9);
  // The load hands the key buffer size on to RbtModule, so the two values must agree after every
  // start.
  EXPECT_EQ(RbtModule::gSSize, 9);
  // The defaults hold no password or key, so a first run leaves no entry in the store.
  EXPECT_TRUE(store.entries.isEmpty());
}

TEST_F(PrefsTest, AFreshSaveIsTheDefaultFileByteForByte) {
  // The expected file follows the key table row by row with the documented defaults; the link
  // rows, download sites and AI endpoints are the program's own choices. No resource lookup is
  // installed here, so no tool or folder line is written.
  const QByteArray expected = readBytes(kwtest::sourceDir() + QStringLiteral("/tests/prefs/data/default-kwk.txt"));
  ASSERT_FALSE(expected.isEmpty());
  // Compares line by line first, so that a failure names the line, and then the whole content. The
  // loop stops at the shorter file; the size check after it reports missing or extra lines.
  const auto sameBytes = [&](const QByteArray& written) {
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = written.split('\n');
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
      EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(written, expected);
  };
  {
    SCOPED_TRACE("a save of the defaults");
    PreferClass prefs;
    ASSERT_TRUE(prefs.WriteData());
    sameBytes(readBytes(prefsFile()));
  }
  {
    SCOPED_TRACE("the file the first start leaves");
    // The save above left a file, and with it in place startUp would not be a first start.
    QFile::remove(prefsFile());
    startUp();
    sameBytes(readBytes(prefsFile()));
  }
}

TEST_F(PrefsTest, EveryKeyRowSurvivesAWriteAndARead) {
  QTemporaryDir folders;
  const QString existing = folders.path() + QStringLiteral("/with space");
  QDir().mkpath(existing);
  const QString gone = folders.path() + QStringLiteral("/deleted");
  // This folder has to exist for now; it is deleted after the fields are filled, to act as a
  // folder that vanished before the save.
  QDir().mkpath(gone);

  PreferClass original;
  // A non-default value of each row's encoding, distinct per key.
  int n = 0;
  for (const prefs_detail::KeyRow& row : prefs_detail::keyTable()) {
    const int count = row.count == 0 ? 1 : row.count;
    for (int i = 0; i < count; ++i, ++n) {
      const prefs_detail::FieldRef ref = row.field(original, i);
      const QString tag = prefs_detail::keyOf(row, i);
      switch (row.enc) {
        case prefs_detail::Enc::Integer: {
          // A row that keeps out-of-range numbers takes a distinct value, such as 1012 for n = 12.
          // The other rows would replace such a number on reading, so they get 1, or their maximum
          // if that is lower.
          const prefs_detail::Range& r = row.range;
          *std::get<qint64*>(ref) = r.how == prefs_detail::OutOfRange::Keep ? 1000 + n : std::min<qint64>(r.max, 1);
          break;
        }
        case prefs_detail::Enc::Flag: *std::get<bool*>(ref) = !*std::get<bool*>(ref); break;
        // The factor stays below 80 so that no channel overflows into its neighbour: 79 times
        // 0x010203 is 0x4F9EED.
        case prefs_detail::Enc::Colour: *std::get<RegModule::SyntaxColor*>(ref) = RegModule::SyntaxColor(0x010203 * (n % 80)); break;
        // The accented letter shows that text survives the trip through UTF-8.
        case prefs_detail::Enc::Text: *std::get<QString*>(ref) = QStringLiteral("t\u00E9xt %1").arg(tag); break;
        case prefs_detail::Enc::List: {
          auto& list = *std::get<PreferClass::Strings<20>*>(ref);
          // Entries 0, 3, 6 and so on are empty, the first one included. They must keep their
          // places, or the entries after them would move up on reading.
          for (std::size_t k = 0; k < list.size(); ++k) list[k] = k % 3 ? QStringLiteral("%1-%2").arg(tag).arg(k) : QString();
          break;
        }
        case prefs_detail::Enc::Path: *std::get<QString*>(ref) = existing; break;
      }
    }
  }
  original.mUpChk001 = true;  // else the load merges the link rows
  // These values replace what the loop stored. Ten profiles bring all the AI rows and their keys
  // into the file and the store, and selection 7 is valid only with a count above 7.
  original.mAICount = 10;
  original.mAISelectedIndex = 7;
  original.mKeyBuffer = 30;
  original.mUserCmd[0] = QStringLiteral("A=1");
  original.mLinkURL[4] = QStringLiteral("https://example.org/page?a=b&c=d");
  original.toolwinX = -12;
  original.mMjUdpRemotePort = -1;
  original.mROMFolder = gone;
  // Deleted after the field was set, so the object still names a folder that is gone when
  // WriteData runs.
  QDir(gone).removeRecursively();

  ASSERT_TRUE(original.WriteData());
  const QMap<QString, QString> written = encodedRows(original);
  EXPECT_TRUE(fileLines().contains(QStringLiteral("UserCmd0=A=1")));
  EXPECT_TRUE(fileLines().contains(QStringLiteral("toolwinX=-12")));
  EXPECT_TRUE(fileLines().filter(QStringLiteral("ROMFolderShellPath")).isEmpty());

  // The secret rows return through the fixture's store and the others through the file; the
  // comparison below covers both.
  PreferClass reloaded;
  reloaded.mROMFolder = QStringLiteral("/");  // a path without a line keeps what the object holds
  ASSERT_TRUE(reloaded.ReadData());
  QMap<QString, QString> read = encodedRows(reloaded);
  EXPECT_EQ(read.value(QStringLiteral("ROMFolderShellPath")), QStringLiteral("/"));
  // The kept "/" has just been checked. It is replaced by the marker for a missing line so that
  // the loop can compare this row like the others.
  read.insert(QStringLiteral("ROMFolderShellPath"), QStringLiteral("<none>"));
  for (auto it = written.begin(); it != written.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(read.value(it.key()), it.value());
  }
  EXPECT_EQ(reloaded.mLinkURL[4], QStringLiteral("https://example.org/page?a=b&c=d"));
  EXPECT_EQ(reloaded.mCmdFolder[5], QFileInfo(existing).absoluteFilePath());
}

// What the reader makes of single lines. Each case writes the file, starts up and checks.
TEST_F(PrefsTest, ReadingRules) {
  QTemporaryDir folders;
  const QString cmdFolder = folders.path() + QStringLiteral("/cmd");
  // The folder must really exist, since a path that is not on the disk is loaded as empty.
  QDir().mkpath(cmdFolder);
  struct Case {
    const char* name;
    QStringList lines;
    // A std::function and not a plain function pointer, because one of the checks captures
    // cmdFolder.
    std::function<void(const PreferClass&)> check;
  };
  const Case cases[] = {
      {"empty integer stores 0", {"UpChk001=Y", "MDIWinX=", "MjUdpLocalPort="},
       [](const PreferClass& p) {
         // A key with an empty value counts as 0. A missing key is different: it leaves the
         // default, as the next case shows.
         EXPECT_EQ(p.MDIWinX, 0);
         EXPECT_EQ(p.mMjUdpLocalPort, 0);
       }},
      {"missing key keeps default", {"UpChk001=Y"}, [](const PreferClass& p) { EXPECT_EQ(p.mMjUdpLocalPort, 20000); }},
      {"integer forms", {"toolwinX=-12.9xyz", "toolwinY=abc", "termwinX=+7", "termwinY=99999999999999999999999"},
       [](const PreferClass& p) {
         // The sign and the leading digits count and the rest is dropped, so "-12.9xyz" gives -12.
         // Text without digits gives 0, and a number too large for 64 bits stops at the largest
         // one.
         EXPECT_EQ(p.toolwinX, -12);
         EXPECT_EQ(p.toolwinY, 0);
         EXPECT_EQ(p.termwinX, 7);
         EXPECT_EQ(p.termwinY, std::numeric_limits<qint64>::max());
       }},
      {"AICount above 10", {"AICount=25"}, [](const PreferClass& p) { EXPECT_EQ(p.mAICount, 10); }},
      {"AICount negative gives default profiles", {"AICount=-3", "AIName0=Mine", "AIName5=Kept"},
       [](const PreferClass& p) {
         // The default profiles are put in after the lines are read: they replace "Mine" in row 0,
         // while row 5 lies beyond the three defaults and keeps what the file says.
         EXPECT_EQ(p.mAICount, 3);
         EXPECT_EQ(p.mAISelectedIndex, 0);
         EXPECT_EQ(p.mAIName[0], QStringLiteral("Gemini (3.8 Flash)"));
         EXPECT_EQ(p.mAIName[5], QStringLiteral("Kept"));
       }},
      {"selection beyond count", {"AICount=2", "AISelectedIndex=5"}, [](const PreferClass& p) { EXPECT_EQ(p.mAISelectedIndex, 0); }},
      {"negative selection", {"AISelectedIndex=-1"}, [](const PreferClass& p) { EXPECT_EQ(p.mAISelectedIndex, 0); }},
      {"AI index 10 ignored, 9 read", {"AICount=10", "AIName10=Ten", "AIName9=Nine", "AIName=None"},
       [](const PreferClass& p) {
         // "AIName10" must not be taken for row 1 with a stray digit, nor "AIName" without an
         // index for row 0, so both rows still show their defaults.
         EXPECT_EQ(p.mAIName[9], QStringLiteral("Nine"));
         EXPECT_EQ(p.mAIName[1], QStringLiteral("Ollama (Local)"));
         EXPECT_EQ(p.mAIName[0], QStringLiteral("Gemini (3.8 Flash)"));
       }},
      {"KeyBuffer 0", {"KeyBuffer=0"},
       [](const PreferClass& p) {
         // A buffer of 0 is replaced by 9, and RbtModule gets the corrected value, not the one in
         // the file.
         EXPECT_EQ(p.mKeyBuffer, 9);
         EXPECT_EQ(RbtModule::gSSize, 9);
       }},
      {"KeyBuffer 30", {"KeyBuffer=30"},
       [](const PreferClass& p) {
         EXPECT_EQ(p.mKeyBuffer, 30);
         EXPECT_EQ(RbtModule::gSSize, 30);
       }},
      {"cat commands reset", {"LastLoad=xxCATyy", "LastSave=cat uart", "LastOut=cat"},
       [](const PreferClass& p) {
         // The word "cat" in any letter case and at any place resets the load and save commands,
         // while the output command may keep it.
         EXPECT_EQ(p.mLastLoad, QStringLiteral("LOAD0"));
         EXPECT_EQ(p.mLastSave, QStringLiteral("SAVE0"));
         EXPECT_EQ(p.mLastOut, QStringLiteral("cat"));
       }},
      {"value keeps = and blanks", {"UserCmd0=A=1", "UserCmd1= B ", "ProxyAddress="},
       [](const PreferClass& p) {
         // The line is split at its first equals sign and the value is not trimmed, so a later
         // equals sign and the outer blanks belong to the value.
         EXPECT_EQ(p.mUserCmd[0], QStringLiteral("A=1"));
         EXPECT_EQ(p.mUserCmd[1], QStringLiteral(" B "));
         EXPECT_EQ(p.mProxyAddress, QString());
       }},
      {"keys ignore case, later line wins", {"VERSION=7", "version=8", "echoback=n", "termwinx=5"},
       [](const PreferClass& p) {
         EXPECT_EQ(p.mVersion, 8);
         EXPECT_FALSE(p.mEchoBack);
         EXPECT_EQ(p.termwinX, 5);
       }},
      {"flags", {"SerialDTR=y", "SerialRTS=Yes", "BASisText=Y"},
       [](const PreferClass& p) {
         // A single Y or y means true. "Yes" is longer than that and so reads as false.
         EXPECT_TRUE(p.mSerialDTR);
         EXPECT_FALSE(p.mSerialRTS);
         EXPECT_TRUE(p.mBASisText);
       }},
      {"unknown keys ignored, a key alone is an empty value", {"Nonsense=1", "EchoBack", "", "=5", "PortName6=x", "PortName1=ttyUSB1"},
       [](const PreferClass& p) {
         // The line "EchoBack" has no equals sign and reads as an empty value, which a flag takes
         // as false. The stray lines around it change nothing and do not stop PortName1 from being
         // read.
         EXPECT_EQ(p.mVersion, 2);
         EXPECT_FALSE(p.mEchoBack);
         EXPECT_EQ(p.mPortName[1], QStringLiteral("ttyUSB1"));
       }},
      {"two list names", {"UpChk001=Y", "LinkSite=A<--SEPA-->B<--SEPA-->"},
       [](const PreferClass& p) {
         // Two entries fill two rows, and row 2 keeps its built-in name. The flag line matters
         // here: without it the load would merge the link table and rearrange the rows.
         EXPECT_EQ(p.mLinkSite[0], QStringLiteral("A"));
         EXPECT_EQ(p.mLinkSite[1], QStringLiteral("B"));
         EXPECT_EQ(p.mLinkSite[2], QStringLiteral("Orvane Recipe"));
       }},
      {"list without separator", {"UpChk001=Y", "DwnURL=http://x/"},
       [](const PreferClass& p) { EXPECT_EQ(p.mDwnURL[0], QStringLiteral("https://downloads.orvane.example.org/files/")); }},
      {"older names", {"LastDwnSite=http://old/", "BASICFolderShellPath=" + cmdFolder, "PinAssignFolderShellPath=" + cmdFolder},
       [&](const PreferClass& p) {
         // Older key names still lead to the present fields, so a file that uses them keeps its
         // settings.
         EXPECT_EQ(p.mLastDwnURL, QStringLiteral("http://old/"));
         EXPECT_EQ(p.mCmdFolder[0], cmdFolder);
         EXPECT_EQ(p.mPINFolder, cmdFolder);
       }},
      {"vanished folder is none", {"ReferenceFolderShellPath=" + cmdFolder + "/gone", "DATAFolderShellPath=" + cmdFolder + "/gone"},
       [](const PreferClass& p) {
         EXPECT_TRUE(p.mCmdFolder[0].isEmpty());
         EXPECT_TRUE(p.mDATAFolder.isEmpty());
       }},
      {"colour", {"numcolor=16711680", "remcolor=-1", "opcolor=abc"},
       [](const PreferClass&) {
         // The colours live in RegModule and not in the object, which is why this check ignores
         // its argument.
         EXPECT_EQ(RegModule::gNumcolor[0], 0xFF0000u);
         EXPECT_EQ(RegModule::gNumcolor[1], 0xFF0000u);  // derived: already at full brightness
         EXPECT_EQ(RegModule::gRemcolor[0], 0xFFFFFFu);
         EXPECT_EQ(RegModule::gOpcolor[0], 0x000000u);
         // The dark entry is derived from the light one: black has brightness 0, plus 0.5 gives
         // 0x80 in each channel.
         EXPECT_EQ(RegModule::gOpcolor[1], 0x808080u);
       }},
      {"CR and CR LF line ends", {"Version=5\rMDIWinX=3\r\nMDIWinY=4"},
       [](const PreferClass& p) {
         // A lone CR, a CR LF pair and a LF each end a line, so this one string holds three
         // settings.
         EXPECT_EQ(p.mVersion, 5);
         EXPECT_EQ(p.MDIWinX, 3);
         EXPECT_EQ(p.MDIWinY, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLines(c.lines);
    // A new object for each case, so that every field starts at its default and nothing carries
    // over from the case before.
    PreferClass prefs;
    EXPECT_TRUE(prefs.ReadData());
    c.check(prefs);
  }
}

TEST_F(PrefsTest, ValueCodecs) {
  struct ColourCase {
    const char* text;
    PreferClass::Color colour;
  };
  // Fractions are cut off, not rounded, and the low 24 bits are kept: "255.9" gives 0x0000FF,
  // "16777216" is 0x1000000 and leaves 0, and "-1" has all bits set and gives white.
  const ColourCase colours[] = {{"16711680", 0xFF0000}, {"-1", 0xFFFFFF}, {"255.9", 0x0000FF}, {"abc", 0x000000},
                                {"", 0x000000},        {"16777216", 0},    {"16777215", 0xFFFFFF}};
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PreferClass::StrToColor(QString::fromLatin1(c.text)), c.colour);
  }
  EXPECT_EQ(PreferClass::ColorToStr(0xFFFFFF), QStringLiteral("16777215"));
  EXPECT_EQ(PreferClass::ColorToStr(0), QStringLiteral("0"));
  EXPECT_EQ(PreferClass::BoolToStr(true), QStringLiteral("Y"));
  EXPECT_EQ(PreferClass::BoolToStr(false), QStringLiteral("N"));
  for (const char* yes : {"Y", "y"}) EXPECT_TRUE(PreferClass::StrToBool(QString::fromLatin1(yes))) << yes;
  for (const char* no : {"", "N", "YY", "Yes", " Y", "1"}) EXPECT_FALSE(PreferClass::StrToBool(QString::fromLatin1(no))) << no;
}

TEST_F(PrefsTest, NoValueAddsALine) {
  QTemporaryDir folders;
  // A line break is allowed in a Linux folder name, so a path can carry one as well as a text can.
  const QString oddPath = folders.path() + QStringLiteral("/two\nlines");
  ASSERT_TRUE(QDir().mkpath(oddPath));
  PreferClass prefs;
  // If the line break were written as it is, "Version=99" would become a line of its own, and on
  // the next load it would win over the first line because later lines win. Texts therefore lose
  // their line breaks.
  prefs.mUserCmd[2] = QStringLiteral("PRINT 1\nVersion=99\r\n");
  prefs.mLinkSite[15] = QStringLiteral("a\rb");
  prefs.mDATAFolder = oddPath;
  ASSERT_TRUE(prefs.WriteData());
  const QStringList lines = fileLines();
  EXPECT_EQ(lines.size(), 102);
  EXPECT_TRUE(lines.contains(QStringLiteral("UserCmd2=PRINT 1Version=99")));
  // A path is left out altogether: with the line break removed it would name a different folder.
  EXPECT_TRUE(lines.filter(QStringLiteral("DATAFolder")).isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("Version=2"));
}

// A damaged list or a damaged number never costs the settings after it, and the derived state
// is always set, with or without a readable file.
TEST_F(PrefsTest, DamagedFilesCostOnlyTheDamagedLines) {
  QStringList names;
  // One name more than the list has rows; N20 must be dropped without harming the rows or the
  // lines after it.
  for (int i = 0; i < 21; ++i) names << QStringLiteral("N%1").arg(i);
  QString helpFan;
  // Records the first caption handed over for the help links, which follows the first link row:
  // "N0" after this load.
  AppModule::gSetHelpLinkCaptions = [&](const QString& fan, const QString&, const QString&) { helpFan = fan; };
  writeLines({QStringLiteral("LinkSite=") + names.join(kSepa) + kSepa, QStringLiteral("UpChk001=Y"), QStringLiteral("TovLang=4"),
              QStringLiteral("KeyBuffer=12"), QStringLiteral("SerialBits=9"), QStringLiteral("MainOS=7"), QStringLiteral("AIKind1=9"),
              QStringLiteral("AIKind4=-1"), QStringLiteral("OVApCharMap=3"), QStringLiteral("OVApKeyMap=2"),
              QStringLiteral("UseNumOrLabel=5"), QStringLiteral("SerialParity=-1"), QStringLiteral("SerialStop=3")});
  PreferClass prefs;
  ASSERT_TRUE(prefs.ReadData());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(prefs.mLinkSite[std::size_t(i)], names[i]);
  EXPECT_EQ(prefs.mTovLang, 4);
  EXPECT_EQ(TovLanguage::gQLn, 4);
  EXPECT_EQ(RbtModule::gSSize, 12);
  EXPECT_EQ(helpFan, QStringLiteral("N0"));
  EXPECT_NE(RegModule::gNumcolor[1], 0u);
  // Indices out of range take their defaults.
  EXPECT_EQ(prefs.mSerialBits, 3);
  EXPECT_EQ(prefs.mMainOS, 0);
  // The fallback is the default of the row itself: row 1 is a built-in profile of kind 2, while
  // row 4 starts at 0.
  EXPECT_EQ(prefs.mAIKind[1], 2);
  EXPECT_EQ(prefs.mAIKind[4], 0);
  EXPECT_EQ(prefs.mOVApCharMap, 0);
  EXPECT_EQ(prefs.mOVApKeyMap, 0);
  EXPECT_EQ(prefs.mUseNumOrLabel, 0);
  EXPECT_EQ(prefs.mSerialParity, 0);
  EXPECT_EQ(prefs.mSerialStop, 0);

  writeLines({QStringLiteral("TovLang=9"), QStringLiteral("MainOS=7"), QStringLiteral("SerialBits=9")});
  // The first object already holds loaded values, so the second file is read into a new one.
  PreferClass second;
  second.ReadData();
  EXPECT_EQ(second.mTovLang, 0);
  EXPECT_EQ(TovLanguage::gQLn, 0);
  EXPECT_EQ(second.mMainOS, 0);
  EXPECT_EQ(second.mSerialBits, 3);

  // kwk.txt that cannot be read (a folder holds its name): the derived steps still run.
  QFile::remove(prefsFile());
  ASSERT_TRUE(QDir().mkpath(prefsFile()));
  // The loads above left valid values in these globals, which would satisfy the checks below even
  // if the new object did nothing.
  RbtModule::gSSize = 1;
  RegModule::gNumcolor = {};
  helpFan.clear();
  PreferClass third;
  // Set after construction, so the 9 checked below can only come from ReadData.
  third.mKeyBuffer = 0;
  third.ReadData();
  EXPECT_EQ(third.mKeyBuffer, 9);
  EXPECT_EQ(RbtModule::gSSize, 9);
  EXPECT_TRUE(third.mUpChk001);
  // Without a readable file the caption comes from the built-in link row 0.
  EXPECT_EQ(helpFan, QStringLiteral("Orvane Users Group"));
  EXPECT_NE(RegModule::gNumcolor[1], 0u);
  // The hook refers to the local helpFan and must not outlive the test.
  AppModule::gSetHelpLinkCaptions = nullptr;
}

TEST_F(PrefsTest, GarbageNeverStopsTheLoad) {
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  QRandomGenerator random(4242);
  QByteArray noise(64 * 1024, '\0');
  for (char& b : noise) b = char(random.bounded(256));
  QByteArray file = noise;
  // The leading line end closes whatever line the noise left open; without it the text here would
  // be joined to the noise. The bytes after it are broken UTF-8 sequences.
  file += "\n\xC3\x28\xE2\x82=\xF0\x9F\x98\x81 invalid UTF-8\n";
  file += "UserCmd3=" + QByteArray(10 * 1024 * 1024, 'x') + "\n";
  // A long run of the separator's first character that never completes a separator, which tests
  // the search for it.
  file += "LinkSite=" + QByteArray(200000, '<') + "\n";
  file += "TovLang=5\nUserCmd4=after\n";
  writeBytes(prefsFile(), file);
  PreferClass prefs;
  ASSERT_TRUE(prefs.ReadData());
  // The long value arrives whole: there is no length limit that would cut it at this size.
  EXPECT_EQ(prefs.mUserCmd[3].size(), 10 * 1024 * 1024);
  EXPECT_EQ(prefs.mTovLang, 5);
  EXPECT_EQ(TovLanguage::gQLn, 5);
  EXPECT_EQ(prefs.mUserCmd[4], QStringLiteral("after"));
}

TEST_F(PrefsTest, SecretsGoToTheStoreNeverToTheFile) {
  PreferClass prefs;
  prefs.mFtpPwd[0] = QStringLiteral("ftp0");
  prefs.mFtpPwd[3] = QStringLiteral("ftp3");
  prefs.mLastFtpPwd = QStringLiteral("lastftp");
  prefs.mRootPwd = QStringLiteral("rootpw");
  for (int i = 0; i < 10; ++i) prefs.mAIApiKey[std::size_t(i)] = QStringLiteral("key%1").arg(i);
  ASSERT_TRUE(prefs.WriteData());

  // Twenty entries with a separator after each: three separators lie between ftp0 and ftp3, and 17
  // follow ftp3, which makes 20.
  EXPECT_EQ(store.entries.value(QStringLiteral("FtpPwd")),
            QStringLiteral("ftp0") + kSepa + kSepa + kSepa + QStringLiteral("ftp3") + repeated(kSepa, 17));
  EXPECT_EQ(store.entries.value(QStringLiteral("LastFtpPwd")), QStringLiteral("lastftp"));
  EXPECT_EQ(store.entries.value(QStringLiteral("sudopwd")), QStringLiteral("rootpw"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.entries.value(QStringLiteral("AIApiKey%1").arg(i)), QStringLiteral("key%1").arg(i));
  EXPECT_FALSE(store.entries.contains(QStringLiteral("AIApiKey3")));  // beyond the profiles in use
  const QByteArray bytes = readBytes(prefsFile());
  // The search respects letter case, so key names such as KeyBuffer do not count as a find for
  // "key".
  for (const char* secret : {"ftp0", "ftp3", "lastftp", "rootpw", "key"}) EXPECT_FALSE(bytes.contains(secret)) << secret;

  // Twelve profiles write ten.
  prefs.mAICount = 12;
  // The keys are set again because the save above cleared those of the rows beyond the three
  // profiles in use.
  for (int i = 0; i < 10; ++i) prefs.mAIApiKey[std::size_t(i)] = QStringLiteral("key%1").arg(i);
  ASSERT_TRUE(prefs.WriteData());
  // Four kinds of line for each of ten profiles make 40. The digit in the pattern keeps AICount
  // out of the result.
  EXPECT_EQ(fileLines().filter(QRegularExpression(QStringLiteral("^AI(Name|Kind|Endpoint|Model)\\d"))).size(), 40);
  EXPECT_TRUE(fileLines().filter(QStringLiteral("AIName10")).isEmpty());
  EXPECT_EQ(store.entries.value(QStringLiteral("AIApiKey9")), QStringLiteral("key9"));

  // A save touches only entries that changed; an emptied one is removed.
  const int writes = store.writeCount;
  ASSERT_TRUE(prefs.WriteData());
  EXPECT_EQ(store.writeCount, writes);
  prefs.mRootPwd.clear();
  prefs.mFtpPwd = {};
  ASSERT_TRUE(prefs.WriteData());
  // Two operations, one for each emptied entry. The FTP list counts as empty once all its 20
  // entries are, although its encoded form would still consist of separators.
  EXPECT_EQ(store.writeCount, writes + 2);
  EXPECT_FALSE(store.entries.contains(QStringLiteral("sudopwd")));
  EXPECT_FALSE(store.entries.contains(QStringLiteral("FtpPwd")));

  // The next start reads them back from the store.
  PreferClass again;
  again.ReadData();
  EXPECT_EQ(again.mLastFtpPwd, QStringLiteral("lastftp"));
  EXPECT_EQ(again.mAIApiKey[9], QStringLiteral("key9"));
  EXPECT_TRUE(again.mRootPwd.isEmpty());
}

TEST_F(PrefsTest, KeysOfRowsPastTheProfilesInUseAreNeitherLoadedNorKept) {
  // A run with ten profiles left ten keys; this one has two. A profile added later must not
  // find another service's key in its row.
  for (int i = 0; i < 10; ++i) store.entries.insert(QStringLiteral("AIApiKey%1").arg(i), QStringLiteral("key%1").arg(i));
  writeLines({QStringLiteral("AICount=2")});
  PreferClass prefs;
  ASSERT_TRUE(prefs.ReadData());
  EXPECT_EQ(prefs.mAIApiKey[1], QStringLiteral("key1"));
  for (std::size_t i = 2; i < 10; ++i) EXPECT_TRUE(prefs.mAIApiKey[i].isEmpty()) << i;

  ASSERT_TRUE(prefs.WriteData());
  // The save removes the entries of rows 2 to 9 although this object did not load them, so the
  // clean-up cannot rest on comparing values it knows.
  EXPECT_EQ(store.entries.keys().filter(QStringLiteral("AIApiKey")),
            (QStringList{QStringLiteral("AIApiKey0"), QStringLiteral("AIApiKey1")}));

  // Profiles dropped in this run go too, from the store and from the object.
  prefs.mAICount = 1;
  ASSERT_TRUE(prefs.WriteData());
  EXPECT_EQ(store.entries.keys().filter(QStringLiteral("AIApiKey")), QStringList{QStringLiteral("AIApiKey0")});
  EXPECT_TRUE(prefs.mAIApiKey[1].isEmpty());
  // Raising the count again must not bring the old key back, neither from the object nor from the
  // store.
  prefs.mAICount = 2;
  ASSERT_TRUE(prefs.WriteData());
  EXPECT_FALSE(store.entries.contains(QStringLiteral("AIApiKey1")));
}

TEST_F(PrefsTest, NoTimerFiresInsideALoadOrASaveThatAsksTheSystemStore) {
  // The system credential store with a session bus that is not there: each keychain call fails
  // after a round trip through the keychain's thread. The caller's event loop must not run
  // meanwhile, or a timer or a serial read would run half-way through a load or a save.
  const bool hadBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
  // Both the value and whether it was set are remembered, because an empty variable and a missing
  // one are different states to restore.
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kiltwick-test-bus");
  // Passing null takes the fixture's store out and returns it, so that it can be put back
  // afterwards.
  kw::SecretStore* const memory = kw::setSecretStore(nullptr);
  bool inside = true;
  int firedInside = 0;
  int fired = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++fired;
    if (inside) ++firedInside;
  });
  // An interval of 0 makes the timer fire whenever the event loop runs, so even a short run of the
  // loop inside the load or the save is counted.
  timer.start(0);
  {
    PreferClass prefs;
    EXPECT_TRUE(prefs.ReadData());
    // Gives the save an entry to write, so that it has to call the store too and not just the
    // load.
    prefs.mRootPwd = QStringLiteral("timer test");
    EXPECT_TRUE(prefs.WriteData());
  }
  inside = false;
  kw::setSecretStore(memory);
  if (hadBus)
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  else
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(firedInside, 0);
  // Shows that the timer was able to fire. If it never could, the zero above would prove nothing.
  kwtest::waitUntil([&] { return fired > 0; }, 2000);
  EXPECT_GT(fired, 0);
}

TEST_F(PrefsTest, SecretsFoundInTheFileMoveToTheStore) {
  writeLines({QStringLiteral("FtpPwd=p1") + kSepa, QStringLiteral("sudopwd=root"), QStringLiteral("AIApiKey1=k1"),
              QStringLiteral("UserCmd0=kept")});
  PreferClass prefs;
  ASSERT_TRUE(prefs.ReadData());
  EXPECT_EQ(prefs.mFtpPwd[0], QStringLiteral("p1"));
  EXPECT_EQ(prefs.mRootPwd, QStringLiteral("root"));
  EXPECT_EQ(prefs.mAIApiKey[1], QStringLiteral("k1"));
  ASSERT_TRUE(store.entries.contains(QStringLiteral("FtpPwd")));
  // Compared by its beginning, because the entry is stored in list form with further separators
  // after the first.
  EXPECT_TRUE(store.entries.value(QStringLiteral("FtpPwd")).startsWith(QStringLiteral("p1") + kSepa));
  EXPECT_EQ(store.entries.value(QStringLiteral("sudopwd")), QStringLiteral("root"));
  EXPECT_EQ(store.entries.value(QStringLiteral("AIApiKey1")), QStringLiteral("k1"));
  // Gone from the file by the time the load returns; the other settings stay.
  const QByteArray bytes = readBytes(prefsFile());
  // Both the value and the key name are looked for, so the line has to be gone and not merely
  // emptied.
  EXPECT_FALSE(bytes.contains("p1"));
  EXPECT_FALSE(bytes.contains("FtpPwd"));
  EXPECT_FALSE(bytes.contains("root"));
  EXPECT_FALSE(bytes.contains("k1"));
  EXPECT_TRUE(fileLines().contains(QStringLiteral("UserCmd0=kept")));
}

TEST_F(PrefsTest, AFileInTheWaySendsThePreferencesToTheDesktop) {
  // A plain file with the folder's name keeps the settings folder from being created, which forces
  // the choice of another place.
  writeBytes(home->configHome() + QStringLiteral("/Pellion Utilities"), "not a folder");
  PreferClass prefs;
  EXPECT_TRUE(prefs.ReadData());
  EXPECT_EQ(prefs.PreferFile(), home->path() + QStringLiteral("/Desktop/kwk.txt"));
  EXPECT_TRUE(QFileInfo::exists(home->path() + QStringLiteral("/Desktop/kwk.txt")));
  // The character files follow kwk.txt to the same folder, so the preferences are not split
  // between two places.
  EXPECT_EQ(prefs.PreferChrFile(1), home->path() + QStringLiteral("/Desktop/kwkchrov.txt"));
  // Falling back to the desktop counts as success, so the user sees no message.
  EXPECT_TRUE(platform.messages().isEmpty());
}

TEST_F(PrefsTest, NoPlaceAtAllIsReportedOnceAndFailsTheStart) {
  writeBytes(home->configHome() + QStringLiteral("/Pellion Utilities"), "not a folder");
  // The fallback is blocked in the same way: the desktop folder is replaced by a plain file.
  QDir(home->path() + QStringLiteral("/Desktop")).removeRecursively();
  writeBytes(home->path() + QStringLiteral("/Desktop"), "not a folder either");
  PreferClass prefs;
  EXPECT_FALSE(prefs.ReadData());
  EXPECT_FALSE(prefs.WriteData());
  EXPECT_FALSE(prefs.WriteInitChar(0));
  EXPECT_EQ(prefs.PreferFile(), std::nullopt);
  // Three calls have failed by now, but the user is told once.
  ASSERT_EQ(platform.messages().size(), 1);
  EXPECT_TRUE(platform.messages()[0].contains(QStringLiteral("Pellion Utilities/Kiltwick")));
  // The derived state is still there for the little time the application has left.
  EXPECT_EQ(RbtModule::gSSize, 9);
  EXPECT_FALSE(prefs.mChrBit[0].isEmpty());
}

TEST_F(PrefsTest, AFailedSaveKeepsEverythingAndIsReportedOnce) {
  ASSERT_TRUE(QDir().mkpath(prefsFile()));  // a folder where kwk.txt belongs
  // The same obstacle for the character file that WriteInitChar(2) writes.
  ASSERT_TRUE(QDir().mkpath(configFolder() + QStringLiteral("/kwkchrfk.txt")));
  PreferClass prefs;
  EXPECT_FALSE(prefs.WriteData());
  EXPECT_FALSE(prefs.WriteData());
  EXPECT_FALSE(prefs.WriteInitChar(2));
  // One message covers all three failures, although they concern two different files.
  EXPECT_EQ(platform.messages().size(), 1);
  EXPECT_TRUE(QFileInfo(prefsFile()).isDir());
  // Hidden entries are listed too, so a temporary file left behind by a failed save would show up
  // here.
  EXPECT_EQ(QDir(configFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({QStringLiteral("kwk.txt"), QStringLiteral("kwkchrfk.txt")}));
}

TEST_F(PrefsTest, AFullDiskIsNamedAndTheEarlierFileKept) {
  ASSERT_TRUE(QDir().mkpath(configFolder()));
  // The callback reports through the text it returns and makes no assertions of its own; the
  // outcome is judged below, outside the troubled disk.
  const std::optional<std::string> outcome =
      kwtest::onTroubledDisk(configFolder(), kwtest::DiskTrouble::Full, [&] {
        PreferClass prefs;
        if (!prefs.WriteData()) return std::string("no first save");
        const QByteArray earlier = readBytes(prefsFile());
        // A value of 32 KiB makes the second save much larger than the first, which still fits, so
        // the disk runs full during this one.
        prefs.mLinkURL[0] = QStringLiteral("http://example.org/") + QString(32 * 1024, u'x');
        const bool saved = prefs.WriteData();
        return std::string(saved ? "saved|" : "refused|") + platform.messages().join(u'|').toStdString() +
               (readBytes(prefsFile()) == earlier ? "|kept" : "|changed");
      });
  if (!outcome) GTEST_SKIP() << "no user namespaces here";
  // The text joins the result of the save, the messages and the state of the file. A second
  // message would add another part and fail the comparison, so this also checks that the failure
  // is reported once.
  EXPECT_EQ(*outcome, QStringLiteral("refused|Kiltwick could not save \u201C%1\u201D (No space left on device). "
                                     "The earlier file was kept.|kept")
                          .arg(prefsFile())
                          .toStdString());
}

}  // namespace
