// An editor's document operations in the window: the paced send on the virtual clock through a
// recording terminal, the import's question, the save forms on real files, the memory stack's
// rewrites, the find window.
#include "EditorFixture.h"
#include "charset/RbtModule.h"
#include "platform/AppGlobals.h"
#include "editor/DocLogic.h"
#include "editor/EditDocs.h"
#include "editor/FindWin.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "platform/AppPlaces.h"
#include "platform/OnlineUploadPort.h"
#include "platform/PageLayoutText.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

using editortest::EditorTest;
using EditorHooks::SaveOutcome;

namespace {

struct Sent {
  qint64 at;
  QString what;
  QByteArray bytes;
  QString shown;
};

class RecordingTerm final : public kw::TermSendPort {
public:
  explicit RecordingTerm(const kwtest::VirtualClock& clock) : mClock(clock) { mPrevious = kw::setTermSendPort(this); }
  ~RecordingTerm() override { kw::setTermSendPort(mPrevious); }
  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return connected; }
  bool mAppTerm() const override { return false; }
  void DoConnect(const QString&) override {
    ++connects;
    connected = opens;
  }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return false; }
  bool TermKeyDown(const QByteArray&) override { return false; }
  bool SendData(const QByteArray& bytes, int) override { return add(QStringLiteral("SendData"), bytes); }
  bool DoSendHex(const QByteArray& bytes, bool) override { return add(QStringLiteral("DoSendHex"), bytes); }
  bool DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool) override {
    return add(QStringLiteral("DoSendHexAsc"), bytes, shown);
  }
  void DoSendPlain(const QByteArray& bytes) override { add(QStringLiteral("DoSendPlain"), bytes); }
  void DoSend(const QString& text) override { add(QStringLiteral("DoSend"), text.toUtf8()); }
  void DoAcquireList(const QString& number, QObject* editor) override {
    acquired << number;
    acquiredFor = editor;
  }
  QByteArray wire() const {
    QByteArray out;
    for (const Sent& s : sent) out += s.bytes;
    return out;
  }

  bool connected = true, opens = true;
  int connects = 0;
  QList<Sent> sent;
  QStringList acquired;
  QObject* acquiredFor = nullptr;

private:
  bool add(const QString& what, const QByteArray& bytes, const QString& shown = {}) {
    sent.append({mClock.nowMs(), what, bytes, shown});
    return true;
  }
  const kwtest::VirtualClock& mClock;
  kw::TermSendPort* mPrevious = nullptr;
};

class EditDocsTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditDocs::install();
    FindWin::lastWrapAroundValue = true;
    RbtModule::gSSize = 9;
    AppModule::gRTR = QStringLiteral("\n");
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    EditorTest::TearDown();
    EditorHooks::gOpenDocs = {};
    EditorHooks::gCloseDocs = {};
    FindWin::lastWrapAroundValue = true;
  }
  EditWin* editor(int kind, const QString& text = {}) {
    EditWin* e = newEditor(kind);
    e->ListEF->setPlainText(text);
    return e;
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  static QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void write(const QString& p, const QByteArray& bytes) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  kwtest::VirtualClock clock;
  RecordingTerm term{clock};
  QTemporaryDir dir;
};

}  // namespace

// ---- Sending ------------------------------------------------------------------------------------

TEST_F(EditDocsTest, SendAllPacesChunksAndEndsIdle) {
  EditWin* e = editor(1, QStringLiteral("10 PRINT 12"));
  e->SSpeedPU()->setCurrentText(QStringLiteral("50"));
  e->SendBB(0)->click();
  EXPECT_FALSE(e->SendBB(0)->isEnabled());
  EXPECT_FALSE(e->SendBB(1)->isEnabled());
  clock.advance(60);
  EXPECT_TRUE(e->ListEF->isReadOnly());
  EXPECT_TRUE(e->SendProgBar()->isVisibleTo(e));
  ASSERT_TRUE(clock.runUntilIdle());
  ASSERT_EQ(term.sent.size(), 5);
  // The board's break, as every sender types it: ESC and DC4, 20 ms after each.
  EXPECT_EQ(term.sent[0].bytes, QByteArray("\x1B"));
  EXPECT_EQ(term.sent[0].at, 0);
  EXPECT_EQ(term.sent[1].bytes, QByteArray("\x14"));
  EXPECT_EQ(term.sent[1].at, 20);
  EXPECT_EQ(term.sent[2].bytes, QByteArray("NEW\n"));
  EXPECT_EQ(term.sent[2].at, 40);
  EXPECT_EQ(term.sent[3].what, QStringLiteral("DoSendHexAsc"));
  EXPECT_EQ(term.sent[3].bytes, QByteArray("10 PRINT "));
  EXPECT_EQ(term.sent[3].at, 110);
  EXPECT_EQ(term.sent[4].bytes, QByteArray("12\n"));
  EXPECT_EQ(term.sent[4].at, 160);
  EXPECT_EQ(e->SendProgST()->text(), QStringLiteral("100%"));
  EXPECT_FALSE(e->SendProgBar()->isVisibleTo(e));
  EXPECT_TRUE(e->SendBB(0)->isEnabled());
  EXPECT_FALSE(e->SendBB(1)->isEnabled()) << "nothing selected";
  EXPECT_FALSE(e->ListEF->isReadOnly());
}

// "Send Sel." is there exactly while text is selected, in either area, also after a send; with
// nothing selected it sends nothing at all.
TEST_F(EditDocsTest, SendSelFollowsTheSelection) {
  EditWin* e = editor(1, QStringLiteral("10 A\n20 B"));
  auto select = [e](int from, int to) {
    QTextCursor c = e->ListEF->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e->ListEF->setTextCursor(c);
  };
  EXPECT_TRUE(e->SendBB(0)->isEnabled());
  EXPECT_FALSE(e->SendBB(1)->isEnabled()) << "a new editor has nothing selected";
  e->SendBB(1)->click();
  EditDocs::of(*e)->SendBB_Action(1);
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_TRUE(term.sent.isEmpty()) << "no ESC, no byte 20, no line end";
  select(0, 4);
  EXPECT_TRUE(e->SendBB(1)->isEnabled());
  select(4, 4);
  EXPECT_FALSE(e->SendBB(1)->isEnabled());
  select(5, 9);
  e->SendBB(1)->click();
  EXPECT_FALSE(e->SendBB(1)->isEnabled()) << "off while the send runs";
  select(0, 9);
  EXPECT_FALSE(e->SendBB(1)->isEnabled()) << "a selection during the send does not turn it on";
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(term.wire(), QByteArray("\x1B\x14" "20 B\n"));
  EXPECT_TRUE(e->SendBB(1)->isEnabled()) << "the selection is still there";
  // The other area takes the selection when it is shown, and the button follows it there.
  e->WrapBB()->click();
  EXPECT_TRUE(e->SendBB(1)->isEnabled()) << "the selection came along";
  select(4, 4);
  EXPECT_FALSE(e->SendBB(1)->isEnabled());
  select(0, 2);
  EXPECT_TRUE(e->SendBB(1)->isEnabled());
}

// Everything else that goes to the board (a pad's command, another window's send) waits for the
// editor's send in the one queue: a line the board is storing is never cut. A send closed off by
// the port (the queue emptied) leaves the editor ready to send again.
TEST_F(EditDocsTest, OtherSendsWaitForTheEditorsSendToEnd) {
  EditWin* e = editor(1, QStringLiteral("10 PRINT 1234567890\n20 END"));
  e->SSpeedPU()->setCurrentText(QStringLiteral("50"));
  e->SendBB(0)->click();
  clock.advance(120);  // the first chunk is out: line 10 is open on the wire
  ASSERT_EQ(term.wire(), QByteArray("\x1B\x14" "NEW\n" "10 PRINT "));
  kw::sequenceRunner().enqueue(std::move(kw::SendSequence(&term).Send(QByteArrayLiteral("\x1B\x14UART1\n"))));
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(term.wire(), QByteArray("\x1B\x14" "NEW\n" "10 PRINT 1234567890\n20 END\n" "\x1B\x14UART1\n"));
  EXPECT_TRUE(e->SendBB(0)->isEnabled());

  term.sent.clear();
  e->SendBB(0)->click();
  clock.advance(100);
  kw::sequenceRunner().clear();  // as when the port closes
  EXPECT_TRUE(e->SendBB(0)->isEnabled());
  EXPECT_FALSE(e->ListEF->isReadOnly());
  EXPECT_FALSE(e->SendProgBar()->isVisibleTo(e));
  const QByteArray before = term.wire();
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(term.wire(), before) << "nothing more of the dropped send";
}

TEST_F(EditDocsTest, FennickSendWrapsTheTextInCatAndByteFour) {
  EditWin* e = editor(2, QStringLiteral("a=1"));
  e->SSpeedPU()->setCurrentText(QStringLiteral("200"));
  e->SendBB(0)->click();
  clock.advance(1100);  // the text is out, byte 4 not yet
  ASSERT_EQ(term.sent.size(), 2);
  EXPECT_FALSE(e->ListEF->isReadOnly());
  EXPECT_FALSE(e->SendBB(0)->isEnabled()) << "the send ends with byte 4";
  ASSERT_TRUE(clock.runUntilIdle());
  ASSERT_EQ(term.sent.size(), 3);
  EXPECT_EQ(term.sent[0].bytes, QByteArray("cat uart > .\n"));
  EXPECT_EQ(term.sent[1].bytes, QByteArray("a=1\n"));
  EXPECT_GE(term.sent[1].at - term.sent[0].at, 500);
  EXPECT_EQ(term.sent[2].what, QStringLiteral("DoSendHex"));
  EXPECT_EQ(term.sent[2].bytes, QByteArray("\x04"));
  EXPECT_EQ(term.sent[2].at - term.sent[1].at, 500);
  EXPECT_TRUE(e->SendBB(0)->isEnabled());
}

