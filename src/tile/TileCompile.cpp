#include "tile/TileCompile.h"

#include "tile/TovClass.h"
#include "tile/TovHex.h"

#include <QCoreApplication>

namespace TileCompile {

namespace {

// Display-font line ends (a one-character string of code 10 or 13) are board line ends to the
// tokeniser; they stand in for themselves in the analysed copy by a plain character, and the
// quoted text is read back from the text as written.
QString withoutBoardLineEnds(const QString& text) {
  QString copy = text;
  for (QChar& c : copy)
    if (c.unicode() == 0x10A || c.unicode() == 0x10D) c = QLatin1Char('_');
  return copy;
}

bool dropped(const QString& token) {
  return token == QLatin1String("(") || token == QLatin1String(")") ||
         token.compare(QLatin1String("THEN"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool Image::tooLong() const { return commands > TovModule::kMaxCommands; }

RegModule::TokenAnalysis tokenise(const QString& text) {
  return RegModule::tokenise(3, RegModule::toBoardText(withoutBoardLineEnds(text)));
}

std::vector<Statement> statements(const RegModule::TokenAnalysis& analysis, const QString& text) {
  std::vector<Statement> out;
  Statement current;
  bool open = false;
  qint64 textLine = 1;
  bool numbered = false;
  bool afterBang = false;  // the last row was a "!" taken into the statement
  const auto close = [&] {
    if (open && !current.tokens.isEmpty()) out.push_back(current);
    current = Statement{};
    open = false;
  };
  const qsizetype n = text.size();
  for (std::size_t i = 0; i < analysis.rows.size(); ++i) {
    const RegModule::TokenRow& row = analysis.rows[i];
    // The tokeniser files the key word ENTER with the line ends; as BTN's operand it is a word.
    const bool enterWord = row.text.compare(QLatin1String("ENTER"), Qt::CaseInsensitive) == 0;
    if (row.type == QLatin1String("EOL") && !enterWord) {
      close();
      ++textLine;
      numbered = false;
      afterBang = false;
      continue;
    }
    if (row.type == QLatin1String("LINE")) {
      current.line = qint64(TovModule::Val(row.text));
      numbered = true;
      afterBang = false;
      continue;
    }
    if (row.type == QLatin1String("SPACE")) {
      afterBang = false;
      continue;
    }
    if (!open) {
      open = true;
      if (!numbered) current.line = textLine;
    }
    QString token = row.text;
    if (row.type == QLatin1String("STRING")) {
      const qsizetype start = std::min(analysis.map.charAt(row.position - 1), n);
      const qsizetype end =
          i + 1 < analysis.rows.size() ? std::min(analysis.map.charAt(analysis.rows[i + 1].position - 1), n) : n;
      token = text.mid(start, std::max<qsizetype>(end - start, 0));
      while (token.endsWith(QLatin1Char('\n')) || token.endsWith(QLatin1Char('\r'))) token.chop(1);
    }
    if (dropped(token)) {
      afterBang = false;
      continue;
    }
    // "!=" comes as two signs; the encoder compares it whole.
    if (afterBang && token == QLatin1String("=")) {
      current.tokens.last() = QStringLiteral("!=");
      afterBang = false;
      continue;
    }
    current.tokens.append(token);
    afterBang = token == QLatin1String("!");
  }
  close();
  return out;
}

Image compile(const std::vector<Statement>& statements) {
  Image image;
  image.hex.reserve(TovModule::kImageDigits);
  for (const Statement& s : statements) {
    TovClass t;
    t.mData = s.tokens;
    t.ConvTov();
    image.hex += t.mHex;
    ++image.commands;
    for (const QString& note : std::as_const(t.mNotes)) image.notes.append({s.line, note});
    if (image.commands == TovModule::kMaxCommands + 1) image.notes.append({s.line, QString()});
  }
  // The over-long note names the whole count, known only now.
  for (Note& note : image.notes)
    if (note.text.isEmpty()) note.text = noteTooLong(image.commands);
  image.hex += QStringLiteral("FF");
  if (image.hex.size() < TovModule::kImageDigits)
    image.hex += QString(TovModule::kImageDigits - image.hex.size(), QLatin1Char('0'));
  return image;
}

Image compileText(const QString& text) { return compile(statements(tokenise(text), text)); }

QByteArray hexToBytes(const QString& hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2 + 1);
  for (qsizetype p = 0; p < hex.size(); p += 2) {
    const QString pair = hex.mid(p, 2);
    bytes.append(char(qint64(TovModule::Val(QStringLiteral("&h") + pair)) & 0xFF));
  }
  return bytes;
}

int commandCount(const QString& hex) {
  int count = 0;
  for (qsizetype p = 0; p < hex.size(); p += 16, ++count)
    if (hex.mid(p, 2).compare(QLatin1String("FF"), Qt::CaseInsensitive) == 0) break;
  return count;
}

QString noteText(const Note& note) {
  return QCoreApplication::translate("TileCompile", "Line %1: %2").arg(note.line).arg(note.text);
}

QString noteTooLong(int commands) {
  return QCoreApplication::translate("TileCompile", "the board holds %1 commands; this program has %2")
      .arg(TovModule::kMaxCommands)
      .arg(commands);
}

}  // namespace TileCompile
