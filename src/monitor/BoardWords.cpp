// The board's words in a typed line, and the program as it was typed.
#include "monitor/BoardWords.h"

#include <array>

namespace monitor {

namespace {

enum class Word : std::uint8_t {
  Print, Input, Goto, Gosub, Return, For, Next, If, Then, Else, End, Rem, Run, Lrun, Cont, New, Load,
  Save, List, Files, Help, Locate, Cls, Scroll, Ok, Reset, Clk, InKey, Chr, Str, Dec, Hex, Bin, Log, Poke,
  Other,  // a statement that writes nothing and goes on
};

struct WordRow {
  std::string_view text;
  Word word;
};

// The board's tokeniser takes the first keyword that matches where a token starts, and a
// variable is one letter, so a scan from the left finds these words where the board does: the
// words that matter here, those that hold one of them further in (POKE holds OK), and a few
// common statements that end an IF's condition. No entry begins with another one, so their
// order does not matter.
constexpr std::array<WordRow, 43> kWords = {{
    {"PRINT", Word::Print},   {"?", Word::Print},         {"INPUT", Word::Input},   {"GOTO", Word::Goto},
    {"GOSUB", Word::Gosub},   {"GSB", Word::Gosub},       {"RETURN", Word::Return}, {"RTN", Word::Return},
    {"FOR", Word::For},       {"NEXT", Word::Next},       {"IF", Word::If},         {"THEN", Word::Then},
    {"ELSE", Word::Else},     {"END", Word::End},         {"REM", Word::Rem},       {"RUN", Word::Run},
    {"LRUN", Word::Lrun},     {"CONT", Word::Cont},       {"NEW", Word::New},       {"LOAD", Word::Load},
    {"SAVE", Word::Save},     {"LIST", Word::List},       {"FILES", Word::Files},   {"HELP", Word::Help},
    {"LOCATE", Word::Locate}, {"LC", Word::Locate},       {"CLS", Word::Cls},       {"VIDEO", Word::Cls},
    {"SCROLL", Word::Scroll}, {"OK", Word::Ok},           {"RESET", Word::Reset},   {"CLK", Word::Clk},
    {"INKEY(", Word::InKey},  {"CHR$(", Word::Chr},       {"STR$(", Word::Str},     {"DEC$(", Word::Dec},
    {"HEX$(", Word::Hex},     {"BIN$(", Word::Bin},       {"CONSOLE.LOG", Word::Log}, {"POKE", Word::Poke},
    {"STOP", Word::Other},    {"LET", Word::Other},       {"WAIT", Word::Other},
}};

constexpr bool noWordBeginsAnother() {
  for (const WordRow& a : kWords)
    for (const WordRow& b : kWords)
      if (&a != &b && b.text.size() > a.text.size() && b.text.substr(0, a.text.size()) == a.text) return false;
  return true;
}
static_assert(noWordBeginsAnother());

// What the board's HELP prints.
constexpr std::string_view kHelpText = "#000 CHAR\n#700 PCG\n#800 VAR\n#900 VRAM\n#C00 LIST\n";

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Token {
  enum class Type : std::uint8_t { End, Word, String, Number, Char };
  Type type = Type::End;
  Word word = Word::Other;
  std::string_view text;   // a string's characters, a character
  std::int64_t value = 0;  // a number
  bool is(char c) const { return type == Type::Char && text.size() == 1 && text[0] == c; }
  bool is(Word w) const { return type == Type::Word && word == w; }
};

// The tokens of a line, one at a time. A remark (REM or an apostrophe) ends the line.
class Scanner {
public:
  explicit Scanner(std::string_view line) : mLine(line) {}

