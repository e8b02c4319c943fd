// Renumbering and line-number removal on board text: lines split at LF and read as the board's
// line editor reads them, their statements read with the board's token rule (BoardSource), jump
// targets looked up in per-line tables; characters the board set cannot hold ride along as
// written.
#include "analysis/Renumber.h"

#include "analysis/BoardSource.h"
#include "analysis/BoardTokens.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/NumberBase.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace RegModule {
namespace {

using Lines = QStringList;

QChar lineFeed() { return AppModule::gLF.isEmpty() ? QChar(u'\n') : AppModule::gLF.at(0); }

Lines splitLines(const QString& text) { return text.split(lineFeed()); }

// n + step without wrapping around; a number past the board's range is refused later anyway.
qint64 advance(qint64 n, qint64 step) {
  qint64 next;
  return __builtin_add_overflow(n, step, &next) ? std::numeric_limits<qint64>::max() : next;
}

QString generatedLabel(qint64 number, qsizetype digits) {
  return QStringLiteral("@LV") + QString::number(number).rightJustified(digits, u'0');
}

// Generated labels have four digits, or more where the number needs them. The board takes a
// label line for every jump whose label begins with its label, so a jump to @LV10000 would stop
// at @LV1000; when one label would begin another, all take as many digits as the longest.
qsizetype generatedDigits(const std::set<qint64>& targets) {
  std::set<QString> labels;
  qsizetype longest = 4;
  for (const qint64 target : targets) {
    labels.insert(generatedLabel(target, 4));
    longest = std::max(longest, QString::number(target).size());
  }
  // In sorted order a label that begins another begins the one right after it.
  for (auto it = labels.begin(); it != labels.end() && std::next(it) != labels.end(); ++it)
    if (labelCatches(*it, *std::next(it))) return longest;
  return 4;
}

// ---- Lines as the board reads them ----------------------------------------------------------

struct SourceLine {
  int textLine = 0;              // 1-based line of the text, for messages
  std::optional<qint64> number;  // as the board's line editor reads it
  QString text;                  // numbered: what the board keeps after the number; else the line
  // Nothing after the number: the board keeps no line for it, so nothing lands on it. It keeps
  // its place in the text, numbered as the lines around it are, and jumps to it follow it.
  bool numberOnly = false;
};

// A line of wide text read by the board line editor's rule (typedLine); none for a blank line,
// which is no line at all. From the first stand-in on everything is text as written.
std::optional<SourceLine> readSourceLine(const QString& wide, int textLine) {
  qsizetype cut = 0;
  const OVFDModule::TypedLine typed = typedLine(wide, &cut);
  if (typed.blank && cut == wide.size()) return std::nullopt;
  SourceLine line{textLine, typed.number, wide, typed.numberOnly() && cut == wide.size()};
  if (typed.number) line.text = QString::fromLatin1(typed.text) + wide.sliced(cut);
  return line;
}

std::vector<SourceLine> readLines(const QString& wide) {
  std::vector<SourceLine> lines;
  const Lines split = splitLines(wide);
  for (qsizetype i = 0; i < split.size(); ++i)
    if (std::optional<SourceLine> line = readSourceLine(split[i], int(i) + 1)) lines.push_back(std::move(*line));
  return lines;
}

// The label lines of a program as the board finds them for the labels it reads: every line whose
// text begins with "@", numbered or not, by its place in lines.
LabelIndex boardLabels(const std::vector<SourceLine>& lines) {
  LabelIndex index;
  for (std::size_t i = 0; i < lines.size(); ++i) index.add(qsizetype(i), lines[i].text);
  return index;
}

// The label lines (by their places in lines) that something other than a jump reads: an
// expression reading a label (A=@L, PRINT @L) takes the line's number, which only a label line
// there keeps giving.
std::set<qsizetype> labelLinesRead(const std::vector<SourceLine>& lines, const LabelIndex& board) {
  std::set<qsizetype> read;
  for (const SourceLine& line : lines)
    for (const LabelRead& r : readLine(line.text, 0, &board).labelReads)
      if (const std::optional<qsizetype> at = board.landing(QStringView(line.text).sliced(r.at))) read.insert(*at);
  return read;
}

QString lineName(const SourceLine& line) {
  return line.number ? QStringLiteral("line %1").arg(*line.number) : QStringLiteral("text line %1").arg(line.textLine);
}

const QString& nothingChanged() {
  static const QString tail = QStringLiteral(" Nothing was changed.");
  return tail;
}

// The board keeps numbered lines in 1-32767, in number order, a later one replacing an earlier
// one of the same number, and a number with nothing after it removing it. Renumbering goes by
// text order, so the numbered lines must already stand as the board keeps them; otherwise the
// message saying which line does not.
std::optional<QString> orderProblem(const std::vector<SourceLine>& lines) {
  const SourceLine* previous = nullptr;
  std::map<qint64, const SourceLine*> held;  // the lines above, by number
  for (const SourceLine& line : lines) {
    if (!line.number) continue;
    const qint64 n = *line.number;
    if (n < 1 || n > OVFDModule::kMaxLineNumber)
      return QStringLiteral("Line %1 (text line %2) is outside 1-32767, so the board does not keep it.")
                 .arg(n)
                 .arg(line.textLine) +
             nothingChanged();
    if (line.numberOnly) {
      if (const auto it = held.find(n); it != held.end())
        return QStringLiteral(
                   "Line %1 (text line %2) holds nothing but its number, which removes line %1 (text line %3) on "
                   "the board.")
                   .arg(n)
                   .arg(line.textLine)
                   .arg(it->second->textLine) +
               nothingChanged();
      continue;
    }
    if (previous && n == *previous->number)
      return QStringLiteral("Line %1 is numbered twice (text lines %2 and %3); the board keeps only the last.")
                 .arg(n)
                 .arg(previous->textLine)
                 .arg(line.textLine) +
             nothingChanged();
    if (previous && n < *previous->number)
      return QStringLiteral("Line %1 (text line %2) stands after line %3; the board runs its lines in number order.")
                 .arg(n)
                 .arg(line.textLine)
                 .arg(*previous->number) +
             nothingChanged();
    previous = &line;
    held[n] = &line;
  }
  return std::nullopt;
}

// ---- Jumps ----------------------------------------------------------------------------------

// What becomes of one target: written anew, kept as written (no text), or a refusal.
struct NewTarget {
  std::optional<QString> text;
  QString refusal;
};
// jump, read from text (of line), gets a new target, keeps it, or refuses.
using TargetRule = std::function<NewTarget(const Jump& jump, const SourceLine& line, const QString& text)>;

struct Rewritten {
  QString text;
  QString refusal;  // not empty: the program is refused, and why
};

// Why a jump whose target is computed is refused: no renumbering and no label can follow it.
QString computedRefusal(const SourceLine& line, const QString& text, const Jump& jump) {
  return QStringLiteral("The jump in %1 (%2) goes to a computed line, which renumbering cannot follow.")
             .arg(lineName(line), QStringView(text).sliced(jump.word, jump.to - jump.word)) +
         nothingChanged();
}

// text (of line) with each of its jumps' targets replaced as rule says. A computed target is
// refused here for every rule.
Rewritten rewriteJumps(const SourceLine& line, const QString& text, const std::vector<Jump>& jumps,
                       const TargetRule& rule) {
  Rewritten out;
  qsizetype copied = 0;
  for (const Jump& jump : jumps) {
    NewTarget target;
    if (jump.kind == Jump::Kind::Computed)
      target.refusal = computedRefusal(line, text, jump);
    else
      target = rule(jump, line, text);
    if (!target.refusal.isEmpty()) return {{}, target.refusal};
    if (!target.text) continue;
    out.text += QStringView(text).sliced(copied, jump.from - copied);
    out.text += *target.text;
    copied = jump.to;
  }
  out.text += QStringView(text).sliced(copied);
  return out;
}

// Where numeric targets go once the lines have their new numbers.
struct Renumbering {
  std::map<qint64, qint64> lines;  // old number -> new number
  std::set<qint64> taken;          // the numbers the board's lines have afterwards
};

// A numeric target follows its line, written in the form it had. One that named no line stays as
// written, unless the new numbers would give it a line to go to.
NewTarget followLine(const Jump& jump, const SourceLine& line, const Renumbering& r) {
  const auto it = r.lines.find(jump.line);
  if (it == r.lines.end()) {
    if (!r.taken.contains(jump.line)) return {};
    return {{},
            QStringLiteral("The jump in %1 goes to %2, which is no line of the program; after renumbering it "
                           "would go to a line.")
                    .arg(lineName(line))
                    .arg(jump.line) +
                nothingChanged()};
  }
  if (it->second == jump.line) return {};
  return {QString::fromLatin1(*OVFDModule::LiteralText(quint64(it->second), jump.form)), {}};
}

// One line of a renumbering's result.
struct OutLine {
  const SourceLine* line = nullptr;  // null: a blank line, written as it was
  std::optional<qint64> number;      // written in front, with a space; none: the line has none
  QString text;                      // after the number (or the whole line)
};

// The lines joined, each with its number and its jumps (read with the program's label lines,
// board) followed as rule says; or the refusal. The numbers are all known first, so a target can
// tell where it would land.
RenumResult writeLines(const QString& input, const WideText& wide, const std::vector<OutLine>& lines,
                       const LabelIndex& board, Renumbering& r, const TargetRule& rule) {
  for (const OutLine& out : lines) {
    if (!out.number) continue;
    if (*out.number > OVFDModule::kMaxLineNumber)
      return {input, RenumStatus::Unsafe,
              QStringLiteral("Renumbering would give %1 the number %2, above the board's 32767: choose a lower "
                             "start or a smaller step.")
                      .arg(lineName(*out.line))
                      .arg(*out.number) +
                  nothingChanged()};
    if (!out.line->numberOnly) r.taken.insert(*out.number);
  }
  QString joined;
  for (const OutLine& out : lines) {
    if (out.line) {
      const Rewritten line = rewriteJumps(*out.line, out.text, readLine(out.text, 0, &board).jumps, rule);
      if (!line.refusal.isEmpty()) return {input, RenumStatus::Unsafe, line.refusal};
      if (out.number) joined += QString::number(*out.number) + u' ';
      joined += line.text;
    } else {
      joined += out.text;
    }
    joined += lineFeed();
  }
  return {fromWide(joined, wide.runs), RenumStatus::Ok, {}};
}

// A line of a renumbering in line-number mode, before the numbers are given.
struct Planned {
  const SourceLine* line = nullptr;
  QString label;            // the label it carries, as a label line or a label comment ("" none)
  QString text;             // what is written after its number
  bool dropped = false;     // a label line deleted: its jumps go to the line after it
  bool keepsLabel = false;  // it stays a label line, its label in front
};

// A dropped line after the last kept one has no line after it to send its jumps to. The last of
// those that anything jumps to (by number, or by label as the line the board takes for it) stays,
// as the comment it is, and the ones before it send their jumps to it. board: the program's label
// lines, by the places of plan.
void keepLastLanding(std::vector<Planned>& plan, const LabelIndex& board) {
  std::size_t tail = plan.size();
  while (tail > 0 && (plan[tail - 1].dropped || plan[tail - 1].line->numberOnly)) --tail;
  if (tail == plan.size()) return;
  std::set<qint64> numbers;
  std::set<qsizetype> landings;
  for (const Planned& p : plan) {
    if (p.dropped) continue;
    for (const Jump& jump : readLine(p.text, 0, &board).jumps) {
      if (jump.kind == Jump::Kind::Line) numbers.insert(jump.line);
      if (jump.kind != Jump::Kind::Label) continue;
      if (const std::optional<qsizetype> at = board.landing(jump.target)) landings.insert(*at);
    }
  }
  const auto jumpedTo = [&](std::size_t i) {
    const std::optional<qint64>& number = plan[i].line->number;
    return (number && numbers.contains(*number)) || landings.contains(qsizetype(i));
  };
  for (std::size_t i = plan.size(); i-- > tail;) {
    if (!plan[i].dropped || !jumpedTo(i)) continue;
    plan[i].dropped = false;
    return;
  }
}

// Whether line-number removal gives a jump a label: one to a number the board can hold goes to
// its line's label; one to a number it cannot hold (0, 40000) named no line and stays as written,
// naming none.
bool getsLabel(const Jump& jump) { return jump.kind == Jump::Kind::Line && jump.line >= 1; }

// A line-number removal's result as it is built: its lines, and where each jump must go in it.
struct Unnumbered {
  struct Line {
    QString text;
    const SourceLine* from = nullptr;  // none: the label line written for labelFor
    qint64 labelFor = 0;
  };
  std::vector<Line> lines;
  qsizetype digits = 4;                   // of the generated labels
  LabelIndex before;                      // the text's labels, by their lines' places in lines
  std::map<qint64, std::size_t> landing;  // jumped-to number -> the line its jumps must go to

