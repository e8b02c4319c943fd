// The board's 256 character codes and the Unicode characters that stand for them, as
// compile-time tables. The forward tables are typed once below; every reverse lookup is
// derived from them, so the two directions cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace OVFDModule::codes {

inline constexpr char16_t kOffset = 0x100;        // offset form of code c is U+0100 + c
inline constexpr char16_t kOffsetSpace = 0x120;   // offset form of the space, read back as a plain space on request
inline constexpr char16_t kBOM = 0xFEFF;          // first unit of every display-font text

// ---- The code set ---------------------------------------------------------------------------
// Which Unicode character stands for each board code; code c of a range is unicodeOfFirst +
// (c - first). The 256 characters are all different.
struct CodeRange {
  int first;
  int last;
  char16_t unicodeOfFirst;
  std::string_view what;
};

inline constexpr CodeRange kCodeSet[] = {
    // first last  Unicode    what
    {    0,   31, u'\u0000', "control codes; 10 (LF) ends a program line, 13 is CR"},
    {   32,  127, u'\u0020', "ASCII; 92 is the backslash, 127 counts as ASCII everywhere"},
    {  128,  159, u'\u0080', "board graphics without a Unicode counterpart"},
    {  160,  160, u'\u00A5', "yen sign (JIS X 0201 leaves 0xA0 unassigned)"},
    {  161,  223, u'\uFF61', "JIS X 0201 katakana: punctuation, letters, prolonged and sound marks"},
    {  224,  255, u'\u00E0', "board graphics without a Unicode counterpart"},
};

// Full-width display characters of the kana codes 160-223, sixteen codes a row. Shown by
// displays that prefer full-width kana, inserted by the character palette, and folded back
// onto their codes (together with the hiragana) when typed or pasted.
inline constexpr int kZenFirst = 160;
inline constexpr int kZenLast = 223;
inline constexpr std::u16string_view kZenRows[] = {
    u"￥。「」、・ヲァィゥェォャュョッ",  // 160-175
    u"ーアイウエオカキクケコサシスセソ",  // 176-191
    u"タチツテトナニヌネノハヒフヘホマ",  // 192-207
    u"ミムメモヤユヨラリルレロワン゛゜",  // 208-223
};

// Codes whose offset form is a key of the character-to-code lookup: the controls and every
// code above ASCII. The offset forms U+0120-U+017F of the ASCII range stand for no code.
constexpr bool hasOffsetKey(int code) { return code < 32 || code >= 128; }

// ---- Forward tables ------------------------------------------------------------------------

constexpr std::array<char16_t, 256> buildKana() {
  std::array<char16_t, 256> kana{};
  for (const CodeRange& r : kCodeSet)
    for (int c = r.first; c <= r.last; ++c) kana[c] = static_cast<char16_t>(r.unicodeOfFirst + (c - r.first));
  return kana;
}

// The Unicode character of each code (the content of gOVKana).
inline constexpr std::array<char16_t, 256> kKana = buildKana();

constexpr std::array<char16_t, 256> buildZen() {
  std::array<char16_t, 256> zen{};  // 0: no full-width entry
  for (int c = 32; c <= 127; ++c) zen[c] = static_cast<char16_t>(c);
  for (int row = 0; row < 4; ++row) {
    if (kZenRows[row].size() != 16) throw "kZenRows: each row holds sixteen characters";
    for (int i = 0; i < 16; ++i) zen[kZenFirst + row * 16 + i] = kZenRows[row][i];
  }
  return zen;
}

// The display character of 32-127 and 160-223 (the content of gOVZen); 0 where none.
inline constexpr std::array<char16_t, 256> kZen = buildZen();

// ---- Paged lookup tables -------------------------------------------------------------------
// A table over all UTF-16 units in two steps: the high byte picks a page, the low byte the
// cell. High bytes nobody fills share the empty page 0, so a table holds 256 cells per page in
// use, and a lookup is two array reads.
template <typename T, std::size_t Pages>
struct PagedTable {
  std::array<std::uint8_t, 256> pageOf{};
  std::array<std::array<T, 256>, Pages + 1> pages{};
  std::size_t used = 0;

  constexpr explicit PagedTable(T empty) {
    for (auto& slot : pages) slot.fill(empty);
  }
  constexpr T operator[](char16_t u) const { return pages[pageOf[u >> 8]][u & 0xFF]; }

  // Building only: the cell of u, opening its page on first use.
  constexpr T& cell(char16_t u) {
    std::uint8_t& page = pageOf[u >> 8];
    if (page == 0) {
      if (used == Pages) throw "PagedTable: more pages in use than declared";
      page = static_cast<std::uint8_t>(++used);
    }
    return pages[page][u & 0xFF];
  }
};

// Character-to-code lookup, derived from kKana and hasOffsetKey: the character of a code
// gives the code, and so does the offset form of a code outside ASCII; -1 for everything else.
constexpr PagedTable<std::int16_t, 3> buildCodeLookup() {
  PagedTable<std::int16_t, 3> t(-1);
  for (int c = 0; c < 256; ++c) {
    if (t.cell(kKana[c]) != -1) throw "kCodeSet: a character stands for two codes";
    t.cell(kKana[c]) = static_cast<std::int16_t>(c);
  }
  for (int c = 0; c < 256; ++c)
    if (hasOffsetKey(c)) t.cell(static_cast<char16_t>(kOffset + c)) = static_cast<std::int16_t>(c);
  return t;
}

inline constexpr auto kCodeLookup = buildCodeLookup();

// The board code of one Unicode character, or -1 when it has none.
constexpr int boardCodeOf(char32_t ch) { return ch > 0xFFFF ? -1 : kCodeLookup[static_cast<char16_t>(ch)]; }

}  // namespace OVFDModule::codes
