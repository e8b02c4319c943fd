// The download window.
#include "transfer/DwnWin.h"

#include "editor/EditWin.h"
#include "formats/ProgramLoad.h"
#include "platform/AppPlaces.h"
#include "platform/FileDispatchPort.h"
#include "platform/PlatformServices.h"
#include "platform/ToolRunner.h"
#include "platform/UserLinks.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "transfer/TransferControls.h"
#include "transfer/TransferLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using transfercontrols::button;
using transfercontrols::editableCombo;
using transfercontrols::label;

}  // namespace

DwnWin::DwnWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("DwnWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kDownload());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(400, 160);

  mLabel1 = label(this, "Label1", QStringLiteral("Host name + directry"), QRect(12, 6, 376, 18), Qt::AlignLeft);
  mLabel3 = label(this, "Label3", Localize::kSiteC(), QRect(4, 28, 82, 24), Qt::AlignRight);
  mSiteCB = editableCombo(this, "SiteCB", QRect(90, 28, 300, 24));
  mLabel2 = label(this, "Label2", Localize::kFileNameC(), QRect(4, 58, 82, 24), Qt::AlignRight);
  mNameCB = editableCombo(this, "NameCB", QRect(90, 58, 150, 24));
  mTxtBinPM = new QComboBox(this);
  mTxtBinPM->setObjectName(QStringLiteral("TxtBinPM"));
  mTxtBinPM->addItems({QStringLiteral(".txt"), QStringLiteral(".bin")});
  mTxtBinPM->setCurrentIndex(-1);
  mTxtBinPM->setGeometry(244, 58, 26, 24);
  mErrLV = label(this, "ErrLV", QStringLiteral("ーーー"), QRect(12, 92, 110, 18), Qt::AlignLeft);
  mDownloadProgress = new QProgressBar(this);
  mDownloadProgress->setObjectName(QStringLiteral("DownloadProgress"));
  mDownloadProgress->setRange(0, 100);
  mDownloadProgress->setValue(0);
  mDownloadProgress->setTextVisible(false);
  mDownloadProgress->setGeometry(126, 92, 264, 18);
  mShowURLPB = button(this, "ShowURLPB", Localize::kShowSITE(), QRect(10, 124, 100, 28));
  mCancelPB = button(this, "CancelPB", Localize::kCancel(), QRect(186, 124, 100, 28));
  mStartPB = button(this, "StartPB", Localize::kDownload(), QRect(290, 124, 100, 28));
  mShowURLPB->setEnabled(false);
  mStartPB->setEnabled(false);

  mUpdwnSH = new kw::ToolRunner(this);
  connect(mUpdwnSH, &kw::ToolRunner::dataReceived, this, [this](const QByteArray& chunk) { UpdwnSH_DataAvailable(chunk); });
  connect(mUpdwnSH, &kw::ToolRunner::finished, this, [this](const kw::ToolResult& r) { UpdwnSH_Completed(r); });
  mSizeGuard = new QTimer(this);
  mSizeGuard->setInterval(100);
  connect(mSizeGuard, &QTimer::timeout, this, [this] {
    if (QFileInfo(mFile).size() <= OVFDModule::kMaxProgramFileSize) return;
    mOverLimit = true;
    mSizeGuard->stop();
    mUpdwnSH->cancel();
  });

  // SiteCB_Open: the stored download sites, the last one used chosen.
  if (const PreferClass* pref = AppModule::gPref) {
    const TransferLogic::SiteList sites = TransferLogic::downloadSites(*pref);
    mSiteCB->addItems(sites.rows);
    mSiteCB->setCurrentIndex(sites.chosen);
  }
  if (mSiteCB->count() == 0) mSiteCB->setEditText(QString());
  MakeFilenameData(QStringLiteral(".bin"));  // NameCB_Open

  connect(mSiteCB, &QComboBox::editTextChanged, this, [this] { ContEnable(); });
  connect(mSiteCB, &QComboBox::currentIndexChanged, this, [this] { ContEnable(); });
  connect(mNameCB, &QComboBox::editTextChanged, this, [this] { ContEnable(); });
  connect(mNameCB, &QComboBox::currentIndexChanged, this, [this] { ContEnable(); });
  connect(mTxtBinPM, &QComboBox::activated, this, [this] { TxtBinPM_Change(); });
  connect(mShowURLPB, &QPushButton::clicked, this, [this] { ShowURLPB_Action(); });
  connect(mStartPB, &QPushButton::clicked, this, [this] { StartPB_Action(); });
  connect(mCancelPB, &QPushButton::clicked, this, [this] { reject(); });
  ContEnable();  // Event_Open
}

