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

#include <optional>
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

struct Js {
  QString text;
  int binding = JsBinding::kCall;
  bool truth = false;   // JavaScript gives true or false (or an operand of && and ||)
  bool closed = false;  // text is one parenthesised whole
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

std::optional<qint64> literal(const Node& n) {
  if (n.kind == Kind::Group) return literal(n.kids[0]);
  if (n.kind == Kind::Unary && n.text == u"-") {
    const auto v = literal(n.kids[0]);
    return v ? std::optional<qint64>(-*v) : std::nullopt;
  }
  if (n.kind != Kind::Number) return std::nullopt;
  bool ok = false;
  const qint64 v = n.text.toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

Js write(const Node& n, ValueUse use);

Js number(const Node& n) { return write(n, ValueUse::Number); }

// The board's RND(n): a whole number from 0 to n-1, and 0 for n below 1.
Js random(const Node& call) {
  if (call.kids.size() != 1) throw Unwritable{kUnreadable};
  const Node& n = call.kids[0];
  if (const auto v = literal(n))
    return *v < 1 ? Js{QStringLiteral("0"), kAtom} : Js{QStringLiteral("randint(0,%1)").arg(*v - 1), JsBinding::kCall};
  const Js arg = number(n);
  return Js{u'(' + atLeast(arg, JsBinding::kShift) + QStringLiteral("<1?0:randint(0,") +
                joined(atLeast(arg, JsBinding::kAdditive), QStringLiteral("-"), QStringLiteral("1")) + QStringLiteral("))"),
            kAtom, false, true};
}

Js call(const Node& n) {
  // The export collects the board's RND as this name; JavaScript's own takes no argument.
  if (n.text == u"Math.random") return random(n);
  QStringList args;
  for (const Node& k : n.kids) args << number(k).text;
  return Js{n.text + u'(' + args.join(u',') + u')', JsBinding::kCall, MicroBitTables::givesTruth(n.text)};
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
  if (by >= 16) return Js{QStringLiteral("0"), kAtom};
  if (left)  // back to 16 bits with its sign, as the board holds it
    return Js{atLeast(value, JsBinding::kShift) + QStringLiteral("<<%1<<16>>16").arg(by), JsBinding::kShift};
  return Js{u'(' + atLeast(value, kBitAnd + 1) + QStringLiteral("&65535)>>%1").arg(by), JsBinding::kShift};
}

struct BinaryForm {
  const char16_t* board;
  const char16_t* js;
  int binding;
  bool truth;  // compares, giving true or false
};

constexpr BinaryForm kBinary[] = {
    {u"||", u"||", 3, true},  {u"&&", u"&&", 4, true},  {u"|", u"|", 5, false},  {u"^", u"^", 6, false},
    {u"&", u"&", kBitAnd, false}, {u"==", u"==", 8, true},  {u"=", u"==", 8, true},  {u"!=", u"!==", 8, true},
    {u"<>", u"!==", 8, true}, {u"><", u"!==", 8, true}, {u"<", u"<", 9, true},   {u"<=", u"<=", 9, true},
    {u">", u">", 9, true},    {u">=", u">=", 9, true},  {u"+", u"+", 11, false}, {u"-", u"-", 11, false},
    {u"*", u"*", 12, false},  {u"%", u"%", 12, false},
};

Js binary(const Node& n) {
  if (n.text == u"/") return Js{QStringLiteral("Math.idiv(%1,%2)").arg(number(n.kids[0]).text, number(n.kids[1]).text)};
  if (n.text == u">>" || n.text == u"<<") return shift(n);
  for (const BinaryForm& f : kBinary) {
    if (n.text != QStringView(f.board)) continue;
    // AND and OR only ask whether their operands are 0; everything else reads numbers.
    const ValueUse operands = f.binding <= 4 ? ValueUse::Truth : ValueUse::Number;
    const Js l = write(n.kids[0], operands);
    const Js r = write(n.kids[1], operands);
    const QString op = QString::fromUtf16(f.js);
    return Js{joined(atLeast(l, f.binding), op, atLeast(r, f.binding + 1)), f.binding, f.truth};
  }
  throw Unwritable{kUnreadable};
}

Js unary(const Node& n) {
  const bool negation = n.text == u"!";
  const Js operand = write(n.kids[0], negation ? ValueUse::Truth : ValueUse::Number);
  return Js{joined({}, n.text, atLeast(operand, JsBinding::kUnary)), JsBinding::kUnary, negation};
}

Js written(const Node& n, ValueUse use) {
  switch (n.kind) {
    case Kind::Number: {
      // Leading zeros would make an octal number of it.
      QString digits = n.text;
      while (digits.size() > 1 && digits.front() == u'0' && digits[1].isDigit()) digits.remove(0, 1);
      return Js{digits, kAtom};
    }
    case Kind::Name:
    case Kind::String: return Js{n.text, kAtom};
    case Kind::Call: return call(n);
    case Kind::Group: {
      const Js inner = write(n.kids[0], use);
      return inner.closed ? inner : Js{u'(' + inner.text + u')', kAtom, inner.truth, true};
    }
    case Kind::Unary: return unary(n);
    case Kind::Binary: return binary(n);
  }
  throw Unwritable{kUnreadable};
}

Js write(const Node& n, ValueUse use) {
  if (use == ValueUse::Number && n.kind == Kind::Group) {
    const Js inner = write(n.kids[0], ValueUse::Truth);
    if (inner.truth) return Js{u'(' + inner.text + QStringLiteral("?1:0)"), kAtom, false, true};
  }
  const Js js = written(n, use);
  if (use == ValueUse::Number && js.truth) return Js{u'(' + js.text + QStringLiteral("?1:0)"), kAtom, false, true};
  return js;
}

JsExpression fromJs(const Js& js) { return JsExpression{js.text, js.binding, {}}; }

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
    return fromJs(write(Reader(collected).whole(), use));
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
