// The board's words in a typed line, and the program as it was typed.
#include "monitor/BoardWords.h"

#include "analysis/BoardTokens.h"

#include <algorithm>
#include <functional>
#include <utility>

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
  using namespace ov;
  static constexpr std::pair<int, Word> kWords[] = {
      {K_PRINT, Word::Print},   {K_QUESTION, Word::Print}, {K_INPUT, Word::Input},  {K_GOTO, Word::Goto},
      {K_GOSUB, Word::Gosub},   {K_GSB, Word::Gosub},      {K_RETURN, Word::Return}, {K_RTN, Word::Return},
      {K_FOR, Word::For},       {K_NEXT, Word::Next},      {K_IF, Word::If},         {K_THEN, Word::Then},
      {K_ELSE, Word::Else},     {K_END, Word::End},        {K_RUN, Word::Run},       {K_LRUN, Word::Lrun},
      {K_CONT, Word::Cont},     {K_NEW, Word::New},        {K_LOAD, Word::Load},     {K_SAVE, Word::Save},
      {K_LIST, Word::List},     {K_FILES, Word::Files},    {K_HELP, Word::Help},     {K_LOCATE, Word::Locate},
      {K_LC, Word::Locate},     {K_CLS, Word::Cls},        {K_VIDEO, Word::Cls},     {K_SCROLL, Word::Scroll},
      {K_OK, Word::Ok},         {K_RESET, Word::Reset},    {K_CLK, Word::Clk},       {K_INKEY, Word::InKey},
      {K_CHRS, Word::Chr},      {K_STRS, Word::Str},       {K_DECS, Word::Dec},      {K_HEXS, Word::Hex},
      {K_BINS, Word::Bin},      {T_CONSOLELOG, Word::Log}, {K_TO, Word::None},       {K_STEP, Word::None},
      {K_COMMA, Word::None},    {K_SEMI, Word::None},
  };
  for (const auto& [t, word] : kWords)
    if (t == token) return word;
  return token >= K_LET && token <= K_SEMI ? Word::Other : Word::None;
}

// What the board's HELP prints.
constexpr std::string_view kHelpText = "#000 CHAR\n#700 PCG\n#800 VAR\n#900 VRAM\n#C00 LIST\n";

struct Token {
  enum class Type : std::uint8_t { End, Word, String, Number, Other };
  Type type = Type::End;
  Word word = Word::None;
  int token = ov::T_END;   // the board's token
  bool remark = false;     // End: a remark ends the line here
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

  // A label line's label: the board passes over its characters up to the next ":", remark
  // marks and quotes included.
  void passLabel() {
    const std::size_t colon = mText.find(':', mAt);
    mAt = colon == std::string::npos ? mText.size() : colon;
    mOperand = false;
  }

  Token next() {
    const auto* const text = reinterpret_cast<const std::uint8_t*>(mText.c_str());
    auto s = ov::scan_token(text + mAt, false);
    if (mOperand && !takenBeforeAnExpression(s.type)) s = ov::scan_token(text + mAt, true);
    const auto start = std::size_t(s.start - text);
    mAt = std::size_t(s.end - text);
    Token t;
    t.token = s.type;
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
        t.token = ov::T_END;
        t.remark = true;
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
  constexpr Word kNot[] = {Word::InKey, Word::Chr, Word::Str, Word::Dec, Word::Hex, Word::Bin, Word::Then, Word::Else};
  return t.type == Token::Type::Word && std::find(std::begin(kNot), std::end(kNot), t.word) == std::end(kNot);
}

Piece text(std::string_view bytes) { return {Piece::Kind::Text, Piece::Class::Any, std::string(bytes), 0}; }
Piece run(Piece::Class cls) { return {Piece::Kind::Run, cls, {}, 0}; }
Piece anyByte() { return {Piece::Kind::Byte, Piece::Class::Any, {}, 0}; }
Piece skip(int count) { return {Piece::Kind::Skip, Piece::Class::Any, {}, count}; }
Piece check(const Errors& errors) { return {Piece::Kind::Check, Piece::Class::Any, {}, 0, errors}; }

// A string the board prints as it stands; one holding a CR is no line of its own to the
// terminal (it turns CR into a line end, CR LF into one), so it is read as any bytes.
Piece literal(std::string_view s) {
  return s.find('\r') == std::string_view::npos ? text(s) : run(Piece::Class::Any);
}

// Which errors the board may report for some tokens of a statement, read as its interpreter
// reads them: the expression grammar, each function's arguments, each statement's form. What it
// cannot follow to the end it does not vouch for: then every report may come. An error a run's
// values bring (a division by a variable, an index out of range) may come where that is read, as
// may one the text itself makes (a division by a written 0).
class Vouch {
public:
  // tokens: the statement's, after its word; clean: it ends at a ":", an ELSE or the line's end
  // (not at a remark, which is no end to a statement that looks for its end).
  Vouch(const Token* tokens, std::size_t count, bool clean) : t(tokens), n(count), clean(clean) {}

