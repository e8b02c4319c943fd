// The board's tokens: its keyword table in its fixed order and the one rule that reads a token
// from its text. Orvane_App's interpreter reads every token of a program with it, the desktop's
// monitor reads the lines typed to a board with it, and the desktop's readers of program text
// (renumbering, line-number removal, the check) read programs with it, so all take the same
// words from the same text.
//
// Plain C++ without exceptions, run-time types or heap. The scan is always inlined: the
// interpreter's scan of a direct command or a fresh program line is a hot path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ov {

// Token types: 0 end of statement, 1 variable, 2 number, 3 other character, 4-133 keywords
// (4 + position in the table), 1000 the extension word CONSOLE.LOG.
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
static_assert(K_NEXT == 70 && K_SEMI == 133 && K_ELSE == 120, "keyword numbers follow the table");

constexpr int KEYWORDS = 130;      // entries of the table
constexpr int KEYWORDS_EXPR = 67;  // entries tried inside an expression (up to NEXT)

// Hidden from the dynamic linker: the scan then reads its tables directly, not through the
// global offset table of position-independent code.
namespace [[gnu::visibility("hidden")]] detail {

// The keyword table in its fixed order: a keyword's token is 4 + its position, the first
// KEYWORDS_EXPR entries are the only ones tried inside an expression, and an earlier entry wins
// over a later one that shares its start ("<=" before "<"). grep ORDER TOKENS
inline constexpr std::array<std::string_view, KEYWORDS> TOKENS = {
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
              TOKENS[K_SEMI - 4] == ";" && TOKENS[K_COS - 4] == "COS(" && K_NEXT - 4 == KEYWORDS_EXPR - 1,
              "keyword numbers follow the table");

// The extension word, read after the table found nothing: letters in any case, no spaces.
inline constexpr std::string_view EXTENSION_WORD = "CONSOLE.LOG";

// Character classes, one table for the scanner.
enum : uint8_t { C_DIGIT = 1, C_HEX = 2, C_LETTER = 4 };
constexpr std::array<uint8_t, 256> make_classes() {
  std::array<uint8_t, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = C_DIGIT | C_HEX;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = C_LETTER;
  for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = C_LETTER | C_HEX;
  return t;
}
inline constexpr auto CLASS = make_classes();

constexpr std::array<uint8_t, 256> make_upper() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c);
  return t;
}
inline constexpr auto UPPER = make_upper();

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
inline constexpr FirstIndex FIRST = make_first();
static_assert([] {
  for (int c = 0; c < 256; ++c)
    if (FIRST.count[c] > 12) return false;
  return true;
}());

// The binding of each binary operator by its token (binding_of).
constexpr std::array<uint8_t, 4 + KEYWORDS> make_binding() {
  std::array<uint8_t, 4 + KEYWORDS> b{};
  b[K_LOR] = b[K_OR] = 1;
  b[K_LAND] = b[K_AND] = 2;
  for (int t : {K_EQEQ, K_EQ, K_NE1, K_NE2, K_NE3, K_LT, K_LE, K_GT, K_GE}) b[std::size_t(t)] = 3;
  for (int t : {K_PLUS, K_MINUS, K_BOR}) b[std::size_t(t)] = 4;
  for (int t : {K_AMP, K_XOR, K_SHR, K_SHL, K_MUL, K_DIV, K_PERCENT, K_MOD}) b[std::size_t(t)] = 5;
  return b;
}
inline constexpr auto BINDING = make_binding();

