// The upload window with the real client: FTP uploads to a loopback FTP server with one user,
// card uploads to a loopback stand-in of the card's upload interface, and what the window leaves
// in the editor and the preferences.
#include "TransferFixture.h"

#include "support/StandInWatcher.h"

#include "editor/EditDocs.h"
#include "platform/ToolRunner.h"
#include "transfer/UpWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace transfertest;

namespace {

const QString kUser = QStringLiteral("u");
// The blank, the semicolon and the quote are there on purpose: they go wrong if the password is
// not quoted on its way to the client. The searches below use only a part before the quote, so an
// escaped quote could not hide a leak.
const QString kPassword = QStringLiteral("p w;x\"");

// Gives the tests an editor, a saved program and a window made from both. The window deletes
// itself after a success or a cancel, so it is held by a QPointer, and a null pointer is how the
// tests see that it has closed.
class UploadTest : public TransferTest {
protected:
  QTemporaryDir local;
  QString program;  // the saved program file
  QByteArray bytes;
  EditWin* editor = nullptr;
  QPointer<UpWin> win;

  void SetUp() override {
    TransferTest::SetUp();
    // Drops the default download sites, which would otherwise appear as fallback rows in the
    // upload window's site list.
    pref().mDwnURL = {};
    // Holds each byte value from 0 to 255 once, so a transfer that stopped at a zero byte or
    // converted line ends would change the file.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    program = local.filePath(QStringLiteral("prog.bin"));
    ASSERT_TRUE(writeBytes(program, bytes));
    editor = newEditor(1);
    ASSERT_TRUE(editor);
  }
  void TearDown() override {
    // Deletes a window that a test left open before the base class takes its fixture down; on a
    // null pointer this does nothing.
    delete win.data();
    TransferTest::TearDown();
  }
  // The editor is filled first because Prepare takes the window's values from it. The pointer is
  // simply overwritten, so an earlier window has to be gone or deleted before the next call. The
  // window is shown without a modal loop, which leaves control with the test.
  void prepare(const QString& site, const QString& name, const QString& user, const QString& password) {
    editor->mFtpURL = site;
    editor->mUpName = name;
    editor->mFtpUsr = user;
    editor->mFtpPwd = password;
    win = UpWin::Prepare(editor, program);
    win->show();
  }
  // Waits until the status label leaves its idle text or the window is gone. An FTP upload may
  // show a progress figure before its result, so tests of a running FTP transfer wait for the
  // process or for the final text instead.
  bool ended() {
    return kwtest::waitUntil([&] { return win.isNull() || win->ErrLV()->text() != QStringLiteral("ーーー"); }, 15000);
  }
};

TEST_F(UploadTest, FtpUploadLandsWithoutThePasswordOnTheCommandLine) {
  FtpServer ftp(kUser, kPassword);
  ASSERT_NE(ftp.port(), 0);
  prepare(QStringLiteral("ftp://127.0.0.1:%1/dir").arg(ftp.port()), QStringLiteral("5.bin"), kUser, kPassword);
  // The site does not lie under the card's address, so the window leaves the card box off and the
  // account fields open.
  EXPECT_FALSE(win->FlashAirCB()->isChecked());
  EXPECT_TRUE(win->UserNameEF()->isEnabled());
  win->StartPB()->click();
  // Looks at the process while it runs; a short upload may already be over, and the second
  // condition keeps the wait from running into its limit.
  ASSERT_TRUE(kwtest::waitUntil([&] { return win->UpdwnSH()->processId() != 0 || !win->UpdwnSH()->isRunning(); }));
  const qint64 pid = win->UpdwnSH()->processId();
  const QByteArray cmdline = pid ? readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)) : QByteArray();
  // Arguments in /proc are separated by zero bytes, but a blank inside an argument stays a blank,
  // so a password given as an argument would show up as "p w".
  EXPECT_FALSE(cmdline.contains("p w")) << cmdline.toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{win->StartPB(), win->SiteCB(), win->NameCB(), win->ShowURLPB()})
    EXPECT_FALSE(w->isEnabled());

  // Skips the idle text and a first progress figure of 0, so that the checks below meet the
  // result.
  ASSERT_TRUE(kwtest::waitUntil([&] { return win->ErrLV()->text() != QStringLiteral("ーーー") &&
                                              win->ErrLV()->text() != QStringLiteral("0"); }, 15000));
  // Started as soon as the result is seen. It measures that the window keeps its success message
  // on screen for at least 800 ms before it closes by itself.
  QElapsedTimer shown;
  shown.start();
  EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("Success!!!"));
  EXPECT_EQ(win->UploadProgress()->value(), 100);
  EXPECT_EQ(readFile(ftp.root() + QStringLiteral("/dir/5.bin")), bytes);
  ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }, 3000));
  EXPECT_GE(shown.elapsed(), 800);
  // Shows that the account did reach the server, even though the command line did not carry it.
  EXPECT_TRUE(ftp.output().contains("LOGIN u"));

  // The editor and the preferences keep what was used; the password only in the store.
  EXPECT_EQ(editor->mFtpURL, QStringLiteral("ftp://127.0.0.1:%1/dir").arg(ftp.port()));
  EXPECT_EQ(editor->mUpName, QStringLiteral("5.bin"));
  EXPECT_EQ(editor->mFtpPwd, kPassword);
  const QByteArray kwk = readFile(preferencesFile());
  EXPECT_TRUE(kwk.contains("LastFtpURL=ftp://127.0.0.1:"));
  EXPECT_TRUE(kwk.contains("LastFtpUsr=u\n"));
  EXPECT_FALSE(kwk.contains("p w;x"));
  bool stored = false;
  // Looks for the setting's name anywhere in the key, but for the whole password as the value.
  for (auto it = store.entries.cbegin(); it != store.entries.cend(); ++it)
    if (it.key().contains(QStringLiteral("LastFtpPwd")) && it.value() == kPassword) stored = true;
  EXPECT_TRUE(stored);

  // The next online save proposes the same values.
  win = UpWin::Prepare(editor, program);
  EXPECT_EQ(win->SiteCB()->currentText(), editor->mFtpURL);
  EXPECT_EQ(win->NameCB()->currentText(), QStringLiteral("5.bin"));
  EXPECT_EQ(win->PassowrdEF()->text(), kPassword);
  EXPECT_EQ(win->PassowrdEF()->echoMode(), QLineEdit::Password);
}

