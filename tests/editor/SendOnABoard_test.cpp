// An editor's send through the real terminal onto a fake board on a pseudo-terminal: the bytes
// the board gets, the pauses between chunks, the idle editor afterwards, and Import's commands.
#include "terminal/TermTestEnv.h"

#include "editor/EditDocs.h"
#include "editor/EditWin.h"
#include "platform/AppGlobals.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

using namespace termtest;

namespace {

class SendOnABoard : public BoardTermTest {
protected:
  void SetUp() override {
    BoardTermTest::SetUp();
    ASSERT_EQ(AppModule::gRTR, QStringLiteral("\n"));
  }
};

}  // namespace

TEST_F(SendOnABoard, SendAllDeliversPacedChunksThenIdles) {
  EditWin e(1);
  auto* docs = new EditDocs(e);
  e.ListEF->setPlainText(QStringLiteral("10 PRINT 12"));
  e.SSpeedPU()->setCurrentText(QStringLiteral("50"));
  e.SendBB(0)->click();
  const QByteArray expected = hex("1B 14 4E 45 57 0A 31 30 20 50 52 49 4E 54 20 31 32 0A");
  ASSERT_TRUE(board->waitForCount(int(expected.size()), 5000));
  kwtest::spin(100);
  EXPECT_EQ(board->received(), expected);
  // Chunks: "NEW" LF at byte 2, "10 PRINT " at byte 6, "12" LF at byte 15. The board reads a
  // chunk up to ~10 ms late on a busy machine, which shortens the gap it sees; the exact pauses
  // are checked on the virtual clock.
  EXPECT_GE(board->arrivalOf(6) - board->arrivalOf(2), 40);
  EXPECT_GE(board->arrivalOf(15) - board->arrivalOf(6), 40);
  EXPECT_FALSE(docs->sending());
  EXPECT_FALSE(e.SendProgBar()->isVisibleTo(&e));
  EXPECT_EQ(e.SendProgST()->text(), QStringLiteral("100%"));
  EXPECT_TRUE(e.SendBB(0)->isEnabled());
  EXPECT_FALSE(e.SendBB(1)->isEnabled()) << "nothing is selected";
  EXPECT_FALSE(e.ListEF->isReadOnly());
}

// With nothing selected the board gets nothing at all; a selected line goes after ESC and 20.
TEST_F(SendOnABoard, SendSelSendsTheSelectionAndNothingWithoutOne) {
  EditWin e(1);
  new EditDocs(e);
  e.ListEF->setPlainText(QStringLiteral("10 A\n20 B"));
  e.SSpeedPU()->setCurrentText(QStringLiteral("50"));
  e.SendBB(1)->click();
  kwtest::spin(300);
  EXPECT_TRUE(board->received().isEmpty());
  QTextCursor c = e.ListEF->textCursor();
  c.setPosition(5);
  c.setPosition(9, QTextCursor::KeepAnchor);
  e.ListEF->setTextCursor(c);
  e.SendBB(1)->click();
  const QByteArray expected = hex("1B 14 32 30 20 42 0A");
  ASSERT_TRUE(board->waitForCount(int(expected.size()), 5000));
  kwtest::spin(100);
  EXPECT_EQ(board->received(), expected);
}

TEST_F(SendOnABoard, FennickSendEndsWithByteFour) {
  EditWin e(2);
  new EditDocs(e);
  e.ListEF->setPlainText(QStringLiteral("a=1"));
  e.SSpeedPU()->setCurrentText(QStringLiteral("50"));
  e.SendBB(0)->click();
  const QByteArray expected = hex("63 61 74 20 75 61 72 74 20 3E 20 2E 0A 61 3D 31 0A 04");
  ASSERT_TRUE(board->waitForCount(int(expected.size()), 5000));
  kwtest::spin(50);
  EXPECT_EQ(board->received(), expected);
  // Half a second after "cat uart > ." and after the text; a board that reads the earlier byte
  // late on a busy machine sees a shorter gap (the exact pauses are checked on the virtual clock).
  EXPECT_GE(board->arrivalOf(13) - board->arrivalOf(12), 400);
  EXPECT_GE(board->arrivalOf(17) - board->arrivalOf(16), 400);
}
