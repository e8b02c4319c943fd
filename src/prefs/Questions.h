// Questions that several windows ask the user in the same words: one place builds each, so the
// windows never word them differently.
#pragma once

#include <QString>

#include <functional>

namespace Questions {

// Whether to fetch the board's program number into Kiltwick, which replaces the program the
// board holds in its memory. Asked through the platform; true when the user confirms.
bool confirmImport(const QString& number);

// "Save changes" before a changed document (named name) closes or the run quits, and its answer
// carried out: true when the document must stay open (Cancel, or Save whose save did not finish:
// save returns whether it wrote the document), false when it may close (Don't Save, or saved).
bool cancelCloseForChanges(const QString& name, const std::function<bool()>& save);

}  // namespace Questions
