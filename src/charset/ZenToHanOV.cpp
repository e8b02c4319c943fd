// Which characters the board holds, and the folding of typed or pasted text onto them: what a
// Japanese input method types, or what is pasted from elsewhere, becomes the characters a board
// can show; everything else is removed, and named.
#include "charset/OVFDModule.h"

#include <QSet>

#include <algorithm>

namespace OVFDModule {

using namespace codes;

namespace {

// ---- Rows of the folding ---------------------------------------------------------------------

// Full-width ASCII U+FF01-U+FF5D folds to U+0021-U+007D, 0xFEE0 below, except the reverse
// solidus, which has no row and so is removed: no row yields the backslash. The full-width
// hyphen-minus U+FF0D keeps its row like every other full-width sign: typed in full-width mode
// it is meant as a minus; so do the full-width quotation mark and apostrophe, which BASIC can
// only read as its own quotes.
inline constexpr char16_t kFullwidthFirst = 0xFF01;
inline constexpr char16_t kFullwidthLast = 0xFF5D;
inline constexpr char16_t kFullwidthShift = 0xFEE0;
inline constexpr char16_t kFullwidthWithoutRow[] = {
    u'\uFF3C',  // ＼ full-width reverse solidus
};

struct AsciiRow {
  char16_t source;
  char16_t ascii;
  std::string_view what;
};

// Typographic quotes, opening and closing alike: a text copied from a page quotes its strings
// with them, and folding only one side would leave a string open or closed where it was not.
inline constexpr AsciiRow kAsciiRows[] = {
    // source     ASCII  what
    {u'\u3000', u' ',  "ideographic space"},
    {u'\u00A0', u' ',  "no-break space: a page's space between words, as copied"},
    {u'\u201C', u'"',  "left double quotation mark"},
    {u'\u201D', u'"',  "right double quotation mark"},
    {u'\u201E', u'"',  "double low-9 quotation mark"},
    {u'\u2018', u'\'', "left single quotation mark"},
    {u'\u2019', u'\'', "right single quotation mark"},
    {u'\u201A', u'\'', "single low-9 quotation mark"},
    {u'\u301C', u'~',  "wave dash (the full-width tilde U+FF5E has no row)"},
};

// The full-width display characters of codes 160-223 (kZen) fold back onto their codes. That
// includes the prolonged sound mark U+30FC, which goes to its own code 176 and not to the ASCII
// hyphen-minus: it is what the character palette inserts for 176 and what kana words such as
// コーヒー are written with. Hiragana fold like the katakana 0x60 above them, for the letters of
// these codes (176 has no hiragana: 0x60 below U+30FC is the semi-voiced mark).
struct CodeRun {
  int first;
  int last;
};
inline constexpr CodeRun kHiraganaRuns[] = {{166, 175}, {177, 221}};
inline constexpr char16_t kHiraganaBelowKatakana = 0x60;

// A precomposed voiced letter follows its unvoiced katakana by 1 in Unicode, a semi-voiced one
// by 2; each folds to the unvoiced letter's code and the spacing mark. Hiragana as above.
inline constexpr int kVoicedMark = 222;
inline constexpr int kSemiVoicedMark = 223;
struct VoicedRun {
  int first;  // codes of the unvoiced letters
  int last;
  char16_t step;  // from the unvoiced katakana to the voiced one
  int mark;
  std::string_view what;
};
inline constexpr VoicedRun kVoicedRuns[] = {
    // codes      step  mark             letters
    {182, 186, 1, kVoicedMark,     "ga gi gu ge go"},
    {187, 191, 1, kVoicedMark,     "za ji zu ze zo"},
    {192, 196, 1, kVoicedMark,     "da dji dzu de do"},
    {202, 206, 1, kVoicedMark,     "ba bi bu be bo"},
    {202, 206, 2, kSemiVoicedMark, "pa pi pu pe po"},
};

struct PairRow {
  char16_t source;
  int code;
  int mark;
  std::string_view what;
};
inline constexpr PairRow kVuRows[] = {
    // source     code  mark         what
    {u'\u3094', 179, kVoicedMark, "hiragana vu"},
    {u'\u30F4', 179, kVoicedMark, "katakana vu: folds like the hiragana rather than vanish"},
};

// ---- The table -------------------------------------------------------------------------------

struct Fold {
  char16_t first;  // 0: no row
  char16_t second;  // 0: one character
};

struct FoldTable {
  PagedTable<Fold, 5> table{Fold{0, 0}};
  int rows = 0;

