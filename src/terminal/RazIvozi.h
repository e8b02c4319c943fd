// The RazIvozi Wi-Fi add-on played by the desktop: received lines that begin with "MJ " are the
// module's commands; HTTP calls go out over the network and their answers are typed back to the
// board. Calls run one at a time without blocking the run: lines that arrive meanwhile wait in
// arrival order behind the running call, so answers keep the order of the commands.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>


namespace kw {

class RazIvozi : public QObject {
  Q_OBJECT
public:
  // The module's name: every call's User-Agent and part of its refusal.
  static constexpr const char* kIdentity = "RazIvozi-1.2.1";
  // The host of the module's program-sharing service (the path "/mj/" follows it).
  static constexpr const char* kServiceHost = "mj.orvane.example";
  static constexpr int kTransferTimeoutMs = 20000;
  // A line without its line feed is kept up to this size; past it, it is taken as a line.
  static constexpr qsizetype kTailLimit = 4096;
  // Answer bodies typed back to the board are cut to this size; a longer one is not read on.
  static constexpr qsizetype kAnswerLimit = 65536;
  // A POST collects at most this much body; what a board prints past it is dropped.
  static constexpr qsizetype kBodyLimit = 65536;
  // Lines kept waiting behind a running call; what a board prints past them meanwhile is
  // dropped. A board that made a call waits for its answer, so only a program that does not
  // (one printing calls in a loop) gets this far.
  static constexpr qsizetype kWaitLimit = 256;

  struct Interface {
    QString name;
    QString hardwareAddress;  // "52:54:00:12:34:56"
    bool loopback = false;
  };

  explicit RazIvozi(QObject* parent = nullptr);
  ~RazIvozi() override;

  // Writes an answer to the board at once (the terminal's SendData on the default route).
  std::function<void(const QByteArray&)> answer;
  // Types text to the board with echo (the terminal's DoSendPlain).
  std::function<void(const QByteArray&)> type;
  // The computer's network interfaces; unset: the system's.
  std::function<QList<Interface>()> interfaces;
  // The host (and port) of the program-sharing service; kServiceHost unless changed.
  QString serviceHost = QString::fromLatin1(kServiceHost);
  // How long a call may take before it counts as failed.
  int transferTimeoutMs = kTransferTimeoutMs;
  // The network the calls use; unset: one of the module's own.
  void setNetwork(QNetworkAccessManager* network);

signals:
  // An entry was added to the log.
  void logChanged();

public:
  // A received text, line ends LF. Complete lines are handled in order; an unfinished last line
  // waits for the rest of it.
  void DoRazIvoziData(const QByteArray& text);
  // True while a call runs or lines wait for one.
  bool busy() const { return mReply || !mLines.empty(); }
  // Lines waiting behind the running call.
  qsizetype waiting() const { return qsizetype(mLines.size()); }
  // The emulation is switched off or the line it serves changes: the running call ends
  // unanswered and the waiting lines and an unfinished one go. An open POST collection stays.
  void stop();

  // The collection of a POST (survives switching the emulation off and on).
  bool mPostStart = false;
  QString mPostURL;  // without scheme
  QByteArray mPostData;
  QString mPostContentType = QStringLiteral("text/plain");

  // The add-on's log: what it did not do and why (an answer it dropped), the newest last, at most
  // kLogLimit entries.
  static constexpr qsizetype kLogLimit = 200;
  const QStringList& log() const { return mLog; }
  void note(const QString& text);
  // Logs an answer that was not typed, named by its beginning, and why.
  void noteDropped(const QByteArray& answer, const QString& why);

  // The MJ button's tooltip: its own text, and under it the log's last kTipEntries entries, each
  // whole, the newest last. A dropped answer is routine after a stop, so the log is read there
  // rather than told in a message.
  static constexpr const char* kToolTip = "RazIvozi simulatior...";
  static constexpr qsizetype kTipEntries = 3;
  QString toolTip() const;

  // The commands accepted without doing anything.
  static const QList<QByteArray>& noOpWords();
  // The address of a call: scheme http, or https on port 443 when secure.
  static QUrl callUrl(const QString& address, bool secure);

private:
  void takeLine(QByteArray line);
  void runLines();
  void handleLine(const QByteArray& line);
  void get(const QString& address, bool secure);
  void post(bool secure);
  void watchReply();
  void bodyArrived();
  void callEnded();
  QString firstHardwareAddress() const;
  QNetworkAccessManager& network();
  void applyProxy();

  QStringList mLog;
  QByteArray mTail;               // an unfinished line
  bool mCutLine = false;          // the last line was taken at the limit, before its line feed
  std::deque<QByteArray> mLines;  // complete lines waiting for the running call
  QPointer<QNetworkReply> mReply;
  bool mReplyAnswers = false;     // a GET: its body goes to the board
  QByteArray mBody;               // what the running GET has read, at most kAnswerLimit
  bool mBodyCut = false;          // the running GET was ended at kAnswerLimit
  QPointer<QNetworkAccessManager> mNetwork;
  bool mRunning = false;          // inside runLines (a nested call returns at once)
};

}  // namespace kw
