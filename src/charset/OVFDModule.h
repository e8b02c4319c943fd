// Board text: the code tables and the conversions between board bytes (QByteArray, one code
// per byte), display-font text (QString, U+FEFF first, then one unit per code) and Unicode text
// (QString), plus full-width folding, the clipboard form and case conversion.
//
// The conversions keep no state, never fail and show nothing; they work from compile-time
// tables (charset/BoardCodes.h), so they give the same results before and after Init. The
// globals below are the tables as other windows read them (the palette, the find window).
#pragma once

#include "charset/BoardCodes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace OVFDModule {

// ---- Code tables -----------------------------------------------------------------------------

// The Unicode character of each board code, one character per entry (empty until built).
inline std::array<QString, 256> gOVKana;
// The display character of codes 32-127 and 160-223 (full-width kana, U+FFE5 for 160);
// every other entry stays empty.
inline std::array<QString, 256> gOVZen;
// Single characters to codes: U+0000-U+007F, U+0100-U+011F and U+0180-U+01FF (288 keys).
inline QHash<QString, int> gOVFDU8;

// Builds the tables, then runs the hook registered with setInitRAZarCodeHook (the web-emulator
// tables live in the formats folder, which this folder must not link).
void Init();
// Builds gOVKana, gOVZen and gOVFDU8; building again gives the same content.
void MakeKanaTable();
// The step Init runs last; an empty function removes it.
void setInitRAZarCodeHook(std::function<void()> hook);

// First index whose element equals text exactly (by code unit, no case folding), or -1.
qint64 FindIndex(std::span<const QString> values, const QString& text);
qint64 FindIndex(const QStringList& values, const QString& text);

// The board code of one Unicode character, or -1 (constant time; same answers as searching
// gOVKana with FindIndex and then gOVFDU8).
using codes::boardCodeOf;

// Yen sign U+00A5 and half-width katakana U+FF61-U+FF9F to their offset forms U+01A0-U+01DF.
QString HanU8ToU8(const QString& text);

// ---- Which characters the board holds ---------------------------------------------------------
// One rule, asked by the fold of typed and pasted text, the conversions to board text, the
// clipboard form and the savers. The board holds, as they stand, controls and ASCII and the
// offset forms of the codes outside ASCII. Other characters have a board form they fold to:
// full-width ASCII, the ideographic and the no-break space, typographic quotes of every kind (to
// the ASCII quotes), kana, hiragana and the yen signs (to offset forms; voiced letters to letter
// + mark), the code table's characters of the graphics codes (to their offset forms) and the
// offset forms of ASCII (to ASCII). Every other character has no board code.

// Folds typed or pasted text onto the board's characters and removes every character without a
// board code. Line ends pass unchanged. Folding twice changes nothing.
QString ZenToHanOV(const QString& text);
// The same, appending to *removed each character it removed that *removed does not name yet (in
// the order of its first place; a character outside the BMP whole), so the caller can say what
// went, once for several texts too.
QString ZenToHanOV(const QString& text, QStringList* removed);

// The first character of a text without a board code (what would fold is held): the line it
// stands in, counted from 0 as isLineEnd ends lines, the character and that line's text.
struct Unheld {
  qsizetype line = 0;
  QString character;
  QString lineText;
};
std::optional<Unheld> firstUnheld(QStringView text);
// Characters named for a user: “°” (U+00B0), … ; the first eight, then how many more.
QString unheldNames(const QStringList& characters);

// ---- Line ends ---------------------------------------------------------------------------------
// Where a line of board text ends, in every form and for every reader: at a LF, at a CR, and at a
// CR LF once (LF CR are two). Each line end is read where it stands, so no line of a text depends
// on a line end elsewhere in it.

// Whether a unit (or board byte) ends a line.
constexpr bool isLineEnd(char16_t unit) { return unit == u'\n' || unit == u'\r'; }
// Whether unit, right after previous, is part of previous's line end (the LF of a CR LF).
constexpr bool continuesLineEnd(char16_t previous, char16_t unit) { return previous == u'\r' && unit == u'\n'; }

