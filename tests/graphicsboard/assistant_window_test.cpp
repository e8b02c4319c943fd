// The command assistant window at work: its handlers on the real layout, the real simulator
// canvas, the real clipboard; only the platform's message box and the dialog runner are stand-ins.
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/PanDialogs.h"
#include "graphicsboard/PanEditWin.h"
#include "graphicsboard/RevIdozForms.h"
#include "graphicsboard/SprWin.h"
#include "graphicsboard/StampColWin.h"
#include "graphicsboard/StampBWWin.h"
#include "graphicsboard/GridLockIndexColor.h"
#include "platform/MenuPort.h"
#include "support/ScreenshotRun.h"
#include "support/FakePlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

namespace {

using gbtest::allOf;
using gbtest::at;

void click(QWidget* w, QPoint p) {
  const QPointF local(p);
  QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

class AssistantWindow : public gbtest::GbTest {
protected:
  void SetUp() override {
    GbTest::SetUp();
    // The window's opening sets the model up from these sheets; count how often it does.
    revidozmodule::setSheetSources(
        [this] {
          ++sheetLoads;
          return gbtest::markedSpriteSheet();
        },
        gbtest::markedImageSheet);
  }
  void TearDown() override {
    delete PanEditWin::existing();
    pandialogs::setRunner({});
    GbTest::TearDown();
  }
  // Opens the window and waits for its start-up selection.
  PanEditWin* open() {
    PanEditWin* w = PanEditWin::instance();
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->CommandPM()->currentIndex() == 0; }, 3000));
    return w;
  }
  QString text(PanEditWin* w) const { return w->CmdEF(0)->text(); }
  QString chr(PanEditWin* w) const { return w->CmdEF(1)->text(); }
  QImage screen(PanEditWin* w) const { return w->PanCan()->screen().composed().convertToFormat(QImage::Format_RGB32); }

  int sheetLoads = 0;
  kwtest::FakePlatformServices services;
};

TEST_F(AssistantWindow, OpensOnClearAndReopensWithoutSecondSetUp) {
  PanEditWin* w = open();
  EXPECT_EQ(text(w), "PC CLEAR 00");
  EXPECT_EQ(chr(w), "CHR$(#80,4,0,#0)");
  EXPECT_EQ(w->CmdPP()->currentIndex(), 0);
  EXPECT_TRUE(w->ExeBtn()->isEnabled());
  const int loads = sheetLoads;
  EXPECT_GT(loads, 0);
  EXPECT_TRUE(revidozmodule::gPcInited);
  w->ColorPM(0)->setCurrentIndex(5);
  w->CommandPM()->setCurrentIndex(21);
  EXPECT_EQ(text(w), "PC BPS C200");
  w->close();  // the window is gone with its state
  ASSERT_TRUE(QTest::qWaitFor([] { return PanEditWin::existing() == nullptr; }, 2000));
  PanEditWin* again = open();
  EXPECT_EQ(text(again), "PC CLEAR 00");
  EXPECT_EQ(again->ColorPM(0)->currentIndex(), 0);
  EXPECT_EQ(sheetLoads, loads);  // the model is set up once per run
  EXPECT_TRUE(services.messages().isEmpty());
}

