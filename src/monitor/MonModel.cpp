// The monitor's screen model: the board's own screen rules, fed from both directions of the
// serial line.
#include "monitor/MonModel.h"

#include <algorithm>
#include <cstring>

namespace monitor {

namespace {

// The board keeps this many keys waiting; more are dropped.
constexpr std::size_t kKeyRing = 255;
// Enough of an output line to find the report at its end.
constexpr std::size_t kLineKept = 160;
// Commands whose places are kept for when they run again.
constexpr std::size_t kBuiltKept = 8;
// The most bytes worked through again to try the other readings of what the board did.
constexpr std::size_t kRetryBytes = 1 << 15;

}  // namespace

MonModel::MonModel() { setScreenSize(32, 24, true); }

void MonModel::setScreenSize(std::int64_t columns, std::int64_t rows, bool scrolls) {
  mMx = std::clamp<std::int64_t>(columns, 1, 64);
  mMy = std::clamp<std::int64_t>(rows, 1, 64);
  mMxx = mMx - 1;
  mMyy = mMy - 1;
  mMxd = static_cast<double>(mMx);
  mMyd = static_cast<double>(mMy);
  mShift = scrolls;
  mXcp = 0;
  mYcp = 0;
  mHidden = false;
  mState.cx = mState.cy = 0;
  mVram.assign(static_cast<std::size_t>(mMx * mMy), 0);
  mShown = mVram;
  mAnswer.reset();  // its screen had the old size
  dropCheckpoint();
}

std::uint8_t MonModel::vram(std::int64_t column, std::int64_t row) const {
  if (column < 0 || row < 0 || column > mMxx || row > mMyy) return 0;
  return mVram[static_cast<std::size_t>(row * mMx + column)];
}

ov::BoardScreen MonModel::board() {
  // Printed output and an INPUT's answer leave the line editor's typing mode as it was (the
  // board sets it back when the command ends), so no 17 here toggles it.
  return ov::BoardScreen(mVram.data(), int(mMx), int(mMy), mState, mShift);
}

// The cursor fields are public: a caller may have moved it.
void MonModel::pullCursor() {
  mState.cx = static_cast<std::int8_t>(std::clamp<std::int64_t>(mXcp, 0, mMxx));
  if (!mHidden) mState.cy = static_cast<std::int8_t>(std::clamp<std::int64_t>(mYcp, 0, mMyy));
}

void MonModel::pushCursor() {
  mHidden = mState.cy < 0;
  mXcp = mState.cx;
  mYcp = mHidden ? 0 : mState.cy;
}

void MonModel::MakeVramPic(std::int64_t column, std::int64_t row, std::uint8_t code) {
  if (column < 0 || column > mMxx || row < 0 || row > mMyy) return;
  const auto at = static_cast<std::size_t>(row * mMx + column);
  mVram[at] = code;
  mShown[at] = code;
  if (sink) sink->paintCell(column, row, code);
}

void MonModel::DrawString(std::string_view bytes) {
  const bool keys = mKeyDw;
  mKeyDw = false;
  pullCursor();
  call(keys, bytes, false);
  followTheBoard();
  pushCursor();
  paintChanges();
}

void MonModel::TypeKeys(std::string_view keys) {
  mKeyDw = true;
  DrawString(keys);
}

void MonModel::call(bool keys, std::string_view bytes, bool continues) {
  if (mCheckpoint) {
    mLogBytes += bytes.size();
    mLog.push_back({keys, std::string(bytes), continues});
    // A reading never told apart for this long stands: trying the others would cost too much.
    if (mLogBytes * (mCheckpoint->readings + 1) > kRetryBytes) dropCheckpoint();
  }
  if (!continues) ++mCall;
  mCallBytes = bytes;
  mCallKeys = keys;
  for (mCallAt = 0; mCallAt < mCallBytes.size();) {
    const auto c = static_cast<std::uint8_t>(mCallBytes[mCallAt++]);
    if (keys) {
      mTyping = true;
      key(c);
      mTyping = false;
    } else {
      output(c);
    }
  }
  mCallBytes = {};
  readAnswer();
}

// ---- Readings the output tells apart

void MonModel::checkpoint(Checkpoint::Kind kind, std::vector<std::uint8_t> keys, std::size_t readings,
                          std::size_t likeliest, std::size_t continuesAt) {
  Checkpoint c;
  c.kind = kind;
  c.state = state();
  c.keys = std::move(keys);
  c.readings = readings;
  c.likeliest = c.taken = likeliest;
  c.serial = ++mSerial;
  mCheckpoint = std::move(c);
  mLog.clear();
  // The rest of the call in which it was taken comes after it.
  mLog.push_back({mCallKeys, std::string(mCallBytes.substr(std::min(continuesAt, mCallBytes.size()))), true});
  mLogBytes = mLog.back().bytes.size();
}

void MonModel::dropCheckpoint() {
  mCheckpoint.reset();
  mTrial.reset();
  mLog.clear();
  mLogBytes = 0;
}

void MonModel::stray() {
  if (mCheckpoint) mCheckpoint->strayed = true;
}

// Goes back to the checkpoint, takes its reading taken, and works through what came since, all
// of it or (not whole) until the reading fails; whether it fails.
bool MonModel::reread(const Checkpoint& base, Reading taken, const std::vector<Call>& log, bool whole) {
  state() = base.state;
  dropCheckpoint();
  mCheckpoint = base;
  std::tie(mCheckpoint->taken, mCheckpoint->loud) = taken;
  mCheckpoint->strayed = false;
  const std::uint64_t serial = mCheckpoint->serial = ++mSerial;
  mCallBytes = {};
  if (base.kind == Checkpoint::Kind::Replay) {
    for (std::size_t i = taken.first; i < base.keys.size(); ++i) key(base.keys[i]);
  } else if (base.kind == Checkpoint::Kind::Prompt && taken.first == 1) {
    mFollower = *base.runsOn;
    mFollower.runOn();
    mBusy = true;
  } else if (base.kind == Checkpoint::Kind::Ended) {  // the lines are counted again as the keys come
    mCheckpoint->readings = 0;
    mCheckpoint->beforeLine.clear();
    mLineStarts = base.lineStarts;
  }
  mRereading = serial;
  // The board wrote what it cannot have in the reading (a later checkpoint is its own).
  const auto strayed = [&] { return mCheckpoint && mCheckpoint->serial == serial && mCheckpoint->strayed; };
  for (const Call& c : log) {
    call(c.keys, c.bytes, c.continues);
    if (!whole && strayed()) break;
  }
  mRereading = 0;
  if (whole && mCheckpoint && mCheckpoint->serial == serial) mCheckpoint->settled = true;
  return strayed();
}

// The readings of a checkpoint, the likeliest first, then the later ones (more keys read, a
// later end), then the rest from the first (none read, running on). An end of a program never
// seen is read with the quiet mode switched on, then, before a line typed (not after a line it
// wrote since keys came, which it is taken to have read), as a RESET that leaves it as it was.
std::vector<MonModel::Reading> MonModel::inTurn(const Checkpoint& c) {
  std::vector<Reading> order;
  const auto add = [&](std::size_t n) {
    order.emplace_back(n, false);
    if (c.mayReset(n)) order.emplace_back(n, true);
  };
  for (std::size_t n = c.likeliest; n <= c.readings; ++n) add(n);
  for (std::size_t n = 0; n < c.likeliest; ++n) add(n);
  return order;
}

void MonModel::tryLater(std::size_t point, bool typed, bool loud) {
  // The log's last call ends with the call worked through; a typed point comes before its key.
  const std::size_t at = mCallAt - (typed ? 1 : 0) - (mCallBytes.size() - mLog.back().bytes.size());
  mTrial = Trial{state(), mCheckpoint->taken, point, mLog.size() - 1, at, mCheckpoint->serial, typed || mLineStarts};
  std::tie(mCheckpoint->taken, mCheckpoint->loud) = Reading(point, loud);
  mLogBytes += mVram.size() + mHeld.size() * sizeof(HeldKey);  // what it keeps counts as a retry does
}

void MonModel::backFromTrial() {
  Trial t = std::move(*mTrial);
  mTrial.reset();
  std::vector<Call> since(mLog.begin() + std::ptrdiff_t(t.log), mLog.end());
  since.front().bytes.erase(0, t.at);
  since.front().continues = true;
  for (std::size_t i = t.log; i < mLog.size(); ++i) mLogBytes -= mLog[i].bytes.size() - (i == t.log ? t.at : 0);
  mLog.resize(t.log + 1);
  mLog.back().bytes.resize(t.at);
  state() = std::move(t.state);
  // The point is not tried again in the reading that failed; the other is tried next.
  (mCheckpoint->loud ? mCheckpoint->triedLoud : mCheckpoint->tried) = t.point;
  std::tie(mCheckpoint->taken, mCheckpoint->loud) = Reading(t.fallback, false);
  mCheckpoint->readings = t.point - 1;
  mCheckpoint->beforeLine.resize(t.point - 1);
  mCheckpoint->strayed = false;
  mLineStarts = t.lineStarts;
  for (const Call& c : since) call(c.keys, c.bytes, c.continues);
}

void MonModel::followTheBoard() {
  // The output showed the board did not do what the model's reading has it do, or likelier did
  // otherwise: the other readings are tried on everything since, in turn, until one reads as the
  // board wrote it. When none does, the best stands: for keys replayed, of readings the output
  // contradicts the one that read most of them.
  while (mCheckpoint && !mCheckpoint->settled && mCheckpoint->strayed) {
    if (mTrial && mTrial->serial == mCheckpoint->serial) {
      backFromTrial();
      continue;
    }
    mCheckpoint->tried = mCheckpoint->triedLoud = mCheckpoint->readings;
    const Checkpoint base = *mCheckpoint;
    const std::vector<Call> log = std::move(mLog);
    Reading best(base.taken, base.loud);
    bool fits = false;
    for (const Reading& taken : inTurn(base)) {
      if (taken == Reading(base.taken, base.loud)) continue;
      fits = !reread(base, taken, log, false);
      if (fits) break;
      if (base.kind == Checkpoint::Kind::Replay && taken.first > best.first) best = taken;
    }
    if (!fits) reread(base, best, log, true);
  }
}

// ---- The board's output

void MonModel::output(std::uint8_t c) {
  // A line feed that ends the board's prompt or report line is no INPUT's.
  const bool ends = mBusy && mFollower.endsAt(c);
  bool answered = false;
  if (mAnswer) {
    // An INPUT that reads keys writes nothing until their Return, then its line feed; any other
    // output shows the keys were not its answer: they wait again.
    answered = mAnswer->ended && c == '\n' && !ends;
    if (answered) mAnswer.reset();
    else takeAnswerBack();
  }
  if (!answered && !ends && c == '\n' && answerMayBeRead() &&
      std::any_of(mHeld.begin(), mHeld.end(), [](const HeldKey& k) { return k.key == 10; })) {
    // An INPUT waited with an answer typed ahead: it drew the keys up to their Return before
    // this line feed, however the output was cut into reads.
    readAnswer();
    mAnswer.reset();
    answered = true;
  }
  // A command the monitor knows whole, with nothing left to write but the board's prompt or
  // report, wrote something else after keys were typed, and what it wrote is what those keys run
  // write: the board had the quiet mode on (switched on out of sight), ended the command without
  // a word, and its line editor took the keys.
  if (mBusy && !mHeld.empty() && !mFollower.mayRunUnseen() && mFollower.leftOnlyItsEnd() &&
      !mFollower.fits(c, answered)) {
    const State before = state();
    commandEnded(mFollower.endInTheQuietMode());
    if (!mBusy || !mFollower.fits(c, false)) state() = before;
  }
  const bool busy = mBusy;
  const RunFollower::Step step = busy ? mFollower.output(c, answered) : RunFollower::Step::Running;
  // The board writes only while a command runs, and what it writes is read from the command.
  if (!busy || mFollower.strayed()) stray();
  mState.overwrite = 1;  // printed output always overwrites
  // CLS sends 19 and 12: the board has cleared its screen and homed its cursor, hidden or not.
  const bool cls = mState.cy < 0 && mAfter19 && c == 12;
  mAfter19 = c == 19 && mState.seq == 0;
  if (cls) board().clear();
  else board().putc(c);
  ++mOutputSeen;
  if (c == '\n') {
    const std::string line = std::move(mLine);
    mLine.clear();
    // The board writes its prompt only outside the quiet mode: where the reading has the quiet
    // mode on, the prompt shows the reading wrong.
    if (line == "OK" && step != RunFollower::Step::Prompt && (busy ? mFollower.quiet() : mQuiet)) stray();
    if (step != RunFollower::Step::Running) commandEnded(step, line);
    if (mCheckpoint && mCheckpoint->kind == Checkpoint::Kind::Ended) pointOfTheReadings(false);
    return;
  }
  if (c < 32 && mState.seq == 0 && mState.cx == 0) {
    mLine.clear();  // a home or a clear: what follows starts a line as after a line feed
  } else {
    if (mLine.size() >= kLineKept) mLine.erase(0, mLine.size() - kLineKept / 2);
    mLine.push_back(static_cast<char>(c));
  }
  if (step != RunFollower::Step::Running) commandEnded(step);
}

void MonModel::replay(std::string_view text) {
  ov::BoardScreen screen = board();
  screen.show_cursor();
  mState.overwrite = 1;
  for (const char c : text) screen.putc(static_cast<std::uint8_t>(c));
  screen.putc('\n');
}

void MonModel::commandEnded(RunFollower::Step how, std::string_view line) {
  std::optional<RunFollower> runsOn;
  if (how == RunFollower::Step::Prompt && mFollower.mayRunOn()) runsOn = mFollower;
  // The board ends a command with its prompt or an error report; either brings a hidden cursor
  // back to row 0 first, where what the hidden cursor dropped of that line is drawn. A command
  // that ends without a word brings it back too.
  if (mState.cy < 0) {
    if (how == RunFollower::Step::Prompt) {
      replay(std::string_view(ov::kPromptLine, sizeof ov::kPromptLine - 2));  // without its line feed
    } else if (how == RunFollower::Step::Report) {
      replay(line.substr(RunFollower::reportStart(line)));
    } else {
      board().show_cursor();
    }
  }
  const bool silent = how == RunFollower::Step::Silent;
  mQuiet = silent && mFollower.quietAfter();
  const bool dropped = how == RunFollower::Step::Report || (silent && mFollower.keysDropped());
  mBusy = false;
  mFollower.stop();
  std::vector<HeldKey> held;
  held.swap(mHeld);
  // The board's prompt or report confirms the reading the model followed the command to it in,
  // unless the output contradicted it; an end without a word confirms nothing.
  if (mCheckpoint && !silent && !mCheckpoint->strayed) dropCheckpoint();
  // After an error the board drops the keys typed ahead. A statement that takes keys reads them
  // from the front of the ring, so every key before the last one it may have read went too.
  // The line editor reads the rest after the prompt; of those, a program never seen may have
  // read any number from the front. Where keys were typed to it while it ran, it is taken to have
  // read them all, as a game reads the keys typed to it; the line end that came with its own
  // command alone (the LF of a CR LF) is left to the line editor. Where the output shows
  // otherwise, the fewest read that fit what the board wrote.
  if (dropped) return;
  std::size_t from = held.size();
  while (from > 0 && !held[from - 1].mayBeTaken) --from;
  std::size_t unsure = 0, read = 0;
  for (std::size_t i = from; i < held.size(); ++i)
    if (held[i].unsure) unsure = i - from + 1;
  if (unsure > 0 && !mCheckpoint) {
    std::vector<std::uint8_t> keys;
    for (std::size_t i = from; i < held.size(); ++i) {
      keys.push_back(held[i].key);
      if (i < from + unsure && held[i].call != mCommandCall) read = unsure;
    }
    checkpoint(Checkpoint::Kind::Replay, std::move(keys), unsure, read, mCallAt);
  }
  for (std::size_t i = from + read; i < held.size(); ++i) key(held[i].key);
  if (runsOn && held.empty() && !mCheckpoint) {
    checkpoint(Checkpoint::Kind::Prompt, {}, 1, 0, mCallAt);
    mCheckpoint->runsOn = std::move(runsOn);
  }
}

// ---- Keys typed to the board

namespace {

// A 17 the line editor reads switches its typing mode; 15 changes nothing on the screen.
void typingModeKey(void* model, std::uint8_t code) {
  if (code == 17) static_cast<MonModel*>(model)->mInsert = !static_cast<MonModel*>(model)->mInsert;
}

}  // namespace

void MonModel::typedWhileRunning(std::uint8_t k) {
  // A line of keys typed while the command may have ended without a word is drawn, in the reading
  // taken first, where and when it was typed, as at the board's prompt; the output may show the
  // command ran on, or ended after a later line it wrote. The first key typed while a command runs
  // starts the readings, a later command that may have ended starts its own, and a line typed
  // while the reading that runs on stands starts them afresh: the output since settled the last.
  const bool mayHaveEnded = mFollower.mayHaveEnded();
  const bool ranOn = mCheckpoint && mCheckpoint->kind == Checkpoint::Kind::Ended && mCheckpoint->taken == 0 &&
                     mCheckpoint->command == mCommands && mLineStarts && mRereading == 0;
  if (mBusy && (!mCheckpoint || ranOn || (mayHaveEnded && mCheckpoint->command != mCommands))) {
    dropCheckpoint();
    checkpoint(Checkpoint::Kind::Ended, {}, 0, 0, mCallAt - 1);
    mCheckpoint->command = mCommands;
    mCheckpoint->lineStarts = mLineStarts;
    mCheckpoint->unseen = mFollower.mayRunUnseen();
  }
  const bool starts = mLineStarts;
  mLineStarts = k == 10;
  if (starts && mCheckpoint && mCheckpoint->kind == Checkpoint::Kind::Ended) pointOfTheReadings(true);
}

void MonModel::pointOfTheReadings(bool typed) {
  // Where the command of the readings may have ended: before a line of keys typed, or after a
  // line of what the board wrote, counted alike in every reading.
  const std::size_t point = ++mCheckpoint->readings;
  mCheckpoint->beforeLine.push_back(typed);
  if (!mBusy || mCommands != mCheckpoint->command) return;
  const bool mayHaveEnded = mFollower.mayHaveEnded();
  // A key that came with the command's own Return (the LF of a CR LF) reached the board before
  // the command ran.
  const bool after = mCall != mCommandCall;
  if (typed && mayHaveEnded && after && mCheckpoint->taken == 0 && mCheckpoint->serial != mRereading)
    mCheckpoint->likeliest = mCheckpoint->taken = point;
  // A point come to since the readings were tried precedes, in a program never seen, one taken
  // before the likeliest (it runs on): it is tried, each way in turn, as had the output come at once.
  const bool loud = point <= mCheckpoint->tried;  // the end in the quiet mode failed: a RESET's
  if ((!loud || (mCheckpoint->mayReset(point) && point > mCheckpoint->triedLoud)) &&
      mCheckpoint->taken < mCheckpoint->likeliest && !mCheckpoint->settled && (typed || mayHaveEnded) &&
      mFollower.mayRunUnseen() && mRereading == 0 && !mLog.empty())
    tryLater(point, typed, loud);
  // In the reading taken the command ended here (after a line it wrote only where it may have).
  if (point != mCheckpoint->taken || (!typed && !mayHaveEnded)) return;
  if (mAnswer) takeAnswerBack();
  const RunFollower::Step step = mFollower.endWithoutAWord(!typed, mCheckpoint->loud);
  if (step != RunFollower::Step::Running) commandEnded(step);
}

void MonModel::key(std::uint8_t k) {
  k = ov::keyboard_key(k);
  if (mTyping) typedWhileRunning(k);
  if (mBusy) {
    // A key typed after the command's Return (in a later call) came after its start ran.
    const bool ordered = mCall != mCommandCall;
    if (mHeld.size() < kKeyRing)
      mHeld.push_back({k, mFollower.mayTakeKeys(ordered), mOutputSeen, mFollower.mayRunUnseen(), mCall});
    if (k == 27) {  // the board breaks at the next statement
      const RunFollower::Step step = mFollower.breakKey();
      if (step != RunFollower::Step::Running) commandEnded(step);
    }
    return;
  }
  if (k == 27) return;  // the line editor ignores escape (the board breaks on it)
  ov::BoardScreen screen(mVram.data(), int(mMx), int(mMy), mState, mShift, typingModeKey, this);
  screen.show_cursor();  // at its prompt the board's cursor is on the screen
  mState.overwrite = mInsert ? 0 : 1;
  screen.putc(k);
  if (k != 10) return;
  int start = 0;
  const int length = screen.entered_line(&start);
  if (length == 0 || ov::lineTooLong(length)) return;  // nothing runs, or "Too long"
  lineEntered(std::string_view(reinterpret_cast<const char*>(mVram.data()) + start, std::size_t(length)));
}

void MonModel::lineEntered(std::string_view line) {
  if (mProgram.enter(line)) return;  // stored without a word
  // The same line run with the same program again (a reading worked through once more, a
  // command typed again) follows the places built for it before.
  const std::string key = std::to_string(mProgram.fingerprint()) + '\n' + std::string(line);
  const auto built = std::find_if(mBuilt.begin(), mBuilt.end(), [&](const auto& b) { return b.first == key; });
  RunFollower::Step step;
  std::vector<Statement> statements = readStatements(line);
  if (built != mBuilt.end()) {
    mFollower = built->second;
    step = mFollower.restart(mQuiet);
  } else {
    step = mFollower.start(statements, mProgram, mQuiet);
    if (mBuilt.size() >= kBuiltKept) mBuilt.erase(mBuilt.begin());
    mBuilt.emplace_back(key, mFollower);
  }
  for (const Statement& s : statements) {
    if (s.clears) mProgram.replace(true);
    if (s.loads) mProgram.replace(false);
  }
  mBusy = true;
  ++mCommands;
  mCommandCall = mCall;
  if (step != RunFollower::Step::Running) commandEnded(step);
}

bool MonModel::answerMayBeRead() const {
  // An INPUT writes its prompt on an open line of the screen, outside an escape sequence, and
  // reads the waiting keys from the first.
  if (!mBusy || mHeld.empty() || mState.seq != 0 || mState.cy < 0) return false;
  const RunFollower::Ask ask = mFollower.mayAsk();
  return ask == RunFollower::Ask::AnyKeys ||
         (ask == RunFollower::Ask::KeysTypedHere && mHeld.front().typedAt == mOutputSeen);
}

void MonModel::readAnswer() {
  // An INPUT reads the waiting keys up to a Return, drawing them as the board's INPUT does, once
  // the output has stopped where an INPUT waits; until its line feed comes that is a guess.
  if (mHeld.empty()) return;
  if (mAnswer ? !mBusy || mAnswer->ended : !answerMayBeRead()) return;
  if (!mAnswer) mAnswer = Answer{mVram, mState, {}, mState.cx, false};
  ov::BoardScreen screen = board();
  std::size_t used = 0;
  while (used < mHeld.size() && !mAnswer->ended) {
    const HeldKey held = mHeld[used++];
    mAnswer->keys.push_back(held);
    if (held.key == 10) {
      mAnswer->ended = true;
    } else if (ov::input_takes(held.key, mState.cx, mAnswer->column)) {
      mState.overwrite = mInsert ? 0 : 1;
      screen.putc(held.key);
    }
  }
  mHeld.erase(mHeld.begin(), mHeld.begin() + std::ptrdiff_t(used));
}

void MonModel::takeAnswerBack() {
  mVram = std::move(mAnswer->cells);
  mState = mAnswer->state;
  mHeld.insert(mHeld.begin(), mAnswer->keys.begin(), mAnswer->keys.end());
  if (mHeld.size() > kKeyRing) mHeld.resize(kKeyRing);
  mAnswer.reset();
}

// ---- Painting

void MonModel::paintChanges() {
  // The cells that changed lie between the first and the last that differ from those shown.
  const auto first = std::mismatch(mVram.begin(), mVram.end(), mShown.begin()).first;
  if (first == mVram.end()) return;
  const auto last = std::mismatch(mVram.rbegin(), mVram.rend(), mShown.rbegin()).first.base();
  const auto from = std::size_t(first - mVram.begin()), to = std::size_t(last - mVram.begin());
  std::copy(mVram.begin() + std::ptrdiff_t(from), mVram.begin() + std::ptrdiff_t(to),
            mShown.begin() + std::ptrdiff_t(from));
  if (!sink) return;
  // Rows moved (a scroll, a row opened): one rebuild is cheaper than painting every cell.
  if (to - from > std::size_t(mMx)) {
    sink->rebuildAll();
    return;
  }
  for (std::size_t i = from; i < to; ++i)
    sink->paintCell(std::int64_t(i) % mMx, std::int64_t(i) / mMx, mVram[i]);
  sink->repaintScreen();
}

// ---- Modes and reset

void MonModel::DoESC() {
  // Only the mode: the break is the ESC key itself, read as the board reads it (it drops the keys
  // waiting where a command runs), and what the board writes then tells whether one ran.
  mCursor = true;
  mAnswer.reset();  // an INPUT broken by the escape leaves its answer on the screen
  if (sink) sink->modeChanged();
}

void MonModel::DoRUN() {
  // Only the mode: the run command itself comes as typed keys, and its Return starts the command.
  mCursor = false;
  if (sink) sink->modeChanged();
}

void MonModel::ResetDisplay() {
  dropCheckpoint();
  std::fill(mVram.begin(), mVram.end(), 0);
  mShown = mVram;
  mState.cx = mState.cy = 0;
  mXcp = 0;
  mYcp = 0;
  mHidden = false;
  mBusy = false;
  mFollower.stop();
  mHeld.clear();
  mAnswer.reset();
  mLine.clear();
  mAfter19 = false;
  if (sink) sink->blankScreen();
}

}  // namespace monitor