DwnWin::~DwnWin() {
  mClosing = true;
  if (!mHandedOver) discardDownload();
}

void DwnWin::ContEnable() {
  const bool ready = !mSiteCB->currentText().isEmpty() && !mNameCB->currentText().isEmpty();
  const bool idle = !mUpdwnSH->isRunning() && mFile.isEmpty();
  mStartPB->setEnabled(ready && idle);
  mShowURLPB->setEnabled(ready && idle);
}

QString DwnWin::GetDownURL() const {
  return TransferLogic::joinAddress(mSiteCB->currentText(), mNameCB->currentText());
}

void DwnWin::MakeFilenameData(const QString& extension) {
  mNameCB->clear();
  mNameCB->addItems(TransferLogic::slotFileNames(extension));
  mNameCB->setCurrentIndex(0);
}

void DwnWin::TxtBinPM_Change() {
  const int row = mTxtBinPM->currentIndex();
  if (row == 0) MakeFilenameData(QStringLiteral(".txt"));
  if (row == 1) MakeFilenameData(QStringLiteral(".bin"));
  mTxtBinPM->setCurrentIndex(-1);
}

void DwnWin::ShowURLPB_Action() {
  const QString address = GetDownURL();
  kw::openUserLink(address);
}

void DwnWin::StartPB_Action() {
  DownData(GetDownURL(), mNameCB->currentText());
  if (PreferClass* pref = AppModule::gPref) {
    pref->mLastDwnURL = mSiteCB->currentText();
    pref->WriteData();
  }
}

void DwnWin::DownData(const QString& address, const QString& name) {
  if (address.isEmpty() || mUpdwnSH->isRunning() || !mFile.isEmpty()) return;
  // The name comes from a typed box: it must name a file in the download's folder, never a
  // path out of it.
  if (!TransferLogic::isPlainFileName(name)) {
    kw::platform().beep();
    kw::platform().message(TransferLogic::unusableNameMessage(name), kw::MsgIcon::Caution);
    return;
  }
  // Every download is a copy of its own, as every upload is: an earlier download of the same
  // name may be a program an editor holds or the user saved, so none is removed or written over.
  QString why;
  std::optional<QTemporaryDir> own = kw::places::PrivateScratchFolder(QStringLiteral("download-"), &why);
  if (!own) {
    kw::platform().message(QStringLiteral("No folder for the download could be made in the scratch folder.\n%1").arg(why),
                           kw::MsgIcon::Caution);
    return;
  }
  const QString path = own->filePath(name);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) {
    kw::platform().message(QStringLiteral("The file \"%1\" could not be created.\n%2")
                               .arg(QDir::toNativeSeparators(path), out.errorString()),
                           kw::MsgIcon::Caution);
    return;
  }
  out.close();
  own->setAutoRemove(false);  // the file becomes an editor's document: it stays
  mFolder = own->path();
  mFile = path;
  mSite = mSiteCB->currentText();
  mName = name;
  const PreferClass* pref = AppModule::gPref;
  kw::ToolRun run;
  run.program = TransferLogic::kClient;
  run.arguments = TransferLogic::downloadArgs(pref ? pref->mProxyAddress : QString(),
                                              pref ? pref->mProxyPort : QString(), address, path);
  mOverLimit = false;
  mUpdwnSH->start(run);
  mSizeGuard->start();
  for (QWidget* w : std::initializer_list<QWidget*>{mStartPB, mSiteCB, mNameCB, mShowURLPB, mTxtBinPM})
    w->setEnabled(false);
}

