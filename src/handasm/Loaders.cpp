/*
 * Turns assembled 16-bit words into numbered BASIC lines that store them on the board, and works
 * out whether the board can take those lines and the values they store. ConvertAssemble assembles
 * the source, checks the options, has loaderLines write the text, passes it to loaderRefusal, and
 * calls loadersFrom only when nothing is refused. From then on the loader text itself is the
 * shared data: the letter loader, the script function, the landings and the size checks parse it
 * again. A start address of 0 selects LET lines of whole words, a positive one POKE lines of
 * bytes, and index 1 the script form.
 */
#include "handasm/Loaders.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <optional>

#include "charset/LineEditorKeys.h"
#include "formats/MemoryImage.h"
#include "handasm/BoardMemory.h"
#include "handasm/HandAssemble.h"

namespace handasm {

namespace {

// The board's line editor answers "Too long" to a longer line and stores nothing of it.
bool tooLongForBoard(const std::string& line) { return ov::lineTooLong(static_cast<long long>(line.size())); }

// The range is tested before the cast because converting an out-of-range floating value to an
// integer is undefined. Infinities end at the limits too, and NaN, which would pass both
// comparisons, becomes 0.
long long saturate(long double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<long double>(LLONG_MAX)) return LLONG_MAX;
  if (v <= static_cast<long double>(LLONG_MIN)) return LLONG_MIN;
  return static_cast<long long>(v);  // truncates toward zero
}

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit was passed.
long long addSat(long long a, long long b) {
  long long r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? LLONG_MAX : LLONG_MIN;
  return r;
}

// An overflowing product has no zero factor, so comparing the two signs is enough to choose the
// limit.
long long mulSat(long long a, long long b) {
  long long r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
  return r;
}

bool startsWithCI(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Reads digits of the base from the given position and stops at the first other character: "12x"
// in base 10 gives 12, and no digit at all gives 0. A caller that must reject trailing text has to
// check it first, as wholeNumber does.
long long leadingDigits(const std::string& text, std::size_t from, int base) {
  unsigned long long v = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    // 99 is above every base used here, so a character that is no digit ends the number by the
    // same test as a digit too large for the base.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
    if (d >= base) break;
    // Tested before the multiplication, so that v * base + d cannot pass LLONG_MAX and the final
    // cast stays in range.
    if (v > (static_cast<unsigned long long>(LLONG_MAX) - d) / base) return LLONG_MAX;
    v = v * base + d;
  }
  return static_cast<long long>(v);
}

// Accepts LF, CR and CR LF as line ends. An empty text gives one empty line and a final line end
// gives an empty last line, so callers have to cope with empty entries.
std::vector<std::string> splitLines(const std::string& text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lf += '\n';
      // Skips the LF of a CR LF pair, which would otherwise count as a second line end and add an
      // empty line.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lf += text[i];
    }
  }
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = lf.find('\n', from);
    out.push_back(lf.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return out;
}

// Gives one field more than there are commas, empty ones included: "1,,2" gives three fields and
// an empty text gives one.
std::vector<std::string> splitCommas(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t c = line.find(',', from);
    out.push_back(line.substr(from, c == std::string::npos ? std::string::npos : c - from));
    if (c == std::string::npos) break;
    from = c + 1;
  }
  return out;
}

}  // namespace

// Reads the longest numeric start of the text and ignores the rest: "12.9abc" gives 12, "1e3"
// gives 1000, "&hFFz" gives 255. Text without a number at its start, leading blanks included,
// gives 0, so a 0 does not show that the text was valid.
long long readLeadingInteger(const std::string& text) {
  if (startsWithCI(text, "&h")) return leadingDigits(text, 2, 16);
  if (startsWithCI(text, "&b")) return leadingDigits(text, 2, 2);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsFrom = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  bool any = i > digitsFrom;
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // A point belongs to the number when digits stand on at least one side of it: "5." and ".5"
    // are read, a lone "." is not.
    if (j > i + 1 || any) {
      any = any || j > i + 1;
      i = j;
    }
  }
  if (!any) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expDigits = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // The exponent is taken only if it has digits, so "2e" and "2e+" are read as 2.
    if (j > expDigits) i = j;
  }
  // The value goes through long double because of fractions and exponents. An exponent too large
  // for it yields infinity, which saturate turns into the limit.
  return saturate(std::strtold(text.substr(0, i).c_str(), nullptr));
}

