#include "tile/TileCompile.h"

#include "tile/TovClass.h"
#include "tile/TovHex.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

// A row of the token list as the statements read it. The tokeniser types line ends "EOL", but
// so it types every run of characters that no colouring rule marks: a fraction's point, the last
// letter of a text without a final line end, a tab, the key word ENTER, with any blanks beside
// them. Such a run is cut at its blanks into unmarked pieces; only a real line end closes a
// statement.
struct Piece {
  enum Kind { LineEnd, Blank, Line, Quoted, Marked, Unmarked } kind;
  QString text;
  qsizetype position;  // 1-based byte position of the first byte
};

std::vector<Piece> pieces(const std::vector<RegModule::TokenRow>& rows) {
  std::vector<Piece> out;
  out.reserve(rows.size());
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RegModule::TokenRow& row = rows[i];
    const auto is = [&](const char* type) { return row.type == QLatin1String(type); };
    if (RegModule::isLineEnd(row.type, row.text)) {
      // CR LF is one line end.
      const bool crBeforeLf = row.text == QLatin1String("\r") && i + 1 < rows.size() &&
                              rows[i + 1].text == RegModule::kEndOfLineText;
      if (!crBeforeLf) out.push_back({Piece::LineEnd, row.text, row.position});
    } else if (is("DEC") && i + 1 == rows.size() && (out.empty() || out.back().kind == Piece::LineEnd)) {
      // A line number alone on the last line, typed without a line end after it.
      out.push_back({Piece::Line, row.text, row.position});
    } else if (is("EOL")) {
      qsizetype from = 0;
      for (const QRegularExpressionMatch& m : blanks.globalMatch(row.text)) {
        if (m.capturedStart() > from)
          out.push_back({Piece::Unmarked, row.text.mid(from, m.capturedStart() - from), row.position + from});
        out.push_back({Piece::Blank, m.captured(), row.position + m.capturedStart()});
        from = m.capturedEnd();
      }
      if (from < row.text.size()) out.push_back({Piece::Unmarked, row.text.mid(from), row.position + from});
    } else {
      const Piece::Kind kind = is("SPACE") ? Piece::Blank : is("LINE") ? Piece::Line : is("STRING") ? Piece::Quoted
                                                                                                      : Piece::Marked;
      out.push_back({kind, row.text, row.position});
    }
  }
  return out;
}

QRegularExpression whole(const char* pattern) {
  return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
}

// Whether next, written right after last, continues it as one token: a comparison of two signs
// ("!=", ">=", "<=", "<>", "><"), a number with its fraction, a hex number ("&h1E"), CHR$ (the
// colouring takes its CH for the channel word), or a word that the colouring cut in two (one
// half unmarked).
bool continues(const QString& last, const QString& next, bool eitherUnmarked) {
  static const QRegularExpression integer = whole("[+-]?[0-9]+"), fraction = whole("\\.[0-9]*"),
                                  point = whole("[+-]?[0-9]*\\."), digits = whole("[0-9]+"),
                                  hexStart = whole("[hH][0-9A-Fa-f]*"), hex = whole("&[hH][0-9A-Fa-f]*"),
                                  hexDigits = whole("[0-9A-Fa-f]+"), letters = whole("[A-Za-z]+");
  const auto is = [](const QRegularExpression& re, const QString& text) { return re.match(text).hasMatch(); };
  static const QStringList pairs{QStringLiteral("!="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                 QStringLiteral("><")};
  if (pairs.contains(last + next)) return true;
  if (QStringLiteral("CHR$").startsWith(last + next, Qt::CaseInsensitive)) return true;
  if (is(integer, last) && is(fraction, next)) return true;
  if (is(point, last) && is(digits, next)) return true;
  if (last == QLatin1String("&")) return is(hexStart, next);
  if (is(hex, last) && is(hexDigits, next)) return true;
  return eitherUnmarked && is(letters, last) && is(letters, next);
}

// The end (exclusive) of the quoted text that starts at index start of text: its closing quote,
// else the line's end. A quote between two quotes ("""), the BASIC writer's form of the
// character 34, is one quoted text.
qsizetype quotedEnd(const QString& text, qsizetype start) {
  if (text.mid(start, 3) == QLatin1String("\"\"\"")) return start + 3;
  for (qsizetype i = start + 1; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('"')) return i + 1;
    if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) return i;
  }
  return text.size();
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
  bool adjacent = false;      // the last piece was a token of this statement, nothing between them
  bool lastUnmarked = false;  // and it ended in an unmarked piece
  qsizetype quotedUntil = 0;  // pieces starting before this index of text lie inside a quoted text
  const auto close = [&] {
    if (open && !current.tokens.isEmpty()) out.push_back(current);
    current = Statement{};
    open = false;
    adjacent = false;
  };
  const qsizetype n = text.size();
  for (const Piece& piece : pieces(analysis.rows)) {
    const qsizetype at = std::min(analysis.map.charAt(piece.position - 1), n);
    if (piece.kind == Piece::LineEnd) {
      close();
      ++textLine;
      numbered = false;
      continue;
    }
    if (piece.kind == Piece::Line) {
      current.line = qint64(TovModule::Val(piece.text));
      numbered = true;
      adjacent = false;
      continue;
    }
    if (piece.kind == Piece::Blank) {
      adjacent = false;
      continue;
    }
    if (at < quotedUntil) continue;
    if (!open) {
      open = true;
      if (!numbered) current.line = textLine;
    }
    QString token = piece.text;
    if (piece.kind == Piece::Quoted) {
      quotedUntil = quotedEnd(text, at);
      token = text.mid(at, quotedUntil - at);
    }
    if (dropped(token)) {
      adjacent = false;
      continue;
    }
    const bool unmarked = piece.kind == Piece::Unmarked;
    if (adjacent && continues(current.tokens.last(), token, unmarked || lastUnmarked)) {
      current.tokens.last() += token;
      lastUnmarked = unmarked;
      continue;
    }
    current.tokens.append(token);
    adjacent = true;
    lastUnmarked = unmarked;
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
