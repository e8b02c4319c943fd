// Orvane_App statement executor: the statement loop, one small handler per statement, the
// error report.
#include "simulator/OvExec.h"

#include "simulator/OvCharPattern.h"
#include "simulator/OvKeys.h"
#include "simulator/OvProtocol.h"
#include "simulator/OvScreen.h"
#include "simulator/OvSlots.h"
#include "simulator/OvStmtCode.h"
#include "simulator/OvStore.h"
#include "simulator/OvToken.h"

#include <iterator>

namespace ov {

namespace {

int g_result = -1;  // set by a statement that ends the command with a result of its own

// Counts statements across commands: basic_execute does not reset it, so the flush period carries
// on from one command to the next.
int g_poll_left = FLUSH_STATEMENTS;

// Between statements: now and then the gathered output is written and, in a running debug run,
// standard input is looked at for its end; then the break flag and the test budget.
inline bool stop_requested() {
  if (--g_poll_left <= 0) {
    g_poll_left = FLUSH_STATEMENTS;
    out_flush();
    if (g_dbg_running) proto_poll_input();
  }
  if (g_brk.load(std::memory_order_relaxed) != 0) return true;
  // A negative budget means no limit. A budget of 3 lets three statements pass; the fourth call
  // brings it to -1, raises BRK_KEY and stops, and the comma makes the answer true whatever
  // fetch_or returned.
  return g_budget >= 0 && --g_budget < 0 && (g_brk.fetch_or(BRK_KEY), true);
}

// Leaves g.pc on the line's closing 0, not past it, because basic_execute needs that 0 to find the
// next program line.
void skip_line() {
  while (*g.pc) ++g.pc;
}

// Where the statement at or after p starts: spaces and colons before it are passed over.
uint8_t* statement_at(uint8_t* p) {
  while (*p == ' ' || *p == ':') ++p;
  return p;
}

void sound_reset() {
  g.beepperiod = g.beeplen = 0;
  g.playtext = 0;
}

// The target of an assignment: A-Z or "[" index "]"; -1 after an error.
int target() {
  const int t = token_get();
  if (t == T_VAR) return g.tokval;
  if (t != K_LBRACKET) {
    raise(E_SYNTAX);
    return -1;
  }
  const int16_t i = token_expression();
  if (token_get() != K_RBRACKET) {
    raise(E_SYNTAX);
    return -1;
  }
  if (i < 0 || i > 101) {
    raise(E_INDEX);
    return g.err ? -1 : 0;  // only a reading goes on, and it stores nothing
  }
  return g.err ? -1 : i;
}

// v = a  /  LET v, a [, b ...]
void command_let(int sep) {
  int idx = target();
  if (idx < 0) return;
  if (token_get() != sep) {
    raise(E_SYNTAX);
    return;
  }
  // Indexes up to 101 are array elements, the bound target() sets, and these alone take a list:
  // LET [3],7,8 stores 7 in [3] and 8 in [4].
  const bool array = idx <= 101;
  for (;;) {
    const int16_t v = token_expression();
    if (g.err) return;
    // Values are stored as they are read, so an error later in the list leaves the earlier
    // elements changed.
    if (!g.reading) var_set(idx, v);
    if (sep != K_COMMA || !array) break;
    if (token_get() != K_COMMA) {
      token_back();
      break;
    }
    // g.err is tested after raise because a reading may go on past an index error; the rest of the
    // list is then still checked for syntax.
    if (++idx > 101 && (raise(E_INDEX), g.err)) return;
  }
  token_end();
}

// After a false IF's condition: the rest of the line is passed over up to an ELSE (strings
// whole); a second IF, REM or "'" passes over all of it.
void if_skip() {
  for (;;) {
    const int t = token_get();
    if (t == T_END) {
      if (*g.pc == 0) return;
      // T_END leaves g.pc on the colon itself, which has to be stepped over or the same end would
      // be read again.
      ++g.pc;
    } else if (t == K_QUOTE) {
      while (*g.pc && *g.pc != '"') ++g.pc;
      // The string is passed over whole so that an ELSE between quotes does not end the skip; a
      // missing closing quote ends at the line's 0.
      if (*g.pc) ++g.pc;
    } else if (t == K_ELSE) {
      return;
    } else if (t == K_IF || t == K_REM || t == K_APOS) {
      skip_line();
      return;
    }
  }
}

// IF a [THEN] statements [ELSE statements]
void cmd_if() {
  const int16_t v = token_expression();
  if (g.err) return;
  if (g.reading) {
    // The condition is not known: both ways are read, the false one from where it goes on.
    uint8_t* const after = g.pc;
    // if_skip moves g.pc to the false way's start, which line_fault picks up from g.branch; g.pc
    // then returns to the true way. Without an ELSE the branch is the line's end and closes at
    // once.
    if_skip();
    g.branch = g.pc;
    g.pc = after;
  } else if (v == 0) {
    if_skip();
    return;
  }
  if (token_get() != K_THEN) token_back();
}

// The FOR statement's text from after the word: v = a TO b [STEP c].
bool for_header(int& idx, int16_t& a, int16_t& b, int16_t& c) {
  // Read by FOR and again by each NEXT, so the limit and step are evaluated anew on every pass and
  // follow variables changed in the loop body.
  idx = target();
  if (idx < 0) return false;
  const int t = token_get();
  if (t != K_EQ && t != K_COMMA) {
    raise(E_SYNTAX);
    return false;
  }
  a = token_expression();
  if (token_get() != K_TO) raise(E_SYNTAX);
  if (g.err) return false;
  b = token_expression();
  if (token_get() == K_STEP) {
    c = token_expression();
  } else {
    token_back();
    c = 1;
  }
  return g.err == E_NONE;
}

// FOR v = a TO b [STEP c]
void cmd_for() {
  if (g.fordepth >= FOR_MAX && (raise(E_STACK), g.err)) return;
  // Points just after the word FOR. NEXT reads the header again from here, so this address is all
  // that the loop stack needs to keep.
  uint8_t* head = g.pc;
  int idx;
  int16_t a, b, c;
  if (!for_header(idx, a, b, c)) return;
  if (!g.reading) var_set(idx, a);
  // Without a STEP c is 1, so FOR I=5 TO 1 is refused here; the variable has already been set to 5
  // by then.
  if (((c > 0 && a > b) || (c < 0 && a < b)) && (raise(E_ILLEGAL), g.err)) return;
  if (token_end(), !stmt_runs()) return;
  g.forstack[g.fordepth++] = head;
}

// NEXT
void cmd_next() {
  if (token_end(), !stmt_runs()) return;
  if (g.fordepth == 0) {
    raise(E_NOTMATCH);
    return;
  }
  uint8_t* after = g.pc;
  // Goes back to the innermost loop's header. Reading it leaves g.pc at the end of the FOR
  // statement, which is where the next pass begins, so a continuing loop needs no further jump.
  g.pc = g.forstack[g.fordepth - 1];
  int idx;
  int16_t a, b, c;
  if (!for_header(idx, a, b, c)) return;
  const int16_t v = var_get(idx);
  const int16_t nv = int16_t(uint16_t(v + c));
  if (v == b || (a <= b ? nv > b : nv < b)) {
    --g.fordepth;
    g.pc = after;
    return;
  }
  var_set(idx, nv);
}

// GOTO a  /  GOSUB a  /  GSB a
void cmd_goto(bool sub) {
  const int16_t n = token_expression();
  if (g.err || (token_end(), g.err)) return;
  if (g.reading) {
    // A jump leaves the line; a call comes back right after its argument.
    if (!sub) g.pc = nullptr;
    return;
  }
  if (sub && g.gosubdepth >= GOSUB_MAX) {
    raise(E_STACK);
    return;
  }
  uint8_t* dest = list_goto(n);
  if (!dest) return;
  // Pushed after list_goto has found the line, so a failed call leaves the stack as it was. The
  // saved place is the end of this statement, in the program or in the typed command.
  if (sub) g.gosubstack[g.gosubdepth++] = g.pc;
  g.pc = dest;
}

// RETURN  /  RTN
void cmd_return() {
  if (g.reading) {
    g.pc = nullptr;
    return;
  }
  if (g.gosubdepth == 0) {
    raise(E_NOTMATCH);
    return;
  }
  g.pc = g.gosubstack[--g.gosubdepth];
}

// Arguments of a PRINT function after its "(": values separated by ",", then ")".
int print_args(int16_t* v, int max) {
  int n = 0;
  for (;;) {
    const int16_t x = token_expression();
    if (g.err) return n;
    // Surplus values are evaluated and counted but not stored, so v cannot overflow; the count
    // then raises the syntax error at the closing parenthesis.
    if (n < max) v[n] = x;
    ++n;
    const int t = token_get();
    if (t == K_COMMA) continue;
    if (t != K_RPAREN || n > max) raise(E_SYNTAX);
    return n;
  }
}

void print_text(int addr, int limit) {
  for (int i = 0; i < limit && addr + i < A_RAM_END; ++i) {
    const int c = peek(addr + i);
    // A quote ends the text as a 0 does, so a string inside a program line can be printed from the
    // address of its first character.
    if (c == '"' || c == 0) break;
    put_c(uint8_t(c));
  }
}

void print_base(uint16_t u, int digits, int shift) {
  const int mask = (1 << shift) - 1;
  // 0 digits means as many as the value needs, at least one: 255 with shift 4 gives 2 digits,
  // "FF", and 0 gives "0".
  if (digits == 0) {
    digits = 1;
    while (digits < 16 / shift && (u >> (digits * shift))) ++digits;
  }
  for (int i = digits - 1; i >= 0; --i) {
    // Places beyond 16 bits print as 0 instead of being shifted for. Fewer digits than needed drop
    // the high ones: 255 as one hexadecimal digit is "F".
    const int d = i * shift < 16 ? (u >> (i * shift)) & mask : 0;
    put_c(uint8_t("0123456789ABCDEF"[d]));
  }
}

void print_dec(int16_t a, int n, int w) {
  if (n < 2 || w < 1) {
    put_num(a);
    return;
  }
  char buf[6];
  const int len = decimal_digits(a, buf);
  const int width = len + (a < 0 ? 1 : 0);
  // The sign counts towards the width: -5 in width 4 is two spaces and "-5".
  if (width <= w) {
    for (int i = width; i < w; ++i) put_c(' ');
    if (a < 0) put_c('-');
    for (int i = len - 1; i >= 0; --i) put_c(uint8_t(buf[i]));
  } else {
    // buf holds the last digit first, so a number that is too wide keeps its low digits and loses
    // its sign: 1234 in width 2 prints "34".
    for (int i = (w < len ? w : len) - 1; i >= 0; --i) put_c(uint8_t(buf[i]));
  }
}

// Prints one item whose first token t has already been taken. A true answer can still come with
// g.err set, which is why cmd_print tests both.
bool print_item(int t) {
  int16_t v[2] = {0, 0};
  switch (t) {
    case K_QUOTE:
      while (*g.pc && *g.pc != '"') put_c(*g.pc++);
      if (*g.pc) ++g.pc;
      return true;
    case K_CHRS:
      for (;;) {
        const int16_t c = token_expression();
        if (g.err) return false;
        put_c(uint8_t(c));
        const int s = token_get();
        if (s == K_COMMA) continue;
        if (s != K_RPAREN) raise(E_SYNTAX);
        return true;
      }
    case K_STRS: {
      const int n = print_args(v, 2);
      if (g.err) return false;
      // The address is taken as unsigned, so one above 32767 still counts as high; a negative
      // length means no limit but the text's own end.
      if (uint16_t(v[0]) >= A_PCG) print_text(uint16_t(v[0]), n == 2 && v[1] >= 0 ? v[1] : 0x7FFFFFFF);
      return true;
    }
    case K_DECS: {
      const int n = print_args(v, 2);
      if (!g.err) print_dec(v[0], n, v[1]);
      return true;
    }
    case K_HEXS:
    case K_BINS: {
      const int n = print_args(v, 2);
      if (!g.err && !(n == 2 && v[1] < 0)) print_base(uint16_t(v[0]), n == 2 ? v[1] : 0, t == K_HEXS ? 4 : 1);
      return true;
    }
    default: {
      // No PRINT function: the token starts an ordinary expression, so it is given back for
      // token_expression to read.
      token_back();
      const int16_t x = token_expression();
      if (g.err) return false;
      put_num(x);
      return true;
    }
  }
}

// PRINT items  /  ? items
void cmd_print() {
  bool newline = true;
  bool after_item = false;
  for (;;) {
    const int t = token_get();
    // The ending token is given back; an ELSE then reaches statement(), which skips the rest of
    // the line.
    if (t == T_END || t == K_ELSE) {
      token_back();
      break;
    }
    if (t == K_COMMA || t == K_SEMI) {
      if (t == K_COMMA) put_c(' ');
      // The last separator decides the line end: PRINT 1; stays on the line, while PRINT 1, writes
      // "1", a space and a line end.
      newline = t == K_COMMA;
      after_item = false;
      continue;
    }
    if (after_item) {
      raise(E_SYNTAX);
      return;
    }
    if (!print_item(t) || g.err) return;
    newline = true;
    after_item = true;
  }
  if (newline) put_c('\n');
}

// LOCATE x, y [, c]  /  LOCATE p  /  LC ...
void cmd_locate() {
  int16_t v[3];
  const int n = stmt_args(v, 1, 3);
  if (!stmt_runs()) return;
  int x = v[0], y;
  if (n == 1) {
    // One argument is a cell number counted row by row: on 32 columns, 70 is row 2, column 6.
    y = v[0] / SCREEN_W;
    x = v[0] - SCREEN_W * y;
  } else {
    y = v[1];
  }
  x = x < 0 ? 0 : x > SCREEN_W - 1 ? SCREEN_W - 1 : x;
  // Any negative row becomes -1, the hidden cursor.
  y = y < 0 ? -1 : y > SCREEN_H - 1 ? SCREEN_H - 1 : y;
  g.scr.cx = int8_t(x);
  g.scr.cy = int8_t(y);
  if (g.mode == Mode::Interactive) {
    // The same move as an escape sequence for a screen that mirrors this one: 21, column + 32, row
    // + 32. The hidden row -1 is sent as 31, which BoardScreen::putc reads back as -1 because it
    // is below 32.
    uart_putc(21);
    uart_putc(uint8_t(32 + x));
    uart_putc(uint8_t(32 + y));
  }
}

// INPUT ["prompt",] var
void cmd_input() {
  int t = token_get();
  if (t == K_QUOTE) {
    while (*g.pc && *g.pc != '"') put_c(*g.pc++);
    if (*g.pc) ++g.pc;
    if (token_get() != K_COMMA) {
      raise(E_SYNTAX);
      return;
    }
  } else {
    token_back();
    put_c('?');
  }
  const int idx = target();
  if (idx < 0 || (token_end(), !stmt_runs())) return;
  // With a hidden cursor there is no cell where the answer could begin.
  if (g.scr.cy < 0) {
    raise(E_NOTMATCH);
    return;
  }
  if (g_debug_mode) {
    // No key reaches a running program under the debugger: the run ends as a break.
    g.err = E_BREAK;
    return;
  }
  // exec forces overwriting while a command runs. The answer is typed in the mode the user had
  // before, and overwriting returns for the output that follows.
  g.scr.overwrite = (g.key_flg & KF_SAVEDMODE) ? 1 : 0;
  const int start = g.scr.cy * SCREEN_W + g.scr.cx;
  const int startcol = g.scr.cx;
  for (;;) {
    if (ov_should_stop()) return;
    const int k = key_getKey_idle();
    if (k < 0) continue;
    if (k == 10) break;
    if (!input_takes(uint8_t(k), g.scr.cx, startcol)) continue;
    screen_putc(uint8_t(k));
  }
  // The answer is read from the screen, not from the keys, so corrections made while typing count.
  // It runs from the start cell to the first empty one, at most 256 characters plus the closing 0.
  int n = 0;
  for (const uint8_t* v = vram(); start + n < SCREEN_CELLS && v[start + n] && n < 256; ++n)
    g.inputtext[n] = v[start + n];
  g.inputtext[n] = 0;
  g.scr.overwrite = 1;
  uint8_t* const saved = g.pc;
  // The answer is evaluated as an expression, so typing 2+3 stores 5; g.pc is borrowed for it and
  // must be put back before the program goes on.
  g.pc = g.inputtext;
  g.key_flg |= KF_QUIETERR;
  const int16_t value = token_expression();
  g.key_flg &= uint16_t(~KF_QUIETERR);
  g.pc = saved;
  var_set(idx, value);
  put_c('\n');
}

// Steps one pixel at a time along the longer axis, after swapping the ends so that it ascends, and
// scales the other axis by whole division: from 0,0 to 4,2 the y values are 0, 0, 1, 1, 2.
void draw_line(int x1, int y1, int x2, int y2, int m) {
  const int dx = x2 - x1, dy = y2 - y1;
  const bool along_x = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  if (along_x ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int len = along_x ? x2 - x1 : y2 - y1;
  const int other = along_x ? y2 - y1 : x2 - x1;
  for (int i = 0; i <= len; ++i) {
    // Both ends on the same pixel give a length of 0; the test avoids dividing by it and one pixel
    // is drawn.
    const int o = len ? i * other / len : 0;
    if (along_x)
      screen_pset(x1 + i, y1 + o, m);
    else
      screen_pset(x1 + o, y1 + i, m);
  }
}

// DRAW x, y [, m]  /  DRAW x1, y1, x2, y2 [, m]
void cmd_draw() {
  int16_t v[5];
  const int n = stmt_args(v, 2, 5);
  if (!stmt_runs()) return;
  if (n <= 3)
    screen_pset(v[0], v[1], n == 3 ? v[2] : 1);
  else
    draw_line(v[0], v[1], v[2], v[3], n == 5 ? v[4] : 1);
}

// POKE a, b [, c ...]
void cmd_poke() {
  const int16_t a = token_expression();
  int i = 0;
  while (!g.err && token_get() == K_COMMA) {
    const int16_t b = token_expression();
    if (g.err) return;
    if (!g.reading) poke(a + i, b);
    ++i;
  }
  token_back();
  if (i == 0) raise(E_SYNTAX);
  token_end();
}

// COPY a, b, n
void cmd_copy() {
  int16_t v[3];
  if (stmt_args(v, 3, 3), !stmt_runs()) return;
  const int n = v[2] > 0 ? v[2] : -v[2];
  // A negative n copies downwards from both addresses: -3 takes offsets 0, -1 and -2. The order
  // matters when the areas overlap, as cells are copied one by one.
  const int dir = v[2] > 0 ? 1 : -1;
  for (int i = 0; i < n; ++i) poke(v[0] + i * dir, peek(v[1] + i * dir));
}

// WAIT n [, m]
void cmd_wait() {
  int16_t v[2];
  if (stmt_args(v, 1, 2), !stmt_runs()) return;
  int frames = v[0] < 0 ? 0 : v[0];
  // Check runs do not wait at all, and debug runs wait at most 10 frames.
  if (g_check_mode) frames = 0;
  else if (g_debug_mode && frames > 10) frames = 10;
  ov_sleep_frames(frames);
}

// VIDEO a [, b]
void cmd_video() {
  int16_t v[2];
  if (stmt_args(v, 1, 2), !stmt_runs()) return;
  if (v[0] == 0) return;
  // Arguments pair up into modes: 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give 2, anything from 7
  // gives 3. The screen is cleared only when the mode changes.
  int m = v[0] >= 1 ? (v[0] - 1) / 2 : 0;
  if (m > 3) m = 3;
  if (m != g.videomode) {
    g.videomode = uint8_t(m);
    screen_cls();
  }
}

// CONT
void cmd_cont() {
  if (g.reading) {
    g.pc = nullptr;
    return;
  }
  // Inside a program CONT restarts its own line; typed as a command it goes to the line where the
  // last report stopped. The text begins 3 bytes into the record.
  uint8_t* r = list_record_of(in_program(g.pc) ? g.pc : g.pcbreak);
  if (r) g.pc = r + 3;
}

// OK [a]
void cmd_ok() {
  int16_t v[1] = {0};
  const int n = stmt_args(v, 0, 1);
  if (!stmt_runs()) return;
  if (n == 1 && v[0] == 2)
    g.key_flg |= KF_QUIET;
  else
    g.key_flg &= uint16_t(~KF_QUIET);
  // Typed outside a program, OK ends the command through g.err without being an error:
  // basic_execute returns 0 with no report, so exec writes no prompt.
  if (!in_program(g.pc)) g.err = E_OKSTMT;
}

void cmd_run() {
  if (g.reading) {
    g.pc = nullptr;
    return;
  }
  g.gosubdepth = g.fordepth = 0;
  key_clear();
  // A null g.pc with no program to run makes basic_execute finish the command normally.
  g.pc = (g.proglen > 0 && rec_ok(list_base())) ? list_base() + 3 : nullptr;
}

// Runs the statement whose first token is t, with g.pc just after it. A handler reports back
// through g.err, through g_result, or by setting g.pc to null to end the command.
void statement(int t) {
  int16_t v[5];
  switch (t) {
    case T_VAR:
    case K_LBRACKET: token_back(); command_let(K_EQ); break;
    case K_LET: command_let(K_COMMA); break;
    case K_IF: cmd_if(); break;
    // An ELSE met as a statement means the true part has just run, so the rest of the line is
    // skipped.
    case K_ELSE:
    case K_REM: skip_line(); break;
    case K_FOR: cmd_for(); break;
    case K_NEXT: cmd_next(); break;
    case K_GOTO: cmd_goto(false); break;
    case K_GOSUB:
    case K_GSB: cmd_goto(true); break;
    case K_RETURN:
    case K_RTN: cmd_return(); break;
    case K_PRINT:
    case K_QUESTION: cmd_print(); break;
    case K_LOCATE:
    case K_LC: cmd_locate(); break;
    case K_CLS: if (token_end(), stmt_runs()) screen_cls(); break;
    case K_SCROLL: if (stmt_args(v, 1, 1), stmt_runs()) screen_scroll(v[0]); break;
    case K_INPUT: cmd_input(); break;
    case K_POKE: cmd_poke(); break;
    case K_COPY: cmd_copy(); break;
    case K_DRAW: cmd_draw(); break;
    case K_WAIT: cmd_wait(); break;
    case K_CLV:
    case K_CLEAR: if (token_end(), stmt_runs()) std::memset(mem(A_VAR), 0, 256); break;
    case K_CLK: if (token_end(), stmt_runs()) key_clear(); break;
    // The font has 8 bytes a character, so the 256 bytes from #700 (1792) restore characters 224
    // to 255.
    case K_CLP: if (token_end(), stmt_runs()) std::memcpy(mem(A_PCG), CHAR_PATTERN_JP + A_PCG, 256); break;
    case K_CLT: if (token_end(), stmt_runs()) g.tick = g.second = 0; break;
    case K_SRND: if (stmt_args(v, 1, 1), stmt_runs()) rnd_seed(v[0]); break;
    case K_VIDEO: cmd_video(); break;
    case K_BEEP:
      // The board's period and length counters are scaled by 0 here: only PLAY is heard.
      if (stmt_args(v, 0, 2), stmt_runs()) sound_reset();
      break;
    case K_PLAY: {
      const int n = stmt_args(v, 0, 1);
      if (!stmt_runs()) break;
      g.playtext = (n == 1 && v[0] >= A_PCG) ? uint16_t(v[0]) : 0;  // signed: -1 is below #700
      g.tempo = 120;
      g.beepperiod = g.beeplen = 0;
      break;
    }
    case K_TEMPO: if (stmt_args(v, 1, 1), stmt_runs()) g.tempo = uint16_t(v[0]); break;
    // From here to SLEEP the arguments are checked for syntax and count, with no other effect.
    case K_LED: stmt_args(v, 1, 1); break;
    case K_OUT:
    case K_UART:
    case K_BPS:
    case K_WSLED: stmt_args(v, 1, 2); break;
    case K_PWM: stmt_args(v, 2, 3); break;
    case K_SWITCH: stmt_args(v, 0, 2); break;
    case K_CLO:
    case K_SLEEP: token_end(); break;
    case K_AT:
      while (*g.pc && *g.pc != ':') ++g.pc;
      token_end();
      break;
    case K_NEW:
      if (token_end(), g.err) break;
      if (!g.reading) list_new();
      g.pc = nullptr;
      break;
    case K_LIST: command_list(); break;
    case K_RENUM: command_renum(); break;
    case K_SAVE: command_save(); break;
    // After an error g.pc stays, since basic_printError uses it to find the line to name.
    case K_LOAD: command_load(false); if (!g.err) g.pc = nullptr; break;
    case K_LRUN: command_load(true); break;
    case K_FILES: command_files(); break;
    case K_RUN: cmd_run(); break;
    case K_END:
      if (!g.reading) g.pcbreak = nullptr;
      g.pc = nullptr;
      break;
    case K_CONT: cmd_cont(); break;
    case K_OK: cmd_ok(); break;
    case K_HELP: if (token_end(), stmt_runs()) put_str("#000 CHAR\n#700 PCG\n#800 VAR\n#900 VRAM\n#C00 LIST\n"); break;
    case K_RESET: g_result = 2; break;
    default:
      if (!extension_command(t)) raise(E_SYNTAX);
      break;
  }
}

}  // namespace

// Returns how many arguments were read. Entries of v beyond that count are left untouched, so
// callers test the count or preset v.
int stmt_args(int16_t* v, int min, int max) {
  int n = 0;
  if (stmt_at_end()) {
    if (min > 0) raise(E_SYNTAX);
    return 0;
  }
  for (;;) {
    const int16_t x = token_expression();
    if (g.err) return n;
    if (n < max) v[n] = x;
    ++n;
    if (token_get() != K_COMMA) break;
  }
  token_back();
  if (n < min || n > max) raise(E_SYNTAX);
  token_end();
  return n;
}

bool stmt_at_end() {
  const int t = token_get();
  token_back();
  // ELSE counts as an end, so a statement without arguments may stand right before it. The token
  // is given back either way.
  return t == T_END || t == K_ELSE;
}

int extension_command(int tok) {
  if (tok != T_CONSOLELOG) return 0;
  // CONSOLE.LOG a
  const int16_t a = token_expression();
  // 1 means the word was recognised, even after an error; 0 would make statement() raise a syntax
  // error.
  if (g.err || (token_end(), !stmt_runs())) return 1;
  put_str("console.log: ");
  put_num(a);
  put_c('\n');
  if (a >= A_PCG) {  // signed: a negative value is below #700
    print_text(a, 127);
    put_c('\n');
  }
  return 1;
}

void basic_printError() {
  if (g.key_flg & KF_QUIET) return;
  g.reporting = 1;
  screen().show_cursor();
  put_str(error_message(g.err));
  if (const uint8_t* r = list_record_of(g.pc)) {
    put_str(" in ");
    put_num(rec_num(r));
    put_c('\n');
    put_num(rec_num(r));
    put_c(' ');
    for (const uint8_t* t = r + 3; *t && t < r + r[2] + 4; ++t) put_c(*t);
    // Remembered for CONT; a report outside the program leaves the earlier place alone.
    g.pcbreak = g.pc;
  }
  put_c('\n');
  sound_reset();
  g.reporting = 0;
}

// Answers 1 when the command ran to its end, 0 after an error, a break or a typed OK, and 2 when a
// line was entered or RESET ran. exec writes the prompt only for 1 and clears the keys only for 0.
int basic_execute(uint8_t* text) {
  g.pc = text;
  // The command buffer is reused, so tokens remembered for its addresses may belong to the
  // previous command.
  token_cache_clear();
  g.inexpr = 0;
  g.gosubdepth = g.fordepth = 0;
  g.err = E_NONE;
  g_result = -1;
  if (!text) return 1;
  for (;;) {
    uint8_t* p = statement_at(g.pc);
    if (*p == 0) {
      // The end of typed text ends the command, while the end of a program line leads to the next
      // one until there is none.
      if (!in_program(p) || !(p = list_next_line(p))) return 1;
      g.pc = p;
      continue;
    }
    g.pc = p;
    if (*p == '\'') {
      skip_line();
      continue;
    }
    if (g_debug_mode && dbg_hook_wanted(p)) {
      dbg_hook();
      if (g.err) return 0;
    }
    if (!stmt_cached(p)) {
      const int t = token_get();
      // A number at the start of typed text is a program line to store; inside the program it
      // falls through to statement().
      if (t == T_NUM && !in_program(g.lasttoken)) {
        list_enter();
        if (g.err == E_NONE) return 2;
        basic_printError();
        return g.err == E_SYNTAX ? 2 : 0;
      }
      statement(t);
    }
    if (g.err) {
      if (g.err != E_OKSTMT) basic_printError();
      return 0;
    }
    if (g_result >= 0) return g_result;
    // Checked after the statement, so g.pc is already where the run would go on. An end of input
    // stops silently; other breaks are reported.
    if (stop_requested()) {
      if (g_brk.load() & BRK_EOF) return 0;
      g.err = E_BREAK;
      basic_printError();
      return 0;
    }
    if (!g.pc) return 1;
  }
}

// Reads a line along each way an IF can send it, with g.reading set, and returns E_SYNTAX for the
// first syntax error or E_NONE. The position is restored afterwards, but g.err is cleared, so a
// caller must not rely on an earlier error surviving.
uint8_t line_fault(uint8_t* text) {
  uint8_t* const saved_pc = g.pc;
  uint8_t* const saved_last = g.lasttoken;
  const uint8_t saved_inexpr = g.inexpr;
  // Ways still to read, by where each starts: every IF adds one, and an IF takes at least three
  // of the 254 characters a line holds.
  uint8_t* ways[96];
  // 254 / 3 allows 84 IFs; with the line's own start that is 85 ways, within the 96 places.
  int count = 0;
  ways[count++] = text;
  uint8_t fault = E_NONE;
  g.reading = 1;
  while (fault == E_NONE && count > 0) {
    g.pc = ways[--count];
    for (;;) {
      uint8_t* const p = statement_at(g.pc);
      if (*p == 0 || *p == '\'') break;
      g.pc = p;
      g.err = E_NONE;
      g.branch = nullptr;
      g.inexpr = 0;
      g_result = -1;
      token_cache_clear();
      statement(token_get());
      // Only a syntax error is a fault of the line; other errors may depend on values not known
      // yet and merely end this way.
      if (g.err == E_SYNTAX) {
        fault = g.err;
        break;
      }
      if (g.branch && count < int(std::size(ways))) ways[count++] = g.branch;
      // The way ends where the board's goes elsewhere or stops (a label that names no line).
      if (g.err || g_result >= 0 || !g.pc || g.pc <= p) break;
    }
  }
  g.reading = 0;
  g.err = E_NONE;
  g.branch = nullptr;
  g_result = -1;
  g.pc = saved_pc;
  g.lasttoken = saved_last;
  g.inexpr = saved_inexpr;
  // Nothing remembered during the reading may be used by the run that follows.
  token_cache_clear();
  return fault;
}

}  // namespace ov
