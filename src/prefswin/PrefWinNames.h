// The names of the preferences window's controls, with their kinds and places, and the events
// each control hands to the window: the two lists every other file of the window is made from.
// No widgets here.
#pragma once

#include <QtGlobal>

#include <cstddef>

namespace PrefWinLayout {

// The declared kind of a control name.
enum class Kind : quint8 { Label, TextField, PushButton, PopupMenu, CheckBox, ComboBox, Listbox, PagePanel, Canvas, ProgressWheel };

// The negative value lies outside pages 0-6, so it can't be taken for a real page. Code that uses
// a place as a page index must test for it first.
inline constexpr qint8 kOnWindow = -1;  // the place of a control that is on no page

// X(name, kind, place, arity): every control name, in the order of the window's accessors, which is
// the order in which the construction steps first create each name. place: kOnWindow or the page
// 0-6; arity: One for a single control, Set for a control set reached with an index.
// ORDER: the construction steps (PrefWinLayout*.cpp) first create the names in this order.
#define KW_PREFWIN_NAMES(X)                          \
  X(FncLV, Label, kOnWindow, Set)                    \
  X(OK, PushButton, kOnWindow, One)                  \
  X(PushButton2, PushButton, kOnWindow, One)         \
  X(ppp, PagePanel, kOnWindow, One)                  \
  X(UserEF, TextField, 0, Set)                       \
  X(Label6, Label, 0, One)                           \
  X(Label5, Label, 0, One)                           \
  X(Label4, Label, 0, One)                           \
  X(Label3, Label, 0, One)                           \
  X(Label2, Label, 0, One)                           \
  X(PinBtn, PushButton, 1, One)                      \
  X(PinEF, TextField, 1, One)                        \
  X(Label9, Label, 1, One)                           \
  X(BasicBtn, PushButton, 1, Set)                    \
  X(BasicEF, TextField, 1, Set)                      \
  X(Label8, Label, 1, One)                           \
  X(PCGExportPB, PushButton, 2, One)                 \
  X(Label1, Label, 2, One)                           \
  X(Label11, Label, 2, One)                          \
  X(InportPCGPB, PushButton, 2, One)                 \
  X(CharCV, Canvas, 2, One)                          \
  X(ProgBar, ProgressWheel, 2, One)                  \
  X(WriteMemPCGPB, PushButton, 2, One)               \
  X(Label12, Label, 2, One)                          \
  X(Label13, Label, 2, One)                          \
  X(Label15, Label, 3, One)                          \
  X(Label18, Label, 3, One)                          \
  X(Label19, Label, 3, One)                          \
  X(Label20, Label, 3, One)                          \
  X(FontSizePU, PopupMenu, 3, Set)                   \
  X(Label21, Label, 3, One)                          \
  X(Label22, Label, 3, One)                          \
  X(Label23, Label, 3, One)                          \
  X(Label24, Label, 3, One)                          \
  X(Label26, Label, 4, One)                          \
  X(olb, Listbox, 4, One)                            \
  X(HtmlBtn, PushButton, 1, One)                     \
  X(Label27, Label, 1, One)                          \
  X(Label28, Label, 1, One)                          \
  X(DataBtn, PushButton, 1, One)                     \
  X(DataEF, TextField, 1, One)                       \
  X(HtmlEF, TextField, 1, One)                       \
  X(RomBtn, PushButton, 1, One)                      \
  X(Label29, Label, 1, One)                          \
  X(RomEF, TextField, 1, One)                        \
  X(Label30, Label, 3, One)                          \
  X(FontPM, PopupMenu, 3, Set)                       \
  X(Label31, Label, 3, One)                          \
  X(BackColorPM, PopupMenu, 3, One)                  \
  X(Label32, Label, 3, One)                          \
  X(SyntaxEF, TextField, 3, Set)                     \
  X(UseSyntaxColorCB, CheckBox, 3, One)              \
  X(PushButton7, PushButton, 3, One)                 \
  X(Label33, Label, 5, One)                          \
  X(lpc21ispBtn, PushButton, 5, One)                 \
  X(lpc21ispEF, TextField, 5, One)                   \
  X(Label34, Label, 5, One)                          \
  X(bin2pokeBtn, PushButton, 5, One)                 \
  X(bin2pokeEF, TextField, 5, One)                   \
  X(Label35, Label, 5, One)                          \
  X(armbinBtn, PushButton, 5, One)                   \
  X(armbinEF, TextField, 5, One)                     \
  X(Label37, Label, 5, One)                          \
  X(Label38, Label, 5, One)                          \
  X(Label14, Label, 2, One)                          \
  X(Label39, Label, 2, One)                          \
  X(Label40, Label, 2, One)                          \
  X(Label41, Label, 2, One)                          \
  X(KeyBufferCB, ComboBox, 2, One)                   \
  X(sudopwd, TextField, 2, One)                      \
  X(Label43, Label, 2, One)                          \
  X(Label44, Label, 2, One)                          \
  X(UseLabelCB, CheckBox, 2, One)                    \
  X(AsInitChrPB, PushButton, 2, One)                 \
  X(Label45, Label, 2, One)                          \
  X(Label46, Label, 2, One)                          \
  X(BASisTextCB, CheckBox, 2, One)                   \
  X(OrvaneApLv, Label, 5, One)                       \
  X(ovapEF, TextField, 5, One)                       \
  X(ovapBtn, PushButton, 5, One)                     \
  X(ovapDefaultBtn, PushButton, 5, One)              \
  X(ovapcharmapPM, PopupMenu, 5, One)                \
  X(Label49, Label, 5, One)                          \
  X(ovapkeymapPM, PopupMenu, 5, One)                 \
  X(Label48, Label, 5, One)                          \
  X(Label50, Label, 4, One)                          \
  X(ProxyAddressEF, TextField, 4, One)               \
  X(ProxyPortEF, TextField, 4, One)                  \
  X(Label51, Label, 4, One)                          \
  X(Label52, Label, 4, One)                          \
  X(Label53, Label, 0, One)                          \
  X(DtrCB, CheckBox, 0, One)                         \
  X(Label54, Label, 0, One)                          \
  X(StopPM, PopupMenu, 0, One)                       \
  X(ParityPM, PopupMenu, 0, One)                     \
  X(BitsPM, PopupMenu, 0, One)                       \
  X(StaticText3, Label, 0, One)                      \
  X(DefaultPCGApplyPB, PushButton, 2, One)           \
  X(FontPCGPM, PopupMenu, 2, One)                    \
  X(Label55, Label, 3, One)                          \
  X(Label56, Label, 3, One)                          \
  X(Label58, Label, 3, One)                          \
  X(MainOSPM, PopupMenu, 3, One)                     \
  X(Label59, Label, 4, One)                          \
  X(dlb, Listbox, 4, One)                            \
  X(Label57, Label, 3, One)                          \
  X(Label60, Label, 5, One)                          \
  X(esptoolBtn, PushButton, 5, One)                  \
  X(esptoolEF, TextField, 5, One)                    \
  X(RtsCB, CheckBox, 0, One)                         \
  X(Label61, Label, 0, One)                          \
  X(Label62, Label, 0, One)                          \
  X(MjUdpRemoteIPEF, TextField, 0, One)              \
  X(Label63, Label, 0, One)                          \
  X(MjUdpRemotePortEF, TextField, 0, One)            \
  X(Label25, Label, 0, One)                          \
  X(Label64, Label, 5, One)                          \
  X(Stm32FlashBtn, PushButton, 5, One)               \
  X(Stm32FlashEF, TextField, 5, One)                 \
  X(aiProfileLB, Listbox, 6, One)                    \
  X(aiAddBtn, PushButton, 6, One)                    \
  X(aiDelBtn, PushButton, 6, One)                    \
  X(aiLbl1, Label, 6, One)                           \
  X(aiNameEF, TextField, 6, One)                     \
  X(aiLbl2, Label, 6, One)                           \
  X(aiTypePM, PopupMenu, 6, One)                     \
  X(aiLbl3, Label, 6, One)                           \
  X(aiEndpointEF, TextField, 6, One)                 \
  X(aiLbl4, Label, 6, One)                           \
  X(aiModelEF, TextField, 6, One)                    \
  X(aiModelDocBtn, PushButton, 6, One)               \
  X(aiLbl5, Label, 6, One)                           \
  X(aiKeyEF, TextField, 6, One)                      \
  X(aiShowKeyCB, CheckBox, 6, One)                   \
  X(aiHintLB, Label, 6, One)                         \
  X(ChrVerPM, PopupMenu, kOnWindow, One)             \
  X(PushButton3, PushButton, kOnWindow, One)         \
  X(PythonEF, TextField, kOnWindow, One)             \
  X(pythonBtn, PushButton, kOnWindow, One)           \
  X(pythonLV, Label, kOnWindow, One)                 \
  X(esptoolpyEF, TextField, kOnWindow, One)          \
  X(Label47, Label, kOnWindow, One)                  \
  X(Label10, Label, kOnWindow, One)

// Each value is the name's position in the list, counted from 0: FncLV is 0, OK is 1, UserEF is 4
// and the last, Label10, is 142. Inserting a name renumbers those after it, so the numbers mean
// nothing outside one build. A quint8 leaves room for 256 names.
enum class Name : quint8 {
// Only the first column is used here; kind, place and arity are dropped. As the enum is scoped,
// short names such as OK need the Name:: prefix and don't spill into the namespace.
#define KW_PREFWIN_NAME_ENUM(name, kind, place, arity) name,
  KW_PREFWIN_NAMES(KW_PREFWIN_NAME_ENUM)
#undef KW_PREFWIN_NAME_ENUM
};

// One row of kNames, filled from the four columns of the name list. It holds plain constants only,
// so the whole table can be built at compile time and nothing in it is owned or freed.
struct NameInfo {
  // Made from the list entry itself, so it has the same spelling and case as the enumerator.
  // PrefWin::pick compares it with the button's object name, cut at the first bracket, so renaming
  // a list entry also changes which object name is matched.
  const char* text;  // "FncLV"
  // The list gives the bare word and the row macro puts Kind:: before it, so a kind that isn't
  // declared above fails to compile.
  Kind kind;
  // Signed, because kOnWindow is -1; an unsigned byte would turn it into 255.
  qint8 place;       // kOnWindow or the page
  // True for the seven control sets: FncLV, UserEF, BasicBtn, BasicEF, FontSizePU, FontPM and
  // SyntaxEF. Their accessors need a member index, as in BasicEF(j), while a single control is
  // reached without one.
  bool isSet;
};

// These two constants let the arity column of the list initialise isSet directly. They must be
// declared before kNames, where the macro writes the word out unqualified and the compiler looks
// it up in this namespace.
inline constexpr bool One = false;
// Swapping the two values would still compile, but would turn isSet round for each name in the
// table.
inline constexpr bool Set = true;

// Rows come from the same list as the enumerators of Name, so row and value agree by construction.
// For example, UserEF is the fifth entry, Name::UserEF is 4, and kNames[4] is {"UserEF",
// Kind::TextField, 0, true}. Filling this table or the enum by hand would lose that match, on
// which info() depends.
inline constexpr NameInfo kNames[] = {
#define KW_PREFWIN_NAME_INFO(name, kind, place, arity) NameInfo{#name, Kind::kind, place, arity},
    KW_PREFWIN_NAMES(KW_PREFWIN_NAME_INFO)
#undef KW_PREFWIN_NAME_INFO
};
// Counts names, not widgets: a control set adds one here however many members it has. Valid Name
// values run from 0 to one less than this.
inline constexpr std::size_t kNameCount = std::size(kNames);
// Adding or removing a name stops the build here until the figure is changed too, so the list
// can't grow or shrink unnoticed. Only the total is checked; the split into 136 and 7 stands in
// the message alone and has to be updated by hand.
static_assert(kNameCount == 143, "136 single controls and 7 control sets");

// A direct index without a range check. Each declared enumerator has a row, so those are in range;
// a Name cast from a number of 143 or more would read past the table. The reference points into
// the constant table and stays valid for the whole run.
constexpr const NameInfo& info(Name n) { return kNames[static_cast<std::size_t>(n)]; }

// The events a control hands to the window's handlers.
enum class Event : quint8 {
  // FncLV, SyntaxEF and Label38 route it. The handlers of FncLV and Label38 ignore the position
  // and answer false after doing their work.
  MouseDown,            // press on the control; the handler gets the position and answers a Boolean
  // For the tabs in FncLV this puts the underline on, and MouseExit takes it off again, so the two
  // rows belong together; with MouseEnter alone, a tab would stay underlined once the pointer had
  // passed over it.
  MouseEnter,           // the pointer entered the control
  // The place to undo what MouseEnter or MouseMove has set: FncLV drops its underline here and
  // Label38 goes back to the arrow cursor.
  MouseExit,            // the pointer left it
  // Only Label38 routes it. That label has no MouseEnter row, so its hand cursor is set from here,
  // again on each move.
  MouseMove,            // the pointer moved over it (position given)
  // The handler receives the clicked widget, which is how many Select buttons can share
  // PrefWin::pick. Among the check boxes only aiShowKeyCB has a row for it; a click on another one
  // calls no handler through this table.
  Action,               // a push button or check box was clicked
  // PrefWin::shared raises these before it calls Event_Open, so a handler runs before the stored
  // settings reach the controls. Popup rows have to exist by then, because loading selects among
  // them; a value a handler puts into a bound control may be overwritten by the loading.
  Open,                 // raised once per control as the window opens, in creation order
  // Routed for BackColorPM, aiProfileLB and aiTypePM. Other popups, such as FontPM, have no row
  // for it, so a new choice there calls no handler through this table.
  Change,               // the selection of a popup menu or list box changed
  // Only aiNameEF routes it; typing in another text field calls no handler through this table.
  TextChange,           // the text of a text field changed
  // Routed for olb and dlb but not for the third list box, aiProfileLB.
  CellBackgroundPaint,  // a list cell is about to be painted; true: the handler drew it all
};

// X(control, event): every event routing of the window, the control's handler being
// PrefWin::control_event. A control set's rows route the events of all its members; a control's
// rows are in the order its events are wired.
#define KW_PREFWIN_WIRING(X)                                  \
  X(FncLV, MouseDown)                                         \
  X(FncLV, MouseEnter)                                        \
  X(FncLV, MouseExit)                                         \
  X(OK, Action)                                               \
  X(PushButton2, Action)                                      \
  X(UserEF, Open)                                             \
  X(BasicBtn, Action)                                         \
  X(BasicBtn, Open)                                           \
  X(BasicEF, Open)                                            \
  X(FontSizePU, Open)                                         \
  X(FontPM, Open)                                             \
  X(SyntaxEF, Open)                                           \
  X(SyntaxEF, MouseDown)                                      \
  X(SyntaxEF, MouseEnter)                                     \
  X(SyntaxEF, MouseExit)                                      \
  X(PinBtn, Action)                                           \
  X(PinBtn, Open)                                             \
  X(PinEF, Open)                                              \
  X(HtmlBtn, Action)                                          \
  X(HtmlBtn, Open)                                            \
  X(HtmlEF, Open)                                             \
  X(DataBtn, Action)                                          \
  X(DataBtn, Open)                                            \
  X(DataEF, Open)                                             \
  X(RomBtn, Action)                                           \
  X(RomBtn, Open)                                             \
  X(RomEF, Open)                                              \
  X(BitsPM, Open)                                             \
  X(ParityPM, Open)                                           \
  X(StopPM, Open)                                             \
  X(DefaultPCGApplyPB, Action)                                \
  X(DefaultPCGApplyPB, Open)                                  \
  X(PCGExportPB, Action)                                      \
  X(PCGExportPB, Open)                                        \
  X(InportPCGPB, Action)                                      \
  X(InportPCGPB, Open)                                        \
  X(AsInitChrPB, Action)                                      \
  X(AsInitChrPB, Open)                                        \
  X(KeyBufferCB, Open)                                        \
  X(sudopwd, Open)                                            \
  X(Label43, Open)                                            \
  X(FontPCGPM, Open)                                          \
  X(BackColorPM, Open)                                        \
  X(BackColorPM, Change)                                      \
  X(UseSyntaxColorCB, Open)                                   \
  X(PushButton7, Action)                                      \
  X(MainOSPM, Open)                                           \
  X(olb, Open)                                                \
  X(olb, CellBackgroundPaint)                                 \
  X(dlb, CellBackgroundPaint)                                 \
  X(dlb, Open)                                                \
  X(lpc21ispBtn, Action)                                      \
  X(bin2pokeBtn, Action)                                      \
  X(armbinBtn, Action)                                        \
  X(Label38, MouseDown)                                       \
  X(Label38, MouseMove)                                       \
  X(Label38, MouseExit)                                       \
  X(ovapBtn, Action)                                          \
  X(ovapDefaultBtn, Action)                                   \
  X(Stm32FlashBtn, Action)                                    \
  X(Stm32FlashBtn, Open)                                      \
  X(Stm32FlashEF, Open)                                       \
  X(esptoolBtn, Action)                                       \
  X(esptoolBtn, Open)                                         \
  X(esptoolEF, Open)                                          \
  X(MjUdpRemoteIPEF, Open)                                    \
  X(MjUdpRemotePortEF, Open)                                  \
  X(aiProfileLB, Change)                                      \
  X(aiAddBtn, Action)                                         \
  X(aiDelBtn, Action)                                         \
  X(aiNameEF, TextChange)                                     \
  X(aiTypePM, Change)                                         \
  X(aiModelDocBtn, Action)                                    \
  X(aiShowKeyCB, Action)                                      \
  X(PushButton3, Action)                                      \
  X(PushButton3, Open)                                        \
  X(PythonEF, Open)                                           \
  X(pythonBtn, Action)                                        \
  X(pythonBtn, Open)                                          \
  X(pythonLV, Open)                                           \
  X(esptoolpyEF, Open)

// One value per handler of the window, named control_event.
enum class Handler : quint8 {
// Pastes the two columns into one identifier, so (FncLV, MouseDown) becomes FncLV_MouseDown,
// spelled like the member function of PrefWin. Listing the same pair twice would declare the
// enumerator twice and fail to compile, so each routing can appear only once.
#define KW_PREFWIN_HANDLER_ENUM(control, event) control##_##event,
  KW_PREFWIN_WIRING(KW_PREFWIN_HANDLER_ENUM)
#undef KW_PREFWIN_HANDLER_ENUM
};

// One routing: this event of this control goes to this handler. For a control set the row speaks
// for all members, so the handler has to work out the member from the widget it is given, as
// FncLV_MouseDown does with memberIndex.
struct Wiring {
  // Being a Name, it gives the control's kind, place and set flag through info(). A row for a
  // control missing from the name list doesn't compile.
  Name control;
  // The types accept any pairing of control and event; whoever adds a row must choose an event
  // that the control's kind can raise.
  Event event;
  // Handlers are numbered by the same list that fills kWiring, so the value equals the row's
  // index: FncLV_MouseDown is 0 and OK_Action, the fourth row, is 3.
  Handler handler;
  // Three neighbouring string literals that the compiler joins into one, so the name needs no
  // memory or work at run time.
  const char* handlerName;  // "FncLV_MouseDown"
};

// The row (Label38, MouseDown) becomes {Name::Label38, Event::MouseDown,
// Handler::Label38_MouseDown, "Label38_MouseDown"}. Order matters within one control: olb has Open
// before CellBackgroundPaint, dlb the other way round. A name without a row, such as Label1, has
// no handler here.
inline constexpr Wiring kWiring[] = {
#define KW_PREFWIN_WIRING_ROW(control, event) \
  Wiring{Name::control, Event::event, Handler::control##_##event, #control "_" #event},
    KW_PREFWIN_WIRING(KW_PREFWIN_WIRING_ROW)
#undef KW_PREFWIN_WIRING_ROW
};
// Counts routings, not controls: FncLV alone adds three. Unlike the name count it is tied to no
// fixed figure, so a new row needs no second edit here.
inline constexpr std::size_t kWiringCount = std::size(kWiring);

}  // namespace PrefWinLayout
