// The plain bevel button keeps what its window sets and adds nothing of its own.
#include "controls/TxBBB.h"

#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TxBBB, SettingsSurviveTheFirstShowAndNoSignalIsAdded) {
  QWidget window;
  auto* button = new TxBBB(QStringLiteral("Send"), &window);
  button->setObjectName(QStringLiteral("SendBB"));
  button->setCheckable(true);
  button->setChecked(true);
  button->setEnabled(false);
  QMenu menu;
  menu.addAction(QStringLiteral("Row"));
  button->setMenu(&menu);

  window.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(button->text(), QStringLiteral("Send"));
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->menu(), &menu);
  EXPECT_FALSE(button->autoRaise());  // framed bevel look
  EXPECT_EQ(window.findChild<TxBBB*>(QStringLiteral("SendBB")), button);

  // Everything a window connects to is the base button's.
  const QMetaObject* meta = button->metaObject();
  EXPECT_EQ(meta->methodCount(), QToolButton::staticMetaObject.methodCount());
}

// A bevel button's menu opens as soon as it is pressed, not after a press-and-hold as a plain
// tool button's does.
TEST(TxBBB, MenuOpensOnTheFirstPress) {
  QWidget window;
  auto* button = new TxBBB(QStringLiteral("Links"), &window);
  QMenu menu;
  menu.addAction(QStringLiteral("Row"));
  button->setMenu(&menu);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QWidget* shown = nullptr;
  QObject scope;  // the reading goes with the test, whether the menu showed or not
  QTimer::singleShot(0, &scope, [&shown] {
    shown = QApplication::activePopupWidget();
    if (shown) shown->close();
  });
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseRelease(button, Qt::LeftButton);
  if (!shown) QTest::qWait(50);
  EXPECT_EQ(shown, &menu);
}
