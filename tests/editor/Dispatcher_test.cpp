// The file New/Open dispatcher: numbers and titles of new and opened editors, what an opened
// editor starts with, and where each kind of file goes.
#include "EditorFixture.h"

#include "formats/MemoryImage.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/WindowPorts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

using namespace editortest;

namespace {

// Runs the dispatcher on real files in a temporary folder and checks what comes out: an editor
// with its number, text, machine kind and save form, or null when the file went to another route
// or failed. Files are made with write() and opened through openFile() or DoFileOpen(), while
// DoFileNew() makes the empty editors. The dispatcher's hooks are replaced by lambdas that record
// what they are handed, and services->fake supplies dialog answers and collects messages.
// mNewCount ties the tests together: it moves on only when an editor opens, so the next title
// shows whether a failed or rerouted open used a number.
class DispatcherTest : public EditorTest {
protected:
  // Returns the path even if the write failed: ASSERT_TRUE needs a void function, so a failure is
  // recorded here and the test goes on.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(shelltest::writeFile(path, bytes));
    return path;
  }
  static QStringList windowEntries() {
    QStringList titles;
    // The menu may hold other actions, so only those whose data carries this tag count as editor
    // windows.
    for (QAction* a : WindowMenu()->actions())
      if (a->data().toString() == QStringLiteral("OVFileMenu")) titles << a->text();
    return titles;
  }
  static void close(QWidget* w) {
    w->close();
    // Carries out a deleteLater left by the close. No event loop runs between the test's lines, so
    // without this the window could still exist when the menu is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A new folder for each test, removed with the fixture, so two tests may both use a name such as
  // j.txt.
  QTemporaryDir dir;
};

TEST_F(DispatcherTest, EditorsAreNumberedForTheWholeRun) {
  // a.bas holds plain text here, so the .bas name must not be taken for a memory image.
  AppModule::gPref->mBASisText = true;
  QWidget* first = dispatcher().DoFileNew(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Untitled01 (1)"));
  EditWin* opened = openFile(write(QStringLiteral("a.bas"), "10 PRINT 1\n"));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->windowTitle(), QStringLiteral("a.bas (2)"));
  EXPECT_EQ(windowEntries(), (QStringList{QStringLiteral("Untitled01 (1)"), QStringLiteral("a.bas (2)")}));
  close(first);
  close(opened);
  EXPECT_TRUE(windowEntries().isEmpty());
  // Both earlier windows are gone, yet the count goes on at 3. The opened a.bas took 2, so no
  // Untitled02 ever appears: new and opened editors share one sequence.
  QWidget* third = dispatcher().DoFileNew(2);
  EXPECT_EQ(third->windowTitle(), QStringLiteral("Untitled03 (3)"));
  EXPECT_EQ(windowEntries(), QStringList{QStringLiteral("Untitled03 (3)")});
  EXPECT_EQ(static_cast<EditWin*>(third)->mWinCount, 3);
  EXPECT_EQ(dynamic_cast<kw::ListingEditor*>(third)->machineKind(), 2);
}

TEST_F(DispatcherTest, AnOpenedProgramStartsSavedWithOneVersion) {
  EditWin* w = openFile(write(QStringLiteral("p.txt"), "10 PRINT 1\r\n20 GOTO 10\r\n"));
  ASSERT_NE(w, nullptr);
  const QString shown = w->listingText();
  // The CR LF pairs of the file become single line feeds in the listing; the form to save in
  // remembers them instead.
  EXPECT_EQ(shown, QStringLiteral("10 PRINT 1\n20 GOTO 10\n"));
  EXPECT_EQ(w->mSavedData, shown);
  EXPECT_EQ(w->mPrevData, shown);
  EXPECT_EQ(w->mNowData, shown);
  EXPECT_EQ(w->mPastData, QStringList{shown});
  EXPECT_FALSE(w->mDirty);
  EXPECT_EQ(w->mFile, QFileInfo(dir.filePath(QStringLiteral("p.txt"))).absoluteFilePath());
  EXPECT_EQ(w->mTargetOS, 1);
  EXPECT_EQ(w->SaveTypePU()->currentText(), QStringLiteral("ASCII (CRLF)")) << "saved back as it was read";
  // Runs the after-edit check at once instead of waiting for its timer. It must find no difference
  // between a program just opened and its saved copy.
  fire(w->CheckDataTimer());
  EXPECT_FALSE(w->mDirty);
}

TEST_F(DispatcherTest, MemoryImageNamesPickTheMemorySaveFormUnlessTheyAreText) {
  for (bool asText : {false, true}) {
    SCOPED_TRACE(asText);
    AppModule::gPref->mBASisText = asText;
    // One name in each letter case, with the same 1024 zero bytes, so the form can change only
    // with the preference.
    for (const char* name : {"x.bas", "X.BIN"}) {
      EditWin* w = openFile(write(QString::fromLatin1(name), QByteArray(1024, '\0')));
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->SaveTypePU()->currentText(), asText ? QStringLiteral("ASCII (LF)") : QStringLiteral("Memory"));
    }
  }
}

