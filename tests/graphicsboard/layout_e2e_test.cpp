// Pictures of every page of the command assistant through the layout check, offscreen and on a
// private virtual display, for a person to look at in the build's screenshots/ folder.
#include "graphicsboard/PanEditWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

QStringList pageShots() {
  QStringList names;
  for (int n = 0; n < paneditwin::kPageCount; ++n)
    names << QStringLiteral("assistant-page-%1.png").arg(n);
  return names;
}

TEST(AssistantScreens, EveryPageOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("AssistantScreensChild.*"), pageShots());
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(AssistantScreensChild, TakeThePictures) {
  const QString out = kwtest::shotFolder();
  PanEditWin win;
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  std::set<QByteArray> seen;
  const QStringList names = pageShots();
  for (int n = 0; n < paneditwin::kPageCount; ++n) {
    win.CmdPP()->setCurrentIndex(n);
    kwtest::expectWholeLayout(&win, names[n]);
    QImage shot = kwtest::picture(&win);
    // A screen the desktop scales pictures the window in its own, larger pixels.
    const qreal scale = win.devicePixelRatioF();
    shot = shot.scaled((QSizeF(shot.size()) / scale).toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The page as far as the window shows it (a small screen's window scrolls it): the window's
    // menu bar (when it has one) stays out.
    const QRect shown = QRect(win.content()->mapTo(&win, QPoint(0, 0)), win.content()->size())
                            .intersected(QRect(win.centralWidget()->mapTo(&win, QPoint(0, 0)),
                                               win.centralWidget()->size()));
    if (shot.size() != shown.size()) shot = shot.copy(shown);
    EXPECT_EQ(shot.size(), shown.size()) << n;
    if (shown.size() == QSize(440, 565) && n == 0) {
      EXPECT_EQ(QColor(shot.pixel(94, 407)), QColor(227, 27, 41));
    }
    QByteArray bits(reinterpret_cast<const char*>(shot.constBits()), int(shot.sizeInBytes()));
    EXPECT_TRUE(seen.insert(bits).second) << "page " << n << " looks like an earlier page";
    EXPECT_TRUE(shot.save(out + QLatin1Char('/') + names[n]));
  }
  win.close();
  kwtest::spin(50);
}

}  // namespace
