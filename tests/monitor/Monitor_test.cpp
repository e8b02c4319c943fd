// The monitor as a user meets it: the picture, the bar, the screen modes, the window's zoom and
// fit, typed keys and the link to the terminal.
#include "MonitorRig.h"

#include "controls/EditMenuFixture.h"
#include "monitor/ScreenModes.h"
#include "support/LayoutCheck.h"
#include "platform/QtPlatformServices.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace montest;

namespace {

QSet<QRgb> colours(const QImage& image) {
  QSet<QRgb> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.insert(image.pixel(x, y) | 0xFF000000);
  return out;
}

}  // namespace

TEST(MonitorPicture, GlyphSetsFollowTheScreenMode) {
  MonitorRig rig;
  MonCC mcc;
  for (int code : {0, 65, 200})
    for (int set = 0; set < 2; ++set)
      EXPECT_EQ(mcc.screen.mChr[set][code], CharModule::gCPic[set][code].convertToFormat(QImage::Format_RGB32));
  struct Case {
    int row;
    QRgb ink0, ground0;
  };
  const Case cases[] = {{1, 0xFF000000, 0xFFFFFFFF}, {7, 0xFF000000, 0xFF6D8550}, {6, 0xFF000000, 0xFF6D8550}};
  mcc.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    choose(mcc.MSizePM(), c.row);
    const QImage& a0 = mcc.screen.mChr[0][65];
    const QImage& a1 = mcc.screen.mChr[1][65];
    EXPECT_EQ(colours(a0), (QSet<QRgb>{c.ink0, c.ground0}));
    EXPECT_EQ(colours(a1), (QSet<QRgb>{c.ground0, c.ink0}));
    // Where set 0 has ink, set 1 has the ground colour: the cursor shows the glyph inverted.
    EXPECT_EQ(a0.pixel(3, 1) == c.ink0, a1.pixel(3, 1) == c.ground0);
    EXPECT_EQ(a0.pixel(0, 0), c.ground0);
    EXPECT_EQ(a1.pixel(0, 0), c.ink0);
  }
  choose(mcc.MSizePM(), 7);
  EXPECT_EQ(mcc.screen.current().size(), QSize(128, 16));
  EXPECT_FALSE(mcc.mShift);
}

TEST(MonitorPicture, CellsPaintAtTheirPlaceAndMatchARebuild) {
  MonitorRig rig;
  MonCC mcc;
  mcc.MakeVramPic(31, 23, 65);
  const QImage cell = mcc.screen.current().copy(248, 184, 8, 8);
  EXPECT_EQ(cell, mcc.screen.mChr[0][65]);
  const QImage before = mcc.screen.current();
  mcc.MakeVramPic(32, 0, 66);
  mcc.MakeVramPic(0, 24, 66);
  EXPECT_EQ(mcc.screen.current(), before);
  // After every call the picture is what a full rebuild draws.
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    std::string text(1 + random() % 80, '\0');
    for (char& c : text) c = static_cast<char>(random());
    mcc.mKeyDw = round % 2;
    mcc.DrawString(text);
    monitor::MonPicture fresh = mcc.screen;
    fresh.rebuild(mcc);
    ASSERT_EQ(mcc.screen.current(), fresh.current()) << round;
  }
}

TEST(MonitorPicture, ResizeMonitorSizesCanvasAndBlock) {
  MonitorRig rig;
  MonCC mcc;
  mcc.ResizeMonitor(256, 192);
  EXPECT_EQ(mcc.size(), QSize(258, 244));
  EXPECT_EQ(mcc.ovc()->size(), QSize(256, 192));
  EXPECT_EQ(mcc.bcc()->size(), QSize(3, 8));
  mcc.ResizeMonitor(2, 192);
  EXPECT_EQ(mcc.bcc()->width(), 1);
}

