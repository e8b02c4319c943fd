// Reading a collected expression as the board reads it, and writing it as JavaScript.
//
// The board binds, loosest first: OR and "||"; AND and "&&"; every comparison alike, left to
// right, each giving 1 or 0; "+", "-" and "|"; "&", "^", ">>", "<<", "*", "/", "%" and MOD alike;
// then "-", "~", "!" and NOT before an operand. JavaScript binds "&", "|" and "^" looser than
// comparisons and gives true and false where the board gives 1 and 0, so the tree is read first
// and written back with the parentheses and conversions JavaScript needs.
#include "microbit/MicroBitExpression.h"

#include "microbit/MicroBitTables.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace MicroBitModule {
namespace {

// ---- Reading ----

enum class Lex { Number, Name, String, Operator, Open, Close, Comma, End };

struct Lexeme {
  Lex kind;
  QString text;
};

// The board's operators, tried in this order at each place so that a longer one wins over its
// first character. The words AND, OR, NOT and MOD were collected as "&&", "||", "!" and "%".
constexpr const char16_t* kOperators[] = {u"&&", u"||", u"~", u"&", u"^", u">>", u"<<", u"*",  u"/",  u"%", u"+", u"-",
                                          u"|",  u"==", u"=", u"!=", u"<>", u"><", u"<=", u"<", u">=", u">", u"!"};

struct Unwritable {
  QString problem;
};

bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }

std::vector<Lexeme> lex(const QString& t) {
  std::vector<Lexeme> out;
  qsizetype i = 0;
  while (i < t.size()) {
    const QChar c = t[i];
    if (c.isSpace()) {
      ++i;
    } else if (c.isDigit()) {
      qsizetype j = i;
      while (j < t.size() && (t[j].isDigit() || t[j] == u'.')) ++j;
      out.push_back({Lex::Number, t.mid(i, j - i)});
      i = j;
    } else if (isNameStart(c)) {
      qsizetype j = i;
      while (j < t.size() && isNameChar(t[j])) ++j;
      out.push_back({Lex::Name, t.mid(i, j - i)});
      i = j;
    } else if (c == u'"' || c == u'\'') {
      // Written by the export itself: closed, with each backslash escaping the next character.
      qsizetype j = i + 1;
      while (j < t.size() && t[j] != c) j += t[j] == u'\\' ? 2 : 1;
      if (j >= t.size()) throw Unwritable{kUnreadable};
      out.push_back({Lex::String, t.mid(i, j + 1 - i)});
      i = j + 1;
    } else if (c == u'(' || c == u')' || c == u',') {
      out.push_back({c == u'(' ? Lex::Open : c == u')' ? Lex::Close : Lex::Comma, QString(c)});
      ++i;
    } else {
      const QStringView rest = QStringView(t).mid(i);
      const char16_t* found = nullptr;
      for (const char16_t* op : kOperators)
        if (rest.startsWith(QStringView(op))) {
          found = op;
          break;
        }
      if (!found) throw Unwritable{kUnreadable};
      out.push_back({Lex::Operator, QString::fromUtf16(found)});
      i += QStringView(found).size();
    }
  }
  out.push_back({Lex::End, {}});
  return out;
}

enum class Kind { Number, Name, String, Call, Group, Unary, Binary };

struct Node {
  Kind kind;
  QString text;  // the literal, the name or the operator
  std::vector<Node> kids;
};

class Reader {
public:
  explicit Reader(const QString& text) : mLex(lex(text)) {}

  Node whole() {
    Node n = expression();
    if (peek().kind != Lex::End) throw Unwritable{kUnreadable};
    return n;
  }

private:
  std::vector<Lexeme> mLex;
  std::size_t mAt = 0;

  const Lexeme& peek() const { return mLex[mAt]; }
  Lexeme next() { return mLex[mAt++]; }
  bool takeOperator(std::initializer_list<QStringView> ops, QString& found) {
    if (peek().kind != Lex::Operator) return false;
    for (QStringView op : ops)
      if (peek().text == op) {
        found = next().text;
        return true;
      }
    return false;
  }

