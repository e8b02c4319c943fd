// The board screen's control-code interpreter and its edit operations.
//
// The board edits logical lines, not rows: a run of non-empty cells that goes on into the next
// row while a row's last cell is not empty. Its line editor inserts what is typed and moves the
// cursor only over text, while program output overwrites and moves freely. The model follows
// both: text that follows a key typed in direct mode with insert on is typing, any other text
// is program output.
#include "monitor/MonModel.h"

#include <algorithm>
#include <cstring>

namespace monitor {

MonModel::MonModel() { setScreenSize(32, 24, true); }

void MonModel::setScreenSize(std::int64_t columns, std::int64_t rows, bool scrolls) {
  mMx = std::clamp<std::int64_t>(columns, 1, 256);
  mMy = std::clamp<std::int64_t>(rows, 1, 256);
  mMxx = mMx - 1;
  mMyy = mMy - 1;
  mMxd = static_cast<double>(mMx);
  mMyd = static_cast<double>(mMy);
  mShift = scrolls;
  mXcp = 0;
  mYcp = 0;
  mHidden = false;
  mVram.assign(static_cast<std::size_t>((mMx + 2) * (mMy + 2)), 0);
}

std::uint8_t MonModel::vram(std::int64_t column, std::int64_t row) const {
  if (column < 0 || row < 0 || column >= mMx + 2 || row >= mMy + 2) return 0;
  return get(column, row);
}

void MonModel::copyRow(std::int64_t from, std::int64_t to) {
  std::memcpy(&at(0, to), &at(0, from), static_cast<std::size_t>(mMx));
}

void MonModel::clearRow(std::int64_t row) { std::memset(&at(0, row), 0, static_cast<std::size_t>(mMx)); }

// ---- Cells counted through the screen row by row, as the board's logical lines run

std::uint8_t MonModel::cell(std::int64_t p) const { return get(p % mMx, p / mMx); }

void MonModel::paintCellAt(std::int64_t p, std::uint8_t code) { MakeVramPic(p % mMx, p / mMx, code); }

void MonModel::setCursorCell(std::int64_t p) {
  mXcp = p % mMx;
  mYcp = p / mMx;
}

std::int64_t MonModel::lineStart(std::int64_t p) const {
  while (p > 0 && cell(p - 1) != 0) --p;
  return p;
}

std::int64_t MonModel::lineEnd(std::int64_t p) const {
  while (p < cells() && cell(p) != 0) ++p;
  return p;
}

// ---- Interpreter

void MonModel::MakeVramPic(std::int64_t column, std::int64_t row, std::uint8_t code) {
  if (column < 0 || column > mMxx || row < 0 || row > mMyy) return;
  at(column, row) = code;
  if (sink) sink->paintCell(column, row, code);
}

void MonModel::put(Call& call, std::uint8_t code) {
  if (call.rebuild) {
    at(mXcp, mYcp) = code;  // the rebuild at the end shows it
  } else {
    MakeVramPic(mXcp, mYcp, code);
    call.repaint = true;
  }
}

void MonModel::nextRow(Call& call) {
  mXcp = 0;
  ++mYcp;
  if (mYcp > mMyy) {
    if (ScrollVram()) call.rebuild = true;
    mYcp = mMyy;
  }
}

void MonModel::lineFeed(Call& call) {
  // Past the rows the cursor's logical line continues on, not just to the next row: a Return
  // typed on a long line leaves the whole line above the board's answer.
  while (mYcp < mMyy && get(mMxx, mYcp) != 0) ++mYcp;
  nextRow(call);
}

void MonModel::advance(Call& call) {
  if (mXcp < mMxx) ++mXcp;
  else nextRow(call);
}

void MonModel::upDown(std::int64_t step, bool typing) {
  const std::int64_t row = mYcp + step;
  if (row < 0 || row > mMyy) return;
  mYcp = row;
  // The line editor keeps the cursor at the end of the row's text; program output keeps its column.
  if (typing)
    while (mXcp > 0 && get(mXcp - 1, mYcp) == 0 && get(mXcp, mYcp) == 0) --mXcp;
}

void MonModel::MakeVramPic(std::string_view text) {
  std::string joined;
  if (!mRemain.empty()) {
    joined = mRemain;
    joined.append(text);
    text = joined;
    mRemain.clear();
  }
  Call call;
  const bool typing = mInsert && mCursor && mKeyDw;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c == 21) {
      if (i + 1 >= n) {
        mRemain.assign(1, static_cast<char>(21));
        break;
      }
      const auto o = static_cast<std::uint8_t>(text[i + 1]);
      if (o < 32) {
        if (ScrollView(o)) call.rebuild = true;
        i += 1;
        continue;
      }
      if (i + 2 >= n) {
        mRemain.assign(text.substr(i, 2));
        break;
      }
      const auto m = static_cast<std::uint8_t>(text[i + 2]);
      mXcp = std::clamp<std::int64_t>(std::int64_t(o) - 32, 0, mMxx);
      // A row below 0 (or past 127) takes the board's cursor off the screen until it is placed again.
      mHidden = m < 32 || m > 127;
      if (!mHidden) mYcp = std::clamp<std::int64_t>(std::int64_t(m) - 32, 0, mMyy);
      i += 2;
      continue;
    }
    if (mHidden) {
      // The board's CLS homes its cursor and sends 19 (and 12): that brings the screen back.
      if (c != 19) continue;
      mHidden = false;
    }
    switch (c) {
      case 5: DoINS(); break;
      case 8:
        if (BackspaceVram() == 1) call.repaint = true;
        break;
      case 9:
        for (int k = 0; k < 2; ++k) {
          put(call, 32);
          advance(call);
        }
        break;
      case 10: lineFeed(call); break;
      case 13: nextRow(call); break;
      case 11:
        if (HolizontalTab() == 1) call.repaint = true;
        break;
      case 12:
        if (DeleteAfter() == 1) call.repaint = true;
        break;
      case 14:
        if (ShiftSpace() == 1) call.repaint = true;
        break;
      case 15:
      case 17:
      case 27: break;
      case 16:
        if (ShiftEnter()) call.rebuild = true;
        break;
      case 18: setCursorCell(lineStart(cursorCell())); break;
      case 19: mXcp = 0, mYcp = 0; break;
      case 20: mXcp = 0, mYcp = mMyy; break;
      case 23: setCursorCell(std::min(lineEnd(cursorCell()), cells() - 1)); break;
      case 24:
        if (DeleteLine() == 1) call.repaint = true;
        break;
      case 28: {
        const std::int64_t p = cursorCell();
        if (mXcp > 0) --mXcp;
        else if (p > 0 && (!typing || cell(p - 1) != 0)) setCursorCell(p - 1);
        break;
      }
      case 29: {
        const std::int64_t p = cursorCell();
        if (p < cells() - 1 && (!typing || cell(p) != 0)) setCursorCell(p + 1);
        break;
      }
      case 30: upDown(-1, typing); break;
      case 31: upDown(1, typing); break;
      case 127:
        if (DeleteVram() == 1) call.repaint = true;
        break;
      default:
        if (typing) {
          if (InsertChar(c) == 1) call.repaint = true;
        } else {
          put(call, c);
        }
        advance(call);
    }
  }
  mKeyDw = false;
  if (!sink) return;
  if (call.rebuild) sink->rebuildAll();
  else if (call.repaint) sink->repaintScreen();
}

