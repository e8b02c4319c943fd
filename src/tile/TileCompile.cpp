/*
 * Encodes a program's statements in order into one hex text, ends it with FF and pads it to the
 * image size. Jump targets are worked out over all statements first, because a jump may lead
 * forward to a command not yet encoded. Notes from reading the text come first, then those of each
 * statement. The remaining functions read such hex texts back or word the notes for the user.
 */
#include "tile/TileCompile.h"

#include "tile/TovClass.h"
#include "tile/TovHex.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace TileCompile {

namespace {

// Where a jump to each line lands: the first command from that line on; none past the last
// command.
TovModule::LineTargets landings(const std::vector<Statement>& statements) {
  qint64 commands = 0;
  for (const Statement& s : statements)
    if (!s.tokens.isEmpty()) ++commands;
  // The returned function is copied into every encoder and outlives this call, so the map is
  // shared instead of held by reference.
  auto lines = std::make_shared<std::map<qint64, qint64>>();
  qint64 next = commands;
  for (auto s = statements.rbegin(); s != statements.rend(); ++s) {
    if (!s->tokens.isEmpty()) --next;
    if (next < commands) (*lines)[s->line] = next;
  }
  return [lines](qint64 line) -> std::optional<qint64> {
    const auto at = lines->find(line);
    if (at == lines->end()) return std::nullopt;
    return at->second;
  };
}

}  // namespace

bool Image::tooLong() const { return commands > TovModule::kMaxCommands; }

Image compile(const Program& program) {
  Image image;
  image.hex.reserve(TovModule::kImageDigits);
  image.notes = program.notes;
  const std::vector<Statement>& statements = program.statements;
  const TovModule::LineTargets targets = landings(statements);
  for (const Statement& s : statements) {
    if (s.tokens.isEmpty()) continue;
    TovClass t;
    t.mData = s.tokens;
    // Tokens and targets must both be in place before ConvTov, which does the encoding.
    t.mTargets = targets;
    t.ConvTov();
    image.hex += t.mHex;
    ++image.commands;
    for (const QString& note : std::as_const(t.mNotes)) image.notes.append({s.line, note});
    // Equality makes this happen once, at the first command over the limit; the empty text marks
    // the note to be worded after the loop.
    if (image.commands == TovModule::kMaxCommands + 1) image.notes.append({s.line, QString()});
  }
  // The over-long note names the whole count, known only now.
  for (Note& note : image.notes)
    if (note.text.isEmpty()) note.text = noteTooLong(image.commands);
  image.hex += QStringLiteral("FF");
  // With 63 commands the text is 1008 digits plus FF, so 14 zeros fill it to 1024. A longer text
  // is left as it is.
  if (image.hex.size() < TovModule::kImageDigits)
    image.hex += QString(TovModule::kImageDigits - image.hex.size(), QLatin1Char('0'));
  return image;
}

Image compileText(const QString& text) { return compile(program(text)); }

QByteArray hexToBytes(const QString& hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2 + 1);
  for (qsizetype p = 0; p < hex.size(); p += 2) {
    const QString pair = hex.mid(p, 2);
    // The "&h" prefix makes Val read the pair as hex, so "1F" gives byte 31.
    bytes.append(char(qint64(TovModule::Val(QStringLiteral("&h") + pair)) & 0xFF));
  }
  return bytes;
}

int commandCount(const QString& hex) {
  int count = 0;
  // A command is 16 digits, and only its first pair is tested, so an FF among the operands does
  // not end the count. Without an end mark every piece counts, even a short last one.
  for (qsizetype p = 0; p < hex.size(); p += 16, ++count)
    if (hex.mid(p, 2).compare(QLatin1String("FF"), Qt::CaseInsensitive) == 0) break;
  return count;
}

QString noteText(const Note& note) {
  return QCoreApplication::translate("TileCompile", "Line %1: %2").arg(note.line).arg(note.text);
}

QString notesSummary(const QList<Note>& notes) {
  if (notes.isEmpty()) return {};
  if (notes.size() == 1) return noteText(notes.front());
  // The count excludes the note that is shown: three notes give the first one's text and "2 more".
  return QCoreApplication::translate("TileCompile", "%1 (and %n more)", nullptr, int(notes.size() - 1))
      .arg(noteText(notes.front()));
}

QString noteTooLong(int commands) {
  return QCoreApplication::translate("TileCompile", "the board holds %1 commands; this program has %2")
      .arg(TovModule::kMaxCommands)
      .arg(commands);
}

}  // namespace TileCompile
