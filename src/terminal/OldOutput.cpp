// The board's output after a break: its old program's lines, then what it prints after taking it.
#include "terminal/OldOutput.h"

#include "monitor/RunFollower.h"
#include "platform/WireText.h"
#include "simulator/BoardScreen.h"

#include <string_view>
#include <utility>

namespace kw {

void OldOutput::breakSent() {
  mStage = Stage::Old;
  mSkipLine = false;
  mLine.clear();
}

void OldOutput::sentAfter(const QByteArray& bytes) {
  if (mStage != Stage::Old || (!bytes.contains('\n') && !bytes.contains('\r'))) return;
  mStage = Stage::Guessed;
  mSkipLine = !mLine.isEmpty();
}

void OldOutput::clear() {
  mStage = Stage::Settled;
  mSkipLine = false;
  mLine.clear();
}

OldOutput::Parts OldOutput::split(const QByteArray& text) {
  Parts parts;
  qsizetype from = 0;  // where what is heard begins
  for (qsizetype at = 0; mStage != Stage::Settled && at < text.size();) {
    const qsizetype end = text.indexOf('\n', at);
    mLine += text.mid(at, (end < 0 ? text.size() : end) - at);
    at = end < 0 ? text.size() : end + 1;
    if (mStage == Stage::Old || mSkipLine) from = at;
    if (end < 0) {
      if (mLine.size() > kLineKeep) mLine.remove(0, mLine.size() - kLineKeep);
      break;
    }
    mSkipLine = false;
    const Word word = boardWord(std::exchange(mLine, {}));
    if (word == Word::None) continue;
    if (mStage == Stage::Guessed && word == Word::Break) {
      parts.takenBack = true;
      from = at;
    }
    mStage = Stage::Settled;
  }
  parts.old = text.left(from);
  parts.heard = text.mid(from);
  return parts;
}

OldOutput::Word OldOutput::boardWord(QByteArray line) {
  removeControlPairs(line);
  if (line + '\n' == ov::kPromptLine) return Word::End;
  const std::string_view text(line.constData(), size_t(line.size()));
  const std::size_t report = monitor::RunFollower::reportStart(text);
  if (report == text.size()) return Word::None;
  return text.substr(report).starts_with("Break") ? Word::Break : Word::End;
}

}  // namespace kw
