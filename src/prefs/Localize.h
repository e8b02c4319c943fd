// The named UI texts: one operation per key, answering the text in the language asked for, or in
// English where no translation is held.
//
// Translations live in Qt resources ":/localize/<language>.json", one JSON object per language
// mapping keys ("Localize.kApply") to texts. The empty language asks for the system's.
#pragma once

#include "prefs/LocalizeTable.h"

#include <QString>

#include <cstddef>

namespace Localize {

#define KW_LOCALIZE_DECLARE(name, english) QString name(const QString& language = {});
KW_LOCALIZE_ENTRIES(KW_LOCALIZE_DECLARE)
#undef KW_LOCALIZE_DECLARE

struct Entry {
  const char* name;     // "kApply"; the key is "Localize." followed by it
  const char* english;  // UTF-8
};

#define KW_LOCALIZE_ROW(name, english) Entry{#name, english},
inline constexpr Entry kEntries[] = {KW_LOCALIZE_ENTRIES(KW_LOCALIZE_ROW)};
#undef KW_LOCALIZE_ROW
inline constexpr std::size_t kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);
static_assert(kEntryCount == 176, "one row per UI text");

// The text held for key in language (empty: the system's), else defaultText, unchanged.
QString lookup(const QString& key, const QString& defaultText, const QString& language = {});

}  // namespace Localize
