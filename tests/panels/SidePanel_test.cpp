// The side panel with its character pages, key pad and tile pad, as real offscreen widgets.
#include "PanelRig.h"

#include "charset/BoardFonts.h"
#include "panels/ChrBtnCC.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "platform/TileLanguagePort.h"
#include "platform/WinModule.h"
#include "support/ScreenshotRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace padtest;

namespace {

// The thirty-two buttons of a page carry the same object names whatever codes the page shows, so i
// is the place on the page from 0 to 31 and the code is the page's base plus i. Base 64 with i = 1
// is code 65.
QToolButton* charButton(ChrBtnCC* page, int i) {
  return child<QToolButton>(page, QStringLiteral("Chr80BB%1").arg(i).toLatin1());
}

// The delta is passed as the angle delta and the pixel delta stays null, as a plain mouse wheel
// would report it. sendEvent delivers before it returns, so the caller can check the page at once.
void wheel(QWidget* target, QPoint delta) {
  QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

}  // namespace

// The code of a button is base + index, and in these cases its caption is the character at 0x100 +
// code: 96 + 31 = 127 gives U+017F and the tag "#7F (127)". Code 32 is the exception, captioned
// with a plain space. Codes 0 and 127 are disabled.
TEST(CharacterPage, CaptionsTagsAndDisabledCodes) {
  PanelRig rig;
  struct Case {
    int base, index;
    QString caption, tag;
    bool enabled;
  };
  const Case cases[] = {
      {0, 0, QString(QChar(0x100)), QStringLiteral("#0 (0)"), false},
      {0, 10, QString(QChar(0x10A)), QStringLiteral("#A (10)"), true},
      {32, 0, QStringLiteral(" "), QStringLiteral("#20 (32)"), true},
      {96, 31, QString(QChar(0x17F)), QStringLiteral("#7F (127)"), false},
      {96, 30, QString(QChar(0x17E)), QStringLiteral("#7E (126)"), true},
      {64, 1, QString(QChar(0x141)), QStringLiteral("#41 (65)"), true},
      {224, 31, QString(QChar(0x1FF)), QStringLiteral("#FF (255)"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + c.index);
    ChrBtnCC page;
    page.InitBtn(1, c.base, nullptr, nullptr);
    EXPECT_EQ(charButton(&page, c.index)->text(), c.caption);
    EXPECT_EQ(charButton(&page, c.index)->toolTip(), c.tag);
    EXPECT_EQ(charButton(&page, c.index)->isEnabled(), c.enabled);
    // Setting the tags again from the same base has to give the same text InitBtn gave.
    page.SetHelpTag(c.base);
    EXPECT_EQ(charButton(&page, c.index)->toolTip(), c.tag);
  }
}

// Codes 32, 65 and 126 go into the text as plain ASCII, while 10, 160 and 255 become the character
// at 0x100 + code. The terminal gets the bare code as one byte, with the same text an editor would
// receive beside it: code 160 is sent as A0 with U+01A0.
TEST(CharacterPage, ClicksInsertInAnEditorAndSendInTheTerminal) {
  PanelRig rig;
  struct Case {
    int base, index;
    QString inserted;
    Call sent;
  };
  const Case cases[] = {
      {0, 10, QString(QChar(0x10A)), at(0, "DoSendHexAsc", bytes({0x0A}), QString(QChar(0x10A)))},
      {32, 0, QStringLiteral(" "), at(0, "DoSendHexAsc", " ", QStringLiteral(" "))},
      {96, 30, QStringLiteral("~"), at(0, "DoSendHexAsc", "~", QStringLiteral("~"))},
      {64, 1, QStringLiteral("A"), at(0, "DoSendHexAsc", "A", QStringLiteral("A"))},
      {160, 0, QString(QChar(0x1A0)), at(0, "DoSendHexAsc", bytes({0xA0}), QString(QChar(0x1A0)))},
      {224, 31, QString(QChar(0x1FF)), at(0, "DoSendHexAsc", bytes({0xFF}), QString(QChar(0x1FF)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + c.index);
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("xSELy"));
    QTextCursor sel = editor.textCursor();
    // Positions 1 to 4 select "SEL", so the click must replace a selection and not merely insert.
    // The cursor then stands behind the new character, at 1 + 1 = 2.
    sel.setPosition(1);
    sel.setPosition(4, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect only once it is set back.
    editor.setTextCursor(sel);
    ChrBtnCC inEditor;
    inEditor.InitBtn(1, c.base, &editor, nullptr);
    charButton(&inEditor, c.index)->click();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x") + c.inserted + QStringLiteral("y"));
    EXPECT_EQ(editor.textCursor().position(), 1 + c.inserted.size());

    ChrBtnCC inTerminal;
    // The page gets both an editor and a terminal here, and the character must go to the terminal.
    inTerminal.InitBtn(1, c.base, &editor, &rig.term);
    // The rig is shared by all cases, so the calls of earlier ones must go before the whole list
    // is compared.
    rig.line.calls.clear();
    charButton(&inTerminal, c.index)->click();
    rig.finish();
    EXPECT_EQ(rig.line.calls, QList<Call>{c.sent});
  }
}

TEST(CharacterPage, TextAreaFromTheHostOrNothing) {
  PanelRig rig;
  QPlainTextEdit editor;
  ChrBtnCC page;
  page.InitBtn(1, 64, nullptr, &rig.term);
  page.TargetEF = [] { return nullptr; };
  charButton(&page, 1)->click();  // no text area anywhere: ignored, terminal or not
  rig.finish();
  EXPECT_TRUE(rig.line.calls.isEmpty());
  // This second InitBtn passes no terminal, and the clicks after it insert codes 65 and 66 into
  // the area the host supplies.
  page.InitBtn(1, 64, nullptr, nullptr);
  int asked = 0;
  page.TargetEF = [&] {
    ++asked;
    return &editor;
  };
  charButton(&page, 1)->click();
  charButton(&page, 2)->click();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("AB"));
  EXPECT_EQ(asked, 1);  // kept once found
}

TEST(CharacterPage, ASecondInitBtnChangesOnlyTheFont) {
  PanelRig rig;
  // The board fonts are registered before the first picture is taken. Without them both families
  // could fall back to one face and the two pictures would be equal.
  CharModule::registerBoardFonts();
  // The first argument of InitBtn picks the slot of mOrvaneFont, so the page starts with slot 1
  // and later changes to slot 2.
  rig.prefs->mOrvaneFont[1] = QStringLiteral("Orvane-for-Display 1.4");
  rig.prefs->mOrvaneFont[2] = QStringLiteral("Fennick-for-Display");
  ChrBtnCC page;
  page.InitBtn(1, 64, nullptr, nullptr);
  page.show();
  QToolButton* a = charButton(&page, 1);
  const QString caption = a->text(), tag = a->toolTip();
  const QImage classic = a->grab().toImage();
  page.InitBtn(2, 64, nullptr, nullptr);
  EXPECT_EQ(a->font().family(), QStringLiteral("Fennick-for-Display"));
  EXPECT_EQ(a->text(), caption);
  EXPECT_EQ(a->toolTip(), tag);
  // The family name alone would not prove that other glyphs are drawn, so the pictures are
  // compared as well.
  EXPECT_NE(a->grab().toImage(), classic);
  ChrBtnCC first;
  first.InitBtn(1, 0, nullptr, nullptr);
  first.InitBtn(2, 0, nullptr, nullptr);
  // A change of font must not enable the button of code 0 again.
  EXPECT_FALSE(charButton(&first, 0)->isEnabled());
}

namespace {

// The area is declared before navi, so the panel is destroyed first and never outlives the text
// area it was given. The terminal belongs to the base class and lives longer still.
struct NaviRig : PanelRig {
  QPlainTextEdit area;
  std::unique_ptr<NaviCC> navi;
  // gTargetOS is set before the panel is built and initialised, because the panel takes its
  // machine from it. A second call replaces the panel. With terminal false the panel gets only the
  // text area and mOsChange is left alone.
  void open(qint64 target, bool terminal) {
    AppModule::gTargetOS = target;
    navi = std::make_unique<NaviCC>();
    navi->InitNavi(&area, terminal ? &term : nullptr);
    if (terminal) navi->mOsChange = true;
  }
  int page() const { return navi->ChrPP()->currentIndex(); }
};

}  // namespace

TEST(SidePanel, SizeTabsAndPages) {
  NaviRig rig;
  rig.open(1, false);
  EXPECT_EQ(rig.navi->size(), QSize(470, 114));
  const char* tabs[] = {"Function", "Char / Num", "Alphabet", "Character", "KataKana"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.navi->ChrPPBB(i)->text(), QString::fromLatin1(tabs[i]));
  // Eight pads of 32 codes cover 0 to 255 exactly once, but not in page order: page 3 joins 128 to
  // 159 with 224 to 255, and page 4 holds the run from 160 to 223.
  const int bases[4][2] = {{0, 32}, {64, 96}, {128, 224}, {160, 192}};
  for (int p = 1; p <= 4; ++p) {
    QWidget* page = rig.navi->ChrPP()->widget(p);
    SCOPED_TRACE(p);
    QList<ChrBtnCC*> pads = page->findChildren<ChrBtnCC*>();
    ASSERT_EQ(pads.size(), 2);
    // findChildren promises no order by position, so the pads are sorted to put the upper one
    // first.
    std::sort(pads.begin(), pads.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    EXPECT_EQ(pads[0]->m80, bases[p - 1][0]);
    EXPECT_EQ(pads[1]->m80, bases[p - 1][1]);
  }
}

TEST(SidePanel, WheelAndArrowsTurnPagesWrapping) {
  NaviRig rig;
  rig.open(1, false);
  QWidget* pages = rig.navi->ChrPP();
  struct Case {
    int from;
    QPoint delta;
    int to;
  };
  // Only a sideways delta beyond 30 either way turns the page: 31 does, 30 does not, and a
  // vertical 120 is ignored. A large delta of 120 still turns just one page. Positive goes
  // forward, and both ends wrap.
  const Case cases[] = {{4, {31, 0}, 0}, {0, {-31, 0}, 4}, {2, {30, 0}, 2},
                        {2, {-30, 0}, 2}, {2, {0, 120}, 2}, {1, {120, 0}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from * 1000 + c.delta.x());
    // Each case sets its own start page, so none depends on where the last one ended.
    rig.navi->ChrPPBB_Action(c.from);
    wheel(pages, c.delta);
    EXPECT_EQ(rig.page(), c.to);
  }
  rig.navi->ChrPPBB_Action(0);
  rig.navi->LeftBB()->click();
  EXPECT_EQ(rig.page(), 4);
  rig.navi->rightBB()->click();
  EXPECT_EQ(rig.page(), 0);
}

TEST(SidePanel, TurningToAPageRefreshesItsHelpTags) {
  NaviRig rig;
  rig.open(1, false);
  QToolButton* first80 = charButton(rig.navi->ChrBtn80c(), 0);
  // The emptied tag serves as a marker: it stays empty as long as nothing refreshes this page, and
  // only turning to page 3, which holds the pad, fills it again.
  first80->setToolTip(QString());
  rig.navi->ChangeNavi(0);
  EXPECT_EQ(first80->toolTip(), QString());
  rig.navi->ChrPPBB(3)->click();
  EXPECT_EQ(first80->toolTip(), QStringLiteral("#80 (128)"));
}

TEST(SidePanel, MachinesSetPadsKeysAndCaptions) {
  struct Case {
    qint64 target;
    qint64 mainOS;
    qint64 panelMachine;
    bool keys, classic, script, tile, endIns;
    const char *home, *pup, *pdwn;
  };
  // A target from 1 to 3 decides the machine by itself. Target 0 leaves it to mMainOS, where 0
  // gives machine 1, 1 gives machine 2 and 2 gives machine 0, which shows the key pad but no
  // command pad.
  const Case cases[] = {
      {1, 0, 1, true, true, false, false, true, "Home", "PageUp", "PageDown"},
      {2, 0, 2, true, false, true, false, false, "Ctrl+D", "vi", "ms"},
      {3, 0, 3, false, false, false, true, false, "Home", "PageUp", "PageDown"},
      {0, 1, 2, true, false, true, false, false, "Ctrl+D", "vi", "ms"},
      {0, 0, 1, true, true, false, false, true, "Home", "PageUp", "PageDown"},
      {0, 2, 0, true, false, false, false, false, "Home", "PageUp", "PageDown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target * 10 + c.mainOS);
    NaviRig rig;
    // The preference has to be in place before open(), since a target of 0 is resolved from it
    // while the panel is set up.
    rig.prefs->mMainOS = c.mainOS;
    rig.open(c.target, false);
    NaviCC& n = *rig.navi;
    EXPECT_EQ(n.mTargetOS, c.panelMachine);
    // The key pad and the three command pads each keep a machine of their own, which must agree
    // with the panel's.
    for (qint64 m : {n.KeyTypeAc()->mTargetOS, n.CmdFnCC()->mTargetOS, n.CmdLtFnCC()->mTargetOS, n.CmdQtFnCC()->mTargetOS})
      EXPECT_EQ(m, c.panelMachine);
    // The panel is never shown here, so isVisible() would be false throughout. isVisibleTo() tells
    // whether the pad would appear if the panel did.
    EXPECT_EQ(n.KeyTypeAc()->isVisibleTo(&n), c.keys);
    EXPECT_EQ(n.CmdFnCC()->isVisibleTo(&n), c.classic);
    EXPECT_EQ(n.CmdLtFnCC()->isVisibleTo(&n), c.script);
    EXPECT_EQ(n.CmdQtFnCC()->isVisibleTo(&n), c.tile);
    EXPECT_EQ(n.KeyTypeAc()->EndBB()->isVisibleTo(n.KeyTypeAc()), c.endIns);
    EXPECT_EQ(n.KeyTypeAc()->IndBB()->isVisibleTo(n.KeyTypeAc()), c.endIns);
    EXPECT_EQ(n.KeyTypeAc()->HomeBB()->text(), QString::fromLatin1(c.home));
    EXPECT_EQ(n.KeyTypeAc()->PupBB()->text(), QString::fromLatin1(c.pup));
    EXPECT_EQ(n.KeyTypeAc()->PdwnBB()->text(), QString::fromLatin1(c.pdwn));
    EXPECT_EQ(n.CmdLtFnCC()->y(), 0);
    EXPECT_EQ(n.CmdQtFnCC()->y(), 0);
  }
}

// Machine 0 is stored in gTargetOS like the others, but the icon stays at the last machine that
// was not 0. The test starts from 3, where the key pad is hidden, so the final change to 2 must
// bring it back.
TEST(SidePanel, ChangeOSToNoMachineKeepsTheIconAndHidesThePads) {
  NaviRig rig;
  rig.open(1, true);
  rig.navi->ChangeOS(3);
  EXPECT_EQ(rig.navi->shownIcon(), 3);
  rig.navi->ChangeOS(0);
  EXPECT_EQ(rig.navi->shownIcon(), 3);
  EXPECT_EQ(AppModule::gTargetOS, 0);
  // The casts give the braced list one element type. With several widget classes in it the loop
  // would not compile.
  for (QWidget* pad : {static_cast<QWidget*>(rig.navi->CmdFnCC()), static_cast<QWidget*>(rig.navi->CmdLtFnCC()),
                       static_cast<QWidget*>(rig.navi->CmdQtFnCC()), static_cast<QWidget*>(rig.navi->KeyTypeAc()->EndBB()),
                       static_cast<QWidget*>(rig.navi->KeyTypeAc()->IndBB())})
    EXPECT_FALSE(pad->isVisibleTo(rig.navi.get()));
  rig.navi->ChangeOS(2);  // back from Tovrik: the key pad returns with the script captions
  EXPECT_TRUE(rig.navi->KeyTypeAc()->isVisibleTo(rig.navi.get()));
  EXPECT_EQ(rig.navi->KeyTypeAc()->HomeBB()->text(), QStringLiteral("Ctrl+D"));
}

TEST(SidePanel, TerminalIconSwitchesMachinesAnEditorsDoesNot) {
  NaviRig rig;
  // The families need not be installed, because QFont::family() returns the name that was asked
  // for. Four different names show which slot was used.
  rig.prefs->mOrvaneFont = {QStringLiteral("Main Face"), QStringLiteral("Classic Face"), QStringLiteral("Script Face"),
                            QStringLiteral("Tile Face")};
  rig.open(3, true);
  // Machine 3 leads to 2, and from there the clicks alternate between 1 and 2, so the icon never
  // leads back to 3.
  const qint64 expected[] = {2, 1, 2};
  for (qint64 machine : expected) {
    SCOPED_TRACE(machine);
    QTest::mouseClick(rig.navi->TargetOSCV(), Qt::LeftButton);
    EXPECT_EQ(rig.navi->mTargetOS, machine);
    EXPECT_EQ(AppModule::gTargetOS, machine);
    EXPECT_EQ(rig.navi->shownIcon(), machine);
    // One click must carry the new font to the text area, the panel's own buttons and the
    // character pages alike.
    EXPECT_EQ(rig.area.font().family(), rig.prefs->mOrvaneFont[std::size_t(machine)]);
    EXPECT_EQ(rig.navi->LeftBB()->font().family(), rig.prefs->mOrvaneFont[std::size_t(machine)]);
    EXPECT_EQ(charButton(rig.navi->ChrBtn40c(), 1)->font().family(), rig.prefs->mOrvaneFont[std::size_t(machine)]);
  }
  NaviRig editor;
  editor.open(3, false);
  QTest::mouseClick(editor.navi->TargetOSCV(), Qt::LeftButton);
  EXPECT_EQ(editor.navi->mTargetOS, 3);
}

// The caption of the last tab comes from the font set for the machine, so ChangeOS has to write it
// anew: slot 2 gives "Hiragana" and slot 1, with its "-MN" family, gives "Mongolian".
TEST(SidePanel, KanaTabFollowsTheMachinesFont) {
  NaviRig rig;
  rig.prefs->mOrvaneFont[1] = QStringLiteral("Orvane-for-Display-MN");
  rig.prefs->mOrvaneFont[2] = QStringLiteral("Fennick-for-Display");
  rig.open(2, true);
  EXPECT_EQ(rig.navi->ChrPPBB(4)->text(), QStringLiteral("Hiragana"));
  rig.navi->ChangeOS(1);
  EXPECT_EQ(rig.navi->ChrPPBB(4)->text(), QStringLiteral("Mongolian"));
}

TEST(SidePanel, PadsSendThroughTheInstalledTerminalCharactersFollowTheBinding) {
  NaviRig rig;
  rig.open(1, false);  // an editor's panel: characters insert, commands still go to the terminal
  // InitNavi was given no terminal, yet the pads hold the rig's, so they do not take it from that
  // argument.
  EXPECT_EQ(rig.navi->CmdFnCC()->mTw, &rig.term);
  EXPECT_EQ(rig.navi->KeyTypeAc()->mTw, &rig.term);
  charButton(rig.navi->ChrBtn40c(), 1)->click();
  EXPECT_EQ(rig.area.toPlainText(), QStringLiteral("A"));
  rig.navi->KeyTypeAc()->HomeBB()->click();
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "TermKeyDown", bytes({0x12}))});

  NaviRig terminal;
  terminal.open(1, true);
  charButton(terminal.navi->ChrBtn40c(), 1)->click();
  terminal.finish();
  EXPECT_EQ(terminal.line.calls, QList<Call>{at(0, "DoSendHexAsc", "A", QStringLiteral("A"))});
  EXPECT_TRUE(terminal.area.toPlainText().isEmpty());
}

namespace {

// Stands in for the editor behind the tile pad. View changes go to the shared timeline, the two
// column flags are plain values the pad reads and sets, and prg keeps the last rendered text for
// the test to read. The timeline is held by reference and must outlive this object.
class FakeEditor final : public QObject, public kw::TileViewHost {
public:
  explicit FakeEditor(Timeline& line) : mLine(line) {}
  QObject* tileViewObject() override { return this; }
  void ChangeTovDataType(int view) override { mLine.add(QStringLiteral("ChangeTovDataType%1").arg(view)); }
  bool mShowTovProg() const override { return prog; }
  void setShowTovProg(bool show) override { prog = show; }
  bool mShowTovStep() const override { return step; }
  void setShowTovStep(bool show) override { step = show; }
  QString QHexEFText() const override { return QStringLiteral("0102030405060708"); }
  void setQPrgEFText(const QString& text) override { prg = text; }
  bool prog = true, step = true;
  QString prg;

private:
  Timeline& mLine;
};

// Installs itself as the language port while it lives and puts the previous one back when
// destroyed, so tests that need no port installed are not affected by this one. Nested instances
// must go in reverse order.
class FakeTileLanguage final : public kw::TileLanguagePort {
public:
  explicit FakeTileLanguage(Timeline& line) : mLine(line) { mPrevious = kw::setTileLanguagePort(this); }
  ~FakeTileLanguage() override { kw::setTileLanguagePort(mPrevious); }
  void SetBoxLang() override { mLine.add(QStringLiteral("SetBoxLang")); }
  QString ConvHextoTov(const QString& hex, bool prog, bool step) override {
    // The result spells out the arguments and the vocabulary in force at the time of the call.
    // "0102030405060708/1/1/2" means both columns on and vocabulary 2, which also proves that gQLn
    // was set before rendering.
    return QStringLiteral("%1/%2/%3/%4").arg(hex).arg(prog).arg(step).arg(TovLanguage::gQLn);
  }

private:
  Timeline& mLine;
  kw::TileLanguagePort* mPrevious = nullptr;
};

}  // namespace

TEST(TilePad, OpeningAndTheLanguagePopup) {
  PanelRig rig;
  FakeTileLanguage language(rig.line);
  FakeEditor editor(rig.line);
  ComTovFunkCC pad;
  pad.setEw(&editor);
  EXPECT_EQ(TovModule::gTovBoxZero, QStringLiteral("[0]"));
  QComboBox* langs = child<QComboBox>(&pad, "TovLangPM");
  const QStringList rows = {"en", "ABC", "あいう", "福井", "関西", "北海道"};
  ASSERT_EQ(langs->count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(langs->itemText(i), rows[i]);
  EXPECT_EQ(langs->currentIndex(), 0);

  // With the file forgotten, prefsWritten() speaks only for what happens from here on.
  rig.forgetPrefsFile();
  pad.TovLangPM_Change(0);  // the current vocabulary: nothing written, nothing rendered
  EXPECT_FALSE(rig.prefsWritten());
  // Changing the index raises the combo box's signal, so the pad's handler runs as it would for a
  // choice made by hand.
  langs->setCurrentIndex(2);
  EXPECT_EQ(TovLanguage::gQLn, 2);
  EXPECT_EQ(rig.prefs->mTovLang, 2);
  EXPECT_TRUE(rig.prefsWritten());
  QFile file(rig.prefsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("TovLang=2"));
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "SetBoxLang")});
  EXPECT_EQ(editor.prg, QStringLiteral("0102030405060708/1/1/2"));

