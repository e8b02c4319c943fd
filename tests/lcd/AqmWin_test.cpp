// The LCD initialiser window: its 86 controls against the layout tables, the line in every
// notation, the handlers, and the lines run on the real Orvane_App.
#include "lcd/AqmWin.h"

#include "lcd/AqmData.h"
#include "support/FakePlatformServices.h"
#include "support/LayoutCheck.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<AqmWin> shownWindow() {
  auto w = std::make_unique<AqmWin>();
  w->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  return w;
}

QString line(AqmWin& w) { return w.AqmEF()->text(); }
bool red(QLineEdit* e) { return e->palette().color(QPalette::Text) == QColor(Qt::red); }
const QString kNewLine = QStringLiteral("POKE #700,#40,#0,#2,#C0,#39,#14,#70,#56,#6C,#38,#C,#1");

}  // namespace

// The places of the tables, where the preset strip runs on in as many lines as its slots need
// to show their rows whole (below), and everything under it moves down by as much.
TEST(AqmWin, LayoutFromTheTables) {
  auto shown = shownWindow();
  AqmWin& w = *shown;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("AQM0802A Utilities"));
  ASSERT_EQ(w.controls().size(), 86);
  const int down = w.PrisetPM(7)->geometry().bottom() - 28;
  EXPECT_GE(down, 0);
  EXPECT_EQ(w.content()->size(), QSize(640, 550 + down));

  QStringList expected;
  for (const AqmData::InstructionRow& row : AqmData::instructionRows()) {
    SCOPED_TRACE(row.fields);
    expected << QStringLiteral("FncLV(%1)").arg(row.fnc);
    QLabel* label = w.FncLV(row.fnc);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), row.caption);
    EXPECT_EQ(label->pos(), QPoint(row.captionLeft, row.captionTop + down));
    EXPECT_EQ(label->height(), 20);
    // At least the layout's width, and the whole caption.
    EXPECT_GE(label->width(), row.captionWidth);
    EXPECT_GE(label->width(), label->sizeHint().width());
    for (int i = 0; i < 3; ++i) {
      expected << QStringLiteral("%1(%2)").arg(QLatin1String(row.fields)).arg(i);
      QLineEdit* f = w.field(row.fields, i);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->geometry(), QRect(row.fieldLefts[std::size_t(i)], row.captionTop + 22 + down, i == 0 ? 80 : 40, 22));
      EXPECT_TRUE(f->alignment() & Qt::AlignRight);
      EXPECT_EQ(f->font().pixelSize(), 11);
    }
    // The three texts denote one byte.
    const qint64 v = w.field(row.fields, 2)->text().toLongLong();
    EXPECT_EQ(w.field(row.fields, 0)->text(), AqmData::binaryField(v));
    EXPECT_EQ(w.field(row.fields, 1)->text(), AqmData::hexField(v));
    if (row.options)
      for (const AqmData::OptionPopup& p : AqmData::popupsOf(row.options)) expected << QStringLiteral("%1(%2)").arg(QLatin1String(p.set)).arg(p.index);
  }
  expected << QStringLiteral("d112epm") << QStringLiteral("d64epm") << QStringLiteral("CgramEF");
  for (int i = 0; i < 8; ++i) expected << QStringLiteral("PrisetPM(%1)").arg(i);
  expected << QStringLiteral("AqmEF") << QStringLiteral("TypePM") << QStringLiteral("PushButton1");
  QStringList built;
  for (QWidget* c : w.controls()) built << c->objectName();
  EXPECT_EQ(built, expected);

  QList<qint64> bytes;
  for (const char* f : {"d1ef", "d2ef", "d4ef", "d8ef", "d128ef", "d32ef", "d16ef", "d64ef", "d16eef", "d64eef",
                        "d80eef", "d96eef", "d112eef"})
    bytes << w.field(f, 2)->text().toLongLong();
  EXPECT_EQ(bytes, (QList<qint64>{1, 2, 4, 12, 128, 56, 16, 64, 20, 64, 86, 108, 112}));

  for (const AqmData::OptionPopup& p : AqmData::optionPopups()) {
    QComboBox* c = w.popup(p.set, p.index);
    ASSERT_TRUE(c) << p.set;
    // As wide as the table says, or as its widest row needs, and moved right past a widened
    // neighbour only.
    EXPECT_EQ(c->y(), p.top + down) << p.set << p.index;
    EXPECT_EQ(c->height(), 20);
    EXPECT_GE(c->x(), p.left) << p.set << p.index;
    EXPECT_GE(c->width(), p.width) << p.set << p.index;
    EXPECT_EQ(c->currentIndex(), p.initial);
    QStringList rows;
    for (int i = 0; i < c->count(); ++i) rows << c->itemText(i);
    EXPECT_EQ(rows, p.rows);
  }
  EXPECT_EQ(w.d16epm(0)->count(), 2);
  // The slots in reading order, from the strip's corner on.
  EXPECT_EQ(w.PrisetPM(0)->pos(), QPoint(15, 9));
  for (int i = 0; i < 8; ++i) {
    const QRect r = w.PrisetPM(i)->geometry();
    EXPECT_EQ(r.height(), 20);
    EXPECT_GE(r.width(), 75);
    EXPECT_LE(r.right(), 640 - 15);
    if (i > 0) {
      const QRect before = w.PrisetPM(i - 1)->geometry();
      EXPECT_TRUE(r.topLeft() == before.topRight() + QPoint(1, 0) || r.topLeft() == QPoint(15, before.top() + 22)) << i;
    }
    EXPECT_EQ(w.PrisetPM(i)->currentIndex(), AqmData::kPresetInitial[std::size_t(i)]);
    EXPECT_EQ(w.PrisetPM(i)->count(), 15);
  }
  EXPECT_EQ(w.CgramEF()->geometry(), QRect(203, 372 + down, 80, 22));
  EXPECT_EQ(w.CgramEF()->text(), QStringLiteral("0"));
  EXPECT_EQ(w.TypePM()->geometry(), QRect(15, 40 + down, 75, 20));
  EXPECT_EQ(w.AqmEF()->geometry(), QRect(96, 40 + down, 430, 22));
  EXPECT_EQ(w.PushButton1()->geometry(), QRect(540, 39 + down, 80, 20));
  EXPECT_EQ(w.PushButton1()->text(), QStringLiteral("Update"));
  EXPECT_FALSE(w.PushButton1()->autoDefault());
}

