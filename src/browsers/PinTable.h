// A pin file cut into its version, its 14 by 11 table and its description, and how the table
// is painted: the grey body, the leads and a coloured badge behind every signal name.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace browsers {

inline constexpr int kPinRows = 14;
inline constexpr int kPinColumns = 11;

struct PinSheet {
  QString version;
  std::array<std::array<QString, kPinColumns>, kPinRows> cells;
  QString description;
};

// The n-th piece (from 1) of text cut at every sep; empty when there are fewer pieces.
QString nthField(const QString& text, const QString& sep, int n);

// text: the file's text with LF line ends.
PinSheet parsePinSheet(const QString& text);

// The badge colour of a cell text: the first signal word it holds, else CCCCCC.
QColor signalColour(const QString& text);

inline const QColor kPinBody{0xAA, 0xAA, 0xAA};
inline const QColor kPinLead{0xDD, 0xDD, 0xDD};

enum class PinCellKind { Nothing, Body, Lead };
// What a cell position gets under its text; rows past the table get nothing.
PinCellKind pinCellKind(int row, int column);
// The lead bar of a cell of size cell.
QRect leadRect(QSize cell);
// The badge of a text of width textWidth in a lead cell of the given column.
QRect badgeRect(int column, QSize cell, int textWidth);
// Column alignment (Qt::Alignment flags) and boldness.
int pinAlignment(int column);
bool pinBold(int column);

}  // namespace browsers