TEST(MonitorPicture, ALoadedFontReachesTheGlyphsOnlyWhileMirroring) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  const auto classic = CharModule::gCPic;
  loadFont("Fennick-for-Display");
  int code = 0;  // a code whose glyph differs between the two fonts
  while (code < 255 && CharModule::gCPic[0][std::size_t(code)] == classic[0][std::size_t(code)]) ++code;
  ASSERT_LT(code, 255);
  const QImage before = window->mcc()->screen.mChr[0][code];
  monitor::link().flag = false;
  CharModule::gSetPCGHook();
  EXPECT_EQ(window->mcc()->screen.mChr[0][code], before);
  monitor::link().flag = true;
  CharModule::gSetPCGHook();
  EXPECT_NE(window->mcc()->screen.mChr[0][code], before);
  EXPECT_EQ(window->mcc()->screen.mChr[0][code], CharModule::gCPic[0][std::size_t(code)].convertToFormat(QImage::Format_RGB32));
}

TEST(MonitorBar, FreshDirectModeAndTheBlinkingBlock) {
  MonitorRig rig;
  MonCC mcc;
  mcc.resize(514, 416);
  EXPECT_EQ(mcc.CursorBB()->text(), QStringLiteral("Direct"));
  EXPECT_TRUE(mcc.CursorBB()->isChecked());
  EXPECT_TRUE(mcc.InsBB()->isEnabled());
  EXPECT_TRUE(mcc.mInsert);
  EXPECT_TRUE(mcc.BlinkingTimer()->isActive());
  EXPECT_EQ(mcc.BlinkingTimer()->interval(), 250);
  mcc.show();
  mcc.BlinkingTimer_Action();
  EXPECT_TRUE(mcc.bcc()->isVisible());
  EXPECT_EQ(mcc.bcc()->geometry(), QRect(1, 31, 6, 16));
  mcc.BlinkingTimer_Action();
  EXPECT_FALSE(mcc.bcc()->isVisible());
}

TEST(MonitorBar, ModeButtonEscInsRunAndReset) {
  MonitorRig rig;
  MonCC mcc;
  mcc.mTermMonitor = false;
  mcc.CursorBB()->click();  // direct → running: nothing sent
  EXPECT_EQ(mcc.CursorBB()->text(), QStringLiteral("ESC"));
  EXPECT_FALSE(mcc.InsBB()->isEnabled());
  EXPECT_FALSE(mcc.mCursor);
  mcc.InsBB()->setEnabled(true);
  const bool insert = mcc.mInsert;
  mcc.InsBB()->click();  // unlinked: only the flag
  EXPECT_NE(mcc.mInsert, insert);
  EXPECT_TRUE(rig.line.calls.isEmpty());

  mcc.mTermMonitor = true;
  mcc.CursorBB()->click();  // running → direct, linked: ESC first
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "TermKeyDown", bytes({0x1B}))});
  EXPECT_TRUE(mcc.mCursor);
  EXPECT_EQ(mcc.CursorBB()->text(), QStringLiteral("Direct"));
  rig.line.calls.clear();
  mcc.EscBB_Action();  // direct already: nothing sent
  mcc.InsBB()->click();
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "TermKeyDown", bytes({0x11}))});

  rig.line.calls.clear();
  ASSERT_EQ(mcc.RunPU()->count(), 133);
  mcc.RunPU()->setCurrentIndex(3);  // "2"
  EXPECT_EQ(mcc.RunBB()->text(), QStringLiteral("LRUN2"));
  EXPECT_EQ(mcc.RunPU()->currentIndex(), -1);
  EXPECT_TRUE(rig.line.calls.isEmpty());
  mcc.RunBB()->click();
  EXPECT_FALSE(mcc.mCursor);
  EXPECT_EQ(rig.line.calls, QList<Call>{at(0, "DoSendPlain", "LRUN2\n")});

  rig.line.calls.clear();
  mcc.DrawString("HELLO");
  mcc.ResetBB()->click();
  rig.finish();
  // The ESC as a key, the board's clearing keys once it has been quiet.
  EXPECT_EQ(rig.line.calls, (QList<Call>{at(0, "TermKeyDown", bytes({0x1B})),
                                         at(150, "SendData", bytes({0x13, 0x1C, 0x1C, 0x1C, 0x1C, 0x0C}))}));
  EXPECT_EQ(mcc.vram(0, 0), 0);
  EXPECT_EQ(mcc.mXcp, 0);
  EXPECT_FALSE(mcc.mCursor);  // still running
}

