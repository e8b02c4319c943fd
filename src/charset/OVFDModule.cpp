// Start-up of the board code tables and the exact array search.
#include "charset/OVFDModule.h"

#include <utility>

namespace OVFDModule {

using namespace codes;

namespace {

std::function<void()>& razarCodeHook() {
  // Being a local static, the hook is constructed on first use, so it can be registered even
  // during static initialisation.
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void setInitRAZarCodeHook(std::function<void()> hook) { razarCodeHook() = std::move(hook); }

void Init() {
  MakeKanaTable();
  // An empty std::function tests false, so without a hook only the tables are built; a registered
  // one runs once they are filled.
  if (const auto& hook = razarCodeHook()) hook();
}

void MakeKanaTable() {
  for (int c = 0; c < 256; ++c) gOVKana[c] = QString(QChar(kKana[c]));
  // Entries without a display character keep what they held (empty from the start).
  for (int c = 0; c < 256; ++c)
    if (kZen[c] != 0) gOVZen[c] = QString(QChar(kZen[c]));

  QHash<QString, int> map;
  map.reserve(288);
  for (int c = 0; c < 256; ++c) {
    if (c < 128) map.insert(QString(QChar(c)), c);
    // Codes with an offset key get a second entry, such as U+01A0 for 160; 128 plain and 160
    // offset keys make the 288 reserved.
    if (hasOffsetKey(c)) map.insert(QString(QChar(kOffset + c)), c);
  }
  gOVFDU8 = std::move(map);
}

qint64 FindIndex(std::span<const QString> values, const QString& text) {
  // Duplicates give the lowest index, and an empty text matches the first empty entry.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == text) return static_cast<qint64>(i);
  return -1;
}

qint64 FindIndex(const QStringList& values, const QString& text) {
  return FindIndex(std::span<const QString>(values.constData(), static_cast<std::size_t>(values.size())), text);
}

QString HanU8ToU8(const QString& text) {
  QString out = text;
  for (QChar& ch : out) {
    const int code = boardCodeOf(ch.unicode());
    // U+FF71 has code 177 and becomes U+01B1; units already in offset form differ from kKana and
    // pass unchanged.
    if (code >= kZenFirst && code <= kZenLast && kKana[code] == ch.unicode()) ch = QChar(kOffset + code);
  }
  return out;
}

}  // namespace OVFDModule
