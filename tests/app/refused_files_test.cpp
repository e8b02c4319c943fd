// Program files the loader refuses, here for being over its size limit, open in no window: every
// window that opens program files shows the loader's one message naming the file and the reason,
// and makes no editor and no emulator page whose next save would write an empty program over it.
#include "EditorFixture.h"

#include "app/StartUp.h"
#include "app/toolwin.h"
#include "browsers/DataWin.h"
#include "formats/ProgramLoad.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "transfer/DwnWin.h"
#include "webemu/RAZarWin.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

class RefusedFilesTest : public editortest::EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    StartUp::installSubsystemPorts();
  }
  void TearDown() override {
    delete DataWin::existing();
    closeWebWindows();
    EditorTest::TearDown();
  }
  // A file of size bytes (sparse: nothing is written).
  QString sized(const QString& name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(size));
    return path;
  }
  static QList<RAZarWin*> webWindows() {
    QList<RAZarWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<RAZarWin*>(w)) out << r;
    return out;
  }
  static void closeWebWindows() {
    for (RAZarWin* w : webWindows()) delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static int editors() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<EditWin*>(w)) ++n;
    return n;
  }

  QTemporaryDir dir;
};

TEST_F(RefusedFilesTest, AFileOverTheLimitOpensInNoWindowAndGetsOneMessage) {
  const qint64 over = OVFDModule::kMaxProgramFileSize + 1024 * 1024;  // 17 MB
  const QString text = sized(QStringLiteral("big.txt"), over);
  const QString image = sized(QStringLiteral("big.bin"), over);
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  server.route(QStringLiteral("/d/big.txt"), {200, "OK", {}, QByteArray(over, 'A')});

  const struct {
    const char* name;
    QString file;
    std::function<void(const QString& path)> open;
    bool ownWindow = false;  // the case opens a web emulator window of its own first
  } windows[] = {
      {"the tool window's Open", text,
       [&](const QString& path) {
         services->fake.openAnswers.push_back({path});
         dispatcher().DoFileOpen(QString());
       }},
      {"a drop on the tool window", image, [&](const QString& path) { dispatcher().ToolDropObject({path}); }},
      {"the program list's Open", text,
       [&](const QString& path) {
         AppModule::gPref->mDATAFolder = dir.path();
         kw::gViewerPorts.DoData();
         DataWin* list = DataWin::existing();
         ASSERT_TRUE(list);
         list->LoadDATA(dir.path());
         const QList<QListWidgetItem*> rows = list->rlb()->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
         ASSERT_EQ(rows.size(), 1);
         rows.first()->setSelected(true);
         list->OpenBB_Action();
       }},
      {"the web emulator's Open", text,
       [&](const QString& path) {
         auto* web = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
         services->fake.openAnswers.push_back({path});
         web->_FileOpen_Action();
       },
       true},
      {"a memory image dropped on the web emulator", image,
       [&](const QString& path) {
         auto* web = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
         web->Event_DropObject({path});
       },
       true},
      {"the tool window's New RAZar, Open...", text,
       [&](const QString& path) {
         services->fake.openAnswers.push_back({path});
         toolwin::instance()->RAZarBB_MenuSelected(Localize::kOpenP());
       }},
      {"the tool window's web route", image,
       [&](const QString& path) {
         dispatcher().mRAZarBool = true;
         dispatcher().DoFileOpen(path);
       }},
      {"the download's open", dir.filePath(QStringLiteral("big.txt")),
       [&](const QString&) {
         AppModule::gPref->mDwnURL = {};
         AppModule::gPref->mDwnURL[0] = server.url(QStringLiteral("/d/")).toString();
         QPointer<DwnWin> download = static_cast<DwnWin*>(kw::gWindowPorts.DwnWin());
         ASSERT_TRUE(download);
         download->show();
         download->NameCB()->setEditText(QStringLiteral("big.txt"));
         download->StartPB()->click();
         ASSERT_TRUE(kwtest::waitUntil([&] { return !services->fake.messages().isEmpty() || editors() > 0; }, 30000));
         delete download.data();
       }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    services->fake.clear();
    const int webBefore = webWindows().size();
    w.open(w.file);
    const QString name = QFileInfo(w.file).fileName();
    EXPECT_EQ(services->fake.messages(),
              QStringList{OVFDModule::refusedMessage(name, {OVFDModule::LoadRefusal::TooLarge, {}})});
    EXPECT_TRUE(services->fake.messages().value(0).contains(name));
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(dispatcher().mNewCount, 0);
    for (RAZarWin* web : webWindows()) EXPECT_TRUE(web->mFile.isEmpty());
    EXPECT_EQ(webWindows().size(), webBefore + (w.ownWindow ? 1 : 0)) << "no window for a refused file";
    closeWebWindows();
  }

  // A file the web emulator takes opens through the same road in one new window.
  const QString fine = dir.filePath(QStringLiteral("fine.txt"));
  {
    QFile f(fine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10 PRINT 1\n");
  }
  services->fake.clear();
  services->fake.openAnswers.push_back({fine});
  toolwin::instance()->RAZarBB_MenuSelected(Localize::kOpenP());
  EXPECT_TRUE(services->fake.messages().isEmpty());
  ASSERT_EQ(webWindows().size(), 1);
  EXPECT_TRUE(webWindows().first()->isVisible());
}

}  // namespace
