/*
 * Holds the fixed data from which the assistant window is laid out: its controls, pages,
 * coordinate rows, control sets, event wiring and popup rows. Small constexpr helpers turn short
 * argument lists into full control records, and the coordinate rows are written once and feed both
 * the control list and the table given to other code. Popup row lists and the lookup by name are
 * built on first use and then kept. The tables depend on each other by position, since a page
 * number is also a command row, and compile-time checks guard several table sizes.
 */
#include "graphicsboard/PanEditWinTables.h"

#include <QHash>

#include <array>
#include <cstring>

namespace paneditwin {

namespace {

// The other helpers start from this record and then overwrite the fields they care about. The
// initialiser is positional, so it must keep the member order of ControlSpec; a member inserted
// there without a value here would shift the ones after it.
constexpr ControlSpec make(const char* name, int index, Kind kind, int page, int left, int top,
                           int width, int height, int step) {
  return ControlSpec{name, index, kind, page, left, top, width, height, "", Rows::None, -1,
                     0, 0, 0, 0, Align::Default, 0, 0, "", step};
}

// Labels have a fixed height of 20 and are right-aligned unless told otherwise, so captions end
// next to the control they describe.
constexpr ControlSpec label(const char* name, int index, int page, int left, int top, int width,
                            const char* text, int step, Align align = Align::Right) {
  ControlSpec c = make(name, index, Kind::Label, page, left, top, width, 20, step);
  c.text = text;
  c.align = align;
  c.flags = Transparent;
  return c;
}

// Every slider belongs to the xySld set and has the same size, so a row supplies just its
// position, range and starting value.
constexpr ControlSpec slider(int index, int page, int left, int top, int minimum, int maximum,
                             int value, int step) {
  ControlSpec c = make("xySld", index, Kind::Slider, page, left, top, 280, 23, step);
  c.minimum = minimum;
  c.maximum = maximum;
  c.value = value;
  return c;
}

// The arrows take no focus, so pressing them leaves the keyboard in the field the user was typing
// in.
constexpr ControlSpec arrows(int index, int page, int left, int top, int step) {
  ControlSpec c = make("xyUD", index, Kind::UpDownArrows, page, left, top, 13, 23, step);
  c.flags = NoFocus;
  return c;
}

constexpr ControlSpec field(const char* name, int index, int page, int left, int top, int width,
                            int step) {
  return make(name, index, Kind::TextField, page, left, top, width, 22, step);
}

// A selected value of -1 leaves the popup without a chosen row. The height comes last, after the
// step, because only the small popups of the quick-button row depart from 20.
constexpr ControlSpec popup(const char* name, int index, int page, int left, int top, int width,
                            Rows rows, int selected, int step, int height = 20) {
  ControlSpec c = make(name, index, Kind::PopupMenu, page, left, top, width, height, step);
  c.rows = rows;
  c.selected = selected;
  return c;
}

// Unlike a popup, a combo box also accepts typed text, so its rows are suggestions and not the
// full set of values.
constexpr ControlSpec combo(const char* name, int page, int left, int top, int width, Rows rows,
                            int selected, int step) {
  ControlSpec c = make(name, kSingle, Kind::ComboBox, page, left, top, width, 20, step);
  c.rows = rows;
  c.selected = selected;
  c.flags = Editable;
  return c;
}

// The kind and height are parameters because the quick buttons use the same record with
// Kind::TxBBB and a height of 22.
constexpr ControlSpec button(const char* name, int index, int page, int left, int top, int width,
                             const char* text, int step, Kind kind = Kind::PushButton,
                             int height = 20) {
  ControlSpec c = make(name, index, kind, page, left, top, width, height, step);
  c.text = text;
  return c;
}

// The check boxes all stand on page 20, the OUT command, so the page and the step are fixed here.
constexpr ControlSpec check(int index, int left, int top, int width, const char* text) {
  ControlSpec c = make("OutPortCB", index, Kind::CheckBox, 20, left, top, width, 20, 5);
  c.text = text;
  return c;
}

// The width is that of the whole control and segment that of one segment, so the two should agree:
// four rotations of 40 fill 160, and two play states of 69 fill 138. The first segment starts out
// chosen.
constexpr ControlSpec segments(const char* name, int index, int page, int left, int top,
                               int width, Rows rows, int segment, int step) {
  ControlSpec c = make(name, index, Kind::SegmentedControl, page, left, top, width, 24, step);
  c.rows = rows;
  c.selected = 0;
  c.segment = segment;
  return c;
}

// A limit of 0 means no limit and an empty mask lets any character in. The flags are given in full
// by the caller, because the areas differ in line breaks, scrolling and what the Tab key does.
constexpr ControlSpec area(const char* name, int index, int page, int left, int top, int width,
                           int height, const char* text, std::uint16_t flags, int limit,
                           int step, const char* mask = "") {
  ControlSpec c = make(name, index, Kind::TextArea, page, left, top, width, height, step);
  c.text = text;
  c.flags = flags;
  c.limit = limit;
  c.mask = mask;
  return c;
}

// Canvases are transparent and take no focus, so a click on a picker does not move the keyboard
// away from a field.
constexpr ControlSpec canvas(const char* name, int index, Kind kind, int page, int left, int top,
                             int width, int height, int step) {
  ControlSpec c = make(name, index, kind, page, left, top, width, height, step);
  c.flags = Transparent | NoFocus;
  return c;
}

// Both DataCEF areas start with this text and both have a limit of 64 characters, so a replacement
// must stay within that length.
constexpr const char* kSample =
    "2282828222288822222282222202222020222022222202222202222022222022";

// One coordinate row: label, slider, arrows and field of index i.
struct Coord {
  // The page is also the row of the command in the command list, and the text handler of the
  // coordinate fields uses it to decide which command to build.
  int index, page;
  int labelLeft, labelTop, labelWidth;
  const char* caption;
  int sliderLeft, sliderTop, minimum, maximum, value;
  int arrowsLeft, arrowsTop;
  int fieldLeft, fieldTop, fieldWidth;
};

// Entry i must carry index i, because the helpers below look a row up by position and give that
// position to the controls. The first entry reads: row 0 on page 1, label at (0, 370) with width
// 45, slider at (54, 370) running from 0 to 80 and starting at 20, arrows at (410, 370), field at
// (346, 370) with width 59. Row 6 is the only one whose range starts at 1.
constexpr std::array<Coord, 15> kCoords{{
    {0, 1, 0, 370, 45, "x1:", 54, 370, 0, 80, 20, 410, 370, 346, 370, 59},
    {1, 1, 0, 402, 45, "y1:", 54, 402, 0, 45, 5, 410, 402, 346, 402, 59},
    {2, 1, 0, 434, 45, "x2:", 54, 434, 0, 80, 60, 410, 434, 346, 434, 59},
    {3, 1, 0, 466, 45, "y2:", 54, 466, 0, 45, 40, 410, 466, 346, 466, 59},
    {4, 2, 0, 370, 45, "xc:", 56, 370, 0, 80, 40, 412, 370, 348, 370, 59},
    {5, 2, 0, 402, 45, "yc:", 55, 402, 0, 80, 22, 411, 402, 347, 402, 59},
    {6, 2, 0, 436, 45, "ra:", 55, 436, 1, 240, 20, 411, 436, 347, 436, 59},
    {7, 3, 0, 370, 45, "px:", 54, 370, 0, 80, 40, 410, 370, 346, 370, 59},
    {8, 3, 0, 402, 45, "py:", 54, 402, 0, 45, 22, 410, 402, 346, 402, 59},
    {9, 4, 11, 370, 30, "px:", 53, 370, 0, 80, 40, 409, 370, 345, 370, 59},
    {10, 4, 10, 402, 30, "py:", 52, 402, 0, 45, 22, 408, 402, 344, 402, 59},
    {11, 5, 9, 370, 30, "px:", 51, 370, 0, 80, 40, 407, 370, 342, 370, 60},
    {12, 5, 8, 402, 30, "py:", 50, 402, 0, 45, 22, 406, 402, 342, 402, 59},
    {13, 10, 9, 429, 30, "px:", 51, 429, 0, 80, 40, 407, 429, 343, 429, 59},
    {14, 10, 8, 461, 30, "py:", 50, 461, 0, 45, 22, 406, 461, 342, 461, 59},
}};

// The four parts of a row have separate helpers because some rows are split over two steps: row 5
// has its label and field in step 0 and its slider and arrows in step 1.
constexpr ControlSpec coordLabel(int i, int step) {
  const Coord& r = kCoords[i];
  return label("xyLv", i, r.page, r.labelLeft, r.labelTop, r.labelWidth, r.caption, step);
}
constexpr ControlSpec coordSlider(int i, int step) {
  const Coord& r = kCoords[i];
  return slider(i, r.page, r.sliderLeft, r.sliderTop, r.minimum, r.maximum, r.value, step);
}
constexpr ControlSpec coordArrows(int i, int step) {
  const Coord& r = kCoords[i];
  return arrows(i, r.page, r.arrowsLeft, r.arrowsTop, step);
}
constexpr ControlSpec coordField(int i, int step) {
  const Coord& r = kCoords[i];
  return field("xyEF", i, r.page, r.fieldLeft, r.fieldTop, r.fieldWidth, step);
}

// Expands to four list entries in the order label, slider, arrows, field, so one use adds four to
// the control count checked further down.
#define KW_ROW(i, step) coordLabel(i, step), coordSlider(i, step), coordArrows(i, step), coordField(i, step)

// The sound page's channel row i (0-3) at top 369 + 32 i.
#define KW_CHANNEL(i, caption)                                                   \
  label("OctaveLv", i, 14, 5, 369 + 32 * i, 60, caption, 4),                     \
      popup("OctavePM", i, 14, 70, 369 + 32 * i, 60, Rows::Octave, 4, 4),        \
      label("ToneLV", i, 14, 137, 369 + 32 * i, 40, "Tone: ", 4),                \
      popup("TonePM", i, 14, 181, 369 + 32 * i, 60, Rows::Tone, 0, 4),           \
      label("PitchLV", i, 14, 241, 369 + 32 * i, 43, "Pitch: ", 4),              \
      popup("PitchPM", i, 14, 290, 369 + 32 * i, 60, Rows::Pitch, 0, 4),         \
      button("MuteBtn", i, 14, 365, 369 + 32 * i, 53, "Mute", 4)

// Adds flags to those the helper has already set instead of replacing them, so a popup given
// DefaultFont keeps whatever it had.
constexpr ControlSpec withFlags(ControlSpec c, std::uint16_t flags) {
  c.flags |= flags;
  return c;
}

// Positions are in window coordinates, also for controls on a page: the page panel starts at top
// 363, and a page control at top 367 therefore lies 4 below the panel's upper edge. Entries are
// grouped by ascending step, and their page must be kNoPage or a position in kPages. Page 19,
// RESET, takes no arguments and has no controls here. A new member of a set also needs the set's
// count raised in kSets and the size check below changed.
const ControlSpec kControls[] = {
    // ---- Step 0: the command list, the simulator, the page panel, rows 0-4 and more.
    popup("CommandPM", kSingle, kNoPage, 72, 338, 280, Rows::Commands, -1, 0),
    withFlags(make("PanCan", kSingle, Kind::RevIdozCan, kNoPage, 20, 15, 400, 225, 0), NoFocus),
    make("CmdPP", kSingle, Kind::PagePanel, kNoPage, 0, 363, 440, 202, 0),
    KW_ROW(0, 0),
    KW_ROW(1, 0),
    KW_ROW(2, 0),
    KW_ROW(3, 0),
    KW_ROW(4, 0),
    coordLabel(5, 0),
    coordField(5, 0),
    label("cLv", 0, 0, 0, 367, 45, "cn: ", 0),
    label("cLv", 1, 1, 0, 495, 45, "cn: ", 0),
    label("cLv", 2, 2, 0, 468, 45, "cn: ", 0),
    popup("ColorPM", 1, 1, 54, 495, 180, Rows::Palette, 0, 0),
    popup("ColorPM", 2, 2, 54, 468, 123, Rows::Palette, 0, 0),

    // ---- Step 1: the rest of row 5, rows 6-10, the labels and fields of rows 11 and 12.
    coordSlider(5, 1),
    coordArrows(5, 1),
    KW_ROW(6, 1),
    KW_ROW(7, 1),
    KW_ROW(8, 1),
    KW_ROW(9, 1),
    KW_ROW(10, 1),
    coordField(11, 1),
    coordLabel(11, 1),
    coordField(12, 1),
    coordLabel(12, 1),
    popup("ColorPM", 3, 3, 54, 436, 180, Rows::Palette, 0, 1),
    label("cLv", 3, 3, 0, 436, 45, "tc: ", 1),
    popup("ColorPM", 4, 4, 52, 436, 180, Rows::Palette, 0, 1),
    label("cLv", 4, 4, 0, 436, 40, "cn: ", 1),

    // ---- Step 2: CLEAR's colour, the STAMPS, IMAGE, VIDEO and SPRITE START pages.
    popup("ColorPM", 0, 0, 57, 367, 180, Rows::Palette, 0, 2),
    coordSlider(11, 2),
    coordArrows(11, 2),
    coordSlider(12, 2),
    coordArrows(12, 2),
    label("StampLv", 0, 5, 0, 432, 45, "si: ", 2),
    popup("StampPM", 1, 9, 53, 436, 80, Rows::StampStart, 0, 2),
    withFlags(popup("StampPM", 0, 5, 51, 431, 80, Rows::None, -1, 2), DefaultFont),
    label("FliipLv", 0, 5, 0, 486, 50, "[fs]:", 2),
    segments("FlipSC", 0, 5, 51, 485, 80, Rows::OffOn, 40, 2),
    label("RotateLv", 0, 5, 0, 518, 50, "[ra]:", 2),
    segments("RotateSC", 0, 5, 51, 517, 160, Rows::Rotations, 40, 2),
    label("Label14", kSingle, 6, 0, 367, 50, "in: ", 2),
    popup("ImageNumPM", 0, 6, 55, 367, 180, Rows::Images, 0, 2),
    label("Label16", kSingle, 6, 30, 397, 158, "Select image by clicking...", 2, Align::Left),
    canvas("imgcan", 0, Kind::PcImgCan, 6, 30, 417, 380, 121, 2),
    label("Label15", kSingle, 7, 0, 370, 50, "os: ", 2),
    segments("SegmentedControl3", kSingle, 7, 54, 368, 80, Rows::OffOn, 40, 2),
    label("Label6", kSingle, 8, 0, 367, 156, "Background Image or Color: ", 2),
    popup("ImageNumPM", 1, 8, 168, 367, 180, Rows::Start, 0, 2),

    // ---- Step 3: the sprite pages.
    label("SpriteNumLV", 0, 9, 0, 367, 50, "Sprite #: ", 3),
    popup("SpriteNumPM", 0, 9, 53, 367, 80, Rows::SpriteNumbers, 0, 3),
    label("StampLv", 1, 9, 0, 437, 50, "si: ", 3),
    label("SpriteNumLV", 1, 10, 0, 367, 50, "Sprite #: ", 3),
    popup("SpriteNumPM", 1, 10, 55, 367, 80, Rows::SpriteNumbers, 0, 3),
    KW_ROW(13, 3),
    KW_ROW(14, 3),
    label("SpriteNumLV", 2, 11, 0, 367, 50, "Sprite #: ", 3),
    popup("SpriteNumPM", 2, 11, 55, 367, 80, Rows::SpriteNumbers, 0, 3),
    label("FliipLv", 1, 11, 0, 423, 50, "Flip:", 3),
    segments("FlipSC", 1, 11, 55, 423, 80, Rows::OffOn, 40, 3),
    label("SpriteNumLV", 3, 12, 0, 367, 50, "Sprite #: ", 3),
    popup("SpriteNumPM", 3, 12, 55, 367, 80, Rows::SpriteNumbers, 0, 3),
    label("RotateLv", 1, 12, 0, 427, 50, "Rotate:", 3),
    segments("RotateSC", 1, 12, 55, 426, 160, Rows::Rotations, 40, 3),
    label("SpriteNumLV", 4, 13, 0, 367, 50, "User #: ", 3),
    popup("StampPM", 2, 13, 57, 367, 80, Rows::StampUser, 0, 3),
    label("cLv", 5, 13, 0, 423, 45, "tc: ", 3),
    popup("ColorPM", 5, 13, 57, 423, 123, Rows::Palette, 0, 3),

    // ---- Step 4: SOUND, SOUND1 and MUSIC SCORE.
    KW_CHANNEL(0, "0. Octave: "),
    KW_CHANNEL(1, "1. Octave: "),
    KW_CHANNEL(2, "2. Octave: "),
    KW_CHANNEL(3, "3. Octave: "),
    label("SoundNumLv", 0, 15, 0, 367, 60, "Sound #: ", 4),
    popup("SoundNumPM", 0, 15, 65, 367, 60, Rows::SoundNumbers, 0, 4),
    label("OctaveLv", 4, 15, 0, 399, 60, "Octave: ", 4),
    popup("OctavePM", 4, 15, 65, 399, 60, Rows::Octave, 4, 4),
    label("ToneLV", 4, 15, 132, 399, 40, "Tone: ", 4),
    popup("TonePM", 4, 15, 176, 399, 60, Rows::Tone, 0, 4),
    label("PitchLV", 4, 15, 236, 399, 43, "Pitch: ", 4),
    popup("PitchPM", 4, 15, 285, 399, 60, Rows::PitchLower, 0, 4),
    button("MuteBtn", 4, 15, 360, 399, 53, "Mute", 4),
    label("SoundNumLv", 1, 16, 0, 367, 60, "Sound #: ", 4),
    popup("SoundNumPM", 1, 16, 65, 367, 60, Rows::SoundNumbers, 0, 4),
    label("Label9", kSingle, 16, 137, 367, 35, "Play: ", 4),
    segments("PlaySC", kSingle, 16, 177, 367, 189, Rows::PlayWhen, 94, 4),
    label("Label10", kSingle, 16, 0, 399, 60, "Tempo: ", 4),
    popup("TempoPM", kSingle, 16, 65, 399, 60, Rows::Tempo, 0, 4),
    label("ToneLV", 5, 16, 137, 399, 40, "Tone: ", 4),
    popup("TonePM", 5, 16, 181, 399, 60, Rows::Tone, 0, 4),
    label("ToneLV", 6, 16, 20, 429, 40, "MML: ", 4),
    area("MMLEF", kSingle, 16, 65, 429, 355, 58, "$CDEFGAB>C", MultiLine | VScroll | TabMovesFocus,
         0, 4),

    // ---- Step 5: MUSIC PLAY, MUSIC LOAD, OUT, BPS, the stamp data and the first pickers.
    label("Label11", kSingle, 17, 11, 367, 35, "Play: ", 5),
    segments("PlayPlaySC", kSingle, 17, 51, 367, 138, Rows::PlayStop, 69, 5),
    label("SoundNumLv", 2, 17, 3, 399, 60, "Sound #: ", 5),
    popup("SoundNumPM", 2, 17, 68, 399, 60, Rows::SoundNumbers, 0, 5),
    label("SoundNumLv", 3, 18, 0, 367, 60, "Sound #: ", 5),
    popup("SoundNumPM", 3, 18, 65, 367, 60, Rows::SoundNumbers, 0, 5),
    label("MMLNumLv", kSingle, 18, 0, 397, 60, "MML #: ", 5),
    popup("MMLNumPM", kSingle, 18, 65, 397, 60, Rows::MmlNumbers, 0, 5),
    label("KinLv", kSingle, 20, 11, 367, 144, "OUT PORT ON/OFF:", 5, Align::Left),
    check(0, 55, 399, 65, "OUT 1"),
    check(1, 130, 399, 65, "OUT 2"),
    check(2, 205, 399, 65, "OUT 3"),
    check(3, 280, 399, 65, "OUT 4"),
    check(4, 55, 423, 63, "OUT 5"),
    check(5, 130, 423, 65, "OUT 6"),
    check(6, 205, 423, 65, "OUT 7"),
    check(7, 280, 423, 65, "OUT 8"),
    label("Label12", kSingle, 21, 0, 367, 52, "BPS: ", 5),
    combo("BpsCB", 21, 57, 367, 97, Rows::Rates, 10, 5),
    label("cLv", 6, 3, 0, 495, 45, "ccc..:", 5),
    area("DataCEF", 0, 3, 54, 495, 172, 63, kSample, MultiLine | VScroll, 64, 5),
    area("DataBEF", kSingle, 4, 52, 496, 128, 22, "FF00FF00FF00FF00", VScroll, 16, 5),
    label("cLv", 7, 4, 0, 496, 45, "ccc..:", 5),
    label("cLv", 8, 13, 0, 484, 45, "ccc..:", 5),
    area("DataCEF", 1, 13, 54, 482, 192, 63, kSample, MultiLine | VScroll, 64, 5,
         "0123456789ABCDEF"),
    canvas("palcan", 0, Kind::PcPalCan, 0, 34, 395, 384, 24, 5),
    canvas("palcan", 1, Kind::PcPalCan, 1, 35, 522, 384, 24, 5),
    canvas("palcan", 2, Kind::PcPalCan, 2, 36, 500, 384, 24, 5),

    // ---- Step 6: pickers and page buttons, the command line, the timer, two quick buttons.
    canvas("palcan", 3, Kind::PcPalCan, 3, 39, 463, 384, 24, 6),
    canvas("palcan", 4, Kind::PcPalCan, 4, 31, 463, 384, 24, 6),
    canvas("palcan", 5, Kind::PcPalCan, 13, 36, 450, 384, 24, 6),
    canvas("imgcan", 1, Kind::PcImgCan, 8, 30, 399, 380, 121, 6),
    canvas("palcan", 6, Kind::PcPalCan, 8, 28, 529, 384, 24, 6),
    canvas("sprcan", 2, Kind::Canvas, 11, 145, 368, 192, 48, 6),
    canvas("sprcan", 3, Kind::Canvas, 12, 145, 368, 192, 48, 6),
    canvas("sprcan", 1, Kind::Canvas, 10, 145, 368, 192, 48, 6),
    canvas("sprcan", 0, Kind::Canvas, 9, 145, 368, 192, 48, 6),
    button("ExeBtn1", kSingle, 13, 271, 516, 60, "Apply", 6),
    button("ExeBtn2", kSingle, 9, 205, 436, 60, "Apply", 6),
    canvas("sprprev", 1, Kind::Canvas, 9, 145, 436, 48, 48, 6),
    canvas("sprprev", 2, Kind::Canvas, 13, 145, 368, 48, 48, 6),
    canvas("sprprev", 0, Kind::Canvas, 5, 152, 434, 48, 48, 6),
    button("StampPB", 0, 5, 51, 458, 80, "Select", 6),
    button("StampPB", 1, 9, 53, 464, 80, "Select", 6),
    button("EditBWSprPB", kSingle, 4, 192, 496, 80, "Edit", 6),
    button("EditColSprPB", 0, 3, 238, 498, 80, "Edit", 6),
    button("EditColSprPB", 1, 13, 271, 483, 60, "Edit", 6),
    field("CmdEF", 0, kNoPage, 54, 281, 300, 6),
    field("CmdEF", 1, kNoPage, 54, 308, 300, 6),
    label("Label1", kSingle, kNoPage, 0, 281, 50, "Text: ", 6),
    label("Label2", kSingle, kNoPage, 0, 308, 50, "Binary: ", 6),
    label("Label3", kSingle, kNoPage, 0, 338, 65, "Command: ", 6),
    make("OpenDelayTimer", kSingle, Kind::Timer, kNoPage, 0, 0, 0, 0, 6),
    button("CopyBtn", 0, kNoPage, 360, 281, 60, "Copy", 6),
    button("CopyBtn", 1, kNoPage, 360, 308, 60, "Copy", 6),
    button("ExeBtn", kSingle, kNoPage, 360, 338, 60, "Apply", 6),
    button("ResetBB", kSingle, kNoPage, 34, 247, 60, "Reset", 6, Kind::TxBBB, 22),
    button("ClearBB", kSingle, kNoPage, 223, 247, 70, "Clear 0", 6, Kind::TxBBB, 22),

    // ---- Step 7: the rest of the quick-button row.
    button("ImageBB", kSingle, kNoPage, 323, 247, 70, "Image 0", 7, Kind::TxBBB, 22),
    popup("PopupMenu1", kSingle, kNoPage, 296, 245, 22, Rows::Palette, -1, 7, 22),
    popup("PopupMenu2", kSingle, kNoPage, 395, 245, 22, Rows::Images, -1, 7, 22),
    button("SpriteStartBB", kSingle, kNoPage, 98, 247, 95, "SpriteStart 0", 7, Kind::TxBBB, 22),
    popup("PopupMenu3", kSingle, kNoPage, 196, 245, 22, Rows::Start, -1, 7, 22),
};

#undef KW_ROW
#undef KW_CHANNEL

// Made from the same macro list as the set classes, so the names here and the class names cannot
// drift apart. A single control gets a count of 0, which tells it from a set.
const DirectoryEntry kDirectory[] = {
#define KW_S(name, kind) {#name, Kind::kind, 0},
#define KW_M(name, kind, n) {#name, Kind::kind, n},
    KW_PANEDIT_DIRECTORY(KW_S, KW_M)
#undef KW_S
#undef KW_M
};

// The position is the page number, the row in the command popup and the value in the handlers' Row
// enum, so SPRITE FLIP at position 11 is page 11 and kSpriteFlip. Moving an entry means changing
// the pages in kControls and kCoords and that enum with it. The second text names the window's
// builder method for the page.
const PageSpec kPages[] = {
    {"CLEAR cn (0)", "PCClear"},
    {"LINE x1 y1 x2 y2 cn (1)", "PCLine"},
    {"CIRCLE xc yc ra cn (14, #E)", "PCCircle"},
    {"STAMP px py tc cc...c (2)", "PCStamp"},
    {"STAMP1 px py cn cccccccccccccccc (3)", "PCStamp1"},
    {"STAMPS px py si [fs] [ra] (20, #14)", "PCStamps"},
    {"IMAGE in (4)", "PCImage"},
    {"VIDEO os (5)", "PCVideo"},
    {"SPRITE START in (6)", "PCSpriteStart"},
    {"SPRITE CREATE sn si (7)", "PCSpriteCreate"},
    {"SPRITE MOVE sn px py (8)", "PCSpriteMove"},
    {"SPRITE FLIP sn fs (16, #10)", "PCSpriteFlip"},
    {"SPRITE ROTATE sn ra ((17, #11)", "PCSpriteRotate"},
    {"SPRITE USER sn tc cc...c (18, #12)", "PCSpriteUser"},
    {"SOUND o0 s0 o1 s1 o2 s2 o3 s3 (9)", "PCSound"},
    {"SOUND1 cn on sn (10, #A)", "PCSound1"},
    {"MUSIC SCORE ch pn tt mm (11, #B)", "PCMusicScore"},
    {"MUSIC PLAY ss [ch] (12, #C)", "PCMusicPlay"},
    {"MUSIC LOAD ch mn (21, #15)", "PCMusicLoad"},
    {"RESET (13, #D)", "PCReset"},
    {"OUT pf (15, #F)", "PCOut"},
    {"BPS rrrr (19, #13)", "PCBps"},
};
// Catches an added or dropped page at compile time, but not two entries that have changed places.
static_assert(std::size(kPages) == kPageCount);

// The rows as the tables outside see them, from the one list of coordinate rows.
constexpr std::array<CoordinateRow, kCoords.size()> kCoordinateRows = [] {
  // Runs at compile time and copies just the caption, page and range out of kCoords. The order
  // stays the same, so the index of a field or slider is also its position in this table.
  std::array<CoordinateRow, kCoords.size()> rows{};
  for (std::size_t i = 0; i < kCoords.size(); ++i)
    rows[i] = {kCoords[i].caption, kCoords[i].page, kCoords[i].minimum, kCoords[i].maximum, kCoords[i].value};
  return rows;
}();

// The third value is the number of members, which carry the indexes from 0 up to one less: palcan
// has 7, so its last member is palcan(6). The indexes used in kControls must fill that range for
// each set.
const SetSpec kSets[] = {
    {"xyLv", Kind::Label, 15, 0},
    {"xySld", Kind::Slider, 15, 0},
    {"xyUD", Kind::UpDownArrows, 15, 0},
    {"xyEF", Kind::TextField, 15, 0},
    {"cLv", Kind::Label, 9, 0},
    {"ColorPM", Kind::PopupMenu, 6, 1},
    {"FliipLv", Kind::Label, 2, 0},
    {"RotateLv", Kind::Label, 2, 0},
    {"FlipSC", Kind::SegmentedControl, 2, 0},
    {"RotateSC", Kind::SegmentedControl, 2, 0},
    {"ImageNumPM", Kind::PopupMenu, 2, 0},
    {"SpriteNumPM", Kind::PopupMenu, 4, 0},
    {"StampPM", Kind::PopupMenu, 3, 1},
    {"SpriteNumLV", Kind::Label, 5, 0},
    {"OctaveLv", Kind::Label, 5, 0},
    {"OctavePM", Kind::PopupMenu, 5, 0},
    {"ToneLV", Kind::Label, 7, 0},
    {"TonePM", Kind::PopupMenu, 6, 0},
    {"PitchLV", Kind::Label, 5, 0},
    {"PitchPM", Kind::PopupMenu, 5, 0},
    {"MuteBtn", Kind::PushButton, 5, 0},
    {"SoundNumLv", Kind::Label, 4, 0},
    {"SoundNumPM", Kind::PopupMenu, 4, 0},
    {"OutPortCB", Kind::CheckBox, 8, 0},
    {"DataCEF", Kind::TextArea, 2, 0},
    {"StampLv", Kind::Label, 2, 0},
    {"imgcan", Kind::PcImgCan, 2, 0},
    {"palcan", Kind::PcPalCan, 7, 0},
    {"sprcan", Kind::Canvas, 4, 2},
    {"sprprev", Kind::Canvas, 3, 1},
    {"StampPB", Kind::PushButton, 2, 0},
    {"EditColSprPB", Kind::PushButton, 2, 0},
    {"CmdEF", Kind::TextField, 2, 0},
    {"CopyBtn", Kind::PushButton, 2, 0},
};
// The same number of set classes is made from the directory, so a new set has to be entered in
// both places.
static_assert(std::size(kSets) == 34);

// An entry names a control or a whole set; for a set the one handler serves all members and is
// told the index. A control with two events has two entries, as xyUD, xyEF and StampPM do. The
// window's own opening and the FileClose command are not listed here.
const Wiring kWiring[] = {
    {"CommandPM", Event::Change, Handler::CommandPM_Change},
    {"CmdPP", Event::Change, Handler::CmdPP_Change},
    {"xySld", Event::ValueChanged, Handler::xySld_ValueChanged},
    {"xyUD", Event::Down, Handler::xyUD_Down},
    {"xyUD", Event::Up, Handler::xyUD_Up},
    {"xyEF", Event::TextChange, Handler::xyEF_TextChange},
    {"xyEF", Event::Open, Handler::xyEF_Open},
    {"ColorPM", Event::Change, Handler::ColorPM_Change},
    {"FlipSC", Event::Action, Handler::FlipSC_Action},
    {"RotateSC", Event::Action, Handler::RotateSC_Action},
    {"ImageNumPM", Event::Change, Handler::ImageNumPM_Change},
    {"SegmentedControl3", Event::Action, Handler::SegmentedControl3_Action},
    {"SpriteNumPM", Event::Change, Handler::SpriteNumPM_Change},
    {"StampPM", Event::Open, Handler::StampPM_Open},
    {"StampPM", Event::Change, Handler::StampPM_Change},
    {"OctavePM", Event::Change, Handler::OctavePM_Change},
    {"TonePM", Event::Change, Handler::TonePM_Change},
    {"PitchPM", Event::Change, Handler::PitchPM_Change},
    {"MuteBtn", Event::Action, Handler::MuteBtn_Action},
    {"SoundNumPM", Event::Change, Handler::SoundNumPM_Change},
    {"TempoPM", Event::Change, Handler::TempoPM_Change},
    {"PlaySC", Event::Action, Handler::PlaySC_Action},
    {"MMLEF", Event::TextChange, Handler::MMLEF_TextChange},
    {"PlayPlaySC", Event::Action, Handler::PlayPlaySC_Action},
    {"MMLNumPM", Event::Change, Handler::MMLNumPM_Change},
    {"BpsCB", Event::Change, Handler::BpsCB_Change},
    {"OutPortCB", Event::Action, Handler::OutPortCB_Action},
    {"DataCEF", Event::TextChange, Handler::DataCEF_TextChange},
    {"DataBEF", Event::TextChange, Handler::DataBEF_TextChange},
    {"imgcan", Event::ImgClicked, Handler::imgcan_imgclicked},
    {"palcan", Event::PalClicked, Handler::palcan_palclicked},
    {"sprcan", Event::MouseDown, Handler::sprcan_MouseDown},
    {"ExeBtn1", Event::Action, Handler::ExeBtn1_Action},
    {"ExeBtn2", Event::Action, Handler::ExeBtn2_Action},
    {"StampPB", Event::Action, Handler::StampPB_Action},
    {"EditBWSprPB", Event::Action, Handler::EditBWSprPB_Action},
    {"EditColSprPB", Event::Action, Handler::EditColSprPB_Action},
    {"OpenDelayTimer", Event::Action, Handler::OpenDelayTimer_Action},
    {"CopyBtn", Event::Action, Handler::CopyBtn_Action},
    {"ExeBtn", Event::Action, Handler::ExeBtn_Action},
    {"ResetBB", Event::Action, Handler::ResetBB_Action},
    {"ClearBB", Event::Action, Handler::ClearBB_Action},
    {"ImageBB", Event::Action, Handler::ImageBB_Action},
    {"SpriteStartBB", Event::Action, Handler::SpriteStartBB_Action},
    {"PopupMenu1", Event::Change, Handler::PopupMenu1_Change},
    {"PopupMenu2", Event::Change, Handler::PopupMenu2_Change},
    {"PopupMenu3", Event::Change, Handler::PopupMenu3_Change},
};
// Ties the table to the number of declared handlers, so a handler added without a wiring entry
// stops the build.
static_assert(std::size(kWiring) == kHandlerCount);

// Both ends are included, so numbers(0, 15) gives sixteen rows and each row's position equals its
// number when the range starts at 0. A range that ends before it starts gives an empty list.
QStringList numbers(int from, int to) {
  QStringList rows;
  for (int i = from; i <= to; ++i) rows << QString::number(i);
  return rows;
}

// Here the argument is a count and not the last value: 16 gives "0" to "F", in capitals.
QStringList hexDigits(int count) {
  QStringList rows;
  for (int i = 0; i < count; ++i) rows << QString::number(i, 16).toUpper();
  return rows;
}

// The position is the colour number, which the palette and start lists and the palette picker all
// rely on. The trailing tab in one name is part of the stored text; shownRow removes it for
// display.
const QStringList kColourNames = {
    QStringLiteral("black (黒)"),        QStringLiteral("white (白)"),
    QStringLiteral("red (赤)"),          QStringLiteral("pink (桃)"),
    QStringLiteral("orange (橙)"),       QStringLiteral("yellow (黄)"),
    QStringLiteral("light brown (薄茶)"), QStringLiteral("brown (茶)"),
    QStringLiteral("light green (黄緑)"), QStringLiteral("green (緑)"),
    QStringLiteral("sky blue (水)"),     QStringLiteral("blue (青)"),
    QStringLiteral("dark blue (濃紺)"),   QStringLiteral("blue purple (青紫)\t"),
    QStringLiteral("red-purple (赤紫)"),  QStringLiteral("gray (灰)"),
};

// The position is the image number, the same one the image picker reports. A doubled ampersand is
// the stored form of a single one, and shownRow turns it back for display.
const QStringList kImageNames = {
    QStringLiteral("Opening"),   QStringLiteral("Field"), QStringLiteral("Road"),
    QStringLiteral("Grand && Sky"), QStringLiteral("In the water"), QStringLiteral("Sky"),
    QStringLiteral("Cosmic"),    QStringLiteral("Pond && Castle"),
};

// Builds the stored form of a list. Handlers choose rows by number and some builders receive the
// row's text, so both the order and the leading code of a row matter, not only what the user sees.
QStringList buildRows(Rows which) {
  QStringList rows;
  switch (which) {
    case Rows::None:
      break;
    case Rows::Commands:
      for (const PageSpec& p : kPages) rows << QString::fromUtf8(p.row);
      break;
    case Rows::Palette:
      // The row number is the colour number, and the prefix is its lower-case hexadecimal digit:
      // colour 13 gives a row that starts with "d: ".
      for (int i = 0; i < 16; ++i)
        rows << QString::number(i, 16) + QStringLiteral(": ") + kColourNames[i];
      break;
    case Rows::Images:
      for (int i = 0; i < 8; ++i) rows << QString::number(i) + QStringLiteral(": ") + kImageNames[i];
      break;
    case Rows::Start:
      // Images come first at rows 0 to 7, then the colours at rows 8 to 23, then Stop at row 24.
      // The first digit tells the groups apart: image 3 is written "03: " and colour 13 is written
      // "1D: " and stands at row 21. The colour picker depends on the colours following the eight
      // images.
      for (int i = 0; i < 8; ++i) rows << QStringLiteral("0%1: ").arg(i) + kImageNames[i];
      for (int i = 0; i < 16; ++i)
        rows << QStringLiteral("1%1: ").arg(QString::number(i, 16).toUpper()) + kColourNames[i];
      rows << QStringLiteral("FF: Stop (停止)");
      break;
    case Rows::SpriteNumbers:
      rows = numbers(0, 15);
      break;
    case Rows::StampStart:
      // These rows stand in StampPM(1) only until StampPM_Open fills the popup with the full stamp
      // list.
      rows = {QStringLiteral("FF"), QStringLiteral("00"), QStringLiteral("01")};
      break;
    case Rows::StampUser:
      // StampPM(2) keeps these two rows, since StampPM_Open leaves that popup alone.
      rows = {QStringLiteral("FD"), QStringLiteral("FE")};
      break;
    case Rows::Octave:
      rows = numbers(0, 7);
      break;
    case Rows::Tone:
      // Four numbers at rows 0 to 3 put Mute at row 4, the row the Mute buttons choose.
      rows = numbers(0, 3) << QStringLiteral("F: Mute");
      break;
    case Rows::Pitch:
      // The digits take rows 0 to 9, A and B rows 10 and 11, Noise row 12 and Mute row 13. The
      // Mute buttons choose row 13 by number.
      rows = numbers(0, 9) << QStringLiteral("A") << QStringLiteral("B")
                           << QStringLiteral("E: Noise") << QStringLiteral("F: Mute");
      break;
    case Rows::PitchLower:
      // Differs from the list above only in the case of the two letters, and is used on the SOUND1
      // page. Its length and order must stay the same, because one Mute handler serves both lists.
      rows = numbers(0, 9) << QStringLiteral("a") << QStringLiteral("b")
                           << QStringLiteral("E: Noise") << QStringLiteral("F: Mute");
      break;
    case Rows::SoundNumbers:
      rows = numbers(0, 3);
      break;
    case Rows::Tempo:
      // Sixteen rows, so the row number and the digit's value are the same.
      rows = hexDigits(16);
      break;
    case Rows::MmlNumbers:
      // The last row is at position 4 but its text is "FF"; the page state passes on the text, so
      // the position is not mistaken for the number.
      rows = numbers(0, 3) << QStringLiteral("FF");
      break;
    case Rows::Rates:
      // The BPS box starts at row 10 of this list, which is 115200; a rate inserted before it
      // would change the starting choice.
      for (const char* r : {"2400", "4800", "7200", "9600", "14400", "19200", "28800", "38400",
                            "57600", "76800", "115200", "230400", "460800", "921600"})
        rows << QString::fromLatin1(r);
      break;
    case Rows::OffOn:
      // The segment number serves as the value, 0 for off and 1 for on.
      rows = {QStringLiteral("OFF"), QStringLiteral("ON")};
      break;
    case Rows::Rotations:
      // The window stores the segment number and not the angle, so the order is part of the
      // meaning: segment 1 is -90 and segment 3 is 90.
      rows = {QStringLiteral("0"), QStringLiteral("-90"), QStringLiteral("180"),
              QStringLiteral("90")};
      break;
    case Rows::PlayWhen:
      // Segment 0 is the starting choice, so a score is set to play later until the user changes
      // it.
      rows = {QStringLiteral("Later"), QStringLiteral("Immediately")};
      break;
    case Rows::PlayStop:
      rows = {QStringLiteral("Stop"), QStringLiteral("Start")};
      break;
  }
  return rows;
}

}  // namespace

// The 34 sets have 179 members together and there are 36 single controls, which makes 215. The
// check notices a lost or extra entry, but not one entered under the wrong name or index.
static_assert(std::size(kControls) == 215);

// The names follow the kinds except for the two pickers, which are spelled like their classes,
// pcpalcan and pcimgcan. A value outside the enum gives an empty text and not null.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Label: return "Label";
    case Kind::Slider: return "Slider";
    case Kind::UpDownArrows: return "UpDownArrows";
    case Kind::TextField: return "TextField";
    case Kind::PopupMenu: return "PopupMenu";
    case Kind::ComboBox: return "ComboBox";
    case Kind::SegmentedControl: return "SegmentedControl";
    case Kind::PushButton: return "PushButton";
    case Kind::CheckBox: return "CheckBox";
    case Kind::TextArea: return "TextArea";
    case Kind::Canvas: return "Canvas";
    case Kind::PcPalCan: return "pcpalcan";
    case Kind::PcImgCan: return "pcimgcan";
    case Kind::PagePanel: return "PagePanel";
    case Kind::RevIdozCan: return "RevIdozCan";
    case Kind::TxBBB: return "TxBBB";
    case Kind::Timer: return "Timer";
  }
  return "";
}