// An opened file is saved back in the form it was read in, so what it held is kept: its
// encoding, its line ends, an image's slots.
TEST_F(DispatcherTest, AnOpenedFileIsSavedBackInItsOwnForm) {
  // The name does not decide the form: image.TXT holds a memory image and gives Memory. The UTF-16
  // bytes are the mark ff fe, then 3100 3000 2000 4100 0a00, which is "10 A" and a line feed, low
  // byte first. The UTF-8 literal is split after its mark because a hex escape would otherwise
  // swallow the digits 10.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* form;
  } cases[] = {
      {"lf.txt", "10 A\n", "ASCII (LF)"},
      {"crlf.TXT", "10 A\r\n", "ASCII (CRLF)"},
      {"u16.TXT", QByteArray::fromHex("fffe31003000200041000a00"), "UTF-16"},
      {"u8.bas", "\xEF\xBB\xBF" "10 A\n", "UTF-8"},
      {"image.TXT", OVFDModule::ConvertBasicToMem("10 A").bytes, "Memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = openFile(write(QString::fromLatin1(c.name), c.bytes));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SaveTypePU()->currentText(), QLatin1String(c.form));
  }
}

TEST_F(DispatcherTest, DisplayPreferencesApplyOnlyWhenOne) {
  // 2 is not zero, so it shows that a preference counts as on only when it equals 1.
  for (qint64 value : {1, 2}) {
    SCOPED_TRACE(value);
    AppModule::gPref->mEditorBlackBack = value;
    AppModule::gPref->mEditorSyntaxColor = value;
    auto* fresh = static_cast<EditWin*>(dispatcher().DoFileNew(1));
    EditWin* opened = openFile(write(QStringLiteral("c.txt"), "10 PRINT 1\n"));
    for (EditWin* w : {fresh, opened}) {
      EXPECT_EQ(w->BwBB()->isChecked(), value == 1);
      EXPECT_EQ(w->SyntaxBB()->isChecked(), value == 1);
      EXPECT_EQ(w->ListEF->palette().color(QPalette::Base) == QColor(Qt::black), value == 1);
    }
    // Only the opened editor is checked for colour, over the ten characters of "10 PRINT 1".
    EXPECT_EQ(anyColour(opened->ListEF, 0, 10), value == 1);
  }
}

TEST_F(DispatcherTest, ACancelledDialogOpensNothingAndUsesNoNumber) {
  // With no answer queued the dialog counts as cancelled; the empty path is what makes DoFileOpen
  // show it.
  services->fake.openAnswers = {};
  EXPECT_EQ(dispatcher().DoFileOpen(QString()), nullptr);
  EXPECT_EQ(dispatcher().mNewCount, 0);
  const QString program = write(QStringLiteral("d.txt"), "10 A\n");
  services->fake.openAnswers = {QStringList{program}};
  EditWin* w = qobject_cast<EditWin*>(dispatcher().DoFileOpen(QString()));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("d.txt (1)"));
}

