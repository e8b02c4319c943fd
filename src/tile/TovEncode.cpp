#include "tile/TovEncode.h"

#include "charset/OVFDModule.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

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

struct Encoder {
  const QStringList& t;
  QStringList* notes;
  Command c{};

  qsizetype n() const { return t.size(); }

  void note(const QString& text) {
    if (notes && !notes->contains(text)) notes->append(text);
  }
  void noteBox(qint64 box) {
    if (box > 7) note(noteBoxAboveG(box));
  }
  void plain(int slot, int index) {
    const OperandRange r = rangeOf(c[0], slot);
    TovSetBoxValue(c, TovNumRange(t[index], r.low, r.high), false, slot);
  }
  void value(int slot, int index) {
    const OperandRange r = rangeOf(c[0], slot);
    bool isBox = false;
    const qint64 v = TovNumRange(t[index], r.low, r.high, isBox);
    if (isBox) noteBox(v);
    TovSetBoxValue(c, v, isBox, slot);
  }
  void character(int slot, int index) {
    bool isBox = false;
    const qint64 v = TovStrRange(t[index], isBox);
    if (isBox) noteBox(v);
    TovSetBoxValue(c, v, isBox, slot);
  }
  void op(int code) { c[0] = uint8_t(code); }

  void draw(const QString& token) {
    // The rows are five hex pairs, the text without its quotes: the form the BASIC writer uses.
    QString rows = token;
    rows.remove(QLatin1Char('"'));
    qint64 r[5] = {};
    for (int i = 0; i < 5; ++i) r[i] = truncatedVal(QStringLiteral("&h") + rows.mid(2 * i, 2));
    TovSetBoxValue(c, clampTo(r[0] + 32 * r[1], 0, 1023), false, 1);
    TovSetBoxValue(c, clampTo(r[2] + 32 * r[3], 0, 1023), false, 2);
    TovSetBoxValue(c, clampTo(r[4], 0, 31), false, 3);
  }

  void boxOperation() {
    if (n() < 2) return;
    static const char* const kOps[] = {"=", "+", "-", "*", "/", "%"};
    int code = 0;
    for (int i = 0; i < 6; ++i)
      if (t[1] == QLatin1String(kOps[i])) code = 9 + i;
    if (!code) return;
    op(code);
    if (n() < 3) return;
    const qint64 box = ConvHakoToNum(t[0]);
    noteBox(box);
    TovSetBoxValue(c, box, false, 1);
    value(2, 2);
  }

  void encode() {
    if (t.isEmpty()) return;
    const QString& t0 = t[0];
    if (is(t0, "LED")) {
      op(1);
      if (n() >= 2) value(1, 1);
    } else if (is(t0, "OUT") || is(t0, "OUTP")) {
      if (n() == 4) {
        op(0x1A);
        plain(1, 1);
        plain(2, 3);
      } else if (n() == 2) {
        op(2);
        value(1, 1);
      }
    } else if (is(t0, "PWM")) {
      op(3);
      if (n() >= 4) {
        plain(1, 1);
        value(2, 3);
      }
    } else if (is(t0, "WAIT")) {
      op(4);
      if (n() >= 2) {
        value(1, 1);
        const bool plainUnit = n() == 2 || (n() == 4 && t[3] == QLatin1String("60"));
        TovSetBoxValue(c, plainUnit ? 1 : 0, false, 2);
      }
    } else if (is(t0, "WAITMS")) {
      op(4);
      if (n() >= 2) value(1, 1);
    } else if (is(t0, "GOTO")) {
      op(5);
      if (n() >= 2) TovSetBoxValue(c, TovLineRange(t[1]), false, 1);
    } else if (is(t0, "IF")) {
      op(0x10);
      // IF box, comparison, value, GOTO, line; written with THEN alone (dropped before this) the
      // line is the fifth token.
      if (n() >= 5) {
        TovSetBoxValue(c, TovLineRange(t[n() >= 6 ? 5 : 4]), false, 1);
        c[4] = uint8_t(TovCompRange(t[2]));
        plain(3, 3);
        if (!is(t[1], "[0]") && t[1] != QLatin1String("#")) note(noteIfBox(t[1]));
        if (!isComparison(t[2])) note(noteIfComparison(t[2]));
      }
    } else if (is(t0, "RND")) {
      op(15);
      if (n() >= 2) value(1, 1);
    } else if (is(t0, "BTN")) {
      // A bare BTN (half typed) is button 0, as BTN() is.
      op(8);
      if (n() >= 2) {
        const qint64 button = TovBtnRange(t[1]);
        // Button 0 tests every button; any other text becomes it too, which the user never meant.
        if (button == 0 && t[1] != QLatin1String("0")) note(noteButton(t[1]));
        TovSetBoxValue(c, button, false, 1);
      }
    } else if (is(t0, "IN")) {
      if (n() >= 2) {
        op(6);
        plain(1, 1);
      }
    } else if (is(t0, "ANA")) {
      op(7);
      if (n() >= 2) plain(1, 1);
    } else if (is(t0, "PRINT") || t0 == QLatin1String("?")) {
      op(0x13);
      if (n() >= 2 && is(t[1], "CHR$")) {
        // The code as a number (the BASIC writer's form of the line-end codes), or a box.
        if (n() >= 3) {
          bool isBox = false;
          const qint64 v = TovNumRange(t[2], 0, 255, isBox);
          if (isBox) noteBox(v);
          TovSetBoxValue(c, v, isBox, 1);
        }
      } else if (n() >= 2) {
        character(1, 1);
      }
    } else if (is(t0, "LOCATE") || is(t0, "LC") || is(t0, "SCR")) {
      op(is(t0, "SCR") ? 0x15 : 0x14);
      if (n() >= 4) {
        value(1, 1);
        value(2, 3);
      }
    } else if (is(t0, "LRUN")) {
      op(0x16);
      if (n() >= 2) plain(1, 1);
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
      if (n() >= 2) plain(1, 1);
    } else if (is(t0, "TEMP")) {
      op(0x1D);
    } else if (is(t0, "RadioT")) {
      op(0x1E);
      if (n() >= 2) value(1, 1);
    } else if (is(t0, "RadioR")) {
      op(0x1F);
    } else if (is(t0, "CHANNEL")) {
      op(0x20);
      if (n() >= 2) value(1, 1);
    } else if (is(t0, "DRAW")) {
      op(0x21);
      if (n() >= 2) draw(t[1]);
    } else {
      boxOperation();
    }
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

QString noteIfBox(const QString& box) {
  return QCoreApplication::translate("TovModule", "IF compares box # only; %1 is not read").arg(box);
}

QString noteIfComparison(const QString& sign) {
  return QCoreApplication::translate("TovModule", "IF compares with =, >, < or != only; %1 is not one of them").arg(sign);
}

QString noteButton(const QString& text) {
  return QCoreApplication::translate("TovModule", "BTN tests UP, DOWN, LEFT, RIGHT or ENTER; %1 is not one of them")
      .arg(text);
}

QString noteBoxAboveG(qint64 box) {
  const QString name = box >= 1 && box <= 26 ? QString(QChar(char16_t(u'@' + box))) : QString::number(box);
  return QCoreApplication::translate("TovModule", "the board has boxes # and A to G; %1 is not one of them").arg(name);
}

Command OrvToTov(const QStringList& tokens, QStringList* notes) {
  Encoder e{tokens, notes};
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
// The signs the board compares with; "<>" and "><" are the BASIC spellings of "!=".
constexpr Comparison kComparisons[] = {{"=", 0}, {">", 1}, {"<", 2}, {"!=", 3}, {"<>", 3}, {"><", 3}};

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
