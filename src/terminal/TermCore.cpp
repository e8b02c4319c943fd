// The terminal's serial connection, port list and history, line-end choice and receive path.
#include "terminal/TermCore.h"

#include "platform/RevIdozMonitorPort.h"

#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "platform/AppGlobals.h"
#include "platform/MonitorModePort.h"
#include "platform/PlatformServices.h"
#include "platform/SequenceRunner.h"
#include "platform/SerialLink.h"
#include "platform/ToolRunner.h"
#include "platform/ToolWinPort.h"
#include "platform/WireText.h"
#include "terminal/RazIvozi.h"
#include "prefs/PreferClass.h"

#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <utility>

const std::array<const char*, 14> TermCore::kBaudRows = {
    "2400",  "4800",  "7200",  "9600",   "14400",  "19200",  "28800",
    "38400", "57600", "76800", "115200", "230400", "460800", "921600"};

// Shown as &hD+&hA, &hD, &hA: the rows name the bytes of the line end.
const std::array<const char*, 3> TermCore::kEolRows = {"&hD+&hA", "&hD", "&hA"};

TermCore::TermCore(TermViews& views, QObject* parent)
    : QObject(parent), mViews(views), mSerial(kw::makeSerialLink(this)), mUdp(new QUdpSocket(this)) {
  connect(mSerial, &kw::SerialLink::dataAvailable, this, &TermCore::MySerial_DataAvailable);
  connect(mSerial, &kw::SerialLink::lost, this, &TermCore::onLost);
  mSerial->setObjectName(QStringLiteral("MySerial"));
  mUdp->setObjectName(QStringLiteral("MjUdp"));
  mOvap = new kw::ToolRunner(this);  // the local app's process, started by app mode only
  mOvap->setObjectName(QStringLiteral("ovap"));
  connect(mOvap, &kw::ToolRunner::dataReceived, this, &TermCore::ovap_DataAvailable);
  connect(mOvap, &kw::ToolRunner::finished, this, &TermCore::ovap_Completed);
  hooks.SendOVApp = [this](const QByteArray& bytes) { SendOVApp(bytes); };
  hooks.LaunchOVApp = [this] { LaunchOVApp(); };
  mMJ = new kw::RazIvozi(this);
  mMJ->setObjectName(QStringLiteral("RazIvozi"));
  mMJ->answer = [this](const QByteArray& bytes) { answerBoard(bytes); };
  mMJ->type = [this](const QByteArray& bytes) { DoSendPlain(bytes); };
  hooks.DoRazIvoziData = [this](const QByteArray& text) { DoRazIvoziData(text); };
  // The window's timers, all off: each starts only when the work it paces begins. PanMonTimer
  // stays idle: the graphics-board monitor's feed paces the lines it cuts from the raw bytes;
  // so does SendProgTimer: the paced text ticks on the send runner, the one queue to the board.
  const struct {
    const char* name;
    int ms;
  } timers[] = {{"RecieveTimerX", 20}, {"ListAcqTimer", 100}, {"LoadAcqTimer", 100}, {"RecOnlyTimer", 1000},
                {"SendProgTimer", 200}, {"PanMonTimer", 2}, {"FenListAcqTimer", 200}, {"FenUpdataTimer", 200}};
  for (const auto& t : timers) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(t.name));
    timer->setInterval(t.ms);
    if (QByteArray(t.name) == "RecOnlyTimer") mRecOnlyTimer = timer;
    if (QByteArray(t.name) == "LoadAcqTimer") mLoadAcqTimer = timer;
    if (QByteArray(t.name) == "ListAcqTimer") mListAcqTimer = timer;
    if (QByteArray(t.name) == "FenListAcqTimer") mFenListAcqTimer = timer;
  }
  for (QTimer* poll : {mLoadAcqTimer, mListAcqTimer, mFenListAcqTimer}) poll->setSingleShot(true);
  connect(mLoadAcqTimer, &QTimer::timeout, this, &TermCore::LoadAcqTimer_Action);
  connect(mListAcqTimer, &QTimer::timeout, this, &TermCore::ListAcqTimer_Action);
  connect(mFenListAcqTimer, &QTimer::timeout, this, &TermCore::FenListAcqTimer_Action);
  hooks.DoAcquireList = [this](const QString& number, QObject* editor) { DoAcquireList(number, editor); };
  mRecOnlyTimer->setSingleShot(true);
  connect(mRecOnlyTimer, &QTimer::timeout, this, &TermCore::RecOnlyTimer_Action);
}