// A code 13 or 10 inside a line (the special characters' offset form) would end the line where the
// board reads it typed: neither send puts anything on the wire, and the message names the line.
TEST_F(EditDocsTest, ALineHoldingALineEndCodeIsNotSent) {
  for (const int button : {0, 1}) {
    SCOPED_TRACE(button);
    term.sent.clear();
    const int messages = int(services->fake.messages().size());
    EditWin* e = editor(1, QStringLiteral(u"10 PRINT 1\n20 PRINT \"A\u010DB\"\n30 END"));
    if (button == 1) e->ListEF->selectAll();
    e->SendBB(button)->click();
    ASSERT_TRUE(clock.runUntilIdle());
    EXPECT_TRUE(term.sent.isEmpty()) << term.wire().toStdString();
    ASSERT_EQ(services->fake.messages().size(), messages + 1);
    EXPECT_TRUE(services->fake.messages().last().startsWith(
        QStringLiteral("Nothing was sent to the board: line 2 of the program (line 20) holds code 13")))
        << services->fake.messages().last().toStdString();
    EXPECT_TRUE(e->SendBB(0)->isEnabled());
    EXPECT_FALSE(e->ListEF->isReadOnly());
    delete e;
  }
}

TEST_F(EditDocsTest, APortThatDoesNotOpenSendsNothingAndSaysSo) {
  term.connected = false;
  term.opens = false;
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->SendBB(0)->click();
  clock.advance(999);
  EXPECT_EQ(services->fake.beeps(), 0);
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(term.connects, 1);
  EXPECT_TRUE(term.sent.isEmpty());
  EXPECT_EQ(services->fake.beeps(), 1);
  EXPECT_TRUE(services->fake.messages().contains(QStringLiteral("Not connected...")));
  EXPECT_TRUE(e->SendBB(0)->isEnabled());
}

TEST_F(EditDocsTest, ClosingTheEditorEndsTheSend) {
  EditWin* e = editor(1, QStringLiteral("10 PRINT 1234567890"));
  e->SendBB(0)->click();
  clock.advance(300);
  const qsizetype before = term.sent.size();
  e->mSavedData = e->ListEF->toPlainText();
  e->close();
  ASSERT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(term.sent.size(), before);
}

TEST_F(EditDocsTest, EchoUsesDisplayFormAndReturnSequence) {
  AppModule::gRTR = QStringLiteral("\r\n");
  EditWin* e = editor(1, QStringLiteral("\"A B\""));
  e->SendBB(1)->click();  // no selection: just the line end
  e->ListEF->selectAll();
  ASSERT_TRUE(clock.runUntilIdle());
  term.sent.clear();
  e->SendBB(1)->click();
  ASSERT_TRUE(clock.runUntilIdle());
  ASSERT_GE(term.sent.size(), 3);
  const Sent& chunk = term.sent[2];
  EXPECT_EQ(chunk.bytes, QByteArray("\"A B\"\n"));
  EXPECT_EQ(chunk.shown, QStringLiteral("\"A B\"\r\n"));  // as the receive view shows these bytes
}

// ---- Import -------------------------------------------------------------------------------------

TEST_F(EditDocsTest, ImportAsksThenHandsTheNumberToTheTerminal) {
  EditWin* e = editor(1);
  ASSERT_EQ(e->AcquirePU()->count(), 143);
  EXPECT_EQ(e->AcquirePU()->currentText(), QStringLiteral("0"));
  e->AcquirePU()->setCurrentText(QStringLiteral("227"));
  services->fake.askAnswers = {kw::MsgResult::Cancel};
  e->ImportBB()->click();
  EXPECT_TRUE(term.acquired.isEmpty());
  services->fake.askAnswers = {kw::MsgResult::Action};
  e->ImportBB()->click();
  EXPECT_EQ(term.acquired, QStringList{QStringLiteral("227")});
  EXPECT_EQ(term.acquiredFor, e);
  EXPECT_EQ(services->fake.messages().last(), QStringLiteral("Do you want to import the list number 227 from Orvane ?"));
}

TEST_F(EditDocsTest, FennickImportPassesDotForTheCurrentProgram) {
  EditWin* e = editor(2);
  services->fake.askAnswers = {kw::MsgResult::Action, kw::MsgResult::Action};
  e->ImportBB()->click();
  e->AcquirePU()->setCurrentText(QStringLiteral("5"));
  e->ImportBB()->click();
  EXPECT_EQ(term.acquired, (QStringList{QStringLiteral("."), QStringLiteral("5")}));
}

// ---- Save forms ---------------------------------------------------------------------------------

TEST_F(EditDocsTest, SaveFormRowsAndCaptions) {
  EditWin* o = editor(1);
  EXPECT_EQ(o->SaveTypePU()->count(), 11);
  EXPECT_EQ(o->SaveTypePU()->currentText(), QStringLiteral("ASCII (LF)"));
  EXPECT_EQ(o->SaveBB()->text(), QStringLiteral("Save  "));
  o->SaveTypePU()->setCurrentIndex(5);
  EXPECT_EQ(o->SaveBB()->text(), QStringLiteral("Exp.  "));
  o->SaveTypePU()->setCurrentIndex(0);
  EXPECT_EQ(o->SaveBB()->text(), QStringLiteral("Save  "));
  EXPECT_EQ(editor(2)->SaveTypePU()->count(), 9);
  EXPECT_EQ(editor(3)->SaveTypePU()->count(), 9);
}

// Whatever form is chosen, the popup shows its caption whole, and its tooltip speaks of itself.
TEST_F(EditDocsTest, TheChosenSaveFormShowsWholeAndThePopupHasItsOwnTooltip) {
  for (const int kind : {1, 2, 3}) {
    QComboBox* pu = editor(kind)->SaveTypePU();
    EXPECT_FALSE(pu->toolTip().isEmpty());
    EXPECT_NE(pu->toolTip(), editor(kind)->AcquirePU()->toolTip());
    for (int row = 0; row < pu->count(); ++row) {
      pu->setCurrentIndex(row);
      SCOPED_TRACE(pu->currentText().toStdString());
      QStyleOptionComboBox opt;
      opt.initFrom(pu);
      opt.rect = pu->rect();
      opt.currentText = pu->currentText();
      const QRect field = pu->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, pu);
      EXPECT_GE(field.width(), pu->fontMetrics().horizontalAdvance(pu->currentText()));
    }
  }
}

TEST_F(EditDocsTest, NewProgramAsksThenWritesInPlace) {
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->SaveTypePU()->setCurrentIndex(2);
  const QString p = path(QStringLiteral("prog.TXT"));
  services->fake.saveAnswers = {p};
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
  EXPECT_EQ(services->fake.calls.back().saveSpec.suggestedName, QStringLiteral("Untitled.TXT"));
  EXPECT_EQ(readAll(p), QByteArray("\xEF\xBB\xBF" "10 A"));
  EXPECT_EQ(e->windowTitle(), QStringLiteral("prog.TXT (%1)").arg(e->mWinCount));
  EXPECT_FALSE(e->mDirty);
  e->ListEF->setPlainText(QStringLiteral("10 B"));
  const int dialogs = services->fake.count(kwtest::FakePlatformServices::Call::SaveFile);
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
  EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::SaveFile), dialogs);
  EXPECT_EQ(readAll(p), QByteArray("\xEF\xBB\xBF" "10 B"));
}

