// The keys of kwk.txt and of the credential-store entries, in the order they are written: one row
// per key (or per indexed stem) naming its field, encoding, older names and valid range. The
// writer walks the rows in order; the reader looks keys up in them.
#pragma once

#include "prefs/PreferClass.h"
#include "prefs/RegModuleColors.h"

#include <QString>

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <variant>

namespace prefs_detail {

enum class Enc { Integer, Flag, Colour, Text, List, Path };

// Where a row's value lives: a field of the object, one element of a field, or a colour entry.
using FieldRef = std::variant<qint64*, bool*, QString*, PreferClass::Strings<20>*, RegModule::SyntaxColor*>;

// What the reader does with an integer outside [min, max].
enum class OutOfRange {
  Keep,       // no range
  Clamp,      // the nearest bound
  Default,    // the field's default (fallback)
  AIKindDefault  // the kind of the default profile of that row
};

struct Range {
  qint64 min = std::numeric_limits<qint64>::min();
  qint64 max = std::numeric_limits<qint64>::max();
  OutOfRange how = OutOfRange::Keep;
  qint64 fallback = 0;
};

enum class Place {
  File,       // a line of kwk.txt
  Secret,     // a credential-store entry, never a line
};

struct KeyRow {
  const char* key;  // as written; for an indexed row the stem, followed by 0 .. count-1
  Enc enc;
  int count;        // 0: a single key
  FieldRef (*field)(PreferClass& p, int index);
  std::array<const char*, 2> olderNames;  // read into the same field (element 0), never written
  Place place = Place::File;
  bool aiProfile = false;  // written once per AI profile in use, profile by profile
  Range range = {};
};

std::span<const KeyRow> keyTable();

// The separator after every element of a list value.
inline const QString kSepa = QStringLiteral("<--SEPA-->");

}  // namespace prefs_detail

namespace prefs_detail {

// The key of row at index (the stem and the index for indexed rows).
QString keyOf(const KeyRow& row, int index);

// The text a row's value is kept as, or none when nothing is written (a path that is unset or
// gone). Line breaks are kept here; the file writer removes them.
std::optional<QString> encodeValue(PreferClass& p, const KeyRow& row, int index);

// Stores a value read for row at index into its field by the row's encoding and range. A list
// keeps at most its 20 elements; the pieces beyond them are dropped.
void decodeValue(PreferClass& p, const KeyRow& row, int index, const QString& value);

}  // namespace prefs_detail