TermCore::~TermCore() {
  if (mSerial->isOpen()) mSerial->close();
}

bool TermCore::mTermMonitor() {
  return kw::monitorModePort() && kw::monitorModePort()->mTermMonitor();
}

bool TermCore::echoOn() {
  return AppModule::gPref && AppModule::gPref->mEchoBack;
}

QByteArray TermCore::returnSequence() {
  return AppModule::gRTR.toLatin1();
}

// ---- Port list and history -------------------------------------------------------------------

void TermCore::setPortIndex(int row) {
  mPortIndex = (row >= 0 && row < mPortRows.size()) ? row : (mPortRows.isEmpty() ? -1 : mPortIndex);
}

void TermCore::setBaudRow(int row) {
  if (row >= 0 && row < int(kBaudRows.size())) mBaudRow = row;
}

QString TermCore::baudText() const {
  return QString::fromLatin1(kBaudRows[size_t(mBaudRow)]);
}

void TermCore::MakeSerialPortPopupMenu() {
  mPortRows = kw::availablePortNames();
  mPortIndex = mPortRows.isEmpty() ? -1 : 0;
  if (PreferClass* pref = AppModule::gPref; pref && !mPortRows.isEmpty()) {
    for (const QString& remembered : pref->mPortName) {
      const int row = int(mPortRows.indexOf(remembered));
      if (!remembered.isEmpty() && row >= 0) {
        mPortIndex = row;
        break;
      }
    }
  }
  emit portListChanged();
}

void TermCore::MemoPortInfo(const QString& name) {
  PreferClass* pref = AppModule::gPref;
  if (!pref) return;
  auto& history = pref->mPortName;
  if (name != history[0]) {
    std::move_backward(history.begin(), history.end() - 1, history.end());
    history[0] = name;
  }
  pref->mLastBaudRate = baudText();
  pref->WriteData();
}

void TermCore::BaudPM_Open() {
  if (!AppModule::gPref) return;
  for (size_t row = 0; row < kBaudRows.size(); ++row) {
    if (AppModule::gPref->mLastBaudRate == QLatin1String(kBaudRows[row])) {
      mBaudRow = int(row);
      return;
    }
  }
}

// ---- Connection ------------------------------------------------------------------------------

bool TermCore::RbPortOpen(const QString& name) {
  if (mConnected) return true;
  const QStringList names = kw::availablePortNames();
  if (names.isEmpty() || name.isEmpty() || !names.contains(name)) {
    kw::platform().beep();
    return false;
  }
  kw::SerialSettings settings;
  settings.baud = baudText().toInt();
  if (const PreferClass* pref = AppModule::gPref) {
    // Stored codes come from a file the user can edit: keep them to the codes that exist.
    settings.dataBits = int(std::clamp<qint64>(pref->mSerialBits, 0, 3));
    settings.parity = int(std::clamp<qint64>(pref->mSerialParity, 0, 2));
    settings.stopBits = int(std::clamp<qint64>(pref->mSerialStop, 0, 2));
    settings.rts = pref->mSerialRTS;
    settings.dtr = pref->mSerialDTR;
  }
  settings.xon = mXon;
  settings.cts = mCts;
  settings.dtrHandshake = mDtrHandshake;
  RbPortOpenPre();
  mConnected = mSerial->open(name, settings);
  if (!mConnected) kw::reportRefusedConnect(*mSerial, name);
  return mConnected;
}

void TermCore::RbPortClose() {
  if (mConnected) mSerial->close();
  emit connectedChanged(false);
  showConnected(false);
}

