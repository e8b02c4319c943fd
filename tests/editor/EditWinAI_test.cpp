// The editor's AI assistant panel against a loopback chat service: the panel's geometry, the
// profile popup, sending, replies and Apply, with the key kept out of logs and the transcript.
#include "EditorFixture.h"

#include "controls/imSplitter.h"
#include "platform/SecretStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

namespace {

using editortest::EditorTest;
using editortest::typeText;

class AITest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    AppModule::gPref->mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
    // The list is static and outlives a test, so messages of the test before are dropped here.
    gCaptured.clear();
    // Qt takes a plain function pointer, so the lambda can capture nothing and what it writes to
    // has to be static. While it is installed, messages are collected and not passed on to the
    // former handler.
    mPrevHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { gCaptured += m; });
  }
  void TearDown() override {
    // The former handler goes back first, so messages from the base class's TearDown are not
    // collected.
    qInstallMessageHandler(mPrevHandler);
    EXPECT_FALSE(gCaptured.contains(kKey)) << "the key reached a log message";
    EditorTest::TearDown();
  }
  // A profile of kind pointing at the server.
  void profile(qint64 kind, const QString& endpoint, const QString& key) {
    PreferClass* p = AppModule::gPref;
    // One profile, in slot 0 and selected; its name is what the transcript shows in "You (Local)".
    p->mAICount = 1;
    p->mAIName[0] = QStringLiteral("Local");
    p->mAIKind[0] = kind;
    p->mAIEndpoint[0] = endpoint;
    p->mAIModel[0] = QStringLiteral("m");
    p->mAIApiKey[0] = key;
    p->mAISelectedIndex = 0;
  }
  static QString transcript(EditWin* w) { return w->aiChatEF()->toPlainText(); }
  // Goes through the button as a user would: a click on a disabled button does nothing, so a test
  // that sends twice has to wait for idle in between.
  static void send(EditWin* w, const QString& prompt) {
    w->aiPromptEF()->setPlainText(prompt);
    w->aiSendBtn()->click();
  }
  // Send is off from the click until the request ends, by reply or by failure, so this is what the
  // tests wait on.
  static bool idle(EditWin* w) { return w->aiSendBtn()->isEnabled(); }

  static inline QString gCaptured;
  static inline const QString kKey = QStringLiteral("sk-SECRET-123");
  QtMessageHandler mPrevHandler = nullptr;
};

// The panel adds 320 to the content: 580 becomes 900 and 700 becomes 1020, while the editor column
// keeps its width. The panel's controls start 6 right of the column, at 586, and end at 892, 8
// short of the edge: 812 + 80 for Clear, 586 + 306 for the transcript, 744 + 148 for Apply.
TEST_F(AITest, PanelOpensAndClosesBeside) {
  EditWin* w = newEditor(1);
  w->AIBB()->click();
  EXPECT_TRUE(w->mAIPanelOpen);
  EXPECT_EQ(w->content()->width(), 900);
  const struct {
    QWidget* control;
    int left, width;
  } places[] = {{w->AICheckBB(), 490, 50}, {w->AIBB(), 544, 30},       {w->aiSelectPM(), 586, 220},
                {w->aiClearBtn(), 812, 80}, {w->aiChatEF(), 586, 306},  {w->aiPromptEF(), 586, 306},
                {w->aiSendBtn(), 586, 148}, {w->aiApplyBtn(), 744, 148}};
  for (const auto& p : places) {
    EXPECT_EQ(p.control->x(), p.left) << p.control->objectName().toStdString();
    EXPECT_EQ(p.control->width(), p.width) << p.control->objectName().toStdString();
    EXPECT_FALSE(p.control->isHidden());
  }
  EXPECT_EQ(w->ListEFw(0)->width(), 580);
  w->AIBB()->click();
  EXPECT_EQ(w->content()->width(), 580);
  EXPECT_TRUE(w->aiChatEF()->isHidden());

  w->setContentSize(700, 588);
  w->AIBB()->click();
  EXPECT_EQ(w->content()->width(), 1020);
  EXPECT_EQ(w->ListEFw(0)->width(), 700);
  w->AIBB()->click();
  EXPECT_EQ(w->content()->width(), 700);
}

