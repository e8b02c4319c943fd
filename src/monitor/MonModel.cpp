// The board screen's control-code interpreter and its edit operations.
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

void MonModel::advance(Call& call) {
  if (mXcp < mMxx) ++mXcp;
  else nextRow(call);
}

void MonModel::pullBack() {
  while (mXcp > 0 && get(mXcp - 1, mYcp) == 0) --mXcp;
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
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    switch (c) {
      case 5: DoINS(); break;
      case 8:
        if (mXcp > 0 && BackspaceVram() == 1) call.repaint = true;
        mXcp = std::max<std::int64_t>(mXcp - 1, 0);
        break;
      case 9:
        for (int k = 0; k < 2; ++k) {
          put(call, 32);
          advance(call);
        }
        break;
      case 10:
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
      case 18: mXcp = 0; break;
      case 19: mXcp = 0, mYcp = 0; break;
      case 20: mXcp = 0, mYcp = mMyy; break;
      case 21: {
        if (i + 1 >= n) {
          mRemain.assign(1, static_cast<char>(21));
          i = n;
          break;
        }
        const auto o = static_cast<std::uint8_t>(text[i + 1]);
        if (o < 32) {
          if (ScrollView(o)) call.rebuild = true;
          i += 1;
          break;
        }
        if (i + 2 >= n) {
          mRemain.assign(text.substr(i, 2));
          i = n;
          break;
        }
        const auto m = static_cast<std::uint8_t>(text[i + 2]);
        mXcp = std::clamp<std::int64_t>(std::int64_t(o) - 32, 0, mMxx);
        mYcp = std::clamp<std::int64_t>(std::int64_t(m) - 32, 0, mMyy);
        i += 2;
        break;
      }
      case 23:
        while (mXcp < mMxx && get(mXcp, mYcp) != 0) ++mXcp;
        break;
      case 24:
        if (DeleteLine() == 1) call.repaint = true;
        break;
      case 28: mXcp = std::max<std::int64_t>(mXcp - 1, 0); break;
      case 29:
        if (get(mXcp, mYcp) != 0) mXcp = std::min(mXcp + 1, mMxx);
        break;
      case 30:
        mYcp = std::max<std::int64_t>(mYcp - 1, 0);
        pullBack();
        break;
      case 31:
        mYcp = std::min(mYcp + 1, mMyy);
        pullBack();
        break;
      case 127:
        if (mXcp >= 0 && mXcp <= mMxx && DeleteVram() == 1) call.repaint = true;
        break;
      default:
        if (mInsert && mCursor && mKeyDw) {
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
  if (mXcp < 1 || mXcp > mMxx || mYcp < 0 || mYcp > mMyy) return 0;
  for (std::int64_t i = mXcp; i <= mMxx; ++i) MakeVramPic(i - 1, mYcp, get(i, mYcp));
  MakeVramPic(mMxx, mYcp, 0);
  return 1;
}

std::int64_t MonModel::DeleteVram() {
  if (!cursorOnScreen()) return 0;
  for (std::int64_t i = mXcp; i <= mMxx - 1; ++i) MakeVramPic(i, mYcp, get(i + 1, mYcp));
  MakeVramPic(mMxx, mYcp, 0);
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
  if (mYcp < 0 || mYcp > mMyy) return 0;
  for (std::int64_t i = 0; i <= mMxx; ++i) MakeVramPic(i, mYcp, 0);
  return 1;
}

std::int64_t MonModel::ShiftSpace() {
  if (!cursorOnScreen()) return 0;
  for (std::int64_t i = mMxx; i >= mXcp + 1; --i) MakeVramPic(i, mYcp, get(i - 1, mYcp));
  MakeVramPic(mXcp, mYcp, 32);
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
  if (mYcp >= mMyy || !cursorOnScreen()) return false;
  for (std::int64_t r = mMyy - 1; r >= mYcp + 1; --r) copyRow(r, r + 1);
  clearRow(mYcp + 1);
  for (std::int64_t k = mXcp; k <= mMxx; ++k) at(k - mXcp, mYcp + 1) = get(k, mYcp);
  for (std::int64_t k = mXcp; k <= mMxx; ++k) at(k, mYcp) = 0;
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
  if (sink) sink->blankScreen();
}

}  // namespace monitor
