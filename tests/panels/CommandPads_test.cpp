// The command pads as a user meets them: buttons pressed, popups chosen, fields typed, and
// what reaches the terminal and the monitor, when.
#include "PanelRig.h"

#include "analysis/Renumber.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "support/FakePlatformServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace padtest;

namespace {

// The pad is a member, so it is built after the PanelRig base has set up the preferences it reads
// on opening, and is destroyed before them and before the terminal it points to.
struct ClassicRig : PanelRig {
  ComFunkCC pad;
  ClassicRig() { pad.mTw = &term; }
  // The number is the suffix of the button's object name, so the indices in the tests follow the
  // names and not the place on the pad.
  QToolButton* button(int i) { return child<QToolButton>(&pad, QStringLiteral("CmdBB%1").arg(i).toLatin1()); }
  void press(int i) { button(i)->click(); }
  QLineEdit* range(int i) { return child<QLineEdit>(&pad, QStringLiteral("ListRangeST%1").arg(i).toLatin1()); }
};

// The calls expected for text typed one character at a time, 10 apart: typed(60, "NEW\n") gives N
// at 60, E at 70, W at 80 and the line feed at 90. Empty text gives an empty list.
QList<Call> typed(qint64 from, const char* text) {
  QList<Call> out;
  for (const char* p = text; *p; ++p, from += 10)
    out << at(from, "DoSendHexAsc", QByteArray(1, *p), *p == '\n' ? QStringLiteral("\n") : QString(QLatin1Char(*p)));
  return out;
}

}  // namespace

