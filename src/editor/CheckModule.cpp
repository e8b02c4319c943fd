// The program check's reckoning: no widget, no file, no process.
#include "editor/CheckModule.h"

#include "analysis/BoardSource.h"
#include "analysis/BoardTokens.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace CheckModule {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Adds a digit to a magnitude kept negative (the negative range is the larger one).
qint64 pushDigit(qint64 negAcc, int digit) {
  if (negAcc < (kMin + digit) / 10) return kMin;
  return negAcc * 10 - digit;
}

qint64 finish(qint64 negAcc, bool negative) {
  if (negative) return negAcc;
  return negAcc == kMin ? kMax : -negAcc;
}

QString lineForm(qsizetype k) { return QString::number(k) + QStringLiteral("行目"); }

// Where a line's statements begin in its one-byte form: after its number and the one blank the
// board's line editor drops, as it reads a typed line; at its start when it has no number.
qsizetype bodyOf(const QString& wide) {
  const OVFDModule::TypedLine typed = RegModule::typedLine(wide);
  if (!typed.number) return 0;
  return typed.numberTo + (typed.numberTo < wide.size() && wide[typed.numberTo] == u' ' ? 1 : 0);
}

// The program as the board reads it: its one-byte form, made once for the whole text, the labels
// its lines define, and each line's piece of that form read with the board's token rule.
class BoardReading {
public:
  struct Line {
    qsizetype from = 0;  // where the line begins in the one-byte form
    QString text;
    RegModule::LineReading reading;
  };

  explicit BoardReading(const QString& lfText) : mSource(lfText), mWide(RegModule::toWide(lfText, true)) {
    // The form keeps every line end where the text has one: a code 10 or 13 within a line
    // stands in it as written. The labels come first: a label a line reads ends where the label
    // of the line the board takes for it ends.
    const QStringList texts = mWide.text.split(u'\n');
    std::vector<qsizetype> bodies;
    // A label jump finds only the labels of the lines the board keeps, as its line editor keeps
    // them typed one after another, the first in the program's order.
    QList<OVFDModule::TypedLine> typed;
    for (qsizetype k = 0; k < texts.size(); ++k) {
      bodies.push_back(bodyOf(texts[k]));
      typed.append(RegModule::typedLine(texts[k]));
    }
    qsizetype order = 0;
    for (const qsizetype k : OVFDModule::KeptLines(typed))
      mLabels.add(order++, QStringView(texts[k]).sliced(bodies[std::size_t(k)]));
    qsizetype from = 0;
    for (qsizetype k = 0; k < texts.size(); ++k) {
      mLines.push_back({from, texts[k], RegModule::readLine(texts[k], bodies[std::size_t(k)], &mLabels)});
      from += texts[k].size() + 1;
    }
  }
  // Where the board goes for a label jump, by editor line.
  const RegModule::LabelIndex& labels() const { return mLabels; }
  // Line k; a blank one past the end (not expected).
  const Line& line(qsizetype k) const {
    static const Line blank;
    return k < qsizetype(mLines.size()) ? mLines[std::size_t(k)] : blank;
  }
  // The label line k defines, in the form the renumbering writes it ("" none), typed being the
  // line as the board's line editor reads it: two spellings of one board label (half- and
  // full-width kana) are one label.
  QString label(qsizetype k, const OVFDModule::TypedLine& typed) const {
    const QString text = typed.number ? QString::fromLatin1(typed.text) : line(k).text;
    return RegModule::fromWide(RegModule::definedLabel(text).toString(), mWide.runs);
  }
  // Characters [from, to) of line k's one-byte form as they were written.
  QString written(qsizetype k, qsizetype from, qsizetype to) const {
    const std::size_t at = std::size_t(line(k).from);
    const qsizetype begin = mWide.origin[at + std::size_t(from)];
    return mSource.mid(begin, mWide.origin[at + std::size_t(to)] - begin);
  }

private:
  const QString& mSource;
  RegModule::WideText mWide;
  RegModule::LabelIndex mLabels;
  std::vector<Line> mLines;
};

// The first LED or WAIT statement of line k given a negative number (a minus sign and digits), as
// written there; none when no such statement stands in the line.
std::optional<QString> negativeLedOrWait(const BoardReading& board, qsizetype k) {
  const BoardReading::Line& line = board.line(k);
  for (const RegModule::Statement& st : line.reading.statements) {
    if (st.word != ov::K_LED && st.word != ov::K_WAIT) continue;
    qsizetype i = st.end;
    const auto blanks = [&] {
      while (i < line.text.size() && line.text[i] == u' ') ++i;
    };
    blanks();
    if (i >= line.text.size() || line.text[i] != u'-') continue;
    ++i;
    blanks();
    if (i < line.text.size() && isDigit(line.text[i])) return board.written(k, st.at, st.end).remove(u' ');
  }
  return std::nullopt;
}

}  // namespace

