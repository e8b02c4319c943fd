// Application services: start-up initialisation of the globals and the preferences, the board
// font check, the simulator and scratch-folder lookups with this run's places, the converter
// window openers and the address pass-through of uploads.
//
// The line-end globals and gPref themselves live below every folder (platform/AppGlobals.h,
// prefs/PreferClass.h).
#pragma once

#include "platform/AppGlobals.h"
#include "platform/SaveAsDialog.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace AppModule {

// Sets the line-end globals, makes the one preferences object and reads the preferences file,
// then builds the kana tables and the tile-language vocabularies. False when the preferences
// folder cannot be found or made (the preferences object has told the user): the run ends then.
bool Init();
// No effect; kept in its place between reading the preferences and building the tables.
void CheckStatus();

// The three display fonts the boards need, as family name and font file name.
struct BoardFont {
  const char* family;
  const char* file;
};
inline constexpr BoardFont kBoardFonts[] = {
    {"Orvane-for-Display 1.4", "Orvane-for-Display-1.4.ttf"},
    {"Fennick-for-Display", "Fennick-for-Display.ttf"},
    {"Tovrik-for-Display", "Tovrik-for-Display.ttf"},
};
// The font files of the board fonts whose family is not among families (whole names, letter
// case ignored), in the order above.
QStringList missingBoardFonts(const QStringList& families);
// Checks that the board fonts are installed; when one is missing asks whether to quit (opening
// the bundled "Font" folder) or to continue. False when the user chose to quit.
bool CheckFont();

// The simulator program: the user's choice (gPref's mOVApFile), else the places beside the
// application. Only executable regular files count.
std::optional<QString> GetOrvaneAppFile();
// A private folder for scratch files (the user's cache folder of the application).
std::optional<QString> GetWritableTempFolder();

// Puts the shell's resource lookup and the Help menu's link captions into the preferences
// store's hooks, and the converter openers below (NewB2P, OpenB2P) into kw::gB2POpeners;
// before the preferences object is made.
void installShellHooks();

// A new empty machine-code converter window, with a beep and the warning about the hand
// assembler's gaps. Nothing when the converter is not available.
void NewB2P();
// A new converter window holding the text of path (empty: asks for a C or hand-assembly
// source in the data folder). A file that cannot be read, or a cancelled dialog, opens nothing.
void OpenB2P(const QString& path = {});
// The text unchanged: the upload command takes the local path as it is.
QString MyEncodeURL(const QString& text);

}  // namespace AppModule
