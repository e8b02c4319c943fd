// The web emulator window on the real web engine, with the fixture emulator page served on
// loopback at both bases, real editors made by the shell's dispatcher and the shell's menus.
#include "EditorFixture.h"
#include "WebEmuFixture.h"

#include "app/StartUp.h"
#include "app/toolwin.h"
#include "formats/FileTypes1.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "formats/RAZarLink.h"
#include "platform/WebEmulatorPort.h"
#include "platform/WindowPorts.h"
#include "webemu/ClockTimer.h"
#include "webemu/RAZarWin.h"
#include "webemu/WebEmuInstall.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

namespace {

using webtest::evalJs;
using webtest::waitFor;

// Percent-coded form of "10 PRINT 1" and a line feed: each %20 is a space and %0A is the line end.
// Put after a base and "/#" it makes a complete emulator link.
const QString C = QStringLiteral("10%20PRINT%201%0A");

// Gives each test its own emulator site and two bases. The bases are taken from the running server
// in SetUp, so links must be built inside a test body and not as constants.
class WebWinTest : public editortest::EditorTest {
protected:
  // The site has to listen before its bases are read: the ASSERT leaves SetUp at that point, so B0
  // and B1 stay empty when there is no server.
  void SetUp() override {
    EditorTest::SetUp();
    webemu::install();
    site = std::make_unique<webtest::EmulatorSite>();
    ASSERT_TRUE(site->server.isListening());
    B0 = site->base0();
    B1 = site->base1();
  }
  // Order matters: the windows go first, while the recorder and the site they were used with still
  // exist, and the base class comes last. The port and the marking hook are global, so they are
  // emptied here and no test inherits them from the one before.
  void TearDown() override {
    closeWindows();
    kw::setWebEmulatorPort(nullptr);
    webemu::gMarkNextFileForWeb = {};
    recorder.reset();
    site.reset();
    EditorTest::TearDown();
  }
  // Counts visible windows only, so one that was closed but not yet deleted is left out. The order
  // is whatever Qt gives for top-level widgets, not the order of creation; tests with two windows
  // therefore compare first() with the one they know to find the other.
  static QList<RAZarWin*> windows() {
    QList<RAZarWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<RAZarWin*>(w); r && r->isVisible()) out << r;
    return out;
  }
  // The widgets are gathered first and deleted afterwards, since deleting changes the list being
  // walked. Deleting one window may take another with it, such as a palette; its QPointer is then
  // null, and deleting null does nothing. The final call carries out pending deleteLater requests,
  // which would otherwise wait for an event loop.
  static void closeWindows() {
    QList<QPointer<QWidget>> all;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<RAZarWin*>(w) || w->inherits("ChrWin")) all << w;
    for (const QPointer<QWidget>& w : all) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A new window through the port, its page loaded at address and completed.
  RAZarWin* openAt(const QString& address, const QString& base) {
    // The cast is unchecked: it relies on the port installed in SetUp making RAZarWin objects.
    auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
    w->setEmulatorBase(base);
    w->setProgramLink(address);
    w->loadAddress(address);
    w->showWindow();
    EXPECT_TRUE(waitFor([&] { return w->UrlEF()->text() == address; })) << w->UrlEF()->text().toStdString();
    // The address field alone does not tell that the page's script has run. "typeof kw" gives
    // "undefined" instead of an error until it has, so it can be polled; after this, tests may
    // call setProgram and read kw. A wait that runs out is recorded as a failure, but the window
    // is still returned.
    EXPECT_TRUE(waitFor([&] { return evalJs(view(w), QStringLiteral("typeof kw")).toString() == "object"; }));
    return w;
  }
  // Null when hv is not a web engine view, as the cast is checked at run time.
  static QWebEngineView* view(RAZarWin* w) { return qobject_cast<QWebEngineView*>(w->hv()); }

  std::unique_ptr<webtest::EmulatorSite> site;
  // Built by its initializer, so it is in place before SetUp runs and before a test can make a
  // window.
  std::unique_ptr<webtest::BridgeRecorder> recorder = std::make_unique<webtest::BridgeRecorder>(true);
  QString B0, B1;
};

// Unchecked cast: valid only for windows whose bridge is a RecordingBridge, which is why the
// fixture holds a recorder for its whole life.
webtest::RecordingBridge* recording(RAZarWin* w) { return static_cast<webtest::RecordingBridge*>(w->bridge()); }

// ---- Layout -------------------------------------------------------------------------------------

