// Program files the loader refuses, here for being over its size limit, open in no window: every
// window that opens program files shows the loader's one message naming the file and the reason,
// and makes no editor and no emulator page whose next save would write an empty program over it.
#include "EditorFixture.h"

#include "app/StartUp.h"
#include "app/toolwin.h"
#include "browsers/DataWin.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "support/FifoRescue.h"
#include "support/HangGuard.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"
#include "transfer/DwnWin.h"
#include "handasm/B2PWin.h"
#include "formats/SourceText.h"
#include "webemu/RAZarWin.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

  // The program list on the test's folder with the file's row selected; null (and a failure)
  // when it has no such row.
  DataWin* selectInProgramList(const QString& path) {
    AppModule::gPref->mDATAFolder = dir.path();
    kw::gViewerPorts.DoData();
    DataWin* list = DataWin::existing();
    EXPECT_TRUE(list);
    if (!list) return nullptr;
    list->LoadDATA(dir.path());
    const QList<QListWidgetItem*> rows = list->rlb()->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
    EXPECT_EQ(rows.size(), 1);
    if (rows.size() != 1) return nullptr;
    rows.first()->setSelected(true);
    return list;
  }
  // Every window that opens program files, each with the file it is given (a text name or a
  // memory image's name) and the way a user hands it over.
  struct Opener {
    const char* name;
    QString file;
    std::function<void(const QString& path)> open;
    bool ownWindow = false;  // the case opens a web emulator window of its own first
  };
  QList<Opener> openers(const QString& text, const QString& image) {
    return {
        {"the tool window's Open", text,
         [this](const QString& path) {
           services->fake.openAnswers.push_back({path});
           dispatcher().DoFileOpen(QString());
         }},
        {"a drop on the tool window", image, [](const QString& path) { dispatcher().ToolDropObject({path}); }},
        {"the program list's Open", text,
         [this](const QString& path) {
           if (DataWin* list = selectInProgramList(path)) list->OpenBB_Action();
         }},
        {"the web emulator's Open", text,
         [this](const QString& path) {
           auto* web = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
           services->fake.openAnswers.push_back({path});
           web->_FileOpen_Action();
         },
         true},
        {"a memory image dropped on the web emulator", image,
         [](const QString& path) {
           auto* web = static_cast<RAZarWin*>(kw::webEmulatorPort()->newWindow());
           web->Event_DropObject({path});
         },
         true},
        {"the tool window's New RAZar, Open...", text,
         [this](const QString& path) {
           services->fake.openAnswers.push_back({path});
           toolwin::instance()->RAZarBB_MenuSelected(Localize::kOpenP());
         }},
        {"the tool window's web route", image,
         [](const QString& path) {
           dispatcher().mRAZarBool = true;
           dispatcher().DoFileOpen(path);
         }},
    };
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

  QList<Opener> windows = openers(text, image);
  windows.append({"the download's open", dir.filePath(QStringLiteral("big.txt")),
                  [&](const QString&) {
                    AppModule::gPref->mDwnURL = {};
                    AppModule::gPref->mDwnURL[0] = server.url(QStringLiteral("/d/")).toString();
                    QPointer<DwnWin> download = static_cast<DwnWin*>(kw::gWindowPorts.DwnWin());
                    ASSERT_TRUE(download);
                    download->show();
                    download->NameCB()->setEditText(QStringLiteral("big.txt"));
                    download->StartPB()->click();
                    ASSERT_TRUE(kwtest::waitUntil(
                        [&] { return !services->fake.messages().isEmpty() || editors() > 0; }, 30000));
                    delete download.data();
                  }});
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

// A FIFO and a folder under program names, handed to every window that opens program files (and
// to the program list's Stack): each answers at once, opens nothing, and says at most once, naming
// the file, why it was not taken.
TEST_F(RefusedFilesTest, AFifoOrAFolderOpensInNoWindowAndHangsNothing) {
  const QString fifoText = dir.filePath(QStringLiteral("fifo.txt")), fifoImage = dir.filePath(QStringLiteral("fifo.bin"));
  for (const QString& f : {fifoText, fifoImage}) ASSERT_EQ(mkfifo(QFile::encodeName(f).constData(), 0600), 0);
  const QString folderText = dir.filePath(QStringLiteral("folder.txt")), folderImage = dir.filePath(QStringLiteral("folder.bin"));
  for (const QString& f : {folderText, folderImage}) ASSERT_TRUE(QDir().mkpath(f));
  const struct {
    const char* what;
    QString text, image;
  } specials[] = {{"a FIFO", fifoText, fifoImage}, {"a folder", folderText, folderImage}};
  for (const auto& special : specials) {
    QList<Opener> windows = openers(special.text, special.image);
    windows.append({"the program list's Stack", special.image,
         [this](const QString& path) {
           DataWin* list = selectInProgramList(path);
           if (!list) return;
           services->fake.askAnswers.push_back(kw::MsgResult::Action);
           services->fake.saveAnswers.push_back(dir.filePath(QStringLiteral("stack-out.bin")));
           list->StackBB()->click();
         }});
    for (const Opener& w : windows) {
      SCOPED_TRACE(std::string(special.what) + ", " + w.name);
      services->fake.clear();
      {
        kwtest::FifoRescue rescue({fifoText, fifoImage});
        w.open(w.file);
        EXPECT_FALSE(rescue.rescued()) << "it waited on the FIFO";
      }
      const QStringList messages = services->fake.messages();
      EXPECT_LE(messages.size(), 1);
      for (const QString& m : messages) {
        EXPECT_TRUE(m.contains(QFileInfo(w.file).fileName())) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("not a file"))) << m.toStdString();
      }
      // The Stack button is off once the row's preview has refused the file: nothing to say then.
      if (std::string(special.what) == "a FIFO" && std::string(w.name) != "the program list's Stack") {
        EXPECT_EQ(messages.size(), 1);
      }
      EXPECT_EQ(editors(), 0);
      EXPECT_EQ(dispatcher().mNewCount, 0);
      for (RAZarWin* web : webWindows()) EXPECT_TRUE(web->mFile.isEmpty());
      closeWebWindows();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("stack-out.bin"))));
}