// Ctrl+S right after the after-edit check saves; the saved program leaves nothing to save, and
// the key says so at once.
TEST_F(EditDocsTest, TheSaveKeyFollowsTheModifiedFlagBothWays) {
  EditWin* e = editor(1);
  e->show();
  e->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  e->ListEF->setFocus();
  editortest::typeText(e->ListEF, QStringLiteral("10 A"));
  QCoreApplication::processEvents();
  editortest::fire(e->CheckDataTimer());
  QCoreApplication::processEvents();
  ASSERT_TRUE(e->FileSave()->isEnabled());
  const QString p = path(QStringLiteral("keys.TXT"));
  services->fake.saveAnswers = {p};
  QTest::keyClick(e->ListEF, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(readAll(p), QByteArray("10 A"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(e->FileSave()->isEnabled());
}

// The upload dialog as the editor sees it: which files it is handed and what they hold while it
// is open; `during` runs while it is open.
class RecordingUpload final : public kw::OnlineUploadPort {
public:
  void SaveToOnline(QWidget*, const QString& file) override {
    files << file;
    contents << readAll(file);
    if (during) std::exchange(during, {})();
  }
  static QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList files;
  QList<QByteArray> contents;
  std::function<void()> during;
};

TEST_F(EditDocsTest, OnlineSaveOfANewProgramGoesThroughAScratchFile) {
  RecordingUpload upload;
  kw::OnlineUploadPort* before = kw::setOnlineUploadPort(&upload);
  const struct {
    int kind, row;
    const char* name;
  } cases[] = {{1, 2, "UpTemp.TXT"}, {2, 2, "UpTemp.js"}, {1, DocLogic::kMemoryRow, "UpTemp.bin"}};
  const QString scratch = kw::places::GetWritableTempFolder().value_or(QStringLiteral("<none>"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    upload.files.clear();
    EditWin* e = editor(c.kind, QStringLiteral("10 A"));
    const QString title = e->windowTitle();
    e->OnlineCB()->setChecked(true);
    e->SaveTypePU()->setCurrentIndex(c.row);
    const int dialogs = services->fake.count(kwtest::FakePlatformServices::Call::SaveFile);
    EXPECT_NE(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
    EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::SaveFile), dialogs) << "no dialog";
    ASSERT_EQ(upload.files.size(), 1);
    EXPECT_EQ(QFileInfo(upload.files.first()).fileName(), QLatin1String(c.name));
    EXPECT_TRUE(upload.files.first().startsWith(scratch + u'/')) << upload.files.first().toStdString();
    EXPECT_TRUE(OVFDModule::U16toU8(OVFDModule::DecodeProgram(upload.contents.first(), upload.files.first(), 0).text,
                                    true)
                    .startsWith(QStringLiteral("10 A")));
    EXPECT_EQ(e->windowTitle(), title);
    delete e;
  }
  // A write that fails uploads nothing.
  write(path(QStringLiteral("plain")), "x");
  upload.files.clear();
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->OnlineCB()->setChecked(true);
  e->mFile = path(QStringLiteral("plain/prog.TXT"));
  e->SaveTypePU()->setCurrentIndex(2);
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
  EXPECT_TRUE(upload.files.isEmpty());
  kw::setOnlineUploadPort(before);
}

// The scratch file is only the upload's copy: a new program saved online keeps no file and stays
// unsaved, so closing asks; two editors' uploads each have their own copy, also while both run.
TEST_F(EditDocsTest, AnOnlineSaveOfANewProgramLeavesItUnsavedAndItsCopyItsOwn) {
  RecordingUpload upload;
  kw::OnlineUploadPort* before = kw::setOnlineUploadPort(&upload);
  for (const int row : {2, 3, DocLogic::kMemoryRow}) {
    SCOPED_TRACE(row);
    upload.files.clear();
    upload.contents.clear();
    EditWin* one = editor(1, QStringLiteral("10 PRINT \"PRECIOUS ONE\""));
    EditWin* two = editor(1, QStringLiteral("10 PRINT \"PRECIOUS TWO\""));
    const QString title = one->windowTitle();
    QByteArray oneWhileTwoSaved;
    for (EditWin* e : {one, two}) {
      e->OnlineCB()->setChecked(true);
      e->SaveTypePU()->setCurrentIndex(row);
      editortest::fire(e->CheckDataTimer());
      ASSERT_TRUE(e->mDirty);
    }
    // The second editor's upload starts while the first one's dialog is still open.
    upload.during = [&] {
      EditDocs::of(*two)->DoSave();
      oneWhileTwoSaved = RecordingUpload::readAll(upload.files.first());
    };
    EXPECT_EQ(EditDocs::of(*one)->DoSave(), SaveOutcome::Exported) << "uploaded, not saved";
    ASSERT_EQ(upload.files.size(), 2);
    EXPECT_NE(upload.files[0], upload.files[1]);
    for (const QString& copy : upload.files) EXPECT_FALSE(QFileInfo::exists(copy)) << "removed after its upload";
    EXPECT_EQ(oneWhileTwoSaved, upload.contents[0]) << "the first copy stays as it was while in use";
    const auto programOf = [&](int i) {
      // A memory image gives its line back with a line end.
      return OVFDModule::U16toU8(OVFDModule::DecodeProgram(upload.contents[i], upload.files[i], 0).text, true).trimmed();
    };
    EXPECT_EQ(programOf(0), QStringLiteral("10 PRINT \"PRECIOUS ONE\""));
    EXPECT_EQ(programOf(1), QStringLiteral("10 PRINT \"PRECIOUS TWO\""));
    for (EditWin* e : {one, two}) {
      EXPECT_TRUE(e->mFile.isEmpty()) << "the scratch copy is not the document";
      EXPECT_TRUE(e->mDirty);
      EXPECT_TRUE(e->mSavedData.isEmpty());
    }
    EXPECT_EQ(one->windowTitle(), title);

    // Closing asks, and so does quitting.
    QPointer<EditWin> held(one);
    services->fake.clear();
    services->fake.askAnswers = {kw::MsgResult::Cancel};
    EXPECT_FALSE(one->close());
    EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
    services->fake.askAnswers = {kw::MsgResult::Cancel};
    EXPECT_TRUE(one->Event_CancelClose(true));
    EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 2);
    ASSERT_FALSE(held.isNull());
    services->fake.clear();
    closeAll();
  }
  kw::setOnlineUploadPort(before);
}

TEST_F(EditDocsTest, ExportLeavesTheDocumentUnsaved) {
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->mFile = path(QStringLiteral("prog.TXT"));
  e->setWindowTitle(QStringLiteral("prog.TXT (1)"));
  e->SaveTypePU()->setCurrentIndex(7);
  services->fake.saveAnswers = {path(QStringLiteral("prog.PNG"))};
  e->mDirty = true;
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Exported);
  EXPECT_EQ(services->fake.calls.back().saveSpec.suggestedName, QStringLiteral("prog.PNG"));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("prog.PNG"))));
  EXPECT_TRUE(e->mDirty);
  EXPECT_TRUE(e->mSavedData.isEmpty());
  EXPECT_EQ(e->mFile, path(QStringLiteral("prog.TXT")));
  EXPECT_EQ(e->windowTitle(), QStringLiteral("prog.TXT (1)"));
}

// The exported page as a browser reads it: the real web engine, offscreen, with every request but
// the page's own file blocked, so nothing leaves the machine. Its font rule must keep its sources:
// a rule whose sources the engine drops shows the page in the default font.
class LocalOnly final : public QWebEngineUrlRequestInterceptor {
public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!info.requestUrl().isLocalFile()) info.block(true);
  }
};

TEST_F(EditDocsTest, TheHtmlExportsFontRuleIsOneABrowserKeeps) {
  const struct {
    int kind;
    const char* fontFile;
  } cases[] = {{1, "Orvane-for-Display-1.4.ttf"}, {2, "Fennick-for-Display.ttf"}, {3, "Tovrik-for-Display.ttf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EditWin* e = editor(c.kind, QStringLiteral("10 PRINT 1"));
    if (c.kind == 3) e->ChangeTovDataType(0);
    e->SaveTypePU()->setCurrentIndex(e->SaveTypePU()->findText(QStringLiteral("HTML")));
    const QString p = path(QStringLiteral("page%1.html").arg(c.kind));
    services->fake.saveAnswers = {p};
    ASSERT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Exported);
    LocalOnly interceptor;
    QWebEngineProfile profile;  // off the record: no files of its own
    profile.setUrlRequestInterceptor(&interceptor);
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(p));
    ASSERT_TRUE(loaded.wait(15000));
    ASSERT_TRUE(loaded.first().first().toBool());
    QString sources;
    bool answered = false;
    page.runJavaScript(QStringLiteral("[...document.styleSheets[0].cssRules].filter(r => r instanceof CSSFontFaceRule)"
                                      ".map(r => r.style.getPropertyValue('src')).join('|')"),
                       [&](const QVariant& v) {
                         sources = v.toString();
                         answered = true;
                       });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    EXPECT_TRUE(sources.contains(QLatin1String(c.fontFile))) << "the rule's sources, as kept: " << sources.toStdString();
    closeAll();
  }
}

TEST_F(EditDocsTest, AFailedWriteKeepsFileTitleAndUnsavedState) {
  write(path(QStringLiteral("plain")), "x");
  EditWin* e = editor(1, QStringLiteral("10 A"));
  const QString title = e->windowTitle();
  e->mDirty = true;
  services->fake.saveAnswers = {path(QStringLiteral("plain/prog.TXT"))};
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
  EXPECT_TRUE(e->mFile.isEmpty());
  EXPECT_EQ(e->windowTitle(), title);
  EXPECT_TRUE(e->mDirty);
  EXPECT_TRUE(services->fake.messages().last().startsWith(QStringLiteral("ファイルへの書き込みに失敗しました: ")) ||
              services->fake.messages().last() == QStringLiteral("This file is not writeable..."));
  services->fake.saveAnswers = {};
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Cancelled);
}

// A program holding a code 10 inside a string, opened from a UTF-16 file, edited and saved: it
// opens again as it was; a form that would split the line refuses before writing and names it.
TEST_F(EditDocsTest, ACodeTenInAStringSurvivesEditAndSave) {
  const QString program = QStringLiteral(u"10 ?\"A\u010AB\":?\"C\u010DD\"\n");
  const QString p = path(QStringLiteral("codes.TXT"));
  write(p, OVFDModule::DisplayTextToUtf16LE(OVFDModule::U8toOVFD(program)));
  EditWin* e = openFile(p);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->listingText(), program);
  e->setListingText(program + QStringLiteral("20 END\n"));
  editortest::fire(e->CheckDataTimer());
  ASSERT_TRUE(e->mDirty);
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
  EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
  EXPECT_EQ(OVFDModule::U16toU8(OVFDModule::LoadProgram(p, 0).text, true), program + QStringLiteral("20 END\n"));

  const QByteArray saved = readAll(p);
  e->setListingText(program + QStringLiteral("30 END\n"));
  editortest::fire(e->CheckDataTimer());
  e->SaveTypePU()->setCurrentIndex(3);  // ASCII (LF)
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
  EXPECT_EQ(readAll(p), saved) << "nothing written";
  EXPECT_TRUE(e->mDirty);
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_TRUE(services->fake.messages().front().contains(QStringLiteral("line 1 of the text (line 10)")))
      << services->fake.messages().front().toStdString();
}

// A link to the web emulator cannot carry a code 10 or 13 within a line (its reader ends the line
// there): the two emulator forms refuse such a program, naming the line, and write nothing.
TEST_F(EditDocsTest, TheEmulatorFormsRefuseALineALinkWouldCut) {
  EditWin* e = editor(1, QStringLiteral(u"10 PRINT 1\n20 ?\"A\u010AB\":?1\u010D\n"));
  for (const int row : {9, 10}) {
    SCOPED_TRACE(row);
    e->SaveTypePU()->setCurrentIndex(row);
    const QString p = path(QStringLiteral("link%1.txt").arg(row));
    services->fake.saveAnswers = {p};
    services->fake.clear();
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(p));
    ASSERT_EQ(services->fake.messages().size(), 1);
    EXPECT_TRUE(services->fake.messages().front().startsWith(
        QStringLiteral("Nothing was saved: line 2 of the program (line 20) holds code 10, which a link")))
        << services->fake.messages().front().toStdString();
  }
  e->setListingText(QStringLiteral("10 PRINT 1\n20 ?\"AB\"\n"));
  e->SaveTypePU()->setCurrentIndex(9);
  const QString p = path(QStringLiteral("link.txt"));
  services->fake.saveAnswers = {p};
  EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Exported);  // a link is an export
  EXPECT_TRUE(readAll(p).contains("/#10%20PRINT%201%0A20%20%3F%22AB%22%0A")) << readAll(p).toStdString();
}

