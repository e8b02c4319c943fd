// The converter window: layout, presets, samples, conversions and the three savers.
#include "handasm/B2PWin.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "controls/AutoQuoteOffTA.h"
#include "formats/SourceText.h"
#include "handasm/Bin2PokeJob.h"
#include "handasm/HandAssemble.h"
#include "handasm/Samples.h"
#include "platform/AppLinks.h"
#include "platform/Pictures.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "prefswin/PrefWin.h"
#include "support/ScreenshotRun.h"
#include "support/FakePlatformServices.h"

namespace {

struct Rig {
  kwtest::FakePlatformServices platform;
  std::unique_ptr<PreferClass> pref = std::make_unique<PreferClass>();
  PreferClass* oldPref = AppModule::gPref;
  QTemporaryDir dir;
  QPointer<B2PWin> win;
  Rig() {
    AppModule::gPref = pref.get();
    pref->mDATAFolder = dir.path();
    win = new B2PWin;
  }
  ~Rig() {
    delete win.data();
    AppModule::gPref = oldPref;
  }
  QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<none>");
  }
};

TEST(B2PWin, OpensWithTheLayoutsDefaults) {
  Rig r;
  B2PWin& w = *r.win;
  EXPECT_EQ(w.windowTitle(), "bin2poke / Hand Assemble");
  EXPECT_EQ(w.contentSize(), QSize(600, 600));
  EXPECT_EQ(w.cEF()->toPlainText(), handasm::sampleText(0));
  EXPECT_EQ(w.sOpt()->currentText(), "10");
  EXPECT_EQ(w.dOpt()->currentText(), "10");
  EXPECT_EQ(w.aOpt()->currentText(), "0x700");
  EXPECT_EQ(w.oOpt()->currentText(), "hex");
  EXPECT_EQ(w.cOpt()->currentText(), "16");
  EXPECT_EQ(w.SamplePM()->currentText(), "C language sample");
  EXPECT_TRUE(w.CSaveCB()->isChecked());
  EXPECT_FALSE(w.BSaveCB()->isChecked());
  EXPECT_FALSE(w.useRemCB()->isChecked());
  EXPECT_TRUE(w.bEF()->toPlainText().isEmpty());
  EXPECT_TRUE(w.rEF()->toPlainText().isEmpty());
  EXPECT_TRUE(r.platform.calls.isEmpty());
  const QStringList names = {"Label1", "Label2", "Label3", "Label4", "Label5", "sOpt", "oOpt", "dOpt", "cOpt",
                             "bEF", "cEF", "rEF", "NewBB", "OpenBB", "SaveBB", "CSaveCB", "BSaveCB", "PrefBB",
                             "b16EF", "useRemCB", "aOpt", "BevelButton1", "BevelButton2", "SamplePM", "ConvBB",
                             "ConvBB", "BevelButton3"};
  QWidget* content = w.centralWidget();
  int rows = 0;
  for (const QString& n : names) {
    EXPECT_TRUE(content->findChild<QWidget*>(n)) << n.toStdString();
    ++rows;
  }
  EXPECT_TRUE(w.findChild<QTimer*>("CheckDataTimer"));
  EXPECT_EQ(rows + 1, 28);
  EXPECT_EQ(content->findChildren<QToolButton*>("ConvBB").size(), 2);

  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.resizeContent({700, 650});
  QCoreApplication::processEvents();
  EXPECT_EQ(w.cEF()->geometry(), QRect(0, 35, 700, 220));
  EXPECT_EQ(w.bEF()->geometry(), QRect(0, 309, 700, 143));
  EXPECT_EQ(w.ConvBB(0)->pos(), QPoint(584, 260));
  EXPECT_EQ(content->findChild<QWidget*>("PrefBB")->pos(), QPoint(584, 6));
  EXPECT_EQ(w.SamplePM()->pos(), QPoint(6, 7));
}

