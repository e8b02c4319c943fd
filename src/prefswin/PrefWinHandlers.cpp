// The handlers of the preferences window that do nothing: the opening of these controls, and
// the python row's Select button, which has no use.
#include "prefswin/PrefWin.h"

// Empty bodies for handlers that PrefWin declares, so that code naming one of them still links.
// They ignore the control passed in and touch no state, so they can run in any order. Several of
// these controls, such as UserEF, BitsPM and PinEF, get their values through the binding table or
// the folder loading, and a body added here would have to fit with those steps.
void PrefWin::UserEF_Open(QWidget*) {}
void PrefWin::BasicBtn_Open(QWidget*) {}
void PrefWin::BasicEF_Open(QWidget*) {}
void PrefWin::SyntaxEF_Open(QWidget*) {}
void PrefWin::PinBtn_Open(QWidget*) {}
void PrefWin::PinEF_Open(QWidget*) {}
void PrefWin::HtmlBtn_Open(QWidget*) {}
void PrefWin::HtmlEF_Open(QWidget*) {}
void PrefWin::DataBtn_Open(QWidget*) {}
void PrefWin::DataEF_Open(QWidget*) {}
void PrefWin::RomBtn_Open(QWidget*) {}
void PrefWin::RomEF_Open(QWidget*) {}
void PrefWin::BitsPM_Open(QWidget*) {}
void PrefWin::ParityPM_Open(QWidget*) {}
void PrefWin::StopPM_Open(QWidget*) {}
void PrefWin::DefaultPCGApplyPB_Open(QWidget*) {}
void PrefWin::PCGExportPB_Open(QWidget*) {}
void PrefWin::InportPCGPB_Open(QWidget*) {}
void PrefWin::AsInitChrPB_Open(QWidget*) {}
void PrefWin::KeyBufferCB_Open(QWidget*) {}
void PrefWin::sudopwd_Open(QWidget*) {}
void PrefWin::Label43_Open(QWidget*) {}
void PrefWin::FontPCGPM_Open(QWidget*) {}
void PrefWin::MainOSPM_Open(QWidget*) {}
void PrefWin::Stm32FlashBtn_Open(QWidget*) {}
void PrefWin::Stm32FlashEF_Open(QWidget*) {}
void PrefWin::esptoolBtn_Open(QWidget*) {}
void PrefWin::esptoolEF_Open(QWidget*) {}
void PrefWin::MjUdpRemoteIPEF_Open(QWidget*) {}
void PrefWin::MjUdpRemotePortEF_Open(QWidget*) {}
void PrefWin::PushButton3_Open(QWidget*) {}
// The picker table has no row for this button, though PythonEF is still among the fields loaded
// with the folder rule.
void PrefWin::pythonBtn_Action(QWidget*) {}
void PrefWin::esptoolpyEF_Open(QWidget*) {}
