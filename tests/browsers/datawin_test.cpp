// The program list window: listing and walking folders, previews, Open, Stack, the splitters.
#include "BrowserFixture.h"

#include "browsers/DataWin.h"
#include "browsers/LocalPageView.h"
#include "browsers/StripeDelegate.h"
#include "controls/ImageCC.h"
#include "controls/imSplitter.h"
#include "formats/FileTypes1.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "platform/FileDispatchPort.h"
#include "platform/Pictures.h"
#include "prefs/Localize.h"
#include "support/FifoRescue.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <sys/stat.h>

namespace {

using browsertest::BrowserTest;
using Kind = kwtest::FakePlatformServices::Call;

// Takes the place of the file dispatcher for a test's whole life. DoFileOpen notes the path and
// returns null, so no editor window comes up, and the tests compare the recorded paths in the
// order they were handed over.
class RecordingDispatcher final : public kw::FileDispatchPort {
public:
  // The setter hands back the port it replaces. The destructor reinstalls that one, or the program
  // would keep a pointer to a destroyed dispatcher after the test.
  RecordingDispatcher() { previous = kw::setFileDispatchPort(this); }
  ~RecordingDispatcher() override { kw::setFileDispatchPort(previous); }
  QWidget* DoFileNew(int) override { return nullptr; }
  QWidget* DoFileOpen(const QString& path) override {
    opened << path;
    return nullptr;
  }
  void ToolDropObject(const QStringList&) override {}
  QStringList opened;
  kw::FileDispatchPort* previous = nullptr;
};

// Used both as the content of .BAS files and as the expected bytes of a stack. The text is taken
// up to its first zero byte, so a program with a code 0 inside cannot be passed through here.
QByteArray image(const char* program) { return OVFDModule::ConvertBasicToMem(QByteArray(program)).bytes; }

// Adds the program list window to the shared fixture. The tests set preferences and make files
// first, then call open(), and work on the window's controls with select() and add().
class DataWinTest : public BrowserTest {
protected:
  // The base class runs first because it creates the preferences object that the lines below write
  // to.
  void SetUp() override {
    BrowserTest::SetUp();
    // Four different names let a test tell which entry a preview took. The second is expected for
    // program texts and memory images, the third for scripts.
    AppModule::gPref->mOrvaneFont = {QStringLiteral("Main Font"), QStringLiteral("Orvane Font"),
                                     QStringLiteral("Fennick Font"), QStringLiteral("Third Font")};
    // A new window's first LoadDATA() without an argument lists this folder, so it has to be set
    // before open().
    AppModule::gPref->mDATAFolder = dir.path();
  }
  // The window goes before the base class deletes the preferences, so it never outlives them.
  // Deleting null does nothing, so tests that delete their own window rely on existing() giving
  // null afterwards.
  void TearDown() override {
    delete DataWin::existing();
    BrowserTest::TearDown();
  }
  // The folder listed comes from the preference, as no argument is passed. Loops that want a
  // window starting from scratch delete the returned one before they call this again.
  DataWin* open() {
    DataWin* w = DataWin::instance();
    w->LoadDATA();
    return w;
  }
  // Row texts from top to bottom. Comparing the result with a list therefore checks the order as
  // well as the names.
  static QStringList texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Makes the row current and drops the rest of the selection. The name must match exactly one
  // row; if it does not, the ASSERT leaves this helper alone and the test goes on with the failure
  // recorded.
  static void select(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->setCurrentItem(items.first(), QItemSelectionModel::ClearAndSelect);
  }
  // Extends the selection without changing the current row, so rows chosen before stay selected.
  // Tests of several chosen rows start with select() and continue with this.
  static void add(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.first()->setSelected(true);
  }
  // As a member it is installed before SetUp and removed after TearDown, so it covers the window
  // from its creation to its deletion.
  RecordingDispatcher dispatcher;
};

TEST_F(DataWinTest, ListsTheFolderWithIconsAndTheDirectoryCaption) {
  for (const char* f : {"Apple.TXT", "Zoo.BAS", "x.bin", ".h.TXT", "index.htm", "photo.jpeg", "scan.tiff", "MAIN.C"})
    put(QString::fromLatin1(f));
  for (const char* d : {"Games", "!old", ".hid"}) folder(QString::fromLatin1(d));
  DataWin* w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Program List"));
  EXPECT_EQ(w->size(), QSize(720, 500));
  EXPECT_TRUE(host.openFlags[kw::Browser::Data]);
  EXPECT_EQ(texts(w->rlb()), (QStringList{"..", "!old", "Apple.TXT", "Games", "MAIN.C", "Zoo.BAS", "x.bin"}));
  // Row 0 is the parent row, the one without an icon. Rows 1 and 2 are the folder "!old" and the
  // file Apple.TXT, which serve as samples of the two icons.
  EXPECT_TRUE(w->rlb()->item(0)->icon().isNull());
  // Icons are compared as pixels. Both sides are brought to one format first, because QImage
  // equality takes the format into account too.
  const QImage folderIcon = w->rlb()->item(1)->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage fileIcon = w->rlb()->item(2)->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
  // The expected picture takes the same way through QIcon and a 16 pixel pixmap as the row's icon,
  // so scaling changes both sides alike.
  const auto iconOf = [](const QImage& picture) {
    return QIcon(QPixmap::fromImage(picture)).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  EXPECT_FALSE(folderIcon.isNull());
  EXPECT_EQ(folderIcon, iconOf(kw::_x_Folder16()));
  EXPECT_EQ(fileIcon, iconOf(kw::_x_OVFile16()));
  EXPECT_NE(folderIcon, fileIcon);
  EXPECT_EQ(w->DirectoryBB()->text(), QFileInfo(dir.path()).fileName());
  EXPECT_FALSE(w->OpenBB()->isEnabled());
  EXPECT_FALSE(w->StackBB()->isEnabled());
  // The three preview panes share one rectangle: x runs from 197 to 717 in the 720 wide window and
  // y from 30 to its lower edge at 500. One pane can be seen properly only while the others are
  // hidden.
  EXPECT_EQ(w->ListEF()->geometry(), QRect(197, 30, 520, 470));
  EXPECT_EQ(w->ListHV()->geometry(), w->ListEF()->geometry());
  EXPECT_EQ(w->ListCC()->geometry(), w->ListEF()->geometry());
  EXPECT_TRUE(w->ListHV()->isHidden());
  w->close();
  // The map would also give false for a flag that was never reported. The true seen after opening
  // is what gives this check its meaning.
  EXPECT_FALSE(host.openFlags[kw::Browser::Data]);
}

// The file list takes fewer endings than the folder list: a.bin does not appear among the files of
// Games, though the folder list shows .bin files.
TEST_F(DataWinTest, SelectingFoldersFillsTheFileListAndTheParentRowEmptiesIt) {
  for (const char* f : {"Games/b.TXT", "Games/c.Html", "Games/a.bin"}) put(QString::fromLatin1(f));
  put("notes.TXT", "10 PRINT 1\n");
  put("pic.png");
  QImage(8, 8, QImage::Format_RGB32).save(dir.filePath("pic.png"));
  DataWin* w = open();
  select(w->rlb(), "Games");
  EXPECT_EQ(texts(w->slb()), (QStringList{"b.TXT", "c.Html"}));
  select(w->slb(), "b.TXT");
  EXPECT_TRUE(w->OpenBB()->isEnabled());
  // Fills the picture pane, so that the checks after the parent row is chosen have something that
  // must disappear.
  select(w->rlb(), "pic.png");
  EXPECT_FALSE(w->ListCC()->picture().isNull());
  // Choosing the parent row is a full reset: file list, text, picture and both buttons go back to
  // their empty state.
  select(w->rlb(), "..");
  EXPECT_EQ(w->slb()->count(), 0);
  EXPECT_TRUE(w->ListEF()->toPlainText().isEmpty());
  EXPECT_TRUE(w->ListCC()->picture().isNull());
  EXPECT_FALSE(w->OpenBB()->isEnabled());
  EXPECT_FALSE(w->StackBB()->isEnabled());
}

// With several rows chosen, the lowest row number decides the preview, not the row clicked last or
// first.
TEST_F(DataWinTest, RowsTwoAndFourSelectedRowTwoActsAndADeletedRowDoesNothing) {
  put("a.TXT", "10 A\n");
  put("b.TXT", "20 B\n");
  put("c.TXT", "30 C\n");
  put("d.TXT", "40 D\n");
  DataWin* w = open();
  ASSERT_EQ(texts(w->rlb()), (QStringList{"..", "a.TXT", "b.TXT", "c.TXT", "d.TXT"}));
  // Here d.TXT is row 4 and b.TXT row 2. Both are selected and row 2 wins, so the pane shows "20
  // B".
  select(w->rlb(), "d.TXT");
  add(w->rlb(), "b.TXT");
  EXPECT_EQ(w->ListEF()->toPlainText(), QStringLiteral("20 B\n"));
  // The window is not asked to list again, so the row for c.TXT is still there to be chosen. The
  // preview shown before must stay, not give way to an empty pane.
  QFile::remove(dir.filePath("c.TXT"));
  select(w->rlb(), "c.TXT");
  EXPECT_EQ(w->ListEF()->toPlainText(), QStringLiteral("20 B\n"));
}

// One window is led down into a folder, back up, to the top of the file system and finally to a
// folder that disappears under it.
TEST_F(DataWinTest, DoubleClickWalksUpAndDownAndTheDirectoryButtonOpensTheFolder) {
  put("Games/b.TXT");
  DataWin* w = open();
  select(w->rlb(), "Games");
  // The signal is emitted directly, which needs no mouse position. The handler gets the row that
  // select() made current.
  emit w->rlb()->itemDoubleClicked(w->rlb()->currentItem());
  EXPECT_EQ(w->mTrgFldr, dir.filePath("Games"));
  EXPECT_EQ(texts(w->rlb()), (QStringList{"..", "b.TXT"}));
  EXPECT_EQ(w->DirectoryBB()->text(), QStringLiteral("Games"));
  select(w->rlb(), "..");
  emit w->rlb()->itemDoubleClicked(w->rlb()->currentItem());
  // Compared as QDir, so a different spelling of the same folder does not count as a difference.
  EXPECT_EQ(QDir(w->mTrgFldr), QDir(dir.path()));

  // The top folder has no parent, so a double click on ".." must leave the window where it is.
  w->LoadDATA(QStringLiteral("/"));
  select(w->rlb(), "..");
  emit w->rlb()->itemDoubleClicked(w->rlb()->currentItem());
  EXPECT_EQ(w->mTrgFldr, QStringLiteral("/"));

  w->LoadDATA(dir.filePath("Games"));
  w->DirectoryBB()->click();
  ASSERT_EQ(services.openedUrls().size(), 1);
  EXPECT_EQ(services.openedUrls().first(), QUrl::fromLocalFile(dir.filePath("Games")));
  // With its folder gone the button must open nothing: the count stays at the one address from the
  // click before.
  QDir(dir.filePath("Games")).removeRecursively();
  w->DirectoryBB()->click();
  EXPECT_EQ(services.openedUrls().size(), 1);
}

// Walks one window through the kinds of preview in turn, so each step also checks that the pane of
// the step before was hidden or replaced.
TEST_F(DataWinTest, EachKindOfFilePreviewsInItsPaneAndFont) {
  put("notes.txt", "10 PRINT 1\n");
  put("app.js", "10 PRINT 2\n");
  put("code.c", "int x;\n");
  put("prog.BAS", image("10 PRINT 1\n"));
  put("page.html", "<p>hi</p>");
  put("bad.png", "not a picture");
  QImage pic(12, 10, QImage::Format_RGB32);
  pic.fill(Qt::red);
  // save() reports failure when Qt has no writer for a format. The test then stops here instead of
  // failing later with a missing preview.
  for (const char* p : {"a.png", "b.jpg", "c.tif"}) ASSERT_TRUE(pic.save(dir.filePath(QString::fromLatin1(p))));
  DataWin* w = open();
  // Asked for at run time because the system's general font differs between platforms.
  const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  // The expected text and font for each file. prog.BAS holds a memory image on disk, yet it must
  // show the same program text as notes.txt and in the same font.
  const struct {
    const char* name;
    const char* text;
    QString family;
  } texts[] = {{"notes.txt", "10 PRINT 1\n", "Orvane Font"},
               {"app.js", "10 PRINT 2\n", "Fennick Font"},
               {"code.c", "int x;\n", system},
               {"prog.BAS", "10 PRINT 1\n", "Orvane Font"}};
  for (const auto& t : texts) {
    select(w->rlb(), QString::fromLatin1(t.name));
    EXPECT_FALSE(w->ListEF()->isHidden()) << t.name;
    EXPECT_EQ(w->ListEF()->toPlainText(), QString::fromLatin1(t.text)) << t.name;
    // QFont::family() gives the name that was requested, so these made-up families need not be
    // installed.
    EXPECT_EQ(w->ListEF()->font().family(), t.family) << t.name;
    EXPECT_TRUE(w->OpenBB()->isEnabled());
    EXPECT_TRUE(w->StackBB()->isEnabled());
  }
  // The text preview's line height.
  EXPECT_EQ(w->ListEF()->document()->firstBlock().blockFormat().lineHeight(), 125);
  // The text ends in a newline, so the document has a second, empty block. Checking the last one
  // shows that the height was set beyond the first block.
  EXPECT_EQ(w->ListEF()->document()->lastBlock().blockFormat().lineHeight(), 125);

  // A picture after a text keeps Stack; Open goes off.
  select(w->rlb(), "notes.txt");
  for (const char* p : {"a.png", "b.jpg", "c.tif"}) {
    // Called directly, not through a row, so the Stack button is checked in the state that
    // choosing notes.txt left it in.
    w->DoOpenData(dir.filePath(QString::fromLatin1(p)));
    EXPECT_FALSE(w->ListCC()->isHidden()) << p;
    EXPECT_TRUE(w->ListEF()->isHidden());
    EXPECT_EQ(w->ListCC()->picture().size(), QSize(12, 10)) << p;
    EXPECT_FALSE(w->OpenBB()->isEnabled());
    EXPECT_TRUE(w->StackBB()->isEnabled());
  }
  // A picture that cannot be decoded must clear the pane. Keeping c.tif on show would present it
  // under the wrong name.
  w->DoOpenData(dir.filePath("bad.png"));
  EXPECT_TRUE(w->ListCC()->picture().isNull());

  w->DoOpenData(dir.filePath("page.html"));
  EXPECT_FALSE(w->ListHV()->isHidden());
  EXPECT_TRUE(w->ListCC()->isHidden());
  EXPECT_FALSE(w->OpenBB()->isEnabled());
  // A page differs from a picture here: it turns Stack off as well as Open.
  EXPECT_FALSE(w->StackBB()->isEnabled());
  EXPECT_EQ(w->ListHV()->url(), QUrl::fromLocalFile(dir.filePath("page.html")));
  // Listing again keeps the shown page.
  w->LoadDATA();
  EXPECT_FALSE(w->ListHV()->isHidden());
}

// Files no preview may wait on or take whole: a FIFO, a folder with a file's name, a file over
// 16 MB. Every preview answers at once with the reason in the text pane, and Open and Stack
// stay off.
TEST_F(DataWinTest, SpecialFilesAreRefusedInEveryPreviewAtOnce) {
  // The endings cover program text, memory image, script, source, links, pictures and HTML. Each
  // is joined to each special kind, as in "fifo-p.TXT", which makes 27 files.
  const char* const names[] = {"p.TXT", "p.BAS", "p.JS", "p.c", "p.url", "p.webloc", "p.PNG", "p.JPG", "p.HTML"};
  // The kind of object made at the path, and words that the refusal must contain. A FIFO and a
  // folder share the same reason.
  struct Special {
    const char* what;
    const char* reason;
  } const specials[] = {{"fifo", "not a file"}, {"folder", "not a file"}, {"big", "16 MB"}};
  DataWin* w = open();
  for (const Special& sp : specials) {
    for (const char* name : names) {
      const QString file = QString::fromLatin1(sp.what) + u'-' + QString::fromLatin1(name);
      SCOPED_TRACE(file.toStdString());
      const QString path = dir.filePath(file);
      const std::string what = sp.what;
      if (what == "fifo") {
        // Opening a FIFO for reading normally waits until a writer comes. None comes here, so a
        // preview that simply opened the path would hang.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
      } else if (what == "folder") {
        ASSERT_TRUE(QDir().mkpath(path));
      } else {
        // 17 MB is just above the 16 MB limit. The file is sparse, so it has the size without the
        // data being written.
        sparse(file, 17 * 1024 * 1024);
      }
      // A text shown first: the refusal replaces it and turns the buttons off.
      put("shown.TXT", "10 PRINT 1\n");
      w->DoOpenData(dir.filePath("shown.TXT"));
      ASSERT_TRUE(w->OpenBB()->isEnabled());
      {
        // The rescue surrounds this one call and gets a path only in the FIFO case. rescued() must
        // stay false: the call has to return without help.
        kwtest::FifoRescue rescue(what == "fifo" ? QStringList{path} : QStringList());
        w->DoOpenData(path);
        EXPECT_FALSE(rescue.rescued()) << "the preview waited on the FIFO";
      }
      EXPECT_FALSE(w->ListEF()->isHidden());
      EXPECT_TRUE(w->ListCC()->isHidden());
      EXPECT_TRUE(w->ListHV()->isHidden());
      // The pane must name the refused file, which also shows that the text of shown.TXT is gone.
      EXPECT_TRUE(w->ListEF()->toPlainText().contains(file)) << w->ListEF()->toPlainText().toStdString();
      // A source is refused past the size of any source, which the reason names.
      const char* reason = what == "big" && file.endsWith(".c") ? "1,048,576 bytes" : sp.reason;
      EXPECT_TRUE(w->ListEF()->toPlainText().contains(QLatin1String(reason))) << w->ListEF()->toPlainText().toStdString();
      EXPECT_FALSE(w->OpenBB()->isEnabled());
      EXPECT_FALSE(w->StackBB()->isEnabled());
    }
  }
  // A FIFO row clicked in the list answers at once too.
  w->LoadDATA();
  // One rescue covers both rows, so a single check after the loop is enough. The two FIFOs are
  // still there from the loop above.
  kwtest::FifoRescue rescue({dir.filePath("fifo-p.url"), dir.filePath("fifo-p.PNG")});
  for (const char* row : {"fifo-p.url", "fifo-p.PNG"}) {
    select(w->rlb(), QString::fromLatin1(row));
    EXPECT_TRUE(w->ListEF()->toPlainText().contains(QLatin1String(row)));
  }
  EXPECT_FALSE(rescue.rescued());
}

// The files hold plain program text. With the preference off the same two endings count as memory
// images, so the setting has to be made before the previews.
TEST_F(DataWinTest, BasAndBinReadAsTextWhileThePreferenceSaysSo) {
  AppModule::gPref->mBASisText = true;
  put("t.BAS", "20 END\n");
  put("t.BIN", "20 END\n");
  DataWin* w = open();
  for (const char* name : {"t.BAS", "t.BIN"}) {
    w->DoOpenData(dir.filePath(QString::fromLatin1(name)));
    EXPECT_EQ(w->ListEF()->toPlainText(), QStringLiteral("20 END\n")) << name;
  }
}

TEST_F(DataWinTest, CopyAsAsciiPutsOneCharacterPerBoardByte) {
  DataWin* w = open();
  // U+01B1 stands for the board's byte 0xB1 and must be copied as the single character U+00B1,
  // while "A" is unchanged. The line break matters too: Qt's own selected text separates
  // paragraphs with U+2029, but the clipboard must hold a line feed.
  w->ListEF()->setPlainText(QString(QChar(0x01B1)) + QStringLiteral("A\nB"));
  w->ListEF()->selectAll();
  EXPECT_TRUE(w->EditCopyAsASCII_Action());
  EXPECT_EQ(QApplication::clipboard()->text(), QString(QChar(0x00B1)) + QStringLiteral("A\nB"));
}

// The Directory button names the folder: whole when it fits, else shortened with an ellipsis
// (the whole name in its tip), and more of it once the splitter widens the button.
TEST_F(DataWinTest, TheDirectoryButtonShortensALongFolderNameWithAnEllipsis) {
  const struct {
    const char* name;
    bool whole;
  } rows[] = {{"Games", true}, {"Programs for the classroom board, second term", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QString name = QString::fromUtf8(row.name);
    // The window takes its start folder from this preference, so it is set before open() in each
    // round and its name ends up on the button.
    AppModule::gPref->mDATAFolder = folder(name);
    DataWin* w = open();
    QPushButton* button = w->DirectoryBB();
    QStyleOptionButton opt;
    opt.initFrom(button);
    // The room for text is what the style leaves inside the button's frame, which is less than the
    // button's width. The option is captured by reference, so its rectangle must be renewed after
    // each resize or the old size is measured.
    const auto room = [&] { return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width(); };
    opt.rect = button->rect();
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room());
    EXPECT_EQ(button->text() == name, row.whole) << button->text().toStdString();
    EXPECT_EQ(button->text().contains(QChar(0x2026)), !row.whole) << button->text().toStdString();
    EXPECT_EQ(button->toolTip(), row.whole ? QString() : name);
    const QString before = button->text();
    // Widening the button must make the window work out the caption again. Both names must still
    // fit, and the long one must show more characters than before.
    w->imSplitter1()->MoveSplitter(120, 0);
    opt.rect = button->rect();
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room());
    if (!row.whole) {
      EXPECT_GT(button->text().size(), before.size()) << button->text().toStdString();
    }
    // Without this the next round would get the same window back, still at the folder of this
    // round.
    delete w;
  }
}

TEST_F(DataWinTest, TheVerticalSplitterWidensTheLeftColumnAndMovesTheButtons) {
  DataWin* w = open();
  // The positions before the move; the expectations below are offsets from these, not fixed
  // numbers.
  const QRect rlb = w->rlb()->geometry(), slb = w->slb()->geometry(), dirBB = w->DirectoryBB()->geometry();
  const QRect openBB = w->OpenBB()->geometry(), stack = w->StackBB()->geometry(), air = w->LaunchAirPB()->geometry();
  const QRect ef = w->ListEF()->geometry();
  w->imSplitter1()->MoveSplitter(50, 0);
  EXPECT_EQ(w->rlb()->width(), rlb.width() + 50);
  EXPECT_EQ(w->slb()->width(), slb.width() + 50);
  EXPECT_EQ(w->DirectoryBB()->width(), dirBB.width() + 50);
  EXPECT_EQ(w->OpenBB()->geometry(), openBB.translated(50, 0));
  EXPECT_EQ(w->StackBB()->geometry(), stack.translated(50, 0));
  EXPECT_EQ(w->LaunchAirPB()->geometry(), air.translated(50, 0));
  // The left edge moves and the right edge stays: x goes from 197 to 247 and the width from 520 to
  // 470, still ending at 717.
  EXPECT_EQ(w->ListEF()->geometry(), ef.adjusted(50, 0, 0, 0));
  // The hidden page pane has to follow as well, or it would appear at the old place when a page is
  // next shown.
  EXPECT_EQ(w->ListHV()->geometry(), w->ListEF()->geometry());
  EXPECT_EQ(w->imSplitter2()->width(), 185);
}

// The last ending decides: notes.c.txt goes to the dispatcher in spite of its ".c". prog.asm does
// not even reach the file list.
TEST_F(DataWinTest, OpenSendsSourcesToTheConverterOthersToTheDispatcherAndSkipsFolders) {
  for (const char* f : {"LOADER.C", "notes.c.txt", "AA/prog.IAS", "AA/prog.asm", "AA/x.TXT"}) put(QString::fromLatin1(f));
  folder("sub");
  DataWin* w = open();
  w->OpenBB_Action();
  EXPECT_EQ(host.webFlagClears, 1);  // nothing selected: the flag is cleared all the same
  // The folder row stands lowest, so the file list keeps its folder while rows below join.
  select(w->rlb(), "AA");
  add(w->rlb(), "LOADER.C");
  add(w->rlb(), "notes.c.txt");
  add(w->rlb(), "sub");
  ASSERT_EQ(texts(w->slb()), (QStringList{"prog.IAS", "x.TXT"}));
  // Both files of AA are chosen in addition to the rows of the folder list, so Open has to gather
  // from the two lists.
  w->slb()->item(1)->setSelected(true);
  w->slb()->item(0)->setSelected(true);
  w->OpenBB_Action();
  // In both records the file from the folder list comes before the one from AA. The chosen folders
  // AA and sub appear in neither.
  EXPECT_EQ(host.converted, (QStringList{dir.filePath("LOADER.C"), dir.filePath("AA/prog.IAS")}));
  EXPECT_EQ(dispatcher.opened, (QStringList{dir.filePath("notes.c.txt"), dir.filePath("AA/x.TXT")}));
  EXPECT_EQ(host.webFlagClears, 2);
}

// Adds the place where the stack is written and a way to read it back. The "out" folder is not
// made here; tests that expect a file to be written make it themselves.
class StackTest : public DataWinTest {
protected:
  QString destination() { return dir.filePath("out/Stack.bin"); }
  // Gives empty bytes when the file cannot be opened, so a missing file and an empty one look the
  // same. A test that must tell them apart asks for the file's existence.
  QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(StackTest, AsksFirstThenWritesTheImagesInReverseAndOpensTheFile) {
  put("A.TXT", "10 PRINT \"A\"\n");
  put("B.BAS", image("20 PRINT \"B\"\n"));
  put("0sub/C.TXT", "30 PRINT \"C\"\n");
  folder("out");
  // The old content is easy to recognise: 5000 bytes must remain after cancelling, and after
  // saving nothing of it may be left behind the new stack.
  put("out/Stack.bin", QByteArray(5000, 'x'));
  DataWin* w = open();
  // "0sub" sorts above the other chosen rows, so its files stay in the file list while B.BAS and
  // A.TXT join the selection.
  select(w->rlb(), "0sub");
  add(w->rlb(), "B.BAS");
  add(w->rlb(), "A.TXT");
  ASSERT_EQ(w->slb()->count(), 1);
  w->slb()->item(0)->setSelected(true);

  // No answer has been queued, which the fake dialog treats as cancelling. The old file must be
  // untouched and nothing opened.
  w->StackBB_Action();  // cancelled
  ASSERT_EQ(services.count(Kind::SaveFile), 1);
  const kw::SaveDialogSpec spec = services.calls.first().saveSpec;
  EXPECT_EQ(spec.prompt, Localize::kSelectAndSave());
  EXPECT_EQ(spec.suggestedName, QStringLiteral("Untitled.bin"));
  EXPECT_EQ(spec.title, Localize::kSave());
  EXPECT_EQ(spec.filter, FileTypes1::dialogFilter(QStringLiteral("MEMTYPE")));
  EXPECT_EQ(QDir(spec.startFolder), QDir(dir.path()));
  EXPECT_EQ(read(destination()).size(), 5000);
  EXPECT_TRUE(dispatcher.opened.isEmpty());

  services.saveAnswers.push_back(destination());
  w->StackBB_Action();
  // The rows give A before B, although B was chosen first, and the file list adds C after them.
  // Written in reverse that makes C, B, A.
  EXPECT_EQ(read(destination()), image("30 PRINT \"C\"\n") + image("20 PRINT \"B\"\n") + image("10 PRINT \"A\"\n"));
  EXPECT_EQ(dispatcher.opened, QStringList{destination()});
}

TEST_F(StackTest, AProgramThatCannotBeStackedLeavesTheOldFileAndNamesItself) {
  put("good.TXT", "10 END\n");
  put("range.TXT", "70000 X\n");
  // The length is given because the text contains a zero byte: 8 bytes in all. Without it the
  // array would end after the sixth.
  put("zero.TXT", QByteArray("10 ?\"A\0\n", 8));
  put("dup.TXT", "10 A\n10 REM DUP\n");
  folder("out");
  const struct {
    const char* bad;
    const char* named;  // where the message points
  } cases[] = {
      {"range.TXT", "line 1 of the text"},
      {"zero.TXT", "line 1 of the text"},
      {"dup.TXT", "line 2 of the text has the line number 10, as line 1 of the text has"},
  };
  // Every round puts the old file back and clears the recorded calls, so a message or answer from
  // the round before cannot count.
  for (const auto& [bad, named] : cases) {
    SCOPED_TRACE(bad);
    put("out/Stack.bin", "old");
    services.clear();
    DataWin* w = open();
    // A program that could be stacked is chosen together with the bad one. One bad program must
    // keep the whole stack from being written.
    select(w->rlb(), "good.TXT");
    add(w->rlb(), bad);
    services.saveAnswers.push_back(destination());
    w->StackBB_Action();
    EXPECT_EQ(read(destination()), QByteArray("old"));
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages().first().contains(QString::fromLatin1(bad)));
    EXPECT_TRUE(services.messages().first().contains(QString::fromLatin1(named)))
        << services.messages().first().toStdString();
    EXPECT_TRUE(dispatcher.opened.isEmpty());
    delete w;
  }
}

// A program text in a Unicode form is stacked as the editor reads it: what has a board code (a
// full-width kana) goes in as that code; a character without one stops the stack with the file,
// the line and the character named, and nothing is written, never another code in its place.
TEST_F(StackTest, AUnicodeTextIsStackedAsTheEditorReadsItOrRefusedNamingTheCharacter) {
  folder("out");
  const struct {
    const char16_t* character;
    const char* code;   // the image's byte for it, or nullptr: refused
    const char* named;  // the message's name for it
  } characters[] = {
      {u"\u6F22", nullptr, "\u201C\u6F22\u201D (U+6F22)"},
      {u"\u00B0", nullptr, "\u201C\u00B0\u201D (U+00B0)"},
      {u"\u30A2", "\xB1", nullptr},
  };
  for (const auto& c : characters) {
    // The character stands in the second line of the text, which has the program line number 20.
    // The message is expected to give both numbers.
    const QString program = QStringLiteral("10 PRINT 1\n20 PRINT \"A") + QString::fromUtf16(c.character) +
                            QStringLiteral("B\"\n");
    for (const auto& [form, bytes] : kwtest::unicodeFileForms(program)) {
      SCOPED_TRACE(form.toStdString() + " " + QString::fromUtf16(c.character).toStdString());
      const QString name = form + QStringLiteral(".TXT");
      // The name of the form is also the file name, so the message checked below shows which form
      // was refused.
      put(name, bytes);
      put("out/Stack.bin", "old");
      services.clear();
      dispatcher.opened.clear();
      DataWin* w = open();
      select(w->rlb(), name);
      services.saveAnswers.push_back(destination());
      w->StackBB_Action();
      if (!c.code) {
        EXPECT_EQ(read(destination()), QByteArray("old"));
        ASSERT_EQ(services.messages().size(), 1);
        const QString said = services.messages().first();
        EXPECT_TRUE(said.contains(name) && said.contains(QStringLiteral("line 2 of the text (line 20)")) &&
                    said.contains(QString::fromUtf8(c.named)))
            << said.toStdString();
        EXPECT_TRUE(dispatcher.opened.isEmpty());
      } else {
        // The kana U+30A2 becomes the one byte 0xB1 between "A" and "B"; the rest of the program
        // is plain ASCII.
        const QByteArray expected = QByteArray("10 PRINT 1\n20 PRINT \"A") + c.code + "B\"\n";
        EXPECT_EQ(read(destination()), image(expected.constData()));
        // Reopened as the editor opens it: the same program, the kana at its code.
        const OVFDModule::ProgramText reopened = OVFDModule::LoadProgram(destination(), 0);
        ASSERT_TRUE(reopened.status.ok());
        // Turned back into board bytes, so the comparison covers the code 0xB1 and not just how
        // the text looks.
        EXPECT_EQ(OVFDModule::U16toASCII(reopened.text, false), expected);
        // How a text without a mark was read is said once, the stack written.
        EXPECT_EQ(services.messages(), form == QStringLiteral("UTF-8 without a mark")
                                           ? QStringList{QStringLiteral(u"\u201C") + name + QStringLiteral(u"\u201D: Read as UTF-8 (no mark).")}
                                           : QStringList())
            << services.messages().join(u'|').toStdString();
      }
      delete w;
    }
  }
}

// First a selection with no program in it, which must leave no file and no message, then a real
// program with a destination that cannot be created.
TEST_F(StackTest, ADestinationThatCannotBeMadeGivesAMessageAndPicturesAloneWriteNothing) {
  put("good.TXT", "10 END\n");
  put("plain", "a regular file");
  QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("p.png"));
  DataWin* w = open();
  select(w->rlb(), "p.png");
  services.saveAnswers.push_back(destination());
  w->StackBB_Action();
  EXPECT_FALSE(QFileInfo::exists(destination()));
  EXPECT_TRUE(services.messages().isEmpty());

