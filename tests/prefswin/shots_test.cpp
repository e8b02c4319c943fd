// Pictures of the seven pages of the preferences window, saved in the build folder for a person
// to look at, each page checked by the layout check: every page differs, and each page's heading
// shows in its colour. The e2e test runs this on a virtual display.
#include "charset/BoardFonts.h"
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "prefswin/PrefWin.h"
#include "support/ScreenshotRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>

namespace {

using PrefWinLayout::Name;

// True when some pixel inside rect has exactly the colour rgb.
bool showsColour(const QImage& shot, const QRect& rect, QRgb rgb) {
  const QRect area = rect.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
  return false;
}

TEST(PrefWinShots, EveryPageIsPicturedAndShowsItsHeading) {
  CharModule::registerBoardFonts();
  // The window as a user opens it: settings loaded from a fresh preferences object.
  kw::MemorySecretStore store;
  kw::SecretStore* previousStore = kw::setSecretStore(&store);
  auto prefs = std::make_unique<PreferClass>();
  prefs->ReadData();
  AppModule::gPref = prefs.get();
  prefs->mFtpPwd[0] = QStringLiteral("secret");
  PrefWin& win = *PrefWin::shared();
  win.setWindowModality(Qt::NonModal);
  win.show();
  struct Heading {
    Name label;
    QRgb colour;
  };
  // page -> a heading on it and its colour (none for pages 1 and 6)
  const std::map<int, Heading> headings{{0, {Name::Label53, 0x408000}}, {2, {Name::Label40, 0xFF00FF}},
                                        {3, {Name::Label32, 0xFF0000}}, {4, {Name::Label50, 0x0000FF}},
                                        {5, {Name::OrvaneApLv, 0xFF0000}}};
  std::vector<QImage> shots;
  for (int page = 0; page < PrefWinLayout::kPageCount; ++page) {
    win.FncLV_MouseDown(win.FncLV(page), 0, 0);  // as a click on the page's tab
    const QString name = QStringLiteral("prefwin-page-%1.png").arg(page);
    kwtest::lookAt(&win, name);
    QImage shot = QImage(kwtest::shotFolder() + u'/' + name).convertToFormat(QImage::Format_RGB32);
    // A screen the desktop scales pictures the window in its own, larger pixels.
    const qreal scale = win.devicePixelRatioF();
    EXPECT_EQ(shot.size(), (QSizeF(480, 434) * scale).toSize());
    shot = shot.scaled(QSize(480, 434), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (const auto h = headings.find(page); h != headings.end()) {
      QWidget* label = win.entry(h->second.label);
      const QRect rect(label->mapTo(&win, QPoint(0, 0)), label->size());
      EXPECT_TRUE(showsColour(shot, rect, h->second.colour)) << "page " << page;
    }
    for (const QImage& before : shots) EXPECT_NE(before, shot) << "page " << page;
    shots.push_back(shot);
  }
  delete &win;
  AppModule::gPref = nullptr;
  prefs.reset();
  kw::setSecretStore(previousStore);
}

}  // namespace
