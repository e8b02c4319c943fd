// The terminal window's control table. One row per control, in creation order. The character
// button stands in the send row, between Send Clip and the hex field, where the user can reach
// the palette; the hex field gives it the room.
#include "terminal/TermLayout.h"

#include <array>
#include <cstring>

namespace termlayout {

namespace {

using K = Kind;
// Shorthands for the anchor column. Each edge is a bit of its own (L 1, T 2, R 4, B 8), so a
// combination is the plain sum: LT is 3, RB is 12 and LTRB is 15. Rows with a single edge, or with
// L | R, spell it out, and 0 stands for no anchored edge.
constexpr unsigned LT = L | T, LB = L | B, RB = R | B, LTR = L | T | R, LTRB = L | T | R | B, TR = T | R;

// clang-format off
constexpr std::array<Control, 50> kControls{{
  //no  name             idx kind            left  top  width height anchors caption               size enabled toggle
  { 1, "PortPM",         -1, K::PopupMenu,   {60,    5, 250, 20}, L | R, nullptr,               11, true,  false},
  { 2, "ConnectPB",      -1, K::PushButton,  {386,   5,  80, 20}, R,     "Connect",             11, true,  false},
  { 3, "ScanBtn",        -1, K::PushButton,  {3,     5,  55, 20}, LT,    "Sccan",               10, true,  false},
  { 4, "BaudPM",         -1, K::PopupMenu,   {313,   5,  70, 20}, TR,    nullptr,               10, true,  false},
  { 5, "StaticText3",    -1, K::Label,       {142, -97,  85, 20}, 0,     "Bits/Parity/Stop: ",  10, true,  false},
  { 6, "BitsPM",         -1, K::PopupMenu,   {235, -97,  50, 20}, 0,     nullptr,               10, true,  false},
  { 7, "ParityPM",       -1, K::PopupMenu,   {290, -97,  50, 20}, 0,     nullptr,               10, true,  false},
  { 8, "StopPM",         -1, K::PopupMenu,   {345, -97,  50, 20}, 0,     nullptr,               10, true,  false},
  { 9, "XonCB",          -1, K::CheckBox,    {416,-131,  50, 20}, R,     "XON",                 10, true,  false},
  {10, "CtsCB",          -1, K::CheckBox,    {416,-111,  50, 20}, R,     "CTS",                 10, true,  false},
  {11, "DtrCB",          -1, K::CheckBox,    {416, -91,  50, 20}, R,     "DTR",                 10, true,  false},
  {12, "EOLCodePM",      -1, K::PopupMenu,   {382, 476,  85, 18}, RB,    nullptr,               11, true,  false},
  {13, "ClearBB",        -1, K::TxBBB,       {23,  478,  54, 18}, LB,    "Clear",               11, true,  false},
  {14, "MySerial",       -1, K::Serial,      {},                  0,     nullptr,                0, true,  false},
  {15, "TabPanel1",      -1, K::TabPanel,    {-1,  173, 482, 302}, LTRB, nullptr,               11, true,  false},
  {16, "ResEF",          -1, K::TextAreaEx,  {0,   206, 470, 267}, LTRB, nullptr,               11, true,  false},
  {17, "HexEF",          -1, K::TextArea,    {0,   206, 470, 267}, LTRB, nullptr,                0, true,  false},
  {18, "RecieveTimerX",  -1, K::Timer,       {},                  0,     "20",                   0, true,  false},
  {19, "EchoCh",         -1, K::CheckBox,    {324, 476,  55, 20}, RB,    "Echo",                11, true,  false},
  {20, "HexSndBB",       -1, K::TxBBB,       {406, 151,  60, 22}, R,     "Send Hex",            11, false, false},
  {21, "HexSndEF",       -1, K::TextField,   {308, 151,  97, 22}, LTR,   nullptr,               12, true,  false},
  {22, "StaticText611",  -1, K::Label,       {142,-131,  60, 20}, 0,     "キャラ表示",           11, true,  false},
  {23, "ListAcqTimer",   -1, K::Timer,       {},                  0,     "100",                  0, true,  false},
  {24, "LoadAcqTimer",   -1, K::Timer,       {},                  0,     "100",                  0, true,  false},
  {25, "UARTBB",          0, K::TxBBB,       {121, 478,  22, 18}, LB,    "1",                   11, true,  false},
  {26, "UARTBB",          1, K::TxBBB,       {142, 478,  22, 18}, LB,    "2",                   11, true,  false},
  {27, "CharSndBB",      -1, K::BevelButton, {261, 151,  46, 22}, LT,    "Char.",               11, true,  false},
  {28, "PushButton1",    -1, K::PushButton,  {211,-131,  86, 20}, LT,    "Button",              11, true,  false},
  {29, "RecOnlyTimer",   -1, K::Timer,       {},                  0,     "1000",                 0, true,  false},
  {30, "Navi",           -1, K::Navi,        {0,    32, 470, 114}, LT,   nullptr,                0, true,  false},
  {31, "Slider1",        -1, K::Slider,      {20, -131, 100, 23}, LT,    nullptr,                0, true,  false},
  {32, "TLSBB",           0, K::TxBBB,       {197, 478,  32, 18}, LB,    "1.0",                 11, true,  false},
  {33, "TLSBB",           1, K::TxBBB,       {229, 478,  32, 18}, LB,    "1.25",                11, true,  false},
  {34, "TLSBB",           2, K::TxBBB,       {261, 478,  32, 18}, LB,    "1.5",                 11, true,  false},
  {35, "ClipSndBB",      -1, K::TxBBB,       {200, 151,  60, 22}, LT,    "Send Clip",           10, true,  false},
  {36, "SSpeedPU",       -1, K::PopupMenu,   {27, -163,  21, 20}, LT,    nullptr,               11, true,  false},
  {37, "SendProgTimer",  -1, K::Timer,       {},                  0,     "200",                  0, true,  false},
  {38, "UARTBB",          2, K::TxBBB,       {163, 478,  22, 18}, LB,    "3",                   11, true,  false},
  {39, "Label1",         -1, K::Label,       {83,  477,  35, 20}, LB,    "UART",                11, true,  false},
  {40, "MonitorBB",      -1, K::BevelButton, {72,  151,  43, 22}, LT,    " OV",                  9, true,  false},
  {41, "TTCh",           -1, K::CheckBox,    {3,   477,  20, 20}, LB,    nullptr,               11, true,  false},
  {42, "AppModeBB",      -1, K::TxBBB,       {3,   151,  50, 22}, LT,    "App",                 11, true,  true},
  {43, "ovap",           -1, K::Shell,       {},                  0,     nullptr,                0, true,  false},
  {44, "AppLinkBB",      -1, K::BevelButton, {53,  151,  16, 22}, LT,    nullptr,                0, true,  true},
  {45, "PanMonBB",       -1, K::BevelButton, {114, 151,  43, 22}, LT,    " PC",                  9, true,  false},
  {46, "PanMonTimer",    -1, K::Timer,       {},                  0,     "2",                    0, true,  false},
  {47, "RazIvoziBB",     -1, K::BevelButton, {159, 151,  43, 22}, LT,    "MJ",                   9, true,  true},
  {48, "FenListAcqTimer",-1, K::Timer,       {},                  0,     "200",                  0, true,  false},
  {49, "FenUpdataTimer", -1, K::Timer,       {},                  0,     "200",                  0, true,  false},
  {50, "MjUdp",          -1, K::UdpSocket,   {},                  0,     nullptr,                0, true,  false},
}};
// clang-format on

constexpr bool inCreationOrder() {
  // Row i has to carry number i + 1, so the row at position 24 must be number 25. This also
  // catches a row that was deleted without shrinking the array: the array is declared with 50
  // elements, so the last one would be filled with zeros, and its number 0 is not 50. A row too
  // many does not get this far, because the initializer no longer fits the array.
  for (size_t i = 0; i < kControls.size(); ++i)
    if (kControls[i].no != int(i) + 1) return false;
  // Passing means the numbers run from 1 without a gap or a repeat. Names, member indexes and
  // places are not compared, so two rows with the same name and index would still pass.
  return true;
}
// Checked while compiling, so a misnumbered table never reaches a running window. To insert a
// control, raise the array size, renumber the rows behind it and adjust this message.
static_assert(inCreationOrder(), "one row per control, numbered 1-50 in creation order");

}  // namespace

// Gives the rows in creation order, with number n at position n - 1: controls()[37] is number 38,
// the third UARTBB.
std::span<const Control> controls() {
  // The span only points at the constexpr array and copies nothing. The array lives as long as the
  // program, so the span and pointers to its rows may be kept.
  return kControls;
}

// Both name and index must match. find("UARTBB", 2) gives number 38, although the other two
// members stand at 25 and 26, while find("UARTBB") gives nullptr: the default index -1 fits only
// controls outside a set. The name must not be null, since strcmp reads it.
const Control* find(const char* name, int index) {
  // Walks the table from the front and returns the first match. The loop variable is a reference,
  // so the address returned is that of the table's own row and stays valid after the call; with a
  // copy it would dangle. strcmp compares the text, case included, as the caller's string need not
  // be the same pointer as the table's.
  for (const Control& c : controls())
    if (std::strcmp(c.name, name) == 0 && c.index == index) return &c;
  // Reached for an unknown name and also for a known name with a wrong index, such as
  // find("TLSBB", 3), whose members are 0 to 2. Check the result before using it.
  return nullptr;
}

}  // namespace termlayout
