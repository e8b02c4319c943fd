/*
 * Turns a listing in an arithmetic-like Thumb notation into 16-digit binary words and a report of
 * cycles, sizes and errors. HandAssembleClass first fills the shared form tables through InitHA,
 * then builds one HACodeClass for a line of code; that object splits the line into tokens, picks a
 * form number in CheckType and encodes its fields from the tables. The number's hundreds and its
 * last two digits index those tables. Jumps are encoded twice, since label distances are known
 * once the whole listing has been read. Errors gather as text on their line and do not stop the
 * run.
 */
#include "handasm/HandAssemble.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <unordered_map>

namespace handasm {

// Takes digits of either case for bases up to 16. A number too large for long long gives LLONG_MAX
// and still succeeds, so that the caller's range check reports it; value is left alone when the
// text is refused.
bool readBase(const std::string& digits, int base, long long& value) {
  if (digits.empty()) return false;
  unsigned long long v = 0;
  bool saturated = false;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    if (d >= base) return false;
    // Saturating does not end the loop: the digits that follow are still checked, so a bad one
    // refuses the text however long it is.
    if (!saturated) {
      // Tested before multiplying, so v never overflows. In base 10 with v at 922337203685477580,
      // a 7 still fits and gives LLONG_MAX exactly, while an 8 saturates.
      if (v > (static_cast<unsigned long long>(LLONG_MAX) - d) / base) saturated = true;
      else v = v * base + d;
    }
  }
  value = saturated ? LLONG_MAX : static_cast<long long>(v);
  return true;
}

bool readDecimal(const std::string& text, long long& value) {
  if (text.empty()) return false;
  bool negative = false;
  std::string digits = text;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  if (!readBase(digits, 10, value)) return false;
  // A saturated magnitude goes to the other end of the range, so a huge negative number stays
  // below every lower bound it is checked against.
  if (negative) value = value == LLONG_MAX ? LLONG_MIN : -value;
  return true;
}

// Writes sign and magnitude, not two's complement: -26 gives "-1A". Zero needs its own return
// because the digit loop would leave the text empty.
std::string hexUpper(long long value) {
  static const char* d = "0123456789ABCDEF";
  if (value == 0) return "0";
  // The magnitude in unsigned arithmetic, where the most negative value has one too.
  const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string s;
  for (auto v = magnitude; v; v >>= 4) s.insert(s.begin(), d[v & 15]);
  return value < 0 ? "-" + s : s;
}

}  // namespace handasm

namespace {

using namespace handasm;

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 0x7F can be; hence the
  // cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool equalsCI(const std::string& a, const std::string& b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

// Returns npos for an empty what, which would otherwise match everywhere and keep replaceAllCI
// from ending.
std::size_t findCI(const std::string& text, const std::string& what, std::size_t from = 0) {
  if (what.empty() || text.size() < what.size()) return std::string::npos;
  for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < what.size() && same; ++k)
      same = std::toupper(static_cast<unsigned char>(text[i + k])) ==
             std::toupper(static_cast<unsigned char>(what[k]));
    if (same) return i;
  }
  return std::string::npos;
}

// The search goes on behind the inserted text, so a replacement may contain what it replaces
// ("CALL" by "CALL ") without looping. It also means one pass does not finish runs: four blanks
// replaced pairwise become two, and the caller has to repeat.
void replaceAllCI(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = findCI(text, from);
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    at = findCI(text, from, at + to.size());
  }
}

void spaceAround(std::string& text, const std::string& what) {
  replaceAllCI(text, what, " " + what + " ");
}

std::string trim(const std::string& s, const char* blanks = " \t") {
  const auto b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

// Gives no leading zeros; FillZero brings the digits to the width of their field.
std::string toBinary(unsigned long long v) {
  if (v == 0) return "0";
  std::string s;
  while (v) {
    s.insert(s.begin(), static_cast<char>('0' + (v & 1)));
    v >>= 1;
  }
  return s;
}

// Digits beyond 64 would be shifted out at the top, so callers cut the text to its last 64 first.
unsigned long long bitsValue(const std::string& bits) {
  unsigned long long v = 0;
  for (char c : bits) v = (v << 1) | (c == '1' ? 1 : 0);
  return v;
}

// The report of an operand the form cannot take, the operand as it was written.
std::string wrongParameter(const std::string& operand) { return operand + " is wrong parameter..."; }

// The token of a form's operand that takes a number; -1 when every field is a register.
int numberToken(int type) {
  // Tokens count from 0. R1=R2<<5 splits into R1, =, R2, << and 5, so form 302 has its number at
  // 4; R0+=5 splits + from = and has it at 3.
  switch (type) {
    case 100: case 500: return 2;
    case 200: case 206: case 207: case 401: return 5;
    case 201: case 208: case 209: case 410: case 411: return 3;
    case 300: case 301: case 302: case 303: case 306: case 307: return 4;
    case 510: case 511: case 512: return 1;
    default: return -1;
  }
}

// Width in bits. Together with the opcode and the register fields it fills the 16 bits: form 302
// has 5 opcode digits, 5 for the shift and 3 for each of two registers.
int numberWidth(int type) {
  switch (type) {
    case 510: case 511: case 100: case 300: case 301: case 410: case 411: case 500: return 8;
    case 512: return 11;
    case 200: case 201: case 302: case 303: case 401: case 206: case 207: case 208: case 209:
      return 5;
    case 306: case 307: return 3;
    default: return 0;
  }
}

bool shiftsUpTo32(int type) { return type == 303 || type == 401; }

// ChangeBin gives the registers of these forms four bits, enough for R0 to R15; elsewhere it gives
// three, which end at R7.
bool wideRegisters(int type) { return type == 102 || type == 317 || type == 514 || type == 515; }

// A register token is "R" and decimal digits; anything else in a register field is refused.
bool registerNumber(const std::string& token, long long& n) {
  if (token.size() < 2 || std::toupper(static_cast<unsigned char>(token[0])) != 'R') return false;
  return readBase(token.substr(1), 10, n);
}

// A number token: "`" base 2, "#" hexadecimal, else a decimal number with an optional sign.
bool numberToken(const std::string& token, long long& n) {
  if (token.empty()) return false;
  if (token[0] == '`') return readBase(token.substr(1), 2, n);
  if (token[0] == '#') return readBase(token.substr(1), 16, n);
  return readDecimal(token, n);
}

}  // namespace