void DwnWin::UpdwnSH_DataAvailable(const QByteArray& chunk) {
  mErrLV->setText(QStringLiteral("0"));
  mErrLV->setToolTip(QString());
  mDownloadProgress->setValue(TransferLogic::progressOf(chunk));
}

void DwnWin::UpdwnSH_Completed(const kw::ToolResult& result) {
  mSizeGuard->stop();
  if (mClosing) return;
  const std::optional<QString> failure = mOverLimit ? TransferLogic::failureOf(TransferLogic::kFileTooLarge)
                                                    : TransferLogic::runFailure(result);
  if (failure) {
    // Nothing was fetched: the bar shows no progress, whatever part came before the failure.
    mDownloadProgress->setValue(0);
    // What the client left is an error page, a part or nothing: it must not open as the
    // program, whose next save would send it back over the site's copy. Words longer than the
    // status holds are whole in its tip.
    mErrLV->setText(mErrLV->fontMetrics().elidedText(*failure, Qt::ElideRight, mErrLV->width()));
    mErrLV->setToolTip(*failure);
    mErrLV->setStyleSheet(QStringLiteral("color: #FF0000;"));
    const QString file = mFile;
    readyForNextTry();
    // Too large for a program file: said as every window that opens program files says it. A run
    // whose watcher failed says why in full, which the status has no room for.
    if (mOverLimit || TransferLogic::exitCode(result) == TransferLogic::kFileTooLarge)
      kw::platform().message(OVFDModule::refusedMessage(file, {OVFDModule::LoadRefusal::TooLarge, {}}),
                             kw::MsgIcon::Caution);
    else if (const std::optional<QString> words = kw::startFailure(result); words && result.watcherFailed)
      kw::platform().message(*words, kw::MsgIcon::Caution);
    return;
  }
  mDownloadProgress->setValue(100);
  mCancelPB->setEnabled(false);
  QPointer<DwnWin> self(this);
  QTimer::singleShot(1000, this, [self] {
    if (self && !self->mClosing) self->openDownloaded();
  });
}

void DwnWin::discardDownload() {
  if (!mFile.isEmpty()) QFile::remove(mFile);
  if (!mFolder.isEmpty()) QDir().rmdir(mFolder);  // only when empty: it holds nothing else
  mFile.clear();
  mFolder.clear();
}

void DwnWin::readyForNextTry() {
  discardDownload();
  for (QWidget* w : std::initializer_list<QWidget*>{mSiteCB, mNameCB, mTxtBinPM, mCancelPB}) w->setEnabled(true);
  ContEnable();
}

void DwnWin::openDownloaded() {
  if (mFile.isEmpty() || !QFileInfo::exists(mFile)) {
    readyForNextTry();
    return;
  }
  kw::FileDispatchPort* files = kw::fileDispatchPort();
  mHandedOver = true;
  QWidget* opened = files ? files->DoFileOpen(mFile) : nullptr;
  if (auto* editor = qobject_cast<EditWin*>(opened)) {
    editor->mDwnURL = mSite;
    editor->mUpName = mName;
    if (const PreferClass* pref = AppModule::gPref) {
      const int entry = TransferLogic::entryForDownloadSite(*pref, mSite);
      if (entry >= 0) {
        editor->mFtpURL = pref->mFtpURL[std::size_t(entry)];
        editor->mFtpUsr = pref->mFtpUsr[std::size_t(entry)];
        editor->mFtpPwd = pref->mFtpPwd[std::size_t(entry)];
      }
    }
    editor->OnlineCB()->setChecked(true);
  }
  accept();
}

void DwnWin::done(int result) {
  if (!mClosing) {
    mClosing = true;
    // A transfer the user walked away from must not go on writing, nor open anything later.
    mUpdwnSH->disconnect(this);
    mUpdwnSH->cancel();
    mSizeGuard->stop();
    if (!mHandedOver) discardDownload();
  }
  QDialog::done(result);
}