TEST_F(AssistantWindow, CommandListShowsPagesAndSwitchesApply) {
  PanEditWin* w = open();
  const char* firstWords[] = {"PC CLEAR",        "PC LINE",        "PC CIRCLE",        "PC STAMP ",
                              "PC STAMP1",       "PC STAMPS",      "PC IMAGE",         "PC VIDEO",
                              "PC SPRITE START", "PC SPRITE CREATE", "PC SPRITE MOVE",  "PC SPRITE FLIP",
                              "PC SPRITE ROTATE", "PC SPRITE USER", "PC SOUND ",        "PC SOUND1",
                              "PC MUSIC SCORE",  "PC MUSIC PLAY",  "PC MUSIC LOAD",    "PC RESET",
                              "PC OUT",          "PC BPS"};
  for (int row = 21; row >= 0; --row) {
    SCOPED_TRACE(row);
    w->CommandPM()->setCurrentIndex(row);
    EXPECT_EQ(w->CmdPP()->currentIndex(), row);
    EXPECT_TRUE(text(w).startsWith(QString::fromLatin1(firstWords[row]))) << text(w).toStdString();
    EXPECT_EQ(w->ExeBtn()->isEnabled(), row < 14 || row > 18);
  }
  // Text typed into a field goes with the next rebuild.
  w->CmdEF(0)->setText("typed");
  w->ColorPM(0)->setCurrentIndex(1);
  EXPECT_EQ(text(w), "PC CLEAR 01");
}

TEST_F(AssistantWindow, ApplyCopyAndQuickButtons) {
  PanEditWin* w = open();
  QTest::mouseClick(w->CopyBtn(0), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "?\"PC CLEAR 00\"");
  w->CmdEF(1)->setText("CHR$(#80,3,#D)");
  QTest::mouseClick(w->CopyBtn(1), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "?CHR$(#80,3,#D)");

  // Apply runs the text field as typed; the packet field is not read.
  w->CmdEF(0)->setText("PC CLEAR 02");
  w->CmdEF(1)->setText("CHR$(#80,4,0,#5)");
  QTest::mouseClick(w->ExeBtn(), Qt::LeftButton);
  EXPECT_EQ(screen(w).size(), QSize(80, 45));
  EXPECT_TRUE(allOf(screen(w), QColor(227, 27, 41)));

  // A line lacking an argument: one message, the screen as it was.
  w->CmdEF(0)->setText("PC LINE 00");
  QTest::mouseClick(w->ExeBtn(), Qt::LeftButton);
  EXPECT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(allOf(screen(w), QColor(227, 27, 41)));

  w->PopupMenu1()->setCurrentIndex(13);
  EXPECT_EQ(w->ClearBB()->text(), "Clear d");
  EXPECT_EQ(w->PopupMenu1()->currentIndex(), -1);
  w->PanCan()->Execute("PC SPRITE START 03");
  ASSERT_TRUE(w->PanCan()->screen().mNowSpritting);
  QTest::mouseClick(w->ClearBB(), Qt::LeftButton);
  EXPECT_FALSE(w->PanCan()->screen().mNowSpritting);
  EXPECT_TRUE(allOf(screen(w), QColor(99, 55, 187)));

  w->PopupMenu3()->setCurrentIndex(24);
  EXPECT_EQ(w->SpriteStartBB()->text(), "SpriteStop FF");
  w->PopupMenu3()->setCurrentIndex(7);
  EXPECT_EQ(w->SpriteStartBB()->text(), "SpriteStart 07");
  w->PopupMenu2()->setCurrentIndex(3);
  EXPECT_EQ(w->ImageBB()->text(), "Image 3");
  QTest::mouseClick(w->ImageBB(), Qt::LeftButton);
  EXPECT_EQ(at(screen(w), 5, 5), QColor(30, 100, 200));
  EXPECT_EQ(text(w), "PC LINE 00");  // the quick buttons leave the fields alone
}