// The room a closed pop-up gives the text of its selected row.
int textRoom(QComboBox* c) {
  QStyleOptionComboBox option;
  option.initFrom(c);
  option.editable = false;
  option.frame = true;
  option.subControls = QStyle::SC_All;
  // The label is drawn one point in from each side of the edit field.
  return c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width() - 2;
}

// Every closed pop-up shows whichever row is selected whole, and no control covers another or
// leaves the window.
TEST(AqmWin, ClosedPopUpsShowTheirSelectedRowWhole) {
  auto shown = shownWindow();
  AqmWin& w = *shown;
  QList<QWidget*> controls;
  for (QWidget* c : w.controls()) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_TRUE(w.content()->rect().contains(c->geometry()));
    if (auto* pop = qobject_cast<QComboBox*>(c)) {
      for (int i = 0; i < pop->count(); ++i)
        EXPECT_LE(pop->fontMetrics().horizontalAdvance(pop->itemText(i)), textRoom(pop)) << pop->itemText(i).toStdString();
    }
    if (!qobject_cast<QLabel*>(c)) controls << c;
  }
  for (qsizetype i = 0; i < controls.size(); ++i)
    for (qsizetype j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
  // The labels' lines hold nothing else.
  for (const AqmData::InstructionRow& row : AqmData::instructionRows())
    for (QWidget* c : controls)
      EXPECT_FALSE(w.FncLV(row.fnc)->geometry().intersects(c->geometry())) << row.fields << " " << c->objectName().toStdString();
}

