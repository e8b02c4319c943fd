// Recording stand-ins for the terminal and the monitor, timed on the virtual clock: each call
// the senders make is kept with the moment it came, so tests compare whole timelines.
#pragma once

#include "platform/MonitorModePort.h"
#include "platform/TermSendPort.h"
#include "support/VirtualClock.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace padtest {

// Equality covers all four fields, so an expected call must match the millisecond and the shown
// text as well as the name and bytes.
struct Call {
  qint64 at = 0;
  QString what;  // "SendData", "DoSendHex", "DoSendHexAsc", "DoSendPlain", "DoESC", "DoRUN", "DoINS", ...
  QByteArray bytes;
  QString shown;
  bool operator==(const Call&) const = default;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of Call. A typed A at 60
// ms prints as 60 DoSendHexAsc 41 "A"; the shown part is dropped when empty.
inline void PrintTo(const Call& c, std::ostream* out) {
  *out << c.at << ' ' << c.what.toStdString() << ' ' << c.bytes.toHex(' ').toStdString();
  if (!c.shown.isEmpty()) *out << " \"" << c.shown.toStdString() << '"';
}

// One timeline shared by the fake terminal and the fake monitor.
struct Timeline {
  const kwtest::VirtualClock* clock = nullptr;
  QList<Call> calls;
  void add(QString what, QByteArray bytes = {}, QString shown = {}) {
    // Without a clock, as in a run on real timers, every call is stamped 0 and only the order
    // tells them apart.
    calls.append(Call{clock ? clock->nowMs() : 0, std::move(what), std::move(bytes), std::move(shown)});
  }
  // Only the calls of one kind.
  QList<Call> only(const QString& what) const {
    QList<Call> out;
    for (const Call& c : calls)
      if (c.what == what) out.append(c);
    return out;
  }
  // Every byte handed to a sender, in order.
  QByteArray wire() const {
    // The prefix test takes in DoSend, DoSendPlain and the (raw) names, while SendData must match
    // exactly: a send of kind 2 is kept as SendData2 and adds nothing here. Monitor calls and
    // DoAcquireList are left out too.
    QByteArray out;
    for (const Call& c : calls)
      if (c.what.startsWith(QStringLiteral("DoSend")) || c.what == QStringLiteral("SendData") ||
          c.what == QStringLiteral("TermKeyDown"))
        out += c.bytes;
    return out;
  }
};

class FakeTerm final : public kw::TermSendPort {
public:
  // Installs itself as the global port and puts the earlier one back when destroyed, so nested
  // fakes must end in reverse order. The timeline is held by reference and must outlive the fake.
  explicit FakeTerm(Timeline& line) : mLine(line) { mPrevious = kw::setTermSendPort(this); }
  ~FakeTerm() override { kw::setTermSendPort(mPrevious); }

  QWidget* TermWin() override { return window; }
  bool mConnected() const override { return connected; }
  bool mTermMonitor() const override { return mirroring; }
  bool TermKeyDown(const QString& key) override {
    mLine.add(QStringLiteral("TermKeyDown"), key.toUtf8());
    return keyResult;
  }
  bool TermKeyDown(const QByteArray& code) override {
    mLine.add(QStringLiteral("TermKeyDown"), code);
    return keyResult;
  }
  bool SendData(const QByteArray& bytes, int kind) override {
    mLine.add(kind == 0 ? QStringLiteral("SendData") : QStringLiteral("SendData%1").arg(kind), bytes);
    // Runs after the call is recorded and before the result is read, so a callback may clear the
    // runner's queue or change the result of this very send.
    if (onSend) onSend();
    return taken;
  }
  bool DoSendHex(const QByteArray& bytes, bool asHex) override {
    mLine.add(asHex ? QStringLiteral("DoSendHex") : QStringLiteral("DoSendHex(raw)"), bytes);
    if (onSend) onSend();
    return taken;
  }
  bool DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool asHex) override {
    mLine.add(asHex ? QStringLiteral("DoSendHexAsc") : QStringLiteral("DoSendHexAsc(raw)"), bytes, shown);
    if (onSend) onSend();
    return taken;
  }
  void DoSendPlain(const QByteArray& bytes) override { mLine.add(QStringLiteral("DoSendPlain"), bytes); }
  void DoSend(const QString& text) override { mLine.add(QStringLiteral("DoSend"), text.toUtf8()); }
  void DoAcquireList(const QString& number, QObject*) override {
    mLine.add(QStringLiteral("DoAcquireList"), number.toUtf8());
  }

  QWidget* window = nullptr;
  bool connected = true;
  bool mirroring = false;
  // The answer of SendData, DoSendHex and DoSendHexAsc. A refused send is still recorded, so its
  // bytes count in wire().
  bool taken = true;
  bool keyResult = true;
  std::function<void()> onSend;

private:
  Timeline& mLine;
  kw::TermSendPort* mPrevious = nullptr;
};

class FakeMonitor final : public kw::MonitorModePort {
public:
  explicit FakeMonitor(Timeline& line) : mLine(line) { mPrevious = kw::setMonitorModePort(this); }
  ~FakeMonitor() override { kw::setMonitorModePort(mPrevious); }
  bool mTermMonitor() const override { return mirroring; }
  void DoESC() override { mLine.add(QStringLiteral("DoESC")); }
  void DoRUN() override { mLine.add(QStringLiteral("DoRUN")); }
  void DoINS() override { mLine.add(QStringLiteral("DoINS")); }
  void DrawString(const QByteArray& bytes) override { mLine.add(QStringLiteral("DrawString"), bytes); }
  bool mirroring = false;

private:
  Timeline& mLine;
  kw::MonitorModePort* mPrevious = nullptr;
};

// Clock, timeline and both fakes, for a test to own.
struct PortRig {
  // The order of these members matters: the timeline takes the clock's address and the fakes take
  // the timeline, and destruction in reverse takes the ports out before what they write to is
  // gone.
  kwtest::VirtualClock clock;
  Timeline line{&clock, {}};
  FakeTerm term{line};
  FakeMonitor monitor{line};
  void mirror(bool on) { term.mirroring = monitor.mirroring = on; }
};

// A literal given for the bytes ends at its first zero byte, so a code 0 needs a QByteArray built
// with its length.
inline Call at(qint64 t, const char* what, QByteArray bytes = {}, QString shown = {}) {
  return Call{t, QString::fromLatin1(what), std::move(bytes), std::move(shown)};
}

}  // namespace padtest
