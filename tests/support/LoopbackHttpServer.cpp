// Loopback HTTP/1.1 server for tests.
#include "support/LoopbackHttpServer.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace kwtest {

// The query is cut off before decoding, so an encoded question mark (%3F) stays part of the path:
// "/a%20b?x=1" gives "/a b".
QString HttpRequest::path() const {
  const qsizetype q = target.indexOf('?');
  return QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
}

namespace {

// A fresh self-signed certificate for 127.0.0.1, made by openssl; nothing when openssl is
// missing or fails (the server then does not listen).
std::optional<QSslConfiguration> selfSignedConfiguration() {
  // Removed with its files when the function returns, so the key and certificate are read into
  // memory below and the configuration does not depend on the files.
  QTemporaryDir dir;
  if (!dir.isValid()) return std::nullopt;
  const QString key = dir.filePath(QStringLiteral("key.pem"));
  const QString cert = dir.filePath(QStringLiteral("cert.pem"));
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
  // waitForFinished() also returns false when the program could not be started, so a missing
  // openssl ends here too.
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return std::nullopt;
  QFile keyFile(key), certFile(cert);
  if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) return std::nullopt;
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
  config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
  return config;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Mode mode) : mMode(mode) {
  if (mode == Mode::Tls) {
    auto* tls = new QSslServer(this);
    // Set before the early return below, so isListening() and port() have a server to ask even
    // without a certificate.
    mServer = tls;
    const std::optional<QSslConfiguration> config = selfSignedConfiguration();
    if (!config) return;  // no certificate: not listening, and isListening() says so
    tls->setSslConfiguration(*config);
  } else {
    mServer = new QTcpServer(this);
  }
  // Port 0 lets the system pick a free port, which keeps servers running side by side from
  // colliding; port() and url() report the one picked.
  mServer->listen(QHostAddress::LocalHost, 0);
  connect(mServer, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::isListening() const {
  return mServer->isListening();
}

quint16 LoopbackHttpServer::port() const {
  return mServer->serverPort();
}

QUrl LoopbackHttpServer::url(const QString& path) const {
  const QString scheme = mMode == Mode::Tls ? QStringLiteral("https") : QStringLiteral("http");
  return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(path));
}

// The key is compared with HttpRequest::path(), so give it decoded and without a query: "/a b",
// not "/a%20b". A second call for the same path replaces the first answer.
void LoopbackHttpServer::route(const QString& path, const HttpResponse& response) {
  mRoutes[path] = response;
}

// n is the total held in requests, including those received before the call, not the number still
// to come.
bool LoopbackHttpServer::waitForRequests(int n, int timeoutMs) {
  return waitUntil([&] { return requests.size() >= n; }, timeoutMs);
}

void LoopbackHttpServer::onNewConnection() {
  // One signal may stand for several waiting connections, so the queue is emptied each time.
  while (QTcpSocket* socket = mServer->nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      mBuffers.remove(socket);
      socket->deleteLater();
    });
  }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
  // A request may arrive in pieces; they collect here until the header and the whole body are
  // present.
  mBuffers[socket].append(socket->readAll());
  for (;;) {
    // Looked up afresh each time: an answer that drops the connection runs its disconnected
    // handler at once, which forgets the connection's buffer.
    const auto entry = mBuffers.find(socket);
    if (entry == mBuffers.end()) return;
    QByteArray& buffer = *entry;
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    HttpRequest request;
    // value() yields an empty array for a missing part, so a malformed request line leaves method
    // or target empty instead of reading out of range.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      // Names are stored in lower case, so look them up that way, as content-length is below.
      if (colon > 0)
        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // With the blank line found at 50 and a length of 10, 64 bytes are needed. Nothing has been
    // removed yet, so the next readyRead parses the header again.
    if (buffer.size() < headerEnd + 4 + length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    // Must come before respond(), which may drop the connection and with it the entry that buffer
    // refers to. Bytes left over start the next request.
    buffer.remove(0, headerEnd + 4 + length);
    requests.append(request);
    emit requestReceived(request);
    respond(socket, request);
  }
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const HttpRequest& request) {
  HttpResponse response;
  // The handler goes first; when it is unset or returns false, the routes are tried, then the 404.
  bool handled = handler && handler(request, response);
  if (!handled) {
    auto it = mRoutes.constFind(request.path());
    if (it != mRoutes.constEnd()) {
      response = *it;
    } else {
      response.status = 404;
      response.reason = "Not Found";
      response.body = "not found";
    }
  }
  if (response.drop) {
    socket->abort();
    return;
  }
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
  bool hasType = false;
  for (const auto& h : response.headers) {
    out += h.first + ": " + h.second + "\r\n";
    if (h.first.toLower() == "content-type") hasType = true;
  }
  if (!hasType) out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += response.body;
  // The answer may be sent after the client has gone and the socket is deleted; the guard is then
  // null.
  QPointer<QTcpSocket> guard(socket);
  const int trickleMs = response.trickleMs;
  auto send = [this, guard, out, trickleMs] {
    if (!guard) return;
    if (trickleMs <= 0) {
      guard->write(out);
      // Closes only after the pending bytes are written, unlike the abort() above.
      guard->disconnectFromHost();
      return;
    }
    // One byte now and the rest later, until the client gives up or all is out.
    auto* timer = new QTimer(guard);
    // Shared, so the count lasts from one tick to the next.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, this, [guard, out, sent, timer] {
      if (!guard) return;
      // The close takes a tick of its own: 100 bytes at 10 ms end at about 1000 ms, and the
      // connection closes at about 1010 ms.
      if (*sent >= out.size()) {
        timer->stop();
        guard->disconnectFromHost();
        return;
      }
      guard->write(out.mid((*sent)++, 1));
    });
    timer->start(trickleMs);
  };
  if (response.delayMs > 0)
    QTimer::singleShot(response.delayMs, this, send);
  else
    send();
}

}  // namespace kwtest
