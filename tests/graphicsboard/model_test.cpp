// The board resources, the sprites and the simulated screen with its executor.
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/MySprite.h"
#include "graphicsboard/RevIdozForms.h"

#include <QPainter>
#include <QSignalSpy>

namespace {

using namespace gbtest;
namespace rm = revidozmodule;

// Three fixtures on top of GbTest group the tests: Resources for the global palette, picture and
// mask tables and their helpers, Sprites for a lone MySprite, and Screen for RevIdozScreen driven
// by direct calls, by command lines through Execute and by paint. The rm tables are shared
// globals, so tests that read them load them first with initReal, initMarked or pcinit. Most
// screen tests open the screen, clear it to a known colour, act and compare composed(), an 80 by
// 45 picture.
class Resources : public GbTest {};

TEST_F(Resources, PaletteAndTransparentTable) {
  initReal();
  EXPECT_EQ(rm::pcpal[10], QColor(67, 175, 215));
  // pcsprtc maps a sprite number to the palette index treated as transparent. Numbers 175 and 176
  // sit on either side of the point where the numbered pictures end.
  EXPECT_EQ(rm::pcsprtc[0], 1);
  EXPECT_EQ(rm::pcsprtc[67], 8);
  EXPECT_EQ(rm::pcsprtc[175], 15);
  EXPECT_EQ(rm::pcsprtc[176], 0);
  EXPECT_TRUE(rm::gPcInited);
  EXPECT_FALSE(rm::gSpritePic[253].isNull());
  EXPECT_TRUE(rm::gSpritePic[176].isNull());
}

TEST_F(Resources, SpritesAreCutFromTheirCells) {
  initMarked();
  // The marked sheet puts the sprite's own number in the red of pixel (1,1), so a cut from a wrong
  // cell shows another number.
  EXPECT_EQ(at(rm::gSpritePic[17], 1, 1), QColor(17, 1, 2));
  EXPECT_EQ(at(rm::gSpritePic[175], 1, 1), QColor(175, 1, 2));
  // The transparent colour is masked, the marks are not.
  EXPECT_EQ(at(rm::gSpriteMsk[17], 0, 0), QColor(Qt::white));
  EXPECT_EQ(at(rm::gSpriteMsk[17], 1, 1), QColor(Qt::black));
}

TEST_F(Resources, SecondTransparentColour) {
  initMarked();
  QImage pic(8, 8, QImage::Format_ARGB32);
  pic.fill(QColor(129, 195, 20));
  // The same picture is masked twice and only the sprite number differs, so the mask must take its
  // transparent colour from that number.
  EXPECT_EQ(at(rm::GetSpriteMsk(14, pic), 3, 3), QColor(Qt::white));  // index 8
  EXPECT_EQ(at(rm::GetSpriteMsk(23, pic), 3, 3), QColor(Qt::black));  // index 0
}

TEST_F(Resources, MissingSheetFailsAndRetries) {
  // The first source returns a null sheet. The failed pcinit must leave gPcInited false so that a
  // later call loads again, while the palette is already usable.
  rm::setSheetSources([] { return QImage(); }, markedImageSheet);
  EXPECT_THROW(rm::pcinit(), std::runtime_error);
  EXPECT_FALSE(rm::gPcInited);
  EXPECT_EQ(rm::pcpal[2], QColor(227, 27, 41));
  rm::setSheetSources(markedSpriteSheet, markedImageSheet);
  rm::pcinit();
  EXPECT_TRUE(rm::gPcInited);
}

TEST_F(Resources, ToHexStr) {
  EXPECT_EQ(rm::toHexStr(0), "00");
  EXPECT_EQ(rm::toHexStr(15), "0F");
  EXPECT_EQ(rm::toHexStr(16), "10");
  EXPECT_EQ(rm::toHexStr(255), "FF");
  EXPECT_EQ(rm::toHexStr(256), "100");
  // A negative number prints as its unsigned two's complement digits behind a leading zero, while
  // 256 gets no zero.
  EXPECT_EQ(rm::toHexStr(-1), "0FFFFFFFFFFFFFFFF");
  // Text is read as a decimal number first: 3.9 is cut to 3, not rounded, unreadable or null text
  // gives 0, and &h marks hexadecimal.
  EXPECT_EQ(rm::toHexStr(QStringLiteral("12")), "0C");
  EXPECT_EQ(rm::toHexStr(QStringLiteral("3.9")), "03");
  EXPECT_EQ(rm::toHexStr(QStringLiteral("x")), "00");
  EXPECT_EQ(rm::toHexStr(QString()), "00");
  EXPECT_EQ(rm::toHexStr(QStringLiteral("&h1F")), "1F");
}

TEST_F(Resources, BackgroundsDiffer) {
  const QImage sheet = rm::imageSheet();
  // The fourth column starts at 300 and is 80 wide, so a sheet narrower than 380 would make copy
  // read past its edge.
  ASSERT_GE(sheet.width(), 380);
  // Eight backgrounds lie in two rows of four, 100 pixels apart across and 65 down; number 6
  // starts at (200, 65).
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      EXPECT_NE(sheet.copy((a % 4) * 100, (a / 4) * 65, 80, 45), sheet.copy((b % 4) * 100, (b / 4) * 65, 80, 45))
          << a << " " << b;
}

// A picture with distinct pixels, to follow where each one goes.
QImage numbered() {
  QImage img(8, 8, QImage::Format_ARGB32);
  // Red carries the column and green the row, at most 7 * 30 = 210, so no value overflows and
  // pixel (2,5) is (60,150,7).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.setPixel(x, y, qRgb(x * 30, y * 30, 7));
  return img;
}

TEST_F(Resources, FlipAndTurn) {
  const QImage start = numbered();
  EXPECT_EQ(rm::FlipSpritePic(rm::FlipSpritePic(start, 1), 1), start);
  EXPECT_EQ(rm::FlipSpritePic(start, 0), start);
  // Any non-zero flip code tried here, negative or above 1, acts like 1.
  EXPECT_EQ(rm::FlipSpritePic(start, -1), rm::FlipSpritePic(start, 1));
  EXPECT_EQ(rm::FlipSpritePic(start, 2), rm::FlipSpritePic(start, 1));
  // Each pair is a turn code and how many applications bring the picture back to its start.
  for (auto [code, times] : {std::pair{2, 2}, {1, 2}, {3, 4}}) {
    QImage img = start;
    for (int i = 0; i < times; ++i) img = rm::RotateSpritePic(img, code);
    EXPECT_EQ(img, start) << code;
  }
  // The round trip does not show the direction. Here the top left pixel must land at the bottom
  // left, as in an anticlockwise quarter turn.
  EXPECT_EQ(rm::RotateSpritePic(start, 3).pixel(0, 7), start.pixel(0, 0));
  // Codes just outside the range give a transparent picture, not an unchanged one.
  for (int code : {4, -1}) {
    const QImage blank = rm::RotateSpritePic(start, code);
    EXPECT_EQ(qAlpha(blank.pixel(3, 3)), 0) << code;
  }
  EXPECT_THROW(rm::FlipSpritePic(QImage(), 1), std::exception);
}

TEST_F(Resources, Stamps) {
  initReal();
  // Stamp data comes as 64 digits, one colour per pixel, or as 16 digits, one bit per pixel.
  // Lengths of 63 and 65 give a null image.
  EXPECT_TRUE(rm::MakeStamp(0, QByteArray(63, '1')).isNull());
  EXPECT_TRUE(rm::MakeStamp(0, QByteArray(65, '1')).isNull());
  EXPECT_EQ(qAlpha(rm::MakeStamp(0, QByteArray(64, '0')).pixel(4, 4)), 0);
  EXPECT_EQ(qAlpha(rm::MakeStamp(16, QByteArray(64, '0')).pixel(4, 4)), 255);
  // In the 16-digit form each pair of digits is a row and the first argument colours the set bits,
  // so FF rows are solid and 00 rows stay transparent.
  const QImage rows = rm::MakeStamp(2, "FF00FF00FF00FF00");
  for (int y = 0; y < 8; ++y) {
    if (y % 2 == 0) EXPECT_EQ(rows.pixelColor(5, y), QColor(227, 27, 41)) << y;
    else EXPECT_EQ(qAlpha(rows.pixel(5, y)), 0) << y;
  }
  // 80 is binary 10000000, which shows that the highest bit is the leftmost pixel.
  const QImage corner = rm::MakeStamp(1, "80" + QByteArray(14, '0'));
  EXPECT_EQ(qAlpha(corner.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(corner.pixel(1, 0)), 0);
  EXPECT_EQ(rm::MakeStamp(16, QByteArray(64, 'G')).pixelColor(0, 0), QColor(0, 0, 0));  // G reads 0
  EXPECT_EQ(rm::MakeStamp(16, "-" + QByteArray(63, '1')).pixelColor(0, 0), QColor(0, 0, 0));
  // The 16-digit form needs a real palette colour, so 16 throws here although the 64-digit form
  // accepts it.
  EXPECT_THROW(rm::MakeStamp(16, QByteArray(16, 'F')), std::out_of_range);
}

class Sprites : public GbTest {};

TEST_F(Sprites, CreateFlipRotateAndPicture) {
  initMarked();
  MySprite s;
  EXPECT_FALSE(s.Visible());
  // A sprite without a picture cannot be shown; Create is what makes it visible, at the position
  // Move set before.
  s.setVisible(true);
  EXPECT_FALSE(s.Visible());
  s.Move(-4, 40);
  s.Create(3);
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.mX, -4);
  EXPECT_EQ(at(s.mP, 1, 1), QColor(3, 1, 2));
  s.Flip(1);
  EXPECT_EQ(at(s.mP, 6, 1), QColor(3, 1, 2));
  // The turn starts from the stored picture. Applied on top of the flip, it would carry the mark
  // from (6,1) to (1,6), not (6,6). mF still keeps the earlier flip code.
  s.Rotate(2);  // replaces the flip
  EXPECT_EQ(at(s.mP, 6, 6), QColor(3, 1, 2));
  EXPECT_EQ(s.mF, 1);
  EXPECT_EQ(s.mR, 2);
  s.Create(255);
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(allOf(s.GetPicture(24), Qt::black));
  s.Create(3);
  s.Flip(1);
  const QImage big = s.GetPicture(24);  // the stored picture: unflipped, unmasked
  EXPECT_EQ(at(big, 3, 3), QColor(3, 1, 2));
  EXPECT_EQ(at(big, 5, 5), QColor(3, 1, 2));
  EXPECT_EQ(at(big, 6, 6), rm::pcpal[1]);  // the transparent colour shows
  // Slot 200 holds no picture, so Create throws, but mN has already taken the new number.
  EXPECT_THROW(s.Create(200), std::exception);
  EXPECT_EQ(s.mN, 200);
}

class Screen : public GbTest {
protected:
  void SetUp() override {
    GbTest::SetUp();
    initReal();
  }
  // The member is constructed before SetUp runs initReal, and each test calls Open itself.
  RevIdozScreen screen;
};

TEST_F(Screen, FreshScreenShowsImageZeroAndRaisesOut) {
  // The spy must be connected before Open, because Open itself raises the signal.
  QSignalSpy out(&screen, &RevIdozScreen::Out);
  screen.Open();
  ASSERT_EQ(out.count(), 1);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((out[0][0].value<std::array<bool, 8>>()), (std::array<bool, 8>{}));
  EXPECT_EQ(screen.composed(), rm::imageSheet().copy(0, 0, 80, 45).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Screen, ColoursOutOfRangeChangeNothing) {
  screen.Open();
  screen.DoClear(2);
  EXPECT_TRUE(allOf(screen.composed(), QColor(227, 27, 41)));
  screen.DoClear(16);
  screen.DrawLine(0, 0, 79, 44, 16);
  EXPECT_TRUE(allOf(screen.composed(), QColor(227, 27, 41)));
}

TEST_F(Screen, SpriteModeAndBackdrops) {
  screen.Open();
  screen.DoClear(0);
  screen.SpriteStart(0x13);
  EXPECT_TRUE(allOf(screen.composed(), QColor(255, 104, 139)));
  // Lines and circles draw nothing in sprite mode, while the stamps below still do.
  screen.DrawLine(0, 0, 79, 44, 1);
  screen.DrawCircle(40, 22, 10, 1);
  EXPECT_TRUE(allOf(screen.composed(), QColor(255, 104, 139)));
  screen.DrawStamp(0, 0, 0, QByteArray(64, '2'));
  EXPECT_EQ(at(screen.composed(), 0, 0), QColor(227, 27, 41));
  screen.DrawStamps(8, 0, 30, 0, 0);
  EXPECT_FALSE(allOf(screen.composed().copy(8, 0, 8, 8), QColor(255, 104, 139))) << "a stamp in sprite mode";
  // Sprites 0 and 15 at one place: 15 on top.
  screen.SpriteUser(253, 16, QByteArray(64, '5'));
  screen.SpriteUser(254, 16, QByteArray(64, '9'));
  screen.SpriteCreate(0, 253);
  screen.SpriteCreate(15, 254);
  screen.SpriteMove(0, 40, 20);
  screen.SpriteMove(15, 40, 20);
  EXPECT_EQ(at(screen.composed(), 42, 22), rm::pcpal[9]);
  // 0xFF takes the sprites off the picture without erasing them: 0x00 brings them back with no new
  // SpriteCreate or SpriteMove.
  screen.SpriteStart(0xFF);
  EXPECT_EQ(at(screen.composed(), 42, 22), QColor(255, 104, 139));
  screen.SpriteStart(0x00);
  EXPECT_EQ(at(screen.composed(), 42, 22), rm::pcpal[9]);
  screen.SpriteStart(0x0A);  // no backdrop for 8-15: the picture stays
  EXPECT_EQ(at(screen.composed(), 42, 22), rm::pcpal[9]);
  // Sprite numbers run from 0 to 15; one past either end must simply return.
  screen.SpriteCreate(16, 3);
  screen.SpriteMove(-1, 0, 0);
  // A picture number whose slot is empty shows nothing.
  const QImage before = screen.composed();
  screen.SpriteCreate(1, 200);
  screen.SpriteMove(1, 0, 30);
  EXPECT_EQ(screen.composed(), before);
}

TEST_F(Screen, VideoSwitch) {
  screen.Open();
  screen.SetVideo(0);
  screen.DoClear(1);
  EXPECT_TRUE(allOf(screen.composed(), Qt::black));
  screen.Reset();
  EXPECT_TRUE(allOf(screen.composed(), Qt::black));
  // Reset leaves the video off but still restores the picture underneath, which appears once a
  // non-zero value switches it on.
  screen.SetVideo(2);
  EXPECT_EQ(screen.composed(), rm::imageSheet().copy(0, 0, 80, 45).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Screen, CircleStaysInItsSquare) {
  screen.Open();
  screen.DoClear(0);
  screen.DrawCircle(40, 22, 10, 1);
  const QImage img = screen.composed();
  int white = 0;
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 80; ++x)
      if (img.pixelColor(x, y) == QColor(Qt::white)) {
        ++white;
        EXPECT_TRUE(x >= 30 && x <= 50 && y >= 12 && y <= 32) << x << "," << y;
      }
  // Without a minimum count, a circle that drew nothing would pass the bounds check.
  EXPECT_GT(white, 40);
}

TEST_F(Screen, PaintScalesWithoutSmoothing) {
  screen.Open();
  screen.DoClear(0);
  screen.DrawStamp(1, 0, 0, "1" + QByteArray(63, '0'));  // screen pixel (1,0) white
  // The canvas is six times the screen, so pixel (1,0) must cover x 6 to 11 and y 0 to 5 exactly.
  // Smoothing would mix colours at those edges, and unpainted spots would stay green.
  QImage canvas(480, 270, QImage::Format_ARGB32);
  canvas.fill(Qt::green);
  QPainter p(&canvas);
  screen.paint(p, 480, 270);
  p.end();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 14; ++x) {
      const bool inside = x >= 6 && x <= 11 && y <= 5;
      EXPECT_EQ(canvas.pixelColor(x, y), inside ? QColor(Qt::white) : QColor(Qt::black)) << x << "," << y;
    }
}

TEST_F(Screen, OutAndBps) {
  screen.Open();
  QSignalSpy out(&screen, &RevIdozScreen::Out);
  QSignalSpy bps(&screen, &RevIdozScreen::Bps);
  // Bit 0 is the first array element, so 0x81 sets the first and the last.
  screen.SetOut(0x81);
  EXPECT_EQ((out[0][0].value<std::array<bool, 8>>()), (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
  EXPECT_EQ(screen.Execute("PC BPS 1C200"), revidozforms::Status::Done);
  ASSERT_EQ(bps.count(), 1);
  // Text arguments are hexadecimal: 1C200 is 65536 + 49152 + 512 = 115200.
  EXPECT_EQ(bps[0][0].toLongLong(), 115200);
}

TEST_F(Screen, ExecutorTable) {
  using revidozforms::Status;
  struct Case {
    QByteArray line;
    Status status;
    QColor result;  // the whole screen afterwards (starting from pink)
  };
  const QColor pink(255, 104, 139), sky(67, 175, 215);
  // All successful forms but one clear to colour 10. PC arguments are bare hexadecimal; CHR$ takes
  // decimal, # for hexadecimal and ` for binary. The second byte of a raw packet must equal its
  // size, so 05 with four bytes is ignored, but CHR$ accepts 99 there. A space before #A makes the
  // argument read as 0, hence black.
  const Case cases[] = {
      {"pc clear 0a", Status::Done, sky},
      {"REVIDOZ CLEAR 0A", Status::Done, sky},
      {"CHR$(128,4,0,10)", Status::Done, sky},
      {"CHR$(#80,4,0,`1010)", Status::Done, sky},
      {"CHR$(#80,99,0,#A)", Status::Done, sky},
      {hex("80 04 00 0A"), Status::Done, sky},
      {hex("80 05 00 0A 01"), Status::Done, sky},
      {"PC  CLEAR 0A", Status::Ignored, pink},
      {hex("80 05 00 0A"), Status::Ignored, pink},
      {"?CHR$(#80,4,0,#A)", Status::Ignored, pink},
      {"CHR$(#80,4,0, #A)", Status::Done, Qt::black},
      {"PC CLEAR", Status::MissingArgument, pink},
      {hex("80 03 00"), Status::MissingArgument, pink},
      {"PC STAMPS 10 08 A3 01", Status::Ignored, pink},
  };
  for (const Case& c : cases) {
    screen.Open();
    screen.DoClear(3);
    EXPECT_EQ(screen.Execute(c.line), c.status) << c.line.toStdString();
    EXPECT_TRUE(allOf(screen.composed(), c.result)) << c.line.toStdString();
  }
}

TEST_F(Screen, StampPacketDrawsAsItsTextForm) {
  const QByteArray digits = "2282828222288822222282222202222020222022222202222202222022222022";
  RevIdozScreen a, b;
  a.Open();
  b.Open();
  a.Execute("PC STAMP 05 06 00 " + digits);
  b.Execute(revidozforms::write(0x02, {"05", "06", "00", digits}).RawPacket);
  EXPECT_EQ(a.composed(), b.composed());
  // Two screens that both ignored the stamp would also be equal, so the picture must differ from
  // the untouched background.
  EXPECT_NE(a.composed(), rm::imageSheet().copy(0, 0, 80, 45).convertToFormat(QImage::Format_ARGB32));
}

// Random lines, 16-digit words among them, never crash the executor, and none leaves the screen
// in a state that Reset (and the video switched on) does not bring back to a fresh screen's.
TEST_F(Screen, RandomLinesNeverCrashAndResetRestoresTheScreen) {
  RevIdozScreen fresh;
  fresh.Open();
  const QImage freshPicture = fresh.composed();
  screen.Open();
  // The fixed seed makes a failing run repeatable; the unsigned arithmetic wraps at 32 bits.
  std::uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::size_t total = 0;
  int lines = 0;
  while (total < 1'000'000) {
    const QByteArray starts[] = {"PC ", "PC SPRITE ", "CHR$(#80,", QByteArray(1, '\x80'), ""};
    QByteArray line = starts[next() % 5];
    const int n = int(next() % 40);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t r = next();
      if (r % 11 == 0) {
        for (int d = 0; d < 16; ++d) line += "0123456789ABCDEF"[next() % 16];
        line += ' ';
        continue;
      }
      line += (r & 1) ? char("0123456789ABCDEF ,#`-"[(r >> 8) % 21]) : char(r >> 16);
    }
    // The second byte is set to the line's size so that raw packets pass the length check and
    // reach the commands. Above 255 only the low eight bits remain.
    if (line.startsWith('\x80') && line.size() > 1) line[1] = char(line.size());
    total += std::size_t(line.size());
    screen.Execute(line);
    // Checking every 64 lines lets the effects of many commands pile up before Reset has to undo
    // them.
    if (++lines % 64 == 0) {
      ASSERT_EQ(screen.composed().size(), QSize(80, 45));
      screen.Reset();
      screen.SetVideo(1);  // the one switch Reset leaves as it was
      ASSERT_EQ(screen.composed(), freshPicture) << "after " << line.toHex(' ').toStdString();
    }
  }
}

}  // namespace
