// A small HTTP/1.1 server on 127.0.0.1 and a free port for transfer and AI tests. It records
// every request and answers from scripted responses (404 when none fits). In TLS mode it speaks
// https with a self-signed certificate made for it by openssl, which a checking client refuses.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace kwtest {

struct HttpRequest {
  QByteArray method;
  QByteArray target;  // path and query as sent
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;
  QString path() const;  // decoded path without the query
};

struct HttpResponse {
  int status = 200;
  QByteArray reason = "OK";
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  int delayMs = 0;  // answer after this pause (for time-out and cancel tests)
  int trickleMs = 0;  // when set, the answer goes out one byte per this many ms
  bool drop = false;  // close the connection without answering
};

class LoopbackHttpServer : public QObject {
  Q_OBJECT
public:
  enum class Mode { Plain, Tls };
  explicit LoopbackHttpServer(Mode mode = Mode::Plain);
  ~LoopbackHttpServer() override;

  bool isListening() const;
  quint16 port() const;
  // http://127.0.0.1:<port> (https in TLS mode) followed by path (which starts with "/").
  QUrl url(const QString& path = QStringLiteral("/")) const;

  // The response for requests whose path equals path (any method).
  void route(const QString& path, const HttpResponse& response);
  // A handler consulted first; returning true means it filled the response.
  std::function<bool(const HttpRequest&, HttpResponse&)> handler;

  QList<HttpRequest> requests;
  // Waits, running the event loop, until n requests were received.
  bool waitForRequests(int n, int timeoutMs = 5000);

signals:
  void requestReceived(const kwtest::HttpRequest& request);

private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  void respond(QTcpSocket* socket, const HttpRequest& request);

  QTcpServer* mServer = nullptr;
  Mode mMode = Mode::Plain;
  QMap<QString, HttpResponse> mRoutes;
  QMap<QTcpSocket*, QByteArray> mBuffers;
};

}  // namespace kwtest
