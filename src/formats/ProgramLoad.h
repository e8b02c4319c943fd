// Reading program files into display-font text (U+FEFF first, then one unit per board code),
// whatever they hold: board bytes, UTF-8 or UTF-16 text, or a memory-image slot.
#pragma once

#include <QByteArray>
#include <QString>

namespace OVFDModule {

// Files larger than this are not program files; loading them gives the empty string.
inline constexpr qint64 kMaxProgramFileSize = 16 * 1024 * 1024;

// The display-font text of a file. With no file (empty path) the user picks one from an open
// dialog offering TXTBASIC. Names ending ".BAS" or ".BIN" (any case) are memory images whose
// slot `slot` is read, unless the preference mBASisText is set, which reads them by content.
// Never fails: a cancelled dialog, a missing, unreadable or oversized file give the empty string
// (an empty program is U+FEFF alone).
QString LoadOVFD(const QString& file, qint64 slot);

// The display-font text of bytes already in memory, told apart by their first two bytes:
// EF BB UTF-8, FF FE UTF-16 little-endian (taken as is), FE FF UTF-16 big-endian, else board
// bytes. No memory-image step.
QString LoadOVFD(const QByteArray& data);

// The whole text of a file as a text stream reads it (UTF-8, or UTF-16 by its mark); empty with
// no file or an unreadable one.
QString LoadTextFile(const QString& file);

// UTF-16 little-endian bytes as a string of units, the first unit included. An odd last byte is
// kept as a unit of its own (high byte 0).
QString Utf16LEToDisplayText(const QByteArray& bytes);
// The units of a string as UTF-16 little-endian bytes (the byte-order mark is the first unit).
QByteArray DisplayTextToUtf16LE(const QString& text);

}  // namespace OVFDModule
