// The terminal window's fifty controls as data, in the order they are created: kind, place,
// anchors, caption, font size and start state. The window builds itself from this table and
// the layout tests walk the same rows.
#pragma once

#include <QRect>
#include <QSize>

#include <span>

namespace termlayout {

enum class Kind {
  PopupMenu, PushButton, BevelButton, TxBBB, CheckBox, Label, TextField, TextArea, TextAreaEx,
  TabPanel, Slider, Navi, Serial, Timer, Shell, UdpSocket,
};

// Anchor bits as the edges of Anchors (controls/Anchors.h).
enum : unsigned { L = 1, T = 2, R = 4, B = 8 };

struct Control {
  int no;               // place in the order of creation, 1-50
  const char* name;     // objectName (members of a control set share it)
  int index;            // member index of a control set, else -1
  Kind kind;
  QRect place;          // window coordinates; empty for objects without a visible part
  unsigned anchors;
  const char* caption;  // caption, text or the timer period ("200"); nullptr for none
  int fontSize;         // points; 0 for the platform's default
  bool enabled;         // at start
  bool toggle;          // a bevel button that flips its pressed state
};

// The window's content size at start and at its smallest.
inline constexpr QSize kDesignSize{470, 500};
inline constexpr QSize kMinimumSize{470, 300};

std::span<const Control> controls();
// The row of name (and member index), or nullptr.
const Control* find(const char* name, int index = -1);

}  // namespace termlayout
