// The assistant's packet form is board BASIC: the real interpreter prints it as the packet, and
// the packet draws what the text form draws.
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/RevIdozScreen.h"
#include "support/OvProcess.h"

#include <QTemporaryDir>

namespace {

class AssistantOnOrvane : public gbtest::GbTest {};

TEST_F(AssistantOnOrvane, PrintedPacketDrawsTheTextForm) {
  initMarked();
  panbuilders::PanState s;
  s.ColorPM[2] = 2;
  const revidozforms::Written circle = panbuilders::PCCircle(s);
  ASSERT_EQ(circle.ChrForm, "CHR$(#80,7,#E,#28,#16,#14,#2)");

  QTemporaryDir home;
  const std::string path = home.path().toStdString();
  kwtest::OvProcess app({}, {"HOME=" + path, "XDG_DATA_HOME=" + path + "/data"});
  ASSERT_TRUE(app.readUntil("OK\n"));
  app.take();
  // What Copy puts on the clipboard for the packet field, typed as a direct command.
  app.write("?" + circle.ChrForm.toStdString() + "\n");
  ASSERT_TRUE(app.readUntil("OK\n"));
  const std::string out = app.take();
  const QByteArray bytes(out.data(), qsizetype(out.size()));
  const QByteArray expected = gbtest::hex("80 07 0E 28 16 14 02 0A");
  ASSERT_TRUE(bytes.contains(expected)) << bytes.toHex(' ').toStdString();

  RevIdozScreen byPacket, byText;
  byPacket.Open();
  byText.Open();
  EXPECT_EQ(byPacket.Execute(expected.left(7)), revidozforms::Status::Done);
  EXPECT_EQ(byText.Execute(circle.TextForm), revidozforms::Status::Done);
  EXPECT_EQ(byPacket.composed(), byText.composed());
  RevIdozScreen untouched;
  untouched.Open();
  EXPECT_NE(byPacket.composed(), untouched.composed());

  // The text field's copy prints the command line itself.
  app.write("?\"PC CLEAR 00\"\n");
  ASSERT_TRUE(app.readUntil("OK\n"));
  EXPECT_NE(app.take().find("PC CLEAR 00\n"), std::string::npos);
}

// Pixel data shorter than a full picture: the board prints the whole packet, the missing
// pixels 0, instead of stopping at a bare "#".
TEST_F(AssistantOnOrvane, ShortPixelDataPrintsAWholePacket) {
  QTemporaryDir home;
  const std::string path = home.path().toStdString();
  kwtest::OvProcess app({}, {"HOME=" + path, "XDG_DATA_HOME=" + path + "/data"});
  ASSERT_TRUE(app.readUntil("OK\n"));
  app.take();
  struct Case {
    const char* name;
    revidozforms::Written written;
  } const cases[] = {
      {"SPRITE USER, 63 digits", revidozforms::write(0x12, {"FD", "05", QByteArray(62, '1') + "7"})},
      {"STAMP, 10 digits", revidozforms::write(0x02, {"28", "16", "00", "0123456789"})},
      {"STAMP1, 4 digits", revidozforms::write(0x03, {"28", "16", "01", "FF00"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.write("?" + c.written.ChrForm.toStdString() + "\n");
    ASSERT_TRUE(app.readUntil("OK\n"));
    const std::string out = app.take();
    const QByteArray bytes(out.data(), qsizetype(out.size()));
    EXPECT_EQ(bytes, c.written.RawPacket + "\nOK\n") << bytes.toHex(' ').toStdString();
    RevIdozScreen screen;
    screen.Open();
    EXPECT_EQ(screen.Execute(c.written.RawPacket), revidozforms::Status::Done);
  }
}

// The BPS rows as the board reads the copied packet: a rate prints exactly its packet; a text that
// is no rate gives no packet to copy at all.
TEST_F(AssistantOnOrvane, BpsPacketsAreTheRateOrNothing) {
  struct Case {
    const char* text;
    const char* packet;  // nullptr: refused
  } const cases[] = {{"fast", nullptr},          {"115 200", nullptr},         {"65536", nullptr},
                     {"9600", "80 05 13 80 25"}, {" 100000 ", "80 05 13 A0 86"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    panbuilders::PanState s;
    s.BpsCB = QString::fromUtf8(c.text);
    const revidozforms::Written w = *panbuilders::buildRow(panbuilders::kBpsRow, s);
    if (!c.packet) {
      EXPECT_TRUE(w.ChrForm.isEmpty());
      EXPECT_FALSE(panbuilders::fieldRefusal(panbuilders::kBpsRow, s).isEmpty());
      continue;
    }
    // A board of its own for each packet: the interpreter's screen keeps the control byte #13 it
    // printed, and the next typed line would meet it.
    QTemporaryDir home;
    const std::string path = home.path().toStdString();
    kwtest::OvProcess app({}, {"HOME=" + path, "XDG_DATA_HOME=" + path + "/data"});
    ASSERT_TRUE(app.readUntil("OK\n"));
    app.take();
    const std::string line = panbuilders::copyLine(1, QString::fromUtf8(w.ChrForm)).toStdString();
    app.write(line + "\n");
    ASSERT_TRUE(app.readUntil("OK\n")) << line;
    const std::string out = app.take();
    EXPECT_EQ(QByteArray(out.data(), qsizetype(out.size())), gbtest::hex(c.packet) + "\nOK\n");
  }
}

}  // namespace
