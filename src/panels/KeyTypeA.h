// The special-key pad: the board's editing keys (ESC, Home, End, PageUp, PageDown, Ins/Over)
// as single key codes; on the script machine Home, PageUp and PageDown become Ctrl+D, "vi"
// and "ms". ESC and Ins/Over keep a mirroring monitor's mode in step.
#pragma once

#include "controls/TxBBB.h"

#include <QWidget>

namespace kw {
class TermSendPort;
}

class KeyTypeA : public QWidget {
  Q_OBJECT
public:
  explicit KeyTypeA(QWidget* parent = nullptr);

  qint64 mTargetOS = 0;
  kw::TermSendPort* mTw = nullptr;

  TxBBB* IndBB() const { return mIndBB; }
  TxBBB* EcsBB() const { return mEcsBB; }
  TxBBB* PupBB() const { return mPupBB; }
  TxBBB* PdwnBB() const { return mPdwnBB; }
  TxBBB* EndBB() const { return mEndBB; }
  TxBBB* HomeBB() const { return mHomeBB; }

  void IndBB_Action();
  void EcsBB_Action();
  void PupBB_Action();
  void PdwnBB_Action();
  void EndBB_Action();
  void HomeBB_Action();

private:
  TxBBB* mEcsBB = nullptr;
  TxBBB* mHomeBB = nullptr;
  TxBBB* mEndBB = nullptr;
  TxBBB* mPupBB = nullptr;
  TxBBB* mPdwnBB = nullptr;
  TxBBB* mIndBB = nullptr;
};
