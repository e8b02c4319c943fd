// The RevIdoz command assistant's layout as data: every control with its place and start state,
// the directory of control names in declaration order, the pages, the coordinate rows, the
// control sets and the wiring of events to the window's handlers. The window builds itself from
// these tables and the tests walk the same tables, so a place or a row is written once.
//
// No widget header here: the tables are plain values.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace paneditwin {

// The kinds of control the window is made of.
enum class Kind : std::uint8_t {
  Label,
  Slider,
  UpDownArrows,
  TextField,
  PopupMenu,
  ComboBox,
  SegmentedControl,
  PushButton,
  CheckBox,
  TextArea,
  Canvas,
  PcPalCan,
  PcImgCan,
  PagePanel,
  RevIdozCan,
  TxBBB,
  Timer,
};

const char* kindName(Kind kind);

// The 70 control names in the order the window declares its accessors, each with its kind.
// S(name, kind) is a single control, M(name, kind, members) a control set.
#define KW_PANEDIT_DIRECTORY(S, M)        \
  S(CommandPM, PopupMenu)                 \
  S(PanCan, RevIdozCan)                   \
  S(CmdPP, PagePanel)                     \
  M(xyLv, Label, 15)                      \
  M(xySld, Slider, 15)                    \
  M(xyUD, UpDownArrows, 15)               \
  M(xyEF, TextField, 15)                  \
  M(cLv, Label, 9)                        \
  M(ColorPM, PopupMenu, 6)                \
  M(FliipLv, Label, 2)                    \
  M(RotateLv, Label, 2)                   \
  M(FlipSC, SegmentedControl, 2)          \
  M(RotateSC, SegmentedControl, 2)        \
  M(ImageNumPM, PopupMenu, 2)             \
  S(SegmentedControl3, SegmentedControl)  \
  S(Label6, Label)                        \
  M(SpriteNumPM, PopupMenu, 4)            \
  M(StampPM, PopupMenu, 3)                \
  M(SpriteNumLV, Label, 5)                \
  M(OctaveLv, Label, 5)                   \
  M(OctavePM, PopupMenu, 5)               \
  M(ToneLV, Label, 7)                     \
  M(TonePM, PopupMenu, 6)                 \
  M(PitchLV, Label, 5)                    \
  M(PitchPM, PopupMenu, 5)                \
  M(MuteBtn, PushButton, 5)               \
  M(SoundNumLv, Label, 4)                 \
  M(SoundNumPM, PopupMenu, 4)             \
  S(Label9, Label)                        \
  S(Label10, Label)                       \
  S(TempoPM, PopupMenu)                   \
  S(PlaySC, SegmentedControl)             \
  S(MMLEF, TextArea)                      \
  S(Label11, Label)                       \
  S(PlayPlaySC, SegmentedControl)         \
  S(MMLNumLv, Label)                      \
  S(MMLNumPM, PopupMenu)                  \
  S(BpsCB, ComboBox)                      \
  S(Label12, Label)                       \
  M(OutPortCB, CheckBox, 8)               \
  S(KinLv, Label)                         \
  M(DataCEF, TextArea, 2)                 \
  S(DataBEF, TextArea)                    \
  M(StampLv, Label, 2)                    \
  S(Label14, Label)                       \
  S(Label15, Label)                       \
  M(imgcan, PcImgCan, 2)                  \
  S(Label16, Label)                       \
  M(palcan, PcPalCan, 7)                  \
  M(sprcan, Canvas, 4)                    \
  S(ExeBtn1, PushButton)                  \
  S(ExeBtn2, PushButton)                  \
  M(sprprev, Canvas, 3)                   \
  M(StampPB, PushButton, 2)               \
  S(EditBWSprPB, PushButton)              \
  M(EditColSprPB, PushButton, 2)          \
  M(CmdEF, TextField, 2)                  \
  S(Label1, Label)                        \
  S(Label2, Label)                        \
  S(Label3, Label)                        \
  S(OpenDelayTimer, Timer)                \
  M(CopyBtn, PushButton, 2)               \
  S(ExeBtn, PushButton)                   \
  S(ResetBB, TxBBB)                       \
  S(ClearBB, TxBBB)                       \
  S(ImageBB, TxBBB)                       \
  S(PopupMenu1, PopupMenu)                \
  S(PopupMenu2, PopupMenu)                \
  S(SpriteStartBB, TxBBB)                 \
  S(PopupMenu3, PopupMenu)

