// Every picker as it shows, in English and in kana, through the layout check and saved under the
// build's screenshots folder for a person to look at: nothing cut, nothing overlapping.
#include "PickerTestUtil.h"

#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "support/ScreenshotRun.h"
#include "tile/QItemWin.h"
#include "tile/QSpelItemWin.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

#include <QPainter>

#include <gtest/gtest.h>

using namespace pickertest;

TEST(PickerShots, EveryPickerInTwoVocabularies) {
  boardFonts();
  const QString folder = kwtest::shotFolder();
  const PickerCall calls[] = {
      {"QSpelItemWin", {}},
      {"QSpelIWin", {"1 LED ON\n2 END"}},
      {"QOnOffWin", {"01", "01"}},
      {"QOutWin", {"02"}},
      {"QOutpWin", {"1A"}},
      {"QItemWin", {}, 0},
      {"QHowWin", {"0100"}},
      {"QWhatWin", {"0F", "01", "Value?"}},
      {"QNumWin", {}},
      {"QPwmWin", {"03"}},
      {"QPwmFrqWin", {"03", "0200"}},
      {"QWaitWin", {"04"}},
      {"QChWin", {"20"}},
      {"QInWin", {"06"}},
      {"QAnaWin", {"07"}},
      {"QGotoWin", {"05", "1 Turn LED on : SPELL > LED > ON\n2 Wait 1 sec : SPELL > WAIT > 1 sec"}},
      {"QWhatIsWin", {"10", "0100"}},
      {"QBtnWin", {"08"}},
      {"QLRunWin", {"16"}},
      {"QXYZWin", {"1C"}},
      {"QPrintWin", {"13"}},
      {"QDrawWin", {"21"}},
  };
  for (int vocabulary : {0, 2}) {
    Vocabulary vocab(vocabulary);
    std::vector<QImage> shots;
    ExtendedBoard board(true);
    for (const PickerCall& call : calls) {
      SCOPED_TRACE(call.picker.toStdString());
      QImage shot;
      ModalScript script({[&](QWidget* w) {
        if (call.picker == QLatin1String("QDrawWin")) {
          // A few dots on, to show both states.
          for (const char* name : {"qd0", "qd6", "qd12", "qd18", "qd24"})
            QTest::mouseClick(w->findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton, {}, QPoint(10, 10));
        }
        kwtest::expectWholeLayout(w, QStringLiteral("%1 in vocabulary %2").arg(call.picker).arg(vocabulary));
        shot = w->grab().toImage();
        key(w, Qt::Key_Escape);
      }});
      QWidget caller;
      caller.setGeometry(10, 10, 100, 100);
      if (call.picker == QLatin1String("QSpelItemWin")) {
        QSpelItemWin w;
        w.setGeometry(10, 10, w.width(), w.height());
        w.DoCmd(QString());
      } else {
        realPickers().open(&caller, call);
      }
      ASSERT_FALSE(shot.isNull());
      EXPECT_TRUE(kwtest::showsSomething(shot));
      shot.save(QStringLiteral("%1/picker-%2-%3.png").arg(folder, call.picker).arg(vocabulary));
      shots.push_back(shot);
    }
    // All of one vocabulary on one sheet, in rows of eight.
    int width = 0, height = 0, rowWidth = 0, rowHeight = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      if (i % 8 == 0) height += rowHeight + 10, rowWidth = 0, rowHeight = 0;
      rowWidth += shots[i].width() + 10;
      rowHeight = std::max(rowHeight, shots[i].height());
      width = std::max(width, rowWidth);
    }
    height += rowHeight + 10;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    int x = 0, y = 0;
    rowHeight = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      if (i % 8 == 0 && i) x = 0, y += rowHeight + 10, rowHeight = 0;
      painter.drawImage(x, y, shots[i]);
      x += shots[i].width() + 10;
      rowHeight = std::max(rowHeight, shots[i].height());
    }
    painter.end();
    sheet.save(QStringLiteral("%1/pickers-all-%2.png").arg(folder).arg(vocabulary));
  }
}

// A chain of pickers opened from a window at the right edge of the screen, on a real display bare
// and under a window manager: each stands whole beside its opener, left of it, never over it, as
// the window system frames them. The picture is for a person to look at.
TEST(PickerScreens, AChainAtTheRightEdgeOnAVirtualDisplay) {
  if (!kwtest::screenshotChildFolder().isEmpty()) GTEST_SKIP() << "the child run takes the pictures";
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("PickerScreensChild.*"),
                                                  {QStringLiteral("picker-chain-at-the-right-edge.png")});
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(PickerScreensChild, AChainAtTheRightEdge) {
  const QString out = kwtest::screenshotChildFolder();
  if (out.isEmpty()) GTEST_SKIP() << "runs only as the screenshot child";
  boardFonts();
  const QRect area = kw::platform().screens().first();  // the display's own
  QWidget caller;
  caller.setWindowTitle(QStringLiteral("Caller"));
  caller.resize(200, 300);
  WinModule::PlaceOnScreen(&caller, QPoint(area.right() + 1, area.top() + 40));  // as far right as it fits
  caller.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
  std::vector<QRect> frames{caller.windowHandle()->frameGeometry()};
  QImage shot;
  const auto framed = [&frames](QWidget* m) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    frames.push_back(m->windowHandle()->frameGeometry());
  };
  ModalScript script({
      [&](QWidget* m) {
        framed(m);
        key(m, Qt::Key_Return);  // LET
      },
      [&](QWidget* m) {
        framed(m);
        key(m, Qt::Key_Return);  // NUMBER
      },
      [&](QWidget* m) {
        framed(m);
        shot = m->screen()->grabWindow(0).toImage();
        typeAndReturn(QStringLiteral("7"))(m);
      },
  });
  QHowWin w(&caller);
  EXPECT_EQ(w.DoCmd(&caller, QStringLiteral("0100")), QStringLiteral("0900010007000000"));
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].right(), area.right()) << "the caller stands at the right edge";
  for (std::size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(area.contains(frames[i]));
    EXPECT_LT(frames[i].right(), frames[i - 1].left()) << "left of its opener";
    EXPECT_EQ(frames[i].top(), frames[i - 1].top());
  }
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(out + QStringLiteral("/picker-chain-at-the-right-edge.png")));
}
