// The AI page's working copy of the profiles: at most ten, in five parallel arrays with a count,
// and the operations that change it without the page: copy in and out of the preferences, add,
// delete and the clamping of a selection. No widgets here.
#pragma once

#include "prefs/PreferClass.h"

#include <QString>

#include <array>

struct AIProfileFields {
  QString name;
  qint64 kind = 0;
  QString endpoint;
  QString model;
  QString key;  // a secret: never logged or shown
};

class AIWorkingCopy {
public:
  static constexpr qint64 kMax = 10;

  std::array<QString, kMax> mAIName, mAIEndpoint, mAIModel, mAIApiKey;
  std::array<qint64, kMax> mAIKind{};
  qint64 mAICount = 0;

  // Copies the profiles of prefs (at most ten), after making its three defaults when it holds
  // none.
  void loadFrom(PreferClass& prefs);
  // Copies count and profiles back; the stored selection goes to 0 when it is not below the count.
  void storeInto(PreferClass& prefs) const;

  // s clamped to the profiles: min(max(s, 0), max(count - 1, 0)).
  qint64 clampSelection(qint64 s) const;
  bool holds(qint64 i) const { return i >= 0 && i < mAICount && i < kMax; }

  AIProfileFields at(qint64 i) const;
  void set(qint64 i, const AIProfileFields& f);

  // Appends "New AI <n>" (n the new count) with the Gemini defaults and an empty key; its slot,
  // or -1 when ten profiles exist.
  qint64 add();
  // Removes slot j, moving the later ones up; the slot to show next, or -1 (nothing removed)
  // when fewer than two profiles exist or j is not a profile.
  qint64 remove(qint64 j);
};
