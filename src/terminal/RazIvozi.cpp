#include "terminal/RazIvozi.h"

#include "platform/AppGlobals.h"
#include "prefs/PreferClass.h"

#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace kw {

namespace {

QList<RazIvozi::Interface> systemInterfaces() {
  QList<RazIvozi::Interface> list;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
    list.append({i.name(), i.hardwareAddress(), bool(i.flags() & QNetworkInterface::IsLoopBack)});
  return list;
}

bool zeroAddress(const QString& address) {
  for (const QChar c : address)
    if (c != QLatin1Char('0') && c != QLatin1Char(':') && c != QLatin1Char('-')) return false;
  return true;
}

}  // namespace

RazIvozi::RazIvozi(QObject* parent) : QObject(parent) {}

RazIvozi::~RazIvozi() {
  // Nothing more is handled or answered once the module goes: the running call is dropped.
  stop();
}

void RazIvozi::stop() {
  mLines.clear();
  mTail.clear();
  mCutLine = false;
  if (QNetworkReply* reply = mReply) {
    mReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  mBody.clear();
  mBodyCut = false;
}

void RazIvozi::note(const QString& text) {
  mLog.append(text);
  if (mLog.size() > kLogLimit) mLog.remove(0, mLog.size() - kLogLimit);
  emit logChanged();
}

void RazIvozi::noteDropped(const QByteArray& answer, const QString& why) {
  // Enough of the answer to tell which call it was; its line ends and controls would break the
  // entry's line.
  constexpr qsizetype kNamed = 40;
  QString named = QString::fromUtf8(answer.left(kNamed * 4)).simplified();
  for (QChar& c : named)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  if (named.size() > kNamed)
    named = named.left(named[kNamed - 1].isHighSurrogate() ? kNamed - 1 : kNamed) + QStringLiteral("...");
  note(QStringLiteral("The answer \"%1\" (%2 bytes) was dropped: %3.").arg(named).arg(answer.size()).arg(why));
}

QString RazIvozi::toolTip() const {
  const QString plain = QString::fromLatin1(kToolTip);
  if (mLog.isEmpty()) return plain;
  // Rich text, so that the tooltip wraps a long entry instead of stretching across the screen.
  QString tip = QStringLiteral("<p>%1</p>").arg(plain.toHtmlEscaped());
  for (qsizetype i = std::max<qsizetype>(0, mLog.size() - kTipEntries); i < mLog.size(); ++i)
    tip += QStringLiteral("<p>%1</p>").arg(mLog[i].toHtmlEscaped());
  return tip;
}

const QList<QByteArray>& RazIvozi::noOpWords() {
  static const QList<QByteArray> words{
      "APL",  "APC",   "APD",  "SOFTAP", "SLEEP",   "LIP",          "PROXY", "PORT",   "SSID",        "PWD",
      "GETHOME", "GETLAST", "SPW", "PMODE", "PINMODE", "DWRT", "DIGITALWRITE", "OUT", "DREAD", "DIGITALREAD",
      "IN",   "AWRT",  "ANALOGWRITE", "AREAD", "ANA", "SERVER", "SVR",  "UDP"};
  return words;
}

QUrl RazIvozi::callUrl(const QString& address, bool secure) {
  QUrl url(QStringLiteral("%1://%2").arg(secure ? QStringLiteral("https") : QStringLiteral("http"), address));
  if (secure) url.setPort(443);
  return url;
}

void RazIvozi::setNetwork(QNetworkAccessManager* network) {
  mNetwork = network;
}

QNetworkAccessManager& RazIvozi::network() {
  if (!mNetwork) mNetwork = new QNetworkAccessManager(this);
  return *mNetwork;
}

void RazIvozi::applyProxy() {
  const PreferClass* pref = AppModule::gPref;
  if (!pref || pref->mProxyAddress.isEmpty()) {
    network().setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return;
  }
  bool ok = false;
  const double port = pref->mProxyPort.trimmed().toDouble(&ok);
  const quint16 proxyPort = ok && port > 0 && port < 65536 ? quint16(port) : 0;
  network().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, pref->mProxyAddress, proxyPort));
}

void RazIvozi::DoRazIvoziData(const QByteArray& text) {
  qsizetype from = 0;
  for (qsizetype lf = text.indexOf('\n'); lf >= 0; lf = text.indexOf('\n', from)) {
    QByteArray line = mTail + text.mid(from, lf - from);
    mTail.clear();
    from = lf + 1;
    // The line feed that ends a line already taken at the limit adds no empty line.
    const bool endOfCutLine = mCutLine && line.isEmpty();
    mCutLine = false;
    if (!endOfCutLine) takeLine(std::move(line));
  }
  mTail += text.mid(from);
  // A line that never ends must not grow without bound: past the limit it counts as complete.
  if (mTail.size() > kTailLimit) {
    takeLine(std::exchange(mTail, QByteArray()));
    mCutLine = true;
  }
}

void RazIvozi::takeLine(QByteArray line) {
  // Handled at once unless a call runs; then it waits, while there is room.
  if (mReply && waiting() >= kWaitLimit) return;
  mLines.push_back(std::move(line));
  runLines();
}

void RazIvozi::runLines() {
  if (mRunning) return;
  mRunning = true;
  while (!mReply && !mLines.empty()) {
    const QByteArray line = mLines.front();
    mLines.pop_front();
    handleLine(line);
  }
  mRunning = false;
}

