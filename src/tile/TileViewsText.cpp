// The BASIC text after a click edit of the code view: the edited command's line changes, comes
// or goes, and every other line stays as the user wrote it.
#include "tile/TileViews.h"

#include "formats/MemoryImage.h"
#include "tile/TileCompile.h"
#include "tile/TovToOrv.h"

#include <algorithm>
#include <set>

namespace TileViews::BasicText {

namespace {

const QString kEmptyRecord = QStringLiteral("0000000000000000");

// Stands for the new command's statement until the lines' numbers are known: a board character
// the text does not hold, which the reader takes as a statement of its own. None when the text
// holds them all.
std::optional<QChar> statementMark(const QString& text) {
  for (char16_t u = 0x180; u <= 0x1FF; ++u)
    if (!text.contains(QChar(u))) return QChar(u);
  return std::nullopt;
}

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

using TileCompile::TextLine;

// The commands of a text, each as the line it stands in, in the order the board runs them, and
// every line of the text.
struct Commands {
  std::vector<TileCompile::Statement> statements;
  QString hex;
  std::vector<TextLine> lines;
};

Commands commandsOf(const QString& text) {
  TileCompile::Program program = TileCompile::program(text);
  Commands out;
  for (const TileCompile::Statement& s : program.statements)
    if (!s.tokens.isEmpty()) out.statements.push_back(s);
  out.hex = TileCompile::compile(program).hex;
  out.lines = std::move(program.lines);
  return out;
}

const TextLine& lineAt(const std::vector<TextLine>& lines, qsizetype from) {
  return *std::find_if(lines.begin(), lines.end(), [from](const TextLine& l) { return l.from == from; });
}

struct Replacement {
  qsizetype from, to;
  QString text;
};

QString applied(QString text, std::vector<Replacement> edits) {
  std::sort(edits.begin(), edits.end(), [](const Replacement& a, const Replacement& b) { return a.from > b.from; });
  for (const Replacement& e : edits) text.replace(e.from, e.to - e.from, e.text);
  return text;
}

// The lines a deleted command takes with it: its own, and the earlier lines of its number that
// it replaced, which would otherwise stand again in its place.
void deleteCommand(const std::vector<TextLine>& lines, const TileCompile::Statement& s,
                   std::vector<Replacement>& edits, std::set<qsizetype>& gone) {
  const TextLine& own = lineAt(lines, s.from);
  for (const TextLine& l : lines) {
    if (l.blank || !(l.from == own.from || (own.numbered && l.numbered && l.number == own.number))) continue;
    if (gone.insert(l.from).second) edits.push_back({l.from, l.next, QString()});
  }
}

// The numbers the lines stand as.
std::set<qint64> takenNumbers(const std::vector<TextLine>& lines) {
  std::set<qint64> taken;
  for (const TextLine& l : lines)
    if (!l.blank) taken.insert(l.number);
  return taken;
}

// The new command's statement in place of the mark, its jumps written to the lines the
// commands stand in once it is there.
QString withStatement(const QString& text, QChar mark, const QString& g) {
  const Commands commands = commandsOf(text);
  const TovModule::LineOf lineOf = [&](qint64 index) {
    if (index >= 0 && index < qint64(commands.statements.size()))
      return QString::number(commands.statements[std::size_t(index)].line);
    return TovModule::ConvTovToLine(index, false);
  };
  QString out = text;
  out.replace(mark, TovModule::TovToOrv(TovModule::commandAt(g, 0), lineOf));
  return out;
}

// The start of a line's statement: after its number and the blanks that follow it.
qsizetype statementStart(const QString& text, const TileCompile::Statement& s) {
  qsizetype at = s.body;
  while (at < s.to && text[at].isSpace()) ++at;
  return at;
}

// A new line before the line of s: a number between those of the lines around it in the
// board's order, or, where none is free, s's number, the lines from there on moving up by one.
std::optional<QString> insertBefore(const QString& text, const std::vector<TextLine>& lines, QChar mark,
                                    const TileCompile::Statement& s) {
  const TextLine& at = lineAt(lines, s.from);
  if (!at.numbered) return applied(text, {{at.from, at.from, QString(mark) + u'\n'}});
  const std::set<qint64> taken = takenNumbers(lines);
  auto below = taken.lower_bound(at.number);
  const qint64 lower = below == taken.begin() ? 0 : *std::prev(below);
  std::vector<Replacement> edits;
  qint64 number = lower + (at.number - lower) / 2;
  if (number <= lower) {
    // The run of taken numbers from s's on moves up by one: lines of its own number and the
    // lines that replaced them alike, so the board keeps the same lines.
    qint64 last = at.number;
    while (taken.count(last + 1)) ++last;
    if (last + 1 > OVFDModule::kMaxLineNumber) return std::nullopt;
    for (const TextLine& l : lines) {
      if (l.blank || l.number < at.number || l.number > last) continue;
      if (!l.numbered) return std::nullopt;  // a line that stands as its place cannot move
      edits.push_back({l.numberFrom, l.numberTo, QString::number(l.number + 1)});
    }
    number = at.number;
  }
  edits.push_back({at.from, at.from, QString::number(number) + u' ' + mark + u'\n'});
  return applied(text, edits);
}

}  // namespace

std::optional<QString> apply(const QString& text, int op, qsizetype command, const QString& g) {
  if (op == 4) return QString();
  const Commands commands = commandsOf(text);
  const auto& statements = commands.statements;
  const std::vector<TextLine>& lines = commands.lines;
  std::vector<Replacement> edits;
  std::set<qsizetype> gone;
  const bool onCommand = command >= 0 && command < qsizetype(statements.size());
  const std::optional<QChar> mark = statementMark(text);
  switch (op) {
    case 0:
      if (!onCommand) return append(text, g);
      if (!mark) return std::nullopt;
      {
        const TileCompile::Statement& s = statements[std::size_t(command)];
        edits.push_back({statementStart(text, s), s.to, QString(*mark)});
      }
      return withStatement(applied(text, edits), *mark, g);
    case 1: {
      if (!onCommand) return append(text, g);
      const std::optional<QString> marked = mark ? insertBefore(text, lines, *mark, statements[std::size_t(command)]) : std::nullopt;
      if (!marked) return std::nullopt;
      return withStatement(*marked, *mark, g);
    }
    case 2:
      if (onCommand) deleteCommand(lines, statements[std::size_t(command)], edits, gone);
      return applied(text, edits);
    case 3:
      for (std::size_t k = 0; k < statements.size(); ++k)
        if (commands.hex.mid(qsizetype(16 * k), 16) == kEmptyRecord) deleteCommand(lines, statements[k], edits, gone);
      return applied(text, edits);
    default: return text;
  }
}

std::optional<QString> append(const QString& text, const QString& g) {
  const Commands commands = commandsOf(text);
  const std::vector<TextLine>& lines = commands.lines;
  // Numbered as the last command's line is, or as the text's lines are when it has none.
  bool numbered = std::all_of(lines.begin(), lines.end(), [](const TextLine& l) { return l.blank || l.numbered; });
  if (!commands.statements.empty()) numbered = lineAt(lines, commands.statements.back().from).numbered;
  const std::optional<QChar> mark = statementMark(text);
  if (!mark) return std::nullopt;
  QString line = QString(*mark) + u'\n';
  if (numbered) {
    const std::set<qint64> taken = takenNumbers(lines);
    const qint64 number = taken.empty() ? 1 : *taken.rbegin() + 1;
    if (number > OVFDModule::kMaxLineNumber) return std::nullopt;
    line = QString::number(number) + u' ' + line;
  }
  const bool ended = text.isEmpty() || isLineEnd(text.back());
  return withStatement(text + (ended ? QString() : QStringLiteral("\n")) + line, *mark, g);
}

}  // namespace TileViews::BasicText
