// The character editor as a user meets it: its layout and tab order, opening, clicks on the real
// grids, notations, gap and size, loading board characters, and the grid's context menu opened
// by a real right click.
#include "pcg/PCGWin.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "controls/EditMenuFixture.h"
#include "pcg/PaintCanvas.h"
#include "prefs/PreferClass.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown editor with the real Edit menu items, the board font built as the glyph pictures, a
// preferences object and the fake platform services. Everything goes with the rig.
struct EditorRig {
  kwtest::EditMenuFixture editMenu;
  kwtest::FakePlatformServices platform;
  std::unique_ptr<PreferClass> pref;
  // In-class initialisers run before the constructor body, so this holds the global as it was
  // before the rig replaces it. The destructor puts it back.
  PreferClass* oldPref = AppModule::gPref;
  QPointer<PCGWin> win;

  // The fonts are registered and gPref points at the rig's preferences before the window is built,
  // so window code that reads these globals finds them set. With withGlyphs false the rig leaves
  // gCPic unfilled.
  explicit EditorRig(bool withGlyphs = true) {
    CharModule::registerBoardFonts();
    if (withGlyphs) CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
    pref = std::make_unique<PreferClass>();
    AppModule::gPref = pref.get();
    win = new PCGWin;
    win->show();
    QApplication::setActiveWindow(win);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
  }
  // The window goes first, while gPref still points at living preferences. The global is restored
  // here because the members, pref among them, are destroyed after this body. Emptying gCPic keeps
  // one test's glyph pictures out of a later test that runs without them.
  ~EditorRig() {
    delete win.data();
    AppModule::gPref = oldPref;
    CharModule::gCPic = {};
  }

  PCGGridCanvas* grid(int i) const { return win->GridCanvas(i); }
  void click(int member, QPoint at, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(grid(member), Qt::LeftButton, mods, at);
  }
  // Selects member m (first click) and sets its cell (row, column) with a second click.
  void paint(int m, int row, int column) {
    // The first click on an inactive grid selects it without painting. It is skipped on an active
    // grid, where a click at (8, 8) would set cell (1, 1).
    if (!grid(m)->mActive) click(m, {8, 8});
    // Cells are 16 pixels apart and counted from 1, so the click lands in the middle of a cell:
    // row 4, column 4 gives (56, 56).
    click(m, {16 * (column - 1) + 8, 16 * (row - 1) + 8});
  }
  // Each grid's line ends with a line feed, so a filled field splits into nine strings, the last
  // one empty. An empty field gives one empty string.
  QStringList allLines() const { return win->HexAllEF()->toPlainText().split(u'\n'); }
  QString hexEF() const { return win->HexEF()->text(); }
};

// One value per grid row, from the top, without zero padding.
const QString kEmptyHex = QStringLiteral("#0,#0,#0,#0,#0,#0,#0,#0");

}  // namespace

