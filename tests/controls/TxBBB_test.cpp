// The plain bevel button keeps what its window sets and adds nothing of its own.
#include "controls/TxBBB.h"

#include <QMenu>
#include <QMetaMethod>
#include <QSignalSpy>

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

TEST(TxBBB, ClickReachesTheWindowThroughTheBaseSignal) {
  TxBBB button(QStringLiteral("Go"));
  button.show();
  QSignalSpy clicked(&button, &QAbstractButton::clicked);
  button.click();
  EXPECT_EQ(clicked.count(), 1);
}
