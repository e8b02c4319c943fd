// The tile compile's statement reader: a Tovrik program's BASIC text cut into its lines as the
// board's line editor keeps them, each line's statement read the way the board reads it (words,
// numbers, signs, strings and operators), independent of the colouring.
#include "tile/TileCompile.h"

#include "formats/MemoryImage.h"
#include "tile/TovEncode.h"
#include "tile/TovHex.h"

#include <QCoreApplication>

#include <algorithm>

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

Program program(const QString& text) {
  Program out;
  // Every line that is any line at all: its text and its reading by the board's line editor.
  QList<QStringView> lines;
  QList<OVFDModule::TypedLine> typed;
  qint64 textLine = 0;
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype end = from;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    ++textLine;
    const QStringView line = QStringView(text).mid(from, end - from);
    OVFDModule::TypedLine read = OVFDModule::ReadTypedLine(line);
    TextLine place{from, end, text.size(), read.blank, read.number.has_value(), from + read.numberFrom,
                   from + read.numberTo, read.number.value_or(textLine)};
    // CR LF is one line end.
    if (end < text.size()) place.next = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    out.lines.push_back(place);
    if (!read.blank) {
      // A line without a number stands as the line of its place in the text.
      read.number = place.number;
      lines.append(line);
      typed.append(std::move(read));
    }
    if (end >= text.size()) break;
    from = place.next;
  }

  const QList<qsizetype> kept = OVFDModule::KeptLines(typed);
  std::vector<bool> isKept(std::size_t(typed.size()), false);
  for (const qsizetype i : kept) isKept[std::size_t(i)] = true;
  qint64 highest = 0;  // of the kept lines above, in the text
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const qint64 number = *typed[i].number;
    if (isKept[std::size_t(i)]) {
      if (number < highest)
        out.notes.append({number, QCoreApplication::translate("TileCompile",
                                                              "stands after line %1 in the text; the board runs its "
                                                              "lines in number order")
                                      .arg(highest)});
      highest = std::max(highest, number);
      continue;
    }
    if (number < 1 || number > OVFDModule::kMaxLineNumber) {
      out.notes.append({number, QCoreApplication::translate(
                                    "TileCompile", "the board keeps lines 1-%1 only; this line is left out")
                                    .arg(OVFDModule::kMaxLineNumber)});
      continue;
    }
    if (typed[i].numberOnly()) continue;  // no line of its own
    // A line the editor does not keep has a later one of its number: the next says why.
    for (qsizetype j = i + 1; j < typed.size(); ++j) {
      if (*typed[j].number != number) continue;
      out.notes.append({number, typed[j].numberOnly()
                                    ? QCoreApplication::translate("TileCompile",
                                                                  "a later line %1 with nothing after its number "
                                                                  "removes this line, as on the board")
                                          .arg(number)
                                    : QCoreApplication::translate(
                                          "TileCompile", "a later line %1 replaces this line, as on the board")
                                          .arg(number)});
      break;
    }
  }

  for (const qsizetype i : kept) {
    const OVFDModule::TypedLine& read = typed[i];
    // The statement follows the number (whose digits and blanks are one unit each in both forms).
    LineReader reader(lines[i].mid(read.numberTo));
    Statement statement;
    statement.line = *read.number;
    statement.from = lines[i].data() - text.constData();
    statement.to = statement.from + lines[i].size();
    statement.body = statement.from + read.numberTo;
    for (const QString& token : reader.tokens())
      if (token != u"(" && token != u")" && token.compare(u"THEN", Qt::CaseInsensitive) != 0)
        statement.tokens.append(token);
    out.statements.push_back(std::move(statement));
  }
  return out;
}

}  // namespace TileCompile