// ---- Edit operations

std::int64_t MonModel::BackspaceVram() {
  if (!cursorOnScreen()) return 0;
  const std::int64_t p = cursorCell();
  if (mXcp > 0) --mXcp;
  else if (p > 0 && cell(p - 1) != 0) setCursorCell(p - 1);  // back onto the row this line continues from
  return DeleteVram();
}

std::int64_t MonModel::DeleteVram() {
  if (!cursorOnScreen()) return 0;
  const std::int64_t p = cursorCell();
  if (cell(p) == 0) return 0;
  const std::int64_t e = lineEnd(p);
  for (std::int64_t k = p; k < e - 1; ++k) paintCellAt(k, cell(k + 1));
  paintCellAt(e - 1, 0);
  return 1;
}

std::int64_t MonModel::DeleteAfter() {
  if (!cursorOnScreen()) return 0;
  for (std::int64_t i = mXcp; i <= mMxx; ++i) MakeVramPic(i, mYcp, 0);
  for (std::int64_t r = mYcp + 1; r <= mMyy; ++r)
    for (std::int64_t i = 0; i <= mMxx; ++i) MakeVramPic(i, r, 0);
  return 1;
}

std::int64_t MonModel::DeleteLine() {
  if (!cursorOnScreen()) return 0;
  const std::int64_t p = cursorCell();
  const std::int64_t s = lineStart(p), e = lineEnd(p);
  for (std::int64_t k = s; k < e; ++k) paintCellAt(k, 0);
  setCursorCell(s);
  return e > s ? 1 : 0;
}

std::int64_t MonModel::ShiftSpace() {
  if (!cursorOnScreen()) return 0;
  const std::int64_t p = cursorCell();
  // The line's text moves right into its first empty cell, which may begin the next row.
  const std::int64_t e = std::min(lineEnd(p), cells() - 1);
  for (std::int64_t k = e; k > p; --k) paintCellAt(k, cell(k - 1));
  paintCellAt(p, 32);
  return 1;
}

