// Shows the token list and the symbol list of a program in the editor's two list boxes.
#pragma once

#include "analysis/Tokeniser.h"

#include <QString>

#include <optional>

class QTreeWidget;

namespace RegModule {

// Tokenises text for dialect and shows the result: clb gets one row per token (type, five-digit
// position, text), vlb the sorted variables and array references (dialects 1 and 3; the script
// dialect leaves vlb alone). Both lists first take the dialect's display font from the
// preferences. The lists keep their scroll positions, and vlb keeps the selected variable
// selected at the same distance from the top. When the analysis fails (no rule tables yet, a bad
// pattern) the lists keep their rows, nothing is shown and nullopt comes back; otherwise the
// analysis, whose map turns token positions into positions of text.
std::optional<TokenAnalysis> SyntaxForFind(QTreeWidget* clb, QTreeWidget* vlb, qint64 dialect,
                                           const QString& text, qint64 start = 0,
                                           qint64 end = -1);

}  // namespace RegModule