namespace HandAssembleModule {

// A row holds the form number, the fixed leading bits, and the tokens of up to three fields in the
// order they are written, -1 for none. Row 304 reads tokens 4, 2, 0: R1=R2+R3 gives 0001100, then
// 011, 010 and 001. The DATA forms 602 to 604 have no opcode, since their bits come from the
// values.
const std::vector<FormRow>& formRows() {
  static const std::vector<FormRow> rows = {
      {100, "00100", 0, 2, -1},       {101, "0100011000", 2, 0, -1},  {102, "01000110", 0, 2, -1},
      {200, "01111", 5, 3, 0},        {201, "01110", 3, 1, 6},        {202, "0101110", 5, 3, 0},
      {203, "0101010", 3, 1, 6},      {204, "0111100000", -1, 3, 0},  {205, "0111000000", 1, 4, -1},
      {206, "10001", 5, 3, 0},        {207, "01101", 5, 3, 0},        {208, "10000", 3, 1, 7},
      {209, "01100", 3, 1, 7},        {210, "0101101", 5, 3, 0},      {211, "0101100", 5, 3, 0},
      {212, "0101001", 3, 1, 7},      {213, "0101000", 3, 1, 7},      {214, "1000100000", 3, 0, -1},
      {215, "0110100000", 3, 0, -1},  {216, "1000000000", 1, 5, -1},  {217, "0110000000", 1, 5, -1},
      {300, "00110", 0, 4, -1},       {301, "00111", 0, 4, -1},       {302, "00000", 4, 2, 0},
      {303, "00001", 4, 2, 0},        {304, "0001100", 4, 2, 0},      {305, "0001101", 4, 2, 0},
      {306, "0001110", 4, 2, 0},      {307, "0001111", 4, 2, 0},      {308, "0100000000", 4, 0, -1},
      {309, "0100000001", 4, 0, -1},  {310, "0100000010", 4, 0, -1},  {311, "0100000011", 4, 0, -1},
      {312, "0100001001", 3, 0, -1},  {313, "0100001100", 4, 0, -1},  {314, "0100001101", 4, 0, -1},
      {315, "0100001110", 5, 0, -1},  {316, "0100001111", 3, 0, -1},  {317, "01000100", 0, 4, -1},
      {400, "0100001110", 5, 0, -1},  {401, "00010", 5, 4, 0},        {402, "0100000100", 5, 0, -1},
      {403, "0100000111", 5, 0, -1},  {404, "1011101000", 4, 0, -1},  {405, "1011101001", 4, 0, -1},
      {406, "1011101011", 4, 0, -1},  {407, "0100000101", 5, 0, -1},  {408, "0100000110", 5, 0, -1},
      {410, "00110", 0, 3, -1},       {411, "00111", 0, 3, -1},       {412, "0100000000", 3, 0, -1},
      {413, "0100000001", 3, 0, -1},  {414, "0100000010", 3, 0, -1},  {415, "0100000011", 3, 0, -1},
      {416, "0100001100", 3, 0, -1},  {417, "0100001101", 3, 0, -1},  {418, "0100001110", 4, 0, -1},
      {500, "00101", 0, 2, -1},       {501, "0100001010", 2, 0, -1},  {502, "0100001000", 2, 0, -1},
      {510, "11010000", 1, -1, -1},   {511, "11010001", 1, -1, -1},   {512, "11100", 1, -1, -1},
      {513, "0100011101110000", -1, -1, -1},                          {514, "010001110", 1, -1, -1},
      {515, "010001111", 1, -1, -1},  {600, "1011010", -1, -1, -1},   {601, "1011110", -1, -1, -1},
      {602, "", -1, -1, -1},          {603, "", -1, -1, -1},          {604, "", -1, -1, -1},
      {700, "1011011001110010", -1, -1, -1},                          {701, "1011011001100010", -1, -1, -1},
      {702, "1011111100110000", -1, -1, -1},                          {703, "0000000000000000", -1, -1, -1},
  };
  return rows;
}

// Resets the tables completely before filling them, so repeated calls give the same contents. It
// has to run before a HACodeClass is built, whose constructor already reads opcodes and cycles.
void InitHA() {
  for (int g = 0; g < kGroups; ++g)
    for (int i = 0; i < kIndexes; ++i) {
      gHAType[g][i].clear();
      gHAPara1[g][i] = gHAPara2[g][i] = gHAPara3[g][i] = -1;
      // The usual cost of a group; the lines after the table loop set the exceptions. Cycle table
      // A holds the lower cost and B the upper one.
      const int cycles = g == 2 ? 2 : g == 5 ? 3 : 1;
      gHACycleA[g][i] = gHACycleB[g][i] = cycles;
    }
  for (const FormRow& r : formRows()) {
    // Form 317 lands at group 3, index 17. A new row must keep both below kGroups and kIndexes, or
    // it writes outside the tables.
    const int g = r.code / 100, i = r.code % 100;
    gHAType[g][i] = r.opcode;
    gHAPara1[g][i] = r.para1;
    gHAPara2[g][i] = r.para2;
    gHAPara3[g][i] = r.para3;
  }
  // Forms 102 and 317 can have the program counter as their destination, which makes them branch
  // and raises the upper cost.
  gHACycleB[1][2] = 3;
  gHACycleB[3][17] = 3;
  // The conditional jumps cost 1 when they fall through and keep the group's 3 as the upper cost
  // when taken.
  gHACycleA[5][10] = 1;
  gHACycleA[5][11] = 1;
  gHACycleA[7][2] = gHACycleB[7][2] = 2;
}

}  // namespace HandAssembleModule