TEST(PCGWin, LayoutControlsAndTabOrder) {
  EditorRig rig;
  PCGWin* w = rig.win;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("PCG: Program Charactor Graphic"));
  EXPECT_EQ(w->contentSize(), QSize(590, 550));
  EXPECT_EQ(w->minimumWidth(), 300);

  // The 20 controls on the content area, in build order, then the timer.
  QStringList built;
  // children() can also hold objects that are not widgets. The filter keeps the controls, in the
  // order in which the parent got them.
  for (QObject* o : w->centralWidget()->children())
    if (o->isWidgetType()) built << o->objectName();
  const QStringList expected = {
      "GridCanvas(0)", "GridSizeButton", "SaveButton", "ClearButton", "GridCanvas(1)", "GridCanvas(2)",
      "GridCanvas(3)", "GridCanvas(4)", "GridCanvas(5)", "GridCanvas(6)", "GridCanvas(7)", "ContactPB",
      "PrevCV", "HexAllEF", "ClearButton1", "HexEF", "PCGPM", "Label1", "TypePM", "PopupMenu2", "Label2"};
  QStringList withoutTimer = expected;
  EXPECT_EQ(built, withoutTimer);
  EXPECT_EQ(w->Timer1()->interval(), 1000);
  // At y -87 and 20 high, the button ends at -67, above the content area, so it exists without
  // being seen. SaveButton sits at the same height.
  EXPECT_EQ(w->GridSizeButton()->geometry(), QRect(0, -87, 132, 20));
  EXPECT_EQ(w->GridSizeButton()->text(), QStringLiteral("グリッドのサイズ"));
  EXPECT_EQ(w->SaveButton()->geometry(), QRect(144, -87, 60, 20));
  EXPECT_EQ(w->Label1()->text(), QStringLiteral("読込む"));
  EXPECT_EQ(w->Label2()->text(), QStringLiteral("サイズ："));
  EXPECT_EQ(w->ClearButton()->text(), QStringLiteral("すべてクリア"));
  EXPECT_EQ(w->ClearButton1()->text(), QStringLiteral("クリア"));
  EXPECT_EQ(w->HexAllEF()->font().pixelSize(), 11);

  // Tab goes through the controls in build order and never lands on the hidden buttons.
  ASSERT_TRUE(kwtest::giveFocus(rig.grid(0)));
  QStringList visited{QApplication::focusWidget()->objectName()};
  // Sixteen controls take the focus, so the sixteenth Tab must be back on grid 0 and the list has
  // seventeen names. HexAllEF is a QPlainTextEdit, which by default would type the tab and keep
  // the focus.
  for (int i = 0; i < 16; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, (QStringList{"GridCanvas(0)", "ClearButton", "GridCanvas(1)", "GridCanvas(2)", "GridCanvas(3)",
                                  "GridCanvas(4)", "GridCanvas(5)", "GridCanvas(6)", "GridCanvas(7)", "ContactPB",
                                  "HexAllEF", "ClearButton1", "HexEF", "PCGPM", "TypePM", "PopupMenu2",
                                  "GridCanvas(0)"}));

  // Edge-follow rules at 700 x 650, and back.
  QList<QRect> gridPlaces;
  for (int i = 0; i < 8; ++i) gridPlaces << rig.grid(i)->geometry();
  const QRect fixed[] = {w->PrevCV()->geometry(), w->PCGPM()->geometry(), w->ContactPB()->geometry(),
                         w->TypePM()->geometry(), w->Label1()->geometry()};
  w->resizeContent({700, 650});
  ASSERT_TRUE(kwtest::waitUntil([w] { return w->contentSize() == QSize(700, 650); }));
  // The content grew by 110 x 100 from 590 x 550. HexAllEF takes both as size (550 + 110 = 660,
  // 127 + 100 = 227), while ClearButton1 keeps its width and stays 20 from the right edge (620 +
  // 60 = 680).
  EXPECT_EQ(w->HexAllEF()->geometry(), QRect(20, 373, 660, 227));
  EXPECT_EQ(w->ClearButton1()->geometry(), QRect(620, 11, 60, 20));
  EXPECT_EQ(w->ClearButton()->geometry().topLeft(), QPoint(570, 614));
  EXPECT_EQ(w->HexEF()->geometry(), QRect(112, 339, 568, 22));
  EXPECT_EQ(w->PopupMenu2()->geometry().top(), 615);
  EXPECT_EQ(w->Label2()->geometry().top(), 615);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rig.grid(i)->geometry(), gridPlaces[i]) << i;
  const QRect after[] = {w->PrevCV()->geometry(), w->PCGPM()->geometry(), w->ContactPB()->geometry(),
                         w->TypePM()->geometry(), w->Label1()->geometry()};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], fixed[i]) << i;
  // Down to the minimum and back: the places come back exactly.
  w->resizeContent({300, 80});
  ASSERT_TRUE(kwtest::waitUntil([w] { return w->contentSize().height() <= 80; }));
  // Shrinking to 80 takes 470 off the height, more than the 127 that HexAllEF has. Getting exactly
  // 127 back shows that a size cut short on the way down is not carried into the next resize.
  w->resizeContent({590, 550});
  ASSERT_TRUE(kwtest::waitUntil([w] { return w->contentSize() == QSize(590, 550); }));
  EXPECT_EQ(w->HexAllEF()->geometry(), QRect(20, 373, 550, 127));
}

