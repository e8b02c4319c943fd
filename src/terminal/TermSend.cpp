// The terminal's write path, its echoes, the paced sender, key sending, the hex field and the
// Wi-Fi add-on's UDP copy.
#include "terminal/TermCore.h"

#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "formats/MemoryImage.h"
#include "panels/PadCommands.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"
#include "platform/MonitorModePort.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/SerialLink.h"
#include "platform/TermSendPort.h"
#include "platform/WireText.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

// ---- Write path ------------------------------------------------------------------------------

// The send runner is the one queue to the board. A write handed to the terminal from outside it
// (another window's own timer, a monitor button) while it is busy waits its turn there, so it
// never cuts into a line the runner is sending; a step of the runner writes at once.
bool TermCore::inTurn(std::function<bool()> write) {
  kw::SequenceRunner& runner = kw::sequenceRunner();
  if (!runner.busy() || runner.insideStep()) return write();
  QPointer<TermCore> self(this);
  runner.enqueue(std::move(kw::SendSequence().Call([self, write = std::move(write)] {
    if (self) write();
  })));
  return true;
}

bool TermCore::SendData(const QByteArray& bytes, int kind) {
  // The board's bytes for the local app are no part of what goes to the board.
  if (kind == 2) return sendNow(bytes, kind);
  return inTurn([this, bytes, kind] { return sendNow(bytes, kind); });
}

bool TermCore::sendNow(const QByteArray& bytes, int kind) {
  return writeOut(kw::withLineEnds(bytes, returnSequence()), kind);
}

bool TermCore::DoSendRaw(const QByteArray& bytes, const QString& shown) {
  return inTurn([this, bytes, shown] {
    if (echoOn()) {
      resAppend(shown);
      hexAppend(RbtModule::StrToHex(bytes));
    }
    return writeOut(bytes, 0);
  });
}

bool TermCore::writeOut(const QByteArray& s, int kind) {
  if (mTermMonitor() && echoOn()) kw::monitorModePort()->DrawString(s);
  bool took = false;
  const auto toApp = [&] {
    if (mAppTerm && hooks.SendOVApp) {
      hooks.SendOVApp(s);
      took = true;
    }
  };
  if (kind == 1) {
    if (mConnected) took = serialWrite(s);
  } else if (kind == 2) {
    toApp();
  } else if (mAppTerm) {
    toApp();
  } else if (mConnected) {
    took = serialWrite(s);
  }
  if (udpConnected() && mUdp->writeDatagram(s, mUdpAddress, mUdpPort) == s.size()) took = true;
  return took;
}

void TermCore::resAppend(const QString& text) {
  if (mViews.resLength() > kResLimit) mViews.resCutFront(mViews.resLength() - kResKeep);
  mViews.resAppend(text);
}

void TermCore::hexAppend(const QString& text) {
  if (mViews.hexLength() > kHexLimit) mViews.hexCutFront(mViews.hexLength() - kHexKeep);
  mViews.hexAppend(text);
}

bool TermCore::DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool asHex) {
  return inTurn([this, bytes, shown, asHex] {
    if (echoOn()) {
      resAppend(shown);
      hexAppend(asHex ? RbtModule::StrToHex(bytes) : QString::fromLatin1(bytes));
    }
    return sendNow(bytes, 0);
  });
}

bool TermCore::DoSendHex(const QByteArray& bytes, bool asHex) {
  return inTurn([this, bytes, asHex] {
    if (echoOn()) hexAppend(asHex ? RbtModule::StrToHex(bytes) : QString::fromLatin1(bytes));
    return sendNow(bytes, 0);
  });
}

// ---- Queued sends ----------------------------------------------------------------------------

namespace {

// A queued send to the installed terminal; one that reaches nothing beeps once and ends.
kw::SendSequence queuedSend() {
  return std::move(kw::SendSequence(kw::termSendPort()).OnUnsent([] { kw::platform().beep(); }));
}

}  // namespace