TEST_F(WebWinTest, TheControlsLieAsTheTableSaysAndFollowAWiderWindow) {
  RAZarWin* w = openAt(B0 + "/#" + C, B0);
  // Positions are x, y, width, height inside the content widget. The view starts at 48 and is 574
  // high, which gives the content height of 622 checked below. SSpeedPU runs from -63 to -43,
  // wholly above the content, so it exists and has a value but cannot be seen.
  const struct {
    const char* name;
    QRect rect;
  } placed[] = {
      {"hv", {0, 48, 600, 574}},       {"UrlEF", {129, 0, 356, 22}},     {"SendBB", {520, 24, 80, 22}},
      {"NewBB", {0, 0, 24, 22}},       {"RAzarBB", {487, 0, 10, 22}},    {"ChrBB", {0, 24, 28, 22}},
      {"SSpeedPU", {15, -63, 21, 20}}, {"AcquirePU", {462, 26, 52, 20}}, {"OVWtoKiltwickBB", {520, 0, 80, 24}},
  };
  for (const auto& p : placed) {
    SCOPED_TRACE(p.name);
    QWidget* c = w->content()->findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->geometry(), p.rect);
  }
  EXPECT_EQ(w->content()->size(), QSize(600, 622));
  EXPECT_EQ(w->SendBB()->text(), QStringLiteral("to board"));
  EXPECT_EQ(w->SendBB()->toolTip(), QStringLiteral("Semd to Orvane"));
  EXPECT_EQ(w->ExeJSEF()->text(), QStringLiteral("document.getElementById(\"btn_esc\").click();"));
  // With 143 entries the last index is 142, so the check on that item pins the end of the list as
  // well as its length.
  EXPECT_EQ(w->AcquirePU()->count(), 143);
  EXPECT_EQ(w->AcquirePU()->currentText(), QStringLiteral("0"));
  EXPECT_EQ(w->AcquirePU()->itemText(142), QStringLiteral("227"));
  EXPECT_EQ(w->SSpeedPU()->currentText(), QStringLiteral("200"));
  EXPECT_EQ(w->SSpeedPU()->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(w->SendProgBar()->isHidden());
  EXPECT_TRUE(w->windowTitle().isEmpty());

  // Screenshot to look at.
  webtest::spin(300);
  kwtest::lookAt(w, QStringLiteral("webemu_window.png"));

  // Taken before the resize, so the checks compare against the starting layout. For 100 more
  // pixels the address field grows from 356 to 456, the send button moves from 520 to 620 at the
  // same width, the new button stays, and the view grows from 600 to 700.
  const QRect url = w->UrlEF()->geometry(), send = w->SendBB()->geometry(), newBB = w->NewBB()->geometry();
  w->resize(w->width() + 100, w->height());
  webtest::spin(50);
  EXPECT_EQ(w->UrlEF()->geometry(), url.adjusted(0, 0, 100, 0));
  EXPECT_EQ(w->SendBB()->geometry(), send.translated(100, 0));
  EXPECT_EQ(w->NewBB()->geometry(), newBB);
  EXPECT_EQ(w->hv()->width(), 700);
}

// ---- Creation ------------------------------------------------------------------------------------

TEST_F(WebWinTest, TheToolWindowsMenuMakesWindowsAndMarksTheViewer) {
  int viewers = 0;
  kw::gViewerPorts.DoData = [&] { ++viewers; };
  toolwin* tool = toolwin::instance();
  tool->refreshLaunchers();
  EXPECT_TRUE(tool->RAZarBB->isEnabled());
  QStringList rows;
  // A row's command text is kept in the action's data, and that same text is what
  // RAZarBB_MenuSelected takes below.
  for (QAction* a : tool->RAZarBB->menu()->actions()) rows << a->data().toString();
  EXPECT_EQ(rows, (QStringList{"New @" + B0, "New @" + B1, "Open...", "List Viewer"}));

  // The same row twice must give two windows: a base row makes a new one even when a window on
  // that base is already open. Each shows the base with "/#" and no program, while mRAZarURL holds
  // the bare base.
  tool->RAZarBB_MenuSelected(rows[1]);
  tool->RAZarBB_MenuSelected(rows[1]);
  ASSERT_TRUE(waitFor([] { return windows().size() == 2; }));
  for (RAZarWin* w : windows()) {
    EXPECT_TRUE(waitFor([&] { return w->UrlEF()->text() == B1 + "/#"; })) << w->UrlEF()->text().toStdString();
    EXPECT_EQ(w->mRAZarURL, B1);
  }
  // The viewer row opens no web window. It sets the dispatcher's mark and calls the viewer port
  // once, so the count of windows stays at two.
  tool->RAZarBB_MenuSelected(rows[3]);
  EXPECT_TRUE(dispatcher().mRAZarBool);
  EXPECT_EQ(viewers, 1);
  EXPECT_EQ(windows().size(), 2);
}