// The refresh's clearing keys follow the ESC once the board's output has stopped for 150 ms,
// however long its answer to the ESC (a break report) goes on; the screen is cleared with them.
TEST(MonitorBar, TheRefreshClearsTheScreensOnceTheBoardIsQuiet) {
  const QByteArray clear = bytes({0x13, 0x1C, 0x1C, 0x1C, 0x1C, 0x0C});
  struct Case {
    const char* name;
    bool reset;            // the bar's Reset, else the monitor opening
    QList<int> outputAt;   // when the board writes a line after the ESC
    qint64 clearAt;
  };
  const Case cases[] = {
      {"opening, a quiet board", false, {}, 150},
      {"opening, a break reported", false, {20, 100, 140}, 300},
      {"Reset, a quiet board", true, {}, 150},
      {"Reset, a break reported", true, {120, 250}, 450},
      {"Reset, a board that never stops", true, {}, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonitorRig rig;
    MonWin* window = rig.openMonitor();
    MonCC& mcc = *window->mcc();
    rig.finish();
    rig.line.calls.clear();
    const qint64 start = rig.clock.nowMs();
    mcc.DrawString("HELLO");
    if (c.reset) mcc.ResetBB()->click();
    else mcc.monitorRefresh();
    if (mcc.mKeyDw) mcc.DrawString("\x1b");  // the terminal's echo of the ESC key, read as typed
    QList<int> outputAt = c.outputAt;
    if (c.clearAt > monitor::BoardClear::kLongestMs)  // a line every 100 ms up to the longest wait
      for (int moment = 0; moment <= monitor::BoardClear::kLongestMs; moment += 100) outputAt << moment;
    qint64 now = 0;
    for (int moment : outputAt) {
      rig.clock.advance(moment - now);
      now = moment;
      mcc.DrawString("Break\n");
    }
    rig.finish();
    const QList<Call> sent = c.reset ? rig.line.only(QStringLiteral("TermKeyDown")) : rig.line.only(QStringLiteral("SendData"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.front(), at(start, c.reset ? "TermKeyDown" : "SendData", bytes({0x1B})));
    EXPECT_EQ(rig.line.only(QStringLiteral("SendData")).back(), at(start + c.clearAt, "SendData", clear));
    EXPECT_EQ(mcc.vram(0, 0), 0);
    EXPECT_EQ(mcc.mYcp, 0);
  }
}

TEST(MonitorModes, CaptionsAndFitsAtWidth514) {
  MonitorRig rig;
  MonCC mcc;
  mcc.show();
  const char* captions[13] = {
      "32x24 (Standard Size / VIDEO1)", "32x24 inverted (VIDEO2)", "20x15 (SPI mobile big LCD)",
      "20x4 (I2C Charcter LCD test) ", "16x12 (Big Charcter firm / VIDEO3) ", "16x12 inverted (VIDEO4) ",
      "16x6 (SPI mobile small LCD) ", "16x2 (I2C Charcter LCD test)  ", "8x6 (VIDEO5) ", "8x6 inverted (VIDEO6) ",
      "8x2 (I2C Charcter LCD test) ", "4x3 (VIDEO7) ", "4x3 inverted (VIDEO8) "};
  ASSERT_EQ(mcc.MSizePM()->count(), 13);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(mcc.MSizePM()->itemText(i).toLatin1(), QByteArray(captions[i]));
  struct Fit {
    int row, ovcHeight, bccW, bccH, height;
  };
  const Fit fits[] = {{0, 384, 6, 16, 436}, {2, 384, 9, 25, 436}, {3, 102, 9, 25, 154},
                      {4, 384, 12, 32, 436}, {6, 192, 12, 32, 244}, {7, 64, 12, 32, 116},
                      {8, 384, 24, 64, 436}, {10, 128, 24, 64, 180}, {11, 384, 48, 128, 436}};
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.row);
    choose(mcc.MSizePM(), f.row);
    mcc.resize(514, mcc.height());
    mcc.resize(514, 1);  // any height: the container takes its own
    EXPECT_EQ(mcc.ovc()->size(), QSize(512, f.ovcHeight));
    EXPECT_EQ(mcc.bcc()->size(), QSize(f.bccW, f.bccH));
    EXPECT_EQ(mcc.height(), f.height);
    EXPECT_EQ(mcc.mXcp, 0);
  }
  choose(mcc.MSizePM(), 7);
  EXPECT_EQ(mcc.mMx, 16);
  EXPECT_EQ(mcc.mMy, 2);
  EXPECT_FALSE(mcc.mShift);
}

