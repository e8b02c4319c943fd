// The script machine's command pad: each button types its caption and a line end through the
// terminal; four popups put a program slot 0-63 into their buttons' commands.
#pragma once

#include "panels/CommandPadBase.h"

class ComFenFunkCC : public CommandPadBase {
  Q_OBJECT
public:
  explicit ComFenFunkCC(QWidget* parent = nullptr);

  QComboBox* LoadCatPU() const { return mLoadCatPU; }

  void CmdBB_Action(int index);
  void LoadPU_Change(int row);
  void SavePU_Change(int row);
  void OutPU_Change(int row);
  void RunPU_Change(int row);
  void LoadCatPU_Change(int row);
  void RunLineEF_TextChange();

private:
  QComboBox* mLoadCatPU = nullptr;
};
