// The pin-assignment viewer: its file list, the table filled from the chosen file, and the
// chip's body, leads and badges as painted.
#include "BrowserFixture.h"

#include "browsers/PinTable.h"
#include "browsers/PinWin.h"
#include "browsers/StripeDelegate.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

using browsertest::BrowserTest;

class PinWinTest : public BrowserTest {
protected:
  void TearDown() override {
    delete PinWin::existing();
    BrowserTest::TearDown();
  }
  QImage tableShot() {
    QApplication::processEvents();
    return PinWin::existing()->plb()->viewport()->grab().toImage();
  }
  QRect cell(int r, int c) { return PinWin::existing()->plb()->visualRect(PinWin::existing()->plb()->model()->index(r, c)); }
};

QByteArray pinFile(const QByteArray& table, const char* version = "Board 1.0") {
  return QByteArray("＜バージョン＞\n") + version + "\n＜ピンアサイン表＞\n" + table + "\n＜説明＞\nAbout\n";
}

TEST_F(PinWinTest, ListsVisibleFilesAndShowsTheLastOne) {
  put("pins/A.TXT", pinFile("\tone", "Version A"));
  put("pins/B.txt", pinFile("\tPIO0_1/IN1/ANA1\tXTALIN\t\t\tx\ty\tgnd\tRESET", "Version B").replace("\n", "\r\n"));
  put("pins/.hidden", "h");
  AppModule::gPref->mPINFolder = dir.filePath("pins");
  PinWin* w = PinWin::instance();
  EXPECT_TRUE(host.openFlags[kw::Browser::Pin]);
  w->LoadPin();
  ASSERT_EQ(w->vlb()->count(), 2);
  EXPECT_EQ(w->vlb()->item(0)->text(), QStringLiteral("A"));
  EXPECT_EQ(w->vlb()->currentRow(), 1);
  EXPECT_EQ(w->VerST()->text(), QStringLiteral("Version B"));
  EXPECT_EQ(w->RefEF()->toPlainText(), QStringLiteral("About\n"));
  EXPECT_EQ(w->plb()->rowCount(), 14);
  EXPECT_EQ(w->plb()->item(0, 2)->text(), QStringLiteral("PIO0_1/IN1/ANA1"));
  EXPECT_EQ(w->plb()->item(0, 9)->text(), QStringLiteral("RESET"));

  // The chip: body on all 14 rows, a lead in an empty cell, and the badges' colours.
  const QImage shot = tableShot();
  for (int r = 0; r < 14; ++r)
    for (int c : {5, 6}) EXPECT_EQ(shot.pixelColor(cell(r, c).center()), QColor(0xAA, 0xAA, 0xAA)) << r << "," << c;
  const QRect empty = cell(5, 3);
  EXPECT_EQ(shot.pixelColor(empty.left() + 1, empty.top() + 7), QColor(0xDD, 0xDD, 0xDD));
  const std::pair<int, QRgb> badges[] = {{2, 0x2ABFF0}, {3, 0x2084FF}, {8, 0x999999}, {9, 0xCCCCCC}};
  for (const auto& [column, rgb] : badges) {
    const QRect c = cell(0, column);
    // Just inside the badge's outer end: 4 px in from the right (columns 1-4) or 3 px from the left.
    const int x = column < 5 ? c.right() - 6 : c.left() + 5;
    EXPECT_EQ(shot.pixelColor(x, c.top() + 3).rgb() & 0xFFFFFF, rgb) << column;
  }
  w->close();
  EXPECT_FALSE(host.openFlags[kw::Browser::Pin]);
}

// The narrow columns keep their widths (the leads' 10 px, the body's 30) and the last column
// ends inside the table, which has no scroll bar, at the window's default width and others.
TEST_F(PinWinTest, EveryColumnShowsInsideTheTable) {
  PinWin* w = PinWin::instance();
  QTableWidget* table = w->plb();
  for (const int width : {0, 400, 900}) {
    SCOPED_TRACE(width);
    if (width > 0) w->resize(width, w->height());
    QApplication::processEvents();
    for (const int c : {0, 10}) EXPECT_EQ(table->columnWidth(c), 10) << c;
    for (const int c : {5, 6}) EXPECT_EQ(table->columnWidth(c), 30) << c;
    const int lastEnd = table->columnViewportPosition(10) + table->columnWidth(10);
    EXPECT_LE(lastEnd, table->viewport()->width());
  }
}

TEST_F(PinWinTest, AMissingFolderShowsUntitledWithTheBodyAndLeadsPainted) {
  AppModule::gPref->mPINFolder = dir.filePath("gone");
  PinWin* w = PinWin::instance();
  w->LoadPin();
  EXPECT_EQ(w->vlb()->count(), 0);
  EXPECT_EQ(w->VerST()->text(), QStringLiteral("Untitled"));
  const QImage shot = tableShot();
  for (int r = 0; r < 14; ++r) {
    EXPECT_EQ(shot.pixelColor(cell(r, 5).center()), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(shot.pixelColor(cell(r, 8).left() + 2, cell(r, 8).top() + 7), QColor(0xDD, 0xDD, 0xDD));
  }
  // The version list's stripes go on below its last row.
  QApplication::processEvents();
  const QImage list = w->vlb()->viewport()->grab().toImage();
  EXPECT_EQ(list.pixelColor(5, 5), browsers::stripeColour(0));
  EXPECT_EQ(list.pixelColor(5, 25), browsers::stripeColour(1));
}

TEST_F(PinWinTest, ClearingTheSelectionKeepsTheShownFile) {
  put("pins/A.TXT", pinFile("one", "Kept"));
  AppModule::gPref->mPINFolder = dir.filePath("pins");
  PinWin* w = PinWin::instance();
  w->LoadPin();
  w->vlb()->clearSelection();
  EXPECT_EQ(w->VerST()->text(), QStringLiteral("Kept"));
  EXPECT_EQ(w->plb()->item(0, 1)->text(), QStringLiteral("one"));
}

}  // namespace
