// The command assistant's pictures, the indexed-colour grid, the sprite picker and the two stamp
// editors, on real widgets under offscreen Qt.
#include "controls/EditMenuFixture.h"
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/GridLockIndexColor.h"
#include "graphicsboard/PanDialogs.h"
#include "graphicsboard/PanPictures.h"
#include "graphicsboard/SprWin.h"
#include "graphicsboard/StampBWWin.h"
#include "graphicsboard/StampColWin.h"
#include "controls/GridLock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using gbtest::allOf;
using gbtest::at;
using gbtest::pal;

// Installs a runner that answers the dialog instead of a nested loop, for the test's life.
class RunnerScope {
public:
  // setRunner hands back the runner it replaces, which is kept so that scopes can follow one
  // another or nest. The runners below capture locals of their test by reference, so one must not
  // stay installed after its scope ends.
  explicit RunnerScope(pandialogs::Runner runner) { mPrevious = pandialogs::setRunner(std::move(runner)); }
  ~RunnerScope() { pandialogs::setRunner(std::move(mPrevious)); }

private:
  // Moved back in by the destructor, so it is valid only while the scope lives.
  pandialogs::Runner mPrevious;
};

// A press and release at p; sent directly, since QTest takes (0, 0) for the widget's centre.
void click(QWidget* w, QPoint p) {
  const QPointF local(p);
  // The held-buttons argument names the left button for the press but none for the release,
  // because Qt reports there the state after the event.
  QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// ---- Pictures -----------------------------------------------------------------------------------

class AssistantPictures : public gbtest::GbTest {};

// The strip is 8 by 2 slots of 24 pixels, which gives 192 by 48. Slot 9 is column 1 of the second
// row, with its corner at (24, 24), and slot 7 starts at x = 168. Sprite 9 is moved and flipped
// first to show that the strip takes neither its position nor its flip into account.
TEST_F(AssistantPictures, SpriteSlotStrip) {
  initMarked();
  RevIdozScreen screen;
  screen.Open();
  // Taken before a sprite is created, so that white is shown to be the look of an empty slot.
  const QImage empty = panpictures::DrawSpritePreview(screen.mSprite);
  EXPECT_EQ(empty.size(), QSize(192, 48));
  EXPECT_TRUE(allOf(empty, Qt::white));
  screen.SpriteCreate(9, 17);
  screen.SpriteCreate(7, 0);
  screen.SpriteMove(9, 60, 30);
  screen.SpriteFlip(9, 1);
  const QImage strip = panpictures::DrawSpritePreview(screen.mSprite);
  // Each sprite pixel a 3 x 3 square; the marked pixel (1, 1) names the picture, upright.
  EXPECT_EQ(at(strip, 24 + 3, 24 + 3), QColor(17, 1, 2));
  EXPECT_EQ(at(strip, 24 + 5, 24 + 5), QColor(17, 1, 2));
  EXPECT_EQ(at(strip, 168 + 3, 3), QColor(0, 1, 2));
  EXPECT_EQ(at(strip, 0, 0), QColor(Qt::white));
  // The hit test must use the same layout as the drawing: 30 / 24 is 1 both ways, and 1 * 8 + 1 is
  // slot 9.
  EXPECT_EQ(panpictures::slotAt(30, 30), 9);
}

// Eight pixels enlarged six times make 48. The marked pixel (1, 1) then covers 6 to 11 both ways,
// which the loop checks in full, and its red value is the picture number.
TEST_F(AssistantPictures, PicturePreview) {
  initMarked();
  const QImage zero = panpictures::DrawStampPreview("00");
  ASSERT_EQ(zero.size(), QSize(48, 48));
  for (int y = 6; y < 12; ++y)
    for (int x = 6; x < 12; ++x) EXPECT_EQ(at(zero, x, y), QColor(0, 1, 2));
  EXPECT_EQ(at(zero, 42, 42), QColor(227, 27, 41));  // pixel (7, 7) fills the last block
  // The picture name is read as hex: A3 is 163.
  EXPECT_EQ(at(panpictures::DrawStampPreview("A3"), 6, 6), QColor(163, 1, 2));
  // B0 and FC are the two ends of the range between the last picture AF and the code FD, and FF
  // stands for no picture.
  for (const char* blank : {"FF", "B0", "FC"})
    EXPECT_TRUE(allOf(panpictures::DrawStampPreview(blank), Qt::white)) << blank;
}

// ---- Indexed-colour grid --------------------------------------------------------------------------

class IndexGridTest : public ::testing::Test {
protected:
  // The window must be exposed before events are sent and pictures taken. A fatal failure in SetUp
  // keeps the test body from running.
  void SetUp() override {
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  // A fixed format without alpha, so that at() compares plain colours whatever format the grab
  // delivers.
  QImage shot() { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Declared before the grid, so the edit menus exist when the grid is constructed and are
  // destroyed after it.
  kwtest::EditMenuFixture menus;
  GridLockIndexColor grid;
};

// Cells repeat every 16 pixels and one closing line is added: 8 * 16 + 1 is 129. The text has one
// digit per cell, and a new grid holds colour 1, which is white.
TEST_F(IndexGridTest, OpensWhiteEightByEight) {
  EXPECT_EQ(grid.size(), QSize(129, 129));
  EXPECT_EQ(grid.GetIndex2TextData(), QString(64, u'1'));
  EXPECT_TRUE(grid.mPrevPic.isNull());
  EXPECT_EQ(at(shot(), 8, 8), QColor(Qt::white));
  EXPECT_EQ(at(shot(), 0, 0), QColor(Qt::black));
  EXPECT_EQ(at(shot(), 128, 5), QColor(128, 128, 128));
}

// The grid paints the drawing colour on a cell that does not have it, and puts back the off
// colour, 1 here, on one that does. Rows and columns in the callbacks count from 1.
TEST_F(IndexGridTest, PressPaintsAndSecondPressRestoresOffColour) {
  grid.targetColor = 2;
  QStringList order;
  // Called before the cell changes. Returning false lets the grid go on and paint; returning true
  // claims the press for the host.
  grid.CellClicked = [&](qint64 r, qint64 c) {
    order << QStringLiteral("clicked %1 %2").arg(r).arg(c);
    return false;
  };
  QObject::connect(&grid, &GridLockIndexColor::CellChanged,
                   [&](qint64 r, qint64 c) { order << QStringLiteral("changed %1 %2").arg(r).arg(c); });
  click(&grid, {5, 5});
  EXPECT_EQ(order, QStringList({"clicked 1 1", "changed 1 1"}));
  EXPECT_EQ(at(shot(), 8, 8), QColor(227, 27, 41));
  // The preview has one pixel per cell and counts from 0, so cell (1, 1) is pixel (0, 0).
  EXPECT_EQ(at(grid.mPrevPic, 0, 0), QColor(227, 27, 41));
  click(&grid, {5, 5});
  EXPECT_EQ(grid.cell(1, 1), 1);
  EXPECT_EQ(at(shot(), 8, 8), QColor(Qt::white));
}

// A column runs from one pixel past its line up to and including the next line: x = 16 still
// belongs to column 1 and x = 17 opens column 2. Had both presses met the same cell, the second
// would have restored it and the text would not begin "001".
TEST_F(IndexGridTest, PointToCellAndEdges) {
  grid.targetColor = 0;
  QSignalSpy changed(&grid, &GridLockIndexColor::CellChanged);
  click(&grid, {16, 3});
  click(&grid, {17, 3});
  EXPECT_EQ(grid.GetIndex2TextData().left(3), "001");
  // 128 is the closing line on either axis and belongs to no cell, so the signal count stays at
  // the two presses above.
  for (QPoint p : {QPoint(128, 5), QPoint(5, 128)}) click(&grid, p);
  EXPECT_EQ(changed.count(), 2);
  // A host that answers the press keeps the cell.
  grid.CellClicked = [](qint64, qint64) { return true; };
  click(&grid, {40, 40});
  EXPECT_EQ(grid.cell(3, 3), 1);
}

// The press decides between painting and clearing, and the moves repeat that decision without
// looking at the cells they cross. The points 5, 21, 37 and 53 lie in columns 1 to 4.
TEST_F(IndexGridTest, DragCarriesThePressChoice) {
  grid.targetColor = 5;
  QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, {5, 5});
  for (int x : {21, 37, 53}) {
    // A move changes no button, so the first button argument is NoButton, while the held-buttons
    // argument tells the grid that the drag is still on.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), grid.mapToGlobal(QPointF(x, 5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
  }
  QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, {53, 5});
  EXPECT_EQ(grid.GetIndex2TextData().left(5), "55551");
  // Starting on a cell of the drawing colour clears what the drag crosses.
  QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, {5, 5});
  QMouseEvent move(QEvent::MouseMove, QPointF(21, 5), grid.mapToGlobal(QPointF(21, 5)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&grid, &move);
  QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, {21, 5});
  // The drag began on a cell of colour 5, so both cells it met went back to colour 1, and the
  // third keeps its 5.
  EXPECT_EQ(grid.GetIndex2TextData().left(3), "115");
}

