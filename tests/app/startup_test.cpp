// The run from the application object to the end: font check, splash, preferences, the tool
// window, documents, unexpected errors, and the ways the run ends.
#include "ShellFixture.h"

#include "app/AboutWin.h"
#include "app/App.h"
#include "app/AppModule.h"
#include "app/StartUp.h"
#include "app/toolwin.h"
#include "formats/ProgramLoad.h"
#include "platform/AppGlobals.h"
#include "platform/MenuPort.h"
#include "platform/TermSendPort.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

using shelltest::ShellTest;

// Compared character for character with the dialog's explanation: missing files one to a line,
// then the sentence. The program's wording and this text have to change together.
const QString kAllFontsMissing = QStringLiteral(
    "Orvane-for-Display-1.4.ttf\nFennick-for-Display.ttf\nTovrik-for-Display.ttf\n"
    "If you don't insrall that, you can't see the correct letters...");

// The splash is found by type among the top-level widgets. A hidden one is passed over, so a
// splash that is closed but not yet destroyed already counts as gone.
AboutWin* visibleSplash() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* about = dynamic_cast<AboutWin*>(w); about && about->isVisible()) return about;
  return nullptr;
}

// Watches a run every few milliseconds: how long the splash was up, whether the preferences
// file appeared while it was, and what to do once the tool window is open.
class RunWatch {
public:
  // Both timer and clock start here, so a watch has to be made before run(). The ticks arrive only
  // while an event loop is running.
  explicit RunWatch(std::function<void()> onToolWindow, std::function<void(AboutWin*)> onSplash = {})
      : mOnToolWindow(std::move(onToolWindow)), mOnSplash(std::move(onSplash)) {
    mTimer.setInterval(5);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
    mTimer.start();
    mClock.start();
  }
  // Milliseconds since the watch was made, or -1 for not seen yet.
  qint64 splashShownMs = -1, splashGoneMs = -1;
  // Stays true once set, even if the file goes away later.
  bool prefsWhileSplash = false;

private:
  void tick() {
    AboutWin* splash = visibleSplash();
    // The time is stored before the callback runs, so a tick that arrives while the callback
    // handles events does not call it a second time. If the callback closes the splash, the local
    // pointer is still set, and the next tick records it as gone.
    if (splash && splashShownMs < 0) {
      splashShownMs = mClock.elapsed();
      if (mOnSplash) mOnSplash(splash);
    }
    if (splash && QFile::exists(ShellTestAccess::prefs())) prefsWhileSplash = true;
    // Needs a splash seen earlier; otherwise the first ticks, before the splash is up, would
    // already count as its end.
    if (!splash && splashShownMs >= 0 && splashGoneMs < 0) splashGoneMs = mClock.elapsed();
    if (toolwin::existing() && toolwin::existing()->isVisible() && mOnToolWindow) {
      // Moved out and cleared before the call, because the action may run an event loop of its own
      // in which further ticks come. A moved-from std::function has no guaranteed state, hence the
      // explicit reset.
      auto action = std::move(mOnToolWindow);
      mOnToolWindow = {};
      action();
    }
  }
  // RunWatch is no fixture, so it reaches preferencesFile() through a derived struct that is never
  // instantiated.
  struct ShellTestAccess : ShellTest {
    static QString prefs() { return preferencesFile(); }
  };
  QTimer mTimer;
  QElapsedTimer mClock;
  std::function<void()> mOnToolWindow;
  std::function<void(AboutWin*)> mOnSplash;
};

class StartUpTest : public ShellTest {
protected:
  // Gives the exit status of the run, with 99 kept for the guard. The guard needs a running event
  // loop to fire: it ends a loop that nobody quits, but not code that blocks. Being local, it
  // cannot reach into a later run.
  int run(const QStringList& documents = {}) {
    QTimer guard;  // a run that does not end fails the test instead of hanging
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(15000);
    return StartUp::run(*App::instance(), services->fake, documents);
  }
  static void quitFromMenu() { kw::menu::dispatch(QStringLiteral("FileQuit")); }
};