namespace {

// A number as the board reads it: "#" hexadecimal, "`" binary, otherwise decimal.
long long boardNumber(const std::string& text) {
  if (!text.empty() && text[0] == '#') return readLeadingInteger("&h" + text.substr(1));
  if (!text.empty() && text[0] == '`') return readLeadingInteger("&b" + text.substr(1));
  return readLeadingInteger(text);
}

}  // namespace

// The prefix is rewritten into the board's own mark, so "0x700" becomes "#700" and gives 1792.
// Read as a decimal it would stop at the "x" and give 0, which the loaders take as the choice of
// LET lines.
long long ConvOVStr(const std::string& text) {
  // The address box takes the board's notations and also "0x" and "0b".
  if (startsWithCI(text, "0x")) return boardNumber("#" + text.substr(2));
  if (startsWithCI(text, "0b")) return boardNumber("`" + text.substr(2));
  return boardNumber(text);
}

namespace {

// A field's text as a whole number: an optional sign and decimal digits, or with address
// notations "0x", "#", "&h" hex and "0b", "`", "&b" binary. Nothing for any other text (a
// fraction, a second number, blanks, letters), which the loader would read otherwise.
std::optional<long long> wholeNumber(const std::string& t, bool addressNotations) {
  if (t.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  int base = 10;
  // A base prefix is looked for only at the very start. After a sign the base stays ten, so
  // "+0x10" is refused at its "x".
  if (addressNotations && !negative && i == 0) {
    if (startsWithCI(t, "0x") || startsWithCI(t, "&h")) base = 16, i = 2;
    else if (startsWithCI(t, "0b") || startsWithCI(t, "&b")) base = 2, i = 2;
    else if (t[0] == '#') base = 16, i = 1;
    else if (t[0] == '`') base = 2, i = 1;
  }
  // A sign or a prefix with no digit behind it, such as "-" or "0x", is not a number.
  if (i >= t.size()) return std::nullopt;
  for (std::size_t j = i; j < t.size(); ++j) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[j])));
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
    if (d >= base) return std::nullopt;
  }
  const long long v = leadingDigits(t, i, base);
  // The magnitude is at most LLONG_MAX, so the negation cannot overflow.
  return negative ? -v : v;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Only lines that begin with a digit count as program lines, which leaves out the empty entry
// splitLines makes after a final line end.
long long loaderLineCount(const std::string& loaderText) {
  long long n = 0;
  for (const std::string& line : splitLines(loaderText))
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ++n;
  return n;
}

// Gives the first reason why the options cannot be used, or an empty text. The fields are checked
// with wholeNumber because the loader's own reader would quietly take "4x" as 4. Later checks rely
// on the earlier ones: the last line number is computed only once start and step are known to be
// valid.
std::string optionsRefusal(const LoaderOptions& options, int index, long long lines) {
  const std::string tail = " No loader...\n";
  const auto count = wholeNumber(options.count, false);
  if (!count || *count < 1)
    return "The values per line (-c <Chars/Line>) " + quoted(options.count) +
           " is not a whole number of 1 or more." + tail;
  // The script form takes its start, step and address from forcedForScriptMachine, so only the
  // count matters for it.
  if (index == 1) return {};
  const auto start = wholeNumber(options.start, false);
  if (!start || *start < 1 || *start > kLastLineNumber)
    return "The first line number (-s <Line#>) " + quoted(options.start) +
           " is not a line number the board keeps: give a whole number from 1 to " +
           std::to_string(kLastLineNumber) + "." + tail;
  const auto step = wholeNumber(options.step, false);
  if (!step || *step < 1)
    return "The line step (-d <Step>) " + quoted(options.step) +
           " is not a whole number of 1 or more: the board keeps one line per number, so lines numbered alike "
           "replace each other." + tail;
  const auto address = wholeNumber(options.address, true);
  if (!address || *address < 0)
    return "The start address (-a <Start>) " + quoted(options.address) +
           " is not an address: give 0 for LET lines, or the address to POKE from as a whole number (0x700, #700, "
           "1792)." + tail;
  // With a single line the step is not used, and the start has already been checked against the
  // last line number.
  if (lines > 1) {
    // Three lines from 10 in steps of 10 end at 10 + 2 * 10 = 30. The saturating helpers keep a
    // huge step above the limit instead of letting it wrap to a small number that would pass.
    const long long last = addSat(*start, mulSat(lines - 1, *step));
    if (last > kLastLineNumber)
      return "The loader's " + std::to_string(lines) + " lines would be numbered " + std::to_string(*start) +
             " to " + std::to_string(last) + ", past the board's last line number " +
             std::to_string(kLastLineNumber) + ": lower the first line number (-s <Line#>) or the line step "
             "(-d <Step>)." + tail;
  }
  return {};
}

