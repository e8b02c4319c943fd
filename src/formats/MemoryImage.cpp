// Program text to the board's memory image and back.
#include "formats/MemoryImage.h"

#include <cmath>

namespace OVFDModule {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number of a field, read as a number parser reads one: sign, digits,
// fraction and exponent, truncated toward zero. nullopt when the field does not begin with a
// number.
std::optional<double> leadingNumber(const QByteArray& field) {
  qsizetype i = 0;
  const qsizetype n = field.size();
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  bool digits = false;
  while (i < n && isDigit(field[i])) ++i, digits = true;
  if (i < n && field[i] == '.') {
    ++i;
    while (i < n && isDigit(field[i])) ++i, digits = true;
  }
  if (!digits) return std::nullopt;
  if (i < n && (field[i] == 'e' || field[i] == 'E')) {
    qsizetype j = i + 1;
    if (j < n && (field[j] == '+' || field[j] == '-')) ++j;
    if (j < n && isDigit(field[j])) {
      while (j < n && isDigit(field[j])) ++j;
      i = j;
    }
  }
  bool ok = false;
  const double value = field.left(i).toDouble(&ok);
  if (!ok) return std::nullopt;
  return std::trunc(value);
}

void appendRecord(QByteArray& out, quint16 lineNumber, const QByteArray& text) {
  const int length = int(text.size());
  const int stored = length + length % 2;
  out.append(char(lineNumber & 0xFF));
  out.append(char(lineNumber >> 8));
  out.append(char(stored));
  out.append(text);
  if (length % 2) out.append('\0');
  out.append('\0');
}

// The slot's 1024-byte window; bytes in front of the data read as 0xFF.
QByteArray slotWindow(const QByteArray& data, qint64 slot) {
  const qint64 n = data.size();
  const qint64 start = n - (slot + 1) * kMemImageSize;
  QByteArray window;
  window.reserve(kMemImageSize);
  if (start < 0) window.fill(char(0xFF), std::min<qint64>(-start, kMemImageSize));
  const qint64 from = std::max<qint64>(start, 0);
  const qint64 to = start + kMemImageSize;  // exclusive
  if (to > from) window.append(data.constData() + from, to - from);
  return window;
}

template <typename Str>
Str arrangeEol(const Str& text, const Str& eol, const Str& cr, const Str& lf) {
  Str out = text;
  out.replace(cr + lf, lf);
  out.replace(cr, lf);
  if (eol != lf) out.replace(lf, eol);
  if (eol.isEmpty()) return out;
  const Str pair = eol + eol;
  while (out.contains(pair)) out.replace(pair, eol);
  return out;
}

}  // namespace

QString MemImageStatus::message() const {
  // Name whichever problem stands first in the text.
  if (!problems.isEmpty() && !(tooLarge && firstLineOver < problems.first().textLine)) {
    const Problem& p = problems.first();
    QString why;
    switch (p.reason) {
      case Reason::NoLineNumber: why = QStringLiteral("has no line number"); break;
      case Reason::LineNumberOutOfRange: why = QStringLiteral("has a line number outside 1-65535"); break;
      case Reason::TextTooLong: why = QStringLiteral("has more than 254 bytes of text"); break;
    }
    return QStringLiteral("The program cannot be stored as a memory image: line %1 of the text %2.")
        .arg(p.textLine)
        .arg(why);
  }
  if (tooLarge)
    return QStringLiteral("The program does not fit the 1024-byte memory image: it overflows at line %1 of the text.")
        .arg(firstLineOver);
  return {};
}

MemImage ConvertBasicToMem(const QByteArray& text) {
  MemImage result;
  if (text.isEmpty()) {
    result.bytes.fill(char(0xFF), kMemImageSize);
    return result;
  }
  QByteArray records;
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const QByteArray& line = lines[index];
    const int textLine = int(index) + 1;
    const qsizetype space = line.indexOf(' ');
    const QByteArray field = space < 0 ? line : line.left(space);
    const QByteArray body = space < 0 ? QByteArray() : line.mid(space + 1);
    if (field.isEmpty() || body.isEmpty()) continue;  // empty, number-only or space-led

    using Reason = MemImageStatus::Reason;
    const std::optional<double> number = leadingNumber(field);
    if (!number) {
      result.status.problems.append({textLine, Reason::NoLineNumber});
      continue;
    }
    if (*number < 1 || *number > 65535) {
      result.status.problems.append({textLine, Reason::LineNumberOutOfRange});
      continue;
    }
    if (body.size() > kMaxLineText) {
      result.status.problems.append({textLine, Reason::TextTooLong});
      continue;
    }
    const qsizetype recordSize = body.size() + body.size() % 2 + 4;
    if (result.status.tooLarge || records.size() + recordSize > kMemImageSize) {
      if (!result.status.tooLarge) result.status.firstLineOver = textLine;
      result.status.tooLarge = true;
      continue;
    }
    appendRecord(records, quint16(*number), body);
  }
  records.append(QByteArray(kMemImageSize - records.size(), '\0'));
  result.bytes = records;
  return result;
}

QByteArray ConvertMemToBasic(const QByteArray& data, qint64 slot) {
  if (slot < 0 || slot > kMaxSlot) return {};
  const QByteArray window = slotWindow(data, slot);
  if (window.size() < 2) return {};
  const auto byteAt = [&](qsizetype i) { return quint8(window[i]); };
  if (byteAt(0) == 0xFF && byteAt(1) == 0xFF) return {};

  QByteArray text;
  qsizetype pos = 0;
  const qsizetype size = window.size();
  while (pos + 3 <= size) {
    const quint16 lineNumber = quint16(byteAt(pos) | (byteAt(pos + 1) << 8));
    if (lineNumber == 0) break;
    const int stored = byteAt(pos + 2);
    if (pos + stored + 4 > size) break;  // the record runs past the window
    // A zero last byte is the pad of an odd-length text; a non-zero one is text.
    int length = stored;
    if (stored == 0 || byteAt(pos + 2 + stored) == 0) length = std::max(stored - 1, 0);
    text.append(QByteArray::number(lineNumber));
    text.append(' ');
    text.append(window.constData() + pos + 3, length);
    text.append('\n');
    pos += stored + 4;
  }
  return text;
}

std::optional<QByteArray> PutImageInSlot(const QByteArray& fileBytes, qint64 slot,
                                         const QByteArray& image) {
  if (slot < 0 || slot > kMaxSlot || image.size() != kMemImageSize) return std::nullopt;
  const qint64 needed = (slot + 1) * kMemImageSize;
  QByteArray out;
  if (fileBytes.size() < needed) {
    out = QByteArray(needed - fileBytes.size(), char(0xFF));
    out.append(fileBytes);
  } else {
    out = fileBytes;
  }
  out.replace(out.size() - needed, kMemImageSize, image);
  return out;
}

QString ArrangeEOL(const QString& text, const QString& eol) {
  return arrangeEol<QString>(text, eol, QStringLiteral("\r"), QStringLiteral("\n"));
}

QByteArray ArrangeEOL(const QByteArray& text, const QByteArray& eol) {
  return arrangeEol<QByteArray>(text, eol, QByteArrayLiteral("\r"), QByteArrayLiteral("\n"));
}

}  // namespace OVFDModule