// Typed or pasted, a character the board has no code for never shows as if it had one: what has
// a board form takes it at once, the rest goes with a word that names it; and what the editor
// shows is what every save form writes, judged by opening each file again.
TEST_F(EditDocsTest, TypedAndPastedTextShowsAsEverySaveFormWritesIt) {
  EditWin* e = newEditor(1);
  e->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  e->ListEF->setFocus();
  editortest::typeText(e->ListEF, QStringLiteral(u"20 PRINT \"25\u00B0C \u00E9\""));
  const QString typed = QStringLiteral(u"20 PRINT \"25C \u01E9\"");
  EXPECT_EQ(e->listingText(), typed) << "the degree sign went; the code table's \u00E9 shows as the board's code";
  EXPECT_TRUE(e->CheckMsgST()->text().contains(QStringLiteral(u"\u201C\u00B0\u201D (U+00B0)")))
      << e->CheckMsgST()->text().toStdString();
  // A paste from a page: quotes of both kinds become BASIC's; kanji go, and are named.
  QApplication::clipboard()->setText(QStringLiteral(u"\n30 PRINT \u201CHELLO\u201D:REM \u6F22\u5B57\u2018x\u2019\n"));
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), e->ListEF));
  const QString shown = typed + QStringLiteral("\n30 PRINT \"HELLO\":REM 'x'\n");
  EXPECT_EQ(e->listingText(), shown);
  EXPECT_TRUE(e->CheckMsgST()->text().contains(QStringLiteral(u"\u201C\u6F22\u201D (U+6F22), \u201C\u5B57\u201D (U+5B57)")))
      << e->CheckMsgST()->text().toStdString();
  for (int row = 0; row <= DocLogic::kMemoryRow; ++row) {
    SCOPED_TRACE(row);
    EditWin* f = editor(1, shown);
    f->SaveTypePU()->setCurrentIndex(row);
    const QString p = path(QStringLiteral("form%1.%2").arg(row).arg(row == DocLogic::kMemoryRow ? "bin" : "TXT"));
    services->fake.saveAnswers = {p};
    EXPECT_EQ(EditDocs::of(*f)->DoSave(), SaveOutcome::Saved);
    EditWin* reopened = openFile(p);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->listingText(), shown);
  }
  EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
}

// A text written elsewhere in a Unicode form may hold characters the board has no code for: the
// editor opens it without them and names each one, in either form, so a later save loses nothing
// without a word.
TEST_F(EditDocsTest, AUnicodeFileOpensWithWhatTheBoardLacksNamed) {
  const QString program = QStringLiteral(u"10 REM \u6F22 25\u00B0C\n20 PRINT \u201CA\u201D\n");
  const QString shown = QStringLiteral(u"10 REM  25C\n20 PRINT \"A\"\n");
  for (const auto& [form, bytes] : kwtest::unicodeFileForms(program)) {
    SCOPED_TRACE(form.toStdString());
    const QString p = path(form + QStringLiteral(".TXT"));
    write(p, bytes);
    EditWin* e = openFile(p);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->listingText(), shown);
    const QString said = e->CheckMsgST()->text();
    EXPECT_TRUE(said.contains(QStringLiteral(u"\u201C\u6F22\u201D (U+6F22)")) && said.contains(QStringLiteral("(U+00B0)")))
        << said.toStdString();
    // The reading comes first; a text without a mark could be board bytes too, which it says.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Read as UTF-")) && said.contains(QStringLiteral(". Left out: ")))
        << said.toStdString();
    EXPECT_EQ(said.startsWith(QStringLiteral("Read as UTF-8 (no mark). ")), form == QStringLiteral("UTF-8 without a mark"))
        << said.toStdString();
    EXPECT_EQ(readAll(p), bytes) << "opening writes nothing";
  }
}

// The editor opens a program file as every reader reads it: a UTF-8 text without a mark shows as
// the same text with its mark (what the board lacks left out and named), its status line saying
// it was read as UTF-8; the board's own bytes show as themselves. Saved in place, each opens again
// as the same program.
TEST_F(EditDocsTest, ProgramFilesOpenAsEveryReaderReadsThem) {
  for (const kwtest::ReaderCase& c : kwtest::readerCases()) {
    SCOPED_TRACE(c.name);
    const QString p = path(QStringLiteral("p.TXT"));
    write(p, c.file);
    EditWin* e = openFile(p);
    ASSERT_NE(e, nullptr);
    const QString said = e->CheckMsgST()->text();
    const QByteArray board = OVFDModule::U8toASCII(e->listingText());
    if (c.board.isEmpty()) {
      const QString m = path(QStringLiteral("m.TXT"));
      write(m, c.marked);
      EditWin* marked = openFile(m);
      ASSERT_NE(marked, nullptr);
      EXPECT_EQ(board.toHex(' '), OVFDModule::U8toASCII(marked->listingText()).toHex(' '));
      EXPECT_TRUE(said.startsWith(QStringLiteral("Read as UTF-8 (no mark)"))) << said.toStdString();
      EXPECT_EQ(said.contains(QStringLiteral("Left out")), c.lacking) << said.toStdString();
      marked->closeUnasked();
    } else {
      EXPECT_EQ(board.toHex(' '), c.board.toHex(' '));
      EXPECT_FALSE(said.startsWith(QStringLiteral("Read as UTF-8"))) << said.toStdString();
    }
    // A change and a save in place, in the form the file was read in.
    e->setListingText(e->listingText() + QStringLiteral("30 END\n"));
    editortest::fire(e->CheckDataTimer());
    services->fake.clear();
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
    EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
    EditWin* again = openFile(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(OVFDModule::U8toASCII(again->listingText()).toHex(' '), (board + "30 END\n").toHex(' '));
    again->closeUnasked();
    e->closeUnasked();
  }
}

namespace {

enum class PlainReader { Utf8, Utf16LE, Utf16BE, Bytes };

// A file's lines as a plain reader of its form reads them (no mark, split at LF, CR LF or CR): the
// reader of another program, not Kiltwick's loader.
QStringList plainLines(const QByteArray& bytes, PlainReader reader) {
  QString text;
  switch (reader) {
    case PlainReader::Utf8: text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes); break;
    case PlainReader::Utf16LE:
    case PlainReader::Utf16BE:
      for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const quint8 first = quint8(bytes[i]), second = quint8(bytes[i + 1]);
        text += QChar(char16_t(reader == PlainReader::Utf16LE ? first | (second << 8) : (first << 8) | second));
      }
      break;
    case PlainReader::Bytes: text = QString::fromLatin1(bytes); break;
  }
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return text.split(u'\n');
}

QByteArray utf16(const QString& text, bool bigEndian = false) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace

// A file opened, saved with no edit, and saved with a line added, in each form a program file
// reaches the editor in: the status line names the reading, whole at the window's default width;
// the saved file, read by a plain reader of its form, holds the lines it held (what the board
// lacks included) in its encoding, with its mark or its lack of one and its line ends, and the new
// line in that form (a kana as the kana); the editor opens it again as the program it saved.
TEST_F(EditDocsTest, ASavedFileStaysTheTextOtherProgramsRead) {
  const auto u8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };
  const struct {
    const char* name;
    QByteArray file;
    const char* reading;
    PlainReader reader;
  } cases[] = {
      {"UTF-8: kana", u8(u"10 REM \u30AB\u30A6\u30F3\u30BF\u30FC\n20 PRINT \"\u30A2\u30A4\"\n"), "Read as UTF-8 (no mark)",
       PlainReader::Utf8},
      {"UTF-8: kanji in a comment", u8(u"10 REM \u521D\u671F\u5316 \u3057\u307E\u3059\n20 PRINT 1\n"),
       "Read as UTF-8 (no mark)", PlainReader::Utf8},
      {"UTF-8: an accented letter", u8(u"10 PRINT \"Caf\u00E9\"\n"), "Read as UTF-8 (no mark)", PlainReader::Utf8},
      {"UTF-8: a no-break space", u8(u"10 PRINT\u00A0\"HI\"\n"), "Read as UTF-8 (no mark)", PlainReader::Utf8},
      {"UTF-8: the clipboard form of graphics", u8(u"10 PRINT \"\u0198\u019D\u01E8\"\n20 END\n"),
       "Read as UTF-8 (no mark)", PlainReader::Utf8},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBF" + u8(u"10 PRINT \"\uFF71\uFF72\"\r\n20 REM \u6F22\u5B57\r\n"),
       "Read as UTF-8", PlainReader::Utf8},
      {"UTF-8 with a mark: kana in the first line", "\xEF\xBB\xBF" + u8(u"10 REM \u30AB\u30A6\u30F3\u30BF\u30FC\n20 END\n"),
       "Read as UTF-8", PlainReader::Utf8},
      {"UTF-8: CR line ends", u8(u"10 PRINT \"\uFF71\"\r20 REM \u00B0\r"), "Read as UTF-8 (no mark)", PlainReader::Utf8},
      {"board bytes that are UTF-8", "10 PRINT \"\xC2\xB7\"\n", "Read as board bytes, not UTF-8", PlainReader::Bytes},
      {"board bytes, CR LF", "10 PRINT \"\xB1\xB2\"\r\n20 END\r\n", "Read as board bytes", PlainReader::Bytes},
      {"board bytes, LF", "10 PRINT \"\xB1\xE0\"\n20 END\n", "Read as board bytes", PlainReader::Bytes},
      {"UTF-16", utf16(QStringLiteral(u"10 PRINT \"\u30AB\"\r\n20 REM \u6F22\r\n")), "Read as UTF-16",
       PlainReader::Utf16LE},
      {"UTF-16 big-endian", utf16(QStringLiteral(u"10 PRINT \"\uFF76\u0181\"\n20 REM \u00E9t\u00E9\n"), true),
       "Read as UTF-16", PlainReader::Utf16BE},
      {"Shift-JIS", "10 PRINT \"\xB6\xB3\xDD\"\r\n20 REM \x8A\xBF\x8E\x9A\r\n", "Read as board bytes",
       PlainReader::Bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = path(QStringLiteral("p.TXT"));
    write(p, c.file);
    EditWin* e = openFile(p);
    ASSERT_NE(e, nullptr);
    const QString reading = QString::fromUtf8(c.reading);
    EXPECT_TRUE(e->CheckMsgST()->text().startsWith(reading)) << e->CheckMsgST()->text().toStdString();
    EXPECT_TRUE(e->CheckMsgST()->shownText().startsWith(reading)) << e->CheckMsgST()->shownText().toStdString();
    const QString shown = e->listingText();

    // Saved with no edit, the file is as it was.
    services->fake.clear();
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
    EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
    EXPECT_EQ(readAll(p).toHex(' '), c.file.toHex(' '));

    // Saved with a line added, the file's lines stay and the new one is in the file's own form.
    e->setListingText(shown + QStringLiteral(u"30 PRINT \"\uFF74\"\n"));
    editortest::fire(e->CheckDataTimer());
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Saved);
    EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
    const QByteArray saved = readAll(p);
    QStringList lines = plainLines(c.file, c.reader);
    lines.insert(lines.size() - 1, c.reader == PlainReader::Bytes ? QStringLiteral("30 PRINT \"\xB4\"")
                                                                  : QStringLiteral(u"30 PRINT \"\uFF74\""));
    EXPECT_EQ(plainLines(saved, c.reader), lines);
    EXPECT_EQ(saved.startsWith("\xEF\xBB\xBF"), c.file.startsWith("\xEF\xBB\xBF")) << "the mark, or none, as it was";
    EXPECT_EQ(saved.count("\r\n"), c.file.count("\r\n") + (c.file.contains("\r\n") ? 1 : 0)) << "the line ends as they were";
    EXPECT_EQ(saved.count("\r"), c.file.count("\r") + (c.file.contains("\r") ? 1 : 0)) << "the line ends as they were";
    EditWin* again = openFile(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->listingText(), e->listingText());
    // The same form (a board file that gained a byte UTF-8 does not allow is no longer both).
    const QString form = reading.section(u',', 0, 0).section(QStringLiteral(" ("), 0, 0);
    EXPECT_TRUE(again->CheckMsgST()->text().startsWith(form)) << again->CheckMsgST()->text().toStdString();
    again->closeUnasked();
    e->closeUnasked();
  }
}

