// The download window with the real client against a loopback web server: the fetched file
// opens in an editor tied to its site; failures show the client's code and open nothing.
#include "TransferFixture.h"

#include "charset/OVFDModule.h"
#include "editor/EditDocs.h"
#include "platform/AppPlaces.h"
#include "platform/ToolRunner.h"
#include "support/StandInWatcher.h"
#include "transfer/DwnWin.h"
#include "transfer/TransferLogic.h"
#include "transfer/UpWin.h"
#include "formats/ProgramLoad.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace transfertest;

namespace {

class DownloadTest : public TransferTest {
protected:
  kwtest::LoopbackHttpServer server;
  QPointer<DwnWin> win;

  void SetUp() override {
    TransferTest::SetUp();
    pref().mDwnURL = {};
    pref().mFtpURL = {};
    pref().mFtpUsr = {};
    pref().mFtpPwd = {};
  }
  void TearDown() override {
    delete win.data();
    TransferTest::TearDown();
  }
  QString site(const QString& path = QStringLiteral("/d/")) const { return server.url(path).toString(); }
  void openWindow() {
    win = static_cast<DwnWin*>(kw::gWindowPorts.DwnWin());
    ASSERT_TRUE(win);
    win->show();
  }
  static QList<EditWin*> editors() {
    QList<EditWin*> list;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<EditWin*>(w)) list << e;
    return list;
  }
  // After a download that ended without opening anything, everything is there for the next try.
  void expectReadyForNextTry() {
    for (QWidget* w : std::initializer_list<QWidget*>{win->SiteCB(), win->NameCB(), win->TxtBinPM(), win->StartPB(),
                                                      win->ShowURLPB(), win->CancelPB()})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  // Starts the download of name from the chosen site and waits for the client to end.
  void download(const QString& name) {
    win->NameCB()->setEditText(name);
    ASSERT_TRUE(win->StartPB()->isEnabled());
    win->StartPB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return !win || !win->UpdwnSH()->isRunning(); }, 15000));
  }
};

TEST_F(DownloadTest, FetchedFileOpensInAnEditorTiedToItsSite) {
  server.route(QStringLiteral("/d/5.txt"), {200, "OK", {}, "10 PRINT 5\n"});
  pref().mDwnURL[0] = QStringLiteral("http://other/");
  pref().mDwnURL[3] = site();
  pref().mFtpURL[3] = QStringLiteral("ftp://up.example/p/");
  pref().mFtpUsr[3] = QStringLiteral("user3");
  pref().mFtpPwd[3] = QStringLiteral("secret3");
  pref().mLastDwnURL = site().toUpper();
  openWindow();
  EXPECT_EQ(win->SiteCB()->currentText(), site());
  EXPECT_EQ(win->NameCB()->currentText(), QStringLiteral("0.bin"));
  win->TxtBinPM()->setCurrentIndex(0);
  emit win->TxtBinPM()->activated(0);
  EXPECT_EQ(win->NameCB()->count(), 132);
  EXPECT_EQ(win->NameCB()->currentText(), QStringLiteral("0.txt"));
  EXPECT_EQ(win->TxtBinPM()->currentIndex(), -1);

  download(QStringLiteral("5.txt"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return !editors().isEmpty(); }, 5000));
  EditWin* editor = editors().first();
  EXPECT_EQ(editor->ListEF->toPlainText().trimmed(), QStringLiteral("10 PRINT 5"));
  EXPECT_EQ(editor->mDwnURL, site());
  EXPECT_EQ(editor->mUpName, QStringLiteral("5.txt"));
  EXPECT_TRUE(editor->OnlineCB()->isChecked());
  EXPECT_EQ(editor->mFtpURL, QStringLiteral("ftp://up.example/p/"));
  EXPECT_EQ(editor->mFtpUsr, QStringLiteral("user3"));
  EXPECT_EQ(editor->mFtpPwd, QStringLiteral("secret3"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }, 3000));
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests[0].method, QByteArray("GET"));
  EXPECT_TRUE(readFile(preferencesFile()).contains("LastDwnURL=" + site().toUtf8()));
}

