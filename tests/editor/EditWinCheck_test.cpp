// The editor's Check and step debugger end to end: the real Orvane_App or a stub simulator as
// the child, the real window offscreen, buttons pressed by name.
#include "EditorFixture.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "controls/imSplitter.h"
#include "monitor/MonCC.h"
#include "monitor/MonWin.h"
#include "monitor/MonitorLink.h"
#include "platform/WindowPorts.h"
#include "platform/MonitorModePort.h"
#include "support/StandInWatcher.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <csignal>
#include <cerrno>

#include <sys/types.h>

namespace {

using editortest::EditorTest;

QString orvaneApp() { return kwtest::binDir() + QStringLiteral("/Orvane_App"); }

// Signal 0 delivers nothing and only asks whether the id exists. ESRCH alone counts as gone, so a
// child that has ended but was not yet waited for still counts as present. The pid > 0 guard
// matters because kill with 0 addresses the caller's own process group.
bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH; }

struct Status {
  QString text;
  unsigned rgb;
};

class CheckTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    AppModule::gPref->mOVApFile = orvaneApp();
    // A child process inherits the environment, so a value left by the shell or by an earlier test
    // would change what the stub does. That is why the variables are cleared both before and after
    // each test.
    for (const char* name : {"KW_STUB_RECORD", "KW_STUB_DELAY_MS", "KW_STUB_OUT", "KW_STUB_HANG", "KW_STUB_AFTER"})
      qunsetenv(name);
  }
  void TearDown() override {
    for (const char* name : {"KW_STUB_RECORD", "KW_STUB_DELAY_MS", "KW_STUB_OUT", "KW_STUB_HANG", "KW_STUB_AFTER"})
      qunsetenv(name);
    EditorTest::TearDown();
  }
  // Records each status of the window in the fixture's list, which outlives the window and is
  // shared by every editor one test opens. The text goes in before the connection is made, so
  // statuses shown while it loads are not recorded.
  EditWin* editor(const QString& text) {
    EditWin* w = newEditor(1);
    w->ListEF->setPlainText(text);
    // The window is the context object, so the connection ends when a test deletes it.
    QObject::connect(w, &EditWin::statusShown, w, [this](const QString& t, unsigned rgb) { statuses.append({t, rgb}); });
    return w;
  }
  // Presses Check and waits for the summary.
  static bool check(EditWin* w) {
    // The spy exists before the click, so a check that finishes within the click is counted too.
    // If the error list is already shown, the click only hides it, no signal comes and the result
    // is false after 8 seconds.
    QSignalSpy done(w, &EditWin::checkFinished);
    w->CheckBB()->click();
    return kwtest::waitUntil([&] { return done.count() == 1; }, 8000);
  }
  // Gives the three visible columns, then the data behind columns 0 and 1: the start and the
  // length of the text to select. An index past the end gives an empty list, which fails the
  // comparison instead of dereferencing null.
  static QStringList row(EditWin* w, int i) {
    QTreeWidgetItem* item = w->ErrLB()->topLevelItem(i);
    if (!item) return {};
    return {item->text(0), item->text(1), item->text(2), item->data(0, Qt::UserRole).toString(),
            item->data(1, Qt::UserRole).toString()};
  }
  // QRgb carries alpha in its top byte. The mask removes it so the value compares with plain
  // 0xRRGGBB constants.
  static unsigned colour(EditWin* w) { return w->CheckMsgST()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; }
  static QString scratchFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }
  // A folder that does not exist also lists as empty, so the tests that expect no scratch files
  // hold whether or not the folder was ever made.
  static QStringList scratchFiles() {
    return QDir(scratchFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
  }
  // Searches everything recorded so far, because a status such as an output line may already have
  // been replaced in the label by the time a test looks.
  bool sawStatus(const QString& text, unsigned rgb) const {
    for (const Status& s : statuses)
      if (s.text == text && s.rgb == rgb) return true;
    return false;
  }
  QList<Status> statuses;
};

// ---- Check --------------------------------------------------------------------------------------

