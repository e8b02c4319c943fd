// The about box: which keys on its focused link label open the home page, and its captions.
#include "ShellFixture.h"

#include "app/AboutWin.h"
#include "platform/AppLinks.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

using shelltest::ShellTest;

// Each row presses one key on the focused label and checks two separate results: whether the home
// page was opened and whether the box is still shown.
TEST_F(ShellTest, OnlyReturnOrSpaceOnTheLinkLabelOpensTheHomePage) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
    bool stays;  // the box is still shown afterwards
  } rows[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, true, true},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, true},
      {"Space", Qt::Key_Space, Qt::NoModifier, true, true},
      {"Escape closes the box", Qt::Key_Escape, Qt::NoModifier, false, false},
      {"Shift", Qt::Key_Shift, Qt::ShiftModifier, false, true},
      {"Alt of Alt+Tab", Qt::Key_Alt, Qt::AltModifier, false, true},
      {"a letter", Qt::Key_A, Qt::NoModifier, false, true},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Forgets the address opened by the row before, which would otherwise be counted for this one.
    services->fake.clear();
    // A new box for each row, since the Escape row closes its own.
    AboutWin about;
    about.show();
    QApplication::setActiveWindow(&about);
    about.Label4->setFocus();
    // Focus may arrive only after events have run, and the key must not be sent before the label
    // has it.
    ASSERT_TRUE(kwtest::waitUntil([&about] { return QApplication::focusWidget() == about.Label4; }, 2000));
    QTest::keyClick(about.Label4, row.key, row.modifiers);
    // Compares the whole list, so a key that opened the page twice fails as well as one that did
    // not open it.
    EXPECT_EQ(services->fake.openedUrls(),
              row.opens ? QList<QUrl>{QUrl(AppLinks::kHomePage)} : QList<QUrl>{});
    EXPECT_EQ(about.isVisible(), row.stays);
  }
}

TEST_F(ShellTest, TheAboutBoxShowsEveryCaptionWhole) {
  AboutWin about;
  about.show();
  kwtest::lookAt(&about, QStringLiteral("about-box.png"));
}

}  // namespace
