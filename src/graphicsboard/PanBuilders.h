// The command assistant's builders without the window: the state of its parameter pages as plain
// values, one builder per command that writes the command in its two forms from that state, and
// the small rules the window's handlers share (the picture rows, the data-area normalisation, the
// quick buttons' captions). No widgets: the window reads its controls into a PanState and shows
// what the builders give; tests drive them directly.
#pragma once

#include "graphicsboard/RevIdozForms.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace panbuilders {

// What the builders read: the texts, selected rows and switches of the parameter controls and
// the window's five segment properties. The defaults are the controls as the window opens them.
struct PanState {
  std::array<QString, 15> xyEF{"20", "5", "60", "40", "40", "22", "20", "40", "22",
                               "40", "22", "40", "22", "40", "22"};
  std::array<int, 6> ColorPM{};                // selected rows = palette indexes
  std::array<QString, 2> DataCEF{QStringLiteral("2282828222288822222282222202222020222022222202222202222022222022"),
                                 QStringLiteral("2282828222288822222282222202222020222022222202222202222022222022")};
  QString DataBEF = QStringLiteral("FF00FF00FF00FF00");
  std::array<QString, 3> StampPM{QStringLiteral("00"), QStringLiteral("FF"), QStringLiteral("FD")};  // row texts
  int ImageNumPM0 = 0;                                   // IMAGE: selected row = image number
  QString ImageNumPM1 = QStringLiteral("00: Opening");   // SPRITE START: the selected row's text
  std::array<std::int64_t, 6> mFlip{};
  std::array<std::int64_t, 6> mRotete{};
  std::int64_t mVideo = 0;
  std::int64_t mPlayNow = 0;
  std::int64_t mMusicPlay = 0;
  std::array<int, 4> SpriteNumPM{};                      // selected rows = sprite numbers
  std::array<int, 5> OctavePM{4, 4, 4, 4, 4};            // selected rows = octaves
  std::array<QString, 6> TonePM{"0", "0", "0", "0", "0", "0"};   // selected row texts
  std::array<QString, 5> PitchPM{"0", "0", "0", "0", "0"};       // selected row texts
  std::array<int, 4> SoundNumPM{};                       // selected rows = channels
  QString TempoPM = QStringLiteral("0");
  QString MMLEF = QStringLiteral("$CDEFGAB>C");
  QString MMLNumPM = QStringLiteral("0");
  std::array<bool, 8> OutPortCB{};
  QString BpsCB = QStringLiteral("115200");
};

using revidozforms::Written;

// The value of coordinate field index (0-14) that the forms carry: the number its text begins
// with, held within its slider's range, so the text form, the packet and Apply draw the same.
std::int64_t coordinate(const PanState& s, int index);
// Whether a coordinate field's text is exactly value written as a decimal number, or on the way
// to one as it is typed ("", "-", "12."): a sign, digits, a point and zeros after it, nothing
// else. Any other text, though it begins with the value ("12abc", "12 34"), is rewritten, so
// that the field holds what the forms carry.
bool fieldShows(const QString& text, int value);

// One builder per command, in command-list order (rows 0-21).
Written PCClear(const PanState& s);
Written PCLine(const PanState& s);
Written PCCircle(const PanState& s);
Written PCStamp(const PanState& s);
Written PCStamp1(const PanState& s);
Written PCStamps(const PanState& s);
Written PCImage(const PanState& s);
Written PCVideo(const PanState& s);
Written PCSpriteStart(const PanState& s);
Written PCSpriteCreate(const PanState& s);
Written PCSpriteMove(const PanState& s);
Written PCSpriteFlip(const PanState& s);
Written PCSpriteRotate(const PanState& s);
Written PCSpriteUser(const PanState& s);
Written PCSound(const PanState& s);
Written PCSound1(const PanState& s);
Written PCMusicScore(const PanState& s);
Written PCMusicPlay(const PanState& s);
Written PCMusicLoad(const PanState& s);
Written PCReset(const PanState& s);
Written PCOut(const PanState& s);
Written PCBps(const PanState& s);

inline constexpr int kCommandRows = 22;
inline constexpr int kBpsRow = 21;
// The rate a BPS field's text gives: a whole positive number of decimal digits, blanks around it
// allowed; nothing for any other text ("fast", "115 200", "9600.5", "-1").
std::optional<std::int64_t> bpsRate(const QString& text);
// Why the page of row cannot write its command as the board would read it, naming the field;
// empty when it can. BPS refuses text that is no rate and a rate whose low 16 bits, all the
// command carries, are 0 (65536, 131072). The page's forms are then empty, and Copy and Apply
// say this instead.
QString fieldRefusal(int row, const PanState& s);
// The builder of command-list row 0-21; std::nullopt for any other row.
std::optional<Written> buildRow(int row, const PanState& s);
// Apply is off on the five sound and music rows, which the simulator does not carry out.
bool applyEnabled(int row);

// The text of a list row in front of its first ":" (the whole text without one).
QString rowCode(const QString& rowText);

// ---- Copies ----

// What a copy button puts on the clipboard: a BASIC print statement of the text form (index 0,
// as a string) or of the packet form (index 1).
QString copyLine(int index, const QString& form);
// The warning for a copied line longer than the board's line editor takes; empty when it fits.
QString copyWarning(const QString& line);

// ---- Picture popups ----

// "FF", "00" to "AF", "FD", "FE": the 179 rows of the STAMPS and SPRITE CREATE picture popups.
QStringList stampRows();
// The row of those popups that names picture number n: 0 ("FF") for 255 and for the numbers
// without a picture (176-252 and anything outside 0-255), 177 for 253, 178 for 254, else n + 1.
int stampRowOfPicture(std::int64_t n);
// Row 24 of the 25-row start list is "FF: Stop"; rows 8-23 the plain colours 0x10-0x1F.
inline constexpr int kStartListColourRow = 8;

// ---- Data areas ----

// The normal form of a pixel-data text: line ends, surrounding white space and blanks removed,
// upper case, every UTF-8 byte that is not a hex digit replaced by the fill digit (the hex digit
// of fillIndex, 0-15), and cut to limit digits, the picture's length (0: no limit).
QString normaliseData(const QString& text, int fillIndex, int limit = 0);
// Whether the area must be rewritten: its text differs from the normal form, letter case
// included (the forms carry upper-case hex only).
bool needsRewrite(const QString& current, const QString& normal);

// ---- Quick buttons ----

enum class QuickPopup { Clear, Image, SpriteStart };
// The caption a quick popup's row gives its button ("Clear d", "SpriteStop FF", ...).
QString quickCaption(QuickPopup popup, const QString& rowText);
// The code a quick button's caption carries: its second blank-separated word read as hex
// (0 without one or without leading hex digits).
std::int64_t quickCode(const QString& caption);

}  // namespace panbuilders