  Errors errors;

  bool is(int token) const { return i < n && t[i].token == token; }
  bool isText(char c) const {
    return i < n && t[i].type != Token::Type::String && t[i].text.size() == 1 && t[i].text[0] == c;
  }
  bool done() const { return i == n; }
  void may(Reports r) { errors.may |= r; }
  // Past what can be followed: anything may be reported.
  void giveUp() {
    errors.may = report::kErrors;
    i = n;
  }
  void expect(int token) {
    if (is(token)) ++i;
    else giveUp();
  }
  // The statement ends here, as the board checks with its next token.
  void end() {
    if (!done() || !clean) giveUp();
  }

  void expression() { binary(); }

  // A written number, with its sign, that is a whole operand: its value.
  bool number(std::int64_t& value) {
    const bool minus = is(ov::K_MINUS);
    const std::size_t at = i + (minus ? 1 : 0);
    if (at >= n || t[at].token != ov::T_NUM) return false;
    if (at + 1 < n && binds(t[at + 1].token)) return false;
    value = minus ? -t[at].value : t[at].value;
    i = at + 1;
    return true;
  }

  // A variable or an array element, as an assignment or FOR sets it.
  void target() {
    if (is(ov::T_VAR)) return void(++i);
    if (!is(ov::K_LBRACKET)) return giveUp();
    ++i;
    element();
  }

  // An array element's index and its "]", after the "[".
  void element() {
    if (is(ov::T_NUM) && i + 1 < n && t[i + 1].token == ov::K_RBRACKET) {
      if (t[i].value < 0 || t[i].value > 101) may(report::kIndex);
      i += 2;
      return;
    }
    may(report::kIndex);
    binary();
    expect(ov::K_RBRACKET);
  }

  // Arguments after "(" up to ")": their count.
  int arguments() {
    if (is(ov::K_RPAREN)) {
      ++i;
      return 0;
    }
    int count = 0;
    for (;;) {
      expression();
      ++count;
      if (!isText(',')) break;
      ++i;
    }
    expect(ov::K_RPAREN);
    return count;
  }
  void arguments(int min, int max) {
    const int count = arguments();
    if (count < min || count > max) giveUp();
  }

  // A statement's arguments: expressions between ","; then its end.
  void statementArguments(int min, int max) {
    int count = 0;
    if (!done() || !clean) {
      for (;;) {
        expression();
        ++count;
        if (!is(ov::K_COMMA)) break;
        ++i;
      }
    }
    end();
    if (count < min || count > max) giveUp();
  }

private:
  // The binary operators: every operator of the table's head but the unary ones.
  static bool binds(int token) { return token >= ov::K_LAND && token <= ov::K_OR && token != ov::K_TILDE; }

  void binary() {
    unary();
    while (i < n && binds(t[i].token)) {
      const int op = t[i++].token;
      if (op != ov::K_DIV && op != ov::K_PERCENT && op != ov::K_MOD) {
        unary();
      } else if (is(ov::T_NUM)) {  // the divisor is the operand right after it
        if (std::int16_t(t[i].value) == 0) may(report::kDivide);
        ++i;
      } else {
        may(report::kDivide);
        unary();
      }
    }
  }

  void unary() {
    while (is(ov::K_MINUS) || is(ov::K_TILDE) || is(ov::K_BANG) || is(ov::K_NOT)) ++i;
    primary();
  }

