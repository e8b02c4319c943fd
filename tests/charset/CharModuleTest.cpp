// CharModule: glyph pictures from a character-font text, the import of character data into a
// font slot, and board text drawn into picture files.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "charset/CharPrefs.h"

#include "support/FakePlatformServices.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace CharModule;

// Reads pixels back to check three steps that build on each other. InitChar turns a text of row
// values, one to a line and eight to a character, into the global glyph pictures and sheets of two
// colour sets. LoadCharData stores a chosen file in a font slot and, for slot 0, rebuilds those
// glyphs. textPicture and MakeTextPic draw board text with them, so the fixtures call InitChar
// first. Preferences come from TestPrefs, and dialogs and messages go through
// FakePlatformServices, whose answers are queued before the call that uses them.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kFrame = 0xFF00B6E4;

// Preferences as the preferences folder installs them, recording what CharModule stores.
class TestPrefs final : public CharPrefs {
public:
  // Installs itself and keeps the preferences that were there before. The destructor puts them
  // back, so nested objects must end in reverse order of their making.
  TestPrefs() { mPrevious = setCharPrefs(this); }
  ~TestPrefs() override { setCharPrefs(mPrevious); }
  quint32 chrSelFrm() const override { return frame; }
  int chrBW() const override { return bw; }
  // Neither this nor the setter checks the index: slot must be 0 to 3.
  QString chrBit(int slot) const override { return slotTexts[std::size_t(slot)]; }
  void setChrBit(int slot, const QString& text) override { slotTexts[std::size_t(slot)] = text; }
  QString kSelectAndSave() const override { return QStringLiteral("Pick a place"); }
  QString kSave() const override { return QStringLiteral("Keep"); }

  // Plain RGB without alpha. The pictures show it opaque, so this value is read back as kFrame,
  // 0xFF00B6E4.
  quint32 frame = 0x00B6E4;
  // With 1 the text pictures have black ink on white, which is what cellCode expects; 0 swaps the
  // two.
  int bw = 1;
  std::array<QString, 4> slotTexts;

private:
  // Not owned, only kept to be put back.
  CharPrefs* mPrevious = nullptr;
};

// The row value a glyph picture shows, read from black pixels at (x, y) of a picture with
// dots of the given size.
int rowAt(const QImage& image, int x, int y, int dot = 1, bool blackIsInk = true) {
  int v = 0;
  for (int c = 0; c < 8; ++c) {
    for (int dy = 0; dy < dot; ++dy) {
      for (int dx = 0; dx < dot; ++dx) {
        const bool black = image.pixel(x + c * dot + dx, y + dy) == kBlack;
        // Each pixel of an enlarged dot must agree with the dot's top left pixel. After that,
        // reading this one pixel per dot is enough.
        EXPECT_EQ(black, image.pixel(x + c * dot, y) == kBlack) << "dot not uniform at " << x + c * dot << "," << y;
      }
    }
    // The leftmost dot is the highest bit. Ink in columns 2, 3 and 4 gives 32 + 16 + 8 = 56, the
    // top row of the letter A.
    if ((image.pixel(x + c * dot, y) == kBlack) == blackIsInk) v |= 0x80 >> c;
  }
  return v;
}

std::array<int, 8> glyphRows(int code, int set = 1) {
  std::array<int, 8> rows{};
  // Set 1 has black ink on white and set 0 the reverse, so the last argument turns both into the
  // same row values.
  for (int r = 0; r < 8; ++r) rows[std::size_t(r)] = rowAt(gCPic[std::size_t(set)][std::size_t(code)], 0, r, 1, set == 1);
  return rows;
}

QString numbered(int count, const QString& sep) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QString::number(i % 256);
  return lines.join(sep);
}

