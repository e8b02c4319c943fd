// A preferences window whose handlers record each call: which handler, which control, and the
// position or cell it was given.
#pragma once

#include "prefswin/PrefWin.h"

#include <QString>

#include <vector>

// Records which handlers a preferences window calls and with what arguments. Expanding
// KW_PREFWIN_WIRING with KW_RECORD overrides the handler of each wired control and event, and
// every override appends a HandlerCall to one list, in call order. Tests read that list whole or
// filter it by handler name.
struct HandlerCall {
  QString handler;
  QWidget* control;
  int x = 0, y = 0, row = -1, column = -1;
};

class RecordingPrefWin : public PrefWin {
public:
  std::vector<HandlerCall> calls;

  // The calls of one handler.
  std::vector<HandlerCall> callsOf(const QString& handler) const {
    std::vector<HandlerCall> out;
    for (const HandlerCall& c : calls)
      if (c.handler == handler) out.push_back(c);
    return out;
  }

#define KW_RECORD_MouseDown(h) \
  bool h(QWidget* c, int x, int y) override { calls.push_back({QStringLiteral(#h), c, x, y}); return false; }
#define KW_RECORD_MouseMove(h) \
  void h(QWidget* c, int x, int y) override { calls.push_back({QStringLiteral(#h), c, x, y}); }
// A paint call fills row and column and leaves x and y at 0; mouse calls leave the cell at -1, -1.
#define KW_RECORD_CellBackgroundPaint(h) \
  bool h(QWidget* c, QPainter&, int row, int column) override { calls.push_back({QStringLiteral(#h), c, 0, 0, row, column}); return false; }
#define KW_RECORD_PLAIN(h) \
  void h(QWidget* c) override { calls.push_back({QStringLiteral(#h), c}); }
#define KW_RECORD_MouseEnter KW_RECORD_PLAIN
#define KW_RECORD_MouseExit KW_RECORD_PLAIN
#define KW_RECORD_Action KW_RECORD_PLAIN
#define KW_RECORD_Open KW_RECORD_PLAIN
#define KW_RECORD_Change KW_RECORD_PLAIN
#define KW_RECORD_TextChange KW_RECORD_PLAIN
// An event with no KW_RECORD_ macro of its name fails to compile.
#define KW_RECORD(control, event) KW_RECORD_##event(control##_##event)
  KW_PREFWIN_WIRING(KW_RECORD)
#undef KW_RECORD
};
