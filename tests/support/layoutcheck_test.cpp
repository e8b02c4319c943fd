// The layout check on small windows built to show each fault it must find, and the same windows
// made whole, where it must find nothing.
#include "support/LayoutCheck.h"

#include "support/FakePlatformServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using kwtest::layoutProblems;

// Builds small windows with known faults, passes them to layoutProblems() and checks the messages
// it returns; a window without the fault, or with it named in a LayoutAllowance, must give an
// empty list. windowWith() creates and shows most of the windows, and placed() puts named controls
// at fixed pixel positions in them. A window is shown before it is checked, since layouts and
// frames settle only then. The tests about screens put a FakePlatformServices in place, whose
// screenList stands for the real screens.
const QString kLong = QStringLiteral("A caption much longer than its control");

// A shown window of 400 x 300 with whatever make puts in it.
std::unique_ptr<QWidget> windowWith(const std::function<void(QWidget*)>& make) {
  auto window = std::make_unique<QWidget>();
  window->resize(400, 300);
  make(window.get());
  window->show();
  // EXPECT and not ASSERT: an ASSERT returns without a value, which a function that returns the
  // window cannot do.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  return window;
}

// The parent owns the control, so callers keep the pointer just to set it up. The object name
// matters: the problem messages and the allowances refer to a control by it.
template <typename Control>
Control* placed(QWidget* parent, const char* name, const QRect& where) {
  auto* c = new Control(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(where);
  return c;
}

// Asks for exactly one problem, so a check that finds the fault but also reports something false
// fails as well.
bool names(const QStringList& problems, const QString& control) {
  return problems.size() == 1 && problems.first().contains(control);
}

using MakeControl = std::function<QWidget*(QWidget*, const QString&)>;

// One kind of control that can carry a caption, with the function that builds it, so that one test
// body serves them all.
struct CaptionCase {
  const char* name;
  MakeControl make;  // the control with the caption, at 60 x 30
};

const QRect kNarrow(10, 10, 60, 30);

// A control named name at kNarrow, its caption given by caption.
template <typename Control>
MakeControl captioned(const char* name, void (*caption)(Control*, const QString&)) {
  // Each use names the control type explicitly, because a lambda without captures converts to the
  // function pointer only when the parameter type is already known. Both captures are plain
  // pointers, copied into the returned function.
  return [name, caption](QWidget* parent, const QString& text) {
    auto* c = placed<Control>(parent, name, kNarrow);
    caption(c, text);
    return c;
  };
}

// Gives the widgets' own setText the shape captioned() takes: a free function with the control as
// its first argument.
template <typename Control>
void setText(Control* c, const QString& text) {
  c->setText(text);
}

const CaptionCase kCaptionCases[] = {
    {"label", captioned<QLabel>("label", &setText<QLabel>)},
    {"wrapped label", captioned<QLabel>("label", [](QLabel* c, const QString& t) {
       c->setWordWrap(true);
       c->setText(t);
     })},
    {"push button", captioned<QPushButton>("button", &setText<QPushButton>)},
    {"check box", captioned<QCheckBox>("box", &setText<QCheckBox>)},
    {"radio button", captioned<QRadioButton>("radio", &setText<QRadioButton>)},
    {"tool button", captioned<QToolButton>("tool", &setText<QToolButton>)},
    {"popup", captioned<QComboBox>("popup", [](QComboBox* c, const QString& t) { c->addItem(t); })},
    {"group box", captioned<QGroupBox>("group", [](QGroupBox* c, const QString& t) { c->setTitle(t); })},
};

// A window larger than the free area of its screen, in either direction, has parts nobody can
// reach; one that fits has none. The screen is the one the program knows (the platform services).
TEST(LayoutCheck, AWindowLargerThanItsScreenIsFound) {
  auto window = windowWith([](QWidget*) {});  // 400 x 300
  // What the window's frame adds to its width and height; zero where the platform draws no frame.
  const QSize frame = window->frameGeometry().size() - window->size();
  // One pixel too high, one pixel too wide, and 40 too many both ways. The last case still gives a
  // single problem, not one for each direction.
  for (const QSize less : {QSize(0, 1), QSize(1, 0), QSize(40, 40)}) {
    kwtest::FakePlatformServices services;
    // The screen is measured against the outer size with the frame: with less = (0, 1) it is one
    // pixel lower than the framed window.
    services.screenList = {QRect(QPoint(0, 0), window->frameGeometry().size() - less)};
    const QStringList problems = layoutProblems(window.get());
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("larger than"))) << problems[0].toStdString();
  }
  kwtest::FakePlatformServices services;
  // Exactly the outer size again, this time with nothing taken off: a window that fills its screen
  // to the last pixel still fits.
  services.screenList = {QRect(QPoint(0, 0), window->size() + frame)};
  EXPECT_EQ(layoutProblems(window.get()), QStringList());
}