TEST_F(AssistantWindow, CoordinateRowsKeepInStep) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(1);
  EXPECT_EQ(text(w), "PC LINE 14 05 3C 28 00");
  w->xySld(0)->setValue(33);
  EXPECT_EQ(w->xyEF(0)->text(), "33");
  EXPECT_EQ(text(w), "PC LINE 21 05 3C 28 00");
  EXPECT_EQ(chr(w), "CHR$(#80,8,1,#21,#5,#3C,#28,#0)");
  w->xyEF(2)->setText("90");
  EXPECT_EQ(w->xySld(2)->value(), 80);
  EXPECT_EQ(w->xyEF(2)->text(), "80");
  EXPECT_EQ(text(w), "PC LINE 21 05 50 28 00");
  w->xyEF(1)->setText("7.9");
  EXPECT_EQ(w->xySld(1)->value(), 7);
  EXPECT_EQ(w->xyEF(1)->text(), "7");
  w->xyEF(6)->setText("0");
  EXPECT_EQ(w->xySld(6)->value(), 1);
  EXPECT_EQ(w->xyEF(6)->text(), "1");
  // The arrows stop at the bounds.
  w->xySld(3)->setValue(45);
  w->xyUD_Up(3);
  EXPECT_EQ(w->xySld(3)->value(), 45);
  w->xyUD_Down(3);
  EXPECT_EQ(w->xyEF(3)->text(), "44");
  EXPECT_EQ(text(w), "PC LINE 21 07 50 2C 00");
  // Typed key by key with the slider at its bound already: the slider reports no change, and
  // the field still goes back to the bound at every key.
  const auto typeInto = [](QLineEdit* field, const char* keys) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(keys));
  };
  typeInto(w->xyEF(0), "80");
  typeInto(w->xyEF(0), "999");
  EXPECT_EQ(w->xyEF(0)->text(), "80");
  w->xySld(1)->setValue(0);
  typeInto(w->xyEF(1), "-1");
  EXPECT_EQ(w->xyEF(1)->text(), "0");
  EXPECT_EQ(text(w), "PC LINE 50 00 50 2C 00");
  EXPECT_EQ(chr(w), "CHR$(#80,8,1,#50,#0,#50,#2C,#0)");
}

// A coordinate field holds the number the forms carry, or that number on its way as it is typed,
// and nothing more, whatever was put in it.
TEST_F(AssistantWindow, ACoordinateFieldHoldsTheNumberTheFormsCarry) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(1);
  struct Case {
    const char* put;
    const char* holds;
    int value;  // in the forms
  } const cases[] = {
      {"12abc", "12", 12}, {"12", "12", 12},     {" 12 ", "12", 12},   {"12 34", "12", 12}, {"12.5", "12", 12},
      {"&h1F", "31", 31},  {"abc", "0", 0},      {"99abc", "80", 80},  {"1e2", "1", 1},     {"12px", "12", 12},
      {"012", "012", 12},  {"+12", "+12", 12},   {"12.", "12.", 12},   {"12.00", "12.00", 12},
      {"", "", 0},         {"-", "-", 0},        {"-5", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    w->xyEF(0)->setText(QString::fromLatin1(c.put));
    EXPECT_EQ(w->xyEF(0)->text(), QString::fromLatin1(c.holds));
    EXPECT_EQ(w->xySld(0)->value(), c.value);
    EXPECT_EQ(text(w).section(u' ', 2, 2).toInt(nullptr, 16), c.value);
  }
  // Typed key by key, as a user types.
  QLineEdit* field = w->xyEF(1);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QStringLiteral("7px"));
  EXPECT_EQ(field->text(), "7");
  EXPECT_EQ(text(w).section(u' ', 3, 3), "07");
}