TEST(InitChar, BuildsGlyphsAndSheetsOfBothSets) {
  // Must exist before InitChar runs, since the frame colour of the selection sheets comes from the
  // preferences.
  TestPrefs prefs;
  InitChar(builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value());

  // The eight rows of the letter A, code 65, top row first.
  const std::array<int, 8> a{56, 68, 68, 68, 124, 68, 68, 0};
  EXPECT_EQ(glyphRows(65, 1), a);
  EXPECT_EQ(glyphRows(65, 0), a);
  for (int r = 0; r < 8; ++r) {
    // The sheet has 16 glyphs to a row, each 8 pixels wide. Code 65 is 4 * 16 + 1, so it stands in
    // column 1, row 4, with its corner at (8, 32).
    EXPECT_EQ(rowAt(gCMtrx[1], 8, 32 + r), a[std::size_t(r)]);
    EXPECT_EQ(rowAt(gCMtrx[0], 8, 32 + r, 1, false), a[std::size_t(r)]);
    // In the selection sheet each glyph takes 16 pixels and is followed by 2 of frame, after a
    // first border of 2. Column 1 starts at 2 + 18 = 20 and row 4 at 2 + 4 * 18 = 74; the whole is
    // 2 + 16 * 18 = 290 wide.
    EXPECT_EQ(rowAt(*gCSel[1], 20, 74 + 2 * r, 2), a[std::size_t(r)]);
  }
  EXPECT_EQ(gCMtrx[1].size(), QSize(128, 128));
  EXPECT_EQ(gCSel[0]->size(), QSize(290, 290));
  // The outer corners, and both pixels of the line between the first two columns: the first glyph
  // ends at x = 17, so the line covers 18 and 19.
  for (const QPoint p : {QPoint(0, 0), QPoint(18, 5), QPoint(289, 289), QPoint(19, 100)}) {
    EXPECT_EQ(gCSel[0]->pixel(p), kFrame) << p.x() << "," << p.y();
    EXPECT_EQ(gCSel[1]->pixel(p), kFrame) << p.x() << "," << p.y();
  }

  for (int c = 0; c < 256; ++c) {
    ASSERT_EQ(gCPic[0][std::size_t(c)].size(), QSize(8, 8));
    ASSERT_EQ(gCPic[0][std::size_t(c)].format(), QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const QRgb p0 = gCPic[0][std::size_t(c)].pixel(x, y), p1 = gCPic[1][std::size_t(c)].pixel(x, y);
        // The two sets must be exact opposites in every dot, with no third colour such as a
        // blended edge.
        ASSERT_TRUE((p0 == kBlack && p1 == kWhite) || (p0 == kWhite && p1 == kBlack)) << c << " " << x << "," << y;
      }
    }
  }
}

TEST(InitChar, ReadsAnyTextByTheReadingRules) {
  TestPrefs prefs;
  struct Case {
    const char* name;
    QString text;
    int fromText;  // rows taken from the text: row i shows i mod 256
  };
  const Case cases[] = {
      {"300 lines", numbered(300, QStringLiteral("\n")), 300},
      {"empty", QString(), 0},
      {"CR", numbered(2048, QStringLiteral("\r")), 2048},
      {"CR LF and a last line end", numbered(2048, QStringLiteral("\r\n")) + QStringLiteral("\r\n"), 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitChar(c.text);
    for (int code = 0; code < 256; ++code) {
      const std::array<int, 8> rows = glyphRows(code);
      for (int r = 0; r < 8; ++r) {
        const int line = code * 8 + r;
        ASSERT_EQ(rows[std::size_t(r)], line < c.fromText ? line % 256 : 0) << "line " << line;
      }
    }
  }
}

TEST(InitChar, MakesNewPicturesAndUsesTheFrameColourOfThePreferences) {
  TestPrefs prefs;
  InitChar(builtInFontText(QStringLiteral("Fennick-for-Display")).value());
  // Copies of a QImage share their pixels until one of them is written. These two show whether
  // InitChar replaces the pictures or paints over the ones others hold.
  const QImage heldSheet = gCMtrx[1];
  const QImage heldGlyph = gCPic[1][65];
  prefs.frame = 0x123456;
  // The empty text makes every new glyph blank, so the held pictures cannot be mistaken for the
  // new ones.
  InitChar(QString());
  EXPECT_EQ(gCSel[1]->pixel(0, 0), 0xFF123456);
  EXPECT_EQ(glyphRows(65), (std::array<int, 8>{}));
  // Who held the earlier pictures still has them.
  EXPECT_EQ(rowAt(heldSheet, 8, 33), 28);
  EXPECT_EQ(rowAt(heldGlyph, 0, 1), 28);
}

class LoadCharDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitChar(builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value());
    // Gives each slot a text of its own, so a slot written by mistake can be told from one left
    // alone.
    for (int k = 0; k < 4; ++k) prefs.slotTexts[std::size_t(k)] = QStringLiteral("slot %1").arg(k);
  }
  void TearDown() override {
    // The hooks are global and the tests' lambdas refer to locals of the test body, so they must
    // not survive it.
    gTermMonitorHook = nullptr;
    gSetPCGHook = nullptr;
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns nothing.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The QFile closes as it leaves scope, so the bytes are on disk before the caller has the path
    // to pass on.
    return f.fileName();
  }

  QTemporaryDir dir;
  TestPrefs prefs;
  kwtest::FakePlatformServices fake;
};

