// The preferences window's event handlers that do nothing yet.
#include "prefswin/PrefWin.h"

#define KW_PREFWIN_DEF_MouseDown(h) bool PrefWin::h(QWidget*, int, int) { return false; }
#define KW_PREFWIN_DEF_MouseMove(h) void PrefWin::h(QWidget*, int, int) {}
#define KW_PREFWIN_DEF_CellBackgroundPaint(h) bool PrefWin::h(QWidget*, QPainter&, int, int) { return false; }
#define KW_PREFWIN_DEF_MouseEnter(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF_MouseExit(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF_Action(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF_Open(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF_Change(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF_TextChange(h) void PrefWin::h(QWidget*) {}
#define KW_PREFWIN_DEF(control, event) KW_PREFWIN_DEF_##event(control##_##event)
KW_PREFWIN_WIRING(KW_PREFWIN_DEF)
