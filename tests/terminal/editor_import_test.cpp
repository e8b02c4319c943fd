// An editor's Import against the real terminal: the editor asks, the terminal types to a fake
// board on a pty, reads the printout back from its receive view and fills that same editor.
#include "EditorFixture.h"

#include "editor/EditDocs.h"

#include "platform/AppGlobals.h"
#include "platform/SerialLink.h"
#include "support/FakeBoard.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"
#include "terminal/TermCorePort.h"
#include "terminal/TermViews.h"

#include <QComboBox>

#include <memory>

namespace {

// Clicks an editor's Import button and checks that a fake board's printout, read through a real
// TermCore, ends up in that same editor. CorePort installs itself as the terminal send port and
// restores the previous one when destroyed. The fixture offers the fake board's port as the one
// port name, connects the core to it, and takes the port down before the core it refers to. The
// test scripts the board's replies first, then clicks and waits.
class CorePort final : public TermCorePort {
public:
  explicit CorePort(TermCore& core) : mCore(core) { mPrevious = kw::setTermSendPort(this); }
  ~CorePort() override { kw::setTermSendPort(mPrevious); }
  TermCore& core() override { return mCore; }
  TermCore* liveCore() const override { return &mCore; }

private:
  TermCore& mCore;
  kw::TermSendPort* mPrevious = nullptr;
};

class EditorImportTest : public editortest::EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditDocs::install();  // the editor's document work, as start-up installs it
    AppModule::gRTR = AppModule::gLF = QStringLiteral("\n");
    AppModule::gCR = QStringLiteral("\r");
    // The lambda captures the fixture, so TearDown has to replace it with an empty provider before
    // the fixture goes.
    kw::setPortNameProvider([this] { return QStringList{board.portName()}; });
    core = std::make_unique<TermCore>(views);
    port = std::make_unique<CorePort>(*core);
    core->EOLCodePM_Open();
    core->MakeSerialPortPopupMenu();
    core->DoConnect();
    ASSERT_TRUE(core->mConnected);
  }
  void TearDown() override {
    closeAll();
    port.reset();
    core.reset();
    kw::setPortNameProvider({});
    EditorTest::TearDown();
    EditorHooks::gOpenDocs = {};
    EditorHooks::gCloseDocs = {};
  }
  kwtest::FakeBoard board;
  StringViews views;
  std::unique_ptr<TermCore> core;
  std::unique_ptr<CorePort> port;
};

TEST_F(EditorImportTest, ImportFillsTheAskingEditor) {
  // The two kinds end differently: kind 1 is cut before the line end in front of OK, while kind 2
  // is cut at the prompt and keeps its last line end.
  struct Case {
    int kind;
    const char* number;
    QByteArray trigger, printout;
    QString listing;
  } cases[] = {
      {1, "5", "LIST\n", "LIST\n10 PRINT 1\n20 GOTO 10\nOK\n", QStringLiteral("10 PRINT 1\n20 GOTO 10")},
      {2, ".", "cat .\n", "cat .\nprint(1)\nlash>", QStringLiteral("print(1)\n")},
  };
  // Needed by the first case alone; the second types cat without loading anything.
  board.answer("LOAD5\n", "LOAD5\nLoaded 10byte\nOK\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    board.answer(c.trigger, c.printout);
    EditWin* e = newEditor(c.kind);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->ImportBB()->isEnabled());
    e->AcquirePU()->setCurrentText(QString::fromLatin1(c.number));
    services->fake.askAnswers = {kw::MsgResult::Action};
    e->ImportBB()->click();
    EXPECT_TRUE(kwtest::waitUntil([&] { return e->listingText() == c.listing; }, 8000)) << e->listingText().toStdString();
    EXPECT_FALSE(core->importRunning());
  }
}

}  // namespace