TEST_F(AssistantWindow, PicturePopupsAndSegments) {
  PanEditWin* w = open();
  for (int i : {0, 1}) {
    ASSERT_EQ(w->StampPM(i)->count(), 179);
    EXPECT_EQ(w->StampPM(i)->rowText(0), "FF");
    EXPECT_EQ(w->StampPM(i)->rowText(1), "00");
    EXPECT_EQ(w->StampPM(i)->rowText(176), "AF");
    EXPECT_EQ(w->StampPM(i)->rowText(178), "FE");
  }
  EXPECT_EQ(w->StampPM(0)->text(), "00");
  EXPECT_EQ(w->StampPM(1)->text(), "FF");
  EXPECT_EQ(w->StampPM(2)->count(), 2);

  w->CommandPM()->setCurrentIndex(5);
  EXPECT_EQ(text(w), "PC STAMPS 28 16 00");
  EXPECT_EQ(at(w->sprprev(0)->backdrop(), 6, 6), QColor(0, 1, 2));  // picture 00 previewed
  w->FlipSC(0)->segment(1)->click();
  EXPECT_EQ(w->mFlip[0], 1);
  EXPECT_EQ(text(w), "PC STAMPS 28 16 00 01 00");
  EXPECT_EQ(chr(w), "CHR$(#80,8,#14,#28,#16,#00,01,00)");
  w->FlipSC(0)->segment(0)->click();
  EXPECT_EQ(chr(w), "CHR$(#80,6,#14,#28,#16,#00)");

  w->CommandPM()->setCurrentIndex(12);
  w->RotateSC(1)->segment(1)->click();
  EXPECT_EQ(text(w), "PC SPRITE ROTATE 00 01");
  w->CommandPM()->setCurrentIndex(7);
  w->SegmentedControl3()->segment(1)->click();
  EXPECT_EQ(text(w), "PC VIDEO 01");
}

TEST_F(AssistantWindow, SoundPagesAndMute) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(14);
  QTest::mouseClick(w->MuteBtn(2), Qt::LeftButton);
  EXPECT_EQ(text(w), "PC SOUND 04 00 04 00 04 FF 04 00");
  EXPECT_EQ(chr(w), "CHR$(#80,#B,9,#04,#00,#04,#00,#04,#FF,#04,#00)");
  w->CommandPM()->setCurrentIndex(15);
  w->SoundNumPM(0)->setCurrentIndex(3);
  w->OctavePM(4)->setCurrentIndex(0);
  w->PitchPM(4)->setCurrentIndex(10);
  EXPECT_EQ(text(w), "PC SOUND1 03 00 0a");
  EXPECT_EQ(chr(w), "CHR$(#80,6,#A,#03,#00,#0a)");
  w->CommandPM()->setCurrentIndex(16);
  w->MMLEF()->setPlainText("");
  EXPECT_EQ(chr(w), "CHR$(#80,#6,#B,#00,#00,#00)");
  w->CommandPM()->setCurrentIndex(20);
  w->OutPortCB(7)->setChecked(true);
  EXPECT_EQ(text(w), "PC OUT 80");
  EXPECT_EQ(chr(w), "CHR$(#80,4,#F,#80)");
  w->CommandPM()->setCurrentIndex(21);
  w->BpsCB()->setCurrentText("9600");
  EXPECT_EQ(text(w), "PC BPS 2580");
}

// Copy and Apply of a BPS text that is no rate, or of a rate the command would carry as 0, say
// so, naming the field, and leave the clipboard.
TEST_F(AssistantWindow, CopyOfABpsTextThatIsNoRateIsRefused) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(21);
  struct Case {
    const char* text;
    const char* copied;  // nullptr: refused
  } const cases[] = {{"fast", nullptr},     {"115 200", nullptr},
                     {"65536", nullptr},    {"131072", nullptr},
                     {"0", nullptr},        {"9600", "?CHR$(#80,5,#13,#80,#25)"},
                     {"921600", "?CHR$(#80,5,#13,#00,#10)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QGuiApplication::clipboard()->setText("before");
    services.calls.clear();
    w->BpsCB()->setCurrentText(QString::fromUtf8(c.text));
    QTest::mouseClick(w->CopyBtn(1), Qt::LeftButton);
    if (c.copied) {
      EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
      EXPECT_TRUE(services.messages().isEmpty());
      continue;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(text(w), "");
    EXPECT_EQ(chr(w), "");
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages()[0].startsWith(QString("BPS: \"%1\"").arg(c.text)));
    QTest::mouseClick(w->ExeBtn(), Qt::LeftButton);
    EXPECT_EQ(services.messages().size(), 2);
  }
}