  child<QCheckBox>(&pad, "QProgCB")->click();  // unchecked: re-rendered without the program column
  // The flag must reach the editor before the text is rendered again, otherwise the program part
  // below would still read 1.
  EXPECT_FALSE(editor.prog);
  EXPECT_EQ(editor.prg, QStringLiteral("0102030405060708/0/1/2"));
}

// No port is installed here, so the choice reaches gQLn and the preferences but no text is
// rendered.
TEST(TilePad, WithoutTheLanguagePortOnlyTheChoiceIsKept) {
  PanelRig rig;
  FakeEditor editor(rig.line);
  ComTovFunkCC pad;
  pad.setEw(&editor);
  child<QComboBox>(&pad, "TovLangPM")->setCurrentIndex(4);
  EXPECT_EQ(TovLanguage::gQLn, 4);
  EXPECT_EQ(rig.prefs->mTovLang, 4);
  EXPECT_TRUE(editor.prg.isEmpty());
}

TEST(TilePad, ViewButtonsInAnEditorOnly) {
  PanelRig rig;
  FakeEditor editor(rig.line);
  ComTovFunkCC inTerminal;
  // Without an editor the click on view 2 is undone: button 1 stays the checked one and nothing is
  // reported.
  child<QToolButton>(&inTerminal, "QDispBB2")->click();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(child<QToolButton>(&inTerminal, QStringLiteral("QDispBB%1").arg(i).toLatin1())->isChecked(), i == 1);
  EXPECT_TRUE(rig.line.calls.isEmpty());

  ComTovFunkCC pad;
  pad.setEw(&editor);
  child<QToolButton>(&pad, "QDispBB2")->click();
  child<QToolButton>(&pad, "QDispBB2")->click();  // a click never releases it
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(child<QToolButton>(&pad, QStringLiteral("QDispBB%1").arg(i).toLatin1())->isChecked(), i == 2);
  // The second click reports the view again although it is already the current one.
  EXPECT_EQ(rig.line.calls, (QList<Call>{at(0, "ChangeTovDataType2"), at(0, "ChangeTovDataType2")}));
}