// Commands go through the shared edit menu dispatcher, as the application's menu would send them.
// Pasting replaces the whole grid: two digits fill the first two cells and the others become 0.
TEST_F(IndexGridTest, ClipboardCommands) {
  QSignalSpy events(&grid, &GridLockIndexColor::CopyPastEvent);
  QGuiApplication::clipboard()->setText("1F");
  EXPECT_TRUE(kw::menu::dispatch("EditPaste", &grid));
  EXPECT_EQ(grid.GetIndex2TextData(), "1F" + QString(62, u'0'));
  EXPECT_TRUE(kw::menu::dispatch("EditCopy", &grid));
  // The paste and the copy together raised one event, and the cut further down adds one more.
  EXPECT_EQ(events.count(), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1F" + QString(62, u'0'));
  // Fills the grid with one known colour, so that the text which Cut puts on the clipboard can be
  // told from what Copy left there.
  grid.SetText2IndexData(QString(64, u'7'));
  EXPECT_TRUE(kw::menu::dispatch("EditCut", &grid));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(64, u'7'));
  EXPECT_EQ(grid.GetIndex2TextData(), QString(64, u'0'));  // black, not the off colour 1
  EXPECT_EQ(events.count(), 2);
  QGuiApplication::clipboard()->clear();
  // The menu state is worked out on request, so it has to be refreshed after the clipboard
  // changes. An empty clipboard switches off Paste but leaves Cut available.
  kw::menu::updateEnabled(&grid);
  EXPECT_FALSE(EditPaste()->isEnabled());
  EXPECT_TRUE(EditCut()->isEnabled());
}