  using Level = Node (Reader::*)();
  Node leftToRight(Level operand, std::initializer_list<QStringView> ops) {
    Node left = (this->*operand)();
    QString op;
    while (takeOperator(ops, op)) left = Node{Kind::Binary, op, {std::move(left), (this->*operand)()}};
    return left;
  }

  Node expression() { return leftToRight(&Reader::term, {u"||"}); }
  Node term() { return leftToRight(&Reader::comparison, {u"&&"}); }
  Node comparison() {
    return leftToRight(&Reader::sum, {u"==", u"=", u"!=", u"<>", u"><", u"<=", u"<", u">=", u">"});
  }
  Node sum() { return leftToRight(&Reader::product, {u"+", u"-", u"|"}); }
  Node product() { return leftToRight(&Reader::unary, {u"&", u"^", u">>", u"<<", u"*", u"/", u"%"}); }
  Node unary() {
    QString op;
    if (takeOperator({u"-", u"~", u"!"}, op)) return Node{Kind::Unary, op, {unary()}};
    return primary();
  }
  Node primary() {
    const Lexeme l = next();
    switch (l.kind) {
      case Lex::Number: return Node{Kind::Number, l.text, {}};
      case Lex::String: return Node{Kind::String, l.text, {}};
      case Lex::Open: {
        Node inner = expression();
        if (next().kind != Lex::Close) throw Unwritable{kUnreadable};
        return Node{Kind::Group, {}, {std::move(inner)}};
      }
      case Lex::Name: {
        if (peek().kind != Lex::Open) return Node{Kind::Name, l.text, {}};
        next();
        Node call{Kind::Call, l.text, {}};
        if (peek().kind == Lex::Close) {
          next();
          return call;
        }
        for (;;) {
          call.kids.push_back(expression());
          const Lexeme after = next();
          if (after.kind == Lex::Close) return call;
          if (after.kind != Lex::Comma) throw Unwritable{kUnreadable};
        }
      }
      default: throw Unwritable{kUnreadable};
    }
  }
};

// ---- Writing ----
//
// The board holds every value in 16 bits: its sums, differences, products, negations, quotients
// and literals wrap round. JavaScript computes them in full. Each text written keeps the whole
// numbers it can give (lo to hi, its operands taken at any 16-bit value); where one that can
// leave 16 bits is read as a value (compared, divided, tested, stored, printed, passed on) it
// wraps round as the board's does ("<<16>>16", as the shifts write it). Sums, differences,
// products and the bitwise operators give the same low 16 bits from full operands, so they take
// them unwrapped as long as JavaScript holds them exactly (below 2 to the 52nd). The micro:bit's
// own readings (its sensors, clock, radio) are no board values: what is computed from them is
// left as the device computes it.

constexpr double kWordLow = -32768, kWordHigh = 32767;
constexpr double kExactBelow = 4503599627370496.0;  // 2 to the 52nd
constexpr std::pair<double, double> kInt32{-2147483648.0, 2147483647.0};  // what JavaScript's bitwise operators give

struct Js {
  QString text;
  int binding = JsBinding::kCall;
  bool truth = false;   // JavaScript gives true or false (or an operand of && and ||)
  bool closed = false;  // text is one parenthesised whole
  double lo = kWordLow, hi = kWordHigh;  // the whole numbers it can give
  bool device = false;                    // computed from a reading the board does not have

  // Its value needs no wrapping round: it stays within 16 bits, or it is the device's own.
  bool fitsWord() const { return device || (lo >= kWordLow && hi <= kWordHigh); }
  double magnitude() const { return std::max(-lo, hi); }
  Js& range(double low, double high) {
    lo = low;
    hi = high;
    return *this;
  }
};

constexpr int kAtom = 18;
constexpr int kBitAnd = 7;  // how tightly JavaScript binds "&"

