// The real interpreter prints the CHR$ form of CLEAR 10 as the packet 80 04 00 0A and a line
// end; the packet's own 0x0A must not cut it on its way to the monitor. The terminal's local app
// mode hands the child's output to the monitor as received bytes; here the test hands them over
// through the same port. (A file of its own: the process helper's names clash with TestEnv's.)
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/PanMonWin.h"
#include "graphicsboard/RevIdozFeed.h"
#include "graphicsboard/RevIdozMonitorLink.h"
#include "platform/RevIdozMonitorPort.h"
#include "support/FakePlatformServices.h"
#include "support/OvProcess.h"
#include "support/VirtualClock.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class OrvaneMonitorTest : public gbtest::GbTest {
protected:
  void SetUp() override {
    GbTest::SetUp();
    graphicsboard::installMonitorLink();
  }
  void TearDown() override {
    delete PanMonWin::existing();
    graphicsboard::monitorFeed().clear();
    kw::setRevIdozMonitorPort(nullptr);
    GbTest::TearDown();
  }
  kwtest::FakePlatformServices services;
};

TEST_F(OrvaneMonitorTest, PrintedPacketTurnsTheMonitorSkyBlue) {
  kw::revIdozMonitorPort()->show();
  PanMonWin& w = *PanMonWin::existing();
  QTemporaryDir home;
  const std::string path = home.path().toStdString();
  kwtest::OvProcess app({}, {"HOME=" + path, "XDG_DATA_HOME=" + path + "/data"});
  ASSERT_TRUE(app.readUntil("OK\n"));
  app.take();
  app.write("?CHR$(#80,4,0,#A)\n");
  ASSERT_TRUE(app.readUntil("OK\n"));
  const std::string out = app.take();
  const QByteArray bytes(out.data(), qsizetype(out.size()));
  ASSERT_TRUE(bytes.contains(gbtest::hex("80 04 00 0A"))) << bytes.toHex(' ').toStdString();
  kw::revIdozMonitorPort()->SetRevIdozData(bytes);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return gbtest::allOf(w.pcv->grab().toImage().convertToFormat(QImage::Format_RGB32), QColor(67, 175, 215));
  }));
  EXPECT_TRUE(services.messages().isEmpty());
}

// A board program that prints packets whose rest reads as a command, each followed by lines, run
// by the real interpreter; its output reaches the monitor a byte per read, each byte within the
// packet's wait: the packet runs whole and once, and each line after it once.
TEST_F(OrvaneMonitorTest, PrintedPacketsFedAByteAPerReadRunWhole) {
  const QList<QByteArray> sent{"PC CLEAR 05", "PC CLEAR 06", "PC CLEAR 07"};
  for (const revidozforms::Written& written : gbtest::packetsWhoseRestReadsAsACommand()) {
    SCOPED_TRACE(written.ChrForm.toStdString());
    // A board of its own for each: the interpreter's screen keeps a control byte it printed.
    QTemporaryDir home;
    const std::string path = home.path().toStdString();
    kwtest::OvProcess app({}, {"HOME=" + path, "XDG_DATA_HOME=" + path + "/data"});
    ASSERT_TRUE(app.readUntil("OK\n"));
    app.take();
    std::string program = "10 ?" + written.ChrForm.toStdString() + "\n";
    for (qsizetype i = 0; i < sent.size(); ++i)
      program += std::to_string(20 + 10 * i) + " ?\"" + sent[i].toStdString() + "\"\n";
    app.write(program + "RUN\n");
    ASSERT_TRUE(app.readUntil(sent.last().toStdString() + "\nOK\n"));
    const std::string out = app.take();
    const QByteArray printed(out.data(), qsizetype(out.size()));
    ASSERT_TRUE(printed.contains(written.RawPacket)) << printed.toHex(' ').toStdString();

    kwtest::VirtualClock clock;
    RevIdozFeed feed;
    QList<QByteArray> lines;
    feed.execute = [&lines](const QByteArray& line) {
      lines << line;
      return revidozforms::Status::Done;
    };
    for (const char b : printed) {
      feed.SetRevIdozData(QByteArray(1, b));
      clock.advance(RevIdozFeed::kPacketWaitMs - 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return feed.mPCData().empty(); }));
    EXPECT_EQ(lines, QList<QByteArray>{written.RawPacket} + sent);
  }
}

// A sprite sheet that cannot be had: one message, no set-up; the next opening tries again.
TEST_F(OrvaneMonitorTest, FailedSetUpShowsOneMessageAndRetries) {
  revidozmodule::setSheetSources([] { return QImage(); }, gbtest::markedImageSheet);
  kw::revIdozMonitorPort()->show();
  EXPECT_EQ(services.messages().size(), 1);
  EXPECT_FALSE(revidozmodule::gPcInited);
  delete PanMonWin::existing();
  revidozmodule::setSheetSources(gbtest::markedSpriteSheet, gbtest::markedImageSheet);
  kw::revIdozMonitorPort()->show();
  EXPECT_TRUE(revidozmodule::gPcInited);
  EXPECT_EQ(services.messages().size(), 1);
}

}  // namespace