namespace {

std::string notationName(int notation) {
  return notation == kBin ? "binary" : notation == kDec ? "decimal" : "hexadecimal";
}

// Why values the lines put are held nowhere on the board, naming the start address; empty when
// every value has a place.
std::string unheldRefusal(const std::string& loaderText, bool let) {
  // The places are read back from the loader text, so the answer concerns what the written lines
  // store, not what the options asked for.
  const std::vector<Landing> landings = loaderLandings(loaderText);
  const std::vector<std::string> unheld = unheldPlaces(landings);
  if (unheld.empty()) return {};
  std::string out = "The loader would put " + unheld.front() + ". ";
  if (let)
    return out + "The array holds " + std::to_string(kArrayElements) +
           " words: give a start address (-a <Start>) to POKE the code into memory instead.";
  // Past the LET branch the landings are those of POKE lines, so their counts are bytes.
  long long bytes = 0;
  for (const Landing& l : landings) bytes += l.count;
  // kMemoryEnd is the address after the last byte. For 10 bytes the highest start is kMemoryEnd -
  // 10, which puts the last one at kMemoryEnd - 1. If that falls below the first writable address,
  // no start can work.
  const long long first = firstWritable(), last = kMemoryEnd - bytes;
  if (last < first)
    return out + "The code's " + std::to_string(bytes) + " bytes are more than the board's memory holds from #" +
           hexUpper(first) + " to #" + hexUpper(kMemoryEnd - 1) + " (" + std::to_string(kMemoryEnd - first) +
           " bytes): no start address (-a <Start>) keeps them all.";
  return out + "Give a start address (-a <Start>) from #" + hexUpper(first) + " to #" + hexUpper(last) +
         ", where the code's " + std::to_string(bytes) + " bytes fit.";
}

}  // namespace

// Checks run in a fixed order: options, line length, then places in memory. The place check must
// come last because loaderLandings leaves out lines that are too long, so their values would be
// missing from it.
std::string loaderRefusal(const std::string& loaderText, const LoaderOptions& options, int index) {
  std::string refusal = optionsRefusal(options, index, loaderLineCount(loaderText));
  if (!refusal.empty() || index == 1) return refusal;
  const std::string tail = " No loader...\n";
  // Must agree with loaderLines, which also writes LET lines exactly when the converted address is
  // 0. It decides which advice the user is given.
  const bool let = ConvOVStr(options.address) == 0;
  for (const std::string& line : splitLines(loaderText)) {
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) || !tooLongForBoard(line)) continue;
    const std::string head = "Line " + line.substr(0, line.find_first_not_of("0123456789")) +
                             " of the loader would be " + std::to_string(line.size()) + " characters long";
    const std::string limit = "more than the " + std::to_string(ov::kLineMax) +
                              " the board's line editor takes (it answers \"Too long\" and keeps nothing of the "
                              "line)";
    // One word a line carries its source line as a comment, which may be what is too long.
    const std::size_t comment = line.find(":'");
    // If the part before the comment fits on its own, the comment is to blame, and fewer values
    // per line would not help since loaderLines adds comments only at one value per line.
    if (comment != std::string::npos && !tooLongForBoard(line.substr(0, comment)))
      return head + " with the comment it takes from its source line, " + limit +
             ": shorten that source line, or give more than one value per line (-c <Chars/Line>), which leaves "
             "the comments out." + tail;
    return head + ", " + limit + ": give at most " + std::to_string(mostValuesPerLine(options.notation, let)) +
           " values per line (-c <Chars/Line>) for " + (let ? "LET" : "POKE") + " lines in " +
           notationName(options.notation) + "." + tail;
  }
  if (const std::string unheld = unheldRefusal(loaderText, let); !unheld.empty()) return unheld + tail;
  return {};
}

