// The board's 1024-byte program image: program text to image and back, image slots in a file,
// and the line-end tidying done before a program goes to a board.
//
// Line record, back to back from offset 0 (the rest of the image is zero; an empty program is
// 1024 bytes of 0xFF):
//   +0  2 bytes   line number, little-endian
//   +2  1 byte    stored length S = L rounded up to even (L = text bytes)
//   +3  L bytes   text in board bytes, then one zero pad byte when L is odd
//   +3+S 1 byte   zero terminator
// An image file holds images back to back; slot k is the 1024 bytes ending k*1024 bytes before
// the end of the file (slot 0 is the last 1024 bytes).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace OVFDModule {

inline constexpr int kMemImageSize = 1024;
inline constexpr int kMaxLineText = 254;  // the stored length is one byte and even
// The board reads a line number as a signed 16-bit value: a larger one is no line to it.
inline constexpr int kMaxLineNumber = 32767;
// Slots beyond 16 MB of file are refused: no program file is that large, and a wild slot number
// must not make a writer allocate gigabytes of padding.
inline constexpr qint64 kMaxSlot = 16 * 1024 - 1;

// What kept a program from fitting the image. Problem lines are left out of the image.
struct MemImageStatus {
  enum class Reason {
    NoLineNumber,          // the line does not begin with digits
    LineNumberOutOfRange,  // not in 1-32767
    NoText,                // a line number and nothing after it
    TextTooLong,           // over 254 bytes of text
    LostByTheReader,       // ends with a code 0 at an even length: read as the pad, it is lost
    DuplicateNumber,       // an earlier line of the text has its number: the image holds one
  };
  struct Problem {
    int textLine = 0;  // 1-based line of the program text
    Reason reason = Reason::NoLineNumber;
    int number = 0;     // DuplicateNumber: the line number
    int earlierLine = 0;  // DuplicateNumber: the text line that has it first
  };
  QList<Problem> problems;
  bool tooLarge = false;     // the records of the good lines pass 1024 bytes
  int firstLineOver = 0;     // text line of the first record that does not fit (when tooLarge)

  // Whether a problem loses a program line: the line is one the board would store, and the
  // image cannot hold it. A line without a number or without text is no program line (the
  // board's line editor stores nothing for it), so leaving it out loses nothing.
  static constexpr bool losesALine(Reason reason) {
    switch (reason) {
      case Reason::NoLineNumber:
      case Reason::NoText: return false;
      case Reason::LineNumberOutOfRange:
      case Reason::TextTooLong:
      case Reason::LostByTheReader:
      case Reason::DuplicateNumber: return true;
    }
    return true;
  }

  bool ok() const { return problems.isEmpty() && !tooLarge; }
  // The status less the lines that are no program lines: ok() when the image holds every line
  // the board would store.
  MemImageStatus lostLines() const;
  // One sentence naming the first problem and its text line; empty when ok().
  QString message() const;
};

struct MemImage {
  QByteArray bytes;  // always exactly 1024 bytes
  MemImageStatus status;
};

// A program line as the board's line editor takes a typed one. The screen has turned each typed
// tab into two spaces first; then spaces before the number are skipped, the number is its digits
// with any spaces between them ("35 1B:" is line 351, "1<TAB>0 X" line 10), and the text is what
// follows the last digit less one separating space ("20<TAB>X" stores " X"). A missing
// separator ("10PRINT 1") loses nothing. This is the one reading of a line number: everything
// that asks which line a text line is (the image, renumbering, the check, the lists) asks here.
struct TypedLine {
  bool blank = false;            // nothing but spaces and tabs: no line at all
  std::optional<qint64> number;  // none without leading digits; saturates past 65536
  qsizetype numberFrom = 0;      // where the number stands in the line: its first digit,
  qsizetype numberTo = 0;        // and just after its last (both 0 without a number)
  QByteArray text;               // what the line editor stores after the number
  // A number and nothing after it but the one blank the line editor drops: the board stores no
  // line for it (typed, it removes the line of that number), so in a program text it is no line.
  bool numberOnly() const { return number.has_value() && text.isEmpty(); }
};
TypedLine ReadTypedLine(const QByteArray& line);
// The same reading of a line of Unicode program text, taken in its board form (full-width
// digits fold to digits, as they do on the way to a board); the text comes back as board bytes
// and the number's place counts them.
TypedLine ReadTypedLine(QStringView line);

