// Screenshots of the character editor (with "A" loaded into grid 0) and of the font viewer, taken
// on a private virtual display with the xcb platform, for a person to look at in the build's
// screenshots/ folder. The test runs its own program again on that display to take them.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "controls/EditMenuFixture.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const kChildVar = "KW_PCG_SCREENSHOT_DIR";

bool showsSomething(const QImage& shot) {
  if (shot.isNull()) return false;
  const QRgb first = shot.pixel(0, 0);
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3)
      if (shot.pixel(x, y) != first) return true;
  return false;
}

// The window as the display shows it, its frame left out.
QImage shoot(QWidget* w) {
  QApplication::setActiveWindow(w);
  kwtest::spin(400);
  QImage shot = w->screen()->grabWindow(w->winId()).toImage();
  if (!showsSomething(shot)) shot = w->grab().toImage();
  return shot;
}

}  // namespace

TEST(PcgScreens, EditorAndViewerOnAVirtualDisplay) {
  if (qEnvironmentVariableIsSet(kChildVar)) GTEST_SKIP() << "the child run takes the pictures";
  const QString missing = kwtest::VirtualDisplay::missingTool({QStringLiteral("Xvfb")});
  if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/setup installs it)";
  QTemporaryDir fbdir;
  kwtest::VirtualDisplay display;
  ASSERT_TRUE(display.start(fbdir.path()));
  const QString out = QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots");
  ASSERT_TRUE(QDir().mkpath(out));
  for (const char* name : {"pcg-editor.png", "font-viewer.png"}) QFile::remove(out + u'/' + QLatin1String(name));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display.name());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(kChildVar), out);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PcgScreensChild.*")});
  ASSERT_TRUE(child.waitForFinished(60000)) << "the screenshot run did not end";
  EXPECT_EQ(child.exitCode(), 0);
  for (const char* name : {"pcg-editor.png", "font-viewer.png"}) {
    const QString path = out + u'/' + QLatin1String(name);
    EXPECT_TRUE(showsSomething(QImage(path))) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
  }
}

TEST(PcgScreensChild, TakeThePictures) {
  const QString out = qEnvironmentVariable(kChildVar);
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  kwtest::EditMenuFixture editMenu;
  CharModule::registerBoardFonts();
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));

  auto* editor = PCGWin::instance();
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  editor->PCGPM()->setCurrentIndex(65);
  editor->GridCanvas(3)->SetText2BoolData(QStringLiteral("0001100000100100010000101000000110000001111111111000000110000001"));
  editor->SetPixelData();
  EXPECT_TRUE(shoot(editor).save(out + QStringLiteral("/pcg-editor.png")));
  editor->close();

  auto* viewer = FontCharWin::instance();
  viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  EXPECT_TRUE(shoot(viewer).save(out + QStringLiteral("/font-viewer.png")));
  viewer->close();
  kwtest::spin(50);
}
