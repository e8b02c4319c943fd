// The terminal's hex view: two digits a byte in one long run, wrapped at the view's width and
// read-only. It paints only the rows in sight, so a view holding 40,000 digits costs the same to
// update as an empty one while a board streams at full speed.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

class HexView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit HexView(QWidget* parent = nullptr);

  QString toPlainText() const { return mText; }
  void setPlainText(const QString& text);
  void appendText(const QString& text);
  void cutFront(qsizetype n);
  void clear() { setPlainText({}); }
  qsizetype length() const { return mText.size(); }
  bool isReadOnly() const { return true; }
  // Scrolls to the last row.
  void scrollToEnd();
  // Digits in one row at the present width (an even number, at least 2).
  int digitsPerRow() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void updateRange();
  QString mText;
};
