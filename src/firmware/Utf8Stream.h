// UTF-8 text from bytes that arrive in pieces (a tool's output, a board's serial line): a
// character cut between two pieces waits for its rest; bytes that are no UTF-8 are shown as
// U+FFFD, never dropped, and so is a character left unfinished when the stream ends.
#pragma once

#include <QByteArray>
#include <QString>

namespace firmware {

class Utf8Stream {
public:
  // The text of bytes, less a character they leave unfinished (kept for the next piece).
  QString decode(const QByteArray& bytes);
  // What is held back, shown as it stands (U+FFFD); empty when nothing is. Starts afresh.
  QString flush();

private:
  QByteArray mHeld;
};

}  // namespace firmware
