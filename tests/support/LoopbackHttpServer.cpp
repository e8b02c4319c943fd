// Loopback HTTP/1.1 server for tests.
#include "support/LoopbackHttpServer.h"

#include "support/TestEnv.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kwtest {

QString HttpRequest::path() const {
  const qsizetype q = target.indexOf('?');
  return QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
}

LoopbackHttpServer::LoopbackHttpServer() : mServer(new QTcpServer(this)) {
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
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackHttpServer::route(const QString& path, const HttpResponse& response) {
  mRoutes[path] = response;
}

bool LoopbackHttpServer::waitForRequests(int n, int timeoutMs) {
  return waitUntil([&] { return requests.size() >= n; }, timeoutMs);
}

void LoopbackHttpServer::onNewConnection() {
  while (QTcpSocket* socket = mServer->nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      mBuffers.remove(socket);
      socket->deleteLater();
    });
  }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
  QByteArray& buffer = mBuffers[socket];
  buffer.append(socket->readAll());
  for (;;) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    HttpRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0)
        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    requests.append(request);
    emit requestReceived(request);
    respond(socket, request);
  }
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const HttpRequest& request) {
  HttpResponse response;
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
  QPointer<QTcpSocket> guard(socket);
  auto send = [guard, out] {
    if (!guard) return;
    guard->write(out);
    guard->disconnectFromHost();
  };
  if (response.delayMs > 0)
    QTimer::singleShot(response.delayMs, this, send);
  else
    send();
}

}  // namespace kwtest
