// The terminal's write path, its echoes, the paced sender, key sending, the hex field and the
// Wi-Fi add-on's UDP copy.
#include "terminal/TermCore.h"

#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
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

bool TermCore::sendNow(const QByteArray& bytes, int kind, Write what) {
  return writeOut(kw::withLineEnds(bytes, returnSequence()), kind, what);
}

bool TermCore::DoSendRaw(const QByteArray& bytes, const QString& shown) {
  return inTurn([this, bytes, shown] {
    if (echoOn()) {
      resAppend(shown);
      hexAppend(RbtModule::StrToHex(bytes));
    }
    return writeOut(bytes, 0, Write::Code);
  });
}

bool TermCore::stopsBoard(const QByteArray& bytes) {
  return bytes.contains('\x1b');
}

bool TermCore::writeOut(const QByteArray& s, int kind, Write what) {
  // A step that writes through a call of its own tells the runner here whether it left a line open.
  if (kind != 2) kw::sequenceRunner().noteWritten(s, what == Write::Code);
  // The board reads every byte of its line as a key, whoever typed or sent it: the monitor draws
  // it as the board's keyboard does (a lone CR is a Return there). Bytes for the local app alone
  // are the linked board's output passed on, which the receive path has drawn already.
  if (kind != 2 && mTermMonitor() && echoOn()) kw::monitorModePort()->TypeKeys(s);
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
  // Decided here, where every sender's bytes go out, so none can break the board and leave the
  // add-on's call or a job waiting on it, and whatever follows a break starts afresh. Only the
  // default road carries what the desktop sends: kinds 1 and 2 pass one board's output on to the
  // other, and a code image is data.
  if (kind != 1 && kind != 2 && what != Write::Code) {
    // The keys in front of a break reach the board before it: a command among them runs first.
    // (The break drops any answer held for the board's last program.)
    // Only what something took reached the board's keyboard.
    const qsizetype stop = s.lastIndexOf('\x1b');
    if (took && stop > 0) mOldOutput.sent(s.left(stop), what == Write::Answer);
    if (stopsBoard(s)) {
      boardStopped(what == Write::Key);
      awaitStop();
    }
    // A command reaches a board whose program has ended: an answer held for that program goes.
    if (took && mOldOutput.sent(s.mid(stop + 1), what == Write::Answer))
      dropHeldAnswers(QStringLiteral("a command went to the board"));
    if (took) watchTyped(s.mid(stop + 1), what == Write::Answer);
  }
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

void TermCore::DoSendAfterBreak(const QByteArray& bytes) {
  kw::sequenceRunner().enqueue(queuedSend().Break().Type(PadCommands::typedBytes(bytes)));
}

void TermCore::UARTBB_Action(int index) {
  DoSendAfterBreak("UART" + QByteArray::number(index + 1) + '\n');
}

void TermCore::ClipSndBB_Action(const QString& clipboardText) {
  if (!clipboardText.isEmpty()) DoSend(clipboardText);
}

// ---- Paced sender ----------------------------------------------------------------------------

void TermCore::DoSend(const QString& text) {
  QStringList removed;
  const QString folded = OVFDModule::ZenToHanOV(text, &removed);
  // Lines the board would not keep as they stand are not typed at all, and what is still queued
  // of an earlier text goes on.
  const OVFDModule::TypedProgram typed = OVFDModule::TypedLinesOfText(folded);
  if (!typed.ok()) {
    kw::platform().message(typed.refusal, kw::MsgIcon::Caution);
    return;
  }
  PadCommands::sayLeftOut(removed);
  // A text of nothing but line ends types the one Return.
  const QByteArray queued = typed.lines.isEmpty() ? QByteArray("\n") : typed.bytes();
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
  // Ended early (Escape, a closed port), the rest of the text is not sent later.
  kw::sequenceRunner().enqueue(std::move(kw::SendSequence().Feed(200, tick).OnEnd([self] {
    if (!self) return;
    self->mPacedBusy = false;
    self->cancelPaced();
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

namespace {

// A key's text as board bytes with what the receive view shows of it. One byte is a board code
// already (a palette pick, a control key); longer text is typed text (UTF-8 from the keyboard or
// an input method), which takes the board's characters as the pads type them: what the board
// lacks is left out and named. Control codes show nothing: the board's answer shows what they did.
std::pair<QByteArray, QString> keyBytes(const QByteArray& text) {
  QList<kw::TypedChar> chars;
  const QString unicode = QString::fromUtf8(text);
  if (text.size() > 1 && unicode.toUtf8() == text) chars = PadCommands::typedText(unicode);
  else
    for (const char c : text) chars.append({QByteArray(1, c), RbtModule::HexToZenKana(qint64(uchar(c)))});
  std::pair<QByteArray, QString> out;
  for (const kw::TypedChar& c : chars) {
    out.first += c.bytes;
    const bool control = c.bytes.size() == 1 && (uchar(c.bytes[0]) < 0x20 || uchar(c.bytes[0]) == 0x7F);
    if (!control) out.second += c.shown;
  }
  return out;
}

}  // namespace

bool TermCore::TermKeyDown(const QByteArray& key, bool alt, bool shift, char position) {
  kw::BoardKey typed;
  typed.text = key;
  typed.alt = alt;
  typed.shift = shift;
  typed.position = position;
  return TermKeyDown(typed);
}

// Every typed key takes the send runner's key road: at once while nothing is sent, and never
// into or in front of a line that a send writes. Its echo goes to the end of the receive view,
// where the bytes go on the wire, whatever the user clicked.
bool TermCore::TermKeyDown(const kw::BoardKey& key) {
  using Road = kw::SequenceRunner::KeyRoad;
  QByteArray sent;
  QString shown;
  Road road = Road::Waits;
  if (key.alt) {
    if (key.shift) return true;
    // Option with 0-9 or A types the codes E0-EA, told by the key's place on the keyboard.
    int code = -1;
    if (key.position >= '0' && key.position <= '9') code = 0xE0 + (key.position - '0');
    if (key.position == 'A') code = 0xEA;
    if (code < 0) return true;
    sent = QByteArray(1, char(code));
  } else if (key.text == "\x03" || key.text == "\n" || key.text == "\r" || key.text == "\r\n") {
    sent = mReturnCode.isEmpty() ? AppModule::gLF.toLatin1() : mReturnCode;
    shown = QStringLiteral("\n");
    road = Road::EndsLine;
  } else {
    std::tie(sent, shown) = keyBytes(key.text);
    // A key that breaks the board ends the running send (the monitor's Reset is such a key).
    if (stopsBoard(sent)) road = Road::Escape;
  }
  // Text whose every character the board lacks is handled too: the view must not show it as sent.
  if (sent.isEmpty()) return !key.text.isEmpty();
  // The one decision: a key that ends the running send stops the board, and every job with it.
  const bool stops = road == Road::Escape;
  const bool echoed = !key.alt;  // the Option codes show no echo
  QPointer<TermCore> self(this);
  kw::sequenceRunner().typeKey(road, [self, sent, shown, stops, echoed, went = key.went] {
    if (!self) return;
    if (stops && mTermMonitor()) kw::monitorModePort()->DoESC();
    if (echoed && echoOn()) {
      self->resAppend(shown);
      self->hexAppend(RbtModule::StrToHex(sent));
    }
    if (!self->sendNow(sent, 0, Write::Key)) kw::platform().beep();
    if (went) went();
  });
  // The jobs stop as the key is typed, after it has taken its place on the key road: the
  // recovery line a stopped job queues then follows the key and goes before any key typed later.
  if (stops) StopJobs();
  return true;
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
