// The board font as pictures: one 8x8 glyph per board code in two colour sets, a 128x128 sheet
// and a 290x290 selection sheet per set; the import of character data into a font slot; and
// board text drawn into a picture file in the board's own font.
//
// The monitor, the character palette, the preferences window and the character editor read the
// pictures directly. Every InitChar makes new picture objects, so a holder fetches them again
// after a rebuild (the old ones stay valid for whoever still holds them).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace CharModule {

// gCPic[s][c]: glyph of code c in colour set s, 8x8, RGB32. Set 1 is black ink on white, set 0
// white ink on black. Null pictures until the first InitChar.
inline std::array<std::array<QImage, 256>, 2> gCPic;
// gCMtrx[s]: 128x128, the 256 glyphs of set s; code c at ((c mod 16) x 8, (c div 16) x 8).
inline std::array<QImage, 2> gCMtrx;
// gCSel[s]: 290x290 in the frame colour, the glyphs of set s at 16x16; code c at
// (2 + (c mod 16) x 18, 2 + (c div 16) x 18). Shared, not copied: the character palettes draw
// their marks into the very sheet they fetched, so every palette showing it sees them. Each
// InitChar makes new sheets (nullptr until the first).
inline std::array<std::shared_ptr<QImage>, 2> gCSel;

// Installed by the monitor: whether it mirrors the terminal (TermWin.mTermMonitor), and the
// rebuild of its glyph sets from gCPic (MonWin.mcc.SetPCG). Unset: not mirroring.
inline std::function<bool()> gTermMonitorHook;
inline std::function<void()> gSetPCGHook;

// Builds gCPic, gCMtrx and gCSel from a character-font text (any text: see readFontText). The
// frame colour of gCSel is the preferences' mChrSelFrm.
void InitChar(const QString& text);

// Lets the user pick a character-data file and stores its text as font slot k (0-3); slot 0 is
// also built into the glyphs, and a mirroring monitor rebuilds its glyph sets for any k. A
// cancelled dialog, an unreadable file or a file over kMaxCharDataSize changes nothing (the last
// two with a message).
void LoadCharData(qint64 k);
inline constexpr qint64 kMaxCharDataSize = 1024 * 1024;

// Draws lines of board bytes into a picture, each line on rows of its own, 32 cells of 16x16 per
// row, every byte of a line its glyph (a code 10 or 13 within a line too), in colour set mChrBW,
// and saves it as "JPEG", "PNG" (or "PNGf") or "TIFF" (letter case ignored). With no file, the
// save dialog asks for one ("LIST" + name + extension). Returns the file written; none when the
// dialog is cancelled or the write fails (the old file then stays, and a message says why), or
// when the picture would pass kMaxPictureRows rows (kMaxJpegPictureRows for JPEG) or cannot be
// allocated (a message says which; nothing is written); the file argument unchanged for another
// format or one the platform cannot write.
std::optional<QString> MakeTextPic(const QList<QByteArray>& lines, const std::optional<QString>& file,
                                   const QString& name, const QString& format);
// The same for board bytes whose lines end at LF.
std::optional<QString> MakeTextPic(const QByteArray& text, const std::optional<QString>& file,
                                   const QString& name, const QString& format);

// The picture MakeTextPic saves, without saving it, in RGB32; a null image when it cannot be
// allocated.
QImage textPicture(const QList<QByteArray>& lines);
QImage textPicture(const QByteArray& text);
// Rows of 32 cells (16 pixels high) the picture of the lines has: one or more per line, none for
// an empty last line.
qint64 textPictureRows(const QList<QByteArray>& lines);
qint64 textPictureRows(const QByteArray& text);
inline constexpr int kPictureColumns = 32;
inline constexpr int kPictureCell = 16;
// The longest picture MakeTextPic draws: 262,144 pixel rows, 16 MB at one bit per pixel. A JPEG
// cannot pass 65,500 pixels a side.
inline constexpr qint64 kMaxPictureRows = 16384;
inline constexpr qint64 kMaxJpegPictureRows = 65500 / kPictureCell;

}  // namespace CharModule
