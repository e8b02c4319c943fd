/*
 * Cuts a pin file's text at its three heading lines, then the table at line ends and tabs, into a
 * fixed grid of cells. The remaining functions work out a cell's look from its position, size and
 * text alone, so they need no widget.
 */
#include "browsers/PinTable.h"

#include <QStringList>

namespace browsers {

QString nthField(const QString& text, const QString& sep, int n) {
  return text.split(sep).value(n - 1);
}

PinSheet parsePinSheet(const QString& text) {
  const QString lf = QStringLiteral("\n");
  const QString versionMark = QStringLiteral("＜バージョン＞");
  const QString tableMark = QStringLiteral("＜ピンアサイン表＞");
  const QString notesMark = QStringLiteral("＜説明＞");
  PinSheet sheet;
  // A missing heading leaves no piece 2, so its part comes out blank instead of failing.
  sheet.version = nthField(nthField(text, versionMark + lf, 2), lf + tableMark, 1);
  const QString table = nthField(nthField(text, tableMark + lf, 2), lf + notesMark, 1);
  sheet.description = nthField(text, notesMark + lf, 2);
  for (int n = 1; n <= kPinRows; ++n) {
    QString line = nthField(table, lf, n);
    // Nine tabs make ten fields; the added tab moves them to columns 1 to 10 and leaves column 0
    // empty. A line of eleven fields stays as it is.
    if (line.count(QLatin1Char('\t')) + 1 <= 10) line.prepend(QLatin1Char('\t'));
    for (int k = 1; k <= kPinColumns; ++k) sheet.cells[n - 1][k - 1] = nthField(line, QStringLiteral("\t"), k);
  }
  return sheet;
}

QColor signalColour(const QString& text) {
  static const struct {
    const char* word;
    QRgb colour;
  } table[] = {{"VCC", 0xFF0000}, {"GND", 0x999999}, {"VIDEO", 0xF6B300}, {"XTAL", 0x2084FF},
               {"IN", 0x2ABFF0},  {"OUT", 0x3BD34D}, {"PWM", 0xE879DC},   {"ANA", 0xE8DD20},
               {"SCL", 0xDCE879}, {"SDA", 0xDCE879}, {"SOUND", 0xE98F10}, {"LED", 0xE910A9}};
  // Table order decides, not the place in the text: "XTAL IN" gets the XTAL colour because that
  // row comes before IN.
  for (const auto& row : table)
    if (text.contains(QLatin1String(row.word), Qt::CaseInsensitive)) return QColor(QRgb(row.colour));
  return QColor(0xCC, 0xCC, 0xCC);
}

PinCellKind pinCellKind(int row, int column) {
  if (row >= kPinRows || row < 0) return PinCellKind::Nothing;
  if (column == 5 || column == 6) return PinCellKind::Body;
  if (column == 0 || column == 10) return PinCellKind::Nothing;
  return PinCellKind::Lead;
}

QRect leadRect(QSize cell) { return QRect(0, 6, cell.width(), 3); }

QRect badgeRect(int column, QSize cell, int textWidth) {
  // Left of the body the badge keeps to the right edge: a 63 px cell with 20 px of text gives x 35
  // and width 24, ending 4 px short of the edge.
  const int x = column < 5 ? cell.width() - textWidth - 8 : 3;
  return QRect(x, 2, textWidth + 4, cell.height() - 4);
}

int pinAlignment(int column) {
  if (column <= 4 || column == 6) return int(Qt::AlignRight | Qt::AlignVCenter);
  return int(Qt::AlignLeft | Qt::AlignVCenter);
}

bool pinBold(int column) { return column == 5 || column == 6; }

}  // namespace browsers