// A memory image read from the board may hold lines with a code 10 or 13, in a string, a remark
// or between statements. Opened in the editor and saved in each form it offers, every such line
// comes back whole (the forms that can carry the codes, judged by a plain reader of the file and
// by the editor opening it again), or the form writes nothing and names the first such line.
TEST_F(EditDocsTest, EverySaveFormKeepsALineHoldingALineEndCodeWholeOrNamesIt) {
  const QList<QByteArray> board = {"5 CLS",         "10 PRINT \"A\nB\"", "20 ?1:\n:?2", "30 ?\"C\rD\"",
                                   "40 ?1:\r:?2", "50 REM E\nF",        "60 END"};
  const QString image = path(QStringLiteral("board.bin"));
  write(image, OVFDModule::ConvertBasicToMem(board).bytes);
  const struct {
    int row;
    const char* name;  // empty: the save goes back into the image it was read from
    bool holds;
  } forms[] = {{0, "crlf.TXT", false}, {1, "u16.TXT", true}, {2, "u8.TXT", true},    {3, "lf.TXT", false},
               {4, "", true},          {5, "p.html", true},   {6, "p.JPG", true},     {7, "p.PNG", true},
               {8, "p.TIF", true},     {9, "e1.txt", false},  {10, "e2.txt", false}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.row);
    EditWin* e = openFile(image);
    ASSERT_NE(e, nullptr);
    const QString shown = e->listingText();
    ASSERT_EQ(OVFDModule::TextLines(shown), board + QList<QByteArray>{QByteArray()}) << "the editor shows each line whole";
    e->SaveTypePU()->setCurrentIndex(form.row);
    const QString p = *form.name ? path(QString::fromLatin1(form.name)) : image;
    services->fake.clear();
    services->fake.saveAnswers = {p};
    const SaveOutcome outcome = EditDocs::of(*e)->DoSave();
    if (!form.holds) {
      EXPECT_EQ(outcome, SaveOutcome::Failed);
      EXPECT_FALSE(QFileInfo::exists(p)) << "nothing written";
      ASSERT_EQ(services->fake.messages().size(), 1);
      const QString message = services->fake.messages().front();
      EXPECT_TRUE(message.contains(QStringLiteral("line 2 of the ")) && message.contains(QStringLiteral("(line 10)")))
          << message.toStdString();
      e->closeUnasked();
      continue;
    }
    EXPECT_NE(outcome, SaveOutcome::Failed);
    EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
    const QByteArray saved = readAll(p);
    QStringList shownLines = shown.split(u'\n');
    switch (form.row) {
      case 1:
      case 2:
        EXPECT_EQ(plainLines(saved, form.row == 1 ? PlainReader::Utf16LE : PlainReader::Utf8), shownLines);
        break;
      case 4:
        EXPECT_EQ(OVFDModule::MemImageLines(saved, 0), board);
        break;
      case 5: {
        const QString page = QString::fromUtf8(saved);
        const qsizetype from = page.indexOf(QStringLiteral("<p class=\"ovfd\">\n")) + 17;
        EXPECT_EQ(page.mid(from, page.indexOf(QStringLiteral("</p>"), from) - from).split(QStringLiteral("<BR />\n")),
                  shownLines);
        break;
      }
      default:
        EXPECT_EQ(QImage(p).height(), int(board.size()) * 16) << "a row of cells for each line";
        break;
    }
    if (form.row <= DocLogic::kMemoryRow) {
      EditWin* again = openFile(p);
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->listingText(), shown);
      again->closeUnasked();
    }
    e->closeUnasked();
  }
}

// What a file holds that the board has no code for stays in it while its line stays as it was; a
// save that would lose it (its line changed, or another form chosen) asks first, naming it, and
// offers Save As, which leaves the file as it is; Cancel writes nothing.
TEST_F(EditDocsTest, ASaveThatWouldLoseWhatTheBoardLacksAsksFirst) {
  const QByteArray file = QStringLiteral(u"10 REM \u521D\u671F\u5316 \u3057\u307E\u3059\n20 PRINT 1\n").toUtf8();
  const QString p = path(QStringLiteral("kanji.TXT"));
  const struct {
    const char* name;
    kw::MsgResult answer;
    bool boardBytes;  // the board-byte form chosen instead of a change
  } cases[] = {
      {"cancelled", kw::MsgResult::Cancel, false},
      {"saved as another file", kw::MsgResult::Action, false},
      {"saved over it", kw::MsgResult::Alternate, false},
      {"board bytes, cancelled", kw::MsgResult::Cancel, true},
      {"board bytes, saved over it", kw::MsgResult::Alternate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(p, file);
    const QString other = path(QStringLiteral("other.TXT"));
    QFile::remove(other);
    EditWin* e = openFile(p);
    ASSERT_NE(e, nullptr);
    const QString changed = e->listingText().replace(QStringLiteral("10 REM "), QStringLiteral("10 REM X"));
    if (c.boardBytes)
      e->SaveTypePU()->setCurrentIndex(int(OVFDModule::kSaveBoardLF));
    else
      e->setListingText(changed);
    editortest::fire(e->CheckDataTimer());
    services->fake.clear();
    services->fake.askAnswers = {c.answer};
    services->fake.saveAnswers = {other};
    const SaveOutcome outcome = EditDocs::of(*e)->DoSave();
    ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1) << services->fake.messages().join(u'|').toStdString();
    const QString asked = services->fake.messages().front();
    for (const char16_t* named : {u"\u201C\u521D\u201D (U+521D)", u"\u201C\u671F\u201D", u"\u201C\u5316\u201D"})
      EXPECT_TRUE(asked.contains(QString::fromUtf16(named))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("kanji.TXT"))) << asked.toStdString();
    const kw::MessageSpec spec = services->fake.calls.front().messageSpec;
    EXPECT_TRUE(spec.actionCaption.startsWith(QStringLiteral("Save As"))) << spec.actionCaption.toStdString();
    switch (c.answer) {
      case kw::MsgResult::Cancel:
        EXPECT_EQ(outcome, SaveOutcome::Cancelled);
        EXPECT_EQ(readAll(p), file);
        EXPECT_FALSE(QFileInfo::exists(other));
        break;
      case kw::MsgResult::Action:
        EXPECT_EQ(outcome, SaveOutcome::Saved);
        EXPECT_EQ(readAll(p), file) << "the file read stays as it is";
        EXPECT_EQ(QFileInfo(e->mFile), QFileInfo(other));
        break;
      case kw::MsgResult::Alternate: {
        EXPECT_EQ(outcome, SaveOutcome::Saved);
        const QByteArray saved = readAll(p);
        EXPECT_FALSE(QString::fromUtf8(saved).contains(QChar(u'\u521D')));
        EditWin* again = openFile(p);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->listingText(), e->listingText());
        again->closeUnasked();
        break;
      }
    }
    e->closeUnasked();
  }
}

// Line and paragraph separators and the two noncharacters a text area takes for block ends hold
// no board code: the editor reads a file holding them as every other reader does, with the line
// whole, the character left out and named, never split into two lines without a word.
TEST_F(EditDocsTest, SeparatorsInAFileAreLeftOutAndNamedNotLineEnds) {
  for (const char16_t separator : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
    const QString program = QStringLiteral("10 PRINT \"A") + QChar(separator) + QStringLiteral("B\":GOTO 10\n20 END\n");
    for (const auto& [form, bytes] : kwtest::unicodeFileForms(program)) {
      SCOPED_TRACE(form.toStdString() + " " + QString::number(separator, 16).toStdString());
      const QString p = path(QStringLiteral("sep.TXT"));
      write(p, bytes);
      // What the other readers (the drop, the stack, the web emulator) give the board.
      const OVFDModule::BoardReading reader = OVFDModule::ReadForBoard(OVFDModule::LoadProgram(p, 0).text);
      ASSERT_EQ(reader.leftOut, QStringList{QString(QChar(separator))});
      EditWin* e = openFile(p);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->listingText(), QStringLiteral("10 PRINT \"AB\":GOTO 10\n20 END\n"));
      EXPECT_EQ(OVFDModule::U8toASCII(e->listingText()), OVFDModule::U16toASCII(reader.text, false));
      const QString said = e->CheckMsgST()->text();
      EXPECT_TRUE(said.contains(QStringLiteral("(U+%1)").arg(QString::number(separator, 16).toUpper())))
          << said.toStdString();
      e->closeUnasked();
    }
  }
}

