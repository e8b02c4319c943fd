// Orvane_App program store: the records, line search, line entry, NEW, LIST and RENUM.
#include "simulator/OvStore.h"

#include "simulator/OvExec.h"
#include "simulator/OvScreen.h"
#include "simulator/OvToken.h"

namespace ov {

namespace {

// Keeps the program as records in ascending line order: a two-byte number, an even text length,
// the text and its closing zeros. Searches walk from the first record and stop early thanks to
// that order. Line entry removes the old record, then inserts the new one, keeping proglen and the
// zero end mark in step. Edits end in text_changed, because decoded text is remembered by
// position. RENUM first rewrites jump targets while the old numbers still stand, then the numbers
// themselves.
inline void set_num(uint8_t* r, int n) {
  r[0] = uint8_t(n);
  r[1] = uint8_t(n >> 8);
}

// Pause frames for long listings: none in a check run, short in a debug run.
int pause_frames(int interactive) {
  if (g_check_mode) return 0;
  if (g_debug_mode) return 10;
  return interactive;
}

}  // namespace

// Rounds up to even, 3 to 4. A length of 255 would wrap to 0 in the byte; list_enter's limit of
// 254 prevents that.
void list_setLength(uint8_t* rec, int n) { rec[2] = uint8_t((n + 1) & ~1); }

// Gives the record's offset, or -1 without raising an error, unlike list_goto.
int list_findGoto(int n) {
  for (uint8_t* r = list_base(); rec_ok(r); r = rec_next(r)) {
    const int num = rec_num(r);
    if (num == n) return int(r - list_base());
    if (num > n) break;
  }
  return -1;
}

uint8_t* list_goto(int n) {
  uint8_t* r = list_base();
  while (rec_ok(r) && rec_num(r) < n) r = rec_next(r);
  if (!rec_ok(r) || rec_num(r) != n) {
    raise(E_LINE);
    return nullptr;
  }
  // Skips the number and length bytes, so execution starts at the text.
  return r + 3;
}

uint8_t* list_record_of(const uint8_t* p) {
  if (!in_program(p)) return nullptr;
  for (uint8_t* r = list_base(); rec_ok(r); r = rec_next(r)) {
    if (p < r) break;
    // The three header bytes count as part of the record too.
    if (p < rec_next(r)) return r;
  }
  return nullptr;
}

int list_line_of(const uint8_t* p) {
  const uint8_t* r = list_record_of(p);
  return r ? rec_num(r) : 0;
}

int list_label() {
  uint8_t* label = g.pc;
  for (uint8_t* r = list_base(); rec_ok(r); r = rec_next(r)) {
    const uint8_t* t = r + 3;
    if (t[0] != '@') continue;
    int i = 0;
    for (;; ++i) {
      const uint8_t c = t[1 + i];
      // The name in the record ends at a 0, space, apostrophe or colon, or at the record's length;
      // i is then the count of matched characters, while -1 marks a mismatch.
      if (c == 0 || c == ' ' || c == '\'' || c == ':' || 4 + i >= r[2] + 4) break;
      if (label[i] != c) {
        i = -1;
        break;
      }
    }
    if (i >= 0) {
      g.pc = label + i;
      return rec_num(r);
    }
  }
  raise(E_LINE);
  return 0;
}

// Program-line entry: the number token has just been read at the start of a direct command.
void list_enter() {
  const int n = g.tokval;
  if (n < 1) {
    raise(E_SYNTAX);
    return;
  }
  uint8_t* text = line_text_of(g.lasttoken);
  const int len = int(std::strlen(reinterpret_cast<const char*>(text)));

  uint8_t* base = list_base();
  uint8_t* r = base;
  while (rec_ok(r) && rec_num(r) < n) r = rec_next(r);
  long end = g.proglen;
  // The size test keeps the move below from getting a negative length when a record claims to
  // reach past the program.
  if (rec_ok(r) && rec_num(r) == n && r + r[2] + 4 <= base + end) {
    const int size = r[2] + 4;
    std::memmove(r, r + size, size_t(base + end - (r + size)));
    end -= size;
    set_num(base + end, 0);
  }
  g.proglen = int16_t(end);
  text_changed();
  // A number alone only deletes its line.
  if (len == 0) return;
  // Three characters need 3 + 1 pad + 4 = 8 bytes. The old line is already gone here, so an out of
  // memory error leaves neither version.
  const int size = len + (len & 1) + 4;
  if (end + size > LIST_SIZE || len > 254) {
    raise(E_MEMORY);
    return;
  }
  // A corrupt program (POKEd records) may have put the insertion point past the end.
  if (r > base + end) r = base + end;
  std::memmove(r + size, r, size_t(base + end - r));
  set_num(r, n);
  list_setLength(r, len);
  std::memcpy(r + 3, text, size_t(len));
  r[3 + len] = 0;
  if (len & 1) r[4 + len] = 0;
  end += size;
  g.proglen = int16_t(end);
  // In a full program this lands on the two bytes reserved after the 1024-byte list.
  set_num(base + end, 0);
  text_changed();
}

void list_new() {
  // The two extra bytes are the end mark.
  std::memset(list_base(), 0, LIST_SIZE + 2);
  g.proglen = 0;
  g.pcbreak = nullptr;
  text_changed();
}

// LIST [a [, b]]
void command_list() {
  int16_t v[2] = {0, 0};
  const int n = stmt_args(v, 0, 2);
  if (!stmt_runs()) return;
  int lo = 0, hi = 16384;
  if (n == 1) {
    if (v[0] > 0) lo = hi = v[0];
    else if (v[0] < 0) hi = -v[0];
  } else if (n == 2) {
    lo = v[0];
    hi = v[1] == 0 ? (lo > 16384 ? 32767 : 16384) : v[1];
  }
  uint8_t* r = list_base();
  if (g.proglen == 0 || !rec_ok(r) || hi < rec_num(r)) return;
  int rows = 0;
  for (; rec_ok(r); r = rec_next(r)) {
    const int num = rec_num(r);
    if (num > hi) break;
    if (num < lo) continue;
    const uint8_t* t = r + 3;
    int len = 0;
    while (len < r[2] + 1 && t[len]) ++len;
    const int digits = num >= 10000 ? 5 : num >= 1000 ? 4 : num >= 100 ? 3 : num >= 10 ? 2 : 1;
    const int need = (digits + len + 2) / SCREEN_W + 1;
    rows += need;
    // Pauses before the line that would bring the count to 23 rows, then counts afresh from that
    // line.
    if (rows >= SCREEN_H - 1) {
      if (!ov_sleep_frames(pause_frames(40))) return;
      rows = need;
    }
    if (ov_should_stop()) return;
    put_num(num);
    put_c(' ');
    for (int i = 0; i < len; ++i) put_c(t[i]);
    put_c('\n');
  }
}

namespace {

uint8_t renum_backup[LIST_SIZE + 2];

int digits_of(int n) { return n >= 10000 ? 5 : n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// Rewrites the jump targets of one line; false when a new number does not fit its room.
bool renum_line(uint8_t* r, int start, int step) {
  uint8_t* text = r + 3;
  int textlen = int(std::strlen(reinterpret_cast<const char*>(text)));
  if (textlen > r[2]) return false;  // a corrupt record: no room to reason about
  // An odd text leaves one pad byte in its record, so the text can grow by one character without
  // moving later records.
  bool pad_free = (textlen & 1) != 0;
  g.pc = text;
  for (;;) {
    int t = token_get();
    if (t == T_END) {
      if (*g.pc == 0) return true;
      ++g.pc;
      continue;
    }
    if (t == K_QUOTE) {
      while (*g.pc && *g.pc != '"') ++g.pc;
      if (*g.pc) ++g.pc;
      continue;
    }
    if (t == K_REM || t == K_APOS) return true;
    if (t != K_GOTO && t != K_GSB && t != K_GOSUB) continue;
    uint8_t* after_kw = g.pc;
    t = token_get();
    // Only a literal starting with a decimal digit is rewritten; other targets are put back and
    // scanned as ordinary text.
    if (t != T_NUM || !(*g.lasttoken >= '0' && *g.lasttoken <= '9')) {
      token_back();
      continue;
    }
    const int target = g.tokval;
    uint8_t* span = g.lasttoken;
    int spanlen = int(g.pc - span);
    int k = 0;
    for (uint8_t* q = list_base(); rec_ok(q); q = rec_next(q))
      if (rec_num(q) < target) ++k;
    const int nn = start + k * step;
    if (nn > 32767) return false;
    const int need = digits_of(nn);
    if (need > spanlen && pad_free) {
      uint8_t* e = text + textlen;
      // The closing 0 moves along, and the gap is filled by the digits written below.
      std::memmove(span + spanlen + 1, span + spanlen, size_t(e - (span + spanlen) + 1));
      ++textlen;
      ++spanlen;
      pad_free = false;
    }
    // Extra digits may only take spaces between the keyword and the number.
    int spaces = 0;
    while (span - spaces - 1 >= after_kw && span[-spaces - 1] == ' ') ++spaces;
    // With no pad left, GOTO 90 can still become GOTO100 by using up the space.
    if (need > spanlen + spaces) return false;
    // Right to left, ending at the span's last character: digits, then spaces.
    uint8_t* w = span + spanlen - 1;
    int v = nn;
    for (int i = 0; i < need; ++i, --w) {
      *w = uint8_t('0' + v % 10);
      v /= 10;
    }
    // A shorter number keeps its width, so 1000 turned into 20 gets two leading spaces.
    for (; w >= span; --w) *w = ' ';
    g.pc = span + spanlen;
    // The tokens remembered for this text no longer match it, and the scan goes on reading it.
    text_changed();
  }
}

}  // namespace

// RENUM [start [, step]]
void command_renum() {
  int16_t v[2] = {10, 10};
  const int n = stmt_args(v, 0, 2);
  if (!stmt_runs()) return;
  const int start = n >= 1 ? v[0] : 10;
  const int step = n >= 2 ? v[1] : 10;
  if (start <= 0 || step <= 0) {
    raise(E_ILLEGAL);
    return;
  }
  if (g.proglen == 0) return;
  // renum_line moves g.pc through each line, while the statement must continue from here.
  uint8_t* const saved_pc = g.pc;
  std::memcpy(renum_backup, list_base(), sizeof renum_backup);
  bool ok = true;
  int count = 0;
  for (uint8_t* r = list_base(); ok && rec_ok(r); r = rec_next(r), ++count) {
    // The number is tested before any rewriting of the line, so it fits a positive int16.
    ok = start + count * step <= 32767 && renum_line(r, start, step);
  }
  if (ok) {
    count = 0;
    for (uint8_t* r = list_base(); rec_ok(r); r = rec_next(r), ++count) set_num(r, start + count * step);
  } else {
    // Earlier lines may already hold new targets, so a failure puts back the whole area.
    std::memcpy(list_base(), renum_backup, sizeof renum_backup);
    raise(E_ILLEGAL);
  }
  text_changed();
  g.pc = saved_pc;
}

}  // namespace ov
