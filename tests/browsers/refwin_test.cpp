// The command reference window: its folder popup, its list and text, the stripes and the link.
#include "BrowserFixture.h"

#include "browsers/RefWin.h"
#include "browsers/StripeDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

using browsertest::BrowserTest;

// Drives the command reference window through its own widgets. A test writes command files below
// the fixture's dir, puts the folders into the mCmdFolder preferences, creates the window, calls
// LoadRefer() and then compares rows, text, pixels or the opened link. The preferences are set
// before RefWin::instance(), because the folder popup is already filled when that call returns.
// The window outlives a test's local pointer and is reached again through existing(), so TearDown
// deletes it before the base fixture is taken down.
class RefWinTest : public BrowserTest {
protected:
  void TearDown() override {
    delete RefWin::existing();
    BrowserTest::TearDown();
  }
  QStringList rows() const {
    QStringList out;
    // Needs a live window: existing() is used without a null check, so a test creates the window
    // before it calls rows().
    for (int i = 0; i < RefWin::existing()->rlb()->topLevelItemCount(); ++i)
      out << RefWin::existing()->rlb()->topLevelItem(i)->text(0);
    return out;
  }
};

TEST_F(RefWinTest, SixFoldersTheSecondMissingGiveFiveEntriesTheFirstSelectedAndLoaded) {
  QStringList folders;
  for (int i = 0; i < 6; ++i) folders << dir.filePath(QStringLiteral("ref%1").arg(i));
  for (int i = 0; i < 6; ++i) {
    // Folder 1 is configured below but gets no file and so does not exist. The popup must leave it
    // out, which moves ref2 up to index 1.
    if (i != 1) put(QStringLiteral("ref%1/CMD%1.TXT").arg(i), "text " + QByteArray::number(i));
    AppModule::gPref->mCmdFolder[i] = folders[i];
  }
  RefWin* w = RefWin::instance();
  EXPECT_TRUE(host.openFlags[kw::Browser::Ref]);
  ASSERT_EQ(w->CmdPM()->count(), 5);
  EXPECT_EQ(w->CmdPM()->currentIndex(), 0);
  EXPECT_EQ(w->CmdPM()->itemText(1), QStringLiteral("ref2"));
  w->LoadRefer();
  EXPECT_EQ(rows(), QStringList{"CMD0"});

  // Showing a command, then another folder: the list refills, the text stays.
  w->rlb()->setCurrentItem(w->rlb()->topLevelItem(0));
  EXPECT_EQ(w->RefEF()->toPlainText(), QStringLiteral("text 0"));
  // The entries are ref0, ref2, ref3, ref4 and ref5, so index 2 is ref3 and its only row is CMD3.
  w->CmdPM()->setCurrentIndex(2);
  EXPECT_EQ(rows(), QStringList{"CMD3"});
  EXPECT_EQ(w->RefEF()->toPlainText(), QStringLiteral("text 0"));

  w->close();
  EXPECT_FALSE(host.openFlags[kw::Browser::Ref]);
}

TEST_F(RefWinTest, AFolderRemovedSinceTheWindowOpenedKeepsTheRows) {
  put("a/ONE.TXT", "1");
  put("b/TWO.TXT", "2");
  AppModule::gPref->mCmdFolder[0] = dir.filePath("a");
  AppModule::gPref->mCmdFolder[1] = dir.filePath("b");
  RefWin* w = RefWin::instance();
  w->LoadRefer();
  // The popup was filled while both folders existed, so it still offers b after the folder is
  // gone.
  QDir(dir.filePath("b")).removeRecursively();
  w->CmdPM()->setCurrentIndex(1);
  EXPECT_EQ(rows(), QStringList{"ONE"});
}

TEST_F(RefWinTest, CrLfShowsLikeLfAndStripesAlternate) {
  put("r/A.TXT", "line 1\r\nline 2\r\n");
  put("r/B.TXT", "line 1\nline 2\n");
  put("r/C.TXT", "");
  AppModule::gPref->mCmdFolder[0] = dir.filePath("r");
  RefWin* w = RefWin::instance();
  w->LoadRefer();
  ASSERT_EQ(rows(), (QStringList{"A", "B", "C"}));
  w->rlb()->setCurrentItem(w->rlb()->topLevelItem(0));
  const QString a = w->RefEF()->toPlainText();
  w->rlb()->setCurrentItem(w->rlb()->topLevelItem(1));
  EXPECT_EQ(w->RefEF()->toPlainText(), a);
  // An empty file must clear the text left by B, not leave it standing.
  w->rlb()->setCurrentItem(w->rlb()->topLevelItem(2));
  EXPECT_EQ(w->RefEF()->toPlainText(), QString());

  // A selected or current row could be painted with a highlight over its stripe, so both are taken
  // away before the picture is made.
  w->rlb()->clearSelection();
  w->rlb()->setCurrentItem(nullptr);
  QApplication::processEvents();
  const QImage shot = w->rlb()->viewport()->grab().toImage();
  for (int r = 0; r < 3; ++r) {
    const QRect cell = w->rlb()->visualItemRect(w->rlb()->topLevelItem(r));
    // Samples near the right edge, where the one-letter names do not reach, so the pixel is pure
    // stripe.
    EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), browsers::stripeColour(r)) << r;
  }
  // Without this the loop above would also pass if both stripes had the same colour.
  EXPECT_NE(browsers::stripeColour(0), browsers::stripeColour(1));
}

TEST_F(RefWinTest, TheLinkLabelTurnsBlueWithAHandAndOpensItsPage) {
  RefWin* w = RefWin::instance();
  LinkLabel* label = w->Label1();
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(label->font().underline());
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // sendEvent delivers the event before it returns, so the label's colour and cursor can be read
  // at once without a real pointer.
  QApplication::sendEvent(label, &enter);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(label, &leave);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(label, Qt::LeftButton);
  ASSERT_EQ(services.openedUrls().size(), 1);
  EXPECT_TRUE(services.openedUrls().first().scheme().startsWith(QLatin1String("http")));
}

TEST_F(RefWinTest, NoFolderConfiguredLeavesEverythingEmpty) {
  RefWin* w = RefWin::instance();
  w->LoadRefer();
  EXPECT_EQ(w->CmdPM()->count(), 0);
  EXPECT_TRUE(rows().isEmpty());
}

}  // namespace
