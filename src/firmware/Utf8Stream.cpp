// UTF-8 decoding of a stream of pieces.
#include "firmware/Utf8Stream.h"

#include <utility>

namespace firmware {

namespace {

// Where an unfinished character at the end of bytes begins; bytes.size() when none does.
qsizetype unfinishedFrom(const QByteArray& bytes) {
  const qsizetype n = bytes.size();
  qsizetype lead = n;
  // A character is at most four bytes: its lead and up to three continuation bytes.
  while (lead > 0 && n - lead < 4 && (uchar(bytes[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return n;
  const uchar first = uchar(bytes[lead - 1]);
  const int length = (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 0;
  return length > n - (lead - 1) ? lead - 1 : n;
}

}  // namespace

QString Utf8Stream::decode(const QByteArray& bytes) {
  const QByteArray all = mHeld.isEmpty() ? bytes : mHeld + bytes;
  const qsizetype cut = unfinishedFrom(all);
  mHeld = all.mid(cut);
  return QString::fromUtf8(all.first(cut));
}

QString Utf8Stream::flush() { return QString::fromUtf8(std::exchange(mHeld, QByteArray())); }

}  // namespace firmware
