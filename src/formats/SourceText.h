// Source files of the machine-code converter (".c", ".ias") as text: read without loss or
// refused, and written back in the encoding they came in. Sources written on Japanese systems
// are often Shift-JIS; a byte the reader could not give back as it stood would change the file
// on its next save, so such a file is refused rather than shown with replacement characters.
//
// A file's text (as decode gives it) holds everything of the file: a UTF-8 byte-order mark as
// U+FEFF and its line ends as they stand. The converter shows and converts the text without the
// mark and with line-feed line ends (shownText), and writes an edited text back in the file's
// form (its mark and its line ends, fileText).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sourcetext {

// Files larger than this are not sources. The board's whole memory is 4,480 bytes, of which a
// loader can fill 2,688 (#700-#117F): at most 1,344 two-byte instructions. A megabyte leaves a
// listing 780 characters per instruction for labels, comments and blank lines, and a C source as
// much, while a conversion of it stays within a moment.
inline constexpr qint64 kMaxSourceFileSize = 1024 * 1024;

enum class Encoding { Utf8, ShiftJis };

struct Decoded {
  bool ok = false;
  QString text;
  Encoding encoding = Encoding::Utf8;
};

// The bytes as text: UTF-8 when they read as UTF-8 and back byte for byte, else Shift-JIS on the
// same terms; not ok when neither gives the bytes back.
Decoded decode(const QByteArray& bytes);

// The text in encoding; nothing when a character has no form in it (Shift-JIS lacks most of
// Unicode) or would not read back as it stands.
std::optional<QByteArray> encode(const QString& text, Encoding encoding);

// The encoding's name as a message gives it.
QString encodingName(Encoding encoding);

enum class LineEnd { Lf, CrLf, Cr };

// How a file writes a text besides its characters: a byte-order mark first, and its line ends.
struct Form {
  bool mark = false;
  LineEnd lineEnd = LineEnd::Lf;
  bool operator==(const Form&) const = default;
};

// The form of a file's text: its mark, and the line end its first line ends with (line feeds
// for a text of one line).
Form formOf(const QString& fileText);
// A file's text as the converter shows it: without the mark, every line end a line feed.
QString shownText(const QString& fileText);
// Text with line-feed line ends as a file of form holds it.
QString fileText(const QString& shown, const Form& form);

struct ReadResult {
  bool ok = false;
  bool missing = false;  // there is no such file
  QString text;          // the file's text
  Encoding encoding = Encoding::Utf8;
  QString reason;   // why the file was not read, as the end of a sentence; empty when ok
  QString refusal;  // the message for a refused file, naming it and the reason; empty when ok
};

// The whole file at path, decoded as above. It is read as program files are (a regular file,
// links followed, never waiting on a FIFO or device) and only up to kMaxSourceFileSize.
ReadResult readFile(const QString& path);

// Why a text of size bytes is no source, as the end of a sentence naming both sizes; empty for a
// text within kMaxSourceFileSize.
QString sizeReason(qint64 size);

}  // namespace sourcetext
