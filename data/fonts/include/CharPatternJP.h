// The simulator's built-in board font: 256 characters of 8 row bytes, top row first, bit 7 the
// leftmost dot. Made at build time from the "Orvane-for-Display 1.4" character-font text
// (data/fonts/orvane-1.4.txt); the data-only library kw_char_pattern_jp holds it.
#pragma once

extern const unsigned char CHAR_PATTERN_JP[2048];
