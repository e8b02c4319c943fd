// The tile command pickers' windows as data: frame kind, title, size, the rows as laid out and
// the words that relabel them. The windows are built from these rows, and the tests walk them.
#pragma once

#include "tile/TovLanguage.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace PickerTables {

enum class Frame {
  Modal,         // a dialog frame; close, minimise and maximise buttons where `buttons` says
  MovableModal,  // a title bar only, fixed size
};

// One relabelling step of a picker's DoCmd: the word array, and whether only the word inside a
// row is replaced (the rest of the row's text kept) rather than the whole row.
struct Relabel {
  TovLanguage::WordId words;
  bool partially = false;
};

struct Layout {
  const char* name;       // the class name, also the window's objectName
  const char* title;      // as laid out; some DoCmds set another
  Frame frame;
  int width;              // as laid out; the window never opens narrower than kMinSide
  int height;
  bool buttons;           // close, minimise and maximise buttons, and resizable
  QStringList rows;       // as laid out (empty for the pickers without a list)
  bool scrollBar;         // a vertical scroll bar on the list
  int fontPoints;         // the list's "Tovrik-for-Display" size
  int rowHeight;          // pixels
  std::vector<Relabel> relabel;  // in DoCmd's order
};

// Every window's smallest width and height.
inline constexpr int kMinSide = 64;
// The list's font family: the board's own lettering, so kana words show as the board shows them.
inline const QString kListFont = QStringLiteral("Tovrik-for-Display");
// The board font at a size given in the layouts' points. The layouts count one point to the
// pixel, as their rows and windows do, so the font takes that many pixels: at the desktop's
// larger point the wide board glyphs would not fit the windows' widths.
QFont boardFont(int points);

// The layout of a picker by class name; nullptr for an unknown name.
const Layout* layout(const QString& name);
// Every picker's layout, in the order of the subsystem's Parts.
const std::vector<Layout>& layouts();

// The command picker's seven rows for the extended board, in the order they stand before LRUN.
const QStringList& extendedCommandRows();
// The command picker's relabelling: the 18 basic words, then (extended board only) the seven
// extended ones, then LRUN and END.
std::vector<TovLanguage::WordId> commandRelabel(bool extended);

}  // namespace PickerTables