// One that fits but stands partly past the edge of its screen has parts nobody can reach too.
TEST(LayoutCheck, AWindowPastItsScreensEdgeIsFound) {
  auto window = windowWith([](QWidget*) {});
  const QRect outer = window->frameGeometry();
  kwtest::FakePlatformServices services;
  // The screen starts at the window's own corner and has 100 px to spare, so nothing is reported
  // before the screen is moved.
  services.screenList = {QRect(outer.topLeft(), outer.size() + QSize(100, 100))};
  EXPECT_EQ(layoutProblems(window.get()), QStringList());
  // The screen now starts 10 px further right, which leaves the window's first 10 columns off it.
  // It is still larger than the window, so the message must be about the edge and not the size.
  services.screenList = {QRect(outer.topLeft() + QPoint(10, 0), outer.size() + QSize(100, 100))};
  const QStringList problems = layoutProblems(window.get());
  ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems[0].contains(QStringLiteral("past the edge"))) << problems[0].toStdString();
}

TEST(LayoutCheck, ACaptionCutByItsControlIsFoundAndAShortOneIsNot) {
  for (const CaptionCase& c : kCaptionCases) {
    SCOPED_TRACE(c.name);
    QString name;
    // The name is read back from the control and not from the case, since both label cases call
    // their control "label".
    auto cut = windowWith([&](QWidget* w) { name = c.make(w, kLong)->objectName(); });
    const QStringList problems = layoutProblems(cut.get());
    EXPECT_TRUE(names(problems, name)) << problems.join(u'\n').toStdString();

    kwtest::LayoutAllowance allow;
    // The same window with the same cut caption: naming the control in the allowance is all that
    // silences the problem.
    allow.captions << name;
    EXPECT_TRUE(layoutProblems(cut.get(), allow).isEmpty());

    // The same control at the same 60 x 30 with a two-letter caption shows that the text was at
    // fault and not the control's size.
    auto whole = windowWith([&](QWidget* w) { c.make(w, QStringLiteral("Go")); });
    EXPECT_TRUE(layoutProblems(whole.get()).isEmpty()) << layoutProblems(whole.get()).join(u'\n').toStdString();
  }
}

TEST(LayoutCheck, ACaptionShortenedWithAnEllipsisFits) {
  auto window = windowWith([](QWidget* w) {
    auto* label = placed<QLabel>(w, "folder", kNarrow);
    // The label holds the shortened text itself, already fitted to its 60 px, so the check has
    // nothing cut to find although the full caption would be far too wide.
    label->setText(label->fontMetrics().elidedText(kLong, Qt::ElideMiddle, label->width()));
  });
  EXPECT_TRUE(layoutProblems(window.get()).isEmpty());
}

