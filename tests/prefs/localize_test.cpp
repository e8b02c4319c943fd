// The UI texts: every key answers its exact English text, and a translation resource overrides
// only the keys it holds.
#include "prefs/Localize.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(Localize, TableHasEveryKeyOnceSortedWithItsFormMarks) {
  // Label texts end with a colon; the name's "C" marks them (but ktoDEC and friends are not labels).
  const QSet<QString> labels{
      QStringLiteral("kFindC"),     QStringLiteral("kFontC"),        QStringLiteral("kFreeC"),
      QStringLiteral("kInputC"),    QStringLiteral("kLangC"),        QStringLiteral("kPasswordC"),
      QStringLiteral("kReplaceWithC"), QStringLiteral("kShowC"),     QStringLiteral("kSiteC"),
      QStringLiteral("kSizeC"),     QStringLiteral("kSyntaxColorC"), QStringLiteral("kUserNameC")};
  QSet<QString> names;
  QString previous;
  for (const Localize::Entry& e : Localize::kEntries) {
    const QString name = QString::fromLatin1(e.name);
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(names.contains(name));
    names.insert(name);
    EXPECT_LT(previous.compare(name, Qt::CaseInsensitive), 0);
    previous = name;
    const QString text = QString::fromUtf8(e.english);
    // Name endings promise a form of the text.
    if (name.endsWith(QLatin1String("SS"))) {
      EXPECT_TRUE(text.endsWith(QLatin1String("  ")));
    } else if (name.endsWith(QLatin1Char('S'))) {
      EXPECT_TRUE(text.endsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1String("  ")));
    }
    if (name.endsWith(QLatin1Char('P')) && !name.endsWith(QLatin1String("HP"))) {
      EXPECT_TRUE(text.endsWith(QLatin1String("...")));
    }
    if (labels.contains(name)) {
      EXPECT_TRUE(text.trimmed().endsWith(QLatin1Char(':')));
    }
  }
  EXPECT_EQ(names.size(), 176);
}

TEST(Localize, OperationsAnswerTheExactEnglishTexts) {
  struct Case {
    const char* name;
    QString got;
    const char* expected;
  };
  const Case cases[] = {
      {"kApply", Localize::kApply(), "Apply"},
      {"kExportSS", Localize::kExportSS(), "Exp.  "},
      {"kImportSS", Localize::kImportSS(), "Import  "},
      {"kSendAllS", Localize::kSendAllS(), "Send All "},
      {"kDoYouImportNum2", Localize::kDoYouImportNum2(), " from Orvane ?"},
      {"kHistoricalData", Localize::kHistoricalData(), "Historical Data\u2026"},
      {"kCustomCom", Localize::kCustomCom(), ""},
      {"KAppend", Localize::KAppend(), "Append"},
      {"kFindReplace", Localize::kFindReplace(), "Find && Replace..."},
      {"kScan", Localize::kScan(), "Sccan"},
      {"kOrvaneForDisplay", Localize::kOrvaneForDisplay(), "Orvane-for-Display 1.4"},
      {"kSelectAndSave", Localize::kSelectAndSave(), "Please select save directory and file name..."},
      {"kIfyoudontinstallfont", Localize::kIfyoudontinstallfont(),
       "If you don't insrall that, you can't see the correct letters..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
  }
  EXPECT_EQ(Localize::kHistoricalData().right(1), QString(QChar(0x2026)));
  EXPECT_EQ(Localize::kApply(), Localize::kApply());
}

TEST(Localize, TranslationOverridesOnlyTheKeysItHolds) {
  // tests/prefs/localize_test.qrc carries ":/localize/zz.json" (kApply only) and
  // ":/localize/zz_YY.json" (kCancel only).
  EXPECT_EQ(Localize::kApply(QStringLiteral("zz")), QStringLiteral("Appliquer-zz"));
  EXPECT_EQ(Localize::kCancel(QStringLiteral("zz")), QStringLiteral("Cancel"));
  EXPECT_EQ(Localize::kSaveSS(QStringLiteral("zz")), QStringLiteral("Save  "));
  // A regional language falls back to its base language for keys it lacks.
  EXPECT_EQ(Localize::kCancel(QStringLiteral("zz-YY")), QStringLiteral("Annuler-zz-YY"));
  EXPECT_EQ(Localize::kApply(QStringLiteral("zz_YY")), QStringLiteral("Appliquer-zz"));
  // A language without resources answers English.
  EXPECT_EQ(Localize::kApply(QStringLiteral("qq")), QStringLiteral("Apply"));
}

}  // namespace