  void primary() {
    if (done()) return giveUp();
    const int token = t[i++].token;
    // Functions whose arguments are expressions between ",": how many each takes.
    static constexpr int kFunctions[][3] = {
        {ov::K_ABS, 1, 1},  {ov::K_RND, 1, 1}, {ov::K_ASC, 1, 1}, {ov::K_PEEK, 1, 1},  {ov::K_LEN, 1, 1},
        {ov::K_SIN, 1, 1},  {ov::K_COS, 1, 1}, {ov::K_INKEY, 0, 0}, {ov::K_SOUND, 0, 0}, {ov::K_TICK, 0, 1},
        {ov::K_IN, 0, 1},   {ov::K_ANA, 0, 1}, {ov::K_BTN, 0, 1}, {ov::K_POS, 0, 1},   {ov::K_VER, 0, 1},
        {ov::K_VPEEK, 2, 2}, {ov::K_POINT, 2, 2}, {ov::K_I2CR, 0, 5}, {ov::K_I2CW, 0, 5}, {ov::K_USR, 1, 2},
    };
    for (const auto& f : kFunctions)
      if (f[0] == token) return arguments(f[1], f[2]);
    constexpr int kConstants[] = {ov::K_FILE, ov::K_LINE,  ov::K_LEFT,  ov::K_RIGHT,
                                  ov::K_UP,   ov::K_DOWN, ov::K_SPACE, ov::K_FREE};
    if (std::find(std::begin(kConstants), std::end(kConstants), token) != std::end(kConstants)) return;
    switch (token) {
      case ov::T_VAR:
      case ov::T_NUM:
      case ov::K_QUOTE: return;
      case ov::K_LBRACKET: return element();
      case ov::K_LPAREN:
        binary();
        return expect(ov::K_RPAREN);
      case ov::K_SCR: {
        const int count = arguments();
        if (count != 0 && count != 2) giveUp();
        return;
      }
      default: return giveUp();  // a label, IOT.IN(), a word that is no value
    }
  }

  const Token* t;
  std::size_t n;
  bool clean;
  std::size_t i = 0;
};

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
  void advance() {
    mTaken.push_back(mToken);
    mToken = mScan.next();
  }
  bool atStatementEnd() const { return mToken.type == Token::Type::End || mToken.is(':') || mToken.is(Word::Else); }

  // The rest of a statement: only whether it takes keys matters.
  void rest(Statement& s) {
    for (; !atStatementEnd(); advance())
      if (mToken.is(Word::InKey)) s.takesKeys = true;
  }

  // A check of the tokens taken since from, up to where the reading stands.
  Vouch vouch(std::size_t from) const { return Vouch(mTaken.data() + from, mTaken.size() - from, !mToken.remark); }