  select(w->rlb(), "good.TXT");
  // "plain" is a regular file, so no file can be made below it and writing has to fail.
  services.saveAnswers.push_back(dir.filePath("plain/Stack.bin"));
  w->StackBB_Action();
  ASSERT_EQ(services.messages().size(), 1);
  EXPECT_TRUE(services.messages().first().contains(QStringLiteral("Stack.bin")));
  EXPECT_TRUE(dispatcher.opened.isEmpty());
}

TEST_F(DataWinTest, LaunchFlashAirOpensTheCardsPage) {
  DataWin* w = open();
  // Set after the window is open, so the button must read the preference when it is clicked.
  AppModule::gPref->mFlashAirURL = QStringLiteral("http://card.local");  // the card preference, no slash
  w->LaunchAirPB()->click();
  ASSERT_EQ(services.openedUrls().size(), 1);
  // QUrl treats an address with and without the final slash as different, so this checks that the
  // slash was added.
  EXPECT_EQ(services.openedUrls().first(), QUrl(QStringLiteral("http://card.local/")));
}

// A local file, a script, a bare path and a network share must not be handed to the system. Each
// gives one message that quotes the preference, so the user can see what to correct.
TEST_F(DataWinTest, LaunchFlashAirOpensNoAddressButAWebOne) {
  DataWin* w = open();
  for (const char* card : {"file:///etc", "javascript:alert(1)", "/home/x", "smb://card"}) {
    SCOPED_TRACE(card);
    services.clear();
    AppModule::gPref->mFlashAirURL = QString::fromLatin1(card);
    w->LaunchAirPB()->click();
    EXPECT_TRUE(services.openedUrls().isEmpty());
    ASSERT_EQ(services.messages().size(), 1);
    EXPECT_TRUE(services.messages()[0].contains(QLatin1String(card)));
  }
}

}  // namespace