TEST(PCGWin, OpeningState) {
  EditorRig rig;
  PCGWin* w = rig.win;
  EXPECT_EQ(w->TypePM()->currentText(), QStringLiteral("HEX"));
  EXPECT_EQ(w->PopupMenu2()->currentText(), QStringLiteral("8 x 8"));
  ASSERT_EQ(w->PCGPM()->count(), 256);
  // Row 65 shows U+0141, that is 0x100 + 65.
  EXPECT_EQ(w->PCGPM()->itemText(65), QString(QChar(0x141)));
  // With no row current, choosing any row counts as a change, which QComboBox needs before it
  // signals one.
  EXPECT_EQ(w->PCGPM()->currentIndex(), -1);
  EXPECT_EQ(w->PCGPM()->font().family(), AppModule::gPref->mOrvaneFont[0]);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Eight cells of 16 pixels and one pixel more make 129.
    EXPECT_EQ(rig.grid(i)->size(), QSize(129, 129));
    EXPECT_EQ(rig.grid(i)->ColorOn, QColor(255, 255, 255));
    EXPECT_EQ(rig.grid(i)->ColorOff, QColor(30, 30, 30));
    EXPECT_EQ(rig.grid(i)->mActive, i == 0);
  }
  EXPECT_EQ(rig.hexEF(), kEmptyHex);
  EXPECT_TRUE(w->HexAllEF()->toPlainText().isEmpty());
  // A grid chosen early loses the selection when the timer fires once, a second after opening.
  ASSERT_TRUE(kwtest::giveFocus(rig.grid(5)));
  EXPECT_EQ(w->mTarget, 5);
  // The limit of 3000 ms leaves room for the timer's interval of 1000 ms. mTarget follows the
  // focus back to grid 0.
  EXPECT_TRUE(kwtest::waitUntil([&rig] { return QApplication::focusWidget() == rig.grid(0); }, 3000));
  EXPECT_EQ(w->mTarget, 0);
  EXPECT_FALSE(w->Timer1()->isActive());
}

TEST(PCGWin, FirstClickSelectsSecondPaints) {
  EditorRig rig;
  PCGWin* w = rig.win;
  rig.click(3, {8, 8});
  EXPECT_EQ(QApplication::focusWidget(), rig.grid(3));
  EXPECT_TRUE(rig.grid(3)->mActive);
  EXPECT_FALSE(rig.grid(0)->mActive);
  EXPECT_EQ(w->mTarget, 3);
  // The click fell on cell (1, 1), so 64 zeros show that selecting the grid painted nothing.
  EXPECT_EQ(rig.grid(3)->GetBool2TextData(), QString(64, u'0'));
  EXPECT_EQ(rig.hexEF(), kEmptyHex);

  rig.click(3, {8, 8});
  // The leftmost of eight cells is the highest bit of its row's value, so cell (1, 1) alone makes
  // the first value 128, or #80.
  EXPECT_EQ(rig.hexEF(), QStringLiteral("#80,#0,#0,#0,#0,#0,#0,#0"));
  const QStringList lines = rig.allLines();
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines.last().isEmpty());
  // The line's index is the grid's index, whichever grid is current.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], i == 3 ? QStringLiteral("#80,#0,#0,#0,#0,#0,#0,#0") : kEmptyHex);
  const QImage preview = w->PrevCV()->grab().toImage();
  // The set cell of grid 3 shows white in the preview, and the clear cell to its right shows
  // black.
  EXPECT_EQ(preview.pixelColor(49, 1), QColor(Qt::white));
  EXPECT_EQ(preview.pixelColor(51, 1), QColor(Qt::black));
  EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::black));

  // A drag from the painting click sets the cells it enters.
  QTest::mousePress(rig.grid(3), Qt::LeftButton, {}, {8, 24});
  // The press lands in row 2, column 1, and the move ends in column 2, so the second value becomes
  // 0x80 + 0x40 = 0xC0.
  QTest::mouseMove(rig.grid(3), {24, 24});
  QTest::mouseRelease(rig.grid(3), Qt::LeftButton, {}, {24, 24});
  EXPECT_EQ(rig.hexEF(), QStringLiteral("#80,#C0,#0,#0,#0,#0,#0,#0"));
}

