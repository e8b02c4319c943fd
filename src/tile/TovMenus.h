// Relabelling a picker's rows into the current vocabulary. The key (entry 0 of the word array,
// or the row's designed text) goes into the row's Qt::UserRole tag, so a choice reads the same
// in every vocabulary.
#pragma once

#include <QStringList>

class QListWidget;

namespace TovLanguage {

// The first row whose text equals entry 0 of words (letter case ignored) shows the word of the
// current vocabulary and is tagged with entry 0; later rows are not looked at.
void SetReplaceMenu(QListWidget* list, const QStringList& words);
// Every row that contains entry 0 of words (letter case ignored) is tagged with its text as it
// was, and its first occurrence of the key is replaced by the word of the current vocabulary.
void SetReplaceMenuPartially(QListWidget* list, const QStringList& words);

}  // namespace TovLanguage