void TermCore::showConnected(bool connected) {
  if (kw::ToolWinPort* tool = kw::toolWinPort()) tool->setTermConnected(connected);
  if (hooks.connectedChanged) hooks.connectedChanged(connected);
}

void TermCore::setConnected(bool connected) {
  mConnected = connected;
  emit connectedChanged(connected);
  showConnected(connected);
}

void TermCore::DoConnect(const QString& portName) {
  if (mConnected) {
    noteLineCut();
    RbPortClose();
    setConnected(false);
    cancelSends();
    return;
  }
  QString name = portName;
  if (name.isEmpty() && mPortIndex >= 0 && mPortIndex < mPortRows.size()) name = mPortRows[mPortIndex];
  if (RbPortOpen(name)) {
    setConnected(true);
    MemoPortInfo(name);
  } else {
    showConnected(false);
  }
}

void TermCore::DoDisconnect() {
  if (mConnected) DoConnect({});
}

void TermCore::onLost() {
  // The board went away (cable pulled, device gone): the link is closed once, said once.
  if (!mConnected) return;
  noteLineCut();
  setConnected(false);
  cancelSends();
  kw::platform().beep();
}

void TermCore::noteLineCut() {
  mLineCut = mLineCut || mWireLineOpen;
  mWireLineOpen = false;
}

bool TermCore::serialWrite(const QByteArray& bytes) {
  if (bytes.isEmpty()) return mSerial->write(bytes);
  // The start of a cut line is still on the board's screen, where the board would read the next
  // line as its continuation: byte 24 deletes the line the board's cursor is on.
  static const QByteArray kDeleteLine(1, '\x18');
  const bool took = mSerial->write(mLineCut ? kDeleteLine + bytes : bytes);
  if (took) {
    mLineCut = false;
    mWireLineOpen = !bytes.endsWith('\n') && !bytes.endsWith('\r');
  }
  return took;
}

void TermCore::cancelSends() {
  mScreenOwed = false;  // the board that had its screen turned off is gone
  CancelCapture();
  cancelPaced();
  kw::sequenceRunner().clear();
  emit sendsCancelled();
}

// ---- Line end --------------------------------------------------------------------------------

void TermCore::EOLCodePM_Open() {
  mReturnCode = AppModule::gLF.toLatin1();
}

void TermCore::EOLCodePM_Change(int row) {
  switch (row) {
    case 0: mReturnCode = (AppModule::gCR + AppModule::gLF).toLatin1(); break;
    case 1: mReturnCode = AppModule::gCR.toLatin1(); break;
    case 2: mReturnCode = AppModule::gLF.toLatin1(); break;
    default: break;
  }
  if (row >= 0 && row <= 2) mEolRow = row;
  AppModule::gRTR = QString::fromLatin1(mReturnCode);
}

// ---- Receiving -------------------------------------------------------------------------------

void TermCore::MySerial_DataAvailable() {
  const QByteArray bytes = mSerial->readAll();
  if (bytes.isEmpty()) return;
  mReceivedTotal += bytes.size();
  if (mAppLink) SendData(bytes, 2);
  SetReceiveData(bytes, 0);
}

bool TermCore::boardQuietSince(qint64 since) const {
  return kw::sequenceRunner().clock().nowMs() - std::max(since, mHeardMs) >= kSettleMs;
}