TEST_F(WebWinTest, FilesFromTheShellOpenInNewWindowsOnBaseZero) {
  StartUp::installSubsystemPorts();
  int viewers = 0;
  // Set after the subsystem ports are installed, so that the counter is the hook in force whatever
  // the installation put there.
  kw::gViewerPorts.DoData = [&] { ++viewers; };
  QTemporaryDir dir;
  const QString url = dir.filePath(QStringLiteral("prog.url"));
  {
    // The inner block ends the QFile's life, which flushes and closes it; the bytes are on disk
    // before the dispatcher opens the path.
    QFile f(url);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RAZarLogic::fileContent(RAZarLogic::FileKind::Url, B1 + "/#" + C));
  }
  const QString basic = dir.filePath(QStringLiteral("prog.txt"));
  {
    QFile f(basic);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10 PRINT 1\n");
  }
  // The dispatcher's web route: a shortcut brings its own base.
  EXPECT_EQ(dispatcher().DoFileOpen(url), nullptr);
  ASSERT_TRUE(waitFor([] { return windows().size() == 1; }));
  RAZarWin* fromShortcut = windows().first();
  EXPECT_TRUE(waitFor([&] { return fromShortcut->UrlEF()->text() == B1 + "/#" + C; }));
  EXPECT_EQ(fromShortcut->mRAZarURL, B1);
  EXPECT_EQ(fromShortcut->windowTitle(), QStringLiteral("prog.url"));

  // The tool window's Open... row: a BASIC text runs on base 0.
  services->fake.openAnswers.push_back(QStringList{basic});
  toolwin::instance()->RAZarBB_MenuSelected(QStringLiteral("Open..."));
  ASSERT_TRUE(waitFor([] { return windows().size() == 2; }));
  RAZarWin* fromText = windows().first() == fromShortcut ? windows().last() : windows().first();
  EXPECT_EQ(fromText->mRAZarURL, B0);
  EXPECT_TRUE(waitFor([&] { return fromText->UrlEF()->text() == B0 + "/#" + C; }));
  EXPECT_EQ(fromText->windowTitle(), QStringLiteral("prog.txt"));
  // The one queued answer was used up by the call above, so this dialog comes back without a file
  // and no third window may appear.
  toolwin::instance()->RAZarBB_MenuSelected(QStringLiteral("Open..."));  // cancelled
  EXPECT_EQ(windows().size(), 2);

  // File > Viewer on a window marks the dispatcher; the next file opens in a new window.
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileViewer"), fromText->UrlEF()));
  EXPECT_EQ(viewers, 1);
  EXPECT_TRUE(dispatcher().mRAZarBool);
  // The same BASIC text goes to a web window now because the mark is set. Opening it clears the
  // mark, so one choice of File > Viewer serves one file.
  EXPECT_EQ(dispatcher().DoFileOpen(basic), nullptr);
  EXPECT_FALSE(dispatcher().mRAZarBool);
  EXPECT_TRUE(waitFor([] { return windows().size() == 3; }));
}

TEST_F(WebWinTest, AFileIsTakenOnceTheEngineShowsItsProgramWhateverItsCodes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("codes.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixes board codes above 127 and code 127 with characters that mean something in a script, in
    // markup or in a link: the quote, angle brackets, ampersand, hash and percent. One left
    // uncoded could end the program early or change it on its way to the page.
    f.write("10 PRINT \"\xB1\xDF\x7F'<>&#%\"\n20 ' \xE0\xFF\n");
  }
  auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
  w->setEmulatorBase(B0);
  ASSERT_TRUE(w->DoOpenRAZar(path));
  // The wait is on the title and not on the address text, because the engine may percent-code the
  // shown address differently from the link it was given. The window takes the file's name only
  // once it recognises the two as the same program.
  EXPECT_TRUE(waitFor([&] { return w->windowTitle() == QStringLiteral("codes.txt"); }))
      << w->UrlEF()->text().toStdString();
  EXPECT_EQ(w->mFile, QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(w->mFileKind, RAZarLogic::FileKind::Basic);
}

// The editor's own UTF-16 save opens as the program it holds, and what the board has no code for
// is named once, never carried into the page as other codes.
TEST_F(WebWinTest, AUnicodeFileOpensAsTheEditorReadsItAndWhatItLeftOutIsNamed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("u16.txt"));
  // The text holds one character of each sort: U+30A2, which the board has as code B1, and U+00B0,
  // which it lacks. The page must therefore get B1 alone between the quotes, and the single
  // message must name the other.
  ASSERT_TRUE(shelltest::writeFile(path, kwtest::unicodeFileForms(QStringLiteral(u"10 PRINT \"\u30A2\u00B0\"\n"))[1].second));
  auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
  w->setEmulatorBase(B0);
  ASSERT_TRUE(w->DoOpenRAZar(path));
  ASSERT_TRUE(waitFor([&] { return w->windowTitle() == QStringLiteral("u16.txt"); })) << w->UrlEF()->text().toStdString();
  EXPECT_EQ(OVFDModule::MakeRAZarToAsc(w->UrlEF()->text(), B0), QByteArray("10 PRINT \"\xB1\"\n"));
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_TRUE(services->fake.messages()[0].contains(QStringLiteral("u16.txt")) &&
              services->fake.messages()[0].contains(QStringLiteral(u"\u201C\u00B0\u201D (U+00B0)")))
      << services->fake.messages()[0].toStdString();
}

// Tells a finished save from one still to come when the bytes are the same before and after. It
// works because a save puts a new file in the old one's place, which changes the inode; a save
// that wrote into the existing file would make every wait on it run out. A path that cannot be
// examined gives 0.
ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
}

