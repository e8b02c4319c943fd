// The AI page's working copy of the profiles.
#include "prefswin/PrefWinAIModel.h"

#include "prefs/AIProviders.h"

#include <algorithm>

// Copies the AI profiles from the preferences into parallel arrays for editing and back again.
// Entry i of each array belongs to the same profile, and the used entries stay packed from 0 to
// mAICount - 1 through add and remove.
void AIWorkingCopy::loadFrom(PreferClass& prefs) {
  if (prefs.mAICount < 1) prefs.InitDefaultAIProfiles();
  mAICount = std::min(prefs.mAICount, kMax);
  for (qint64 j = 0; j < mAICount; ++j) {
    const auto i = std::size_t(j);
    mAIName[i] = prefs.mAIName[i];
    mAIKind[i] = prefs.mAIKind[i];
    mAIEndpoint[i] = prefs.mAIEndpoint[i];
    mAIModel[i] = prefs.mAIModel[i];
    mAIApiKey[i] = prefs.mAIApiKey[i];
  }
}

void AIWorkingCopy::storeInto(PreferClass& prefs) const {
  prefs.mAICount = mAICount;
  for (qint64 j = 0; j < std::min(mAICount, kMax); ++j) {
    const auto i = std::size_t(j);
    prefs.mAIName[i] = mAIName[i];
    prefs.mAIKind[i] = mAIKind[i];
    prefs.mAIEndpoint[i] = mAIEndpoint[i];
    prefs.mAIModel[i] = mAIModel[i];
    prefs.mAIApiKey[i] = mAIApiKey[i];
  }
  // The list may have shrunk: a selection of 4 with three profiles left falls back to the first.
  if (prefs.mAISelectedIndex >= prefs.mAICount) prefs.mAISelectedIndex = 0;
}

// With three profiles, -1 gives 0 and 7 gives 2. An empty list also gives 0, so callers check the
// count.
qint64 AIWorkingCopy::clampSelection(qint64 s) const {
  return std::min(std::max<qint64>(s, 0), std::max<qint64>(mAICount - 1, 0));
}

// Does no range check; call holds first.
AIProfileFields AIWorkingCopy::at(qint64 j) const {
  const auto i = std::size_t(j);
  return {mAIName[i], mAIKind[i], mAIEndpoint[i], mAIModel[i], mAIApiKey[i]};
}

void AIWorkingCopy::set(qint64 j, const AIProfileFields& f) {
  const auto i = std::size_t(j);
  mAIName[i] = f.name;
  mAIKind[i] = f.kind;
  mAIEndpoint[i] = f.endpoint;
  mAIModel[i] = f.model;
  mAIApiKey[i] = f.key;
}

qint64 AIWorkingCopy::add() {
  if (mAICount >= kMax) return -1;
  const qint64 n = mAICount++;
  const AIProviders::Provider& gemini = AIProviders::kProviders[0];
  set(n, {QStringLiteral("New AI %1").arg(n + 1), 0, QString::fromUtf8(gemini.endpoint), QString::fromUtf8(gemini.model), {}});
  return n;
}

qint64 AIWorkingCopy::remove(qint64 j) {
  if (mAICount <= 1 || !holds(j)) return -1;
  // Closes the gap by moving later profiles down. Removing 1 of three returns 1, the former 2;
  // removing 2 returns 1.
  for (qint64 i = j; i < mAICount - 1; ++i) set(i, at(i + 1));
  --mAICount;
  return std::min(j, mAICount - 1);
}
