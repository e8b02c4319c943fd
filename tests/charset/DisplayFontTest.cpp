// The display fonts made from the font texts: registered with Qt's font database and drawn
// with QPainter, each board code must come back dot for dot; fontconfig's own scanner must read
// the family, the character set and the fixed pitch from the bytes.
#include "charset/BoardFonts.h"
#include "charset/FontBuilder.h"
#include "charset/FontSheets.h"
#include "charset/FontText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using CharModule::FontRows;

QByteArray bytesOf(const std::vector<std::uint8_t>& font) {
  return QByteArray(reinterpret_cast<const char*>(font.data()), qsizetype(font.size()));
}

FontRows rowsOf(const QString& family) {
  const QByteArray text = CharModule::builtInFontText(family).value().toLatin1();
  return CharModule::readFontText(std::string_view(text.constData(), std::size_t(text.size())));
}

QFont boardFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Draws 256 characters (first + c) on a 16 x 16 grid of cells of one em, each with its
// baseline at the bottom of its cell, as the font viewer does.
QImage drawTable(const QString& family, int pixels, char16_t first) {
  QImage image(16 * pixels, 16 * pixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(boardFont(family, pixels));
  painter.setPen(Qt::black);
  for (int c = 0; c < 256; ++c) {
    const char16_t unit = char16_t(first + c);
    painter.drawText(QPointF((c % 16) * pixels, (c / 16) * pixels + pixels), QString(QChar(unit)));
  }
  return image;
}

// Checks every pixel of every code of a drawn table against the font's rows; each dot is a
// square of pixels/8 pixels.
void expectTable(const QImage& image, const FontRows& rows, int pixels) {
  const int dot = pixels / 8;
  int wrong = 0;
  for (int c = 0; c < 256 && wrong < 10; ++c) {
    for (int y = 0; y < pixels; ++y) {
      const unsigned row = rows[std::size_t(c * 8 + y / dot)];
      int drawn = 0;
      bool exact = true;
      for (int x = 0; x < pixels; ++x) {
        const bool ink = qGreen(image.pixel((c % 16) * pixels + x, (c / 16) * pixels + y)) < 128;
        if (ink) drawn |= 0x80 >> (x / dot);
        exact = exact && ink == bool(row & (0x80u >> (x / dot)));
      }
      if (!exact) {
        ++wrong;
        ADD_FAILURE() << "code " << c << " pixel row " << y << ": drawn " << drawn << ", text " << row << " at "
                      << pixels << " px";
      }
    }
  }
}

void expectFontDrawsRows(const QString& family, const FontRows& rows) {
  SCOPED_TRACE(family.toStdString());
  ASSERT_EQ(QFontInfo(boardFont(family, 8)).family(), family);
  for (const int pixels : {8, 16}) {
    const QImage offsets = drawTable(family, pixels, 0x100);
    expectTable(offsets, rows, pixels);
    // ASCII units show the glyphs of their codes: U+0020-U+007F draw as U+0120-U+017F.
    const QImage ascii = drawTable(family, pixels, 0x0);
    for (int c = 32; c < 128; ++c) {
      const QRect cell((c % 16) * pixels, (c / 16) * pixels, pixels, pixels);
      EXPECT_EQ(ascii.copy(cell), offsets.copy(cell)) << "code " << c << " at " << pixels << " px";
    }
  }
  QString line;
  for (int c = 0; c < 32; ++c) line += QChar(char16_t(0x100 + 0xA1 + c));
  EXPECT_EQ(QFontMetrics(boardFont(family, 16)).horizontalAdvance(line), 512);
  EXPECT_EQ(QFontMetrics(boardFont(family, 8)).horizontalAdvance(QStringLiteral("ABCD")), 32);
}

TEST(DisplayFonts, TheEightBuiltInFontsDrawTheirTextsDotForDot) {
  const QStringList registered = CharModule::registerBoardFonts();
  EXPECT_EQ(registered, CharModule::builtInFontFamilies());
  EXPECT_EQ(CharModule::registerBoardFonts(), registered);  // a second call adds nothing
  const QStringList families = QFontDatabase::families();
  for (const QString& family : CharModule::builtInFontFamilies()) {
    EXPECT_TRUE(families.contains(family)) << family.toStdString();
    EXPECT_TRUE(QFontDatabase::isFixedPitch(family));
    expectFontDrawsRows(family, rowsOf(family));
  }
}

TEST(DisplayFonts, BuiltFontsOfAnyRowsDrawTheirRows) {
  std::mt19937 random(20240601);
  FontRows randomRows{}, full{}, checker{}, dots{};
  for (int i = 0; i < CharModule::kFontRows; ++i) {
    randomRows[std::size_t(i)] = std::uint8_t(random() & 0xFF);
    full[std::size_t(i)] = 255;
    checker[std::size_t(i)] = i % 2 ? 85 : 170;
    // One dot per code, walking over all 64 places.
    dots[std::size_t(i)] = (i % 8 == (i / 8) % 8) ? std::uint8_t(0x80 >> ((i / 64) % 8)) : 0;
  }
  const std::pair<const char*, const FontRows*> cases[] = {
      {"KwTest Random", &randomRows}, {"KwTest Full", &full}, {"KwTest Checker", &checker}, {"KwTest Dots", &dots}};
  for (const auto& [name, rows] : cases) {
    const int id = QFontDatabase::addApplicationFontFromData(bytesOf(CharModule::buildDisplayFont(*rows, name)));
    ASSERT_GE(id, 0) << name;
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList(QString::fromLatin1(name)));
    expectFontDrawsRows(QString::fromLatin1(name), *rows);
  }
}