namespace {

TEST_F(DataWinTest, BothListsAreStripedUnderTheirRows) {
  put("a.TXT");
  put("b.TXT");
  put("c.TXT");
  folder("d");
  put("d/e.TXT");
  put("d/f.TXT");
  DataWin* w = open();
  // Choosing "d" puts e.TXT and f.TXT in the file list, the two rows that the stripe check needs
  // at least.
  select(w->rlb(), "d");
  // The file list while its folder is chosen, then the folder list with nothing chosen.
  const auto checkStripes = [](QListWidget* list) {
    // Lets pending layout and painting finish before the picture is taken.
    QApplication::processEvents();
    ASSERT_GE(list->count(), 2);
    const QImage shot = list->viewport()->grab().toImage();
    for (int r = 0; r < list->count(); ++r) {
      // The rectangle is in the coordinates of the viewport, the same widget that was grabbed, so
      // it can be used directly on the picture.
      const QRect cell = list->visualItemRect(list->item(r));
      // The sample lies near the right edge at half height, away from the icon and the short names
      // at the left, so it hits the bare stripe.
      EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), browsers::stripeColour(r))
          << list->objectName().toStdString() << " row " << r;
    }
  };
  checkStripes(w->slb());
  // A selected row is painted in the highlight colour, which would hide its stripe, so both the
  // current row and the selection are cleared.
  w->rlb()->setCurrentItem(nullptr);
  w->rlb()->clearSelection();
  checkStripes(w->rlb());
}

}  // namespace
