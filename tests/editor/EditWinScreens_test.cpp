// The editor window as the display shows it: pictures on a private virtual display for a person
// to look at (build/screenshots/editor-*.png), and the captions and values that must show whole.
#include "EditorFixture.h"

#include "charset/BoardFonts.h"
#include "controls/imSplitter.h"
#include "editor/CheckModule.h"
#include "formats/ProgramLoad.h"
#include "support/ScreenshotRun.h"
#include "support/StandInWatcher.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace editortest;

namespace {

class EditorScreens : public EditorTest {};

struct Shot {
  const char* name;
  int kind;
  bool smallest;  // at the window's minimum size, else at its default size
  bool debugVars;  // the variable list as the debugger fills it, with the longest values
};
const Shot kShots[] = {
    {"editor-orvane.png", 1, false, false},
    {"editor-orvane-smallest.png", 1, true, false},
    {"editor-orvane-debugger.png", 1, false, true},
    {"editor-fennick.png", 2, false, false},
    {"editor-tovrik.png", 3, false, false},
};

QStringList shotNames() {
  QStringList names;
  for (const Shot& s : kShots) names << QString::fromLatin1(s.name);
  return names;
}

TEST_F(EditorScreens, EachMachineOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("EditorScreens.TakeThePictures"), shotNames());
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(EditorScreens, TakeThePictures) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  for (const Shot& s : kShots) {
    SCOPED_TRACE(s.name);
    EditWin* w = newEditor(s.kind);
    if (s.kind == 3) w->ChangeTovDataType(0);
    QString program;
    for (int k = 1; k <= 30; ++k) program += QStringLiteral("%1 A=A+%1:B[%1]=#1F 'note\n").arg(k * 10);
    w->setListingText(program);
    w->SyntaxBB()->click();
    fire(w->CheckDataTimer());
    fire(w->SyntaxAnalizeTimer());
    w->FreeLV()->setText(EditLogic::freeText(1024, 25165824));
    w->CheckMsgST()->setText(CheckModule::summarise(0, 0, QStringLiteral("1000")).text);
    if (s.debugVars) {
      QByteArray vars = "DBG_VARS:-32768";
      for (int v = 1; v < 26; ++v) vars += ",-32768";
      w->ProcessDebugLine(vars);
    }
    if (s.smallest) w->setContentSize(EditWin::kMinWidth, EditWin::kMinHeight);
    // The token list shown below the text.
    w->imSplitter1_SplitterMoved(0, 0);
    w->imSplitter1()->move(0, w->content()->height() - 150);
    w->imSplitter1_SplitterMoved(0, 0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage shot = kwtest::shootWindow(w);
    EXPECT_TRUE(shot.save(out + QLatin1Char('/') + QLatin1String(s.name)));
    closeAll();
  }
}

// What a paste left out, named in the status line: shown whole, or cut with an ellipsis and
// whole on hover, over nothing else; so too what an AI Apply left out, before its check's summary.
TEST_F(EditorScreens, LeftOutCharactersOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("EditorScreens.LeftOutCharactersPicture"),
                                                  {QStringLiteral("editor-left-out.png"),
                                                   QStringLiteral("editor-apply-left-out.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(EditorScreens, LeftOutCharactersPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral(u"10 PRINT \u201C25\u00B0C\u201D\n20 REM \u6F22\u5B57\u3068\u00D7\n"));
  ASSERT_TRUE(w->CheckMsgST()->text().contains(QStringLiteral("U+00B0"))) << w->CheckMsgST()->text().toStdString();
  kwtest::LayoutAllowance allow;
  allow.captions = {QStringLiteral("CheckMsgST")};
  kwtest::lookAt(w, QStringLiteral("editor-left-out.png"), allow);
  EXPECT_EQ(w->CheckMsgST()->toolTip(), w->CheckMsgST()->text());

  QSignalSpy checked(w, &EditWin::checkFinished);
  w->mLastAIReply = QStringLiteral(u"```\n10 PRINT \"25\u00B0C\"\n20 REM \u6F22\n```");
  w->aiApplyBtn_Action();
  ASSERT_TRUE(kwtest::waitUntil([&] { return checked.count() > 0; }, 8000));
  ASSERT_TRUE(w->CheckMsgST()->text().startsWith(QStringLiteral("Left out: "))) << w->CheckMsgST()->text().toStdString();
  kwtest::lookAt(w, QStringLiteral("editor-apply-left-out.png"), allow);
  EXPECT_EQ(w->CheckMsgST()->toolTip(), w->CheckMsgST()->text());
}

// A check whose watcher of tool runs is missing: the red status names it, cut with an ellipsis
// and whole on hover, over nothing else.
TEST_F(EditorScreens, AMissingWatcherOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("EditorScreens.AMissingWatcherPicture"),
                                                  {QStringLiteral("editor-check-no-watcher.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(EditorScreens, AMissingWatcherPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  AppModule::gPref->mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 PRINT 1\n20 END\n"));
  {
    const kwtest::StandInWatcher watcher(kwtest::watcherFaults().front());
    QSignalSpy checked(w, &EditWin::checkFinished);
    w->CheckBB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return checked.count() > 0; }, 8000));
    ASSERT_TRUE(watcher.named(w->CheckMsgST()->text())) << w->CheckMsgST()->text().toStdString();
  }
  kwtest::LayoutAllowance allow;
  allow.captions = {QStringLiteral("CheckMsgST")};
  kwtest::lookAt(w, QStringLiteral("editor-check-no-watcher.png"), allow);
  EXPECT_EQ(w->CheckMsgST()->toolTip(), w->CheckMsgST()->text());
}