using namespace HandAssembleModule;

// The replacements below build on one another, so their order matters. A line without a known form
// keeps type 0 and returns before encoding: it has an error but no machine code, and words() gives
// nothing for it.
HACodeClass::HACodeClass(const std::string& code, const std::string& whole, int lineNumber,
                         const std::string& lineLabel)
    : label(lineLabel), linenum(lineNumber), orgdata(whole) {
  // Tokenising: every step works on the whole text, letter case ignored.
  source = trim(code);
  // source keeps the written letter case and loses its blanks; written() later finds the operands
  // for the error texts in it.
  source.erase(std::remove(source.begin(), source.end(), ' '), source.end());
  std::string t = upper(source);
  for (const char* s : {"=", "+", "-", "[", "]"}) spaceAround(t, s);
  // Size marks: W or L right after "]" or after a leading DATA keyword.
  for (std::size_t at = t.find("] "); at != std::string::npos; at = t.find("] ", at + 1)) {
    const std::size_t k = at + 2;
    if (k < t.size() && (t[k] == 'W' || t[k] == 'L')) t.replace(k, 1, std::string(" ") + t[k] + " ");
  }
  if (t.rfind("DATA", 0) == 0 && t.size() > 4 && (t[4] == 'W' || t[4] == 'L'))
    t = "DATA " + std::string(1, t[4]) + " " + t.substr(5);
  for (const char* s : {"<<", ">>", "&", "^", "|", "*", "~"}) spaceAround(t, s);
  // A blank goes behind the word but not before it: IF0GOTO must stay one token for CheckType,
  // while its target becomes the next.
  replaceAllCI(t, "GOTO", "GOTO ");
  replaceAllCI(t, "GOSUB", "CALL ");
  replaceAllCI(t, "CALL", "CALL ");
  spaceAround(t, "(");
  spaceAround(t, ")");
  replaceAllCI(t, "rev", " rev ");
  // The step before has split REV16 into "rev 16" and REVSH into "rev SH". These two join them
  // again and so must come after it.
  replaceAllCI(t, "rev 16", " rev16 ");
  replaceAllCI(t, "rev SH", " revSH ");
  replaceAllCI(t, "PUSH", " PUSH ");
  replaceAllCI(t, "POP", " POP ");
  replaceAllCI(t, "DATA", "DATA ");
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '{' || c == '}'; }), t.end());
  std::replace(t.begin(), t.end(), ',', ' ');
  while (t.find("  ") != std::string::npos) replaceAllCI(t, "  ", " ");
  // Works once runs of blanks are down to one, as the mark was set off with blanks of its own.
  // memoryForm then reads the marks as sizes in bytes, 2 and 4.
  replaceAllCI(t, "] W", "] 2");
  replaceAllCI(t, "] L", "] 4");
  t = trim(t, " ");
  // The text now has single blanks and none at its ends, so splitting at every blank yields no
  // empty token.
  if (!t.empty()) {
    std::size_t from = 0;
    while (true) {
      const std::size_t sp = t.find(' ', from);
      param.push_back(t.substr(from, sp == std::string::npos ? std::string::npos : sp - from));
      if (sp == std::string::npos) break;
      from = sp + 1;
    }
  }
  CheckType();
  if (type == 0) return;
  encode(code);
}

// Looks at the first letter alone, so "Rx" counts as a register here and selects a register form.
// field() then names it as a wrong parameter, which tells more than a syntax error.
bool HACodeClass::IsReg(int token) const {
  return token >= 0 && token < static_cast<int>(param.size()) && !param[token].empty() &&
         std::toupper(static_cast<unsigned char>(param[token][0])) == 'R';
}

// False for a token outside the line, which lets CheckType and memoryForm ask about positions
// without checking the token count first.
bool HACodeClass::paramIs(int token, const std::string& text) const {
  return token >= 0 && token < static_cast<int>(param.size()) && equalsCI(param[token], text);
}

// Finds an operand as the user typed it, with its sign: token 3 of R0=-5 gives "-5". The tokens
// before it are searched too, so that in R1=R2+R1 the last operand is not found at the start of
// the line.
std::string HACodeClass::written(int token) const {
  const auto value = [](const std::string& t) {
    return !t.empty() && (std::isalnum(static_cast<unsigned char>(t[0])) || t[0] == '#' || t[0] == '`' ||
                          t[0] == '@' || t[0] == ']' || t[0] == ')');
  };
  int first = token;
  // A sign stands where no value is before it; after a value the same mark is an operator.
  while (first > 0 && (param[first - 1] == "-" || param[first - 1] == "+" || param[first - 1] == "~") &&
         (first == 1 || !value(param[first - 2])))
    --first;
  // The tokens stand in the written code in their order, each after the one before. A token the
  // tokeniser made of other text (CALL of GOSUB, 2 of W) stands nowhere: the tokens' own text.
  std::size_t at = 0, from = std::string::npos, to = 0;
  bool found = true;
  for (int k = 0; k <= token && found; ++k) {
    const std::size_t here = findCI(source, param[k], at);
    if (here == std::string::npos) {
      // A missing token ahead of the operand is passed over without moving the search position.
      // One missing in the operand itself ends the search, and the joined tokens are returned
      // instead.
      found = k < first;
      continue;
    }
    at = here + param[k].size();
    if (k == first) from = here;
    to = at;
  }
  if (found && from != std::string::npos) return source.substr(from, to - from);
  std::string out;
  for (int k = first; k <= token; ++k) out += param[k];
  return out;
}

// Keeps earlier errors. Further ones go on indented lines below, since the report puts the line
// number before the first.
void HACodeClass::SetErr(const std::string& text) {
  ErrStr = ErrStr.empty() ? text : ErrStr + "\n  " + text;
}