QString bound(const QString& text, int binding, int min) { return binding >= min ? text : u'(' + text + u')'; }

QString atLeast(const Js& js, int min) { return bound(js.text, js.binding, min); }

// Two texts around an operator; "-" before "-3" keeps a blank, or JavaScript reads "--".
QString joined(const QString& left, const QString& op, const QString& right) {
  const bool clash = !right.isEmpty() && (op.endsWith(u'-') || op.endsWith(u'+')) && right.front() == op.back();
  return left + op + (clash ? QStringLiteral(" ") : QString()) + right;
}

// A name or callee of the micro:bit's, not the board's: the board's variables are single letters,
// and its functions are written as these.
bool deviceWord(const Node& n) {
  static constexpr QStringView kBoards[] = {u"Math.abs", u"Math.random", u"String.fromCharCode", u"pins.digitalReadPin",
                                            u"pins.analogReadPin"};
  if (n.kind == Kind::Name) return n.text.size() > 1;
  return n.kind == Kind::Call && std::find(std::begin(kBoards), std::end(kBoards), n.text) == std::end(kBoards);
}

// The value as the board holds it.
Js word(const Js& js) {
  if (js.fitsWord()) return js;
  return Js{atLeast(js, JsBinding::kShift) + QStringLiteral("<<16>>16"), JsBinding::kShift};
}

// A whole number as the board reads it: its digits taken in 16 bits.
std::optional<qint64> boardNumber(const QString& digits) {
  if (digits.isEmpty()) return std::nullopt;
  quint16 v = 0;
  for (const QChar c : digits) {
    if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    v = quint16(v * 10 + (c.unicode() - u'0'));
  }
  return qint16(v);
}

std::optional<qint64> literal(const Node& n) {
  if (n.kind == Kind::Group) return literal(n.kids[0]);
  if (n.kind == Kind::Unary && n.text == u"-") {
    const auto v = literal(n.kids[0]);
    return v ? std::optional<qint64>(qint16(quint16(-*v))) : std::nullopt;
  }
  if (n.kind != Kind::Number) return std::nullopt;
  return boardNumber(n.text);
}

Js write(const Node& n, ValueUse use);

Js number(const Node& n) { return write(n, ValueUse::Number); }

// A value read as the board holds it.
Js wordOf(const Node& n, ValueUse use = ValueUse::Number) { return word(write(n, use)); }

// The board's RND(n): a whole number from 0 to n-1, and 0 for n below 1.
Js random(const Node& call) {
  if (call.kids.size() != 1) throw Unwritable{kUnreadable};
  const Node& n = call.kids[0];
  if (const auto v = literal(n))
    return *v < 1 ? Js{QStringLiteral("0"), kAtom}.range(0, 0)
                  : Js{QStringLiteral("randint(0,%1)").arg(*v - 1), JsBinding::kCall}.range(0, double(*v - 1));
  const Js arg = wordOf(n);
  return Js{u'(' + atLeast(arg, JsBinding::kAdditive) + QStringLiteral("<1?0:randint(0,") +
                joined(atLeast(arg, JsBinding::kAdditive), QStringLiteral("-"), QStringLiteral("1")) + QStringLiteral("))"),
            kAtom, false, true}
      .range(0, std::max(0.0, arg.hi - 1));
}

Js call(const Node& n) {
  // The export collects the board's RND as this name; JavaScript's own takes no argument.
  if (n.text == u"Math.random") return random(n);
  QStringList args;
  std::vector<Js> values;
  for (const Node& k : n.kids) {
    values.push_back(wordOf(k));
    args << values.back().text;
  }
  Js js{n.text + u'(' + args.join(u',') + u')', JsBinding::kCall, MicroBitTables::givesTruth(n.text)};
  js.device = deviceWord(n);
  // The board's ABS of -32768 is -32768 again: JavaScript's gives 32768.
  if (n.text == u"Math.abs" && values.size() == 1) {
    const Js& a = values.front();
    js.range(a.lo <= 0 && a.hi >= 0 ? 0 : std::min(std::abs(a.lo), std::abs(a.hi)), a.magnitude());
  }
  return js;
}

