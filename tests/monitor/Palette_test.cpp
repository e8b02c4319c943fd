// The character palette and its window: hover marks in the shared sheet, what a press or key
// sends to which target, B/W, and where the window stands.
#include "MonitorRig.h"

#include "platform/RAZarWinPort.h"
#include "support/ScreenshotRun.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace montest;

namespace {

class FakeEmulator final : public kw::RAZarWinPort {
public:
  explicit FakeEmulator(Timeline& line) : mLine(line) { widget.setGeometry(100, 100, 600, 400); }
  QWidget* window() override { return &widget; }
  void DoImport(const QByteArray& bytes) override { mLine.add(QStringLiteral("DoImport"), bytes); }
  bool mChrWinBool() const override { return open; }
  void setChrWinBool(bool value) override { open = value; }
  QWidget widget;
  bool open = true;

private:
  Timeline& mLine;
};

void move(QWidget* canvas, QPoint p) {
  QMouseEvent event(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(canvas, &event);
}

}  // namespace

TEST(CharacterPalette, HoverFindsTheCellAndNamesItsCode) {
  MonitorRig rig;
  OVCharPanel panel;
  struct Case {
    QPoint at;
    qint64 code;
    const char *dec, *hex;
  };
  const Case cases[] = {{{0, 0}, 0, "0", "#0"},         {{19, 19}, 0, "0", "#0"},
                        {{272, 0}, 15, "15", "#F"},     {{289, 0}, 15, "15", "#F"},
                        {{289, 289}, 255, "255", "#FF"}, {{20 + 18 * 0, 20}, 17, "17", "#11"},
                        {{30, 80}, 65, "65", "#41"},    {{190, 5}, 10, "10", "#A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    move(panel.CharCV(), c.at);
    EXPECT_EQ(panel.mOver, c.code);
    EXPECT_EQ(panel.AscLV()->text(), QString::fromLatin1(c.dec));
    EXPECT_EQ(panel.HexLV()->text(), QString::fromLatin1(c.hex));
  }
  // Moves with a button held, or outside the table, are not hover.
  QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel.CharCV(), &drag);
  panel.CharCV_MouseMove(300, 5);
  EXPECT_EQ(panel.mOver, 10);
}

TEST(CharacterPalette, MarksGoIntoTheSharedSheet) {
  MonitorRig rig;
  OVCharPanel panel, other;
  ASSERT_EQ(panel.sheet(), other.sheet());  // the very same picture
  const QImage& sheet = *panel.sheet();
  const QRgb grid = 0xFF000000 | rig.prefs->mChrSelFrm;
  panel.CharCV_MouseMove(30, 80);  // 65
  const QImage marked = sheet.copy();
  panel.CharCV_MouseMove(33, 85);  // the same cell: nothing drawn
  EXPECT_EQ(sheet, marked);
  panel.CharCV_MouseMove(40, 80);  // 66
  EXPECT_EQ(sheet.pixel(18, 80), grid);
  EXPECT_EQ(sheet.pixel(36, 80), 0xFFFFFF00u);
  EXPECT_EQ(other.sheet()->pixel(36, 80), 0xFFFFFF00u);
  const QImage big = panel.CharIW()->pixmap().toImage();
  ASSERT_EQ(big.size(), QSize(40, 40));
  const QImage& glyph = CharModule::gCPic[0][66];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(big.pixel(5 * x + 2, 5 * y + 2) | 0xFF000000, glyph.pixel(x, y) | 0xFF000000);
  // A rebuilt font makes new sheets; an open palette keeps its own until it fetches again.
  loadFont("Orvane-for-Display 1.4");
  EXPECT_NE(CharModule::gCSel[0], panel.sheet());
}

TEST(CharacterPalette, TargetsInTheirOrder) {
  MonitorRig rig;
  FakeEmulator emulator(rig.line);
  QWidget terminal;
  MonWin* monitor = rig.openMonitor();
  rig.finish();
  const qint64 now = rig.clock.nowMs();  // the opening's refresh is over
  struct Case {
    const char* name;
    bool term, mon, web;
    QList<Call> calls;
  };
  const QList<Case> cases = {
      {"terminal", true, false, false, {at(now, "TermKeyDown", "A")}},
      {"monitor", false, true, false, {at(now, "TermKeyDown", "A")}},
      {"both", true, true, false, {at(now, "TermKeyDown", "A")}},
      {"web", false, false, true, {at(now, "DoImport", "A")}},
      {"none", false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OVCharPanel panel;
    if (c.term) panel.mTw = &terminal;
    if (c.mon) panel.mMw = monitor;
    if (c.web) panel.setOVw(&emulator);
    monitor->mcc()->mKeyDw = false;
    rig.line.calls.clear();
    panel.CharCV_MouseDown();  // before any hover: nothing
    panel.CharCV_MouseMove(30, 80);
    panel.CharCV_MouseDown();
    rig.finish();
    EXPECT_EQ(rig.line.calls, c.calls);
    EXPECT_FALSE(monitor->mcc()->mKeyDw);  // the terminal's write draws the pick as typed
  }
}

TEST(CharacterPalette, TypedKeysSwapLetterCase) {
  MonitorRig rig;
  QWidget terminal;
  OVCharPanel panel;
  panel.mTw = &terminal;
  struct Case {
    Qt::Key key;
    QString text;
    QByteArray sent;
  };
  const Case cases[] = {{Qt::Key_A, QStringLiteral("A"), "a"},
                        {Qt::Key_A, QStringLiteral("a"), "A"},
                        {Qt::Key_Return, QStringLiteral("\r"), "\n"},
                        {Qt::Key_Backspace, QStringLiteral("\b"), "\b"},
                        {Qt::Key_Escape, QStringLiteral("\x1b"), "\x1b"},
                        {Qt::Key_1, QStringLiteral("1"), "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    rig.line.calls.clear();
    QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    QApplication::sendEvent(&panel, &key);
    EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "TermKeyDown", c.sent)});
  }
  rig.line.calls.clear();
  panel.Event_KeyDown(QStringLiteral("€").toUtf8());  // no board code: nothing
  EXPECT_TRUE(rig.line.calls.isEmpty());
}