TEST_F(CheckTest, CleanProgramGivesTheHiddenOkRow) {
  EditWin* w = editor(QStringLiteral("10 PRINT"));
  ASSERT_TRUE(check(w));
  EXPECT_TRUE(w->ErrLB()->isHidden());
  ASSERT_EQ(w->ErrLB()->topLevelItemCount(), 1);
  // The row is added even though the list stays hidden, and its 0 and 0 mean there is nothing to
  // select.
  EXPECT_EQ(row(w, 0), (QStringList{"OK", "-", QStringLiteral("エラー・警告はありません"), "0", "0"}));
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("OK: エラーなし (実機残り 1014B)"));
  EXPECT_EQ(colour(w), 0x008000u);
  EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(CheckTest, StaticAndSimulatorFindingsTogether) {
  // The lines start at offsets 0, 12, 24 and 31. The first has an open quote, the second an open
  // bracket, and 25 follows 30, so the static pass yields two errors and one warning before the
  // simulator adds its rows.
  EditWin* w = editor(QStringLiteral("10 PRINT \"A\n20 PRINT (1\n30 A B\n25 PRINT 1"));
  ASSERT_TRUE(check(w));
  ASSERT_EQ(w->ErrLB()->topLevelItemCount(), 5);
  EXPECT_EQ(row(w, 0).mid(0, 2), (QStringList{QStringLiteral("エラー"), QStringLiteral("1行目")}));
  EXPECT_EQ(row(w, 1).mid(0, 2), (QStringList{QStringLiteral("エラー"), QStringLiteral("2行目")}));
  EXPECT_EQ(row(w, 2).mid(0, 3),
            (QStringList{QStringLiteral("警告"), "25", QStringLiteral("行番号が昇順ではありません (前: 30)")}));
  // The board stops on the unclosed bracket of line 20 as on line 30.
  EXPECT_EQ(row(w, 3), (QStringList{QStringLiteral("実機"), "20", "Syntax error", "12", "11"}));
  EXPECT_EQ(row(w, 4), (QStringList{QStringLiteral("実機"), "30", "Syntax error", "24", "6"}));
  // Simulator rows count as errors: two static ones and two from the board make 4.
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("エラー 4件 / 警告 1件"));
  EXPECT_EQ(colour(w), 0xCC0000u);
  EXPECT_FALSE(w->ErrLB()->isHidden());
  EXPECT_EQ(w->ErrLB()->y(), 477);
  EXPECT_EQ(w->ErrLB()->height(), 86);
  // The panel's 86 pixels come out of the list editors, 360 - 86 = 274.
  EXPECT_EQ(w->ListEFw(0)->height(), 274);
  EXPECT_EQ(w->ListEFw(1)->height(), 274);

  // A picture is saved only when KW_SCREENSHOTS names a folder; an ordinary run skips this.
  if (const QString shots = qEnvironmentVariable("KW_SCREENSHOTS"); !shots.isEmpty())
    w->grab().save(shots + QStringLiteral("/editor_check_panel.png"));
  w->ErrLB()->setCurrentItem(w->ErrLB()->topLevelItem(4));
  // Row 4 carries start 24 and length 6, so the selection runs from 24 to 30.
  EXPECT_EQ(w->ListEF->textCursor().selectionStart(), 24);
  EXPECT_EQ(w->ListEF->textCursor().selectionEnd(), 30);

  // A row past a shortened text does nothing.
  w->ListEF->setPlainText(QStringLiteral("10 A"));
  w->ErrLB()->setCurrentItem(w->ErrLB()->topLevelItem(2));
  EXPECT_EQ(w->ListEF->textCursor().selectionStart(), w->ListEF->textCursor().selectionEnd());

  // Check on a shown list only hides it.
  QSignalSpy done(w, &EditWin::checkFinished);
  w->CheckBB()->click();
  EXPECT_TRUE(w->ErrLB()->isHidden());
  EXPECT_EQ(w->ListEFw(0)->height(), 360);
  // Hiding keeps the findings; the rows are not cleared.
  EXPECT_EQ(w->ErrLB()->topLevelItemCount(), 5);
  // That no check runs can only be seen by waiting, so the event loop gets 50 ms in which a
  // started check could report.
  kwtest::spin(50);
  EXPECT_EQ(done.count(), 0);
}

// A line glued to its number is line 10 to the board, so the simulator's report of it selects it.
TEST_F(CheckTest, SimulatorRowOfAGluedLineSelectsIt) {
  EditWin* w = editor(QStringLiteral("10A B"));
  ASSERT_TRUE(check(w));
  bool found = false;
  // Looks through all the rows because static findings may stand before the simulator's. The
  // expected 0 and 5 cover the whole of "10A B".
  for (int i = 0; i < w->ErrLB()->topLevelItemCount(); ++i)
    if (row(w, i).value(0) == QStringLiteral("実機")) {
      found = true;
      EXPECT_EQ(row(w, i).mid(1), (QStringList{"10", "Syntax error", "0", "5"}));
    }
  EXPECT_TRUE(found);
}

TEST_F(CheckTest, MissingSimulatorGivesTheStaticResult) {
  AppModule::gPref->mOVApFile = QDir::home().filePath(QStringLiteral("gone/Orvane_App"));
  EditWin* w = editor(QStringLiteral("10 PRINT"));
  ASSERT_TRUE(check(w));
  // With no simulator to ask, the message has no remaining-bytes part, yet the check still
  // finishes and stays green.
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("OK: エラーなし"));
  EXPECT_EQ(colour(w), 0x008000u);
}

