// The board font viewer: the fonts it lists, the true round trip of a registered board font
// through Qt's font rendering back to its character-data text, the table it paints, and Close.
#include "pcg/FontCharWin.h"

#include "charset/BoardFonts.h"
#include "charset/FontBuilder.h"
#include "pcg/PaintCanvas.h"
#include "platform/MenuPort.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The built-in fonts plus one made by the font builder under a name in capitals.
void registerFonts() {
  CharModule::registerBoardFonts();
  static bool test = false;
  if (test) return;
  test = true;
  const std::string text = CharModule::builtInFontText(QStringLiteral("Tovrik-for-Display"))->toStdString();
  const std::vector<std::uint8_t> font = CharModule::buildDisplayFont(text, "ORVANE Test");
  QFontDatabase::addApplicationFontFromData(
      QByteArray(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
}

struct ViewerRig {
  QPointer<FontCharWin> win;
  ViewerRig() {
    registerFonts();
    win = FontCharWin::instance();
    win->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
  }
  ~ViewerRig() { delete win.data(); }
  QStringList rows() const {
    QStringList r;
    for (int i = 0; i < win->PopupMenu1()->count(); ++i) r << win->PopupMenu1()->itemText(i);
    return r;
  }
};

}  // namespace

TEST(FontCharWin, ListsTheBoardFontsOnly) {
  ViewerRig rig;
  const QStringList rows = rig.rows();
  for (const QString& family : CharModule::builtInFontFamilies()) EXPECT_TRUE(rows.contains(family)) << family.toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("ORVANE Test")));
  EXPECT_EQ(rows.size(), 9);
  // The font the window's own text is drawn in is a font of the system the list leaves out.
  const QString systemFamily = QFontInfo(rig.win->font()).family();
  ASSERT_TRUE(QFontDatabase::families().contains(systemFamily)) << systemFamily.toStdString();
  EXPECT_FALSE(rows.contains(systemFamily)) << systemFamily.toStdString();
  // The first row is drawn at once.
  EXPECT_EQ(rig.win->PopupMenu1()->currentIndex(), 0);
  EXPECT_FALSE(rig.win->mPic.isNull());
  EXPECT_EQ(rig.win->ch()->toPlainText().count(u'\n'), 2048);
  EXPECT_EQ(rig.win->windowTitle(), QStringLiteral("Font Char code"));
}

TEST(FontCharWin, RoundTripOfABoardFont) {
  ViewerRig rig;
  const QString family = QStringLiteral("Orvane-for-Display 1.4");
  const int row = rig.rows().indexOf(family);
  ASSERT_GE(row, 0);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    if (pass == 1) rig.win->PopupMenu1()->setCurrentIndex(-1);
    rig.win->PopupMenu1()->setCurrentIndex(row);
    const QString text = rig.win->ch()->toPlainText();
    QString file = *CharModule::builtInFontText(family);
    file.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!file.endsWith(u'\n')) file += u'\n';
    EXPECT_EQ(text, file);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2049);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], QStringLiteral("0"));
    const int a[8] = {56, 68, 68, 68, 124, 68, 68, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[520 + i], QString::number(a[i]));
  }
  // The table at double size: code 0 blank (white), code 1 a full block (black).
  const QImage shown = rig.win->cv()->grab().toImage();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(shown.pixelColor(x, y), x < 16 ? QColor(Qt::white) : QColor(Qt::black)) << x << "," << y;
  // Resizing moves nothing.
  const QRect before = rig.win->ch()->geometry();
  rig.win->resize(900, 700);
  kwtest::spin(50);
  EXPECT_EQ(rig.win->ch()->geometry(), before);
  EXPECT_EQ(rig.win->cv()->geometry(), QRect(20, 52, 256, 256));
}

TEST(FontCharWin, FileCloseClosesTheViewerAndANewOneListsAfresh) {
  registerFonts();
  FontCharWin* first = FontCharWin::instance();
  EXPECT_EQ(FontCharWin::instance(), first);
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
  first->ch()->setPlainText(QStringLiteral("typed"));
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("FileClose"), first->ch()));
  EXPECT_TRUE(kwtest::waitUntil([] { return FontCharWin::existing() == nullptr; }));
  FontCharWin* second = FontCharWin::instance();
  second->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
  EXPECT_EQ(second->ch()->toPlainText().count(u'\n'), 2048);
  delete second;
}
