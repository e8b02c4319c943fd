// Every picker as it shows, in English and in kana, through the layout check and saved under the
// build's screenshots folder for a person to look at: nothing cut, nothing overlapping.
#include "PickerTestUtil.h"

#include "support/ScreenshotRun.h"
#include "tile/QSpelItemWin.h"

#include <QTest>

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