std::int64_t MonModel::HolizontalTab() {
  if (!cursorOnScreen()) return 0;
  mYcp = std::min(mYcp + 1, mMyy);
  std::int64_t result = 0;
  for (std::int64_t i = 0; i <= mXcp; ++i) {
    if (get(i, mYcp) == 0) {
      MakeVramPic(i, mYcp, 32);
      result = 1;
    }
  }
  return result;
}

std::int64_t MonModel::InsertChar(std::uint8_t code) {
  if (!cursorOnScreen()) return 0;
  const std::uint8_t b = mMxx >= 1 ? get(mMxx - 1, mYcp) : 0;
  const std::uint8_t e = get(mMxx, mYcp);
  for (std::int64_t i = mMxx; i >= mXcp + 1; --i) MakeVramPic(i, mYcp, get(i - 1, mYcp));
  MakeVramPic(mXcp, mYcp, code);
  if (mYcp < mMyy) {
    const std::int64_t below = mYcp + 1;
    if (e != 0) {
      for (std::int64_t k = mMxx; k >= 1; --k) MakeVramPic(k, below, get(k - 1, below));
      MakeVramPic(0, below, e);
    } else if (b != 0) {
      for (std::int64_t r = mMyy - 1; r >= below; --r)
        for (std::int64_t k = 0; k <= mMxx; ++k) MakeVramPic(k, r + 1, get(k, r));
      for (std::int64_t k = 0; k <= mMxx; ++k) MakeVramPic(k, below, 0);
    }
  }
  return 1;
}

bool MonModel::ShiftEnter() {
  if (!cursorOnScreen()) return false;
  bool bottomUsed = false;
  for (std::int64_t k = 0; k <= mMxx; ++k) bottomUsed = bottomUsed || get(k, mMyy) != 0;
  if (mYcp == mMyy || bottomUsed) {
    // Room for the new row comes from the top, as on the board; a screen that cannot scroll
    // has none below its last row and loses its last row instead.
    if (mShift) {
      ScrollVram();
      if (mYcp > 0) --mYcp;
      else mXcp = 0;  // the cursor's row itself went off the top
    } else if (mYcp == mMyy) {
      return false;
    }
  }
  const std::int64_t p = cursorCell();
  const std::int64_t e = lineEnd(p);
  const std::vector<std::uint8_t> tail = [&] {
    std::vector<std::uint8_t> t;
    for (std::int64_t k = p; k < e; ++k) t.push_back(cell(k));
    return t;
  }();
  for (std::int64_t k = p; k < e; ++k) flat(k) = 0;
  // A blank row opens below the cursor's row; the tail starts it.
  const std::int64_t below = mYcp + 1;
  if (below > mMyy) return true;
  for (std::int64_t r = mMyy - 1; r >= below; --r) copyRow(r, r + 1);
  clearRow(below);
  const std::int64_t dst = below * mMx;
  for (std::size_t k = 0; k < tail.size() && dst + std::int64_t(k) < cells(); ++k) flat(dst + std::int64_t(k)) = tail[k];
  setCursorCell(dst);
  return true;
}

bool MonModel::ScrollVram() {
  if (!mShift) return false;
  mYcp = std::min(mYcp, mMyy);
  std::memmove(&at(0, 0), &at(0, 1), static_cast<std::size_t>((mMx + 2) * mMyy));
  clearRow(mMyy);
  return true;
}

bool MonModel::ScrollView(std::int64_t direction) {
  if (!mShift) return false;
  switch (direction) {
    case 28:
      for (std::int64_t r = 0; r <= mMyy; ++r) {
        std::memmove(&at(0, r), &at(1, r), static_cast<std::size_t>(mMxx));
        at(mMxx, r) = 0;
      }
      break;
    case 29:
      for (std::int64_t r = 0; r <= mMyy; ++r) {
        std::memmove(&at(1, r), &at(0, r), static_cast<std::size_t>(mMxx));
        at(0, r) = 0;
      }
      break;
    case 30:
      for (std::int64_t r = 1; r <= mMyy; ++r) copyRow(r, r - 1);
      clearRow(mMyy);
      break;
    case 31:
      for (std::int64_t r = mMyy - 1; r >= 0; --r) copyRow(r, r + 1);
      clearRow(0);
      break;
    default: break;
  }
  return true;
}

// ---- Modes and reset

void MonModel::DoESC() {
  mCursor = true;
  if (sink) sink->modeChanged();
}

void MonModel::DoRUN() {
  mCursor = false;
  if (sink) sink->modeChanged();
}

void MonModel::ResetDisplay() {
  for (std::int64_t r = 0; r <= mMyy; ++r) clearRow(r);
  mXcp = 0;
  mYcp = 0;
  mHidden = false;
  if (sink) sink->blankScreen();
}

}  // namespace monitor