// Unmirrored, typing starts at 60, after the two control bytes at 0 and 20. Mirroring puts DoESC
// at 40 and moves typing to 80. RUN adds DoRUN at 60, while NEW leaves that slot empty and still
// types from 80.
TEST(ClassicPad, CommandTimelines) {
  struct Case {
    const char* name;
    int button;
    bool mirroring;
    QList<Call> calls;
  };
  const QList<Case> cases = {
      {"NEW unmirrored", 0, false,
       QList<Call>{at(0, "SendData", bytes({0x1B})), at(20, "SendData", bytes({0x14}))} + typed(60, "NEW\n")},
      {"RUN mirrored", 14, true,
       QList<Call>{at(0, "SendData", bytes({0x1B})), at(20, "SendData", bytes({0x14})), at(40, "DoESC"), at(60, "DoRUN")} +
           typed(80, "RUN\n")},
      {"NEW mirrored", 0, true,
       QList<Call>{at(0, "SendData", bytes({0x1B})), at(20, "SendData", bytes({0x14})), at(40, "DoESC")} +
           typed(80, "NEW\n")},
      {"RENUM in the terminal", 21, false,
       QList<Call>{at(0, "SendData", bytes({0x1B})), at(20, "SendData", bytes({0x14}))} + typed(60, "RENUM\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case starts the clock at 0 again, which the absolute times in the table
    // rely on.
    ClassicRig rig;
    rig.mirror(c.mirroring);
    rig.press(c.button);
    rig.finish();
    EXPECT_EQ(rig.line.calls, c.calls);
  }
}

TEST(ClassicPad, APressDuringACommandWaitsForIt) {
  ClassicRig rig;
  rig.press(0);
  rig.clock.advance(50);
  rig.press(1);  // CLS while NEW is still typed
  rig.finish();
  // The literal is split after \x14 because a hex escape takes every hex digit that follows, and
  // the C of CLS would be read as one.
  EXPECT_EQ(rig.line.wire(), QByteArray("\x1B\x14NEW\n\x1B\x14" "CLS\n"));
  // NEW's last character goes out at 90, so CLS, pressed at 50, starts at 100. Index 2 is its
  // first control byte, after the two of NEW; value() yields an empty Call if it is absent, so the
  // test fails instead of reading past the end.
  EXPECT_EQ(rig.line.only("SendData").value(2), at(100, "SendData", bytes({0x1B})));
}

TEST(ClassicPad, LineEndsReachTheTerminalOnceAsTheReturnSequence) {
  ClassicRig rig;
  AppModule::gRTR = QStringLiteral("\r\n");
  rig.press(1);
  rig.finish();
  const QList<Call> chars = rig.line.only("DoSendHexAsc");
  // C, L, S and the line end make four; a return sequence sent byte by byte would make five.
  ASSERT_EQ(chars.size(), 4);
  EXPECT_EQ(chars.last().bytes, QByteArray("\r\n"));  // one call: the terminal leaves it as it is
}

TEST(ClassicPad, UserMacrosTypeTheirPiecesOnly) {
  ClassicRig rig;
  rig.press(19);  // USER5: "&h1B+&h14+NEW:+&hA+CLS+&hA"
  rig.finish();
  EXPECT_EQ(rig.line.wire(), QByteArray("\x1B\x14NEW:\nCLS\n"));
  // The macro's own &h1B and &h14 go through DoSendHexAsc like its letters. A macro gets no
  // lead-in through SendData, so its second byte is already due at 10.
  EXPECT_EQ(rig.line.only("SendData").size(), 0);
  EXPECT_EQ(rig.line.calls.value(1), at(10, "DoSendHexAsc", bytes({0x14}), QString(QChar(0x114))));
  // Read at the press, not at the opening: a changed macro types at once, its tooltip stays.
  rig.line.calls.clear();
  // mUserCmd[0] belongs to button 15, as USER5 belongs to button 19. The plus sign separates
  // pieces even between quotes, so "A+B" is typed as "AB" with its quotes kept.
  rig.prefs->mUserCmd[0] = QStringLiteral("\"A+B\"");
  rig.press(15);
  rig.finish();
  EXPECT_EQ(rig.line.wire(), QByteArray("\"AB\""));
  EXPECT_EQ(rig.button(15)->toolTip(), QStringLiteral("VIDEO0"));
}

TEST(ClassicPad, OpeningTakesCaptionsAndRangesFromThePreferences) {
  PanelRig rig;
  {
    ComFunkCC pad;
    EXPECT_EQ(child<QToolButton>(&pad, "CmdBB12")->text(), QStringLiteral("Files0,227"));
    EXPECT_EQ(child<QToolButton>(&pad, "CmdBB2")->text(), QStringLiteral("LOAD0"));
    EXPECT_EQ(child<QToolButton>(&pad, "CmdBB19")->toolTip(), QStringLiteral("&h1B+&h14+NEW:+&hA+CLS+&hA"));
    // The pad is never shown here, so isVisible() would be false for every button; isVisibleTo()
    // tells whether this one is hidden itself.
    EXPECT_FALSE(child<QToolButton>(&pad, "CmdBB4")->isVisibleTo(&pad));
    EXPECT_LT(child<QToolButton>(&pad, "CmdBB4")->y(), 0);
  }
  // Changed after the first pad is gone, so the new captions can come only from what the second
  // pad reads on opening. The range's end keeps its 99.
  rig.prefs->mLastListR[0] = QStringLiteral("5");
  rig.prefs->mLastLoad = QStringLiteral("LOAD7");
  ComFunkCC pad;
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB6")->text(), QStringLiteral("LIST5,99"));
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB2")->text(), QStringLiteral("LOAD7"));
}

TEST(ClassicPad, PopupsRewriteCaptionsAndClearTheirChoice) {
  ClassicRig rig;
  QComboBox* load = child<QComboBox>(&rig.pad, "LoadPU");
  QComboBox* save = child<QComboBox>(&rig.pad, "SavePU");
  QComboBox* run = child<QComboBox>(&rig.pad, "RunPU");
  EXPECT_EQ(load->count(), 143);
  EXPECT_EQ(save->count(), 143);
  ASSERT_EQ(run->count(), 144);
  EXPECT_EQ(run->itemText(0), QStringLiteral("RUN"));

  load->setCurrentIndex(load->findText(QStringLiteral("5")));
  EXPECT_EQ(rig.button(2)->text(), QStringLiteral("LOAD5"));
  // Back at -1, the popup treats choosing the same entry again as a change; the second choice of 3
  // further down depends on this.
  EXPECT_EQ(load->currentIndex(), -1);
  EXPECT_EQ(rig.prefs->mLastLoad, QStringLiteral("LOAD5"));
  {
    // Opened while the first pad still stands: the choice is saved when it is made, not when the
    // pad closes.
    ComFunkCC next;
    EXPECT_EQ(child<QToolButton>(&next, "CmdBB2")->text(), QStringLiteral("LOAD5"));
  }
  load->setCurrentIndex(load->findText(QStringLiteral("227")));
  EXPECT_EQ(rig.button(2)->text(), QStringLiteral("LOAD227"));
  save->setCurrentIndex(save->findText(QStringLiteral("100")));
  EXPECT_EQ(rig.prefs->mLastSave, QStringLiteral("SAVE100"));

  QLineEdit* line = child<QLineEdit>(&rig.pad, "RunLineEF");
  run->setCurrentIndex(run->findText(QStringLiteral("3")));
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("LRUN3"));
  EXPECT_EQ(run->currentIndex(), -1);
  line->setText(QStringLiteral("100"));
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("LRUN3,100"));
  // Choosing a slot rebuilds the caption with the line field's present text, so the 100 stays.
  // Plain RUN, chosen below, takes no line number, and typing one leaves its caption alone.
  run->setCurrentIndex(run->findText(QStringLiteral("3")));
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("LRUN3,100"));
  line->clear();
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("LRUN3"));
  run->setCurrentIndex(0);
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("RUN"));
  line->setText(QStringLiteral("20"));
  EXPECT_EQ(rig.button(14)->text(), QStringLiteral("RUN"));
}