// Empty both for an empty file and for one that cannot be opened, so it can be polled while a save
// is still under way.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program opened from a Unicode text is saved over it as the same text (kana as kana, its mark
// or its lack of one, its line ends); a text whose bytes could be read two ways opens with a word
// on how it was read, though nothing was left out.
TEST_F(WebWinTest, SavingOverAUnicodeFileWritesTheSameKindOfText) {
  QTemporaryDir dir;
  const QString program = QStringLiteral(u"10 REM \u30AB\u30A6\u30F3\u30BF\u30FC\r\n20 PRINT \"\u30A2\u30A4\"\r\n");
  const auto forms = kwtest::unicodeFileForms(program);
  const auto added = kwtest::unicodeFileForms(program + QStringLiteral("30 END\r\n"));
  for (size_t i = 0; i < forms.size(); ++i) {
    const auto& [form, bytes] = forms[i];
    SCOPED_TRACE(form.toStdString());
    const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
    ASSERT_TRUE(shelltest::writeFile(path, bytes));
    services->fake.clear();
    auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
    w->setEmulatorBase(B0);
    ASSERT_TRUE(w->DoOpenRAZar(path));
    ASSERT_TRUE(waitFor([&] { return w->windowTitle() == QFileInfo(path).fileName(); })) << w->UrlEF()->text().toStdString();
    // The three prefixes are the marks of UTF-8, UTF-16 little-endian and UTF-16 big-endian. A
    // text that starts with none of them could also be read as board bytes, so only then is one
    // message on the reading expected.
    const bool unmarked = !bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF");
    EXPECT_EQ(services->fake.messages(),
              unmarked ? QStringList{QStringLiteral(u"\u201Cf%1.txt\u201D: Read as UTF-8 (no mark).").arg(i)} : QStringList())
        << services->fake.messages().join(u'|').toStdString();

    // Saved with no change: the file stays as it was, byte for byte.
    ino_t before = inodeOf(path);
    w->SaveBB()->click();
    ASSERT_TRUE(waitFor([&] { return inodeOf(path) != before; }, 8000));
    EXPECT_EQ(fileBytes(path).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());

    // A line added: the same kind of text, with the line.
    const QString code = w->UrlEF()->text().section(u'#', 1);
    // The new line is given with a bare %0A, yet the expected file has CR LF after "30 END": the
    // save uses the line ends of the file that was opened, not those of the page.
    evalJs(view(w), QStringLiteral("setProgram('%1')").arg(code + QStringLiteral("30%20END%0A")));
    before = inodeOf(path);
    w->SaveBB()->click();
    ASSERT_TRUE(waitFor([&] { return inodeOf(path) != before; }, 8000));
    EXPECT_EQ(fileBytes(path).toHex(' ').toStdString(), added[i].second.toHex(' ').toStdString());
    EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 0);
    delete w;
  }
}

