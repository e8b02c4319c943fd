// The board's letter case.
#include "analysis/BoardCase.h"

#include <algorithm>
#include <tuple>

namespace BoardCase {

bool sameText(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  // Runs of equal units are skipped at memory speed; only units that differ are compared as
  // letters. The history compares up to 22 whole programs on every after-edit check.
  const char16_t* p = a.utf16();
  const char16_t* q = b.utf16();
  const char16_t* const end = p + a.size();
  while (true) {
    std::tie(p, q) = std::mismatch(p, end, q);
    if (p == end) return true;
    if (!sameChar(QChar(*p), QChar(*q))) return false;
    ++p;
    ++q;
  }
}

qsizetype indexOf(QStringView text, QStringView term, qsizetype from) {
  const qsizetype n = term.size(), len = text.size();
  if (n == 0) return -1;
  from = std::max<qsizetype>(from, 0);
  const char16_t* t = text.utf16();
  const char16_t* f = term.utf16();
  // Candidates are found by the first character alone, in both its cases when it is a letter.
  const char16_t first = f[0];
  const bool letter = (first | 0x20) >= u'a' && (first | 0x20) <= u'z';
  const char16_t lower = letter ? char16_t(first | 0x20) : first;
  const char16_t upper = letter ? char16_t(lower & ~0x20) : first;
  for (qsizetype i = from; i + n <= len; ++i) {
    if (t[i] != lower && t[i] != upper) continue;
    qsizetype j = 1;
    while (j < n && sameChar(QChar(t[i + j]), QChar(f[j]))) ++j;
    if (j == n) return i;
  }
  return -1;
}

}  // namespace BoardCase