// The popup shows at least 3 and at most 10 rows, and a selection out of range is brought back and
// stored: 7 of 3 profiles becomes row 2, -1 becomes row 0. The preferences are set before each
// editor is made because the popup is checked straight after.
TEST_F(AITest, ProfilesFillThePopup) {
  const struct {
    qint64 count, selected;
    int rows, row;
    qint64 stored;
  } cases[] = {{0, 5, 3, 0, 0}, {12, 0, 10, 0, 0}, {3, 7, 3, 2, 2}, {3, -1, 3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    AppModule::gPref->mAICount = c.count;
    AppModule::gPref->mAISelectedIndex = c.selected;
    EditWin* w = newEditor(1);
    EXPECT_EQ(w->aiSelectPM()->count(), c.rows);
    EXPECT_EQ(w->aiSelectPM()->currentIndex(), c.row);
    EXPECT_EQ(AppModule::gPref->mAISelectedIndex, c.stored);
    delete w;
  }
}

TEST_F(AITest, SendsAndShowsTheReplyThenApplies) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  kwtest::HttpResponse ok;
  ok.body = R"({"choices":[{"message":{"content":"Fixed:\n```basic\n10 PRINT 2\n```"}}]})";
  server.route(QStringLiteral("/v1/chat/completions"), ok);
  // The endpoint is the bare host with a slash; the chat path is added to it without doubling the
  // slash.
  profile(1, QStringLiteral("http://localhost:%1/").arg(server.port()), kKey);
  EditWin* w = newEditor(1);
  // The CR LF turns into a plain line feed in the editor, which is why the request body below has
  // only line feeds.
  w->ListEF->setPlainText(QStringLiteral("10 PRINT 1\r\n20 GOTO 10"));
  w->AIBB()->click();
  // The blanks and the line feed around the prompt are trimmed before it is sent and shown.
  send(w, QStringLiteral(" 直して \n"));
  // Read before any event runs: the busy caption, the disabled button and the emptied prompt are
  // set within the click itself.
  EXPECT_EQ(w->aiSendBtn()->text(), QStringLiteral("送信中..."));
  EXPECT_FALSE(w->aiSendBtn()->isEnabled());
  EXPECT_TRUE(w->aiPromptEF()->toPlainText().isEmpty());
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  ASSERT_EQ(server.requests.size(), 1);
  const kwtest::HttpRequest& r = server.requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.headers.value("authorization"), "Bearer " + kKey.toUtf8());
  EXPECT_EQ(r.headers.value("content-type"), "application/json");
  const QJsonObject body = QJsonDocument::fromJson(r.body).object();
  // Message 1 is the user's: the prompt, a blank line, a heading and the program. The transcript
  // below shows the prompt alone, without the program.
  EXPECT_EQ(body["messages"][1][QStringLiteral("content")].toString(),
            QStringLiteral("直して\n\n[現在のプログラム]\n10 PRINT 1\n20 GOTO 10"));
  EXPECT_EQ(transcript(w), QStringLiteral("You (Local): 直して\nAI: Fixed:\n```basic\n10 PRINT 2\n```\n\n"));
  EXPECT_FALSE(transcript(w).contains(kKey));
  EXPECT_TRUE(w->aiApplyBtn()->isEnabled());
  // Writes a picture of the window only when the variable names a folder; nothing is checked on
  // it.
  if (const QString shots = qEnvironmentVariable("KW_SCREENSHOTS"); !shots.isEmpty())
    w->grab().save(shots + QStringLiteral("/editor_ai_panel.png"));

  // Apply puts in only what stands between the fences, without the language word, and as one step
  // that a single undo takes back.
  w->aiApplyBtn()->click();
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT 2"));
  ASSERT_TRUE(w->_EditUndo_Action());
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT 1\n20 GOTO 10"));
}

// The refusal comes before anything is sent, so Send is idle again without waiting, the prompt
// stays in its field and no "You" line appears. Both hosts are from ranges reserved for examples,
// so no real service could answer.
TEST_F(AITest, AKeyGoesOnlyToASafeAddress) {
  const struct {
    qint64 kind;
    const char* endpoint;
  } cases[] = {{0, "http://ai.example.invalid/v1beta"}, {1, "http://192.0.2.1:11434"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endpoint);
    profile(c.kind, QString::fromLatin1(c.endpoint), kKey);
    EditWin* w = newEditor(1);
    send(w, QStringLiteral("hi"));
    EXPECT_EQ(transcript(w),
              QStringLiteral("[Error] API Key は https の宛先にのみ送信します (http は localhost のみ)。\n\n"));
    EXPECT_EQ(w->aiPromptEF()->toPlainText(), QStringLiteral("hi"));
    EXPECT_TRUE(idle(w));
    delete w;
  }
}

