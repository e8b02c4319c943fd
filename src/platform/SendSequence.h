// Paced sends to the board as data: a list of steps that the one SequenceRunner plays in turn,
// so commands from pads, keys, palettes and the terminal's own paced sends never mix on the wire.
//
// Build one with the step functions, each returning the sequence:
//   SendSequence(kw::termSendPort()).Break().IfMirroring(SendSequence().Mode(ESC)).Pause(20)
// Hide and Type are expanded into their single sends and pauses as they are added.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kw {

class TermSendPort;

// One character typed with echo: its board bytes and how the terminal shows it.
struct TypedChar {
  QByteArray bytes;
  QString shown;
};

enum class MonitorMode { ESC, RUN, INS };

class SendSequence;

namespace step {
struct Send {        // TermSendPort::SendData(bytes, 0)
  QByteArray bytes;
};
struct Hex {         // TermSendPort::DoSendHex(bytes, true)
  QByteArray bytes;
};
struct HexAsc {      // TermSendPort::DoSendHexAsc(bytes, shown, true)
  QByteArray bytes;
  QString shown;
};
struct Pause {       // a timer step on the runner's clock
  int ms = 0;
};
struct Mode {        // MonitorModePort::DoESC / DoRUN / DoINS
  MonitorMode mode = MonitorMode::ESC;
};
struct IfMirroring { // the nested steps, when the terminal mirrors on the monitor at that moment
  std::shared_ptr<const SendSequence> then;
};
struct Call {        // any other step (a monitor key); an exception ends the sequence
  std::function<void()> run;
};
struct CallWhile {   // as Call; false ends the sequence (its owner has gone)
  std::function<bool()> run;
};
struct Feed {        // next() every ms milliseconds: it sends a chunk and gives its bytes, or nullopt
  int ms = 0;
  std::function<std::optional<QByteArray>()> next;
  std::function<bool()> more;  // when set, asked after each chunk: false ends the feed there
};
}  // namespace step

using SendStep = std::variant<step::Send, step::Hex, step::HexAsc, step::Pause, step::Mode,
                              step::IfMirroring, step::Call, step::CallWhile, step::Feed>;

class SendSequence {
public:
  // Pause after each byte of Hide and after each character of Type.
  static constexpr int kHidePauseMs = 20;
  static constexpr int kTypePauseMs = 10;

  // target: the terminal the sends go to; nullptr (or a terminal no longer installed when the
  // step runs) makes every send step do nothing.
  explicit SendSequence(TermSendPort* target = nullptr) : mTarget(target) {}

  // Each byte alone through SendData, then 20 ms; every line end (CR LF, CR, LF) goes as the
  // return sequence AppModule::gRTR in one call (see lineEndUnits).
  SendSequence& Hide(const QByteArray& bytes);
  // All the bytes in one SendData call (the terminal puts its return sequence for each line
  // end). No pause.
  SendSequence& Send(const QByteArray& bytes);
  // The board's break, the one every sender types before its command: ESC (the running program
  // stops, the board is back in direct mode) and DC4 (the cursor to the start of the bottom
  // line, where what is typed next begins), as Hide sends them. No line end: one would run
  // whatever the line under the cursor holds. The terminal's write of the ESC holds the runner
  // until the board has taken it (SequenceRunner::holdUntil): DC4 and the command follow the
  // board's word, so none of their keys goes with the ones the break drops.
  SendSequence& Break();
  // Each character through DoSendHexAsc(bytes, shown, true), then 10 ms. Build the characters
  // with the panels' typing helpers (board bytes and display forms of a text).
  SendSequence& Type(const QList<TypedChar>& chars);
  // One key: DoSendHex(bytes, true); with shown, DoSendHexAsc(bytes, shown, true). No pause.
  SendSequence& Key(const QByteArray& bytes);
  SendSequence& Key(const QByteArray& bytes, const QString& shown);
  SendSequence& Pause(int ms);
  SendSequence& Mode(MonitorMode mode);
  // then runs only when the target mirrors on the monitor (tested when the step is reached);
  // its own target is ignored: the nested steps use this sequence's.
  SendSequence& IfMirroring(SendSequence then);
  SendSequence& Call(std::function<void()> run);
  // A step that ends the sequence when run returns false: the rest of it, pauses included, is
  // dropped and the runner goes on with the next sequence.
  SendSequence& CallWhile(std::function<bool()> run);
  // Text paced from a queue its owner keeps (and may change meanwhile): every ms milliseconds,
  // the first after ms, next() sends the next chunk and gives the bytes it sent; the feed ends
  // at the first nullopt (the queue empty, or nothing took the chunk), and the sequence goes on.
  // The target plays no part: the owner writes. With more, asked after each chunk, a false
  // answer ends the feed at once, so the next step follows the last chunk without waiting a
  // period more.
  SendSequence& Feed(int ms, std::function<std::optional<QByteArray>()> next, std::function<bool()> more = {});
  // Appends the steps of another sequence.
  SendSequence& Append(const SendSequence& more);

  // Called once, at the first send the target reports as taken by nothing; the sequence then
  // ends. Without it the sequence goes on (the pads: the monitor still follows the command).
  SendSequence& OnUnsent(std::function<void()> unsent);
  // Called once when the sequence is over, however: its last step has run, a step ended it, or
  // it was dropped, started or still waiting (a closed port empties the queue). For the owner
  // of a send to know it may send again. It must not throw.
  SendSequence& OnEnd(std::function<void()> ended);

  TermSendPort* target() const { return mTarget; }
  const std::vector<SendStep>& steps() const { return mSteps; }
  const std::function<void()>& unsent() const { return mUnsent; }
  // Held by the queue and the running sequence: OnEnd's call comes when the last holder lets go.
  const std::shared_ptr<void>& endGuard() const { return mEnd; }
  bool empty() const { return mSteps.empty(); }

private:
  TermSendPort* mTarget = nullptr;
  std::vector<SendStep> mSteps;
  std::function<void()> mUnsent;
  std::shared_ptr<void> mEnd;
};

// bytes cut into what a paced send hands the terminal one call at a time: each byte alone, and
// each line end (CR LF, lone CR, LF) as the whole return sequence AppModule::gRTR in one piece.
// A terminal that puts the return sequence in place of every line end of a call (CR LF counting
// as one) then leaves such a piece as it is, so no line end reaches the wire twice.
QList<QByteArray> lineEndUnits(const QByteArray& bytes);

}  // namespace kw