QImage shown(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

// The tool buttons and the two Convert buttons show their pictures beside their captions, so
// the Convert for the classic board and the one for the script machine tell apart.
TEST(B2PWin, ButtonsShowTheirPictures) {
  Rig r;
  B2PWin& w = *r.win;
  QWidget* content = w.centralWidget();
  const std::vector<std::pair<QToolButton*, QImage (*)()>> rows = {
      {content->findChild<QToolButton*>("NewBB"), &kw::_x_cmd_NewFileType},
      {content->findChild<QToolButton*>("OpenBB"), &kw::_x_OpenFilesmall},
      {content->findChild<QToolButton*>("SaveBB"), &kw::_x_disc},
      {content->findChild<QToolButton*>("PrefBB"), &kw::_x_BuildSettingssmall},
      {w.ConvBB(0), &kw::_x_VuzazaRez},
      {w.ConvBB(1), &kw::_x_FenCap},
  };
  for (const auto& [button, picture] : rows) {
    ASSERT_TRUE(button);
    const std::string name = button->objectName().toStdString();
    ASSERT_FALSE(picture().isNull()) << name;
    EXPECT_FALSE(button->icon().isNull()) << name;
    EXPECT_TRUE(shown(button->icon()) == shown(kw::pictures::icon(picture()))) << name;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << name;
    EXPECT_FALSE(button->text().trimmed().isEmpty()) << name;
  }
  EXPECT_TRUE(shown(w.ConvBB(0)->icon()) != shown(w.ConvBB(1)->icon()));
}

// Each save dialog's filter says what the file is and offers the saver's own extension first.
TEST(B2PWin, SaveDialogFiltersNameTheKindOfFile) {
  struct Case {
    bool (B2PWin::*saver)();
    const char* filter;
  };
  const std::vector<Case> cases = {
      {&B2PWin::SaveASM, "Hand assembly source (*.ias *.IAS)"},
      {&B2PWin::SaveB2P, "C source (*.c)"},
      {&B2PWin::SaveBASIC, "BASIC program (*.bas *.BAS *.BIN *.bin)"},
  };
  for (const Case& c : cases) {
    Rig r;
    (r.win->*c.saver)();  // no answer queued: the dialog is cancelled
    ASSERT_EQ(r.platform.count(kwtest::FakePlatformServices::Call::SaveFile), 1);
    EXPECT_EQ(r.platform.calls[0].saveSpec.filter.toStdString(), c.filter);
  }
}

TEST(B2PWin, PresetsSamplesAndKind) {
  Rig r;
  B2PWin& w = *r.win;
  w.sOpt()->setCurrentText("300");
  w.BevelButton1_Action();
  EXPECT_EQ(w.aOpt()->currentText(), "0");
  EXPECT_EQ(w.cOpt()->currentText(), "1");
  EXPECT_EQ(w.oOpt()->currentText(), "bin");
  EXPECT_EQ(w.sOpt()->currentText(), "300");
  EXPECT_EQ(B2PWin::CheckSourceType("R0=1 ' INCLUDE"), 1);
  EXPECT_EQ(B2PWin::CheckSourceType("R0=1"), 2);
  for (int row = 1; row <= 11; ++row) {
    w.SamplePM()->setCurrentIndex(row);
    EXPECT_EQ(w.SamplePM()->currentIndex(), -1);
    EXPECT_EQ(w.cEF()->toPlainText(), handasm::sampleText(row));
    HandAssembleClass ha(w.cEF()->toPlainText().toStdString());
    const std::string err = ha.err.substr(ha.err.find("bytes\n") + 6);
    // The PEEK, POKE sample keeps its value in the array's [2] and [3]: four bytes on.
    if (row == 7) {
      std::vector<std::string> words;
      for (const auto& word : ha.words()) words.push_back(word.bits);
      EXPECT_NE(std::find(words.begin(), words.end(), "0110000001001000"), words.end());  // str r0, [r1, #4]
      EXPECT_NE(std::find(words.begin(), words.end(), "0110100001001000"), words.end());  // ldr r0, [r1, #4]
    }
    EXPECT_EQ(err, "") << row;
  }
  w.BevelButton3_Action();
  ASSERT_EQ(r.platform.count(kwtest::FakePlatformServices::Call::OpenUrl), 1);
  EXPECT_EQ(r.platform.calls.back().text, AppLinks::kKestrix);
}

TEST(B2PWin, ConvertHandAssemblyAndEmptySource) {
  Rig r;
  B2PWin& w = *r.win;
  w.cEF()->setPlainText("R0=1\nRET");
  w.ConvBB_Action(0);
  EXPECT_EQ(w.bEF()->toPlainText(), "10 POKE#700,#1,#20,#70,#47");
  EXPECT_EQ(w.rEF()->toPlainText(), "Total Cycle: 4\nTotal Size Dec: 9 / Hex: 10 bytes\n");
  EXPECT_TRUE(w.b16EF()->toPlainText().startsWith("1 A=\"@AB@G@DG\n"));
  w.ConvBB_Action(1);
  EXPECT_TRUE(w.bEF()->toPlainText().contains("  mem(a,1,32,112,71);a=a+4;"));
  EXPECT_TRUE(w.b16EF()->toPlainText().isEmpty());
  // A C source without its #include is read as hand assembly and gives no code: no loader.
  w.cEF()->setPlainText("int16_t f(int16_t v, void *m)\n{\n  return v;\n}\n");
  w.ConvBB_Action(0);
  EXPECT_EQ(w.bEF()->toPlainText(), "");
  EXPECT_EQ(w.b16EF()->toPlainText(), "");
  EXPECT_TRUE(w.rEF()->toPlainText().endsWith(QString::fromLatin1(handasm::kNoCode)));
  // A faulty line, in a source with CR LF line ends: the report names it and no loader is made.
  for (int index : {0, 1}) {
    w.cEF()->setPlainText("R0=1\r\nGOSUB R15\r\nRET\r\n");
    w.ConvBB_Action(index);
    EXPECT_EQ(w.bEF()->toPlainText(), "");
    EXPECT_EQ(w.b16EF()->toPlainText(), "");
    EXPECT_TRUE(w.rEF()->toPlainText().endsWith(
        QString("Line2: R15 is the program counter: no jump or call target...\n") + handasm::kFaulty));
  }
  w.cEF()->clear();
  w.ConvBB_Action(0);
  EXPECT_EQ(r.platform.beeps(), 1);
}

TEST(B2PWin, CSourceWithoutWorkFolderAsksForTheSetting) {
  Rig r;
  int shown = 0;
  PrefWin::gShowModal = [&](PrefWin* p) {
    ++shown;
    p->close();
  };
  r.win->ConvBB_Action(0);
  PrefWin::gShowModal = nullptr;
  EXPECT_EQ(r.platform.beeps(), 1);
  EXPECT_EQ(shown, 1);
}

// A C conversion runs without blocking: Convert is off meanwhile, and closing the window ends
// the tool and removes the run's files.
TEST(B2PWin, CConversionRunsAsynchronouslyAndCloseEndsIt) {
  Rig r;
  const QString work = r.dir.filePath("work"), tools = r.dir.filePath("tools");
  QDir().mkpath(work);
  QDir().mkpath(tools);
  QFile gcc(tools + "/arm-none-eabi-gcc");
  ASSERT_TRUE(gcc.open(QIODevice::WriteOnly));
  gcc.write("#!/bin/sh\nexec sleep 30\n");
  gcc.close();
  gcc.setPermissions(gcc.permissions() | QFileDevice::ExeOwner);
  r.pref->mBin2PokeFolder = work;
  r.pref->mArmNoneFolder = tools;
  r.win->ConvBB_Action(0);
  EXPECT_TRUE(r.win->job()->isRunning());
  EXPECT_FALSE(r.win->ConvBB(0)->isEnabled());
  EXPECT_FALSE(r.win->ConvBB(1)->isEnabled());
  EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 2);  // the source and the linker script
  QTest::qWait(100);
  r.win->close();  // deletes itself
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(r.win.isNull());
  EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty());
}