TEST_F(AssistantWindow, PixelDataIsNormalised) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(4);
  w->DataBEF()->setPlainText("");
  int before = w->buildRuns();
  w->DataBEF()->setPlainText("ff 00 ff 00");
  EXPECT_EQ(w->DataBEF()->toPlainText(), "FF00FF00");
  EXPECT_EQ(w->buildRuns() - before, 1);  // one build, on the second pass
  EXPECT_EQ(text(w), "PC STAMP1 28 16 00 FF00FF0000000000");  // the missing rows as the packet has them
  before = w->buildRuns();
  // Lower-case digits are rewritten too: the forms carry upper-case hex only.
  w->DataBEF()->setPlainText("ff00ff00ff00ff00");
  EXPECT_EQ(w->DataBEF()->toPlainText(), "FF00FF00FF00FF00");
  EXPECT_EQ(w->buildRuns() - before, 1);
  EXPECT_EQ(text(w), "PC STAMP1 28 16 00 FF00FF00FF00FF00");

  // Typing goes on where it was: a blank is taken out and the next digit follows the last.
  w->DataBEF()->setPlainText("");
  QTest::keyClicks(w->DataBEF(), "f f");
  EXPECT_EQ(w->DataBEF()->toPlainText(), "FF");

  w->CommandPM()->setCurrentIndex(3);
  w->ColorPM(3)->setCurrentIndex(3);
  w->DataCEF(0)->setPlainText("12xy");
  EXPECT_EQ(w->DataCEF(0)->toPlainText(), "1233");
  w->DataCEF(0)->setPlainText(QStringLiteral("1\uFF12"));
  EXPECT_EQ(w->DataCEF(0)->toPlainText(), "1333");
  EXPECT_EQ(text(w), "PC STAMP 28 16 03 1333" + QString(60, u'0'));
  // Digits past the picture do not stay in the area: it holds what the command carries.
  w->DataCEF(0)->setPlainText(QString(64, u'1') + "2345678");
  EXPECT_EQ(w->DataCEF(0)->toPlainText(), QString(64, u'1'));
  w->DataBEF()->setPlainText("0123456789abcdef0123");
  EXPECT_EQ(w->DataBEF()->toPlainText(), "0123456789ABCDEF");
  EXPECT_EQ(text(w), "PC STAMP1 28 16 00 0123456789ABCDEF");
  // Each area's limit is its command's picture, two digits a byte.
  EXPECT_EQ(w->DataCEF(0)->limit(), revidozforms::commandByCode(0x02)->dataBytes * 2);
  EXPECT_EQ(w->DataBEF()->limit(), revidozforms::commandByCode(0x03)->dataBytes * 2);
  EXPECT_EQ(w->DataCEF(1)->limit(), revidozforms::commandByCode(0x12)->dataBytes * 2);
}

// The SPRITE USER data takes hex digits only: other characters typed or pasted are refused,
// lower-case digits become upper case, and both forms carry what the field shows.
TEST_F(AssistantWindow, SpriteUserDataTakesHexDigitsOnly) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(13);
  PanTextArea* area = w->DataCEF(1);
  area->setFocus();
  area->selectAll();
  QTest::keyClick(area, Qt::Key_Delete);
  QTest::keyClicks(area, "xyz");
  EXPECT_EQ(area->toPlainText(), "");
  QTest::keyClicks(area, "ab12");
  EXPECT_EQ(area->toPlainText(), "AB12");
  EXPECT_TRUE(text(w).contains("AB12")) << text(w).toStdString();
  EXPECT_FALSE(chr(w).contains("ab", Qt::CaseSensitive)) << chr(w).toStdString();
  QGuiApplication::clipboard()->setText("x9 q\nc");
  area->paste();
  EXPECT_EQ(area->toPlainText(), "AB129C");
}