TEST_F(CheckTest, ASimulatorPathWithShellCharacters) {
  QTemporaryDir dir;
  // A shell would split this path at the space and act on the quote and the dollar sign. The copy
  // starts only if the path reaches the process call unchanged.
  const QString folder = dir.filePath(QStringLiteral("a b/q\"$x"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString copy = folder + QStringLiteral("/Orvane_App");
  ASSERT_TRUE(QFile::copy(orvaneApp(), copy));
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
  AppModule::gPref->mOVApFile = copy;
  EditWin* w = editor(QStringLiteral("10 PRINT"));
  ASSERT_TRUE(check(w));
  // The remaining bytes appear only when a simulator has answered, so this text shows that the
  // copy really ran and the check did not fall back to the static result.
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("OK: エラーなし (実機残り 1014B)"));
}

TEST_F(CheckTest, StubRecordsBoardBytesAndReportsRows) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("in.bin"));
  AppModule::gPref->mOVApFile = QStringLiteral(KW_CHECK_STUB);
  qputenv("KW_STUB_RECORD", record.toLocal8Bit());
  qputenv("KW_STUB_AFTER", "ERR:77:Foo:bar\nCHECK_DONE:1:1000\n");
  EditWin* w = editor(QStringLiteral("10 PRINT \"ガ\"\r\n20 A=1"));
  ASSERT_TRUE(check(w));
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The kana becomes two board bytes, b6 for the base and de for the voicing mark. The CR LF pair
  // arrives as a single 0a, and nothing is added after the last line.
  EXPECT_EQ(f.readAll().toHex(' '), QByteArray("31 30 20 50 52 49 4e 54 20 22 b6 de 22 0a 32 30 20 41 3d 31"));
  ASSERT_EQ(w->ErrLB()->topLevelItemCount(), 1);
  EXPECT_EQ(row(w, 0), (QStringList{QStringLiteral("実機"), "77", "Foo", "0", "0"}));
  EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(CheckTest, ARunThatNeverFinishesFailsTheCheck) {
  AppModule::gPref->mOVApFile = QStringLiteral(KW_CHECK_STUB);
  const struct {
    const char* name;
    const char* env;
    const char* value;
    bool hangs;
  } cases[] = {{"exit without CHECK_DONE", "KW_STUB_AFTER", "ERR:10:x\n", false}, {"hang", "KW_STUB_HANG", "1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qputenv(c.env, c.value);
    EditWin* w = editor(QStringLiteral("10 PRINT"));
    // The limit is cut to 300 ms so that the hanging case ends well inside the 8 seconds that
    // check() waits.
    w->mCheckTimeLimitMs = 300;
    // Timers keep firing while the check waits: the window is not frozen.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    ASSERT_TRUE(check(w));
    // Only the hanging run is sure to last longer than several 20 ms ticks. The one that exits may
    // be over before the first tick.
    if (c.hangs) {
      EXPECT_GT(ticks, 0);
    }
    EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("チェック中にエラーが発生しました"));
    EXPECT_EQ(colour(w), 0xCC0000u);
    EXPECT_TRUE(scratchFiles().isEmpty());
    // Without this the first case's setting would still reach the stub in the next case.
    qunsetenv(c.env);
    delete w;
  }
}

