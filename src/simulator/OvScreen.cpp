// Orvane_App screen: the board's screen rules on the 32 x 24 cells of board memory, and the
// output path that sends every printed character to the serial output and the screen.
#include "simulator/OvScreen.h"

#include "simulator/OvProtocol.h"
#include "simulator/OvState.h"

namespace ov {

namespace {

void toggle_mode(void*, uint8_t code) { g.key_flg ^= code == 17 ? KF_OVERWRITE : KF_TOGGLE15; }

}  // namespace

BoardScreen screen() { return BoardScreen(vram(), SCREEN_W, SCREEN_H, g.scr, true, toggle_mode); }

void uart_putc(uint8_t c) {
  if (g.mode == Mode::Interactive) {
    out_byte(c);
    return;
  }
  proto_putc(c);
}

void put_c(uint8_t c) {
  if (g.reading) return;  // a statement only read prints nothing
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

void screen_putc(uint8_t c) { screen().putc(c); }

void screen_scroll(int d) {
  const int code = screen().scroll(d);
  if (code && g.outmode == 2 && g.mode == Mode::Interactive) {
    uart_putc(21);
    uart_putc(uint8_t(code));
  }
}

void screen_enter() { screen().enter(); }

void insertLine(int cell) { screen().insert_line(cell); }

int screen_pset(int x, int y, int mode) { return screen().pset(x, y, mode); }

void screen_cls() {
  screen().clear();
  if (g.mode == Mode::Interactive) {
    uart_putc(19);
    uart_putc(12);
  }
}

int screen_cell(int x, int y) { return screen().cell(x, y); }

}  // namespace ov