TEST(MonitorModes, ChoosingTheShownModeAgainClearsAndHomes) {
  MonitorRig rig;
  MonCC mcc;
  mcc.show();
  for (int row : {0, 7}) {
    SCOPED_TRACE(row);
    choose(mcc.MSizePM(), row);
    mcc.DrawString("HELLO\nWORLD");
    ASSERT_EQ(mcc.vram(0, 1), 'W');
    choose(mcc.MSizePM(), row);  // the row already shown
    EXPECT_EQ(mcc.vram(0, 0), 0);
    EXPECT_EQ(mcc.vram(0, 1), 0);
    EXPECT_EQ(mcc.mXcp, 0);
    EXPECT_EQ(mcc.mYcp, 0);
    EXPECT_EQ(mcc.MSizePM()->currentIndex(), row);
  }
}

TEST(MonitorWindow, OpensWithItsMenuBarAndKeepsItsSizeAtTheFirstZoom) {
  kwtest::EditMenuFixture menus;
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  const int top = bar->sizeHint().height();
  EXPECT_EQ(window->content()->geometry(), QRect(0, top, 514, 436));
  EXPECT_EQ(window->size(), QSize(514, 436 + top));
  window->SizeBB(1)->click();  // x2, the zoom it opened at: nothing moves
  EXPECT_EQ(window->content()->geometry(), QRect(0, top, 514, 436));
  EXPECT_EQ(window->size(), QSize(514, 436 + top));
}

TEST(MonitorWindow, EveryControlIsWholeAndApartAtEveryZoom) {
  kwtest::EditMenuFixture menus;
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  MonCC* mcc = window->mcc();
  const QList<QWidget*> controls = {mcc->ResetBB(), mcc->CursorBB(), mcc->InsBB(),    mcc->BtnModeCB(),
                                    mcc->RunBB(),   mcc->RunPU(),    mcc->MSizePM(), window->Label1(),
                                    window->SizeBB(0), window->SizeBB(1), window->SizeBB(2), window->SizeBB(3),
                                    window->SizeBB(4)};
  for (int zoom = 0; zoom < 5; ++zoom) {
    SCOPED_TRACE(zoom + 1);
    window->SizeBB(zoom)->click();
    QList<QRect> places;
    for (QWidget* c : controls) {
      SCOPED_TRACE(c->objectName().toStdString());
      EXPECT_TRUE(c->isVisible());
      const QRect place(c->mapTo(window->content(), QPoint(0, 0)), c->size());
      EXPECT_TRUE(window->content()->rect().contains(place)) << place.x() << "," << place.y() << " " << place.width();
      const QRect screen(mcc->ovc()->mapTo(window->content(), QPoint(0, 0)), mcc->ovc()->size());
      EXPECT_FALSE(place.intersects(screen));
      // Neighbouring buttons may share a border line, no more.
      for (const QRect& other : places) EXPECT_LE(place.intersected(other).width(), 1);
      places << place;
    }
  }
}

