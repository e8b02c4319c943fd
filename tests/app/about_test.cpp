// The about box: which keys on its focused link label open the home page.
#include "ShellFixture.h"

#include "app/AboutWin.h"
#include "platform/AppLinks.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

using shelltest::ShellTest;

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
    services->fake.clear();
    AboutWin about;
    about.show();
    QApplication::setActiveWindow(&about);
    about.Label4->setFocus();
    ASSERT_TRUE(kwtest::waitUntil([&about] { return QApplication::focusWidget() == about.Label4; }, 2000));
    QTest::keyClick(about.Label4, row.key, row.modifiers);
    EXPECT_EQ(services->fake.openedUrls(),
              row.opens ? QList<QUrl>{QUrl(AppLinks::kHomePage)} : QList<QUrl>{});
    EXPECT_EQ(about.isVisible(), row.stays);
  }
  AboutWin about;
  for (QLabel* label : about.findChildren<QLabel*>()) {
    if (label->text().isEmpty() || label->wordWrap()) continue;
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "shown whole";
  }
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/screenshots"));
  EXPECT_TRUE(about.grab().save(QStringLiteral(KW_BINARY_DIR "/screenshots/about-box.png")));
}

}  // namespace