TEST(B2PWin, SaversTitleAndReplacing) {
  Rig r;
  B2PWin& w = *r.win;
  w.cEF()->setPlainText("R0=1\nRET\n");
  r.platform.saveAnswers.push_back(r.dir.filePath("my.prog.ias"));
  w.SaveBB_Action();
  ASSERT_EQ(r.platform.calls.size(), 1);
  EXPECT_EQ(r.platform.calls[0].text, "Save Hand Assemble code file...");
  EXPECT_EQ(r.read(r.dir.filePath("my.prog.ias")), "R0=1\nRET\n");
  EXPECT_EQ(w.mCFile, r.dir.filePath("my.prog.ias"));
  EXPECT_EQ(w.windowTitle(), "my");

  // Beside a BASIC file: the source takes its base name without a dialog; a foreign file of
  // that name is replaced only after Yes.
  Rig b;
  b.win->mBFile = b.dir.filePath("prog.bas");
  b.win->cEF()->setPlainText("#include <x>\n");
  b.win->SaveBB_Action();
  EXPECT_EQ(b.read(b.dir.filePath("prog.c")), "#include <x>\n");
  EXPECT_TRUE(b.platform.calls.isEmpty());
  b.win->mCFile.clear();
  b.win->cEF()->setPlainText("RET");
  {
    QFile f(b.dir.filePath("prog.ias"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("foreign");
  }
  b.platform.askAnswers.push_back(kw::MsgResult::Cancel);
  b.win->_FileSave_Action();
  EXPECT_EQ(b.read(b.dir.filePath("prog.ias")), "foreign");
  EXPECT_TRUE(b.win->mCFile.isEmpty());
  b.platform.askAnswers.push_back(kw::MsgResult::Action);
  b.win->_FileSave_Action();
  EXPECT_EQ(b.read(b.dir.filePath("prog.ias")), "RET");
  EXPECT_EQ(b.win->mCFile, b.dir.filePath("prog.ias"));

  // A write that fails says why and keeps the file reference.
  Rig f;
  f.win->mCFile = f.dir.filePath("no/such/folder/x.ias");
  f.win->cEF()->setPlainText("RET");
  f.win->SaveASM();
  EXPECT_EQ(f.platform.count(kwtest::FakePlatformServices::Call::Message), 1);
  EXPECT_EQ(f.win->mCFile, f.dir.filePath("no/such/folder/x.ias"));
}

TEST(B2PWin, ShellPortOpensASource) {
  Rig r;
  const auto oldPort = kw::gB2PWinPort;
  B2PWin::install();
  QPointer<QWidget> made = kw::gB2PWinPort.New();
  kw::gB2PWinPort.SetSource(made, "RET", r.dir.filePath("my.prog.ias"), false);
  auto* w = qobject_cast<B2PWin*>(made.data());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->cEF()->toPlainText(), "RET");
  EXPECT_EQ(w->windowTitle(), "my");
  delete made.data();
  kw::gB2PWinPort = oldPort;
}

using Kind = kwtest::FakePlatformServices::Call::Kind;

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Types text at the end of the source area as a user does: a key at a time.
void typeInto(B2PWin& w, const QString& text) {
  w.cEF()->moveCursor(QTextCursor::End);
  for (QChar c : text) {
    if (c == u'\n') QTest::keyClick(w.cEF(), Qt::Key_Return);
    else QTest::keyClick(w.cEF(), c.toLatin1());
  }
}

// A converter's source in three states: as a new window has it, edited by the user, and opened
// from a file (through the shell's port, as Open does).
enum class State { Unedited, Edited, FromFile };

void prepare(Rig& r, State state, const QString& file) {
  if (state == State::Edited) typeInto(*r.win, "\nR0=1\n");
  if (state == State::FromFile) {
    ASSERT_TRUE(writeBytes(file, "R0=1\nRET\n"));
    const auto oldPort = kw::gB2PWinPort;
    B2PWin::install();
    kw::gB2PWinPort.SetSource(r.win, "R0=1\nRET\n", file, false);
    kw::gB2PWinPort = oldPort;
  }
}

// Picking a sample, New and Open over a source unedited, edited and opened from a file: the
// user's text is kept, or the sample comes only after a question, as an undoable step and as a
// new untitled source, so Save never writes the sample over the file.
TEST(B2PWin, SampleNewAndOpenKeepTheUsersText) {
  const int bigScreen = handasm::sampleCaptions().indexOf("BIG SCREEN PROGRAM");
  ASSERT_GT(bigScreen, 0);
  for (State state : {State::Unedited, State::Edited, State::FromFile}) {
    SCOPED_TRACE(int(state));
    // New and Open make other windows: this one keeps its text and its file.
    {
      Rig r;
      const QString file = r.dir.filePath("mine.ias");
      prepare(r, state, file);
      const QString before = r.win->cEF()->toPlainText();
      const QString path = r.win->mCFile;
      int news = 0, opens = 0;
      const auto oldOpeners = kw::gB2POpeners;
      kw::gB2POpeners.NewB2P = [&news] { ++news; };
      kw::gB2POpeners.OpenB2P = [&opens](const QString&) { ++opens; };
      QTest::mouseClick(r.win->centralWidget()->findChild<QToolButton*>("NewBB"), Qt::LeftButton);
      QTest::mouseClick(r.win->centralWidget()->findChild<QToolButton*>("OpenBB"), Qt::LeftButton);
      kw::gB2POpeners = oldOpeners;
      EXPECT_EQ(news, 1);
      EXPECT_EQ(opens, 1);
      EXPECT_EQ(r.win->cEF()->toPlainText(), before);
      EXPECT_EQ(r.win->mCFile, path);
    }
    // A sample.
    Rig r;
    const QString file = r.dir.filePath("mine.ias");
    prepare(r, state, file);
    B2PWin& w = *r.win;
    const QString before = w.cEF()->toPlainText();
    if (state == State::Unedited) {
      w.SamplePM()->setCurrentIndex(bigScreen);
      EXPECT_EQ(r.platform.count(Kind::Ask), 0) << "the window's own sample is nothing of the user's";
      EXPECT_EQ(w.cEF()->toPlainText(), handasm::sampleText(bigScreen));
      continue;
    }
    // Cancel keeps everything.
    w.SamplePM()->setCurrentIndex(bigScreen);
    ASSERT_EQ(r.platform.count(Kind::Ask), 1);
    EXPECT_EQ(r.platform.calls.back().messageSpec.text, "Replace the source with the sample \"BIG SCREEN PROGRAM\"?");
    EXPECT_EQ(w.cEF()->toPlainText(), before);
    EXPECT_EQ(w.SamplePM()->currentIndex(), -1);
    // Replace: the sample, a new untitled source; Undo brings the text back.
    r.platform.askAnswers.push_back(kw::MsgResult::Action);
    w.SamplePM()->setCurrentIndex(bigScreen);
    EXPECT_EQ(r.platform.count(Kind::Ask), 2);
    EXPECT_EQ(w.cEF()->toPlainText(), handasm::sampleText(bigScreen));
    EXPECT_TRUE(w.mCFile.isEmpty());
    // Save asks where: the opened file keeps its bytes.
    w.SaveBB_Action();
    EXPECT_EQ(r.platform.count(Kind::SaveFile), 1);
    if (state == State::FromFile) EXPECT_EQ(readBytes(file), "R0=1\nRET\n");
    w.cEF()->undo();
    EXPECT_EQ(w.cEF()->toPlainText(), before);
  }
}

// Close with an edited source asks the program editor's question; Cancel keeps the window and its
// text, Don't Save closes, Save closes only once the source is written.
TEST(B2PWin, CloseWithAnEditedSourceAsks) {
  {
    Rig r;
    r.win->show();
    r.win->close();  // unedited: no question
    EXPECT_EQ(r.platform.count(Kind::Ask), 0);
  }
  Rig r;
  B2PWin& w = *r.win;
  w.show();
  typeInto(w, "\nRET");
  const QString typed = w.cEF()->toPlainText();
  EXPECT_TRUE(w.Event_CancelClose(true)) << "no answer queued: Cancel";
  w.close();
  ASSERT_EQ(r.platform.count(Kind::Ask), 2);
  const kw::MessageSpec& asked = r.platform.calls.back().messageSpec;
  EXPECT_EQ(asked.text, Localize::kSaveChangesTo1() + w.windowTitle() + Localize::kSaveChangesTo2());
  EXPECT_EQ(asked.actionCaption, Localize::kSave());
  EXPECT_EQ(asked.alternateCaption, Localize::kDontSave());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.cEF()->toPlainText(), typed);
  // Save, but the dialog is cancelled: still there.
  r.platform.askAnswers.push_back(kw::MsgResult::Action);
  w.close();
  EXPECT_TRUE(w.isVisible());
  // Save into a file: the window goes, the file holds the text.
  r.platform.askAnswers.push_back(kw::MsgResult::Action);
  r.platform.saveAnswers.push_back(r.dir.filePath("kept.c"));
  w.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(r.win.isNull());
  EXPECT_EQ(r.read(r.dir.filePath("kept.c")), typed);
  // Don't Save.
  Rig d;
  d.win->show();
  typeInto(*d.win, "\nRET");
  d.platform.askAnswers.push_back(kw::MsgResult::Alternate);
  d.win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(d.win.isNull());
}