// The window's handlers of control events. The shape says what a handler receives:
//   Single(name)        a single control's event, no argument
//   SingleSeg(name)     a single segmented control's press: the segment
//   Member(name)        a set member's event: the member's index
//   MemberArg(name)     a set member's event with one number (segment, colour, image)
//   MemberXY(name)      a canvas press: the index and the position; answers whether it keeps it
#define KW_PANEDIT_HANDLERS(Single, SingleSeg, Member, MemberArg, MemberXY) \
  Single(CommandPM_Change)                                                 \
  Single(CmdPP_Change)                                                     \
  Member(xySld_ValueChanged)                                               \
  Member(xyUD_Down)                                                        \
  Member(xyUD_Up)                                                          \
  Member(xyEF_TextChange)                                                  \
  Member(xyEF_Open)                                                        \
  Member(ColorPM_Change)                                                   \
  MemberArg(FlipSC_Action)                                                 \
  MemberArg(RotateSC_Action)                                               \
  Member(ImageNumPM_Change)                                                \
  SingleSeg(SegmentedControl3_Action)                                      \
  Member(SpriteNumPM_Change)                                               \
  Member(StampPM_Open)                                                     \
  Member(StampPM_Change)                                                   \
  Member(OctavePM_Change)                                                  \
  Member(TonePM_Change)                                                    \
  Member(PitchPM_Change)                                                   \
  Member(MuteBtn_Action)                                                   \
  Member(SoundNumPM_Change)                                                \
  Single(TempoPM_Change)                                                   \
  SingleSeg(PlaySC_Action)                                                 \
  Single(MMLEF_TextChange)                                                 \
  SingleSeg(PlayPlaySC_Action)                                             \
  Single(MMLNumPM_Change)                                                  \
  Single(BpsCB_Change)                                                     \
  Member(OutPortCB_Action)                                                 \
  Member(DataCEF_TextChange)                                               \
  Single(DataBEF_TextChange)                                               \
  MemberArg(imgcan_imgclicked)                                             \
  MemberArg(palcan_palclicked)                                             \
  MemberXY(sprcan_MouseDown)                                               \
  Single(ExeBtn1_Action)                                                   \
  Single(ExeBtn2_Action)                                                   \
  Member(StampPB_Action)                                                   \
  Single(EditBWSprPB_Action)                                               \
  Member(EditColSprPB_Action)                                              \
  Single(OpenDelayTimer_Action)                                            \
  Member(CopyBtn_Action)                                                   \
  Single(ExeBtn_Action)                                                    \
  Single(ResetBB_Action)                                                   \
  Single(ClearBB_Action)                                                   \
  Single(ImageBB_Action)                                                   \
  Single(SpriteStartBB_Action)                                             \
  Single(PopupMenu1_Change)                                                \
  Single(PopupMenu2_Change)                                                \
  Single(PopupMenu3_Change)

enum class Handler : std::uint8_t {
#define KW_H(name) name,
#define KW_H_SEG(name) name,
  KW_PANEDIT_HANDLERS(KW_H, KW_H_SEG, KW_H, KW_H, KW_H)
#undef KW_H
#undef KW_H_SEG
};

const char* handlerName(Handler handler);
inline constexpr int kHandlerCount = int(Handler::PopupMenu3_Change) + 1;

// The events a control raises to the window.
enum class Event : std::uint8_t {
  Open,         // once, when the window opens
  Change,       // a popup's row, a combo box's text, the page shown
  TextChange,   // a field's or text area's text
  ValueChanged, // a slider's value
  Down,         // the down arrow
  Up,           // the up arrow
  Action,       // a press (button, check box, segment), a timer's firing
  PalClicked,   // palette picker: colour number
  ImgClicked,   // image picker: image number
  MouseDown,    // canvas press: x, y
};

const char* eventName(Event event);