  QString name(std::size_t i) const {
    return lines[i].from ? lineName(*lines[i].from)
                         : QStringLiteral("the label line written for line %1").arg(lines[i].labelFor);
  }
};

// Why a jump of line would go elsewhere in u than it goes now (a label jump to the line the board
// takes now, a numeric one to its line's label), with the lines named; empty when none would.
QString strayJump(const Unnumbered& u, const LabelIndex& after, const SourceLine& line,
                  const std::vector<Jump>& jumps, const QStringList& runs) {
  const auto shown = [&runs](QStringView piece) { return fromWide(piece.toString(), runs); };
  for (const Jump& jump : jumps) {
    QString label, goesNow;
    std::optional<qsizetype> wanted;
    if (jump.kind == Jump::Kind::Label) {
      label = jump.target;
      wanted = u.before.landing(label);
      if (wanted) goesNow = u.name(std::size_t(*wanted));
    } else if (getsLabel(jump)) {
      label = generatedLabel(jump.line, u.digits);
      if (const auto it = u.landing.find(jump.line); it != u.landing.end()) wanted = qsizetype(it->second);
      goesNow = QStringLiteral("line %1").arg(jump.line);
    } else {
      continue;
    }
    const std::optional<qsizetype> lands = after.landing(label);
    if (lands == wanted) continue;
    QString goes = QStringLiteral("no line");
    if (lands) {
      const QStringView holds = definedLabel(u.lines[std::size_t(*lands)].text);
      goes = u.name(std::size_t(*lands)) +
             (sameLabel(label, holds) ? QStringLiteral(", which holds the label %1").arg(shown(holds))
                                      : QStringLiteral(", whose label %1 the board takes for the start of %2")
                                            .arg(shown(holds), shown(label)));
    }
    return QStringLiteral("Without line numbers the jump in %1 (%2) would go to %3, %4.")
               .arg(lineName(line), shown(QStringView(line.text).sliced(jump.word, jump.to - jump.word)), goes,
                    wanted ? QStringLiteral("not to %1").arg(goesNow) : QStringLiteral("though it names no line now")) +
           nothingChanged();
  }
  return {};
}

// Why a label read of line would be found elsewhere in u than now, with the lines named; empty
// when none would.
QString strayRead(const Unnumbered& u, const LabelIndex& after, const SourceLine& line,
                  const std::vector<LabelRead>& reads, const QStringList& runs) {
  for (const LabelRead& read : reads) {
    const QStringView from = QStringView(line.text).sliced(read.at);
    const std::optional<qsizetype> now = u.before.landing(from), then = after.landing(from);
    if (now == then) continue;
    return QStringLiteral("Without line numbers the label %1 read in %2 would be found at %3, %4.")
               .arg(fromWide(from.first(read.end - read.at).toString(), runs), lineName(line),
                    then ? u.name(std::size_t(*then)) : QStringLiteral("no line"),
                    now ? QStringLiteral("not at %1").arg(u.name(std::size_t(*now)))
                        : QStringLiteral("though no line holds it now")) +
           nothingChanged();
  }
  return {};
}

// A label comment (its text after the quote) as the label line it stands for. The board runs a
// label line from after its first colon, so what follows that colon stays a comment.
QString labelLineOf(const QString& comment) {
  const qsizetype colon = comment.indexOf(u':');
  if (colon < 0) return comment;
  const std::vector<Statement> after = readLine(comment, colon + 1).statements;
  if (after.empty() || after.front().word == ov::K_REM || after.front().word == ov::K_APOS) return comment;
  return comment.first(colon + 1) + u'\'' + comment.sliced(colon + 1);
}

void report(const RenumResult& result) {
  if (result.status == RenumStatus::Ok) return;
  kw::platform().beep();
  if (!result.message.isEmpty()) kw::platform().message(result.message);
}

}  // namespace