void TermCore::DoSendHide(const QByteArray& bytes) {
  kw::sequenceRunner().enqueue(queuedSend().Hide(bytes));
}

void TermCore::DoSendPlain(const QString& text) {
  kw::sequenceRunner().enqueue(queuedSend().Type(PadCommands::typedText(text)));
}

void TermCore::DoSendPlain(const QByteArray& bytes) {
  // Board bytes go as they are; each line end goes out as the return sequence, once.
  kw::sequenceRunner().enqueue(queuedSend().Type(PadCommands::typedBytes(bytes)));
}

void TermCore::HexSndBB_Action() {
  // Each byte typed as DoSendPlain types it (its own 10 ms after it), then 10 ms more.
  kw::SendSequence sequence = queuedSend();
  for (const char b : hexBytes(mHexSndData)) {
    sequence.Type(PadCommands::typedBytes(QByteArray(1, b)));
    sequence.Pause(10);
  }
  kw::sequenceRunner().enqueue(std::move(sequence));
}

void TermCore::UARTBB_Action(int index) {
  DoSendHide(QByteArrayLiteral("\x1b\x14"));
  DoSendPlain(QStringLiteral("UART") + QString::number(index + 1) + AppModule::gLF);
}

void TermCore::ClipSndBB_Action(const QString& clipboardText) {
  if (!clipboardText.isEmpty()) DoSend(clipboardText);
}

// ---- Paced sender ----------------------------------------------------------------------------

void TermCore::DoSend(const QString& text) {
  const QString folded = OVFDModule::ZenToHanOV(text);
  const QString lines = OVFDModule::ArrangeEOL(folded + AppModule::gLF, AppModule::gLF);
  const QByteArray queued = OVFDModule::U16toASCII(OVFDModule::U8toOVFD(lines), false);
  if (pacedBusy()) {
    // A new text replaces what is still queued of the last one, but the line being sent is
    // finished first: the board would store a line cut short, or two lines run together. The
    // beep says lines were dropped.
    const QByteArray inFlight = mPacedMidLine ? mDataX.left(mDataX.indexOf('\n') + 1) : QByteArray();
    if (mDataX.size() > inFlight.size()) kw::platform().beep();
    mDataX = inFlight + queued;
    return;
  }
  mDataX = queued;
  mPacedMidLine = false;
  mEchoState = {};
  mPacedBusy = true;
  QPointer<TermCore> self(this);
  const auto tick = [self]() -> std::optional<QByteArray> {
    return self ? self->SendProgTimer_Action() : std::nullopt;
  };
  // SSpeedPU's row: the send period in milliseconds.
  kw::sequenceRunner().enqueue(std::move(kw::SendSequence().Feed(200, tick).OnEnd([self] {
    if (self) self->mPacedBusy = false;
  })));
}

bool TermCore::pacedBusy() const {
  return mPacedBusy;
}

void TermCore::cancelPaced() {
  mDataX.clear();
  mPacedMidLine = false;
}

std::optional<QByteArray> TermCore::SendProgTimer_Action() {
  if (mDataX.isEmpty()) return std::nullopt;
  const qsizetype take = RbtModule::sendChunkLength(mDataX, RbtModule::gSSize);
  const QByteArray chunk = mDataX.left(take);
  mDataX.remove(0, take);
  mPacedMidLine = !chunk.endsWith('\n');
  if (!DoSendHexAsc(chunk, RbtModule::echoText(chunk, AppModule::gRTR, &mEchoState), true)) {
    // Nothing took the bytes: say so once and stop instead of typing into the void.
    kw::platform().beep();
    cancelPaced();
    return std::nullopt;
  }
  return chunk;
}

// ---- Keys ------------------------------------------------------------------------------------

