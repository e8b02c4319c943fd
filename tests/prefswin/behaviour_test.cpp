// The preferences window at work on real preference files: opening on the remembered page,
// loading and repairing, OK and Cancel over the control-to-setting table, the glyph refresh and
// character-set files, the export's question, fonts, colours, site lists, the AI page and the
// Select buttons.
#include "PrefWinFixture.h"

#include "charset/CharModule.h"
#include "charset/RbtModule.h"
#include "formats/FileTypes1.h"
#include "prefs/AIProviders.h"
#include "prefswin/PrefWinBindings.h"
#include "prefswin/PrefWinRules.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace PrefWinLayout;

// The colour comes from the palette, not from painted pixels. QColor::rgb() sets the top byte to
// alpha, so callers mask with 0xFFFFFF before comparing.
QColor colourOf(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

// ==== Tabs and the shared window

TEST_F(PrefWinBehaviour, FirstOpeningShowsTheFirstPageWithItsTabGreen) {
  PrefWin* w = open();
  EXPECT_EQ(PrefWin::shared(), w);
  EXPECT_EQ(w->ppp()->currentIndex(), 0);
  // Checking all seven tabs shows both that the current one is green and that no other one is.
  for (qint64 i = 0; i < 7; ++i)
    EXPECT_EQ(colourOf(w->FncLV(i), QPalette::WindowText).rgb() & 0xFFFFFF, i == 0 ? 0x007733u : 0u) << i;
}

// The click writes mLastPrefPannel at once, so the cancel does not undo it and page 4 comes back.
// NeedSetting(5) shows page 5 for that window alone: the opening after it is at page 4 again.
TEST_F(PrefWinBehaviour, ATabClickIsRememberedThroughCancelAndNeedSettingIsNot) {
  PrefWin* w = open();
  QTest::mousePress(w->FncLV(4), Qt::LeftButton);
  EXPECT_EQ(w->ppp()->currentIndex(), 4);
  EXPECT_EQ(prefs->mLastPrefPannel, 4);
  cancel(w);
  EXPECT_EQ(PrefWin::existing(), nullptr);
  w = open();
  EXPECT_EQ(w->ppp()->currentIndex(), 4);
  EXPECT_EQ(colourOf(w->FncLV(4), QPalette::WindowText).rgb() & 0xFFFFFF, 0x007733u);
  cancel(w);

  PrefWin::NeedSetting(5);
  ASSERT_EQ(shownPages, std::vector<int>{5});
  w = PrefWin::existing();
  EXPECT_EQ(colourOf(w->FncLV(5), QPalette::WindowText).rgb() & 0xFFFFFF, 0x007733u);
  EXPECT_EQ(colourOf(w->FncLV(4), QPalette::WindowText).rgb() & 0xFFFFFF, 0u);
  cancel(w);
  EXPECT_EQ(open()->ppp()->currentIndex(), 4);
  // The window opened on the line above is still up, so this asks an open window for another page.
  // 99 comes out as 6, the index of the last of the seven pages.
  PrefWin::NeedSetting(99);  // pages clamp
  EXPECT_EQ(shownPages.back(), 6);
}

TEST_F(PrefWinBehaviour, TheMouseOverATabUnderlinesIt) {
  PrefWin* w = open();
  // The events go straight to the label, so no real pointer is needed. sendEvent returns only
  // after delivery, which lets the font be read on the next line.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(w->FncLV(0), &enter);
  EXPECT_TRUE(w->FncLV(0)->font().underline());
  EXPECT_EQ(colourOf(w->FncLV(0), QPalette::WindowText).rgb() & 0xFFFFFF, 0x007733u);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(w->FncLV(0), &leave);
  EXPECT_FALSE(w->FncLV(0)->font().underline());
}

// ==== Round trip over the control-to-setting table

// A value unlike the one the control shows.
void changeControl(QWidget* c, const Binding& b) {
  // The casts to references throw std::bad_cast when a table entry's access does not fit its
  // control, so a wrong entry fails the test instead of being skipped.
  switch (b.access) {
    // The text is made from the field name without the index, so all rows of one field get the
    // same text: mUserCmd[3] becomes v-mUserCmd.
    case Access::Text: dynamic_cast<QLineEdit&>(*c).setText(QStringLiteral("v-%1").arg(QLatin1String(b.field))); break;
    case Access::Number:
      // A number can sit in an editable combo box or in a line edit. The pointer cast gives null
      // for the line edit, which then takes 3456 in place of 17.
      if (auto* combo = dynamic_cast<QComboBox*>(c))
        combo->setEditText(QStringLiteral("17"));
      else
        dynamic_cast<QLineEdit&>(*c).setText(QStringLiteral("3456"));
      break;
    // The index is added so that sibling popups land on different rows: index 0 takes row 5, index
    // 1 row 6. A mix-up between them then shows.
    case Access::RowText: dynamic_cast<QComboBox&>(*c).setCurrentIndex(5 + b.index); break;
    case Access::Row: {
      auto& popup = dynamic_cast<QComboBox&>(*c);
      // Steps to the next row and wraps, so the last of four rows goes to row 0. An unselected
      // popup, at -1, also goes to row 0. The popup must have rows, since the count is the
      // divisor.
      popup.setCurrentIndex((popup.currentIndex() + 1) % popup.count());
      break;
    }
    case Access::Ticked: {
      auto& box = dynamic_cast<QCheckBox&>(*c);
      box.setEnabled(true);
      box.setChecked(!box.isChecked());
      break;
    }
  }
}

// Turns the state of any control kind into text, so that one vector can hold them all. A combo box
// gives row and text, as in -1|17, because an editable one can show a text that is not its row's.
QString shown(QWidget* c) {
  if (auto* f = dynamic_cast<QLineEdit*>(c)) return f->text();
  if (auto* combo = dynamic_cast<QComboBox*>(c)) return QStringLiteral("%1|%2").arg(combo->currentIndex()).arg(combo->currentText());
  if (auto* box = dynamic_cast<QCheckBox*>(c)) return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
  return {};
}

TEST_F(PrefWinBehaviour, EverySettingOfTheTableSurvivesOkAndAReopeningFromTheFile) {
  ASSERT_TRUE(prefs->WriteData());
  const QByteArray before = bytes(file("kwk.txt"));
  PrefWin* w = open();
  std::vector<QString> expected;
  for (const Binding& b : bindings()) {
    QWidget* c = w->entry(b.control, b.index);
    changeControl(c, b);
    // Read back from the control after the change, in table order. The second pass walks the same
    // table, so expected[i] belongs to the same control there.
    expected.push_back(shown(c));
  }
  ok(w);
  EXPECT_NE(bytes(file("kwk.txt")), before);
  // These look at the settings themselves. Comparing only controls with controls would miss a
  // store and a load that are wrong in matching ways.
  EXPECT_EQ(prefs->mKeyBuffer, 17);
  EXPECT_EQ(prefs->mMjUdpRemotePort, 3456);
  EXPECT_EQ(prefs->mUserCmd[3], QStringLiteral("v-mUserCmd"));
  // The settings are loaded from the file again before the reopening; otherwise the second window
  // could pass on values that were merely still in memory.
  reload();
  w = open();
  std::size_t i = 0;
  for (const Binding& b : bindings()) {
    SCOPED_TRACE(std::string(b.field) + std::to_string(b.index));
    EXPECT_EQ(shown(w->entry(b.control, b.index)), expected[i++]);
  }
}

TEST_F(PrefWinBehaviour, CancelLeavesTheFileByteForByte) {
  ASSERT_TRUE(prefs->WriteData());
  const QByteArray before = bytes(file("kwk.txt"));
  PrefWin* w = open();
  for (const Binding& b : bindings()) changeControl(w->entry(b.control, b.index), b);
  // A list cell is changed as well as the table's controls, so the cancel is tried on both.
  w->dlb()->setCellText(0, 0, QStringLiteral("http://changed.example/"));
  cancel(w);
  EXPECT_EQ(bytes(file("kwk.txt")), before);
  // The unchanged file does not prove that the settings in memory were left alone, so those are
  // checked separately.
  EXPECT_NE(prefs->mUserCmd[0], QStringLiteral("v-mUserCmd"));
  EXPECT_NE(prefs->mDwnURL[0], QStringLiteral("http://changed.example/"));
}

TEST_F(PrefWinBehaviour, TypedSecretsReachTheStoreAndNeverTheFile) {
  PrefWin* w = open();
  // Column 3 of this list holds the passwords, so row 2 ends up in mFtpPwd[2].
  w->dlb()->setCellText(2, 3, QStringLiteral("ftp-Secret-1"));
  w->ppp()->setCurrentIndex(6);
  w->aiKeyEF()->setText(QStringLiteral("ai-Secret-2"));
  w->sudopwd()->setText(QStringLiteral("root-Secret-3"));
  ok(w);
  EXPECT_EQ(prefs->mFtpPwd[2], QStringLiteral("ftp-Secret-1"));
  EXPECT_EQ(prefs->mAIApiKey[0], QStringLiteral("ai-Secret-2"));
  EXPECT_EQ(prefs->mRootPwd, QStringLiteral("root-Secret-3"));
  // The FtpPwd entry need only contain the password, while the other two must equal theirs. The AI
  // key's entry name ends in the profile number: profile 0 is stored under AIApiKey0.
  EXPECT_TRUE(store.entries.value(QStringLiteral("FtpPwd")).contains(QStringLiteral("ftp-Secret-1")));
  EXPECT_EQ(store.entries.value(QStringLiteral("AIApiKey0")), QStringLiteral("ai-Secret-2"));
  EXPECT_EQ(store.entries.value(QStringLiteral("sudopwd")), QStringLiteral("root-Secret-3"));
  const QByteArray text = bytes(file("kwk.txt"));
  // An empty text would contain no secret either, so without this the loop below could pass on a
  // file that was not written.
  ASSERT_FALSE(text.isEmpty());
  for (const char* secret : {"ftp-Secret-1", "ai-Secret-2", "root-Secret-3"}) EXPECT_FALSE(text.contains(secret)) << secret;
}

// ==== Repairs of the opening

TEST_F(PrefWinBehaviour, VanishedFoldersAreForgottenByTheOpeningAndRestoredByOk) {
  QTemporaryDir dir;
  const QString cmd = dir.filePath(QStringLiteral("cmd2")), pin = dir.filePath(QStringLiteral("pin"));
  const QString sim = dir.filePath(QStringLiteral("Orvane_App"));
  ASSERT_TRUE(QDir().mkpath(cmd) && QDir().mkpath(pin));
  QFile(sim).open(QIODevice::WriteOnly);
  prefs->mCmdFolder[2] = cmd;
  prefs->mPINFolder = pin;
  prefs->mOVApFile = sim;
  // The paths are removed only after they have been stored, as when a folder disappears between
  // two uses of the window.
  QDir(cmd).removeRecursively();
  QDir(pin).removeRecursively();
  QFile::remove(sim);

  PrefWin* w = open();
  EXPECT_EQ(w->BasicEF(2)->text(), QString());
  EXPECT_EQ(w->PinEF()->text(), QString());
  EXPECT_EQ(w->ovapEF()->text(), QString());
  // Leaving by Cancel shows that the emptied settings below are the work of the opening and not of
  // OK.
  cancel(w);
  EXPECT_EQ(prefs->mCmdFolder[2], QString());
  EXPECT_EQ(prefs->mPINFolder, QString());
  EXPECT_EQ(prefs->mOVApFile, QString());

  // The first opening emptied all three settings, so they are set again before the same missing
  // paths are tried with OK.
  prefs->mCmdFolder[2] = cmd;
  prefs->mPINFolder = pin;
  prefs->mOVApFile = sim;
  ok(open());
  EXPECT_EQ(prefs->mCmdFolder[2], cmd);  // the working copy kept them
  EXPECT_EQ(prefs->mPINFolder, pin);
  EXPECT_EQ(prefs->mOVApFile, QString());  // the simulator is forgotten for good
}

TEST_F(PrefWinBehaviour, ProfilesAreMadeWhenNoneIsStoredAndTheSelectionIsClamped) {
  prefs->mAICount = 0;
  PrefWin* w = open();
  // The three profiles are in the settings as soon as the window is open, before any OK.
  EXPECT_EQ(prefs->mAICount, 3);
  EXPECT_EQ(w->aiProfileLB()->rowCount(), 3);
  EXPECT_EQ(w->mAICurrentIdx, 0);
  EXPECT_EQ(w->aiNameEF()->text(), QStringLiteral("Gemini (3.8 Flash)"));
  cancel(w);
  struct Case {
    qint64 stored, shown;
  };
  // With three profiles the valid rows are 0 to 2: a stored 5 is shown as 2, -1 as 0, and 1 stays
  // as it is.
  for (const Case c : {Case{5, 2}, Case{-1, 0}, Case{1, 1}}) {
    prefs->mAISelectedIndex = c.stored;
    w = open();
    EXPECT_EQ(w->mAICurrentIdx, c.shown) << c.stored;
    EXPECT_EQ(w->aiProfileLB()->currentRow(), c.shown) << c.stored;
    cancel(w);
  }
}

// ==== What OK stores

TEST_F(PrefWinBehaviour, BlockSizesAndPortsAreTheNumbersTheTextsBeginWith) {
  struct Case {
    const char* block;
    qint64 stored;
  };
  // The number is the leading integer of the text and at least 1: 2.9 gives 2, while -3, abc and
  // an empty text give 1. Digits beyond the range of qint64 end at its maximum instead of wrapping
  // round.
  const Case blocks[] = {{"0", 1}, {"-3", 1}, {"abc", 1}, {"", 1}, {"2.9", 2}, {"40", 40},
                         {"999999999999999999999999999999", std::numeric_limits<qint64>::max()}};
  for (const Case& c : blocks) {
    PrefWin* w = open();
    w->KeyBufferCB()->setEditText(QString::fromLatin1(c.block));
    ok(w);
    EXPECT_EQ(prefs->mKeyBuffer, c.stored) << c.block;
  }
  PrefWin* w = open();
  w->KeyBufferCB()->setEditText(QStringLiteral("40"));
  ok(w);
  // The same OK must also bring the block size to RbtModule::gSSize, which is held apart from the
  // setting.
  EXPECT_EQ(RbtModule::gSSize, 40);
  // Here the block member holds the port text. Ports have no lower bound of 1, so a text that
  // starts with no number is stored as 0.
  const Case ports[] = {{"abc", 0}, {"20001.7", 20001}};
  for (const Case& c : ports) {
    w = open();
    w->MjUdpRemotePortEF()->setText(QString::fromLatin1(c.block));
    ok(w);
    EXPECT_EQ(prefs->mMjUdpRemotePort, c.stored) << c.block;
  }
}

TEST_F(PrefWinBehaviour, AStoredSizeNoRowOffersIsStoredEmpty) {
  prefs->mFontSize[0] = QStringLiteral("21");
  PrefWin* w = open();
  // No size row reads 21, so nothing is selected. OK then stores an empty text and the 21 is lost,
  // unlike the row settings in AStoredRowNoPopupOffersIsKept, which keep their stored value.
  EXPECT_EQ(w->FontSizePU(0)->currentIndex(), -1);
  ok(w);
  EXPECT_EQ(prefs->mFontSize[0], QString());
}

TEST_F(PrefWinBehaviour, LinksAreStoredBeforeTheToolWindowRebuildsThemOnce) {
  PrefWin* w = open();
  for (int i = 0; i < 3; ++i) w->olb()->setCellText(i, 1, QString(QChar(u'A' + i)));
  ok(w);
  EXPECT_EQ(tool.rebuilds, 1);
  // sitesSeen holds what the tool window found while it was rebuilding. Had the links been stored
  // after that call, the old names would be here, though the settings would look right in the end.
  EXPECT_EQ(tool.sitesSeen, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(prefs->mLinkSite[1], QStringLiteral("B"));
}

TEST_F(PrefWinBehaviour, OkBoundsTheSelectedProfileAndRefreshesEveryHolderBeforeWriting) {
  prefs->mAISelectedIndex = 4;
  // With the file gone, each holder can tell from its mere existence whether the refresh came
  // before the write.
  QFile::remove(file("kwk.txt"));
  RecordingHolder first(file("kwk.txt")), second(file("kwk.txt"));
  ok(open());
  // An index past the end is stored as 0, although the opening shows such an index on the last
  // row: a stored 5 is shown as row 2 in the clamping test above.
  EXPECT_EQ(prefs->mAISelectedIndex, 0);
  for (const RecordingHolder* h : {&first, &second}) {
    EXPECT_EQ(h->refreshes, 1);
    EXPECT_FALSE(h->fileExisted);
    EXPECT_EQ(h->countSeen, 3);
  }
  EXPECT_TRUE(QFile::exists(file("kwk.txt")));
}

// ==== Glyph refresh on real files

class GlyphFiles : public PrefWinBehaviour {
protected:
  void SetUp() override {
    PrefWinBehaviour::SetUp();
    // With the files removed, existence alone tells what an action wrote. kwkchr.txt belongs to
    // slot 0, the set in use, kwkchrov.txt to slot 1, the Orvane font, and kwkchrfk.txt to slot 2,
    // the Fennick font.
    for (const char* f : {"kwkchr.txt", "kwkchrov.txt", "kwkchrfk.txt"}) QFile::remove(file(f));
  }
  bool written(const char* name) const { return QFile::exists(file(name)); }
  // findText compares the whole text with case by default and gives -1 for an absent family, which
  // would clear the popup's selection.
  static int rowOf(QComboBox* popup, const QString& text) { return popup->findText(text); }
};

TEST_F(GlyphFiles, NothingChangedWritesNoCharacterSetAndKeepsTheGlyphs) {
  // A QImage gets a new cache key when it is altered or replaced, so an equal key shows that the
  // glyphs were not rebuilt, not even to the same pixels.
  const qint64 key = CharModule::gCMtrx[0].cacheKey();
  ok(open());
  EXPECT_FALSE(written("kwkchr.txt") || written("kwkchrov.txt") || written("kwkchrfk.txt"));
  EXPECT_EQ(CharModule::gCMtrx[0].cacheKey(), key);
}

TEST_F(GlyphFiles, AnewMainMachineTakesItsFontIntoSlotZeroOnly) {
  PrefWin* w = open();
  w->MainOSPM()->setCurrentIndex(1);
  ok(w);
  const QString fennick = *CharModule::builtInFontText(QStringLiteral("Fennick-for-Display"));
  EXPECT_EQ(prefs->mMainOS, 1);
  EXPECT_EQ(prefs->mOrvaneFont[0], QStringLiteral("Fennick-for-Display"));
  EXPECT_EQ(prefs->mChrBit[0], fennick);
  EXPECT_EQ(bytes(file("kwkchr.txt")), fennick.toUtf8());
  // Changing the machine changes which font is in use, not the font chosen for either machine, so
  // the files of slots 1 and 2 stay unwritten.
  EXPECT_FALSE(written("kwkchrov.txt") || written("kwkchrfk.txt"));
}

TEST_F(GlyphFiles, ANewOrvaneFontUnderOrvaneRefillsSlotsZeroAndOne) {
  PrefWin* w = open();
  // The test depends on Orvane being the main machine: its font is then also the one in use, and
  // one change has to reach two slots.
  ASSERT_EQ(prefs->mMainOS, 0);
  w->FontPM(0)->setCurrentIndex(rowOf(w->FontPM(0), QStringLiteral("orvane 1.2")));
  ok(w);
  // The popup's name orvane 1.2 leads to the built-in table Orvane-for-Display 1.2, while the
  // setting keeps the popup's spelling.
  const QByteArray v12 = CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.2"))->toUtf8();
  EXPECT_EQ(prefs->mOrvaneFont[1], QStringLiteral("orvane 1.2"));
  EXPECT_EQ(bytes(file("kwkchr.txt")), v12);
  EXPECT_EQ(bytes(file("kwkchrov.txt")), v12);
  EXPECT_FALSE(written("kwkchrfk.txt"));
}

TEST_F(GlyphFiles, ANewFennickFontUnderOrvaneWritesOnlyItsSlot) {
  PrefWin* w = open();
  // The second font popup feeds slot 2. The main machine is Orvane here, so the set in use does
  // not depend on it and kwkchr.txt is left alone.
  w->FontPM(1)->setCurrentIndex(rowOf(w->FontPM(1), QStringLiteral("DejaVu Sans")));
  ok(w);
  EXPECT_TRUE(written("kwkchrfk.txt"));
  EXPECT_FALSE(written("kwkchr.txt") || written("kwkchrov.txt"));
  EXPECT_EQ(prefs->mOrvaneFont[2], QStringLiteral("DejaVu Sans"));
}

TEST_F(GlyphFiles, TheSeparatorRowNamesNoFontAndKeepsTheStoredOne) {
  families = {QStringLiteral("Alpha"), QStringLiteral("Beta")};  // no board font installed
  const QString stored = prefs->mOrvaneFont[1];
  PrefWin* w = open();
  // With no board font among the families the popup rests on row 0, the separator. OK must take
  // that as no choice, or the stored font would be replaced by something that is not a font.
  ASSERT_EQ(w->FontPM(0)->currentIndex(), 0);
  ok(w);
  EXPECT_EQ(prefs->mOrvaneFont[1], stored);
  EXPECT_FALSE(written("kwkchr.txt") || written("kwkchrov.txt") || written("kwkchrfk.txt"));
}

TEST_F(PrefWinBehaviour, AStoredRowNoPopupOffersIsKept) {
  prefs->mMainOS = 2;
  prefs->mSerialParity = 7;
  PrefWin* w = open();
  // Neither popup has a row for its stored value, so both show -1. OK has to leave the settings
  // alone then, since writing the -1 would lose the 2 and the 7.
  EXPECT_EQ(w->MainOSPM()->currentIndex(), -1);
  EXPECT_EQ(w->ParityPM()->currentIndex(), -1);
  ok(w);
  EXPECT_EQ(prefs->mMainOS, 2);
  EXPECT_EQ(prefs->mSerialParity, 7);
}

// ==== Character-set actions

TEST_F(GlyphFiles, ApplyingTheFennickTableWritesTheSetInUseAndTheMainMachinesSlot) {
  prefs->mMainOS = 1;
  PrefWin* w = open();
  w->MainOSPM()->setCurrentIndex(0);  // shown, not stored: the stored machine counts
  w->FontPCGPM()->setCurrentIndex(6);
  // The files are read right after this click, with no OK in between: applying writes at once.
  w->DefaultPCGApplyPB()->click();
  const QByteArray fennick = CharModule::builtInFontText(QStringLiteral("Fennick-for-Display"))->toUtf8();
  EXPECT_EQ(bytes(file("kwkchr.txt")), fennick);
  EXPECT_EQ(bytes(file("kwkchrfk.txt")), fennick);
  // The stored machine is 1, so the Fennick slot is the one written. Had the shown row 0 counted,
  // kwkchrov.txt would exist instead.
  EXPECT_FALSE(written("kwkchrov.txt"));
  EXPECT_FALSE(w->CharCV()->backdrop().isNull());
}

TEST_F(GlyphFiles, TheMongolianTableIsWrittenWithCrAndReadsBackToTheSameGlyphs) {
  PrefWin* w = open();
  w->FontPCGPM()->setCurrentIndex(2);
  w->DefaultPCGApplyPB()->click();
  // The copy shares its pixels with the global image until one of them is written to, so it still
  // holds the applied glyphs after the reload.
  const QImage applied = CharModule::gCMtrx[1];
  const QByteArray text = bytes(file("kwkchr.txt"));
  // Lines end in CR alone, so the loading has to accept CR as a line end for the comparison below
  // to hold.
  EXPECT_TRUE(text.contains('\r'));
  EXPECT_FALSE(text.contains('\n'));
  cancel(w);
  reload();  // the start-up load reads the file back
  // QImage compares contents here, not cache keys, so a newly built image with the same pixels is
  // equal.
  EXPECT_EQ(CharModule::gCMtrx[1], applied);
}

TEST_F(GlyphFiles, ACancelledImportOrAnImportThenCancelWritesNothing) {
  PrefWin* w = open();
  const QString before = prefs->mChrBit[0];
  w->InportPCGPB()->click();  // no file chosen
  EXPECT_EQ(prefs->mChrBit[0], before);
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("set.TXT"));
  QFile f(data);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(CharModule::builtInFontText(QStringLiteral("Tovrik-for-Display"))->toUtf8());
  // Closing flushes the buffered text, so the import reads the complete file.
  f.close();
  platform.openAnswers.push_back({data});
  w->InportPCGPB()->click();
  // An import reaches mChrBit[0] at once, without OK. What the cancel must hold back is the
  // writing of the files.
  EXPECT_EQ(prefs->mChrBit[0], *CharModule::builtInFontText(QStringLiteral("Tovrik-for-Display")));
  cancel(w);
  EXPECT_FALSE(written("kwkchr.txt") || written("kwkchrov.txt") || written("kwkchrfk.txt"));
}

// A terminal that only says whether it is connected and counts the dumps asked of it.
class DumpTerm final : public kw::TermSendPort {
public:
  bool connected = true;
  int dumps = 0;
  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return connected; }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return false; }
  bool TermKeyDown(const QByteArray&) override { return false; }
  bool SendData(const QByteArray&, int) override { return false; }
  bool DoSendHex(const QByteArray&, bool) override { return false; }
  bool DoSendHexAsc(const QByteArray&, const QString&, bool) override { return false; }
  void DoSendPlain(const QByteArray&) override {}
  void DoSend(const QString&) override {}
  void DoAcquireList(const QString&, QObject*) override {}
  // Reports success but sends nothing, so the window goes on waiting until the test ends the wait
  // itself.
  bool ExportCharData() override {
    ++dumps;
    return true;
  }
};