TEST_F(LoadCharDataTest, StoresTheFileAsTheSlotAndBuildsSlotZero) {
  const QString text = numbered(100, QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  // Each queued entry answers one dialog and is itself a list of paths, here with a single file.
  fake.openAnswers.push_back({write(QStringLiteral("chars.txt"), text.toLatin1())});
  LoadCharData(0);
  ASSERT_EQ(fake.count(kwtest::FakePlatformServices::Call::OpenFiles), 1);
  EXPECT_TRUE(fake.calls[0].openSpec.filter.contains(QStringLiteral("*.BAS")));
  // The slot keeps the text as read, with its CR LF pairs and the last line end.
  EXPECT_EQ(prefs.slotTexts[0], text);
  for (int code = 0; code < 14; ++code) {
    const std::array<int, 8> rows = glyphRows(code);
    for (int r = 0; r < 8; ++r) {
      const int line = code * 8 + r;
      // The 100 values end in row 3 of code 12, since 12 * 8 + 3 = 99. The rest of that glyph and
      // all of code 13 must be blank.
      EXPECT_EQ(rows[std::size_t(r)], line < 100 ? line : 0) << line;
    }
  }
  // The letter was there after SetUp, so its absence shows that the import replaces the whole font
  // and not just the glyphs the file covers.
  EXPECT_EQ(glyphRows(65), (std::array<int, 8>{}));
  EXPECT_TRUE(fake.messages().isEmpty());
}

// A dump saved by an earlier export, with the board's echo of RUN first and its OK last, as
// the board printed it: imported, every glyph is the board's font, none a row low.
TEST_F(LoadCharDataTest, AnOldDumpWithItsRunLineImportsAsTheFont) {
  QString font = builtInFontText(QStringLiteral("Orvane-for-Display 1.2")).value();
  // CR LF pairs must go first. Were the lone CR replaced first, each pair would turn into two line
  // ends and push the glyph rows apart.
  font.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QString dump = QStringLiteral("RUN\n") + font + QStringLiteral("\nOK\n");
  dump.replace(u'\n', QStringLiteral("\r\n"));
  fake.openAnswers.push_back({write(QStringLiteral("CharData.TXT"), dump.toLatin1())});
  LoadCharData(0);
  EXPECT_TRUE(fake.messages().isEmpty());
  // Holds the imported rows, because the second InitChar below replaces the global pictures they
  // were read from.
  std::array<std::array<int, 8>, 256> imported;
  for (int code = 0; code < 256; ++code) imported[std::size_t(code)] = glyphRows(code);
  EXPECT_EQ(imported[0x41], (std::array<int, 8>{56, 68, 68, 68, 124, 68, 68, 0}));
  InitChar(font);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(imported[std::size_t(code)], glyphRows(code)) << code;
}

TEST_F(LoadCharDataTest, OtherSlotsKeepTheGlyphs) {
  fake.openAnswers.push_back({write(QStringLiteral("chars.txt"), "255\n255")});
  LoadCharData(2);
  EXPECT_EQ(prefs.slotTexts[2], QStringLiteral("255\n255"));
  EXPECT_EQ(prefs.slotTexts[0], QStringLiteral("slot 0"));
  EXPECT_EQ(glyphRows(65), (std::array<int, 8>{56, 68, 68, 68, 124, 68, 68, 0}));
}

TEST_F(LoadCharDataTest, CancelAndOversizedFilesChangeNothing) {
  QByteArray huge(2 * 1024 * 1024, '1');
  // Every second byte becomes a line end, which makes 2 MiB of one-digit lines: the content is
  // well formed and only the size is wrong.
  for (qsizetype i = 1; i < huge.size(); i += 2) huge[i] = '\n';
  const QString hugePath = write(QStringLiteral("huge.txt"), huge);

  LoadCharData(0);  // no answer queued: the dialog is cancelled
  fake.openAnswers.push_back({hugePath});
  LoadCharData(0);
  fake.openAnswers.push_back({dir.filePath(QStringLiteral("missing.txt"))});
  LoadCharData(0);

  EXPECT_EQ(prefs.slotTexts[0], QStringLiteral("slot 0"));
  EXPECT_EQ(glyphRows(65), (std::array<int, 8>{56, 68, 68, 68, 124, 68, 68, 0}));
  // One message for the oversized file and one for the missing file. The cancelled dialog says
  // nothing.
  ASSERT_EQ(fake.messages().size(), 2);
  EXPECT_TRUE(fake.messages()[0].contains(QStringLiteral("huge.txt")));
}

TEST_F(LoadCharDataTest, TheMonitorRebuildsOnlyWhileItMirrors) {
  const QString path = write(QStringLiteral("chars.txt"), "1\n2\n3");
  for (const bool mirroring : {false, true}) {
    for (const qint64 k : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << "mirroring " << mirroring << " slot " << k);
      int rebuilt = 0;
      gTermMonitorHook = [&] { return mirroring; };
      gSetPCGHook = [&] {
        ++rebuilt;
        if (k == 0) {
          // Row 2 of code 0 is the third value of the file. Checked inside the hook, it shows that
          // the glyphs are rebuilt before the monitor is told.
          EXPECT_EQ(glyphRows(0)[2], 3);  // the monitor sees the new glyphs
        }
      };
      fake.openAnswers.push_back({path});
      LoadCharData(k);
      // The hook runs for slots 1 and 3 too, although their import leaves the glyphs alone.
      EXPECT_EQ(rebuilt, mirroring ? 1 : 0);
    }
  }
  // Without the mirroring hook the rebuild hook is not called; without the rebuild hook a
  // mirroring monitor costs nothing. The slot is stored either way.
  int rebuilt = 0;
  // Replaces the hook from the loop, whose captured counter no longer exists.
  gSetPCGHook = [&rebuilt] { ++rebuilt; };
  gTermMonitorHook = nullptr;
  fake.openAnswers.push_back({write(QStringLiteral("other.txt"), "4\n5")});
  LoadCharData(1);
  EXPECT_EQ(prefs.slotTexts[1], QStringLiteral("4\n5"));
  EXPECT_EQ(rebuilt, 0);
  gTermMonitorHook = [] { return true; };
  gSetPCGHook = nullptr;
  fake.openAnswers.push_back({write(QStringLiteral("third.txt"), "6")});
  LoadCharData(1);
  EXPECT_EQ(prefs.slotTexts[1], QStringLiteral("6"));
  EXPECT_TRUE(fake.messages().isEmpty());
}

class MakeTextPicTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitChar(builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value());
  }
  // The board code drawn in cell (col, row), or -1 for a cell of background only.
  static int cellCode(const QImage& picture, int col, int row) {
    std::array<int, 8> rows{};
    // A cell is 16 by 16 pixels with dots of 2, so row r of the glyph starts 2 * r pixels below
    // the top of the cell.
    for (int r = 0; r < 8; ++r) rows[std::size_t(r)] = rowAt(picture, col * 16, row * 16 + 2 * r, 2);
    // Blank is decided before the search, so a space or any other code without ink also reads as
    // -1.
    if (rows == std::array<int, 8>{}) return -1;
    for (int c = 0; c < 256; ++c) {
      // The lowest code wins where several codes share one glyph, so the expected cells should use
      // characters with a shape of their own.
      if (glyphRows(c) == rows) return c;
    }
    // Ink that matches no glyph gets its own value, so a misplaced drawing is not taken for an
    // empty cell.
    return -2;
  }

  QTemporaryDir dir;
  TestPrefs prefs;
  kwtest::FakePlatformServices fake;
};

TEST_F(MakeTextPicTest, LaysLinesOutOnRowsOf32Cells) {
  const QByteArray line33 = QByteArray(32, 'x') + 'Y';
  struct Case {
    const char* name;
    QByteArray text;
    int rows;
    std::vector<std::tuple<int, int, int>> cells;  // col, row, code (-1 empty)
  };
  // A full row moves on at once, before the next byte is seen. With 32 bytes, a line end and B,
  // the line end therefore finishes an empty second row and B lands on the third.
  const Case cases[] = {
      {"empty", "", 1, {{0, 0, -1}, {31, 0, -1}}},
      {"33 bytes", line33, 2, {{31, 0, 'x'}, {0, 1, 'Y'}, {1, 1, -1}}},
      {"A, empty line, B", "A\n\nB", 3, {{0, 0, 'A'}, {0, 1, -1}, {0, 2, 'B'}}},
      {"a last line end adds no row", "A\n", 1, {{0, 0, 'A'}}},
      {"32 bytes leave an empty row", QByteArray(32, 'x') + "\nB", 3, {{31, 0, 'x'}, {0, 1, -1}, {0, 2, 'B'}}},
      {"CR is drawn as code 13", "A\r\nB", 2, {{1, 0, 13}, {0, 1, 'B'}}},
      {"high codes (128 is blank)", QByteArray("\x80\xA0\xFF", 3), 1, {{0, 0, -1}, {1, 0, 160}, {2, 0, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textPictureRows(c.text), c.rows);
    const QImage picture = textPicture(c.text);
    // 32 cells of 16 pixels make the fixed width of 512. Even an empty text has one row.
    ASSERT_EQ(picture.size(), QSize(512, 16 * c.rows));
    for (const auto& [col, row, code] : c.cells) EXPECT_EQ(cellCode(picture, col, row), code) << col << "," << row;
  }
}

// Given as lines, every byte of a line is a glyph: a code 10 within a line does not start a row.
TEST_F(MakeTextPicTest, LinesKeepTheirCodeTenOnTheirOwnRows) {
  // The second line is 31 letters and a code 10, which is 32 glyphs, so it fills its row and
  // leaves an empty one before C. The empty last entry adds no row, which makes 4.
  const QList<QByteArray> lines = {"A\nB", QByteArray(31, 'x') + '\n', "C", ""};
  EXPECT_EQ(textPictureRows(lines), 4);
  const QImage picture = textPicture(lines);
  ASSERT_EQ(picture.size(), QSize(512, 16 * 4));
  const std::tuple<int, int, int> cells[] = {{0, 0, 'A'}, {1, 0, 10}, {2, 0, 'B'}, {3, 0, -1},
                                             {30, 1, 'x'}, {31, 1, 10}, {0, 2, -1}, {0, 3, 'C'}};
  for (const auto& [col, row, code] : cells) EXPECT_EQ(cellCode(picture, col, row), code) << col << "," << row;
}

TEST_F(MakeTextPicTest, TheColourSetDecidesTheBackground) {
  prefs.bw = 0;
  const QImage dark = textPicture("");
  prefs.bw = 1;
  const QImage light = textPicture("");
  for (const QPoint p : {QPoint(0, 0), QPoint(511, 15)}) {
    EXPECT_EQ(dark.pixel(p), kBlack);
    EXPECT_EQ(light.pixel(p), kWhite);
  }
  prefs.bw = 0;
  // The top row of A is 56, whose first ink is in column 2. With dots of 2 pixels that column
  // starts at x = 4.
  EXPECT_EQ(textPicture("A").pixel(16 * 0 + 2 * 2, 0), kWhite);  // ink of A's top row
}

TEST_F(MakeTextPicTest, SavesPngAndTiffPixelExactAndJpegBySize) {
  const QByteArray listing = "10 PRINT \"HELLO\"\n20 GOTO 10\n\xB1\xB2\xB3";
  struct Case {
    const char* format;
    const char* file;
    const char* readFormat;
    bool exact;
  };
  constexpr Case kCases[] = {
      {"PNG", "a.png", "png", true},   {"png", "b.png", "png", true}, {"PNGf", "c.png", "png", true},
      {"TIFF", "d.tif", "tiff", true}, {"JPEG", "e.jpg", "jpeg", false},
  };
  const QImage expected = textPicture(listing);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    const QString path = dir.filePath(QLatin1StringView(c.file));
    EXPECT_EQ(MakeTextPic(listing, path, QString(), QLatin1StringView(c.format)), path);
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray(c.readFormat));
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), expected.size());
    if (c.exact) {
      // Comparing images also compares their formats, and a file may be read back in another one.
      // The conversion leaves only the pixels to differ. JPEG loses detail, so for it the size is
      // all that can be checked.
      EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), expected);
    }
  }
  EXPECT_EQ(fake.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
}

