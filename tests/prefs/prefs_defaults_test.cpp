// Defaults of a new preferences object: display fonts chosen from the installed families, the
// built-in tables (AI profiles, link rows, syntax colours) and the tools found among resources.
#include "PrefsTestEnv.h"

#include "charset/BoardFonts.h"
#include "prefs/Localize.h"
#include "prefs/RegModuleColors.h"
#include "prefs/ShellHooks.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using prefstest::PrefsTest;

namespace {

// Checks what a PreferClass holds once it is built, and how the built-in link rows are merged into
// an older file. The constructor asks process-wide hooks for the installed font families and the
// resource folders, and it calls another hook to rebuild the colour rules. A test therefore sets
// its hook first and builds the object afterwards. Expected glyph texts come from CharModule
// through builtIn, so the font tests check which family was chosen and hold no copy of the glyphs.
QString builtIn(const char* family) { return CharModule::builtInFontText(QString::fromLatin1(family)).value(); }

TEST_F(PrefsTest, InitialValuesAndConstructorDefaults) {
  // The tag selects a constructor of its own, so these starting values are checked apart from what
  // the default constructor sets further down.
  const PreferClass bare{PreferClass::InitialValuesOnly{}};
  EXPECT_EQ(bare.mLastBaudRate, QStringLiteral("115200"));
  EXPECT_EQ(bare.mMjUdpLocalPort, 20000);
  EXPECT_EQ(bare.mMjUdpRemoteIP, QStringLiteral("192.168.20.1"));
  EXPECT_EQ(bare.mChrSelFrm, 0x00B6E4u);
  EXPECT_TRUE(bare.mSmartQuotation);
  EXPECT_EQ(bare.mLastLoad, QStringLiteral("LOAD0"));

  const PreferClass p;
  EXPECT_EQ(p.mVersion, 2);
  EXPECT_FALSE(p.mUpChk001);
  EXPECT_EQ(p.mLastListR, (PreferClass::Strings<6>{"0", "99", "100", "199", "0", "227"}));
  EXPECT_EQ(p.mUserCmd[4], QStringLiteral("&h1B+&h14+NEW:+&hA+CLS+&hA"));
  EXPECT_EQ(p.mFontSize, (PreferClass::Strings<3>{"11", "12", "9"}));
  // The download fields are compared with each other and with link row 7, not with literal
  // addresses, so an address can change as long as the fields still agree.
  EXPECT_EQ(p.mLastDwnURL, p.mDwnURL[0]);
  EXPECT_TRUE(p.mDwnURL[1].endsWith(QLatin1String("/files/")));
  EXPECT_EQ(p.mDwnURL[2], p.mLinkURL[7]);
  EXPECT_EQ(p.mEepromRom, -1);
  EXPECT_EQ(p.mKeyBuffer, 9);
  EXPECT_EQ(p.mSerialBits, 3);
  EXPECT_TRUE(p.mSerialDTR && p.mSerialRTS);
  EXPECT_EQ(p.mAICount, 3);
  // No resources without the shell's lookup.
  EXPECT_TRUE(p.mlpc21ispFile.isEmpty() && p.mStm32FlashFile.isEmpty() && p.mEspToolCk.isEmpty());
  EXPECT_TRUE(p.mPINFolder.isEmpty() && p.mHTMLFolder.isEmpty());
}

// Slots 0 and 1 depend on the installed families; slots 2 and 3 must come out the same in every
// case, although no case lists their families as installed.
TEST_F(PrefsTest, DisplayFontsFollowTheInstalledFamilies) {
  struct Case {
    const char* name;
    QStringList installed;
    const char* slot0;
    const char* slot1;
    const char* chrBitFamily;  // nullptr: slots 0-1 empty
  };
  // With "orvane 1.2" installed the slot holds "Orvane 1.2": the match ignores letter case and
  // stores the candidate's own spelling. "Orvane 1.4" beats "Orvane-for-Display 1.2" although it
  // is listed second, so the version outranks both the display form and the installed order. With
  // nothing known, slot 0 stays empty while slot 1 still names the default family.
  const Case cases[] = {
      {"1.4 installed", {"Orvane-for-Display 1.4", "Orvane 1.2"}, "Orvane-for-Display 1.4", "Orvane-for-Display 1.4", "Orvane-for-Display 1.4"},
      {"only orvane 1.2", {"orvane 1.2"}, "Orvane 1.2", "Orvane 1.2", "Orvane-for-Display 1.2"},
      {"Orvane 1.4 before 1.2", {"Orvane-for-Display 1.2", "Orvane 1.4"}, "Orvane 1.4", "Orvane 1.4", "Orvane-for-Display 1.4"},
      {"nothing known", {"DejaVu Sans"}, "", "Orvane-for-Display 1.4", nullptr},
      {"only plain Orvane", {"Orvane"}, "Orvane", "Orvane", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hook must be in place before the next line, because the constructor is what reads the
    // families and fills the slots.
    PreferClass::gInstalledFamilies = [&] { return c.installed; };
    const PreferClass p;
    EXPECT_EQ(p.mOrvaneFont[0], QString::fromLatin1(c.slot0));
    EXPECT_EQ(p.mOrvaneFont[1], QString::fromLatin1(c.slot1));
    EXPECT_EQ(p.mOrvaneFont[2], QStringLiteral("Fennick-for-Display"));
    EXPECT_EQ(p.mOrvaneFont[3], QStringLiteral("Tovrik-for-Display"));
    // A plain Orvane without a version fills both font slots but brings no glyph text, so a font
    // name in a slot does not imply a text in mChrBit.
    const QString expected = c.chrBitFamily ? builtIn(c.chrBitFamily) : QString();
    EXPECT_EQ(p.mChrBit[0], expected);
    EXPECT_EQ(p.mChrBit[1], expected);
    EXPECT_EQ(p.mChrBit[2], builtIn("Fennick-for-Display"));
    EXPECT_EQ(p.mChrBit[3], builtIn("Tovrik-for-Display"));
  }
}

// The localised default family decides the candidates. The system language is fixed when a
// process starts, so the test runs itself again under a Mongolian locale, whose translation
// (a test resource) names "Orvane-for-Display-MN 1.2".
TEST_F(PrefsTest, ALocalisedDefaultFontChoosesItsOwnCandidates) {
  // The variable marks the child process. Without this branch the child would start a child of its
  // own, and so on without end.
  if (qEnvironmentVariableIsSet("KW_PREFS_MN_CHILD")) {
    // Asserted first, because every check below depends on the Mongolian translation being in
    // effect.
    ASSERT_EQ(Localize::kOrvaneForDisplay(), QStringLiteral("Orvane-for-Display-MN 1.2"));
    PreferClass::gInstalledFamilies = [] {
      // The unlocalised 1.2 is listed first on purpose: the localised family must still win.
      return QStringList{QStringLiteral("Orvane-for-Display 1.2"), QStringLiteral("Orvane-for-Display-MN 1.2")};
    };
    const PreferClass withMN;
    EXPECT_EQ(withMN.mOrvaneFont[1], QStringLiteral("Orvane-for-Display-MN 1.2"));
    EXPECT_EQ(withMN.mChrBit[0], builtIn("Orvane-for-Display-MN 1.2"));
    PreferClass::gInstalledFamilies = [] { return QStringList{QStringLiteral("Orvane-for-Display")}; };
    const PreferClass plain;
    EXPECT_EQ(plain.mOrvaneFont[1], QStringLiteral("Orvane-for-Display"));
    EXPECT_EQ(plain.mChrBit[1], builtIn("Orvane-for-Display"));
    PreferClass::gInstalledFamilies = [] { return QStringList{QStringLiteral("Orvane-for-Display 1.4")}; };
    const PreferClass none;  // 1.4 is no candidate of this language
    // The same outcome as "nothing known" in the test above, with the localised name as the
    // default in slot 1.
    EXPECT_EQ(none.mOrvaneFont[0], QString());
    EXPECT_EQ(none.mOrvaneFont[1], QStringLiteral("Orvane-for-Display-MN 1.2"));
    return;
  }
  QProcess child;
  // The child starts from a copy of the whole environment, so it keeps whatever else this process
  // was started with and differs in the marker and the locale.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KW_PREFS_MN_CHILD"), QStringLiteral("1"));
  // LC_ALL takes precedence over LANG, so a value inherited from the caller would defeat a change
  // to LANG alone.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("mn_MN.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("mn_MN.UTF-8"));
  child.setProcessEnvironment(env);
  // With the channels merged, the readAll in the failure message below also shows what the child
  // wrote to standard error.
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter repeats this test's name as text and has to change with it: a filter that matches
  // no test lets the child exit with 0 without having checked anything.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PrefsTest.ALocalisedDefaultFontChoosesItsOwnCandidates")});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST_F(PrefsTest, DefaultAIProfiles) {
  PreferClass p;
  // All ten rows get values that differ from the defaults, so a row that was reset can be told
  // from one that was left alone.
  for (std::size_t i = 0; i < 10; ++i) {
    p.mAIName[i] = QStringLiteral("n%1").arg(i);
    p.mAIApiKey[i] = QStringLiteral("k%1").arg(i);
    p.mAIKind[i] = 3;
  }
  p.mAICount = 7;
  // Index 5 is valid for seven profiles but not for the three that remain, so the reset has to
  // move the selection as well.
  p.mAISelectedIndex = 5;
  p.InitDefaultAIProfiles();
  EXPECT_EQ(p.mAICount, 3);
  EXPECT_EQ(p.mAISelectedIndex, 0);
  // Endpoints are checked by scheme and ending; the host between them is not compared.
  const struct {
    const char* name;
    qint64 kind;
    const char* model;
    const char* endpointScheme;
    const char* endpointPath;
  } rows[] = {{"Gemini (3.8 Flash)", 0, "gemini-3.8-flash", "https://", "/v1beta"},
              {"Ollama (Local)", 2, "llama3.2", "http://", ":11434/v1/chat/completions"},
              {"OpenAI (GPT-4o mini)", 1, "gpt-4o-mini", "https://", "/v1/chat/completions"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.mAIName[i], QString::fromUtf8(rows[i].name));
    EXPECT_EQ(p.mAIKind[i], rows[i].kind);
    EXPECT_EQ(p.mAIModel[i], QString::fromUtf8(rows[i].model));
    EXPECT_TRUE(p.mAIEndpoint[i].startsWith(QLatin1String(rows[i].endpointScheme)));
    EXPECT_TRUE(p.mAIEndpoint[i].endsWith(QLatin1String(rows[i].endpointPath)));
    // The row now describes another service, so the key it held, such as "k0", must not stay with
    // it.
    EXPECT_TRUE(p.mAIApiKey[i].isEmpty());
  }
  // Rows 3 to 9 lie beyond the new count, yet the reset leaves their contents as they were.
  for (std::size_t i = 3; i < 10; ++i) {
    EXPECT_EQ(p.mAIName[i], QStringLiteral("n%1").arg(i));
    EXPECT_EQ(p.mAIApiKey[i], QStringLiteral("k%1").arg(i));
  }
}

TEST_F(PrefsTest, LinkRows) {
  PreferClass p;
  EXPECT_EQ(p.mLinkSite[1], QStringLiteral("Orvane Official"));
  EXPECT_EQ(p.mLinkSite[2], QStringLiteral("Orvane Recipe"));
  EXPECT_EQ(p.mLinkSite[9], QStringLiteral("RazIvozi"));
  EXPECT_EQ(p.mLinkSite[10], QStringLiteral("Tovrik"));
  for (std::size_t i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(p.mLinkSite[i].isEmpty());
    // The host is taken from the parsed address, so the same words in a path or a query would not
    // satisfy the check.
    EXPECT_TRUE(QUrl(p.mLinkURL[i]).host().endsWith(QLatin1String("example.org")));
  }
  for (std::size_t i = 14; i < 20; ++i) EXPECT_TRUE(p.mLinkSite[i].isEmpty() && p.mLinkURL[i].isEmpty());

  // A copy, because SetLinkURL rewrites the table it is compared with.
  const PreferClass::Strings<20> builtInSites = p.mLinkSite;
  p.mLinkSite[3] = QStringLiteral("edited");
  p.mLinkURL[13].clear();
  p.mLinkSite[16] = QStringLiteral("mine");
  p.mLinkURL[16] = QStringLiteral("https://mine.example.org/");
  // SetLinkURL restores rows 0 to 13 and returns 14, which is also the index of the first row it
  // leaves alone. The edits in rows 3 and 13 are undone, and the user's row 16 survives.
  EXPECT_EQ(p.SetLinkURL(), 14);
  EXPECT_EQ(p.mLinkSite[3], builtInSites[3]);
  EXPECT_FALSE(p.mLinkURL[13].isEmpty());
  EXPECT_EQ(p.mLinkSite[16], QStringLiteral("mine"));
  EXPECT_EQ(p.mLinkURL[16], QStringLiteral("https://mine.example.org/"));
}

TEST_F(PrefsTest, AnOlderLinkTableIsMergedOnce) {
  // Rows 0-2 carry built-in names, row 3 the user's own page, row 4 a built-in name in other
  // letter case, row 5 another page of the user's.
  writeLines({QStringLiteral("UpChk001=N"),
              QStringLiteral("LinkSite=Orvane Users Group<--SEPA-->Orvane Official<--SEPA--><--SEPA-->My page<--SEPA-->"
                             "tovrik<--SEPA-->Old fan<--SEPA-->"),
              QStringLiteral("LinkURL=https://old0.example.org/<--SEPA-->https://old1.example.org/<--SEPA--><--SEPA-->"
                             "https://mine.example.org/<--SEPA-->https://old-tovrik.example.org/<--SEPA-->"
                             "https://oldfan.example.org/<--SEPA-->")});
  const PreferClass built;
  auto prefs = startUp();
  EXPECT_TRUE(prefs->mUpChk001);
  for (std::size_t i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prefs->mLinkSite[i], built.mLinkSite[i]);
    EXPECT_EQ(prefs->mLinkURL[i], built.mLinkURL[i]);
  }
  // The user's pages move behind the built-in rows and close up: row 3 becomes 14 and row 5
  // becomes 15. The "tovrik" row is dropped with its old address, because its name matches
  // built-in row 10 when letter case is ignored.
  EXPECT_EQ(prefs->mLinkSite[14], QStringLiteral("My page"));
  EXPECT_EQ(prefs->mLinkURL[14], QStringLiteral("https://mine.example.org/"));
  EXPECT_EQ(prefs->mLinkSite[15], QStringLiteral("Old fan"));
  EXPECT_EQ(prefs->mLinkURL[15], QStringLiteral("https://oldfan.example.org/"));
  EXPECT_TRUE(prefs->mLinkSite[16].isEmpty());
  // The file keeps the old flag until the next save.
  EXPECT_TRUE(fileLines().contains(QStringLiteral("UpChk001=N")));
}

TEST_F(PrefsTest, SyntaxColourSets) {
  int rebuilds = 0;
  // Set before the object is built, since the constructor itself triggers a rebuild. One call for
  // all twelve colours is expected, not one per colour.
  RegModule::gMakeSyntaxColorHook = [&] { ++rebuilds; };
  PreferClass p;
  EXPECT_EQ(rebuilds, 1);
  // The order matters: the position of a pair here is the type number passed to GetForeSyntaxColor
  // below.
  const RegModule::ColorPair* pairs[] = {&RegModule::gLinecolor, &RegModule::gNumcolor, &RegModule::gBincolor,
                                         &RegModule::gHexcolor, &RegModule::gStringcolor, &RegModule::gRemcolor,
                                         &RegModule::gVarcolor, &RegModule::gArraycolor, &RegModule::gLoopcolor,
                                         &RegModule::gCompcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor};
  for (int type = 0; type < 12; ++type) {
    SCOPED_TRACE(type);
    const RegModule::ColorPair& pair = *pairs[type];
    EXPECT_EQ(pair[0], RegModule::GetForeSyntaxColor(type));
    // The dark entry: same hue and saturation, brightness raised by a half but never beyond 1.
    const QColor light = QColor::fromRgb(QRgb(pair[0]));
    const QColor dark = QColor::fromRgb(QRgb(pair[1]));
    EXPECT_TRUE(dark.isValid());
    EXPECT_NE(pair[1], 0u);
    // The tolerance covers rounding to 8-bit channels, where one step is about 0.004.
    EXPECT_NEAR(dark.valueF(), std::min(light.valueF() + 0.5f, 1.0f), 0.01);
    EXPECT_NEAR(dark.hsvSaturationF(), light.hsvSaturationF(), 0.01);
  }

  struct Case {
    PreferClass::Color in;
    qint64 mode;
    PreferClass::Color out;
  };
  // Mode 1 adds 0.5 to the brightness and caps it at 1. 0x202020 has 32/255 = 0.125, which becomes
  // 0.625, or 0xA0 per channel; 0x888800 would pass 1 and stops at 0xFFFF00. The other modes tried
  // return the colour unchanged.
  const Case cases[] = {{0x888800, 1, 0xFFFF00}, {0xCC00CC, 1, 0xFF00FF}, {0x000000, 1, 0x808080},
                        {0x202020, 1, 0xA0A0A0}, {0xFFFFFF, 1, 0xFFFFFF}, {0x7F0000, 1, 0xFF0000},
                        {0x123456, 0, 0x123456}, {0x123456, 2, 0x123456}, {0x123456, -1, 0x123456}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.in, 16).toStdString());
    EXPECT_EQ(PreferClass::ConvBWColor(c.in, c.mode), c.out);
  }
  // Types 12, 13 and 15 have a colour although they have no pair in the table above; 14 and -1
  // answer 0.
  EXPECT_EQ(RegModule::GetForeSyntaxColor(12), 0xF0F0F0u);
  EXPECT_EQ(RegModule::GetForeSyntaxColor(13), 0xFAFAFAu);
  EXPECT_EQ(RegModule::GetForeSyntaxColor(14), 0u);
  EXPECT_EQ(RegModule::GetForeSyntaxColor(15), 0xCD6906u);
  EXPECT_EQ(RegModule::GetForeSyntaxColor(-1), 0u);

  // A light entry changed without the dark step leaves the dark one and the rules alone.
  RegModule::gVarcolor[0] = 0x000010;
  EXPECT_EQ(RegModule::gVarcolor[1], 0xFF0000u);
  EXPECT_EQ(rebuilds, 1);
  // Recomputes the dark entries from the light ones and rebuilds the rules once. The light
  // 0x000010 now gives a mid blue instead of the former red.
  p.SetBlackSyntaxColor();
  EXPECT_EQ(rebuilds, 2);
  EXPECT_NE(RegModule::gVarcolor[1], 0xFF0000u);
  // The hook refers to the local counter, so it must be gone before the test returns; a
  // PreferClass built later would otherwise write to a dead variable.
  RegModule::gMakeSyntaxColorHook = nullptr;
}

