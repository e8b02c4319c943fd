// A one-line status label that shows as much of its message as fits, ending in an ellipsis, and
// offers the whole message as its tooltip when it is cut. text() is always the whole message.
#pragma once

#include <QLabel>

class StatusLabel : public QLabel {
public:
  using QLabel::QLabel;

  // Hides QLabel::setText so that the tooltip follows each message written through this type.
  void setText(const QString& text);
  // What the label shows of its message in its present width.
  QString shownText() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QRect textRoom() const;
  void refreshTip();
};
