/*
 * Turns the bytes of a source file into text and back without losing a byte, or refuses with a
 * reason. Decoding is proved by encoding: decode tries each encoding in turn and takes the first
 * whose text gives the very same bytes again. readFile puts the size and file checks ahead of
 * that. Saving an edited text runs the other way, through fileText and then encode; it needs the
 * Form that formOf took from the text as read, because shownText drops the mark and the carriage
 * returns.
 */
#include "formats/SourceText.h"

#include "formats/ProgramLoad.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace sourcetext {

namespace {

// Shift_JIS is not one of Qt's built-in converters, so it may be absent from a Qt build; the
// isValid checks then make that encoding count as no match.
const char* codecName(Encoding e) { return e == Encoding::ShiftJis ? "Shift_JIS" : "UTF-8"; }

std::optional<QString> roundTrip(const QByteArray& bytes, Encoding e) {
  // A byte-order mark stays a character, so it is written back as it came.
  QStringDecoder decoder(codecName(e), QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  if (!decoder.isValid()) return std::nullopt;
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  // Some decoders put a replacement character for a byte they cannot read without saying so:
  // only a text that gives the very bytes back is the file's text.
  const std::optional<QByteArray> back = encode(text, e);
  if (!back || *back != bytes) return std::nullopt;
  return text;
}

}  // namespace

Decoded decode(const QByteArray& bytes) {
  // UTF-8 goes first, so an empty or purely ASCII file, which could pass as either, is reported as
  // UTF-8.
  for (Encoding e : {Encoding::Utf8, Encoding::ShiftJis})
    if (std::optional<QString> text = roundTrip(bytes, e)) return {true, *text, e};
  return {};
}

std::optional<QByteArray> encode(const QString& text, Encoding encoding) {
  QStringEncoder encoder(codecName(encoding),
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  if (!encoder.isValid()) return std::nullopt;
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  if (encoding == Encoding::Utf8) return bytes;
  // Reading the bytes back catches a character the encoder replaced without reporting an error.
  QStringDecoder decoder(codecName(encoding), QStringConverter::Flag::Stateless);
  if (decoder.decode(bytes) != text || decoder.hasError()) return std::nullopt;
  return bytes;
}

QString encodingName(Encoding encoding) {
  return encoding == Encoding::ShiftJis ? QStringLiteral("Shift-JIS") : QStringLiteral("UTF-8");
}

Form formOf(const QString& fileText) {
  Form form;
  form.mark = fileText.startsWith(QChar(0xFEFF));
  // Only the first line end decides: "a\r\nb\n" counts as CrLf, and fileText would then write both
  // ends as CR LF. A line feed needs no assignment, being the default.
  for (qsizetype i = 0; i < fileText.size(); ++i) {
    if (fileText[i] == u'\n') break;
    if (fileText[i] == u'\r') {
      form.lineEnd = i + 1 < fileText.size() && fileText[i + 1] == u'\n' ? LineEnd::CrLf : LineEnd::Cr;
      break;
    }
  }
  return form;
}

QString shownText(const QString& fileText) {
  QString text = fileText.startsWith(QChar(0xFEFF)) ? fileText.mid(1) : fileText;
  // The pairs must go first; otherwise each CR LF would turn into two line feeds.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString fileText(const QString& shown, const Form& form) {
  QString text = shown;
  // Expects line feeds alone, as shownText leaves them: a CR LF still in the text would come out
  // as CR CR LF.
  if (form.lineEnd != LineEnd::Lf)
    text.replace(QLatin1Char('\n'), form.lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\r"));
  if (form.mark) text.prepend(QChar(0xFEFF));
  return text;
}

QString sizeReason(qint64 size) {
  if (size <= kMaxSourceFileSize) return {};
  return QStringLiteral("it is %1 bytes, and a source may be %2 bytes (1 MB) at most: no program for the board "
                        "needs a longer one")
      .arg(QLocale(QLocale::English).toString(size), QLocale(QLocale::English).toString(kMaxSourceFileSize));
}

ReadResult readFile(const QString& path) {
  ReadResult r;
  // The program files' reader: it never waits on what is no regular file, and reads no more than
  // a program file holds.
  const OVFDModule::ProgramBytes read = OVFDModule::ReadProgramFile(path);
  if (read.status.refusal == OVFDModule::LoadRefusal::TooLarge) {
    // The size is asked for after the read, when the file may have shrunk; the maximum keeps the
    // figure at least one byte above the reader's limit.
    r.reason = sizeReason(std::max(QFileInfo(path).size(), OVFDModule::kMaxProgramFileSize + 1));
  } else if (!read.status.ok()) {
    r.missing = read.status.refusal == OVFDModule::LoadRefusal::Missing;
    r.reason = OVFDModule::refusalReason(read.status);
  } else if (read.bytes.size() > kMaxSourceFileSize) {
    r.reason = sizeReason(read.bytes.size());
  } else if (const Decoded d = decode(read.bytes); !d.ok) {
    r.reason = QStringLiteral("it is neither UTF-8 nor Shift-JIS text");
  } else {
    r.ok = true;
    r.text = d.text;
    r.encoding = d.encoding;
    return r;
  }
  r.refusal = QStringLiteral("“%1” was not opened: %2.").arg(QFileInfo(path).fileName(), r.reason);
  return r;
}

}  // namespace sourcetext
