/*
 * Turns the font rows into a complete TrueType file held in one byte vector. An outline is made
 * for each code, the outlines are measured, each table is written big-endian into a buffer of its
 * own, and a directory of offsets and checksums then goes in front of the joined tables. Measuring
 * comes before head, hhea and maxp, which carry its results. The whole-file checksum comes last,
 * since it covers the finished bytes. No state survives a call, so equal input gives equal bytes.
 */
#include "charset/FontBuilder.h"

#include <algorithm>
#include <array>
#include <string>

namespace CharModule {
namespace {

constexpr int kUnitsPerEm = 1024;
// Eight dots of 128 units fill the em of 1,024, so neither constant can change without the other.
constexpr int kDot = 128;
constexpr int kGlyphCount = 257;  // .notdef, then the 256 board codes

// Big-endian writer of the font's tables.
class Bytes {
public:
  void u8(unsigned v) { mData.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8((v >> 8) & 0xFF);
    u8(v & 0xFF);
  }
  // The mask keeps the low 16 bits in two's complement: -128 is written as FF 80.
  void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
  void u32(std::uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void tag(const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) u8(static_cast<unsigned char>(t[i]));
  }
  void zeros(std::size_t n) { mData.insert(mData.end(), n, 0); }
  void pad4() {
    while (mData.size() % 4) u8(0);
  }
  void append(const std::vector<std::uint8_t>& more) { mData.insert(mData.end(), more.begin(), more.end()); }
  // Overwrites four bytes that are already there, so at + 4 must not pass size().
  void put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) mData[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }
  std::size_t size() const { return mData.size(); }
  // Gives out the buffer itself, so that a caller can read it or move it out without a copy. After
  // a move the writer is not used again.
  std::vector<std::uint8_t>& data() { return mData; }

private:
  std::vector<std::uint8_t> mData;
};

// Sums the bytes as big-endian 32-bit words, wrapping on overflow. A short last word is filled
// with zeros, so the sum equals that of the padded table: 01 02 03 04 05 gives 01020304 + 05000000
// = 06020304.
std::uint32_t checksum(const std::vector<std::uint8_t>& data, std::size_t from, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < length ? data[from + i + k] : 0u);
    }
    sum += word;
  }
  return sum;
}

// The first rectangle replaces the zeros instead of being compared with them; otherwise a glyph
// starting at column 2 would report xMin 0 instead of 256.
struct Box {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;
  void add(int x0, int y0, int x1, int y1) {
    if (empty) {
      *this = {x0, y0, x1, y1, false};
      return;
    }
    xMin = std::min(xMin, x0);
    yMin = std::min(yMin, y0);
    xMax = std::max(xMax, x1);
    yMax = std::max(yMax, y1);
  }
};

struct Glyph {
  std::vector<std::uint8_t> data;  // glyf entry, unpadded
  Box box;
  int points = 0;
  int contours = 0;
};

// One rectangle contour per horizontal run of ink, clockwise from the bottom left.
Glyph makeGlyph(const FontRows& rows, int code) {
  struct Run {
    int x0, x1, yTop, yBottom;
  };
  std::vector<Run> runs;
  for (int r = 0; r < 8; ++r) {
    const unsigned v = rows[std::size_t(code * 8 + r)];
    for (int x = 0; x < 8;) {
      if (!(v & (0x80u >> x))) {
        ++x;
        continue;
      }
      int end = x;
      while (end < 8 && (v & (0x80u >> end))) ++end;
      // Row 0 with value 3C hex has ink in columns 2 to 5, so x = 2 and end = 6 give x from 256 to
      // 768 and y from 896 to 1,024. Alternating dots give the most runs, four per row, hence at
      // most 32 contours and 128 points per glyph.
      runs.push_back({x * kDot, end * kDot, (8 - r) * kDot, (7 - r) * kDot});
      x = end;
    }
  }
  Glyph g;
  // A blank glyph keeps no data at all, not even a header; its two neighbouring loca offsets are
  // then equal, which is how TrueType marks an empty outline.
  if (runs.empty()) return g;
  for (const Run& run : runs) g.box.add(run.x0, run.yBottom, run.x1, run.yTop);
  g.contours = int(runs.size());
  g.points = 4 * g.contours;

  Bytes b;
  b.i16(g.contours);
  b.i16(g.box.xMin);
  b.i16(g.box.yMin);
  b.i16(g.box.xMax);
  b.i16(g.box.yMax);
  // Each contour is named by the index of its last point: 3, 7, 11 and so on.
  for (int i = 0; i < g.contours; ++i) b.u16(unsigned(4 * i + 3));
  b.u16(0);  // no instructions
  for (int i = 0; i < g.points; ++i) b.u8(0x01);  // on-curve, 16-bit deltas
  int last = 0;
  // Coordinates are stored as differences from the previous point, and last carries over from one
  // contour to the next. It returns to 0 before the y pass because each axis starts from the
  // origin. Both passes must visit the points in the same order.
  auto delta = [&](int v) {
    b.i16(v - last);
    last = v;
  };
  for (const Run& run : runs) {
    for (int x : {run.x0, run.x0, run.x1, run.x1}) delta(x);
  }
  last = 0;
  for (const Run& run : runs) {
    for (int y : {run.yBottom, run.yTop, run.yTop, run.yBottom}) delta(y);
  }
  g.data = std::move(b.data());
  return g;
}