TEST(AqmWin, TabFollowsCreationAndKeysLeaveUpdateAlone) {
  auto w = shownWindow();
  QList<QWidget*> focusable;
  for (QWidget* c : w->controls())
    if (c->focusPolicy() != Qt::NoFocus) focusable << c;
  EXPECT_EQ(focusable.size(), 86 - 13);  // the labels take none
  QApplication::setActiveWindow(w.get());
  focusable.first()->setFocus();
  ASSERT_TRUE(kwtest::waitUntil([&] { return QApplication::focusWidget() == focusable.first(); }));
  for (qsizetype i = 1; i < focusable.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), focusable[i]) << i << " " << focusable[i]->objectName().toStdString();
  }
  QSignalSpy pressed(w->PushButton1(), &QPushButton::clicked);
  w->AqmEF()->setFocus();
  QTest::keyClick(w->AqmEF(), Qt::Key_Return);
  QTest::keyClick(w->AqmEF(), Qt::Key_Escape);
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_TRUE(w->isVisible());
  // Resizing moves nothing.
  QList<QRect> places;
  for (QWidget* c : w->controls()) places << c->geometry();
  w->resize(300, 200);
  kwtest::spin(30);
  w->resize(1000, 900);
  kwtest::spin(30);
  for (qsizetype i = 0; i < places.size(); ++i) EXPECT_EQ(w->controls()[i]->geometry(), places[i]);
}

