// The editor's tools without widgets: the history and one-level undo of the program text, the
// positions of the history window, the numbers of the renumber fields, and the search for and
// replacement of a variable over the token rows of the last analysis.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace EditTools {

// ---- History and undo -----------------------------------------------------------------------

inline constexpr qsizetype kMaxVersions = 21;

// The texts the editor keeps of its program.
struct Versions {
  QString savedData;    // as last opened or saved
  QString nowData;      // the current version
  QString prevData;     // the undo text
  QStringList pastData; // distinct versions (exactly), newest first, at most kMaxVersions
  bool dirty = false;   // text differs from savedData (letter case counts)
};

// The after-edit check of text: the modified flag, then (when the text differs from the current
// version, letter case counting) undo text, current version and history.
void CheckDirty(Versions& v, const QString& text);
// Undo against the shown text: the text to show instead, or none when the undo text equals it.
std::optional<QString> Undo(Versions& v, const QString& text);
// Whether Undo would change something.
bool canUndo(const Versions& v, const QString& text);

// The history window's place among the versions it read when it opened: position 0 is the
// oldest, pstMax the newest; the version shown is pastData[pstMax - target].
struct HistoryPosition {
  qint64 pstMax = -1;
  qint64 target = -1;
  bool backEnabled() const { return target > 0; }
  bool forwardEnabled() const { return target < pstMax; }
  qint64 index() const { return pstMax - target; }
};
HistoryPosition openHistory(qsizetype versions);
HistoryPosition stepHistory(HistoryPosition at, bool forward);

// ---- Renumber fields ------------------------------------------------------------------------

// The whole number a renumber field holds: leading blanks skipped, an optional sign, the digits
// that follow, a fraction cut toward zero; 0 without a number; beyond 64 bits the nearest limit.
qint64 fieldNumber(const QString& text);

// ---- Variables --------------------------------------------------------------------------------

// A token row of the last analysis, its start turned into an offset of the editor's text.
struct Token {
  QString type;  // "VAR", "ARRAY", ...
  qsizetype start = 0;
  QString text;
};

// Offsets in arrayText where name is used as a variable: the name (letter case ignored) with no
// letter or digit on either side and no "#" before it, so the letters of a function name or of
// a hexadecimal number in the brackets are no uses.
std::vector<qsizetype> usesInArray(const QString& arrayText, const QString& name);
// arrayText with every use of name replaced by letter.
QString replaceUsesInArray(const QString& arrayText, const QString& name, const QString& letter);

struct Hit {
  qsizetype at = 0;
  qsizetype length = 0;
  qsizetype lineOf = 0;     // the offset whose line is scrolled to
  bool replaceable = false;  // a use of a variable: the replace controls apply
};
// The next use of name from s on: an array expression (name starting "[") anywhere in text at or
// after s; a variable as a VAR token starting after s or a use inside an ARRAY token at or after
// s. Wraps around to the start once when nothing follows s.
std::optional<Hit> FindVar(const QString& text, const std::vector<Token>& tokens, qsizetype s, const QString& name);

// One replacement of "R.All": the span [start, start + length) becomes replacement.
struct Edit {
  qsizetype start = 0;
  qsizetype length = 0;
  QString replacement;
};
// Every replacement that turns the uses of name into letter, from the last to the first, so
// that each edit leaves the spans of those still to come where they were.
std::vector<Edit> replaceAllPlan(const std::vector<Token>& tokens, const QString& name, const QString& letter);

}  // namespace EditTools
