// The board's output after a break: its old program's lines, then what it prints after taking it.
#include "terminal/OldOutput.h"

#include "monitor/RunFollower.h"
#include "platform/WireText.h"
#include "simulator/BoardScreen.h"

#include <string_view>
#include <utility>

namespace kw {

void OldOutput::breakSent() {
  mWaiting = true;
  mSkipLine = false;
  mLine.clear();
}

void OldOutput::sentAfter(const QByteArray& bytes) {
  if (!mWaiting || (!bytes.contains('\n') && !bytes.contains('\r'))) return;
  mWaiting = false;
  mSkipLine = !mLine.isEmpty();
  mLine.clear();
}

void OldOutput::clear() {
  mWaiting = false;
  mSkipLine = false;
  mLine.clear();
}

QByteArray OldOutput::split(const QByteArray& text, QByteArray* old) {
  qsizetype from = 0;
  if (mSkipLine) {
    const qsizetype end = text.indexOf('\n');
    from = end < 0 ? text.size() : end + 1;
    mSkipLine = end < 0;
  }
  while (mWaiting && from < text.size()) {
    const qsizetype end = text.indexOf('\n', from);
    mLine += text.mid(from, (end < 0 ? text.size() : end) - from);
    if (end < 0) {
      if (mLine.size() > kLineKeep) mLine.remove(0, mLine.size() - kLineKeep);
      from = text.size();
      break;
    }
    from = end + 1;
    mWaiting = !endsProgram(std::exchange(mLine, {}));
  }
  if (old) *old = text.left(from);
  return text.mid(from);
}

bool OldOutput::endsProgram(QByteArray line) {
  removeControlPairs(line);
  if (line + '\n' == ov::kPromptLine) return true;
  const std::string_view text(line.constData(), size_t(line.size()));
  return monitor::RunFollower::reportStart(text) < text.size();
}

}  // namespace kw
