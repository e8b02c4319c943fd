// The LCD lines on the board's interpreter, the real Orvane_App: each notation's line stores the
// same bytes from #700 on.
#include "lcd/AqmWin.h"

#include "support/OvProcess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString line(AqmWin& w) { return w.AqmEF()->text(); }
}  // namespace

// The lines run on the board's interpreter: the bytes land from #700 on; POKE keeps the low byte.
TEST(AqmWin, LinesRunOnTheBoard) {
  QTemporaryDir home;
  kwtest::OvProcess board({}, {"HOME=" + home.path().toStdString(), "XDG_DATA_HOME=" + home.path().toStdString()});
  ASSERT_TRUE(board.readUntil("OK\n"));
  board.take();
  auto run = [&board](const QString& text) {
    board.write(text.toStdString() + "\n");
    EXPECT_TRUE(board.readUntil("OK\n")) << text.toStdString() << "\n" << board.output();
    return QString::fromStdString(board.take());
  };
  auto peeks = [&](int count) {
    QList<int> bytes;
    for (int i = 0; i < count; ++i) {
      const QStringList out = run(QStringLiteral("?PEEK(#%1)").arg(0x700 + i, 0, 16)).split(u'\n', Qt::SkipEmptyParts);
      bytes << (out.size() >= 2 ? out[out.size() - 2].trimmed().toInt() : -1);
    }
    return bytes;
  };
  AqmWin w;
  const QList<int> expected{64, 0, 2, 192, 57, 20, 112, 86, 108, 56, 12, 1};
  for (int notation : {0, 1, 2, 3}) {
    SCOPED_TRACE(notation);
    w.TypePM()->setCurrentIndex(notation);
    run(QStringLiteral("POKE #700,0,0,0,0,0,0,0,0,0,0,0,0"));
    const QString out = run(line(w));
    EXPECT_FALSE(out.contains(QStringLiteral("rror"))) << out.toStdString();
    EXPECT_EQ(peeks(12), expected);
  }
  // Eight DDRAM address slots in BIN make a 115-character line.
  w.TypePM()->setCurrentIndex(0);
  for (int i = 0; i < 8; ++i) w.PrisetPM(i)->setCurrentIndex(5);
  ASSERT_EQ(line(w).size(), 115);
  run(line(w));
  EXPECT_EQ(peeks(12), (QList<int>{64, 0, 2, 192, 128, 128, 128, 128, 128, 128, 128, 128}));
  // A CGRAM address of 200 gives 264, and the board stores its low byte.
  w.CgramEF()->setText(QStringLiteral("200"));
  w.TypePM()->setCurrentIndex(1);
  w.PrisetPM(0)->setCurrentIndex(9);
  run(line(w));
  EXPECT_EQ(peeks(5).last(), 8);
  board.closeInput();
  board.wait();
}
