// Pictures of the character editor (with "A" loaded into grid 0) and of the font viewer through
// the layout check, offscreen and on a private virtual display, for a person to look at in the
// build's screenshots/ folder.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "controls/EditMenuFixture.h"
#include "pcg/FontCharWin.h"
#include "pcg/PCGWin.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(PcgScreens, EditorAndViewerOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("PcgScreensChild.*"));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(PcgScreensChild, TakeThePictures) {
  kwtest::EditMenuFixture editMenu;
  CharModule::registerBoardFonts();
  CharModule::InitChar(*CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")));

  auto* editor = PCGWin::instance();
  editor->show();
  editor->PCGPM()->setCurrentIndex(65);
  editor->GridCanvas(3)->SetText2BoolData(QStringLiteral("0001100000100100010000101000000110000001111111111000000110000001"));
  editor->SetPixelData();
  kwtest::lookAt(editor, QStringLiteral("pcg-editor.png"));
  editor->close();

  auto* viewer = FontCharWin::instance();
  viewer->show();
  kwtest::lookAt(viewer, QStringLiteral("font-viewer.png"));
  viewer->close();
  kwtest::spin(50);
}
