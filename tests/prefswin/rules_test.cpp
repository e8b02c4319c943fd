// The widget-free rules of the preferences window: typed numbers, size and font rows, built-in
// character sets and the glyph refresh, provider changes, the AI working copy, the folder rule
// and the starting places of the Select buttons.
#include "charset/BoardFonts.h"
#include "prefs/AIProviders.h"
#include "prefswin/PrefWinAIModel.h"
#include "prefswin/PrefWinBindings.h"
#include "prefswin/PrefWinFolders.h"
#include "prefswin/PrefWinRules.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PrefWinRules;
using namespace PrefWinLayout;

// The pairs fix two linked rules: the number is the leading integer of the text, cut at the first
// character that does not belong to it, and the block size is that number raised to at least 1.
TEST(PrefWinRules, TypedNumbersAndBlockSizes) {
  struct Case {
    const char* text;
    qint64 number, block;
  };
  // "2.9" gives 2 for both and "9x" gives 9. Text without a number reads as 0, so its block size
  // is 1. Numbers too large for 64 bits stop at the type's limits instead of wrapping round, and
  // the lowest limit still gives block size 1.
  const Case cases[] = {
      {"0", 0, 1},       {"-3", -3, 1},       {"abc", 0, 1},  {"", 0, 1},  {"2.9", 2, 2},
      {"40", 40, 40},    {" 40", 40, 40},     {"20001.7", 20001, 20001},    {"9x", 9, 9},
      {"999999999999999999999999999999", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
      {"-999999999999999999999999999999", std::numeric_limits<qint64>::min(), 1},
  };
  for (const Case& c : cases) {
    // The rows share the same two checks, so the trace names the typed text that failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(leadingInteger(QString::fromLatin1(c.text)), c.number);
    EXPECT_EQ(blockSize(QString::fromLatin1(c.text)), c.block);
  }
  // Pages run from 0 to 6; a number outside goes to the nearer end, so -2 becomes 0 and 99 becomes
  // 6.
  EXPECT_EQ(clampPage(-2), 0);
  EXPECT_EQ(clampPage(4), 4);
  EXPECT_EQ(clampPage(99), 6);
}

TEST(PrefWinRules, FortySizeRowsFromZeroTo128) {
  const QStringList rows = fontSizeRows();
  ASSERT_EQ(rows.size(), 40);
  EXPECT_EQ(rows.first(), QStringLiteral("0"));
  EXPECT_EQ(rows.last(), QStringLiteral("128"));
  // The result is the row's position, not its size: size 12 stands in row 7, and 128 in the last
  // of the 40 rows, row 39. A size missing from the list, such as 21, gives -1.
  EXPECT_EQ(firstRowEqual(rows, QStringLiteral("12")), 7);
  EXPECT_EQ(firstRowEqual(rows, QStringLiteral("24")), 17);
  EXPECT_EQ(firstRowEqual(rows, QStringLiteral("128")), 39);
  EXPECT_EQ(firstRowEqual(rows, QStringLiteral("21")), -1);
}

// An empty row is put before the families, so each family's row is its place in the list plus one.
// The three matches are for the Orvane, Fennick and Tovrik fonts in that order, and 0, the empty
// row, means that no family matched.
TEST(PrefWinRules, FontRowsMatchTheLastFamilyNamingTheBoardFont) {
  FontRows r = fontRows({QStringLiteral("Alpha"), QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Beta")});
  EXPECT_EQ(r.rows, (QStringList{QString(), QStringLiteral("Alpha"), QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Beta")}));
  EXPECT_EQ(r.matched, (std::array<int, 3>{2, 0, 0}));
  // Rows 1 and 3 both contain the Orvane name, and the later one wins with 3. The upper-case
  // spelling and the trailing "Bold" show that letter case is ignored and that containing the name
  // is enough, as does "x Tovrik-for-Display" in row 4.
  r = fontRows({QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Fennick-for-Display"),
                QStringLiteral("ORVANE-FOR-DISPLAY 1.4 Bold"), QStringLiteral("x Tovrik-for-Display")});
  EXPECT_EQ(r.matched, (std::array<int, 3>{3, 2, 4}));
  EXPECT_EQ(fontRows({QStringLiteral("Alpha")}).matched, (std::array<int, 3>{0, 0, 0}));
  // The stored names are compared exactly; a later equal row wins.
  const QStringList rows{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
  // "A" stands in rows 1 and 3 and gives 3, while "b" does not match "B". Here a miss is -1,
  // unlike the 0 of fontRows, because row 0 is a real row that can be stored.
  EXPECT_EQ(storedFontRows(rows, {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B")}),
            (std::array<int, 3>{3, -1, 2}));
}

TEST(PrefWinRules, BuiltInCharacterSetsByFontNameAndTableRow) {
  const QStringList families = CharModule::builtInFontFamilies();
  // The table rows must keep the order of the built-in family list, since the row number alone
  // picks the character set. Rows outside 0 to 6 give no value.
  for (int row = 0; row < 7; ++row) EXPECT_EQ(builtInTable(row), CharModule::builtInFontText(families[row])) << row;
  EXPECT_FALSE(builtInTable(7).has_value());
  EXPECT_FALSE(builtInTable(-1).has_value());
  // A short name finds the same set as the full family name, whatever its letter case, but the
  // version still counts: 1.4 and 1.2 are looked up as different fonts.
  EXPECT_EQ(builtInCharSet(QStringLiteral("orvane 1.4")), CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
  EXPECT_EQ(builtInCharSet(QStringLiteral("Orvane 1.2")), CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.2")));
  EXPECT_EQ(builtInCharSet(QStringLiteral("TOVRIK-FOR-DISPLAY")), CharModule::builtInFontText(QStringLiteral("Tovrik-for-Display")));
  EXPECT_FALSE(builtInCharSet(QStringLiteral("DejaVu Sans")).has_value());
}

// The three flags tell which of the slots 0 to 2 need new glyphs: the main machine's slot, the
// Orvane slot and the Fennick slot. The main slot is flagged when the machine changes or when the
// font of the machine in use changes, so one font change can raise two flags.
TEST(PrefWinRules, GlyphRefreshFlagsFollowMachineAndFontChanges) {
  struct Case {
    const char* name;
    // The chosen row of the machine popup; -1 means that none is chosen.
    int row;
    std::array<const char*, 3> fonts;
    std::array<bool, 3> flags;
  };
  const char* o = "Orvane-for-Display 1.4";
  const char* f = "Fennick-for-Display";
  const char* t = "Tovrik-for-Display";
  // With Orvane as main machine, a new Orvane font flags slots 0 and 1, but a new Fennick font
  // flags only slot 2. Choosing row 1 as well makes Fennick the main machine, so slots 0 and 2 are
  // flagged.
  const Case cases[] = {
      {"nothing changed", 0, {o, f, t}, {false, false, false}},
      {"main machine Fennick", 1, {o, f, t}, {true, false, false}},
      {"Orvane font under Orvane", 0, {"Orvane-for-Display 1.2", f, t}, {true, true, false}},
      {"Fennick font under Orvane", 0, {o, "Other", t}, {false, false, true}},
      {"Fennick font under new main Fennick", 1, {o, "Other", t}, {true, false, true}},
      {"Tovrik font only", 0, {o, f, "Other"}, {false, false, false}},
      {"no row keeps the machine", -1, {o, f, t}, {false, false, false}},
      {"letter case is a change", 0, {"orvane-for-display 1.4", f, t}, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferClass p(PreferClass::InitialValuesOnly{});
    p.mMainOS = 0;
    // Slot 0 holds the main machine's font and slots 1 to 3 those of Orvane, Fennick and Tovrik.
    // Slot 0 starts equal to slot 1 because machine 0 is Orvane; otherwise the unchanged case
    // would not start from a consistent state.
    p.mOrvaneFont = {QString::fromLatin1(o), QString::fromLatin1(o), QString::fromLatin1(f), QString::fromLatin1(t)};
    const auto flags = storeMachineAndFonts(p, c.row, {QString::fromLatin1(c.fonts[0]), QString::fromLatin1(c.fonts[1]),
                                                       QString::fromLatin1(c.fonts[2])});
    EXPECT_EQ(flags, c.flags);
    // The Tovrik font is stored even though its change raises no flag.
    EXPECT_EQ(p.mOrvaneFont[3], QString::fromLatin1(c.fonts[2]));
  }
  PreferClass p(PreferClass::InitialValuesOnly{});
  p.mMainOS = 2;  // a machine the popup does not offer stays when no row is chosen
  storeMachineAndFonts(p, -1, {});
  EXPECT_EQ(p.mMainOS, 2);
  p.mMainOS = 1;
  // Slot 0 starts with a wrong name on purpose: with machine 1, refilling it must first copy the
  // font name from slot 2 and then load that font's character set.
  p.mOrvaneFont = {QStringLiteral("x"), QString::fromLatin1(o), QString::fromLatin1(f), QString::fromLatin1(t)};
  p.mChrBit = {QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept")};
  refillSlot(p, 0);
  EXPECT_EQ(p.mOrvaneFont[0], QString::fromLatin1(f));
  EXPECT_EQ(p.mChrBit[0], CharModule::builtInFontText(QString::fromLatin1(f)));
  p.mOrvaneFont[1] = QStringLiteral("Not built in");
  // A font that is not built in has no character set to load, so the slot keeps the glyphs it had.
  refillSlot(p, 1);
  EXPECT_EQ(p.mChrBit[1], QStringLiteral("kept"));
}

// Text the user typed must survive a change of provider. A field is filled with the new kind's
// default only when it is empty or still holds the default of another kind.
TEST(PrefWinRules, ProviderChangeReplacesOnlyEmptyOrAnotherProvidersDefaults) {
  struct Case {
    const char* name;
    qint64 kind;
    const char* endpoint;
    const char* model;
    const char* endpointAfter;
    const char* modelAfter;
  };
  // The kinds are 0 Gemini, 1 OpenAI, 2 Ollama and 3 Claude. "GPT-4O-MINI" still counts as
  // OpenAI's default because letter case is ignored, so kind 0 replaces it. Kind 7 has no
  // defaults, and even empty fields stay empty.
  const Case cases[] = {
      {"empty to Claude", 3, "", "", "https://api.anthropic.com/v1/messages", "claude-sonnet-4-5"},
      {"Claude to Ollama", 2, "https://api.anthropic.com/v1/messages", "claude-sonnet-4-5", AIProviders::kOllamaEndpoint,
       "llama3.2"},
      {"own service survives", 0, "https://api.example.net/x", "my-model", "https://api.example.net/x", "my-model"},
      {"default model in other case", 0, "https://api.openai.com/v1/chat/completions", "GPT-4O-MINI",
       "https://generativelanguage.googleapis.com/v1beta", "gemini-3.8-flash"},
      {"same kind keeps", 1, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini",
       "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"},
      {"outside the kinds", 7, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto after = afterProviderChange(c.kind, QString::fromUtf8(c.endpoint), QString::fromUtf8(c.model));
    EXPECT_EQ(after.endpoint, QString::fromUtf8(c.endpointAfter));
    EXPECT_EQ(after.model, QString::fromUtf8(c.modelAfter));
  }
}

TEST(PrefWinAIModel, AddDeleteAndClampKeepOneToTenProfiles) {
  AIWorkingCopy ai;
  PreferClass p(PreferClass::InitialValuesOnly{});
  // Loading also writes to the preferences when none are stored, which is why p itself is checked
  // for the count of 3.
  ai.loadFrom(p);  // none stored: the preferences make their three defaults
  EXPECT_EQ(p.mAICount, 3);
  ASSERT_EQ(ai.mAICount, 3);
  EXPECT_EQ(ai.mAIName[0], QStringLiteral("Gemini (3.8 Flash)"));
  EXPECT_EQ(ai.mAIEndpoint[1], QString::fromLatin1(AIProviders::kOllamaEndpoint));
  // With three profiles the valid rows are 0 to 2.
  EXPECT_EQ(ai.clampSelection(5), 2);
  EXPECT_EQ(ai.clampSelection(-1), 0);
  EXPECT_EQ(ai.clampSelection(7), 2);

  // The result of remove is the row to select next, not the one removed.
  EXPECT_EQ(ai.remove(1), 1);  // the third moves up and is shown
  EXPECT_EQ(ai.mAICount, 2);
  EXPECT_EQ(ai.mAIName[1], QStringLiteral("OpenAI (GPT-4o mini)"));
  // The result is the new profile's row, while its name carries the count after adding: row 2 is
  // "New AI 3". Slot 2 held a profile before the removal, so the checks below also show that the
  // slot is filled afresh with the defaults of kind 0.
  EXPECT_EQ(ai.add(), 2);
  EXPECT_EQ(ai.mAIName[2], QStringLiteral("New AI 3"));
  EXPECT_EQ(ai.mAIKind[2], 0);
  EXPECT_EQ(ai.mAIModel[2], QStringLiteral("gemini-3.8-flash"));
  EXPECT_EQ(ai.mAIApiKey[2], QString());
  while (ai.mAICount < 9) ai.add();
  // The loop stops at nine profiles, so this call makes the tenth, in row 9. The next one finds
  // the list full, returns -1 and leaves the count alone.
  EXPECT_EQ(ai.add(), 9);
  EXPECT_EQ(ai.mAIName[9], QStringLiteral("New AI 10"));
  EXPECT_EQ(ai.add(), -1);
  EXPECT_EQ(ai.mAICount, 10);
  EXPECT_EQ(ai.remove(9), 8);  // the last goes: the new last is shown
  AIWorkingCopy one;
  one.mAICount = 1;
  // The last remaining profile cannot be removed; -1 reports the refusal.
  EXPECT_EQ(one.remove(0), -1);
  EXPECT_EQ(one.remove(-1), -1);

  // Selection 4 lies beyond the single profile stored below, so storing must bring it back to 0.
  p.mAISelectedIndex = 4;
  one.mAIName[0] = QStringLiteral("Only");
  one.storeInto(p);
  EXPECT_EQ(p.mAICount, 1);
  EXPECT_EQ(p.mAIName[0], QStringLiteral("Only"));
  EXPECT_EQ(p.mAISelectedIndex, 0);
}

// A control's access decides how its value is read and written, so it has to agree with the type
// of the bound field: text needs a string, rows and numbers need a 64-bit integer, and a tick may
// use either an integer or a bool.
TEST(PrefWinBindings, EveryBoundControlReadsItsFieldsType) {
  for (const Binding& b : bindings()) {
    SCOPED_TRACE(b.field);
    const bool number = b.type == QMetaType::LongLong;
    switch (b.access) {
      case Access::Text:
      case Access::RowText: EXPECT_EQ(b.type, QMetaType::QString); break;
      case Access::Row:
      case Access::Number: EXPECT_TRUE(number); break;
      case Access::Ticked: EXPECT_TRUE(number || b.type == QMetaType::Bool); break;
    }
  }
  const Binding* port = nullptr;
  const Binding* block = nullptr;
  for (const Binding& b : bindings()) {
    if (b.control == Name::MjUdpRemotePortEF) port = &b;
    if (b.control == Name::KeyBufferCB) block = &b;
  }
  // Both pointers are dereferenced below, so a missing binding has to end the test here.
  ASSERT_TRUE(port && block);
  // Typed text goes through the same number rules as above. The port takes the plain leading
  // integer, so "abc" is 0, while the key buffer takes a block size, so "-3" becomes 1.
  EXPECT_EQ(storedValue(*port, QStringLiteral("abc")).toLongLong(), 0);
  EXPECT_EQ(storedValue(*port, QStringLiteral("20001.7")).toLongLong(), 20001);
  EXPECT_EQ(storedValue(*block, QStringLiteral("-3")).toLongLong(), 1);
}

// A stored folder that no longer exists loads as empty and is cleared in the preferences, while
// the working copy still keeps the old path. An existing folder is returned and stays stored.
TEST(PrefWinFolders, TheFolderRuleForgetsWhatHasVanished) {
  QTemporaryDir dir;
  PreferClass p(PreferClass::InitialValuesOnly{});
  WorkingFolders work;
  const QString gone = dir.filePath(QStringLiteral("gone"));
  p.mPINFolder = gone;
  p.mCmdFolder[2] = dir.path();
  EXPECT_EQ(loadFolder(p, work, Target::PINFolder), QString());
  EXPECT_EQ(p.mPINFolder, QString());
  EXPECT_EQ(work.mPINFolder, gone);
  EXPECT_EQ(loadFolder(p, work, Target::CmdFolder, 2), dir.path());
  EXPECT_EQ(p.mCmdFolder[2], dir.path());
}

TEST(PrefWinFolders, EachPickerHasItsDialogTextsAndStart) {
  struct Case {
    Name button;
    Dialog dialog;
    const char* title;
    bool mustExist;
  };
  const Case cases[] = {
      {Name::PinBtn, Dialog::Folder, "Select PIN Assign folder", true},
      {Name::BasicBtn, Dialog::Folder, "Select references folder", true},
      {Name::HtmlBtn, Dialog::Folder, "Select References folder", true},
      {Name::DataBtn, Dialog::Folder, "Select Program List folder", true},
      {Name::RomBtn, Dialog::Folder, "Select ROM List folder", true},
      {Name::lpc21ispBtn, Dialog::File, "Select lpc21isp file", false},
      {Name::Stm32FlashBtn, Dialog::File, "Select stm32flash file", false},
      {Name::esptoolBtn, Dialog::File, "Select esptool file", false},
      {Name::bin2pokeBtn, Dialog::Folder, "bin2poke.py folder...", false},
      {Name::armbinBtn, Dialog::Folder, "arm-none-eabi-gcc folder...", false},
      {Name::ovapBtn, Dialog::File, "Select Orvane Ap file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The lookup gives null for a button that opens no picker, as the OK button shows below, so
    // the pointer is checked before use.
    const Picker* p = pickerFor(c.button);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dialog, c.dialog);
    EXPECT_STREQ(p->title, c.title);
    EXPECT_EQ(p->mustExist, c.mustExist);
    // Only the esptool picker accepts files of any type.
    EXPECT_EQ(p->anyType, c.button == Name::esptoolBtn);
  }
  // The prompt is a text of its own, separate from the English title in the table.
  EXPECT_EQ(promptOf(*pickerFor(Name::RomBtn)), QStringLiteral("ROM Listファイルを保存するフォルダを選択して下さい..."));
  EXPECT_EQ(pickerFor(Name::OK), nullptr);
}

// Start rules look at the current folder, PATH and the home folder. The fixture points all three
// at private temporary folders, so tools installed on the machine cannot change the results.
class StartRules : public ::testing::Test {
protected:
  // The old values are saved before anything is changed, because TearDown runs even when the
  // assertion here fails.
  void SetUp() override {
    mPreviousDir = QDir::currentPath();
    mPreviousPath = qgetenv("PATH");
    ASSERT_TRUE(QDir::setCurrent(mWork.path()));
    qputenv("PATH", mBin.path().toLocal8Bit());
  }
  // This runs before the temporary folders are destroyed, so the process has left mWork by the
  // time it is deleted.
  void TearDown() override {
    QDir::setCurrent(mPreviousDir);
    qputenv("PATH", mPreviousPath);
  }
  // Makes the parent folders first, since opening a file does not create them. A failed assertion
  // leaves only this helper, not the test that called it.
  static void makeFile(const QString& path, bool executable) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  }
  kwtest::TempHome mHome;
  QTemporaryDir mWork, mBin;
  QString mPreviousDir;
  QByteArray mPreviousPath;
};

// The candidates are added from the weakest to the strongest and the earlier ones stay in place,
// so each new answer proves that it takes precedence over those before it.
TEST_F(StartRules, ToolRuleTriesTheChosenProgramThenBesideTheAppThenThePath) {
  const Picker& lpc = *pickerFor(Name::lpc21ispBtn);
  EXPECT_EQ(startOf(lpc, QString()), std::nullopt);
  makeFile(mBin.filePath(QStringLiteral("lpc21isp")), true);
  EXPECT_EQ(startOf(lpc, QString()), mBin.filePath(QStringLiteral("lpc21isp")));
  // The copy below the current folder beats the one on PATH and is accepted without the execute
  // permission.
  makeFile(mWork.filePath(QStringLiteral("lpc21isp/Mac/lpc21isp")), false);
  EXPECT_EQ(startOf(lpc, QString()), QDir(mWork.path()).absoluteFilePath(QStringLiteral("lpc21isp/Mac/lpc21isp")));
  // A chosen program is returned even though its path does not exist.
  EXPECT_EQ(startOf(lpc, QStringLiteral("/gone/lpc21isp")), QStringLiteral("/gone/lpc21isp"));
}

TEST_F(StartRules, HomeRuleSkipsAVanishedFolderForTheOneBelowHome) {
  const Picker& b2p = *pickerFor(Name::bin2pokeBtn);
  const QString below = QDir::home().filePath(QStringLiteral("Orvane_bin2poke-master"));
  // Neither the chosen folder nor the one below home exists yet, so there is no start. Once the
  // latter is made, the same call returns it.
  EXPECT_EQ(startOf(b2p, mWork.filePath(QStringLiteral("gone"))), std::nullopt);
  ASSERT_TRUE(QDir().mkpath(below));
  EXPECT_EQ(startOf(b2p, mWork.filePath(QStringLiteral("gone"))), below);
  // An existing chosen folder wins although the one below home is now there too.
  EXPECT_EQ(startOf(b2p, mWork.path()), mWork.path());
  ASSERT_TRUE(QDir().mkpath(QDir::home().filePath(QStringLiteral("arm-cs-tools/bin"))));
  // Each picker has its own place below home, and the Orvane Ap picker gets no start here.
  EXPECT_EQ(startOf(*pickerFor(Name::armbinBtn), QString()), QDir::home().filePath(QStringLiteral("arm-cs-tools/bin")));
  EXPECT_EQ(startOf(*pickerFor(Name::ovapBtn), QString()), std::nullopt);
}

}  // namespace
