// The board's words in a typed line, and the program as it was typed.
#include "monitor/BoardWords.h"

#include "analysis/BoardTokens.h"

namespace monitor {

namespace {

enum class Word : std::uint8_t {
  Print, Input, Goto, Gosub, Return, For, Next, If, Then, Else, End, Run, Lrun, Cont, New, Load, Save,
  List, Files, Help, Locate, Cls, Scroll, Ok, Reset, Clk, InKey, Chr, Str, Dec, Hex, Bin, Log,
  Other,  // a statement that writes nothing and goes on
  None,   // no word of a statement: an operator, a function, TO, STEP
};

// What each of the board's keywords is to the reading of a line.
Word wordOf(int token) {
  switch (token) {
    case ov::K_PRINT:
    case ov::K_QUESTION: return Word::Print;
    case ov::K_INPUT: return Word::Input;
    case ov::K_GOTO: return Word::Goto;
    case ov::K_GOSUB:
    case ov::K_GSB: return Word::Gosub;
    case ov::K_RETURN:
    case ov::K_RTN: return Word::Return;
    case ov::K_FOR: return Word::For;
    case ov::K_NEXT: return Word::Next;
    case ov::K_IF: return Word::If;
    case ov::K_THEN: return Word::Then;
    case ov::K_ELSE: return Word::Else;
    case ov::K_END: return Word::End;
    case ov::K_RUN: return Word::Run;
    case ov::K_LRUN: return Word::Lrun;
    case ov::K_CONT: return Word::Cont;
    case ov::K_NEW: return Word::New;
    case ov::K_LOAD: return Word::Load;
    case ov::K_SAVE: return Word::Save;
    case ov::K_LIST: return Word::List;
    case ov::K_FILES: return Word::Files;
    case ov::K_HELP: return Word::Help;
    case ov::K_LOCATE:
    case ov::K_LC: return Word::Locate;
    case ov::K_CLS:
    case ov::K_VIDEO: return Word::Cls;
    case ov::K_SCROLL: return Word::Scroll;
    case ov::K_OK: return Word::Ok;
    case ov::K_RESET: return Word::Reset;
    case ov::K_CLK: return Word::Clk;
    case ov::K_INKEY: return Word::InKey;
    case ov::K_CHRS: return Word::Chr;
    case ov::K_STRS: return Word::Str;
    case ov::K_DECS: return Word::Dec;
    case ov::K_HEXS: return Word::Hex;
    case ov::K_BINS: return Word::Bin;
    case ov::T_CONSOLELOG: return Word::Log;
    case ov::K_TO:
    case ov::K_STEP:
    case ov::K_COMMA:
    case ov::K_SEMI: return Word::None;
    default: return token >= ov::K_LET && token <= ov::K_SEMI ? Word::Other : Word::None;
  }
}

// What the board's HELP prints.
constexpr std::string_view kHelpText = "#000 CHAR\n#700 PCG\n#800 VAR\n#900 VRAM\n#C00 LIST\n";

struct Token {
  enum class Type : std::uint8_t { End, Word, String, Number, Other };
  Type type = Type::End;
  Word word = Word::None;
  std::string_view text;   // a string's characters; else the token as typed
  std::int64_t value = 0;  // a number
  bool is(char c) const { return type == Type::Other && text.size() == 1 && text[0] == c; }
  bool is(Word w) const { return type == Type::Word && word == w; }
  // An opening bracket, alone or ending a function's word.
  bool opens() const { return type != Type::String && !text.empty() && text.back() == '('; }
};

// Words a statement looks for in the whole table before it reads an expression there: ELSE ends
// the statement, and PRINT takes its functions as items of their own.
bool takenBeforeAnExpression(int token) {
  return token == ov::K_ELSE || (token >= ov::K_CHRS && token <= ov::K_BINS);
}

// After this token an expression needs an operand: after an operator, an opening bracket or a
// function's "(", a separator, IF, TO, STEP and every statement's word (its arguments follow).
bool operandFollows(int token, std::string_view text) {
  if (token >= ov::K_LAND && token <= ov::K_NOT) return true;  // unary ones too
  if (token == ov::K_THEN || token == ov::K_ELSE) return false;  // a statement starts
  // From LET on the table holds statements' words, TO, STEP, the separators and the PRINT
  // functions; the extension word follows it.
  return token >= ov::K_LET || token == ov::K_LBRACKET || text == "," || text == ";" ||
         (!text.empty() && text.back() == '(');
}

// The tokens of a line, one at a time, read by the board's own rule (BoardTokens.h). Where an
// operand is expected the board tries only an expression's words, so a statement's word there
// is letters; everywhere else (a statement's start, after a value) the whole table. A remark
// (REM or an apostrophe) ends the line.
class Scanner {
public:
  explicit Scanner(std::string_view line) : mText(line) {}  // the copy ends with a NUL

  Token next() {
    const auto* const text = reinterpret_cast<const std::uint8_t*>(mText.c_str());
    auto s = ov::scan_token(text + mAt, false);
    if (mOperand && !takenBeforeAnExpression(s.type)) s = ov::scan_token(text + mAt, true);
    const auto start = std::size_t(s.start - text);
    mAt = std::size_t(s.end - text);
    Token t;
    t.text = std::string_view(mText).substr(start, mAt - start);
    mOperand = false;
    switch (s.type) {
      case ov::T_END:
        if (mAt >= mText.size()) return t;
        t.type = Token::Type::Other;  // a ":"
        t.text = std::string_view(mText).substr(mAt++, 1);
        return t;
      case ov::T_NUM:
        t.type = Token::Type::Number;
        t.value = s.value;
        return t;
      case ov::K_QUOTE: {  // to its closing quote or the end of the line
        const std::size_t close = mText.find('"', mAt);
        const std::size_t end = close == std::string::npos ? mText.size() : close;
        t.type = Token::Type::String;
        t.text = std::string_view(mText).substr(mAt, end - mAt);
        mAt = close == std::string::npos ? end : end + 1;
        return t;
      }
      case ov::K_REM:
      case ov::K_APOS:
        mAt = mText.size();
        t.text = {};
        return t;
      default: break;
    }
    mOperand = operandFollows(s.type, t.text);
    t.word = wordOf(s.type);
    t.type = t.word == Word::None ? Token::Type::Other : Token::Type::Word;
    return t;
  }

private:
  std::string mText;
  std::size_t mAt = 0;
  bool mOperand = false;  // the next token is an expression's operand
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
        if (mToken.type == Token::Type::Number && mToken.value > 0) {
          s.target = mToken.value;
          advance();
          if (!atStatementEnd()) s.target = -1;  // an expression: any line
        }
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
      if (mToken.opens())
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

bool TypedProgram::enter(std::string_view line) {
  const std::string copy(line);  // ends with a NUL
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(copy.c_str());
  const auto number = ov::scan_token(bytes, false);
  if (number.type != ov::T_NUM) return false;
  if (number.value < 1) return true;  // the board refuses it: "Syntax error"
  const std::string_view text = line.substr(std::size_t(ov::line_text_of(number.start) - bytes));
  if (text.empty()) mLines.erase(number.value);
  else mLines[number.value] = readStatements(text);
  return true;
}

void TypedProgram::replace(bool whole) {
  mLines.clear();
  mWhole = whole;
}

}  // namespace monitor
