// Tile program files opened through the file dispatcher with the tile ports installed: the image
// becomes BASIC text and the hex and code views are filled from it.
#include "EditorFixture.h"

#include "editor/EditDocs.h"
#include "tile/TileCompile.h"
#include "tile/TileViews.h"
#include "tile/TovToOrv.h"
#include "tile/TovLanguage.h"
#include "tile/TovToTov.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace editortest;

namespace {

class TileOpenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditDocs::install();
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
  // A received program's image as the receiver leaves it in an editor, shown in one view,
  // saved in the text form of row and opened again: the hex view of the opened editor.
  QString savedAndOpened(const QString& image, int view, int row) {
    EditWin* e = newEditor(3);
    e->QHexEF()->setPlainText(image);
    e->QPrgEF()->setPlainText(TovModule::ConvHextoTov(image, true, true));
    e->setListingText(TovModule::ConvHextoOrv(image));
    e->ChangeTovDataType(view);
    e->SaveTypePU()->setCurrentIndex(row);
    const QString path = dir.filePath(QStringLiteral("saved%1.TXT").arg(++saves));
    services->fake.saveAnswers = {path};
    EXPECT_EQ(EditDocs::of(*e)->DoSave(), EditorHooks::SaveOutcome::Saved);
    EditWin* opened = openFile(path);
    return opened ? opened->QHexEF()->toPlainText() : QString();
  }
  static QString imageOf(const QString& commands) {
    return (commands + QStringLiteral("FF")).leftJustified(1024, QLatin1Char('0'));
  }
  int saves = 0;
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

// A received program, shown in each view and saved in each text form, opens again as the same
// commands: characters 10 and 13 that it prints stay characters, not line ends of the file.
TEST_F(TileOpenTest, ReceivedProgramsOpenAgainAsTheSameCommands) {
  const QString printsLineEnds = imageOf(QStringLiteral(
      "0100010000000000" "13000D0000000000" "1300410000000000" "13000A0000000000" "1301010000000000" "1100000000000000"));
  const char* const forms[] = {"ASCII (CRLF)", "UTF-16", "UTF-8", "ASCII (LF)"};
  QComboBox* rows = newEditor(3)->SaveTypePU();
  for (int row = 0; row < 4; ++row) ASSERT_EQ(rows->itemText(row), QLatin1String(forms[row]));
  for (const int view : {0, 1, 2})
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(std::string(forms[row]) + ", view " + std::to_string(view));
      EXPECT_EQ(savedAndOpened(printsLineEnds, view, row), printsLineEnds);
    }
}

// Every board code a program prints, through the BASIC view and every text form (UTF-8 carries
// its mark, so it opens as the text it holds).
TEST_F(TileOpenTest, EveryPrintedCodeSurvivesTheBasicView) {
  for (int first = 0; first < 256; first += 63) {
    QString commands;
    for (int code = first; code < std::min(first + 63, 256); ++code)
      commands += QStringLiteral("1300") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper() +
                  QStringLiteral("0000000000");
    const QString image = imageOf(commands);
    for (const int row : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(first) + ", form " + std::to_string(row));
      EXPECT_EQ(savedAndOpened(image, 0, row), image);
    }
  }
}