TEST_F(UploadTest, SchemesAndFailures) {
  FtpServer ftp(kUser, kPassword);
  ASSERT_NE(ftp.port(), 0);
  struct Case {
    const char* what;
    QString site;
    // Left empty for the ftps case, where the number depends on how the TLS handshake fails. The
    // closed port has a fixed one: 7 is curl's code for a connection that could not be made.
    QString shown;  // empty: any error
    const char* landed;
  } const cases[] = {
      {"web address goes by FTP", QStringLiteral("http://127.0.0.1:%1/web/").arg(ftp.port()), QStringLiteral("Success!!!"), "/web/6.bin"},
      {"a site folder with a blank", QStringLiteral("ftp://127.0.0.1:%1/sub dir").arg(ftp.port()), QStringLiteral("Success!!!"), "/sub dir/6.bin"},
      {"a site folder typed encoded", QStringLiteral("ftp://127.0.0.1:%1/typed%20enc/").arg(ftp.port()), QStringLiteral("Success!!!"), "/typed enc/6.bin"},
      {"protected stays protected", QStringLiteral("ftps://127.0.0.1:%1/sec").arg(ftp.port()), QString(), nullptr},
      {"closed port", QStringLiteral("ftp://127.0.0.1:%1/d").arg(closedPort()), QStringLiteral("Error!!!...#7"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One server serves all the cases, so its log grows; a failing case is compared with the count
    // before it, not with zero.
    const int logins = int(ftp.output().count("LOGIN"));
    prepare(c.site, QStringLiteral("6.bin"), kUser, kPassword);
    win->StartPB()->click();
    // Waits for the process and not for the window: a success stays on screen for a while, so the
    // label can still be read afterwards.
    ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull() || !win->UpdwnSH()->isRunning(); }, 15000));
    ASSERT_FALSE(win.isNull());
    if (c.shown.isEmpty())
      EXPECT_TRUE(win->ErrLV()->text().startsWith(QStringLiteral("Error!!!...#"))) << win->ErrLV()->text().toStdString();
    else
      EXPECT_EQ(win->ErrLV()->text(), c.shown);
    if (c.landed) {
      EXPECT_EQ(readFile(ftp.root() + QLatin1String(c.landed)), bytes);
    } else {
      // With ftps the TLS handshake comes before the account is sent, so a server that speaks
      // plain FTP must not see a further login.
      EXPECT_EQ(int(ftp.output().count("LOGIN")), logins);
      EXPECT_TRUE(win->ErrLV()->styleSheet().contains(QStringLiteral("#FF0000")));
      // Longer than the 800 ms for which a success is at least shown, so a window that closed
      // after a failure as it does after a success would be noticed.
      kwtest::spin(1200);
      EXPECT_FALSE(win.isNull());  // a failed upload leaves the window open
    }
    // Removes the window of this round, open or about to close, before prepare() puts the next one
    // into the pointer.
    delete win.data();
  }
}

