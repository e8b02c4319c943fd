// The classic command pad: the board's direct-mode commands as buttons (ESC and DC4, then the
// caption typed), five user macros, RENUM on an editor's text, and popups and range fields that
// write a command's argument into its button's caption.
#pragma once

#include "panels/CommandPadBase.h"

class ComFunkCC : public CommandPadBase {
  Q_OBJECT
public:
  explicit ComFunkCC(QWidget* parent = nullptr);

  void CmdBB_Action(int index);
  void LoadPU_Change(int row);
  void SavePU_Change(int row);
  void RunPU_Change(int row);
  void OutPU_Change(int row);
  void ListRangeST_TextChange(int field);
  void RunLineEF_TextChange();

private:
  void CmdBB_Open(int index);
};
