// The program-slot lists without widgets.
#include "transfer/SlotLists.h"

#include <QHash>

#include <limits>

namespace SlotLists {

namespace {

QByteArray freshFile(int first, int last) {
  QByteArray bytes;
  for (int slot = first; slot <= last; ++slot) bytes += QByteArray::number(slot) + "\t\t\n";
  return bytes;
}

// Splits at LF, CR or CR LF, the pair counting as one end. An end at the very end of the input
// adds no further line, but blank lines between are kept: "a\r\n\nb" gives "a", "" and "b".
QList<QByteArray> splitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines << bytes.mid(start, i - start);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines << bytes.mid(start);
  return lines;
}

QString cleanField(QString field) {
  for (QChar& c : field)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return field;
}

// Setting bit 0x20 folds ASCII capitals to small letters, so "REM", "Rem" and "rem" all match. The
// size check keeps the two look-ahead reads within the reply.
bool isRem(const QByteArray& reply, qsizetype i) {
  if (i + 2 >= reply.size()) return false;
  return (reply[i] | 0x20) == 'r' && (reply[i + 1] | 0x20) == 'e' && (reply[i + 2] | 0x20) == 'm';
}

}  // namespace

QString onBoardFileName(qint64 list) {
  return QStringLiteral("OnBoard") + QString::number(list) + QStringLiteral(".TXT");
}

QString eepromFileName(qint64 list) {
  return QStringLiteral("EepRom") + QString::number(list) + QStringLiteral(".TXT");
}

// The range must agree with isOnBoard, which assigns slots 0 to 3 to this file.
QByteArray freshOnBoardFile() { return freshFile(0, 3); }
QByteArray freshEepromFile() { return freshFile(100, 227); }

QList<SlotRow> parseListFile(const QByteArray& bytes) {
  QList<SlotRow> rows;
  for (const QByteArray& line : splitLines(bytes)) {
    if (line.isEmpty()) continue;
    const QList<QByteArray> fields = line.split('\t');
    SlotRow row;
    // value() yields an empty array for an index past the end, so a line without TABs still makes
    // a row.
    row.slot = QString::fromUtf8(fields.value(0));
    row.headline = QString::fromUtf8(fields.value(1));
    row.note = QString::fromUtf8(fields.value(2));
    rows << row;
  }
  return rows;
}

qint64 slotValue(const QString& slot) {
  qint64 value = 0;
  for (QChar c : slot) {
    if (c < u'0' || c > u'9') break;
    const int digit = c.unicode() - u'0';
    // Tested before multiplying, because signed overflow is undefined. With value
    // 922337203685477580 and digit 8 the limit is 922337203685477579, so the loop stops and the
    // digit is dropped; digit 7 would still fit.
    if (value > (std::numeric_limits<qint64>::max() - digit) / 10) break;
    value = value * 10 + digit;
  }
  return value;
}

bool isOnBoard(const SlotRow& row) {
  const qint64 value = slotValue(row.slot);
  return value >= 0 && value <= 3;
}

QByteArray listFileText(const QList<SlotRow>& rows) {
  QByteArray bytes;
  for (const SlotRow& row : rows) {
    // Writes the number, not the slot text: "007" is saved as "7".
    bytes += QByteArray::number(slotValue(row.slot));
    bytes += '\t';
    bytes += cleanField(row.headline).toUtf8();
    bytes += '\t';
    bytes += cleanField(row.note).toUtf8();
    bytes += '\n';
  }
  return bytes;
}

// Yields exactly one character per byte, so positions in reply and text agree. A quote toggles the
// inside state, an apostrophe or REM switches it on, and LF switches it off. Byte 0xB1 becomes
// U+01B1 inside a string and U+00B1 outside.
QString boardText(const QByteArray& reply) {
  QString text(reply.size(), Qt::Uninitialized);
  QChar* out = text.data();
  bool inside = false;
  for (qsizetype i = 0; i < reply.size(); ++i) {
    const auto b = static_cast<unsigned char>(reply[i]);
    if (b == '"')
      inside = !inside;
    else if (b == '\'')
      inside = true;
    else if (isRem(reply, i))
      inside = true;
    else if (b == '\n')
      inside = false;
    out[i] = (inside && (b < 32 || b > 127)) ? QChar(char16_t(0x100 + b)) : QChar(char16_t(b));
  }
  return text;
}

QList<ReplyLine> replyLines(const QByteArray& reply) {
  QString text = boardText(reply);
  // The pairs must go first; otherwise the next replacement would turn each CR LF into two LFs and
  // add an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QList<ReplyLine> lines;
  for (const QString& line : text.split(u'\n')) {
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
      lines << ReplyLine{line, QString()};
    else
      lines << ReplyLine{line.left(space), line.mid(space + 1)};
  }
  return lines;
}

int applyReply(QList<SlotRow>& rows, const QByteArray& reply) {
  // One pass over the lines of the display text; keys are folded only when they hold letters
  // (slot keys are digits), so a long listing costs little more than its conversion.
  auto fold = [](const QString& key) {
    for (QChar c : key)
      if (c.isLetter()) return key.toCaseFolded();
    return key;
  };
  // Maps each folded slot text to all rows carrying it, so duplicate rows all get the headline.
  // The indices stay valid because only headlines change below.
  QHash<QString, QList<qsizetype>> bySlot;
  bySlot.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) bySlot[fold(rows[i].slot)] << i;
  const QString text = boardText(reply);
  int set = 0;
  qsizetype start = 0;
  const qsizetype size = text.size();
  // Running while start equals size handles an empty last line, as split does in replyLines; start
  // then passes size and the loop ends.
  while (start <= size) {
    qsizetype end = start;
    while (end < size && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = QStringView(text).mid(start, end - start);
    const qsizetype space = line.indexOf(u' ');
    const QString key = fold((space < 0 ? line : line.left(space)).toString());
    const auto found = bySlot.constFind(key);
    if (found != bySlot.constEnd()) {
      // Only the first space separates, so further spaces stay in the headline. A line holding
      // just a key clears the headline.
      const QString headline = space < 0 ? QString() : line.mid(space + 1).toString();
      for (qsizetype i : *found) {
        rows[i].headline = headline;
        // Counts assignments, not distinct rows: two lines for a slot held by two rows give 4.
        ++set;
      }
    }
    if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return set;
}

// Compares with ASCII digits because QChar::isDigit would also accept full-width ones. The length
// is not limited.
bool isSlotNumberText(const QString& slot) {
  if (slot.isEmpty()) return false;
  for (QChar c : slot)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString overwriteQuestion(const QString& slot) {
  return slot + QStringLiteral("番に上書きしても良いですか？");
}

// Division truncates toward zero: window 101 and wheel 32 give 34. A wheel larger than the window
// gives a negative edge, 20 and 32 giving -6.
int centredEdge(int window, int wheel) { return (window - wheel) / 2; }

}  // namespace SlotLists
