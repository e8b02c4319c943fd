// Program text to the board's memory image and back.
#include "formats/MemoryImage.h"

#include "charset/OVFDModule.h"
#include "simulator/BoardScreen.h"

#include <algorithm>
#include <map>
#include <optional>

namespace OVFDModule {
namespace {

// Converts numbered program text to 1024-byte images of line records and back, and checks or
// replaces such images inside a larger file. ReadTypedLine splits a line into number and text for
// both ConvertBasicToMem, which builds an image and reports what it left out, and
// StoredProgramBytes, which measures what KeptLines would keep. Going back, slotWindow cuts one
// image out, counted from the end of the file, and MemImageLines walks its records. appendRecord
// and recordTextLength must agree on the padding, or text would not survive the round trip.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The 4 covers the number (2), the stored length (1) and the terminator (1). "PRINT 1" has 7
// bytes, so its record takes 7 + 1 + 4 = 12.
qsizetype recordSize(const QByteArray& text) { return text.size() + text.size() % 2 + 4; }

// The text length of the record at `record` (its stored length at +2): a zero last byte is the
// pad of an odd-length text, a non-zero one is text. The one reading of a record's length, for
// the reader and for the writer's check that a record gives its text back.
int recordTextLength(const char* record) {
  // Text starts at +3, so its last stored byte is at 2 + stored. With stored 8 and a zero at +10
  // the text has 7 bytes. A stored length of 0 gives 0, not -1. The caller must have made sure
  // that the whole record lies in the buffer.
  const int stored = quint8(record[2]);
  if (stored == 0 || record[2 + stored] == 0) return std::max(stored - 1, 0);
  return stored;
}

void appendRecord(QByteArray& out, quint16 lineNumber, const QByteArray& text) {
  // Must be at most 254, or the stored length would not fit its byte; ConvertBasicToMem turns
  // longer texts away first.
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
  // For 1500 bytes and slot 1, start is 1500 - 2048 = -548: 548 bytes of 0xFF, then data bytes 0
  // to 475. For slot 2, start is -1572; the fill is capped at 1024 and to is negative, so no data
  // is copied.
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
  // CR LF goes first; otherwise its CR and LF would count as two line ends.
  out.replace(cr + lf, lf);
  out.replace(cr, lf);
  if (eol != lf) out.replace(lf, eol);
  // An empty pair is found in any text, so the loop below would not end.
  if (eol.isEmpty()) return out;
  const Str pair = eol + eol;
  while (out.contains(pair)) out.replace(pair, eol);
  return out;
}

}  // namespace

TypedLine ReadTypedLine(const QByteArray& line) {
  TypedLine out;
  const qsizetype n = line.size();
  // Also true for an empty line, such as the piece split leaves after a final LF.
  if (std::all_of(line.begin(), line.end(), isBlank)) {
    out.blank = true;
    return out;
  }
  // The screen has made each tab two spaces before the line editor reads the line, so a tab is
  // a blank wherever it stands, in front of the number and between its digits too.
  qsizetype i = 0;
  while (i < n && isBlank(line[i])) ++i;
  qsizetype textFrom = i;
  if (i < n && isDigit(line[i])) {
    const qsizetype first = i;
    qint64 value = 0;
    qsizetype afterDigits = i;
    // Blanks are passed over, but afterDigits moves on digits alone, so blanks behind the last
    // digit stay with the text: "10  X" ends its number at 2 and keeps "  X".
    for (; i < n && (isDigit(line[i]) || isBlank(line[i])); ++i) {
      if (isBlank(line[i])) continue;
      // Capping at each digit keeps long digit runs from overflowing, and 65536 is still outside
      // the valid range, so a capped number is refused later.
      value = std::min<qint64>(value * 10 + (line[i] - '0'), 65536);
      afterDigits = i + 1;
    }
    out.number = value;
    out.numberFrom = first;
    out.numberTo = afterDigits;
    textFrom = afterDigits;
  }
  // Tabs are widened before the separator is dropped, so a tab after the number loses just one of
  // its two spaces.
  out.text = line.mid(textFrom).replace('\t', QByteArray(ov::kTabSpaces, ' '));
  if (out.number && out.text.startsWith(' ')) out.text.remove(0, 1);
  return out;
}

TypedLine ReadTypedLine(QStringView line) { return ReadTypedLine(U8toASCII(line.toString())); }

MemImageStatus MemImageStatus::lostLines() const {
  // The copy keeps tooLarge and firstLineOver, so an overflow still counts as a loss.
  MemImageStatus lost = *this;
  lost.problems.removeIf([](const Problem& p) { return !losesALine(p.reason); });
  return lost;
}

QString MemImageStatus::message() const {
  // Name whichever problem stands first in the text.
  if (!problems.isEmpty() && !(tooLarge && firstLineOver < problems.first().textLine)) {
    // ConvertBasicToMem appends problems in text order, so the first entry is the earliest one.
    const Problem& p = problems.first();
    QString why;
    switch (p.reason) {
      case Reason::NoLineNumber: why = QStringLiteral("has no line number"); break;
      case Reason::LineNumberOutOfRange: why = QStringLiteral("has a line number outside 1-32767"); break;
      case Reason::NoText: why = QStringLiteral("has a line number but no text"); break;
      case Reason::TextTooLong: why = QStringLiteral("has more than 254 bytes of text"); break;
      case Reason::LostByTheReader:
        why = QStringLiteral("ends with a code 0 that the image would lose (it reads as the pad byte)");
        break;
      case Reason::DuplicateNumber:
        why = QStringLiteral("has the line number %1, as line %2 of the text has").arg(p.number).arg(p.earlierLine);
        break;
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

QList<qsizetype> KeptLines(const QList<TypedLine>& typed) {
  // Typing "10 A", "20 B", "10 C", "20" leaves index 2 alone: the third line replaces the first,
  // and the bare 20 erases the second. The map's key order gives the number order of the result.
  std::map<qint64, qsizetype> kept;  // by line number, the index of the line that stands there
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const TypedLine& line = typed[i];
    if (line.blank || !line.number || *line.number < 1 || *line.number > kMaxLineNumber) continue;
    if (line.numberOnly())
      kept.erase(*line.number);
    else
      kept[*line.number] = i;
  }
  QList<qsizetype> out;
  out.reserve(qsizetype(kept.size()));
  for (const auto& [number, index] : kept) out.append(index);
  return out;
}

qsizetype StoredProgramBytes(const QByteArray& text) {
  QList<TypedLine> typed;
  for (const QByteArray& raw : text.split('\n')) {
    typed.append(ReadTypedLine(raw));
    if (typed.back().text.size() > kMaxLineText) typed.back().number.reset();
  }
  qsizetype total = 0;
  for (const qsizetype i : KeptLines(typed)) total += recordSize(typed[i].text);
  return total;
}

MemImage ConvertBasicToMem(const QList<QByteArray>& lines) {
  MemImage result;
  if (lines.isEmpty() || (lines.size() == 1 && lines.front().isEmpty())) {
    result.bytes.fill(char(0xFF), kMemImageSize);
    return result;
  }
  std::map<quint16, QByteArray> program;  // by line number, as the board's line editor keeps it
  std::map<quint16, int> firstLine;       // the text line each number was first written on
  qsizetype used = 0;                     // bytes of the records in program
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const TypedLine line = ReadTypedLine(lines[index]);
    const int textLine = int(index) + 1;
    if (line.blank) continue;

    using Reason = MemImageStatus::Reason;
    const QByteArray& body = line.text;
    if (!line.number) {
      result.status.problems.append({textLine, Reason::NoLineNumber});
      continue;
    }
    if (*line.number < 1 || *line.number > kMaxLineNumber) {
      result.status.problems.append({textLine, Reason::LineNumberOutOfRange});
      continue;
    }
    if (line.numberOnly()) {
      result.status.problems.append({textLine, Reason::NoText});
      continue;
    }
    if (body.size() > kMaxLineText) {
      result.status.problems.append({textLine, Reason::TextTooLong});
      continue;
    }
    QByteArray record;
    appendRecord(record, 1, body);
    if (recordTextLength(record.constData()) != body.size()) {
      result.status.problems.append({textLine, Reason::LostByTheReader});
      continue;
    }
    const quint16 number = quint16(*line.number);
    // Stands before the overflow test, so duplicates behind the overflow are reported too, even of
    // a line that did not fit.
    if (const auto [first, isNew] = firstLine.try_emplace(number, textLine); !isNew) {
      result.status.problems.append({textLine, Reason::DuplicateNumber, number, first->second});
      continue;
    }
    // After the first overflow nothing more is stored, even a shorter line that would fit; the
    // loop goes on to collect problems.
    if (result.status.tooLarge) continue;
    if (used + recordSize(body) > kMemImageSize) {
      result.status.firstLineOver = textLine;
      result.status.tooLarge = true;
      continue;
    }
    used += recordSize(body);
    program[number] = body;
  }
  QByteArray records;
  records.reserve(kMemImageSize);
  for (const auto& [number, body] : program) appendRecord(records, number, body);
  // used never passes 1024, so this count is not negative. The zeros also end the chain, since a
  // reader stops at line number 0.
  records.append(QByteArray(kMemImageSize - records.size(), '\0'));
  result.bytes = records;
  return result;
}

MemImage ConvertBasicToMem(const QByteArray& text) {
  return ConvertBasicToMem(text.isEmpty() ? QList<QByteArray>() : text.split('\n'));
}

QList<QByteArray> MemImageLines(const QByteArray& data, qint64 slot) {
  if (slot < 0 || slot > kMaxSlot) return {};
  const QByteArray window = slotWindow(data, slot);
  if (window.size() < 2) return {};
  const auto byteAt = [&](qsizetype i) { return quint8(window[i]); };
  if (byteAt(0) == 0xFF && byteAt(1) == 0xFF) return {};

  QList<QByteArray> lines;
  qsizetype pos = 0;
  const qsizetype size = window.size();
  while (pos + 3 <= size) {
    const quint16 lineNumber = quint16(byteAt(pos) | (byteAt(pos + 1) << 8));
    if (lineNumber == 0) break;
    const int stored = byteAt(pos + 2);
    // Checked before the text is read; the lines found so far are still returned.
    if (pos + stored + 4 > size) break;  // the record runs past the window
    QByteArray line = QByteArray::number(lineNumber);
    line.append(' ');
    line.append(window.constData() + pos + 3, recordTextLength(window.constData() + pos));
    lines.append(line);
    // Steps over the stored bytes, pad included, not the text length: a first record with stored 8
    // puts the next at 12.
    pos += stored + 4;
  }
  return lines;
}

QByteArray ConvertMemToBasic(const QByteArray& data, qint64 slot) {
  QByteArray text;
  for (const QByteArray& line : MemImageLines(data, slot)) text.append(line).append('\n');
  return text;
}

bool isMemoryImageFile(const QByteArray& data) {
  if (data.isEmpty() || data.size() % kMemImageSize != 0 || data.size() / kMemImageSize > kMaxSlot + 1) return false;
  const auto byteAt = [&](qsizetype i) { return quint8(data[i]); };
  for (qsizetype start = 0; start < data.size(); start += kMemImageSize) {
    if (byteAt(start) == 0xFF && byteAt(start + 1) == 0xFF) continue;  // an empty slot
    const qsizetype end = start + kMemImageSize;
    qsizetype pos = start;
    // Ends at a line number 0 or with fewer than two bytes left; what follows a 0 number is not
    // examined.
    while (pos + 2 <= end && (byteAt(pos) | byteAt(pos + 1)) != 0) {
      if (pos + 3 > end || (byteAt(pos) | byteAt(pos + 1) << 8) > kMaxLineNumber) return false;
      const int stored = byteAt(pos + 2);
      // The bounds test comes first, so the terminator is looked up inside the slot.
      if (pos + stored + 4 > end || byteAt(pos + 3 + stored) != 0) return false;
      pos += stored + 4;
    }
  }
  return true;
}

std::optional<QByteArray> PutImageInSlot(const QByteArray& fileBytes, qint64 slot,
                                         const QByteArray& image) {
  if (slot < 0 || slot > kMaxSlot || image.size() != kMemImageSize) return std::nullopt;
  const qint64 needed = (slot + 1) * kMemImageSize;
  QByteArray out;
  if (fileBytes.size() < needed) {
    // Padding goes in front because slots count from the end, so existing ones keep their numbers.
    // With 1500 bytes and slot 1, 548 bytes are added and the image lands at 0; with slot 0
    // nothing is added and it lands at 476.
    out = QByteArray(needed - fileBytes.size(), char(0xFF));
    out.append(fileBytes);
  } else {
    out = fileBytes;
  }
  out.replace(out.size() - needed, kMemImageSize, image);
  return out;
}

QString ArrangeEOL(const QString& text, const QString& eol) {
  // With eol CR, "a", CR LF, CR LF, "b" becomes "a", LF, LF, "b", then "a", CR, CR, "b", and ends
  // with a single CR between the letters.
  return arrangeEol<QString>(text, eol, QStringLiteral("\r"), QStringLiteral("\n"));
}

QByteArray ArrangeEOL(const QByteArray& text, const QByteArray& eol) {
  return arrangeEol<QByteArray>(text, eol, QByteArrayLiteral("\r"), QByteArrayLiteral("\n"));
}

}  // namespace OVFDModule