// A watcher of tool runs that cannot start, or ends without starting the client, is named with its
// reason in the status (whole in its tip), never "Success!!!" nor the client's "#127"; the window
// stays open.
TEST_F(UploadTest, AWatcherThatDidNotStartTheClientIsNamed) {
  FtpServer ftp(kUser, kPassword);
  ASSERT_NE(ftp.port(), 0);
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    // Has to exist before the upload starts and lasts for one round, so each fault is tried on its
    // own.
    const kwtest::StandInWatcher watcher(fault);
    prepare(QStringLiteral("ftp://127.0.0.1:%1/w/").arg(ftp.port()), QStringLiteral("6.bin"), kUser, kPassword);
    win->StartPB()->click();
    ASSERT_TRUE(ended());
    ASSERT_FALSE(win.isNull());
    EXPECT_TRUE(win->ErrLV()->text().startsWith(QStringLiteral("Error!!!..."))) << win->ErrLV()->text().toStdString();
    // The label may hold just the start of the reason, so the full wording is looked for in the
    // tool tip.
    EXPECT_TRUE(watcher.named(win->ErrLV()->toolTip())) << win->ErrLV()->toolTip().toStdString();
    EXPECT_FALSE(QFile::exists(ftp.root() + QStringLiteral("/w/6.bin")));
    kwtest::spin(1200);
    EXPECT_FALSE(win.isNull()) << "a failed upload leaves the window open";
    delete win.data();
  }
}

// An ssh site is reached by ssh or not at all: the FTP server at its address never sees the
// account (curl, speaking ssh to a server that does not, waits until Cancel).
TEST_F(UploadTest, AnSshSiteIsNeverReachedByFtp) {
  FtpServer ftp(kUser, kPassword);
  ASSERT_NE(ftp.port(), 0);
  prepare(QStringLiteral("sftp://127.0.0.1:%1/sec").arg(ftp.port()), QStringLiteral("6.bin"), kUser, kPassword);
  win->StartPB()->click();
  // Here the wait is meant to run out: it gives a wrong FTP login two seconds to appear. The log
  // is read again after the cancel, in case one came later.
  EXPECT_FALSE(kwtest::waitUntil([&] { return ftp.output().contains("LOGIN"); }, 2000));
  EXPECT_NE(win->ErrLV()->text(), QStringLiteral("Success!!!"));
  // Cancel has to end a client that is still waiting and close the window, since the transfer
  // would not end by itself.
  win->CancelPB()->click();
  EXPECT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }));
  EXPECT_FALSE(ftp.output().contains("LOGIN"));
}

