// The number picker: a number typed into a field, or stepped with a pair of arrows, becomes
// one 16-bit operand (four hex digits, low byte first). With a range it takes only numbers the
// operand can hold: a number outside puts the nearest bound in the field and the picker stays.
#pragma once

#include "tile/QPickerFrame.h"

class QLineEdit;
class QPushButton;
class UpDownArrows;

class QNumWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QNumWin(QWidget* parent = nullptr);

  QLineEdit* num() const { return mNum; }
  UpDownArrows* UpDownArrows1() const { return mArrows; }
  QPushButton* DBtn() const { return mBtn; }

  bool num_KeyDown(const QString& key);
  void UpDownArrows1_Down();
  void UpDownArrows1_Up();
  void DBtn_Action();
  void DBtn_Open();
  // A contextual click on the window's background backs out (true); any other click false.
  bool Event_MouseDown(int x, int y, bool contextual);

  // Accepts the field's number and closes, or (out of range) shows the bound and stays.
  void DoAction();
  // The number as four hex digits, or "" when none was accepted.
  QString DoCmd(QWidget* caller, std::optional<PickerLogic::NumRange> range = std::nullopt);

  // The number picker has no list: Action is DoAction.
  void Action() override { DoAction(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QLineEdit* mNum;
  UpDownArrows* mArrows;
  QPushButton* mBtn;
  std::optional<PickerLogic::NumRange> mRange;
};