// The board shifts a 16-bit pattern by a count taken modulo 32, the other way for a count at or
// below 0, and ">>" brings in zeros. JavaScript shifts 32 bits: only a count written as a number
// can be matched.
Js shift(const Node& n) {
  const auto count = literal(n.kids[1]);
  if (!count) throw Unwritable{n.text};
  const bool left = (n.text == u"<<") == (*count > 0);
  const qint64 by = (*count > 0 ? *count : -*count) % 32;
  const Js value = number(n.kids[0]);
  if (by == 0) return value;
  if (by >= 16) return Js{QStringLiteral("0"), kAtom}.range(0, 0);
  if (left)  // back to 16 bits with its sign, as the board holds it
    return Js{atLeast(value, JsBinding::kShift) + QStringLiteral("<<%1<<16>>16").arg(by), JsBinding::kShift};
  return Js{u'(' + atLeast(value, kBitAnd + 1) + QStringLiteral("&65535)>>%1").arg(by), JsBinding::kShift}
      .range(0, double(65535 >> by));
}

// The board's whole-number division: the quotient is at most the dividend's size over the
// smallest divisor other than 0 (-32768 over -1 is 32768, which the board wraps round).
Js divide(const Node& n) {
  const Js a = wordOf(n.kids[0]), b = wordOf(n.kids[1]);
  if (n.text == u"/") {
    const double divisor = b.lo > 0 ? b.lo : b.hi < 0 ? -b.hi : 1;
    const double q = std::floor(a.magnitude() / divisor);
    return Js{QStringLiteral("Math.idiv(%1,%2)").arg(a.text, b.text)}.range(-q, q);
  }
  // A remainder is smaller than the divisor and no larger than the dividend.
  const double r = std::max(0.0, std::min(a.magnitude(), b.magnitude() - 1));
  return Js{joined(atLeast(a, 12), QStringLiteral("%"), atLeast(b, 13)), 12}.range(-r, r);
}

enum class Operands {
  Truth,  // asked only whether they are 0
  Word,   // read as the board holds them
  Full,   // the same low 16 bits from full ones
};

struct BinaryForm {
  const char16_t* board;
  const char16_t* js;
  int binding;
  bool truth;  // compares, giving true or false
  Operands operands;
};

constexpr BinaryForm kBinary[] = {
    {u"||", u"||", 3, true, Operands::Truth},   {u"&&", u"&&", 4, true, Operands::Truth},
    {u"|", u"|", 5, false, Operands::Full},     {u"^", u"^", 6, false, Operands::Full},
    {u"&", u"&", kBitAnd, false, Operands::Full}, {u"==", u"==", 8, true, Operands::Word},
    {u"=", u"==", 8, true, Operands::Word},     {u"!=", u"!==", 8, true, Operands::Word},
    {u"<>", u"!==", 8, true, Operands::Word},   {u"><", u"!==", 8, true, Operands::Word},
    {u"<", u"<", 9, true, Operands::Word},      {u"<=", u"<=", 9, true, Operands::Word},
    {u">", u">", 9, true, Operands::Word},      {u">=", u">=", 9, true, Operands::Word},
    {u"+", u"+", 11, false, Operands::Full},    {u"-", u"-", 11, false, Operands::Full},
    {u"*", u"*", 12, false, Operands::Full},
};

