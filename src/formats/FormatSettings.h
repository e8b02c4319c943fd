// The fixed addresses and credit texts the program formats write: the two web-emulator base
// addresses, and the font host, download page and credit lines of the HTML page. Kept in one
// place so a change of host is one edit.
#pragma once

#include <QString>

namespace OVFDModule::Settings {

// Web-emulator base addresses, without a trailing "/". Address 0 serves the page under
// "/app/Orvane", address 1 the family's page under "/web".
// Changed only through setRAZarAddresses (a test's own emulator on loopback).
inline QString kRAZarAddress0 = QStringLiteral("https://emu.orvane.example.org/app/Orvane");
inline QString kRAZarAddress1 = QStringLiteral("https://orvane.example.org/web");
inline void setRAZarAddresses(const QString& address0, const QString& address1) {
  kRAZarAddress0 = address0;
  kRAZarAddress1 = address1;
}

// HTML page: where the display fonts lie (files under "/ov/font/"), and where users get them.
inline const QString kFontBaseAddress = QStringLiteral("https://fonts.orvane.example.org");
inline const QString kFontDownloadPage = QStringLiteral("https://fonts.orvane.example.org/download/");

// The two credit lines: link address and text.
inline const QString kCreditFamilyUrl = QStringLiteral("https://orvane.example.org/");
inline const QString kCreditFamilyText =
    QStringLiteral("Orvane display fonts: CC BY 4.0, the Orvane board family");
inline const QString kCreditMakerUrl = QStringLiteral("https://kiltwick.example.org/");
inline const QString kCreditMakerText = QStringLiteral("Written with Kiltwick, Pellion Utilities");

}  // namespace OVFDModule::Settings