TEST_F(StartUpTest, FirstRunShowsTheSplashThenMakesThePreferencesAndOpensTheToolWindow) {
  // Wrong values on purpose: the checks after the run pass only if the run itself sets these
  // globals.
  AppModule::gLF = QStringLiteral("x");
  AppModule::gRTR = QStringLiteral("y");
  AppModule::gTargetOS = 3;
  QString label5;
  // The about box is built while the run is going on, but never shown, so the watch does not take
  // it for a splash.
  RunWatch watch([&] {
    AboutWin about;
    label5 = about.Label5->text();
    quitFromMenu();
  });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(services->fake.messages().isEmpty()) << "no font dialog: the board fonts come with the program";
  EXPECT_GE(watch.splashShownMs, 0);
  // Seen at 40 and gone at 1040 gives 1000. A splash never seen leaves -1 - -1 = 0, and one never
  // seen to go gives a negative number; both fail the lower bound.
  const qint64 splash = watch.splashGoneMs - watch.splashShownMs;
  EXPECT_GE(splash, 900);
  EXPECT_LT(splash, 3000);
  EXPECT_FALSE(watch.prefsWhileSplash) << "the preferences are made only after the splash";
  EXPECT_EQ(label5, QStringLiteral("ver 2.0.0d1"));

  EXPECT_EQ(AppModule::gLF, QStringLiteral("\n"));
  EXPECT_EQ(AppModule::gRTR, AppModule::gLF);
  EXPECT_EQ(AppModule::gCR, QStringLiteral("\r"));
  EXPECT_EQ(AppModule::gEOM, QStringLiteral("\r"));
  EXPECT_EQ(AppModule::gEOW, QStringLiteral("\r\n"));
  EXPECT_EQ(AppModule::gTargetOS, 0);

  // kwk.txt holds the defaults (the tool window's place aside, which the quit stores).
  ASSERT_TRUE(QFile::exists(preferencesFile()));
  PreferClass defaults;
  PreferClass stored;
  // An ASSERT, because a failed read would leave two freshly made objects whose comparison proves
  // nothing about the file.
  ASSERT_TRUE(stored.ReadData());
  EXPECT_EQ(stored.mLinkSite, defaults.mLinkSite);
  EXPECT_EQ(stored.mLinkURL, defaults.mLinkURL);
  EXPECT_EQ(stored.mMainOS, defaults.mMainOS);
  EXPECT_EQ(stored.mFontSize, defaults.mFontSize);
  EXPECT_EQ(HelpOrvaneFAN()->text(), defaults.mLinkSite[0]);
}

TEST_F(StartUpTest, AClickClosesTheSplashAtOnce) {
  bool closedBeforeItsSecond = false;
  RunWatch watch([] { quitFromMenu(); },
                 [&closedBeforeItsSecond](AboutWin* splash) {
                   // Runs inside the tick that first sees the splash. A close timer that is still
                   // active shows that the click closed the window and not the timer.
                   QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(200, 200));
                   closedBeforeItsSecond = !splash->isVisible() && splash->CloseTimer->isActive();
                 });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(closedBeforeItsSecond);
  EXPECT_TRUE(toolwin::existing() != nullptr);
  // The about box of the menu stays until it is clicked.
  AboutWin about;
  // The click comes after 1500 ms, later than the splash's own closing time of about a second. An
  // about box that closed by itself would end exec() before the 1400 ms asked for below.
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(1500, &about, [&about] { QTest::mouseClick(&about, Qt::LeftButton); });
  about.exec();
  EXPECT_GE(clock.elapsed(), 1400);
}

TEST_F(StartUpTest, MissingBoardFontsAreNamedAndQuitEndsTheRunWithNothingWritten) {
  // None of the three board fonts is in this list, so the whole of kAllFontsMissing is expected.
  PreferClass::gInstalledFamilies = [] { return QStringList{QStringLiteral("DejaVu Sans")}; };
  const QString fontFolder =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kiltwick/Font");
  QDir().mkpath(fontFolder);
  // Has to be in place before run(), which asks the question and takes the answer from here. No
  // watch is needed, since this answer ends the run.
  services->fake.askAnswers = {kw::MsgResult::Action};  // Quit
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
  // The question must be the first recorded call, ahead of the opening of the font folder. The
  // count asserted above also keeps first() off an empty list.
  const kw::MessageSpec& spec = services->fake.calls.first().messageSpec;
  EXPECT_EQ(spec.text, Localize::kPleaseInstallFont());
  EXPECT_EQ(spec.explanation, kAllFontsMissing);
  EXPECT_EQ(spec.actionCaption, QStringLiteral("Quit"));
  EXPECT_EQ(spec.alternateCaption, QStringLiteral("Continue"));
  EXPECT_TRUE(spec.cancelCaption.isEmpty());
  EXPECT_EQ(spec.icon, kw::MsgIcon::Caution);
  EXPECT_EQ(services->fake.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(fontFolder)});
  // The font check comes before preferences and tool window, so Quit leaves no trace of either.
  EXPECT_FALSE(QFile::exists(preferencesFile()));
  EXPECT_EQ(toolwin::existing(), nullptr);
  EXPECT_EQ(AppModule::gPref, nullptr);
}

