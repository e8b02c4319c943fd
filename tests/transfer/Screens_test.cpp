// Every transfer window drawn whole, through the layout check, with a picture of each kept in the
// build folder for a look.
#include "TransferFixture.h"

#include "transfer/AutoSendWin.h"
#include "transfer/BusyWheel.h"
#include "transfer/DwnWin.h"
#include "transfer/RomWin.h"
#include "transfer/UpWin.h"
#include "support/ScreenshotRun.h"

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

  AutoSendWin* sender = AutoSendWin::instance();
  editor->show();
  sender->CheckWindow();
  sender->show();
  kwtest::lookAt(sender, QStringLiteral("transfer-autosend.png"));
  delete sender;
}

}  // namespace
