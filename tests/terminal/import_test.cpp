// The listing import on a fake board: the commands typed, the printout read back from the
// receive view and delivered to an editor or the web emulator, and the ways an import ends.
#include "terminal/TermTestEnv.h"

#include "platform/CaptureSinks.h"
#include "platform/FileDispatchPort.h"
#include "platform/ListingEditor.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"
#include "terminal/TermListing.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

using namespace termtest;

namespace {

// An editor that records what the import does to it.
class RecordingEditor final : public QWidget, public kw::ListingEditor {
public:
  explicit RecordingEditor(int kind) : mKind(kind) {}
  QString listingText() const override { return text; }
  void setListingText(const QString& t) override {
    text = t;
    ++texts;
  }
  // Counts a recolour of the whole text, with both bounds at -1, so a test expecting one recolour
  // checks the arguments too.
  void ChangeSyntaxColor(bool all, qint64 from, qint64 to) override {
    if (all && from == -1 && to == -1) ++recolours;
  }
  void showEditor() override { ++shown; }
  int machineKind() const override { return mKind; }
  QString text;
  int texts = 0, recolours = 0, shown = 0;

private:
  int mKind;
};

// New editors as the tool window opens them, recorded.
class RecordingFiles final : public kw::FileDispatchPort {
public:
  RecordingFiles() { kw::setFileDispatchPort(this); }
  ~RecordingFiles() override { kw::setFileDispatchPort(nullptr); }
  QWidget* DoFileNew(int targetOS) override {
    // The vector owns the editors through unique_ptr, so the raw pointer returned stays valid when
    // a later push moves the vector's storage.
    editors.push_back(std::make_unique<RecordingEditor>(targetOS));
    return editors.back().get();
  }
  QWidget* DoFileOpen(const QString&) override { return nullptr; }
  void ToolDropObject(const QStringList&) override {}
  std::vector<std::unique_ptr<RecordingEditor>> editors;
};

// The web emulator's window.
class RecordingWeb final : public QObject, public kw::BoardListingSink {
public:
  void SetBoardData(const QString& listing) override { listings << listing; }
  QStringList listings;
};

class ImportTest : public BoardTermTest {
protected:
  RecordingFiles files;
  void SetUp() override {
    virtualClock = true;
    BoardTermTest::SetUp();
    // Reads panel at each call, so a test can change machine between two imports by assigning it:
    // 1 leads to LOAD and LIST, 2 to cat.
    core->naviTargetOS = [this] { return panel; };
  }
  // Runs paced sends and the polls until done() holds (or the time is up).
  bool settle(const std::function<bool()>& done, int timeoutMs = 4000) {
    return kwtest::waitUntil(
        [&] {
          // The clock is drained before done() is asked, on each check, so the condition sees the
          // effect of sends and polls that have come due.
          clock->runUntilIdle();
          return done();
        },
        timeoutMs);
  }
  // Lets the polls run a while with nothing expected.
  void idle(int ms) {
    kwtest::waitUntil(
        [&] {
          clock->runUntilIdle();
          // Never satisfied, so the wait lasts its full time and its result is dropped.
          return false;
        },
        ms);
  }
  // As the windows ask: through the terminal port.
  void acquire(const QString& number, QObject* editor = nullptr) {
    kw::TermSendPort* term = port.get();
    term->DoAcquireList(number, editor);
  }
  int panel = 1;
};

// ESC and DC4 go out ahead of the commands. LIST is left out because it follows only once the
// board has answered LOAD5.
const QByteArray kLoadLines = hex("1B 14") + "CLS\nLOAD5\n";

TEST_F(ImportTest, OrvaneProgramIsLoadedListedAndOpenedInANewEditor) {
  EXPECT_TRUE(port->acquireListAvailable());  // the tool window's and editors' Import come on
  pref().mEditorSyntaxColor = 1;
  board->answer("LOAD5\n", "LOAD5\nLoaded 10byte\nOK\n");
  board->answer("LIST\n", "LIST\n10 PRINT 1\n20 GOTO 10\nOK\n");
  acquire(QStringLiteral("5"));  // the tool window's Import
  ASSERT_TRUE(settle([&] { return !files.editors.empty(); }));
  EXPECT_EQ(board->received(), kLoadLines + "LIST\n");
  RecordingEditor& editor = *files.editors.front();
  EXPECT_EQ(editor.machineKind(), 1);
  EXPECT_EQ(editor.text, QStringLiteral("10 PRINT 1\n20 GOTO 10"));
  EXPECT_EQ(editor.recolours, 1);
  EXPECT_EQ(editor.shown, 1);
  EXPECT_FALSE(core->importRunning());
}

// No answer is scripted, so the test itself decides when the load finishes. The polls during
// idle() must leave the received bytes unchanged; only the answer sent by hand lets LIST go out.
TEST_F(ImportTest, ListIsTypedOnlyAfterTheBoardLoaded) {
  acquire(QStringLiteral("5"));
  ASSERT_TRUE(settle([&] { return board->received() == kLoadLines; }));
  idle(400);  // several polls without an answer
  EXPECT_EQ(board->received(), kLoadLines);
  board->send("LOAD5\nLoaded 10byte\nOK\n");
  ASSERT_TRUE(settle([&] { return board->received().endsWith("LIST\n"); }));
  EXPECT_EQ(board->received(), kLoadLines + "LIST\n");
}

TEST_F(ImportTest, FileErrorIsShownAndNothingIsListed) {
  board->answer("LOAD5\n", "LOAD5\nFile error\n");
  acquire(QStringLiteral("5"));
  ASSERT_TRUE(settle([&] { return !services.messages().isEmpty(); }));
  EXPECT_EQ(services.messages(), QStringList{QStringLiteral("File Error...")});
  // Gives a LIST typed by mistake time to reach the board before the received bytes are compared.
  idle(300);
  EXPECT_EQ(board->received(), kLoadLines);
  EXPECT_TRUE(files.editors.empty());
  EXPECT_FALSE(core->importRunning());
}

// Checks the text cutting on its own, without a board. In the first view the last LIST line wins
// and the first OK line after it ends the listing, so "old" and "20 B" are dropped and "10 A"
// remains, without its line end. In the view with control pairs, "O\x15\x1eK" is an OK line only
// after the pair is removed, so the cleaning has to come before the search for the end.
TEST_F(ImportTest, ListingIsCutAndCleanedFromTheView) {
  const QString bom(QChar(0xFEFF));
  struct Case {
    const char* name;
    QString view;
    bool complete;
    QString listing;
  } cases[] = {
      {"between the last LIST line and the next OK line", "x\nLIST\nold\nOK\nLIST\n10 A\nOK\n20 B\nOK\n", true,
       "10 A"},
      {"no OK line yet", "x\nLIST\n10 A\n20 B\n", false, ""},
      {"OK right after LIST: nothing listed", "x\nLIST\nOK\n", true, ""},
      {"no LIST line: the whole view", "\n10 A\nOK\n", true, "\n10 A"},
      {"cursor and clear pairs removed", QStringLiteral("x\nLIST\n10 \x15\x1e" "A\x13\x0c\nO\x15\x1eK\n"), true,
       "10 A"},
      {"a mark after a line end goes, a leading one stays",
       "x\nLIST\n" + bom + "10 A\n" + bom + "20 B\r\n30 C\nOK\n", true, bom + "10 A\n20 B\n30 C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString listing;
    EXPECT_EQ(TermListing::listing(c.view, &listing), c.complete);
    // Without an end line the import has to go on waiting, so the output text is compared only for
    // a complete listing.
    if (c.complete) {
      EXPECT_EQ(listing, c.listing);
    }
  }
  EXPECT_EQ(TermListing::loadAnswer(QStringLiteral("LOAD5\nOK\nLOAD5\n"), QStringLiteral("LOAD5")),
            TermListing::LoadAnswer::Waiting);  // an OK before the last echo is an older answer
  EXPECT_EQ(TermListing::loadAnswer(QStringLiteral("LOAD5\nFile error\n"), QStringLiteral("LOAD5")),
            TermListing::LoadAnswer::FileError);
  EXPECT_EQ(TermListing::loadAnswer(QStringLiteral("LOAD5\nOK\n"), QStringLiteral("LOAD5")),
            TermListing::LoadAnswer::Loaded);  // the answer line right after the echo
}

// Fennick needs one command and no load step, and nothing is sent ahead of it. The number "." is
// typed as it is, while "0" becomes "@0". The "lash>" prompt ends the printout and is cut off, but
// the line end before it stays, giving "print(1)\n".
TEST_F(ImportTest, FennickCommandsAndPrintout) {
  panel = 2;
  struct Case {
    const char* number;
    QByteArray command;
  } cases[] = {{".", "cat .\n"}, {"0", "cat @0\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Empties the record of the previous case, so that the comparison below sees this case's
    // command alone.
    board->takeReceived();
    board->answer(c.command, c.command + "print(1)\nlash>");
    acquire(QString::fromLatin1(c.number));
    const size_t before = files.editors.size();
    ASSERT_TRUE(settle([&] { return files.editors.size() > before; }));
    EXPECT_EQ(board->received(), c.command);
    EXPECT_EQ(files.editors.back()->machineKind(), 2);
    EXPECT_EQ(files.editors.back()->text, QStringLiteral("print(1)\n"));
    EXPECT_EQ(files.editors.back()->shown, 1);
  }
}

// The view starts with a finished printout of the very same command, prompt included. The import
// must not take it as its answer: the new one comes half a second later, and its text has to be
// the one delivered.
TEST_F(ImportTest, FennickWaitsForANewPrintoutBehindAnOldOne) {
  panel = 2;
  views.res = QStringLiteral("cat @0\nold(1)\nlash>");
  QTimer::singleShot(500, board, [this] { board->send("cat @0\nnew(2)\nlash>"); });
  acquire(QStringLiteral("0"));
  ASSERT_TRUE(settle([&] { return !files.editors.empty(); }));
  EXPECT_EQ(files.editors.front()->text, QStringLiteral("new(2)\n"));
}

TEST_F(ImportTest, ImportIntoTheAskingEditorOrANewOneWhenItClosed) {
  auto asking = std::make_unique<RecordingEditor>(1);
  board->answer("LOAD5\n", "LOAD5\nOK\n");
  board->answer("LIST\n", "LIST\n10 END\nOK\n");
  acquire(QStringLiteral("5"), asking.get());
  ASSERT_TRUE(settle([&] { return asking->shown == 1; }));
  EXPECT_EQ(asking->text, QStringLiteral("10 END"));
  EXPECT_TRUE(files.editors.empty());

  acquire(QStringLiteral("5"), asking.get());
  // The import was given a plain QObject pointer, so it has to notice that the object is gone. The
  // listing is then not lost but opens in a new editor.
  asking.reset();  // the editor closes while the board lists
  ASSERT_TRUE(settle([&] { return !files.editors.empty() && files.editors.front()->shown == 1; }));
  EXPECT_EQ(files.editors.front()->text, QStringLiteral("10 END"));
}

TEST_F(ImportTest, WebEmulatorGetsTheListingAsAnOrvaneImport) {
  panel = 2;  // the terminal's panel on Fennick: a web import still loads and lists
  RecordingWeb web;
  board->answer("LOAD7\n", "LOAD7\nOK\n");
  board->answer("LIST\n", "LIST\n10 ?1\nOK\n");
  port->setRAZarWin(&web);
  port->setRAZarWinBool(true);
  acquire(QStringLiteral("7"));
  // The request itself uses up the flag, before the board has answered, so it cannot steer a later
  // import to the web window.
  EXPECT_FALSE(port->mRAZarWinBool());
  ASSERT_TRUE(settle([&] { return !web.listings.isEmpty(); }));
  EXPECT_EQ(web.listings, QStringList{QStringLiteral("10 ?1")});
  EXPECT_TRUE(files.editors.empty());
  // The window stays registered after the delivery; the cleared flag alone sends the next import
  // to an editor.
  EXPECT_EQ(port->mRAZarWin(), &web);

  // The next import, from anywhere else, goes to an editor again.
  panel = 1;
  acquire(QStringLiteral("7"), nullptr);
  ASSERT_TRUE(settle([&] { return !files.editors.empty(); }));
  EXPECT_EQ(web.listings.size(), 1);
}

// The flag has to be cleared even when no import can start. Left set, it would send the next
// import, perhaps one asked for by an editor, to the web window.
TEST_F(ImportTest, WebImportWhileDisconnectedLeavesNoFlag) {
  RecordingWeb web;
  core->DoDisconnect();
  port->setRAZarWin(&web);
  port->setRAZarWinBool(true);
  acquire(QStringLiteral("5"));
  EXPECT_FALSE(port->mRAZarWinBool());
  EXPECT_FALSE(core->importRunning());
  EXPECT_FALSE(kw::sequenceRunner().busy());
}

// Each case ends an import that is waiting for its answer. A timeout and another command's ESC are
// reported in one message; Escape and a closed port, the user's own doing, end it silently.
TEST_F(ImportTest, ImportsEndWithoutAnAnswer) {
  struct Case {
    const char* name;
    int panel;
    std::function<void()> end;
    bool message;
  } cases[] = {
      {"silent board", 1, [this] { clock->advance(TermCore::kImportTimeoutMs); }, true},
      {"silent Fennick board", 2, [this] { clock->advance(TermCore::kImportTimeoutMs); }, true},
      {"Escape typed", 1, [this] { core->TermKeyDown("\x1b"); }, false},
      {"port closed", 1, [this] { core->DoDisconnect(); }, false},
      // Another command's ESC (a UART button's) breaks the listing: said, unlike the user's Escape.
      {"another command's ESC", 1,
       [this] {
         core->UARTBB_Action(0);
         // Runs the event loop, through which the button's message arrives, before the case checks
         // that the import has ended.
         kwtest::spin(20);
       },
       true},
      {"another command's ESC, Fennick board", 2,
       [this] {
         core->UARTBB_Action(0);
         kwtest::spin(20);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case that closes the port leaves the core disconnected for the one after it.
    if (!core->mConnected) core->DoConnect();
    panel = c.panel;
    services.clear();
    // The late answer of the previous case would otherwise still be in the view and could be read
    // as this import's.
    views.res.clear();
    acquire(QStringLiteral("5"));
    // Waits until the commands are out and the sequence runner is free, so the case ends an import
    // that is waiting for the board, not one still typing.
    ASSERT_TRUE(settle([&] { return !board->received().isEmpty() && !kw::sequenceRunner().busy(); }));
    board->takeReceived();
    c.end();
    ASSERT_TRUE(settle([&] { return !core->importRunning(); }));
    EXPECT_EQ(services.messages().size(), c.message ? 1 : 0);
    // A late answer lists nothing and delivers nothing.
    board->send("\nOK\nLIST\n10 A\nOK\n");
    idle(500);
    // To an import still alive, the late text would matter twice: its first OK could pass for a
    // finished load and bring out LIST, and the lines after it are a complete listing that would
    // open an editor.
    EXPECT_FALSE(board->received().contains("LIST"));
    EXPECT_TRUE(files.editors.empty());
  }
}

}  // namespace
