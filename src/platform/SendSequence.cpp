// Building send sequences: Hide and Type become their single sends and pauses.
#include "platform/SendSequence.h"

#include "platform/AppGlobals.h"
#include "platform/WireText.h"

namespace kw {

// Gives one list entry per later send call: with "A\r\nB" the line end first becomes a single
// "\n", so the result is "A", gRTR, "B". gRTR is read here, while the sequence is built, so
// changing it later leaves queued steps as they are.
QList<QByteArray> lineEndUnits(const QByteArray& bytes) {
  const QByteArray lineEnd = AppModule::gRTR.toLatin1();
  const QByteArray lines = withLineEnds(bytes, QByteArrayLiteral("\n"));
  QList<QByteArray> out;
  out.reserve(lines.size());
  for (const char c : lines) out.append(c == '\n' ? lineEnd : QByteArray(1, c));
  return out;
}

SendSequence& SendSequence::Hide(const QByteArray& bytes) {
  const QList<QByteArray> units = lineEndUnits(bytes);
  // Two steps per unit, a send and its pause: "AB\n" adds six.
  mSteps.reserve(mSteps.size() + 2 * static_cast<size_t>(units.size()));
  for (const QByteArray& unit : units) {
    mSteps.emplace_back(step::Send{unit});
    mSteps.emplace_back(step::Pause{kHidePauseMs});
  }
  return *this;
}

SendSequence& SendSequence::Break() {
  return Hide(QByteArrayLiteral("\x1b\x14"));
}

SendSequence& SendSequence::Send(const QByteArray& bytes) {
  mSteps.emplace_back(step::Send{bytes});
  return *this;
}

SendSequence& SendSequence::Type(const QList<TypedChar>& chars) {
  mSteps.reserve(mSteps.size() + 2 * static_cast<size_t>(chars.size()));
  for (const TypedChar& c : chars) {
    // A character without bytes adds no pause either, so the reserve above is an upper bound.
    if (c.bytes.isEmpty()) continue;
    mSteps.emplace_back(step::HexAsc{c.bytes, c.shown});
    mSteps.emplace_back(step::Pause{kTypePauseMs});
  }
  return *this;
}

SendSequence& SendSequence::Key(const QByteArray& bytes) {
  mSteps.emplace_back(step::Hex{bytes});
  return *this;
}

SendSequence& SendSequence::Key(const QByteArray& bytes, const QString& shown) {
  mSteps.emplace_back(step::HexAsc{bytes, shown});
  return *this;
}

SendSequence& SendSequence::Pause(int ms) {
  mSteps.emplace_back(step::Pause{ms});
  return *this;
}

SendSequence& SendSequence::Mode(MonitorMode mode) {
  mSteps.emplace_back(step::Mode{mode});
  return *this;
}

SendSequence& SendSequence::IfMirroring(SendSequence then) {
  // Copies of the step share this one const sequence. The runner takes only its steps, so an
  // OnUnsent set on it is not called.
  mSteps.emplace_back(step::IfMirroring{std::make_shared<const SendSequence>(std::move(then))});
  return *this;
}

SendSequence& SendSequence::Call(std::function<void()> run) {
  mSteps.emplace_back(step::Call{std::move(run)});
  return *this;
}

SendSequence& SendSequence::CallWhile(std::function<bool()> run) {
  mSteps.emplace_back(step::CallWhile{std::move(run)});
  return *this;
}

SendSequence& SendSequence::Feed(int ms, std::function<std::optional<QByteArray>()> next, std::function<bool()> more) {
  // The runner puts a pause only before each further chunk, so the first needs its own: with ms 50
  // the chunks are due at about 50, 100 and 150.
  mSteps.emplace_back(step::Pause{ms});
  mSteps.emplace_back(step::Feed{ms, std::move(next), std::move(more)});
  return *this;
}

SendSequence& SendSequence::Append(const SendSequence& more) {
  // Only the steps are copied, not the target or callbacks; more must be a different sequence, as
  // insert may not read from its own vector.
  mSteps.insert(mSteps.end(), more.mSteps.begin(), more.mSteps.end());
  return *this;
}

SendSequence& SendSequence::OnUnsent(std::function<void()> unsent) {
  mUnsent = std::move(unsent);
  return *this;
}

// The guard's pointer is null, yet its deleter still runs on the last release. Any surviving copy
// of the sequence therefore delays the call, and setting OnEnd again releases this object's hold
// on the earlier guard.
SendSequence& SendSequence::OnEnd(std::function<void()> ended) {
  // A guard whose last owner's release makes the call: the queue's copy and the running
  // sequence's share it, so it does not matter which of them goes last, or how.
  mEnd = std::shared_ptr<void>(nullptr, [ended = std::move(ended)](void*) {
    if (ended) ended();
  });
  return *this;
}

}  // namespace kw
