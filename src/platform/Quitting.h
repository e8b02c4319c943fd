// The one quitting flag of the run. Both quit roads (the menu's Quit and Yes in the tool window's
// close box) set it before they close the other windows, and clear it again when a window
// refuses and the quit is cancelled. A window that only hides when its close box is clicked
// (the terminal, the monitor) closes for real while it is set, so the quit is not held up.
#pragma once

namespace kw {

namespace detail {
inline bool gQuitting = false;
}

inline bool quitting() { return detail::gQuitting; }
inline void setQuitting(bool on) { detail::gQuitting = on; }

}  // namespace kw