int HACodeClass::TypeNumRange(const std::string& numberTokenText, int operation) const {
  // With a destination other than the first operand there is just the 3-bit form: R1=R2+3 gives
  // 306, and R1=R2+9 does too, where field() reports the range.
  if (!paramIs(2, param.empty() ? std::string() : param[0])) return 306 + operation;
  if (!numberTokenText.empty() && std::toupper(static_cast<unsigned char>(numberTokenText[0])) == 'R')
    return 0;
  long long v = 0;
  if (!numberToken(numberTokenText, v)) v = 0;
  // With the same register on both sides the size decides: R1=R1+3 takes 306 and R1=R1+200 the
  // 8-bit form 300. A number that cannot be read counts as 0 here and is reported when its field
  // is made.
  return v < 8 ? 306 + operation : 300 + operation;
}

// Joins the target again, which the tokeniser may have split: "-5" came as two tokens, and
// "@POPUP" as "@", "POP" and "UP". Afterwards the line ends at token, so later code finds the
// whole target there.
void HACodeClass::ArrangeJump(int token) {
  if (token < 0 || token >= static_cast<int>(param.size())) return;
  std::string joined;
  for (std::size_t k = token; k < param.size(); ++k) joined += param[k];
  param.resize(token + 1);
  long long n;
  if (readDecimal(joined, n)) {
    param[token] = joined;
    JumpToName.clear();
    return;
  }
  const std::size_t open = joined.find('(');
  JumpToName = joined.substr(0, open);
  if (open == std::string::npos) {
    // An empty token marks a target still to be found; the jump pass in HandAssembleClass fills in
    // the distance.
    param[token].clear();
  } else {
    const std::size_t close = joined.find(')', open + 1);
    // "@LOOP(-3)" leaves -3 as the token and "@LOOP" as the name. As the token is not empty, the
    // jump pass takes this distance and does not look the label up.
    param[token] = joined.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  }
}

// Returns the form number of a load or store, or 0 when the tokens do not fit one exactly. For
// R0=[R1+4]L the offset is a number and the mark is 4, which picks row 2, column 2 of kLoad: form
// 207.
int HACodeClass::memoryForm(bool store) {
  const int n = static_cast<int>(param.size());
  if (!store && !paramIs(1, "=")) return 0;
  int k = store ? 2 : 4;  // past "[" and the base register
  enum { kRegister, kNone, kNumber } offset;
  // Thumb adds a non-negative offset to the base and does nothing else there: any operator but
  // "+" is no form, never an addition in disguise.
  if (paramIs(k, "+") && paramIs(k + 2, "]")) {
    offset = IsReg(k + 1) ? kRegister : kNumber;
    k += 3;
  } else if (paramIs(k, "]")) {
    offset = kNone;
    k += 1;
  } else {
    return 0;
  }
  int mark = -1;
  const auto word = [](const std::string& t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  };
  if (k < n && word(param[k])) mark = k++;
  // A store must go on with "=" and one register, a load must end here. Extra tokens are refused
  // because encoding would silently leave them out.
  if (store ? !(paramIs(k, "=") && k + 2 == n) : k != n) return 0;
  const int size = mark < 0 ? 1 : paramIs(mark, "2") ? 2 : paramIs(mark, "4") ? 4 : 1;
  // The byte forms have no place for a mark: without it a store's "=" and Rt stand where the
  // byte forms read them.
  if (mark >= 0 && size == 1) param.erase(param.begin() + mark);
  // Rows follow the offset enum (register, none, number), columns the size (1, 2, 4 bytes). The
  // chosen form's row in formRows must match the token positions: R2 in [R1+4]W=R2 is token 7, one
  // further than in the byte form.
  static constexpr int kStore[3][3] = {{203, 212, 213}, {205, 216, 217}, {201, 208, 209}};
  static constexpr int kLoad[3][3] = {{202, 210, 211}, {204, 214, 215}, {200, 206, 207}};
  const int column = size == 1 ? 0 : size == 2 ? 1 : 2;
  return (store ? kStore : kLoad)[offset][column];
}