void RazIvozi::handleLine(const QByteArray& line) {
  if (!line.startsWith("MJ ")) {
    if (mPostStart && mPostData.size() < kBodyLimit)
      mPostData += QByteArray(line + "\r\n").left(kBodyLimit - mPostData.size());
    return;
  }
  const QList<QByteArray> words = line.split(' ');
  const QByteArray command = words.value(1);
  const auto say = [this](const QByteArray& bytes) {
    if (answer) answer(bytes);
  };
  const auto refuse = [&] { say(QByteArray("'NG: ") + kIdentity); };
  const auto word = [&](int i) { return QString::fromUtf8(words.value(i)); };
  const auto needs = [&](int count) {
    if (words.size() >= count) return true;
    refuse();
    return false;
  };
  const QString sharing = serviceHost + QStringLiteral("/mj/");

  if (command == "GET" || command == "GETS") {
    if (needs(3)) get(word(2), command == "GETS");
  } else if (command == "GKP") {
    if (needs(3)) get(sharing + word(2), false);
  } else if (command == "PCT") {
    if (needs(3)) mPostContentType = word(2);
  } else if (command == "POST" || command == "POSTS") {
    if (!needs(3)) return;
    if (words[2] == "START") {
      if (!needs(4)) return;
      mPostURL = word(3);
      mPostData.clear();
      mPostStart = true;
    } else if (words[2] == "END") {
      if (mPostStart && !mPostURL.isEmpty()) post(command == "POSTS");
    }
  } else if (command == "PKP") {
    if (!needs(3)) return;
    mPostURL = sharing + word(2);
    mPostData.clear();
    mPostStart = true;
    if (type) type("LIST\n");
  } else if (command == "APS") {
    say("1\n");
  } else if (command == "MACADDR" || command == "MAC") {
    const QString address = firstHardwareAddress();
    if (address.isEmpty()) return;
    say((command == "MAC" ? QByteArray("''MAC Address: ") : QByteArray("'")) + address.toLatin1() + "\n");
  } else if (!noOpWords().contains(command)) {
    refuse();
  }
}

QString RazIvozi::firstHardwareAddress() const {
  const QList<Interface> list = interfaces ? interfaces() : systemInterfaces();
  for (const Interface& i : list)
    if (!i.loopback && !i.hardwareAddress.isEmpty() && !zeroAddress(i.hardwareAddress)) return i.hardwareAddress;
  return {};
}

void RazIvozi::get(const QString& address, bool secure) {
  applyProxy();
  QNetworkRequest request(callUrl(address, secure));
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kIdentity));
  request.setTransferTimeout(transferTimeoutMs);
  mReplyAnswers = true;
  mBody.clear();
  mBodyCut = false;
  mReply = network().get(request);
  watchReply();
}

void RazIvozi::watchReply() {
  // Read as it comes, so the network layer never holds more than the board is given.
  mReply->setReadBufferSize(kAnswerLimit);
  connect(mReply.data(), &QNetworkReply::readyRead, this, &RazIvozi::bodyArrived);
  connect(mReply.data(), &QNetworkReply::finished, this, &RazIvozi::callEnded);
}

void RazIvozi::bodyArrived() {
  QNetworkReply* reply = mReply;
  if (!reply || mBodyCut) return;
  if (!mReplyAnswers) {
    reply->skip(reply->bytesAvailable());  // a POST's answer is dropped unread
    return;
  }
  mBody += reply->read(kAnswerLimit + 1 - mBody.size());
  if (mBody.size() <= kAnswerLimit) return;
  // The board is given kAnswerLimit bytes: the rest is not fetched at all.
  mBody.truncate(kAnswerLimit);
  mBodyCut = true;
  reply->abort();  // finishes the call: callEnded
}

void RazIvozi::post(bool secure) {
  if (mPostContentType.isEmpty()) mPostContentType = QStringLiteral("text/plain");
  applyProxy();
  QNetworkRequest request(callUrl(mPostURL, secure));
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kIdentity));
  request.setHeader(QNetworkRequest::ContentTypeHeader, mPostContentType.toUtf8());
  request.setTransferTimeout(transferTimeoutMs);
  mReplyAnswers = false;
  mReply = network().post(request, mPostData);
  watchReply();
  mPostURL.clear();
  mPostData.clear();
  mPostStart = false;
}

void RazIvozi::callEnded() {
  QNetworkReply* reply = mReply;
  if (!reply) return;
  // A body counts when a server answered (a GET ended at the limit was); a call that failed on
  // the network or the proxy, or timed out (also after the headers came), has none.
  const int error = int(reply->error());
  const bool networkFailure = (error > 0 && error < 100) || (error > 100 && error < 200);
  const bool answered =
      mBodyCut || (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !networkFailure);
  if (answered && mReplyAnswers && !mBodyCut) mBody += reply->read(kAnswerLimit - mBody.size());
  const QByteArray body = answered ? mBody : QByteArray();
  const bool answers = mReplyAnswers;
  mReply = nullptr;
  mBody.clear();
  mBodyCut = false;
  reply->deleteLater();
  if (answers && !body.isEmpty() && answer) answer(body);
  runLines();
}

}  // namespace kw