// Every download is a copy of its own: the work saved in the editor of an earlier download of
// the same name, whose upload was cancelled or failed, stays in its file when the name is
// downloaded again, with that editor open or closed; Close asks only where text is unsaved.
TEST_F(DownloadTest, TwoDownloadsOfOneNameAreTwoFilesAndNeitherTakesTheOthersWork) {
  EditDocs::install();
  server.route(QStringLiteral("/d/5.txt"), {200, "OK", {}, "10 PRINT 5\n"});
  pref().mDwnURL[0] = site();
  const QString work = QStringLiteral("30 REM MY OWN WORK");
  const auto opensAs = [](const QString& file) {
    return OVFDModule::U16toU8(OVFDModule::LoadProgram(file, 0).text, true);
  };
  const auto fetch = [&]() -> QPointer<EditWin> {
    // Held weakly: an editor closed meanwhile may leave its address to the new one.
    QList<QPointer<EditWin>> before;
    for (EditWin* e : editors()) before << e;
    const auto isNew = [&](EditWin* e) {
      return std::none_of(before.begin(), before.end(), [e](const QPointer<EditWin>& b) { return b.data() == e; });
    };
    kwtest::waitUntil([&] { return win.isNull(); }, 3000);  // the last download's window has gone
    openWindow();
    download(QStringLiteral("5.txt"));
    kwtest::waitUntil([&] {
      const QList<EditWin*> now = editors();
      return std::any_of(now.begin(), now.end(), isNew);
    }, 5000);
    for (EditWin* e : editors())
      if (isNew(e)) return e;
    ADD_FAILURE() << "no editor opened: " << (win ? win->ErrLV()->text().toStdString() : std::string("window gone"))
                  << ", editors " << editors().size() << ", messages " << fake().messages().join(u'|').toStdString();
    return nullptr;
  };
  enum class Upload { Cancelled, Failed };
  for (const Upload upload : {Upload::Cancelled, Upload::Failed}) {
    SCOPED_TRACE(upload == Upload::Cancelled ? "upload cancelled" : "upload failed");
    QPointer<EditWin> first = fetch();
    ASSERT_TRUE(first);
    const QString firstFile = first->mFile;
    first->setListingText(first->listingText() + work + u'\n');
    editortest::fire(first->CheckDataTimer());
    ASSERT_TRUE(first->mDirty);
    QString uploadEnd;
    QObject scope;  // the answer goes with the row, whether the window opened or not
    QTimer::singleShot(0, &scope, [&] {
      kwtest::waitUntil([] { return dynamic_cast<UpWin*>(QApplication::activeModalWidget()); });
      auto* modal = dynamic_cast<UpWin*>(QApplication::activeModalWidget());
      if (!modal) return;
      if (upload == Upload::Failed) {
        modal->SiteCB()->setEditText(QStringLiteral("ftp://127.0.0.1:%1/").arg(closedPort()));
        modal->NameCB()->setEditText(QStringLiteral("5.txt"));
        modal->StartPB()->click();
        kwtest::waitUntil([&] { return modal->ErrLV()->text() != QStringLiteral("ーーー") &&
                                       modal->ErrLV()->text() != QStringLiteral("0"); }, 15000);
        uploadEnd = modal->ErrLV()->text();
      }
      modal->reject();
    });
    EXPECT_EQ(EditDocs::of(*first)->DoSave(), EditorHooks::SaveOutcome::Saved);
    if (upload == Upload::Failed) {
      EXPECT_TRUE(uploadEnd.startsWith(QStringLiteral("Error"))) << uploadEnd.toStdString();
    }
    EXPECT_FALSE(first->mDirty);
    EXPECT_EQ(opensAs(firstFile), QStringLiteral("10 PRINT 5\n") + work + u'\n');

    // The same name again, the first editor still open: two files, the first one's work kept.
    QPointer<EditWin> second = fetch();
    ASSERT_TRUE(second);
    EXPECT_NE(second->mFile, firstFile);
    EXPECT_EQ(QFileInfo(second->mFile).fileName(), QStringLiteral("5.txt"));
    EXPECT_EQ(opensAs(second->mFile), QStringLiteral("10 PRINT 5\n"));
    EXPECT_EQ(opensAs(firstFile), QStringLiteral("10 PRINT 5\n") + work + u'\n');
    EXPECT_EQ(first->listingText(), QStringLiteral("10 PRINT 5\n") + work + u'\n');

    // Closing the saved editor asks nothing and its file keeps the work; an edit not saved asks.
    fake().clear();
    EXPECT_TRUE(first->close());
    EXPECT_EQ(fake().count(kwtest::FakePlatformServices::Call::Ask), 0);
    second->setListingText(second->listingText() + QStringLiteral("40 REM NOT SAVED\n"));
    editortest::fire(second->CheckDataTimer());
    fake().askAnswers = {kw::MsgResult::Cancel};
    EXPECT_FALSE(second->close());
    EXPECT_EQ(fake().count(kwtest::FakePlatformServices::Call::Ask), 1);

    // A later try of the same name, the first editor gone: its file still holds the work.
    QPointer<EditWin> third = fetch();
    ASSERT_TRUE(third);
    EXPECT_NE(third->mFile, firstFile);
    EXPECT_NE(third->mFile, second->mFile);
    EXPECT_EQ(opensAs(firstFile), QStringLiteral("10 PRINT 5\n") + work + u'\n');
    EXPECT_EQ(opensAs(second->mFile), QStringLiteral("10 PRINT 5\n"));
    fake().clear();
    closeAll();
  }
}