  constexpr void add(char16_t source, char16_t first, char16_t second = 0) {
    Fold& cell = table.cell(source);
    if (cell.first != 0) throw "fold table: two rows share a source";
    cell = Fold{first, second};
    ++rows;
  }
};

constexpr char16_t offsetOf(int code) { return static_cast<char16_t>(kOffset + code); }

constexpr FoldTable buildFoldTable() {
  FoldTable t;
  for (char16_t u = kFullwidthFirst; u <= kFullwidthLast; ++u) {
    bool skip = false;
    for (char16_t none : kFullwidthWithoutRow) skip = skip || none == u;
    if (!skip) t.add(u, static_cast<char16_t>(u - kFullwidthShift));
  }
  for (const AsciiRow& r : kAsciiRows) t.add(r.source, r.ascii);

  for (int c = kZenFirst; c <= kZenLast; ++c) t.add(kZen[c], offsetOf(c));
  for (const CodeRun& run : kHiraganaRuns)
    for (int c = run.first; c <= run.last; ++c) t.add(static_cast<char16_t>(kZen[c] - kHiraganaBelowKatakana), offsetOf(c));

  for (const VoicedRun& run : kVoicedRuns)
    for (int c = run.first; c <= run.last; ++c) {
      const auto katakana = static_cast<char16_t>(kZen[c] + run.step);
      t.add(katakana, offsetOf(c), offsetOf(run.mark));
      t.add(static_cast<char16_t>(katakana - kHiraganaBelowKatakana), offsetOf(c), offsetOf(run.mark));
    }
  for (const PairRow& r : kVuRows) t.add(r.source, offsetOf(r.code), offsetOf(r.mark));

  // The half-width folding (HanU8ToU8) runs in the same pass.
  for (int c = kZenFirst; c <= kZenLast; ++c) t.add(kKana[c], offsetOf(c));

  // Every other character of the code table takes the form the editor shows and the readers of
  // board bytes give: the Unicode characters of the graphics codes are drawn by no board font,
  // so typed as they are they would show as themselves and reach the board as a graphic.
  for (int c = 128; c < 256; ++c)
    if (c < kZenFirst || c > kZenLast) t.add(kKana[c], offsetOf(c));
  // The offset forms of ASCII stand for no code, yet every board font draws them as the ASCII
  // characters they are offset from: they are those characters.
  for (int c = 32; c <= 127; ++c) t.add(offsetOf(c), static_cast<char16_t>(c));

  // One pass equals applying the rows one after another only if no replacement is a source.
  for (int u = 0; u <= 0xFFFF; ++u) {
    const Fold f = t.table[static_cast<char16_t>(u)];
    if ((f.first != 0 && t.table[f.first].first != 0) || (f.second != 0 && t.table[f.second].first != 0))
      throw "fold table: a replacement is the source of another row";
  }
  return t;
}

inline constexpr FoldTable kFold = buildFoldTable();
// 272 folding rows (full-width ASCII 92; spaces, quotes and wave dash 9; kana codes 64, hiragana
// 55, voiced 52), the 64 half-width rows and the 160 rows of the code table's other characters
// (64) and of the offset forms of ASCII (96).
static_assert(kFold.rows == 272 + 64 + 160);

// The characters the board holds as they stand: controls and ASCII, and the offset forms of the
// codes outside ASCII. Every row's replacement is one of them.
constexpr bool heldAsItStands(char16_t u) {
  return u < 0x80 || (u >= kOffset && u < kOffset + 256 && hasOffsetKey(u - kOffset));
}

constexpr bool checkReplacementsAreHeld() {
  for (int u = 0; u <= 0xFFFF; ++u) {
    const Fold f = kFold.table[static_cast<char16_t>(u)];
    if ((f.first != 0 && !heldAsItStands(f.first)) || (f.second != 0 && !heldAsItStands(f.second))) return false;
  }
  return true;
}
static_assert(checkReplacementsAreHeld());

// The conversions that mark characters without a board code write code 255 only for those below
// this, the Latin-1 signs, as they always have; the others they remove, so a reader that goes
// character by character (renumbering does) leaves those as they stand.
inline constexpr char16_t kMarkedBelow = 0x200;

// The units of the character (a surrogate pair whole) that starts at s[i] of n units.
qsizetype characterLength(const char16_t* s, qsizetype i, qsizetype n) {
  return QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) ? 2 : 1;
}

// The character itself, unit for unit (a lone surrogate too, which a decoder would not give).
QString characterAt(const char16_t* s, qsizetype i, qsizetype n) {
  return QString(reinterpret_cast<const QChar*>(s + i), characterLength(s, i, n));
}

}  // namespace