TEST(PCGWin, NotationsTable) {
  EditorRig rig;
  PCGWin* w = rig.win;
  // Grid 0 is active from the opening on, so all eight clicks paint. They fill the top row, which
  // makes its value 255.
  for (int c = 1; c <= 8; ++c) rig.paint(0, 1, c);
  // notation is a row of TypePM. Row 3 mixes the two number forms: 255 is written as #FF there,
  // but 0 stays a plain 0.
  struct Case {
    int notation;
    const char* fullRow;
    const char* clearLine;
  } const cases[] = {
      {0, "`11111111", "`0,`0,`0,`0,`0,`0,`0,`0"},
      {1, "255", "0,0,0,0,0,0,0,0"},
      {2, "#FF", "#0,#0,#0,#0,#0,#0,#0,#0"},
      {3, "#FF", "0,0,0,0,0,0,0,0"},
  };
  const QString bits = rig.grid(0)->GetBool2TextData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    w->TypePM()->setCurrentIndex(c.notation);
    EXPECT_EQ(rig.hexEF().section(u',', 0, 0), QLatin1String(c.fullRow));
    EXPECT_EQ(rig.allLines()[0].section(u',', 0, 0), QLatin1String(c.fullRow));
    // Grid 1 has not been painted, so its line shows how the notation writes zero.
    EXPECT_EQ(rig.allLines()[1], QLatin1String(c.clearLine));
    EXPECT_EQ(rig.grid(0)->GetBool2TextData(), bits);  // the notation changes no cell
  }
  // "すべてクリア" in BIN: eight cleared lines.
  w->TypePM()->setCurrentIndex(0);
  QTest::mouseClick(w->ClearButton(), Qt::LeftButton);
  EXPECT_EQ(w->HexAllEF()->toPlainText(), QString(QStringLiteral("`0,`0,`0,`0,`0,`0,`0,`0\n")).repeated(8));

  // A 5-column row holding only its first and last cells reads 17 in MIX.
  rig.platform.askAnswers = {};
  // The clear button has just emptied the grids, so the change to 5 x 8 has nothing to ask about.
  w->PopupMenu2()->setCurrentIndex(0);
  rig.paint(0, 1, 1);
  rig.paint(0, 1, 5);
  w->TypePM()->setCurrentIndex(3);
  // In five columns the leftmost cell counts 16 and the rightmost 1, hence 17.
  EXPECT_EQ(rig.hexEF(), QStringLiteral("17,0,0,0,0,0,0,0"));
}

