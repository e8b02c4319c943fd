// The upload window and its transfers.
#include "transfer/UpWin.h"

#include "editor/EditWin.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

using transfercontrols::button;
using transfercontrols::editableCombo;
using transfercontrols::label;

QLineEdit* field(QWidget* parent, const char* name, const QRect& place) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(QLatin1String(name));
  f->setGeometry(place);
  return f;
}

// Without preferences the address is empty, which isCardSite answers with false, so no site counts
// as a card then.
QString cardAddress() {
  return AppModule::gPref ? AppModule::gPref->mFlashAirURL : QString();
}

}  // namespace

// The constructor has already filled the window from the preferences; the editor's own site, name
// and account then replace those values, even with empty ones. Without an editor the preferences'
// values stay. The editor is also the window's parent.
UpWin* UpWin::Prepare(EditWin* editor, const QString& file) {
  auto* win = new UpWin(editor);
  win->mEw = editor;
  if (editor) {
    win->mSiteCB->setEditText(editor->mFtpURL.isEmpty() ? editor->mDwnURL : editor->mFtpURL);
    win->mNameCB->setEditText(editor->mUpName);
    win->mUserNameEF->setText(editor->mFtpUsr);
    win->mPassowrdEF->setText(editor->mFtpPwd);
  }
  win->mFile = file;
  win->ContEnable();
  return win;
}

void UpWin::SaveToOnline(EditWin* editor, const QString& file) {
  UpWin* win = Prepare(editor, file);
  win->exec();  // deletes the window once closed (WA_DeleteOnClose)
}