TEST_F(PrefWinBehaviour, ExportWithoutABoardBeepsAndSaysSo) {
  PrefWin* w = open();
  w->PCGExportPB()->click();
  EXPECT_EQ(platform.beeps(), 1);
  EXPECT_EQ(platform.messages(), QStringList{QStringLiteral("Not connected...")});
  // The refusal must come before the wait is shown, as no dump would ever end it. isHidden reads
  // the widget's own flag and does not depend on the window being on screen.
  EXPECT_TRUE(w->ProgBar()->isHidden());
}

TEST_F(PrefWinBehaviour, ExportAsksBeforeTheBoardsProgramIsErasedAndTheWaitEndsThroughTheOpenWindow) {
  DumpTerm term;
  kw::setTermSendPort(&term);
  PrefWin* w = open();
  w->PCGExportPB()->click();  // no answer queued: the default, No
  EXPECT_EQ(term.dumps, 0);
  ASSERT_EQ(platform.count(kwtest::FakePlatformServices::Call::Ask), 1);
  EXPECT_EQ(platform.calls.back().messageSpec.actionCaption, QStringLiteral("No"));
  EXPECT_TRUE(w->ProgBar()->isHidden());
  // No is the action button and therefore the default, so the answer that starts the dump is
  // Alternate.
  platform.askAnswers.push_back(kw::MsgResult::Alternate);
  w->PCGExportPB()->click();
  EXPECT_EQ(term.dumps, 1);
  EXPECT_FALSE(w->ProgBar()->isHidden());
  ASSERT_NE(kw::charDumpProgress(), nullptr);
  // The end of the dump is reported through this global port rather than through the window, and
  // the open window must hide its bar in response.
  kw::charDumpProgress()->hideProgress();
  EXPECT_TRUE(w->ProgBar()->isHidden());
  cancel(w);
  // The port may be null once the window is closed. If it still stands, a late report must not
  // bring a window back.
  if (kw::CharDumpProgress* progress = kw::charDumpProgress()) progress->hideProgress();
  EXPECT_EQ(PrefWin::existing(), nullptr);  // a closed window is not made again
}