TEST_F(AITest, FailuresRestoreSend) {
  kwtest::LoopbackHttpServer server;
  kwtest::HttpResponse slow;
  // Ten times the deadline of 200 ms set below, so the time limit ends the request well before the
  // reply would come.
  slow.delayMs = 2000;
  slow.body = R"({"response":"late"})";
  server.route(QStringLiteral("/api/chat"), slow);
  profile(2, QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()), QString());
  EditWin* w = newEditor(1);
  w->mAIDeadlineMs = 200;
  send(w, QStringLiteral("hi"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  EXPECT_EQ(transcript(w),
            QStringLiteral("You (Local): hi\n[Network Error] Timed out: no reply within 0.2 s\n\n"))
      << "the time limit, not a cancel";
  EXPECT_EQ(w->aiSendBtn()->text(), QStringLiteral("Send (送信)"));

  // A redirect is not followed: the status and the body are reported as an error. The new route
  // takes the place of the slow one on the same path, and the editor keeps its 200 ms deadline.
  kwtest::HttpResponse moved;
  moved.status = 302;
  moved.reason = "Found";
  moved.headers = {{"Location", "/elsewhere"}};
  moved.body = "moved";
  server.route(QStringLiteral("/api/chat"), moved);
  w->aiChatEF()->clear();
  send(w, QStringLiteral("hi"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  EXPECT_TRUE(transcript(w).contains(QStringLiteral("[HTTP Error 302] moved"))) << transcript(w).toStdString();
}

// The window shrinks no further than the editor's least width plus the open panel, so neither the
// editor's toolbar nor the panel is cut by its edge.
TEST_F(AITest, PanelAtNarrowWidthsKeepsTheEditorAndThePanelWhole) {
  EditWin* w = newEditor(1);
  // 470 is below the least width, so the window stops at 580; with the panel open the least is 580
  // + 320 = 900.
  w->setContentSize(470, 588);
  EXPECT_EQ(w->content()->width(), 580);
  w->AIBB()->click();
  EXPECT_EQ(w->content()->width(), 900);
  EXPECT_EQ(w->ListEFw(0)->width(), 580);

  // The extra width goes to the editor column, 1000 - 320 = 680, and the panel moves with it to
  // 680 + 6 = 686.
  w->setContentSize(1000, 588);  // widened while open: the panel lays itself out again
  EXPECT_EQ(w->ListEFw(0)->width(), 680);
  EXPECT_EQ(w->aiChatEF()->x(), 686);
  w->setContentSize(600, 588);  // as narrow as it goes while open
  EXPECT_EQ(w->content()->width(), 900);
  EXPECT_EQ(w->ListEFw(0)->width(), 580);
  EXPECT_EQ(w->aiChatEF()->x() + w->aiChatEF()->width(), 892);
  w->AIBB()->click();
  EXPECT_EQ(w->content()->width(), 580);
  EXPECT_EQ(w->ListEFw(0)->width(), 580);
  // Closing has to take the least width back to 580, or the window would stay held at the open
  // panel's 900.
  EXPECT_EQ(w->content()->minimumWidth(), 580);
}

// Opened on a screen with no room for the panel's own width beside the editor's least width (1000
// x 700 at 125 %: 800 x 560 free), the panel narrows and the window stays within the screen; a
// window standing near the right edge of a wide screen moves left as the panel opens, as far as
// the panel needs. Either way the editor column and the panel's captions show whole.
TEST_F(AITest, ThePanelOpensWithinTheScreen) {
  // On the 800 wide screen 800 - 580 leaves 220 for the panel in place of its usual 320. On the
  // wide one a window at 1000 grown to 900 would end at 1900, past 1600, so it has to move left.
  const struct {
    const char* name;
    QRect screen;
    QPoint at;
  } rows[] = {
      {"a small screen", QRect(0, 0, 800, 560), QPoint(0, 0)},
      {"near the right edge of a wide screen", QRect(0, 0, 1600, 1000), QPoint(1000, 100)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before the editor is made and shown, so the window is laid out against this screen from
    // the start.
    services->fake.screenList = {row.screen};
    EditWin* w = newEditor(1);
    w->move(row.at);
    w->show();
    // The frame's size is known only once the window system has shown the window, and the check
    // below measures the frame, not just the content.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->AIBB()->click();
    // Lets pending move and resize events run before the geometry is read.
    kwtest::spin(50);
    EXPECT_TRUE(row.screen.contains(w->frameGeometry()))
        << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
        << w->frameGeometry().height();
    EXPECT_GE(w->ListEFw(0)->width(), AILogic::kEditorMinWidth);
    for (QWidget* c : std::initializer_list<QWidget*>{w->aiSelectPM(), w->aiClearBtn(), w->aiChatEF(),
                                                      w->aiPromptEF(), w->aiSendBtn(), w->aiApplyBtn()}) {
      SCOPED_TRACE(c->objectName().toStdString());
      EXPECT_GE(c->x(), w->ListEFw(0)->width());
      EXPECT_LE(c->x() + c->width(), w->content()->width());
    }
    // A button narrower than its size hint cuts its caption, so this holds even where the panel
    // was narrowed.
    for (QPushButton* b : {w->aiSendBtn(), w->aiApplyBtn()})
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " is cut";
    w->AIBB()->click();
    EXPECT_EQ(w->content()->minimumWidth(), AILogic::kEditorMinWidth);
    EXPECT_LE(w->content()->width(), row.screen.width());
    w->close();
    kwtest::spin(20);
  }
}

// The two kinds with their own forms: address, key header, body and reply shape, on the wire.
TEST_F(AITest, TheOwnFormKindsOnTheWire) {
  // For kind 0 the trailing slashes go and the model name m becomes part of the path; for kind 3
  // an address without a path gets /v1/messages. Each reply has the shape of its own kind, so
  // reading "hello" out of it shows that the matching reader ran.
  const struct {
    qint64 kind;
    const char* endpoint;
    const char* path;
    const char* keyHeader;
    const char* reply;
  } cases[] = {
      {0, "/v1beta///", "/v1beta/models/m:generateContent", "x-goog-api-key",
       R"({"candidates":[{"content":{"parts":[{"text":"hello"}]},"finishReason":"STOP"}]})"},
      {3, "", "/v1/messages", "x-api-key",
       R"({"content":[{"type":"text","text":"hello"}],"stop_reason":"end_turn"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    kwtest::LoopbackHttpServer server;
    kwtest::HttpResponse ok;
    ok.body = c.reply;
    server.route(QString::fromLatin1(c.path), ok);
    profile(c.kind, QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + QString::fromLatin1(c.endpoint), kKey);
    EditWin* w = newEditor(1);
    send(w, QStringLiteral("hi"));
    ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
    ASSERT_EQ(server.requests.size(), 1);
    const kwtest::HttpRequest& r = server.requests[0];
    EXPECT_EQ(r.path(), QString::fromLatin1(c.path));
    EXPECT_EQ(r.headers.value(c.keyHeader), kKey.toUtf8());
    // The key travels in the kind's own header only and is not sent a second time as a bearer
    // token.
    EXPECT_FALSE(r.headers.contains("authorization"));
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    // max_tokens has to be a JSON number: as a string it would still look right in a log, so the
    // type is checked before the value.
    if (c.kind == 3) {
      EXPECT_EQ(r.headers.value("anthropic-version"), "2023-06-01");
      EXPECT_TRUE(body["max_tokens"].isDouble());
      EXPECT_EQ(body["max_tokens"].toInt(), 2048);
      EXPECT_FALSE(body.contains("stream"));
    } else {
      EXPECT_TRUE(body.contains("contents"));
    }
    EXPECT_TRUE(transcript(w).endsWith(QStringLiteral("AI: hello\n\n"))) << transcript(w).toStdString();
    EXPECT_FALSE(transcript(w).contains(kKey));
    delete w;
  }
}

TEST_F(AITest, TheStoredKeyIsSentAndNeverWrittenToTheFile) {
  kw::MemorySecretStore store;
  // The former store is handed back and restored at the end, because this one is a local and must
  // not be used once the test returns.
  kw::SecretStore* before = kw::setSecretStore(&store);
  kwtest::LoopbackHttpServer server;
  kwtest::HttpResponse ok;
  ok.body = R"({"choices":[{"message":{"content":"ok"}}]})";
  server.route(QStringLiteral("/v1/chat/completions"), ok);
  profile(1, QStringLiteral("http://localhost:%1/v1").arg(server.port()), kKey);
  ASSERT_TRUE(AppModule::gPref->WriteData());
  EXPECT_EQ(store.entries.value(QStringLiteral("AIApiKey0")), kKey);
  // Read as raw bytes, so the key would be noticed wherever in the file it stood, under any name.
  QFile file(preferencesFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains(kKey.toUtf8()));
  file.close();

  // Emptied in memory first: the key found after ReadData can then only have come from the store.
  AppModule::gPref->mAIApiKey[0].clear();
  ASSERT_TRUE(AppModule::gPref->ReadData());
  EXPECT_EQ(AppModule::gPref->mAIApiKey[0], kKey);
  EditWin* w = newEditor(1);
  send(w, QStringLiteral("hi"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests[0].path(), QStringLiteral("/v1/v1/chat/completions"));
  kw::setSecretStore(before);
}

// Every way a reply can fail to arrive whole ends as a network error, Send back, the last reply
// and Apply kept.
TEST_F(AITest, RepliesThatNeverArriveWhole) {
  kwtest::LoopbackHttpServer plain;
  kwtest::LoopbackHttpServer tls(kwtest::LoopbackHttpServer::Mode::Tls);
  ASSERT_TRUE(tls.isListening()) << "openssl could not make a certificate";
  // A server is started just to get a free port and is gone at the end of the block, so a
  // connection to that port is refused.
  quint16 closedPort = 0;
  {
    kwtest::LoopbackHttpServer gone;
    closedPort = gone.port();
  }
  kwtest::HttpResponse trickle;
  // Data keeps arriving here, so a limit that began again with each piece would not fire; the
  // deadline has to cover the reply as a whole.
  trickle.trickleMs = 100;
  trickle.body = R"({"response":"slow"})";
  plain.route(QStringLiteral("/trickle/api/chat"), trickle);
  kwtest::HttpResponse drop;
  drop.drop = true;
  plain.route(QStringLiteral("/drop/api/chat"), drop);
  // 9 MB of content, past the 8 MB limit, in otherwise valid JSON: the size alone makes it fail.
  kwtest::HttpResponse huge;
  huge.body = R"({"response":")" + QByteArray(9 * 1024 * 1024, 'x') + R"("})";
  plain.route(QStringLiteral("/huge/api/chat"), huge);
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(plain.port());
  const struct {
    const char* name;
    QString endpoint;
  } cases[] = {
      {"closed port", QStringLiteral("http://127.0.0.1:%1/api/chat").arg(closedPort)},
      {"trickling past the deadline", base + QStringLiteral("/trickle/api/chat")},
      {"dropped connection", base + QStringLiteral("/drop/api/chat")},
      {"body over 8 MB", base + QStringLiteral("/huge/api/chat")},
      {"self-signed certificate", tls.url(QStringLiteral("/api/chat")).toString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    profile(2, c.endpoint, QString());
    EditWin* w = newEditor(1);
    w->mAIDeadlineMs = 1500;
    // Put in by hand as an earlier reply, so that the end of the loop can tell whether the failure
    // left it alone.
    w->mLastAIReply = QStringLiteral("```\n10 A=1\n```");
    send(w, QStringLiteral("hi"));
    // Longer than the 1.5 s deadline, so a wait that runs out means Send did not come back, not
    // that the deadline was still running.
    ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }, 8000));
    EXPECT_TRUE(transcript(w).contains(QStringLiteral("[Network Error] "))) << transcript(w).toStdString();
    // Both sides are compared as truth values: the time limit's text must be there for the
    // trickling row and must be missing for the other four.
    EXPECT_EQ(transcript(w).contains(QStringLiteral("Timed out: no reply within 1.5 s")),
              c.endpoint.contains(QStringLiteral("/trickle/")))
        << transcript(w).toStdString();
    // A reply too large is said to be so, not as if the user had cancelled it.
    EXPECT_EQ(transcript(w).contains(QStringLiteral("larger than 8 MB")), c.endpoint.contains(QStringLiteral("/huge/")))
        << transcript(w).toStdString();
    // Qt words a request stopped by the program itself as "Operation canceled"; that text must not
    // reach the user, who cancelled nothing.
    EXPECT_FALSE(transcript(w).contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) << transcript(w).toStdString();
    EXPECT_FALSE(transcript(w).contains(QStringLiteral("AI: ")));
    EXPECT_EQ(w->aiSendBtn()->text(), QStringLiteral("Send (送信)"));
    EXPECT_EQ(w->mLastAIReply, QStringLiteral("```\n10 A=1\n```"));
    EXPECT_FALSE(w->aiApplyBtn()->isEnabled()) << "the sending turned it off; a failure leaves it so";
    delete w;
  }
  EXPECT_TRUE(tls.requests.isEmpty()) << "nothing crosses a refused handshake";
}

TEST_F(AITest, AICheckAsksForAReviewOrAnExplanation) {
  kwtest::LoopbackHttpServer server;
  kwtest::HttpResponse ok;
  ok.body = R"({"response":"fine"})";
  server.route(QStringLiteral("/api/chat"), ok);
  profile(2, QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()), QString());
  const QString review = QStringLiteral("このOrvane BASICプログラムにバグや改善点がないかチェックして、必要なら修正案を教えてください。");
  const QString explain = QStringLiteral("Check結果に出ているエラー・警告の原因を解説し、修正したOrvane BASICコードを教えてください。");
  // A row in the check's result list decides the wording: without one the request asks for a
  // review, with one for an explanation of the errors.
  for (const bool withRow : {false, true}) {
    SCOPED_TRACE(withRow);
    EditWin* w = newEditor(1);
    w->ListEF->setPlainText(QStringLiteral("10 GOTO 99"));
    if (withRow) w->ErrLB()->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("10"), QStringLiteral("x"), QString()}));
    // Turned off beforehand so that the check after the click shows that the button itself turns
    // it on.
    w->aiIncludeErrCB()->setChecked(false);
    ASSERT_FALSE(w->mAIPanelOpen);
    w->AICheckBB()->click();
    EXPECT_TRUE(w->mAIPanelOpen) << "a closed panel opens first";
    EXPECT_TRUE(w->aiIncludeErrCB()->isChecked());
    ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
    // Both rounds use the same server, so the last request is the one of this round.
    const QJsonObject body = QJsonDocument::fromJson(server.requests.last().body).object();
    const QString user = body["messages"].toArray().last()[QStringLiteral("content")].toString();
    EXPECT_TRUE(user.startsWith((withRow ? explain : review) + QStringLiteral("\n\n[現在のプログラム]\n10 GOTO 99")))
        << user.toStdString();
    delete w;
  }
}