// A typed key goes at once, only never into the middle of a line the send runner is sending:
// then it goes at that line's end.
bool TermCore::TermKeyDown(const QByteArray& key, bool alt, bool shift, char position) {
  QPointer<TermCore> self(this);
  if (alt) {
    if (shift) return true;
    // Option with 0-9 or A types the codes E0-EA, told by the key's place on the keyboard.
    int code = -1;
    if (position >= '0' && position <= '9') code = 0xE0 + (position - '0');
    if (position == 'A') code = 0xEA;
    if (code >= 0)
      kw::sequenceRunner().betweenLines([self, code] {
        if (self && !self->sendNow(QByteArray(1, char(code)), 0)) kw::platform().beep();
      });
    return true;
  }
  QByteArray sent = key;
  const bool escape = key == "\x1b";
  if (key == "\x03" || key == "\n" || key == "\r" || key == "\r\n")
    sent = mReturnCode.isEmpty() ? AppModule::gLF.toLatin1() : mReturnCode;
  if (sent.isEmpty()) return false;
  kw::sequenceRunner().betweenLines([self, sent, escape] {
    if (!self) return;
    if (escape && mTermMonitor()) kw::monitorModePort()->DoESC();
    if (!self->sendNow(sent, 0)) kw::platform().beep();
    if (echoOn()) self->hexAppend(RbtModule::StrToHex(sent));
    // Escape stops the board's job, and with it the capture of its answer; the byte goes first,
    // so nothing the waiting window does on hearing of it can hold the key back.
    if (escape) self->CancelCapture();
  });
  return !echoOn();
}

// ---- Hex field -------------------------------------------------------------------------------

QString TermCore::HexSndEF_TextChange(const QString& text, bool* enable) {
  QString check = text;
  check.remove(QStringLiteral("0x"), Qt::CaseInsensitive);
  check.remove(QStringLiteral("&h"), Qt::CaseInsensitive);
  QString left;
  for (const QChar ch : check) {
    const bool allowed = ch == QLatin1Char(' ') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                         (ch.toUpper() >= QLatin1Char('A') && ch.toUpper() <= QLatin1Char('F'));
    if (!allowed && !left.contains(ch, Qt::CaseInsensitive)) left += ch;
  }
  QString accepted = text;
  if (!left.isEmpty()) {
    for (const QChar ch : left) accepted.remove(ch, Qt::CaseInsensitive);
    kw::platform().beep();
  }
  mHexSndData = accepted;
  if (enable) *enable = !accepted.isEmpty();
  return accepted;
}

QByteArray TermCore::hexBytes(const QString& accepted) {
  QString s = accepted;
  // Both prefixes in either case, as the field accepts them.
  s.remove(QStringLiteral("0x"), Qt::CaseInsensitive);
  s.remove(QStringLiteral("&h"), Qt::CaseInsensitive);
  s.remove(QLatin1Char('#'));
  s.remove(QLatin1Char(' '));
  QByteArray bytes;
  for (qsizetype i = 0; i < s.size(); i += 2) {
    int value = 0;
    for (const QChar ch : QStringView(s).mid(i, 2)) {
      const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch.toUpper());
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    bytes += char(value);
  }
  return bytes;
}

// ---- UDP link --------------------------------------------------------------------------------

bool TermCore::udpConnected() const {
  return mUdp->state() == QAbstractSocket::BoundState && mUdpMade;
}

bool TermCore::udpConnect(quint16 localPort, const QString& address, quint16 remotePort) {
  udpClose();
  // An address that is no IP address would show the link on while nothing goes out.
  QHostAddress remote;
  if (!remote.setAddress(address.trimmed())) return false;
  if (!mUdp->bind(QHostAddress::AnyIPv4, localPort)) return false;
  mUdp->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(32));
  mUdp->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(0));
  mUdpAddress = remote;
  mUdpPort = remotePort;
  mUdpMade = true;
  return true;
}

void TermCore::udpClose() {
  if (mUdp->state() != QAbstractSocket::UnconnectedState) mUdp->close();
}