// Sources that are no files, or larger than any source for the board, handed to every road that
// opens a converter (the converter's own Open, the tool window's Open, the program list's Open)
// and shown in the program list's preview: each answers at once, makes no converter, and says
// once, naming the file, why it was not taken. A readable source takes each road to one converter.
TEST_F(RefusedFilesTest, SourcesThatAreNoFilesOrTooLargeOpenNoConverterAndHangNothing) {
  const auto converters = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<B2PWin*>(w)) ++n;
    return n;
  };
  const auto closeConverters = [] {
    QList<QPointer<B2PWin>> made;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<B2PWin*>(w)) made << b;
    for (const QPointer<B2PWin>& b : made) delete b.data();
  };
  const QString fifo = dir.filePath(QStringLiteral("fifo.ias"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const auto link = [&](const char* name, const QString& to) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(QFile::link(to, path));
    return path;
  };
  struct Row {
    const char* what;
    QString path;
    const char* reason;
    bool listed = true;  // a row of the program list (a name it shows, in its folder)
  };
  QList<Row> rows = {
      {"a FIFO", fifo, "not a file"},
      {"a link to a FIFO", link("fifo-link.c", fifo), "not a file"},
      {"a device", QStringLiteral("/dev/null"), "not a file", false},
      {"a link to /dev/zero", link("z.c", QStringLiteral("/dev/zero")), "not a file"},
      {"a link to /dev/null", link("null.ias", QStringLiteral("/dev/null")), "not a file"},
      {"a file past a source's size", sized(QStringLiteral("big.ias"), 2 * 1024 * 1024), "2,097,152 bytes"},
      {"a file past a program file's size", sized(QStringLiteral("huge.c"), 40 * 1024 * 1024), "1,048,576 bytes"},
  };
  // A device of the folder's own, where the system lets a test make one.
  const QString node = dir.filePath(QStringLiteral("node.c"));
  if (mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
    rows.append({"a device in the folder", node, "not a file"});
  else
    std::printf("No device made in the folder (%s): the device row reads /dev/null by its name only.\n",
                std::strerror(errno));
  const QString good = dir.filePath(QStringLiteral("good.ias"));
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("R0=1\r\nRET\r\n");
  }
  rows.append({"a readable source", good, nullptr});

  struct Road {
    const char* name;
    std::function<void(const QString&)> open;
    bool listedOnly = false;
  };
  const QList<Road> roads = {
      {"the converter's Open",
       [this](const QString& path) {
         services->fake.openAnswers.push_back({path});
         kw::OpenB2P(QString());
       }},
      {"the tool window's Open",
       [this](const QString& path) {
         services->fake.openAnswers.push_back({path});
         dispatcher().DoFileOpen(QString());
       },
       true},
      {"the program list's Open",
       [this](const QString& path) {
         if (DataWin* list = selectInProgramList(path)) list->OpenBB_Action();
       },
       true},
  };
  for (const Row& row : rows) {
    for (const Road& road : roads) {
      if (road.listedOnly && !row.listed) continue;
      SCOPED_TRACE(std::string(row.what) + ", " + road.name);
      services->fake.clear();
      {
        kwtest::FifoRescue rescue({fifo});
        kwtest::HangGuard guard(std::string(road.name) + " of " + row.what);
        road.open(row.path);
        EXPECT_FALSE(rescue.rescued()) << "it waited on the FIFO";
      }
      const QStringList messages = services->fake.messages();
      if (!row.reason) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(converters(), 1);
        closeConverters();
        continue;
      }
      EXPECT_EQ(converters(), 0);
      EXPECT_EQ(messages.size(), 1);
      const QString said = messages.value(0);
      EXPECT_TRUE(said.contains(QFileInfo(row.path).fileName())) << said.toStdString();
      EXPECT_TRUE(said.contains(QLatin1String(row.reason))) << said.toStdString();
      closeConverters();
    }
    // The program list's preview says the same at once, and offers no Open.
    if (!row.listed) continue;
    SCOPED_TRACE(std::string(row.what) + ", the program list's preview");
    kwtest::FifoRescue rescue({fifo});
    kwtest::HangGuard guard(std::string("the preview of ") + row.what);
    DataWin* list = selectInProgramList(row.path);
    ASSERT_TRUE(list);
    EXPECT_FALSE(rescue.rescued()) << "the preview waited on the FIFO";
    const QString shown = list->ListEF()->toPlainText();
    if (!row.reason) {
      EXPECT_EQ(shown, QStringLiteral("R0=1\nRET\n"));
      EXPECT_TRUE(list->OpenBB()->isEnabled());
      continue;
    }
    EXPECT_TRUE(shown.contains(QFileInfo(row.path).fileName())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String(row.reason))) << shown.toStdString();
    EXPECT_FALSE(list->OpenBB()->isEnabled());
  }
}