TEST_F(AITest, ANewRequestOrClearWhileWaiting) {
  kwtest::LoopbackHttpServer server;
  kwtest::HttpResponse slow;
  slow.delayMs = 400;
  slow.body = R"({"response":"answer"})";
  server.route(QStringLiteral("/api/chat"), slow);
  profile(2, QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()), QString());
  EditWin* w = newEditor(1);
  w->AICheckBB()->click();
  // The first request must have reached the server before the second click, or the test would not
  // cover replacing one that is under way.
  ASSERT_TRUE(server.waitForRequests(1));
  w->AICheckBB()->click();  // still enabled while waiting: the first request goes
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  // Longer than the 400 ms delay: had the first request been left running, its answer would have
  // been added by now and the count would be 2.
  kwtest::spin(600);  // the first answer's time has passed too
  EXPECT_EQ(server.requests.size(), 2);
  EXPECT_EQ(transcript(w).count(QStringLiteral("AI: answer")), 1) << transcript(w).toStdString();

  send(w, QStringLiteral("again"));
  ASSERT_TRUE(server.waitForRequests(3));
  w->aiClearBtn()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  // Clear empties the transcript but leaves the waiting request alone, so its answer arrives
  // without the "You" line that was cleared.
  EXPECT_EQ(transcript(w), QStringLiteral("AI: answer\n\n"));
}