// The whole numbers a sum, difference or product of the two can give.
std::pair<double, double> arithmetic(QStringView op, const Js& l, const Js& r) {
  if (op == u"+") return {l.lo + r.lo, l.hi + r.hi};
  if (op == u"-") return {l.lo - r.hi, l.hi - r.lo};
  const double p[] = {l.lo * r.lo, l.lo * r.hi, l.hi * r.lo, l.hi * r.hi};
  return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

// The whole numbers a bitwise operator gives of two 16-bit values: "&" with one that is not
// negative is no larger than it; "|" and "^" of two such stay within their highest bit.
std::pair<double, double> bitwise(QStringView op, const Js& l, const Js& r) {
  const auto ones = [](double hi) {
    double m = 1;
    while (m <= hi) m *= 2;
    return m - 1;
  };
  if (op == u"&") {
    if (l.lo >= 0 || r.lo >= 0) return {0, std::min(l.lo >= 0 ? l.hi : kWordHigh, r.lo >= 0 ? r.hi : kWordHigh)};
  } else if (l.lo >= 0 && r.lo >= 0) {
    return {0, ones(std::max(l.hi, r.hi))};
  }
  return {kWordLow, kWordHigh};
}

Js binary(const Node& n) {
  if (n.text == u"/" || n.text == u"%") return divide(n);
  if (n.text == u">>" || n.text == u"<<") return shift(n);
  for (const BinaryForm& f : kBinary) {
    if (n.text != QStringView(f.board)) continue;
    const ValueUse use = f.operands == Operands::Truth ? ValueUse::Truth : ValueUse::Number;
    Js l = write(n.kids[0], use);
    Js r = write(n.kids[1], use);
    // A value of the board's taken with one of the device's is the value the board holds.
    if (f.operands != Operands::Full || l.device != r.device) {
      l = word(l);
      r = word(r);
    }
    const bool sum = f.binding >= JsBinding::kAdditive;
    auto [lo, hi] = sum                          ? arithmetic(f.board, l, r)
                    : f.operands == Operands::Full ? bitwise(f.board, l, r)
                                                   : std::pair<double, double>{kWordLow, kWordHigh};
    if (sum && std::max(-lo, hi) >= kExactBelow) {  // too large for JavaScript to hold exactly
      l = word(l);
      r = word(r);
      std::tie(lo, hi) = arithmetic(f.board, l, r);
    }
    // A bitwise operator on values outside 16 bits gives any 32-bit value; its low 16 bits are
    // the board's.
    if (f.operands == Operands::Full && !sum && !(l.fitsWord() && r.fitsWord())) std::tie(lo, hi) = kInt32;
    if (f.truth) std::tie(lo, hi) = std::pair{0.0, 1.0};
    // A comparison's operands are parenthesised unless they are sums or tighter, for the reader.
    const int min = f.binding >= 8 && f.binding <= 9 ? JsBinding::kAdditive : f.binding;
    const QString op = QString::fromUtf16(f.js);
    Js js{joined(atLeast(l, min), op, atLeast(r, std::max(min, f.binding + 1))), f.binding, f.truth};
    js.device = !f.truth && (l.device || r.device);
    return js.range(lo, hi);
  }
  throw Unwritable{kUnreadable};
}

Js unary(const Node& n) {
  if (n.text == u"!") {
    const Js operand = wordOf(n.kids[0], ValueUse::Truth);
    return Js{joined({}, n.text, atLeast(operand, JsBinding::kUnary)), JsBinding::kUnary, true}.range(0, 1);
  }
  Js operand = number(n.kids[0]);
  if (operand.magnitude() >= kExactBelow) operand = word(operand);
  Js js{joined({}, n.text, atLeast(operand, JsBinding::kUnary)), JsBinding::kUnary};
  js.device = operand.device;
  if (n.text == u"-") return js.range(-operand.hi, -operand.lo);
  // "~" keeps a 16-bit value in 16 bits; of a wider one only the low 16 bits are the board's.
  return operand.fitsWord() ? js.range(-operand.hi - 1, -operand.lo - 1) : js.range(kInt32.first, kInt32.second);
}

Js written(const Node& n, ValueUse use) {
  switch (n.kind) {
    case Kind::Number: {
      const std::optional<qint64> v = boardNumber(n.text);
      if (!v) return Js{n.text, kAtom};  // a fraction: the board cannot read it
      // Leading zeros would make an octal number of it; a literal above 32767 is the 16-bit value
      // it stands for.
      QString digits = n.text;
      while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
      const bool folded = digits.size() > 5 || digits.toInt() != *v;
      if (folded) digits = QString::number(*v);
      return Js{digits, *v < 0 ? JsBinding::kUnary : kAtom}.range(double(*v), double(*v));
    }
    case Kind::Name: {
      Js js{n.text, kAtom};
      js.device = deviceWord(n);
      return js;
    }
    case Kind::String: return Js{n.text, kAtom};
    case Kind::Call: return call(n);
    case Kind::Group: {
      const Js inner = write(n.kids[0], use);
      if (inner.closed) return inner;
      return Js{u'(' + inner.text + u')', kAtom, inner.truth, true, inner.lo, inner.hi, inner.device};
    }
    case Kind::Unary: return unary(n);
    case Kind::Binary: return binary(n);
  }
  throw Unwritable{kUnreadable};
}

Js write(const Node& n, ValueUse use) {
  if (use == ValueUse::Number && n.kind == Kind::Group) {
    const Js inner = write(n.kids[0], ValueUse::Truth);
    if (inner.truth) return Js{u'(' + inner.text + QStringLiteral("?1:0)"), kAtom, false, true}.range(0, 1);
  }
  const Js js = written(n, use);
  if (use == ValueUse::Number && js.truth)
    return Js{u'(' + js.text + QStringLiteral("?1:0)"), kAtom, false, true}.range(0, 1);
  return js;
}

JsExpression fromJs(const Js& js) { return JsExpression{js.text, js.binding, {}, js.lo, js.hi}; }

JsExpression failed(const QString& problem) { return JsExpression{{}, JsBinding::kLoosest, problem}; }

// The items of a list at its commas outside parentheses and quotes.
QStringList items(const QString& t) {
  QStringList out;
  int depth = 0;
  QChar quote;
  qsizetype from = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (!quote.isNull()) {
      if (c == u'\\') ++i;
      else if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (c == u',' && depth == 0) {
      out << t.mid(from, i - from);
      from = i + 1;
    }
  }
  out << t.mid(from);
  return out;
}

}  // namespace

