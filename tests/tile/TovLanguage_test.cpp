// The six vocabularies, the box names and relabelling a picker's rows.
#include "tile/TovLanguage.h"
#include "tile/TovMenus.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace TovLanguage;

namespace {

// The word arrays, the box names and gQLn are globals. They are reset on both sides of a test, so
// the order of tests does not matter. SetUp leaves the arrays unbuilt, and each test calls
// SetTovLang itself at the moment it needs.
class TovLanguageTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetTovLangForTest();
    gQLn = 0;
  }
  void TearDown() override {
    resetTovLangForTest();
    gQLn = 0;
  }

  // The rows get no Qt::UserRole data, so an invalid value there later proves that relabelling
  // left the row alone.
  static void fill(QListWidget& list, std::initializer_list<const char*> rows) {
    for (const char* r : rows) list.addItem(QString::fromUtf8(r));
  }
};

}  // namespace

// The position in each array is the value of gQLn, 0 to 5, so an array with a missing word would
// shift the later vocabularies or be read past its end.
TEST_F(TovLanguageTest, EveryArrayIsEmptyUntilBuiltThenHoldsSixWords) {
  EXPECT_TRUE(gQSpell.isEmpty());
  EXPECT_TRUE(TovModule::gQBoxA[0].isEmpty());
  SetTovLang();
  for (int id = 0; id < kWordCount; ++id) {
    // This asserts rather than expects, because the rows checked further down index the arrays
    // directly.
    ASSERT_EQ(gQWords[std::size_t(id)].size(), 6) << id;
    for (const QString& w : gQWords[std::size_t(id)]) {
      EXPECT_FALSE(w.isEmpty()) << id;
      EXPECT_EQ(w, w.trimmed()) << id;
    }
  }
  // A few rows as the language has them, the shared and dialect words included.
  EXPECT_EQ(gQSpell, QStringList({"SPELL", "じゅもん", "じゅもん", "じゅもん", "じゅもん", "じゅもん"}));
  EXPECT_EQ(gQDelEmpLine[0], QStringLiteral("DELETE EMPTY LINE"));
  EXPECT_EQ(gQDelEmpLine[3], QStringLiteral("からの ぎょうを けす"));
  EXPECT_EQ(gQDelete[1], gQOff[1]);
  EXPECT_EQ(gQLet, QStringList({"= LET", "= いれる", "= いれる", "= いれる", "= いれる", "= いれる"}));
  EXPECT_EQ(gQWait, QStringList({"WAIT", "WAIT", "うぇいと", "たんま", "たんま", "まつべし"}));
  EXPECT_EQ(gQBtn[2], gQButton[2]);
  EXPECT_EQ(gQRadioR[5], QStringLiteral("でんぱR"));
  EXPECT_EQ(gQDraw, QStringList({"DRAW", "DRAW", "おえかき", "おえかき", "おえかき", "おえかき"}));
  // Vocabulary 1: English commands, Japanese everything else.
  EXPECT_EQ(gQLED[1], QStringLiteral("LED"));
  EXPECT_EQ(gQItem[1], QStringLiteral("どうぐ"));
}

// SetTovLang builds once and takes the box prefix from gQLn at that moment, so the vocabulary has
// to be chosen first. A later call returns with the old names still in place: after the switch
// from 4 to 0 the first box is still "はこA". SetBoxLang is what renames the boxes from the current
// gQLn.
TEST_F(TovLanguageTest, BoxNamesFollowTheVocabularyLoadedBeforeTheBuild) {
  gQLn = 4;
  SetTovLang();
  const char* letters[] = {"#", "A", "B", "C", "D", "E", "F", "G"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TovModule::gQBoxA[i], QStringLiteral("はこ") + QLatin1String(letters[i]));
  // A second build changes nothing, even after a change of vocabulary.
  gQLn = 0;
  SetTovLang();
  EXPECT_EQ(TovModule::gQBoxA[1], QStringLiteral("はこA"));
  EXPECT_EQ(gQSpell.size(), 6);
  // The pad rebuilds the names after a change.
  TovModule::SetBoxLang();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TovModule::gQBoxA[i], QStringLiteral("Box") + QLatin1String(letters[i]));
}

// The key is the array's English word, compared with the whole row without regard to case, so "on"
// matches "ON". The row then shows the current vocabulary's word and carries the key in
// Qt::UserRole, which lets the caller recognise the choice in any language. The search ends at the
// first match, so the second row stays untagged.
TEST_F(TovLanguageTest, SetReplaceMenuRelabelsTheFirstEqualRowOnly) {
  SetTovLang();
  gQLn = 2;
  QListWidget list;
  fill(list, {"on", "ON", "ITEM1"});
  SetReplaceMenu(&list, gQOn);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("つける"));
  EXPECT_EQ(list.item(0)->data(Qt::UserRole).toString(), QStringLiteral("ON"));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("ON"));
  EXPECT_FALSE(list.item(1)->data(Qt::UserRole).isValid());
  SetReplaceMenu(&list, gQItem);  // contains the key but is not it
  EXPECT_EQ(list.item(2)->text(), QStringLiteral("ITEM1"));
  EXPECT_FALSE(list.item(2)->data(Qt::UserRole).isValid());

  gQLn = 0;
  QListWidget english;
  // Vocabulary 0 goes through the same replacement: the spelling becomes that of the array, and
  // the row is tagged as in the other languages.
  fill(english, {"Number"});
  SetReplaceMenu(&english, gQNum);
  EXPECT_EQ(english.item(0)->text(), QStringLiteral("NUMBER"));
  EXPECT_EQ(english.item(0)->data(Qt::UserRole).toString(), QStringLiteral("NUMBER"));
  QListWidget empty;
  SetReplaceMenu(&empty, gQOn);
  EXPECT_EQ(empty.count(), 0);
}

// Here the key may stand anywhere in the row, and every row holding it is changed. The tag is the
// row's whole former text, such as "2 SEC", not the bare key, because the number in front is part
// of the choice.
TEST_F(TovLanguageTest, SetReplaceMenuPartiallyRelabelsEveryRowHoldingTheKey) {
  SetTovLang();
  gQLn = 2;
  QListWidget list;
  fill(list, {"0.5 sec", "1 sec", "2 SEC", "NUMBER", "ITEM"});
  SetReplaceMenuPartially(&list, gQSec);
  const char* texts[] = {"0.5 びょう", "1 びょう", "2 びょう", "NUMBER", "ITEM"};
  // A null entry marks a row that must stay untagged.
  const char* tags[] = {"0.5 sec", "1 sec", "2 SEC", nullptr, nullptr};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(list.item(row)->text(), QString::fromUtf8(texts[row]));
    if (tags[row]) EXPECT_EQ(list.item(row)->data(Qt::UserRole).toString(), QLatin1String(tags[row]));
    else EXPECT_FALSE(list.item(row)->data(Qt::UserRole).isValid());
  }
  gQLn = 3;
  QListWidget journeys;
  // Only the first occurrence inside a row is replaced, so the doubled word keeps its second half
  // in English.
  fill(journeys, {"JOURNEY3", "JOURNEYJOURNEY"});
  SetReplaceMenuPartially(&journeys, gQJourney);
  EXPECT_EQ(journeys.item(0)->text(), QStringLiteral("ぼうけん3"));
  EXPECT_EQ(journeys.item(0)->data(Qt::UserRole).toString(), QStringLiteral("JOURNEY3"));
  EXPECT_EQ(journeys.item(1)->text(), QStringLiteral("ぼうけんJOURNEY"));
}