// Finds the limit by writing trial loaders with loaderLines and measuring them, so it follows any
// change to the line format. The result is 0 if even one value per line is too long. The loop ends
// because a full line grows with its count while the limit stays fixed.
long long mostValuesPerLine(int notation, bool let) {
  // The widest line of each count: the widest line number, the widest address within the memory
  // or element index within the array, and values with every digit they can have.
  LoaderOptions o;
  o.start = std::to_string(kLastLineNumber);
  // A step of 0 gives each trial line the same, widest line number.
  o.step = "0";
  o.notation = notation;
  o.address = let ? "0" : "#" + hexUpper(kMemoryEnd - 1);
  long long most = 0;
  for (long long count = 1;; ++count) {
    o.count = std::to_string(count);
    // LET needs enough words for a line to start near the end of the array, where the index is
    // widest. For POKE one full line is enough: a count of 3 takes 2 words, which give 4 bytes.
    const std::size_t words = static_cast<std::size_t>(let ? kArrayElements + count : (count + 1) / 2);
    // All ones gives the longest text in each notation: 65535 or FFFF for a word, 255 or FF for a
    // byte.
    const std::vector<LoaderWord> code(words, LoaderWord{std::string(16, '1'), std::string()});
    for (const std::string& line : splitLines(loaderLines(code, o)))
      if (tooLongForBoard(line)) return most;
    most = count;
  }
}

std::vector<std::string> valuesPerLineRows(int notation, bool let) {
  const long long most = mostValuesPerLine(notation, let);
  std::vector<std::string> rows;
  for (const char* row : kValuesPerLineRows)
    if (readLeadingInteger(row) <= most) rows.emplace_back(row);
  return rows;
}

// The script form needs POKE lines, since ConvertFenAsm hands over their values as bytes, so the
// address must not be 0. Notation, start and step are fixed as well, whatever the user chose.
LoaderOptions forcedForScriptMachine(const LoaderOptions& options) {
  LoaderOptions o = options;
  o.address = "0x700";
  o.start = "1";
  o.step = "1";
  o.notation = kDec;
  // A count of 1, 2 or 3 is replaced by 16, while 4 and above are kept.
  if (readLeadingInteger(o.count) < 4) o.count = "16";
  return o;
}

