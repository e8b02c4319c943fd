// The board's character screen and its line editor's rules.
//
// The board edits logical lines, not rows: a run of non-empty cells that goes on into the next
// row while a row's last cell is not empty. Typed keys are inserted or overwrite as the typing
// mode says, and the cursor then moves only over text; printed output always overwrites.
#include "simulator/BoardScreen.h"

#include <cstring>

namespace ov {

// First 0 cell at or after p, or n when the rest of the screen is full.
int BoardScreen::line_end(int p) const {
  while (p < n && v[p]) ++p;
  return p;
}

int BoardScreen::line_start(int p) const {
  while (p > 0 && v[p - 1]) --p;
  return p;
}

// The screen's own scroll to make room; a screen that cannot scroll has none to give.
bool BoardScreen::scroll_up() {
  if (!scrolls) return false;
  scroll(0);
  return true;
}

void BoardScreen::delete_at(int p) {
  if (!v[p]) return;
  const int e = line_end(p);
  std::memmove(v + p, v + p + 1, size_t(e - p - 1));
  v[e - 1] = 0;
}

void BoardScreen::line_feed() {
  int r = st.cy;
  while (r < h - 1 && v[r * w + w - 1]) ++r;  // continued rows
  int target = r + 1;
  for (; target >= h; --target) scroll_up();
  st.cx = 0;
  st.cy = int8_t(target);
}

void BoardScreen::split_line() {
  int p = cur();
  int e = line_end(p);
  bool bottom_used = false;
  for (int i = (h - 1) * w; i < n; ++i) bottom_used |= v[i] != 0;
  if (st.cy == h - 1 || bottom_used) {
    if (scroll_up()) {
      p -= w;
      e -= w;
      if (p < 0) {  // the cursor row itself went off the top
        p = 0;
        e = line_end(0);
        set_cur(0);
      } else {
        st.cy = int8_t(st.cy - 1);
      }
    } else if (st.cy == h - 1) {
      return;  // no row below the last and none to gain: nothing to split into
    }
  }
  uint8_t tail[kMaxCells];
  const int count = e - p;
  std::memcpy(tail, v + p, size_t(count));
  std::memset(v + p, 0, size_t(count));
  insert_line(p);
  const int row = p / w + 1;
  if (row >= h) return;
  const int dst = row * w;
  const int m = count < n - dst ? count : n - dst;
  std::memcpy(v + dst, tail, size_t(m));
  set_cur(dst);
}

void BoardScreen::put_char(uint8_t c) {
  int p = cur();
  if (st.overwrite) {
    v[p] = c;
    if (++st.cx >= w) enter();
    return;
  }
  int e = line_end(p);
  if (e == n) {
    if (st.cy == 0 || !scrolls) {
      e = n - 1;  // the last cell is given up
    } else {
      scroll_up();
      st.cy = int8_t(st.cy - 1);
      p -= w;
      e = line_end(p);
    }
  }
  const bool at_end = e == p;
  std::memmove(v + p + 1, v + p, size_t(e - p));
  v[p] = c;
  if (at_end) {
    if (st.cx == w - 1) {
      if (st.cy < h - 1) {
        bool text = false;
        for (int i = 0; i < w; ++i) text |= v[(st.cy + 1) * w + i] != 0;
        if (text) insert_line(p);
      }
      enter();
    } else {
      ++st.cx;
    }
    return;
  }
  // In the middle: the moved text ends at cell e now.
  if (e % w == w - 1 && e + 1 < n && v[e + 1]) insert_line(e);
  if (++st.cx >= w) enter();
}

void BoardScreen::cursor_up_down(int dy) {
  const int y = st.cy + dy;
  if (y < 0 || y >= h) return;
  st.cy = int8_t(y);
  if (!st.overwrite) {
    const uint8_t* row = v + y * w;
    while (st.cx > 0 && row[st.cx - 1] == 0 && row[st.cx] == 0) --st.cx;
  }
}

void BoardScreen::control(uint8_t c) {
  const int p = cur();
  switch (c) {
    case 8:
      if (st.cx > 0)
        --st.cx;
      else if (p > 0 && v[p - 1])
        set_cur(p - 1);
      delete_at(cur());
      break;
    case 9:
      for (int k = 0; k < kTabSpaces; ++k) put_char(' ');
      break;
    case 10: line_feed(); break;
    case 12: std::memset(v + p, 0, size_t(n - p)); break;
    case 14: {
      int e = line_end(p);
      if (e == n) e = n - 1;
      std::memmove(v + p + 1, v + p, size_t(e - p));
      v[p] = ' ';
      break;
    }
    case 15:
    case 17:
      if (toggle) toggle(context, c);
      break;
    case 16: split_line(); break;
    case 18: set_cur(line_start(p)); break;
    case 19: st.cx = st.cy = 0; break;
    case 20:
      st.cx = 0;
      st.cy = int8_t(h - 1);
      break;
    case 23: {
      const int e = line_end(p);
      set_cur(e < n ? e : n - 1);
      break;
    }
    case 24: {
      const int s = line_start(p);
      const int e = line_end(p);
      std::memset(v + s, 0, size_t(e - s));
      set_cur(s);
      break;
    }
    case 28:
      if (st.cx > 0)
        --st.cx;
      else if (p > 0 && (st.overwrite || v[p - 1]))
        set_cur(p - 1);
      break;
    case 29:
      if (p < n - 1 && (st.overwrite || v[p])) set_cur(p + 1);
      break;
    case 30: cursor_up_down(-1); break;
    case 31: cursor_up_down(1); break;
    case 127: delete_at(p); break;
    default: put_char(c); break;
  }
}

void BoardScreen::putc(uint8_t c) {
  if (st.seq == 2) {
    if (c <= 31) {
      scroll(c);
      st.seq = 0;
    } else {
      st.cx = int8_t(c - 32 > w - 1 ? w - 1 : c - 32);
      st.seq = 1;
    }
    return;
  }
  if (st.seq == 1) {
    st.cy = int8_t(c < 32 || c > 127 ? -1 : (c - 32 > h - 1 ? h - 1 : c - 32));
    st.seq = 0;
    return;
  }
  if (c == 21) {
    st.seq = 2;
    return;
  }
  if (st.cy < 0 || c == 13) return;
  if (screenActsOn(c))
    control(c);
  else
    put_char(c);
}

int BoardScreen::scroll(int d) {
  if (!scrolls) return 0;
  switch (d) {
    case 0:
    case 30:
      std::memmove(v, v + w, size_t(n - w));
      std::memset(v + n - w, 0, size_t(w));
      return 30;
    case 2:
    case 31:
      std::memmove(v + w, v, size_t(n - w));
      std::memset(v, 0, size_t(w));
      return 31;
    case 1:
    case 29:
      for (int r = 0; r < h; ++r) {
        uint8_t* row = v + r * w;
        std::memmove(row + 1, row, size_t(w - 1));
        row[0] = 0;
      }
      return 29;
    case 3:
    case 28:
      for (int r = 0; r < h; ++r) {
        uint8_t* row = v + r * w;
        std::memmove(row, row + 1, size_t(w - 1));
        row[w - 1] = 0;
      }
      return 28;
    default: return 0;
  }
}

void BoardScreen::enter() {
  st.cx = 0;
  if (st.cy >= h - 1) {
    scroll_up();
    st.cy = int8_t(h - 1);
  } else {
    ++st.cy;
  }
}

void BoardScreen::insert_line(int at) {
  const int row = at / w + 1;
  if (row >= h) return;
  std::memmove(v + (row + 1) * w, v + row * w, size_t((h - 1 - row) * w));
  std::memset(v + row * w, 0, size_t(w));
}

int BoardScreen::pset(int x, int y, int mode) {
  if (x < 0 || y < 0 || x >= w * 2 || y >= h * 2) return 0;
  uint8_t& c = v[(y / 2) * w + x / 2];
  const int bit = 1 << ((y % 2) * 2 + (x % 2));
  const bool block = c >= 128 && c <= 143;
  int pat = block ? c - 128 : 0;
  switch (mode) {
    case 0: pat &= ~bit; break;
    case 1: pat |= bit; break;
    case 2: pat ^= bit; break;
    case 3: return (!block && c != 0) ? 1 : (pat & bit) ? 1 : 0;
    default: break;
  }
  c = uint8_t(128 + pat);
  return (pat & bit) ? 1 : 0;
}

void BoardScreen::clear() {
  std::memset(v, 0, size_t(n));
  st.cx = st.cy = 0;
}

int BoardScreen::cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  return v[y * w + x];
}

int BoardScreen::entered_line(int* start) const {
  const int row = st.cy < 0 ? 0 : st.cy;
  int p = (row > 0 ? row - 1 : 0) * w;
  if (v[p] == 0 && p > 0 && v[p - 1] != 0) p -= w;
  while (p > 0 && v[p - 1]) --p;
  int len = 0;
  while (p + len < n && v[p + len]) ++len;
  *start = p;
  if (len == 0 || v[p] == '\'') return 0;
  return len;
}

}  // namespace ov