// A three-slot memory stack under three names, opened, edited and saved in each text form and in
// Memory, in place and after Save As, judged by reopening the files: a slot goes into the stack in
// place and every other slot stays byte for byte; a text form asks for a file of its own, and
// the stack is not written.
TEST_F(EditDocsTest, ASaveOverAMemoryStackKeepsEverySlotUnlessTheUserChoseANewFile) {
  const QByteArray programs[] = {"10 PRINT \"SLOT 0\"", "10 PRINT \"SLOT 1\"", "10 PRINT \"SLOT 2\""};
  const QByteArray stack = OVFDModule::ConvertBasicToMem(programs[2]).bytes + OVFDModule::ConvertBasicToMem(programs[1]).bytes +
                           OVFDModule::ConvertBasicToMem(programs[0]).bytes;
  const QString edited = QStringLiteral("10 PRINT \"NEW\"\n");
  const auto opensAs = [](const QString& file, qint64 slot) {
    return OVFDModule::U16toU8(OVFDModule::LoadProgram(file, slot).text, true);
  };
  int n = 0;
  for (const char* name : {"st.bas", "st.TXT", "st.bin"}) {
    for (int row = 0; row <= DocLogic::kMemoryRow; ++row) {
      for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(testing::Message() << name << ", row " << row << (saveAs ? ", Save As" : ", Save"));
        const QString folder = path(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        write(file, stack);
        EditWin* e = openFile(file);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->SaveTypePU()->currentIndex(), DocLogic::kMemoryRow) << "opened as memory images";
        ASSERT_EQ(e->listingText(), QString::fromLatin1(programs[0]) + u'\n');
        e->SaveTypePU()->setCurrentIndex(row);
        e->setListingText(edited);
        const bool memory = row == DocLogic::kMemoryRow;
        const QString chosen = QDir(folder).filePath(memory ? QStringLiteral("new.bin") : QStringLiteral("new.TXT"));
        services->fake.saveAnswers = {chosen};
        const int dialogs = services->fake.count(kwtest::FakePlatformServices::Call::SaveFile);
        EditDocs* docs = EditDocs::of(*e);
        EXPECT_EQ(saveAs ? docs->DoSaveAs() : docs->DoSave(), SaveOutcome::Saved);
        EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
        const bool inPlace = memory && !saveAs;
        ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::SaveFile) - dialogs, inPlace ? 0 : 1);
        if (inPlace) {
          const QByteArray after = readAll(file);
          ASSERT_EQ(after.size(), 3072);
          EXPECT_EQ(after.left(2048), stack.left(2048)) << "slots 2 and 1 byte for byte";
          EXPECT_EQ(opensAs(file, 0), edited);
          EXPECT_EQ(e->mFile, QFileInfo(file).absoluteFilePath());
        } else {
          EXPECT_NE(services->fake.calls.back().saveSpec.suggestedName, QString::fromLatin1(name))
              << "the dialog does not offer the stack itself";
          EXPECT_EQ(readAll(file), stack) << "the stack is not written";
          EXPECT_EQ(opensAs(chosen, 0), edited);
          EXPECT_EQ(OVFDModule::LoadProgram(chosen, 0).form,
                    memory ? OVFDModule::ProgramForm::MemoryImage : OVFDModule::ProgramForm::Text);
          EXPECT_EQ(e->mFile, QFileInfo(chosen).absoluteFilePath());
          EXPECT_EQ(e->windowTitle(), DocLogic::windowTitle(QFileInfo(chosen).fileName(), e->mWinCount));
        }
        for (qint64 slot : {1, 2}) EXPECT_EQ(opensAs(file, slot), QString::fromLatin1(programs[slot]) + u'\n');
        EXPECT_FALSE(e->mDirty);
        services->fake.clear();
        closeAll();
      }
    }
  }
}

// The slot a Memory save writes is the slot the popup shows, and the popup lists the slots of
// the file the document has now: a program of slot 2 of a stack that moves to a new file, by
// Save As or by a text save and then a Memory save, is that file's slot 0, and so are its later
// saves. Judged by reopening the files.
TEST_F(EditDocsTest, TheSlotWrittenIsTheSlotThePopupShows) {
  const QByteArray stack = OVFDModule::ConvertBasicToMem("10 PRINT \"SLOT 2\"").bytes +
                           OVFDModule::ConvertBasicToMem("10 PRINT \"SLOT 1\"").bytes +
                           OVFDModule::ConvertBasicToMem("10 PRINT \"SLOT 0\"").bytes;
  const auto opensAs = [](const QString& file, qint64 slot) {
    return OVFDModule::U16toU8(OVFDModule::LoadProgram(file, slot).text, true);
  };
  const auto rows = [](EditWin* e) {
    QStringList out;
    for (int i = 0; i < e->StackPM()->count(); ++i) out << e->StackPM()->itemText(i);
    return out;
  };
  enum class Path { SaveAsMemory, TextThenMemory, TextThenMemoryAsSaveAs };
  const struct {
    const char* name;
    Path path;
  } cases[] = {
      {"Save As to a new Memory file", Path::SaveAsMemory},
      {"a text save, then a Memory save", Path::TextThenMemory},
      {"a text save, then a Memory Save As", Path::TextThenMemoryAsSaveAs},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = path(QStringLiteral("slots%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString st = QDir(folder).filePath(QStringLiteral("st.bin"));
    write(st, stack);
    EditWin* e = openFile(st);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->SaveTypePU()->currentIndex(), DocLogic::kMemoryRow);
    e->StackPM()->setCurrentIndex(2);
    ASSERT_EQ(e->mProgNum, 2);
    ASSERT_EQ(e->listingText(), QStringLiteral("10 PRINT \"SLOT 2\"\n"));
    EditDocs* docs = EditDocs::of(*e);
    const QString target = QDir(folder).filePath(QStringLiteral("new2.bin"));
    if (c.path == Path::SaveAsMemory) {
      services->fake.saveAnswers = {target};
      ASSERT_EQ(docs->DoSaveAs(), SaveOutcome::Saved);
    } else {
      e->SaveTypePU()->setCurrentIndex(3);
      services->fake.saveAnswers = {QDir(folder).filePath(QStringLiteral("y.TXT"))};
      ASSERT_EQ(docs->DoSave(), SaveOutcome::Saved);
      e->SaveTypePU()->setCurrentIndex(DocLogic::kMemoryRow);
      EXPECT_EQ(rows(e), (QStringList{"0", "", "Append", "Insert"})) << "a text holds one program";
      EXPECT_EQ(e->StackPM()->currentText(), QStringLiteral("0"));
      services->fake.saveAnswers = {target};
      ASSERT_EQ(c.path == Path::TextThenMemory ? docs->DoSave() : docs->DoSaveAs(), SaveOutcome::Saved);
    }
    ASSERT_EQ(e->mFile, QFileInfo(target).absoluteFilePath());
    for (const char* more : {"30 STOP\n", "40 END\n"}) {
      SCOPED_TRACE(more);
      e->setListingText(e->listingText() + QString::fromLatin1(more));
      ASSERT_EQ(docs->DoSave(), SaveOutcome::Saved);
      EXPECT_EQ(QFileInfo(target).size(), 1024) << "one program, in slot 0";
      EXPECT_EQ(opensAs(target, 0), e->listingText()) << "what Open and LOAD 0 show";
      EXPECT_EQ(e->mProgNum, 0);
      EXPECT_EQ(e->StackPM()->currentText(), QStringLiteral("0")) << "the popup shows the slot written";
      EXPECT_EQ(rows(e), (QStringList{"0", "", "Append", "Insert"}));
    }
    EXPECT_EQ(readAll(st), stack) << "the stack keeps its slots";
    EXPECT_TRUE(services->fake.messages().isEmpty()) << services->fake.messages().join(u'|').toStdString();
    services->fake.clear();
    closeAll();
  }
}

// A slot appended and not written yet is the slot the next save writes, and the popup shows it
// until then: leaving the Memory form and choosing it again writes it before slot 0 comes back.
TEST_F(EditDocsTest, AnAppendedSlotIsWrittenBeforeTheMemoryFormStartsAtSlotZero) {
  const QString p = path(QStringLiteral("one.bin"));
  write(p, OVFDModule::ConvertBasicToMem("10 PRINT \"SLOT 0\"").bytes);
  EditWin* e = openFile(p);
  ASSERT_NE(e, nullptr);
  e->StackPM()->setCurrentIndex(e->StackPM()->findText(QStringLiteral("Append")));
  ASSERT_EQ(e->mProgNum, 1);
  EXPECT_EQ(e->StackPM()->currentText(), QStringLiteral("1"));
  e->setListingText(QStringLiteral("10 PRINT \"APPENDED\"\n"));
  e->SaveTypePU()->setCurrentIndex(3);
  e->SaveTypePU()->setCurrentIndex(DocLogic::kMemoryRow);
  EXPECT_EQ(e->mProgNum, 0);
  EXPECT_EQ(e->StackPM()->currentText(), QStringLiteral("0"));
  EXPECT_EQ(e->listingText(), QStringLiteral("10 PRINT \"SLOT 0\"\n"));
  EXPECT_EQ(QFileInfo(p).size(), 2048);
  EXPECT_EQ(OVFDModule::U16toU8(OVFDModule::LoadProgram(p, 1).text, true), QStringLiteral("10 PRINT \"APPENDED\"\n"));
}

// Two lines of one number: the Memory save refuses before writing and names the number, as it
// refuses a bare number; the editor keeps its text unsaved.
TEST_F(EditDocsTest, AMemorySaveOfTwoLinesOfOneNumberIsRefused) {
  const QString p = path(QStringLiteral("dup.bin"));
  const QByteArray before = OVFDModule::ConvertBasicToMem("10 PRINT 1").bytes;
  write(p, before);
  EditWin* e = openFile(p);
  ASSERT_NE(e, nullptr);
  for (const char* added : {"10 REM DUP\n", "20\n"}) {
    SCOPED_TRACE(added);
    services->fake.clear();
    e->setListingText(QStringLiteral("10 PRINT 1\n") + QString::fromLatin1(added));
    editortest::fire(e->CheckDataTimer());
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), SaveOutcome::Failed);
    EXPECT_EQ(readAll(p), before) << "nothing written";
    EXPECT_TRUE(e->mDirty);
    ASSERT_EQ(services->fake.messages().size(), 1);
    EXPECT_TRUE(services->fake.messages().front().contains(QStringLiteral("line 2 of the text")))
        << services->fake.messages().front().toStdString();
  }
  EXPECT_TRUE(services->fake.messages().front().contains(QStringLiteral("number but no text")));
  services->fake.clear();
  e->setListingText(QStringLiteral("10 PRINT 1\n10 REM DUP\n"));
  EditDocs::of(*e)->DoSave();
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_TRUE(services->fake.messages().front().contains(QStringLiteral("line number 10")));
}