// Whatever the typed name holds, the file lands under that name in the site's folder, and
// nowhere else; the user's own curl configuration changes nothing.
TEST_F(UploadTest, NamesLandAsTyped) {
  // If curl read this file, its "quote" line would create a folder "curlrc" on the server. The
  // last check of this test, that the root holds nothing but "dir", would then fail.
  ASSERT_TRUE(writeBytes(QDir::home().filePath(QStringLiteral(".curlrc")), "quote = \"MKD curlrc\"\n"));
  FtpServer ftp(kUser, kPassword);
  ASSERT_NE(ftp.port(), 0);
  const QString site = QStringLiteral("ftp://127.0.0.1:%1/dir").arg(ftp.port());
  // Collects the names of all rounds and is sorted again after each one, because the folder
  // listing it is compared with comes sorted by name.
  QStringList landed;
  for (const char* typed : {"my prog.txt", "a#b.txt", "a?b.txt", "%41.txt", "x%2Fy.txt"}) {
    SCOPED_TRACE(typed);
    const QString name = QString::fromUtf8(typed);
    prepare(site, name, kUser, kPassword);
    // The address the window shows must lead back to the typed name: "a?b.txt" appears as
    // "a%3Fb.txt" and decodes once to the original.
    EXPECT_EQ(QUrl::fromPercentEncoding(win->GetUpURL().section(u'/', -1).toUtf8()), name);
    win->StartPB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull() || !win->UpdwnSH()->isRunning(); }, 15000));
    ASSERT_FALSE(win.isNull());
    EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("Success!!!"));
    landed << name;
    landed.sort();
    // Compares the whole listing, not just the new file, so a stray "A.txt" from decoding
    // "%41.txt" once too often would be caught.
    EXPECT_EQ(QDir(ftp.root() + QStringLiteral("/dir")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              landed);
    EXPECT_EQ(readFile(ftp.root() + QStringLiteral("/dir/") + name), bytes);
    delete win.data();
  }
  EXPECT_EQ(QDir(ftp.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dir")});
}

// Nothing goes out, and nothing is kept, for a site the upload cannot reach as given or a name
// that is more than one file.
TEST_F(UploadTest, UnreachableSitesAndFolderNamesAreRefused) {
  struct Case {
    // Two sites with a scheme the upload does not take, then two names that are not one plain
    // file. The FTP sites point at a closed port, so a name that slipped through would end in a
    // client error instead of the idle label.
    QString site, name;
  } const cases[] = {
      {QStringLiteral("file:///tmp/up"), QStringLiteral("5.bin")},
      {QStringLiteral("smb://127.0.0.1/share"), QStringLiteral("5.bin")},
      {QStringLiteral("ftp://127.0.0.1:%1/dir").arg(closedPort()), QStringLiteral("sub/5.bin")},
      {QStringLiteral("ftp://127.0.0.1:%1/dir").arg(closedPort()), QStringLiteral("..")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.site + u' ' + c.name).toStdString());
    // Empties the recorded beeps and messages, so that the count of one below belongs to this
    // case.
    fake().clear();
    prepare(c.site, c.name, kUser, kPassword);
    win->StartPB()->click();
    // The refusal comes within the click itself, before a process starts. The label stays idle and
    // Start stays enabled, so the user can correct the entry and try again.
    EXPECT_FALSE(win->UpdwnSH()->isRunning());
    EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("ーーー"));
    EXPECT_TRUE(win->StartPB()->isEnabled());
    EXPECT_EQ(fake().beeps(), 1);
    ASSERT_EQ(fake().messages().size(), 1);
    // The message has to name the part at fault: the site when the name is the valid "5.bin",
    // otherwise the name.
    EXPECT_TRUE(fake().messages()[0].contains(c.name == QLatin1String("5.bin") ? c.site : c.name));
    // A refused site must not become the last used one, or the window would propose it again.
    EXPECT_TRUE(pref().mLastFtpURL.isEmpty());
    delete win.data();
  }
}