TEST_F(DispatcherTest, SourcesGoToTheConverterAndKeepTheWebFlag) {
  QStringList converted;
  kw::gB2PWinPort.New = [] { return new QWidget; };
  kw::gB2PWinPort.SetSource = [&converted](QWidget* window, const QString&, const QString& path, bool) {
    converted << QFileInfo(path).fileName();
    // The window came from the New hook above and nothing else here would free it.
    window->deleteLater();
  };
  dispatcher().mRAZarBool = true;
  EXPECT_EQ(dispatcher().DoFileOpen(write(QStringLiteral("m.c"), "int main;")), nullptr);
  EXPECT_EQ(dispatcher().DoFileOpen(write(QStringLiteral("h.ias"), "MOV R0,1")), nullptr);
  EXPECT_EQ(converted, (QStringList{QStringLiteral("m.c"), QStringLiteral("h.ias")}));
  // The converter route leaves the flag set, unlike the web route, which clears it.
  EXPECT_TRUE(dispatcher().mRAZarBool);
  EXPECT_EQ(dispatcher().mNewCount, 0);
}

TEST_F(DispatcherTest, WebLinksAndTheWebFlagGoToTheWebRoute) {
  QStringList web;
  dispatcher().webRoute = [&web](const QString& path) { web << QFileInfo(path).fileName(); };
  dispatcher().mRAZarBool = true;
  EXPECT_EQ(dispatcher().DoFileOpen(write(QStringLiteral("e.url"), "[InternetShortcut]\n")), nullptr);
  // A link clears the flag too, although its name alone would send it to the web route.
  EXPECT_FALSE(dispatcher().mRAZarBool);
  dispatcher().mRAZarBool = true;
  const QString bas = write(QStringLiteral("f.txt"), "10 A\n");
  EXPECT_EQ(dispatcher().DoFileOpen(bas), nullptr);
  EXPECT_FALSE(dispatcher().mRAZarBool);
  // The flag works once: the same f.txt that just went to the web route now gets an editor, the
  // only one to take a number.
  EXPECT_NE(dispatcher().DoFileOpen(bas), nullptr) << "the next one opens in an editor";
  EXPECT_EQ(web, (QStringList{QStringLiteral("e.url"), QStringLiteral("f.txt")}));
  EXPECT_EQ(dispatcher().mNewCount, 1);
}

TEST_F(DispatcherTest, WithoutTheWebEmulatorALinkGetsOneMessage) {
  // No webRoute is set in this test, so the link has nowhere to go.
  EXPECT_EQ(dispatcher().DoFileOpen(write(QStringLiteral("g.url"), "[InternetShortcut]\n")), nullptr);
  EXPECT_EQ(services->fake.messages().size(), 1);
  EXPECT_EQ(dispatcher().mNewCount, 0);
}

TEST_F(DispatcherTest, TileBoardHeadersAndFennickPrograms) {
  // A BASIC header gives kind 3 only on the very first line, and is cut from the text only when a
  // line follows it: "'tovrik basic\n10 A\n" leaves "10 A\n", while the header alone stays. The
  // .js name gives kind 2 and keeps the header as text.
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;
    qint64 kind;
    const char* text;
    qint64 view;  // mQEditType
  } cases[] = {
      {"BASIC header, any case", "t1.txt", "'tovrik basic\n10 A\n", 3, "10 A\n", 0},
      {"one-line header keeps it", "t2.txt", "'Tovrik BASIC", 3, "'Tovrik BASIC", 0},
      {"header after an empty line", "t3.txt", "\n'Tovrik BASIC\n10 A\n", 1, "\n'Tovrik BASIC\n10 A\n", 1},
      {"Fennick file keeps the header", "t4.js", "'Tovrik BASIC\nls\n", 2, "'Tovrik BASIC\nls\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = openFile(write(QString::fromLatin1(c.file), c.bytes));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mTargetOS, c.kind);
    EXPECT_EQ(w->listingText(), QString::fromLatin1(c.text));
    EXPECT_EQ(w->mQEditType, c.view);
    if (c.kind == 3) {
      EXPECT_FALSE(w->ListEF->isHidden()) << "the BASIC view is shown";
      EXPECT_TRUE(w->Navi()->CmdQtFnCC()->QDispBB(0)->isChecked());
      EXPECT_FALSE(w->Navi()->CmdQtFnCC()->QDispBB(1)->isChecked());
    }
  }
}