// Under a memory image's name the tool window's Open tells the two apart: a program text opens
// as its text, to be saved back as text; an image opens as its program, to be saved back as an
// image; bytes that are neither open nothing and say why.
TEST_F(RefusedFilesTest, ImageNamesOpenAsWhatTheyHold) {
  QByteArray text;
  for (int line = 1; line <= 200; ++line) text += QByteArray::number(line) + " PRINT \"CDEFGHIJKLMNOPQRSTUVWXYZ\"\n";
  const auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  };
  EditWin* asText = openFile(write("long200.bas", text));
  ASSERT_NE(asText, nullptr);
  EXPECT_EQ(asText->listingText(), QString::fromLatin1(text));
  EXPECT_EQ(asText->SaveTypePU()->currentText(), QStringLiteral("ASCII (LF)"));
  EditWin* asImage = openFile(write("image.bas", OVFDModule::ConvertBasicToMem("10 PRINT 1").bytes));
  ASSERT_NE(asImage, nullptr);
  EXPECT_EQ(asImage->listingText(), QStringLiteral("10 PRINT 1\n"));
  EXPECT_EQ(asImage->SaveTypePU()->currentText(), QStringLiteral("Memory"));
  QByteArray neither(2048, '\0');
  for (int i = 0; i < neither.size(); ++i) neither[i] = char(i * 7 + 3);
  services->fake.clear();
  EXPECT_EQ(openFile(write("firmware.bin", neither)), nullptr);
  EXPECT_EQ(services->fake.messages(),
            QStringList{OVFDModule::refusedMessage(QStringLiteral("firmware.bin"), {OVFDModule::LoadRefusal::NotAProgram, {}})});
  EXPECT_EQ(editors(), 2);
}

}  // namespace