QString JsExpression::at(int min) const { return bound(text, binding, min); }

JsExpression jsExpression(const QString& collected, ValueUse use) {
  try {
    return fromJs(word(write(Reader(collected).whole(), use)));
  } catch (const Unwritable& u) {
    return failed(u.problem);
  }
}

JsExpression jsValueList(const QString& collected) {
  const QStringList list = items(collected);
  if (list.size() == 1 && !list[0].trimmed().isEmpty()) return jsExpression(list[0], ValueUse::Number);
  QStringList out;
  for (const QString& item : list) {
    if (item.trimmed().isEmpty()) {
      out << item;
      continue;
    }
    const JsExpression e = jsExpression(item, ValueUse::Number);
    if (!e.ok()) return e;
    out << e.text;
  }
  return JsExpression{out.join(u','), JsBinding::kLoosest, {}};
}

JsAssignment jsAssignmentParts(const QString& collected) {
  qsizetype i = 0;
  while (i < collected.size() && isNameChar(collected[i])) ++i;
  const QString target = collected.left(i).trimmed();
  const bool separated = i < collected.size() && (collected[i] == u'=' || collected[i] == u',');
  if (target.isEmpty() || !isNameStart(target.front()) || !separated) return {target, failed(kUnreadable)};
  return {target, jsExpression(collected.mid(i + 1), ValueUse::Number)};
}

JsExpression jsAssignment(const QString& collected) {
  const JsAssignment a = jsAssignmentParts(collected);
  if (!a.value.ok()) return a.value;
  return JsExpression{a.target + u'=' + a.value.text, JsBinding::kLoosest, {}};
}

}  // namespace MicroBitModule
