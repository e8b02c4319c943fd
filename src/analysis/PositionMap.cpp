// Byte-to-character position maps of converted program text.
#include "analysis/PositionMap.h"

#include <algorithm>

namespace RegModule {

PositionMap PositionMap::identity(qsizetype length) {
  PositionMap map;
  map.mChars = length;
  return map;
}

void PositionMap::append(qsizetype from, qsizetype to, qsizetype count) {
  if (mIdentity) {
    if (count == 1 && from == mChars && to == from + 1) {
      ++mChars;  // the common case stays a counter
      return;
    }
    // Leaving the counter form writes the bytes counted so far as one-to-one entries: after two
    // plain characters, a two-byte one at 2 makes mFrom 0, 1, 2, 2.
    for (qsizetype k = 0; k < mChars; ++k) {
      mFrom.push_back(k);
      mTo.push_back(k + 1);
    }
    mIdentity = false;
  }
  for (qsizetype i = 0; i < count; ++i) {
    mFrom.push_back(from);
    mTo.push_back(to);
  }
}

void PositionMap::finish(qsizetype length) {
  if (mIdentity && mChars != length) {
    // Trailing characters made no bytes.
    for (qsizetype k = 0; k < mChars; ++k) {
      mFrom.push_back(k);
      mTo.push_back(k + 1);
    }
    mIdentity = false;
  }
  // From here mChars is the text's length, no longer a byte count; charAt() returns it past the
  // last byte.
  mChars = length;
}

qsizetype PositionMap::charAt(qsizetype k) const {
  if (mIdentity) return k;
  return k >= qsizetype(mFrom.size()) ? mChars : mFrom[std::size_t(k)];
}

qsizetype PositionMap::charEnd(qsizetype k) const {
  if (mIdentity) return k;
  if (k <= 0 || mTo.empty()) return 0;
  // k is an exclusive end, so byte k - 1 decides; a larger k is held to the last byte, leaving out
  // dropped trailing characters.
  return mTo[std::size_t(std::min(k, qsizetype(mTo.size())) - 1)];
}

qsizetype PositionMap::byteAt(qsizetype c) const {
  if (mIdentity) return std::clamp<qsizetype>(c, 0, mChars);
  // The binary search needs mFrom ascending, so append() must be called in text order; with mFrom
  // 0, 0, 2, c = 1 gives byte 2.
  return qsizetype(std::lower_bound(mFrom.begin(), mFrom.end(), c) - mFrom.begin());
}

}  // namespace RegModule
