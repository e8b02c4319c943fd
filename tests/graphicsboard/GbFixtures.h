// What the graphics-board tests share: a marked sprite sheet and image sheet (each sprite's
// corner pixel says where it was cut), the module reset around each test, and pixel helpers.
#pragma once

#include "graphicsboard/RevIdozForms.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/RevIdozScreen.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <gtest/gtest.h>

#include <ostream>


namespace gbtest {

// 192 x 231: sprite n is filled with its transparent colour except pixel (1,1) which is
// (n, 1, 2) and pixel (7,7) which is red; the area outside the cells is magenta.
QImage markedSpriteSheet();
// 400 x 130: image n is filled with (10 * n, 100, 200), outside magenta.
QImage markedImageSheet();

class GbTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // The module set up on the application's real sheets (default) or the marked ones.
  void initReal();
  void initMarked();
};

// Exactly one colour over the whole image.
bool allOf(const QImage& img, QColor c);
QColor at(const QImage& img, int x, int y);
QColor pal(int i);
QByteArray hex(const char* pairs);

// Packets whose bytes after the head read like the start of a command line, as the forms write
// them for a board program to print: a LINE from (128,40) to (11,100) in colour 15, whose rest
// reads as the head of a 40-byte MUSIC SCORE; a STAMP (the assistant's) whose pixels hold a RESET
// packet and a CLEAR packet; a LINE whose coordinates read "PC ".
QList<revidozforms::Written> packetsWhoseRestReadsAsACommand();

}  // namespace gbtest