// The handler list sorts handlers into five shapes by their parameters; only the name counts here,
// so the same macro is passed for all five. A handler added to that list gets its name without a
// change here.
const char* handlerName(Handler handler) {
  switch (handler) {
#define KW_H(name) \
  case Handler::name: return #name;
    KW_PANEDIT_HANDLERS(KW_H, KW_H, KW_H, KW_H, KW_H)
#undef KW_H
  }
  return "";
}

// The two picker events are spelled in lower case like the signals palclicked and imgclicked; the
// others match the enum names.
const char* eventName(Event event) {
  switch (event) {
    case Event::Open: return "Open";
    case Event::Change: return "Change";
    case Event::TextChange: return "TextChange";
    case Event::ValueChanged: return "ValueChanged";
    case Event::Down: return "Down";
    case Event::Up: return "Up";
    case Event::Action: return "Action";
    case Event::PalClicked: return "palclicked";
    case Event::ImgClicked: return "imgclicked";
    case Event::MouseDown: return "MouseDown";
  }
  return "";
}

// Gives a reference to a list that lives as long as the program, so callers may keep it without
// copying.
const QStringList& rowsOf(Rows rows) {
  static const auto all = [] {
    // The array's size comes from Rows::PlayStop, which must therefore remain the last value of
    // the enum; a value placed after it would be looked up beyond the end. All lists are built
    // together at the first call, which must not come from another file's static initialiser,
    // because the colour and image names might not be set up yet.
    std::array<QStringList, int(Rows::PlayStop) + 1> lists;
    for (int i = 0; i < int(lists.size()); ++i) lists[i] = buildRows(Rows(i));
    return lists;
  }();
  return all[int(rows)];
}