QString detail::fold(QStringView text, bool unifyLineEnds, char16_t unheldMark, QStringList* removed) {
  const qsizetype n = text.size();
  QString out(n * 2, Qt::Uninitialized);  // a voiced letter becomes two characters
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* o = begin;
  const char16_t* s = text.utf16();
  // A caller may gather the characters of several texts in one list: each is named there once.
  QSet<QString> named;
  if (removed) named = QSet<QString>(removed->cbegin(), removed->cend());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (unifyLineEnds && u == u'\r') {
      *o++ = u'\n';
      if (i + 1 < n && continuesLineEnd(u, s[i + 1])) ++i;
      continue;
    }
    const Fold f = kFold.table[u];
    if (f.first != 0) {
      *o++ = f.first;
      if (f.second != 0) *o++ = f.second;
      continue;
    }
    if (heldAsItStands(u)) {
      *o++ = u;
      continue;
    }
    // No board code: a character outside the BMP counts once, as does a lone surrogate.
    const qsizetype length = characterLength(s, i, n);
    if (unheldMark == kKeepUnheld) {
      o = std::copy_n(s + i, length, o);
      i += length - 1;
      continue;
    }
    if (unheldMark != 0 && u < kMarkedBelow) *o++ = unheldMark;
    if (removed) {
      const QString character = characterAt(s, i, n);
      if (!named.contains(character)) {
        named.insert(character);
        removed->append(character);
      }
    }
    i += length - 1;
  }
  out.truncate(o - begin);
  return out;
}

QString ZenToHanOV(const QString& text) { return detail::fold(text, false, 0, nullptr); }

QString ZenToHanOV(const QString& text, QStringList* removed) { return detail::fold(text, false, 0, removed); }

std::optional<Unheld> firstUnheld(QStringView text) {
  const qsizetype n = text.size();
  const char16_t* s = text.utf16();
  qsizetype line = 0, lineStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (isLineEnd(u)) {
      if (i > 0 && continuesLineEnd(s[i - 1], u)) {
        lineStart = i + 1;
        continue;
      }
      ++line;
      lineStart = i + 1;
      continue;
    }
    if (kFold.table[u].first != 0 || heldAsItStands(u)) continue;
    qsizetype lineEnd = i;
    while (lineEnd < n && !isLineEnd(s[lineEnd])) ++lineEnd;
    return Unheld{line, characterAt(s, i, n), text.mid(lineStart, lineEnd - lineStart).toString()};
  }
  return std::nullopt;
}

QString unheldNames(const QStringList& characters) {
  constexpr qsizetype kNamed = 8;
  QStringList names;
  for (qsizetype i = 0; i < characters.size() && i < kNamed; ++i) {
    const QString& c = characters[i];
    const char32_t point = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
    const QString code = QString::number(uint(point), 16).toUpper().rightJustified(4, u'0');
    names << QStringLiteral("\u201C%1\u201D (U+%2)").arg(c, code);
  }
  QString text = names.join(QStringLiteral(", "));
  if (characters.size() > kNamed) text += QStringLiteral(" and %1 more").arg(characters.size() - kNamed);
  return text;
}

}  // namespace OVFDModule