TEST_F(EditDocsTest, SaveAsSuggestsNameWithWindowNumber) {
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->mFile = path(QStringLiteral("prog.TXT"));
  e->mWinCount = 3;
  services->fake.saveAnswers = {path(QStringLiteral("other.TXT"))};
  EXPECT_EQ(EditDocs::of(*e)->DoSaveAs(), SaveOutcome::Saved);
  EXPECT_EQ(services->fake.calls.back().saveSpec.suggestedName, QStringLiteral("prog 3.TXT"));
  EXPECT_EQ(e->windowTitle(), QStringLiteral("other.TXT (3)"));
  EXPECT_EQ(readAll(path(QStringLiteral("other.TXT"))), QByteArray("10 A"));
}

// ---- Memory stack -------------------------------------------------------------------------------

TEST_F(EditDocsTest, StackRowsFollowTheFile) {
  EditWin* e = editor(1);
  const QString p = path(QStringLiteral("s.bin"));
  write(p, QByteArray(3072, char(0xFF)));
  e->mFile = p;
  e->SaveTypePU()->setCurrentIndex(4);
  QStringList rows;
  for (int i = 0; i < e->StackPM()->count(); ++i) rows << e->StackPM()->itemText(i);
  EXPECT_EQ(rows, (QStringList{"0", "1", "2", "", "Append", "Insert", "", "Delete"}));
  EXPECT_TRUE(e->StackPM()->isVisibleTo(e));
  e->SaveTypePU()->setCurrentIndex(3);
  EXPECT_FALSE(e->StackPM()->isVisibleTo(e));
}

TEST_F(EditDocsTest, SwitchSlotSavesThenLoads) {
  EditWin* e = editor(1, QStringLiteral("10 PRINT 1"));
  const QString p = path(QStringLiteral("s.bin"));
  write(p, QByteArray(3072, char(0xFF)));
  e->mFile = p;
  e->SaveTypePU()->setCurrentIndex(4);
  e->StackPM()->setCurrentIndex(2);
  const QByteArray bytes = readAll(p);
  ASSERT_EQ(bytes.size(), 3072);
  EXPECT_NE(bytes.mid(2048), QByteArray(1024, char(0xFF)));
  EXPECT_EQ(bytes.left(2048), QByteArray(2048, char(0xFF)));
  EXPECT_EQ(e->mProgNum, 2);
  EXPECT_EQ(e->ListEF->toPlainText(), QString());
  EXPECT_EQ(e->mSavedData, e->ListEF->toPlainText());
  // Back to slot 0: the program written there comes back.
  e->StackPM()->setCurrentIndex(0);
  EXPECT_EQ(e->ListEF->toPlainText().trimmed(), QStringLiteral("10 PRINT 1"));
}

TEST_F(EditDocsTest, InsertAndDeleteRewriteTheFile) {
  EditWin* e = editor(1);
  const QString p = path(QStringLiteral("s.bin"));
  const QByteArray s0(1024, char(0xFF)), s1(1024, char(0xFF)), s2(1024, char(0xFF));
  write(p, s2 + s1 + s0);
  e->mFile = p;
  e->SaveTypePU()->setCurrentIndex(4);
  e->StackPM()->setCurrentIndex(1);  // slot 1 current (saves the empty program into slot 0)
  ASSERT_EQ(e->mProgNum, 1);
  e->ListEF->setPlainText(QStringLiteral("10 A"));
  const int insertRow = e->StackPM()->findText(QStringLiteral("Insert"));
  e->StackPM()->setCurrentIndex(insertRow);
  const QByteArray after = readAll(p);
  ASSERT_EQ(after.size(), 4096);
  EXPECT_EQ(after.mid(2048, 1024), QByteArray(1024, char(0xFF)));  // the new slot 1
  EXPECT_NE(after.mid(1024, 1024), QByteArray(1024, char(0xFF)));  // "10 A", now slot 2
  EXPECT_EQ(e->mProgNum, 1);
  EXPECT_TRUE(e->ListEF->toPlainText().isEmpty());
  const int deleteRow = e->StackPM()->findText(QStringLiteral("Delete"));
  e->StackPM()->setCurrentIndex(deleteRow);
  ASSERT_EQ(readAll(p).size(), 3072);
  EXPECT_EQ(e->mProgNum, 1);
  EXPECT_EQ(e->ListEF->toPlainText().trimmed(), QStringLiteral("10 A"));
}

TEST_F(EditDocsTest, AFailedSaveStopsTheSwitch) {
  EditWin* e = editor(1, QStringLiteral("70000 X"));
  const QString p = path(QStringLiteral("s.bin"));
  write(p, QByteArray(2048, char(0xFF)));
  e->mFile = p;
  e->SaveTypePU()->setCurrentIndex(4);
  e->mDirty = true;
  e->StackPM()->setCurrentIndex(1);
  EXPECT_EQ(e->StackPM()->currentIndex(), 0);
  EXPECT_EQ(e->mProgNum, 0);
  EXPECT_EQ(e->ListEF->toPlainText(), QStringLiteral("70000 X"));
  EXPECT_TRUE(e->mDirty);
  EXPECT_EQ(readAll(p), QByteArray(2048, char(0xFF)));
}

TEST_F(EditDocsTest, AppendAfterACancelledDialogKeepsTheText) {
  EditWin* e = editor(1, QStringLiteral("10 A"));
  e->SaveTypePU()->setCurrentIndex(4);
  e->StackPM()->setCurrentIndex(e->StackPM()->findText(QStringLiteral("Append")));
  EXPECT_EQ(e->ListEF->toPlainText(), QStringLiteral("10 A"));
  EXPECT_EQ(e->mProgNum, 0);
  EXPECT_EQ(e->StackPM()->currentIndex(), 0);
}

// ---- Find ---------------------------------------------------------------------------------------

TEST_F(EditDocsTest, FindStepsThroughMatchesAndWraps) {
  EditWin* e = editor(1, QStringLiteral("AAA"));
  ASSERT_TRUE(e->_EditFind_Action(0));
  auto* f = qobject_cast<FindWin*>(e->mFW.data());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Find and Replace (%1)").arg(e->windowTitle()));
  f->txtToFind()->setText(QStringLiteral("A"));
  QList<int> starts;
  for (int i = 0; i < 4; ++i) {
    f->btnNext()->click();
    starts << e->ListEF->textCursor().selectionStart();
  }
  EXPECT_EQ(starts, (QList<int>{0, 1, 2, 0}));
  EXPECT_EQ(services->fake.beeps(), 0);
  // Wrap off in this window governs every find window.
  f->wrapAround()->click();
  EXPECT_FALSE(FindWin::lastWrapAroundValue);
  f->btnNext()->click();
  f->btnNext()->click();
  f->btnNext()->click();
  EXPECT_EQ(e->ListEF->textCursor().selectionStart(), 2);
  EXPECT_EQ(services->fake.beeps(), 1);
  f->close();
  EXPECT_TRUE(e->mFW.isNull());
}

TEST_F(EditDocsTest, FindFoldsOnlyAsciiAndShowsThreeLinesAbove) {
  QString text;
  for (int i = 0; i < 60; ++i) text += QStringLiteral("%1 REM\n").arg(i);
  text.replace(QStringLiteral("10 REM"), QStringLiteral("10 GOTO"));
  EditWin* e = editor(1, text);
  e->resize(580, 300);
  e->_EditFind_Action(0);
  auto* f = qobject_cast<FindWin*>(e->mFW.data());
  f->txtToFind()->setText(QStringLiteral("goto"));
  f->btnNext()->click();
  EXPECT_EQ(e->ListEF->textCursor().selectedText(), QStringLiteral("GOTO"));
  EXPECT_EQ(e->ListEF->verticalScrollBar()->value(), 7);
  f->ReplaceTimer_Action();
  EXPECT_TRUE(f->btnReplace()->isEnabled());
  f->txtToFind()->setText(QString(QChar(0x100)));
  e->ListEF->setPlainText(QString(QChar(0x101)));
  f->btnNext()->click();
  EXPECT_EQ(services->fake.beeps(), 1);
}

