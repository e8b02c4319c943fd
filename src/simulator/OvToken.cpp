// Orvane_App tokeniser: the keyword table, number forms and the token memo.
#include "simulator/OvToken.h"

#include "simulator/OvExprCode.h"

#include <array>
#include <string_view>

namespace ov {

TokOne g_tokone;
TokMemo g_tokmemo[2][LIST_SIZE];
uint16_t g_tokmemo_gen = 1;
bool g_tokmemo_on = false;

namespace {

// The keyword table in its fixed order: a keyword's token is 4 + its position, the first
// KEYWORDS_EXPR entries are the only ones tried inside an expression, and an earlier entry wins
// over a later one that shares its start ("<=" before "<"). grep ORDER TOKENS
constexpr std::array<std::string_view, KEYWORDS> TOKENS = {
    "&&", "||", "~", "&", "^", ">>", "<<", "*", "/", "%", "MOD", "+", "-", "|", "==", "=",
    "!=", "<>", "><", "<=", "<", ">=", ">", "AND", "OR", "!", "NOT", "[", "]", "(", ")", "\"",
    "@", "USR(", "ABS(", "RND(", "ASC(", "INKEY(", "TICK(", "SCR(", "PEEK(", "POINT(", "IN(",
    "ANA(", "I2CR(", "I2CW(", "BTN(", "POS(", "SOUND(", "VPEEK(", "LEN(", "FILE()", "LINE()",
    "LEFT", "RIGHT", "UP", "DOWN", "SPACE", "FREE()", "VER(", "IOT.IN()", "SIN(", "COS(",
    "LET", "IF", "FOR", "NEXT", "GOTO", "GSB", "RTN", "GOSUB", "RETURN", "?", "LC", "PRINT",
    "LOCATE", "POKE", "SCROLL", "COPY", "WAIT", "OUT", "PWM", "LED", "BEEP", "PLAY", "TEMPO",
    "UART", "SRND", "CLT", "CLS", "CLV", "CLK", "CLP", "CLO", "CLEAR", "VIDEO", "SLEEP",
    "INPUT", "REM", "DRAW", "NEW", "LIST", "RUN", "END", "STOP", "CONT", "LOAD", "LRUN",
    "SAVE", "FILES", "RENUM", "BPS", "SWITCH", "OK", "HELP", "RESET", "ELSE", "TO", "STEP",
    "THEN", "'", ",", "IOT.OUT", "WS.LED", "CHR$(", "STR$(", "DEC$(", "HEX$(", "BIN$(", ";"};
static_assert(TOKENS[K_NEXT - 4] == "NEXT" && TOKENS[K_ELSE - 4] == "ELSE" &&
              TOKENS[K_SEMI - 4] == ";" && TOKENS[K_COS - 4] == "COS(");

// Character classes, one table for the scanner.
enum : uint8_t { C_DIGIT = 1, C_HEX = 2, C_LETTER = 4 };
constexpr std::array<uint8_t, 256> make_classes() {
  std::array<uint8_t, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = C_DIGIT | C_HEX;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = C_LETTER;
  for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = C_LETTER | C_HEX;
  return t;
}
constexpr auto CLASS = make_classes();

constexpr std::array<uint8_t, 256> make_upper() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c);
  return t;
}
constexpr auto UPPER = make_upper();

// Keywords by their first character, in table order: the first character of an entry must equal
// the token's first (non-space) character, so only these need trying.
struct FirstIndex {
  uint8_t count[256]{};
  uint8_t list[256][12]{};
};
constexpr FirstIndex make_first() {
  FirstIndex f{};
  for (int k = 0; k < KEYWORDS; ++k) {
    const uint8_t c = uint8_t(TOKENS[k][0]);
    f.list[c][f.count[c]++] = uint8_t(k);
  }
  return f;
}
constexpr FirstIndex FIRST = make_first();
static_assert([] {
  for (int c = 0; c < 256; ++c)
    if (FIRST.count[c] > 12) return false;
  return true;
}());