// Recognises a form by the number of tokens and what stands at fixed places. It settles the shape
// of the line, not its operands: register numbers and ranges are checked when the fields are made.
void HACodeClass::CheckType() {
  const int n = static_cast<int>(param.size());
  // An unreadable register counts as 0 here. The value merely chooses between the forms for low
  // and high registers, and field() reports the bad text.
  auto regNum = [&](int k) {
    long long v = 0;
    if (k < n && param[k].size() > 1) readBase(param[k].substr(1), 10, v);
    return v;
  };
  auto p = [&](int k) { return k < n ? param[k] : std::string(); };
  int code = 0;
  bool decided = false;
  auto set = [&](int c) {
    code = c;
    decided = true;
  };
  if (n == 3 && IsReg(0) && paramIs(1, "=")) {
    set(IsReg(2) ? (regNum(0) > 7 || regNum(2) > 7 ? 102 : 101) : 100);
  } else if (paramIs(0, "[")) {
    set(memoryForm(true));
  } else if (paramIs(2, "[")) {
    set(memoryForm(false));
  } else if (IsReg(0) && !IsReg(1) && paramIs(2, "=")) {
    // Set even when no form is found below, so that a malformed assignment ends as a syntax error
    // and is not tried against the comparisons and jumps.
    decided = true;
    if (n == 5 && paramIs(1, "&") && paramIs(3, "~")) code = 418;
    else if (n == 4) {
      const std::string op = p(1);
      code = op == "+" ? 410 : op == "-" ? 411 : op == "&" ? 412 : op == "^" ? 413 : op == "<<" ? 414
           : op == ">>" ? 415 : op == "|" ? 416 : op == "*" ? 417 : 0;
    }
  } else if (IsReg(0) && paramIs(1, "=")) {
    decided = true;
    if (n == 4) {
      code = paramIs(2, "-") ? 312 : paramIs(2, "~") ? 316 : 0;
    } else if (n == 5) {
      // Adding has several encodings. With registers up to R7 form 304 leaves the destination
      // free; a destination or addend above R7 takes 317, which adds onto its destination; a
      // number goes to TypeNumRange.
      const std::string op = p(3);
      if (op == "+") code = IsReg(4) ? (regNum(0) > 7 || regNum(4) > 7 ? 317 : 304) : TypeNumRange(p(4), 0);
      else if (op == "-") code = IsReg(4) ? 305 : TypeNumRange(p(4), 1);
      else if (op == "<<") code = IsReg(4) ? 310 : 302;
      else if (op == ">>") code = IsReg(4) ? 311 : 303;
      else if (op == "&") code = 308;
      else if (op == "^") code = 309;
      else if (op == "|") code = 313;
      else if (op == "*") code = 314;
    } else if (n == 6) {
      if (paramIs(3, "&") && paramIs(4, "~")) code = 315;
      else code = paramIs(2, "rev") ? 404 : paramIs(2, "rev16") ? 405 : paramIs(2, "revSH") ? 406 : 0;
    } else if (n == 7) {
      // The comma has become a blank, so BIC(R0,R1) is the name, a bracket, two operands and a
      // bracket: seven tokens with the destination and "=".
      if (paramIs(2, "bic")) code = 400;
      else if (paramIs(2, "asr")) code = IsReg(5) ? 402 : 401;
      else if (paramIs(2, "ror")) code = 403;
      else if (paramIs(2, "adc")) code = 407;
      else if (paramIs(2, "sbc")) code = 408;
    }
  }
  if (!decided) {
    // A line without "=" stores nothing: R0-5 and R0-R1 compare, R0&R1 tests bits.
    if (n == 3 && IsReg(0) && paramIs(1, "-")) code = IsReg(2) ? 501 : 500;
    else if (n == 3 && paramIs(1, "&")) code = 502;
    else if (paramIs(0, "IF0GOTO") || paramIs(0, "IF!0GOTO") || (paramIs(0, "GOTO") && !IsReg(1))) {
      code = paramIs(0, "IF0GOTO") ? 510 : paramIs(0, "IF!0GOTO") ? 511 : 512;
      // A jump needs a target: a number, a label, or a label with an explicit distance.
      if (n < 2) code = 0;
      else {
        // Cuts the line to two tokens, which is why the token count n is not used after this in
        // the jump branch.
        ArrangeJump(1);
        if (param[1].empty() && JumpToName.empty()) code = 0;
      }
    } else if (paramIs(0, "GOTO")) code = 514;
    else if (n == 1 && paramIs(0, "RET")) code = 513;
    else if (n == 2 && paramIs(0, "CALL")) code = 515;
    else if (n >= 2 && paramIs(0, "PUSH")) code = 600;
    else if (n >= 2 && paramIs(0, "POP")) code = 601;
    else if (n >= 2 && paramIs(0, "DATA")) {
      code = paramIs(1, "W") ? 603 : paramIs(1, "L") ? 604 : 602;
      if (code != 602 && n < 3) code = 0;  // a size mark without values holds no data
    } else if (n == 1) {
      code = paramIs(0, "CPSID") ? 700 : paramIs(0, "CPSIE") ? 701 : paramIs(0, "WFI") ? 702
           : paramIs(0, "NOP") ? 703 : 0;
    }
  }
  type = code;
  if (code == 0) {
    SetErr("Syntax error...");
  } else if ((code >= 308 && code <= 311) || code == 313 || code == 314 || code == 315 || code == 317) {
    // These instructions write their result over the first operand, so R1=R1&R2 exists and
    // R1=R3&R2 does not. The form is kept in spite of the error: the line still takes its word and
    // later distances hold.
    if (!paramIs(2, p(0))) SetErr("Is not correct register number...");
  } else if (code == 400 || code == 402 || code == 403 || code == 407 || code == 408) {
    // The same rule for the forms written as functions, whose first operand is token 4:
    // R1=BIC(R1,R2).
    if (!paramIs(4, p(0))) SetErr("Is not correct register number...");
  }
  typeA = code / 100;
  typeB = code % 100;
}

// Checks the value against min and max and pads with zeros on the left. On an error it still
// returns count digits, the lowest ones, so the instruction keeps its length: 1001 in a 3-digit
// field becomes 001.
std::string HACodeClass::FillZero(const std::string& digits, int count, long long min, long long max) {
  const unsigned long long v = bitsValue(digits.size() > 64 ? digits.substr(digits.size() - 64) : digits);
  // Looks for a 1 above the lowest 63 digits. Such a value would turn negative in the signed
  // comparison below and could slip under max.
  const bool tooLong = digits.size() > 63 && digits.find('1') < digits.size() - 63;
  if (tooLong || static_cast<long long>(v) < min || static_cast<long long>(v) > max) {
    SetErr("Number is out of range...");
    return static_cast<int>(digits.size()) > count ? digits.substr(digits.size() - count)
                                                  : std::string(count - digits.size(), '0') + digits;
  }
  if (static_cast<int>(digits.size()) >= count) return digits;
  return std::string(count - digits.size(), '0') + digits;
}

std::string HACodeClass::FillZero8(long long value) {
  return FillZero(toBinary(static_cast<unsigned long long>(value)), 8, 0, 255);
}