TEST(ClassicPad, RangeFieldsRewriteTheirButtonAndAreKept) {
  ClassicRig rig;
  rig.range(0)->setText(QStringLiteral("10"));
  EXPECT_EQ(rig.button(6)->text(), QStringLiteral("LIST10,99"));
  EXPECT_EQ(rig.prefs->mLastListR[0], QStringLiteral("10"));
  // An empty start keeps the comma, so the caption still reads as a range with an open start.
  rig.range(0)->clear();
  EXPECT_EQ(rig.button(6)->text(), QStringLiteral("LIST,99"));
  rig.range(3)->setText(QStringLiteral("300"));
  EXPECT_EQ(rig.button(7)->text(), QStringLiteral("LIST100,300"));
  rig.range(5)->setText(QStringLiteral("200"));
  EXPECT_EQ(rig.button(12)->text(), QStringLiteral("Files0,200"));
  EXPECT_EQ(rig.prefs->mLastListR[5], QStringLiteral("200"));
}

// With an editor set, the button works on its text and sends nothing, although the terminal is set
// too. The step is cut to a whole number, 2.9 to 2; a step of 0 or one that is no number leaves
// the text alone and beeps once.
TEST(ClassicPad, RenumInAnEditorRenumbersTheTextOnly) {
  struct Case {
    const char* step;
    bool renumbers;
    qint64 used;
  };
  const Case cases[] = {{"10", true, 10}, {"2.9", true, 2}, {"0", false, 0}, {"abc", false, 0}};
  const QString program = QStringLiteral("5 PRINT 1\n7 GOTO 5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ClassicRig rig;
    kwtest::FakePlatformServices services;
    QPlainTextEdit editor;
    // setPlainText() clears the undo history, so any undo step found later comes from the press.
    editor.setPlainText(program);
    rig.pad.mEF = &editor;
    child<QLineEdit>(&rig.pad, "StepEF")->setText(QString::fromLatin1(c.step));
    rig.press(21);
    rig.finish();
    EXPECT_TRUE(rig.line.calls.isEmpty());
    if (c.renumbers) {
      // The expected text comes from DoRenum itself: this checks the step handed over, not the
      // renumbering.
      EXPECT_EQ(editor.toPlainText(), RegModule::DoRenum(program, c.used));
      ASSERT_TRUE(editor.document()->isUndoAvailable());
      editor.undo();  // one undo step brings the old text back
      EXPECT_EQ(editor.toPlainText(), program);
    } else {
      EXPECT_EQ(editor.toPlainText(), program);
      EXPECT_FALSE(editor.document()->isUndoAvailable());
      EXPECT_EQ(services.beeps(), 1);
    }
  }
}