TEST_F(AssistantWindow, PickersAndSpriteStrips) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(8);
  click(w->palcan(6), {2 * 24 + 5, 5});
  EXPECT_EQ(w->ImageNumPM(1)->text(), QStringLiteral("12: red (赤)"));
  EXPECT_EQ(text(w), "PC SPRITE START 12");
  click(w->imgcan(1), {379, 120});
  EXPECT_EQ(w->ImageNumPM(1)->currentIndex(), 7);
  click(w->imgcan(1), {0, 60});
  EXPECT_EQ(w->ImageNumPM(1)->currentIndex(), 4);
  w->CommandPM()->setCurrentIndex(2);
  for (const auto& [x, colour] : {std::pair{23, 0}, {24, 1}, {383, 15}}) {
    click(w->palcan(2), {x, 5});
    EXPECT_EQ(w->ColorPM(2)->currentIndex(), colour) << x;
  }
  EXPECT_EQ(text(w), "PC CIRCLE 28 16 14 0F");

  for (const char* line : {"PC SPRITE CREATE 09 05", "PC SPRITE MOVE 09 0A 14", "PC SPRITE FLIP 09 01"})
    ASSERT_EQ(w->PanCan()->Execute(line), revidozforms::Status::Done) << line;
  w->CommandPM()->setCurrentIndex(10);
  click(w->sprcan(1), {30, 30});
  EXPECT_EQ(w->SpriteNumPM(1)->currentIndex(), 9);
  EXPECT_EQ(w->xySld(13)->value(), 10);
  EXPECT_EQ(w->xyEF(14)->text(), "20");
  EXPECT_EQ(text(w), "PC SPRITE MOVE 09 0A 14");
  EXPECT_EQ(at(w->sprcan(1)->backdrop(), 24 + 3, 24 + 3), QColor(5, 1, 2));  // slot 9 at (24, 24)

  w->CommandPM()->setCurrentIndex(9);
  click(w->sprcan(0), {30, 30});
  EXPECT_EQ(w->StampPM(1)->text(), "05");
  click(w->sprcan(0), {0, 0});
  EXPECT_EQ(w->StampPM(1)->text(), "FF");  // a slot never created
  w->CommandPM()->setCurrentIndex(11);
  click(w->sprcan(2), {30, 30});
  EXPECT_EQ(w->FlipSC(1)->selected(), 1);
  EXPECT_EQ(w->mFlip[1], 1);
  EXPECT_EQ(text(w), "PC SPRITE FLIP 09 01");

  // Apply on SPRITE CREATE shows the new sprite in the page's strip.
  w->CommandPM()->setCurrentIndex(9);
  w->CmdEF(0)->setText("PC SPRITE CREATE 03 05");
  QTest::mouseClick(w->ExeBtn2(), Qt::LeftButton);
  EXPECT_EQ(at(w->sprcan(0)->backdrop(), 72 + 3, 3), QColor(5, 1, 2));
}

TEST_F(AssistantWindow, SelectAndEditTakeTheDialogsAnswers) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(5);
  pandialogs::setRunner([](QDialog& d) {
    d.show();
    click(static_cast<SprWin&>(d).sprcan(), {0, 25});
  });
  QTest::mouseClick(w->StampPB(0), Qt::LeftButton);
  EXPECT_EQ(w->StampPM(0)->text(), "10");
  EXPECT_EQ(text(w), "PC STAMPS 28 16 10");
  pandialogs::setRunner([](QDialog& d) { d.reject(); });
  QTest::mouseClick(w->StampPB(0), Qt::LeftButton);
  EXPECT_EQ(w->StampPM(0)->text(), "10");

  // The colour editor gets the page's transparent colour and hands back its cell text.
  w->CommandPM()->setCurrentIndex(13);
  w->ColorPM(5)->setCurrentIndex(7);
  qint64 offSeen = -1;
  pandialogs::setRunner([&](QDialog& d) {
    auto& e = static_cast<StampColWin&>(d);
    offSeen = e.sprcan()->ColorOff;
    e.sprcan()->SetText2IndexData("f");
    e.OkPB_Action();
  });
  QTest::mouseClick(w->EditColSprPB(1), Qt::LeftButton);
  EXPECT_EQ(offSeen, 7);
  EXPECT_EQ(w->DataCEF(1)->toPlainText(), "F" + QString(63, u'0'));
  EXPECT_TRUE(text(w).startsWith("PC SPRITE USER FD 07 F000")) << text(w).toStdString();

  // An editor that answers nothing leaves the area.
  w->CommandPM()->setCurrentIndex(4);
  pandialogs::setRunner([](QDialog& d) { d.reject(); });
  w->DataBEF()->setPlainText("");
  QTest::mouseClick(w->EditBWSprPB(), Qt::LeftButton);
  EXPECT_EQ(w->DataBEF()->toPlainText(), "");
}

