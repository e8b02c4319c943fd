// Shared internals of the preferences folder: number parsing, the preferences folder, reports of
// failures, and the built-in character-font texts by display-font name.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class PreferClass;

namespace prefs_detail {

// The leading decimal number of a text: optional sign, digits, any fraction dropped toward
// zero; 0 without a number; saturates beyond 64 bits.
qint64 parseInteger(QStringView text);

// The preferences folder (created when missing), else the Desktop. When neither can be had the
// user is told once per run and none comes back.
std::optional<QString> preferencesFolder();

// Tells the user, once per run, that a preferences file could not be saved.
void reportSaveFailure(const QString& path, const QString& reason);

// The built-in character-font text of a display-font name ("Orvane 1.2" and "Orvane 1.4" count
// as the display families of those versions); none for other names.
std::optional<QString> builtInTextByName(const QString& name);
// The loader's choice: the text of the name, else the 1.4 text.
QString builtInTextOrDefault(const QString& name);
// Rebuilds the board-font glyphs from a character-font text.
void buildGlyphs(const QString& text);

// CharModule reads the font slots, colours and its UI texts from prefs from now on (until prefs
// goes or another object loads).
void installCharPrefs(PreferClass* prefs);
// Undoes installCharPrefs when prefs is the object installed.
void uninstallCharPrefs(PreferClass* prefs);

}  // namespace prefs_detail
