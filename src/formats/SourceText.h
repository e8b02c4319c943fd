// Source files of the machine-code converter (".c", ".ias") as text: read without loss or
// refused, and written back in the encoding they came in. Sources written on Japanese systems
// are often Shift-JIS; a byte the reader could not give back as it stood would change the file
// on its next save, so such a file is refused rather than shown with replacement characters.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sourcetext {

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

struct ReadResult {
  bool ok = false;
  bool opened = false;  // the file could be opened and read: a refusal is of its bytes
  QString text;
  Encoding encoding = Encoding::Utf8;
  QString refusal;  // why the file was not read, naming it; empty when ok
};

// The whole file at path, decoded as above.
ReadResult readFile(const QString& path);

}  // namespace sourcetext