  Token next() {
    while (mAt < mLine.size() && mLine[mAt] == ' ') ++mAt;
    Token t;
    if (mAt >= mLine.size() || mLine[mAt] == '\'') {
      mAt = mLine.size();
      return t;
    }
    const char c = mLine[mAt];
    if (c == '"') {  // to its closing quote or the end of the line
      const std::size_t close = mLine.find('"', mAt + 1);
      const std::size_t end = close == std::string_view::npos ? mLine.size() : close;
      t.type = Token::Type::String;
      t.text = mLine.substr(mAt + 1, end - mAt - 1);
      mAt = close == std::string_view::npos ? end : end + 1;
      return t;
    }
    if (isDigit(c)) {
      t.type = Token::Type::Number;
      for (; mAt < mLine.size() && isDigit(mLine[mAt]); ++mAt)
        if (t.value < 1000000) t.value = t.value * 10 + (mLine[mAt] - '0');
      return t;
    }
    for (const WordRow& row : kWords)
      if (startsWith(row.text)) {
        mAt += row.text.size();
        if (row.word == Word::Rem) {
          mAt = mLine.size();
          return t;
        }
        t.type = Token::Type::Word;
        t.word = row.word;
        return t;
      }
    t.type = Token::Type::Char;
    t.text = mLine.substr(mAt++, 1);
    return t;
  }

private:
  bool startsWith(std::string_view word) const {
    if (mLine.size() - mAt < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (upper(mLine[mAt + i]) != word[i]) return false;
    return true;
  }

  std::string_view mLine;
  std::size_t mAt = 0;
};

// Words that start a statement, so that they end an IF's condition.
bool startsStatement(const Token& t) {
  if (t.type != Token::Type::Word) return false;
  switch (t.word) {
    case Word::InKey:
    case Word::Chr:
    case Word::Str:
    case Word::Dec:
    case Word::Hex:
    case Word::Bin:
    case Word::Then:
    case Word::Else: return false;
    default: return true;
  }
}

Piece text(std::string_view bytes) { return {Piece::Kind::Text, Piece::Class::Any, std::string(bytes), 0}; }
Piece run(Piece::Class cls) { return {Piece::Kind::Run, cls, {}, 0}; }
Piece anyByte() { return {Piece::Kind::Byte, Piece::Class::Any, {}, 0}; }
Piece skip(int count) { return {Piece::Kind::Skip, Piece::Class::Any, {}, count}; }
Piece check() { return {Piece::Kind::Check, Piece::Class::Any, {}, 0}; }

// A string the board prints as it stands; one holding a CR is no line of its own to the
// terminal (it turns CR into a line end, CR LF into one), so it is read as any bytes.
Piece literal(std::string_view s) {
  return s.find('\r') == std::string_view::npos ? text(s) : run(Piece::Class::Any);
}

// Reads one line into statements.
class LineReader {
public:
  explicit LineReader(std::string_view line) : mScan(line) { mToken = mScan.next(); }

  std::vector<Statement> read() {
    while (mToken.type != Token::Type::End) {
      if (mToken.is(':')) {
        advance();
        continue;
      }
      statement();
    }
    return std::move(mOut);
  }

private:
  void advance() { mToken = mScan.next(); }
  bool atStatementEnd() const { return mToken.type == Token::Type::End || mToken.is(':') || mToken.is(Word::Else); }

  // The rest of a statement: only whether it takes keys matters.
  void rest(Statement& s) {
    for (; !atStatementEnd(); advance())
      if (mToken.is(Word::InKey)) s.takesKeys = true;
  }

