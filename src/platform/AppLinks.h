// The family's fixed web addresses: the application's own site, the board's sites and its web tools.
// Every folder may read them; every one opens in the user's browser through PlatformServices.
#pragma once

#include <QString>

namespace AppLinks {

inline const QString kOrvaneFan = QStringLiteral("https://community.example.org/orvane/");
inline const QString kOrvaneOfficial = QStringLiteral("https://orvane.example.org/");
inline const QString kOrvaneRecipe = QStringLiteral("https://recipe.orvane.example.org/");
inline const QString kKiltwickOfficial = QStringLiteral("https://kiltwick.example.org/");
inline const QString kKestrix = QStringLiteral("https://tools.orvane.example.org/kestrix/");
inline const QString kWebEmulator = QStringLiteral("https://emu.orvane.example.org/app/Orvane/");
// The start page of the micro:bit block editor, opened from the micro:bit window.
inline const QString kMicroBitEditor = QStringLiteral("https://microbit-editor.example.org/");
// The command reference's page, opened from the command reference window's link label.
inline const QString kCommandReference = QStringLiteral("https://code.example.org/orvane/basic-reference/");
// The about box's link label.
inline const QString kHomePage = kKiltwickOfficial;

}  // namespace AppLinks
