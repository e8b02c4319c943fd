// The editor's AI assistant panel against a loopback chat service: the panel's geometry, the
// profile popup, sending, replies and Apply, with the key kept out of logs and the transcript.
#include "EditorFixture.h"

#include "controls/imSplitter.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using editortest::EditorTest;

class AITest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    AppModule::gPref->mOVApFile = kwtest::binDir() + QStringLiteral("/Orvane_App");
    gCaptured.clear();
    mPrevHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { gCaptured += m; });
  }
  void TearDown() override {
    qInstallMessageHandler(mPrevHandler);
    EXPECT_FALSE(gCaptured.contains(kKey)) << "the key reached a log message";
    EditorTest::TearDown();
  }
  // A profile of kind pointing at the server.
  void profile(qint64 kind, const QString& endpoint, const QString& key) {
    PreferClass* p = AppModule::gPref;
    p->mAICount = 1;
    p->mAIName[0] = QStringLiteral("Local");
    p->mAIKind[0] = kind;
    p->mAIEndpoint[0] = endpoint;
    p->mAIModel[0] = QStringLiteral("m");
    p->mAIApiKey[0] = key;
    p->mAISelectedIndex = 0;
  }
  static QString transcript(EditWin* w) { return w->aiChatEF()->toPlainText(); }
  static void send(EditWin* w, const QString& prompt) {
    w->aiPromptEF()->setPlainText(prompt);
    w->aiSendBtn()->click();
  }
  static bool idle(EditWin* w) { return w->aiSendBtn()->isEnabled(); }

  static inline QString gCaptured;
  static inline const QString kKey = QStringLiteral("sk-SECRET-123");
  QtMessageHandler mPrevHandler = nullptr;
};

TEST_F(AITest, PanelOpensAndClosesBeside) {
  EditWin* w = newEditor(1);
  w->AIBB()->click();
  EXPECT_TRUE(w->mAIPanelOpen);
  EXPECT_EQ(w->content()->width(), 900);
  const struct {
    QWidget* control;
    int left, width;
  } places[] = {{w->AICheckBB(), 466, 56}, {w->AIBB(), 526, 48},       {w->aiSelectPM(), 586, 220},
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
  profile(1, QStringLiteral("http://localhost:%1/").arg(server.port()), kKey);
  EditWin* w = newEditor(1);
  w->ListEF->setPlainText(QStringLiteral("10 PRINT 1\r\n20 GOTO 10"));
  w->AIBB()->click();
  send(w, QStringLiteral(" 直して \n"));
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
  EXPECT_EQ(body["messages"][1][QStringLiteral("content")].toString(),
            QStringLiteral("直して\n\n[現在のプログラム]\n10 PRINT 1\n20 GOTO 10"));
  EXPECT_EQ(transcript(w), QStringLiteral("You (Local): 直して\nAI: Fixed:\n```basic\n10 PRINT 2\n```\n\n"));
  EXPECT_FALSE(transcript(w).contains(kKey));
  EXPECT_TRUE(w->aiApplyBtn()->isEnabled());
  if (const QString shots = qEnvironmentVariable("KW_SCREENSHOTS"); !shots.isEmpty())
    w->grab().save(shots + QStringLiteral("/editor_ai_panel.png"));

  w->aiApplyBtn()->click();
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT 2"));
  ASSERT_TRUE(w->_EditUndo_Action());
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINT 1\n20 GOTO 10"));
}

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
  slow.delayMs = 2000;
  slow.body = R"({"response":"late"})";
  server.route(QStringLiteral("/api/chat"), slow);
  profile(2, QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()), QString());
  EditWin* w = newEditor(1);
  w->mAIDeadlineMs = 200;
  send(w, QStringLiteral("hi"));
  ASSERT_TRUE(kwtest::waitUntil([&] { return idle(w); }));
  EXPECT_TRUE(transcript(w).contains(QStringLiteral("[Network Error] ")));
  EXPECT_EQ(w->aiSendBtn()->text(), QStringLiteral("Send (送信)"));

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

}  // namespace