// Text past 64 digits is dropped, letters are raised to upper case, and what is no hex digit
// becomes 0, as do cells the text does not reach.
TEST_F(IndexGridTest, CellTextReading) {
  grid.SetText2IndexData(QString(70, u'a'));
  EXPECT_EQ(grid.GetIndex2TextData(), QString(64, u'A'));
  grid.SetText2IndexData("zz");
  EXPECT_EQ(grid.GetIndex2TextData(), QString(64, u'0'));
}

// Board data is one byte per grid row, with the leftmost cell as the highest bit and colour 1 as a
// set bit. The notation number picks the writing: 2 gives # hex, 1 decimal and 0 backtick binary,
// without leading zeros.
TEST_F(IndexGridTest, BoardDataText) {
  EXPECT_EQ(grid.GetIndex2OvDataX(2), "#FF,#FF,#FF,#FF,#FF,#FF,#FF,#FF");
  EXPECT_EQ(grid.GetIndex2OvDataX(1), "255,255,255,255,255,255,255,255");
  grid.SetText2IndexData("");
  EXPECT_EQ(grid.GetIndex2OvDataX(0), "`0,`0,`0,`0,`0,`0,`0,`0");
  EXPECT_EQ(grid.GetIndex2OvDataX(3), "0,0,0,0,0,0,0,0");
  // Colours other than 1 are clear bits.
  grid.SetText2IndexData("12F1000000000000");
  // The first row is 1, 2, F, 1 and four zeros. Its bits are 10010000, which is 144, and the
  // second row holds no colour 1 and gives 0.
  EXPECT_EQ(grid.GetIndex2OvDataX(1).section(u',', 0, 1), "144,0");

  struct Read {
    QString text;
    QString rows;
  };
  // A leading POKE and its address are skipped in either letter case. With a line number in front
  // the text no longer starts with POKE, so its first item reads as 10, the bits 00001010. An item
  // keeps its low eight bits, so #1FF gives FF, and a blank before an item makes it read as 0.
  const Read reads[] = {
      {"POKE #700,#AA,#55,170,0,255,&h0F,&b11110000,1",
       "10101010010101011010101000000000111111110000111111110000" "00000001"},
      {"poke #700,255", "11111111" + QString(56, u'0')},
      {"POKE #700, #0F", QString(64, u'0')},
      {"10 POKE #700,255", "0000101011111111" + QString(48, u'0')},
      {"#1FF,`10101010", "1111111110101010" + QString(48, u'0')},
      {"", QString(64, u'0')},
  };
  for (const Read& r : reads) {
    grid.SetOVData2IndexX(r.text);
    EXPECT_EQ(grid.GetIndex2TextData(), r.rows) << r.text.toStdString();
  }
  // The writer's own output reads back in every notation.
  const QString pattern = "1010101001010101101010100000000011111111000011111111000000000001";
  for (qint64 notation = 0; notation <= 3; ++notation) {
    grid.SetText2IndexData(pattern);
    const QString text = grid.GetIndex2OvDataX(notation);
    // Clears the grid between writing and reading, so that a reader which did nothing could not
    // pass on the cells left from before.
    grid.SetText2IndexData("");
    grid.SetOVData2IndexX(text);
    EXPECT_EQ(grid.GetIndex2TextData(), pattern) << notation;
  }
}