// Adds a loopback web server that plays the card, on top of the editor and program of UploadTest.
class CardTest : public UploadTest {
protected:
  kwtest::LoopbackHttpServer card;
  void SetUp() override {
    UploadTest::SetUp();
    pref().mFlashAirURL = card.url(QString()).toString();
    // The card's address is kept without a closing slash, because card sites and calls are formed
    // by adding "/..." to it; with the slash left on, paths would begin with two.
    if (pref().mFlashAirURL.endsWith(u'/')) pref().mFlashAirURL.chop(1);
    // The default reply lets all four calls succeed; a test that needs a refusal sets a handler of
    // its own.
    card.route(QStringLiteral("/upload.cgi"), {200, "OK", {}, "SUCCESS"});
  }
  QString cardSite(const QString& folder) { return pref().mFlashAirURL + folder; }
};

TEST_F(CardTest, CardGetsItsFourCallsInOrder) {
  // An account is handed over although the site is the card's. The window turns the card box on
  // and closes the account fields, and the requests below must not carry any of it.
  prepare(cardSite(QStringLiteral("/my dir&x/")), QStringLiteral("5.bin"), kUser, kPassword);
  EXPECT_TRUE(win->FlashAirCB()->isChecked());
  EXPECT_FALSE(win->UserNameEF()->isEnabled());
  EXPECT_FALSE(win->PassowrdEF()->isEnabled());
  int probes = 0;
  QTimer probe;
  // Counts timer ticks while the calls run. If the click carried them out without returning to the
  // event loop, the result would already be there when the wait begins and no tick would have been
  // counted.
  QObject::connect(&probe, &QTimer::timeout, [&] { ++probes; });
  probe.start(10);
  win->StartPB()->click();
  ASSERT_TRUE(ended());
  ASSERT_FALSE(win.isNull());
  EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("Success!!!"));
  EXPECT_GT(probes, 0);
  ASSERT_EQ(card.requests.size(), 4);
  // The order matters: the settings come first and the folder is named before the file is sent,
  // because the last request carries the file's name but not its folder.
  EXPECT_EQ(card.requests[0].target, QByteArray("/upload.cgi?WRITEPROTECT=ON"));
  EXPECT_EQ(card.requests[1].target, QByteArray("/upload.cgi?FTIME=0x00210000"));
  EXPECT_EQ(card.requests[2].target, QByteArray("/upload.cgi?UPDIR=/my%20dir%26x"));
  const kwtest::HttpRequest& post = card.requests[3];
  EXPECT_EQ(post.method, QByteArray("POST"));
  EXPECT_TRUE(post.body.contains("name=\"file\"; filename=\"5.bin\""));
  // The program must appear unchanged in the form data, with all 256 byte values.
  EXPECT_TRUE(post.body.contains(bytes));
  for (const kwtest::HttpRequest& r : card.requests) {
    EXPECT_FALSE(r.headers.contains("authorization"));
    EXPECT_FALSE(r.target.contains("p%20w"));
  }
  ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }, 3000));
}