TEST_F(MakeTextPicTest, AsksForAFileWhenNoneIsGiven) {
  // No answer is queued, which the fake treats as a cancelled dialog.
  EXPECT_EQ(MakeTextPic("A", std::nullopt, QString(), QStringLiteral("JPEG")), std::nullopt);  // cancelled
  const QString chosen = dir.filePath(QStringLiteral("LISTcap.PNG"));
  fake.saveAnswers.push_back(chosen);
  EXPECT_EQ(MakeTextPic("A", std::nullopt, QStringLiteral("cap"), QStringLiteral("PNGf")), chosen);
  EXPECT_TRUE(QFile::exists(chosen));

  // The cancelled dialog is recorded as well, so calls[0] belongs to the JPEG and calls[1] to the
  // PNG.
  ASSERT_EQ(fake.count(kwtest::FakePlatformServices::Call::SaveFile), 2);
  const kw::SaveDialogSpec& jpeg = fake.calls[0].saveSpec;
  EXPECT_EQ(jpeg.suggestedName, QStringLiteral("LIST.JPG"));
  EXPECT_EQ(jpeg.prompt, QStringLiteral("Pick a place"));
  EXPECT_EQ(jpeg.title, QStringLiteral("Keep"));
  EXPECT_TRUE(jpeg.startFolder.isEmpty());
  EXPECT_TRUE(jpeg.filter.contains(QStringLiteral("*.JPG")));
  // The suggested name is LIST, then the third argument, then the format's extension; above, with
  // an empty argument, it is just LIST.JPG.
  EXPECT_EQ(fake.calls[1].saveSpec.suggestedName, QStringLiteral("LISTcap.PNG"));
  EXPECT_TRUE(fake.calls[1].saveSpec.filter.contains(QStringLiteral("*.PNG")));
}