TEST(TilePad, MicroBoardBoxWritesOncePerClick) {
  PanelRig rig;
  // A stored 5 is neither of the values a click writes. Opening the pad shows it as unchecked and
  // leaves it as it is, and only a click replaces it with 1 or 0.
  rig.prefs->mTovMicro = 5;
  ComTovFunkCC pad;
  QCheckBox* box = child<QCheckBox>(&pad, "microTarnCB");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(rig.prefs->mTovMicro, 5);
  rig.forgetPrefsFile();
  box->click();
  EXPECT_EQ(rig.prefs->mTovMicro, 1);
  EXPECT_TRUE(rig.prefsWritten());
  // Forgotten again between the clicks, so the second write is seen apart from the first.
  rig.forgetPrefsFile();
  box->click();
  EXPECT_EQ(rig.prefs->mTovMicro, 0);
  EXPECT_TRUE(rig.prefsWritten());
}

TEST(TilePad, EnableTableByView) {
  PanelRig rig;
  ComTovFunkCC pad;
  const char* basic[] = {"BoxLb", "TovBoxZeroPM", "CmdLb", "CmdPM"};
  const char* code[] = {"QProgCB", "QStepCB", "TovLangPM", "QSaveReadableCB"};
  const char* always[] = {"QDispBB0", "QDispBB1", "QDispBB2", "microTarnCB"};
  const char* never[] = {"CmdLb1", "CmdLb2"};
  // View 0 enables the basic group and view 1 the code group, while view 2 enables neither. The
  // views run in turn on one pad, so each call must also disable what the one before it enabled.
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(view);
    pad.EnableForView(view);
    for (const char* n : basic) EXPECT_EQ(child<QWidget>(&pad, n)->isEnabled(), view == 0) << n;
    for (const char* n : code) EXPECT_EQ(child<QWidget>(&pad, n)->isEnabled(), view == 1) << n;
    for (const char* n : always) EXPECT_TRUE(child<QWidget>(&pad, n)->isEnabled()) << n;
    for (const char* n : never) EXPECT_FALSE(child<QWidget>(&pad, n)->isEnabled()) << n;
  }
}

// Pictures of the panel for a person to look at, each through the layout check: every page, and
// page 0 of each machine.
TEST(SidePanel, ScreenshotsOfEveryPage) {
  NaviRig rig;
  // Registered before the first panel is opened, so that the pictures show the board's glyphs and
  // not a fallback face.
  CharModule::registerBoardFonts();
  for (qint64 machine = 1; machine <= 3; ++machine) {
    rig.open(machine, true);
    WinModule::KeepOnScreen(rig.navi.get());  // shown alone, the panel is a window of its own
    rig.navi->show();
    for (int page = 0; page < 5; ++page) {
      // Only machine 1 goes through all five pages. The other two stop after page 0, which makes
      // seven pictures in all.
      if (machine != 1 && page > 0) break;
      rig.navi->ChrPPBB_Action(page);
      // Neither the machine, the page nor being shown as a window may change the fixed size.
      EXPECT_EQ(rig.navi->size(), QSize(470, 114));
      kwtest::lookAt(rig.navi.get(), QStringLiteral("sidepanel-m%1-p%2.png").arg(machine).arg(page));
    }
  }
}