TEST(PCGWin, GapAndSize) {
  EditorRig rig;
  PCGWin* w = rig.win;
  auto lefts = [&rig] {
    QList<int> l;
    for (int i = 0; i < 4; ++i) l << rig.grid(i)->x();
    return l;
  };
  EXPECT_EQ(w->ContactPB()->text(), QStringLiteral("密着"));
  // The caption names what a press will do, not the present state. Touching grids start 129 apart,
  // the lower row starts at 50 + 129 = 179, and the window is 407 + 129 + 20 = 556 wide.
  QTest::mouseClick(w->ContactPB(), Qt::LeftButton);
  EXPECT_EQ(lefts(), (QList<int>{20, 149, 278, 407}));
  EXPECT_EQ(rig.grid(4)->y(), 179);
  EXPECT_EQ(rig.grid(5)->x(), 149);
  EXPECT_TRUE(kwtest::waitUntil([w] { return w->contentSize().width() == 556; }));
  EXPECT_EQ(w->ContactPB()->text(), QStringLiteral("分離"));
  // Apart means a gap of 10, so the lefts step by 139 and the width is 437 + 129 + 20 = 586. That
  // is not the opening width of 590: two presses do not bring back the opening layout.
  QTest::mouseClick(w->ContactPB(), Qt::LeftButton);
  EXPECT_EQ(lefts(), (QList<int>{20, 159, 298, 437}));
  EXPECT_EQ(rig.grid(7)->y(), 189);
  EXPECT_TRUE(kwtest::waitUntil([w] { return w->contentSize().width() == 586; }));
  EXPECT_EQ(w->ContactPB()->text(), QStringLiteral("密着"));

  // Size changes on clear grids ask nothing, keep the gap and fit the window.
  struct Case {
    // A 5-column grid is 5 * 16 + 1 = 81 wide. Four of them with three gaps of 10 and margins of
    // 20 need 324 + 30 + 40 = 394, or 364 when touching.
    bool touching;
    int row, gridWidth, windowWidth;
  } const cases[] = {{false, 0, 81, 394}, {false, 1, 129, 586}, {true, 0, 81, 364}, {true, 1, 129, 556}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.touching << " " << c.row);
    // The present gap is read from the grids' places, and the button is pressed just when it
    // differs from the case, since each press switches it.
    if ((rig.grid(1)->x() == rig.grid(0)->x() + rig.grid(0)->width()) != c.touching)
      QTest::mouseClick(w->ContactPB(), Qt::LeftButton);
    // The popup goes from row 1 to 0, 1, 0 and 1, so each case is a real change of row.
    w->PopupMenu2()->setCurrentIndex(c.row);
    EXPECT_EQ(rig.grid(2)->size(), QSize(c.gridWidth, 129));
    EXPECT_EQ(rig.grid(2)->ColumnCount(), c.row == 0 ? 5 : 8);
    EXPECT_TRUE(kwtest::waitUntil([w, &c] { return w->contentSize().width() == c.windowWidth; }))
        << w->contentSize().width();
  }
  EXPECT_EQ(rig.platform.count(kwtest::FakePlatformServices::Call::Ask), 0);
}

TEST(PCGWin, SizeChangeAsksBeforeLosingCharacters) {
  EditorRig rig;
  PCGWin* w = rig.win;
  rig.paint(2, 4, 4);
  const QString before = w->HexAllEF()->toPlainText();

  // No (and the default, when the dialog is dismissed) changes nothing.
  for (kw::MsgResult answer : {kw::MsgResult::Action, kw::MsgResult::Cancel}) {
    // Action is the button captioned "No", and Cancel stands for a dismissed dialog.
    rig.platform.askAnswers = {answer};
    w->PopupMenu2()->setCurrentIndex(0);
    // The popup already shows the new row when the question comes up, so a refusal has to set it
    // back. Otherwise the second round would choose the row already current and nothing would be
    // asked.
    EXPECT_EQ(w->PopupMenu2()->currentText(), QStringLiteral("8 x 8"));
    EXPECT_EQ(rig.grid(2)->ColumnCount(), 8);
    EXPECT_EQ(w->HexAllEF()->toPlainText(), before);
  }
  const auto& asks = rig.platform.calls;
  // Two questions for two attempts: setting the popup back to "8 x 8" must not ask again.
  ASSERT_EQ(rig.platform.count(kwtest::FakePlatformServices::Call::Ask), 2);
  EXPECT_EQ(asks.last().messageSpec.text, PCGWin::sizeChangeQuestion());
  EXPECT_EQ(asks.last().messageSpec.actionCaption, QStringLiteral("No"));

  // Yes clears and resizes.
  rig.platform.askAnswers = {kw::MsgResult::Alternate};
  w->PopupMenu2()->setCurrentIndex(0);
  EXPECT_EQ(w->PopupMenu2()->currentText(), QStringLiteral("5 x 8"));
  // Five columns by eight rows leave 40 cells.
  EXPECT_EQ(rig.grid(2)->GetBool2TextData(), QString(40, u'0'));
  EXPECT_TRUE(kwtest::waitUntil([w] { return w->contentSize().width() == 394; }));
  EXPECT_EQ(rig.platform.count(kwtest::FakePlatformServices::Call::Ask), 3);
}