// An answer of 7 MB on one line, under the size limit: the transcript lays out no line longer than
// its line limit and no more of the entry than its size limit, the whole entry stays within reach
// of the transcript's menu, and Apply takes the whole code, not what is shown.
TEST_F(AITest, ALongOneLineAnswerIsShownBoundedAndKeptWhole) {
  QString code;
  for (int line = 1; line <= 3000; ++line) code += QStringLiteral("%1 PRINT \"HELLO %1\"\n").arg(line);
  // The code block as taken from the reply has no line feed at its end, so the expected text drops
  // it too.
  code.chop(1);
  const QString reply = QString(7 * 1024 * 1024, u'x') + QStringLiteral("\n```basic\n") + code + QStringLiteral("\n```");
  kwtest::LoopbackHttpServer server;
  kwtest::HttpResponse ok;
  ok.body = QJsonDocument(QJsonObject{{QStringLiteral("response"), reply}}).toJson(QJsonDocument::Compact);
  // Keeps the test honest about its size: a body over the limit would end as an error, not as a
  // long answer.
  ASSERT_LT(ok.body.size(), EditWin::kAIMaxBody);
  server.route(QStringLiteral("/api/chat"), ok);
  profile(2, QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()), QString());
  EditWin* w = newEditor(1);
  w->AIBB()->click();
  send(w, QStringLiteral("hi"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }, 20000));

  const QTextDocument* doc = w->aiChatEF()->document();
  int longest = 0;
  // A block's length counts its separator, hence the 1 taken off to get the characters of the
  // line.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length() - 1);
  EXPECT_LE(longest, AILogic::kShownLine);
  const QString you = QStringLiteral("You (Local): hi\n");
  // The 1 is for the separator of the last block, which characterCount includes.
  EXPECT_LE(doc->characterCount(), you.size() + AILogic::kShownEntry + 1);
  EXPECT_TRUE(transcript(w).startsWith(you + QStringLiteral("AI: xxx")));
  EXPECT_TRUE(transcript(w).contains(QStringLiteral(" more characters not shown")));

  // The whole entry from the transcript's menu, at the entry; none at the user's line.
  const QString whole = QStringLiteral("AI: ") + reply + QStringLiteral("\n\n");
  // The menu is asked for at a point, not at a text position, so the caret is set and scrolled
  // into view first and the centre of its rectangle gives the point. The caller owns the menu.
  auto menuAt = [w](int position) {
    QTextCursor at(w->aiChatEF()->document());
    at.setPosition(position);
    w->aiChatEF()->setTextCursor(at);
    w->aiChatEF()->ensureCursorVisible();
    return std::unique_ptr<QMenu>(w->aiTranscriptMenu(w->aiChatEF()->cursorRect().center()));
  };
  auto copyWhole = [](QMenu* menu) -> QAction* {
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("Copy Whole Entry")) return a;
    return nullptr;
  };
  const auto atYou = menuAt(3);
  ASSERT_NE(copyWhole(atYou.get()), nullptr);
  EXPECT_FALSE(copyWhole(atYou.get())->isEnabled());
  // 20 characters past the user's line, and so inside the reply's entry; position 3 above lies in
  // the user's line.
  const auto atReply = menuAt(int(you.size()) + 20);
  ASSERT_NE(copyWhole(atReply.get()), nullptr);
  ASSERT_TRUE(copyWhole(atReply.get())->isEnabled());
  copyWhole(atReply.get())->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), whole.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 7 MB; the sizes
  // above say enough.
  EXPECT_TRUE(QGuiApplication::clipboard()->text() == whole);

  EXPECT_EQ(w->mLastAIReply.size(), reply.size());
  ASSERT_TRUE(w->aiApplyBtn()->isEnabled());
  w->aiApplyBtn()->click();
  EXPECT_TRUE(w->ListEF->toPlainText() == code) << w->ListEF->toPlainText().size() << " of " << code.size();

  // Clear forgets the kept entries with the transcript: a short answer after it has none.
  w->aiClearBtn()->click();
  // The reply is handed straight to its handler, without a server. Its entry is a little over 100
  // characters, so position 50 lies within it.
  w->aiConn_ContentReceived(200, R"({"response":")" + QByteArray(100, 'y') + R"("})");
  const auto afterClear = menuAt(50);
  EXPECT_FALSE(copyWhole(afterClear.get())->isEnabled());
}

