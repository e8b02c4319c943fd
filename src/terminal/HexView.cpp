// The terminal's hex view.
#include "terminal/HexView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kMargin = 4;
}

HexView::HexView(QWidget* parent) : QAbstractScrollArea(parent) {
  // digitsPerRow measures only the digit 0, so the wrapping relies on a font whose digits are all
  // equally wide.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent draws text only; this fill is what erases the previous digits.
  viewport()->setAutoFillBackground(true);
}

// Rounds down to an even count so that a byte's two digits stay on one row: width 325 and advance
// 8 give 39, hence 38.
int HexView::digitsPerRow() const {
  const int advance = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
  const int fit = (viewport()->width() - 2 * kMargin) / advance;
  return std::max(2, fit - fit % 2);
}

void HexView::updateRange() {
  const int rowHeight = std::max(1, fontMetrics().lineSpacing());
  // Rounds up to count a partly filled last row: 81 digits at 38 a row make 3 rows.
  const qsizetype rows = (mText.size() + digitsPerRow() - 1) / digitsPerRow();
  const int visible = std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight);
  // The scroll value is the index of the top row; text that fits gives the range 0 to 0.
  verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, rows - visible)));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
}

void HexView::setPlainText(const QString& text) {
  mText = text;
  updateRange();
  viewport()->update();
}

// Leaves the scroll position alone; following new text takes a call to scrollToEnd.
void HexView::appendText(const QString& text) {
  mText += text;
  updateRange();
  viewport()->update();
}

void HexView::cutFront(qsizetype n) {
  mText.remove(0, std::min(n, mText.size()));
  updateRange();
  viewport()->update();
}

void HexView::scrollToEnd() {
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void HexView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Must be read before updateRange, which may move the maximum.
  const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  updateRange();
  if (atEnd) scrollToEnd();
}

void HexView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int rowHeight = std::max(1, fontMetrics().lineSpacing());
  const int perRow = digitsPerRow();
  const qsizetype first = verticalScrollBar()->value();
  int y = kMargin;
  for (qsizetype row = first; row * perRow < mText.size() && y < viewport()->height(); ++row) {
    // drawText places the baseline, hence the added ascent; mid shortens the last row.
    painter.drawText(kMargin, y + fontMetrics().ascent(), QStringView(mText).mid(row * perRow, perRow).toString());
    y += rowHeight;
  }
}
