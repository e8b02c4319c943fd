// The editor's tools without widgets.
#include "editor/EditTools.h"

#include "analysis/BoardCase.h"
#include "editor/EditLogic.h"

#include <algorithm>
#include <limits>

namespace EditTools {

// ---- History and undo -----------------------------------------------------------------------

// Texts are compared exactly, as the modified flag compares them: letter case inside strings
// and comments is what the board prints, so a change of case alone is an edit.
void CheckDirty(Versions& v, const QString& text) {
  // Set before the early return, because savedData may have changed while the text stayed the
  // same.
  v.dirty = EditLogic::isDirty(text, v.savedData);
  if (text == v.nowData) return;
  // The old current version must move to the undo text before nowData is overwritten.
  v.prevData = v.nowData;
  v.nowData = text;
  // A text already in the history keeps its old place, so the first entry of pastData need not be
  // the current version.
  if (v.pastData.contains(v.nowData)) return;
  v.pastData.prepend(v.nowData);
  if (v.pastData.size() > kMaxVersions) v.pastData.resize(kMaxVersions);
}

bool canUndo(const Versions& v, const QString& text) { return v.prevData != text; }

std::optional<QString> Undo(Versions& v, const QString& text) {
  if (!canUndo(v, text)) return std::nullopt;
  const QString oldNow = v.nowData;
  // The shown text becomes the current version even if CheckDirty has not seen it yet. When
  // CheckDirty then runs on the restored text, it moves this one to prevData, so a second Undo
  // brings it back.
  v.nowData = text;
  const QString restored = v.prevData;
  v.prevData = oldNow;
  return restored;
}

HistoryPosition openHistory(qsizetype versions) {
  HistoryPosition at;
  at.pstMax = qint64(versions) - 1;
  at.target = at.pstMax;
  return at;
}

HistoryPosition stepHistory(HistoryPosition at, bool forward) {
  // Steps stop at 0 and at pstMax. On an empty history a step back gives target 0 and index() -1,
  // which the range test in FPbtn_Action turns down.
  at.target = forward ? std::min(at.target + 1, at.pstMax) : std::max<qint64>(at.target - 1, 0);
  return at;
}

// ---- Renumber fields ------------------------------------------------------------------------

qint64 fieldNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  // One sign at most is taken; after a second one no digit follows and the result is 0.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  qint64 value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const int digit = text[i].unicode() - u'0';
    // Tested before multiplying, since signed overflow is undefined. Once the value is kMax,
    // further digits leave it there.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  // The fraction after a point is cut off; so is anything else after the digits.
  return negative ? -value : value;
}

// ---- Variables --------------------------------------------------------------------------------

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }

}  // namespace

std::vector<qsizetype> usesInArray(const QString& arrayText, const QString& name) {
  std::vector<qsizetype> uses;
  if (name.isEmpty()) return uses;
  for (qsizetype at = BoardCase::indexOf(arrayText, name, 0); at >= 0; at = BoardCase::indexOf(arrayText, name, at + 1)) {
    const qsizetype end = at + name.size();
    // For name "A" in "[A+ASC(B)]" the first A counts, while the one in ASC is followed by a
    // letter and does not.
    const bool before = at > 0 && (isWordChar(arrayText[at - 1]) || arrayText[at - 1] == u'#');
    const bool after = end < arrayText.size() && isWordChar(arrayText[end]);
    if (!before && !after) uses.push_back(at);
  }
  return uses;
}

QString replaceUsesInArray(const QString& arrayText, const QString& name, const QString& letter) {
  QString out = arrayText;
  const std::vector<qsizetype> uses = usesInArray(arrayText, name);
  // Replacing from the last use to the first keeps the earlier offsets valid when letter and name
  // differ in length.
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) out.replace(*it, name.size(), letter);
  return out;
}

namespace {

std::optional<Hit> findFrom(const QString& text, const std::vector<Token>& tokens, qsizetype s, const QString& name) {
  // An array expression is searched in the text itself, not in the tokens, and its hit is not
  // replaceable.
  if (name.startsWith(u'[')) {
    const qsizetype p = BoardCase::indexOf(text, name, s);
    if (p < 0) return std::nullopt;
    return Hit{p, name.size(), p, false};
  }
  // The first match ends the walk, so it is the nearest one only if the tokens come in text order.
  for (const Token& t : tokens) {
    const qsizetype w = t.start;
    if (t.type == QLatin1String("VAR")) {
      if (w > s && BoardCase::sameText(t.text, name)) return Hit{w, 1, w, true};
    } else if (t.type == QLatin1String("ARRAY")) {
      for (qsizetype use : usesInArray(t.text, name))
        if (w + use >= s) return Hit{w + use, name.size(), w, true};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Hit> FindVar(const QString& text, const std::vector<Token>& tokens, qsizetype s, const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  s = std::max<qsizetype>(s, 0);
  if (auto hit = findFrom(text, tokens, s, name)) return hit;
  // The second pass covers the whole text again, so it can return a hit at s itself. With s at 0
  // it would only repeat the first.
  if (s > 0) return findFrom(text, tokens, 0, name);
  return std::nullopt;
}

std::vector<Edit> replaceAllPlan(const std::vector<Token>& tokens, const QString& name, const QString& letter) {
  std::vector<Edit> edits;
  // Tokens in text order give edits from last to first. An ARRAY token gets one edit over its full
  // text, even when name is not used in it; the replacement then equals the old text.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->type == QLatin1String("VAR") && BoardCase::sameText(it->text, name))
      edits.push_back({it->start, 1, letter});
    else if (it->type == QLatin1String("ARRAY"))
      edits.push_back({it->start, it->text.size(), replaceUsesInArray(it->text, name, letter)});
  }
  return edits;
}

}  // namespace EditTools
