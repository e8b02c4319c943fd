// The look of the popups that stand beside a button and show only their arrow (the RUN, LOAD
// and SAVE slot lists of the pads and the monitor): little padding and a narrow arrow box, so a
// 21-pixel popup draws its arrow whichever window holds it.
#pragma once

#include <QString>

namespace kw {

// A style sheet for a window or panel: its popups take this look.
inline QString popupLookSheet() {
  return QStringLiteral("QComboBox { padding: 0px 2px 0px 4px; } QComboBox::drop-down { width: 14px; }");
}

}  // namespace kw
