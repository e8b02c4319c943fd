// The rules of the preferences window that need no widgets: pages and tab colours, typed numbers,
// the size and font rows, the built-in character sets of display fonts, what OK's glyph refresh
// changes, and the AI providers' defaults.
#pragma once

#include "prefs/PreferClass.h"
#include "prefs/RegModuleColors.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace PrefWinRules {

inline constexpr int kPages = 7;
inline constexpr quint32 kTabSelected = 0x007733;  // the current page's tab
inline constexpr quint32 kTabOther = 0x000000;

// A page number as the window uses it: 0-6, anything else clamped into that range.
int clampPage(qint64 page);

// The number a typed text begins with (leading blanks ignored, an optional sign, any fraction
// dropped toward zero), 0 without one; beyond 64 bits it saturates.
qint64 leadingInteger(QStringView text);
// The send block size of a typed text: at least 1.
qint64 blockSize(QStringView text);

// The 40 text sizes of the size popups: "0", 6-20, 22-40 by 2, 44-64 by 4, 72-128 by 8.
QStringList fontSizeRows();
// The first row equal to text, or -1.
int firstRowEqual(const QStringList& rows, const QString& text);

// The display fonts each machine looks for among the installed fonts: Orvane, Fennick, Tovrik.
inline constexpr const char* kBoardFontNames[3] = {"Orvane-for-Display 1.4", "Fennick-for-Display", "Tovrik-for-Display"};

// The rows of a display-font popup: row 0 the separator (an empty text here), then the families
// in the platform's order; and per machine the row of the last family whose name contains the
// machine's font name (letter case ignored; a family counts for its first matching machine),
// row 0 when none does.
struct FontRows {
  QStringList rows;
  std::array<int, 3> matched{0, 0, 0};
};
FontRows fontRows(const QStringList& families);
// For each machine the last row whose text equals its stored font name exactly (rows of
// FontPM(0) stand for all three popups), -1 when none does.
std::array<int, 3> storedFontRows(const QStringList& rows, const std::array<QString, 3>& stored);

// The built-in character set of a display font ("Orvane 1.4" and "Orvane 1.2" name the display
// families of those versions; letter case ignored); none for any other name.
std::optional<QString> builtInCharSet(const QString& fontName);
// The built-in table of row 0-6 of the table popup, in its order; none outside.
std::optional<QString> builtInTable(int row);

// OK's glyph refresh, first half: stores the main machine (row -1, no row, keeps it) and the
// three display fonts into prefs, each only when it differs exactly, and answers which glyph
// slots 0-2 must be refreshed.
std::array<bool, 3> storeMachineAndFonts(PreferClass& prefs, int mainOSRow, const std::array<QString, 3>& fonts);
// The font name glyph slot 0-2 follows: for 0 the main machine's display font.
QString slotFontName(const PreferClass& prefs, int slot);
// Second half for one slot: slot 0 makes its font the font in use; a slot whose font is built in
// takes the font's character set, any other keeps its text.
void refillSlot(PreferClass& prefs, int slot);

// The colour pairs of the token types, in the order of the colour samples (LINE ... Ope.).
std::array<RegModule::ColorPair*, 12> tokenColourPairs();

// The AI page: the endpoint and model a provider change leaves in the fields. An empty endpoint,
// or one naming another provider, becomes the chosen provider's default; an empty model, or
// another provider's default model, becomes the chosen one's (letter case ignored). Outside
// kinds 0-3 nothing changes.
struct EndpointAndModel {
  QString endpoint;
  QString model;
};
EndpointAndModel afterProviderChange(qint64 kind, const QString& endpoint, const QString& model);

}  // namespace PrefWinRules