// ---- Sprite picker --------------------------------------------------------------------------------

class SpritePicker : public gbtest::GbTest {};

// Sprites sit 25 pixels apart in rows of 16, so the answer is row * 16 + column. The last press,
// (399, 274), is column 15 of row 10: 160 + 15 is 175.
TEST_F(SpritePicker, PressesAnswerTheirCell) {
  initMarked();
  struct Press {
    QPoint at;
    int answer;
  };
  const Press presses[] = {{{0, 0}, 0}, {{24, 24}, 0}, {{25, 0}, 1}, {{0, 25}, 16}, {{399, 274}, 175}};
  for (const Press& p : presses) {
    // The runner stands in for the modal loop: SelSprite calls it with its dialog, and the click
    // inside decides the answer before the call returns.
    RunnerScope runner([&](QDialog& d) {
      d.show();
      click(static_cast<SprWin&>(d).sprcan(), p.at);
    });
    EXPECT_EQ(SprWin::SelSprite(), p.answer) << p.at.x() << "," << p.at.y();
  }
}

// -1 has to stand for no choice because 0 is a valid answer, the first sprite.
TEST_F(SpritePicker, NoChoiceAnswersMinusOne) {
  const std::function<void(SprWin&)> ways[] = {
      [](SprWin& w) { click(w.PushButton1(), {5, 5}); },
      [](SprWin& w) { QTest::keyClick(&w, Qt::Key_Escape); },
      [](SprWin& w) { w.close(); },
      // The closing white column and row pick nothing; the window stays until Cancel.
      [](SprWin& w) {
        // x = 400 lies one past the 16 columns of 25, and y = 275 one past the 11 rows.
        click(w.sprcan(), {400, 3});
        click(w.sprcan(), {3, 275});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.mN, 0);
        // The two presses above leave the dialog open, so it still has to be ended here by its
        // button.
        click(w.PushButton1(), {5, 5});
      },
  };
  for (const auto& way : ways) {
    RunnerScope runner([&](QDialog& d) {
      d.show();
      way(static_cast<SprWin&>(d));
    });
    EXPECT_EQ(SprWin::SelSprite(), -1);
  }
}