TEST_F(DownloadTest, FailedTransfersShowTheClientsCodeAndOpenNothing) {
  server.route(QStringLiteral("/d/6.txt"), {200, "OK", {}, "10 PRINT 6\n"});
  struct Case {
    const char* what;
    QString site;
    bool hideClient;
    QString shown;
  } const cases[] = {
      {"not found", site(), false, QStringLiteral("Error!!!...#22")},
      {"closed port", QStringLiteral("http://127.0.0.1:%1/d/").arg(closedPort()), false, QStringLiteral("Error!!!...#7")},
      {"no client", site(), true, QStringLiteral("Error!!!...#127")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pref().mDwnURL[0] = c.site;
    openWindow();
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    if (c.hideClient) qputenv("PATH", empty.path().toUtf8());
    download(QStringLiteral("5.txt"));
    qputenv("PATH", path);
    EXPECT_EQ(win->ErrLV()->text(), c.shown);
    EXPECT_TRUE(win->ErrLV()->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_EQ(win->DownloadProgress()->value(), 0) << "a failed transfer shows no progress made";
    kwtest::spin(1300);
    EXPECT_TRUE(editors().isEmpty());
    ASSERT_FALSE(win.isNull());
    expectReadyForNextTry();

    // The next try in the same window, from a site that answers, opens the program.
    win->SiteCB()->setEditText(site());
    download(QStringLiteral("6.txt"));
    EXPECT_TRUE(kwtest::waitUntil([&] { return editors().size() == 1; }, 5000));
    EXPECT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }, 3000));
    for (EditWin* e : editors()) delete e;
  }
}

// A watcher of tool runs that cannot start, or ends without starting the client, is named with its
// reason: in the status (whole in its tip) and in a message; no client's code is shown, nothing
// opens, and the window is ready for the next try.
TEST_F(DownloadTest, AWatcherThatDidNotStartTheClientIsNamed) {
  server.route(QStringLiteral("/d/5.txt"), {200, "OK", {}, "10 PRINT 5\n"});
  pref().mDwnURL[0] = site();
  for (const kwtest::WatcherFault& fault : kwtest::watcherFaults()) {
    SCOPED_TRACE(fault.name);
    const kwtest::StandInWatcher watcher(fault);
    fake().clear();
    openWindow();
    download(QStringLiteral("5.txt"));
    const QString shown = win->ErrLV()->toolTip();
    EXPECT_TRUE(watcher.named(shown)) << shown.toStdString() << " / " << win->ErrLV()->text().toStdString();
    EXPECT_TRUE(win->ErrLV()->text().startsWith(QStringLiteral("Error!!!..."))) << win->ErrLV()->text().toStdString();
    EXPECT_TRUE(win->ErrLV()->styleSheet().contains(QStringLiteral("#FF0000")));
    ASSERT_EQ(fake().messages().size(), 1);
    EXPECT_TRUE(watcher.named(fake().messages()[0])) << fake().messages()[0].toStdString();
    kwtest::spin(1300);
    EXPECT_TRUE(editors().isEmpty());
    ASSERT_FALSE(win.isNull());
    expectReadyForNextTry();
    delete win.data();
  }
}

// The file asked for is the one named, however the name is spelt; the user's own curl
// configuration changes nothing.
TEST_F(DownloadTest, NamesReachTheServerAsTyped) {
  ASSERT_TRUE(writeBytes(QDir::home().filePath(QStringLiteral(".curlrc")), "header = \"X-From-Curlrc: yes\"\n"));
  server.handler = [](const kwtest::HttpRequest& request, kwtest::HttpResponse& response) {
    response.body = "10 REM " + request.target + "\n";
    return true;
  };
  pref().mDwnURL[0] = site();
  for (const char* typed : {"my prog.txt", "a#b.txt", "a?b.txt", "%41.txt", "x%2Fy.txt"}) {
    SCOPED_TRACE(typed);
    const QString name = QString::fromUtf8(typed);
    server.requests.clear();
    openWindow();
    download(name);
    EXPECT_NE(win->ErrLV()->text(), TransferLogic::errorText(3));
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray target = server.requests[0].target;
    EXPECT_TRUE(target.startsWith("/d/")) << target.toStdString();
    EXPECT_EQ(QUrl::fromPercentEncoding(target.mid(3)), name) << target.toStdString();
    EXPECT_FALSE(target.mid(3).contains('/') || target.contains('?') || target.contains('#'));
    EXPECT_FALSE(server.requests[0].headers.contains("x-from-curlrc"));
    EXPECT_EQ(QFileInfo(win->mFile).fileName(), name);
    EXPECT_EQ(readFile(win->mFile), "10 REM " + target + "\n");
    delete win.data();
  }
}

