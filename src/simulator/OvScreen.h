// Orvane_App screen: the 32 x 24 cells with their control codes, block graphics, and the output
// path that sends every printed character to the serial output and the screen.
#pragma once

#include "simulator/BoardScreen.h"

#include <cstdint>

namespace ov {

// The screen rules over the board memory's cells and cursor.
BoardScreen screen();

// Prints a character: the serial output (unless the output mode is 0), then the screen.
void put_c(uint8_t c);
void put_str(const char* s);
// Prints n in decimal; returns the number of characters printed.
int put_num(int n);
// The digits of |n| (at most 5), lowest first, into out; their count.
int decimal_digits(int n, char* out);
// The serial output: standard output in interactive mode, the capture in the protocol modes.
void uart_putc(uint8_t c);
void screen_putc(uint8_t c);
void screen_scroll(int d);
void screen_enter();
void insertLine(int cell);
// Block graphics on the 64 x 48 pixel grid: mode 0 clear, 1 set, 2 invert, 3 read.
int screen_pset(int x, int y, int mode);
// CLS: clears the cells and homes the cursor (and tells a terminal in interactive mode).
void screen_cls();
// Cell at column x, row y, or 0 outside the screen.
int screen_cell(int x, int y);

}  // namespace ov