// The memory image of a program's lines (board bytes, no line ends; a code 10 or 13 in a line is
// a byte of its text). Each line is read as ReadTypedLine reads a typed one: "10PRINT 1" stores
// "PRINT 1", "40  Y" stores " Y", "35 1B:" is line 351 with "B:", and a tab is stored as the
// two spaces the board's screen makes of it. Lines of nothing but spaces and tabs are skipped;
// lines that cannot be stored (no number, number outside 1-32767, no text, text too long, text
// the image's reader would not give back whole, a number an earlier line has) are left out and
// listed in the status. The records stand in ascending order, as the line editor keeps typed
// lines, so the board's LOAD, which takes nothing from an image whose numbers do not ascend,
// loads the program. Two lines of one number are two lines the user wrote, of which an image
// holds one: the later is a problem line, never a silent replacement. When the records pass 1024
// bytes, the image holds the lines that fitted before the first one that did not, and the status
// says so.
MemImage ConvertBasicToMem(const QList<QByteArray>& lines);
// The same for program text in board bytes with LF line ends (every byte 10 ends a line).
MemImage ConvertBasicToMem(const QByteArray& text);

// The lines the board's line editor keeps of lines typed one after another: a line replaces the
// kept line of its number, a number with nothing after it removes that line, and the kept lines
// stand in number order. A line without a number, or with one outside 1-32767, changes nothing.
// The indexes of the kept lines, in number order.
QList<qsizetype> KeptLines(const QList<TypedLine>& typed);

// The bytes of program memory the board's line editor takes for program text typed line by
// line (board bytes, LF line ends), the lines kept as KeptLines keeps them, with no limit of
// 1024: a caller learns whether the board can hold it. Lines that cannot be stored (text too
// long) take none and change nothing.
qsizetype StoredProgramBytes(const QByteArray& text);

// The lines ("number text", board bytes, no line end) in slot `slot` of an image file whose whole
// content is `data`, in the order of its records; none when the slot holds no program. Bytes
// missing in front of a short file count as 0xFF, as a writer pads them; reading never leaves
// the slot's window.
QList<QByteArray> MemImageLines(const QByteArray& data, qint64 slot);
// The same lines as program text, each ended by LF; empty when the slot holds no program. A code
// 10 in a line's text reads as a line end here: readers that show the program take the lines.
QByteArray ConvertMemToBasic(const QByteArray& data, qint64 slot);

// Whether data is an image file: one or more whole 1024-byte slots, each empty (FF FF first) or
// a chain of line records with line numbers 1-32767, each ending with its zero terminator inside
// the slot, up to a line number 0 or the slot's end. Text never passes: its bytes hold no
// terminator where one must be, and text marked as UTF-16 begins with line number 65279.
bool isMemoryImageFile(const QByteArray& data);

// The slots of an image file (isMemoryImageFile): one for each whole 1024-byte image.
inline qint64 MemImageSlotCount(const QByteArray& data) { return data.size() / kMemImageSize; }

// Puts a 1024-byte image into slot `slot` of a file's bytes: pads the front with 0xFF until the
// file reaches (slot + 1) * 1024 bytes and replaces that slot's 1024 bytes; every other byte
// keeps its value. nullopt for a slot outside 0..kMaxSlot or an image of another size.
std::optional<QByteArray> PutImageInSlot(const QByteArray& fileBytes, qint64 slot,
                                         const QByteArray& image);

// Every line end (CR, LF, CR LF) replaced by `eol`, then runs of `eol` made one, so no empty
// line is left. An empty `eol` just removes the line ends.
QString ArrangeEOL(const QString& text, const QString& eol);
QByteArray ArrangeEOL(const QByteArray& text, const QByteArray& eol);

}  // namespace OVFDModule
