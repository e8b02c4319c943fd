// The program check without widgets: the static check of an Orvane BASIC text, the reading of
// the simulator's check output, the rows and colours of the result list and the geometry of the
// result panel. Positions and lengths count UTF-16 units, as the editor's text areas do.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace CheckModule {

inline const QString kError = QStringLiteral("エラー");
inline const QString kWarning = QStringLiteral("警告");
inline const QString kDevice = QStringLiteral("実機");
inline const QString kOk = QStringLiteral("OK");

struct CheckFinding {
  QString kind;
  QString line;
  QString message;
  qint64 start = 0;
  qint64 length = 0;
  bool operator==(const CheckFinding&) const = default;
};

// Numbered lines in text order: number, start and length of each.
struct LineIndex {
  QList<qint64> nums, starts, lens;
  // The first entry holding n, or -1.
  qsizetype find(qint64 n) const { return nums.indexOf(n); }
};

struct StaticCheckResult {
  QList<CheckFinding> findings;
  qint64 errors = 0;
  qint64 warnings = 0;
  LineIndex index;
  QStringList labels;  // with the leading "@", compared exactly as the board compares them
};

// A jump target written as a number: a field matching [+-]?[0-9]+(\.[0-9]+)? as a whole,
// truncated toward zero, saturating at the 64-bit range. Anything else is no number.
std::optional<qint64> lineNumberOf(QStringView field);
// The line number of a line as the board's line editor reads it (OVFDModule::ReadTypedLine):
// the lines sent to the board are the lines that have one.
std::optional<qint64> numberedLine(QStringView line);
// The number of a line the board keeps as a program line: a numbered line with text after its
// number (a number alone is none). The check, the debugger's index and breakpoints ask here.
std::optional<qint64> programLine(QStringView line);
// A protocol field: the number the text begins with (leading blanks skipped, optional sign,
// digits), truncated and saturating; 0 when it begins with none.
qint64 numericPrefix(QByteArrayView text);

// Every line end (CR LF, CR, LF) made one LF.
QString toLF(const QString& text);

// The program lines of an LF text (each line read by programLine).
LineIndex buildLineIndex(const QString& lfText);

// The static check of an LF text. Lines, statements, strings, comments, jumps and labels are read
// as the board reads them (RegModule's reading with the board's token rule, which the
// renumbering shares): words in strings and comments count for nothing, FOR and NEXT count where
// the board reads them as statements, and a computed jump target (GOSUB 100+A, GOSUB @L+1) is
// not checked.
StaticCheckResult StaticCheck(const QString& lfText);

// What a simulator check run printed.
struct SimCheckReport {
  struct Err {
    qint64 line = 0;
    QString message;
  };
  QList<Err> errors;
  QString free;       // the free-bytes field of CHECK_DONE, as printed
  bool done = false;  // a CHECK_DONE line came
};
SimCheckReport parseCheckOutput(const QByteArray& output);

// The rows of the simulator's reports, placed by the index.
QList<CheckFinding> deviceRows(const SimCheckReport& report, const LineIndex& index);

// Background of a result row (0xRRGGBB).
unsigned rowColour(const QString& kind, int row);

// The summary of a finished check.
struct Summary {
  bool ok = false;   // no errors, no warnings: the "OK" row goes in and the panel hides
  QString text;
  unsigned colour = 0;
};
Summary summarise(qint64 errors, qint64 warnings, const QString& free);
inline const QString kCheckFailed = QStringLiteral("チェック中にエラーが発生しました");
// The debugger's status when its simulator run never started; the reason follows.
inline const QString kDebugNotStarted = QStringLiteral("デバッグを開始できませんでした");

// Where the result panel and its neighbours stand (content coordinates).
struct PanelGeometry {
  int splitterTop = 0;
  bool moveSplitter = false;  // the splitter goes down and the token list collapses under it
  int clbTop = 0;
  int panelTop = 0;
  int panelHeight = 86;
  int areaHeight = 40;  // both text areas
};
// Showing: H the content height; splitter top and height; the text areas' top.
PanelGeometry panelShown(int contentHeight, int splitterTop, int splitterHeight, int areaTop);
// Hiding: the text areas reach to the splitter again.
int areaHeightHidden(int splitterTop, int areaTop);

}  // namespace CheckModule