// Writes the lines without judging whether the board can take them, which is left to
// loaderRefusal. Each word must have sixteen binary digits, because the POKE branch cuts it at
// position 8. A negative address or an empty word list gives an empty text.
std::string loaderLines(const std::vector<LoaderWord>& words, const LoaderOptions& options) {
  const long long start = readLeadingInteger(options.start);
  const long long step = readLeadingInteger(options.step);
  const long long address = ConvOVStr(options.address);
  long long count = readLeadingInteger(options.count);
  if (count < 1) count = 1;  // a line must hold at least one value
  if (address < 0) return {};
  std::vector<std::string> lines;
  // The number of line k is start + k * step, held at the 64-bit limits instead of overflowing.
  auto lineNumber = [&](std::size_t k) { return std::to_string(addSat(start, mulSat(static_cast<long long>(k), step))); };
  auto byteText = [&](const std::string& bits) {
    long long v = 0;
    // The digits come most significant first, so each step doubles the value and adds the new one:
    // "101" goes 1, 2, 5.
    for (char c : bits) v = v * 2 + (c == '1');
    switch (options.notation) {
      case kBin: return "`" + bits;
      case kDec: return std::to_string(v);
      default: return "#" + hexUpper(v);
    }
  };
  if (address == 0) {
    // The last line may be short: 5 words at 2 per line give lines from index 0, 2 and 4, the last
    // with one value.
    for (std::size_t k = 0; k * count < words.size(); ++k) {
      const std::size_t from = k * count;
      std::string line = lineNumber(k) + " LET[" + std::to_string(from) + "],";
      for (std::size_t w = from; w < words.size() && w < from + static_cast<std::size_t>(count); ++w) {
        if (w > from) line += ",";
        line += byteText(words[w].bits);
      }
      // A comment belongs to one source line, so it is written only when the line holds a single
      // word.
      if (count == 1) line += ":'" + words[from].comment;
      lines.push_back(line);
    }
  } else {
    std::vector<std::string> bytes;
    bytes.reserve(words.size() * 2);
    for (const LoaderWord& w : words) {
      // The low half of the word goes to the lower address: bits for 0x4770 become the bytes 0x70
      // and 0x47. Swapping these two lines would store every instruction with its bytes reversed.
      bytes.push_back(w.bits.substr(8, 8));
      bytes.push_back(w.bits.substr(0, 8));
    }
    for (std::size_t k = 0; k * count < bytes.size(); ++k) {
      const std::size_t from = k * count;
      // Each line names its own start address, in bytes: from #700 with 16 per line, the second
      // line pokes at #710.
      std::string line = lineNumber(k) + " POKE#" + hexUpper(addSat(address, static_cast<long long>(from))) + ",";
      for (std::size_t b = from; b < bytes.size() && b < from + static_cast<std::size_t>(count); ++b) {
        if (b > from) line += ",";
        line += byteText(bytes[b]);
      }
      lines.push_back(line);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line ends stand between lines only, so the text does not end with an empty line.
    if (i) out += "\n";
    out += lines[i];
  }
  return out;
}

namespace {

// The address of a variable's low byte.
long long variable(char letter) { return kVariableA + 2 * (letter - 'A'); }

}  // namespace

// Packs the bytes of POKE lines into letters, two per byte, and writes a short BASIC program that
// unpacks them at the start address. Along with the text it records where the bytes land and which
// places the program itself uses, with the steps in which it sets and reads them, so that
// landingWarnings can compare the two. The notation must be the one the loader lines were written
// in.
LetterLoader letterLoader(const std::string& loaderText, int notation, const std::string& addressText, bool useRem) {
  std::string letters;
  for (const std::string& line : splitLines(loaderText)) {
    if (line.empty()) continue;
    const auto fields = splitCommas(line);
    // LET lines hold 16-bit words at array indexes: no byte loader can be made from them.
    if (fields[0].find(" LET[") != std::string::npos) return {"No letter loader for LET lines...\n", {}, {}};
    // Field 0 holds the line number, the statement and the address; the values begin after the
    // first comma.
    for (std::size_t f = 1; f < fields.size(); ++f) {
      const std::string& field = fields[f];
      long long v;
      // The first character is the notation mark and is dropped: "#47" is read as "&h47". An empty
      // field counts as 0.
      if (notation == kHex) v = readLeadingInteger("&h" + (field.empty() ? field : field.substr(1)));
      else if (notation == kDec) v = readLeadingInteger(field);
      else v = readLeadingInteger("&b" + (field.empty() ? field : field.substr(1)));
      // Each half byte becomes a character from "@" (0) to "O" (15), so 0x47 is written "DG". That
      // range holds no quote or line end, so the letters cannot break the BASIC line they sit in.
      // The written program subtracts 64 or masks with 15 to undo this.
      letters += static_cast<char>(64 + ((v >> 4) & 15));
      letters += static_cast<char>(64 + (v & 15));
    }
  }
  if (letters.empty()) return {};
  // The bytes go where the loader lines put them: the start address read as those lines read it.
  const long long s = ConvOVStr(addressText);
  const long long n = static_cast<long long>(letters.size() / 2);
  const long long e = addSat(s, n - 1);
  LetterLoader out;
  out.landings = {{false, s, n}};
  if (useRem) {
    // The limit is in letters, and there are two per byte, so up to 98 bytes fit in this form.
    if (letters.size() <= 197) {
      out.text += "1 '" + letters + "\n";
      out.text += "2 FORI=0TO" + std::to_string(n - 1) + ":A=PEEK(#C04+I*2):POKE#" + hexUpper(s) +
                  "+I,((A-64)<<4+PEEK(#C05+I*2)-64):NEXT\n";
      // A is set afresh by every step before it is read; I counts the steps.
      out.self.places = {{variable('A'), n - 2, -1, {}}, {variable('I'), -1, n - 2, {{0, n - 1, false}}, true}};
    } else {
      out.text += "Over 197...\n";
      out.text += "1 '" + letters + "\n";
      // No storing line is written in this case, so nothing lands in memory and no places are
      // recorded.
      out.landings.clear();
    }
  } else if (letters.size() <= 172) {
    out.text += "1 A=\"" + letters + "\n";
    out.text += "2 FORI=#" + hexUpper(s) + "TO#" + hexUpper(e) + ":POKEI,PEEK(A)&15<<4+PEEK(A+1)&15:A=A+2:NEXT\n";
    // A walks the letters, I the addresses; A moves on after every step, I after all but the last.
    out.self.places = {{variable('A'), -1, n - 1, {{0, n - 1, false}}}, {variable('I'), -1, n - 2, {{0, n - 1, false}}, true}};
  } else {
    // Rounds up to pieces of 166 letters, which are 83 bytes, hence the factor 83 below. 200
    // letters give (200 + 165) / 166 = 2 pieces, the second with 34 letters.
    const std::size_t pieces = (letters.size() + 165) / 166;
    // The strings sit at array indexes 101 downwards: past 102 pieces the index would go below 0.
    if (pieces > 102) return {"Over 8466 bytes...\n", {}, {}};
    for (std::size_t i = 0; i < pieces; ++i)
      out.text += std::to_string(i + 1) + " [" + std::to_string(101 - static_cast<long long>(i)) + "]=\"" +
                  letters.substr(i * 166, 166) + "\n";
    const std::size_t m = pieces;
    // The outer loop finds piece Z at index 101 - Z and its target at Z * 83 bytes past the start,
    // matching the order in which the string lines above were written.
    out.text += std::to_string(m + 1) + " FORZ=0TO" + std::to_string(m - 1) + ":X=101-Z:W=#" + hexUpper(s) + "+Z*83\n";
    // The board reads a FOR line's limit again at every NEXT: the letters are walked with A so
    // that [X], and with it LEN([X]), stays put while the loop runs.
    out.text += std::to_string(m + 2) +
                " A=[X]:FORY=WTOW+LEN([X])/2-1:POKEY,PEEK(A)&15<<4+PEEK(A+1)&15:A=A+2:NEXT\n";
    out.text += std::to_string(m + 3) + " NEXT\n";
    // Each piece is a loop of its own: A, W, X and Y are set at its start and read by its steps
    // (the limit with W and [X] at every NEXT); A moves on after every step, Y after every step
    // but the last; Z counts the pieces; the element of a piece is read by that piece's steps
    // only.
    std::vector<Reading> steps;  // of each piece
    for (std::size_t i = 0; i < m; ++i) {
      const long long from = static_cast<long long>(i) * 83;
      // The last piece may be short, so its end is cut at the byte count: 100 bytes give the steps
      // 0 to 82 and 83 to 99.
      steps.push_back({from, std::min(n, from + 83) - 1, true});
    }
    const long long lastPiece = steps.back().from;
    out.self.places = {{variable('A'), lastPiece - 1, n - 1, steps},
                       {variable('W'), lastPiece - 1, -1, steps, true},
                       {variable('X'), lastPiece - 1, -1, steps, true},
                       {variable('Y'), lastPiece - 1, n - 2, steps, true},
                       {variable('Z'), -1, lastPiece - 1, {{0, n - 1, false}}, true}};
    for (std::size_t i = 0; i < m; ++i)
      out.self.places.push_back(
          {kArray + 2 * (101 - static_cast<long long>(i)), -1, -1, {{steps[i].from, steps[i].to, false}}, true});
  }
  // Measured once the text is complete, since the size of the stored program depends on every line
  // of it.
  out.self.programBytes = programBytes(out.text);
  return out;
}

std::string ConvBASE16(const std::string& loaderText, int notation, const std::string& addressText,
                       bool useRem) {
  return letterLoader(loaderText, notation, addressText, useRem).text;
}

// Writes a script function with one call per loader line: "1 POKE#700,5,6" becomes
// "mem(a,5,6);a=a+2;". The line's own address is dropped, and a moves on by the number of values,
// so the lines must be contiguous and in order, as loaderLines writes them.
std::string ConvertFenAsm(const std::string& loaderText) {
  std::string out = "function asm(){\n  var a=mem(\" \");\n";
  for (std::string line : splitLines(loaderText)) {
    // Only text up to the first comma is removed; a line without a comma is passed on whole.
    if (const auto c = line.find(','); c != std::string::npos) line.erase(0, c + 1);
    if (line.empty()) continue;
    out += "  mem(a," + line + ");a=a+" + std::to_string(splitCommas(line).size()) + ";\n";
  }
  out += "  return mem();\n}";
  return out;
}

// Gives 1 if "include" occurs anywhere in the text in any letter case, even inside a longer word
// or a comment, and 2 otherwise.
int CheckSourceType(const std::string& text) {
  // The bound is written as i + 7 because subtracting 7 from the unsigned size of a shorter text
  // would wrap around.
  for (std::size_t i = 0; i + 7 <= text.size(); ++i)
    if (startsWithCI(text.substr(i, 7), "include")) return 1;
  return 2;
}

// A line counts as soon as something other than blanks and tabs follows its first comma; whether
// that is a number is not tested.
bool loaderHoldsValues(const std::string& loaderText) {
  for (const std::string& line : splitLines(loaderText)) {
    const auto comma = line.find(',');
    if (comma != std::string::npos && line.find_first_not_of(" \t", comma + 1) != std::string::npos) return true;
  }
  return false;
}

// Reads back where each line stores its values: "10 LET[16],5,6:'x" gives element 16 with a count
// of 2. Counts are words for LET and bytes for POKE. Only a line whose first statement is POKE or
// LET is recorded, so FOR lines and comments are passed over.
std::vector<Landing> loaderLandings(const std::string& loaderText) {
  std::vector<Landing> out;
  for (const std::string& line : splitLines(loaderText)) {
    // A line the line editor refuses stores nothing: the long-line warning names it.
    if (tooLongForBoard(line)) continue;
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[i]))) continue;
    // Blanks are skipped along with the digits, so the statement is found with or without a space
    // after the line number.
    i = line.find_first_not_of("0123456789 ", i);
    if (i == std::string::npos) continue;
    const std::string rest = line.substr(i);
    const bool poke = startsWithCI(rest, "POKE"), let = startsWithCI(rest, "LET");
    if (!poke && !let) continue;
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) continue;
    // The place as the board reads a number.
    std::string place = rest.substr(poke ? 4 : 3, comma - (poke ? 4 : 3));
    // Blanks inside the place are removed first, because the number reader would stop at them and
    // give a shorter number.
    place.erase(std::remove(place.begin(), place.end(), ' '), place.end());
    if (let) {
      // An array place needs both brackets; without them the line is passed over, not guessed at.
      if (place.size() < 2 || place.front() != '[' || place.back() != ']') continue;
      place = place.substr(1, place.size() - 2);
    }
    // The values run to the end of the statement.
    const std::string values = rest.substr(comma + 1, rest.find(':', comma) - comma - 1);
    out.push_back({let, boardNumber(place), static_cast<long long>(splitCommas(values).size())});
  }
  return out;
}