// Saving over a UTF-8 text from which the board's reading left characters out: a change elsewhere
// keeps their line as it stood; a change of their line asks first, naming them, with Save As at
// hand, and writes nothing over the file unless told to.
TEST_F(WebWinTest, SavingOverAFileThatWouldLoseWhatTheBoardLacksAsksFirst) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kanji.txt"));
  const QString other = dir.filePath(QStringLiteral("other.txt"));
  const QByteArray file = QStringLiteral(u"10 REM \u521D\u671F\u5316 \u3057\u307E\u3059\n20 PRINT 1\n").toUtf8();
  const QString changed = QStringLiteral("10%20REM%20X%0A20%20PRINT%201%0A");
  const struct {
    const char* name;
    std::optional<kw::MsgResult> answer;  // none: line 20 is changed, and nothing is asked
  } cases[] = {
      {"another line changed", std::nullopt},
      {"its line changed, cancelled", kw::MsgResult::Cancel},
      {"its line changed, saved as another file", kw::MsgResult::Action},
      {"its line changed, saved over it", kw::MsgResult::Alternate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(shelltest::writeFile(path, file));
    // Removed in each round so that its existence later proves this round's Save As, and its
    // absence this round's Cancel.
    QFile::remove(other);
    auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
    w->setEmulatorBase(B0);
    ASSERT_TRUE(w->DoOpenRAZar(path));
    ASSERT_TRUE(waitFor([&] { return w->windowTitle() == QStringLiteral("kanji.txt"); })) << w->UrlEF()->text().toStdString();
    const QString code = w->UrlEF()->text().section(u'#', 1);
    // Without this text the replacement below would change nothing and the first case would no
    // longer test an edited line.
    ASSERT_TRUE(code.contains(QStringLiteral("20%20PRINT%201"))) << code.toStdString();
    const QString program = c.answer ? changed : QString(code).replace(QStringLiteral("20%20PRINT%201"), QStringLiteral("20%20PRINT%202"));
    evalJs(view(w), QStringLiteral("setProgram('%1')").arg(program));
    // Drops what opening the file reported, so the first message and the first call looked at
    // below belong to the save. The answers are then assigned, not appended, so one that an
    // earlier round left unused cannot be taken here.
    services->fake.clear();
    if (c.answer) services->fake.askAnswers = {*c.answer};
    services->fake.saveAnswers = {other};
    services->fake.saveFilterAnswers = {FileTypes1::TXTBASIC().nameFilter()};
    const ino_t before = inodeOf(path);
    w->SaveBB()->click();
    if (!c.answer) {
      ASSERT_TRUE(waitFor([&] { return inodeOf(path) != before; }, 8000));
      EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 0);
      // The kanji line as it stood, the changed line as the board's kana in UTF-8.
      EXPECT_EQ(QString::fromUtf8(fileBytes(path)),
                QStringLiteral(u"10 REM \u521D\u671F\u5316 \u3057\u307E\u3059\n20 PRINT 2\n"));
      delete w;
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return services->fake.count(kwtest::FakePlatformServices::Call::Ask) == 1; }, 8000));
    const QString asked = services->fake.messages().front();
    for (const char16_t* named : {u"\u201C\u521D\u201D (U+521D)", u"\u201C\u671F\u201D", u"\u201C\u5316\u201D"})
      EXPECT_TRUE(asked.contains(QString::fromUtf16(named))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("kanji.txt"))) << asked.toStdString();
    EXPECT_TRUE(services->fake.calls.front().messageSpec.actionCaption.startsWith(QStringLiteral("Save As")));
    switch (*c.answer) {
      case kw::MsgResult::Cancel:
        EXPECT_EQ(fileBytes(path), file);
        EXPECT_FALSE(QFileInfo::exists(other));
        break;
      case kw::MsgResult::Action:
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(other); }, 8000));
        EXPECT_EQ(fileBytes(path), file) << "the file read stays as it is";
        EXPECT_EQ(fileBytes(other), "10 REM X\n20 PRINT 1\n");
        // After saving elsewhere the window belongs to the new file, so a later plain save would
        // go there and not over the original.
        EXPECT_EQ(w->mFile, QFileInfo(other).absoluteFilePath());
        break;
      case kw::MsgResult::Alternate: {
        ASSERT_TRUE(waitFor([&] { return inodeOf(path) != before; }, 8000));
        const QByteArray saved = fileBytes(path);
        EXPECT_EQ(saved, "10 REM X\n20 PRINT 1\n");
        break;
      }
    }
    delete w;
  }
}

// The window shows slot 0 of a stack file; its save puts the page's program there and keeps the
// other slots as they were.
TEST_F(WebWinTest, SavingAStackFileKeepsItsOtherSlots) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stack.bin"));
  const QByteArray slot2 = OVFDModule::ConvertBasicToMem("10 PRINT 2").bytes;
  const QByteArray slot1 = OVFDModule::ConvertBasicToMem("10 PRINT 1").bytes;
  const QByteArray slot0 = OVFDModule::ConvertBasicToMem("10 PRINT 0").bytes;
  // Slots lie in the file in reverse: slot 0 is the last 1024 bytes and slot 2 the first. That is
  // why the window shows "10 PRINT 0", and why the checks below look at right(1024) for the saved
  // program.
  ASSERT_TRUE(shelltest::writeFile(path, slot2 + slot1 + slot0));
  auto* w = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
  w->setEmulatorBase(B0);
  ASSERT_TRUE(w->DoOpenRAZar(path));
  ASSERT_TRUE(waitFor([&] { return w->windowTitle() == QStringLiteral("stack.bin"); })) << w->UrlEF()->text().toStdString();
  EXPECT_TRUE(w->UrlEF()->text().endsWith(QStringLiteral("10%20PRINT%200%0A"))) << w->UrlEF()->text().toStdString();

  evalJs(view(w), QStringLiteral("setProgram('20%20END%0A')"));
  w->SaveBB()->click();
  const QByteArray saved = OVFDModule::ConvertBasicToMem("20 END").bytes;
  auto readBack = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ASSERT_TRUE(waitFor([&] { return readBack().right(1024) == saved; }, 8000));
  EXPECT_EQ(readBack(), slot2 + slot1 + saved);
  // As the loader opens it: the page's program in slot 0, the others as they were.
  const char* const programs[] = {"20 END", "10 PRINT 1", "10 PRINT 2"};
  for (qint64 slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    OVFDModule::ProgramText reopened = OVFDModule::LoadProgram(path, slot);
    ASSERT_TRUE(reopened.status.ok());
    // The loader's text may carry a byte order mark and a line end, which are no part of what is
    // compared, so both are taken off first.
    EXPECT_EQ(reopened.text.remove(QChar(0xFEFF)).trimmed(), QString::fromLatin1(programs[slot]));
  }
  EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
}