TEST(DisplayFonts, FontconfigReadsFamilyCharacterSetAndFixedPitch) {
  const QString fcScan = QStandardPaths::findExecutable(QStringLiteral("fc-scan"));
  ASSERT_FALSE(fcScan.isEmpty()) << "fc-scan (package fontconfig) is needed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("board.ttf"));
  const QByteArray text = CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value().toLatin1();
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytesOf(CharModule::buildDisplayFont(std::string_view(text.constData(), std::size_t(text.size())),
                                                    "Orvane-for-Display 1.4")));
  }
  QProcess scan;
  scan.start(fcScan, {QStringLiteral("--format"), QStringLiteral("%{family}|%{charset}|%{spacing}"), path});
  ASSERT_TRUE(scan.waitForFinished(30000));
  EXPECT_EQ(scan.exitCode(), 0);
  EXPECT_EQ(scan.readAllStandardOutput(), QByteArray("Orvane-for-Display 1.4|20-7f 100-1ff|100"));
}

// The sfnt checksums: every table's sum matches its directory entry, and the whole file sums to
// the magic value through head.checkSumAdjustment.
TEST(DisplayFonts, ChecksumsAreRight) {
  const std::vector<std::uint8_t> font = CharModule::buildDisplayFont(std::string_view("255\n129"), "Ünïcode Name");
  auto u16 = [&](std::size_t at) { return unsigned(font[at]) << 8 | font[at + 1]; };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) << 16 | u16(at + 2); };
  auto sum = [&](std::size_t from, std::size_t length) {
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < length; i += 4) {
      std::uint32_t word = 0;
      for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? font[from + i + k] : 0u);
      s += word;
    }
    return s;
  };
  ASSERT_EQ(font.size() % 4, 0u);
  EXPECT_EQ(sum(0, font.size()), 0xB1B0AFBAu);
  const unsigned tables = u16(4);
  std::string previous;
  for (unsigned t = 0; t < tables; ++t) {
    const std::size_t record = 12 + 16 * t;
    const std::string tag(reinterpret_cast<const char*>(&font[record]), 4);
    EXPECT_LT(previous, tag);
    previous = tag;
    std::uint32_t expected = sum(u32(record + 8), u32(record + 12));
    if (tag == "head") expected -= u32(u32(record + 8) + 8);  // summed with checkSumAdjustment 0
    EXPECT_EQ(u32(record + 4), expected) << tag;
  }
}

// The proof sheets load, and in each the table drawn through the display font equals the one
// drawn from the glyph pictures (both at four times the size, side by side).
TEST(DisplayFonts, FontSheetsLoadAndTheirTwoTablesAgree) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList files = CharModule::writeFontSheets(dir.filePath(QStringLiteral("sheets")));
  ASSERT_EQ(files.size(), 8);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage sheet = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sheet.isNull());
    const int half = (sheet.width() - 12) / 2;  // the right table starts one table and margin further
    const QRect left(12 + 28, 12 + 28 + 28, 16 * 36, 16 * 36);
    EXPECT_EQ(sheet.copy(left), sheet.copy(left.translated(half, 0)));
  }
}

}  // namespace
