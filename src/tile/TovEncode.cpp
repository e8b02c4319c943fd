#include "tile/TovEncode.h"

#include "charset/OVFDModule.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TovModule {

namespace {

bool is(const QString& token, const char* word) { return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// A number read from a token, truncated toward zero, kept far inside qint64.
qint64 truncatedVal(const QString& text) {
  const double v = std::trunc(Val(text));
  if (!(v == v)) return 0;  // not a number
  return qint64(std::clamp(v, -1e15, 1e15));
}

qint64 clampTo(qint64 v, qint64 low, qint64 high) { return std::max(low, std::min(v, high)); }

struct RangeRow {
  int opcode, slot;
  OperandRange range;
};

// Every number an operand can hold; the encoder and the pickers' number entry read it here.
constexpr RangeRow kRanges[] = {
    {0x01, 1, {0, 1}},     {0x02, 1, {0, 1024}},  {0x03, 1, {2, 5}},     {0x03, 2, {0, 32767}},
    {0x04, 1, {0, 32767}}, {0x06, 1, {1, 4}},     {0x07, 1, {0, 2}},     {0x09, 2, {0, 32767}},
    {0x0A, 2, {0, 32767}}, {0x0B, 2, {0, 32767}}, {0x0C, 2, {0, 32767}}, {0x0D, 2, {0, 32767}},
    {0x0E, 2, {0, 32767}}, {0x0F, 1, {1, 4}},     {0x10, 3, {0, 32767}}, {0x14, 1, {0, 31}},
    {0x14, 2, {0, 23}},    {0x15, 1, {0, 31}},    {0x15, 2, {0, 23}},    {0x16, 1, {0, 7}},
    {0x1A, 1, {0, 6}},     {0x1A, 2, {0, 1}},     {0x1B, 1, {0, 2}},     {0x1C, 1, {0, 2}},
    {0x1E, 1, {0, 32767}}, {0x20, 1, {0, 24}},
};

OperandRange rangeOf(int opcode, int slot) { return operandRange(opcode, slot).value_or(OperandRange{}); }

// The board codes a CHR$ argument names.
constexpr OperandRange kCharCodes{0, 255};

QString spaced(const QStringList& tokens) { return tokens.join(QLatin1Char(' ')); }

// One statement read by its form. Every token goes through take(), so whatever a form leaves
// unread is known at the end and named in a note; a statement that cannot be held is refused
// and gives the empty command.
struct Encoder {
  const QStringList& t;
  QStringList* notes;
  const LineTargets& targets;
  Command c{};
  qsizetype read = 1;    // t0 and the tokens before this index have been read
  bool refused = false;

  qsizetype n() const { return t.size(); }

  void note(NoteKind kind, const QStringList& args) {
    const QString text = noteOf(kind, args);
    if (notes && !notes->contains(text)) notes->append(text);
  }
  void refuse(NoteKind kind, const QStringList& args) {
    note(kind, args);
    refused = true;
  }
  const QString& take(qsizetype i) {
    read = std::max(read, i + 1);
    return t[i];
  }
  // Whether the statement has count tokens; if not, the form is short of a value.
  bool need(qsizetype count) {
    if (n() >= count) return true;
    note(NoteKind::Missing, {t[0]});
    return false;
  }
  void separator(qsizetype i, const char* expected) {
    const QString& s = take(i);
    if (s != QLatin1String(expected)) note(NoteKind::Separator, {QLatin1String(expected), s});
  }
  // A number token's value in range, said when it had to be raised or lowered.
  qint64 number(const QString& token, OperandRange r) {
    const qint64 v = TovNumRange(token, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    const qint64 kept = clampTo(v, r.low, r.high);
    if (kept != v)
      note(NoteKind::Range, {QString::number(r.low), QString::number(r.high), token, QString::number(kept)});
    return kept;
  }
  qint64 box(const QString& token) {
    const qint64 b = ConvHakoToNum(token);
    if (!isBoxName(token)) note(NoteKind::Box, {token});
    else if (b > 7) note(NoteKind::Box, {token.toUpper()});
    return b;
  }
  // An operand that is a number only.
  void plain(int slot, qsizetype i) {
    const OperandRange r = rangeOf(c[0], slot);
    const QString& token = take(i);
    if (!IsNumeric(token)) {
      note(NoteKind::Number, {token});
      TovSetBoxValue(c, r.low, false, slot);
      return;
    }
    TovSetBoxValue(c, number(token, r), false, slot);
  }
  // An operand that is a number or a box.
  void value(int slot, qsizetype i, OperandRange r) {
    const QString& token = take(i);
    if (IsNumeric(token)) TovSetBoxValue(c, number(token, r), false, slot);
    else TovSetBoxValue(c, box(token), true, slot);
  }
  void value(int slot, qsizetype i) { value(slot, i, rangeOf(c[0], slot)); }
  void character(int slot, qsizetype i) {
    const QString& token = take(i);
    bool isBox = false;
    const qint64 v = TovStrRange(token, isBox);
    if (isBox) {
      TovSetBoxValue(c, box(token), true, slot);
      return;
    }
    if (OVFDModule::U8toASCII(token).size() != 3) note(NoteKind::OneCharacter, {token});
    TovSetBoxValue(c, v, false, slot);
  }
  // A jump's target: the command its line number names, or the statement is refused.
  void target(qsizetype i) {
    const QString& token = take(i);
    if (!IsNumeric(token)) {
      refuse(NoteKind::Jump, {spaced(t.mid(i))});
      return;
    }
    if (!targets) {
      TovSetBoxValue(c, TovLineRange(token), false, 1);
      return;
    }
    const qint64 line = truncatedVal(token);
    const std::optional<qint64> command = targets(line);
    if (!command) refuse(NoteKind::NoLine, {QString::number(line)});
    else TovSetBoxValue(c, *command, false, 1);
  }
  void op(int code) { c[0] = uint8_t(code); }

  void draw(const QString& token) {
    // The rows are five hex pairs between quotes, each 00 to 1F: the form the BASIC writer uses.
    static const QRegularExpression kRows(QStringLiteral("^\"([01][0-9A-Fa-f]){5}\"$"));
    if (!kRows.match(token).hasMatch()) note(NoteKind::Draw, {token});
    QString rows = token;
    rows.remove(QLatin1Char('"'));
    qint64 r[5] = {};
    for (int i = 0; i < 5; ++i) r[i] = truncatedVal(QStringLiteral("&h") + rows.mid(2 * i, 2));
    TovSetBoxValue(c, clampTo(r[0] + 32 * r[1], 0, 1023), false, 1);
    TovSetBoxValue(c, clampTo(r[2] + 32 * r[3], 0, 1023), false, 2);
    TovSetBoxValue(c, clampTo(r[4], 0, 31), false, 3);
  }

  void boxOperation() {
    static const char* const kOps[] = {"=", "+", "-", "*", "/", "%"};
    int code = 0;
    for (int i = 0; n() >= 2 && i < 6; ++i)
      if (t[1] == QLatin1String(kOps[i])) code = 9 + i;
    if (!code) {
      // A box and a sign is an operation the board lacks; anything else is no statement at all.
      const bool sign = n() >= 2 && isBoxName(t[0]) && !t[1].isEmpty() && !t[1].front().isLetterOrNumber();
      if (sign) refuse(NoteKind::Operation, {t[1]});
      else refuse(NoteKind::Unknown, {t[0]});
      return;
    }
    if (!isBoxName(t[0])) {
      refuse(NoteKind::Unknown, {t[0]});
      return;
    }
    op(code);
    take(1);
    if (!need(3)) return;
    TovSetBoxValue(c, box(take(0)), false, 1);
    value(2, 2);
  }

  void ifGoto() {
    op(0x10);
    // IF box, comparison, value, GOTO, line; written with THEN alone (dropped before this) the
    // line stands where GOTO would.
    if (n() < 5) {
      refuse(NoteKind::Missing, {t[0]});
      return;
    }
    const QString& compared = take(1);
    if (!is(compared, "[0]") && compared != QLatin1String("#")) note(NoteKind::IfBox, {compared});
    const QString& sign = take(2);
    c[4] = uint8_t(TovCompRange(sign));
    if (!isComparison(sign)) note(NoteKind::IfComparison, {sign});
    value(3, 3);
    if (IsNumeric(t[4])) {
      target(4);
    } else if (is(t[4], "GOTO") && n() >= 6) {
      take(4);
      target(5);
    } else {
      // IF ... THEN followed by a statement: the tile IF can only jump.
      refuse(NoteKind::Jump, {spaced(t.mid(4))});
    }
  }

  void wait() {
    op(4);
    if (!need(2)) return;
    value(1, 1);
    if (n() == 2) {
      TovSetBoxValue(c, 1, false, 2);
      return;
    }
    // The second value says the unit: 60 the board's own, 1000 thousandths of a second.
    separator(2, ",");
    if (!need(4)) return;
    const QString& unit = take(3);
    const qint64 u = IsNumeric(unit) ? truncatedVal(unit) : -1;
    if (u != 60 && u != 1000) note(NoteKind::WaitUnit, {unit});
    TovSetBoxValue(c, u == 60 ? 1 : 0, false, 2);
  }

  void print() {
    op(0x13);
    if (!need(2)) return;
    if (is(t[1], "CHR$")) {
      // The code as a number (the BASIC writer's form of the line-end codes), or a box.
      take(1);
      if (need(3)) value(1, 2, kCharCodes);
    } else {
      character(1, 1);
    }
  }

  void encode() {
    if (t.isEmpty()) return;
    const QString& t0 = t[0];
    if (is(t0, "LED")) {
      op(1);
      if (need(2)) value(1, 1);
    } else if (is(t0, "OUT") || is(t0, "OUTP")) {
      // OUT port,state sets one output; OUT value all of them. Any other count is no form.
      if (n() >= 4) {
        op(0x1A);
        value(1, 1);
        separator(2, ",");
        value(2, 3);
      } else if (n() == 2) {
        op(2);
        value(1, 1);
      } else {
        refuse(NoteKind::Missing, {t0});
      }
    } else if (is(t0, "PWM")) {
      op(3);
      if (need(4)) {
        plain(1, 1);
        separator(2, ",");
        value(2, 3);
      }
    } else if (is(t0, "WAIT")) {
      wait();
    } else if (is(t0, "WAITMS")) {
      op(4);
      if (need(2)) value(1, 1);
    } else if (is(t0, "GOTO")) {
      op(5);
      if (n() < 2) refuse(NoteKind::Missing, {t0});
      else target(1);
    } else if (is(t0, "IF")) {
      ifGoto();
    } else if (is(t0, "RND")) {
      op(15);
      if (need(2)) value(1, 1);
    } else if (is(t0, "BTN")) {
      // A bare BTN (half typed) is button 0, as BTN() is.
      op(8);
      if (n() >= 2) {
        const QString& text = take(1);
        const qint64 button = TovBtnRange(text);
        // Button 0 tests every button; any other text becomes it too, which the user never meant.
        if (button == 0 && text != QLatin1String("0")) note(NoteKind::Button, {text});
        TovSetBoxValue(c, button, false, 1);
      }
    } else if (is(t0, "IN")) {
      // Unlike every other word, IN without its input is no command at all.
      if (n() < 2) {
        refuse(NoteKind::Missing, {t0});
      } else {
        op(6);
        value(1, 1);
      }
    } else if (is(t0, "ANA")) {
      op(7);
      if (need(2)) value(1, 1);
    } else if (is(t0, "PRINT") || t0 == QLatin1String("?")) {
      print();
    } else if (is(t0, "LOCATE") || is(t0, "LC") || is(t0, "SCR")) {
      op(is(t0, "SCR") ? 0x15 : 0x14);
      if (need(4)) {
        value(1, 1);
        separator(2, ",");
        value(2, 3);
      }
    } else if (is(t0, "LRUN")) {
      op(0x16);
      if (need(2)) value(1, 1);
    } else if (is(t0, "CLS")) {
      op(0x12);
    } else if (is(t0, "BEEP")) {
      op(0x17);
      TovSetBoxValue(c, 523, false, 1);
      TovSetBoxValue(c, 3, false, 2);
    } else if (is(t0, "CLT")) {
      op(0x18);
    } else if (is(t0, "TICK")) {
      op(0x19);
    } else if (is(t0, "END")) {
      op(0x11);
    } else if (is(t0, "AccelX") || is(t0, "AccelY") || is(t0, "AccelZ") || is(t0, "MagnetX") ||
               is(t0, "MagnetY") || is(t0, "MagnetZ")) {
      op(t0.startsWith(QLatin1String("Accel"), Qt::CaseInsensitive) ? 0x1B : 0x1C);
      TovSetBoxValue(c, t0.back().toUpper().unicode() - u'X', false, 1);
    } else if (is(t0, "Accel") || is(t0, "Magnet")) {
      op(is(t0, "Accel") ? 0x1B : 0x1C);
      if (need(2)) plain(1, 1);
    } else if (is(t0, "TEMP")) {
      op(0x1D);
    } else if (is(t0, "RadioT")) {
      op(0x1E);
      if (need(2)) value(1, 1);
    } else if (is(t0, "RadioR")) {
      op(0x1F);
    } else if (is(t0, "CHANNEL")) {
      op(0x20);
      if (need(2)) value(1, 1);
    } else if (is(t0, "DRAW")) {
      op(0x21);
      if (need(2)) draw(take(1));
    } else {
      boxOperation();
    }
    if (refused) c = Command{};
    else if (read < n()) note(NoteKind::Unread, {spaced(t.mid(read))});
  }
};

}  // namespace

const QStringList& basicWords() {
  static const QStringList kWords = [] {
    QStringList words;
    for (const char* w : {"LED", "OUT", "OUTP", "PWM", "WAIT", "WAITMS", "GOTO", "IF", "THEN", "RND", "BTN", "IN", "ANA",
                          "PRINT", "?", "LOCATE", "LC", "SCR", "LRUN", "CLS", "BEEP", "CLT", "TICK", "END", "AccelX",
                          "AccelY", "AccelZ", "Accel", "MagnetX", "MagnetY", "MagnetZ", "Magnet", "TEMP", "RadioT",
                          "RadioR", "CHANNEL", "DRAW", "CHR$", "UP", "DOWN", "LEFT", "RIGHT", "RETURN", "ENTER"})
      words << QLatin1String(w);
    return words;
  }();
  return kWords;
}

std::optional<OperandRange> operandRange(int opcode, int slot) {
  for (const RangeRow& row : kRanges)
    if (row.opcode == opcode && row.slot == slot) return row.range;
  return std::nullopt;
}

namespace {

struct NoteRow {
  NoteKind kind;
  const char* text;  // %1, %2, ... stand for the arguments in order
};

// The texts of the notes, in the order of NoteKind. grep ORDER NoteKind
constexpr NoteRow kNotes[] = {
    {NoteKind::IfBox, "IF compares box # only; %1 is not read"},
    {NoteKind::IfComparison, "IF compares with =, >, < or != only; %1 is not one of them"},
    {NoteKind::Button, "BTN tests UP, DOWN, LEFT, RIGHT or ENTER; %1 is not one of them"},
    {NoteKind::Box, "the board has boxes # and A to G; %1 is not one of them"},
    {NoteKind::Unread, "a tile command holds no more; %1 is not read"},
    {NoteKind::SecondStatement, "a tile command holds one statement; %1 after the colon is not read"},
    {NoteKind::Missing, "%1 is missing a value"},
    {NoteKind::Unknown, "%1 is not a statement of the tile language; the line is left empty"},
    {NoteKind::Operation, "a box takes =, +, -, *, / or %; %1 is not one of them, and the line is left empty"},
    {NoteKind::OtherBox,
     "a box operation changes the box it reads (A=A+1); %1 cannot be held, and the line is left empty"},
    {NoteKind::ResultBox, "%1 puts its result into box #; %2 is not read"},
    {NoteKind::Range, "the value here is %1 to %2; %3 is read as %4"},
    {NoteKind::Number, "a number belongs here; %1 is not one"},
    {NoteKind::Separator, "%1 belongs where %2 stands"},
    {NoteKind::Jump, "IF and GOTO go to a line number; %1 is not one, and the line is left empty"},
    {NoteKind::NoLine, "line %1 is not in the program, or no command stands at it or after it; the line is left empty"},
    {NoteKind::OneCharacter, "PRINT prints one character; %1 is not one"},
    {NoteKind::WaitUnit, "WAIT counts in 60ths (,60) or 1000ths (,1000); %1 is neither"},
    {NoteKind::Draw, "DRAW takes five rows 00 to 1F between quotes; %1 is not that"},
};
static_assert(std::size(kNotes) == std::size_t(NoteKind::Draw) + 1);

}  // namespace

QString noteOf(NoteKind kind, const QStringList& args) {
  const NoteRow& row = kNotes[std::size_t(kind)];
  Q_ASSERT(row.kind == kind);
  // One pass, so that an argument holding a % sign and a digit (a token of the line) stays as it is.
  const QString form = QCoreApplication::translate("TovModule", row.text);
  QString out;
  for (qsizetype i = 0; i < form.size(); ++i) {
    if (form[i] == u'%' && i + 1 < form.size() && form[i + 1].isDigit()) {
      out += args.value(form[++i].digitValue() - 1);
    } else {
      out += form[i];
    }
  }
  return out;
}

Command OrvToTov(const QStringList& tokens, QStringList* notes, const LineTargets& targets) {
  Encoder e{tokens, notes, targets};
  e.encode();
  return e.c;
}

qint64 TovNumRange(const QString& text, qint64 low, qint64 high) {
  if (!IsNumeric(text)) return low;
  return clampTo(truncatedVal(text), low, high);
}

qint64 TovNumRange(const QString& text, qint64 low, qint64 high, bool& isBox) {
  isBox = !IsNumeric(text);
  if (isBox) return ConvHakoToNum(text);
  return TovNumRange(text, low, high);
}

bool isBoxName(const QString& text) {
  if (text == QLatin1String("[0]") || text == QLatin1String("#")) return true;
  return text.size() == 1 && text[0].toUpper() >= u'A' && text[0].toUpper() <= u'Z';
}

bool isReadingWord(const QString& text) {
  for (const char* w : {"RND", "IN", "ANA", "TICK", "BTN", "SCR", "AccelX", "AccelY", "AccelZ", "Accel", "MagnetX",
                        "MagnetY", "MagnetZ", "Magnet", "TEMP", "RadioR"})
    if (is(text, w)) return true;
  return false;
}

qint64 ConvHakoToNum(const QString& text) {
  if (text == QLatin1String("[0]") || text == QLatin1String("#")) return 0;
  if (text.isEmpty()) return 0;
  const char16_t first = text[0].toUpper().unicode();
  if (first >= u'A' && first <= u'Z') return first - u'A' + 1;
  return 0;
}

qint64 TovStrRange(const QString& text, bool& isBox) {
  const QByteArray bytes = OVFDModule::U8toASCII(text);
  if (!bytes.isEmpty() && bytes.front() == '"' && bytes.back() == '"') {
    isBox = false;
    // Only the enclosing quotes go: """ is the quote character itself.
    const QByteArray inner = bytes.size() > 2 ? bytes.mid(1, bytes.size() - 2) : QByteArray();
    return inner.isEmpty() ? 0 : uint8_t(inner.front());
  }
  isBox = true;
  return ConvHakoToNum(text);
}

qint64 TovBtnRange(const QString& text) {
  static const char* const kButtons[5][5] = {
      {"1", "UP", "30", "&h1E", nullptr},
      {"2", "DOWN", "31", "&h1F", nullptr},
      {"3", "LEFT", "28", "&h1C", nullptr},
      {"4", "RIGHT", "29", "&h1D", nullptr},
      {"5", "RETURN", "ENTER", "10", "&hA"},
  };
  for (int code = 0; code < 5; ++code)
    for (const char* alias : kButtons[code])
      if (alias && is(text, alias)) return code + 1;
  return 0;
}

namespace {

struct Comparison {
  const char* sign;
  qint64 code;
};
// The signs the board compares with; "==" is its other spelling of "=", "<>" and "><" of "!=".
constexpr Comparison kComparisons[] = {{"=", 0}, {"==", 0}, {">", 1}, {"<", 2}, {"!=", 3}, {"<>", 3}, {"><", 3}};

const Comparison* comparisonOf(const QString& text) {
  for (const Comparison& c : kComparisons)
    if (text == QLatin1String(c.sign)) return &c;
  return nullptr;
}

}  // namespace

qint64 TovCompRange(const QString& text) {
  const Comparison* c = comparisonOf(text);
  return c ? c->code : 0;
}

bool isComparison(const QString& text) { return comparisonOf(text) != nullptr; }

qint64 TovLineRange(const QString& text) {
  const double v = std::trunc(Val(text) - 1);
  if (!(v > 0)) return 0;
  return qint64(std::min(v, 1e15));
}

void TovSetBoxValue(Command& command, qint64 value, bool isBox, qint64 slot) {
  if (slot < 1 || slot > 3) return;
  command[std::size_t(2 * slot)] = uint8_t(value & 0xFF);
  command[std::size_t(2 * slot + 1)] = uint8_t((value >> 8) & 0xFF);
  if (isBox) command[1] = uint8_t(command[1] | (1 << (2 * (slot - 1))));
}

}  // namespace TovModule