// The card gives its verdict in the text of its answer: only its success answer is a success;
// an error status, or any other text (an error page sent as 200 among them), is a failure that
// shows what the card said, and the first one ends the sequence.
TEST_F(CardTest, TheCardsAnswerDecides) {
  struct Case {
    const char* name;
    int status;         // of the answer to the failing call
    QByteArray answer;  // its text
    int failingCall;    // 0-3; -1: none fails
    // One more than the index of the failing call, as the sequence stops there: a refusal at index
    // 1 means 2 calls. With no failure it is 4.
    int calls;          // the calls the card sees
    QString shown;      // the status label, or its start when it ends in the card's text
    const char* said;   // the card's text the label shows; nullptr: none
  } const cases[] = {
      {"success answers", 200, "SUCCESS", -1, 4, QStringLiteral("Success!!!"), nullptr},
      {"success in a page", 200, "<html><body>\r\nSUCCESS\r\n</body></html>", -1, 4, QStringLiteral("Success!!!"), nullptr},
      {"server error on the first call", 500, "", 0, 1, QStringLiteral("Error!!!...#22"), nullptr},
      {"the write refused with 200 and an error page", 200, "<html>ERROR</html>", 3, 4,
       QStringLiteral("Error!!!..."), "ERROR"},
      {"a setting refused", 200, "ERROR", 1, 2, QStringLiteral("Error!!!..."), "ERROR"},
      {"an empty answer to the write", 200, "", 3, 4, QStringLiteral("Error!!!..."), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler works out the call's number from this list, so it has to start empty in every
    // round.
    card.requests.clear();
    card.handler = [&c, this](const kwtest::HttpRequest&, kwtest::HttpResponse& response) {
      // The current request is already in the list when the handler runs, so the first call has
      // size 1 and index 0. A failingCall of -1 matches no index.
      const bool failing = int(card.requests.size()) - 1 == c.failingCall;
      response.status = failing ? c.status : 200;
      response.reason = response.status == 200 ? "OK" : "Internal Server Error";
      // With no failing call each of the four gets the case's own answer, which tries the success
      // page on all of them; otherwise the other calls get the plain success word.
      response.body = failing || c.failingCall < 0 ? c.answer : QByteArray("SUCCESS");
      return true;
    };
    prepare(cardSite(QStringLiteral("/files/")), QStringLiteral("5.bin"), QString(), QString());
    win->StartPB()->click();
    ASSERT_TRUE(ended());
    if (c.failingCall < 0) {
      // A success closes the window by itself, so it may be gone before the label is read; both
      // states are accepted.
      EXPECT_TRUE(win.isNull() || win->ErrLV()->text() == c.shown);
      EXPECT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }, 3000)) << "a success closes the window";
      EXPECT_EQ(int(card.requests.size()), c.calls);
      continue;
    }
    ASSERT_FALSE(win.isNull());
    // The card's words may stand in the label or only in its tip, so the two are searched
    // together.
    const QString shown = win->ErrLV()->text() + u' ' + win->ErrLV()->toolTip();
    EXPECT_TRUE(win->ErrLV()->text().startsWith(c.shown)) << shown.toStdString();
    EXPECT_NE(win->ErrLV()->text(), QStringLiteral("Success!!!"));
    if (c.said) {
      EXPECT_TRUE(shown.contains(QLatin1String(c.said))) << shown.toStdString();
    }
    EXPECT_FALSE(shown.contains(u'<')) << "the card's words, not its markup";
    EXPECT_TRUE(win->ErrLV()->styleSheet().contains(QStringLiteral("#FF0000")));
    // Status 500 on the first call must leave the count at 1: no later call may go out after a
    // failure.
    EXPECT_EQ(int(card.requests.size()), c.calls);
    kwtest::spin(1200);
    EXPECT_FALSE(win.isNull()) << "a failed upload leaves the window open";
    delete win.data();
  }
}

