// The plain bevel button that windows declare their buttons with: a framed tool button that
// keeps whatever caption, toggle state, menu and handlers its window gives it. It adds no
// signal and no hook of its own; nothing happens when it is first shown.
#pragma once

#include <QToolButton>

class TxBBB : public QToolButton {
  Q_OBJECT
public:
  explicit TxBBB(QWidget* parent = nullptr);
  explicit TxBBB(const QString& caption, QWidget* parent = nullptr);
};
