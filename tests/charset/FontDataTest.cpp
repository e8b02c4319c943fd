// The eight built-in character-font texts: their form, their telling rows and how they relate,
// read both from data/fonts and through builtInFontText (the embedded copies).
#include "charset/BoardFonts.h"
#include "charset/FontText.h"

#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using CharModule::FontRows;

struct FontRow {
  const char* family;
  const char* file;
  bool crLines;
  std::array<int, 8> a;  // code 65
  bool orvane;           // the six Orvane texts
};

// Each number is one pixel row of the letter A: 56 is 00111000, 68 is 01000100 and 124 is
// 01111100. kA11 doubles every value, so the same shape lies one bit higher; kAFen halves them and
// begins with a blank row.
constexpr std::array<int, 8> kA12{56, 68, 68, 68, 124, 68, 68, 0};
constexpr std::array<int, 8> kA11{112, 136, 136, 136, 248, 136, 136, 0};
constexpr std::array<int, 8> kAFen{0, 28, 34, 34, 62, 34, 34, 0};

constexpr FontRow kFonts[] = {
    {"Orvane-for-Display 1.4", "orvane-1.4.txt", false, kA12, true},
    {"Orvane-for-Display 1.2", "orvane-1.2.txt", false, kA12, true},
    {"Orvane-for-Display-MN 1.2", "orvane-mn-1.2.txt", true, kA12, true},
    {"Orvane-for-Display-VI 1.2", "orvane-vi-1.2.txt", true, kA12, true},
    {"Orvane-for-Display", "orvane.txt", false, kA11, true},
    {"Orvane-for-Display-MN", "orvane-mn.txt", false, kA11, true},
    {"Fennick-for-Display", "fennick.txt", false, kAFen, false},
    {"Tovrik-for-Display", "tovrik.txt", false, kAFen, false},
};

// The file is opened without text translation, so its line ends arrive as stored, which the
// separator checks rely on. A failed open is only recorded here; the empty result then fails the
// line count.
QByteArray fileText(const char* file) {
  QFile f(kwtest::sourceDir() + QStringLiteral("/data/fonts/") + QLatin1StringView(file));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
  return f.readAll();
}

// An unknown family makes value() throw. The local text must outlive the view handed to
// readFontText.
FontRows rowsOf(const char* family) {
  const QByteArray text = CharModule::builtInFontText(QLatin1StringView(family)).value().toLatin1();
  return CharModule::readFontText(std::string_view(text.constData(), std::size_t(text.size())));
}

// A code owns eight consecutive rows, so code 65 reads rows 520 to 527.
std::array<int, 8> glyph(const FontRows& rows, int code) {
  std::array<int, 8> g{};
  for (int r = 0; r < 8; ++r) g[std::size_t(r)] = rows[std::size_t(code * 8 + r)];
  return g;
}

std::vector<int> differing(const char* a, const char* b) {
  const FontRows ra = rowsOf(a), rb = rowsOf(b);
  std::vector<int> codes;
  for (int c = 0; c < 256; ++c) {
    if (glyph(ra, c) != glyph(rb, c)) codes.push_back(c);
  }
  return codes;
}

