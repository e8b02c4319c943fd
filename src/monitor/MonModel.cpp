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

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Where one of the board's error reports starts in line: the message alone at the end (a
// direct command) or followed by " in " and a line number; npos when the line holds none.
std::size_t errorReport(std::string_view line) {
  const std::string_view block(ov::kBoardMessages, sizeof ov::kBoardMessages - 1);
  for (std::size_t at = 1; at < block.size();) {
    const std::string_view message(block.data() + at);
    at += message.size() + 1;
    if (endsWith(line, message)) return line.size() - message.size();
    const std::string marked = std::string(message) + " in ";
    const std::size_t found = line.rfind(marked);
    if (found == std::string_view::npos) continue;
    const std::string_view number = line.substr(found + marked.size());
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return found;
  }
  return std::string_view::npos;
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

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
}

std::uint8_t MonModel::vram(std::int64_t column, std::int64_t row) const {
  if (column < 0 || row < 0 || column > mMxx || row > mMyy) return 0;
  return mVram[static_cast<std::size_t>(row * mMx + column)];
}

ov::BoardScreen MonModel::board() {
  // The insert key goes to the board with DoINS, so its 17 coming back changes nothing more.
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
  if (mKeyDw) {
    mKeyDw = false;
    TypeKeys(bytes);
    return;
  }
  pullCursor();
  for (const char c : bytes) output(static_cast<std::uint8_t>(c));
  pushCursor();
  paintChanges();
}

void MonModel::TypeKeys(std::string_view keys) {
  pullCursor();
  for (const char c : keys) key(static_cast<std::uint8_t>(c));
  pushCursor();
  paintChanges();
}

// ---- The board's output

void MonModel::output(std::uint8_t c) {
  mInputColumn = -1;
  if (mHeldFresh) {
    mHeldFresh = false;
    // An INPUT took the Return: it ends the answer with a line feed of its own. The keys typed
    // after it are the program's to read.
    if (c == '\n' && !mHeld.empty() && mHeld.front() == '\n') {
      const std::string rest = mHeld.substr(1);
      mHeld.clear();
      mState.overwrite = 1;
      board().putc(c);
      mLine.clear();
      for (const char k : rest) key(static_cast<std::uint8_t>(k));
      return;
    }
  }
  mState.overwrite = 1;  // printed output always overwrites
  // CLS sends 19 and 12: the board has cleared its screen and homed its cursor, hidden or not.
  const bool cls = mState.cy < 0 && mAfter19 && c == 12;
  mAfter19 = c == 19 && mState.seq == 0;
  if (cls) board().clear();
  else board().putc(c);
  if (c == '\n') {
    endOfLine();
    mLine.clear();
  } else {
    if (mLine.size() >= kLineKept) mLine.erase(0, mLine.size() - kLineKept / 2);
    mLine.push_back(static_cast<char>(c));
  }
}

void MonModel::endOfLine() {
  // The board ends a command with its prompt or an error report; either brings a hidden
  // cursor back to row 0 first, where what the hidden cursor dropped of that line is drawn.
  const std::string_view prompt(ov::kPromptLine, sizeof ov::kPromptLine - 2);  // without its line feed
  if (endsWith(mLine, prompt)) {
    if (mState.cy < 0) replay(prompt);
    commandEnded(false);
    return;
  }
  const std::size_t at = errorReport(mLine);
  if (at == std::string::npos) return;
  if (mState.cy < 0) replay(std::string_view(mLine).substr(at));
  commandEnded(true);
}

void MonModel::replay(std::string_view text) {
  ov::BoardScreen screen = board();
  screen.show_cursor();
  mState.overwrite = 1;
  for (const char c : text) screen.putc(static_cast<std::uint8_t>(c));
  screen.putc('\n');
}

void MonModel::commandEnded(bool withError) {
  mBusy = false;
  mHeldFresh = false;
  mInputColumn = -1;
  std::string held;
  held.swap(mHeld);
  // After an error the board drops the keys typed ahead; after its prompt it reads them.
  if (withError) return;
  for (const char k : held) key(static_cast<std::uint8_t>(k));
}

// ---- Keys typed to the board

void MonModel::key(std::uint8_t k) {
  k = ov::keyboard_key(k);
  if (mBusy) {
    // A Return while a command runs, and all after it, wait their turn; an INPUT takes them as
    // they come.
    if (!mHeld.empty() || k == 10) {
      if (mHeld.size() < kKeyRing) mHeld.push_back(static_cast<char>(k));
      if (k == 10 && mHeld.size() == 1) mHeldFresh = true;
      return;
    }
    // What the INPUT reading them draws.
    if (mInputColumn < 0) mInputColumn = mState.cx;
    if (!ov::input_takes(k, mState.cx, mInputColumn)) return;
    mState.overwrite = mInsert ? 0 : 1;
    board().putc(k);
    return;
  }
  if (k == 27) return;  // the line editor ignores escape (the board breaks on it)
  ov::BoardScreen screen = board();
  screen.show_cursor();  // at its prompt the board's cursor is on the screen
  mState.overwrite = mInsert ? 0 : 1;
  screen.putc(k);
  if (k != 10) return;
  int start = 0;
  const int length = screen.entered_line(&start);
  if (length == 0 || length > ov::kLineMax) return;  // nothing runs, or "Too long"
  int first = start;
  while (first < start + length && mVram[std::size_t(first)] == ' ') ++first;
  // A line with a number first is stored without a word; anything else runs as a command.
  if (first < start + length && isDigit(mVram[std::size_t(first)])) return;
  mBusy = true;
  mHeldFresh = false;
  mInputColumn = -1;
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
  mCursor = true;
  mBusy = false;
  mHeld.clear();
  mHeldFresh = false;
  if (sink) sink->modeChanged();
}

void MonModel::DoRUN() {
  // Only the mode: the run command itself comes as typed keys, and its Return starts the command.
  mCursor = false;
  if (sink) sink->modeChanged();
}

void MonModel::ResetDisplay() {
  std::fill(mVram.begin(), mVram.end(), 0);
  mShown = mVram;
  mState.cx = mState.cy = 0;
  mXcp = 0;
  mYcp = 0;
  mHidden = false;
  mBusy = false;
  mHeld.clear();
  mHeldFresh = false;
  mLine.clear();
  mAfter19 = false;
  if (sink) sink->blankScreen();
}

}  // namespace monitor
