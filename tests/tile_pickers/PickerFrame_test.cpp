// The frame every picker shares: the windows as laid out, keys and clicks on the list, and
// pickers nested beside each other.
#include "PickerTestUtil.h"

#include "support/FakePlatformServices.h"
#include "tile/QBtnWin.h"
#include "tile/QItemWin.h"
#include "tile/QOnOffWin.h"

#include <QFontInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pickertest;


// Every window as its table lays it out: title, size (never under 64 x 64), frame, rows, the
// board font and the row height.
TEST(PickerFrame, WindowsAsLaidOut) {
  boardFonts();
  for (const PickerTables::Layout& l : PickerTables::layouts()) {
    SCOPED_TRACE(l.name);
    std::unique_ptr<QPickerFrame> w = createPicker(QString::fromLatin1(l.name));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QLatin1String(l.name));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(l.title));
    const QSize size(std::max(l.width, 64), std::max(l.height, 64));
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->minimumSize(), l.buttons && l.frame == PickerTables::Frame::Modal ? QSize(64, 64) : size);
    const bool closeButton = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    EXPECT_EQ(closeButton, l.buttons && l.frame == PickerTables::Frame::Modal);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTitleHint));
    QListWidget* lb = w->lb();
    if (l.rowHeight == 0) {
      EXPECT_EQ(lb, nullptr);
      continue;
    }
    ASSERT_TRUE(lb);
    EXPECT_EQ(rowsOf(w.get()), l.rows);
    EXPECT_EQ(lb->geometry(), QRect(QPoint(0, 0), size));
    EXPECT_EQ(lb->verticalScrollBarPolicy(), l.scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(lb->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(lb->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(QFontInfo(lb->font()).family(), QStringLiteral("Tovrik-for-Display"));
    EXPECT_EQ(lb->font().pixelSize(), l.fontPoints);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(lb->visualItemRect(lb->item(0)).height(), l.rowHeight);
    w->hide();
  }
}

// Keys and clicks on a list picker, with the BTN picker (no successor) and the OUT picker (a
// successor for NUMBER).
TEST(PickerFrame, KeysAndClicksOnTheList) {
  const auto btn = [](QBtnWin& w, QWidget* caller) { return w.DoCmd(caller, QStringLiteral("08")); };
  const struct {
    const char* what;
    std::vector<ModalScript::Step> steps;
    const char* hex;
  } cases[] = {
      {"Return at once takes row 0", {pressReturn()}, "0800000000000000"},
      {"Down then Return", {[](QWidget* w) { key(w, Qt::Key_Down), key(w, Qt::Key_Return); }}, "0800010000000000"},
      {"Down then a line feed", {[](QWidget* w) { key(w, Qt::Key_Down), lineFeed(w); }}, "0800010000000000"},
      {"Escape after moving", {[](QWidget* w) { key(w, Qt::Key_Down), key(w, Qt::Key_Escape); }}, ""},
      {"right click on a row", {[](QWidget* w) { clickRow(w, 3, Qt::RightButton); }}, ""},
      {"Ctrl+left click on a row", {[](QWidget* w) { clickRow(w, 3, Qt::LeftButton, Qt::ControlModifier); }}, ""},
      {"a plain click takes the row", {takeRow(3)}, "0800030000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = drive<QBtnWin>(c.steps, btn);
    EXPECT_EQ(r.hex, QLatin1String(c.hex));
    EXPECT_EQ(r.leftOpen, 0);
    EXPECT_EQ(r.stepsLeft, 0);
  }
}

TEST(PickerFrame, ReturnWithTheSelectionClearedKeepsThePickerOpen) {
  bool stillOpen = false;
  const Result r = drive<QBtnWin>({[&](QWidget* w) {
                                    listOf(w)->clearSelection();
                                    key(w, Qt::Key_Return);
                                    lineFeed(w);
                                    stillOpen = w->isVisible();
                                    key(w, Qt::Key_Escape);
                                  }},
                                  [](QBtnWin& w, QWidget* caller) { return w.DoCmd(caller, QStringLiteral("08")); });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(r.hex, QString());
}

// A contextual click never runs Action: no successor opens. A plain click opens it.
TEST(PickerFrame, AContextualClickOpensNoSuccessor) {
  const auto out = [](QOutWin& w, QWidget* caller) { return w.DoCmd(caller, QStringLiteral("02")); };
  Result r = drive<QOutWin>({[](QWidget* w) { clickRow(w, 5, Qt::RightButton); }}, out, {"2100"});
  EXPECT_EQ(r.hex, QString());
  EXPECT_TRUE(r.calls.empty());
  r = drive<QOutWin>({takeRow(5)}, out, {"2100"});
  EXPECT_EQ(r.hex, QStringLiteral("0200210000000000"));
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].call.picker, QStringLiteral("QNumWin"));
}