// The order matters: all controls exist before the signals are connected, and the signals are
// connected before the lists are filled, because filling them already runs ContEnable, which
// touches the buttons and the check box.
UpWin::UpWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("UpWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kUpload());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(400, 253);

  mLabel1 = label(this, "Label1", QStringLiteral("Host name + directry"), QRect(12, 6, 376, 18), Qt::AlignLeft);
  mLabel3 = label(this, "Label3", Localize::kSiteC(), QRect(4, 28, 82, 24), Qt::AlignRight);
  mSiteCB = editableCombo(this, "SiteCB", QRect(90, 28, 300, 24));
  mLabel2 = label(this, "Label2", Localize::kFileNameC(), QRect(4, 58, 82, 24), Qt::AlignRight);
  mNameCB = editableCombo(this, "NameCB", QRect(90, 58, 150, 24));
  mPopupMenu1 = new QComboBox(this);
  mPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mPopupMenu1->addItems({QStringLiteral(".txt"), QStringLiteral(".bin")});
  // No row is shown as chosen: the box serves as a small menu of extensions, and PopupMenu1_Change
  // returns it to this state after each choice.
  mPopupMenu1->setCurrentIndex(-1);
  mPopupMenu1->setGeometry(244, 58, 26, 24);
  mFlashAirCB = new QCheckBox(Localize::kUploadtoFlashAir(), this);
  mFlashAirCB->setObjectName(QStringLiteral("FlashAirCB"));
  mFlashAirCB->setGeometry(90, 88, 280, 22);
  mLabel4 = label(this, "Label4", Localize::kUserNameC(), QRect(4, 116, 82, 24), Qt::AlignRight);
  mUserNameEF = field(this, "UserNameEF", QRect(90, 116, 200, 24));
  mLabel5 = label(this, "Label5", Localize::kPasswordC(), QRect(4, 146, 82, 24), Qt::AlignRight);
  mPassowrdEF = field(this, "PassowrdEF", QRect(90, 146, 200, 24));
  mPassowrdEF->setEchoMode(QLineEdit::Password);
  mErrLV = label(this, "ErrLV", QStringLiteral("ーーー"), QRect(12, 182, 110, 18), Qt::AlignLeft);
  mUploadProgress = new QProgressBar(this);
  mUploadProgress->setObjectName(QStringLiteral("UploadProgress"));
  mUploadProgress->setRange(0, 100);
  mUploadProgress->setValue(0);
  mUploadProgress->setTextVisible(false);
  mUploadProgress->setGeometry(126, 182, 264, 18);
  mShowURLPB = button(this, "ShowURLPB", Localize::kShowSITE(), QRect(10, 216, 100, 28));
  mCancelPB = button(this, "CancelPB", Localize::kCancel(), QRect(150, 216, 100, 28));
  mStartPB = button(this, "StartPB", Localize::kUpload(), QRect(290, 216, 100, 28));
  mShowURLPB->setEnabled(false);
  mStartPB->setEnabled(false);

  // FTP uploads and card calls have a runner each, since their ends are handled differently: an
  // FTP run ends the upload, while a card call may be followed by the next one.
  mUpdwnSH = new kw::ToolRunner(this);
  mCardSH = new kw::ToolRunner(this);
  mCloseTimer = new QTimer(this);
  mCloseTimer->setSingleShot(true);
  mCloseTimer->setInterval(1000);
  // accept() goes through done(), so closing by the timer takes the same path as closing by hand.
  connect(mCloseTimer, &QTimer::timeout, this, [this] { accept(); });
  connect(mUpdwnSH, &kw::ToolRunner::dataReceived, this, [this](const QByteArray& chunk) {
    mErrLV->setText(QStringLiteral("0"));
    mUploadProgress->setValue(TransferLogic::progressOf(chunk));
  });
  connect(mUpdwnSH, &kw::ToolRunner::finished, this, [this](const kw::ToolResult& r) {
    if (!mClosing) endUpload(TransferLogic::runFailure(r));
  });
  connect(mCardSH, &kw::ToolRunner::finished, this, [this](const kw::ToolResult& r) {
    if (mClosing) return;
    const std::optional<QString> failure = TransferLogic::cardCallFailure(r);
    // The list holds the calls not yet started, so an empty one means the call that just ended was
    // the last. A failure ends the sequence at once and the remaining calls are not made.
    if (failure || mCardCalls.isEmpty())
      endUpload(failure);
    else
      nextCardCall();
  });

  // toggled also fires when ContEnable sets the box from code, so the account fields follow a
  // change of site without a click.
  connect(mFlashAirCB, &QCheckBox::toggled, this, [this] { FlashAirCB_Action(); });
  // activated fires only for a choice made by the user, so filling the list from code does not
  // load an account; the constructor calls SiteCB_Change itself for the first row.
  connect(mSiteCB, &QComboBox::activated, this, [this](int row) { SiteCB_Change(row); });
  // Typing a site only re-evaluates the window: the account stays as the user left it.
  connect(mSiteCB, &QComboBox::editTextChanged, this, [this] { ContEnable(); });
  connect(mNameCB, &QComboBox::editTextChanged, this, [this] { ContEnable(); });
  connect(mNameCB, &QComboBox::currentIndexChanged, this, [this] { ContEnable(); });
  connect(mPopupMenu1, &QComboBox::activated, this, [this] { PopupMenu1_Change(); });
  connect(mStartPB, &QPushButton::clicked, this, [this] { StartPB_Action(); });
  connect(mShowURLPB, &QPushButton::clicked, this, [this] { ShowURLPB_Action(); });
  connect(mCancelPB, &QPushButton::clicked, this, [this] { reject(); });

  // SiteCB_Open and NameCB_Open, then Event_Open.
  if (const PreferClass* pref = AppModule::gPref) {
    const TransferLogic::SiteList sites = TransferLogic::uploadSites(*pref);
    mSiteCB->addItems(sites.rows);
    mSiteCB->setCurrentIndex(sites.chosen);
    if (sites.chosen >= 0) SiteCB_Change(sites.chosen);
  }
  MakeFilenameData(QStringLiteral(".bin"));
  ContEnable();
}

// This covers a window deleted without passing through done(); the flag is set before Qt deletes
// the child runners.
UpWin::~UpWin() { mClosing = true; }

void UpWin::ContEnable() {
  const QString site = mSiteCB->currentText();
  // mSending is part of the test because this also runs on changes made during a transfer and must
  // not enable the buttons again.
  const bool ready = !site.isEmpty() && !mNameCB->currentText().isEmpty() && !mSending;
  mStartPB->setEnabled(ready);
  mShowURLPB->setEnabled(ready);
  mFlashAirCB->setChecked(TransferLogic::isCardSite(site, cardAddress()));
}