TEST(LayoutCheck, AControlOutsideItsParentOrOverASiblingIsFoundUnlessAllowed) {
  auto window = windowWith([](QWidget* w) {
    // Reaches from x 380 to 440 in a window 400 wide, so 40 px of it are cut off.
    placed<QPushButton>(w, "past", QRect(380, 10, 60, 30));
    // Ends at x 110 and y 130 while "over" starts at 90 and 110, so the two share a patch of 20 x
    // 20 px. The label's text starts at its left, inside that patch.
    placed<QPushButton>(w, "under", QRect(10, 100, 100, 30));
    placed<QLabel>(w, "over", QRect(90, 110, 100, 30))->setText(QStringLiteral("Over it"));
    placed<QPushButton>(w, "beside", QRect(190, 110, 100, 30));  // touches "over", does not cover it
    // "beside" ends at x 290 and this one starts at 288: an overlap of 2 px must pass as a shared
    // edge.
    placed<QPushButton>(w, "next", QRect(288, 110, 60, 30));     // shares an edge with "beside"
    placed<QPushButton>(w, "away", QRect(-200, 10, 60, 30));     // wholly beyond: out of sight
    // A label's box reaches over the button below it, its text does not.
    auto* label = placed<QLabel>(w, "caption", QRect(10, 200, 200, 30));
    // The boxes share x 150 to 210, but a short text aligned left from x 10 ends well before the
    // button.
    label->setText(QStringLiteral("Name"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placed<QPushButton>(w, "button", QRect(150, 200, 100, 30));
  });
  QStringList problems = layoutProblems(window.get());
  // Just "past" and "under" may be reported; a third message would mean that one of the harmless
  // neighbours was taken for a fault.
  ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
  EXPECT_EQ(problems.filter(QStringLiteral("past: lies outside")).size(), 1);
  EXPECT_EQ(problems.filter(QStringLiteral("under: overlaps QLabel over")).size(), 1);

  kwtest::LayoutAllowance allow;
  // The pair stands in the other order than in the message, and its first name is a pattern; the
  // allowance must match all the same.
  allow.overlaps = {{QStringLiteral("ov*"), QStringLiteral("under")}};
  allow.outside << QStringLiteral("past");
  EXPECT_TRUE(layoutProblems(window.get(), allow).isEmpty());
}

// The letters of a caption may lose the spare rows of their line, not their own.
TEST(LayoutCheck, ACaptionCutAtItsTopOrBottomIsFound) {
  // At 6 px the letters themselves are cut; at 20 px the line may lose spare rows while the
  // letters stay whole. The width of 300 px leaves height as the one cause.
  for (const int height : {6, 20}) {
    SCOPED_TRACE(height);
    auto window = windowWith([height](QWidget* w) {
      auto* heading = placed<QLabel>(w, "heading", QRect(10, 10, 300, height));
      QFont big = heading->font();
      big.setPointSize(14);
      big.setBold(true);
      big.setUnderline(true);
      heading->setFont(big);
      heading->setText(QStringLiteral("Files / Edit:"));
    });
    const QStringList problems = layoutProblems(window.get());
    if (height == 6)
      EXPECT_TRUE(names(problems, QStringLiteral("cut at its top or bottom"))) << problems.join(u'\n').toStdString();
    else
      EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  }
}

TEST(LayoutCheck, WhatAScrollAreaHoldsMayBeLargerThanTheArea) {
  auto window = windowWith([](QWidget* w) {
    auto* area = placed<QScrollArea>(w, "area", QRect(10, 10, 200, 200));
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* big = new QWidget;
    big->setObjectName(QStringLiteral("big"));
    big->resize(600, 600);
    area->setWidget(big);
  });
  EXPECT_TRUE(layoutProblems(window.get()).isEmpty()) << layoutProblems(window.get()).join(u'\n').toStdString();
}

// ... as long as it can scroll there: a page wider or higher than the area with that scroll bar
// off is cut.
TEST(LayoutCheck, AScrollAreasPageBeyondABarThatIsOffIsFound) {
  for (const bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scroll bars" : "scroll bars off");
    auto window = windowWith([scrolls](QWidget* w) {
      auto* area = placed<QScrollArea>(w, "area", QRect(10, 10, 200, 200));
      auto* big = new QWidget;
      big->resize(600, 600);
      area->setWidget(big);
      if (!scrolls) {
        // With both bars off, 400 of the page's 600 px or more are out of reach in each direction,
        // so two problems are due.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      }
    });
    const QStringList problems = layoutProblems(window.get());
    if (scrolls) {
      EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    } else {
      ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
      // Width is reported before height, and the test relies on that order.
      EXPECT_TRUE(problems[0].contains(QStringLiteral("600 px wide, the area shows"))) << problems[0].toStdString();
      EXPECT_TRUE(problems[1].contains(QStringLiteral("600 px high, the area shows"))) << problems[1].toStdString();
    }
  }
}

TEST(LayoutCheck, ColumnsBeyondAViewWithoutScrollBarsAreFound) {
  for (const bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scroll bar" : "no scroll bar");
    auto window = windowWith([scrolls](QWidget* w) {
      auto* table = placed<QTableWidget>(w, "table", QRect(10, 10, 300, 150));
      table->setColumnCount(4);
      table->setRowCount(2);
      // Without headers the columns alone count, and no heading can add a problem of its own.
      table->horizontalHeader()->hide();
      table->verticalHeader()->hide();
      // Four columns of 100 px make 400 px in a view 300 px wide, so the last one needs the scroll
      // bar.
      for (int c = 0; c < 4; ++c) table->setColumnWidth(c, 100);
      table->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    });
    const QStringList problems = layoutProblems(window.get());
    if (scrolls)
      EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    else
      EXPECT_TRUE(names(problems, QStringLiteral("columns take 400 px"))) << problems.join(u'\n').toStdString();
  }
}

// A heading that just fits in the header's own font is cut once a selection draws it bold.
TEST(LayoutCheck, AHeadingThatOnlyFitsUntilItLightsUpIsFound) {
  for (const bool lightsUp : {true, false}) {
    SCOPED_TRACE(lightsUp ? "sections light up" : "sections stay plain");
    auto window = windowWith([lightsUp](QWidget* w) {
      auto* table = placed<QTableWidget>(w, "list", QRect(10, 10, 380, 150));
      table->setColumnCount(2);
      table->setHorizontalHeaderLabels({QStringLiteral("FTP (Password)"), QStringLiteral("Host")});
      table->horizontalHeader()->setHighlightSections(lightsUp);
      // The style's least section width could otherwise make the column wider than set below, and
      // the bold heading would fit.
      table->horizontalHeader()->setMinimumSectionSize(1);
      const int margin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table->horizontalHeader());
      // Room for the heading in the plain font, its margins and 2 px more; the wider bold letters
      // need more than that.
      table->setColumnWidth(0, table->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("FTP (Password)")) +
                                   2 * margin + 2);
    });
    const QStringList problems = layoutProblems(window.get());
    if (lightsUp)
      EXPECT_TRUE(names(problems, QStringLiteral("FTP (Password)"))) << problems.join(u'\n').toStdString();
    else
      EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  }
}

TEST(LayoutCheck, MenusBehindTheMenuBarsOverflowButtonAreFound) {
  // One window serves both widths, so the second round also shows that menus come back out once
  // there is room.
  QMainWindow window;
  for (const char* title : {"File", "Edit", "Search", "Program", "Board", "Tools", "Window", "Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
  window.setCentralWidget(new QWidget);
  for (const int width : {120, 600}) {
    SCOPED_TRACE(width);
    window.resize(width, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // In the second round the window is already exposed and the wait above returns at once; this
    // gives the menu bar time to lay itself out anew.
    QTest::qWait(20);
    const QStringList problems = layoutProblems(&window);
    if (width == 120)
      EXPECT_TRUE(names(problems, QStringLiteral("Help"))) << problems.join(u'\n').toStdString();
    else
      EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  }
}

}  // namespace