// Makes the digits of one operand. A token of -1 stands for no field and gives an empty text,
// while a bad operand sets an error and still fills the width, so the fields after it stay in
// place.
std::string HACodeClass::field(int token, int width, bool registerField, int divisor) {
  if (token < 0 || token >= static_cast<int>(param.size())) return {};
  const std::string& tok = param[token];
  if (registerField) {
    long long r;
    if (!registerNumber(tok, r)) {
      SetErr(wrongParameter(written(token)));
      return std::string(width, '0');
    }
    // BX PC leaves Thumb state (a fault on these cores) and BLX PC is unpredictable: R15 is no
    // jump or call target.
    if ((type == 514 || type == 515) && r == 15) {
      SetErr("R15 is the program counter: no jump or call target...");
      return toBinary(15);
    }
    return FillZero(toBinary(static_cast<unsigned long long>(r)), width, 0, (1LL << width) - 1);
  }
  if (isJump()) {
    // An empty target is a label not yet resolved. It is encoded as distance 0 for now, without an
    // error, and made again in the jump pass.
    long long n = 0;
    if (!tok.empty() && !readDecimal(tok, n)) {
      SetErr(wrongParameter(written(token)));
      return std::string(width, '0');
    }
    // The field is signed: 8 bits hold -128 to 127, 11 bits hold -1024 to 1023.
    const long long lo = -(1LL << (width - 1)), hi = (1LL << (width - 1)) - 1;
    // In Thumb the program counter reads two instructions ahead, so a distance of 5 is written as
    // 3 and a jump to itself as -2. The guard keeps the subtraction from overflowing at the bottom
    // of the range.
    const long long v = n <= LLONG_MIN + 2 ? LLONG_MIN : n - 2;
    if (v < lo || v > hi) SetErr("Number is out of range...");
    std::string bits;
    // Takes the bits from the top down, which gives two's complement: -2 in 8 bits is 11111110.
    for (int b = width - 1; b >= 0; --b) bits += ((static_cast<unsigned long long>(v) >> b) & 1) ? '1' : '0';
    return bits;
  }
  long long v;
  if (!numberToken(tok, v) || v < 0) {
    // A readable negative number is a matter of range; other text is a wrong parameter. The two
    // get different messages.
    if (numberToken(tok, v) && v < 0) {
      SetErr("Number is out of range...");
      return std::string(width, '0');
    }
    SetErr(wrongParameter(written(token)));
    return std::string(width, '0');
  }
  // Halfword and word offsets are stored in units of their size: a word offset of 8 is written as
  // 2. The range check below applies to the divided value, so 5 bits reach 124 bytes for words.
  if (v % divisor) SetErr("Offset is not a multiple of " + std::to_string(divisor) + "...");
  v /= divisor;
  long long top = width == 0 ? 0 : (1LL << width) - 1;
  // LSR and ASR shift by 1 to 32, and their field writes 32 as 0.
  if (shiftsUpTo32(type)) {
    top = 32;
    if (v == 32) v = 0;
  }
  return FillZero(toBinary(static_cast<unsigned long long>(v)), width, 0, top);
}

std::string HACodeClass::ChangeBin(int token, int divisor) {
  // Has to come before the comparison with numberToken: a form without a number gives -1 there,
  // and a missing field, also -1, would pass for a number.
  if (token < 0 || token >= static_cast<int>(param.size())) return {};
  const bool number = token == numberToken(type);
  if (number) return field(token, numberWidth(type), false, divisor);
  return field(token, wideRegisters(type) ? 4 : 3, true, 1);
}

std::string HACodeClass::ChangeBin16(int token, int part) {
  if (token < 0 || token >= static_cast<int>(param.size()) || (part != 1 && part != 2)) return {};
  const std::string four = field(token, 4, true, 1);
  return part == 1 ? four.substr(0, 1) : four.substr(1);
}

// Joins the opcode and the fields in table order. It assigns machineCode and does not add to it,
// because the jump pass calls it a second time; errors, however, are added again on each call.
void HACodeClass::MakeMachineCode() {
  std::string opcode = gHAType[typeA][typeB];
  // A shift field of 0 means 32 to LSR and ASR: a shift by nothing is the plain move that LSL
  // by 0 is, as the Arm assembler writes it too.
  const int shift = numberToken(type);
  long long by = -1;
  constexpr int kLsl = 302;
  // The opcode alone is exchanged. The fields still come from the line's own row, as ASR(R1,0) has
  // its tokens elsewhere than R1<<0.
  if (shiftsUpTo32(type) && shift < static_cast<int>(param.size()) && numberToken(param[shift], by) && by == 0)
    opcode = gHAType[kLsl / 100][kLsl % 100];
  machineCode = opcode + ChangeBin(gHAPara1[typeA][typeB], 1) + ChangeBin(gHAPara2[typeA][typeB], 1) +
                ChangeBin(gHAPara3[typeA][typeB], 1);
}

void HACodeClass::encodePushPop() {
  machineCode = gHAType[typeA][typeB];
  // Nine digits: LR or PC first, then R7 down to R0. PUSH R0,R4,LR gives 100010001.
  std::string list(9, '0');
  int count = 0;
  for (std::size_t k = 1; k < param.size(); ++k) {
    const std::string& tok = param[k];
    long long r;
    if (!tok.empty() && std::toupper(static_cast<unsigned char>(tok[0])) == 'R' && registerNumber(tok, r)) {
      if (r <= 7) {
        list[8 - r] = '1';
        ++count;
      } else {
        SetErr("Register number is out of range...");
      }
    } else if ((type == 600 && equalsCI(tok, "LR")) || (type == 601 && equalsCI(tok, "PC"))) {
      list[0] = '1';
    } else {
      SetErr(wrongParameter(written(static_cast<int>(k))));
    }
  }
  machineCode += list;
  cycleA = cycleB = count;  // the completion adds the form's own cycles
}

namespace {

// The values of a DATA line as written, read from its code text rather than from the tokens: the
// tokeniser splits a sign off its number, and "1,-2" and "1-2" become the same tokens. Blanks
// mean nothing and commas part the values: every place between them, before the first and after
// the last is a value, an empty one too.
std::vector<std::string> dataValues(const std::string& code, bool sizeMark) {
  std::string t = code;
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '{' || c == '}'; }), t.end());
  // Can count on the word standing at the very start: CheckType has found DATA as the first token,
  // and the blanks are gone by now.
  t.erase(0, 4);  // DATA
  if (sizeMark) t.erase(0, 1);
  std::vector<std::string> values;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = t.find(',', from);
    values.push_back(t.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    // The last piece is stored before leaving, so "1,,3" gives three values with an empty one
    // between, and "1," gives two.
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return values;
}

}  // namespace