void TermCore::SetReceiveData(const QByteArray& chunk, int source) {
  mHeardMs = kw::sequenceRunner().clock().nowMs();
  // Every line end becomes one LF; a CR LF split between two reads is one line end too.
  QByteArray text = kw::withLineEnds(chunk, QByteArrayLiteral("\n"), &mPendingCR);
  // What the board is doing is read from all it prints, also while the add-on is off or a
  // capture takes the text: the add-on switched on later knows it.
  const kw::OldOutput::Parts parts = mOldOutput.split(text);
  watchAnswer(text);
  // The board's word after a break lets what waits for it go at once, once this read is shown.
  if (!mOldOutput.waiting() && kw::sequenceRunner().holding())
    QTimer::singleShot(0, this, [] { kw::sequenceRunner().recheckHold(); });
  if (mRecOnly) {
    mRec += chunk;
    return;
  }
  if (mViews.resLength() > kResLimit) mViews.resCutFront(mViews.resLength() - kResKeep);

  // The monitor reads line ends as the board does (a CR alone is no line end): the raw bytes.
  if (mTermMonitor() && (source < 2 || !mAppLink)) kw::monitorModePort()->DrawString(chunk);
  // The RevIdoz monitor cuts its command lines from the raw bytes: a packet may hold 0x0A/0x0D.
  if (mPanMonitorOn)
    if (kw::RevIdozMonitorPort* pan = kw::revIdozMonitorPort()) pan->SetRevIdozData(chunk);
  if (mMJSim) {
    if (!parts.old.isEmpty()) droppedWhileDeaf(parts.old);
    if (!parts.heard.isEmpty() && hooks.DoRazIvoziData) hooks.DoRazIvoziData(parts.heard);
  }
  releaseAnswers();
  if (!mTermTreat) return;

  // The board's screen-clear and cursor pairs show nothing in the text view, however the reads
  // cut them.
  mViews.resAppend(RbtModule::viewText(mPairReader.read(text), mReceiveState));

  if (mViews.hexLength() > kHexLimit) mViews.hexCutFront(mViews.hexLength() - kHexKeep);
  mViews.hexAppend(RbtModule::StrToHex(chunk));
}

void TermCore::droppedWhileDeaf(const QByteArray& text) {
  // The senders wait kSettleLimitMs for a board that printed up to the stop; one that talks on
  // as long again after that is no board whose report is merely late.
  if (mMJDeafTold || kw::sequenceRunner().clock().nowMs() - mMJStoppedMs < 2 * kSettleLimitMs) return;
  if (!text.startsWith("MJ ") && !text.contains("\nMJ ")) return;
  // A board that ignores the stop (or reports it in words of its own) would keep the add-on
  // silent without a word for as long as it talks.
  mMJDeafTold = true;
  tellLater(QStringLiteral("The board goes on printing after it was stopped, so the Wi-Fi add-on (MJ) takes none of "
                           "its calls: they may have been printed before the stop. It takes calls again once the "
                           "board reports the stop (or its prompt comes); switch MJ off and on to take them at "
                           "once."));
}

// ---- The add-on's answers --------------------------------------------------------------------

void TermCore::answerBoard(const QByteArray& bytes) {
  // Written in turn behind what the runner sends: a stop that goes first ends the call's program.
  inTurn([this, bytes, round = mMJRound] { return typeAnswer(bytes, round); });
}

bool TermCore::typeAnswer(const QByteArray& bytes, quint64 round) {
  if (round != mMJRound) {
    mMJ->noteDropped(bytes, QStringLiteral("the board was stopped before it could be typed"));
    return true;
  }
  if (mOldOutput.mayBeAtPrompt()) {
    mHeldAnswers.append({bytes, mOldOutput.wentOn()});
    return true;
  }
  return sendNow(bytes, 0, Write::Answer);
}

void TermCore::releaseAnswers() {
  if (mHeldAnswers.isEmpty() || mHeldAnswers.front().wentOn == mOldOutput.wentOn()) return;
  // The board printed on after what looked like its prompt: the program that asked still runs.
  for (const HeldAnswer& held : std::exchange(mHeldAnswers, {})) answerBoard(held.bytes);
}

void TermCore::dropHeldAnswers(const QString& why) {
  for (const HeldAnswer& held : std::exchange(mHeldAnswers, {}))
    mMJ->noteDropped(held.bytes, QStringLiteral("the board's program had ended, so it would have been typed at the "
                                                "board's prompt; %1")
                                     .arg(why));
}

void TermCore::ClearBB_Action() {
  mViews.resClear();
  mViews.hexClear();
}

// ---- Graphics-board capture ------------------------------------------------------------------

void TermCore::PanMonBB_Action() {
  if (kw::RevIdozMonitorPort* monitor = kw::revIdozMonitorPort()) monitor->show();
}
