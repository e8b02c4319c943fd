// The rule tables of the program-text analysis: one row of colouring rules per dialect, rebuilt
// from the colour pairs whenever the preferences change them. Colouring and the tokeniser read
// the rows as last rebuilt.
#pragma once

#include "analysis/SyntaxTypes.h"

#include <QRegularExpression>
#include <QString>

#include <array>
#include <memory>

namespace RegModule {

// One colouring rule: a pattern, the colour it paints, and the match group it paints.
class MyRegStyle {
public:
  SyntaxColor mColor = 0;  // painted on what the rule matches
  qint64 mMatch = 0;       // 0 the whole match, 1 the first parenthesised group
  QString mPattern;
  qint64 mType = 0;  // token type id

  MyRegStyle(const QString& pattern, SyntaxColor color, qint64 type, qint64 match = 0);

  // The marker colour of mType (not mColor): what the tokeniser marks matches with.
  SyntaxColor FindColor() const;

  // mPattern compiled with the analysis' options (case-insensitive, ^ and $ at every line).
  // Copies share the compiled form.
  const QRegularExpression& regex() const { return mRegex; }

private:
  QRegularExpression mRegex;
};

// The options every analysis pattern is compiled with, and nothing else.
inline constexpr QRegularExpression::PatternOptions kRuleOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;

inline constexpr int kSycRows = 4;     // row d holds dialect d; row 0 is never filled
inline constexpr int kSycColumns = 61;  // columns 0-60

// Light-background records in even columns, dark ones in the odd column after them. Access goes
// through at(), so a column past 60 throws std::out_of_range.
using SycRow = std::array<std::shared_ptr<MyRegStyle>, kSycColumns>;
inline std::array<SycRow, kSycRows> gSyc;
// Entry d: the column of the last rule of row d (-1 when empty; 0 before the first rebuild).
inline std::array<qint64, kSycRows> gSyncCount{};
// The row the five-argument MakeSyntaxColor appends to; 3 after every rebuild.
inline qint64 gSyncTarget = 0;

// Empties and refills rows 1-3 from the current colour pairs. Columns past a row's new last
// column keep the records of an earlier, longer build; no reader looks past the last column.
void MakeSyntaxColor();

// Appends one rule pair to row gSyncTarget: the light record at the next column, the dark one
// after it. The colours are copied now. Past column 60 it throws std::out_of_range, after the
// row's counter has been raised.
void MakeSyntaxColor(const QString& pattern, SyntaxColor light, SyntaxColor dark, qint64 type,
                     qint64 match);

// The three dialect builders, in the order MakeSyntaxColor() runs them.
void MakeSyntaxColorOrv();
void MakeSyntaxColorFen();
void MakeSyntaxColorTov();

// Makes the preferences' rebuild hook run MakeSyntaxColor(); the shell calls it at start-up.
void InstallMakeSyntaxColorHook();

// The last column of dialect's row that readers may visit (-1 for an empty row or an unknown
// dialect).
qint64 lastRuleColumn(int dialect);

}  // namespace RegModule