std::optional<qint64> lineNumberOf(QStringView field) {
  qsizetype i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) negative = field[i++] == u'-';
  const qsizetype digitsFrom = i;
  qint64 acc = 0;
  while (i < field.size() && isDigit(field[i])) acc = pushDigit(acc, field[i++].unicode() - u'0');
  if (i == digitsFrom) return std::nullopt;
  if (i < field.size()) {
    if (field[i] != u'.') return std::nullopt;
    const qsizetype fraction = ++i;
    while (i < field.size() && isDigit(field[i])) ++i;
    if (i == fraction || i != field.size()) return std::nullopt;
  }
  return finish(acc, negative);
}

std::optional<qint64> numberedLine(QStringView line) { return OVFDModule::ReadTypedLine(line).number; }

std::optional<qint64> programLine(QStringView line) {
  const OVFDModule::TypedLine typed = OVFDModule::ReadTypedLine(line);
  return typed.numberOnly() ? std::nullopt : typed.number;
}

qint64 numericPrefix(QByteArrayView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  qint64 acc = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') acc = pushDigit(acc, text[i++] - '0');
  return finish(acc, negative);
}

QString toLF(const QString& text) {
  if (!text.contains(u'\r')) return text;
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(u'\r', u'\n');
  return out;
}

LineIndex buildLineIndex(const QString& lfText) {
  LineIndex index;
  qint64 start = 0;
  for (QStringView line : QStringView(lfText).split(u'\n')) {
    if (const auto n = programLine(line)) {
      index.nums << *n;
      index.starts << start;
      index.lens << line.size();
    }
    start += line.size() + 1;
  }
  return index;
}

StaticCheckResult StaticCheck(const QString& lfText) {
  StaticCheckResult r;
  const QStringList lines = lfText.split(u'\n');
  QList<qint64> starts;
  starts.reserve(lines.size());
  qint64 s = 0;
  for (const QString& line : lines) {
    starts << s;
    s += line.size() + 1;
  }
  const BoardReading board(lfText);
  QSet<qint64> numbers;  // of the line index, for the repeated numbers
  // The lines the board keeps, as its line editor keeps them typed one after another, for the
  // jumps; and the numbers whose last line holds nothing but its number, which keeps none.
  QSet<qint64> kept, numberOnly;
  auto add = [&r](const QString& kind, const QString& line, const QString& message, qint64 start, qint64 len) {
    r.findings.append({kind, line, message, start, len});
    if (kind == kWarning) ++r.warnings;
    else ++r.errors;
  };

  // First pass: lengths, line numbers, labels, quotes and brackets.
  qint64 previous = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QString& L = lines[k];
    const BoardReading::Line& line = board.line(k);
    const qint64 start = starts[k], len = L.size();
    if (L.trimmed().isEmpty()) continue;
    const qsizetype bytes = L.toUtf8().size();
    if (bytes > 200)
      add(kWarning, lineForm(k + 1),
          QStringLiteral("1行が200バイトを超えています (") + QString::number(bytes) + QStringLiteral("B)"), start, len);
    const OVFDModule::TypedLine typed = OVFDModule::ReadTypedLine(L);
    if (const std::optional<qint64>& number = typed.number) {
      const qint64 n = *number;
      const bool inRange = n >= 1 && n <= 32767;
      if (!inRange) {
        add(kError, QString::number(n), QStringLiteral("行番号が範囲外です (1〜32767)"), start, len);
      } else if (typed.numberOnly()) {
        // No line to the board; typed after a line of its number, it removes that line.
        if (kept.remove(n))
          add(kError, QString::number(n),
              QStringLiteral("行番号 ") + QString::number(n) + QStringLiteral(" だけの行で、実機では前の行 ") +
                  QString::number(n) + QStringLiteral(" が消えます"),
              start, len);
        numberOnly.insert(n);
      } else if (numbers.contains(n)) {
        add(kError, QString::number(n), QStringLiteral("行番号 ") + QString::number(n) + QStringLiteral(" が重複しています"),
            start, len);
      } else {
        if (previous > 0 && n < previous)
          add(kWarning, QString::number(n),
              QStringLiteral("行番号が昇順ではありません (前: ") + QString::number(previous) + QStringLiteral(")"), start,
              len);
        previous = n;
      }
      if (!typed.numberOnly()) {
        if (inRange) {
          kept.insert(n);
          numberOnly.remove(n);
        }
        r.index.nums << n;
        r.index.starts << start;
        r.index.lens << len;
        numbers.insert(n);
      }
    }
    if (const QString label = board.label(k, typed); !label.isEmpty()) r.labels << label;

    // Quotes and brackets in code: a quote outside a comment opens or closes a string.
    qsizetype quotes = 0;
    qint64 depth = 0;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
      const RegModule::Mark mark = line.reading.marks[std::size_t(i)];
      const QChar c = line.text[i];
      if (c == u'"' && mark != RegModule::Mark::Comment) ++quotes;
      if (mark != RegModule::Mark::Code) continue;
      if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        if (--depth < 0) break;
      }
    }
    if (quotes % 2 != 0)
      add(kError, lineForm(k + 1), QStringLiteral("文字列の \" が閉じられていません"), start, len);
    else if (depth != 0)
      add(kError, lineForm(k + 1), QStringLiteral("括弧 () の対応が一致していません"), start, len);
  }

  // Second pass: FOR and NEXT statements, jump targets, negative LED and WAIT values, read as the
  // board reads the statements.
  qint64 fors = 0, nexts = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const BoardReading::Line& line = board.line(k);
    const qint64 start = starts[k], len = lines[k].size();
    for (const RegModule::Statement& st : line.reading.statements) {
      fors += st.word == ov::K_FOR;
      nexts += st.word == ov::K_NEXT;
    }
    for (const RegModule::Jump& jump : line.reading.jumps) {
      const QString t = board.written(k, jump.from, jump.to);
      if (jump.kind == RegModule::Jump::Kind::Label) {
        const std::optional<RegModule::LabelIndex::Landing> landing = board.labels().landingOf(jump.target);
        if (!landing)
          add(kError, lineForm(k + 1), QStringLiteral("ジャンプ先ラベル ") + t + QStringLiteral(" が見つかりません"), start,
              len);
        else if (landing->rest == RegModule::LabelIndex::Rest::Stop)  // a label line before it holds its start
          add(kError, lineForm(k + 1),
              QStringLiteral("ジャンプ先ラベル ") + t +
                  QStringLiteral(" の始まりと同じラベルが先の行にあり、そこで Syntax error になります"),
              start, len);
      } else if (jump.kind == RegModule::Jump::Kind::Line && !kept.contains(jump.line)) {
        add(kError, lineForm(k + 1),
            QStringLiteral("ジャンプ先 ") + t +
                (numberOnly.contains(jump.line) ? QStringLiteral(" は行番号だけの行で、実機にはその行がありません")
                                                : QStringLiteral(" が見つかりません")),
            start, len);
      }
    }
    if (const std::optional<QString> word = negativeLedOrWait(board, k); word)
      add(kWarning, lineForm(k + 1), *word + QStringLiteral(" に負の値が指定されています"), start, len);
  }
  if (fors != nexts)
    add(kWarning, QStringLiteral("-"),
        QStringLiteral("FOR (") + QString::number(fors) + QStringLiteral(") と NEXT (") + QString::number(nexts) +
            QStringLiteral(") の数が一致していません"),
        0, 0);
  return r;
}

