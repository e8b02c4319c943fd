// Every transfer window drawn whole, through the layout check, with a picture of each kept in the
// build folder for a look.
#include "TransferFixture.h"

#include "platform/ToolRunner.h"
#include "support/ScreenshotRun.h"
#include "support/StandInWatcher.h"
#include "transfer/AutoSendWin.h"
#include "transfer/BusyWheel.h"
#include "transfer/DwnWin.h"
#include "transfer/RomWin.h"
#include "transfer/UpWin.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace transfertest;

namespace {

using ScreensTest = TransferTest;

TEST_F(ScreensTest, EveryWindowDrawsWhole) {
  QTemporaryDir dir;
  pref().mROMFolder = dir.path();
  pref().mEepromRom = 0;
  ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("OnBoard0.TXT")),
                         "0\t10 PRINT \"HELLO\"\tgreeting\n1\t\t\n2\t10 CLS:LED1\tblink\n3\t\t\n"));
  RomWin::openAndLoad();
  RomWin* rom = RomWin::existing();
  ASSERT_TRUE(rom);
  rom->rlb()->selectRow(2);
  rom->SearchPW()->show();
  rom->SearchPWpos();
  kwtest::LayoutAllowance allow;
  allow.overlaps = {{QStringLiteral("SearchPW"), QStringLiteral("rlb")}};  // the busy wheel shows over the list
  kwtest::lookAt(rom, QStringLiteral("transfer-romlist-search.png"), allow);
  delete rom;

  pref().mDwnURL[0] = QStringLiteral("https://downloads.example.org/files/");
  auto* down = new DwnWin;
  down->show();
  kwtest::lookAt(down, QStringLiteral("transfer-download.png"));
  // After a failed download, ready for the next try.
  down->SiteCB()->setEditText(QStringLiteral("http://127.0.0.1:%1/files/").arg(closedPort()));
  down->StartPB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return !down->UpdwnSH()->isRunning(); }, 15000));
  kwtest::lookAt(down, QStringLiteral("transfer-download-failed.png"));
  // A watcher of tool runs that is missing: its words cut in the status, whole in its tip.
  {
    const kwtest::StandInWatcher watcher(kwtest::watcherFaults().front());
    down->StartPB()->click();
    ASSERT_TRUE(kwtest::waitUntil([&] { return !down->UpdwnSH()->isRunning(); }, 15000));
  }
  kwtest::lookAt(down, QStringLiteral("transfer-download-no-watcher.png"));
  delete down;

  EditWin* editor = newEditor(1);
  editor->mFtpURL = QStringLiteral("ftp://ftp.example.org/programs/");
  editor->mUpName = QStringLiteral("5.bin");
  editor->mFtpUsr = QStringLiteral("user");
  editor->mFtpPwd = QStringLiteral("secret");
  UpWin* up = UpWin::Prepare(editor, QStringLiteral("/tmp/x.bin"));
  up->show();
  kwtest::lookAt(up, QStringLiteral("transfer-upload.png"));
  delete up;

  // A card that refuses the write with a page of words longer than the status label.
  kwtest::LoopbackHttpServer card;
  card.handler = [&card](const kwtest::HttpRequest&, kwtest::HttpResponse& response) {
    response.body = card.requests.size() < 4 ? QByteArray("SUCCESS")
                                             : QByteArray("<html><body>ERROR: the card is write protected</body></html>");
    return true;
  };
  pref().mFlashAirURL = card.url(QString()).toString();
  if (pref().mFlashAirURL.endsWith(u'/')) pref().mFlashAirURL.chop(1);
  QTemporaryDir local;
  const QString program = local.filePath(QStringLiteral("prog.bin"));
  ASSERT_TRUE(writeBytes(program, "10 PRINT 1\n"));
  editor->mFtpURL = pref().mFlashAirURL + QStringLiteral("/files/");
  QPointer<UpWin> refused = UpWin::Prepare(editor, program);
  refused->show();
  refused->StartPB()->click();
  ASSERT_TRUE(kwtest::waitUntil([&] { return refused && refused->ErrLV()->text() != QStringLiteral("ーーー"); }, 15000));
  kwtest::lookAt(refused, QStringLiteral("transfer-upload-card-refused.png"));
  delete refused.data();

  AutoSendWin* sender = AutoSendWin::instance();
  editor->show();
  sender->CheckWindow();
  sender->show();
  kwtest::lookAt(sender, QStringLiteral("transfer-autosend.png"));
  delete sender;
}

}  // namespace