TEST(PCGWin, LoadingBoardCharacters) {
  EditorRig rig;
  PCGWin* w = rig.win;
  struct Case {
    int sizeRow;
    const char* a;
  } const cases[] = {{1, "#38,#44,#44,#44,#7C,#44,#44,#0"}, {0, "#18,#4,#4,#4,#1C,#4,#4,#0"}};
  // Five columns take the low five bits of each glyph row: 0x38 becomes 0x18, 0x44 becomes 4 and
  // 0x7C becomes 0x1C.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeRow);
    // The first round chooses the size already set, so this answer goes unused. In the second,
    // grid 0 holds the loaded character and the question needs its Yes.
    rig.platform.askAnswers = {kw::MsgResult::Alternate};
    w->PopupMenu2()->setCurrentIndex(c.sizeRow);
    w->PCGPM()->setCurrentIndex(65);
    EXPECT_EQ(rig.hexEF(), QLatin1String(c.a));
    EXPECT_EQ(rig.allLines()[0], QLatin1String(c.a));
    // The popup drops its choice after a load, because choosing the current row again would signal
    // no change and load nothing.
    EXPECT_EQ(w->PCGPM()->currentIndex(), -1);
  }
  // Into grid 6, then again: the same row loads again.
  rig.paint(6, 8, 1);
  w->PCGPM()->setCurrentIndex(65);
  EXPECT_EQ(rig.hexEF(), QStringLiteral("#18,#4,#4,#4,#1C,#4,#4,#0"));
  rig.grid(6)->Clear();
  w->PCGPM()->setCurrentIndex(65);
  EXPECT_EQ(rig.hexEF(), QStringLiteral("#18,#4,#4,#4,#1C,#4,#4,#0"));
  // Row 0 (a blank glyph) clears the current grid only.
  w->PCGPM()->setCurrentIndex(0);
  EXPECT_EQ(rig.allLines()[6], QStringLiteral("#0,#0,#0,#0,#0,#0,#0,#0"));
  EXPECT_EQ(rig.allLines()[0], QStringLiteral("#18,#4,#4,#4,#1C,#4,#4,#0"));
}

TEST(PCGWin, LoadingWithoutGlyphPicturesChangesNothing) {
  EditorRig rig(false);
  PCGWin* w = rig.win;
  rig.paint(0, 1, 1);
  const QString before = w->HexAllEF()->toPlainText();
  w->PCGPM()->setCurrentIndex(65);
  // The popup drops its choice even when there is no picture to load.
  EXPECT_EQ(w->PCGPM()->currentIndex(), -1);
  EXPECT_EQ(w->HexAllEF()->toPlainText(), before);
  EXPECT_EQ(rig.hexEF(), QStringLiteral("#80,#0,#0,#0,#0,#0,#0,#0"));
}