TEST_F(DispatcherTest, JourneyAndHexFilesConvertTheirImage) {
  QStringList hexes;
  // Records the hex it is given and returns one fixed line, so the listing shows that the result
  // was used.
  dispatcher().convHextoOrv = [&hexes](const QString& hex) {
    hexes << hex;
    return QStringLiteral("10 LED 1\n");
  };
  EditWin* journey = openFile(write(QStringLiteral("j.txt"), "'Tovrik JOURNEY\nLED 1\n"));
  ASSERT_NE(journey, nullptr);
  EditWin* marked = openFile(write(QStringLiteral("k.txt"), "'Tovrik JOURNEY\nLED 1\n[HEX]\nAB00\n[HEX]\nCD\n"));
  EditWin* hex = openFile(write(QStringLiteral("l.txt"), "'Tovrik HEX\nFF00\n"));
  ASSERT_NE(hex, nullptr);
  // A JOURNEY file without a [HEX] mark still converts, with an empty string. With marks, only the
  // part between the first and the second is taken, so CD is dropped. A HEX file passes all that
  // follows its header.
  EXPECT_EQ(hexes, (QStringList{QString(), QStringLiteral("AB00\n"), QStringLiteral("FF00\n")}));
  EXPECT_EQ(journey->mTargetOS, 3);
  EXPECT_EQ(journey->mQEditType, 1);
  EXPECT_EQ(marked->listingText(), QStringLiteral("10 LED 1\n"));
  EXPECT_EQ(hex->mQEditType, 2);
  EXPECT_TRUE(hex->Navi()->CmdQtFnCC()->QDispBB(2)->isChecked());
  EXPECT_FALSE(hex->Navi()->CmdQtFnCC()->QDispBB(1)->isChecked());
  EXPECT_FALSE(hex->QHexEF()->isHidden());
}

TEST_F(DispatcherTest, WithoutTheTileLanguageAJourneyFileGetsOneMessage) {
  // convHextoOrv is not set here, so the image cannot be converted and the open ends before a
  // number is taken.
  EXPECT_EQ(openFile(write(QStringLiteral("j.txt"), "'Tovrik JOURNEY\n[HEX]\nFF\n")), nullptr);
  EXPECT_EQ(services->fake.messages().size(), 1);
  EXPECT_EQ(dispatcher().mNewCount, 0);
}

TEST_F(DispatcherTest, AFileThatCannotBeReadOpensNoEditor) {
  const QString gone = dir.filePath(QStringLiteral("gone.txt"));
  // A link to a file that does not exist: the entry is in the folder but reading it fails,
  // whatever rights the test runs with.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), gone));
  EXPECT_EQ(dispatcher().DoFileOpen(gone), nullptr);
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_TRUE(services->fake.messages().first().contains(QStringLiteral("gone.txt")));
  EXPECT_EQ(dispatcher().mNewCount, 0);
  // An empty file is readable: it opens an empty program.
  EditWin* empty = openFile(write(QStringLiteral("empty.txt"), ""));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->listingText().isEmpty());
}

TEST_F(DispatcherTest, ADropOpensItsFilesInOrderAndSkipsFolders) {
  AppModule::gPref->mBASisText = true;
  const QString one = write(QStringLiteral("one.bas"), "10 A\n");
  const QString two = write(QStringLiteral("two.txt"), "20 B\n");
  // The folder comes first in the list, yet one.bas gets number 1, so skipping it uses none.
  dispatcher().ToolDropObject({dir.path(), one, two});
  EXPECT_EQ(windowEntries(), (QStringList{QStringLiteral("one.bas (1)"), QStringLiteral("two.txt (2)")}));
}

}  // namespace