TEST_F(WebWinTest, AnEditorsWebButtonLinksOneWindowUntilItCloses) {
  EditWin* editor = newEditor(1);
  editor->setListingText(QStringLiteral("10 PRINT 1\n"));
  ASSERT_TRUE(editor->OVwBB()->isEnabled());
  editor->OVwBB_MenuSelected(B0);
  ASSERT_EQ(windows().size(), 1);
  RAZarWin* w = windows().first();
  EXPECT_EQ(recording(w)->loads, QStringList{B0 + "/#" + C});
  // The link is held at both ends: the editor knows it has a window and the window knows its
  // editor. Both ends have to agree for the next choice of a base to reuse this window.
  EXPECT_TRUE(editor->mRAZarWinBool);
  EXPECT_TRUE(w->mEdWinBool);
  EXPECT_EQ(w->mEdWin.data(), editor);

  editor->OVwBB_MenuSelected(B1);
  EXPECT_EQ(windows().size(), 1);
  EXPECT_EQ(w->mRAZarURL, B1);
  // The first load is skipped here. Moving the linked window to the other base loads the new
  // address twice, so a count of loads after a switch must expect two, where a new window has one.
  EXPECT_EQ(recording(w)->loads.mid(1), (QStringList{B1 + "/#" + C, B1 + "/#" + C}));

  w->close();
  // Closing the window must clear the editor's flag. If it stayed set, the next choice would aim
  // at a window that is gone instead of making a new one with its own single load.
  EXPECT_FALSE(editor->mRAZarWinBool);
  EXPECT_TRUE(windows().isEmpty());
  editor->OVwBB_MenuSelected(B0);
  ASSERT_EQ(windows().size(), 1);
  EXPECT_EQ(recording(windows().first())->loads, QStringList{B0 + "/#" + C});
}

// ---- Page exchange -------------------------------------------------------------------------------

TEST_F(WebWinTest, ABaseSwitchCarriesTheProgramAndExecJsPressesEsc) {
  RAZarWin* w = openAt(B0 + "/#" + C, B0);
  QStringList rows;
  for (QAction* a : w->RAzarBB()->menu()->actions()) rows << a->text();
  EXPECT_EQ(rows, (QStringList{B0, B1}));
  w->RAzarBB()->menu()->actions().at(1)->trigger();
  ASSERT_TRUE(waitFor([&] { return recording(w)->loads.count(B1 + "/#" + C) == 2; }));
  EXPECT_EQ(w->mRAZarURL, B1);
  EXPECT_TRUE(waitFor([&] { return w->UrlEF()->text() == B1 + "/#" + C; }));

  // The switch loaded another document, whose script starts afresh, so it has to be awaited again
  // before the button is pressed and kw.escs is read.
  ASSERT_TRUE(waitFor([&] { return evalJs(view(w), QStringLiteral("typeof kw")).toString() == "object"; }));
  w->ExeJSBB()->click();
  EXPECT_TRUE(waitFor([&] { return evalJs(view(w), QStringLiteral("kw.escs")).toInt() == 1; }));
  // The count has already reached one; the pause gives a second, unwanted press time to show up
  // before the count is checked again.
  webtest::spin(200);
  EXPECT_EQ(evalJs(view(w), QStringLiteral("kw.escs")).toInt(), 1);

  // A link new only after "#": the same document takes it, and the field follows.
  const QString other = B1 + "/#20%20END";
  // Only the part after "#" differs from the shown address, so the engine loads no new document.
  // The page has to react to the change of fragment for its screen to show "20 END".
  w->UrlEF()->setText(other);
  w->LoadBB()->click();
  EXPECT_TRUE(waitFor([&] {
    return evalJs(view(w), QStringLiteral("document.getElementById('screen').textContent")).toString() == "20 END";
  }));
  EXPECT_EQ(w->mRAZarPrg, other);

  // A page on neither base: the bare chosen base.
  const QString elsewhere = site->server.url(QStringLiteral("/other")).toString();
  w->UrlEF()->setText(elsewhere);
  w->LoadBB()->click();
  ASSERT_TRUE(waitFor([&] { return w->mRAZarPrg == elsewhere; }));
  // Cleared so that only the loads of the coming switch are compared. They are the bare base
  // without "/#", since there was no program to carry over.
  recording(w)->loads.clear();
  w->RAzarBB_MenuSelected(B0);
  ASSERT_TRUE(waitFor([&] { return recording(w)->loads.size() == 2; }));
  EXPECT_EQ(recording(w)->loads, (QStringList{B0, B0}));
}