TEST_F(CheckTest, ClosingTheEditorCancelsItsCheck) {
  AppModule::gPref->mOVApFile = QStringLiteral(KW_CHECK_STUB);
  qputenv("KW_STUB_HANG", "1");
  EditWin* w = editor(QStringLiteral("10 PRINT"));
  QSignalSpy done(w, &EditWin::checkFinished);
  w->CheckBB()->click();
  // Waiting for a scratch file proves the check is under way. Without it the final expectation
  // could pass on a check that had not yet written anything.
  ASSERT_TRUE(kwtest::waitUntil([&] { return !scratchFiles().isEmpty(); }));
  delete w;
  // No event loop runs between the delete and this line, so the destructor itself has to remove
  // the files.
  EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(CheckTest, PanelMovesTheSplitterDownAndStaysPut) {
  EditWin* w = editor(QString());
  // Starts from a splitter the user has moved up. Opening the panel has to push it to 563, which
  // is the panel's top 477 plus its height 86, and that leaves no height for the list below the
  // splitter.
  w->imSplitter1()->move(0, 400);
  w->SetErrPanelVisible(true);
  EXPECT_EQ(w->imSplitter1()->y(), 563);
  EXPECT_EQ(w->clb()->y(), 568);
  EXPECT_EQ(w->clb()->height(), 0);
  EXPECT_TRUE(w->clb()->isHidden());
  EXPECT_EQ(w->ErrLB()->y(), 477);
  // A second show must not take the height again: the editors stay at 274 and do not shrink by
  // another 86 to 188. The repeated hide below likewise must not grow them past 360.
  w->SetErrPanelVisible(true);
  EXPECT_EQ(w->ErrLB()->y(), 477);
  EXPECT_EQ(w->ListEFw(0)->height(), 274);
  w->SetErrPanelVisible(false);
  w->SetErrPanelVisible(false);
  EXPECT_TRUE(w->ErrLB()->isHidden());
  EXPECT_EQ(w->ListEFw(0)->height(), 360);
  EXPECT_EQ(w->ListEFw(1)->height(), 360);
  EXPECT_TRUE(w->clb()->isHidden());
}

// ---- Debugger -----------------------------------------------------------------------------------

class DebugTest : public CheckTest {
protected:
  static QStringList vars(EditWin* w) {
    QStringList rows;
    for (int i = 0; i < w->vlb()->topLevelItemCount(); ++i) rows << w->vlb()->topLevelItem(i)->text(0);
    return rows;
  }
  // Asks for both the internal flag and the button's caption, so a run that ended without
  // resetting its button is not idle.
  static bool idle(EditWin* w) { return !w->mDebugRunning && w->DebugBB()->text() == "Debug"; }
  // Position and variables arrive as separate replies, so both are awaited. The 26 rows of an
  // earlier stop would satisfy half of this at once, which is why tests clear the list before a
  // step whose values they read.
  static bool stoppedAt(EditWin* w, int line) {
    return kwtest::waitUntil([&] {
      return w->CheckMsgST()->text() == QStringLiteral("停止: %1行").arg(line) && w->vlb()->topLevelItemCount() == 26;
    });
  }
  // Returns start and length, not start and end, to match how the expected pairs are written.
  static std::pair<int, int> selection(EditWin* w) {
    const QTextCursor c = w->ListEF->textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
  }
};

TEST_F(DebugTest, StepsThroughAProgram) {
  // The lines start at 0, 7 and 16 and are 6, 8 and 10 characters long; these are the pairs
  // expected at the three stops.
  EditWin* w = editor(QStringLiteral("10 A=1\n20 B=A+1\n30 PRINT B"));
  w->DebugBB()->click();
  EXPECT_TRUE(sawStatus(QStringLiteral("デバッグ開始..."), 0x0055CC));
  EXPECT_EQ(w->DebugBB()->text(), "Stop");
  EXPECT_TRUE(w->StepBB()->isEnabled());
  EXPECT_TRUE(w->ContBB()->isEnabled());
  // Taken while the child runs, so its end can still be checked once the run is over.
  const qint64 pid = w->DebugSH()->processId();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(stoppedAt(w, 10));
  EXPECT_EQ(colour(w), 0x0055CCu);
  EXPECT_EQ(selection(w), std::make_pair(0, 6));
  EXPECT_EQ(vars(w).first(), "A = 0");
  EXPECT_EQ(vars(w).last(), "Z = 0");
  w->vlb()->clear();
  w->StepBB()->click();
  ASSERT_TRUE(stoppedAt(w, 20));
  EXPECT_EQ(selection(w), std::make_pair(7, 8));
  EXPECT_EQ(vars(w).first(), "A = 1");
  w->vlb()->clear();
  w->StepBB()->click();
  ASSERT_TRUE(stoppedAt(w, 30));
  EXPECT_EQ(selection(w), std::make_pair(16, 10));
  EXPECT_EQ(vars(w).mid(0, 3), (QStringList{"A = 1", "B = 2", "C = 0"}));
  w->StepBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  // The end message replaces the output in the label at once, so the output is looked up among the
  // recorded statuses.
  EXPECT_TRUE(sawStatus(QStringLiteral("出力: 2"), 0x006600));
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("終了: OK"));
  EXPECT_EQ(colour(w), 0x008000u);
  EXPECT_FALSE(w->StepBB()->isEnabled());
  EXPECT_FALSE(w->ContBB()->isEnabled());
  // The variables stay listed after the run has ended.
  EXPECT_EQ(vars(w).size(), 26);
  EXPECT_TRUE(kwtest::waitUntil([&] { return processGone(pid); }, 5000));
}

// The variable list is narrow; each row still shows its value whole, the longest a 16-bit value
// can be included, whether or not the token lists have given the list the board's font. The
// judge is the list's own item delegate.
TEST_F(DebugTest, TheVariableListShowsEveryValueWhole) {
  QString program = QStringLiteral("10 A=-32768");
  for (char16_t v = u'B'; v <= u'Z'; ++v) program += QStringLiteral(":%1=A").arg(QChar(v));
  program += QStringLiteral("\n20 END");
  CharModule::registerBoardFonts();
  for (const bool tokenLists : {false, true}) {
    SCOPED_TRACE(tokenLists ? "after the token lists were built" : "before");
    EditWin* w = editor(program);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Fires the timer by hand to have the token lists built now instead of waiting for it.
    if (tokenLists) editortest::fire(w->SyntaxAnalizeTimer());
    w->DebugBB()->click();
    ASSERT_TRUE(stoppedAt(w, 10));
    w->vlb()->clear();
    w->StepBB()->click();
    ASSERT_TRUE(stoppedAt(w, 20));
    QTreeWidget* list = w->vlb();
    ASSERT_EQ(vars(w).first(), QStringLiteral("A = -32768"));
    // The room for a value is the smaller of the column's width and what remains of the viewport
    // to the right of the column's left edge. A wide column partly outside the view does not count
    // in full.
    const int shown = std::min(list->columnWidth(0), list->viewport()->width() - list->header()->sectionViewportPosition(0));
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    // The list's own font is set explicitly, with metrics to match, so the delegate measures with
    // the font the rows are drawn in.
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      EXPECT_LE(list->itemDelegateForIndex(index)->sizeHint(option, index).width(), shown)
          << index.data().toString().toStdString() << " in " << list->font().family().toStdString();
    }
    w->DebugBB()->click();
    delete w;
  }
}

