// The DRAW picker: 25 dots on a 5 x 5 grid, clicked on and off, and OK. The dots are packed
// into the three operands of one DRAW command.
#pragma once

#include "tile/QPickerFrame.h"

#include <array>

class OvalShape;
class QPushButton;

class QDrawWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QDrawWin(QWidget* parent = nullptr);

  // Dot i: 0 the top right, 4 the top left, 24 the bottom left.
  OvalShape* qd(int index) const { return mDots.at(std::size_t(index)); }
  QPushButton* DBtn() const { return mBtn; }

  // Toggles dot index (any button).
  bool qd_MouseDown(int index, int x, int y);
  void DBtn_Action();
  void DBtn_Open();
  // Escape backs out; Return or a line feed is OK.
  bool Event_KeyDown(const QString& key);
  // A contextual click beside the dots backs out.
  bool Event_MouseDown(int x, int y, bool contextual);
  QString DoCmd(QWidget* caller, const QString& id);

  void Action() override { DBtn_Action(); }

  // The pattern words of operands A, B and C.
  PickerLogic::DrawWords mV{};

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  std::array<OvalShape*, 25> mDots{};
  QPushButton* mBtn;
};
