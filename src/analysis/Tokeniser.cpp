// Marking every byte with the marker colour of the last rule that matched it, cutting where the
// mark changes, and listing the variables and array references.
#include "analysis/Tokeniser.h"

#include "analysis/BoardCase.h"
#include "analysis/SyntaxRules.h"
#include "formats/MemoryImage.h"
#include "platform/AppGlobals.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace RegModule {
namespace {

using Marks = std::vector<SyntaxColor>;

// Marks each line's number as the board's line editor reads it (indented, glued to its text, a
// tab after it), which no pattern of the rules can say. A byte 10 within a line ends none.
void markLineNumbers(Marks& marks, const BoardText& text, qint64 start, qint64 end, SyntaxColor marker) {
  const QByteArray& bytes = text.bytes;
  qsizetype from = 0;
  for (qsizetype i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() &&
        (bytes[i] != '\n' || std::binary_search(text.inLineBreaks.begin(), text.inLineBreaks.end(), i)))
      continue;
    const OVFDModule::TypedLine typed = OVFDModule::ReadTypedLine(bytes.mid(from, i - from));
    const qsizetype s = from + typed.numberFrom;
    if (typed.number && start <= s && s <= end)
      std::fill_n(marks.begin() + s + 1, typed.numberTo - typed.numberFrom, marker);
    from = i + 1;
  }
}

// Marks positions 1..n (position k+1 is byte k; n+1 stays 0 as the end sentinel). Consecutive
// matches, of one rule and across rules, alternate between a marker and its twin, so two
// adjacent tokens of one type stay apart.
Marks markBytes(int dialect, const BoardText& text, qint64 start, qint64 end) {
  Marks marks(std::size_t(text.bytes.size()) + 2, 0);
  const qint64 last = gSyncCount.at(std::size_t(dialect));
  const SycRow& row = gSyc.at(std::size_t(dialect));
  const QString subject = text.ruleText();
  int alternate = 0;
  for (qint64 r = 0; r <= last; r += 2) {
    const auto& rule = row.at(std::size_t(r));
    if (!rule) throw std::runtime_error("the rule tables have not been built");
    const QRegularExpression& re = rule->regex();
    if (!re.isValid()) throw std::runtime_error("a rule pattern does not compile");
    const SyntaxColor marker[2] = {rule->FindColor(), markerTwin(rule->FindColor())};
    if (rule->mType == kTokLINE) {
      markLineNumbers(marks, text, start, end, marker[0]);
      continue;
    }
    const int group = int(rule->mMatch);
    QRegularExpressionMatchIterator it = re.globalMatch(subject);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      const qsizetype s = m.capturedStart(group);
      const qsizetype length = m.capturedLength(group);
      if (start <= s && s <= end)
        std::fill_n(marks.begin() + s + 1, length, marker[alternate]);
      alternate ^= 1;
      if (end <= s + length) break;
    }
  }
  return marks;
}

bool isDelimiter(const QByteArray& t) { return t == ":" || t == ";" || t == ","; }

// Fills the last row from the finished token t of mark c; i is the position that ended it.
void closeToken(std::vector<TokenRow>& rows, QByteArray t, SyntaxColor c, qsizetype i) {
  if (t.startsWith('"') || t.startsWith('\'')) {
    rows.back().text = boardToUnicode(t);
    rows.back().type = t.startsWith('"') ? QStringLiteral("STRING") : QStringLiteral("REM");
    return;
  }
  // Two letters marked as one VAR (a two-letter name before "=") are two variables.
  if (t.size() == 2 && GetSyntaxTypeID(c) == kTokVAR) {
    rows.back().text = QString::fromLatin1(t.left(1));
    rows.back().type = QStringLiteral("VAR");
    rows.push_back({QStringLiteral("VAR"), i - 1, {}});
    t = t.mid(1);
  }
  TokenRow& row = rows.back();
  row.text = QString::fromLatin1(t).replace(AppModule::gLF, kEndOfLineText);
  if (t == AppModule::gLF.toLatin1() || t == AppModule::gCR.toLatin1())
    row.type = QStringLiteral("EOL");
  else if (t == " ")
    row.type = QStringLiteral("SPACE");
  else if (isDelimiter(t))
    row.type = QStringLiteral("DELIM");
  else {
    row.type = GetSyntaxTypeName(c);
    if (row.type == QLatin1String("DEC") && row.text.startsWith(QLatin1Char('@')))
      row.type = QStringLiteral("LABEL");
  }
}

// The placeholder a row shows until its token is closed: "88/88/0" for 0x888800.
QString placeholder(SyntaxColor c) {
  return QStringLiteral("%1/%2/%3")
      .arg((c >> 16) & 0xFF, 0, 16)
      .arg((c >> 8) & 0xFF, 0, 16)
      .arg(c & 0xFF, 0, 16)
      .toUpper();
}

std::vector<TokenRow> cutTokens(const QByteArray& b, const Marks& marks) {
  const qsizetype n = b.size();
  std::vector<TokenRow> rows;
  SyntaxColor c = marks[1];
  rows.push_back({placeholder(c), 1, {}});
  QByteArray t;
  for (qsizetype i = 1; i <= n + 1; ++i) {
    const SyntaxColor a = marks[std::size_t(i)];
    if (a == c) {
      if (i <= n) t.append(b[i - 1]);
      continue;
    }
    if (!t.isEmpty()) closeToken(rows, t, c, i);
    t = i <= n ? QByteArray(1, b[i - 1]) : QByteArray();
    c = a;
    rows.push_back({placeholder(a), i, {}});
  }
  // Either the row opened for the end sentinel, which holds nothing, or a token that runs to
  // the end because its last byte carries the sentinel's mark: that one is still a token.
  if (t.isEmpty())
    rows.pop_back();
  else
    closeToken(rows, t, c, n + 1);
  return rows;
}

std::vector<Symbol> collectSymbols(const std::vector<TokenRow>& rows) {
  std::vector<Symbol> symbols;
  auto add = [&](const QString& y, bool variable) {
    const bool known = std::any_of(symbols.begin(), symbols.end(),
                                   [&](const Symbol& s) { return BoardCase::sameText(s.text, y); });
    if (!known) symbols.push_back({y, variable});
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].type == QLatin1String("VAR")) {
      add(rows[k].text, true);
    } else if (rows[k].type == QLatin1String("ARRAY")) {
      QString y = rows[k].text;
      if (!y.endsWith(QLatin1Char(']'))) {
        // A string inside the brackets splits the reference; join it up to the closing bracket.
        std::size_t j = k + 1;
        while (j < rows.size()) {
          y += rows[j].text;
          if (rows[j].type == QLatin1String("ARRAY")) break;
          ++j;
        }
        if (j < rows.size()) k = j;
      }
      add(y, false);
    }
  }
  // The order of the list box's own sort: by code unit, letter case counting.
  std::sort(symbols.begin(), symbols.end(),
            [](const Symbol& a, const Symbol& b) { return a.text.compare(b.text) < 0; });
  return symbols;
}

}  // namespace

QString TokenRow::positionText() const {
  return QStringLiteral("%1").arg(position, 5, 10, QLatin1Char('0'));
}

TokenAnalysis tokenise(int dialect, const BoardText& text, qint64 start, qint64 end) {
  if (end < 0) end = text.bytes.size();
  TokenAnalysis result;
  result.rows = cutTokens(text.bytes, markBytes(dialect, text, start, end));
  if (dialect != 2) result.symbols = collectSymbols(result.rows);
  result.map = text.map;
  return result;
}

}  // namespace RegModule
