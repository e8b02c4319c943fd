// Captions given as UI strings follow the language: with a test translation of "Apply" and
// "Select" for the system's language, the window shows the translations.
#include "prefs/Localize.h"
#include "prefswin/PrefWin.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(PrefWinLocalize, UiStringCaptionsComeFromTheTranslation) {
  if (Localize::kApply() == QStringLiteral("Apply"))
    GTEST_SKIP() << "no test translation for the system language " << QLocale::system().name().toStdString();
  PrefWin win;
  EXPECT_EQ(win.DefaultPCGApplyPB()->text(), QStringLiteral("Appliquer-test"));
  EXPECT_EQ(win.DefaultPCGApplyPB()->text(), Localize::kApply());
  for (qint64 i = 0; i < 6; ++i) EXPECT_EQ(win.BasicBtn(i)->text(), QStringLiteral("Choisir-test"));
  EXPECT_EQ(win.PushButton2()->text(), QStringLiteral("Cancel"));  // not translated: English
}

}  // namespace