// The sheet is 16 by 11 cells of 25 pixels plus a closing line, 401 by 276. mP is the sheet
// without the frame, and canvasPicture() is what the user sees, with the frame drawn over it.
TEST_F(SpritePicker, SheetAndFrame) {
  initMarked();
  SprWin w;
  EXPECT_EQ(w.windowTitle(), "RevIdoz Sprite");
  EXPECT_EQ(w.mP.size(), QSize(401, 276));
  // 25 + 1 steps over the line to the corner of sprite 17, and 3 more reaches its marked pixel (1,
  // 1) at three screen pixels each.
  EXPECT_EQ(at(w.mP, 25 + 1 + 3, 25 + 1 + 3), QColor(17, 1, 2));
  EXPECT_EQ(at(w.mP, 400, 10), QColor(Qt::white));
  // The frame starts on sprite 00 and follows the pointer; leaving keeps it.
  EXPECT_EQ(at(w.canvasPicture(), 24, 24), QColor(255, 0, 0));
  // The point (30, 30) is in sprite 17, so the frame now runs from 25 to 49 both ways. Checking
  // (24, 24) as well shows that the old frame was taken away.
  w.sprcan_MouseMove(30, 30);
  const QImage moved = w.canvasPicture();
  EXPECT_EQ(at(moved, 25, 25), QColor(255, 0, 0));
  EXPECT_EQ(at(moved, 49, 49), QColor(255, 0, 0));
  EXPECT_NE(at(moved, 24, 24), QColor(255, 0, 0));
  w.sprcan_MouseExit();
  EXPECT_EQ(at(w.canvasPicture(), 25, 25), QColor(255, 0, 0));
  w.sprcan_MouseMove(400, 10);
  // The closing column belongs to no sprite, so the frame disappears and the picture equals the
  // bare sheet.
  EXPECT_EQ(w.canvasPicture(), w.mP);
}

TEST_F(SpritePicker, RealModalLoopAnsweredFromATimer) {
  initMarked();
  QObject scope;  // the answer goes with the test: no later test's window gets it
  // Queued before the dialog opens. The zero timer fires once the dialog's own event loop runs,
  // and the click at (30, 30), which is sprite 17, ends that loop.
  QTimer::singleShot(0, &scope, [] {
    auto* w = qobject_cast<SprWin*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    click(w->sprcan(), {30, 30});
  });
  EXPECT_EQ(SprWin::SelSprite(), 17);
}

// ---- One-colour stamp editor ----------------------------------------------------------------------

class BWEditor : public ::testing::Test {
protected:
  kwtest::EditMenuFixture menus;
};

// The answer is 16 hex digits, two per grid row with the left cell as the highest bit. The text is
// read in pairs, and a lone last digit counts as a whole byte: "ABC" gives AB and 0C. OK answers
// in this normal form, while Cancel and the close box hand back the given text unchanged, even
// when it is short or empty.
TEST_F(BWEditor, OkAndCancel) {
  struct Edit {
    const char* name;
    QString given;
    std::function<void(StampBWWin&)> act;
    QString answer;
  };
  auto ok = [](StampBWWin& w) { click(w.OkPB(), {5, 5}); };
  const Edit edits[] = {
      {"untouched", "FF00FF00FF00FF00", ok, "FF00FF00FF00FF00"},
      {"short text", "ABC", ok, "AB0C000000000000"},
      {"empty text", "", ok, QString(16, u'0')},
      {"top-left cell", "",
       [&](StampBWWin& w) {
         // The first cell is the top bit of the first byte, hence 80 at the start. The press at
         // (120, 120) further down hits the last cell, the lowest bit of the last byte.
         click(w.sprcan(), {5, 5});
         ok(w);
       },
       "8000000000000000"},
      {"bottom-right cell", "",
       [&](StampBWWin& w) {
         click(w.sprcan(), {120, 120});
         ok(w);
       },
       "0000000000000001"},
      {"cancel after drawing", "ABC",
       [](StampBWWin& w) {
         click(w.sprcan(), {5, 5});
         click(w.CancelPB(), {5, 5});
       },
       "ABC"},
      {"close box", "", [](StampBWWin& w) { w.close(); }, ""},
  };
  for (const Edit& e : edits) {
    RunnerScope runner([&](QDialog& d) {
      d.show();
      e.act(static_cast<StampBWWin&>(d));
    });
    EXPECT_EQ(StampBWWin::EditStamp(e.given), e.answer) << e.name;
  }
}