TEST_F(PrefsTest, ToolsAndFoldersFoundAmongTheResources) {
  QTemporaryDir resources;
  const QString root = resources.path();
  for (const char* tool : {"lpc21isp", "esptool"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(tool));
    QFile f(root + QLatin1Char('/') + QLatin1String(tool) + QLatin1Char('/') + QLatin1String(tool));
    // Opening for writing creates an empty file, and that is enough: the tool is found by its
    // presence, not by its contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir().mkpath(root + QStringLiteral("/stm32flash"));  // the folder without its tool
  QDir().mkpath(root + QStringLiteral("/Orvane-Pin"));
  QStringList asked;
  // Answers a path for every name, whether or not anything exists there, so the constructor has to
  // look at the disk itself.
  AppModule::gResourceLookup = [&](const QString& name) -> std::optional<QString> {
    asked << name;
    return root + QLatin1Char('/') + name;
  };
  const PreferClass p;
  // The lookup refers to locals of this test and is removed as soon as the constructor has used
  // it.
  AppModule::gResourceLookup = nullptr;
  EXPECT_EQ(asked, QStringList({"lpc21isp", "stm32flash", "esptool", "Orvane-Pin", "Orvane-Refer"}));
  EXPECT_EQ(p.mlpc21ispFile, root + QStringLiteral("/lpc21isp/lpc21isp"));
  EXPECT_EQ(p.mEspToolCk, root + QStringLiteral("/esptool/esptool"));
  EXPECT_TRUE(p.mStm32FlashFile.isEmpty());
  EXPECT_EQ(p.mPINFolder, root + QStringLiteral("/Orvane-Pin"));
  // The lookup gave a path for Orvane-Refer, but no such folder was made, so the field stays
  // empty.
  EXPECT_TRUE(p.mHTMLFolder.isEmpty());
}

}  // namespace