  void statement() {
    Statement s;
    const Token first = mToken;
    advance();
    if (first.type != Token::Type::Word) {
      rest(s);  // an assignment, or no statement at all
      mOut.push_back(std::move(s));
      return;
    }
    switch (first.word) {
      case Word::Print: print(s); break;
      case Word::Input: input(s); break;
      case Word::Goto:
      case Word::Gosub:
        s.kind = first.word == Word::Goto ? Statement::Kind::Goto : Statement::Kind::Gosub;
        if (mToken.type == Token::Type::Number) s.target = mToken.value;
        rest(s);
        break;
      case Word::Return: s.kind = Statement::Kind::Return; break;
      case Word::For: s.kind = Statement::Kind::For; break;
      case Word::Next: s.kind = Statement::Kind::Next; break;
      case Word::If:
        // The condition runs to THEN, or to the first word that starts a statement.
        s.kind = Statement::Kind::If;
        for (; !atStatementEnd() && !mToken.is(Word::Then) && !startsStatement(mToken); advance())
          if (mToken.is(Word::InKey)) s.takesKeys = true;
        if (mToken.is(Word::Then)) advance();
        mOut.push_back(std::move(s));
        return;  // what follows is a statement of its own
      case Word::Then: break;
      case Word::Else: s.kind = Statement::Kind::Else; mOut.push_back(std::move(s)); return;
      case Word::End: s.kind = Statement::Kind::End; break;
      case Word::New: s.kind = Statement::Kind::End; s.clears = true; break;
      case Word::Load:
        s.kind = Statement::Kind::End;
        s.loads = true;
        s.writes = {skip(3), text("Loaded "), run(Piece::Class::Number), text("byte\n")};
        break;
      case Word::Save: s.writes = {skip(3), text("Saved "), run(Piece::Class::Number), text("byte\n")}; break;
      case Word::Lrun: s.kind = Statement::Kind::RunLoaded; s.loads = true; break;
      case Word::Run: s.kind = Statement::Kind::Run; break;
      case Word::Cont: s.kind = Statement::Kind::Cont; break;
      case Word::List:
      case Word::Files: s.writes = {run(Piece::Class::Any)}; break;
      case Word::Help: s.writes = {text(kHelpText)}; break;
      case Word::Locate: s.writes = {skip(3), text("\x15"), anyByte(), anyByte()}; break;
      case Word::Cls: s.writes = {skip(1), text("\x13\x0c")}; break;
      case Word::Scroll: s.writes = {skip(2), text("\x15"), anyByte()}; break;
      case Word::Log:
        s.writes = {text("console.log: "), run(Piece::Class::Number), text("\n"), run(Piece::Class::Any)};
        break;
      case Word::Ok:
        s.kind = Statement::Kind::Ok;
        s.quiet = 0;
        if (mToken.type == Token::Type::Number) {
          s.quiet = mToken.value == 2 ? 1 : 0;
          advance();
        }
        if (!atStatementEnd()) s.quiet = -1;  // an expression: either
        break;
      case Word::Reset: s.kind = Statement::Kind::Reset; break;
      case Word::Clk: s.takesKeys = true; break;
      default: break;
    }
    rest(s);
    mOut.push_back(std::move(s));
  }

  // PRINT items: items between "," (a space) and ";" (nothing); a line feed unless the last
  // thing is a ";".
  void print(Statement& s) {
    bool lineEnd = true;
    s.writes.push_back(check());
    while (!atStatementEnd()) {
      if (mToken.is(',') || mToken.is(';')) {
        if (mToken.is(',')) s.writes.push_back(text(" "));
        lineEnd = mToken.is(',');
        advance();
        s.writes.push_back(check());
        continue;
      }
      lineEnd = true;
      item(s);
    }
    if (lineEnd) s.writes.push_back(text("\n"));
  }

  // One PRINT item, read by its first token, up to the next separator outside parentheses.
  void item(Statement& s) {
    const Token first = mToken;
    if (first.type == Token::Type::String) s.writes.push_back(literal(first.text));
    else if (first.is(Word::Chr) || first.is(Word::Str)) s.writes.push_back(run(Piece::Class::Any));
    else if (first.is(Word::Dec)) s.writes.push_back(run(Piece::Class::Spaced));
    else if (first.is(Word::Hex)) s.writes.push_back(run(Piece::Class::Hex));
    else if (first.is(Word::Bin)) s.writes.push_back(run(Piece::Class::Binary));
    else s.writes.push_back(run(Piece::Class::Number));
    int depth = 0;
    for (; !atStatementEnd() && !(depth == 0 && (mToken.is(',') || mToken.is(';'))); advance()) {
      if (mToken.is(Word::InKey)) s.takesKeys = true;
      if (mToken.is('(') || (mToken.type == Token::Type::Word && mToken.word >= Word::InKey && mToken.word <= Word::Bin))
        ++depth;
      else if (mToken.is(')') && depth > 0)
        --depth;
    }
    s.writes.push_back(check());
  }

  // INPUT ["prompt",] var: the prompt (or "?"), then the answer and its line feed.
  void input(Statement& s) {
    if (mToken.type == Token::Type::String) {
      s.writes.push_back(literal(mToken.text));
      advance();
    } else {
      s.writes.push_back(text("?"));
    }
    s.writes.push_back({Piece::Kind::Answer, Piece::Class::Any, {}, 0});
  }

  Scanner mScan;
  Token mToken;
  std::vector<Statement> mOut;
};

}  // namespace

std::vector<Statement> readStatements(std::string_view line) { return LineReader(line).read(); }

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
  mLines[number] = readStatements(text);
}

void TypedProgram::replace(bool whole) {
  mLines.clear();
  mWhole = whole;
}

}  // namespace monitor
