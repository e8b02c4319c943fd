// Orvane_App screen: cells, cursor, control codes, escape sequences, block graphics and the
// output path.
#include "simulator/OvScreen.h"

#include "simulator/OvProtocol.h"
#include "simulator/OvState.h"

namespace ov {

namespace {

inline int cur() { return g.cy * SCREEN_W + g.cx; }
inline void set_cur(int p) {
  g.cx = int8_t(p % SCREEN_W);
  g.cy = int8_t(p / SCREEN_W);
}

// First 0 cell at or after p, or SCREEN_CELLS when the rest of the screen is full.
int line_end(int p) {
  const uint8_t* v = vram();
  while (p < SCREEN_CELLS && v[p]) ++p;
  return p;
}
int line_start(int p) {
  const uint8_t* v = vram();
  while (p > 0 && v[p - 1]) --p;
  return p;
}

// The screen's own scrolls are silent: nothing goes to the serial output.
void scroll_silent(int d) {
  const uint8_t saved = g.outmode;
  g.outmode = 0;
  screen_scroll(d);
  g.outmode = saved;
}

void delete_at(int p) {
  uint8_t* v = vram();
  if (!v[p]) return;
  const int e = line_end(p);
  std::memmove(v + p, v + p + 1, size_t(e - p - 1));
  v[e - 1] = 0;
}

void line_feed() {
  const uint8_t* v = vram();
  int r = g.cy;
  while (r < SCREEN_H - 1 && v[r * SCREEN_W + SCREEN_W - 1]) ++r;  // continued rows
  int target = r + 1;
  for (; target >= SCREEN_H; --target) scroll_silent(0);
  g.cx = 0;
  g.cy = int8_t(target);
}

void split_line() {
  uint8_t* v = vram();
  int p = cur();
  int e = line_end(p);
  bool bottom_used = false;
  for (int i = (SCREEN_H - 1) * SCREEN_W; i < SCREEN_CELLS; ++i) bottom_used |= v[i] != 0;
  if (g.cy == SCREEN_H - 1 || bottom_used) {
    scroll_silent(0);
    p -= SCREEN_W;
    e -= SCREEN_W;
    if (p < 0) {  // the cursor row itself went off the top
      p = 0;
      e = line_end(0);
      set_cur(0);
    } else {
      g.cy = int8_t(g.cy - 1);
    }
  }
  uint8_t tail[SCREEN_CELLS];
  const int n = e - p;
  std::memcpy(tail, v + p, size_t(n));
  std::memset(v + p, 0, size_t(n));
  insertLine(p);
  const int row = p / SCREEN_W + 1;
  if (row >= SCREEN_H) return;
  const int dst = row * SCREEN_W;
  const int m = n < SCREEN_CELLS - dst ? n : SCREEN_CELLS - dst;
  std::memcpy(v + dst, tail, size_t(m));
  set_cur(dst);
}

void put_char(uint8_t c) {
  uint8_t* v = vram();
  int p = cur();
  if (g.overwrite) {
    v[p] = c;
    if (++g.cx >= SCREEN_W) screen_enter();
    return;
  }
  int e = line_end(p);
  if (e == SCREEN_CELLS) {
    if (g.cy == 0) {
      e = SCREEN_CELLS - 1;  // the last cell is given up
    } else {
      scroll_silent(0);
      g.cy = int8_t(g.cy - 1);
      p -= SCREEN_W;
      e = line_end(p);
    }
  }
  const bool at_end = e == p;
  std::memmove(v + p + 1, v + p, size_t(e - p));
  v[p] = c;
  if (at_end) {
    if (g.cx == SCREEN_W - 1) {
      if (g.cy < SCREEN_H - 1) {
        bool text = false;
        for (int i = 0; i < SCREEN_W; ++i) text |= v[(g.cy + 1) * SCREEN_W + i] != 0;
        if (text) insertLine(p);
      }
      screen_enter();
    } else {
      ++g.cx;
    }
    return;
  }
  // In the middle: the moved text ends at cell e now.
  if (e % SCREEN_W == SCREEN_W - 1 && e + 1 < SCREEN_CELLS && v[e + 1]) insertLine(e);
  if (++g.cx >= SCREEN_W) screen_enter();
}

void cursor_up_down(int dy) {
  const int y = g.cy + dy;
  if (y < 0 || y >= SCREEN_H) return;
  g.cy = int8_t(y);
  if (!g.overwrite) {
    const uint8_t* row = vram() + y * SCREEN_W;
    while (g.cx > 0 && row[g.cx - 1] == 0 && row[g.cx] == 0) --g.cx;
  }
}

void control(uint8_t c) {
  uint8_t* v = vram();
  const int p = cur();
  switch (c) {
    case 8:
      if (g.cx > 0)
        --g.cx;
      else if (p > 0 && v[p - 1])
        set_cur(p - 1);
      delete_at(cur());
      break;
    case 9:
      put_char(' ');
      put_char(' ');
      break;
    case 10: line_feed(); break;
    case 12: std::memset(v + p, 0, size_t(SCREEN_CELLS - p)); break;
    case 14: {
      int e = line_end(p);
      if (e == SCREEN_CELLS) e = SCREEN_CELLS - 1;
      std::memmove(v + p + 1, v + p, size_t(e - p));
      v[p] = ' ';
      break;
    }
    case 15: g.key_flg ^= KF_TOGGLE15; break;
    case 16: split_line(); break;
    case 17: g.key_flg ^= KF_OVERWRITE; break;
    case 18: set_cur(line_start(p)); break;
    case 19: g.cx = g.cy = 0; break;
    case 20:
      g.cx = 0;
      g.cy = SCREEN_H - 1;
      break;
    case 23: {
      const int e = line_end(p);
      set_cur(e < SCREEN_CELLS ? e : SCREEN_CELLS - 1);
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
      if (g.cx > 0)
        --g.cx;
      else if (p > 0 && (g.overwrite || v[p - 1]))
        set_cur(p - 1);
      break;
    case 29:
      if (p < SCREEN_CELLS - 1 && (g.overwrite || v[p])) set_cur(p + 1);
      break;
    case 30: cursor_up_down(-1); break;
    case 31: cursor_up_down(1); break;
    case 127: delete_at(p); break;
    default: put_char(c); break;
  }
}

bool is_control(uint8_t c) {
  switch (c) {
    case 8: case 9: case 10: case 12: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 23: case 24: case 28: case 29: case 30: case 31: case 127: return true;
    default: return false;
  }
}

}  // namespace

void uart_putc(uint8_t c) {
  if (g.mode == Mode::Interactive) {
    out_byte(c);
    return;
  }
  proto_putc(c);
}

void put_c(uint8_t c) {
  if (g.outmode) uart_putc(c);
  screen_putc(c);
}

void put_str(const char* s) {
  while (*s) put_c(uint8_t(*s++));
}

int decimal_digits(int n, char* out) {
  int len = 0;
  unsigned u = n < 0 ? unsigned(-n) : unsigned(n);
  do {
    out[len++] = char('0' + u % 10);
    u /= 10;
  } while (u && len < 5);
  return len;
}

int put_num(int n) {
  char buf[8];
  int len = decimal_digits(n, buf);
  if (n < 0) buf[len++] = '-';
  for (int i = len - 1; i >= 0; --i) put_c(uint8_t(buf[i]));
  return len;
}

void screen_putc(uint8_t c) {
  if (g.seq == 2) {
    if (c <= 31) {
      scroll_silent(c);
      g.seq = 0;
    } else {
      g.cx = int8_t(c - 32 > SCREEN_W - 1 ? SCREEN_W - 1 : c - 32);
      g.seq = 1;
    }
    return;
  }
  if (g.seq == 1) {
    g.cy = int8_t(c < 32 || c > 127 ? -1 : (c - 32 > SCREEN_H - 1 ? SCREEN_H - 1 : c - 32));
    g.seq = 0;
    return;
  }
  if (c == 21) {
    g.seq = 2;
    return;
  }
  if (g.cy < 0 || c == 13) return;
  if (is_control(c))
    control(c);
  else
    put_char(c);
}

void screen_scroll(int d) {
  uint8_t* v = vram();
  int code;
  switch (d) {
    case 0:
    case 30:
      std::memmove(v, v + SCREEN_W, SCREEN_CELLS - SCREEN_W);
      std::memset(v + SCREEN_CELLS - SCREEN_W, 0, SCREEN_W);
      code = 30;
      break;
    case 2:
    case 31:
      std::memmove(v + SCREEN_W, v, SCREEN_CELLS - SCREEN_W);
      std::memset(v, 0, SCREEN_W);
      code = 31;
      break;
    case 1:
    case 29:
      for (int r = 0; r < SCREEN_H; ++r) {
        uint8_t* row = v + r * SCREEN_W;
        std::memmove(row + 1, row, SCREEN_W - 1);
        row[0] = 0;
      }
      code = 29;
      break;
    case 3:
    case 28:
      for (int r = 0; r < SCREEN_H; ++r) {
        uint8_t* row = v + r * SCREEN_W;
        std::memmove(row, row + 1, SCREEN_W - 1);
        row[SCREEN_W - 1] = 0;
      }
      code = 28;
      break;
    default: return;
  }
  if (g.outmode == 2 && g.mode == Mode::Interactive) {
    uart_putc(21);
    uart_putc(uint8_t(code));
  }
}

void screen_enter() {
  g.cx = 0;
  if (g.cy >= SCREEN_H - 1) {
    scroll_silent(0);
    g.cy = SCREEN_H - 1;
  } else {
    ++g.cy;
  }
}

void insertLine(int cell) {
  const int row = cell / SCREEN_W + 1;
  if (row >= SCREEN_H) return;
  uint8_t* v = vram();
  std::memmove(v + (row + 1) * SCREEN_W, v + row * SCREEN_W, size_t((SCREEN_H - 1 - row) * SCREEN_W));
  std::memset(v + row * SCREEN_W, 0, SCREEN_W);
}

int screen_pset(int x, int y, int mode) {
  if (x < 0 || y < 0 || x >= SCREEN_W * 2 || y >= SCREEN_H * 2) return 0;
  uint8_t& cell = vram()[(y / 2) * SCREEN_W + x / 2];
  const int bit = 1 << ((y % 2) * 2 + (x % 2));
  const bool block = cell >= 128 && cell <= 143;
  int pat = block ? cell - 128 : 0;
  switch (mode) {
    case 0: pat &= ~bit; break;
    case 1: pat |= bit; break;
    case 2: pat ^= bit; break;
    case 3: return (!block && cell != 0) ? 1 : (pat & bit) ? 1 : 0;
    default: break;
  }
  cell = uint8_t(128 + pat);
  return (pat & bit) ? 1 : 0;
}

void screen_cls() {
  std::memset(vram(), 0, SCREEN_CELLS);
  g.cx = g.cy = 0;
  if (g.mode == Mode::Interactive) {
    uart_putc(19);
    uart_putc(12);
  }
}

int screen_cell(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return 0;
  return vram()[y * SCREEN_W + x];
}

}  // namespace ov