TEST(CharacterPalette, WebEmulatorGetsReturnAsLineFeed) {
  MonitorRig rig;
  FakeEmulator emulator(rig.line);
  OVCharPanel panel;
  panel.setOVw(&emulator);
  panel.Event_KeyDown("\r");
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "DoImport", "\n")});
}

TEST(CharacterPalette, BlackAndWhiteSwitchesTheSheetAndIsSaved) {
  MonitorRig rig;
  rig.prefs->mChrBW = 0;
  OVCharPanel panel;
  EXPECT_EQ(panel.sheet(), CharModule::gCSel[0]);
  rig.forgetPrefsFile();
  panel.BwPB()->click();
  EXPECT_EQ(rig.prefs->mChrBW, 1);
  EXPECT_EQ(panel.sheet(), CharModule::gCSel[1]);
  EXPECT_TRUE(rig.prefsWritten());
  rig.forgetPrefsFile();
  panel.BwPB()->click();
  EXPECT_EQ(rig.prefs->mChrBW, 0);
  EXPECT_TRUE(rig.prefsWritten());
}

// The palette stands 10 pixels right of its target's inside, keeping its top; where the screen
// has no room there, left of it; where it has room for both side by side only with the target
// moved, the target moves as little as it takes; else as near as fits. Always within the screen,
// frame and all, and never over its target where the screen holds both.
TEST(PaletteWindow, SizeTitleAndPlaceBesideItsTarget) {
  MonitorRig rig;
  rig.services.screenList = {QRect(0, 0, 1920, 1080)};
  QWidget terminal;
  terminal.setGeometry(100, 100, 600, 400);
  terminal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&terminal));
  ChrWin* palette = ChrWin::shared();
  palette->ChrWinShowTerminal(&terminal);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
  EXPECT_EQ(palette->size(), QSize(400, 310));
  EXPECT_EQ(palette->windowTitle(), QStringLiteral("Char."));
  EXPECT_EQ(ChrWin::shared(), palette);  // reused, never doubled

  enum class Side { Right, Left, TerminalMoved, Over };
  const struct {
    const char* name;
    QRect terminal;   // its inside
    int paletteTop;   // the palette's frame top before
    Side side;
    int expectedTop;  // the palette's frame top after
  } rows[] = {
      {"a terminal at 100 and 600 wide: the palette's inside at 710", {100, 100, 600, 400}, 77, Side::Right, 77},
      {"near the right edge: left of it", {1500, 100, 600, 400}, 77, Side::Left, 77},
      {"room on neither side but for both: the terminal moves left", {300, 100, 1300, 400}, 77, Side::TerminalMoved, 77},
      {"as wide as the screen: as near as fits", {200, 100, 1700, 400}, 77, Side::Over, 77},
      {"partly below the screen: it comes up", {300, 600, 600, 400}, 1000, Side::Right, 1080 - 310 - 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    terminal.setGeometry(row.terminal);
    palette->move(0, row.paletteTop);
    palette->ChrWinShowTerminal(&terminal);
    const QRect frame = palette->frameGeometry(), terminalFrame = terminal.frameGeometry();
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.top(), row.expectedTop) << "the palette keeps its top while it fits";
    switch (row.side) {
      case Side::Right: EXPECT_EQ(palette->geometry().left(), terminal.geometry().right() + 1 + 10); break;
      case Side::Left: EXPECT_EQ(palette->geometry().right() + 1 + 10, terminal.geometry().left()); break;
      case Side::TerminalMoved:
        EXPECT_EQ(palette->geometry().left(), terminal.geometry().right() + 1 + 10);
        EXPECT_EQ(frame.right(), 1919);
        EXPECT_EQ(terminal.y(), row.terminal.y() - 2) << "the terminal keeps its top";
        break;
      case Side::Over: EXPECT_EQ(frame.right(), 1919); break;
    }
    if (row.side != Side::Over) EXPECT_FALSE(frame.intersects(terminalFrame)) << "the palette leaves the terminal whole";
  }
}