// Save with "BASIC" ticked writes the loader only when it was made from the source as it stands:
// after a refused conversion, before any Convert and after an edit since the last one the .bas
// keeps its bytes and a message says why.
TEST(B2PWin, SaveBasicOnlyWithTheLoaderOfTheSource) {
  struct Case {
    const char* name;
    std::function<void(B2PWin&)> steps;
  } const cases[] = {
      {"refused conversion", [](B2PWin& w) {
         w.cEF()->setPlainText("R0=1\nGOSUB R15\nRET\n");
         w.ConvBB_Action(0);
       }},
      {"before any Convert", [](B2PWin& w) { w.cEF()->setPlainText("R0=1\nRET\n"); }},
      {"edited since Convert", [](B2PWin& w) {
         w.cEF()->setPlainText("R0=1\nRET\n");
         w.ConvBB_Action(0);
         ASSERT_FALSE(w.bEF()->toPlainText().isEmpty());
         typeInto(w, "\nR1=2");
       }},
      {"refused options", [](B2PWin& w) {
         w.cEF()->setPlainText("R0=1\nRET\n");
         w.ConvBB_Action(0);
         w.dOpt()->setCurrentText("0");
         w.ConvBB_Action(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    B2PWin& w = *r.win;
    const QString bas = r.dir.filePath("calc.bas"), source = r.dir.filePath("calc.ias");
    ASSERT_TRUE(writeBytes(bas, "10 PRINT \"MINE\"\n"));
    w.mBFile = bas;
    w.mCFile = source;
    c.steps(w);
    r.platform.clear();
    w.BSaveCB()->setChecked(true);
    w.SaveBB_Action();
    EXPECT_EQ(readBytes(bas), "10 PRINT \"MINE\"\n");
    ASSERT_EQ(r.platform.count(Kind::Message), 1);
    EXPECT_TRUE(r.platform.messages().back().startsWith("The BASIC loader is not saved: "));
    EXPECT_EQ(readBytes(source), w.cEF()->toPlainText().toUtf8()) << "the source is saved all the same";
  }
  // Beside a source file, before any Convert: the unrelated two.bas is neither asked about nor emptied.
  Rig r;
  B2PWin& w = *r.win;
  ASSERT_TRUE(writeBytes(r.dir.filePath("two.bas"), "10 REM TWO\n"));
  w.mCFile = r.dir.filePath("two.ias");
  w.cEF()->setPlainText("RET");
  w.BSaveCB()->setChecked(true);
  r.platform.askAnswers.push_back(kw::MsgResult::Action);
  w.SaveBB_Action();
  EXPECT_EQ(readBytes(r.dir.filePath("two.bas")), "10 REM TWO\n");
  EXPECT_EQ(r.platform.count(Kind::Ask), 0);
  // With the loader of the source as it stands, the .bas is written.
  w.ConvBB_Action(0);
  r.platform.askAnswers.push_back(kw::MsgResult::Action);
  w.SaveBB_Action();
  EXPECT_EQ(r.read(r.dir.filePath("two.bas")), w.bEF()->toPlainText());
  EXPECT_EQ(r.read(r.dir.filePath("two.bas")), "10 POKE#700,#70,#47");
}

// Loader options the board would read otherwise are refused at Convert, naming the field, with no
// loader in the areas.
TEST(B2PWin, RefusedOptionsSayWhichField) {
  struct Case {
    QComboBox* (B2PWin::*box)() const;
    const char* text;
    const char* field;
  } const cases[] = {
      {&B2PWin::dOpt, "0", "(-d <Step>)"},
      {&B2PWin::sOpt, "32760", "(-s <Line#>)"},
      {&B2PWin::aOpt, "-5", "(-a <Start>)"},
      {&B2PWin::cOpt, "0", "(-c <Chars/Line>)"},
      {&B2PWin::sOpt, "ten", "(-s <Line#>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Rig r;
    B2PWin& w = *r.win;
    w.cEF()->setPlainText("DATA 1,2,3,4,5,6,7,8,9,10,11,12\nRET");
    w.cOpt()->setCurrentText("1");
    (w.*c.box)()->setCurrentText(c.text);
    w.ConvBB_Action(0);
    EXPECT_EQ(w.bEF()->toPlainText(), "");
    EXPECT_EQ(w.b16EF()->toPlainText(), "");
    ASSERT_EQ(r.platform.count(Kind::Message), 1);
    EXPECT_TRUE(r.platform.messages()[0].contains(c.field)) << r.platform.messages()[0].toStdString();
    EXPECT_TRUE(w.rEF()->toPlainText().contains(c.field));
  }
}

// The values-per-line list follows the notation and the start address, offering only counts
// whose lines the board keeps; a chosen or typed count stays as it is when the list changes, and
// Convert names the field when its lines would be too long.
TEST(B2PWin, TheValuesPerLineListFollowsNotationAndForm) {
  Rig r;
  B2PWin& w = *r.win;
  const auto rows = [&] {
    QStringList out;
    for (int i = 0; i < w.cOpt()->count(); ++i) out << w.cOpt()->itemText(i);
    return out;
  };
  EXPECT_EQ(w.cOpt()->currentText(), "16");
  EXPECT_EQ(rows().last(), "40") << "hex POKE lines: 48 values do not fit a line";
  w.oOpt()->setCurrentIndex(0);
  EXPECT_EQ(rows().last(), "16");
  EXPECT_EQ(w.cOpt()->currentText(), "16");
  w.aOpt()->setCurrentText("0");
  EXPECT_EQ(rows().last(), "10");
  EXPECT_EQ(w.cOpt()->currentText(), "16") << "kept, though no longer offered";
  w.cEF()->setPlainText("DATA W 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\nRET");
  w.ConvBB_Action(0);
  EXPECT_EQ(w.bEF()->toPlainText(), "");
  ASSERT_EQ(r.platform.count(Kind::Message), 1);
  EXPECT_TRUE(r.platform.messages()[0].contains("(-c <Chars/Line>)")) << r.platform.messages()[0].toStdString();
  // The "0b1" preset: one binary word a line, offered.
  w.BevelButton1_Action();
  EXPECT_EQ(w.cOpt()->currentText(), "1");
  EXPECT_EQ(w.cOpt()->currentIndex(), 0);
  w.oOpt()->setCurrentIndex(2);
  w.aOpt()->setCurrentText("#800");
  EXPECT_EQ(rows().last(), "40");
  EXPECT_EQ(w.cOpt()->currentText(), "1");
}

// The C conversion's loader, whatever its script writes, is held to the same rule as the hand
// assembly's: a line the board would not keep, or bytes past its memory, give no loader and the
// message names the field.
TEST(B2PWin, TheCConversionsLoaderIsRefusedAsTheHandAssemblysIs) {
  const struct Case {
    const char* name;
    QString lines;
    const char* field;
  } cases[] = {
      {"a line too long", "10 POKE#700" + QString(",#FF").repeated(60), "(-c <Chars/Line>)"},
      {"past the memory", "10 POKE#1180,#1,#2", "(-a <Start>)"},
      {"kept", "10 POKE#700,#1,#20,#70,#47", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    const QString work = r.dir.filePath("work"), tools = r.dir.filePath("tools");
    QDir().mkpath(work);
    QDir().mkpath(tools);
    const auto tool = [&](const char* name, const QString& body) {
      QFile f(tools + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
      f.close();
      f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    const QString output = "while [ \"$1\" != -o ]; do shift; done; : > \"$2\"";
    tool("arm-none-eabi-gcc", output);
    tool("arm-none-eabi-ld", output);
    tool("arm-none-eabi-objcopy", "for l; do :; done; : > \"$l\"");
    tool("python", "for l; do :; done; printf '%s' '" + c.lines + "' > \"$l\"");
    r.pref->mBin2PokeFolder = work;
    r.pref->mArmNoneFolder = tools;
    r.pref->mPythonFolder = tools;
    r.win->ConvBB_Action(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.win->job()->isRunning(); }, 20000));
    if (!c.field) {
      EXPECT_EQ(r.win->bEF()->toPlainText(), c.lines);
      EXPECT_EQ(r.platform.count(Kind::Message), 0) << r.platform.messages().join('\n').toStdString();
      continue;
    }
    EXPECT_EQ(r.win->bEF()->toPlainText(), "");
    EXPECT_EQ(r.win->b16EF()->toPlainText(), "");
    ASSERT_EQ(r.platform.count(Kind::Message), 1);
    EXPECT_TRUE(r.platform.messages()[0].contains(c.field)) << r.platform.messages()[0].toStdString();
  }
}

// A Shift-JIS source with Japanese comments opens with its characters and saves byte for byte.
TEST(B2PWin, ShiftJisSourceSavesByteForByte) {
  Rig r;
  const QString path = r.dir.filePath("jp.ias");
  // "'テスト" and "R0=1 '計算" in Shift-JIS, with a backslash and a tilde, which it has too.
  const QByteArray bytes("'\x83\x65\x83\x58\x83\x67\nR0=1 '\x8c\x76\x8e\x5a \\ ~\nRET\n");
  ASSERT_TRUE(writeBytes(path, bytes));
  const sourcetext::ReadResult read = sourcetext::readFile(path);
  ASSERT_TRUE(read.ok) << read.refusal.toStdString();
  EXPECT_EQ(read.encoding, sourcetext::Encoding::ShiftJis);
  EXPECT_TRUE(read.text.contains(QString::fromUtf8("テスト")));
  EXPECT_TRUE(read.text.contains(QString::fromUtf8("計算")));
  r.win->setSource(read.text, path, true);
  r.win->SaveBB_Action();
  EXPECT_EQ(readBytes(path), bytes);
  EXPECT_EQ(r.platform.count(Kind::Message), 0);
  // A character Shift-JIS cannot write: the file stays and a message says why.
  r.win->cEF()->appendPlainText(QString::fromUtf8("'\u00e9t\u00e9 \U0001F600"));
  r.win->SaveBB_Action();
  EXPECT_EQ(readBytes(path), bytes);
  ASSERT_EQ(r.platform.count(Kind::Message), 1);
  EXPECT_TRUE(r.platform.messages()[0].contains("Shift-JIS"));
}

// Opens path in a new window as the shell's Open does: through the converter's reader and the
// window's port. Null (and a failure) when the reader refuses the file.
B2PWin* openAsTheShellDoes(const QString& path) {
  const sourcetext::ReadResult read = sourcetext::readFile(path);
  EXPECT_TRUE(read.ok) << read.refusal.toStdString();
  if (!read.ok) return nullptr;
  const auto oldPort = kw::gB2PWinPort;
  B2PWin::install();
  auto* w = static_cast<B2PWin*>(kw::gB2PWinPort.New());
  kw::gB2PWinPort.SetSource(w, read.text, path, read.encoding == sourcetext::Encoding::ShiftJis);
  kw::gB2PWinPort = oldPort;
  return w;
}

// Sources in every form a user's editor writes them, each "R0=1" and "RET" (with a comment in
// some): opened and closed, nothing is asked; opened and saved, the file keeps every byte; an
// added line is written in the file's own line ends, encoding and mark; Convert gives the same
// loader from each.
TEST(B2PWin, EveryFormOfSourceOpensSavesAndConvertsAsItStands) {
  const struct Row {
    const char* name;
    QByteArray bytes;
    QByteArray added;  // the file after "R1=2" is typed at the end and saved
  } rows[] = {
      {"LF", "'set R0\nR0=1\nRET\n", "'set R0\nR0=1\nRET\nR1=2"},
      {"CR LF", "'set R0\r\nR0=1\r\nRET\r\n", "'set R0\r\nR0=1\r\nRET\r\nR1=2"},
      {"CR", "'set R0\rR0=1\rRET\r", "'set R0\rR0=1\rRET\rR1=2"},
      {"UTF-8 with a mark", "\xEF\xBB\xBFR0=1\nRET\n", "\xEF\xBB\xBFR0=1\nRET\nR1=2"},
      {"a no-break space", "R0=1\xC2\xA0'one\r\nRET\r\n", "R0=1\xC2\xA0'one\r\nRET\r\nR1=2"},
      {"Shift-JIS CR LF", "'\x83\x65\x83\x58\x83\x67\r\nR0=1\r\nRET\r\n", "'\x83\x65\x83\x58\x83\x67\r\nR0=1\r\nRET\r\nR1=2"},
      {"Shift-JIS LF", "'\x83\x65\x83\x58\x83\x67\nR0=1\nRET\n", "'\x83\x65\x83\x58\x83\x67\nR0=1\nRET\nR1=2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig r;
    const QString path = r.dir.filePath("form.ias");
    ASSERT_TRUE(writeBytes(path, row.bytes));
    // Open and close: nothing to ask, at a close or at a quit.
    {
      QPointer<B2PWin> w = openAsTheShellDoes(path);
      ASSERT_TRUE(w);
      w->show();
      EXPECT_FALSE(w->Event_CancelClose(true));
      w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(w.isNull());
      EXPECT_EQ(r.platform.count(Kind::Ask), 0);
    }
    // Open and Save: the same bytes.
    {
      std::unique_ptr<B2PWin> w(openAsTheShellDoes(path));
      ASSERT_TRUE(w);
      w->SaveBB_Action();
      EXPECT_EQ(readBytes(path), row.bytes);
      EXPECT_EQ(r.platform.count(Kind::Message), 0) << r.platform.messages().join('\n').toStdString();
      // Convert: the loader of "R0=1" and "RET".
      w->ConvBB_Action(0);
      EXPECT_EQ(w->bEF()->toPlainText(), "10 POKE#700,#1,#20,#70,#47") << w->rEF()->toPlainText().toStdString();
      // A line typed and saved: the rest of the file as it was, the new line in its form.
      typeInto(*w, "R1=2");
      EXPECT_TRUE(w->Event_CancelClose(true)) << "an edit asks (no answer queued: Cancel)";
      w->SaveBB_Action();
      EXPECT_EQ(readBytes(path), row.added);
      EXPECT_FALSE(w->Event_CancelClose(true));
      EXPECT_EQ(r.platform.count(Kind::Message), 0) << r.platform.messages().join('\n').toStdString();
    }
  }
}

// A source longer than any program for the board needs is not converted: a message names its
// size and the limit, and the areas stay empty, for the hand assembly and the C conversion alike.
// One line less converts as any source does.
TEST(B2PWin, ASourcePastTheSizeOfAnyBoardProgramIsNotConverted) {
  const QString line = QStringLiteral("R0=1 'a line of a long listing\n");
  const qsizetype limit = 1024 * 1024;  // a megabyte, the most a source may be
  const qsizetype fit = limit / line.size();
  QString within = line.repeated(fit - 1) + QStringLiteral("RET");
  ASSERT_LE(within.toUtf8().size(), limit);
  for (const QString& kind : {QString(), QStringLiteral("'#include\n")}) {
    for (int index : {0, 1}) {
      SCOPED_TRACE(std::to_string(index) + (kind.isEmpty() ? " hand assembly" : " C"));
      Rig r;
      B2PWin& w = *r.win;
      const QString over = kind + line.repeated(fit + 1) + QStringLiteral("RET");
      w.cEF()->setPlainText(over);
      // No tools are set: a C conversion let through would ask for them.
      PrefWin::gShowModal = [](PrefWin* p) { p->close(); };
      w.ConvBB_Action(index);
      PrefWin::gShowModal = nullptr;
      ASSERT_EQ(r.platform.count(Kind::Message), 1);
      const QString said = r.platform.messages()[0];
      EXPECT_TRUE(said.contains(QLocale(QLocale::English).toString(over.toUtf8().size()) + QStringLiteral(" bytes")))
          << said.toStdString();
      EXPECT_TRUE(said.contains(QStringLiteral("1,048,576 bytes"))) << said.toStdString();
      EXPECT_EQ(w.bEF()->toPlainText(), "");
      EXPECT_EQ(w.b16EF()->toPlainText(), "");
      EXPECT_FALSE(w.job()->isRunning());
    }
  }
  // Within the limit: assembled (here into more lines than the board numbers, which is said).
  Rig r;
  r.win->cEF()->setPlainText(within);
  r.win->ConvBB_Action(0);
  EXPECT_TRUE(r.win->rEF()->toPlainText().startsWith("Total Cycle: ")) << r.win->rEF()->toPlainText().toStdString();
  for (const QString& m : r.platform.messages()) EXPECT_FALSE(m.contains("not converted")) << m.toStdString();
}

// The shared reader: UTF-8 and Shift-JIS give their bytes back exactly; anything else is refused.
TEST(SourceText, ReadsWithoutLossOrRefuses) {
  struct Case {
    QByteArray bytes;
    bool ok;
    sourcetext::Encoding encoding;
  } const cases[] = {
      {"RET\n", true, sourcetext::Encoding::Utf8},
      {"' caf\xc3\xa9\r\nRET", true, sourcetext::Encoding::Utf8},
      {"\xef\xbb\xbf" "RET", true, sourcetext::Encoding::Utf8},
      {"'\x83\x65\x83\x58\x83\x67\nRET", true, sourcetext::Encoding::ShiftJis},
      {"'\xb1\xb2\xb3 half-width kana", true, sourcetext::Encoding::ShiftJis},
      {QByteArray("\xff\xfe\x00\x01", 4), false, sourcetext::Encoding::Utf8},
      {"'\x83", false, sourcetext::Encoding::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
    const sourcetext::Decoded d = sourcetext::decode(c.bytes);
    EXPECT_EQ(d.ok, c.ok);
    if (!d.ok) continue;
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(sourcetext::encode(d.text, d.encoding), c.bytes);
  }
}

TEST(B2PWin, ScreenshotOfTheWindow) {
  Rig r;
  r.win->show();
  kwtest::lookAt(r.win, QStringLiteral("handasm_b2pwin.png"));
}

}  // namespace