// Hex digit value, or -1.
inline int hexval(uint8_t c) {
  c = UPPER[c];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace detail

// How tightly a binary operator binds, loosest first: 1 OR, 2 AND, 3 comparisons, 4 sums, 5
// products; 0 for a token that is no binary operator, where an expression ends.
constexpr int binding_of(int tok) {
  return tok >= 0 && tok < int(detail::BINDING.size()) ? detail::BINDING[std::size_t(tok)] : 0;
}

// Keyword spelling by token number (4-133), "" for any other number.
inline const char* token_text(int tok) {
  // Every entry is a string literal, so its text ends with a NUL.
  return tok >= 4 && tok < 4 + KEYWORDS ? detail::TOKENS[tok - 4].data() : "";
}

// The keyword that starts at p (a non-space character) with the first limit entries of the
// table: letters in any case, spaces inside a keyword passed over, the earliest entry that
// matches. Its token, with *length set to the characters it takes; or 0.
[[gnu::always_inline]] inline int keyword_at(const uint8_t* p, int limit, int* length) {
  using namespace detail;
  const uint8_t first = UPPER[*p];
  const int n = FIRST.count[first];
  for (int i = 0; i < n; ++i) {
    const int k = FIRST.list[first][i];
    if (k >= limit) break;
    const std::string_view w = TOKENS[k];
    const uint8_t* q = p + 1;
    size_t j = 1;
    for (; j < w.size(); ++j) {
      while (*q == ' ') ++q;
      if (UPPER[*q] != uint8_t(w[j])) break;
      ++q;
    }
    if (j == w.size()) {
      *length = int(q - p);
      return k + 4;
    }
  }
  return 0;
}

// The extension word at p: its length, or 0.
inline int extension_at(const uint8_t* p) {
  for (size_t i = 0; i < detail::EXTENSION_WORD.size(); ++i)
    if (detail::UPPER[p[i]] != uint8_t(detail::EXTENSION_WORD[i])) return 0;
  return int(detail::EXTENSION_WORD.size());
}

// One token as the board reads it from text that ends with a NUL. Byte is uint8_t or const
// uint8_t, as the text is given.
template <class Byte>
struct Scanned {
  int type;       // a Tok
  int16_t value;  // a number's value; a variable's letter, 0 for A
  Byte* start;    // the token, after the spaces before it
  Byte* end;      // where the next token is read (at a ":" or the NUL for T_END)
};

// Reads the token at text: spaces before it are passed over; a number runs over its digits and
// the spaces between them (# hexadecimal, ` binary); inside an expression (in_expression) only
// the first KEYWORDS_EXPR entries of the table are tried; then the extension word; else one
// letter is a variable and any other character stands for itself.
template <class Byte>
[[gnu::always_inline]] inline Scanned<Byte> scan_token(Byte* text, bool in_expression) {
  static_assert(std::is_same_v<std::remove_const_t<Byte>, uint8_t>, "the board's text is bytes");
  using namespace detail;
  Byte* p = text;
  while (*p == ' ') ++p;
  Byte* const start = p;
  const uint8_t c = *p;
  if (c == ':' || c == 0) return {T_END, 0, start, start};
  if (CLASS[c] & C_DIGIT) {
    uint16_t v = 0;
    while ((CLASS[*p] & C_DIGIT) || *p == ' ') {
      if (*p != ' ') v = uint16_t(v * 10 + (*p - '0'));
      ++p;
    }
    return {T_NUM, int16_t(v), start, p};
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
    if (digits == 0) return {T_CHAR, 0, start, p};
    return {T_NUM, int16_t(v), start, p};
  }
  int length = 0;
  if (const int k = keyword_at(p, in_expression ? KEYWORDS_EXPR : KEYWORDS, &length))
    return {k, 0, start, start + length};
  if (const int n = extension_at(p)) return {T_CONSOLELOG, 0, start, start + n};
  if (CLASS[c] & C_LETTER) return {T_VAR, int16_t(UPPER[c] - 'A'), start, start + 1};
  return {T_CHAR, 0, start, start + 1};
}

// Where the line editor takes a typed program line's text to start, given the start of its
// number token: after the number's last decimal digit (spaces may stand between its digits, as a
// number is read), less one separating space. A number written with # or ` starts no digit run,
// so the board keeps it in the text.
template <class Byte>
inline Byte* line_text_of(Byte* number) {
  Byte* text = number;
  for (Byte* p = number; *p == ' ' || (*p >= '0' && *p <= '9'); ++p)
    if (*p != ' ') text = p + 1;
  if (*text == ' ') ++text;
  return text;
}

}  // namespace ov