// The named row lists that popups, combo boxes and segmented controls are filled from.
enum class Rows : std::uint8_t {
  None,
  Commands,      // the 22 command rows
  Palette,       // L1: "0: black (黒)" ... (row 13 ends in a tab)
  Images,        // L2: "0: Opening" ... "7: Pond && Castle"
  Start,         // the 25 sprite-start rows (row 21 ends in a tab)
  SpriteNumbers, // "0" ... "15"
  StampStart,    // "FF", "00", "01"
  StampUser,     // "FD", "FE"
  Octave,        // "0" ... "7"
  Tone,          // "0" ... "3", "F: Mute"
  Pitch,         // "0" ... "9", "A", "B", "E: Noise", "F: Mute"
  PitchLower,    // as Pitch with "a", "b"
  SoundNumbers,  // "0" ... "3"
  Tempo,         // "0" ... "F"
  MmlNumbers,    // "0" ... "3", "FF"
  Rates,         // "2400" ... "921600"
  OffOn,         // segments "OFF", "ON"
  Rotations,     // segments "0", "-90", "180", "90"
  PlayWhen,      // segments "Later", "Immediately"
  PlayStop,      // segments "Stop", "Start"
};

// The rows of a list exactly as stored ("&&" and trailing tabs kept).
const QStringList& rowsOf(Rows rows);
// A stored row as the user sees it: "&&" as "&", trailing blanks and tabs gone.
QString shownRow(const QString& stored);

enum class Align : std::uint8_t { Default, Left, Right };

// Switches beyond a kind's usual ones.
enum Flag : std::uint16_t {
  NoFocus = 1 << 0,        // never takes the keyboard focus
  Transparent = 1 << 1,    // paints no background of its own
  MultiLine = 1 << 2,      // text area of several lines
  VScroll = 1 << 3,        // vertical scroll bar (as needed)
  Editable = 1 << 4,       // combo box the user may type into
  TabMovesFocus = 1 << 5,  // Tab leaves the text area
  DefaultFont = 1 << 6,    // the system font at its own size instead of 11 pixels
  Disabled = 1 << 7,       // not used by the layout: every control starts enabled
};

inline constexpr int kNoPage = -1;   // on the window, outside the page panel
inline constexpr int kSingle = -1;   // index of a single control
inline constexpr int kPanelTop = 363;
inline constexpr int kContentWidth = 440;
inline constexpr int kContentHeight = 565;
inline constexpr int kPageCount = 22;
inline constexpr int kFontPixels = 11;

// One control: its name and index, kind, page (kNoPage on the window), rectangle in window
// coordinates, caption or text, rows and chosen row (-1 none), slider range and value, segment
// width, alignment, switches, character limit (0 none), input mask and creation step (0-7).
struct ControlSpec {
  const char* name;
  int index;
  Kind kind;
  int page;
  int left, top, width, height;
  const char* text;
  Rows rows;
  int selected;
  int minimum, maximum, value;
  int segment;
  Align align;
  std::uint16_t flags;
  int limit;
  const char* mask;
  int step;

  bool single() const { return index == kSingle; }
  // "xySld(7)" for a member, "CommandPM" for a single control.
  QString key() const;
};

// Every control in creation order (steps 0 to 7, and the order within each step).
std::span<const ControlSpec> controls();
// The control of that name and index (kSingle for a single control); nullptr when none.
const ControlSpec* findControl(const QString& name, int index);

// One accessor name of the directory, in declaration order.
struct DirectoryEntry {
  const char* name;
  Kind kind;
  int members;  // 0 for a single control
};
std::span<const DirectoryEntry> directory();

// A page of the panel: its command row and its builder.
struct PageSpec {
  const char* row;
  const char* builder;
};
std::span<const PageSpec> pages();

// A coordinate row: caption, page, slider range and start value.
struct CoordinateRow {
  const char* caption;
  int page;
  int minimum, maximum, value;
};
std::span<const CoordinateRow> coordinateRows();

// A control set: kind, member count and the member the layout makes first (the template).
struct SetSpec {
  const char* name;
  Kind kind;
  int members;
  int templateMember;
};
std::span<const SetSpec> sets();

// An event of a control name (every member of a set) bound to a handler of the window.
struct Wiring {
  const char* name;
  Event event;
  Handler handler;
};
std::span<const Wiring> wiring();

}  // namespace paneditwin
