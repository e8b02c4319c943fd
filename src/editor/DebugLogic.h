// The step debugger's reckoning without widgets: cutting the simulator's output into lines,
// reading its replies, what the window writes back, and the breakpoint list.
#pragma once

#include "editor/CheckModule.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace DebugLogic {

// Cuts received bytes into lines: CR LF, CR and LF each end a line; empty lines are dropped; an
// unfinished line waits for the next read. The handler answers false to drop the rest of the
// read (the line ended the run).
class Reception {
public:
  using Handler = std::function<bool(QByteArrayView line)>;
  void feed(QByteArrayView chunk, const Handler& handler);
  void clear() { mPending.clear(); }
  const QByteArray& pending() const { return mPending; }

private:
  QByteArray mPending;
};

enum class ReplyKind { None, Ready, Pos, Vars, Out, End };
struct Reply {
  ReplyKind kind = ReplyKind::None;
  QByteArray payload;  // the text after the prefix
};
Reply classify(QByteArrayView line);

// The rows of the variable list for a DBG_VARS payload: the non-zero values first, then the
// zero ones, each alphabetically; none (leave the list) with fewer than 26 fields.
std::optional<QStringList> varRows(QByteArrayView payload);
// The variable list is narrow: base, or base made smaller, so that every row a 16-bit value can
// give is at most room pixels wide.
QFont varRowFont(QFont base, int room);

// The end of a run: the status text and whether it is an error.
struct EndStatus {
  QString text;
  bool error = false;
};
EndStatus endStatus(QByteArrayView payload);

// The output as shown in the status line: board codes above 127 as their characters.
QString outputText(QByteArrayView payload);

// The numbered lines of the text, as board bytes, in text order (what DBG_READY sends).
QList<QByteArray> programLines(const QString& text);

// "BRKS" and the numbers, each after a space.
QByteArray breakpointLine(const QList<qint64>& breakpoints);
// The status text of a list.
QString breakpointStatus(const QList<qint64>& breakpoints);

// A toggle at an insertion point of an LF text.
struct Toggle {
  enum class Outcome { NotNumbered, Added, Removed, Refused } outcome = Outcome::NotNumbered;
  QList<qint64> list;  // the list after the toggle
};
// The simulator takes at most 64 breakpoints and a line of at most 255 characters at a stop.
inline constexpr int kMaxBreakpoints = 64;
inline constexpr int kMaxBreakpointLine = 255;
Toggle toggleAt(const QString& lfText, qint64 position, const QList<qint64>& breakpoints);

inline const QString kNotOnLine = QStringLiteral("行番号上で押下");
inline const QString kTooMany = QStringLiteral("ブレークポイントはこれ以上設定できません");

}  // namespace DebugLogic
