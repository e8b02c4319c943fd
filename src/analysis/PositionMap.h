// Where each board byte of a converted text came from in the editor's text. Board text maps one
// to one; a character the conversion drops has no byte, a voiced kana has two.
#pragma once

#include <QtGlobal>

#include <vector>

namespace RegModule {

class PositionMap {
public:
  // The map of a text whose bytes are its characters.
  static PositionMap identity(qsizetype length);

  // An empty map under construction; append() and finish() build it.
  PositionMap() = default;
  // Records that the next count bytes came from the characters [from, to).
  void append(qsizetype from, qsizetype to, qsizetype count);
  // Ends the map: the text has length characters.
  void finish(qsizetype length);

  bool isIdentity() const { return mIdentity; }
  qsizetype byteCount() const { return mIdentity ? mChars : qsizetype(mFrom.size()); }
  qsizetype charCount() const { return mChars; }

  // First character of the one that made byte k (k == byteCount(): charCount()).
  qsizetype charAt(qsizetype k) const;
  // One past the last character of the bytes [.., k) (k == 0: the start of the text).
  qsizetype charEnd(qsizetype k) const;
  // The first byte made by a character at or after c (byteCount() when none is).
  qsizetype byteAt(qsizetype c) const;

private:
  bool mIdentity = true;  // while building: every byte so far came from its own one character
  qsizetype mChars = 0;   // while building and identity: bytes so far
  std::vector<qsizetype> mFrom;  // per byte: first character of its source
  std::vector<qsizetype> mTo;    // per byte: one past the last character of its source
};

}  // namespace RegModule