TEST_F(DebugTest, HowRunsEnd) {
  const struct {
    const char* text;
    QStringList outputs;
    const char* last;
    unsigned rgb;
  } cases[] = {
      {"10 A=1/0", {}, "Divide by 0 in 10", 0xCC0000},
      {"10 A=1\n20 GOTO 99", {}, "Line error in 20", 0xCC0000},
      {"10 INPUT A", {QStringLiteral("出力: ?")}, "Break in 10", 0xCC0000},
      {"10 PRINT \"OK\"\n20 PRINT 5", {QStringLiteral("出力: OK"), QStringLiteral("出力: 5")}, "終了: OK", 0x008000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The list belongs to the fixture and survives the deleted window. Output from an earlier case
    // could otherwise satisfy a later one.
    statuses.clear();
    EditWin* w = editor(QString::fromUtf8(c.text));
    w->DebugBB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return w->CheckMsgST()->text() == QStringLiteral("停止: 10行"); }));
    w->ContBB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
    for (const QString& out : c.outputs) EXPECT_TRUE(sawStatus(out, 0x006600)) << out.toStdString();
    EXPECT_EQ(w->CheckMsgST()->text(), QString::fromUtf8(c.last));
    EXPECT_EQ(colour(w), c.rgb);
    delete w;
  }
}

TEST_F(DebugTest, StartsThatDoNotRun) {
  EditWin* w = editor(QStringLiteral("PRINT 1"));
  w->DebugBB()->click();
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("行番号付き行なし"));
  EXPECT_EQ(colour(w), 0xCC0000u);
  EXPECT_TRUE(idle(w));
  AppModule::gPref->mOVApFile = QDir::home().filePath(QStringLiteral("gone/Orvane_App"));
  // The text now has a numbered line, so the start gets past the first refusal and reaches the one
  // about the missing simulator.
  w->ListEF->setPlainText(QStringLiteral("10 A=1"));
  w->DebugBB()->click();
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("Orvane_App未検出"));
  EXPECT_EQ(w->DebugSH()->processId(), 0);
  EXPECT_TRUE(idle(w));
}

TEST_F(DebugTest, TheUsersStopEndsTheChild) {
  const struct {
    const char* name;
    bool waitForStop;
    // The first case stops without waiting for any report, the second while the child is halted at
    // a line, and the third while it is busy in the loop.
    bool cont;
  } cases[] = {{"pressed twice", false, false}, {"at a line", true, false}, {"in an endless loop", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = editor(QStringLiteral("10 GOTO 10"));
    w->DebugBB()->click();
    const qint64 pid = w->DebugSH()->processId();
    ASSERT_GT(pid, 0);
    if (c.waitForStop) {
      ASSERT_TRUE(kwtest::waitUntil([&] { return w->CheckMsgST()->text() == QStringLiteral("停止: 10行"); }));
    }
    if (c.cont) {
      w->ContBB()->click();
      // Gives the child time to be inside the loop, so the stop meets a program that is running.
      kwtest::spin(100);
    }
    w->DebugBB()->click();
    // Checked without waiting: the window falls back within the click, while the child may take up
    // to 5 seconds to go.
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("デバッグ停止"));
    EXPECT_EQ(colour(w), 0x000000u);
    EXPECT_TRUE(kwtest::waitUntil([&] { return processGone(pid); }, 5000));
    // Replies still in the pipe could arrive after the stop. The message must be the same 100 ms
    // later.
    kwtest::spin(100);
    EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("デバッグ停止"));
    delete w;
  }
}

TEST_F(DebugTest, ClosingMidRunLeavesNoChild) {
  EditWin* w = editor(QStringLiteral("10 GOTO 10"));
  w->DebugBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return w->CheckMsgST()->text() == QStringLiteral("停止: 10行"); }));
  w->ContBB()->click();
  // Read before the delete, since the window owns the way to it.
  const qint64 pid = w->DebugSH()->processId();
  delete w;
  EXPECT_TRUE(kwtest::waitUntil([&] { return processGone(pid); }, 5000));
}

TEST_F(DebugTest, BreakpointsStopARealRun) {
  EditWin* w = editor(QStringLiteral("10 A=1\n20 A=2\n30 A=3"));
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(8);
  w->ListEF->setTextCursor(c);
  w->BpBB()->click();
  EXPECT_EQ(w->CheckMsgST()->text(), "BP: 20");
  EXPECT_EQ(colour(w), 0x0055CCu);
  w->DebugBB()->click();
  // A run halts at its first line even when the only breakpoint is further on.
  ASSERT_TRUE(stoppedAt(w, 10));
  w->vlb()->clear();
  w->ContBB()->click();
  ASSERT_TRUE(stoppedAt(w, 20));
  EXPECT_EQ(vars(w).first(), "A = 1");
  w->ContBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("終了: OK"));
  // The list holds the final values, so it was filled again after the last Cont.
  EXPECT_EQ(vars(w).first(), "A = 3");
}