// Show-URL of either window opens web addresses only, as every link does.
TEST_F(DownloadTest, ShowUrlOpensWebAddressesOnly) {
  struct Case {
    const char *site, *name;
    const char* opened;  // nullptr: refused with one message naming it
  } const cases[] = {
      {"http://h/d/", "my prog.txt", "http://h/d/my%20prog.txt"},
      {"https://h/d", "5.bin", "https://h/d/5.bin"},
      {"file:///etc", "passwd", nullptr},
      {"javascript:alert(1)//", "5.txt", nullptr},
      {"ftp://h/d", "5.bin", nullptr},
  };
  for (bool upload : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (upload ? "upload: " : "download: ") << c.site);
      fake().clear();
      QPointer<QDialog> window;
      QComboBox *siteBox = nullptr, *nameBox = nullptr;
      QPushButton* show = nullptr;
      if (upload) {
        UpWin* up = UpWin::Prepare(nullptr, QString());
        window = up;
        siteBox = up->SiteCB(), nameBox = up->NameCB(), show = up->ShowURLPB();
      } else {
        openWindow();
        window = win.data();
        siteBox = win->SiteCB(), nameBox = win->NameCB(), show = win->ShowURLPB();
      }
      siteBox->setEditText(QString::fromUtf8(c.site));
      nameBox->setEditText(QString::fromUtf8(c.name));
      ASSERT_TRUE(show->isEnabled());
      show->click();
      if (c.opened) {
        EXPECT_EQ(fake().openedUrls(), QList<QUrl>{QUrl(QString::fromUtf8(c.opened))});
        EXPECT_TRUE(fake().messages().isEmpty());
      } else {
        EXPECT_TRUE(fake().openedUrls().isEmpty());
        ASSERT_EQ(fake().messages().size(), 1);
        EXPECT_TRUE(fake().messages()[0].contains(QString::fromUtf8(c.site)));
      }
      delete window.data();
    }
  }
}

TEST_F(DownloadTest, NamesLeadingOutOfTheScratchFolderAreRefused) {
  const std::optional<QString> scratch = kw::places::GetWritableTempFolder();
  ASSERT_TRUE(scratch);
  const QString beside = QDir(*scratch).absoluteFilePath(QStringLiteral("../x"));
  ASSERT_TRUE(writeBytes(beside, "keep"));
  pref().mDwnURL[0] = site();
  openWindow();
  win->NameCB()->setEditText(QStringLiteral("../x"));
  win->StartPB()->click();
  EXPECT_FALSE(win->UpdwnSH()->isRunning());
  EXPECT_EQ(readFile(beside), QByteArray("keep"));
  EXPECT_EQ(fake().beeps(), 1);
  EXPECT_EQ(fake().messages().size(), 1);
  EXPECT_TRUE(win->StartPB()->isEnabled());
  QFile::remove(beside);
}

// A site that streams without end, never saying how long its answer is: one HTTP answer with no
// length, written as fast as the client takes it, until the client goes or limit bytes are out.
class EndlessSite : public QObject {
public:
  explicit EndlessSite(qint64 limit) : mLimit(limit) {
    mServer.listen(QHostAddress::LocalHost);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* s = mServer.nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (!s->readAll().contains("\r\n\r\n") || mStarted) return;
        mStarted = true;
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n");
        more(s);
      });
      connect(s, &QTcpSocket::bytesWritten, this, [this, s] { more(s); });
      connect(s, &QTcpSocket::disconnected, this, [this, s] {
        mGone = true;
        s->deleteLater();
      });
    });
  }
  QString site() const { return QStringLiteral("http://127.0.0.1:%1/d/").arg(mServer.serverPort()); }
  qint64 sent() const { return mSent; }
  bool gone() const { return mGone; }

private:
  void more(QTcpSocket* s) {
    if (mSent >= mLimit || s->bytesToWrite() > (1 << 20)) return;
    const QByteArray chunk(1 << 18, 'A');
    mSent += s->write(chunk);
  }
  QTcpServer mServer;
  qint64 mLimit;
  qint64 mSent = 0;
  bool mStarted = false, mGone = false;
};

