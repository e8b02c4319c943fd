// Local app mode with the real Orvane_App as the child: the launch and its file choice, routing
// of writes, the app's output in the views, the link to the board, and the end of a run.
#include "terminal/TermTestEnv.h"

#include "platform/AppPlaces.h"
#include "platform/CaptureSinks.h"
#include "platform/SequenceRunner.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "support/StandInWatcher.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

using namespace termtest;

namespace {

const QString kApp = kwtest::binDir() + QStringLiteral("/Orvane_App");

class AppModeTest : public BoardTermTest {
protected:
  void SetUp() override {
    BoardTermTest::SetUp();
    // Only the preferred file counts: no app lying about the test's folders is found.
    core->findOrvaneApp = [this] { return kw::places::GetOrvaneAppFile(pref().mOVApFile, kw::places::Places{}); };
    pref().mOVApFile = kApp;
  }
  void TearDown() override {
    if (core->ovap().isRunning()) {
      core->ovap().closeInput();
      kwtest::waitUntil([&] { return !core->ovap().isRunning(); });
    }
    BoardTermTest::TearDown();
  }
  bool viewShows(const QString& text, int ms = 5000) {
    return kwtest::waitUntil([&] { return views.res.contains(text); }, ms);
  }
  bool idleAgain() {
    return kwtest::waitUntil([&] { return !core->mAppWork; });
  }
};

TEST_F(AppModeTest, ArgumentsFollowTheMaps) {
  struct Case {
    qint64 keyMap, charMap;
    QStringList arguments;
  } cases[] = {
      {1, 2, {"--keymapus", "--vietnamese"}},
      {1, 1, {"--keymapus", "--monglian"}},
      {0, 0, {}},
      {0, 3, {}},
      {2, 2, {"--vietnamese"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyMap << "/" << c.charMap);
    EXPECT_EQ(TermCore::ovAppArguments(c.keyMap, c.charMap), c.arguments);
  }
}

TEST_F(AppModeTest, WithoutAnAppTheUserIsAskedAndCancelStartsNothing) {
  pref().mOVApFile.clear();
  QSignalSpy button(core.get(), &TermCore::appButtonChanged);
  core->AppModeBB_Action(true);
  ASSERT_EQ(services.count(kwtest::FakePlatformServices::Call::OpenFiles), 1);
  const kw::OpenDialogSpec spec = services.calls.last().openSpec;
  EXPECT_EQ(spec.buttonCaption, QStringLiteral("Select"));
  EXPECT_EQ(spec.title, QStringLiteral("Select Orvane Ap file"));
  EXPECT_EQ(spec.prompt, QStringLiteral("Select Orvane Ap file..."));
  EXPECT_TRUE(spec.filter.isEmpty());
  EXPECT_FALSE(core->ovap().isRunning());
  EXPECT_FALSE(core->mAppWork);
  EXPECT_FALSE(core->mAppTerm);
  ASSERT_EQ(button.size(), 1);
  EXPECT_FALSE(button[0][0].toBool());  // released

  services.openAnswers = {QStringList{kApp}};
  core->AppModeBB_Action(true);
  EXPECT_TRUE(core->ovap().isRunning());
  EXPECT_EQ(pref().mOVApFile, kApp);
  const std::optional<QString> stored = pref().PreferFile();
  ASSERT_TRUE(stored);
  QFile file(*stored);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(kApp.toUtf8()));
}

TEST_F(AppModeTest, RoutedRunShowsTheAppAndPressesSwitchOnlyTheRoute) {
  pref().mEchoBack = false;  // the view shows only what the app prints (it does not echo)
  QSignalSpy colour(core.get(), &TermCore::appTermModeChanged);
  core->AppModeBB_Action(true);
  EXPECT_TRUE(core->mAppWork);
  EXPECT_TRUE(core->mAppTerm);
  ASSERT_FALSE(colour.isEmpty());
  EXPECT_TRUE(colour.last()[0].toBool());
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  const qint64 pid = core->ovap().processId();
  core->DoSendPlain(QStringLiteral("PRINT 1"));  // typed a key at a time
  ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }));
  core->TermKeyDown("\r");
  ASSERT_TRUE(viewShows(QStringLiteral("OK\n1\nOK\n"))) << views.res.toStdString();
  EXPECT_TRUE(board->received().isEmpty());

  core->AppModeBB_Action(false);  // second press: white, keys to the board
  EXPECT_FALSE(colour.last()[0].toBool());
  EXPECT_TRUE(core->mAppWork);
  core->TermKeyDown("a");
  EXPECT_TRUE(board->waitForReceived("a"));

  core->AppModeBB_Action(true);  // third: pink again, the same run
  EXPECT_TRUE(colour.last()[0].toBool());
  EXPECT_EQ(core->ovap().processId(), pid);
}

TEST_F(AppModeTest, EndOfTheAppReturnsToIdleAndTheNextPressRelaunches) {
  core->AppLinkBB_Action(true);
  QSignalSpy button(core.get(), &TermCore::appButtonChanged);
  core->AppModeBB_Action(true);
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  core->ovap().closeInput();
  ASSERT_TRUE(idleAgain());
  EXPECT_FALSE(core->mAppTerm);
  EXPECT_TRUE(core->mAppLink);
  ASSERT_FALSE(button.isEmpty());
  EXPECT_FALSE(button.last()[0].toBool());
  EXPECT_TRUE(services.messages().isEmpty());
  core->AppModeBB_Action(true);
  EXPECT_TRUE(core->mAppWork);
  EXPECT_TRUE(core->ovap().isRunning());
}