// Appends the bytes of each value to datacode, lowest first. A refused value still takes its
// place, so the values behind it keep their addresses.
void HACodeClass::encodeData(const std::string& code) {
  const int bytes = type == 602 ? 1 : type == 603 ? 2 : 4;
  for (const std::string& tok : dataValues(code, type != 602)) {
    long long v = 0;
    bool ok = true;
    if (tok.empty()) {
      // An empty place holds 0, as the Arm assembler takes it, and says so.
      WarnStr = "an empty place is taken as 0...";
    } else {
      // A sign stands before the number in any notation; a negative value is written in two's
      // complement, as many bytes as the size takes.
      const bool negative = tok[0] == '-';
      // The sign is cut off first because readBase accepts digits only.
      const std::string number = tok[0] == '-' || tok[0] == '+' ? tok.substr(1) : tok;
      const std::size_t hash = number.find('#'), grave = number.find('`');
      if (hash != std::string::npos) ok = readBase(number.substr(hash + 1), 16, v);
      else if (grave != std::string::npos) ok = readBase(number.substr(grave + 1), 2, v);
      else ok = readBase(number, 10, v);
      if (negative) v = -v;
    }
    // A value is its width's as a signed or an unsigned number: one that is neither would lose
    // its high bits.
    const long long lowest = -(1LL << (8 * bytes - 1)), highest = (1LL << (8 * bytes)) - 1;
    if (!ok) {
      SetErr(wrongParameter(tok));
      v = 0;
    } else if (v < lowest || v > highest) {
      SetErr(tok + " is out of range...");
    }
    const auto u = static_cast<unsigned long long>(v);
    // Little-endian: DATA W 258 puts 00000010 before 00000001.
    for (int b = 0; b < bytes; ++b) {
      const unsigned byte = (u >> (8 * b)) & 0xFF;
      std::string s;
      for (int bit = 7; bit >= 0; --bit) s += ((byte >> bit) & 1) ? '1' : '0';
      datacode.push_back(s);
    }
  }
  // Code is made of 16-bit words, so an odd number of bytes gets a zero byte for the upper half of
  // the last word.
  if (datacode.size() % 2) datacode.push_back("00000000");
}

void HACodeClass::encode(const std::string& code) {
  int registers = 0;
  if (type == 102 || type == 317) {
    // The first operand's four bits are parted: its top bit goes before the other register, the
    // lower three behind it. R9=R2 gives 01000110, then 1, 0010 and 001.
    const std::string four = field(gHAPara1[typeA][typeB], 4, true, 1);
    machineCode = gHAType[typeA][typeB] + four.substr(0, 1) + ChangeBin(gHAPara2[typeA][typeB], 1) +
                  four.substr(1);
  } else if (type == 206 || type == 208 || type == 207 || type == 209) {
    // W offsets count in 2 bytes and L offsets in 4: R0=[R1+6]W writes 3 in the offset field.
    const int divisor = (type == 206 || type == 208) ? 2 : 4;
    machineCode = gHAType[typeA][typeB] + ChangeBin(gHAPara1[typeA][typeB], divisor) +
                  ChangeBin(gHAPara2[typeA][typeB], 1) + ChangeBin(gHAPara3[typeA][typeB], 1);
  } else if (type == 600 || type == 601) {
    encodePushPop();
    // encodePushPop leaves the register count in cycleA. It must be taken over here, before the
    // cycles are set below.
    registers = cycleA;
  } else if (isData()) {
    encodeData(code);
  } else {
    MakeMachineCode();
  }
  while (machineCode.size() < 16) machineCode += '0';
  // The form's cost plus one cycle for each register counted: PUSH R0,R1,R2 comes to 1 + 3 = 4.
  cycleA = gHACycleA[typeA][typeB] + registers;
  cycleB = gHACycleB[typeA][typeB] + registers;
  const unsigned long long v = bitsValue(machineCode.size() > 64 ? machineCode.substr(machineCode.size() - 64)
                                                                : machineCode);
  // Counts the characters of the word written as a number. R0=1 encodes to 8193, which takes 4 in
  // decimal and, as 2001 with one more character, 5 in hexadecimal.
  DigiDec = static_cast<int>(std::to_string(v).size());
  // An instruction is 16 or 32 bits: its value is never negative as a signed number.
  DigiHex = static_cast<int>(handasm::hexUpper(static_cast<long long>(v)).size()) + 1;
}

std::vector<std::string> HACodeClass::words() const {
  if (isData()) {
    std::vector<std::string> out;
    // datacode holds the low byte first, but a word is written from its top bit, so the second
    // byte of a pair comes first. A 4-byte value gives two words, the lower one first.
    for (std::size_t k = 0; k + 1 < datacode.size(); k += 2) out.push_back(datacode[k + 1] + datacode[k]);
    return out;
  }
  if (machineCode.empty()) return {};
  return {machineCode};
}