// The frame's close button closes without a result.
TEST(PickerFrame, ClosingTheFrameGivesNoResult) {
  const Result r = drive<QBtnWin>({[](QWidget* w) { w->close(); }},
                                  [](QBtnWin& w, QWidget* caller) { return w.DoCmd(caller, QStringLiteral("08")); });
  EXPECT_EQ(r.hex, QString());
}

// Three real pickers nested: each opens right of its opener with the same top, the two frames
// side by side, and they close from right to left. Opened from a window at the right edge of the
// screen, each opens left of its opener instead, never over it.
TEST(PickerFrame, NestedPickersStandSideBySideAndCloseRightToLeft) {
  struct HideLog : QObject {
    QStringList order;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
        order << o->objectName();
      return false;
    }
  };
  kwtest::FakePlatformServices services;
  const QRect screen(0, 0, 1000, 700);
  services.screenList = {screen};
  const struct {
    const char* name;
    QRect caller;  // its inside
    bool rightward;
  } rows[] = {
      {"room on the right", {40, 60, 120, 300}, true},
      {"the caller at the right edge", {878, 60, 120, 300}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HideLog log;
    qApp->installEventFilter(&log);
    QRect how, what, num;
    QMargins frameOf;  // the frame every window here gets
    QWidget caller;
    caller.setGeometry(row.caller);
    caller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
    QHowWin w(&caller);
    ModalScript script({
        [&](QWidget* m) {
          // Each on the screen first: placed by the frame it really has.
          ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
          how = m->geometry();
          frameOf = QMargins(m->geometry().left() - m->frameGeometry().left(),
                             m->geometry().top() - m->frameGeometry().top(),
                             m->frameGeometry().right() - m->geometry().right(),
                             m->frameGeometry().bottom() - m->geometry().bottom());
          key(m, Qt::Key_Return);  // LET
        },
        [&](QWidget* m) {
          ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
          what = m->geometry();
          key(m, Qt::Key_Return);  // NUMBER
        },
        [&](QWidget* m) {
          ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
          num = m->geometry();
          typeAndReturn(QStringLiteral("7"))(m);
        },
    });
    const QString hex = w.DoCmd(&caller, QStringLiteral("0100"));
    qApp->removeEventFilter(&log);
    EXPECT_EQ(hex, QStringLiteral("0900010007000000"));
    // Side by side, the frames touching (never one over the other), the tops level.
    const auto frame = [&frameOf](const QRect& inside) { return inside.marginsAdded(frameOf); };
    const QRect opener[] = {caller.geometry(), how, what}, opened[] = {how, what, num};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(screen.contains(frame(opened[i])));
      const bool right = frame(opened[i]).left() == frame(opener[i]).right() + 1;
      const bool left = frame(opened[i]).right() + 1 == frame(opener[i]).left();
      EXPECT_TRUE(row.rightward ? right : left) << "beside its opener, the frames touching";
      EXPECT_EQ(opened[i].top(), row.caller.top());
    }
    EXPECT_EQ(log.order, (QStringList{"QNumWin", "QWhatWin", "QHowWin"}));
  }
}
