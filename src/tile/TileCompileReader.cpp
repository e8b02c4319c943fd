// The tile compile's statement reader: a Tovrik program's BASIC text cut into one statement of
// tokens per line, read the way the board reads a line (its number, then words, numbers, signs,
// strings and operators), independent of the colouring.
#include "tile/TileCompile.h"

#include "tile/TovEncode.h"
#include "tile/TovHex.h"

#include <optional>

namespace TileCompile {

namespace {

// ---- Characters ----------------------------------------------------------------------------

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
bool isBlank(QChar c) { return !isLineEnd(c) && c.isSpace(); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// What a token is, as far as the next sign cares: after a value a sign is an operator, after
// anything else it belongs to the number that follows.
enum class Kind { Value, Other };

struct Token {
  QString text;
  Kind kind;
};

// One line of text, read token by token.
class LineReader {
public:
  explicit LineReader(QStringView line) : s(line) {}

  // The line number at the line's start (after blanks), if any; the reading goes on after it.
  std::optional<qint64> lineNumber() {
    skipBlanks();
    const qsizetype from = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == from) return std::nullopt;
    return qint64(TovModule::Val(s.mid(from, i - from)));
  }

  // Whether anything but blanks follows the reading position (after the line number: whether
  // the line holds a statement or a comment).
  bool hasText() const {
    for (qsizetype k = i; k < s.size(); ++k)
      if (!isBlank(s[k])) return true;
    return false;
  }

  // The statement's tokens to the line's end; a comment gives none.
  QStringList tokens() {
    QStringList out;
    Kind last = Kind::Other;
    for (;;) {
      skipBlanks();
      if (i >= s.size()) break;
      for (const Token& t : next(last)) {
        out.append(t.text);
        last = t.kind;
      }
    }
    return out;
  }

private:
  QStringView s;
  qsizetype i = 0;

  void skipBlanks() {
    while (i < s.size() && isBlank(s[i])) ++i;
  }
  QChar at(qsizetype k) const { return k < s.size() ? s[k] : QChar(); }

  // The length of the number (decimal with its fraction, or "&h" hex) that starts at k; 0 for none.
  qsizetype numberLength(qsizetype k) const {
    if (at(k) == u'&' && (at(k + 1) == u'h' || at(k + 1) == u'H') && isHexDigit(at(k + 2))) {
      qsizetype e = k + 2;
      while (isHexDigit(at(e))) ++e;
      return e - k;
    }
    qsizetype e = k;
    while (isDigit(at(e))) ++e;
    const bool whole = e > k;
    if (at(e) == u'.' && (whole || isDigit(at(e + 1)))) {
      ++e;
      while (isDigit(at(e))) ++e;
    }
    return whole || e > k ? e - k : 0;
  }

  // The tokens that begin at i (a run of letters may hold several words and names).
  std::vector<Token> next(Kind last) {
    const QChar c = s[i];
    if (c == u'"') return {quoted()};
    if (c == u'\'') return endOfLine();
    if (const qsizetype n = numberLength(i)) {
      const Token t{s.mid(i, n).toString(), Kind::Value};
      i += n;
      return {t};
    }
    if ((c == u'-' || c == u'+') && last != Kind::Value) {
      // A sign where a value is awaited belongs to the number after it, blanks between them or not.
      qsizetype k = i + 1;
      while (k < s.size() && isBlank(s[k])) ++k;
      if (const qsizetype n = numberLength(k)) {
        const QStringView digits = s.mid(k, n);
        i = k + n;
        // A signed hex number is written in decimal, the only form the numeric test reads signed.
        const QString number = digits.startsWith(u'&') ? QString::number(qint64(TovModule::Val(digits)))
                                                       : digits.toString();
        return {{c == u'-' ? QStringLiteral("-") + number : QStringLiteral("+") + number, Kind::Value}};
      }
    }
    if (isLetter(c)) return words();
    if (c == u'[') {
      const qsizetype close = s.indexOf(u']', i);
      if (close > i) {
        const Token t{s.mid(i, close + 1 - i).toString(), Kind::Value};
        i = close + 1;
        return {t};
      }
    }
    static const char16_t* const kPairs[] = {u"!=", u"<>", u"><", u">=", u"<=", u"=>", u"=<", u"=="};
    for (const char16_t* pair : kPairs)
      if (s.mid(i).startsWith(QStringView(pair))) {
        i += 2;
        return {{QString::fromUtf16(pair), Kind::Other}};
      }
    ++i;
    // "#" names box 0 and ")" closes a value; every other character stands for itself.
    return {{QString(c), c == u'#' || c == u')' ? Kind::Value : Kind::Other}};
  }

  // A quoted text up to its closing quote, or the line's end; """ is the quote character itself.
  Token quoted() {
    qsizetype e = i + 1;
    if (s.mid(i, 3) == u"\"\"\"") {
      e = i + 3;
    } else {
      while (e < s.size() && s[e] != u'"') ++e;
      if (e < s.size()) ++e;
    }
    const Token t{s.mid(i, e - i).toString(), Kind::Value};
    i = e;
    return t;
  }

  // A comment: the rest of the line, which holds no token.
  std::vector<Token> endOfLine() {
    i = s.size();
    return {};
  }

  // The longest word of the language that begins at k, within the run of letters ending at end.
  qsizetype wordAt(qsizetype k, qsizetype end) const {
    qsizetype best = 0;
    for (const QString& w : TovModule::basicWords()) {
      const qsizetype n = w.size();
      const bool dollar = w.endsWith(u'$');
      if (n > best && k + n <= end + (dollar ? 1 : 0) && s.mid(k, n).compare(w, Qt::CaseInsensitive) == 0) best = n;
    }
    return best;
  }

  // A run of letters: the words of the language in it, as the board reads glued words (LEDA is
  // LED and A, GOTOB is GOTO and B), and the letters between them as one name (a box).
  std::vector<Token> words() {
    qsizetype end = i;
    while (end < s.size() && isLetter(s[end])) ++end;
    std::vector<Token> out;
    qsizetype name = -1;  // start of the letters that are no word
    const auto closeName = [&](qsizetype k) {
      if (name >= 0) out.push_back({s.mid(name, k - name).toString(), Kind::Value});
      name = -1;
    };
    while (i < end) {
      if (s.mid(i, 3).compare(u"REM", Qt::CaseInsensitive) == 0) {
        closeName(i);
        endOfLine();
        return out;
      }
      if (const qsizetype n = wordAt(i, end)) {
        closeName(i);
        out.push_back({s.mid(i, n).toString(), Kind::Other});
        i += n;
        continue;
      }
      if (name < 0) name = i;
      ++i;
    }
    closeName(i);
    return out;
  }
};

}  // namespace

std::vector<Statement> statements(const QString& text) {
  std::vector<Statement> out;
  qint64 textLine = 0;
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype end = from;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    ++textLine;
    LineReader reader(QStringView(text).mid(from, end - from));
    Statement statement;
    statement.line = reader.lineNumber().value_or(textLine);
    // A line number with nothing after it is no line: the board deletes such a line.
    const bool holdsText = reader.hasText();
    for (const QString& token : reader.tokens())
      if (token != u"(" && token != u")" && token.compare(u"THEN", Qt::CaseInsensitive) != 0)
        statement.tokens.append(token);
    if (holdsText) out.push_back(std::move(statement));
    if (end >= text.size()) break;
    // CR LF is one line end.
    from = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  return out;
}

}  // namespace TileCompile
