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
    value = (value * 10 + static_cast<unsigned>(line[i] - '0')) & 0xFF;
  }
  if (negative) value = (256 - value) & 0xFF;
  return static_cast<std::uint8_t>(value);
}

FontRows readFontText(std::string_view text) {
  FontRows rows{};
  std::size_t pos = 0;
  for (int line = 0; line < kFontRows && pos < text.size(); ++line) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    rows[static_cast<std::size_t>(line)] = fontLineValue(text.substr(pos, end - pos));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    pos = end + 1;
  }
  return rows;
}

}  // namespace CharModule