// A window smaller than the page (a small or scaled screen) scrolls it: every control keeps its
// place on the page and can be scrolled into sight.
TEST(AqmWin, ASmallWindowScrollsThePage) {
  auto w = shownWindow();
  QList<QRect> places;
  for (QWidget* c : w->controls()) places << c->geometry();
  w->resize(400, 300);
  kwtest::spin(30);
  auto* scroll = qobject_cast<QScrollArea*>(w->centralWidget());
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
  for (qsizetype i = 0; i < places.size(); ++i) EXPECT_EQ(w->controls()[i]->geometry(), places[i]);
  for (QWidget* c : {static_cast<QWidget*>(w->PushButton1()), static_cast<QWidget*>(w->d112epm())}) {
    scroll->ensureWidgetVisible(c, 0, 0);
    const QRect shown(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << c->objectName().toStdString();
  }
}

// On a screen lower than the page (1000 x 700 at 125 %: 800 x 560 free) the window opens no
// larger than the screen and scrolls the page up and down only.
TEST(AqmWin, OnASmallScreenTheWindowFitsAndScrollsDown) {
  kwtest::FakePlatformServices services;
  services.screenList = {QRect(0, 0, 800, 560)};
  auto w = shownWindow();
  kwtest::spin(30);
  kwtest::expectScrollingDownOnly(w.get(), QStringLiteral("the initialiser on a small screen"));
}

TEST(AqmWin, LineInEveryNotation) {
  AqmWin w;
  EXPECT_EQ(line(w), kNewLine);
  struct Case {
    int notation;
    const char* text;
  } const cases[] = {
      {1, "POKE #700,64,0,2,192,57,20,112,86,108,56,12,1"},
      {3, "POKE #700,64,0,2,#C0,57,20,#70,86,#6C,56,#C,1"},
      {0, "POKE #700,`1000000,`0,`10,`11000000,`111001,`10100,`1110000,`1010110,`1101100,`111000,`1100,`1"},
      {2, "POKE #700,#40,#0,#2,#C0,#39,#14,#70,#56,#6C,#38,#C,#1"},
  };
  for (const Case& c : cases) {
    w.TypePM()->setCurrentIndex(c.notation);
    EXPECT_EQ(line(w), QString::fromUtf8(c.text));
  }
  for (int i = 0; i < 8; ++i) w.PrisetPM(i)->setCurrentIndex(0);
  EXPECT_EQ(line(w), QStringLiteral("POKE #700,#40,#0,#2,#C0"));
  w.PrisetPM(0)->setCurrentIndex(1);
  w.PrisetPM(2)->setCurrentIndex(2);
  EXPECT_EQ(line(w), QStringLiteral("POKE #700,#40,#0,#2,#C0,#1,#2"));
}

TEST(AqmWin, OptionsFieldsSlotsAndUpdate) {
  AqmWin w;
  w.d8pm(1)->setCurrentIndex(1);  // カーソルON
  EXPECT_EQ(w.d8ef(0)->text(), QStringLiteral("`00001110"));
  EXPECT_EQ(w.d8ef(1)->text(), QStringLiteral("#E"));
  EXPECT_EQ(w.d8ef(2)->text(), QStringLiteral("14"));
  EXPECT_EQ(line(w), kNewLine);  // the slot keeps its byte until it is read again
  w.TypePM()->setCurrentIndex(1);
  EXPECT_TRUE(line(w).endsWith(QStringLiteral(",56,12,1")));
  QTest::mouseClick(w.PushButton1(), Qt::LeftButton);
  EXPECT_TRUE(line(w).endsWith(QStringLiteral(",56,14,1")));

  // The shift row.
  struct Shift {
    int what, direction;
    qint64 byte;
  } const shifts[] = {{1, 0, 24}, {1, 1, 28}, {0, 1, 20}, {0, 0, 16}};
  for (const Shift& s : shifts) {
    w.d16pm(0)->setCurrentIndex(s.what);
    w.d16pm(1)->setCurrentIndex(s.direction);
    EXPECT_EQ(w.d16ef(2)->text().toLongLong(), s.byte);
  }

  // The CGRAM address, as typed.
  struct Cgram {
    const char *text, *dec, *hex;
    bool red;
  } const cgram[] = {{"5", "69", "#45", false}, {"", "64", "#40", false}, {"12.9", "76", "#4C", false},
                     {"200", "264", "#108", true}, {"191", "255", "#FF", false}};
  for (const Cgram& c : cgram) {
    SCOPED_TRACE(c.text);
    w.CgramEF()->setText(QLatin1String(c.text));
    EXPECT_EQ(w.d64ef(2)->text(), QLatin1String(c.dec));
    EXPECT_EQ(w.d64ef(1)->text(), QLatin1String(c.hex));
    EXPECT_EQ(red(w.d64ef(0)), c.red);
    EXPECT_EQ(red(w.d64ef(2)), c.red);
  }
  // A slot holding a byte POKE cannot store shows the line in red; the line keeps the byte.
  w.CgramEF()->setText(QStringLiteral("200"));
  w.TypePM()->setCurrentIndex(2);
  w.PrisetPM(7)->setCurrentIndex(9);
  EXPECT_TRUE(line(w).endsWith(QStringLiteral(",#108")));
  EXPECT_TRUE(red(w.AqmEF()));
  w.PrisetPM(7)->setCurrentIndex(1);
  EXPECT_FALSE(red(w.AqmEF()));

  // Function byte 56: rows 6 and 7 store 56 and 57; typed 57 with "ノーマル": row 7 stores 58.
  w.PrisetPM(0)->setCurrentIndex(6);
  w.PrisetPM(1)->setCurrentIndex(7);
  EXPECT_EQ(w.mPriset[0], 56);
  EXPECT_EQ(w.mPriset[1], 57);
  w.d32pm(3)->setCurrentIndex(1);  // 拡張: 57
  w.PrisetPM(0)->setCurrentIndex(0);
  w.PrisetPM(0)->setCurrentIndex(6);
  QTest::mouseClick(w.PushButton1(), Qt::LeftButton);
  EXPECT_EQ(w.mPriset[0], 56);
  EXPECT_EQ(w.mPriset[1], 57);
  w.d32pm(3)->setCurrentIndex(0);
  w.d32ef(2)->setText(QStringLiteral("57"));
  QTest::mouseClick(w.PushButton1(), Qt::LeftButton);
  EXPECT_EQ(w.mPriset[1], 58);

  // Typed decimal fields: a fraction is cut, a negative number drops its slot.
  w.d112eef(2)->setText(QStringLiteral("12.9"));
  w.d8ef(2)->setText(QStringLiteral("-5"));
  for (int i = 0; i < 8; ++i) w.PrisetPM(i)->setCurrentIndex(i == 2 ? 14 : i == 3 ? 4 : 0);
  QTest::mouseClick(w.PushButton1(), Qt::LeftButton);  // slot 2 stood on row 14 already
  EXPECT_EQ(line(w), QStringLiteral("POKE #700,#40,#0,#2,#C0,#C"));
}

TEST(AqmWin, OneWindowMadeOnFirstUseAndNewAfterClose) {
  AqmWin* first = AqmWin::instance();
  EXPECT_EQ(AqmWin::instance(), first);
  first->show();
  first->TypePM()->setCurrentIndex(1);
  first->close();
  EXPECT_TRUE(kwtest::waitUntil([] { return AqmWin::existing() == nullptr; }));
  AqmWin* second = AqmWin::instance();
  EXPECT_EQ(line(*second), kNewLine);
  delete second;
}