TEST_F(DebugTest, BreakpointToggleMessages) {
  EditWin* w = editor(QStringLiteral("100 X\n30 Y\n\n10PRINT"));
  auto toggleAt = [w](int pos) {
    QTextCursor c = w->ListEF->textCursor();
    c.setPosition(pos);
    w->ListEF->setTextCursor(c);
    w->BpBB()->click();
    return std::make_pair(w->CheckMsgST()->text(), colour(w));
  };
  EXPECT_EQ(toggleAt(0), std::make_pair(QStringLiteral("BP: 100"), 0x0055CCu));
  // The numbers are not sorted by value: 100 stands before 30.
  EXPECT_EQ(toggleAt(7), std::make_pair(QStringLiteral("BP: 100 30"), 0x0055CCu));
  EXPECT_EQ(toggleAt(2), std::make_pair(QStringLiteral("BP: 30"), 0x0055CCu));
  EXPECT_EQ(toggleAt(8), std::make_pair(QStringLiteral("BP: なし"), 0x000000u));
  EXPECT_EQ(toggleAt(11), std::make_pair(QStringLiteral("行番号上で押下"), 0xCC0000u));
  EXPECT_EQ(toggleAt(13), std::make_pair(QStringLiteral("BP: 10"), 0x0055CCu));  // "10PRINT", line 10
  w->ListEF->setPlainText(QString());
  EXPECT_EQ(toggleAt(0), std::make_pair(QStringLiteral("行番号上で押下"), 0xCC0000u));
}

// A message longer than the label shows its beginning and an ellipsis, and the whole of it as
// the tooltip; once the window is wide enough it shows whole, with no tooltip.
TEST_F(DebugTest, ALongMessageEndsInAnEllipsisWithTheWholeAsTooltip) {
  QString program;
  // Makes 31 lines, 1000 to 1300 in tens; both %1 marks are filled by the one arg call. Setting a
  // breakpoint on each gives a message of 158 characters.
  for (int n = 1000; n <= 1300; n += 10) program += QStringLiteral("%1 A=%1\n").arg(n);
  EditWin* w = editor(program);
  w->show();
  StatusLabel* label = w->CheckMsgST();
  QStringList lines;
  const QStringList rows = program.split(u'\n', Qt::SkipEmptyParts);
  int at = 0;
  for (const QString& row : rows) {
    QTextCursor c = w->ListEF->textCursor();
    c.setPosition(at);
    w->ListEF->setTextCursor(c);
    w->BpBB()->click();
    lines << row.section(u' ', 0, 0);
    // The next line starts after this one's characters and its newline.
    at += int(row.size()) + 1;
  }
  const QString whole = QStringLiteral("BP: ") + lines.join(u' ');
  // text() keeps the whole message although the label draws a shortened one; tests that compare
  // text() rely on that.
  ASSERT_EQ(label->text(), whole);
  const int needed = label->fontMetrics().horizontalAdvance(whole);
  ASSERT_GT(needed, label->contentsRect().width()) << "the message is longer than the label";
  const QString shown = label->shownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // Without the ellipsis the rest must be a prefix of the message, so the cut is at the end and
  // not in the middle.
  EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
  EXPECT_EQ(label->toolTip(), whole);

  // Wide enough: whole, and no tooltip.
  w->resize(w->width() + needed, w->height());
  ASSERT_GE(label->contentsRect().width(), needed);
  EXPECT_EQ(label->shownText(), whole);
  EXPECT_TRUE(label->toolTip().isEmpty());
  // A short message in a narrow label: no tooltip either.
  w->resize(w->width() - needed, w->height());
  EXPECT_EQ(label->toolTip(), whole) << "cut again";
  EditWin* other = editor(QStringLiteral("10 A"));
  other->BpBB()->click();
  EXPECT_EQ(other->CheckMsgST()->text(), QStringLiteral("BP: 10"));
  EXPECT_TRUE(other->CheckMsgST()->toolTip().isEmpty());
}