// The context menu of a grid that is not current acts on that grid, not on the focused one.
TEST(PCGWin, ContextMenuActsOnTheClickedGrid) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
  } const clicks[] = {{"right", Qt::RightButton, {}}, {"ctrl+left", Qt::LeftButton, Qt::ControlModifier}};
  for (const Case& c : clicks) {
    SCOPED_TRACE(c.name);
    // A new rig for each way of clicking gives both rounds the same starting cells.
    EditorRig rig;
    PCGWin* w = rig.win;
    rig.paint(3, 1, 1);
    rig.paint(0, 8, 8);
    ASSERT_TRUE(kwtest::giveFocus(rig.grid(0)));
    ASSERT_EQ(w->mTarget, 0);
    const QString grid0 = rig.grid(0)->GetBool2TextData();
    // An empty clipboard means that the text found later must come from the copy under test.
    QApplication::clipboard()->clear();

    // Choose an item of the menu that the click pops up, as a user would.
    auto choose = [&](const char* item) {
      QString seen;
      QObject scope;  // the choice goes with the call, whether the menu popped up or not
      // The choice is queued before the click, because the menu's own event loop holds mouseClick
      // until the menu closes. If the click returned at once, scope would end the timer and seen
      // would come back empty.
      QTimer::singleShot(100, &scope, [&seen, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        seen = menu->objectName();
        for (QAction* a : menu->actions())
          if (a->objectName() == QLatin1String(item)) {
            // The suffix makes a disabled item fail the comparison by name.
            seen += QStringLiteral(" ") + a->objectName() + (a->isEnabled() ? "" : " disabled");
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
          }
        // Without the item, the menu must still be closed, or the click that opened it would not
        // return.
        menu->close();
      });
      // The point lies in row 3, column 3, a clear cell, so painting by mistake would show up in
      // the bits.
      QTest::mouseClick(rig.grid(3), c.button, c.mods, {40, 40});
      return seen;
    };
    EXPECT_EQ(choose("EditCopy"), QStringLiteral("GridContextMenu EditCopy"));
    // The copied text runs row by row from cell (1, 1). Grid 0 would give its single 1 at the end
    // instead.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1") + QString(63, u'0'));
    EXPECT_EQ(rig.grid(3)->GetBool2TextData(), QStringLiteral("1") + QString(63, u'0'));  // no cell changed

    EXPECT_EQ(choose("EditClear"), QStringLiteral("GridContextMenu EditClear"));
    EXPECT_EQ(rig.grid(3)->GetBool2TextData(), QString(64, u'0'));
    EXPECT_EQ(rig.grid(0)->GetBool2TextData(), grid0);
    EXPECT_EQ(w->mTarget, 0);
    EXPECT_TRUE(rig.grid(0)->mActive);
    EXPECT_FALSE(rig.grid(3)->mActive);
    EXPECT_EQ(rig.allLines()[3], kEmptyHex);
  }
}

// A paste of text that holds no character data leaves the character as it was.
TEST(PCGWin, PasteOfWordsLeavesTheCharacter) {
  EditorRig rig;
  PCGWin* w = rig.win;
  rig.paint(0, 1, 1);
  rig.paint(0, 8, 8);
  ASSERT_TRUE(kwtest::giveFocus(rig.grid(0)));
  const QString cells = rig.grid(0)->GetBool2TextData();
  const QStringList lines = rig.allLines();
  // A grid that was already clear could not show a paste that wrongly empties it.
  ASSERT_NE(cells, QString(64, u'0'));
  QApplication::clipboard()->setText(QStringLiteral("hello world"));
  kw::menu::updateEnabled();
  // The assertion keeps a command that was never dispatched from passing as a paste that changed
  // nothing.
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), rig.grid(0)));
  EXPECT_EQ(rig.grid(0)->GetBool2TextData(), cells);
  EXPECT_EQ(rig.allLines(), lines);
  EXPECT_EQ(w->mTarget, 0);
}

TEST(PCGWin, OneWindowMadeOnFirstUseAndDiscardedOnClose) {
  EditorRig rig;  // for the fonts and services; the rig's own window is separate
  PCGWin* first = PCGWin::instance();
  EXPECT_EQ(PCGWin::instance(), first);
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
  // The set cell marks this window, so that its contents can be told from those of a new one.
  first->GridCanvas(0)->SetText2BoolData(QStringLiteral("1"));
  first->close();
  // The window may outlive close() until the event loop runs, hence the wait.
  EXPECT_TRUE(kwtest::waitUntil([] { return PCGWin::existing() == nullptr; }));
  PCGWin* second = PCGWin::instance();
  second->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
  // The cells are compared rather than the pointers, since a new window may be given the old one's
  // address.
  EXPECT_EQ(second->GridCanvas(0)->GetBool2TextData(), QString(64, u'0'));
  delete second;
}