TEST_F(AssistantWindow, DecoderSetsTheControls) {
  PanEditWin* w = open();
  w->CommandPM()->setCurrentIndex(1);
  for (const QByteArray& line : {QByteArray("pc clear 0a"), QByteArray("\x80\x04\x00\x0A", 4), QByteArray("CHR$(128,4,0,10)")}) {
    w->ColorPM(0)->setCurrentIndex(0);
    w->CommandPM()->setCurrentIndex(1);
    w->DecodePanCmd(line);
    EXPECT_EQ(w->ColorPM(0)->currentIndex(), 10);
    EXPECT_EQ(w->CommandPM()->currentIndex(), 0);
    EXPECT_EQ(text(w), "PC CLEAR 0A");
  }
  w->DecodePanCmd("CHR$(#80,7,#E,#28,#16,#A,#2)");
  EXPECT_EQ(w->xySld(4)->value(), 40);
  EXPECT_EQ(w->xySld(5)->value(), 22);
  EXPECT_EQ(w->xyEF(6)->text(), "10");
  EXPECT_EQ(w->ColorPM(2)->currentIndex(), 2);
  EXPECT_EQ(w->CommandPM()->currentIndex(), 0);  // CIRCLE leaves the command list

  const int builds = w->buildRuns();
  w->DecodePanCmd(QByteArray("\x80\x05\x00\x0A", 4));
  w->DecodePanCmd("PC  CLEAR 0A");
  EXPECT_EQ(w->buildRuns(), builds);
  EXPECT_TRUE(services.messages().isEmpty());

  w->DecodePanCmd("PC LINE 00 0A");
  EXPECT_EQ(w->xySld(0)->value(), 0);
  EXPECT_EQ(w->xySld(1)->value(), 10);
  EXPECT_EQ(w->xySld(2)->value(), 60);
  EXPECT_EQ(services.messages().size(), 1);
}

TEST_F(AssistantWindow, FileCloseClosesTheWindow) {
  PanEditWin* w = open();
  EXPECT_TRUE(kw::menu::dispatch("FileClose", w->CmdEF(0)));
  EXPECT_TRUE(QTest::qWaitFor([] { return PanEditWin::existing() == nullptr; }, 2000));
}

// Pictures of the window and its dialogs for a person to look at, through the layout check.
TEST_F(AssistantWindow, Screenshots) {
  PanEditWin* w = open();
  for (int row : {0, 3, 5, 9, 13, 14, 16}) {
    w->CommandPM()->setCurrentIndex(row);
    kwtest::lookAt(w, QStringLiteral("assistant-built-%1.png").arg(row));
  }
  SprWin sprites;
  sprites.show();
  sprites.sprcan_MouseMove(60, 40);
  kwtest::lookAt(&sprites, QStringLiteral("assistant-sprwin.png"));
  StampBWWin bw;
  bw.show();
  kwtest::lookAt(&bw, QStringLiteral("assistant-bwstamp.png"));
  StampColWin col;
  col.show();
  col.sprcan()->SetText2IndexData("2282828222288822222282222202222020222022222202222202222022222022");
  kwtest::lookAt(&col, QStringLiteral("assistant-colstamp.png"));
}

}  // namespace