long long programBytes(const std::string& text) {
  // A line longer than the line editor takes is refused by the board and stores nothing.
  std::string kept;
  for (const std::string& line : splitLines(text))
    if (!tooLongForBoard(line)) kept += line + '\n';
  return OVFDModule::StoredProgramBytes(QByteArray::fromStdString(kept));
}

// The two warnings are independent and both may appear. Lines that are too long are reported by
// the first and do not add to the size in the second, because programBytes leaves them out.
std::string fitWarnings(const std::string& loader, const std::string& what) {
  std::string out;
  std::size_t longLines = 0, longest = 0;
  for (const std::string& line : splitLines(loader))
    if (tooLongForBoard(line) && std::isdigit(static_cast<unsigned char>(line[0]))) {
      ++longLines;
      longest = std::max(longest, line.size());
    }
  if (longLines)
    out += "Warning: " + what + " has " + std::to_string(longLines) + (longLines == 1 ? " line" : " lines") +
           " of more than " + std::to_string(ov::kLineMax) + " characters (up to " + std::to_string(longest) +
           "); the board answers \"Too long\" and leaves them out...\n";
  const long long bytes = programBytes(loader);
  if (bytes > kProgramMemory)
    out += "Warning: " + what + " takes " + std::to_string(bytes) + " bytes of program memory; the board holds " +
           std::to_string(kProgramMemory) + " and answers \"Out of memory\"...\n";
  return out;
}