TEST_F(WebWinTest, ToEditorWritesThePagesProgramIntoOneEditor) {
  RAZarWin* w = openAt(B0 + "/#", B0);
  // %EF%BD%B1 is UTF-8 for the half-width kana U+FF71. It stands for board code B1, which the
  // editor shows as U+01B1, that is, the code plus 0x100.
  evalJs(view(w), QStringLiteral("setProgram('10%20PRINT%20%22%EF%BD%B1%22%0A')"));
  const QString expected = QStringLiteral("10 PRINT \"") + QChar(0x01B1) + QStringLiteral("\"\n");
  w->OVWtoKiltwickBB()->click();
  ASSERT_TRUE(waitFor([&] { return w->mEdWinBool; }));
  auto* first = qobject_cast<EditWin*>(w->mEdWin.data());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mTargetOS, 1);
  EXPECT_EQ(first->listingText(), expected);

  // Again: the same editor.
  first->setListingText(QStringLiteral("junk"));
  w->OVWtoKiltwickBB()->click();
  ASSERT_TRUE(waitFor([&] { return first->listingText() == expected; }));
  EXPECT_EQ(w->mEdWin.data(), first);

  // A long text goes whole, in one step that Undo takes back.
  const QString longText = QString(12000, QLatin1Char('A'));
  first->setListingText(longText);
  first->mPrevData = longText;
  first->mNowData = longText;
  w->OVWtoKiltwickBB()->click();
  ASSERT_TRUE(waitFor([&] { return first->listingText() == expected; }));
  // The editor is shown and its list given the focus so that the menu's Undo acts on that field.
  // One Undo must bring back all 12000 characters.
  first->showEditor();
  first->ListEF->setFocus();
  kw::menu::dispatch(QStringLiteral("EditUndo"), first->ListEF);
  EXPECT_EQ(first->listingText(), longText);

  // A closed editor is no link: the next transfer makes a new one.
  delete first;
  w->OVWtoKiltwickBB()->click();
  ASSERT_TRUE(waitFor([&] { return w->mEdWin && w->mEdWin.data() != nullptr; }));
  auto* second = qobject_cast<EditWin*>(w->mEdWin.data());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->listingText(), expected);
}

// A page whose lines end in %0D%0A, %0A or %0D: "to Editor", Save as BASIC text (the file read
// back by the loader) and "to board" give the same program.
TEST_F(WebWinTest, EveryLineEndOfThePageGivesTheSameProgram) {
  const QString program = QStringLiteral("10 PRINT \"AB\"\n20 END\n");
  QTemporaryDir dir;
  for (const char* end : {"%0D%0A", "%0A", "%0D"}) {
    SCOPED_TRACE(end);
    const QString e = QString::fromLatin1(end);
    // Made anew in each round, so the wire starts empty and what it ends with was sent in this
    // round.
    shelltest::FakeTerminal terminal;
    terminal.connected = true;
    RAZarWin* w = openAt(B0 + "/#", B0);
    evalJs(view(w), QStringLiteral("setProgram('10%20PRINT%20%22AB%22") + e + QStringLiteral("20%20END") + e +
                        QStringLiteral("')"));

    w->OVWtoKiltwickBB()->click();
    ASSERT_TRUE(waitFor([&] { return w->mEdWinBool; }));
    auto* editor = qobject_cast<EditWin*>(w->mEdWin.data());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([&] { return !editor->listingText().isEmpty(); }));
    EXPECT_EQ(editor->listingText(), program);

    const QString path = dir.filePath(QStringLiteral("ends%1.txt").arg(e.size()));
    services->fake.saveAnswers.push_back(path);
    services->fake.saveFilterAnswers.push_back(FileTypes1::TXTBASIC().nameFilter());
    services->fake.clear();
    w->SaveBB()->click();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path); }, 8000));
    const OVFDModule::ProgramText reopened = OVFDModule::LoadProgram(path, 0);
    ASSERT_TRUE(reopened.status.ok());
    EXPECT_EQ(OVFDModule::U16toU8(reopened.text, true), program);

    w->SendBB()->click();
    ASSERT_TRUE(waitFor([&] { return terminal.wire.endsWith("20 END\n"); }, 8000)) << terminal.wire.toStdString();
    // NEW goes ahead of the program, so the board does not merge it with lines it already holds.
    // Only the end of the wire is compared, which leaves open what was sent before NEW.
    EXPECT_TRUE(terminal.wire.endsWith("NEW\n10 PRINT \"AB\"\n20 END\n")) << terminal.wire.toStdString();
    // The send must be over before the round ends, because the fake terminal goes out of scope
    // there.
    EXPECT_TRUE(waitFor([&] { return w->SendBB()->isEnabled(); }));
    EXPECT_EQ(services->fake.messages(), QStringList());
  }
}

TEST_F(WebWinTest, TypedCodesReachThePageFieldUnchanged) {
  RAZarWin* w = openAt(B1 + "/#", B1);
  // The mixed case gives its length, 11, explicitly: built from a plain string it would stop at
  // the NUL and lose the "e" after it. Code B1 must arrive as U+01B1, the display form, and the
  // others as they are.
  const struct {
    const char* name;
    QByteArray bytes;
    QString arrives;
  } cases[] = {
      {"a board code above 127", QByteArray("\xB1"), QString(QChar(0x01B1))},
      {"quotes, backslash, line ends and NUL", QByteArray("a'b\\c\"d\r\n\0e", 11),
       QString::fromLatin1("a'b\\c\"d\r\n\0e", 11)},
      {"a line feed", QByteArray("\n"), QStringLiteral("\n")},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w->DoImport(c.bytes);
    ++n;
    // Imports run in the page after DoImport has returned. Waiting for the count to reach n makes
    // sure that the last entry read below is this case's and not the one before.
    ASSERT_TRUE(waitFor([&] { return evalJs(view(w), QStringLiteral("kw.imports.length")).toInt() == n; }));
    EXPECT_EQ(evalJs(view(w), QStringLiteral("kw.imports[kw.imports.length - 1]")).toString(), c.arrives);
  }
  // An import runs three scripts, which clear the field, set it and press the button, so these are
  // the ones for the line feed. The middle one has 46 characters because the line feed is written
  // as a backslash and an n; a raw one would make it 45 and break the script's string.
  const QStringList scripts = recording(w)->scripts.mid(recording(w)->scripts.size() - 3);
  EXPECT_EQ(scripts.at(1).size(), 46);
}

