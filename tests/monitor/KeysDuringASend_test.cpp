// Keys typed while a program goes to a board played by the real Orvane_App on a pseudo-terminal:
// from the terminal, the monitor window and the palette. Judged by the bytes on the wire and by
// the board's LIST: no key lands in front of or inside a program line, Escape ends the send at
// a line end.
#include "AppBoardMonitor.h"

#include "monitor/MonWin.h"
#include "monitor/OVCharPanel.h"
#include "platform/SequenceRunner.h"
#include "support/TestEnv.h"
#include "terminal/TermCore.h"

#include <functional>

using namespace termtest;

namespace {

class KeysDuringASend : public montest::AppBoardMonitor {
protected:
  // Waits until the paced send and everything queued behind it are over and the board is quiet.
  void sendEnds() {
    ASSERT_TRUE(kwtest::waitUntil([&] { return !core->pacedBusy() && !kw::sequenceRunner().busy(); }, 20000));
    kwtest::spin(300);
  }
};

// Six lines of 21 characters, three ticks each.
QByteArray program() {
  QByteArray text;
  for (int n = 0; n < 6; ++n) text += QByteArray::number(10 * (n + 1)) + " ?\"L00" + QByteArray::number(n) + ":ABCDEFGHIJ\"\n";
  return text;
}

}  // namespace

TEST_F(KeysDuringASend, NoKeyJoinsAProgramLineAndEscapeEndsTheSendAtALineEnd) {
  const QByteArray text = program();
  const QByteArray first = text.left(text.indexOf('\n') + 1);
  MonWin* monitor = MonWin::instance();
  OVCharPanel palette;
  palette.mMw = monitor;
  struct Case {
    const char* name;
    std::function<void()> type;
    QByteArray wire;
    QByteArray listed;
  };
  const Case cases[] = {
      {"printable key", [&] { core->TermKeyDown("Z"); }, text + "Z", text},
      {"Return", [&] { core->TermKeyDown("\r"); }, first + "\n" + text.mid(first.size()), text},
      // "Z" and the program's first line went as one command line, which the board has not
      // ended: after the break it is asked for its word, and the question stores nothing.
      {"Escape", [&] { core->TermKeyDown("\x1b"); }, first + "\x1b\x18:\n", first},
      {"a key in the monitor", [&] { monitor->Event_KeyDown("Z"); }, text + "Z", text},
      {"Escape in the monitor", [&] { monitor->Event_KeyDown("\x1b"); }, first + "\x1b\x18:\n", first},
      {"a palette pick for the monitor", [&] { palette.DoSend('Z'); }, text + "Z", text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(app->command("NEW").isNull());
    app->takeWire();
    core->DoSend(QString::fromLatin1(text));
    ASSERT_TRUE(kwtest::waitUntil([&] { return app->wire().size() >= 9; }));  // inside line 10
    c.type();
    sendEnds();
    EXPECT_EQ(app->wire(), c.wire);
    EXPECT_EQ(app->list(), c.listed);
  }
}
