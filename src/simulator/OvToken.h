// Orvane_App tokeniser and expression evaluator: keywords, numbers, operators, functions.
#pragma once

#include "simulator/OvState.h"

#include <cstdint>

namespace ov {

// Token types: 0 end of statement, 1 variable, 2 number, 3 other character, 4-133 keywords
// (4 + position in TOKENS), 1000 the extension word CONSOLE.LOG.
enum Tok : int {
  T_END = 0, T_VAR = 1, T_NUM = 2, T_CHAR = 3,
  K_LAND = 4, K_LOR, K_TILDE, K_AMP, K_XOR, K_SHR, K_SHL, K_MUL, K_DIV, K_PERCENT, K_MOD,
  K_PLUS, K_MINUS, K_BOR, K_EQEQ, K_EQ, K_NE1, K_NE2, K_NE3, K_LE, K_LT, K_GE, K_GT, K_AND,
  K_OR, K_BANG, K_NOT, K_LBRACKET, K_RBRACKET, K_LPAREN, K_RPAREN, K_QUOTE, K_AT, K_USR,
  K_ABS, K_RND, K_ASC, K_INKEY, K_TICK, K_SCR, K_PEEK, K_POINT, K_IN, K_ANA, K_I2CR, K_I2CW,
  K_BTN, K_POS, K_SOUND, K_VPEEK, K_LEN, K_FILE, K_LINE, K_LEFT, K_RIGHT, K_UP, K_DOWN,
  K_SPACE, K_FREE, K_VER, K_IOTIN, K_SIN, K_COS, K_LET, K_IF, K_FOR, K_NEXT, K_GOTO, K_GSB,
  K_RTN, K_GOSUB, K_RETURN, K_QUESTION, K_LC, K_PRINT, K_LOCATE, K_POKE, K_SCROLL, K_COPY,
  K_WAIT, K_OUT, K_PWM, K_LED, K_BEEP, K_PLAY, K_TEMPO, K_UART, K_SRND, K_CLT, K_CLS, K_CLV,
  K_CLK, K_CLP, K_CLO, K_CLEAR, K_VIDEO, K_SLEEP, K_INPUT, K_REM, K_DRAW, K_NEW, K_LIST,
  K_RUN, K_END, K_STOP, K_CONT, K_LOAD, K_LRUN, K_SAVE, K_FILES, K_RENUM, K_BPS, K_SWITCH,
  K_OK, K_HELP, K_RESET, K_ELSE, K_TO, K_STEP, K_THEN, K_APOS, K_COMMA, K_IOTOUT, K_WSLED,
  K_CHRS, K_STRS, K_DECS, K_HEXS, K_BINS, K_SEMI,
  T_CONSOLELOG = 1000,
};
static_assert(K_NEXT == 70 && K_SEMI == 133 && K_ELSE == 120, "keyword numbers follow TOKENS");

constexpr int KEYWORDS = 130;      // entries of TOKENS
constexpr int KEYWORDS_EXPR = 67;  // entries tried inside an expression (up to NEXT)

// Keyword spelling by token number (4-133).
const char* token_text(int tok);

// Reads one token at g.pc and advances; the value is left in g.tokval, its start in g.lasttoken.
inline int token_get();
// The scan without the memo (text outside the program area).
int token_get_slow();
// Memo of scanned tokens over the program area (#C00-#FFF), per in-expression flag. A token is
// a pure function of the text and that flag; every write to program memory bumps the
// generation, so a stale entry is never used. Only used while the end mark #1000 is 0: then no
// scan that starts in the program can read past it.
struct TokMemo {
  uint16_t gen;
  uint16_t end;  // offset after the token; its start is found again by skipping spaces
  int16_t val;
  uint16_t type;
};
extern TokMemo g_tokmemo[2][LIST_SIZE];
extern uint16_t g_tokmemo_gen;
extern bool g_tokmemo_on;
// Scans and remembers the token in m.
int token_scan_memo(TokMemo& m);
// Puts the token just read back.
inline void token_back();
// Reads one token and puts it back; reports "Syntax error" unless it ends the statement (end
// or ELSE). Returns the token.
int token_end();
// Evaluates one expression at g.pc (signed 16 bit).
int16_t token_expression();
// Recognises CONSOLE.LOG at g.pc (letters in any case, no spaces): 1000 and advances, else 0.
int extension_parse();
// 256 x sine of a degrees, rounded.
int sin360(int a);
// One step of the generator: (w >> 1) mod n for n > 0, else 0.
int OVB_random(int n);
// Drops every remembered token (text changed, or a fresh statement).
void token_invalidate();
// One-token cache: reading again at the start of the token read last returns it without a scan
// (the evaluator reads one token too many at the end of every level and puts it back).
struct TokOne {
  bool valid = false;
  uint8_t* end = nullptr;
  int16_t val = 0;
  int type = 0;
};
extern TokOne g_tokone;
// Forgets the one-token cache only.
inline void token_cache_clear() { g_tokone.valid = false; }

}  // namespace ov

inline void ov::token_back() { g.pc = g.lasttoken; }

inline int ov::token_get() {
  if (g_tokone.valid && g.pc == g.lasttoken) {
    g.pc = g_tokone.end;
    g.tokval = g_tokone.val;
    return g_tokone.type;
  }
  uint8_t* const base = list_base();
  const unsigned long off = static_cast<unsigned long>(g.pc - base);
  if (!g_tokmemo_on || off >= LIST_SIZE) return token_get_slow();
  TokMemo& m = g_tokmemo[g.inexpr ? 1 : 0][off];
  if (m.gen != g_tokmemo_gen) return token_scan_memo(m);
  uint8_t* p = g.pc;
  while (*p == ' ') ++p;
  g.lasttoken = p;
  g.pc = base + m.end;
  g.tokval = m.val;
  g_tokone = TokOne{true, g.pc, m.val, m.type};
  return m.type;
}