  void statement() {
    Statement s;
    const Token first = mToken;
    if (first.token == ov::K_AT) {  // a label: it reports nothing
      mTaken.push_back(mToken);
      mScan.passLabel();
      mToken = mScan.next();
      mOut.push_back(std::move(s));
      return;
    }
    advance();
    const std::size_t from = mTaken.size();
    if (first.type != Token::Type::Word) {
      rest(s);  // an assignment, or no statement at all
      s.errors = errorsOf(first, vouch(from));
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
        s.errors = errorsOf(first, vouch(from));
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
    s.waits = first.token == ov::K_WAIT || first.token == ov::K_SLEEP;
    if (first.word != Word::Print && first.word != Word::Input) s.errors = errorsOf(first, vouch(from));
    mOut.push_back(std::move(s));
  }

  // What a statement other than PRINT and INPUT may report, from its word and the tokens after it.
  static Errors errorsOf(const Token& word, Vouch v) {
    using namespace report;
    // Statements whose arguments are expressions between ",": how many each takes.
    struct Count {
      int token, min, max;
    };
    static constexpr Count kArguments[] = {
        {ov::K_LOCATE, 1, 3}, {ov::K_LC, 1, 3},    {ov::K_SCROLL, 1, 1}, {ov::K_SRND, 1, 1},  {ov::K_TEMPO, 1, 1},
        {ov::K_LED, 1, 1},    {ov::K_VIDEO, 1, 2}, {ov::K_WAIT, 1, 2},   {ov::K_OUT, 1, 2},   {ov::K_UART, 1, 2},
        {ov::K_BPS, 1, 2},    {ov::K_WSLED, 1, 2}, {ov::K_BEEP, 0, 2},   {ov::K_SWITCH, 0, 2}, {ov::K_PLAY, 0, 1},
        {ov::K_OK, 0, 1},     {ov::K_PWM, 2, 3},   {ov::K_DRAW, 2, 5},   {ov::K_COPY, 3, 3},  {ov::K_CLS, 0, 0},
        {ov::K_CLV, 0, 0},    {ov::K_CLEAR, 0, 0}, {ov::K_CLK, 0, 0},    {ov::K_CLP, 0, 0},   {ov::K_CLT, 0, 0},
        {ov::K_CLO, 0, 0},    {ov::K_SLEEP, 0, 0}, {ov::K_NEW, 0, 0},    {ov::K_HELP, 0, 0},
    };
    for (const Count& c : kArguments) {
      if (c.token != word.token) continue;
      v.statementArguments(c.min, c.max);
      return v.errors;
    }
    switch (word.token) {
      case ov::T_VAR:
      case ov::K_LBRACKET:  // an assignment: its word is the target's first token
        if (word.token == ov::K_LBRACKET) v.element();
        v.expect(ov::K_EQ);
        v.expression();
        v.end();
        break;
      case ov::K_LET: {
        const bool element = v.is(ov::K_LBRACKET);
        v.target();
        v.expect(ov::K_COMMA);
        v.expression();
        while (element && v.is(ov::K_COMMA)) {  // values for the elements after it
          v.expect(ov::K_COMMA);
          v.expression();
          v.may(kIndex);
        }
        v.end();
        break;
      }
      case ov::K_IF:
        v.expression();
        if (v.is(ov::K_THEN)) v.expect(ov::K_THEN);
        if (!v.done()) v.giveUp();  // the statement after it starts where the reading did not
        break;
      case ov::K_FOR: {
        v.may(kStack);
        v.target();
        v.expect(v.is(ov::K_COMMA) ? ov::K_COMMA : ov::K_EQ);
        // Values written as numbers tell whether the step can reach the end.
        std::int64_t a = 0, b = 0, c = 1;
        bool written = value(v, a);
        v.expect(ov::K_TO);
        written = value(v, b) && written;
        if (v.is(ov::K_STEP)) {
          v.expect(ov::K_STEP);
          written = value(v, c) && written;
        }
        if (!written || (c > 0 && a > b) || (c < 0 && a < b)) v.may(kIllegal);
        v.end();
        break;
      }
      case ov::K_NEXT:
        // It reads its FOR's text again, whose values may have changed.
        v.may(kNotMatch | kDivide | kIndex);
        v.end();
        break;
      case ov::K_GOTO:
      case ov::K_GOSUB:
      case ov::K_GSB:
        v.may(kLine | (word.token == ov::K_GOTO ? 0 : kStack));
        v.expression();
        v.end();
        break;
      case ov::K_RETURN:
      case ov::K_RTN: v.may(kNotMatch); break;  // nothing after it is read
      case ov::K_POKE:
        v.expression();
        if (!v.is(ov::K_COMMA)) v.giveUp();
        while (v.is(ov::K_COMMA)) {
          v.expect(ov::K_COMMA);
          v.expression();
        }
        v.end();
        break;
      case ov::T_CONSOLELOG:
        v.expression();
        v.end();
        break;
      case ov::K_END:
      case ov::K_RUN:
      case ov::K_RESET: break;  // nothing after the word is read
      case ov::K_CONT: v.may(kLine); break;
      default: v.giveUp(); break;  // the program store's words, and what is no statement
    }
    return v.errors;
  }

  // A FOR's value: a written number, or else an expression (false).
  static bool value(Vouch& v, std::int64_t& out) {
    if (v.number(out)) return true;
    v.expression();
    return false;
  }

  // PRINT items: items between "," (a space) and ";" (nothing); a line feed unless the last
  // thing is a ";". An item's errors come before it writes, or after (a CHR$ that wrote part);
  // a remark ends no PRINT: the board reports it as a syntax error.
  void print(Statement& s) {
    bool lineEnd = true;
    s.writes.push_back(check(ending()));
    while (!atStatementEnd()) {
      if (mToken.is(',') || mToken.is(';')) {
        if (mToken.is(',')) s.writes.push_back(text(" "));
        lineEnd = mToken.is(',');
        advance();
        s.writes.push_back(check(ending()));
        continue;
      }
      lineEnd = true;
      const std::size_t before = s.writes.size() - 1;  // the check before the item
      const Errors errors = item(s);
      s.writes[before].errors |= errors;
      s.writes.push_back(check(errors));
      s.writes.back().errors |= ending();
    }
    if (lineEnd) s.writes.push_back(text("\n"));
  }

  // What the end of a PRINT at the reading's place may report: nothing at a statement's end,
  // a syntax error at a remark.
  Errors ending() const { return mToken.remark ? syntax() : Errors{}; }
  static Errors syntax() { return {report::kSyntax}; }

  // One PRINT item, read by its first token, up to the next separator outside parentheses; the
  // errors it may report.
  Errors item(Statement& s) {
    const Token first = mToken;
    if (first.type == Token::Type::String) s.writes.push_back(literal(first.text));
    else if (first.is(Word::Chr) || first.is(Word::Str)) s.writes.push_back(run(Piece::Class::Any));
    else if (first.is(Word::Dec)) s.writes.push_back(run(Piece::Class::Spaced));
    else if (first.is(Word::Hex)) s.writes.push_back(run(Piece::Class::Hex));
    else if (first.is(Word::Bin)) s.writes.push_back(run(Piece::Class::Binary));
    else s.writes.push_back(run(Piece::Class::Number));
    const std::size_t from = mTaken.size();
    int depth = 0;
    for (; !atStatementEnd() && !(depth == 0 && (mToken.is(',') || mToken.is(';'))); advance()) {
      if (mToken.is(Word::InKey)) s.takesKeys = true;
      if (mToken.opens())
        ++depth;
      else if (mToken.is(')') && depth > 0)
        --depth;
    }
    Vouch v(mTaken.data() + from, mTaken.size() - from, true);
    switch (first.token) {
      case ov::K_QUOTE: v.expect(ov::K_QUOTE); break;
      case ov::K_CHRS: {
        // One character per value, up to ")".
        v.expect(ov::K_CHRS);
        v.expression();
        while (v.is(ov::K_COMMA)) {
          v.expect(ov::K_COMMA);
          v.expression();
        }
        v.expect(ov::K_RPAREN);
        break;
      }
      case ov::K_STRS:
      case ov::K_DECS:
      case ov::K_HEXS:
      case ov::K_BINS: {
        v.expect(first.token);
        int count = 0;
        do {
          if (count > 0) v.expect(ov::K_COMMA);
          v.expression();
          ++count;
        } while (v.is(ov::K_COMMA));
        v.expect(ov::K_RPAREN);
        if (count > 2) v.giveUp();
        break;
      }
      default: v.expression(); break;
    }
    if (!v.done()) v.giveUp();  // two items without a separator
    return v.errors;
  }

  // INPUT ["prompt",] var: the prompt (or "?"), then the answer and its line feed. What it may
  // report comes after the prompt: a syntax error, an index, a hidden cursor ("Not match").
  void input(Statement& s) {
    const std::size_t from = mTaken.size();
    if (mToken.type == Token::Type::String) {
      s.writes.push_back(literal(mToken.text));
      advance();
    } else {
      s.writes.push_back(text("?"));
    }
    rest(s);
    Vouch v = vouch(from);
    if (v.is(ov::K_QUOTE)) {
      v.expect(ov::K_QUOTE);
      v.expect(ov::K_COMMA);
    }
    v.target();
    v.end();
    v.may(report::kNotMatch);
    s.writes.push_back(check(v.errors));
    s.writes.push_back({Piece::Kind::Answer, Piece::Class::Any, {}, 0, {}});
  }

  Scanner mScan;
  Token mToken;
  std::vector<Token> mTaken;  // the tokens read so far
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
  if (text.empty()) {
    mLines.erase(number.value);
    mHashes.erase(number.value);
  } else {
    mLines[number.value] = readStatements(text);
    mHashes[number.value] = std::hash<std::string_view>{}(text);
  }
  return true;
}

void TypedProgram::replace(bool whole) {
  mLines.clear();
  mHashes.clear();
  mWhole = whole;
}

std::uint64_t TypedProgram::fingerprint() const {
  std::uint64_t f = mWhole ? 1 : 0;
  for (const auto& [number, hash] : mHashes) f = (f * 0x9E3779B97F4A7C15ull) ^ hash ^ std::uint64_t(number);
  return f;
}

}  // namespace monitor
