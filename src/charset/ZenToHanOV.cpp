// Full-width folding: what a Japanese input method types, or what is pasted from elsewhere,
// folded onto the characters a board can show; everything else is removed.
#include "charset/OVFDModule.h"

namespace OVFDModule {

using namespace codes;

namespace {

// ---- Rows of the folding ---------------------------------------------------------------------

// Full-width ASCII U+FF01-U+FF5D folds to U+0021-U+007D, 0xFEE0 below, except these three,
// which have no row and so are removed. The full-width hyphen-minus U+FF0D keeps its row like
// every other full-width sign: typed in full-width mode it is meant as a minus.
inline constexpr char16_t kFullwidthFirst = 0xFF01;
inline constexpr char16_t kFullwidthLast = 0xFF5D;
inline constexpr char16_t kFullwidthShift = 0xFEE0;
inline constexpr char16_t kFullwidthWithoutRow[] = {
    u'\uFF02',  // ＂ full-width quotation mark
    u'\uFF07',  // ＇ full-width apostrophe
    u'\uFF3C',  // ＼ full-width reverse solidus: no row yields the backslash
};

struct AsciiRow {
  char16_t source;
  char16_t ascii;
  std::string_view what;
};

inline constexpr AsciiRow kAsciiRows[] = {
    // source     ASCII  what
    {u'\u3000', u' ',  "ideographic space"},
    {u'\u201D', u'"',  "right double quotation mark (U+201C has no row)"},
    {u'\u2019', u'\'', "right single quotation mark (U+2018 has no row)"},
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
  PagedTable<Fold, 4> table{Fold{0, 0}};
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

  // One pass equals applying the rows one after another only if no replacement is a source.
  for (int u = 0; u <= 0xFFFF; ++u) {
    const Fold f = t.table[static_cast<char16_t>(u)];
    if ((f.first != 0 && t.table[f.first].first != 0) || (f.second != 0 && t.table[f.second].first != 0))
      throw "fold table: a replacement is the source of another row";
  }
  return t;
}

inline constexpr FoldTable kFold = buildFoldTable();
// 265 folding rows (full-width ASCII and signs 94, kana codes 64, hiragana 55, voiced 52) and
// the 64 half-width rows.
static_assert(kFold.rows == 265 + 64);

// Everything that survives the folding is below U+0200: Latin-1 and the offset forms.
inline constexpr char16_t kLastKept = 0x1FF;

}  // namespace

QString detail::fold(QStringView text, bool unifyLineEnds) {
  const qsizetype n = text.size();
  QString out(n * 2, Qt::Uninitialized);  // a voiced letter becomes two characters
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* o = begin;
  const char16_t* s = text.utf16();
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
    } else if (u <= kLastKept) {
      *o++ = u;
    }
    // Anything else, the halves of a surrogate pair included, is dropped.
  }
  out.truncate(o - begin);
  return out;
}

QString ZenToHanOV(const QString& text) { return detail::fold(text, false); }

}  // namespace OVFDModule
