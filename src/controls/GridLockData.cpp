// Bit text and board data text of an on/off grid.
#include "controls/GridLockData.h"

#include <QStringTokenizer>

#include <algorithm>
#include <limits>

namespace GridLockData {

quint64 BitGrid::rowValue(qint64 row) const {
  quint64 value = 0;
  for (qint64 c = 1; c <= columns(); ++c) value = (value << 1) | (at(row, c) ? 1u : 0u);
  return value;
}

QString GetBool2TextData(const BitGrid& grid) {
  QString text;
  text.reserve(qsizetype(grid.rows() * grid.columns()));
  for (qint64 r = 1; r <= grid.rows(); ++r)
    for (qint64 c = 1; c <= grid.columns(); ++c) text += grid.at(r, c) ? u'1' : u'0';
  return text;
}

void SetText2BoolData(BitGrid& grid, QStringView bitText) {
  qsizetype k = 0;
  for (qint64 r = 1; r <= grid.rows(); ++r)
    for (qint64 c = 1; c <= grid.columns(); ++c, ++k)
      grid.set(r, c, k < bitText.size() && bitText[k] == u'1');
}

QString formatValue(quint64 value, qint64 notation) {
  switch (notation) {
    case Binary:
      return QStringLiteral("`") + QString::number(value, 2);
    case Decimal:
      return QString::number(value);
    case Hexadecimal:
      return QStringLiteral("#") + QString::number(value, 16).toUpper();
    case Shortest: {
      // A tie goes to hexadecimal: 10-15 and 100-255 are written "#..".
      const QString dec = QString::number(value);
      const QString hex = QStringLiteral("#") + QString::number(value, 16).toUpper();
      return dec.size() < hex.size() ? dec : hex;
    }
    default:
      return {};
  }
}

QString GetBool2OvData(const BitGrid& grid, qint64 notation) {
  QString text;
  for (qint64 r = 1; r <= grid.rows(); ++r) {
    if (r > 1) text += u',';
    text += formatValue(grid.rowValue(r), notation);
  }
  return text;
}

namespace {

int digitValue(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Leading digits of the base; saturates instead of overflowing.
quint64 readDigits(QStringView digits, int base) {
  constexpr quint64 top = std::numeric_limits<quint64>::max();
  quint64 value = 0;
  for (QChar ch : digits) {
    const int d = digitValue(ch);
    if (d < 0 || d >= base) break;
    if (value > (top - quint64(d)) / quint64(base)) return top;
    value = value * quint64(base) + quint64(d);
  }
  return value;
}

}  // namespace

namespace {

// Where an item's digits start and in which base, by its notation's prefix.
struct ItemDigits {
  QStringView digits;
  int base = 10;
  bool negative = false;
};

ItemDigits itemDigits(QStringView item) {
  if (item.startsWith(u'`')) return {item.mid(1), 2};
  if (item.startsWith(u'#')) return {item.mid(1), 16};
  // The board BASIC's own prefixes, as a pasted program line writes them.
  if (item.startsWith(u"&b", Qt::CaseInsensitive)) return {item.mid(2), 2};
  if (item.startsWith(u"&h", Qt::CaseInsensitive)) return {item.mid(2), 16};
  // Decimal. Blanks before the number are skipped, so "5, 10" reads 5 and 10; a "#" or "`"
  // after a blank is not a digit, so " #81" reads 0. A fraction ends the digits.
  qsizetype i = 0;
  while (i < item.size() && (item[i] == u' ' || item[i] == u'\t')) ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) negative = item[i++] == u'-';
  return {item.mid(i), 10, negative};
}

// The items of a data text that fill rows: a first item beginning with "POKE" is the statement.
template <typename Visit>
void forEachRowItem(QStringView dataText, Visit visit) {
  bool first = true;
  for (QStringView item : QStringTokenizer(dataText, u',')) {
    if (first) {
      first = false;
      if (item.left(4).compare(u"POKE", Qt::CaseInsensitive) == 0) continue;
    }
    if (!visit(item)) return;
  }
}

}  // namespace

quint64 readItem(QStringView item) {
  const ItemDigits d = itemDigits(item);
  if (d.negative) return 0;  // below every row value
  return readDigits(d.digits, d.base);
}

bool holdsData(QStringView dataText) {
  bool found = false;
  forEachRowItem(dataText, [&found](QStringView item) {
    const ItemDigits d = itemDigits(item);
    const int first = d.digits.isEmpty() ? -1 : digitValue(d.digits.front());
    found = first >= 0 && first < d.base;
    return !found;
  });
  return found;
}

QString dataTextToBitText(QStringView dataText, qint64 rows, qint64 columns) {
  rows = std::max<qint64>(rows, 0);
  columns = std::max<qint64>(columns, 0);
  QString bits;
  bits.reserve(qsizetype(rows * columns));
  qint64 row = 0;
  forEachRowItem(dataText, [&](QStringView item) {
    if (row >= rows) return false;  // surplus items are not even read
    const quint64 value = readItem(item);
    // Low column-count bits of the value, the first column the highest of them; with more
    // than 64 columns the leading columns are off.
    for (qint64 c = 1; c <= columns; ++c) {
      const qint64 bit = columns - c;
      bits += (bit < 64 && ((value >> bit) & 1u)) ? u'1' : u'0';
    }
    ++row;
    return true;
  });
  bits.append(QString(qsizetype((rows - row) * columns), u'0'));
  return bits;
}

void SetOVData2Bool(BitGrid& grid, QStringView dataText) {
  SetText2BoolData(grid, dataTextToBitText(dataText, grid.rows(), grid.columns()));
}

bool isBitText(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch == u'0' || ch == u'1'; });
}

}  // namespace GridLockData