// ---- Conversions between the three forms -----------------------------------------------------

// Unicode text to display-font text: line ends to LF, folded, control characters inside
// string literals and comments (and every code 128-255) in offset form. A character without a
// board code below U+0200 (a Latin-1 sign such as the degree sign) keeps its place as code 255
// (U+01FF); every other one is removed. The savers refuse a text holding any of them before
// they convert it (firstUnheld).
QString U8toOVFD(const QString& text);
// The same, but a character without a board code keeps its place as it stands, as in a file of
// display-font text: for a text read from elsewhere, whose reader names what the board lacks
// (ZenToHanOV) instead of losing it unseen.
QString U8toOVFDKeepingUnheld(const QString& text);
// Board bytes to display-font text, each line end (isLineEnd) written as U+000A. foldSpace
// changes nothing (no U+0120 is written).
QString ASCIItoOVFD(const QByteArray& bytes, bool foldSpace);
// What ASCIItoOVFD must know of the bytes before a piece of a longer stream (bytes read in
// several pieces): whether a string literal or comment is open, the last two bytes, since a REM
// may be cut anywhere, and whether a CR ended the piece, whose LF may open the next one. A fresh
// value stands for the start of a stream.
struct ReadState {
  bool inString = false;
  unsigned char last[2] = {0, 0};  // the byte before the last, then the last
  bool afterCR = false;            // the last byte was a CR that ended a line
};
// ASCIItoOVFD of one piece of a stream: the piece shows as it would within the whole stream;
// state is read and updated for the next piece.
QString ASCIItoOVFD(QByteArrayView bytes, bool foldSpace, ReadState& state);
// Display-font text to board bytes: drops the first unit (the byte-order mark) unseen, then the
// board code of every unit (its low byte); with crlf each U+000A becomes CR LF. A unit that
// stands for no board code (a character a Unicode file held that the board lacks) writes
// nothing, never some other code; with leftOut given, each such character is named there once.
QByteArray U16toASCII(const QString& text, bool crlf, QStringList* leftOut = nullptr);
// Display-font text to Unicode text: every U+FEFF removed, line ends LF, U+0120 to a space
// when foldSpace is set.
QString U16toU8(const QString& text, bool foldSpace);
// U8toOVFD, then U16toASCII without crlf.
QByteArray U8toASCII(const QString& text);
// Display-font text with every U+0120 made a plain space; the first unit is kept.
QString toASCspace(const QString& text);

// ---- Clipboard form and case ------------------------------------------------------------------

// Puts U8toClip(text) on the system clipboard as plain text (needs a QGuiApplication).
void DoCopyAsAscii(const QString& text);
// Clipboard form: ASCII stays, yen and kana become U+00A5 and half-width katakana, other codes
// their offset form, characters without a board code below U+0200 U+00FF (read back as code
// 255), other characters without one nothing; line ends LF.
QString U8toClip(const QString& text);
// gOVKana's character of a code 10-223; empty for any other code.
QString AsciiToClip(qint64 code);
// Capitals (upper) or small letters outside string literals and apostrophe comments; offset
// forms of ASCII are read and written as their plain characters.
QString OVUppercase(const QString& text, bool upper);

namespace detail {
// The folding of ZenToHanOV, optionally turning CR LF and CR into LF in the same pass. A
// character without a board code is removed, or, below U+0200, replaced by unheldMark when that
// is not 0; either way it is named in *removed when removed is given.
QString fold(QStringView text, bool unifyLineEnds, char16_t unheldMark, QStringList* removed);
// The unheldMark that keeps a character without a board code as it stands (a noncharacter, so
// never a mark of its own).
inline constexpr char16_t kKeepUnheld = 0xFFFF;
}  // namespace detail

}  // namespace OVFDModule
