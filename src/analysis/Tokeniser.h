// The tokeniser: cuts board bytes into typed tokens with the colouring rules, and collects the
// variables and array references of a program. Widget-free; SyntaxForFind shows the result.
#pragma once

#include "analysis/BoardText.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace RegModule {

struct TokenRow {
  QString type;        // a type name, or "LABEL" or "SPACE"
  qsizetype position;  // 1-based byte position of the token's first byte
  QString text;        // strings and comments as Unicode; line ends as kEndOfLineText
  // The position as the token list shows it: at least five digits ("00001").
  QString positionText() const;
  bool operator==(const TokenRow&) const = default;
};

struct Symbol {
  QString text;
  bool variable;  // from a VAR row (a selected variable stays selected after a new analysis)
};

struct TokenAnalysis {
  std::vector<TokenRow> rows;
  // Variables and array references, distinct regardless of letter case, sorted; none for the
  // script dialect, whose symbol list is left alone.
  std::optional<std::vector<Symbol>> symbols;
  PositionMap map;  // token positions (bytes) to positions of the analysed text
};

// What a line end inside a token is shown as.
inline const QString kEndOfLineText = QStringLiteral("<-- End of Line -->");

// Whether a row (type name, text) is a real line end. Every run of characters that no colouring
// rule marks is typed "EOL" too (a fraction's point, the last letter of a text without a final
// line end, a tab), so the text decides.
inline bool isLineEnd(const QString& type, const QString& text) {
  return type == QLatin1String("EOL") && (text == kEndOfLineText || text == QLatin1String("\r"));
}

// Tokenises text.bytes with the rule row of dialect, marking only matches whose group starts at
// a byte position from start to end (end < 0: the end of the text). Throws std::runtime_error
// when the row cannot be applied: a dialect without rules, an empty column (no rebuild yet), a
// pattern that does not compile.
TokenAnalysis tokenise(int dialect, const BoardText& text, qint64 start = 0, qint64 end = -1);

}  // namespace RegModule