// The name table's text is UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf16(std::string_view utf8) {
  std::u16string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow; 4 marks a stray continuation byte. That byte, or
    // a lead byte whose sequence is cut off by the end of the text, yields one U+FFFD and advances
    // by one byte, so the loop always moves on.
    const std::size_t extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 4;
    char32_t cp = 0xFFFD;
    std::size_t step = 1;
    if (extra < 4 && i + extra < utf8.size()) {
      cp = extra == 0 ? c : c & (0x3Fu >> extra);
      for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
      step = extra + 1;
    }
    i += step;
    if (cp >= 0x10000) {
      // Characters above U+FFFF need a surrogate pair: U+1F600 leaves F600, which splits into D83D
      // and DE00.
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

// PostScript names take printable ASCII without blanks and the PostScript delimiters.
std::string postScriptName(std::string_view family) {
  std::string out;
  for (char c : family) {
    // The name stops at 63 characters. Dropped characters do not count towards that, and a family
    // with nothing usable falls back to a fixed name, so the record is never empty.
    if (out.size() == 63) break;
    if (c == ' ') {
      out += '-';
    } else if (c > 32 && c < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos) {
      out += c;
    }
  }
  return out.empty() ? std::string("BoardFont") : out;
}

std::vector<std::uint8_t> nameTable(std::string_view family) {
  const std::u16string name = utf16(family);
  const std::u16string regular = u"Regular";
  const std::u16string unique = name + u" Regular";
  const std::string ps = postScriptName(family);
  const std::u16string psName(ps.begin(), ps.end());
  const std::pair<unsigned, const std::u16string*> records[] = {
      {1, &name}, {2, &regular}, {3, &unique}, {4, &name}, {6, &psName}};
  constexpr unsigned count = 5;
  Bytes b;
  b.u16(0);
  b.u16(count);
  b.u16(6 + 12 * count);
  unsigned offset = 0;
  // Lengths and offsets count bytes, two per UTF-16 unit, from the end of the records. For the
  // family "Ab" the first text takes 4 bytes at 0, "Regular" 14 bytes at 4, and the third starts
  // at 18. The second loop must write the texts in this same order.
  for (const auto& [id, text] : records) {
    b.u16(3);       // Windows
    b.u16(1);       // Unicode BMP
    b.u16(0x0409);  // English
    b.u16(id);
    b.u16(unsigned(2 * text->size()));
    b.u16(offset);
    offset += unsigned(2 * text->size());
  }
  for (const auto& record : records) {
    for (char16_t c : *record.second) b.u16(c);
  }
  return std::move(b.data());
}

std::vector<std::uint8_t> cmapTable() {
  // Segments: U+0020-U+007F -> glyph 1 + cp, U+0100-U+01FF -> glyph 1 + (cp - 0x100), and the
  // closing U+FFFF.
  struct Segment {
    unsigned start, end, delta;
  };
  // The delta is added modulo 65,536. For the second range it is FF01, so U+0141 gives 10042, cut
  // to 42 hex: glyph 66, the one U+0041 reaches with delta 1. The closing segment wraps U+FFFF to
  // glyph 0.
  const Segment segments[] = {{0x20, 0x7F, 1}, {0x100, 0x1FF, (1u - 0x100u) & 0xFFFF}, {0xFFFF, 0xFFFF, 1}};
  const unsigned segCount = 3;
  Bytes sub;
  sub.u16(4);
  sub.u16(16 + 8 * segCount);  // length
  sub.u16(0);                  // language
  sub.u16(2 * segCount);
  sub.u16(4);  // searchRange = 2 x 2^floor(log2 segCount)
  sub.u16(1);  // entrySelector
  sub.u16(2 * segCount - 4);
  for (const Segment& s : segments) sub.u16(s.end);
  sub.u16(0);  // reserved pad
  for (const Segment& s : segments) sub.u16(s.start);
  for (const Segment& s : segments) sub.u16(s.delta);
  for (unsigned i = 0; i < segCount; ++i) sub.u16(0);  // idRangeOffset

  Bytes b;
  b.u16(0);
  b.u16(2);
  b.u16(0);  // Unicode platform, BMP
  b.u16(3);
  // Both records point at the same subtable, right behind the 4-byte header and two 8-byte
  // records.
  b.u32(20);
  b.u16(3);  // Windows platform, Unicode BMP
  b.u16(1);
  b.u32(20);
  b.append(sub.data());
  return std::move(b.data());
}

}  // namespace