TEST_F(DebugTest, WritesToAStubSimulator) {
  // The stub reports ready late; Cont pressed before that goes after RUN. A toggle mid-run
  // sends the list at once.
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("in.bin"));
  AppModule::gPref->mOVApFile = QStringLiteral(KW_CHECK_STUB);
  qputenv("KW_STUB_RECORD", record.toLocal8Bit());
  qputenv("KW_STUB_DELAY_MS", "300");
  // The second reply is deliberately left without its end and newline, so the window holds half a
  // line for the rest of the test.
  qputenv("KW_STUB_OUT", "DBG_READY\nDBG_PO");
  // Only lines that begin with a number are sent. The indented line keeps its two spaces, the
  // empty line and "REM x" are left out, and "10PRINT" goes as it stands.
  EditWin* w = editor(QStringLiteral("  10 PRINT \"ガ\"\n\nREM x\n20 A=1\n10PRINT\n30 B=2"));
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(w->ListEF->toPlainText().indexOf(QStringLiteral("20 A")));
  w->ListEF->setTextCursor(c);
  w->BpBB()->click();
  w->DebugBB()->click();
  // The stub is still in its 300 ms delay here, so the press must be held back until RUN has been
  // written.
  w->ContBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] {
    QFile f(record);
    return f.open(QIODevice::ReadOnly) && f.readAll().endsWith("CONT\n");
  }));
  c.setPosition(w->ListEF->toPlainText().indexOf(QStringLiteral("30 B")));
  w->ListEF->setTextCursor(c);
  w->BpBB()->click();
  c.setPosition(w->ListEF->toPlainText().indexOf(QStringLiteral("20 A")));
  w->ListEF->setTextCursor(c);
  w->BpBB()->click();
  // The order is the point: breakpoints first, then the program, then RUN, and the held CONT last.
  // Adding 30 and then removing 20 sends the complete new list each time, not the change.
  const QByteArray expected = QByteArray("BRKS 20\n") + QByteArray::fromHex("20203130205052494E542022B6DE220A") +
                              "20 A=1\n10PRINT\n30 B=2\nRUN\nCONT\nBRKS 20 30\nBRKS 30\n";
  // Compares the whole file, so an extra or repeated command fails as surely as a missing one.
  ASSERT_TRUE(kwtest::waitUntil([&] {
    QFile f(record);
    return f.open(QIODevice::ReadOnly) && f.readAll() == expected;
  }));
  // The half line waits; the stop sends STOP and nothing after it reaches the window.
  EXPECT_TRUE(w->mDebugRunning);
  w->DebugBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] {
    QFile f(record);
    return f.open(QIODevice::ReadOnly) && f.readAll() == expected + "STOP\n";
  }));
  // Idle: a toggle writes nothing.
  w->BpBB()->click();
  // That nothing is written can only be seen by waiting before the record is read again.
  kwtest::spin(100);
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), expected + "STOP\n");
}

// The monitor as the debugger sees it: what it is asked to draw.
class RecordingMonitor final : public kw::MonitorModePort {
public:
  // Always true here, so when nothing is drawn below, it is the terminal's own monitor flag that
  // held the output back.
  bool mTermMonitor() const override { return true; }
  void DoESC() override {}
  void DoRUN() override {}
  void DoINS() override {}
  void DrawString(const QByteArray& bytes) override { drawn += bytes; }
  QByteArray drawn;
};

// No child is started; replies are handed straight to the handler so that a test decides where
// each read breaks off. Only EXPECTs are used, so the end is reached and the port stops pointing
// at the local monitor before that is destroyed.
TEST_F(DebugTest, RepliesAsTheyArriveInReads) {
  RecordingMonitor monitor;
  kw::MonitorModePort* before = kw::setMonitorModePort(&monitor);
  auto terminal = std::make_unique<shelltest::FakeTerminal>();  // installs itself for its life
  EditWin* w = editor(QStringLiteral("10 A=1\n20 B=22"));
  // With no run started these line tables are filled by hand: "10 A=1" at 0 with length 6, "20
  // B=22" at 7 with length 7.
  w->mDbgLineNums = {10, 20};
  w->mDbgLineStarts = {0, 7};
  w->mDbgLineLens = {6, 7};
  // Counts exact matches, because a line reported twice is as wrong as one that is lost.
  auto count = [this](const QString& text) {
    int n = 0;
    for (const Status& s : statuses) n += s.text == text;
    return n;
  };

  w->DebugSH_DataAvailable("DBG_PO");
  EXPECT_EQ(count(QStringLiteral("停止: 20行")), 0);
  w->DebugSH_DataAvailable("S:20\n");
  EXPECT_EQ(count(QStringLiteral("停止: 20行")), 1);
  EXPECT_EQ(selection(w), std::make_pair(7, 7));

  terminal->monitor = false;
  // The read ends between CR and LF. The line must be reported once, and without the CR in its
  // text.
  w->DebugSH_DataAvailable("DBG_OUT:A\r");
  w->DebugSH_DataAvailable("\nDBG_OUT:B\n");
  EXPECT_EQ(count(QStringLiteral("出力: A")), 1);
  EXPECT_EQ(count(QStringLiteral("出力: B")), 1);
  EXPECT_TRUE(monitor.drawn.isEmpty());
  w->DebugSH_DataAvailable("DBG_OUT:C\nDBG_OUT:D\n");
  EXPECT_EQ(count(QStringLiteral("出力: C")), 1) << "every line of one read";
  EXPECT_EQ(count(QStringLiteral("出力: D")), 1);
  terminal->monitor = true;
  w->DebugSH_DataAvailable("DBG_OUT:A\xB1\n");
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("出力: Aア"));
  // The label shows the byte B1 as a kana, while the monitor gets the raw board bytes with the
  // newline.
  EXPECT_EQ(monitor.drawn, QByteArray("A\xB1\n"));

  QByteArray line = "DBG_VARS:0,-5,3";
  // Three values are already there, so 23 zeros bring the line to the required 26 fields.
  for (int i = 3; i < 26; ++i) line += ",0";
  w->DebugSH_DataAvailable(line + "\n");
  // Variables other than zero come first, then the zero ones, each group in letter order: B and C,
  // then A, D and so on.
  EXPECT_EQ(vars(w).mid(0, 4), (QStringList{"B = -5", "C = 3", "A = 0", "D = 0"}));
  w->DebugSH_DataAvailable("DBG_VARS:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25\n");
  EXPECT_EQ(vars(w).first(), "B = -5") << "25 fields leave the list";

  w->DebugSH_DataAvailable("DBG_POS:99\n");
  EXPECT_EQ(w->CheckMsgST()->text(), QStringLiteral("停止: 99行"));
  EXPECT_EQ(selection(w), std::make_pair(7, 7));
  kw::setMonitorModePort(before);
}

}  // namespace