// ==== Fonts, colours and lists

TEST_F(PrefWinBehaviour, SizePopupsHoldFortyRowsAndSelectTheStoredSizes) {
  prefs->mFontSize = {QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("128")};
  PrefWin* w = open();
  for (qint64 i = 0; i < 3; ++i) EXPECT_EQ(w->FontSizePU(i)->count(), 40);
  // The rows are not evenly spaced sizes: 12 is row 7, 24 is row 17, and 128 is row 39, the last
  // of the forty.
  EXPECT_EQ(w->FontSizePU(0)->currentIndex(), 7);
  EXPECT_EQ(w->FontSizePU(1)->currentIndex(), 17);
  EXPECT_EQ(w->FontSizePU(2)->currentIndex(), 39);
}

TEST_F(PrefWinBehaviour, FontPopupsListASeparatorAndTheFamiliesSelectingTheBoardFont) {
  struct Case {
    QStringList families;
    int count, selected;
  };
  // Each count is the families plus the separator at row 0, so three families make 4 rows and the
  // second family is row 2. In the second case both names match the board font, whatever their
  // case or ending, and the later one, row 3, is selected. With no match the popup stays on row 0.
  const Case cases[] = {
      {{QStringLiteral("Alpha"), QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Beta")}, 4, 2},
      {{QStringLiteral("Alpha"), QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("ORVANE-FOR-DISPLAY 1.4 Bold")}, 4, 3},
      {{QStringLiteral("Alpha")}, 2, 0},
  };
  for (const Case& c : cases) {
    families = c.families;
    // The stored name is on no row, so the selection can come only from the search for the board
    // font.
    prefs->mOrvaneFont[1] = QStringLiteral("not installed");
    PrefWin* w = open();
    EXPECT_EQ(w->FontPM(0)->count(), c.count);
    EXPECT_EQ(w->FontPM(0)->currentIndex(), c.selected);
    // Qt marks a combo box separator with this accessible description, which tells it from an
    // ordinary row with an empty text.
    EXPECT_EQ(w->FontPM(0)->itemData(0, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    cancel(w);
  }
}

TEST_F(PrefWinBehaviour, APickedColourIsStoredAsPickedAndPaintedBrighterOnBlack) {
  PrefWin* w = open();
  w->BackColorPM()->setCurrentIndex(1);
  platform.colorAnswers.push_back(QColor(0x88, 0x88, 0x00));
  QTest::mousePress(w->SyntaxEF(0), Qt::LeftButton);
  // The picked value is kept unchanged and only the painting depends on the background: 0x888800
  // appears as 0xFFFF00 on black and as itself again when row 0 is chosen.
  EXPECT_EQ(w->mSyntaxColor[0], 0x888800u);
  EXPECT_EQ(colourOf(w->SyntaxEF(0), QPalette::Text).rgb() & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(colourOf(w->SyntaxEF(0), QPalette::Base).rgb() & 0xFFFFFF, 0x000000u);
  w->BackColorPM()->setCurrentIndex(0);
  EXPECT_EQ(colourOf(w->SyntaxEF(0), QPalette::Text).rgb() & 0xFFFFFF, 0x888800u);
  const auto before = w->mSyntaxColor;
  QTest::mousePress(w->SyntaxEF(1), Qt::LeftButton);  // cancelled
  EXPECT_EQ(w->mSyntaxColor, before);
}

TEST_F(PrefWinBehaviour, ResetThenOkStoresTheDefaultColours) {
  PrefWin* w = open();
  w->PushButton7()->click();
  ok(w);
  // The order matters: entry k must be the pair whose default is GetForeSyntaxColor(k). Element 0
  // of a pair is that colour and element 1 its ConvBWColor conversion.
  const RegModule::ColorPair* pairs[] = {&RegModule::gLinecolor, &RegModule::gNumcolor, &RegModule::gBincolor,
                                         &RegModule::gHexcolor, &RegModule::gStringcolor, &RegModule::gRemcolor,
                                         &RegModule::gVarcolor, &RegModule::gArraycolor, &RegModule::gLoopcolor,
                                         &RegModule::gCompcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor};
  // Two written-out values pin the ends of the table. The loop alone compares the stored colours
  // with the function that supplies the defaults, so it would not notice a changed default.
  EXPECT_EQ((*pairs[0])[0], 0x888800u);
  EXPECT_EQ((*pairs[11])[0], 0x0080FEu);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ((*pairs[k])[0], RegModule::GetForeSyntaxColor(k)) << k;
    EXPECT_EQ((*pairs[k])[1], PreferClass::ConvBWColor(RegModule::GetForeSyntaxColor(k), 1)) << k;
  }
}

TEST_F(PrefWinBehaviour, ListRowsArePaintedInTurnAndTheLinkListIsNumbered) {
  PrefWin* w = open();
  // The list must be laid out and painted for the grab below, so the window is really shown,
  // without modality, and turned to the page with the links.
  w->setWindowModality(Qt::NonModal);
  w->show();
  w->ppp()->setCurrentIndex(4);
  PrefWinKinds::Listbox* list = w->olb();
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Site Name"));
  ASSERT_EQ(list->rowCount(), 20);
  EXPECT_EQ(list->item(19, 0)->text(), QStringLiteral("20"));
  EXPECT_FALSE(list->item(0, 0)->flags() & Qt::ItemIsEditable);
  // A selected or current cell may be painted with its own highlight, which would hide the row
  // colour being measured.
  list->clearSelection();
  list->setCurrentCell(-1, -1);
  const QImage shot = list->viewport()->grab().toImage();
  const QRgb expected[] = {0xF1F5FE, 0xFFFFFF, 0xF1F5FE};
  for (int row = 0; row < 3; ++row) {
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    // One pixel in from the corner is inside the cell but away from its edge and from where text
    // would start.
    EXPECT_EQ(shot.pixel(cell.left() + 1, cell.top() + 1) & 0xFFFFFF, expected[row]) << row;
  }
}

TEST_F(PrefWinBehaviour, StoredPasswordsShowAsBulletsAndANewOneReachesTheSetting) {
  prefs->mFtpPwd[0] = QStringLiteral("pa55");
  PrefWin* w = open();
  PrefWinKinds::Listbox* list = w->dlb();
  // The item's own text stays empty and only cellText gives the password, so reading the items
  // directly does not reveal it.
  EXPECT_EQ(list->item(0, 3)->text(), QString());
  EXPECT_EQ(list->cellText(0, 3), QStringLiteral("pa55"));
  // initStyleOption is protected, so a derived struct is needed to name it. The member pointer has
  // the base class's type and calls virtually, so the list's own delegate answers although it is
  // no Peek.
  struct Peek : QStyledItemDelegate {
    static QString shown(QStyledItemDelegate* d, const QModelIndex& i) {
      QStyleOptionViewItem o;
      (d->*(&Peek::initStyleOption))(&o, i);
      return o.text;
    }
  };
  auto* delegate = dynamic_cast<QStyledItemDelegate*>(list->itemDelegateForColumn(3));
  // One bullet per character: pa55 shows four, and a row without a password shows none.
  EXPECT_EQ(Peek::shown(delegate, list->model()->index(0, 3)), QString(4, QChar(0x2022)));
  EXPECT_EQ(Peek::shown(delegate, list->model()->index(1, 3)), QString());
  list->setCellText(1, 3, QStringLiteral("typed"));
  ok(w);
  EXPECT_EQ(prefs->mFtpPwd[0], QStringLiteral("pa55"));
  EXPECT_EQ(prefs->mFtpPwd[1], QStringLiteral("typed"));
}

// ==== AI page

class AIPage : public PrefWinBehaviour {
protected:
  void SetUp() override {
    // The base set-up runs first, because the window opens on the settings it prepares.
    PrefWinBehaviour::SetUp();
    w = open();
  }
  QStringList rows() const {
    QStringList out;
    for (int r = 0; r < w->aiProfileLB()->rowCount(); ++r) out << w->aiProfileLB()->cellText(r, 0);
    return out;
  }
  PrefWin* w = nullptr;
};

TEST_F(AIPage, LoadClampsTheSelection) {
  // Three profiles are present, so 7 ends at row 2 and -4 at row 0. The list's row and
  // mAICurrentIdx must agree, since the profile fields are shown for that index.
  w->LoadAIProfileList(7);
  EXPECT_EQ(w->aiProfileLB()->currentRow(), 2);
  EXPECT_EQ(w->mAICurrentIdx, 2);
  w->LoadAIProfileList(-4);
  EXPECT_EQ(w->aiProfileLB()->currentRow(), 0);
  EXPECT_EQ(w->mAICurrentIdx, 0);
}

TEST_F(AIPage, AddMakesUpToTenProfilesWithTheGeminiDefaults) {
  while (w->mAI.mAICount < 9) w->aiAddBtn()->click();
  // The loop stops at nine, so this click makes the tenth profile, and the fields below belong to
  // index 9. The number in its name is the new count.
  w->aiAddBtn()->click();
  EXPECT_EQ(w->mAI.mAICount, 10);
  EXPECT_EQ(w->aiNameEF()->text(), QStringLiteral("New AI 10"));
  EXPECT_EQ(w->aiTypePM()->currentIndex(), 0);
  EXPECT_EQ(w->aiEndpointEF()->text(), QString::fromLatin1(AIProviders::kProviders[0].endpoint));
  EXPECT_EQ(w->aiModelEF()->text(), QStringLiteral("gemini-3.8-flash"));
  EXPECT_EQ(w->aiKeyEF()->text(), QString());
  EXPECT_EQ(w->mAICurrentIdx, 9);
  // With ten profiles present, a further click must add nothing.
  w->aiAddBtn()->click();
  EXPECT_EQ(w->mAI.mAICount, 10);
  EXPECT_EQ(rows().size(), 10);
}

TEST_F(AIPage, AddStoresTheShownFieldsFirst) {
  // The text is still only in the field when Add is clicked. Add shows a new profile in the same
  // fields, so anything not stored first would be lost.
  w->aiEndpointEF()->setText(QStringLiteral("https://typed.example/"));
  w->aiAddBtn()->click();
  EXPECT_EQ(w->mAI.mAIEndpoint[0], QStringLiteral("https://typed.example/"));
}

TEST_F(AIPage, DeleteKeepsOneAndShowsTheProfileThatMovedUp) {
  w->LoadAIProfileList(1);
  // This text belongs to the profile about to go. If the delete stored the shown fields after the
  // move, it would overwrite the endpoint of the profile that takes over index 1.
  w->aiEndpointEF()->setText(QStringLiteral("dropped"));
  w->aiDelBtn()->click();
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("Gemini (3.8 Flash)"), QStringLiteral("OpenAI (GPT-4o mini)")}));
  EXPECT_EQ(w->mAICurrentIdx, 1);
  EXPECT_EQ(w->aiNameEF()->text(), QStringLiteral("OpenAI (GPT-4o mini)"));
  EXPECT_EQ(w->aiEndpointEF()->text(), QString::fromLatin1(AIProviders::kProviders[1].endpoint));
  w->aiAddBtn()->click();
  // Two profiles are left after the delete, so the added one is number 3.
  EXPECT_EQ(w->aiNameEF()->text(), QStringLiteral("New AI 3"));
  while (w->mAI.mAICount > 1) w->aiDelBtn()->click();
  // One profile remains and a further delete must leave it, so the fields have a profile to show.
  w->aiDelBtn()->click();
  EXPECT_EQ(rows().size(), 1);
}

TEST_F(AIPage, RenamingShowsInTheListAtOnce) {
  // setText emits textChanged but not textEdited, so the renaming has to follow the former for the
  // list to change here.
  w->aiNameEF()->setText(QStringLiteral("Mine"));
  EXPECT_EQ(rows().first(), QStringLiteral("Mine"));
  EXPECT_EQ(w->mAI.mAIName[0], QStringLiteral("Mine"));
}

TEST_F(AIPage, ProviderChangesFillDefaultsOnlyWhereNothingOfTheUsersStands) {
  // Empty fields count as not the user's, so row 3 fills both. The next change, to row 2, replaces
  // them again because they hold only another provider's defaults.
  w->aiEndpointEF()->clear();
  w->aiModelEF()->clear();
  w->aiTypePM()->setCurrentIndex(3);
  EXPECT_TRUE(w->aiEndpointEF()->text().endsWith(QStringLiteral("/v1/messages")));
  EXPECT_EQ(w->aiModelEF()->text(), QStringLiteral("claude-sonnet-4-5"));
  w->aiTypePM()->setCurrentIndex(2);
  EXPECT_TRUE(w->aiEndpointEF()->text().contains(QStringLiteral(":11434")));
  EXPECT_EQ(w->aiModelEF()->text(), QStringLiteral("llama3.2"));
  w->aiEndpointEF()->setText(QStringLiteral("https://api.example.net/x"));
  w->aiModelEF()->setText(QStringLiteral("my-model"));
  // The popup stands at 2, and this order makes every step a real change; choosing the current row
  // again would emit no change and test nothing.
  for (int k : {0, 1, 3, 2}) {
    w->aiTypePM()->setCurrentIndex(k);
    EXPECT_EQ(w->aiEndpointEF()->text(), QStringLiteral("https://api.example.net/x"));
    EXPECT_EQ(w->aiModelEF()->text(), QStringLiteral("my-model"));
  }
  // A provider's default model is recognised whatever its case, so this text is not taken for the
  // user's and gives way to the new default.
  w->aiModelEF()->setText(QStringLiteral("GPT-4O-MINI"));
  w->aiTypePM()->setCurrentIndex(0);
  EXPECT_EQ(w->aiModelEF()->text(), QStringLiteral("gemini-3.8-flash"));
}

TEST_F(AIPage, OpeningAndSelectingNeverReplaceAStoredEndpoint) {
  cancel(w);
  prefs->mAIKind[1] = 3;
  // An empty endpoint is just what a provider change by the user would fill. Here the window
  // itself sets the popup while showing the profile, and that must not count as such a change.
  prefs->mAIEndpoint[1].clear();
  prefs->mAISelectedIndex = 1;
  w = open();
  EXPECT_EQ(w->aiTypePM()->currentIndex(), 3);
  EXPECT_EQ(w->aiEndpointEF()->text(), QString());
  // Leaving the profile and coming back shows its fields anew, which also must not fill the empty
  // endpoint.
  w->aiProfileLB()->selectRow(0);
  w->aiProfileLB()->selectRow(1);
  EXPECT_EQ(w->aiEndpointEF()->text(), QString());
}

TEST_F(AIPage, TheModelListFollowsTheRowShownAndTheKeyBoxUnmasks) {
  // The shown profile is stored as Gemini, so the page opened below can be right only if the
  // button goes by the popup's row.
  w->aiTypePM()->setCurrentIndex(2);
  w->aiModelDocBtn()->click();
  // Stops the test here if no address was opened, since first() may not be called on an empty
  // list.
  ASSERT_EQ(platform.openedUrls().size(), 1);
  EXPECT_EQ(platform.openedUrls().first().path(), QStringLiteral("/library"));
  w->aiKeyEF()->setText(QStringLiteral("k3y"));
  w->aiShowKeyCB()->click();
  EXPECT_EQ(w->aiKeyEF()->echoMode(), QLineEdit::Normal);
  w->aiShowKeyCB()->click();
  EXPECT_EQ(w->aiKeyEF()->echoMode(), QLineEdit::Password);
  // Switching the echo mode changes only the display; the key itself must come through both clicks
  // intact.
  EXPECT_EQ(w->aiKeyEF()->text(), QStringLiteral("k3y"));
}

// ==== Select buttons

TEST_F(PrefWinBehaviour, EachSelectButtonAsksWithItsTextsAndACancelChangesNothing) {
  PrefWin* w = open();
  using Call = kwtest::FakePlatformServices::Call;
  for (const Picker& p : kPickers) {
    SCOPED_TRACE(p.title);
    // The BasicBtn entry stands for a row of buttons with their fields and is tried on row 0; the
    // others have a single control, found by name.
    QWidget* button = p.button == Name::BasicBtn ? static_cast<QWidget*>(w->BasicBtn(0)) : w->entry(p.button);
    auto* field = dynamic_cast<QLineEdit*>(p.button == Name::BasicBtn ? static_cast<QWidget*>(w->BasicEF(0)) : w->entry(p.field));
    const QString before = field->text();
    // Clears the earlier calls, so the single call below is this button's. No answer is queued, so
    // the dialog counts as cancelled and the field must keep its text.
    platform.clear();
    dynamic_cast<QAbstractButton&>(*button).click();
    ASSERT_EQ(platform.calls.size(), 1);
    const Call& c = platform.calls.first();
    if (p.dialog == Dialog::Folder) {
      EXPECT_EQ(c.kind, Call::SelectFolder);
      EXPECT_EQ(c.folderSpec.title, QString::fromUtf8(p.title));
      EXPECT_EQ(c.folderSpec.prompt, promptOf(p));
      EXPECT_EQ(c.folderSpec.buttonCaption, QStringLiteral("Select"));
    } else {
      EXPECT_EQ(c.kind, Call::OpenFiles);
      EXPECT_EQ(c.openSpec.title, QString::fromUtf8(p.title));
      EXPECT_EQ(c.openSpec.prompt, promptOf(p));
      EXPECT_EQ(c.openSpec.buttonCaption, QStringLiteral("Select"));
      EXPECT_EQ(c.openSpec.filter, p.anyType ? FileTypes1::AnyType().nameFilter() : QString());
    }
    EXPECT_EQ(field->text(), before);
  }
  platform.clear();
  w->RomBtn()->click();
  // This prompt is written out in full, because the loop takes its expected prompts from the same
  // table as the window.
  EXPECT_EQ(platform.calls.first().folderSpec.prompt, QStringLiteral("ROM Listファイルを保存するフォルダを選択して下さい..."));
  EXPECT_EQ(platform.calls.first().folderSpec.startFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST_F(PrefWinBehaviour, APickedFolderReplacesOnlyItsRowAndAMissingOneNothing) {
  QTemporaryDir dir;
  PrefWin* w = open();
  std::array<QString, 6> before;
  for (int i = 0; i < 6; ++i) before[std::size_t(i)] = w->BasicEF(i)->text();
  platform.folderAnswers.push_back(dir.path());
  w->BasicBtn(4)->click();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w->BasicEF(i)->text(), i == 4 ? dir.path() : before[std::size_t(i)]) << i;
  // The pick goes into the window's working copy at once, and the setting follows only with the OK
  // at the end.
  EXPECT_EQ(w->mFolders.mCmdFolder[4], dir.path());
  // This folder was never made, so the answer must be treated as if nothing had been picked.
  platform.folderAnswers.push_back(dir.filePath(QStringLiteral("missing")));
  w->PinBtn()->click();
  EXPECT_EQ(w->PinEF()->text(), QString());
  EXPECT_EQ(w->mFolders.mPINFolder, prefs->mPINFolder);
  ok(w);
  EXPECT_EQ(prefs->mCmdFolder[4], dir.path());
}

TEST_F(PrefWinBehaviour, TheSimulatorDefaultButtonAndTheHiddenRows) {
  QTemporaryDir dir;
  const QString sim = dir.filePath(QStringLiteral("Orvane_App"));
  // The file has to exist, because the opening forgets a simulator path that leads nowhere.
  QFile(sim).open(QIODevice::WriteOnly);
  prefs->mOVApFile = sim;
  PrefWin* w = open();
  EXPECT_EQ(w->ovapEF()->text(), sim);
  EXPECT_TRUE(w->PythonEF()->isHidden() && w->pythonBtn()->isHidden() && w->pythonLV()->isHidden());
  w->ovapDefaultBtn()->click();
  EXPECT_EQ(w->ovapEF()->text(), QString());
  ok(w);
  EXPECT_EQ(prefs->mOVApFile, QString());
  w = open();
  // The handler is called directly, without a click on the button, and its message must be the
  // folder of the preferences.
  w->PushButton3_Action(w->PushButton3());
  EXPECT_EQ(platform.messages(), QStringList{folder()});
  QTest::mousePress(w->Label38(), Qt::LeftButton);
  EXPECT_EQ(platform.openedUrls().size(), 1);
}

}  // namespace
