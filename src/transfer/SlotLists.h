// The program-slot lists without widgets: the two list files of a chosen pair (names, fresh
// content, reading and writing), the board's slot listing turned into headlines, the slot
// commands and the place of the busy wheel.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace SlotLists {

// One slot row: the slot number as text, the headline (display-font text of the program's
// first line) and the user's note.
struct SlotRow {
  QString slot;
  QString headline;
  QString note;
  bool operator==(const SlotRow&) const = default;
};

// The list "Unused" of the EEPROM popup: no EEPROM list file, no EEPROM rows.
inline constexpr qint64 kUnused = -1;

// "OnBoard<n>.TXT" / "EepRom<n>.TXT".
QString onBoardFileName(qint64 list);
QString eepromFileName(qint64 list);

// The content of a list file made for a missing one: one line per slot, slot and two TABs.
QByteArray freshOnBoardFile();
QByteArray freshEepromFile();

// The rows of a list file: one per non-empty line (LF, CR LF or CR), fields split at TAB,
// missing fields empty, fields after the third dropped.
QList<SlotRow> parseListFile(const QByteArray& bytes);

// The leading decimal number of a slot text (0 when there is none); digits past the range of a
// 64-bit number stop the number.
qint64 slotValue(const QString& slot);
// Whether a row belongs to the on-board list file (slot 0 to 3).
bool isOnBoard(const SlotRow& row);

// A list file's content: per row the normalised slot number, TAB, headline, TAB, note, LF. A TAB
// or line end inside a field would start a new field or row on reading: each becomes a space.
QByteArray listFileText(const QList<SlotRow>& rows);

// The board's listing as display-font text: bytes inside a string or comment outside 32-127 move
// to U+0100 + byte, the others keep their code.
QString boardText(const QByteArray& reply);

// One line of a listing: the slot key before the first space and the headline after it.
struct ReplyLine {
  QString key;
  QString headline;
};
QList<ReplyLine> replyLines(const QByteArray& reply);

// Sets the headline of every row whose slot text equals a line's key (letter case ignored); a
// later line for the same slot wins. Returns how many headlines were set.
int applyReply(QList<SlotRow>& rows, const QByteArray& reply);

// A slot text that may be typed after SAVE, LOAD or LRUN: decimal digits only. Anything else
// would be typed to the board as a command of its own ("3:NEW").
bool isSlotNumberText(const QString& slot);

// The confirmation before SAVE overwrites a slot that holds a program.
QString overwriteQuestion(const QString& slot);

// The left (or top) edge that centres a wheel of size wheel in a window of size window.
int centredEdge(int window, int wheel);

}  // namespace SlotLists