// A real run's output lands on the real monitor's screen while the terminal mirrors.
TEST_F(DebugTest, OutputOfARealRunReachesTheMonitor) {
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));
  // Remembered before the link is installed, so the test can put the earlier port back at its end.
  kw::MonitorModePort* before = kw::monitorModePort();
  monitor::installMonitorLink();
  auto terminal = std::make_unique<shelltest::FakeTerminal>();
  terminal->monitor = true;
  MonCC* screen = MonWin::instance()->mcc();
  ASSERT_TRUE(monitor::link().flag);
  // Reads a screen row from column 0 up to the first empty cell or the last column, mMxx included.
  auto row = [screen](int r) {
    std::string out;
    for (int c = 0; c <= screen->mMxx && screen->vram(c, r) != 0; ++c) out.push_back(char(screen->vram(c, r)));
    return out;
  };

  EditWin* w = editor(QStringLiteral("10 PRINT 123"));
  w->DebugBB()->click();
  ASSERT_TRUE(stoppedAt(w, 10));
  w->ContBB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  EXPECT_EQ(row(0), "123");
  // The cursor is on the second row, so the newline after the output reached the monitor too.
  EXPECT_EQ(screen->mYcp, 1);

  // The window, the link flag and these hooks are global to the process. They are undone here so
  // that later tests do not call into a deleted window or find the link switched on.
  delete MonWin::existing();
  monitor::link().flag = false;
  kw::gWindowPorts.MonWin = {};
  kw::gWindowPorts.monitorRefresh = {};
  CharModule::gTermMonitorHook = {};
  CharModule::gSetPCGHook = {};
  kw::setMonitorModePort(before);
}

// A watcher of tool runs that cannot start, or ends without starting the simulator, is named with
// its reason by the check and by the debugger: the check passes nothing and says no simulator
// result, the debugger does not stay at its start and its buttons fall back.
TEST_F(DebugTest, AWatcherThatDidNotStartTheSimulatorIsNamed) {
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    // Stands in for one pass of the loop, so each fault gets its own watcher.
    const kwtest::StandInWatcher watcher(fault);
    services->fake.clear();
    EditWin* w = editor(QStringLiteral("10 PRINT 1\n20 END"));
    ASSERT_TRUE(check(w));
    QString status = w->CheckMsgST()->text();
    EXPECT_TRUE(watcher.named(status)) << "check: " << status.toStdString();
    EXPECT_TRUE(status.startsWith(CheckModule::kCheckFailed)) << status.toStdString();
    EXPECT_EQ(colour(w), 0xCC0000u);
    // Exactly one message is expected, which is why the list is cleared before the check and again
    // before the debugger.
    ASSERT_EQ(services->fake.messages().size(), 1) << "the reason whole, which the status line cuts";
    EXPECT_TRUE(watcher.named(services->fake.messages()[0])) << services->fake.messages()[0].toStdString();

    services->fake.clear();
    w->DebugBB()->click();
    // Idle alone is not enough: the label must also have left the start message, so that the
    // reason is what gets read next.
    ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w) && w->CheckMsgST()->text() != QStringLiteral("デバッグ開始..."); }));
    status = w->CheckMsgST()->text();
    EXPECT_TRUE(watcher.named(status)) << "debug: " << status.toStdString();
    EXPECT_EQ(colour(w), 0xCC0000u);
    EXPECT_FALSE(w->StepBB()->isEnabled());
    EXPECT_FALSE(w->ContBB()->isEnabled());
    ASSERT_EQ(services->fake.messages().size(), 1);
    EXPECT_TRUE(watcher.named(services->fake.messages()[0])) << services->fake.messages()[0].toStdString();
    delete w;
  }
}
