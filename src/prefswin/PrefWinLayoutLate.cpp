// The controls of the last two construction steps of the preferences window: the additions to
// pages 0-5, the AI page, the last tab labels and the window's hidden and outside controls. A
// table file, one row per control.
#include "prefswin/PrefWinRows.h"

namespace PrefWinLayout::detail {
namespace {

// Used only in kStep5, for thirteen rows. Seven of these carry no Hidden flag and stay out of
// sight by place alone, since they end above the window's top edge: PythonEF ends at -68 + 22 =
// -46 and Label10 at -47 + 20 = -27. That is why the coordinates must be signed, and why moving
// such a row to a positive top would make it appear. PushButton3 lies inside the window at 403, so
// it does need its Hidden flag.
constexpr qint8 W = kOnWindow;

// Page additions, in creation order; the AI profile list comes last.
const ControlRow kStep4[] = {
    {KW_ONE(FontPCGPM, PopupMenu, 2), KW_AT(13, 67, 239, 20),
     .rows = "Japanese ver 1.4 PCG\nJapanese ver 1.2 PCG\nMongolian ver 1.2 PCG\nVietnamese ver 1.2 PCG\n"
             "Japanese ver 1.1 PCG\nMongolian ver 1.1 PCG\nFennick PCG",
     .selection = 0, .order = 25},
    {KW_ONE(Label55, Label, 3), KW_AT(20, 97, 123, 20), KW_T("Orvane: "), .style = kRight, .order = 37},
    {KW_ONE(Label56, Label, 3), KW_AT(20, 125, 123, 20), KW_T("Fennick: "), .style = kRight, .order = 38},
    {KW_ONE(Label58, Label, 3), KW_AT(74, 69, 70, 20), KW_T("Main OS: "), .style = kRight, .order = 40},
    {KW_ONE(MainOSPM, PopupMenu, 3), KW_AT(155, 70, 120, 20), .rows = "Orvane\nFennick", .selection = 0, .order = 41},
    {KW_MEMBER(FontPM, 1, PopupMenu, 3), KW_AT(155, 126, 200, 20), .selection = 0, .order = 42},
    {KW_ONE(Label59, Label, 4), KW_AT(10, 240, 220, 20), KW_L(kDownloadURL), .style = heading(0x569C5C), .order = 7},
    {KW_ONE(dlb, Listbox, 4), KW_AT(10, 262, 460, 121), .rows = "HTTP\nFTP (Host+DIR)\nFTP (Username)\nFTP (Password)", .order = 8},
    {KW_MEMBER(FontPM, 2, PopupMenu, 3), KW_AT(155, 154, 200, 20), .selection = 0, .order = 43},
    {KW_ONE(Label57, Label, 3), KW_AT(17, 153, 126, 20), KW_T("Tovrik: "), .style = kRight, .order = 44},
    {KW_MEMBER(BasicBtn, 3, PushButton, 1), KW_AT(408, 76, 60, 20), KW_L(kSelect), .order = 21},
    {KW_MEMBER(BasicEF, 3, TextField, 1), KW_AT(250, 76, 150, 22), .flags = ReadOnly, .order = 22},
    {KW_MEMBER(BasicEF, 4, TextField, 1), KW_AT(250, 106, 150, 22), .flags = ReadOnly, .order = 23},
    {KW_MEMBER(BasicBtn, 4, PushButton, 1), KW_AT(408, 106, 60, 20), KW_L(kSelect), .order = 24},
    {KW_MEMBER(BasicEF, 5, TextField, 1), KW_AT(250, 136, 150, 22), .flags = ReadOnly, .order = 25},
    {KW_MEMBER(BasicBtn, 5, PushButton, 1), KW_AT(408, 136, 60, 20), KW_L(kSelect), .order = 26},
    {KW_ONE(Label60, Label, 5), KW_AT(14, 140, 100, 20), KW_T("esptool file"), .style = heading(0x7F007F), .order = 23},
    {KW_ONE(esptoolBtn, PushButton, 5), KW_AT(128, 141, 80, 20), KW_L(kSelect), .order = 24},
    {KW_ONE(esptoolEF, TextField, 5), KW_AT(14, 166, 450, 22), .flags = ReadOnly, .order = 25},
    {KW_ONE(RtsCB, CheckBox, 0), KW_AT(275, 250, 200, 20), KW_T("RTS (Request to Send)"), .flags = Ticked, .order = 20},
    {KW_ONE(Label61, Label, 0), KW_AT(11, 289, 172, 20), KW_T("RazIvozi/Zefflink UDP"), .style = heading(0x0F7FFE), .order = 21},
    {KW_ONE(Label62, Label, 0), KW_AT(162, 291, 42, 20), KW_T("IP:"), .style = kRight, .order = 22},
    {KW_ONE(MjUdpRemoteIPEF, TextField, 0), KW_AT(209, 290, 100, 22), KW_T("192.168.20.1"), .order = 23},
    {KW_ONE(Label63, Label, 0), KW_AT(308, 291, 42, 20), KW_T("Port:"), .style = kRight, .order = 24},
    {KW_ONE(MjUdpRemotePortEF, TextField, 0), KW_AT(355, 290, 60, 22), KW_T("20001"), .order = 25},
    {KW_ONE(Label25, Label, 0), KW_AT(11, 39, 358, 20), KW_L(kUserCommand), .style = heading(0x7F007F), .order = 11},
    {KW_ONE(Label64, Label, 5), KW_AT(14, 90, 110, 20), KW_T("stm32flash file"), .style = heading(0x7F007F), .order = 26},
    {KW_ONE(Stm32FlashBtn, PushButton, 5), KW_AT(128, 91, 80, 20), KW_L(kSelect), .order = 27},
    {KW_ONE(Stm32FlashEF, TextField, 5), KW_AT(14, 116, 450, 22), .flags = ReadOnly, .order = 28},
    {KW_ONE(aiProfileLB, Listbox, 6), KW_AT(14, 50, 155, 270), .rows = "AI Profiles", .style = kSystem, .order = 0},
};

// The AI page, the tab labels 2-6 and the controls nobody sees.
const ControlRow kStep5[] = {
    {KW_ONE(aiAddBtn, PushButton, 6), KW_AT(14, 330, 72, 22), KW_T("Add"), .style = kSystem, .order = 1},
    {KW_ONE(aiDelBtn, PushButton, 6), KW_AT(94, 330, 72, 22), KW_T("Delete"), .style = kSystem, .order = 2},
    {KW_ONE(aiLbl1, Label, 6), KW_AT(182, 54, 72, 20), KW_T("Name:"), .style = kSystemRight, .order = 3},
    {KW_ONE(aiNameEF, TextField, 6), KW_AT(260, 50, 205, 22), .style = kSystem, .order = 4},
    {KW_ONE(aiLbl2, Label, 6), KW_AT(182, 90, 72, 20), KW_T("Provider:"), .style = kSystemRight, .order = 5},
    {KW_ONE(aiTypePM, PopupMenu, 6), KW_AT(260, 86, 205, 20),
     .rows = "Gemini\nOpenAI互換\nOllama (Local)\nClaude (Anthropic)", .selection = 0, .style = kSystem, .order = 6},
    {KW_ONE(aiLbl3, Label, 6), KW_AT(182, 126, 72, 20), KW_T("Endpoint:"), .style = kSystemRight, .order = 7},
    {KW_ONE(aiEndpointEF, TextField, 6), KW_AT(260, 122, 205, 22), .style = kSystem, .order = 8},
    {KW_ONE(aiLbl4, Label, 6), KW_AT(182, 162, 72, 20), KW_T("Model:"), .style = kSystemRight, .order = 9},
    {KW_ONE(aiModelEF, TextField, 6), KW_AT(260, 158, 145, 22), .style = kSystem, .order = 10},
    {KW_ONE(aiModelDocBtn, PushButton, 6), KW_AT(410, 158, 56, 22), KW_T("一覧..."),
     .tooltip = "選択中プロバイダの公式モデル一覧ページをブラウザで開く", .order = 15},
    {KW_ONE(aiLbl5, Label, 6), KW_AT(182, 198, 72, 20), KW_T("API Key:"), .style = kSystemRight, .order = 11},
    {KW_ONE(aiKeyEF, TextField, 6), KW_AT(260, 194, 145, 22), .style = kSystem, .flags = Masked, .order = 12},
    {KW_ONE(aiShowKeyCB, CheckBox, 6), KW_AT(410, 195, 56, 20), KW_T("表示"), .tooltip = "API Keyを表示/非表示", .order = 14},
    {KW_ONE(aiHintLB, Label, 6), KW_AT(182, 234, 283, 90), .caption = Text{.made = &aiHintText},
     .style = {.color = 0x555555, .align = Align::Left}, .flags = MultiLine, .order = 13},
    {KW_MEMBER(FncLV, 2, Label, W), KW_AT(382, 5, 45, 20), KW_T("Other"), .style = kTab, .order = 22},
    {KW_MEMBER(FncLV, 3, Label, W), KW_AT(179, 5, 76, 20), KW_T("Font/Char."), .style = kTab, .order = 23},
    {KW_MEMBER(FncLV, 4, Label, W), KW_AT(263, 5, 36, 20), KW_T("Web"), .style = kTab, .order = 24},
    {KW_MEMBER(FncLV, 5, Label, W), KW_AT(311, 5, 59, 20), KW_T("Utilities"), .style = kTab, .order = 27},
    {KW_MEMBER(FncLV, 6, Label, W), KW_AT(434, 5, 40, 20), KW_T("AI"), .style = kTab, .order = 28},
    {KW_ONE(ChrVerPM, PopupMenu, W), KW_AT(387, -153, 80, 20), .rows = "v1.1\nv1.2", .selection = 0, .order = 29},
    {KW_ONE(PushButton3, PushButton, W), KW_AT(20, 403, 106, 20), KW_L(kResetQuit), .flags = Hidden | CancelMark, .order = 30},
    {KW_ONE(PythonEF, TextField, W), KW_AT(22, -68, 448, 22), .flags = ReadOnly, .order = 31},
    {KW_ONE(pythonBtn, PushButton, W), KW_AT(388, -93, 80, 20), KW_L(kSelect), .order = 32},
    {KW_ONE(pythonLV, Label, W), KW_AT(20, -94, 166, 20), KW_T("python.exe folder"), .style = {.size = 12, .bold = true}, .order = 33},
    {KW_ONE(esptoolpyEF, TextField, W), KW_AT(141, -120, 327, 22), KW_T("/usr/local/bin/esptool.py"), .order = 34},
    {KW_ONE(Label47, Label, W), KW_AT(20, -121, 117, 20), KW_T("esptool.py path"), .style = heading(0x996633), .order = 35},
    {KW_ONE(Label10, Label, W), KW_AT(-37, -47, 445, 20), KW_L(kCustomCom), .order = 36},
};

}  // namespace

// Serves the numbers from 4 up that step() passes on, again as a span into static tables whose row
// addresses stay the same from call to call. A further step needs a case here and a larger
// kStepCount, because joined() and stepOf() stop at that count.
std::span<const ControlRow> lateStep(int n) {
  switch (n) {
    case 4: return kStep4;
    // Positions 150-177. FncLV members are numbered like the pages, not by place: "Other" is
    // member 2 for page 2 but stands at 382, right of members 3, 4 and 5. Keep index and page
    // number equal when moving a tab. The caption of aiHintLB is a function pointer, so its text
    // is put together when Text::text() is called and takes the endpoint from AIProviders.
    // Keyboard places differ from creation order here too: aiModelDocBtn is created before aiKeyEF
    // but has place 15 against 12.
    case 5: return kStep5;
    // Through step() only numbers from 6 up come here, and they get an empty span just as negative
    // ones do in earlyStep().
    default: return {};
  }
}

}  // namespace PrefWinLayout::detail
