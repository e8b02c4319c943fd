#include "formats/SourceText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace sourcetext {

namespace {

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
  QStringDecoder decoder(codecName(encoding), QStringConverter::Flag::Stateless);
  if (decoder.decode(bytes) != text || decoder.hasError()) return std::nullopt;
  return bytes;
}

QString encodingName(Encoding encoding) {
  return encoding == Encoding::ShiftJis ? QStringLiteral("Shift-JIS") : QStringLiteral("UTF-8");
}

ReadResult readFile(const QString& path) {
  ReadResult r;
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    r.refusal = QStringLiteral("\"%1\" could not be opened: %2").arg(name, file.errorString());
    return r;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    r.refusal = QStringLiteral("\"%1\" could not be read: %2").arg(name, file.errorString());
    return r;
  }
  r.opened = true;
  const Decoded d = decode(bytes);
  if (!d.ok) {
    r.refusal = QStringLiteral("\"%1\" is not opened: it is neither UTF-8 nor Shift-JIS text, and reading it "
                               "as either would change some of its characters.")
                    .arg(name);
    return r;
  }
  r.ok = true;
  r.text = d.text;
  r.encoding = d.encoding;
  return r;
}

}  // namespace sourcetext