void UpWin::FlashAirCB_Action() {
  const bool account = !mFlashAirCB->isChecked();
  mUserNameEF->setEnabled(account);
  mPassowrdEF->setEnabled(account);
}

void UpWin::SiteCB_Change(int row) {
  const PreferClass* pref = AppModule::gPref;
  if (pref && row >= 0) {
    // The row cannot be used as an index, because the list leaves out empty entries; the entry is
    // found again by its text. If none matches, the account fields keep what they hold.
    const int entry = TransferLogic::entryForUploadSite(*pref, mSiteCB->itemText(row));
    if (entry >= 0) {
      mUserNameEF->setText(pref->mFtpUsr[std::size_t(entry)]);
      mPassowrdEF->setText(pref->mFtpPwd[std::size_t(entry)]);
    }
  }
  ContEnable();
}

void UpWin::MakeFilenameData(const QString& extension) {
  // Clearing and refilling the list also changes the edit text, so the typed name is kept aside
  // and put back. Changing the extension list therefore does not alter a name already entered.
  const QString typed = mNameCB->currentText();
  mNameCB->clear();
  mNameCB->addItems(TransferLogic::slotFileNames(extension));
  mNameCB->setCurrentIndex(-1);
  mNameCB->setEditText(typed);
}

void UpWin::PopupMenu1_Change() {
  const int row = mPopupMenu1->currentIndex();
  if (row == 0) MakeFilenameData(QStringLiteral(".txt"));
  if (row == 1) MakeFilenameData(QStringLiteral(".bin"));
  mPopupMenu1->setCurrentIndex(-1);
}

QString UpWin::GetUpURL() const {
  return TransferLogic::joinAddress(mSiteCB->currentText(), mNameCB->currentText());
}

QString UpWin::GetSiteKey() const {
  return TransferLogic::siteKey(mFlashAirCB->isChecked(), mUserNameEF->text(), mPassowrdEF->text());
}

void UpWin::ShowURLPB_Action() {
  // The address is made of site and file name only; the account fields are not added to it, so the
  // password does not reach the browser this way.
  const QString address = GetUpURL();
  kw::openUserLink(address);
}

// A refused upload returns before anything is started or stored, so the editor and the preferences
// keep their values and the user can correct the entry.
void UpWin::StartPB_Action() {
  // Nothing sets mSending back, so a window makes one transfer; after a failure the user closes it
  // and saves again for another try.
  if (mSending) return;
  const QString address = GetUpURL();
  const QString name = mNameCB->currentText();
  const QString key = GetSiteKey();
  if (const std::optional<QString> refusal =
          TransferLogic::uploadRefusal(mSiteCB->currentText(), name, mFlashAirCB->isChecked())) {
    kw::platform().beep();
    kw::platform().message(*refusal, kw::MsgIcon::Caution);
    return;
  }
  if (mFlashAirCB->isChecked())
    UpFlashAir(address, name, key);
  else
    UpData(address, name, key);
  // Site, name and account are stored once the upload has been started, not when it succeeds, so
  // they are there for the next window even if this transfer fails.
  writeBackToEditor();
  if (PreferClass* pref = AppModule::gPref) {
    pref->mLastFtpURL = mSiteCB->currentText();
    pref->mLastFtpUsr = mUserNameEF->text();
    pref->mLastFtpPwd = mPassowrdEF->text();
    pref->WriteData();
  }
}

// The flag is set before the controls are disabled, and ContEnable reads it to leave the start
// button off. Cancel stays enabled, as it is the way to stop a transfer.
void UpWin::startedSending() {
  mSending = true;
  for (QWidget* w : std::initializer_list<QWidget*>{mStartPB, mSiteCB, mNameCB, mShowURLPB, mPopupMenu1})
    w->setEnabled(false);
}

