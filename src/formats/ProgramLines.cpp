// Program lines: split display-font text at its line ends, and build it back from lines.
#include "formats/ProgramLines.h"

#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"

#include <algorithm>

namespace OVFDModule {

QList<QByteArray> ProgramLines(const QString& displayText) {
  QList<QByteArray> lines;
  QByteArray line;
  const qsizetype n = displayText.size();
  for (qsizetype i = displayText.startsWith(QChar(codes::kBOM)) ? 1 : 0; i < n; ++i) {
    const char16_t unit = displayText[i].unicode();
    if (!isLineEnd(unit)) {
      line.append(char(unit & 0xFF));
      continue;
    }
    if (i + 1 < n && continuesLineEnd(unit, displayText[i + 1].unicode())) ++i;
    lines.append(line);
    line.clear();
  }
  lines.append(line);
  return lines;
}

QString DisplayTextOfLines(const QList<QByteArray>& lines) {
  QString text(1, QChar(codes::kBOM));
  for (const QByteArray& line : lines) {
    // Each line starts outside any string; the pieces between the codes 10 and 13 are decoded
    // as one stream, so a string or a REM goes on across them.
    ReadState state;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
      const bool end = i == line.size();
      if (!end && line[i] != '\n' && line[i] != '\r') continue;
      text += ASCIItoOVFD(QByteArrayView(line).sliced(from, i - from), false, state).sliced(1);
      if (!end) {
        const unsigned char code = uchar(line[i]);
        text += QChar(char16_t(codes::kOffset + code));
        state.last[0] = state.last[1];
        state.last[1] = code;
      }
      from = i + 1;
    }
    text += u'\n';
  }
  return text;
}

QString typedLinesRefusal(const QList<QByteArray>& lines) {
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QByteArray& line = lines[k];
    const auto end = std::find_if(line.begin(), line.end(), [](char c) { return isLineEnd(uchar(c)); });
    if (end == line.end()) continue;
    QString place = QStringLiteral("line %1 of the program").arg(k + 1);
    if (const std::optional<qint64> number = ReadTypedLine(line).number) place += QStringLiteral(" (line %1)").arg(*number);
    return QStringLiteral("Nothing was sent to the board: %1 holds code %2, which would end the line where the "
                          "board reads it typed.")
        .arg(place)
        .arg(int(uchar(*end)));
  }
  return {};
}

}  // namespace OVFDModule