QString unnumberedMessage() {
  return QStringLiteral(
      "When all line numbers are not attached, you cannot set up an initiation line number...");
}

RenumResult renumber(const QString& text, const RenumOptions& o) {
  if (o.step < 1 || o.start < 1 || o.fromLine < 0 || (o.fromLine >= 1 && o.fromLine > o.start))
    return {text, RenumStatus::Refused, {}};

  const WideText wide = toWide(text);
  const std::vector<SourceLine> lines = readLines(wide.text);
  if (o.fromLine > 1 && std::any_of(lines.begin(), lines.end(), [](const SourceLine& l) { return !l.number; }))
    return {text, RenumStatus::Unnumbered, unnumberedMessage()};
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};

  // In line-number mode the jumps the board takes to an unnumbered label line go to its number.
  // One that runs nothing is made a label comment, or deleted; one that runs statements (after
  // its first colon) keeps them, and deleting labels takes the label off their front. One whose
  // label something other than a jump reads (A=@L) stays as it is, and so does a numbered label
  // line, with the jumps the board takes to it. Deleting labels deletes label comments too.
  const LabelIndex board = boardLabels(lines);
  const std::set<qsizetype> read = labelLinesRead(lines, board);
  const bool deleting = !o.labelMode && o.deleteLabels;
  std::vector<Planned> plan;
  plan.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    Planned p{&line, {}, line.text};
    if (!o.labelMode) {
      if (line.number && line.text.startsWith(u'\'')) {
        p.label = definedLabel(QStringView(line.text).sliced(1)).toString();
        p.dropped = deleting && !p.label.isEmpty();
      } else if (const QStringView label = definedLabel(line.text); !label.isEmpty()) {
        p.label = label.toString();
        const bool stays = line.number || read.contains(qsizetype(i));
        const QStringView statements = labelStatementsOf(line.text);
        if (!stays && statements.isEmpty()) {
          p.text = u'\'' + line.text;
          p.dropped = deleting;
        } else if (!stays && deleting) {
          p.text = statements.toString();
        } else {
          p.keepsLabel = true;
        }
      }
    }
    plan.push_back(std::move(p));
  }
  keepLastLanding(plan, board);

  // Kept lines take the new numbers; a dropped line's jumps go to the line after it.
  std::vector<std::optional<qint64>> numbers(plan.size());
  qint64 n = o.start;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].dropped) continue;
    const std::optional<qint64>& old = plan[i].line->number;
    const bool renumbered = !old || *old >= o.fromLine;
    numbers[i] = renumbered ? n : *old;
    if (renumbered) n = advance(n, o.step);
  }
  // Where the jumps to each line go: its own number, or for a dropped line the line after it,
  // passing over lines of nothing but their number, which hold nothing to run.
  std::vector<std::optional<qint64>> landings(plan.size());
  std::optional<qint64> next;
  for (std::size_t i = plan.size(); i-- > 0;) {
    if (!plan[i].dropped && !plan[i].line->numberOnly) next = numbers[i];
    landings[i] = plan[i].dropped ? next : numbers[i];
  }
  Renumbering r;
  std::vector<OutLine> out;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!landings[i]) continue;  // dropped after every kept line, and jumped to by nothing
    if (plan[i].line->number) r.lines[*plan[i].line->number] = *landings[i];
    if (!plan[i].dropped) out.push_back({plan[i].line, numbers[i], plan[i].text});
  }
  return writeLines(text, wide, out, board, r,
                    [&](const Jump& jump, const SourceLine& line, const QString& lineText) -> NewTarget {
    if (jump.kind == Jump::Kind::Line) return followLine(jump, line, r);
    // A label: in label mode it stays; else it becomes the number of the line the board takes
    // for it, if that is an unnumbered label line; a numbered one stays as it is, and the jump
    // finds it as before. Where the board takes a line whose label only begins the jump's, the
    // jump stops there: it stays so where that line keeps its label, and a number would let it go
    // on.
    if (o.labelMode) return {};
    const std::optional<LabelIndex::Landing> landing = board.landingOf(jump.target);
    if (!landing) return {};
    const std::size_t at = std::size_t(landing->line);
    if (landing->rest == LabelIndex::Rest::Stop && plan[at].keepsLabel) return {};
    if (landing->rest == LabelIndex::Rest::Stop)
      return {{},
              QStringLiteral("The jump in %1 (%2) stops on the board: it goes to the label %3, which only begins "
                             "its own, and the rest is a \"Syntax error\"; after renumbering it would go on.")
                      .arg(lineName(line),
                           fromWide(QStringView(lineText).sliced(jump.word, jump.to - jump.word).toString(), wide.runs),
                           fromWide(plan[at].label, wide.runs)) +
                  nothingChanged()};
    if (plan[at].line->number || !landings[at]) return {};
    return {QString::number(*landings[at]), {}};
  });
}