TEST_F(AITest, ApplyByKindAndWithoutACodeBlock) {
  // Only kind 1 runs the check after Apply, and GOTO to a line that does not exist gives it
  // something to list. The check ends later, so its rows are waited for.
  const struct {
    int kind;
    bool checked;
  } kinds[] = {{1, true}, {2, false}, {3, false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    EditWin* w = newEditor(k.kind);
    w->ListEF->setPlainText(QStringLiteral("10 A=1"));
    // The reply has CR LF line ends; the fences must still be recognised and no CR may end up in
    // the code.
    w->mLastAIReply = QStringLiteral("Here:\r\n```basic\r\n10 GOTO 99\r\n```\r\n");
    w->aiApplyBtn()->setEnabled(true);  // as the reply that held the block left it
    w->aiApplyBtn()->click();
    EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 GOTO 99"));
    if (k.checked)
      EXPECT_TRUE(kwtest::waitUntil([&] { return w->ErrLB()->topLevelItemCount() > 0; }, 8000));
    else
      EXPECT_EQ(w->ErrLB()->topLevelItemCount(), 0) << "only Orvane BASIC is checked again";
    w->aiApplyBtn()->click();
    EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 GOTO 99")) << "twice: the same text";
    delete w;
  }
  EditWin* w = newEditor(1);
  w->ListEF->setPlainText(QStringLiteral("10 A=1"));
  w->mLastAIReply = QStringLiteral("no code here");
  // Called directly: the button may be off when no reply with a code block has come, and a click
  // would then do nothing.
  w->aiApplyBtn_Action();
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 A=1"));
  EXPECT_TRUE(services->fake.messages().join('\n').contains(
      QStringLiteral("AIの返答からコードブロック(``` ... ```)が見つかりませんでした。")))
      << services->fake.messages().join('\n').toStdString();

  // Typed and applied before the after-edit check ran: the typed text is still one undo away.
  EditWin* typed = newEditor(1);
  // The timer's check has not yet put the typed text into the history, so Apply has to record it
  // before replacing it. The first undo then brings the typed line back, and the second goes
  // forward again to the applied one.
  typeText(typed->ListEF, QStringLiteral("10 PRINT 1"));
  typed->mLastAIReply = QStringLiteral("```\n10 PRINT 2\n```");
  typed->aiApplyBtn_Action();
  ASSERT_TRUE(typed->_EditUndo_Action());
  EXPECT_EQ(typed->ListEF->toPlainText(), QStringLiteral("10 PRINT 1"));
  ASSERT_TRUE(typed->_EditUndo_Action());
  EXPECT_EQ(typed->ListEF->toPlainText(), QStringLiteral("10 PRINT 2"));
}

// A code block larger than any program (one 1 MB line, half a million short lines) is refused
// with its size named: the editor keeps its program, its history and its modified flag, no check
// runs, and the window answers a click made while Apply runs.
TEST_F(AITest, ApplyRefusesCodeLargerThanAnyProgram) {
  QString manyLines;
  manyLines.reserve(500000 * 4);
  for (int i = 0; i < 500000; ++i) manyLines += QStringLiteral("1 A\n");
  manyLines.chop(1);
  // The sizes named are 7 + 1048576 = 1048583 characters, and 500000 * 4 - 1 = 1999999, the last
  // line feed being chopped; 1999999 / 1048576 gives the 1.9 MB.
  const struct {
    const char* name;
    QString code;
    const char* named;
  } cases[] = {
      {"one 1 MB line", QStringLiteral("10 REM ") + QString(1024 * 1024, u'x'), "1048583 characters (1.0 MB) on 1 line"},
      {"500,000 lines", manyLines, "1999999 characters (1.9 MB) on 500000 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = newEditor(1);
    w->show();
    w->setListingText(QStringLiteral("10 PRINT 1"));
    // Runs the pending check now, so the program is already in the history when the copy to
    // compare with is taken.
    editortest::fire(w->CheckDataTimer());
    const QStringList history = w->mPastData;
    const bool dirty = w->mDirty;
    const int messages = int(services->fake.messages().size());
    w->mLastAIReply = QStringLiteral("Here:\n```basic\n") + c.code + QStringLiteral("\n```\n");
    w->aiApplyBtn()->setEnabled(true);  // as the reply that held the block left it
    // A click on the window while Apply runs: the B/W toggle.
    QTimer::singleShot(0, w, [w] { w->BwBB()->click(); });
    w->aiApplyBtn()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return w->BwBB()->isChecked(); }, 10000)) << "the window answers the click";
    EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT 1")) << "the program stays";
    // The history and the flag are brought up to date by this check, so it has to run once more
    // before they are compared; without it a change could go unnoticed.
    editortest::fire(w->CheckDataTimer());
    EXPECT_EQ(w->mPastData, history) << "nothing new in the history";
    EXPECT_EQ(w->mDirty, dirty);
    EXPECT_FALSE(w->checkRunning());
    // Exactly one message: a refusal must not be followed by a second one.
    ASSERT_EQ(services->fake.messages().size(), messages + 1);
    const QString said = services->fake.messages().last();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.named))) << said.toStdString();
    EXPECT_TRUE(w->aiApplyBtn()->isEnabled()) << "the reply stays, as does Apply";
    delete w;
  }
}