// The fields hold what was typed; the program holds board text. Kana typed in any of their
// forms (half-width, full-width, hiragana) find the program's kana, a voiced one the letter and
// its mark, and a replacement goes in as typing it into the program would put it.
TEST_F(EditDocsTest, FindAndReplaceWorkOnBoardText) {
  // A program file as the board keeps it: kana as board codes.
  const QString file = path(QStringLiteral("kana.TXT"));
  write(file, "10 ?\"\xB4\xCB\xCA\xB3\xB6\xDE\"\n");
  EditWin* e = openFile(file);
  ASSERT_NE(e, nullptr);
  const QChar u(0x100 + 0xB3), ka(0x100 + 0xB6), voiced(0x100 + 0xDE);
  ASSERT_EQ(e->ListEF->toPlainText().mid(8, 3), QString(u) + ka + voiced) << "the program holds board text";
  e->_EditFind_Action(0);
  auto* f = qobject_cast<FindWin*>(e->mFW.data());
  ASSERT_NE(f, nullptr);
  const struct {
    const char* name;
    QString typed;
    int at;
    int length;
  } cases[] = {
      {"half-width", QStringLiteral("\uFF73"), 8, 1},
      {"full-width", QStringLiteral("\u30A6"), 8, 1},
      {"hiragana", QStringLiteral("\u3046"), 8, 1},
      {"voiced", QStringLiteral("\u30AC"), 9, 2},
      {"with ASCII", QStringLiteral("\uFF73\uFF76\uFF9E\""), 8, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTextCursor home = e->ListEF->textCursor();
    home.setPosition(0);
    e->ListEF->setTextCursor(home);
    f->txtToFind()->setText(c.typed);
    f->btnNext()->click();
    EXPECT_EQ(e->ListEF->textCursor().selectionStart(), c.at);
    EXPECT_EQ(e->ListEF->textCursor().selectionEnd(), c.at + c.length);
    f->ReplaceTimer_Action();
    EXPECT_TRUE(f->btnReplace()->isEnabled()) << "the selection is the term";
  }
  EXPECT_EQ(services->fake.beeps(), 0);

  // A character the board has no form for matches nothing, not what is left without it.
  f->txtToFind()->setText(QStringLiteral("\u6F22?"));
  f->btnNext()->click();
  EXPECT_EQ(services->fake.beeps(), 1);

  // Replace writes the board's form; Replace and Find goes on after what it wrote.
  f->txtToFind()->setText(QStringLiteral("\uFF73"));
  f->btnNext()->click();
  f->txtToReplace()->setText(QStringLiteral("\u30D1"));  // pa: letter and mark
  f->btnReplace()->click();
  EXPECT_EQ(e->ListEF->toPlainText().mid(8, 2), QString(QChar(0x100 + 0xCA)) + QChar(0x100 + 0xDF));
  EXPECT_EQ(e->ListEF->toPlainText().size(), 14) << "the line end too";

  e->ListEF->setPlainText(QString(2, QChar(0x100 + 0xB1)));
  f->txtToFind()->setText(QStringLiteral("\u30A2"));
  f->btnNext()->click();
  f->txtToReplace()->setText(QStringLiteral("\u30AC"));
  f->btnReplaceAndFind()->click();
  const QString a(QChar(0x100 + 0xB1)), ga = QString(ka) + voiced;
  EXPECT_EQ(e->ListEF->toPlainText(), ga + a);
  EXPECT_EQ(e->ListEF->textCursor().selectionStart(), 2) << "the next match, after the two inserted";

  f->txtToFind()->setText(QStringLiteral("\u3042"));
  f->txtToReplace()->setText(QStringLiteral("\uFF74"));
  f->btnReplaceAll()->click();
  EXPECT_EQ(e->ListEF->toPlainText(), ga + QChar(0x100 + 0xB4));
}

TEST_F(EditDocsTest, ReplaceAllAndSpecialCharacters) {
  EditWin* e = editor(1, QStringLiteral("aa"));
  e->_EditFind_Action(0);
  auto* f = qobject_cast<FindWin*>(e->mFW.data());
  EXPECT_FALSE(f->btnNext()->isEnabled());
  f->txtToFind()->setText(QStringLiteral("a"));
  f->txtToReplace()->setText(QStringLiteral("ab"));
  f->btnReplaceAll()->click();
  EXPECT_EQ(e->ListEF->toPlainText(), QStringLiteral("abab"));
  f->txtToReplace()->clear();
  f->btnReplaceAll()->click();
  EXPECT_EQ(e->ListEF->toPlainText(), QStringLiteral("bb"));

  f->txtToFind()->clear();
  FindWin::CharPMClass* pm = f->CharPM(0);
  ASSERT_EQ(pm->count(), 160);
  EXPECT_EQ(pm->currentIndex(), -1);
  pm->setCurrentIndex(0);
  EXPECT_EQ(f->txtToFind()->text(), QString(QChar(0x100)));
  EXPECT_EQ(pm->currentIndex(), -1);
  EXPECT_TRUE(f->btnNext()->isEnabled());
  EXPECT_TRUE(f->btnReplaceAll()->isEnabled());
  EXPECT_EQ(f->btnNext()->text(), QStringLiteral("Find"));
}

// ---- Printing -----------------------------------------------------------------------------------

#include <QImage>
#include <QPrinter>
#include <QProcess>

namespace {

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(EditDocsTest, PrintsEveryLineOnceOverPagesOfBlocks) {
  QString text;
  for (int i = 1; i <= 200; ++i) text += QStringLiteral("%1 PRINT %2\n").arg(i * 10).arg(i);
  EditWin* e = editor(1, text);
  const QString pdf = path(QStringLiteral("out.pdf"));
  services->fake.printAnswers = {true};
  services->fake.printSetup = [pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  };
  EXPECT_TRUE(EditDocs::of(*e)->_FilePrint_Action());
  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = run(QStringLiteral("pdfinfo"), {pdf});
  const int pages = info.section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0).toInt();
  EXPECT_GE(pages, 2);
  const QString out = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  qsizetype at = 0;
  for (int i = 1; i <= 200; ++i) {
    const QString line = QStringLiteral("%1 PRINT %2").arg(i * 10).arg(i);
    const qsizetype p = out.indexOf(line, at);
    ASSERT_GE(p, 0) << line.toStdString();
    EXPECT_EQ(out.indexOf(line + u'\n', p + 1), -1) << "twice: " << line.toStdString();
    at = p + line.size();
  }
}

TEST_F(EditDocsTest, WhiteOnBlackFillsEveryPage) {
  QString text;
  for (int i = 1; i <= 120; ++i) text += QStringLiteral("%1 PRINT %2\n").arg(i * 10).arg(i);
  EditWin* e = editor(1, text);
  e->BwBB()->click();
  const QString pdf = path(QStringLiteral("bw.pdf"));
  services->fake.printAnswers = {true};
  services->fake.printSetup = [pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  };
  EXPECT_TRUE(EditDocs::of(*e)->_FilePrint_Action());
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), pdf,
                                   path(QStringLiteral("page"))});
  QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
  ASSERT_GE(pngs.size(), 2);
  for (const QString& png : pngs) {
    const QImage img(dir.filePath(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_LT(qGray(img.pixel(img.width() * 3 / 4, img.height() / 2)), 40) << png.toStdString();
  }
}

// The syntax colours print only when the editor shows them; a stored page setup sets the paper.
TEST_F(EditDocsTest, PrintKeepsColoursAndThePageSetup) {
  EditWin* e = editor(1, QStringLiteral("10 PRINT \"HELLO\"\n20 GOTO 10 'again\n"));
  e->BwBB()->click();
  e->SyntaxBB()->click();
  // The most colourful rule colour on screen: grey ones would match the text's own edges.
  QColor keyword;
  for (int i = 0; i < e->ListEF->document()->characterCount() - 1; ++i) {
    const QColor c = editortest::colourAt(e->ListEF, i);
    if (c.isValid() && c.hsvSaturation() > keyword.hsvSaturation()) keyword = c;
  }
  ASSERT_GT(keyword.hsvSaturation(), 100) << keyword.name().toStdString();
  auto printTo = [&](const QString& name) {
    const QString pdf = path(name + QStringLiteral(".pdf"));
    services->fake.printAnswers = {true};
    services->fake.printSetup = [pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
    };
    EXPECT_TRUE(EditDocs::of(*e)->_FilePrint_Action());
    return pdf;
  };
  auto pixelsNear = [&](const QString& pdf, const QColor& c) {
    const QString stem = pdf.chopped(4);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, stem});
    const QStringList pngs = QDir(dir.path()).entryList({QFileInfo(stem).fileName() + QStringLiteral("*.png")});
    if (pngs.isEmpty()) return -1;
    const QImage img(dir.filePath(pngs.first()));
    int n = 0;
    for (int y = 0; y < img.height() / 4; ++y)
      for (int x = 0; x < img.width() / 2; ++x) {
        const QColor p = img.pixelColor(x, y);
        n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 24;
      }
    return n;
  };
  ASSERT_TRUE(e->SyntaxBB()->isChecked());
  EXPECT_GT(pixelsNear(printTo(QStringLiteral("colour")), keyword), 20);
  e->SyntaxBB()->click();
  ASSERT_FALSE(e->SyntaxBB()->isChecked());
  EXPECT_EQ(pixelsNear(printTo(QStringLiteral("plain")), keyword), 0);

  AppModule::gPref->mPageSetup = kw::pageLayoutToString(
      QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20), QPageLayout::Point));
  const QString info = run(QStringLiteral("pdfinfo"), {printTo(QStringLiteral("a5"))});
  const QStringList size = info.section(QStringLiteral("Page size:"), 1).trimmed().section(u'\n', 0, 0).split(u' ');
  ASSERT_GE(size.size(), 3) << info.toStdString();
  EXPECT_NEAR(size[0].toDouble(), 595, 2);
  EXPECT_NEAR(size[2].toDouble(), 420, 2);
}

TEST_F(EditDocsTest, CancelledPrintWritesNothing) {
  EditWin* e = editor(1, QStringLiteral("10 A"));
  const QString pdf = path(QStringLiteral("none.pdf"));
  services->fake.printAnswers = {false};
  services->fake.printSetup = [pdf](QPrinter& printer) { printer.setOutputFileName(pdf); };
  EXPECT_TRUE(EditDocs::of(*e)->_FilePrint_Action());
  EXPECT_FALSE(QFile::exists(pdf));
}
