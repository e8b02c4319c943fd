// What the editor window leaves to the editor-document functions that come with their own
// folder work: saving and the find window. Both are unset until that work installs them; while
// unset, Save and Find & Replace are off in an editor.
#pragma once

#include <functional>

class EditWin;
class QWidget;

namespace EditorHooks {

// How a save ended. Only Saved lets a closing editor go; the others keep it open. Exported: a
// file other than the document's was written (an export, or the upload's copy of a program that
// has no file), and the document stays unsaved.
enum class SaveOutcome { Saved, Exported, Cancelled, Failed };

// EditWin.DoSave: saves the editor's program in its chosen form and reports the outcome.
inline std::function<SaveOutcome(EditWin&)> gDoSave;
// Makes a new find window for the editor, already bound to it (FindWin.SetEditWin); the editor
// shows it. The window deletes itself when it closes.
inline std::function<QWidget*(EditWin&)> gFindWinFactory;

// The document operations of an editor: wired in when the window has opened (sending,
// importing, save forms, memory stack, printing) and ended when it closes.
inline std::function<void(EditWin&)> gOpenDocs;
inline std::function<void(EditWin&)> gCloseDocs;

}  // namespace EditorHooks