// The assistant's transcript after an answer of 7 MB on one line: the shown part in lines the
// panel wraps, the note of what is left out, and the transcript's menu that copies the whole.
TEST_F(EditorScreens, ALongAnswerOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(
      QStringLiteral("EditorScreens.ALongAnswerPicture"),
      {QStringLiteral("editor-ai-long-answer.png"), QStringLiteral("editor-ai-transcript-menu.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(EditorScreens, ALongAnswerPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  EditWin* w = newEditor(1);
  w->AIBB()->click();
  w->mAIRequestKind = 2;
  w->aiConn_ContentReceived(200, R"({"response":"Here it is: )" + QByteArray(7 * 1024 * 1024, 'x') + R"("})");
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  w->aiChatEF()->verticalScrollBar()->setValue(w->aiChatEF()->verticalScrollBar()->maximum());
  // On a screen narrower than the editor column and the panel's own width the panel narrows:
  // the whole window is checked on every screen.
  kwtest::lookAt(w, QStringLiteral("editor-ai-long-answer.png"));

  const QPoint at = w->aiChatEF()->viewport()->rect().center();
  const std::unique_ptr<QMenu> menu(w->aiTranscriptMenu(at));
  menu->popup(w->aiChatEF()->viewport()->mapToGlobal(at));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
  const QImage shot = kwtest::shootWindow(menu.get());
  EXPECT_TRUE(kwtest::showsSomething(shot));
  EXPECT_TRUE(shot.save(kwtest::shotFolder() + QStringLiteral("/editor-ai-transcript-menu.png")));
  menu->hide();
}

// A file opened as UTF-8 without a mark: the status line names what was left out, then says how
// the file was read; shown whole, or cut with an ellipsis and whole on hover, over nothing else.
TEST_F(EditorScreens, AUtf8ReadingOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("EditorScreens.AUtf8ReadingPicture"),
                                                  {QStringLiteral("editor-utf8-reading.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST_F(EditorScreens, AUtf8ReadingPicture) {
  if (kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  CharModule::registerBoardFonts();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("utf8.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral(u"10 PRINT \"\u30A2 25\u00B0C\"\n20 REM \u6F22\n").toUtf8());
  f.close();
  const OVFDModule::ProgramText program = OVFDModule::LoadProgram(path, 0);
  EditWin* w = newEditor(1);
  w->setOpenedText(OVFDModule::U16toU8(program.text, true), OVFDModule::readingName(program));
  ASSERT_TRUE(w->CheckMsgST()->text().startsWith(QStringLiteral("Read as UTF-8 (no mark). Left out: ")))
      << w->CheckMsgST()->text().toStdString();
  kwtest::LayoutAllowance allow;
  allow.captions = {QStringLiteral("CheckMsgST")};
  kwtest::lookAt(w, QStringLiteral("editor-utf8-reading.png"), allow);
  EXPECT_EQ(w->CheckMsgST()->toolTip(), w->CheckMsgST()->text());
}

}  // namespace
