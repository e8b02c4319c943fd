// Web-emulator program links: the percent coding of board bytes in the fragment of the
// emulator's address, the two code tables for board codes 128-255, the ".url", ".webloc" and
// link-text forms, and the way back from a link to board bytes.
//
// A link is a base address, "/#", then one piece per board byte: ASCII letters, digits and
// ( ) * - @ ~ DEL as they are, other bytes below 128 as %XX, codes 128-255 as the percent-coded
// UTF-8 of a Unicode character (gRAZarCode2). Decoding also accepts look-alike characters
// (gRAZarCode) for 128-159 and 224-255.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace OVFDModule {

// Entry i belongs to board code 128 + i; each is one character as percent-coded UTF-8 with
// upper-case digits ("%C6%80"). Empty until InitRAZarCode runs; read-only afterwards.
inline std::array<QByteArray, 128> gRAZarCode2;  // written and read
inline std::array<QByteArray, 128> gRAZarCode;   // read only: look-alikes of the board characters

// Fills both tables, replacing what they held. The coding functions below also fill them on
// first use, so a link is never built from empty tables.
void InitRAZarCode();
// Makes OVFDModule::Init run InitRAZarCode as its last step. The shell calls it at start-up.
void RegisterInitRAZarCode();

// Web-emulator address of an address kind: 0 gives address 0, any other value address 1.
QString RAZarAddress(qint64 kind);

// Placeholder in the two file templates where the link goes.
inline constexpr char kRAZarPlaceholder[] = "[[[[REPLACE]]]]";
// ".url" Internet shortcut and ".webloc" property list holding kRAZarPlaceholder.
QString RAZarUrlTemplate();
QString RAZarWeblocTemplate();

// The coded program of board bytes (plain ASCII).
QByteArray MakeRAZarURL(const QByteArray& bytes);

// The text written for a program (Unicode text as an editor holds it) under a file type name:
// a ".url" shortcut for URLTYPE, a ".webloc" for WEBLOCTYPE, the link for OVWEBTXTTYPE, and the
// bare coded program for any other name. Type names compare without regard to case.
QString MakeRAZarData(const QString& text, qint64 kind, const QString& typeName);

// Every character form of codes 128-255 found in either table (upper-case digits only) turned
// into its percent code %80-%FF; every "<<<" and ">>>" removed.
QByteArray ConvertRAZarCode(const QByteArray& link);

// The board bytes of the program in a link that is expected to start with `base` (case
// ignored). Non-ASCII characters of the link are taken as their UTF-8 bytes.
QByteArray MakeRAZarToAsc(const QString& link, const QString& base);

// The program an address of the emulator page carries, decided here for every reader of the page:
// the board bytes of a program link on either emulator base (the base, "/#", the coded program),
// decoded against that link's own base; no bytes for the page of a base without a program (the
// base alone or with "/"); nullopt for any other address (another page, another site, a base
// somewhere inside another address), which carries no program at all. Bases compare without
// regard to case, as MakeRAZarToAsc finds them.
std::optional<QByteArray> RAZarLinkProgram(const QString& address);

}  // namespace OVFDModule