void UpWin::UpData(const QString& address, const QString&, const QString& siteKey) {
  const PreferClass* pref = AppModule::gPref;
  const std::optional<QStringList> args =
      TransferLogic::ftpUploadArgs(pref ? pref->mProxyAddress : QString(), pref ? pref->mProxyPort : QString(),
                                   !siteKey.isEmpty(), mFile, address);
  // Nothing has been marked as sending yet, so the window stays usable when the address has no FTP
  // target.
  if (!args) return;
  kw::ToolRun run;
  run.program = TransferLogic::kClient;
  run.arguments = *args;
  // This must go by the same condition as the credentials flag above: "--config -" waits for this
  // text on standard input. No time limit is set for the run, unlike for the card calls.
  if (!siteKey.isEmpty()) run.inputData = TransferLogic::credentialConfig(siteKey);
  startedSending();
  mUpdwnSH->start(run);
}

void UpWin::UpFlashAir(const QString&, const QString& name, const QString&) {
  startedSending();
  // mFile is the local file to read, while name is what the card stores it as. The list is filled
  // before the first call, and the finished handler then works it off.
  mCardCalls = TransferLogic::cardCalls(cardAddress(), mSiteCB->currentText(), mFile, name);
  nextCardCall();
}

void UpWin::nextCardCall() {
  if (mCardCalls.isEmpty()) return;
  kw::ToolRun run;
  run.program = TransferLogic::kClient;
  // The call is taken off the list before it runs; of the four calls, three are left while the
  // first is under way and none during the upload itself.
  run.arguments = mCardCalls.takeFirst();
  // The limit applies to each call on its own, so the sequence of four may take up to 40 seconds.
  run.timeLimitMs = TransferLogic::kCardCallMs;
  mCardSH->start(run);
}

void UpWin::writeBackToEditor() {
  // mEw is a QPointer and turns null when the editor is deleted, which may have happened by the
  // time a transfer ends.
  if (!mEw) return;
  mEw->mFtpURL = mSiteCB->currentText();
  mEw->mUpName = mNameCB->currentText();
  mEw->mFtpUsr = mUserNameEF->text();
  mEw->mFtpPwd = mPassowrdEF->text();
}

void UpWin::CompUpload(qint64 code) {
  endUpload(TransferLogic::failureOf(code));
}

// Both kinds of transfer end here. Success starts the one-second timer that closes the window; a
// failure leaves it open so that the status can be read.
void UpWin::endUpload(const std::optional<QString>& failure) {
  mUploadProgress->setValue(100);
  writeBackToEditor();
  if (!failure) {
    mErrLV->setText(QStringLiteral("Success!!!"));
    mErrLV->setToolTip(QString());
    mErrLV->setStyleSheet(QString());
    mCloseTimer->start();
  } else {
    // The status takes the whole row, where a card's words have room; the bar of a transfer that
    // failed tells nothing. Words longer still are shortened there and whole in the label's tip.
    mUploadProgress->hide();
    // The label grows to the bar's right edge. QRect::right() is the last pixel inside, hence the
    // + 1: with the label at 12 and the bar from 126 with width 264, right() is 389 and the new
    // width is 378.
    mErrLV->setGeometry(mErrLV->x(), mErrLV->y(), mUploadProgress->geometry().right() + 1 - mErrLV->x(),
                        mErrLV->height());
    // The text is shortened to the label's width, so this has to come after the new geometry is
    // set.
    mErrLV->setText(mErrLV->fontMetrics().elidedText(*failure, Qt::ElideRight, mErrLV->width()));
    mErrLV->setToolTip(*failure);
    mErrLV->setStyleSheet(QStringLiteral("color: #FF0000;"));
  }
}

void UpWin::ErrorAndClose(qint64 code) {
  kw::platform().message(QStringLiteral("Error...") + QString::number(code), kw::MsgIcon::Stop);
}

// Accept, reject and the close button all arrive here. The flag makes the shutdown run once, while
// the base class is called each time.
void UpWin::done(int result) {
  if (!mClosing) {
    mClosing = true;
    // A timer left running would call accept() on a window that is already closed.
    mCloseTimer->stop();
    // A closed window ends its transfer: nothing reports into a window that is gone.
    mUpdwnSH->disconnect(this);
    mCardSH->disconnect(this);
    // The runners are disconnected before they are cancelled, so an end reported because of the
    // cancel no longer reaches the handlers and cannot start the next card call.
    mUpdwnSH->cancel();
    mCardSH->cancel();
  }
  QDialog::done(result);
}