TEST_F(UploadTest, WindowFillsFromTheEditorAndStartsOnlyWhenAsked) {
  pref().mFtpURL[0] = QStringLiteral("ftp://a/");
  pref().mFtpUsr[0] = QStringLiteral("ua");
  pref().mFtpPwd[0] = QStringLiteral("pa");
  pref().mDwnURL[1] = QStringLiteral("http://b/");
  pref().mFtpUsr[1] = QStringLiteral("ub");
  // This matches the second row when case is ignored, but it must lose to the editor's own
  // download site, which is proposed when the editor has no upload site yet.
  pref().mLastFtpURL = QStringLiteral("HTTP://B/");
  editor->mDwnURL = QStringLiteral("http://from/");
  prepare(QString(), QString(), QStringLiteral("me"), QString());
  // Entry 0 counts through its upload site and entry 1 through its download site as the fallback,
  // which gives two rows.
  EXPECT_EQ(win->SiteCB()->count(), 2);
  EXPECT_EQ(win->SiteCB()->currentText(), QStringLiteral("http://from/"));  // the editor's download site
  EXPECT_EQ(win->NameCB()->currentText(), QString());
  EXPECT_EQ(win->NameCB()->count(), 132);
  // The slot names are offered but none is chosen, and without a name Start stays disabled.
  EXPECT_EQ(win->NameCB()->currentIndex(), -1);
  EXPECT_FALSE(win->StartPB()->isEnabled());
  win->NameCB()->setEditText(QStringLiteral("9.bin"));
  EXPECT_TRUE(win->StartPB()->isEnabled());

  win->SiteCB()->setCurrentIndex(0);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sends it itself. The window fills in the account of the chosen entry on this signal.
  emit win->SiteCB()->activated(0);
  EXPECT_EQ(win->UserNameEF()->text(), QStringLiteral("ua"));
  EXPECT_EQ(win->PassowrdEF()->text(), QStringLiteral("pa"));
  win->SiteCB()->setEditText(QStringLiteral("ftp://typed/"));
  // A typed site belongs to no entry, so the account already shown is left alone.
  EXPECT_EQ(win->UserNameEF()->text(), QStringLiteral("ua"));

  win->PopupMenu1()->setCurrentIndex(0);
  emit win->PopupMenu1()->activated(0);
  // The choice changes the ending of the offered names but leaves the typed "9.bin" as it is. The
  // box returns to -1, with nothing selected.
  EXPECT_EQ(win->NameCB()->itemText(0), QStringLiteral("0.txt"));
  EXPECT_EQ(win->NameCB()->currentText(), QStringLiteral("9.bin"));
  EXPECT_EQ(win->PopupMenu1()->currentIndex(), -1);

  // In a Qt dialog the Return key normally presses the default button. Neither from the name field
  // nor from the window itself may it start an upload.
  QTest::keyClick(win->NameCB(), Qt::Key_Return);
  QTest::keyClick(win, Qt::Key_Return);
  EXPECT_FALSE(win->UpdwnSH()->isRunning());
  EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("ーーー"));
  win->UserNameEF()->setText(QStringLiteral("other"));
  win->CancelPB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }));
  EXPECT_EQ(editor->mFtpUsr, QStringLiteral("me"));  // cancelled before starting: nothing written back
}

TEST_F(UploadTest, SavingWithTheOnlineBoxOpensTheWindow) {
  EditDocs::install();
  EditWin* online = newEditor(1);
  ASSERT_TRUE(online->OnlineCB()->isEnabled());
  online->ListEF->setPlainText(QStringLiteral("10 PRINT 1"));
  online->OnlineCB()->setChecked(true);
  online->mFtpURL = QStringLiteral("ftp://site/");
  online->mUpName = QStringLiteral("7.bin");
  QString proposed, file;
  bool there = false;
  QObject scope;  // the answer goes with the test, whether the window opened or not
  // DoSave does not return while the modal window is open, so the answer is queued beforehand and
  // runs inside the window's own event loop. If no window appears, the wait runs out, the strings
  // stay empty and the checks below fail.
  QTimer::singleShot(0, &scope, [&] {
    kwtest::waitUntil([] { return dynamic_cast<UpWin*>(QApplication::activeModalWidget()); });
    if (auto* modal = dynamic_cast<UpWin*>(QApplication::activeModalWidget())) {
      proposed = modal->GetUpURL();
      file = modal->mFile;
      // Looked up before reject(), while the window still needs its copy; the path is kept so that
      // its absence can be checked later.
      there = QFile::exists(file);
      // Ends the modal loop as a cancel would, which lets DoSave return.
      modal->reject();
    }
  });
  EditDocs::of(*online)->DoSave();
  EXPECT_EQ(proposed, QStringLiteral("ftp://site/7.bin"));
  EXPECT_TRUE(there) << "the copy is there while the window is open";
  // The copy was the upload's alone: gone with the window, and the program still has no file.
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(online->mFile.isEmpty());
}

}  // namespace