// Hex digit value, or -1.
inline int hexval(uint8_t c) {
  c = UPPER[c];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int scan_keyword(uint8_t* p, int limit) {
  const uint8_t first = UPPER[*p];
  const int n = FIRST.count[first];
  for (int i = 0; i < n; ++i) {
    const int k = FIRST.list[first][i];
    if (k >= limit) break;
    const std::string_view w = TOKENS[k];
    uint8_t* q = p + 1;
    size_t j = 1;
    for (; j < w.size(); ++j) {
      while (*q == ' ') ++q;
      if (UPPER[*q] != uint8_t(w[j])) break;
      ++q;
    }
    if (j == w.size()) {
      g.pc = q;
      return k + 4;
    }
  }
  return -1;
}

// The scan itself: sets lasttoken, pc and tokval.
int token_scan() {
  uint8_t* p = g.pc;
  while (*p == ' ') ++p;
  g.lasttoken = p;
  g.tokval = 0;
  const uint8_t c = *p;
  if (c == ':' || c == 0) {
    g.pc = p;
    return T_END;
  }
  if (CLASS[c] & C_DIGIT) {
    uint16_t v = 0;
    while ((CLASS[*p] & C_DIGIT) || *p == ' ') {
      if (*p != ' ') v = uint16_t(v * 10 + (*p - '0'));
      ++p;
    }
    g.pc = p;
    g.tokval = int16_t(v);
    return T_NUM;
  }
  if (c == '#' || c == '`') {
    const bool hex = c == '#';
    ++p;
    while (*p == ' ') ++p;
    uint16_t v = 0;
    int digits = 0;
    for (;;) {
      while (*p == ' ' && digits > 0) ++p;
      const int d = hex ? hexval(*p) : (*p == '0' || *p == '1' ? *p - '0' : -1);
      if (d < 0) break;
      // A hex digit before L or N starts ELSE or AND: #1ELSE is 1 then ELSE.
      if (hex) {
        const uint8_t nx = UPPER[p[1]];
        if (nx == 'L' || nx == 'N') break;
      }
      v = uint16_t(hex ? (v << 4) | d : (v << 1) | d);
      ++digits;
      ++p;
    }
    g.pc = p;
    if (digits == 0) return T_CHAR;
    g.tokval = int16_t(v);
    return T_NUM;
  }
  const int k = scan_keyword(p, g.inexpr ? KEYWORDS_EXPR : KEYWORDS);
  if (k > 0) return k;
  g.pc = p;
  if (extension_parse()) return T_CONSOLELOG;
  g.pc = p + 1;
  if (CLASS[c] & C_LETTER) {
    g.tokval = int16_t(VAR_A + (UPPER[c] - 'A'));
    return T_VAR;
  }
  return T_CHAR;
}

}  // namespace

const char* token_text(int tok) {
  static char buf[KEYWORDS][10];
  if (tok < 4 || tok >= 4 + KEYWORDS) return "";
  char* b = buf[tok - 4];
  if (!b[0]) TOKENS[tok - 4].copy(b, 9);
  return b;
}

void token_invalidate() {
  g_tokone.valid = false;
  if (++g_tokmemo_gen == 0) {
    std::memset(g_tokmemo, 0, sizeof g_tokmemo);
    g_tokmemo_gen = 1;
  }
  g_tokmemo_on = *mem(A_ENDMARK) == 0 && g_caches_on;
}

int token_get_slow() {
  const int type = token_scan();
  g_tokone = TokOne{g_caches_on, g.pc, g.tokval, type};
  return type;
}

int token_scan_memo(TokMemo& m) {
  const int type = token_scan();
  m = TokMemo{g_tokmemo_gen, uint16_t(g.pc - list_base()), g.tokval, uint16_t(type)};
  g_tokone = TokOne{g_caches_on, g.pc, g.tokval, type};
  return type;
}

int token_end() {
  const int t = token_get();
  token_back();
  if (t != T_END && t != K_ELSE) raise(E_SYNTAX);
  return t;
}

int extension_parse() {
  static constexpr char WORD[] = "CONSOLE.LOG";
  uint8_t* p = g.pc;
  for (int i = 0; WORD[i]; ++i, ++p)
    if (UPPER[*p] != uint8_t(WORD[i])) return 0;
  g.pc = p;
  return T_CONSOLELOG;
}

}  // namespace ov