TEST_F(AppModeTest, LinkedAppTalksToTheBoardWhileTheBoardReachesItOnlyWhenRouted) {
  core->AppLinkBB_Action(true);
  core->AppModeBB_Action(false);  // launched with routing off
  EXPECT_TRUE(core->mAppWork);
  ASSERT_TRUE(board->waitForReceived("Orvane BASIC"));  // its output on the board's line
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  board->takeReceived();
  board->send("PRINT 7*6\r");
  kwtest::spin(500);
  EXPECT_FALSE(board->received().contains("42"));  // the app never saw it

  core->AppModeBB_Action(true);  // routed: board bytes reach the app, its answer the board
  board->send("PRINT 7*6\r");
  EXPECT_TRUE(board->waitForReceived("42"));
}

TEST_F(AppModeTest, LaunchThatStartsNothingReturnsToIdleWithAMessage) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("Orvane_App"));
  QFile text(plain);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a program\n");
  text.close();
  struct Case {
    const char* name;
    std::function<std::optional<QString>()> find;
  } cases[] = {
      {"no app found", [] { return std::optional<QString>(); }},
      {"app gone before it started", [] { return std::optional<QString>(QStringLiteral("/nonexistent/Orvane_App")); }},
      {"app not executable", [plain] { return std::optional<QString>(plain); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.clear();
    core->findOrvaneApp = c.find;
    QSignalSpy button(core.get(), &TermCore::appButtonChanged);
    EXPECT_TRUE(core->_OptOrvaneAppItem_Action());  // the menu item shows no file dialog
    ASSERT_TRUE(idleAgain());
    EXPECT_FALSE(core->mAppTerm);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_FALSE(button.last()[0].toBool());
    EXPECT_EQ(services.messages().size(), 1);
    EXPECT_EQ(services.count(kwtest::FakePlatformServices::Call::OpenFiles), 0);
  }
}

// A watcher of tool runs that cannot start, or ends without starting the app, returns app mode to
// idle with one message that names the watcher and its reason, not the app.
TEST_F(AppModeTest, AWatcherThatDidNotStartTheAppIsNamed) {
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    const kwtest::StandInWatcher watcher(fault);
    services.clear();
    QSignalSpy button(core.get(), &TermCore::appButtonChanged);
    core->AppModeBB_Action(true);
    ASSERT_TRUE(idleAgain());
    EXPECT_FALSE(core->mAppTerm);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_FALSE(button.last()[0].toBool());
    ASSERT_EQ(services.messages().size(), 1);
    const QString message = services.messages()[0];
    EXPECT_TRUE(watcher.named(message)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Orvane Ap program could not be started"))) << message.toStdString();
  }
}

TEST_F(AppModeTest, QuitClosesTheAppsInputAndLetsItGo) {
  core->AppModeBB_Action(true);
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  const qint64 pid = core->ovap().processId();
  ASSERT_GT(pid, 0);
  core->releaseApp();
  EXPECT_FALSE(core->ovap().isRunning());
  // The app ends on its closed input; the runner reaps it.
  EXPECT_TRUE(kwtest::waitUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 3000));
}

TEST_F(AppModeTest, WritesWithoutARunAreDropped) {
  core->SendOVApp("PRINT 1\r");
  EXPECT_FALSE(core->ovap().isRunning());
  core->ovap_DataAvailable(QByteArray());
  EXPECT_TRUE(views.res.isEmpty());
  EXPECT_TRUE(board->received().isEmpty());
}

struct NoSinks final : kw::CharDumpProgress {
  NoSinks() { kw::setCharDumpProgress(this); }
  ~NoSinks() override { kw::setCharDumpProgress(nullptr); }
  void hideProgress() override { ++hidden; }
  int hidden = 0;
};

TEST_F(AppModeTest, CharacterDumpOfTheAppMatchesItsFont) {
  NoSinks progress;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("CharData.TXT"));
  services.saveAnswers = {file};
  core->DoDisconnect();  // the app alone
  core->AppModeBB_Action(true);
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  ASSERT_TRUE(core->ExportCharData());
  ASSERT_TRUE(kwtest::waitUntil([&] { return progress.hidden == 1; }, 30000));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QFile font(QStringLiteral(KW_SOURCE_DIR "/data/fonts/orvane-1.4.txt"));
  ASSERT_TRUE(font.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), font.readAll());
}


TEST_F(AppModeTest, AnEndlessLineFromTheAppIsNeverHeldWhole) {
  pref().mEchoBack = false;
  core->DoDisconnect();  // the app alone
  core->AppModeBB_Action(true);
  ASSERT_TRUE(viewShows(QStringLiteral("Orvane BASIC")));
  qint64 received = 0;
  QObject counting;  // the count ends with the test, while the app may still talk
  QObject::connect(&core->ovap(), &kw::ToolRunner::dataReceived, &counting, [&received](const QByteArray& c) { received += c.size(); });
  core->DoSendPlain(QStringLiteral("10 PRINT \"A\";:GOTO 10"));
  ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, 10000));
  core->TermKeyDown("\r");
  core->DoSendPlain(QStringLiteral("RUN"));
  ASSERT_TRUE(kwtest::waitUntil([] { return !kw::sequenceRunner().busy(); }, 10000));
  core->TermKeyDown("\r");
  // A few megabytes of one line that never ends: the runner keeps at most one piece of it.
  ASSERT_TRUE(kwtest::waitUntil([&received] { return received >= 4 * 1024 * 1024; }, 60000)) << received;
  EXPECT_LE(core->ovap().pendingLineBytes(), kw::ToolRunner::kLongestLine);
  core->TermKeyDown("\x1b");  // break the program
}

}  // namespace
