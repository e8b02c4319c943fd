// The special-key pad.
#include "panels/KeyTypeA.h"

#include "panels/PadCommands.h"

using PadCommands::KeyButton;
using PadCommands::pressKey;

// Lays out six key buttons in a row and sends each click to PadCommands::pressKey with the pad's
// terminal, its machine and the key's identity. mTw and mTargetOS are read at the moment of the
// click, so the owner can set or change them after construction without reconnecting anything.
KeyTypeA::KeyTypeA(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KeyTypeAc"));
  setFocusPolicy(Qt::NoFocus);
  resize(400, 22);
  QFont font;
  font.setPixelSize(11);
  auto make = [&](const char* name, const char* caption, int left, int width) {
    auto* b = new TxBBB(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Left and width alone vary: a top of 2 and a height of 18 leave 2 pixels above and below in
    // the 22-pixel pad.
    b->setGeometry(left, 2, width, 18);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  mEcsBB = make("EcsBB", "ESC", 0, 45);
  mHomeBB = make("HomeBB", "Home", 54, 45);
  mEndBB = make("EndBB", "End", 99, 45);
  mPupBB = make("PupBB", "PageUp", 194, 64);
  mPdwnBB = make("PdwnBB", "PageDown", 259, 70);
  mIndBB = make("IndBB", "Ins/Over", 334, 64);
  connect(mEcsBB, &QToolButton::clicked, this, &KeyTypeA::EcsBB_Action);
  connect(mHomeBB, &QToolButton::clicked, this, &KeyTypeA::HomeBB_Action);
  connect(mEndBB, &QToolButton::clicked, this, &KeyTypeA::EndBB_Action);
  connect(mPupBB, &QToolButton::clicked, this, &KeyTypeA::PupBB_Action);
  connect(mPdwnBB, &QToolButton::clicked, this, &KeyTypeA::PdwnBB_Action);
  connect(mIndBB, &QToolButton::clicked, this, &KeyTypeA::IndBB_Action);
}

// The handlers pass a fixed KeyButton and ignore the caption. A button relabelled for another
// machine, such as Home shown as "Ctrl+D", still passes Home, so the machine number has to change
// along with the caption.
void KeyTypeA::IndBB_Action() { pressKey(mTw, mTargetOS, KeyButton::Ind); }
void KeyTypeA::EcsBB_Action() { pressKey(mTw, mTargetOS, KeyButton::Ecs); }
void KeyTypeA::PupBB_Action() { pressKey(mTw, mTargetOS, KeyButton::Pup); }
void KeyTypeA::PdwnBB_Action() { pressKey(mTw, mTargetOS, KeyButton::Pdwn); }
void KeyTypeA::EndBB_Action() { pressKey(mTw, mTargetOS, KeyButton::End); }
void KeyTypeA::HomeBB_Action() { pressKey(mTw, mTargetOS, KeyButton::Home); }