SimCheckReport parseCheckOutput(const QByteArray& output) {
  SimCheckReport report;
  QByteArray text = output;
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  for (const QByteArray& line : text.split('\n')) {
    if (line.startsWith("ERR:")) {
      const QList<QByteArray> fields = line.split(':');
      SimCheckReport::Err e;
      e.line = fields.size() > 1 ? numericPrefix(fields[1]) : 0;
      e.message = fields.size() > 2 ? QString::fromLatin1(fields[2]) : QString();
      report.errors << e;
    } else if (line.startsWith("CHECK_DONE:")) {
      const QList<QByteArray> fields = line.split(':');
      report.free = fields.size() > 2 ? QString::fromLatin1(fields[2]) : QString();
      report.done = true;
    }
  }
  return report;
}

QList<CheckFinding> deviceRows(const SimCheckReport& report, const LineIndex& index) {
  QList<CheckFinding> rows;
  for (const SimCheckReport::Err& e : report.errors) {
    CheckFinding f{kDevice, QString::number(e.line), e.message, 0, 0};
    const qsizetype at = index.find(e.line);
    if (at >= 0) {
      f.start = index.starts[at];
      f.length = index.lens[at];
    }
    rows << f;
  }
  return rows;
}

unsigned rowColour(const QString& kind, int row) {
  if (kind == kError || kind == kDevice) return 0xFFECEC;
  if (kind == kWarning) return 0xFFFBE6;
  return row % 2 == 0 ? 0xF4F7FE : 0xFFFFFF;
}

Summary summarise(qint64 errors, qint64 warnings, const QString& free) {
  Summary s;
  if (errors == 0 && warnings == 0) {
    s.ok = true;
    s.colour = 0x008000;
    s.text = free.isEmpty() ? QStringLiteral("OK: エラーなし")
                            : QStringLiteral("OK: エラーなし (実機残り ") + free + QStringLiteral("B)");
  } else {
    s.colour = 0xCC0000;
    s.text = QStringLiteral("エラー ") + QString::number(errors) + QStringLiteral("件 / 警告 ") +
             QString::number(warnings) + QStringLiteral("件");
  }
  return s;
}

PanelGeometry panelShown(int contentHeight, int splitterTop, int splitterHeight, int areaTop) {
  PanelGeometry g;
  const int lowest = contentHeight - 25;
  g.splitterTop = splitterTop;
  if (splitterTop < lowest) {
    g.moveSplitter = true;
    g.splitterTop = lowest;
  }
  g.clbTop = g.splitterTop + splitterHeight;
  g.panelTop = g.splitterTop - g.panelHeight;
  g.areaHeight = std::max(40, g.panelTop - areaTop);
  return g;
}

int areaHeightHidden(int splitterTop, int areaTop) { return std::max(40, splitterTop - areaTop); }

}  // namespace CheckModule