// Turns "Pond && Castle" into "Pond & Castle" and drops white space at the end, such as the tab
// after one colour name. Space at the start is kept. The result is for display only; codes are to
// be read from the stored text.
QString shownRow(const QString& stored) {
  QString shown = stored;
  shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
  while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
  return shown;
}

// Gives "PanCan" for a single control and "xySld(7)" for a set member, the same form as the object
// name a set member gives itself.
QString ControlSpec::key() const {
  const QString n = QString::fromLatin1(name);
  return single() ? n : QStringLiteral("%1(%2)").arg(n).arg(index);
}

// This and the table accessors at the end of the file hand out views of static arrays, so the
// views stay valid for the life of the program and nothing is copied.
std::span<const ControlSpec> controls() { return kControls; }

// Answers null for an unknown name or index, so callers must check. A set name asked for without
// an index is not found either, since its members are stored only with their indexes.
const ControlSpec* findControl(const QString& name, int index) {
  static const auto byKey = [] {
    QHash<QString, const ControlSpec*> map;
    // The pointers lead into the static control list and stay valid. If two entries had the same
    // key, the later one would replace the earlier without notice.
    for (const ControlSpec& c : kControls) map.insert(c.key(), &c);
    return map;
  }();
  // The key must be put together exactly as ControlSpec::key does it; if one form changes, the
  // other has to change too or set members are no longer found.
  const QString key = index == kSingle ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
  return byKey.value(key, nullptr);
}

std::span<const DirectoryEntry> directory() { return kDirectory; }
std::span<const PageSpec> pages() { return kPages; }
// Handlers use a field's index directly as a position in this table, so the order must remain that
// of the set indexes.
std::span<const CoordinateRow> coordinateRows() { return kCoordinateRows; }
std::span<const SetSpec> sets() { return kSets; }
std::span<const Wiring> wiring() { return kWiring; }

}  // namespace paneditwin