// Every screen mode's caption shows whole in the popup at every zoom, with the bar as it is.
TEST(MonitorWindow, EveryModeCaptionShowsWholeAtEveryZoom) {
  kwtest::EditMenuFixture menus;
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  MonCC* mcc = window->mcc();
  for (int zoom = 0; zoom < 5; ++zoom) {
    window->SizeBB(zoom)->click();
    for (int row = 0; row < mcc->MSizePM()->count(); ++row) {
      mcc->MSizePM()->setCurrentIndex(row);
      mcc->MSizePM_Change(row);
      QApplication::processEvents();
      // The screen's container reaches down over the zoom strip by design (its height is the
      // window's); at x1 its popup sits in the strip, right of the buttons.
      kwtest::LayoutAllowance allow;
      for (const char* below : {"Label1", "SizeBB*"}) allow.overlaps.push_back({QStringLiteral("mcc"), QString::fromLatin1(below)});
      // A mode change resizes the screen and then the window, through posted events: the check
      // is made once they have been handled (a layout that stays wrong still fails).
      kwtest::waitUntil([&] { return kwtest::layoutProblems(window, allow).isEmpty(); }, 2000);
      kwtest::expectWholeLayout(window, QStringLiteral("zoom x%1, mode %2").arg(zoom + 1).arg(row), allow);
      EXPECT_EQ(mcc->MSizePM()->currentIndex(), row);
      const QString whole = QString::fromLatin1(monitor::kScreenModes[std::size_t(row)].caption);
      EXPECT_EQ(mcc->MSizePM()->currentData().toString(), whole);
      // The open list shows every whole caption, wide enough for it.
      mcc->MSizePM()->showPopup();
      QAbstractItemView* list = mcc->MSizePM()->view();
      QStyleOptionViewItem option;
      option.initFrom(list);
      const QModelIndex index = list->model()->index(row, 0);
      EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(whole));
      EXPECT_GE(list->itemDelegate()->sizeHint(option, index).width(), list->fontMetrics().horizontalAdvance(whole));
      mcc->MSizePM()->hidePopup();
    }
  }
}

TEST(MonitorWindow, ZoomButtonsOnATallScreen) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  const int widths[5] = {258, 514, 770, 1026, 1282}, heights[5] = {244, 436, 628, 820, 1012};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    window->SizeBB(i)->click();
    EXPECT_EQ(window->content()->size(), QSize(widths[i], heights[i]));
    EXPECT_EQ(window->mcc()->ovc()->size(), QSize(256 * (i + 1), 192 * (i + 1)));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Monitor (x%1)").arg(i + 1));
    EXPECT_EQ(window->mcc()->x(), 0);
  }
}

TEST(MonitorWindow, HeightDrivenFitOnAShortScreen) {
  {
    MonitorRig rig;
    rig.services.screenList = {QRect(0, 0, 1920, 476)};
    MonWin* window = rig.openMonitor();
    window->SizeBB(1)->click();
    EXPECT_EQ(window->mcc()->x(), 0);  // 52 + 384 = 476 - 40: still width-driven
  }
  {
    MonitorRig rig;
    rig.services.screenList = {QRect(0, 0, 1920, 475)};
    MonWin* window = rig.openMonitor();
    window->SizeBB(1)->click();
    EXPECT_GT(window->mcc()->x(), 0);
  }
  MonitorRig rig;
  rig.services.screenList = {QRect(0, 0, 1920, 900)};
  MonWin* window = rig.openMonitor();
  window->SizeBB(1)->click();
  window->SizeBB(4)->click();
  EXPECT_EQ(window->content()->size(), QSize(1282, 436));
  EXPECT_EQ(window->mcc()->x(), 385);
  EXPECT_EQ(window->mcc()->ovc()->size(), QSize(512, 384));
  const QImage shot = window->content()->grab().toImage();
  EXPECT_EQ(shot.pixel(10, 100) | 0xFF000000, 0xFF202020);
}

