// Every transfer window drawn whole: captions fit their controls, no two controls overlap, and
// a picture of each window is kept in the build folder for a look.
#include "TransferFixture.h"

#include "transfer/AutoSendWin.h"
#include "transfer/BusyWheel.h"
#include "transfer/DwnWin.h"
#include "transfer/RomWin.h"
#include "transfer/UpWin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

using namespace transfertest;

namespace {

void checkWhole(QWidget* window, const QString& name) {
  SCOPED_TRACE(name.toStdString());
  window->show();
  QCoreApplication::processEvents();
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    controls << w;
    const QString caption = qobject_cast<QLabel*>(w)           ? static_cast<QLabel*>(w)->text()
                            : qobject_cast<QAbstractButton*>(w) ? static_cast<QAbstractButton*>(w)->text()
                                                               : QString();
    if (!caption.isEmpty()) {
      EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(window->rect().contains(w->geometry())) << w->objectName().toStdString();
  }
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
  const QString folder = QStringLiteral(KW_BINARY_DIR "/tests/transfer_shots");
  QDir().mkpath(folder);
  window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The controls of a window laid out in rows: their own widgets.
void checkBar(QWidget* window) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->isVisibleTo(window)) {
      EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
    }
  }
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (l->isVisibleTo(window) && !l->text().isEmpty()) {
      EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
    }
  }
}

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
  QCoreApplication::processEvents();
  checkBar(rom);
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/tests/transfer_shots"));
  rom->grab().save(QStringLiteral(KW_BINARY_DIR "/tests/transfer_shots/RomWin.png"));
  delete rom;

  pref().mDwnURL[0] = QStringLiteral("https://downloads.example.org/files/");
  auto* down = new DwnWin;
  checkWhole(down, QStringLiteral("DwnWin"));
  delete down;

  EditWin* editor = newEditor(1);
  editor->mFtpURL = QStringLiteral("ftp://ftp.example.org/programs/");
  editor->mUpName = QStringLiteral("5.bin");
  editor->mFtpUsr = QStringLiteral("user");
  editor->mFtpPwd = QStringLiteral("secret");
  UpWin* up = UpWin::Prepare(editor, QStringLiteral("/tmp/x.bin"));
  checkWhole(up, QStringLiteral("UpWin"));
  delete up;

  AutoSendWin* sender = AutoSendWin::instance();
  editor->show();
  sender->CheckWindow();
  sender->show();
  QCoreApplication::processEvents();
  checkBar(sender);
  sender->grab().save(QStringLiteral(KW_BINARY_DIR "/tests/transfer_shots/AutoSendWin.png"));
  delete sender;
}

}  // namespace