// A file over the program files' 16 MB does not fill the scratch folder: the client refuses one
// whose length it is told, the window stops one whose length it is not, and both end in the
// same refusal, with nothing kept and nothing opened.
TEST_F(DownloadTest, AFileOverTheLimitIsStoppedAndKeptNowhere) {
  const qint64 over = 17 * 1024 * 1024;
  server.route(QStringLiteral("/d/big.txt"), {200, "OK", {}, QByteArray(over, 'A')});
  EndlessSite endless(qint64(2) * 1024 * 1024 * 1024);
  ASSERT_TRUE(endless.site().size() > 20);
  const QString scratch = kw::places::GetWritableTempFolder().value_or(QString());
  ASSERT_FALSE(scratch.isEmpty());
  for (const QString& from : {site(), endless.site()}) {
    SCOPED_TRACE(from.toStdString());
    fake().clear();
    pref().mDwnURL[0] = from;
    openWindow();
    download(QStringLiteral("big.txt"));
    EXPECT_EQ(win->ErrLV()->text(), QStringLiteral("Error!!!...#63"));
    EXPECT_EQ(win->DownloadProgress()->value(), 0) << "a stopped transfer shows no progress made";
    EXPECT_EQ(fake().messages(),
              QStringList{OVFDModule::refusedMessage(QStringLiteral("big.txt"), {OVFDModule::LoadRefusal::TooLarge, {}})});
    EXPECT_TRUE(QDir(scratch).entryList({QStringLiteral("download-*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
        << "neither the file nor its folder is kept";
    kwtest::spin(1300);
    EXPECT_TRUE(editors().isEmpty());
    expectReadyForNextTry();
    delete win.data();
  }
  EXPECT_TRUE(kwtest::waitUntil([&] { return endless.gone(); }, 5000));
  EXPECT_LT(endless.sent(), qint64(512) * 1024 * 1024) << "the endless answer was left early";
}

TEST_F(DownloadTest, CancelEndsTheClientAndOpensNothing) {
  server.route(QStringLiteral("/d/5.txt"), {200, "OK", {}, "10 A\n", 3000});
  pref().mDwnURL[0] = site();
  openWindow();
  win->NameCB()->setEditText(QStringLiteral("5.txt"));
  win->StartPB()->click();
  ASSERT_TRUE(win->UpdwnSH()->isRunning());
  EXPECT_FALSE(win->StartPB()->isEnabled());
  EXPECT_FALSE(win->TxtBinPM()->isEnabled());
  ASSERT_TRUE(kwtest::waitUntil([&] { return win->UpdwnSH()->processId() != 0; }));
  const QString proc = QStringLiteral("/proc/%1").arg(win->UpdwnSH()->processId());
  win->CancelPB()->click();
  EXPECT_TRUE(kwtest::waitUntil([&] { return win.isNull(); }));
  EXPECT_TRUE(kwtest::waitUntil([&] { return !QFile::exists(proc); }));  // ended and reaped
  kwtest::spin(3500);
  EXPECT_TRUE(editors().isEmpty());
  const QString scratch = kw::places::GetWritableTempFolder().value_or(QString());
  EXPECT_TRUE(QDir(scratch).entryList({QStringLiteral("download-*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
      << "a cancelled download keeps no copy";
}

TEST_F(DownloadTest, EmptyBoxesKeepStartOffAndEnterStartsNothing) {
  openWindow();  // no stored sites
  EXPECT_EQ(win->SiteCB()->currentText(), QString());
  EXPECT_FALSE(win->StartPB()->isEnabled());
  EXPECT_FALSE(win->ShowURLPB()->isEnabled());
  win->SiteCB()->setEditText(QStringLiteral("h"));
  EXPECT_TRUE(win->StartPB()->isEnabled());
  win->NameCB()->setEditText(QString());
  EXPECT_FALSE(win->StartPB()->isEnabled());
  win->NameCB()->setEditText(QStringLiteral("5.txt"));
  win->ShowURLPB()->click();
  EXPECT_EQ(fake().openedUrls(), (QList<QUrl>{QUrl(QStringLiteral("http://h/5.txt"))}));
  QTest::keyClick(win->NameCB(), Qt::Key_Return);
  QTest::keyClick(win, Qt::Key_Return);
  EXPECT_FALSE(win->UpdwnSH()->isRunning());
  EXPECT_TRUE(win->isVisible());
  EXPECT_EQ(win->NameCB()->count(), 132);
}

}  // namespace