// These commands have no control bytes before them: typing starts at 20, or at 40 when mirrored,
// whether or not DoRUN takes the slot at 20.
TEST(ScriptPad, CommandsTypeTheCaptionAfterTheMonitorSteps) {
  struct Case {
    const char* name;
    int button;
    bool mirroring;
    QList<Call> calls;
  };
  const QList<Case> cases = {
      {"save slot", 2, false, typed(20, "cat . > @0\n")},
      {"load slot", 3, false, typed(20, "cat @0 > .\n")},
      {"show slot", 6, false, typed(20, "cat @0\n")},
      {"run mirrored", 14, true, QList<Call>{at(0, "DoESC"), at(20, "DoRUN")} + typed(40, "lrun(0)\n")},
      {"ls mirrored", 12, true, QList<Call>{at(0, "DoESC")} + typed(40, "ls\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    ComFenFunkCC pad;
    pad.mTw = &rig.term;
    rig.mirror(c.mirroring);
    child<QToolButton>(&pad, QStringLiteral("CmdBB%1").arg(c.button).toLatin1())->click();
    rig.finish();
    EXPECT_EQ(rig.line.calls, c.calls);
    EXPECT_FALSE(rig.line.wire().contains('\x1B'));
  }
}

TEST(ScriptPad, PopupsPutTheSlotIntoTheirCommand) {
  PanelRig rig;
  ComFenFunkCC pad;
  pad.mTw = &rig.term;
  struct Case {
    const char* popup;
    int button;
    const char* caption;
  };
  // LoadPU fills the command that writes the slot and SavePU the one that reads it, as the
  // tooltips checked below confirm. Entries stand in slot order from 0, so index 5 is slot 5.
  const Case cases[] = {{"LoadPU", 2, "cat . > @5"},
                        {"SavePU", 3, "cat @5 > ."},
                        {"LoadCatPU", 6, "cat @5"},
                        {"RunPU", 14, "lrun(5)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    QComboBox* popup = child<QComboBox>(&pad, c.popup);
    EXPECT_EQ(popup->count(), 64);
    popup->setCurrentIndex(5);
    EXPECT_EQ(popup->currentIndex(), -1);
    EXPECT_EQ(child<QToolButton>(&pad, QStringLiteral("CmdBB%1").arg(c.button).toLatin1())->text(),
              QString::fromLatin1(c.caption));
  }
  child<QToolButton>(&pad, "CmdBB2")->click();
  rig.finish();
  EXPECT_EQ(rig.line.wire(), QByteArray("cat . > @5\n"));
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB2")->toolTip(), QStringLiteral("save to eeprom..."));
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB3")->toolTip(), QStringLiteral("load from eeprom..."));
}

TEST(ScriptPad, RunLineAndStepFieldsAreHiddenButWork) {
  PanelRig rig;
  ComFenFunkCC pad;
  QLineEdit* line = child<QLineEdit>(&pad, "RunLineEF");
  // The field is kept above the pad's top edge, out of sight, but its text still reaches the run
  // caption, after the closing bracket: lrun(0),9.
  EXPECT_LT(line->y(), 0);
  line->setText(QStringLiteral("9"));
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB14")->text(), QStringLiteral("lrun(0),9"));
  line->clear();
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB14")->text(), QStringLiteral("lrun(0)"));
  child<QLineEdit>(&pad, "StepEF")->setText(QStringLiteral("20"));
  EXPECT_EQ(child<QToolButton>(&pad, "CmdBB14")->text(), QStringLiteral("lrun(0)"));
  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("1 A=1\n2 B=2\n"));
  pad.mEF = &editor;
  // No terminal is set and the clock is not run on: renumbering in the editor is finished when
  // click() returns.
  child<QToolButton>(&pad, "CmdBB21")->click();
  EXPECT_EQ(editor.toPlainText(), RegModule::DoRenum(QStringLiteral("1 A=1\n2 B=2\n"), 20));
}