std::vector<std::uint8_t> buildDisplayFont(std::string_view fontText, std::string_view family) {
  return buildDisplayFont(readFontText(fontText), family);
}

// Glyph 0 is left as constructed, which makes it the empty .notdef; the codes follow from index 1,
// as cmapTable expects.
std::vector<std::uint8_t> buildDisplayFont(const FontRows& rows, std::string_view family) {
  std::vector<Glyph> glyphs(kGlyphCount);
  for (int c = 0; c < 256; ++c) glyphs[std::size_t(c + 1)] = makeGlyph(rows, c);

  Box all;
  int maxPoints = 0, maxContours = 0, minLsb = kUnitsPerEm, minRsb = kUnitsPerEm, maxExtent = 0;
  for (const Glyph& g : glyphs) {
    // Blank glyphs have no edges, and counting their zero box would pull the minimum bearings down
    // to 0.
    if (g.box.empty) continue;
    all.add(g.box.xMin, g.box.yMin, g.box.xMax, g.box.yMax);
    maxPoints = std::max(maxPoints, g.points);
    maxContours = std::max(maxContours, g.contours);
    minLsb = std::min(minLsb, g.box.xMin);
    minRsb = std::min(minRsb, kUnitsPerEm - g.box.xMax);
    maxExtent = std::max(maxExtent, g.box.xMax);
  }
  // With no ink anywhere the minimums still hold their starting value of 1,024, so they are reset.
  if (all.empty) minLsb = minRsb = 0;

  // glyf and loca (long offsets)
  Bytes glyf, loca;
  for (const Glyph& g : glyphs) {
    loca.u32(std::uint32_t(glyf.size()));
    glyf.append(g.data);
    glyf.pad4();
  }
  // One offset more than there are glyphs: a glyph's length is the distance to the next offset, so
  // the last glyph needs this end mark.
  loca.u32(std::uint32_t(glyf.size()));

  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);  // font revision 1.0
  head.u32(0);           // checkSumAdjustment, set last
  head.u32(0x5F0F3CF5);
  head.u16(0x0009);  // baseline at y = 0, integer scaling
  head.u16(kUnitsPerEm);
  for (int i = 0; i < 2; ++i) {  // created, modified: 2025-01-01, so a build is reproducible
    head.u32(0);
    head.u32(3818534400u);
  }
  head.i16(all.xMin);
  head.i16(all.yMin);
  head.i16(all.xMax);
  head.i16(all.yMax);
  head.u16(0);  // macStyle
  head.u16(8);  // smallest readable size in pixels
  head.i16(2);
  head.i16(1);  // long loca offsets
  head.i16(0);

  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.i16(kUnitsPerEm);  // ascender
  hhea.i16(0);            // descender
  hhea.i16(0);            // line gap
  hhea.u16(kUnitsPerEm);  // advance width max
  hhea.i16(minLsb);
  hhea.i16(minRsb);
  hhea.i16(maxExtent);
  hhea.i16(1);  // caret slope rise
  hhea.i16(0);
  hhea.i16(0);
  hhea.zeros(8);
  hhea.i16(0);
  // Says how many full width-and-bearing pairs hmtx holds, so it must match the loop below, which
  // writes one for every glyph.
  hhea.u16(kGlyphCount);

  // FreeType shifts a glyph whose lsb differs from its xMin, so lsb is always xMin.
  Bytes hmtx;
  for (const Glyph& g : glyphs) {
    hmtx.u16(kUnitsPerEm);
    hmtx.i16(g.box.empty ? 0 : g.box.xMin);
  }

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(kGlyphCount);
  maxp.u16(unsigned(maxPoints));
  maxp.u16(unsigned(maxContours));
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(2);  // zones
  maxp.zeros(16);

  Bytes os2;
  os2.u16(4);
  os2.i16(kUnitsPerEm);  // average width
  os2.u16(400);          // regular
  os2.u16(5);            // medium width
  os2.u16(0);            // installable embedding
  for (int v : {512, 512, 0, 128, 512, 512, 0, 512}) os2.i16(v);  // sub- and superscript
  os2.i16(kDot);      // strikeout size
  os2.i16(4 * kDot);  // strikeout position
  os2.i16(0);         // family class
  for (int v : {2, 11, 6, 9, 0, 0, 0, 0, 0, 0}) os2.u8(unsigned(v));  // PANOSE: monospaced
  os2.u32(0x0000000F);  // Basic Latin, Latin-1, Latin Extended-A and B
  os2.u32(0);
  os2.u32(0);
  os2.u32(0);
  os2.tag("KWBF");
  os2.u16(0x0040);  // regular
  os2.u16(0x0020);
  os2.u16(0x01FF);
  os2.i16(kUnitsPerEm);  // typo ascender
  os2.i16(0);
  os2.i16(0);
  os2.u16(kUnitsPerEm);  // win ascent
  os2.u16(0);
  os2.u32(1);  // Latin 1 code page
  os2.u32(0);
  os2.i16(5 * kDot);  // x height
  os2.i16(7 * kDot);  // cap height
  os2.u16(0);
  os2.u16(0x20);
  os2.u16(0);

  Bytes post;
  post.u32(0x00030000);
  post.u32(0);        // italic angle
  post.i16(-kDot / 2);  // underline position
  post.i16(kDot / 2);
  post.u32(1);  // fixed pitch
  post.zeros(16);

  struct Table {
    // A pointer to the whole array keeps its length for Bytes::tag and lets the head table be
    // recognised by address.
    const char (*tag)[5];
    std::vector<std::uint8_t> data;
  };
  static const char kOS2[5] = "OS/2", kCmap[5] = "cmap", kGlyf[5] = "glyf", kHead[5] = "head",
                    kHhea[5] = "hhea", kHmtx[5] = "hmtx", kLoca[5] = "loca", kMaxp[5] = "maxp",
                    kName[5] = "name", kPost[5] = "post";
  // In tag order, as the table directory wants them.
  std::array<Table, 10> tables{{{&kOS2, std::move(os2.data())},
                                {&kCmap, cmapTable()},
                                {&kGlyf, std::move(glyf.data())},
                                {&kHead, std::move(head.data())},
                                {&kHhea, std::move(hhea.data())},
                                {&kHmtx, std::move(hmtx.data())},
                                {&kLoca, std::move(loca.data())},
                                {&kMaxp, std::move(maxp.data())},
                                {&kName, nameTable(family)},
                                {&kPost, std::move(post.data())}}};

  Bytes font;
  const unsigned numTables = unsigned(tables.size());
  font.u32(0x00010000);
  font.u16(numTables);
  // Eight is the largest power of two within 10 tables, which gives 128, its logarithm 3, and 160
  // - 128 = 32 left over. The first two are fixed numbers and hold for 8 to 15 tables.
  font.u16(128);  // searchRange: 16 x 8
  font.u16(3);
  font.u16(numTables * 16 - 128);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t headOffset = 0;
  for (const Table& t : tables) {
    font.tag(*t.tag);
    font.u32(checksum(t.data, 0, t.data.size()));
    font.u32(std::uint32_t(offset));
    font.u32(std::uint32_t(t.data.size()));
    if (t.tag == &kHead) headOffset = offset;
    // The directory lists the unpadded length, but the next table starts at a multiple of four: 66
    // bytes take up 68. This must agree with pad4 in the loop below. The first table starts at 12
    // + 160 = 172, already a multiple.
    offset += (t.data.size() + 3) & ~std::size_t(3);
  }
  for (const Table& t : tables) {
    font.append(t.data);
    font.pad4();
  }
  // The adjustment field lies 8 bytes into head and is still 0 here, as the format requires while
  // both the table's and the file's checksums are taken. The subtraction wraps modulo 2^32.
  font.put32(headOffset + 8, 0xB1B0AFBAu - checksum(font.data(), 0, font.size()));
  return std::move(font.data());
}

}  // namespace CharModule
