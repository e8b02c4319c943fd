// Orvane_App program store: line records in #C00-#FFF, line search, line entry, NEW, LIST, RENUM.
#pragma once

#include "simulator/OvState.h"

namespace ov {

// Line record: number (16 bit LE), length byte L (text length rounded up to even), text, 0,
// pad; L + 4 bytes.
inline int rec_num(const uint8_t* r) { return int16_t(uint16_t(r[0] | (r[1] << 8))); }
inline uint8_t* rec_next(uint8_t* r) { return r + r[2] + 4; }
// A record with a non-zero number that lies wholly inside the 1024-byte area.
inline bool rec_ok(const uint8_t* r) {
  const uint8_t* end = list_base() + LIST_SIZE;
  if (r + 3 > end || (r[0] | r[1]) == 0) return false;
  return r + r[2] + 4 <= end;
}

void list_setLength(uint8_t* rec, int n);
// Offset of the record numbered exactly n, or -1.
int list_findGoto(int n);
// Text of the line numbered n for GOTO/GOSUB; raises "Line error" and returns nullptr if none.
uint8_t* list_goto(int n);
// Record holding position p, or nullptr.
uint8_t* list_record_of(const uint8_t* p);
// Line number holding p, 0 when none.
int list_line_of(const uint8_t* p);
// Text of the record after the line whose terminating 0 is at p; nullptr at the program's end.
inline uint8_t* list_next_line(const uint8_t* zero) {
  const long off = ((zero - list_base()) + 2) & ~1L;  // past the 0 byte and the pad byte
  if (off >= g.proglen) return nullptr;
  uint8_t* r = list_base() + off;
  return rec_ok(r) ? r + 3 : nullptr;
}
// Number of the first line whose text is "@" + the label at g.pc (advances g.pc), or raises
// "Line error".
int list_label(void);
// Program-line entry of the direct command whose number token was just read.
void list_enter();
void list_new();
void command_list();
void command_renum();

}  // namespace ov