// The reply's code may hold characters the board has no code for: Apply leaves them out, as any
// text put into the editor, and the status line still names them once the check it runs is done.
// A line or paragraph separator is one of them: the text area would take it for a line end.
TEST_F(AITest, ApplyNamesWhatItLeftOutAfterItsCheck) {
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    EditWin* w = newEditor(kind);
    // Made before Apply starts the check, so the signal cannot be missed.
    QSignalSpy checked(w, &EditWin::checkFinished);
    w->mLastAIReply = QStringLiteral(u"```\n10 PRINT \"25\u00B0C\"\u2028:A=1\n20 REM \u6F22\u2029X\n```");
    w->aiApplyBtn_Action();
    EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT \"25C\":A=1\n20 REM X"));
    // Kind 2 runs no check, so there is no signal to wait for and its status line is read at once.
    if (kind == 1) {
      ASSERT_TRUE(kwtest::waitUntil([&] { return checked.count() > 0; }, 8000));
    }
    const QString said = w->CheckMsgST()->text();
    // Characters that can be seen are quoted and followed by their code; for the two separators,
    // which cannot, only the code is looked for.
    EXPECT_TRUE(said.contains(QStringLiteral(u"\u201C\u00B0\u201D (U+00B0)")) &&
                said.contains(QStringLiteral(u"\u201C\u6F22\u201D (U+6F22)")) && said.contains(QStringLiteral("U+2028")) &&
                said.contains(QStringLiteral("U+2029")))
        << said.toStdString();
    delete w;
  }
}

}  // namespace
