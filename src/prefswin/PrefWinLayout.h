// The layout of the preferences window as data: one row per control, in the order the six
// construction steps create them, with place, caption, rows, style and initial state. The window
// builds itself from these rows and the tests walk the same rows. No widgets here.
#pragma once

#include "prefswin/PrefWinNames.h"

#include <QString>
#include <QStringList>

#include <span>

namespace PrefWinLayout {

// A caption: a fixed UTF-8 text, or a text made when the control is created (a Localize
// operation, looked up in the current language).
struct Text {
  const char* fixed = nullptr;
  QString (*made)(const QString& language) = nullptr;

  bool isEmpty() const { return fixed == nullptr && made == nullptr; }
  QString text() const;
};

enum class Align : quint8 { Default, Left, Right, Center };

// Text style: size 0 is the application font's size; sizes are pixel sizes.
struct Style {
  qint8 size = 11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  qint32 color = -1;              // 0xRRGGBB; -1 the platform's text colour
  Align align = Align::Default;
  const char* family = nullptr;   // nullptr: the application font's family
};

// The heading style: bold, underlined, 14, in a colour.
constexpr Style heading(qint32 color) { return Style{.size = 14, .bold = true, .underline = true, .color = color}; }
// The section heading of the Folders page: bold, underlined, 12, black.
inline constexpr Style kSection{.size = 12, .bold = true, .underline = true, .color = 0x000000};
inline constexpr Style kPlain{};
inline constexpr Style kRight{.align = Align::Right};
inline constexpr Style kSystem{.size = 0};
inline constexpr Style kSystemRight{.size = 0, .align = Align::Right};
inline constexpr Style kTab{.size = 0, .bold = true, .color = 0x000000, .align = Align::Left};

enum Flag : quint16 {
  Hidden = 1 << 0,       // never shown
  Disabled = 1 << 1,
  ReadOnly = 1 << 2,
  Masked = 1 << 3,       // a password field: every character a bullet
  Frameless = 1 << 4,
  Ticked = 1 << 5,
  MultiLine = 1 << 6,    // a label whose text wraps
  Transparent = 1 << 7,  // no background of its own
  CancelMark = 1 << 8,   // carries the cancel-button mark (recorded only)
  Editable = 1 << 9,     // a combo box the user may type into
};

struct ControlRow {
  Name name;
  qint8 index = -1;           // member index of a control set, -1 for a single control
  Kind kind;
  qint8 page = kOnWindow;     // kOnWindow or the page 0-6 of ppp
  qint16 left = 0, top = 0, width = 0, height = 0;  // window coordinates
  Text caption;               // label, button and check-box caption, or a text field's text
  const char* rows = nullptr; // popup and combo rows, or list headings, separated by '\n'
  qint16 selection = -1;      // the selected row of a popup or combo box
  Style style;
  quint16 flags = 0;
  const char* hint = nullptr;     // grey text of an empty field
  const char* tooltip = nullptr;
  qint8 order = -1;           // place in the keyboard order among its parent's controls; -1 none given

  bool has(Flag f) const { return (flags & f) != 0; }
  QStringList rowTexts() const;
};

inline constexpr int kStepCount = 6;

// The rows of construction step 0-5, in creation order.
std::span<const ControlRow> step(int n);
// All 178 rows, steps 0 to 5.
std::span<const ControlRow> allRows();
// Which step creates a row (its position in allRows()).
int stepOf(const ControlRow& row);

// The window, the page panel and the page geometry.
inline constexpr int kWindowWidth = 480;
inline constexpr int kWindowHeight = 434;
inline constexpr int kPageCount = 7;
inline constexpr int kPanelTop = 35;
inline constexpr int kPanelHeight = 356;

// The hint of the AI page: the three lines, the Ollama line with the provider's default endpoint.
QString aiHintText(const QString& language = {});

}  // namespace PrefWinLayout