// The model is not marked here: the terminal's write draws the key as typed when it goes.
TEST(MonitorWindow, KeysGoToTheTerminal) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  rig.finish();
  rig.line.calls.clear();
  MonCC* mcc = window->mcc();
  mcc->mTermMonitor = false;
  EXPECT_FALSE(window->Event_KeyDown("A"));
  mcc->mTermMonitor = true;
  EXPECT_TRUE(window->Event_KeyDown("A"));
  EXPECT_FALSE(mcc->mKeyDw);
  EXPECT_EQ(rig.line.calls, QList<Call>{at(rig.clock.nowMs(), "TermKeyDown", "A")});
  rig.line.calls.clear();
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(window, &left);
  rig.finish();
  EXPECT_EQ(rig.line.calls, QList<Call>{at(rig.clock.nowMs(), "TermKeyDown", bytes({0x1C}))});

  // Button mode while running: cursor keys and space twice, 50 ms apart; others once.
  mcc->BtnModeCB()->setChecked(true);
  mcc->DoRUN();
  struct Case {
    QByteArray key;
    int times;
  };
  const Case cases[] = {{bytes({28}), 2}, {" ", 2}, {"!", 1}, {bytes({27}), 1}, {bytes({31}), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toHex().constData());
    rig.line.calls.clear();
    const qint64 start = rig.clock.nowMs();
    window->Event_KeyDown(c.key);
    rig.finish();
    const QList<Call> sent = rig.line.only(QStringLiteral("TermKeyDown"));
    ASSERT_EQ(sent.size(), c.times);
    EXPECT_EQ(sent[0].at, start);
    if (c.times == 2) {
      EXPECT_EQ(sent[1].at, start + 50);
    }
  }
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);  // no text: not handled
  rig.line.calls.clear();
  QApplication::sendEvent(window, &shift);
  EXPECT_TRUE(rig.line.calls.isEmpty());
}

// Copy, Paste and Select All are edit shortcuts in the monitor, as in the terminal: none of them
// types its control code (Ctrl+C would run the line under the board's cursor).
TEST(MonitorWindow, EditShortcutsAreNotTypedToTheBoard) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  rig.finish();
  const QKeySequence::StandardKey shortcuts[] = {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
                                                 QKeySequence::Cut};
  for (const QKeySequence::StandardKey which : shortcuts) {
    const QKeyCombination combination = QKeySequence(which)[0];
    SCOPED_TRACE(QKeySequence(which).toString().toStdString());
    rig.line.calls.clear();
    const QString text(QChar(combination.key() - Qt::Key_A + 1));  // the control code a keyboard gives
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
    QApplication::sendEvent(window, &press);
    rig.finish();
    EXPECT_TRUE(rig.line.calls.isEmpty());
  }
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
  QApplication::sendEvent(window, &letter);
  rig.finish();
  EXPECT_EQ(rig.line.only(QStringLiteral("TermKeyDown")), QList<Call>{at(rig.clock.nowMs(), "TermKeyDown", "c")});
}

TEST(MonitorWindow, OpeningRefreshesOnceClosingEndsTheMirroring) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  rig.finish();
  EXPECT_TRUE(CharModule::gTermMonitorHook());
  EXPECT_TRUE(window->mcc()->mTermMonitor);
  // ESC, then the board's clearing keys once it has been quiet.
  const QList<Call> refresh = {at(0, "SendData", bytes({0x1B})),
                               at(150, "SendData", bytes({0x13, 0x1C, 0x1C, 0x1C, 0x1C, 0x0C}))};
  EXPECT_EQ(rig.line.only("SendData"), refresh);
  EXPECT_EQ(rig.openMonitor(), window);  // again: the same window, no refresh
  rig.finish();
  EXPECT_EQ(rig.line.only("SendData"), refresh);
  window->mcc()->DrawString("X");
  window->close();
  QApplication::processEvents();
  EXPECT_FALSE(CharModule::gTermMonitorHook());
  EXPECT_EQ(MonWin::existing(), nullptr);
  MonWin* fresh = rig.openMonitor();
  EXPECT_EQ(fresh->mcc()->vram(0, 0), 0);
  EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Monitor (x2)"));
}

// Without a window manager there is no close box: File > Close is the way out, enabled while
// the monitor is in front, and it closes the monitor as its close box does.
TEST(MonitorWindow, FileCloseClosesTheMonitor) {
  MonitorRig rig;
  kw::menu::clearRegistry();
  QMenu file(QStringLiteral("File"));
  file.setObjectName(QStringLiteral("FileMenu"));
  file.addAction(QStringLiteral("Close"))->setObjectName(QStringLiteral("FileClose"));
  kw::menu::registerMenu(&file);
  MonWin* window = rig.openMonitor();
  kw::menu::updateEnabled(window);
  EXPECT_TRUE(kw::menu::item(QStringLiteral("FileClose"))->isEnabled());
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileClose"), window->mcc()));
  EXPECT_TRUE(kwtest::waitUntil([] { return MonWin::existing() == nullptr; }));
  EXPECT_FALSE(CharModule::gTermMonitorHook());
  kw::menu::clearRegistry();
}