// Key shortcuts are delivered to the active window, so the dialog is made active and waited for
// before keys are sent.
TEST_F(BWEditor, ShortcutsReachTheGrid) {
  RunnerScope runner([](QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto& w = static_cast<StampBWWin&>(d);
    QTest::keyClick(&d, Qt::Key_X, Qt::ControlModifier);
    // The grid copies one digit per cell, so the first byte FF appears as eight ones. Cut then
    // leaves the cells at 0.
    EXPECT_EQ(QGuiApplication::clipboard()->text().left(8), "11111111");
    EXPECT_EQ(w.sprcan()->GetBool2TextData(), QString(64, u'0'));
    // A plain digit is taken as cell text and sets the first cell, which makes the answer start
    // with 80. Read as a byte value it would have given 01.
    QGuiApplication::clipboard()->setText("1");
    QTest::keyClick(&d, Qt::Key_V, Qt::ControlModifier);
    click(w.OkPB(), {5, 5});
  });
  EXPECT_EQ(StampBWWin::EditStamp("FF00FF00FF00FF00"), "8000000000000000");
}

// A right click on the grid changes no cell (the menu it opens is the host's), in both stamp
// editors; the one-colour editor's Paste reads the board BASIC's "&h" and "&b" items as the
// colour one does.
TEST_F(BWEditor, RightClickLeavesCellsAndPasteReadsBoardPrefixes) {
  RunnerScope runner([](QDialog& d) {
    d.show();
    auto& w = static_cast<StampBWWin&>(d);
    QTest::mouseClick(w.sprcan(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w.sprcan()->GetBool2TextData(), QString(64, u'0'));
    // Items with a prefix are read as one byte per row: 0F fills the first row's right half and F0
    // the second row's left half, so the answer starts with 0FF0.
    QGuiApplication::clipboard()->setText("&h0F,&b11110000");
    EXPECT_TRUE(kw::menu::dispatch("EditPaste", w.sprcan()));
    click(w.OkPB(), {5, 5});
  });
  EXPECT_EQ(StampBWWin::EditStamp(""), "0FF0000000000000");
}

TEST_F(BWEditor, RealModalLoopAnsweredFromATimer) {
  QObject scope;  // the answer goes with the test: no later test's window gets it
  QTimer::singleShot(0, &scope, [] {
    auto* w = qobject_cast<StampBWWin*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    click(w->OkPB(), {5, 5});
  });
  // One bit per row, moving one cell at a time. Reversing the bits or the rows alone would change
  // the text, so an unchanged answer shows that reading and writing agree.
  EXPECT_EQ(StampBWWin::EditStamp("0102040810204080"), "0102040810204080");
}

// ---- Colour stamp editor --------------------------------------------------------------------------

class ColourEditor : public ::testing::Test {
protected:
  kwtest::EditMenuFixture menus;
};

// The answer has one hex digit per cell, 64 in upper case: shorter text is filled up with 0 and
// longer text is cut. Cancel returns the given "12" without filling it up.
TEST_F(ColourEditor, OkAndCancel) {
  const QString sample = "2282828222288822222282222202222020222022222202222202222022222022";
  struct Edit {
    const char* name;
    QString given;
    bool ok;
    QString answer;
  };
  const Edit edits[] = {
      {"untouched", sample, true, sample},
      {"lower case", "abcdef", true, "ABCDEF" + QString(58, u'0')},
      {"long text", QString(70, u'9'), true, QString(64, u'9')},
      {"cancel", "12", false, "12"},
  };
  for (const Edit& e : edits) {
    RunnerScope runner([&](QDialog& d) {
      d.show();
      auto& w = static_cast<StampColWin&>(d);
      if (!e.ok) click(w.sprcan(), {5, 5});  // painting that Cancel throws away
      click(e.ok ? w.OkPB() : w.CancelPB(), {5, 5});
    });
    EXPECT_EQ(StampColWin::EditStamp(e.given, 0), e.answer) << e.name;
  }
  // A separate scope for the close box. An empty text must come back empty and not as 64 zeros,
  // which is how a caller can tell that nothing was accepted.
  RunnerScope closeBox([](QDialog& d) {
    d.show();
    d.close();
  });
  EXPECT_EQ(StampColWin::EditStamp("", 0), "");
}

// Swatches are 17 pixels apart in two columns and eight rows, so the colour is row * 2 + column:
// (20, 40) is row 2, column 1, colour 5. A press just past the edge works out as 16 and is held at
// 15, which is why (10, 136) gives 15 and not 14.
TEST_F(ColourEditor, PaletteChoosesTheDrawingColour) {
  StampColWin w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Color Stamp / Sprite");
  EXPECT_EQ(w.sprcan()->targetColor, 0);
  struct Press {
    QPoint at;
    int colour;
  };
  const Press presses[] = {{{20, 40}, 5}, {{0, 0}, 0}, {{33, 135}, 15}, {{34, 130}, 15}, {{10, 136}, 15}, {{17, 0}, 1}};
  for (const Press& p : presses) {
    click(w.palcan(), p.at);
    EXPECT_EQ(w.sprcan()->targetColor, p.colour) << p.at.x() << "," << p.at.y();
  }
  // Swatch 1 at (18, 1) framed in yellow, swatch 0 not.
  const QImage pic = w.palcanPicture();
  EXPECT_EQ(at(pic, 8, 8), pal(0));
  EXPECT_EQ(at(pic, 17 + 8, 8), pal(1));
  EXPECT_EQ(at(pic, 17, 8), QColor(255, 255, 0));
  EXPECT_EQ(at(pic, 5, 5 + 17 * 7), pal(14));
}

// The second argument of EditStamp is the colour that a second press puts back. 3 is used as
// given, and 40 is held at 15, the highest colour, which is written F.
TEST_F(ColourEditor, TransparentColourIsTheSecondPress) {
  for (qint64 off : {3, 40}) {
    RunnerScope runner([&](QDialog& d) {
      d.show();
      auto& w = static_cast<StampColWin&>(d);
      // Picks a drawing colour other than the 0 the cells hold. The first grid press then paints
      // 5, and the second finds 5 and restores the off colour.
      click(w.palcan(), {20, 40});  // colour 5
      click(w.sprcan(), {5, 5});
      click(w.sprcan(), {5, 5});
      click(w.OkPB(), {5, 5});
    });
    const QString answer = StampColWin::EditStamp(QString(64, u'0'), off);
    EXPECT_EQ(answer.left(1), off == 3 ? "3" : "F") << off;
  }
}

// Emitting the signal opens the menu, which takes over until it is closed. The timer therefore has
// to be set beforehand, and it reads the menu, triggers Clear and closes it while the emit is
// still running.
TEST_F(ColourEditor, ContextMenuReachesTheGrid) {
  RunnerScope runner([](QDialog& d) {
    d.show();
    auto& w = static_cast<StampColWin&>(d);
    // Filled by the timer and compared after the emit returns, so a menu that did not show would
    // leave the list empty and fail the comparison.
    QStringList shown;
    QObject scope;  // the reading goes with the call, whether the menu showed or not
    QTimer::singleShot(0, &scope, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) shown << a->objectName();
      for (QAction* a : menu->actions())
        if (a->objectName() == "EditClear") a->trigger();
      menu->close();
    });
    emit w.sprcan()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(shown, QStringList({"EditCut", "EditCopy", "EditPaste", "EditClear"}));
    // The cleared cells reach the caller through OK. Ending the dialog in another way would return
    // the given text and hide the effect of Clear.
    click(w.OkPB(), {5, 5});
  });
  EXPECT_EQ(StampColWin::EditStamp(QString(64, u'A'), 0), QString(64, u'0'));
}

// The drawing colour starts at 0 and the cells hold A, so a cell painted by the right button would
// appear as a 0 in the answer.
TEST_F(ColourEditor, RightClickLeavesTheCellsAlone) {
  RunnerScope runner([](QDialog& d) {
    d.show();
    auto& w = static_cast<StampColWin&>(d);
    QTest::mouseClick(w.sprcan(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    click(w.OkPB(), {5, 5});
  });
  EXPECT_EQ(StampColWin::EditStamp(QString(64, u'A'), 0), QString(64, u'A'));
}

TEST_F(ColourEditor, RealModalLoopAnsweredFromATimer) {
  QObject scope;  // the answer goes with the test: no later test's window gets it
  QTimer::singleShot(0, &scope, [] {
    auto* w = qobject_cast<StampColWin*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    click(w->OkPB(), {5, 5});
  });
  // The given text goes through the same normal form in the real loop: letters raised to upper
  // case and the 60 remaining cells filled with 0.
  EXPECT_EQ(StampColWin::EditStamp("12ab", 0), "12AB" + QString(60, u'0'));
}

}  // namespace
