// Colouring of board bytes by the rule row of a dialect: which colour each coloured stretch
// gets. No document involved; the styled-text adapter applies the runs.
#pragma once

#include "analysis/SyntaxTypes.h"

#include <QByteArray>

#include <vector>

namespace RegModule {

struct ColourRun {
  qsizetype pos;
  qsizetype length;
  SyntaxColor colour;
  bool operator==(const ColourRun&) const = default;
};

// Bytes this far before start are searched too, so look-behinds see the words before a
// range (the longest keyword they look for has 33 bytes).
inline constexpr qsizetype kLookBehindReach = 40;

// The part of bytes a search for matches beginning in [start, end) must see: from the start of
// the line holding start - kLookBehindReach to the end of the line holding the first non-blank
// byte at or after end (the text's end when there is none).
struct SearchWindow {
  qsizetype from;
  qsizetype to;
};
SearchWindow searchWindow(const QByteArray& bytes, qsizetype start, qsizetype end);

// Applies the rules of dialect's row (dark: the odd, dark-background columns) to the matches whose
// match group begins in [start, end), later rules replacing earlier ones' colours, and returns
// the painted stretches, sorted and without overlaps. A match beginning in the range is painted
// whole, even past end. start and end must satisfy 0 <= start < end <= bytes.size(). A rule whose
// column is empty or whose pattern does not compile is skipped. wholeText searches all of bytes
// instead of the window (the two give the same runs).
std::vector<ColourRun> colourRuns(int dialect, const QByteArray& bytes, bool dark,
                                  qsizetype start, qsizetype end, bool wholeText = false);

}  // namespace RegModule