TEST_F(MakeTextPicTest, OtherFormatsSaveNothingAndReturnTheFileArgument) {
  const QString path = dir.filePath(QStringLiteral("x.bmp"));
  EXPECT_EQ(MakeTextPic("A", path, QString(), QStringLiteral("BMP")), path);
  EXPECT_EQ(MakeTextPic("A", std::nullopt, QString(), QStringLiteral("GIF")), std::nullopt);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(MakeTextPicTest, AFailedWriteKeepsTheOldFileAndIsNotReportedAsWritten) {
  // A name so long that the temporary file beside it cannot be made: the write fails even for
  // root, while the old file stays.
  const QString path = dir.filePath(QString(250, QLatin1Char('n')) + QStringLiteral(".png"));
  {
    // The inner scope closes the file, so its text is on disk before the failing write is tried.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
  }
  EXPECT_EQ(MakeTextPic("A", path, QString(), QStringLiteral("PNG")), std::nullopt);
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old picture"));
  ASSERT_EQ(fake.messages().size(), 1);
  EXPECT_TRUE(fake.messages()[0].contains(QStringLiteral("could not be saved")));
}

TEST_F(MakeTextPicTest, AListingTooLongForAPictureIsRefusedBeforeAnythingIsDrawnOrAsked) {
  // Two million lines once ended in a crash; any listing past the limit gets one message
  // naming the reason, and nothing is asked or written.
  struct Case {
    const char* name;
    QByteArray text;
    const char* format;
    bool askForFile;
    const char* reason;
  };
  // The limits follow from 16 pixels per row: 4094 rows would be 65,504 pixels, over the 65,500
  // named for JPEG, while 4093 rows are 65,488. The long line has 32 * 16384 + 1 bytes, so its
  // last byte alone needs row 16385.
  const Case cases[] = {
      {"two million lines", QByteArray("10 PRINT 1\n").repeated(2'000'000), "PNG", false,
       "it needs 2000000 rows of 32 characters, and a PNG picture holds at most 16384."},
      {"one row past the limit", QByteArray("A\n").repeated(16384) + "B", "TIFF", true,
       "it needs 16385 rows of 32 characters, and a TIF picture holds at most 16384."},
      {"one long line", QByteArray(32 * 16384 + 1, 'x'), "PNGf", false,
       "it needs 16385 rows of 32 characters, and a PNG picture holds at most 16384."},
      {"JPEG stops at 65,500 pixels", QByteArray("A\n").repeated(4094), "JPEG", false,
       "it needs 4094 rows of 32 characters, and a JPG picture holds at most 4093."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake collects calls over the whole test, and the count of one message below is meant per
    // case.
    fake.calls.clear();
    const QString path = dir.filePath(QStringLiteral("long.pic"));
    // Without a path MakeTextPic would normally ask for one, so the case that passes none shows
    // that the length is checked before the dialog.
    const std::optional<QString> file = c.askForFile ? std::nullopt : std::optional<QString>(path);
    EXPECT_EQ(MakeTextPic(c.text, file, QString(), QLatin1StringView(c.format)), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(fake.count(kwtest::FakePlatformServices::Call::SaveFile), 0);
    ASSERT_EQ(fake.messages().size(), 1);
    EXPECT_EQ(fake.messages()[0], QStringLiteral("The listing is too long for a picture: ") + QLatin1StringView(c.reason));
  }
}

TEST_F(MakeTextPicTest, TheLongestPicturesAreStillDrawn) {
  struct Case {
    const char* format;
    const char* file;
    qint64 rows;
  };
  constexpr Case kCases[] = {{"PNG", "longest.png", kMaxPictureRows}, {"JPEG", "longest.jpg", kMaxJpegPictureRows}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    // Each line is 10 characters and a line end, so it takes one row, and the last line end adds
    // none: the picture has exactly the permitted number of rows.
    const QByteArray text = QByteArray("10 PRINT 1\n").repeated(c.rows);
    const QString path = dir.filePath(QLatin1StringView(c.file));
    EXPECT_EQ(MakeTextPic(text, path, QString(), QLatin1StringView(c.format)), path);
    // Only the size is asked for, which avoids decoding a picture that may be 262,144 pixels high.
    EXPECT_EQ(QImageReader(path).size(), QSize(512, int(16 * c.rows)));
  }
  EXPECT_TRUE(fake.messages().isEmpty());
}

}  // namespace