TEST_F(StartUpTest, ContinueAfterTheFontCheckStartsAsUsual) {
  // One font is installed, under a lower-case name. It still counts, so the explanation begins
  // with the second file and not with Orvane.
  PreferClass::gInstalledFamilies = [] { return QStringList{QStringLiteral("orvane-for-display 1.4")}; };
  services->fake.askAnswers = {kw::MsgResult::Alternate};  // Continue
  RunWatch watch([] { quitFromMenu(); });
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
  EXPECT_TRUE(services->fake.calls.first().messageSpec.explanation.startsWith(
      QStringLiteral("Fennick-for-Display.ttf\nTovrik-for-Display.ttf\n")));
  EXPECT_GE(watch.splashShownMs, 0);
  EXPECT_TRUE(QFile::exists(preferencesFile()));
}

TEST(FontCheck, FamiliesCountByTheirWholeNameInAnyLetterCase) {
  // Families go in and file names come out, in a fixed order. The version is part of the family
  // name: "Orvane-for-Display" without 1.4 counts as missing, and so does the shortened "Tovrik".
  const struct {
    const char* name;
    QStringList installed;
    QStringList missing;
  } rows[] = {
      {"all there", {"Orvane-for-Display 1.4", "Fennick-for-Display", "Tovrik-for-Display"}, {}},
      {"letter case aside", {"orvane-for-display 1.4", "FENNICK-FOR-DISPLAY", "tovrik-for-display"}, {}},
      {"another version", {"Orvane-for-Display", "Fennick-for-Display", "Tovrik-for-Display"},
       {"Orvane-for-Display-1.4.ttf"}},
      {"only Tovrik missing", {"Orvane-for-Display 1.4", "Fennick-for-Display", "Tovrik"}, {"Tovrik-for-Display.ttf"}},
      {"none", {}, {"Orvane-for-Display-1.4.ttf", "Fennick-for-Display.ttf", "Tovrik-for-Display.ttf"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AppModule::missingBoardFonts(row.installed), row.missing);
  }
}

TEST_F(StartUpTest, APreferencesFolderThatCannotBeMadeIsReportedAndEndsTheRun) {
  // The configuration folder lies below a plain file, and neither Documents nor Desktop exist
  // to stand in for it.
  const QString home = QDir::homePath();
  // A plain file in the path stops the folder from being made whatever rights the user has, which
  // a read-only folder would not do for root.
  QFile blocker(home + QStringLiteral("/blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/blocked/config")).toLocal8Bit());
  // Both deletions follow QDir::homePath(), so this test needs a home folder of its own to empty.
  QDir(home + QStringLiteral("/Documents")).removeRecursively();
  QDir(home + QStringLiteral("/Desktop")).removeRecursively();
  const int status = run();
  // Put back before the first check, because a failing ASSERT returns at once and would leave the
  // changed variable to later tests.
  qputenv("XDG_CONFIG_HOME", config);
  EXPECT_NE(status, 0);
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_TRUE(services->fake.messages().first().contains(QStringLiteral("blocked/config")))
      << services->fake.messages().first().toStdString();
  EXPECT_EQ(toolwin::existing(), nullptr);
}

