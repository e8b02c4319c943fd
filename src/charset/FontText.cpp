/*
 * Reads the text in one forward pass: readFontText skips an echoed first line, then cuts out one
 * line at a time and has fontLineValue turn it into a row. Every line takes up a row, even a blank
 * one, so later rows keep their place.
 */
#include "charset/FontText.h"

namespace CharModule {

std::uint8_t fontLineValue(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  unsigned value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    // Cutting to 8 bits at each digit leaves the result modulo 256 unchanged: 1000 runs through 1,
    // 10, 100 and 232.
    value = (value * 10 + static_cast<unsigned>(line[i] - '0')) & 0xFF;
  }
  if (negative) value = (256 - value) & 0xFF;
  return static_cast<std::uint8_t>(value);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a line says RUN and nothing else but blanks.
bool isEchoedRun(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  if (line.size() != 3) return false;
  constexpr std::string_view kRun = "RUN";
  for (std::size_t i = 0; i < 3; ++i)
    if ((line[i] & ~0x20) != kRun[i]) return false;
  return true;
}

// Where the line after the one starting at pos begins (past text.size() after the last).
std::size_t nextLine(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  // CR LF counts as one line end; taken as two, it would add an empty row after every value.
  if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
  return end + 1;
}

}  // namespace

FontRows readFontText(std::string_view text) {
  FontRows rows{};
  std::size_t pos = 0;
  if (isEchoedRun(text.substr(0, text.find_first_of("\r\n")))) pos = nextLine(text, 0);
  for (int line = 0; line < kFontRows && pos < text.size(); ++line) {
    const std::size_t next = nextLine(text, pos);
    // On a last line without an end mark the length is huge, and substr cuts it to what is left.
    rows[static_cast<std::size_t>(line)] = fontLineValue(text.substr(pos, text.find_first_of("\r\n", pos) - pos));
    pos = next;
  }
  return rows;
}

}  // namespace CharModule
