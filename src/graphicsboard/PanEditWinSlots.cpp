// The handler slots of the assistant window. Each does nothing until the command builders and
// editors give it its work.
#include "graphicsboard/PanEditWin.h"

void PanEditWin::Event_Open() {}

#define KW_EMPTY_SINGLE(name) \
  void PanEditWin::name() {}
#define KW_EMPTY_SEG(name) \
  void PanEditWin::name(qint64) {}
#define KW_EMPTY_MEMBER(name) \
  void PanEditWin::name(qint64) {}
#define KW_EMPTY_ARG(name) \
  void PanEditWin::name(qint64, qint64) {}
#define KW_EMPTY_XY(name) \
  bool PanEditWin::name(qint64, int, int) { return false; }
KW_PANEDIT_HANDLERS(KW_EMPTY_SINGLE, KW_EMPTY_SEG, KW_EMPTY_MEMBER, KW_EMPTY_ARG, KW_EMPTY_XY)
#undef KW_EMPTY_SINGLE
#undef KW_EMPTY_SEG
#undef KW_EMPTY_MEMBER
#undef KW_EMPTY_ARG
#undef KW_EMPTY_XY
