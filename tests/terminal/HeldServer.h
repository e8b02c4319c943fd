// An HTTP server on 127.0.0.1 that holds every request it gets until the test lets it answer:
// a server that never answers, or one whose answer comes late. It counts the requests and the
// connections the client closed.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <utility>

namespace termtest {

class HeldServer : public QObject {
public:
  HeldServer() {
    mServer.listen(QHostAddress::LocalHost);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* socket = mServer.nextPendingConnection();
      auto request = std::make_shared<QByteArray>();
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
        const bool had = request->contains("\r\n\r\n");
        *request += socket->readAll();
        if (had || !request->contains("\r\n\r\n")) return;
        ++requests;
        mHeld << socket;
        if (mAnswering) answerHeld();
      });
      connect(socket, &QTcpSocket::disconnected, this, [this] { ++closed; });
    });
  }
  quint16 port() const { return mServer.serverPort(); }
  // From now on every request gets body: those held now, later ones at once.
  void answer(const QByteArray& body) {
    mBody = body;
    mAnswering = true;
    answerHeld();
  }
  int requests = 0;
  int closed = 0;

private:
  void answerHeld() {
    for (const QPointer<QTcpSocket>& socket : std::exchange(mHeld, {}))
      if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(mBody.size()) +
                      "\r\nConnection: close\r\n\r\n" + mBody);
  }
  QTcpServer mServer;
  QList<QPointer<QTcpSocket>> mHeld;
  QByteArray mBody;
  bool mAnswering = false;
};

}  // namespace termtest