TEST(FontData, EveryTextHasTheBuiltInFormAndItsTellingRows) {
  for (const FontRow& font : kFonts) {
    SCOPED_TRACE(font.family);
    const QByteArray bytes = fileText(font.file);
    // The embedded copy is the file, byte for byte, found whatever the letter case.
    EXPECT_EQ(CharModule::builtInFontText(QLatin1StringView(font.family)).value().toLatin1(), bytes);
    EXPECT_EQ(CharModule::builtInFontText(QString::fromLatin1(font.family).toUpper()).value().toLatin1(), bytes);

    const char sep = font.crLines ? '\r' : '\n';
    EXPECT_FALSE(bytes.contains(font.crLines ? '\n' : '\r'));
    // A closing separator would make split() yield an extra empty item and break the count of
    // 2048, which is 256 codes times 8 rows.
    EXPECT_FALSE(bytes.endsWith(sep));
    const QList<QByteArray> lines = bytes.split(sep);
    ASSERT_EQ(lines.size(), 2048);
    for (const QByteArray& line : lines) {
      bool ok = false;
      const int v = line.toInt(&ok);
      // Writing the number back rejects spellings that toInt() accepts, such as 007 or +7, so each
      // value has exactly one form.
      ASSERT_TRUE(ok && v >= 0 && v <= 255 && QByteArray::number(v) == line) << line.constData();
    }

    const FontRows rows = rowsOf(font.family);
    EXPECT_EQ(glyph(rows, 0), (std::array<int, 8>{}));
    EXPECT_EQ(glyph(rows, 1), font.orvane ? (std::array<int, 8>{255, 255, 255, 255, 255, 255, 255, 255})
                                          : (std::array<int, 8>{170, 85, 170, 85, 170, 85, 170, 85}));
    EXPECT_EQ(glyph(rows, 65), font.a);

    // Letters, signs and kana are visible and tell apart from each other.
    std::set<std::array<int, 8>> seen;
    // With 127 to 160 skipped, 94 plus 63 glyphs are compared; insert() reports false when a glyph
    // equals an earlier one.
    for (int c = 33; c <= 223; ++c) {
      if (c > 126 && c < 161) continue;
      SCOPED_TRACE(c);
      EXPECT_NE(glyph(rows, c), (std::array<int, 8>{}));
      EXPECT_TRUE(seen.insert(glyph(rows, c)).second);
    }
  }
}

TEST(FontData, OrvaneBlockCharactersAreExactQuartersInTheSimulatorsBitOrder) {
  for (const FontRow& font : kFonts) {
    if (!font.orvane) continue;
    SCOPED_TRACE(font.family);
    const FontRows rows = rowsOf(font.family);
    for (int p = 0; p < 16; ++p) {
      // Bits 0 and 1 of p fill the high and low four bits of the upper rows, bits 2 and 3 those of
      // the lower rows. For p = 6 top is 15 and bottom is 240, so code 134 shows two diagonal
      // quarters.
      const int top = 240 * (p & 1) + 15 * ((p >> 1) & 1);
      const int bottom = 240 * ((p >> 2) & 1) + 15 * ((p >> 3) & 1);
      EXPECT_EQ(glyph(rows, 128 + p), (std::array<int, 8>{top, top, top, top, bottom, bottom, bottom, bottom})) << p;
    }
  }
}

TEST(FontData, TextsDifferExactlyWhereTheirVersionsDo) {
  EXPECT_EQ(differing("Orvane-for-Display 1.4", "Orvane-for-Display 1.2"),
            (std::vector<int>{40, 41, 60, 62, 99, 123, 125, 202}));

  const std::pair<const char*, const char*> kanaRangeOnly[] = {
      {"Orvane-for-Display-MN 1.2", "Orvane-for-Display 1.2"},
      {"Orvane-for-Display-VI 1.2", "Orvane-for-Display 1.2"},
      {"Orvane-for-Display-MN", "Orvane-for-Display"},
  };
  for (const auto& [variant, base] : kanaRangeOnly) {
    SCOPED_TRACE(variant);
    const std::vector<int> codes = differing(variant, base);
    // Without this check two identical texts would pass, because the loop below would have nothing
    // to test.
    EXPECT_FALSE(codes.empty());
    for (int c : codes) EXPECT_TRUE(c >= 160 && c <= 223) << c;
  }

  EXPECT_GT(differing("Orvane-for-Display", "Orvane-for-Display 1.2").size(), 128u);

  // The list must be built in ascending order, because differing() visits the codes upwards and
  // the vectors are compared element by element.
  std::vector<int> fennickTovrik{39, 96, 98, 100};
  for (int c = 128; c <= 141; ++c) fennickTovrik.push_back(c);
  fennickTovrik.insert(fennickTovrik.end(), {152, 153, 154, 155, 178, 180, 215, 255});
  EXPECT_EQ(differing("Fennick-for-Display", "Tovrik-for-Display"), fennickTovrik);
}

TEST(FontData, OnlyTheEightFamiliesHaveBuiltInTexts) {
  EXPECT_EQ(CharModule::builtInFontFamilies().size(), 8);
  // Near misses must not be found: lookup ignores letter case but takes no shortened name and no
  // unlisted version.
  for (const char* other : {"", "Orvane", "Orvane 1.4", "Orvane 1.2", "Orvane-for-Display 1.3", "Monospace"}) {
    EXPECT_FALSE(CharModule::builtInFontText(QLatin1StringView(other)).has_value()) << other;
  }
}

}  // namespace
