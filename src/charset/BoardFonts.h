// The eight built-in board fonts: their character-font texts, and the display fonts made from
// them at start-up, so board text shows the board's glyphs with nothing installed.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace CharModule {

// The byte-exact character-font text of a built-in font ("Orvane-for-Display 1.4", ...,
// "Fennick-for-Display", "Tovrik-for-Display"), letter case of the family ignored; nullopt for
// every other name.
std::optional<QString> builtInFontText(const QString& family);

// The eight family names, in the order 1.4, 1.2, MN 1.2, VI 1.2, Orvane-for-Display,
// Orvane-for-Display-MN, Fennick, Tovrik.
QStringList builtInFontFamilies();

// Builds the eight display fonts and registers them with the application's font database
// (QFontDatabase::addApplicationFontFromData); returns the families registered. Needs the
// QGuiApplication; call it once at start-up before anything lists fonts. A second call
// registers nothing again and returns the same names.
QStringList registerBoardFonts();

}  // namespace CharModule
