/*
 * Holds the fixed vocabulary table and fills the shared word arrays and box names from it.
 * SetTovLang copies each table row into the gQWords element with the same index, so the row order
 * must match WordId; W then picks the entry for the current vocabulary. W follows gQLn at each
 * call, but the box names are finished strings, so SetBoxLang has to run again after gQLn changes.
 */
#include "tile/TovLanguage.h"

namespace TovLanguage {

namespace {

using Row = std::array<const char*, 6>;

// One word in five vocabularies that share their Japanese entry.
constexpr Row same(const char* en, const char* ja) { return {en, ja, ja, ja, ja, ja}; }

// The whole vocabulary, one row per WordId.
const std::array<Row, kWordCount> kTable = {{
    same("SPELL", "じゅもん"),
    same("ITEM", "どうぐ"),
    same("MODIFY", "かえる"),
    same("INSERT", "いれる"),
    same("DELETE", "けす"),
    same("DELETE EMPTY LINE", "からの ぎょうを けす"),
    same("DELETE ALL", "すべてを けす"),
    same("COPY", "こぴー"),
    same("ON", "つける"),
    same("OFF", "けす"),
    same("Box", "はこ"),
    same("NUMBER", "かず"),
    same("sec", "びょう"),
    same("JOURNEY", "ぼうけん"),
    same("= LET", "= いれる"),
    same("+ ADD", "+ たす"),
    same("- SUB", "- ひく"),
    same("* MUL", "* かける"),
    same("/ DIV", "/ わる"),
    same("% MOD", "% あまり"),
    same("EQUAL", "ひとしい"),
    same("OVER", "おおきい"),
    same("UNDER", "ちいさい"),
    same("UNEQUAL", "ひとしくない"),
    same("BUTTON", "ぼたん"),
    same("UP", "うえ"),
    same("DOWN", "した"),
    same("LEFT", "ひだり"),
    same("RIGHT", "みぎ"),
    same("ENTER", "えんたー"),
    Row{"LED", "LED", "らいと", "ぴか", "ちか", "でんき"},
    Row{"OUT", "OUT", "あうと", "だすの", "おら", "はばく"},
    Row{"PWM", "PWM", "ぱるす", "たまにの", "ちら", "どんだけ"},
    Row{"WAIT", "WAIT", "うぇいと", "たんま", "たんま", "まつべし"},
    Row{"GOTO", "GOTO", "ごーとぅ", "いくでの", "とぶん", "いくべさ"},
    Row{"IN", "IN", "いん", "どっち", "あるん", "あてがう"},
    Row{"ANA", "ANA", "あなろぐ", "どんくらい", "あなん", "なんぼきた"},
    Row{"BTN", "BTN", "ぼたん", "おすんか", "おすん", "おささる"},
    Row{"RND", "RND", "らんだむ", "なんか", "なんか", "わやくちゃ"},
    Row{"GOIF", "GOIF", "ごーいふ", "いくんか", "とぶんか", "したらいくさ"},
    Row{"END", "END", "えんど", "やーめぴ", "やんぴ", "したっけ"},
    Row{"CLS", "CLS", "しーえるえす", "なしの", "なしや", "けしてけれ"},
    Row{"PRINT", "PRINT", "ぷりんと", "ぷ", "ぷ", "かくべ"},
    Row{"LC", "LC", "ろけーと", "そこの", "そこな", "どこさかく"},
    Row{"SCR", "SCR", "すくりーん", "なんやし", "それな", "なにあるさ"},
    Row{"LRUN", "LRUN", "えるらん", "やろっさ", "やんで", "どれやるさ"},
    Row{"BEEP", "BEEP", "びーぷ", "ぴっ", "ぴー", "そだれー"},
    Row{"CLT", "CLT", "しーえるてぃ", "いまからの", "ぜろや", "とけいなおせ"},
    Row{"TICK", "TICK", "てぃっく", "いつやし", "いつや", "なんぼたつ"},
    Row{"OUTP", "OUTP", "あうとぴー", "だすのぴ", "おらぴ", "ぱるすはく"},
    Row{"ACCEL", "ACCEL", "あくせる", "あくせる", "あくせる", "あくせる"},
    Row{"MAGNET", "MAGNET", "じしゃく", "じしゃく", "じしゃく", "じしゃく"},
    Row{"TEMP", "TEMP", "おんど", "おんど", "おんど", "おんど"},
    Row{"RADIOT", "RADIOT", "でんぱT", "でんぱT", "でんぱT", "でんぱT"},
    Row{"RADIOR", "RADIOR", "でんぱR", "でんぱR", "でんぱR", "でんぱR"},
    Row{"CH", "CH", "ちゃんねる", "ちゃんねる", "ちゃんねる", "ちゃんねる"},
    Row{"DRAW", "DRAW", "おえかき", "おえかき", "おえかき", "おえかき"},
}};

}  // namespace

// Reads the constant table and not gQWords, so it gives the words before SetTovLang has run too.
// An id outside the table, kWordCount included, makes at() throw std::out_of_range.
const std::array<const char*, 6>& wordRow(WordId id) { return kTable.at(std::size_t(id)); }

void SetTovLang() {
  if (gTovLangInited) return;
  // Set first: a build that fails part-way is not tried again.
  gTovLangInited = true;
  for (int id = 0; id < kWordCount; ++id) {
    QStringList words;
    words.reserve(6);
    for (const char* w : kTable[std::size_t(id)]) words.append(QString::fromUtf8(w));
    // Assigned into the existing element, so the named references bound to it (gQSpell and the
    // rest) see the words. It has to come before the SetBoxLang call, which reads the kBoxM
    // element through W.
    gQWords[std::size_t(id)] = words;
    // The box names follow the vocabulary loaded from the preferences.
    if (id == kBoxM) TovModule::SetBoxLang();
  }
}

// Clears each list in place, which keeps the named references valid, and lets the next SetTovLang
// build again. gQLn keeps its value.
void resetTovLangForTest() {
  for (QStringList& words : gQWords) words.clear();
  gTovLangInited = false;
  TovModule::gQBoxA = {};
}

}  // namespace TovLanguage

namespace TovModule {

// Box i above 0 gets the letter 'A' + i - 1, so box 7 ends in G; vocabulary 0 gives Box#, BoxA to
// BoxG. With the word arrays still empty the names are the bare "#" and letters.
void SetBoxLang() {
  const QString box = TovLanguage::W(TovLanguage::gQBoxM);
  for (int i = 0; i < 8; ++i)
    gQBoxA[std::size_t(i)] = box + (i == 0 ? QStringLiteral("#") : QString(QChar(u'A' + i - 1)));
}

}  // namespace TovModule
