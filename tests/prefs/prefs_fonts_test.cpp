// The font slot files beside kwk.txt: their names, byte-exact writing, reading at start-up and
// the built-in texts that fill empty slots.
#include "PrefsTestEnv.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "charset/CharPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using prefstest::PrefsTest;

namespace {

QString builtIn(const char* family) { return CharModule::builtInFontText(QString::fromLatin1(family)).value(); }

// Slots 0 to 3 are the valid range, and 0 and 3 map to the same name. The bad values sit just
// outside it (-1 and 4) and well outside it (100).
TEST_F(PrefsTest, EachSlotHasItsFile) {
  PreferClass prefs;
  const struct {
    qint64 slot;
    const char* name;
  } files[] = {{0, "kwkchr.txt"}, {1, "kwkchrov.txt"}, {2, "kwkchrfk.txt"}, {3, "kwkchr.txt"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.slot);
    EXPECT_EQ(prefs.PreferChrFile(f.slot), configFolder() + QLatin1Char('/') + QLatin1String(f.name));
  }
  for (qint64 bad : {-1, 4, 100}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(prefs.PreferChrFile(bad), std::nullopt);
    EXPECT_FALSE(prefs.WriteInitChar(bad));
  }
  // Neither asking for a name nor a refused write may leave a file behind.
  EXPECT_EQ(QDir(configFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(PrefsTest, ASlotIsWrittenByteForByteAndComesBackAtTheNextStart) {
  // 2,048 lines separated by CR, one line ending in CR LF, no end after the last.
  QString text;
  // The numbers run from 0 to 255 eight times, so i = 2047 gives "255" with no line end. Mixing CR
  // with the one CR LF after i = 5 would expose a writer or reader that normalises line ends.
  for (int i = 0; i < 2048; ++i) text += QString::number(i % 256) + (i == 2047 ? QString() : i == 5 ? QStringLiteral("\r\n") : QStringLiteral("\r"));
  {
    // The writing object ends with this block, so the text found later can only have come from the
    // file.
    PreferClass prefs;
    prefs.mChrBit[0] = text;
    ASSERT_TRUE(prefs.WriteInitChar(0));
  }
  EXPECT_EQ(readBytes(configFolder() + QStringLiteral("/kwkchr.txt")), text.toUtf8());

  auto prefs = startUp();
  EXPECT_EQ(prefs->mChrBit[0], text);
  EXPECT_EQ(prefs->mChrBit[3], text);  // slots 0 and 3 share the file
  EXPECT_EQ(prefs->mChrBit[1], builtIn("Orvane-for-Display 1.4"));
  EXPECT_EQ(prefs->mChrBit[2], builtIn("Fennick-for-Display"));
  // The character module reads this object's slots now, and the defaults once it is gone.
  EXPECT_EQ(CharModule::charPrefs().chrBit(0), text);
  // Writing through the interface must change the live object itself, not a copy.
  CharModule::charPrefs().setChrBit(2, QStringLiteral("imported"));
  EXPECT_EQ(prefs->mChrBit[2], QStringLiteral("imported"));
  EXPECT_EQ(CharModule::charPrefs().chrSelFrm(), 0x00B6E4u);
  prefs.reset();
  EXPECT_EQ(CharModule::charPrefs().chrBit(0), QString());
}

TEST_F(PrefsTest, EmptySlotsGetTheTextOfTheirDisplayFont) {
  struct Case {
    const char* name;
    QStringList lines;
    const char* emptyFile;
    std::size_t slot;
    const char* expectedFamily;
  };
  // Slot 0 follows MainOS: 1 picks Fennick and 2 picks Tovrik, while 7 stays with Orvane. Names
  // match by short form or in lower case, so "orvane 1.2" finds Orvane-for-Display 1.2. An unknown
  // or empty name falls back to version 1.4.
  const Case cases[] = {
      {"empty Fennick file", {"UpChk001=Y"}, "kwkchrfk.txt", 2, "Fennick-for-Display"},
      {"MN family in slot 1", {"OrvaneForDisplay=Orvane-for-Display-MN"}, "kwkchrov.txt", 1, "Orvane-for-Display-MN"},
      {"main machine Fennick", {"MainOS=1"}, "kwkchr.txt", 0, "Fennick-for-Display"},
      {"main machine Tovrik", {"MainOS=2", "TovrikForDisplay=tovrik-for-display"}, "kwkchr.txt", 0, "Tovrik-for-Display"},
      {"short name of version 1.2", {"OrvaneForDisplay=orvane 1.2"}, "kwkchr.txt", 0, "Orvane-for-Display 1.2"},
      {"unknown name", {"OrvaneForDisplay=Comic Sans"}, "kwkchrov.txt", 1, "Orvane-for-Display 1.4"},
      {"empty name", {"OrvaneForDisplay=", "MainOS=7"}, "kwkchr.txt", 0, "Orvane-for-Display 1.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's files, so this must run before the two writes below.
    QDir(configFolder()).removeRecursively();
    writeLines(c.lines);
    // The file exists with zero bytes, which must count as an empty slot just as a missing file
    // does.
    writeBytes(configFolder() + QLatin1Char('/') + QLatin1String(c.emptyFile), QByteArray());
    PreferClass prefs;
    prefs.ReadData();
    EXPECT_EQ(prefs.mChrBit[c.slot], builtIn(c.expectedFamily));
  }
}

TEST_F(PrefsTest, AnUnreadableFontFileSkipsOnlyItself) {
  // A folder at the file's path makes opening fail even for root, whom permission bits would not
  // stop.
  ASSERT_TRUE(QDir().mkpath(configFolder() + QStringLiteral("/kwkchrov.txt")));  // a folder, not a file
  writeBytes(configFolder() + QStringLiteral("/kwkchrfk.txt"), "1\n2\n3");
  PreferClass prefs;
  prefs.ReadData();
  EXPECT_EQ(prefs.mChrBit[1], builtIn("Orvane-for-Display 1.4"));
  EXPECT_EQ(prefs.mChrBit[2], QStringLiteral("1\n2\n3"));
  EXPECT_FALSE(prefs.WriteInitChar(1));
  EXPECT_TRUE(prefs.WriteInitChar(2));
  // Counted after the load and both writes, so the trouble with slot 1 gives one message in total.
  EXPECT_EQ(platform.messages().size(), 1);
}

TEST_F(PrefsTest, TheLoadBuildsTheGlyphsOfTheFontInUse) {
  // Code 1 is a solid block in the built-in text; this slot-0 text leaves every code blank.
  writeBytes(configFolder() + QStringLiteral("/kwkchr.txt"), "0\n0\n0");
  auto prefs = startUp();
  const QImage& blank = CharModule::gCPic[1][1];  // black ink on white
  ASSERT_FALSE(blank.isNull());
  // The mask drops the alpha byte, so 0xFFFFFFFF compares as 0xFFFFFF.
  EXPECT_EQ(blank.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);

  // With its file gone, slot 0 takes the built-in text again, and the same pixel turning black
  // shows that a second load rebuilds the glyphs.
  QFile::remove(configFolder() + QStringLiteral("/kwkchr.txt"));
  prefs = startUp();
  EXPECT_EQ(CharModule::gCPic[1][1].pixel(0, 0) & 0xFFFFFFu, 0x000000u);
}

TEST_F(PrefsTest, WithTheBoardFontsRegisteredTheRealFamiliesAreUsed) {
  // Registration comes before the preferences object is made, because its constructor already
  // looks up the installed families.
  const QStringList registered = CharModule::registerBoardFonts();
  ASSERT_TRUE(registered.contains(QStringLiteral("Orvane-for-Display 1.4")));
  PreferClass::gInstalledFamilies = nullptr;  // ask the font database
  // ReadData is not called here: construction alone must choose the font names and fill slot 0.
  const PreferClass prefs;
  EXPECT_EQ(prefs.mOrvaneFont[0], QStringLiteral("Orvane-for-Display 1.4"));
  EXPECT_EQ(prefs.mOrvaneFont[1], QStringLiteral("Orvane-for-Display 1.4"));
  EXPECT_EQ(prefs.mChrBit[0], builtIn("Orvane-for-Display 1.4"));
}

}  // namespace