RenumResult renumberPlain(const QString& text, qint64 step) {
  // A step below 1 would give every line one number (or count down): refused.
  if (step < 1) return {text, RenumStatus::Refused, {}};
  const WideText wide = toWide(text);
  const Lines split = splitLines(wide.text);
  std::vector<SourceLine> lines;
  lines.reserve(std::size_t(split.size()));
  std::vector<OutLine> out;
  for (qsizetype i = 0; i < split.size(); ++i) {
    std::optional<SourceLine> line = readSourceLine(split[i], int(i) + 1);
    if (!line) {
      out.push_back({nullptr, std::nullopt, split[i]});
      continue;
    }
    lines.push_back(std::move(*line));
    out.push_back({&lines.back(), std::nullopt, lines.back().text});
  }
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};
  Renumbering r;
  qint64 n = step;
  for (OutLine& line : out) {
    if (!line.line || !line.line->number) continue;
    r.lines[*line.line->number] = n;
    line.number = n;
    n = advance(n, step);
  }
  return writeLines(text, wide, out, boardLabels(lines), r,
                    [&r](const Jump& jump, const SourceLine& line, const QString&) -> NewTarget {
                      return jump.kind == Jump::Kind::Line ? followLine(jump, line, r) : NewTarget{};
                    });
}