// A tool window that cannot be made (here its terminal fails as it opens) is reported, and the
// run ends with a failure status instead of an event loop with no window.
TEST_F(StartUpTest, AToolWindowThatCannotBeMadeIsReportedAndEndsTheRun) {
  // Made before the run so that the tool window meets this terminal. The text given here comes
  // back as the second line of the message, below the exception's type.
  shelltest::FakeTerminal broken;
  broken.windowFails = QStringLiteral("no serial port can be listed");
  QElapsedTimer clock;
  clock.start();
  const int status = run();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 99) << "ended by itself, not by the test's guard";
  // Well below the guard's 15000 ms, so the run has to end by its own doing.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(services->fake.messages(),
            QStringList{QStringLiteral("予期しないエラーが発生しました (std::runtime_error)\nno serial port can be listed")});
  EXPECT_EQ(toolwin::existing(), nullptr);
}

TEST_F(StartUpTest, DocumentsNamedAtStartOpenOnceTheToolWindowIsOpen) {
  shelltest::FakeDispatcher dispatcher;
  QTemporaryDir dir;
  const QString program = dir.filePath(QStringLiteral("game.bas"));
  ASSERT_TRUE(shelltest::writeFile(program, "10 PRINT 1\n"));
  const QString missing = dir.filePath(QStringLiteral("gone.bas"));
  // A folder named like a program opens nothing, and says why.
  const QString folder = dir.filePath(QStringLiteral("somefolder.TXT"));
  ASSERT_TRUE(QDir().mkpath(folder));
  bool toolWindowFirst = false;
  // Looks at the window at the moment of opening; a check after the run could not tell the order.
  dispatcher.onOpen = [&toolWindowFirst] { toolWindowFirst = toolwin::existing() && toolwin::existing()->isVisible(); };
  // Quitting straight from the tick could end the run before the documents get their turn, so the
  // quit waits another 100 ms.
  RunWatch watch([] { QTimer::singleShot(100, qApp, [] { quitFromMenu(); }); });
  EXPECT_EQ(run({program, folder, missing}), 0);
  EXPECT_TRUE(toolWindowFirst);
  EXPECT_EQ(dispatcher.opened, QStringList{program}) << "a folder opens nothing";
  // One message for the folder and one for the missing file, in the order they were named. The
  // program that opens adds none.
  ASSERT_EQ(services->fake.messages().size(), 2);
  EXPECT_EQ(services->fake.messages()[0],
            OVFDModule::refusedMessage(folder, {OVFDModule::LoadRefusal::NotAFile, {}}));
  EXPECT_TRUE(services->fake.messages()[1].endsWith(missing));
}

TEST_F(StartUpTest, AnUnexpectedErrorIsShownAndTheNextEventStillRuns) {
  App* app = App::instance();
  bool nextRan = false;
  // Queued, so the throw happens when the event is delivered and not in this call. The three are
  // delivered in the order posted, and the last shows that the loop outlives both errors.
  QMetaObject::invokeMethod(app, [] { throw std::runtime_error("boom"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(app, [] { throw std::out_of_range("index 7"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(app, [&nextRan] { nextRan = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(kwtest::waitUntil([&nextRan] { return nextRan; }, 2000));
  EXPECT_EQ(services->fake.messages(),
            (QStringList{QStringLiteral("予期しないエラーが発生しました (std::runtime_error)\nboom"),
                         QStringLiteral("予期しないエラーが発生しました (std::out_of_range)\nindex 7")}));
  // A null exception is accepted as handled but shows nothing, so the count stays at 2.
  EXPECT_TRUE(app->Event_UnhandledException(nullptr));
  EXPECT_EQ(services->fake.messages().size(), 2);
  EXPECT_EQ(exceptionTypeName(nullptr), QStringLiteral("RuntimeException"));
  // A thrown value need not derive from std::exception to be named.
  EXPECT_EQ(exceptionTypeName(std::make_exception_ptr(42)), QStringLiteral("int"));
}

TEST_F(StartUpTest, AnErrorInAMenuCommandIsShownAndTheRunGoesOn) {
  buildMenus();
  readPreferences();
  toolwin* w = toolwin::instance();
  // Takes the place of the window's own FileClose handler, so Ctrl+W ends in a throw.
  kw::menu::bindHandler(w, QStringLiteral("FileClose"), []() -> bool { throw std::logic_error("no window"); });
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // Comes after the binding and the activation, so that the item's state reflects both when the
  // shortcut is pressed.
  kw::menu::updateEnabled();
  QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(services->fake.messages(),
            QStringList{QStringLiteral("予期しないエラーが発生しました (std::logic_error)\nno window")});
  EXPECT_TRUE(w->isVisible());
}

}  // namespace
