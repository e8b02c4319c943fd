// Tile program files opened through the file dispatcher with the tile ports installed: the image
// becomes BASIC text and the hex and code views are filled from it.
#include "EditorFixture.h"

#include "tile/TileViews.h"
#include "tile/TovLanguage.h"
#include "tile/TovToTov.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace editortest;

namespace {

class TileOpenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    TovLanguage::resetTovLangForTest();
    TovLanguage::gQLn = 0;
    TovLanguage::SetTovLang();
    kw::setTileLanguagePort(&TileViews::ports());
    kw::setTileViewPort(&TileViews::ports());
  }
  void TearDown() override {
    kw::setTileLanguagePort(nullptr);
    kw::setTileViewPort(nullptr);
    EditorTest::TearDown();
  }
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(shelltest::writeFile(path, bytes));
    return path;
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(TileOpenTest, JourneyAndHexFilesFillTheThreeViews) {
  const QString image = (QStringLiteral("01000100000000000400E80300000000FF")).leftJustified(1024, QLatin1Char('0'));
  struct Case {
    const char* name;
    QByteArray bytes;
    qint64 view;
  } const cases[] = {
      {"j.txt", "'Tovrik JOURNEY\n 1 Turn on LED\n[HEX]\n" + image.toLatin1() + "\n", 1},
      {"h.txt", "'Tovrik HEX\n" + image.toLatin1() + "\n", 2},
      {"b.txt", "'Tovrik BASIC\n10 LED 1\n20 WAITMS 1000\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* e = openFile(write(QLatin1String(c.name), c.bytes));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mQEditType, c.view);
    EXPECT_EQ(e->QHexEF()->toPlainText(), image);
    EXPECT_EQ(e->QPrgEF()->toPlainText(), TovModule::ConvHextoTov(image, true, true));
    if (c.view != 0) {
      EXPECT_EQ(e->listingText(), QStringLiteral("1 LED1\n2 WAIT1000,1000\n"));
    }
  }
}
