// Program lines: split display-font text at its line ends, and build it back from lines.
#include "formats/ProgramLines.h"

#include "charset/LineEditorKeys.h"
#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"

#include <algorithm>

namespace OVFDModule {

// Gathers bytes in one buffer and hands it over at each line end. Empty text still gives one line,
// an empty one, because the last buffer is appended whatever it holds.
QList<QByteArray> ProgramLines(const QString& displayText) {
  QList<QByteArray> lines;
  QByteArray line;
  const qsizetype n = displayText.size();
  // The mark is skipped only when it is there, so text without one keeps its first character.
  for (qsizetype i = displayText.startsWith(QChar(codes::kBOM)) ? 1 : 0; i < n; ++i) {
    const char16_t unit = displayText[i].unicode();
    // The test sees the whole unit, before it is cut to a byte: U+010A is no line end here and
    // goes into the line as 0x10A & 0xFF = 10.
    if (!isLineEnd(unit)) {
      // A unit that stands for no board code gives no byte, as U16toASCII leaves it out.
      if (unit < 0x80 || (unit >= codes::kOffset && unit < codes::kOffset + 0x100)) line.append(char(unit & 0xFF));
      continue;
    }
    // Steps over the second half of a CR LF, which would otherwise add an empty line.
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
    // Runs one step past the last byte so that the piece after the last code 10 or 13, or the
    // whole line when it has none, is decoded too.
    for (qsizetype i = 0; i <= line.size(); ++i) {
      const bool end = i == line.size();
      if (!end && line[i] != '\n' && line[i] != '\r') continue;
      // Each decoded piece begins with its own mark. It is dropped, since the text already has one
      // at the front.
      text += ASCIItoOVFD(QByteArrayView(line).sliced(from, i - from), false, state).sliced(1);
      if (!end) {
        const unsigned char code = uchar(line[i]);
        text += QChar(char16_t(codes::kOffset + code));
        // This code did not pass through the decoder, so it is entered by hand as the latest of
        // the two codes remembered; the next piece then follows on from it.
        state.last[0] = state.last[1];
        state.last[1] = code;
      }
      from = i + 1;
    }
    // The last line gets a line feed too, so ProgramLines on this text gives one more line than
    // went in, an empty one.
    text += u'\n';
  }
  return text;
}

namespace {

// Why the line editor would not keep a line as it stands; empty when it would.
QString typedLineFault(const QByteArray& line) {
  // Length as the board counts it: "10", a tab and "A" make 3 + kTabSpaces.
  qsizetype cells = 0;
  for (const char c : line) {
    const unsigned char code = uchar(c);
    switch (ov::typedKey(code)) {
      case ov::TypedKey::Character: ++cells; continue;
      case ov::TypedKey::Tab: cells += ov::kTabSpaces; continue;
      case ov::TypedKey::LineEnd:
      case ov::TypedKey::Empty:
        return QStringLiteral("holds code %1, which would end the line where the board reads it typed.").arg(code);
      case ov::TypedKey::Escape:
        return QStringLiteral("holds code %1, which the board takes as a break where it reads it typed.").arg(code);
      case ov::TypedKey::Edit:
        return QStringLiteral("holds code %1, which the board's line editor acts on as a key (a cursor move, a "
                              "deletion, a mode switch) instead of keeping it in the line.")
            .arg(code);
    }
  }
  // Reached only when no code was refused, so a bad code is reported ahead of excess length.
  if (!ov::lineTooLong(cells)) return {};
  return QStringLiteral("is %1 characters long as the board reads it typed, and the board's line editor takes at most "
                        "%2 (it answers \"Too long\" and keeps nothing of it).")
      .arg(cells)
      .arg(ov::kLineMax);
}

}  // namespace

QString programLinePlace(qsizetype k, const QByteArray& line) {
  QString place = QStringLiteral("line %1 of the program").arg(k + 1);
  if (const std::optional<qint64> number = ReadTypedLine(line).number) place += QStringLiteral(" (line %1)").arg(*number);
  return place;
}

QByteArray TypedProgram::bytes() const {
  QByteArray out;
  for (const QByteArray& line : lines) out += line + '\n';
  return out;
}

TypedProgram TypedLines(const QString& displayText) { return TypedLines(ProgramLines(displayText)); }

QList<QByteArray> TextLines(const QString& text) {
  QList<QByteArray> lines;
  const qsizetype n = text.size();
  qsizetype from = 0;
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && !isLineEnd(text[i].unicode())) continue;
    // Folding comes after the split: once folded, a code 10 inside the line would look the same as
    // a line end.
    lines.append(U8toASCII(text.mid(from, i - from)));
    if (i + 1 < n && continuesLineEnd(text[i].unicode(), text[i + 1].unicode())) ++i;
    from = i + 1;
  }
  return lines;
}

TypedProgram TypedLinesOfText(const QString& text) { return TypedLines(TextLines(text)); }

QString linkCutLine(const QList<QByteArray>& lines) {
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const auto end = std::find_if(lines[k].begin(), lines[k].end(), [](char c) { return isLineEnd(uchar(c)); });
    if (end == lines[k].end()) continue;
    return QStringLiteral("%1 holds code %2, which a link to the web emulator reads as a line end, so the line "
                          "would reach the page cut in two.")
        .arg(programLinePlace(k, lines[k]))
        .arg(int(uchar(*end)));
  }
  return {};
}

// All or nothing: the first fault returns an empty list, dropping the lines already accepted.
TypedProgram TypedLines(const QList<QByteArray>& lines) {
  TypedProgram typed;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QByteArray& line = lines[k];
    // Skipped lines still advance k, so a refusal names the line's place in the text given, not
    // among the lines kept.
    if (line.isEmpty()) continue;
    const QString fault = typedLineFault(line);
    if (fault.isEmpty()) {
      typed.lines.append(line);
      continue;
    }
    return {{}, QStringLiteral("Nothing was sent to the board: %1 %2").arg(programLinePlace(k, line), fault)};
  }
  return typed;
}

}  // namespace OVFDModule