TEST_F(WebWinTest, AReadWaitsForTheReloadedPageAndGivesUpAfterFiveSeconds) {
  shelltest::FakeTerminal terminal;
  terminal.connected = true;
  RAZarWin* w = openAt(B0 + "/#", B0);
  evalJs(view(w), "setProgram('" + C + "')");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("held.txt"));
  services->fake.saveAnswers.push_back(path);
  services->fake.saveFilterAnswers.push_back(FileTypes1::TXTBASIC().nameFilter());
  // Holds the next reply for a second and a half, well inside the five-second limit, so the save
  // has to wait and still succeed. The saved text shows that the page's program was read and not
  // the empty one it was opened with.
  site->delayNext = 1500;
  w->SaveBB()->click();
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path); }, 8000));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("10 PRINT 1\n"));

  // Never answered: a message after five seconds, nothing read, nothing sent.
  evalJs(view(w), QStringLiteral("setProgram('20%20END%0A')"));
  // Far longer than the window waits, so the limit is what ends the read; the test's own 9 seconds
  // leave room for the five. The wire must stay wholly empty, without even the NEW that begins a
  // send, and the button must be usable again.
  site->delayNext = 60000;
  w->SendBB()->click();
  ASSERT_TRUE(waitFor([&] { return services->fake.messages().contains(RAZarWin::reloadTimeoutMessage()); }, 9000));
  EXPECT_TRUE(terminal.wire.isEmpty());
  EXPECT_TRUE(w->SendBB()->isEnabled());
  EXPECT_FALSE(w->mEdWinBool);
}

// ---- Life ------------------------------------------------------------------------------------------

TEST_F(WebWinTest, PalettesDropsNewWindowsAndThePagesOwnEditing) {
  RAZarWin* w = openAt(B1 + "/#" + C, B1);
  // The page's own Select All and Copy.
  QGuiApplication::clipboard()->clear();
  w->activateWindow();
  w->hv()->setFocus();
  // A web view takes its keys through an inner widget, its focus proxy, so that one is focused as
  // well.
  if (QWidget* proxy = w->hv()->focusProxy()) proxy->setFocus();
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditSelectAll"), w->hv()));
  // Selecting happens in the page's own process after the call returns; a copy made at once could
  // find nothing selected.
  webtest::spin(200);
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditCopy"), w->hv()));
  EXPECT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("10 PRINT 1")); }));

  w->ChrBB()->click();
  // Each press opens another palette and mChrWin keeps the latest, so the first one is remembered
  // here before it is replaced.
  QPointer<QWidget> first = w->mChrWin;
  w->ChrBB()->click();
  QPointer<QWidget> second = w->mChrWin;
  ASSERT_TRUE(first && second && first != second);

  // Three dropped shortcuts: the first opens.
  QTemporaryDir dir;
  QStringList paths;
  for (const char* program : {"10%20A", "20%20B", "30%20C"}) {
    const QString path = dir.filePath(QString::fromLatin1(program) + ".url");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RAZarLogic::fileContent(RAZarLogic::FileKind::Url, B0 + "/#" + program));
    paths << path;
  }
  recording(w)->loads.clear();
  w->Event_DropObject(paths);
  // The loads are recorded during the drop itself, so no wait is needed. The first file is loaded
  // twice and the other two not at all.
  EXPECT_EQ(recording(w)->loads, (QStringList{B0 + "/#10%20A", B0 + "/#10%20A"}));
  // The file is the window's once the page shows its program.
  ASSERT_TRUE(waitFor([&] { return w->UrlEF()->text() == B0 + "/#10%20A"; }));
  EXPECT_EQ(w->mRAZarURL, B0);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("10%20A.url"));

  // File > New on base 1: an empty window on base 1.
  w->mRAZarURL = B1;
  w->_FileNew_Action();
  ASSERT_TRUE(waitFor([] { return windows().size() == 2; }));
  RAZarWin* made = windows().first() == w ? windows().last() : windows().first();
  EXPECT_EQ(made->mRAZarURL, B1);
  EXPECT_TRUE(waitFor([&] { return made->UrlEF()->text() == B1 + "/#"; }));

  // Closing the window closes the palette it opened last.
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Only the palette in mChrWin closes with the window; the earlier one stays alive. The later one
  // may be deleted or merely hidden by now, and the check accepts both.
  EXPECT_TRUE(first);
  EXPECT_TRUE(!second || !second->isVisible());
}

}  // namespace