TEST(MonitorWindow, ThePortReachesTheModelOnlyWhileMirroring) {
  MonitorRig rig;
  kw::MonitorModePort* port = kw::monitorModePort();
  ASSERT_NE(port, nullptr);
  port->DoRUN();  // no window: nothing made
  port->DrawString("A");
  EXPECT_EQ(MonWin::existing(), nullptr);
  MonWin* window = rig.openMonitor();
  port->DoRUN();
  EXPECT_FALSE(window->mcc()->mCursor);
  port->DoESC();
  EXPECT_TRUE(window->mcc()->mCursor);
  const bool insert = window->mcc()->mInsert;
  port->DoINS();
  EXPECT_NE(window->mcc()->mInsert, insert);
  port->DrawString("HI");
  EXPECT_EQ(window->mcc()->vram(1, 0), 'I');
  EXPECT_TRUE(port->mTermMonitor());
}

// The terminal echoes what it sends only while its echo is on: with it off, the text after a key
// is the board's answer, drawn as output, not typed over the line.
TEST(MonitorWindow, WithTheEchoOffTheBoardsAnswerIsNotTakenForTypedKeys) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  kw::MonitorModePort* port = kw::monitorModePort();
  MonCC* mcc = window->mcc();
  for (const bool echo : {true, false}) {
    SCOPED_TRACE(echo);
    AppModule::gPref->mEchoBack = echo;
    mcc->ResetDisplay();
    port->DrawString("ABC");
    mcc->mXcp = 1;
    mcc->mKeyDw = true;  // a key typed in the monitor
    port->DrawString("X");
    EXPECT_EQ(mcc->vram(2, 0), echo ? 'B' : 'C');  // typed: inserted; the board's: over B
    EXPECT_FALSE(mcc->mKeyDw);
  }
}

TEST(MonitorWindow, APressOnTheCanvasShowsThePaletteBesideIt) {
  MonitorRig rig;
  MonWin* window = rig.openMonitor();
  window->move(100, 50);
  QTest::mouseClick(window->mcc()->ovc(), Qt::LeftButton, {}, QPoint(20, 20));
  ChrWin* palette = ChrWin::existingShared();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  EXPECT_EQ(palette->x(), window->x() + window->width() + 10);
  EXPECT_EQ(palette->OVCharPcc()->mMw, window);
}

// Pictures for a person to look at: the monitor at every zoom on a real display, as the window
// system shows it.
TEST(MonitorScreens, EveryZoomOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  QStringList names;
  for (int n = 1; n <= 5; ++n) names << QStringLiteral("monitor-zoom-x%1.png").arg(n);
  names << QStringLiteral("monitor-zoom-x1-lcd.png");
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("MonitorScreensChild.*"), names);
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(MonitorScreensChild, TakeThePictures) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  kwtest::EditMenuFixture menus;
  MonitorRig rig;
  rig.services.screenList = kw::QtPlatformServices().screens();  // the display's own
  MonWin* window = rig.openMonitor();
  window->move(0, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->mcc()->DrawString("10 PRINT \"HELLO\"\nRUN\nHELLO\nOK\n");
  // The screen's container reaches down over the zoom strip by design (its height is the
  // window's); at x1 its popup sits in the strip, right of the buttons.
  kwtest::LayoutAllowance allow;
  for (const char* below : {"Label1", "SizeBB*"}) allow.overlaps.push_back({QStringLiteral("mcc"), QString::fromLatin1(below)});
  allow.overlaps.push_back({QStringLiteral("ovc"), QStringLiteral("bcc")});  // the cursor block blinks over the screen
  for (int n = 1; n <= 5; ++n) {
    window->SizeBB(n - 1)->click();
    kwtest::lookAt(window, QStringLiteral("monitor-zoom-x%1.png").arg(n), allow);
  }
  window->SizeBB(0)->click();
  window->mcc()->MSizePM()->setCurrentIndex(3);
  window->mcc()->MSizePM_Change(3);
  kwtest::lookAt(window, QStringLiteral("monitor-zoom-x1-lcd.png"), allow);
}
