// The line edit picker: what to do with a clicked line of the tile view (MODIFY, INSERT,
// DELETE, DELETE EMPTY LINE, DELETE ALL, COPY). It answers the row's index, -1 for backing out;
// the tile view does the work.
#pragma once

#include "tile/QPickerFrame.h"

class QModifyWin : public QPickerFrame {
  Q_OBJECT
public:
  explicit QModifyWin(QWidget* parent = nullptr);
  void Action() override;
  // Shown where the caller put it; 0-5, or -1.
  qint64 DoCmd();

protected:
  void backOut() override;
  void frameClosed() override;
};
