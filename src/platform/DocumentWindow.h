// A window holding a document the user may have changed (a program editor, a machine-code
// converter). Its close asks first; the shell's Quit asks every such window before any window
// closes, so a Cancel leaves the whole run as it was, and then closes the answered ones unasked.
#pragma once

namespace kw {

class DocumentWindow {
public:
  // Asks about unsaved changes when there are any: true when the window must stay (the user
  // cancelled, or a save was cancelled or failed), false when it may close.
  virtual bool Event_CancelClose(bool appQuitting) = 0;
  // Closes without the question: the quit that asked it already has its answer.
  virtual void closeUnasked() = 0;

protected:
  ~DocumentWindow() = default;
};

}  // namespace kw