namespace {

// Typographic quotes fold to plain ones before anything else.
std::string foldQuotes(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // In UTF-8 these quotes are three bytes: E2, 80, then 98 or 99 for single and 9C or 9D for
    // double ones. The length check comes first so that a cut-off sequence at the end is copied as
    // it is.
    if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 &&
        static_cast<unsigned char>(s[i + 1]) == 0x80) {
      const unsigned char c = static_cast<unsigned char>(s[i + 2]);
      if (c == 0x98 || c == 0x99) {
        out += '\'';
        i += 2;
        continue;
      }
      if (c == 0x9C || c == 0x9D) {
        out += '"';
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Every character outside ASCII becomes one "?", so it never forms code.
std::string toAscii(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // The first byte of a multi-byte character gives the "?", its continuation bytes (10xxxxxx) give
  // nothing. Reading as unsigned char is needed, as a negative char would pass for ASCII.
  for (unsigned char c : s) {
    if (c < 0x80) out += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80) out += '?';
  }
  return out;
}

}  // namespace

// Works in passes over hac: read the lines, turn labels into distances in lines, turn those into
// distances in words and encode the jumps again, then total and report. The distances need the
// complete listing, as a jump may go forward.
HandAssembleClass::HandAssembleClass(const std::string& source) {
  InitHA();
  std::string text = foldQuotes(source);
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // CR and CR LF both become one LF, so line numbers agree whatever line ends the text has.
    if (text[i] == '\r') {
      lf += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lf += text[i];
    }
  }
  int lineNumber = 0;
  std::string pending;
  std::size_t from = 0;
  while (from <= lf.size()) {
    std::size_t end = lf.find('\n', from);
    if (end == std::string::npos) end = lf.size();
    const std::string line = lf.substr(from, end - from);
    from = end + 1;
    // Counts blank, comment and label lines too, so the report names the line as the user sees it,
    // while indexes into hac count lines of code alone.
    ++lineNumber;
    const std::string full = trim(line);
    std::string code = toAscii(full);
    if (const auto q = code.find('\''); q != std::string::npos) code.erase(q);
    if (const auto r = findCI(code, "REM"); r != std::string::npos) code.erase(r);
    // Trimmed again, because cutting a comment can leave blanks: "LOOP: ' start" would not end in
    // a colon otherwise.
    code = trim(code);
    if (!code.empty() && code.back() == ':') {
      // The label waits for the next line of code and loses its colon here. One written with "@"
      // keeps that character, so a jump must name it with the "@".
      pending = code.substr(0, code.size() - 1);
    } else if (!code.empty() && code[0] == '@') {
      pending = code;
    } else if (!code.empty()) {
      hac.emplace_back(code, full, lineNumber, pending);
      pending.clear();
    }
    if (end == lf.size()) break;
  }

  // Jump pass: a label's distance in lines, as a number written in the source gives one.
  std::unordered_map<std::string, std::size_t> labelled;  // the first line bearing each label
  for (std::size_t i = 0; i < hac.size(); ++i)
    if (!hac[i].label.empty()) labelled.emplace(upper(hac[i].label), i);
  for (std::size_t j = 0; j < hac.size(); ++j) {
    HACodeClass& h = hac[j];
    // Passes over lines without a second token, numeric targets and labels with a distance of
    // their own.
    if (h.param.size() < 2 || !h.param[1].empty() || h.JumpToName.empty()) continue;
    const auto target = labelled.find(upper(h.JumpToName));
    if (target == labelled.end()) {
      // The token stays empty, so readDecimal refuses it in the pass below and this error is not
      // cleared there.
      h.SetErr("Label not found...");
      continue;
    }
    // The distance counts entries of hac: from a jump at index 8 to a label at index 5 it is -3.
    h.param[1] = std::to_string(static_cast<long long>(target->second) - static_cast<long long>(j));
  }
  // The branch field counts words, and a DATA line may take several: each distance in lines
  // becomes the words between the two lines. Past either end of the listing a line counts as one.
  std::vector<long long> position(hac.size() + 1, 0);
  // position[i] is the number of words before line i. With a jump, then DATA 1,2,3 (two words),
  // then the target, the positions are 0, 1 and 3, so a distance of 2 lines becomes 3 words. Jumps
  // already count as one word from their first encoding.
  for (std::size_t i = 0; i < hac.size(); ++i)
    position[i + 1] = position[i] + static_cast<long long>(hac[i].words().size());
  const long long last = static_cast<long long>(hac.size());
  auto wordAt = [&](long long line) {
    if (line < 0) return line;
    if (line > last) return position.back() + (line - last);
    return position[static_cast<std::size_t>(line)];
  };
  for (std::size_t j = 0; j < hac.size(); ++j) {
    HACodeClass& h = hac[j];
    long long lines = 0;
    if (!h.isJump() || h.param.size() < 2 || !readDecimal(h.param[1], lines)) continue;
    const long long at = static_cast<long long>(j);
    // Distances beyond any listing stay as they are; the field reports them out of range.
    const bool far = lines < -(1LL << 40) || lines > (1LL << 40);
    const long long words = far ? lines : wordAt(at + lines) - wordAt(at);
    // The line's only error can come from its branch field, which is made again here.
    const std::string written = h.param[1];
    h.ErrStr.clear();
    // The field is made from the token, so the distance in words stands there just for this call.
    // The one in lines is put back afterwards, as the source gives it.
    h.param[1] = std::to_string(words);
    h.MakeMachineCode();
    h.param[1] = written;
  }

  for (const HACodeClass& h : hac) {
    cycleA += h.cycleA;
    cycleB += h.cycleB;
    DigiDec += h.DigiDec;
    DigiHex += h.DigiHex;
  }
  err = "Total Cycle: " + std::to_string(cycleA);
  // The second total appears only where the costs differ, for instance when a conditional jump is
  // present.
  if (cycleB != cycleA) err += " - " + std::to_string(cycleB);
  err += "\nTotal Size Dec: " + std::to_string(DigiDec) + " / Hex: " + std::to_string(DigiHex) + " bytes\n";
  for (const HACodeClass& h : hac) {
    const auto w = h.words();
    // A line that made no word leaves a blank line in the result.
    if (w.empty()) res += "\n";
    for (const std::string& word : w) res += word + "\n";
    if (!h.ErrStr.empty()) err += "Line" + std::to_string(h.linenum) + ": " + h.ErrStr + "\n";
    if (!h.WarnStr.empty()) err += "Line" + std::to_string(h.linenum) + ": Warning: " + h.WarnStr + "\n";
  }
}

// Pairs each word with the index in hac of the line it came from. The words of a longer DATA line
// share one index, and lines without code are passed over.
std::vector<HandAssembleClass::Word> HandAssembleClass::words() const {
  std::vector<Word> out;
  for (std::size_t i = 0; i < hac.size(); ++i)
    for (const std::string& w : hac[i].words()) out.push_back({w, static_cast<int>(i)});
  return out;
}