// Gives an empty result when the text holds no values. For index 1 only the script is made, with
// no letter loader and no board warnings.
ConversionResult loadersFrom(const std::string& loaderText, const LoaderOptions& options, int index) {
  ConversionResult r;
  if (!loaderHoldsValues(loaderText)) return r;
  if (index == 1) {
    r.basic = ConvertFenAsm(loaderText);
  } else {
    r.basic = loaderText;
    const LetterLoader letters = letterLoader(loaderText, options.notation, options.address, options.useRem);
    r.letters = letters.text;
    // Only the program size is filled in here, while the letter loader brings its own list of the
    // places it uses.
    LoaderSelf self;
    self.programBytes = programBytes(r.basic);
    r.report = fitWarnings(r.basic, "The BASIC loader") +
               landingWarnings(loaderLandings(r.basic), self, "The BASIC loader") +
               fitWarnings(r.letters, "The letter loader") +
               landingWarnings(letters.landings, letters.self, "The letter loader");
  }
  return r;
}

// Code is produced only when no line is faulty and neither check refuses the options. The report
// is put together in a fixed order: assembler messages, loader warnings, refusal, then the closing
// note on missing or faulty code.
ConversionResult ConvertAssemble(const std::string& source, const LoaderOptions& options, int index) {
  HandAssembleClass ha(source);
  std::vector<LoaderWord> words;
  for (const auto& w : ha.words()) words.push_back({w.bits, ha.hac[w.element].orgdata});
  const bool faulty = std::any_of(ha.hac.begin(), ha.hac.end(), [](const HACodeClass& h) { return !h.ErrStr.empty(); });
  ConversionResult r;
  // Checked before any line is written, because loaderLines would read a malformed option as some
  // number and carry on. loaderRefusal repeats the check later, when the number of lines is known.
  std::string refusal = optionsRefusal(options, index);
  if (!faulty && refusal.empty()) {
    const LoaderOptions o = index == 1 ? forcedForScriptMachine(options) : options;
    const std::string lines = loaderLines(words, o);
    refusal = loaderRefusal(lines, o, index);
    if (refusal.empty()) r = loadersFrom(lines, o, index);
  }
  // A refusal of options is left out when there is no code or a line is faulty, since the closing
  // note then gives the reason.
  r.refusal = words.empty() || faulty ? std::string() : refusal;
  r.report = ha.err + r.report + r.refusal;
  if (words.empty()) r.report += kNoCode;
  else if (faulty) r.report += kFaulty;
  return r;
}

}  // namespace handasm