RenumResult removeLineNumbers(const QString& text) {
  const WideText wide = toWide(text);
  const std::vector<SourceLine> lines = readLines(wide.text);
  if (const std::optional<QString> why = orderProblem(lines)) return {text, RenumStatus::Unsafe, *why};

  const LabelIndex board = boardLabels(lines);
  std::vector<LineReading> readings;  // of each line
  readings.reserve(lines.size());
  std::set<qint64> targets;
  for (const SourceLine& line : lines) {
    readings.push_back(readLine(line.text, 0, &board));
    for (const Jump& jump : readings.back().jumps)
      if (getsLabel(jump)) targets.insert(jump.line);
  }
  const qsizetype digits = generatedDigits(targets);
  const TargetRule toLabel = [digits](const Jump& jump, const SourceLine&, const QString&) -> NewTarget {
    if (!getsLabel(jump)) return {};
    return {generatedLabel(jump.line, digits), {}};
  };

  // The lines of the result: each line of the text, and before a line jumped to by number the
  // label line written for it. That is left out where the jumps land as well without it: on the
  // line itself, when it is that label (a label comment left by a renumbering, turned back), or
  // on the line before, when that is the label and runs nothing. A line of nothing but its number
  // is no line to jump to: it gets no label, its jumps still go to no line, and it is left empty.
  Unnumbered u;
  u.digits = digits;
  u.lines.reserve(lines.size() + targets.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    const Rewritten rewritten = rewriteJumps(line, line.text, readings[i].jumps, toLabel);
    if (!rewritten.refusal.isEmpty()) return {text, RenumStatus::Unsafe, rewritten.refusal};
    const bool labelComment = line.number && rewritten.text.startsWith(QLatin1String("'@"));
    const QString kept = labelComment ? labelLineOf(rewritten.text.mid(1)) : rewritten.text;
    if (line.number && !line.numberOnly && targets.contains(*line.number)) {
      const QString label = generatedLabel(*line.number, digits);
      const bool onItself = sameLabel(label, definedLabel(kept));
      // The line before, passing over what is left of lines of nothing but their number.
      std::size_t before = u.lines.size();
      while (before > 0 && u.lines[before - 1].from && u.lines[before - 1].from->numberOnly) --before;
      const bool onTheOneBefore = !onItself && before > 0 &&
                                  sameLabel(label, definedLabel(u.lines[before - 1].text)) &&
                                  labelStatementsOf(u.lines[before - 1].text).isEmpty();
      u.landing[*line.number] = onTheOneBefore ? before - 1 : u.lines.size();
      if (!onItself && !onTheOneBefore) u.lines.push_back({label, nullptr, *line.number});
    }
    u.before.add(qsizetype(u.lines.size()), line.text);
    u.lines.push_back({kept, &line, 0});
  }

  // Every jump must go where it went, and every label read be found where it is: a label already
  // in the program, or one written where another stands that the board finds first, would send
  // it elsewhere.
  LabelIndex after;
  for (std::size_t i = 0; i < u.lines.size(); ++i) after.add(qsizetype(i), u.lines[i].text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (QString why = strayJump(u, after, lines[i], readings[i].jumps, wide.runs); !why.isEmpty())
      return {text, RenumStatus::Unsafe, why};
    if (QString why = strayRead(u, after, lines[i], readings[i].labelReads, wide.runs); !why.isEmpty())
      return {text, RenumStatus::Unsafe, why};
  }

  QString out;
  for (const Unnumbered::Line& line : u.lines) {
    out += line.text;
    out += lineFeed();
  }
  return {fromWide(out, wide.runs), RenumStatus::Ok, {}};
}

QString RegRenum2(const QString& text, bool labelMode, qint64 step, qint64 start, qint64 fromLine,
                  bool deleteLabels) {
  const RenumResult result = renumber(text, {labelMode, step, start, fromLine, deleteLabels});
  report(result);
  return result.text;
}

QString RegRenum(const QString& text, qint64 step) {
  const RenumResult result = renumberPlain(text, step);
  report(result);
  return result.text;
}

QString DoRenum(const QString& text, qint64 step) { return RegRenum(text, step); }

QString RegDelnum(const QString& text, bool atLabels) {
  Q_UNUSED(atLabels);
  const RenumResult result = removeLineNumbers(text);
  report(result);
  return result.text;
}

}  // namespace RegModule
