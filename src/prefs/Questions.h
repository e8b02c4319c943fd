// Questions that several windows ask the user in the same words: one place builds each, so the
// windows never word them differently.
#pragma once

#include <QString>

namespace Questions {

// Whether to fetch the board's program number into Kiltwick, which replaces the program the
// board holds in its memory. Asked through the platform; true when the user confirms.
bool confirmImport(const QString& number);

}  // namespace Questions
