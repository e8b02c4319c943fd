// The controls of the first four construction steps of the preferences window: the frame, most
// of the pages and the left column of command folders. A table file, one row per control.
#include "prefswin/PrefWinRows.h"

namespace PrefWinLayout::detail {
namespace {

// Stands in the page column of rows that sit on the window itself; a digit there puts the row on
// that page of ppp. Both kinds give window coordinates, so a page row's top counts from the
// window's edge and not from the panel's. The panel spans 35 to 35 + 356 = 391: Label39 with top
// 41 therefore lies 6 pixels below the panel's upper edge, while the OK button with top 403 lies
// below the panel. A new page row has to fit between 35 and 391 to be seen whole.
constexpr qint8 W = kOnWindow;

// The tab labels, the buttons, the page panel; the user commands, the first folder row and the
// character-set rows.
const ControlRow kStep0[] = {
    {KW_MEMBER(FncLV, 0, Label, W), KW_AT(8, 5, 92, 20), KW_T("Func / Serial"), .style = kTab, .order = 0},
    {KW_MEMBER(FncLV, 1, Label, W), KW_AT(112, 5, 55, 20), KW_T("Folders"), .style = kTab, .order = 11},
    {KW_ONE(OK, PushButton, W), KW_AT(387, 403, 80, 20), KW_T("OK")},
    {KW_ONE(PushButton2, PushButton, W), KW_AT(292, 403, 80, 20), KW_L(kCancel), .flags = CancelMark},
    {KW_ONE(ppp, PagePanel, W), KW_AT(0, kPanelTop, kWindowWidth, kPanelHeight)},
    {KW_MEMBER(UserEF, 4, TextField, 0), KW_AT(69, 165, 394, 22), .order = 1},
    {KW_ONE(Label6, Label, 0), KW_AT(15, 166, 42, 20), KW_T("User5:"), .style = kRight},
    {KW_MEMBER(UserEF, 3, TextField, 0), KW_AT(69, 139, 394, 22), .order = 3},
    {KW_ONE(Label5, Label, 0), KW_AT(15, 140, 42, 20), KW_T("User4:"), .style = kRight},
    {KW_MEMBER(UserEF, 2, TextField, 0), KW_AT(69, 113, 394, 22), .order = 5},
    {KW_ONE(Label4, Label, 0), KW_AT(15, 114, 42, 20), KW_T("User3:"), .style = kRight},
    {KW_MEMBER(UserEF, 1, TextField, 0), KW_AT(69, 87, 394, 22), .order = 7},
    {KW_ONE(Label3, Label, 0), KW_AT(15, 88, 42, 20), KW_T("User2:"), .style = kRight},
    {KW_MEMBER(UserEF, 0, TextField, 0), KW_AT(69, 61, 394, 22), .order = 9},
    {KW_ONE(Label2, Label, 0), KW_AT(15, 62, 42, 20), KW_T("User1:"), .style = kRight},
    {KW_ONE(PinBtn, PushButton, 1), KW_AT(128, 174, 80, 20), KW_L(kSelect)},
    {KW_ONE(PinEF, TextField, 1), KW_AT(16, 199, 448, 22), .flags = ReadOnly},
    {KW_ONE(Label9, Label, 1), KW_AT(14, 173, 100, 20), KW_L(kPINAssign), .style = kSection},
    {KW_MEMBER(BasicBtn, 0, PushButton, 1), KW_AT(178, 76, 60, 20), KW_L(kSelect), .order = 3},
    {KW_MEMBER(BasicEF, 0, TextField, 1), KW_AT(20, 76, 150, 22), .flags = ReadOnly, .order = 4},
    {KW_ONE(Label8, Label, 1), KW_AT(14, 50, 100, 20), KW_L(kCommandList), .style = kSection},
    {KW_ONE(PCGExportPB, PushButton, 2), KW_AT(117, 98, 80, 20), KW_L(kExport)},
    {KW_ONE(Label1, Label, 2), KW_AT(15, 98, 100, 19), KW_L(kFromOrvane)},
    {KW_ONE(Label11, Label, 2), KW_AT(15, 125, 100, 20), KW_L(kFromFile)},
    {KW_ONE(InportPCGPB, PushButton, 2), KW_AT(117, 126, 80, 20), KW_L(kImport)},
    {KW_ONE(CharCV, Canvas, 2), KW_AT(264, 94, 128, 128), .flags = Transparent},
    {KW_ONE(ProgBar, ProgressWheel, 2), KW_AT(210, 100, 16, 16), .flags = Hidden},
    // Three controls the board's memory writer once used; never shown, so kept out of sight on
    // their page.
    {KW_ONE(WriteMemPCGPB, PushButton, 2), KW_AT(400, 98, 60, 20), KW_T("Write"), .flags = Hidden},
    {KW_ONE(Label12, Label, 2), KW_AT(400, 125, 70, 20), KW_T("To Orvane"), .flags = Hidden},
    {KW_ONE(Label13, Label, 2), KW_AT(400, 150, 70, 20), KW_T("700-7FF"), .flags = Hidden},
    {KW_ONE(Label15, Label, 3), KW_AT(78, 49, 323, 19), KW_L(kNeedOVFont), .style = {.color = 0xFF0000}, .flags = MultiLine},
    {KW_ONE(Label18, Label, 3), KW_AT(10, 189, 79, 20), KW_L(kSizeC), .style = heading(0x7F007F)},
    {KW_ONE(Label19, Label, 3), KW_AT(83, 192, 60, 20), KW_L(kTerminal), .style = kRight},
    {KW_ONE(Label20, Label, 3), KW_AT(83, 224, 60, 20), KW_L(kEditor), .style = kRight},
};

// A colour sample: read-only, frameless, centred, in the board's display font.
constexpr Style kSample{.color = 0x000000, .align = Align::Center, .family = "Orvane-for-Display 1.4"};
constexpr quint16 kSampleFlags = ReadOnly | Frameless;

// The size popups and their captions, the link list, the folder sections, the font popup of the
// Orvane board, the background popup and the first three colour samples.
const ControlRow kStep1[] = {
    {KW_MEMBER(FontSizePU, 1, PopupMenu, 3), KW_AT(154, 224, 60, 20), .selection = 0, .order = 7},
    {KW_MEMBER(FontSizePU, 0, PopupMenu, 3), KW_AT(154, 192, 60, 20), .selection = 11, .order = 10},
    {KW_MEMBER(FontSizePU, 2, PopupMenu, 3), KW_AT(154, 256, 60, 20), .selection = 0, .order = 11},
    {KW_ONE(Label21, Label, 3), KW_AT(83, 256, 60, 20), KW_L(kPrint), .style = kRight},
    {KW_ONE(Label22, Label, 3), KW_AT(224, 192, 60, 20), KW_L(kPoint)},
    {KW_ONE(Label23, Label, 3), KW_AT(224, 224, 38, 20), KW_L(kPoint)},
    {KW_ONE(Label24, Label, 3), KW_AT(224, 256, 60, 20), KW_L(kPoint)},
    {KW_ONE(Label26, Label, 4), KW_AT(10, 87, 100, 20), KW_L(kLink), .style = heading(0x996633)},
    {KW_ONE(olb, Listbox, 4), KW_AT(10, 109, 460, 129), .rows = "#\nkSite\nURL"},
    {KW_ONE(HtmlBtn, PushButton, 1), KW_AT(128, 225, 80, 20), KW_L(kSelect)},
    {KW_ONE(Label27, Label, 1), KW_AT(14, 224, 100, 20), KW_L(kReference), .style = kSection},
    {KW_ONE(Label28, Label, 1), KW_AT(14, 275, 100, 20), KW_L(kData), .style = kSection},
    {KW_ONE(DataBtn, PushButton, 1), KW_AT(128, 276, 80, 20), KW_L(kSelect)},
    {KW_ONE(DataEF, TextField, 1), KW_AT(16, 301, 448, 22), .flags = ReadOnly},
    {KW_ONE(HtmlEF, TextField, 1), KW_AT(16, 250, 448, 22), .flags = ReadOnly},
    {KW_ONE(RomBtn, PushButton, 1), KW_AT(128, 327, 80, 20), KW_L(kSelect)},
    {KW_ONE(Label29, Label, 1), KW_AT(14, 326, 100, 20), KW_L(kEEPROM), .style = kSection},
    {KW_ONE(RomEF, TextField, 1), KW_AT(16, 352, 448, 22), .flags = ReadOnly},
    {KW_ONE(Label30, Label, 3), KW_AT(10, 45, 61, 20), KW_L(kFontC), .style = heading(0xFF7F00)},
    {KW_MEMBER(FontPM, 0, PopupMenu, 3), KW_AT(155, 98, 200, 20), .selection = 0, .order = 16},
    {KW_ONE(Label31, Label, 3), KW_AT(280, 224, 63, 20), KW_L(kBkgColor), .style = kRight},
    {KW_ONE(BackColorPM, PopupMenu, 3), KW_AT(355, 224, 67, 20), .rows = "White\nBlack", .selection = 0},
    {KW_ONE(Label32, Label, 3), KW_AT(10, 293, 116, 20), KW_L(kSyntaxColorC), .style = heading(0xFF0000)},
    {KW_MEMBER(SyntaxEF, 5, TextField, 3), KW_AT(205, 342, 80, 16), KW_T("REM"), .style = kSample, .flags = kSampleFlags, .order = 23},
    {KW_MEMBER(SyntaxEF, 4, TextField, 3), KW_AT(120, 342, 80, 16), KW_T("STRING"), .style = kSample, .flags = kSampleFlags, .order = 24},
    {KW_MEMBER(SyntaxEF, 0, TextField, 3), KW_AT(120, 321, 80, 16), KW_T("LINE"), .style = kSample, .flags = kSampleFlags, .order = 25},
};

// The other colour samples, the colour controls and the upper half of the Utilities page.
const ControlRow kStep2[] = {
    {KW_MEMBER(SyntaxEF, 1, TextField, 3), KW_AT(205, 321, 80, 16), KW_T("NUM."), .style = kSample, .flags = kSampleFlags, .order = 26},
    {KW_MEMBER(SyntaxEF, 6, TextField, 3), KW_AT(290, 342, 80, 16), KW_T("VAR."), .style = kSample, .flags = kSampleFlags, .order = 27},
    {KW_MEMBER(SyntaxEF, 8, TextField, 3), KW_AT(120, 364, 80, 16), KW_T("FOR"), .style = kSample, .flags = kSampleFlags, .order = 28},
    {KW_MEMBER(SyntaxEF, 9, TextField, 3), KW_AT(205, 364, 80, 16), KW_T("IF"), .style = kSample, .flags = kSampleFlags, .order = 29},
    {KW_MEMBER(SyntaxEF, 10, TextField, 3), KW_AT(290, 364, 80, 16), KW_T("JUMP"), .style = kSample, .flags = kSampleFlags, .order = 30},
    {KW_MEMBER(SyntaxEF, 11, TextField, 3), KW_AT(373, 364, 80, 16), KW_T("Ope."), .style = kSample, .flags = kSampleFlags, .order = 31},
    {KW_MEMBER(SyntaxEF, 7, TextField, 3), KW_AT(375, 342, 80, 16), KW_T("Array"), .style = kSample, .flags = kSampleFlags, .order = 32},
    {KW_MEMBER(SyntaxEF, 2, TextField, 3), KW_AT(290, 321, 80, 16), KW_T("BIN"), .style = kSample, .flags = kSampleFlags, .order = 33},
    {KW_MEMBER(SyntaxEF, 3, TextField, 3), KW_AT(375, 321, 80, 16), KW_T("HEX"), .style = kSample, .flags = kSampleFlags, .order = 34},
    {KW_ONE(UseSyntaxColorCB, CheckBox, 3), KW_AT(142, 294, 236, 20), KW_L(kUseColor), .flags = Disabled},
    {KW_ONE(PushButton7, PushButton, 3), KW_AT(17, 317, 65, 20), KW_L(kReset)},
    {KW_ONE(Label33, Label, 5), KW_AT(14, 40, 100, 20), KW_T("lpc21isp file"), .style = heading(0x7F007F)},
    {KW_ONE(lpc21ispBtn, PushButton, 5), KW_AT(128, 41, 80, 20), KW_L(kSelect)},
    {KW_ONE(lpc21ispEF, TextField, 5), KW_AT(14, 66, 450, 22), .flags = ReadOnly},
    {KW_ONE(Label34, Label, 5), KW_AT(14, 224, 150, 20), KW_T("bin2poke.py folder"), .style = {.size = 12, .bold = true, .color = 0x000000}},
    {KW_ONE(bin2pokeBtn, PushButton, 5), KW_AT(382, 225, 80, 20), KW_L(kSelect)},
    {KW_ONE(bin2pokeEF, TextField, 5), KW_AT(16, 250, 448, 22), .flags = ReadOnly},
    {KW_ONE(Label35, Label, 5), KW_AT(14, 275, 306, 20), KW_T("bin folder containing arm-none-eabi-gcc"), .style = {.size = 12, .bold = true, .color = 0x000000}},
    {KW_ONE(armbinBtn, PushButton, 5), KW_AT(382, 276, 80, 20), KW_L(kSelect)},
    {KW_ONE(armbinEF, TextField, 5), KW_AT(16, 301, 448, 22), .flags = ReadOnly},
    {KW_ONE(Label37, Label, 5), KW_AT(14, 202, 150, 20), KW_T("bin2poke settings"), .style = heading(0xFF7F00)},
    {KW_ONE(Label38, Label, 5), KW_AT(176, 203, 255, 20), KW_T("(About Orvane_bin2poke...)"), .style = {.size = 0, .italic = true, .underline = true, .color = 0x0080FF}},
};

// The choices of KeyBufferCB. Selections count from 0 while the texts count from 1, so the row's
// selection 8 picks "9"; putting an entry in front would silently move that choice. There is no
// '\n' after the last number because rowTexts() keeps empty parts when it splits, and a trailing
// one would add an empty thirty-first row. The combo box is Editable, so code that reads it can't
// assume a number from this list, or a number at all. The rows keep only the pointer, which a
// string literal satisfies for the whole run of the program.
constexpr const char* kBlockSizes =
    "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30";

// The middle folder rows, the Other page, the simulator rows, the proxy and the serial rows.
const ControlRow kStep3[] = {
    {KW_MEMBER(BasicEF, 1, TextField, 1), KW_AT(20, 106, 150, 22), .flags = ReadOnly, .order = 16},
    {KW_MEMBER(BasicBtn, 1, PushButton, 1), KW_AT(178, 106, 60, 20), KW_L(kSelect), .order = 18},
    {KW_MEMBER(BasicEF, 2, TextField, 1), KW_AT(20, 136, 150, 22), .flags = ReadOnly, .order = 19},
    {KW_MEMBER(BasicBtn, 2, PushButton, 1), KW_AT(178, 136, 60, 20), KW_L(kSelect), .order = 20},
    {KW_ONE(Label14, Label, 2), KW_AT(400, 175, 60, 20), .flags = Hidden},
    {KW_ONE(Label39, Label, 2), KW_AT(15, 41, 340, 20), KW_T("Programmable Character Generator"), .style = heading(0x996633)},
    {KW_ONE(Label40, Label, 2), KW_AT(15, 231, 110, 20), KW_T("Send Buffer"), .style = heading(0xFF00FF)},
    {KW_ONE(Label41, Label, 2), KW_AT(25, 250, 132, 19), KW_T("Send data block size"), .style = kRight},
    {KW_ONE(KeyBufferCB, ComboBox, 2), KW_AT(164, 249, 52, 20), .rows = kBlockSizes, .selection = 8, .flags = Editable},
    {KW_ONE(sudopwd, TextField, 2), KW_AT(137, 334, 256, 22), .flags = Masked | Hidden},
    {KW_ONE(Label43, Label, 2), KW_AT(15, 333, 106, 20), KW_T("sudo password"), .style = heading(0xFF0000), .flags = Hidden},
    {KW_ONE(Label44, Label, 2), KW_AT(15, 281, 110, 20), KW_T("Jump index "), .style = heading(0xFF7F00)},
    {KW_ONE(UseLabelCB, CheckBox, 2), KW_AT(105, 282, 319, 20), KW_T("Use Label (Use Label:ON / Number: OFF)")},
    {KW_ONE(AsInitChrPB, PushButton, 2), KW_AT(117, 153, 80, 20), KW_L(kSave)},
    {KW_ONE(Label45, Label, 2), KW_AT(15, 153, 100, 20), KW_L(kAsInitialData)},
    {KW_ONE(Label46, Label, 2), KW_AT(23, 305, 110, 20), KW_T(".BAS File:"), .style = heading(0x7F007F)},
    {KW_ONE(BASisTextCB, CheckBox, 2), KW_AT(105, 306, 365, 20), KW_T(".BAS File is Text (Checked) or Binary Memory type (Unchecked)")},
    {KW_ONE(OrvaneApLv, Label, 5), KW_AT(14, 333, 110, 20), KW_T("Orvane Ap:"), .style = heading(0xFF0000)},
    {KW_ONE(ovapEF, TextField, 5), KW_AT(16, 359, 288, 22), .flags = ReadOnly, .hint = "(内蔵のデフォルトを使用)"},
    {KW_ONE(ovapBtn, PushButton, 5), KW_AT(310, 360, 74, 20), KW_L(kSelect)},
    {KW_ONE(ovapDefaultBtn, PushButton, 5), KW_AT(390, 360, 72, 20), KW_T("Default"), .tooltip = "Reset to built-in Orvane_App"},
    {KW_ONE(ovapcharmapPM, PopupMenu, 5), KW_AT(344, 334, 114, 20), .rows = "japanese\nmonglian\nvietnamese", .selection = 0},
    {KW_ONE(Label49, Label, 5), KW_AT(273, 334, 68, 20), KW_T("Charmap\uFF1A"), .style = kRight},
    {KW_ONE(ovapkeymapPM, PopupMenu, 5), KW_AT(191, 334, 54, 20), .rows = "jp\nus", .selection = 0},
    {KW_ONE(Label48, Label, 5), KW_AT(130, 334, 61, 20), KW_T("Keymap\uFF1A"), .style = kRight},
    {KW_ONE(Label50, Label, 4), KW_AT(10, 40, 100, 20), KW_T("Web Proxy"), .style = heading(0x0000FF)},
    {KW_ONE(ProxyAddressEF, TextField, 4), KW_AT(74, 62, 278, 22)},
    {KW_ONE(ProxyPortEF, TextField, 4), KW_AT(405, 62, 57, 22)},
    {KW_ONE(Label51, Label, 4), KW_AT(357, 62, 42, 20), KW_T("Port: "), .style = kRight},
    {KW_ONE(Label52, Label, 4), KW_AT(10, 62, 58, 20), KW_T("Address: "), .style = kRight},
    {KW_ONE(Label53, Label, 0), KW_AT(11, 195, 54, 20), KW_L(kSerial), .style = heading(0x408000)},
    {KW_ONE(DtrCB, CheckBox, 0), KW_AT(79, 250, 200, 20), KW_T("DTR (Data Terminal Ready)"), .flags = Ticked},
    {KW_ONE(Label54, Label, 0), KW_AT(76, 228, 220, 20), KW_T("Initial line states when port opens:"), .style = {.bold = true}, .flags = Transparent},
    {KW_ONE(StopPM, PopupMenu, 0), KW_AT(303, 199, 55, 20), .rows = "1\n1.5\n2", .selection = 0, .style = {.size = 10}},
    {KW_ONE(ParityPM, PopupMenu, 0), KW_AT(234, 199, 60, 20), .rows = "No\nOdd\nEven", .selection = 0, .style = {.size = 10}},
    {KW_ONE(BitsPM, PopupMenu, 0), KW_AT(170, 199, 55, 20), .rows = "5\n6\n7\n8", .selection = 3, .style = {.size = 10}},
    {KW_ONE(StaticText3, Label, 0), KW_AT(69, 199, 93, 20), KW_T("Bits/Parity/Stop: "), .style = {.size = 10, .bold = true, .align = Align::Right}},
    {KW_ONE(DefaultPCGApplyPB, PushButton, 2), KW_AT(264, 67, 80, 20), KW_L(kApply)},
};

}  // namespace

// Serves the numbers below 4 that step() passes on. The span points straight into a static table,
// so it costs no copy and outlives the call, and each call yields the same row addresses; stepOf()
// relies on that when it compares addresses. The place of a row in its table is its creation order
// and also fixes its position in allRows(): the last row of kStep3 has position 34 + 26 + 22 + 38
// - 1 = 119. Inserting a row shifts the positions of all rows after it, those of the later steps
// included.
std::span<const ControlRow> earlyStep(int n) {
  switch (n) {
    // Positions 0-33 of allRows(). The row of ppp stands before the first row with a page number,
    // so whoever creates controls in table order has the panel before anything that goes on it;
    // keep it there. The user commands run from User5 up to User1, and their keyboard places 1, 3,
    // 5, 7 and 9 run the same way, so neither order matches what is read from top to bottom. The
    // member index is one less than the number in the caption: UserEF 4 is beside "User5:".
    case 0: return kStep0;
    // Positions 34-59. The FontSizePU and FontPM rows name no row texts, so rowTexts() gives an
    // empty list for them and their choices have to come from elsewhere. Their selections still
    // count from 0: the 11 of FontSizePU 0 means a twelfth entry, and a shorter list has no such
    // row. FontSizePU 1 is created before 0, so the member index can't be taken from the position
    // in the table.
    case 1: return kStep1;
    // Positions 60-81. The first nine rows finish the SyntaxEF set begun in kStep1, so that set is
    // complete only after this step. On page 5 the lpc21isp field ends at 66 + 22 = 88 and the
    // next heading of this table starts at 202; the space between is not free, as the stm32flash
    // rows (90 to 138) and the esptool rows (140 to 188) of step 4 fill it.
    case 2: return kStep2;
    // Positions 82-119. The serial popups start at 8/No/1: selection 3 of "5\n6\n7\n8" is "8", and
    // selection 0 gives "No" and "1". Reordering their texts changes these defaults unless the
    // selection is changed too. Only the four BasicEF and BasicBtn rows give a keyboard place; the
    // others keep -1. Styles that name only some members take the rest from Style, so Label54 with
    // just bold set still has size 11.
    case 3: return kStep3;
    // Through step() only negative numbers come here, as 4 and above go to lateStep(). The empty
    // span lets a caller's loop run zero times instead of needing an error check.
    default: return {};
  }
}

}  // namespace PrefWinLayout::detail
