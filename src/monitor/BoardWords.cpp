// The board's words in a typed line, and the program as it was typed.
#include "monitor/BoardWords.h"

#include <array>

namespace monitor {

namespace {

enum class Word { InKey, Clk, Input, Run, Lrun, Goto, Gosub, Gsb, Cont, Ok, Reset, New, Load, Rem, Poke };

struct WordRow {
  std::string_view text;
  Word word;
};

// The board's tokeniser takes the first keyword that matches where a token starts; these are
// the words that matter here and the one that holds another (POKE holds OK), so that a scan
// from the left never finds a word inside a longer one. Longer spellings come first.
constexpr std::array<WordRow, 15> kWords = {{
    {"INKEY(", Word::InKey}, {"INPUT", Word::Input}, {"GOSUB", Word::Gosub}, {"RESET", Word::Reset},
    {"LRUN", Word::Lrun},    {"GOTO", Word::Goto},   {"CONT", Word::Cont},   {"LOAD", Word::Load},
    {"POKE", Word::Poke},    {"CLK", Word::Clk},     {"RUN", Word::Run},     {"GSB", Word::Gsb},
    {"NEW", Word::New},      {"REM", Word::Rem},     {"OK", Word::Ok},
}};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool startsWith(std::string_view line, std::size_t at, std::string_view word) {
  if (line.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upper(line[at + i]) != word[i]) return false;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The argument of OK when it is a plain number (the board evaluates an expression; a number is
// what is typed); -1 for none.
int okArgument(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  if (at == line.size() || !isDigit(line[at])) return -1;
  int value = 0;
  for (; at < line.size() && isDigit(line[at]) && value < 100000; ++at) value = value * 10 + (line[at] - '0');
  return value;
}

}  // namespace

LineWords readWords(std::string_view line) {
  LineWords words;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '"') {  // a string literal, to its closing quote or the end of the line
      const std::size_t close = line.find('"', at + 1);
      at = close == std::string_view::npos ? line.size() : close + 1;
      continue;
    }
    if (line[at] == '\'') break;  // the rest is a remark
    const WordRow* found = nullptr;
    for (const WordRow& row : kWords)
      if (startsWith(line, at, row.text)) {
        found = &row;
        break;
      }
    if (!found) {
      ++at;
      continue;
    }
    at += found->text.size();
    switch (found->word) {
      case Word::InKey:
      case Word::Clk: words.takesKeys = true; break;
      case Word::Input: words.asks = true; break;
      case Word::Lrun: words.loadsProgram = words.runsProgram = true; break;
      case Word::Run:
      case Word::Goto:
      case Word::Gosub:
      case Word::Gsb:
      case Word::Cont: words.runsProgram = true; break;
      case Word::Ok:
        words.noPrompt = true;
        words.quiet = okArgument(line, at) == 2 ? 1 : 0;
        break;
      case Word::Reset: words.noPrompt = true; break;
      case Word::New: words.clearsProgram = true; break;
      case Word::Load: words.loadsProgram = true; break;
      case Word::Rem: return words;  // the rest is a remark
      case Word::Poke: break;
    }
  }
  return words;
}

void TypedProgram::enter(std::string_view line) {
  // The number is the leading digits, spaces between them allowed, as the line editor reads it.
  std::size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  std::int64_t number = 0;
  std::size_t textAt = at;
  for (; at < line.size() && (line[at] == ' ' || isDigit(line[at])); ++at) {
    if (line[at] == ' ') continue;
    if (number < 1000000) number = number * 10 + (line[at] - '0');
    textAt = at + 1;
  }
  const std::string_view text = line.substr(textAt);
  if (text.find_first_not_of(' ') == std::string_view::npos) {
    mLines.erase(number);
    return;
  }
  mLines[number] = readWords(text);
}

void TypedProgram::replace(bool whole) {
  mLines.clear();
  mWhole = whole;
}

bool TypedProgram::takesKeys() const {
  for (const auto& [number, words] : mLines)
    if (words.takesKeys) return true;
  return false;
}

bool TypedProgram::mayAsk() const {
  if (!mWhole) return true;
  for (const auto& [number, words] : mLines)
    if (words.asks) return true;
  return false;
}

}  // namespace monitor
