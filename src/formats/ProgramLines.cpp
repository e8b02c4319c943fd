// Program lines: split display-font text at its line ends, and build it back from lines.
#include "formats/ProgramLines.h"

#include "charset/OVFDModule.h"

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

}  // namespace OVFDModule
