// Turning the values of the key table into the text of kwk.txt and back.
#include "prefs/PrefsDetail.h"
#include "prefs/PrefsKeyTable.h"

#include <QFileInfo>

namespace prefs_detail {

namespace {

// Kind given to an AI profile whose stored kind is out of range: index 0 gives 0, index 1 gives 2,
// index 2 gives 1, and every other index gives 0.
qint64 defaultAIKind(int index) {
  constexpr qint64 kinds[] = {0, 2, 1};
  return index >= 0 && index < 3 ? kinds[index] : 0;
}

// Both bounds are inclusive, and a number inside them passes unchanged whatever the row's policy.
// The index matters only for AIKindDefault: with bounds 0 and 3, a stored 7 for profile 1 becomes
// 2.
qint64 inRange(const Range& range, int index, qint64 n) {
  if (n >= range.min && n <= range.max) return n;
  switch (range.how) {
    case OutOfRange::Keep: return n;
    case OutOfRange::Clamp: return n < range.min ? range.min : range.max;
    case OutOfRange::Default: return range.fallback;
    case OutOfRange::AIKindDefault: return defaultAIKind(index);
  }
  return n;
}

// The separator follows every element, empty ones included, so the text always carries 20 of them
// and each element's position survives the round trip through splitList.
QString joinList(const PreferClass::Strings<20>& list) {
  QString joined;
  for (const QString& element : list) joined += element + kSepa;
  return joined;
}

// Overwrites slots in order for as long as separators are found. A stored empty element clears its
// slot, whereas slots the text doesn't reach keep what they held: a text with three separators
// sets slots 0-2 and leaves 3-19 alone.
void splitList(PreferClass::Strings<20>& list, const QString& value) {
  // Every element is followed by a separator; the piece after the last one is no element.
  qsizetype from = 0;
  // Bounded by the array, so pieces past the twentieth are ignored.
  for (std::size_t k = 0; k < list.size(); ++k) {
    const qsizetype at = value.indexOf(kSepa, from);
    if (at < 0) return;
    list[k] = value.mid(from, at - from);
    from = at + kSepa.size();
  }
}

}  // namespace

// A row with count 0 is a single setting and uses its key bare, ignoring index; otherwise the
// index is appended in decimal, so index 3 adds "3" to the key.
QString keyOf(const KeyRow& row, int index) {
  QString key = QLatin1String(row.key);
  if (row.count > 0) key += QString::number(index);
  return key;
}

// Gives the text to store for one setting, or none for a path that is empty or names nothing on
// disk. The row's enc must agree with the pointer type its field accessor returns, because
// std::get throws std::bad_variant_access on a mismatch.
std::optional<QString> encodeValue(PreferClass& p, const KeyRow& row, int index) {
  const FieldRef ref = row.field(p, index);
  switch (row.enc) {
    case Enc::Integer: return QString::number(*std::get<qint64*>(ref));
    case Enc::Flag: return PreferClass::BoolToStr(*std::get<bool*>(ref));
    case Enc::Colour: return PreferClass::ColorToStr(*std::get<RegModule::SyntaxColor*>(ref));
    case Enc::Text: return *std::get<QString*>(ref);
    case Enc::List: return joinList(*std::get<PreferClass::Strings<20>*>(ref));
    case Enc::Path: {
      const QString& path = *std::get<QString*>(ref);
      if (path.isEmpty()) return std::nullopt;
      const QFileInfo info(path);
      // Existence is tested at the moment of encoding, so a path whose target is absent just then
      // yields no value even though the field still holds it.
      if (!info.exists()) return std::nullopt;
      return info.absoluteFilePath();
    }
  }
  return std::nullopt;
}

// The counterpart of encodeValue: writes straight into p through the pointer from the row's
// accessor, under the same rule that enc and pointer type agree. Malformed text is not reported;
// each encoding settles on some value.
void decodeValue(PreferClass& p, const KeyRow& row, int index, const QString& value) {
  const FieldRef ref = row.field(p, index);
  switch (row.enc) {
    // Parsing comes first and saturates at 64 bits, so the range check sees a valid number even
    // for an overlong text. "12abc" arrives as 12, and text without a leading number as 0, which
    // is then checked like any other.
    case Enc::Integer: *std::get<qint64*>(ref) = inRange(row.range, index, parseInteger(value)); break;
    case Enc::Flag: *std::get<bool*>(ref) = PreferClass::StrToBool(value); break;
    // Only the low 24 bits count: "16711680" gives 0xFF0000, and "-1" gives 0xFFFFFF.
    case Enc::Colour: *std::get<RegModule::SyntaxColor*>(ref) = PreferClass::StrToColor(value); break;
    case Enc::Text: *std::get<QString*>(ref) = value; break;
    case Enc::List: splitList(*std::get<PreferClass::Strings<20>*>(ref), value); break;
    case Enc::Path: {
      // Something that has vanished leaves the setting unset, not at its default.
      const QFileInfo info(value);
      *std::get<QString*>(ref) = !value.isEmpty() && info.exists() ? info.absoluteFilePath() : QString();
      break;
    }
  }
}

}  // namespace prefs_detail