TEST(PaletteWindow, MonitorThenTerminalSendsToTheTerminal) {
  MonitorRig rig;
  QWidget terminal;
  MonWin* monitor = rig.openMonitor();
  rig.finish();
  ChrWin* palette = ChrWin::shared();
  palette->ChrWinShow(monitor);
  palette->ChrWinShowTerminal(&terminal);
  palette->ChrWinShow(monitor);  // only moves it back beside the monitor
  rig.line.calls.clear();
  monitor->mcc()->mKeyDw = false;
  palette->OVCharPcc()->CharCV_MouseMove(30, 80);
  palette->OVCharPcc()->CharCV_MouseDown();
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(rig.clock.nowMs(), "TermKeyDown", "A")});
  EXPECT_FALSE(monitor->mcc()->mKeyDw);  // the terminal's write draws the pick as typed
  palette->OVCharPcc()->Close()->click();
  QApplication::processEvents();
  EXPECT_EQ(ChrWin::existingShared(), nullptr);
  ChrWin* fresh = ChrWin::shared();
  fresh->ChrWinShow(monitor);
  rig.line.calls.clear();
  fresh->OVCharPcc()->CharCV_MouseMove(30, 80);
  fresh->OVCharPcc()->CharCV_MouseDown();
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(rig.clock.nowMs(), "TermKeyDown", "A")});
}

TEST(PaletteWindow, ClosingAWebPaletteClearsTheEmulatorsFlag) {
  MonitorRig rig;
  FakeEmulator emulator(rig.line);
  auto* palette = new ChrWin;
  palette->ChrWinShow(&emulator);
  EXPECT_TRUE(emulator.open);
  palette->close();
  QApplication::processEvents();
  EXPECT_FALSE(emulator.open);
}

// Pictures for a person to look at: the monitor with text at x2 and in the LCD mode, and the
// palette with a marked cell.
TEST(PaletteWindow, Screenshots) {
  MonitorRig rig;
  MonWin* monitor = rig.openMonitor();
  // The screen's box reaches under the size row and paints only the screen above it; the
  // cursor's canvas lies over the screen's.
  kwtest::LayoutAllowance allow;
  allow.overlaps = {{QStringLiteral("mcc"), QStringLiteral("Label1")},
                    {QStringLiteral("mcc"), QStringLiteral("SizeBB*")},
                    {QStringLiteral("ovc"), QStringLiteral("bcc")}};
  monitor->mcc()->DrawString("10 PRINT \"HELLO\"\n20 GOTO 10\nRUN\nHELLO\n\xB1\xB2\xB3 \xE0\xE1\n");
  monitor->mcc()->BlinkingTimer_Action();
  kwtest::lookAt(monitor, QStringLiteral("monitor-x2.png"), allow);
  choose(monitor->mcc()->MSizePM(), 7);
  monitor->mcc()->DrawString("LCD 16x2\nOK");
  kwtest::lookAt(monitor, QStringLiteral("monitor-lcd.png"), allow);
  ChrWin* palette = ChrWin::shared();
  palette->ChrWinShow(monitor);
  palette->OVCharPcc()->CharCV_MouseMove(30, 80);
  kwtest::lookAt(palette, QStringLiteral("palette.png"));
}
