// Converting editor text to board bytes one character at a time, so every byte knows its source.
#include "analysis/BoardText.h"

#include "charset/OVFDModule.h"
#include "formats/ProgramLines.h"

#include <array>
#include <optional>

namespace RegModule {
namespace {

// The character set folds and codes each UTF-16 unit on its own (only CR LF spans two), so a
// unit's bytes can be looked up once per call.
class UnitBytes {
public:
  const QByteArray& of(char16_t unit) {
    if (unit < mLow.size()) {
      auto& slot = mLow[unit];
      if (!slot) slot = convert(QString(QChar(unit)));
      return *slot;
    }
    auto it = mHigh.find(unit);
    if (it == mHigh.end()) it = mHigh.insert(unit, convert(QString(QChar(unit))));
    return *it;
  }

  static QByteArray convert(const QString& s) { return OVFDModule::U8toASCII(s); }

private:
  std::array<std::optional<QByteArray>, 256> mLow;
  QHash<char16_t, QByteArray> mHigh;
};

}  // namespace

BoardText toBoardText(QStringView text) {
  BoardText out;
  out.bytes.reserve(text.size());
  UnitBytes units;
  const QByteArray lineFeed("\n");
  for (qsizetype i = 0; i < text.size();) {
    const char16_t u = text[i].unicode();
    qsizetype width = 1;
    const QByteArray* bytes;
    if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      width = 2;
      bytes = &lineFeed;
    } else {
      bytes = &units.of(u);
      if (bytes->size() == 1 && (bytes->front() == '\n' || bytes->front() == '\r') && !OVFDModule::isLineEnd(u))
        out.inLineBreaks.append(out.bytes.size());
    }
    out.bytes.append(*bytes);
    out.map.append(i, i + width, bytes->size());
    i += width;
  }
  out.map.finish(text.size());
  return out;
}

QString BoardText::ruleText() const {
  QString text = QString::fromLatin1(bytes);
  for (const qsizetype at : inLineBreaks) text[at] = QChar(char16_t(0x100 + uchar(bytes[at])));
  return text;
}

QString boardToUnicode(const QByteArray& bytes) {
  return OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(bytes, false), false);
}

}  // namespace RegModule
