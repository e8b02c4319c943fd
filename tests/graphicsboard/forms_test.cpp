// The RevIdoz command forms: the command table, the writers of the three forms and the reader.
#include "graphicsboard/RevIdozForms.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, and QByteArray lives in the global
// namespace, so the function has to stand there too. Inside the unnamed namespace below it would
// be passed over, and failures would print in the library's default format.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }

namespace {

using namespace revidozforms;

// Builds packets from readable pairs: hex("80 05 13 80 25") gives five bytes. Writing the digits
// as text also lets a packet hold zero bytes, which would end a plain C string at the first 00.
QByteArray hex(const char* pairs) { return QByteArray::fromHex(QByteArray(pairs).replace(' ', "")); }

// 64 hex digits, one per pixel, which pack into 32 bytes. STAMP (6 + 32 = 38 bytes) and SPRITE
// USER (5 + 32 = 37 bytes) both carry this picture.
const QByteArray kPixels = "2282828222288822222282222202222020222022222202222202222022222022";
// The same picture as 32 CHR$ items: the digits are taken in pairs, so "2282..." becomes #22,#82.
// There is no comma at either end, because the examples add the one before it and the closing
// bracket after it.
const QByteArray kPixelItems =
    "#22,#82,#82,#82,#22,#28,#88,#22,#22,#22,#82,#22,#22,#02,#22,#20,#20,#22,#20,#22,#22,#22,#02,#22,#22,#02,#22,#20,"
    "#22,#22,#20,#22";

// Checks the table against a second, hand-written list and then writes each command with
// placeholder arguments, so that a length in the table that disagrees with what write() produces
// shows up as well.
TEST(FormsTable, CodesLengthsAndWords) {
  struct Row {
    int code;
    const char* words;
    // Counts the whole packet, including the leading 0x80, the length byte and the code: LINE is 3
    // + 5 arguments = 8. For the commands of varying length it is the shortest form, 6 for STAMPS
    // without its two further codes and 6 for MUSIC SCORE without a score.
    int length;
  };
  const Row rows[] = {{0x00, "CLEAR", 4},         {0x01, "LINE", 8},           {0x02, "STAMP", 38},
                      {0x03, "STAMP1", 14},       {0x04, "IMAGE", 4},          {0x05, "VIDEO", 4},
                      {0x06, "SPRITE START", 4},  {0x07, "SPRITE CREATE", 5},  {0x08, "SPRITE MOVE", 6},
                      {0x09, "SOUND", 11},        {0x0A, "SOUND1", 6},         {0x0B, "MUSIC SCORE", 6},
                      {0x0C, "MUSIC PLAY", 5},    {0x0D, "RESET", 3},          {0x0E, "CIRCLE", 7},
                      {0x0F, "OUT", 4},           {0x10, "SPRITE FLIP", 5},    {0x11, "SPRITE ROTATE", 5},
                      {0x12, "SPRITE USER", 37},  {0x13, "BPS", 5},            {0x14, "STAMPS", 6},
                      {0x15, "MUSIC LOAD", 5}};
  // The loop only proves that the listed codes exist. Comparing the sizes first catches a command
  // added to the table but not to this list.
  ASSERT_EQ(commandTable().size(), std::size(rows));
  for (const Row& r : rows) {
    const CommandSpec* spec = commandByCode(r.code);
    ASSERT_NE(spec, nullptr) << r.code;
    EXPECT_STREQ(spec->words, r.words);
    EXPECT_EQ(spec->length, r.length) << r.words;
    // A command written with zero arguments of the right shape has its table length.
    std::vector<QByteArray> args;
    // One argument per kind, sized so that the packet comes out at its table length. StampsCode
    // gets no argument at all, which selects the 6-byte STAMPS, and an empty Score adds no bytes
    // to MUSIC SCORE.
    for (ArgKind k : spec->args) {
      // Two digits make one byte, so 32 data bytes need 64 digits. The Rate below is a single
      // argument of four digits that fills two bytes, which is how BPS reaches 3 + 2 = 5.
      if (k == ArgKind::Data) args.push_back(QByteArray(spec->dataBytes * 2, '0'));
      else if (k == ArgKind::Rate) args.push_back("0000");
      else if (k == ArgKind::Score) args.push_back({});
      else if (k != ArgKind::StampsCode) args.push_back("00");
    }
    const Written w = write(r.code, args);
    EXPECT_EQ(w.RawPacket.size(), r.length) << r.words;
    // Byte 1 of a packet holds the packet's own total length. The cast matters because char may be
    // signed, and a byte above 0x7F would then compare as negative.
    EXPECT_EQ(quint8(w.RawPacket[1]), r.length) << r.words;
    EXPECT_EQ(quint8(w.RawPacket[2]), r.code) << r.words;
  }
  // 0x16 is the first code past the table and -1 lies below it. Both must give a null pointer and
  // not a neighbouring entry.
  EXPECT_EQ(commandByCode(0x16), nullptr);
  EXPECT_EQ(commandByCode(-1), nullptr);
}

// One command with its arguments and the two written forms expected for it. The spelling of the
// CHR$ items counts: CLEAR writes 00 as #0, SOUND writes 04 as #04, and the two further STAMPS
// codes stand there without "#".
struct Example {
  int code;
  // In the order write() takes them, as digits and not as numbers, so that leading zeros and
  // letter case can be carried through. A score is the exception: it is given as plain characters,
  // and the text form shows it as hex pairs.
  std::vector<QByteArray> args;
  QByteArray text;
  QByteArray chr;
};

// The examples of the assistant's forms, verbatim.
const Example kExamples[] = {
    {0x00, {"00"}, "PC CLEAR 00", "CHR$(#80,4,0,#0)"},
    {0x01, {"14", "05", "3C", "28", "00"}, "PC LINE 14 05 3C 28 00", "CHR$(#80,8,1,#14,#5,#3C,#28,#0)"},
    {0x0E, {"28", "16", "14", "02"}, "PC CIRCLE 28 16 14 02", "CHR$(#80,7,#E,#28,#16,#14,#2)"},
    {0x03, {"28", "16", "01", "FF00FF00FF00FF00"}, "PC STAMP1 28 16 01 FF00FF00FF00FF00",
     "CHR$(#80,#E,3,#28,#16,#1,#FF,#00,#FF,#00,#FF,#00,#FF,#00)"},
    {0x14, {"28", "16", "00"}, "PC STAMPS 28 16 00", "CHR$(#80,6,#14,#28,#16,#00)"},
    {0x14, {"28", "16", "1A", "01", "02"}, "PC STAMPS 28 16 1A 01 02", "CHR$(#80,8,#14,#28,#16,#1A,01,02)"},
    {0x04, {"03"}, "PC IMAGE 03", "CHR$(#80,4,4,#3)"},
    {0x05, {"01"}, "PC VIDEO 01", "CHR$(#80,4,5,#1)"},
    {0x06, {"1A"}, "PC SPRITE START 1A", "CHR$(#80,4,6,#1A)"},
    {0x07, {"0C", "2B"}, "PC SPRITE CREATE 0C 2B", "CHR$(#80,5,7,#C,#2B)"},
    {0x08, {"0C", "28", "16"}, "PC SPRITE MOVE 0C 28 16", "CHR$(#80,6,8,#C,#28,#16)"},
    {0x10, {"0C", "01"}, "PC SPRITE FLIP 0C 01", "CHR$(#80,5,#10,#C,#1)"},
    {0x11, {"0C", "03"}, "PC SPRITE ROTATE 0C 03", "CHR$(#80,5,#11,#C,#3)"},
    {0x09, {"04", "00", "04", "00", "04", "00", "04", "00"}, "PC SOUND 04 00 04 00 04 00 04 00",
     "CHR$(#80,#B,9,#04,#00,#04,#00,#04,#00,#04,#00)"},
    {0x0A, {"02", "05", "15"}, "PC SOUND1 02 05 15", "CHR$(#80,6,#A,#02,#05,#15)"},
    {0x0B, {"00", "01", "30", "$CDEFGAB>C"}, "PC MUSIC SCORE 00 01 30 24 43 44 45 46 47 41 42 3E 43",
     "CHR$(#80,#10,#B,#00,#01,#30,#24,#43,#44,#45,#46,#47,#41,#42,#3E,#43)"},
    {0x0B, {"00", "00", "00", ""}, "PC MUSIC SCORE 00 00 00", "CHR$(#80,#6,#B,#00,#00,#00)"},
    {0x0C, {"01", "02"}, "PC MUSIC PLAY 01 02", "CHR$(#80,5,#C,#01,#02)"},
    {0x15, {"02", "03"}, "PC MUSIC LOAD 02 03", "CHR$(#80,5,#15,#02,#03)"},
    {0x0D, {}, "PC RESET", "CHR$(#80,3,#D)"},
    {0x0F, {"81"}, "PC OUT 81", "CHR$(#80,4,#F,#81)"},
    {0x13, {"2580"}, "PC BPS 2580", "CHR$(#80,5,#13,#80,#25)"},
    {0x02, {"28", "16", "00", kPixels}, "PC STAMP 28 16 00 " + kPixels, "CHR$(#80,#26,2,#28,#16,#0," + kPixelItems + ")"},
    {0x12, {"FD", "05", kPixels}, "PC SPRITE USER FD 05 " + kPixels, "CHR$(#80,#25,#12,#FD,#5," + kPixelItems + ")"},
};

TEST(FormsWrite, ExamplesInTextAndChrForm) {
  for (const Example& e : kExamples) {
    // The arguments go to write() once and both forms come from that one result, so text and CHR$
    // are compared for the same call.
    const Written w = write(e.code, e.args);
    EXPECT_EQ(w.TextForm, e.text);
    EXPECT_EQ(w.ChrForm, e.chr) << e.text.toStdString();
  }
}

TEST(FormsWrite, RawPackets) {
  EXPECT_EQ(write(0x01, {"14", "05", "3C", "28", "00"}).RawPacket, hex("80 08 01 14 05 3C 28 00"));
  // The rate travels low byte first: 2580 is 0x2580 = 9600, so the packet carries 80 and then 25.
  EXPECT_EQ(write(0x13, {"2580"}).RawPacket, hex("80 05 13 80 25"));
  EXPECT_EQ(write(0x14, {"10", "08", "A3"}).RawPacket, hex("80 06 14 10 08 A3"));
  // With two further codes STAMPS grows from 6 bytes to 8, and the length byte follows it.
  EXPECT_EQ(write(0x14, {"10", "08", "A3", "01", "02"}).RawPacket, hex("80 08 14 10 08 A3 01 02"));
  // Pixel digits in pairs: "12..." gives the byte 0x12 first.
  EXPECT_EQ(write(0x02, {"00", "00", "00", "12" + QByteArray(62, '0')}).RawPacket.mid(6, 2), hex("12 00"));
}

TEST(FormsWrite, EdgeCases) {
  // SOUND1's lower-case pitch stays as copied.
  EXPECT_EQ(write(0x0A, {"03", "00", "0a"}).TextForm, "PC SOUND1 03 00 0a");
  // The pitch keeps its lower-case letter here as well, so the sound items are copied and not
  // rebuilt from a number.
  EXPECT_EQ(write(0x0A, {"03", "00", "0a"}).ChrForm, "CHR$(#80,6,#A,#03,#00,#0a)");
  // Pixel data of the wrong length: both forms carry the picture's length, padded with 0 digits
  // (a bare "#" is no number to the board) or cut, so the text form draws what the packet draws.
  struct Sized {
    const char* name;
    int code;
    std::vector<QByteArray> args;
    // Starts with a comma so that the match begins at an item boundary, and ends with the bracket
    // so that nothing may follow the last item.
    QByteArray itemsFrom;  // the packet items from the first data item on
    // The bytes after padding or cutting. Ten STAMP digits give 5 bytes and 27 zero bytes, 32
    // together; with 63 digits the lone last "7" becomes 0x70, since the 0 is added behind it.
    QByteArray raw;        // the packet's data bytes
  } const sized[] = {
      {"ten STAMP digits", 0x02, {"00", "00", "00", "0123456789"},
       ",#01,#23,#45,#67,#89" + QByteArray(",#00").repeated(27) + ")", hex("01 23 45 67 89") + QByteArray(27, 0)},
      {"63 SPRITE USER digits", 0x12, {"FD", "05", QByteArray(62, '1') + "7"},
       QByteArray(",#11").repeated(31) + ",#70)", QByteArray(31, 0x11) + char(0x70)},
      {"no STAMP1 digits", 0x03, {"00", "00", "01", ""}, QByteArray(",#00").repeated(8) + ")", QByteArray(8, 0)},
      {"70 STAMP digits", 0x02, {"00", "00", "00", QByteArray(64, '2') + "ABCDEF"},
       QByteArray(",#22").repeated(32) + ")", QByteArray(32, 0x22)},
      {"64 STAMP1 digits", 0x03, {"00", "00", "01", "0F" + QByteArray(62, 'E')},
       ",#0F" + QByteArray(",#EE").repeated(7) + ")", char(0x0F) + QByteArray(7, char(0xEE))},
  };
  for (const Sized& c : sized) {
    SCOPED_TRACE(c.name);
    const Written w = write(c.code, c.args);
    EXPECT_TRUE(w.ChrForm.endsWith(c.itemsFrom)) << w.ChrForm.toStdString();
    EXPECT_FALSE(w.ChrForm.contains("#,") || w.ChrForm.contains("#)")) << w.ChrForm.toStdString();
    EXPECT_TRUE(w.RawPacket.endsWith(c.raw));
    EXPECT_EQ(quint8(w.RawPacket[1]), w.RawPacket.size());
    // The expected text is derived from the packet bytes, so padding that reached only one of the
    // two forms would fail here.
    EXPECT_TRUE(w.TextForm.endsWith(" " + c.raw.toHex().toUpper())) << w.TextForm.toStdString();
    // Reading both forms back closes the circle: the picture drawn from the text must be the one
    // drawn from the packet.
    EXPECT_EQ(read(w.TextForm).data, read(w.RawPacket).data);
    EXPECT_EQ(read(w.ChrForm).status, Status::Done);
  }
  // A score longer than 64 bytes: 64 written, length 70 = #46; a multi-byte character counts
  // as its bytes.
  const Written longScore = write(0x0B, {"00", "00", "00", QByteArray(70, 'A')});
  // 6 bytes in front of the score plus 64 score bytes make 70, which is #46 in the length item.
  EXPECT_TRUE(longScore.ChrForm.startsWith("CHR$(#80,#46,#B,")) << longScore.ChrForm.toStdString();
  EXPECT_EQ(longScore.RawPacket.size(), 70);
  // The character is three bytes in UTF-8, E3 83 89, so the length on the next line is 6 + 3 = 9.
  EXPECT_EQ(write(0x0B, {"00", "00", "00", QStringLiteral("ド").toUtf8()}).TextForm, "PC MUSIC SCORE 00 00 00 E3 83 89");
  EXPECT_TRUE(write(0x0B, {"00", "00", "00", QStringLiteral("ド").toUtf8()}).ChrForm.startsWith("CHR$(#80,#9,#B,"));
  EXPECT_EQ(write(0x13, {"0960"}).ChrForm, "CHR$(#80,5,#13,#60,#09)");
  EXPECT_EQ(write(0x14, {"28", "16", "00", "00", "01"}).ChrForm, "CHR$(#80,8,#14,#28,#16,#00,00,01)");
}

// Each written form reads back to its code and values.
// A packet is told by its form: every command's written packet has it, and other lengths or
// codes have not.
TEST(FormsRead, PacketFormsAreTheWrittenOnes) {
  for (int code = 0; code <= 0x15; ++code) {
    SCOPED_TRACE(code);
    std::vector<QByteArray> args;
    // Here each kind gets a value, and pixel data gets 64 digits whatever the command needs;
    // write() cuts that to 8 bytes for STAMP1.
    for (const ArgKind kind : commandByCode(code)->args)
      args.push_back(kind == ArgKind::Data ? QByteArray(64, '1') : QByteArray(kind == ArgKind::Rate ? "0960" : "01"));
    const QByteArray raw = write(code, args).RawPacket;
    EXPECT_TRUE(isPacketForm(code, int(raw.size())));
    // One byte more is wrong for the other commands, but a score may have any length from 0 to 64
    // bytes. The score "01" makes 8 bytes and 9 would still be valid, so 70 are added to pass the
    // limit of 70.
    EXPECT_FALSE(isPacketForm(code, int(raw.size()) + (code == 0x0B ? 70 : 1)));
    // Two bytes cannot even hold the start byte, the length and the code.
    EXPECT_FALSE(isPacketForm(code, 2));
  }
  EXPECT_TRUE(isPacketForm(0x14, 6));
  EXPECT_TRUE(isPacketForm(0x14, 8));
  // The two further STAMPS codes come together or not at all, so 7 bytes is no form between 6 and
  // 8.
  EXPECT_FALSE(isPacketForm(0x14, 7));
  EXPECT_TRUE(isPacketForm(0x0B, 6 + 64));
  EXPECT_FALSE(isPacketForm(0x0B, 6 + 65));
  EXPECT_FALSE(isPacketForm(0x16, 4));
  EXPECT_FALSE(isPacketForm(-1, 4));
  EXPECT_FALSE(isPacketForm(0x00, 16));  // CHR$(#80,#10,0,2)
}

TEST(FormsRead, WrittenFormsReadBack) {
  for (const Example& e : kExamples) {
    const Written w = write(e.code, e.args);
    for (const QByteArray& line : {w.TextForm, w.ChrForm, w.RawPacket}) {
      const Command c = read(line);
      if (e.code >= 0x09 && e.code <= 0x0C) {
        // Sound and music: the text form names no command the simulator reads.
        continue;
      }
      // MUSIC LOAD can be written, but the reader answers Ignored to its text, its CHR$ line and
      // its packet alike.
      if (e.code == 0x15) {
        EXPECT_EQ(c.status, Status::Ignored);
        continue;
      }
      ASSERT_EQ(c.status, Status::Done) << line.toStdString();
      EXPECT_EQ(c.code, e.code) << line.toStdString();
    }
    const Command t = read(w.TextForm), h = read(w.ChrForm), r = read(w.RawPacket);
    if (t.status == Status::Done && e.code != 0x0B) {
      EXPECT_EQ(t.values, h.values) << e.text.toStdString();
      EXPECT_EQ(t.values, r.values) << e.text.toStdString();
      // Only the text form's data is upper-cased before the comparison, so it may keep the case it
      // was typed in. The CHR$ and packet data have to agree digit for digit as they are.
      EXPECT_EQ(t.data.toUpper(), h.data) << e.text.toStdString();
      EXPECT_EQ(h.data, r.data) << e.text.toStdString();
    }
  }
}

TEST(FormsRead, RecognisesAndRefuses) {
  struct Case {
    QByteArray line;
    Status status;
    // The code and the values are compared for Done rows only; for the other rows the status is
    // what counts.
    int code;
    std::vector<std::int64_t> values;
  };
  // The rows fix fine points of the grammar. A length item of 99 does not matter in CHR$, but a
  // raw packet whose length byte says 5 needs 5 bytes. A backquote starts a binary number, `1010 =
  // 10. A blank before #A makes the item 0. OUT keeps the low byte, 1FF giving FF. The rate's
  // items join as low + 256 * high, so #C2,1 is 194 + 256 = 450 = 0x1C2.
  const Case cases[] = {
      {"pc clear 0a", Status::Done, 0, {10}},
      {"REVIDOZ CLEAR 0A", Status::Done, 0, {10}},
      {"PC CLEAR 0A 55", Status::Done, 0, {10}},
      {"CHR$(128,4,0,10)", Status::Done, 0, {10}},
      {"chr$(#80,4,0,#a)", Status::Done, 0, {10}},
      {"CHR$(#80,4,0,`1010)", Status::Done, 0, {10}},
      {"CHR$(#80,99,0,#A)", Status::Done, 0, {10}},
      {"CHR$(#80,4,0, #A)", Status::Done, 0, {0}},
      {hex("80 04 00 0A"), Status::Done, 0, {10}},
      {hex("80 05 00 0A 01"), Status::Done, 0, {10}},
      {"PC  CLEAR 0A", Status::Ignored, -1, {}},
      {hex("80 05 00 0A"), Status::Ignored, -1, {}},
      {"?CHR$(#80,4,0,#A)", Status::Ignored, -1, {}},
      {"", Status::Ignored, -1, {}},
      {"PC CLEAR", Status::MissingArgument, 0, {}},
      {hex("80 03 00"), Status::MissingArgument, 0, {}},
      {"PC SPRITE", Status::MissingArgument, -1, {}},
      {"PC STAMPS 10 08 A3", Status::Done, 0x14, {16, 8, 0xA3, 0, 0}},
      {"PC STAMPS 10 08 A3 01", Status::Ignored, 0x14, {}},
      {"PC STAMPS 10 08 A3 ", Status::Ignored, 0x14, {}},
      {"PC OUT 1FF", Status::Done, 0x0F, {0xFF}},
      {"PC BPS 1C200", Status::Done, 0x13, {115200}},
      {hex("80 05 13 80 25"), Status::Done, 0x13, {9600}},
      {"PC CLEAR #1F", Status::Done, 0, {0}},
      {"PC CLEAR 0001", Status::Done, 0, {1}},
      {"CHR$(#80,4,0.5,#A)", Status::Ignored, -1, {}},
      {"CHR$(#80,4,0,10.9)", Status::Done, 0, {10}},
      {"CHR$(#80,4,0,-3.9)", Status::Done, 0, {-3}},
      {"PC SOUND 04 3B 04 3B 04 3B 04 3B", Status::Ignored, -1, {}},
      {hex("80 05 0C 01 00"), Status::Done, 0x0C, {}},
      {hex("80 05 15 01 00"), Status::Ignored, 0x15, {}},
      {"PC CLEAR FFFFFFFFFFFFFFFFFFFF", Status::Done, 0, {std::numeric_limits<std::int64_t>::max()}},
      // The rate's two items saturate together as every value does, never wrapping negative.
      {"CHR$(#80,5,#13,#7FFFFFFFFFFFFFFF,1)", Status::Done, 0x13, {std::numeric_limits<std::int64_t>::max()}},
      {"CHR$(#80,5,#13,0,#7FFFFFFFFFFFFFFF)", Status::Done, 0x13, {std::numeric_limits<std::int64_t>::max()}},
      {"CHR$(#80,5,#13,0,-9223372036854775807)", Status::Done, 0x13, {std::numeric_limits<std::int64_t>::min()}},
      {"CHR$(#80,5,#13,#C2,1)", Status::Done, 0x13, {0x1C2}},
  };
  for (const Case& c : cases) {
    const Command cmd = read(c.line);
    // The line is printed as hex and as text, because a raw packet has unprintable bytes and a
    // typed line is hard to read in hex.
    EXPECT_EQ(cmd.status, c.status) << c.line.toHex(' ').toStdString() << " " << c.line.toStdString();
    if (c.status == Status::Done) {
      EXPECT_EQ(cmd.code, c.code) << c.line.toStdString();
      EXPECT_EQ(cmd.values, c.values) << c.line.toStdString();
    }
  }
}

TEST(FormsRead, StampPacketCarriesItsDigits) {
  const QByteArray packet = write(0x02, {"02", "03", "00", kPixels}).RawPacket;
  ASSERT_EQ(packet.size(), 38);
  const Command c = read(packet);
  ASSERT_EQ(c.status, Status::Done);
  // The 32 data bytes come back as 64 digits, in the same form in which they were handed to
  // write().
  EXPECT_EQ(c.data, kPixels);
  EXPECT_EQ(c.values, (std::vector<std::int64_t>{2, 3, 0}));
}

// Random lines, 16-digit words among them, never crash the reader (the sanitizer build runs
// this too), and whatever it takes for a command has the shape of that command.
TEST(FormsRead, RandomLinesGiveWellFormedCommands) {
  std::uint32_t seed = 12345;
  // A linear congruential generator on 32 bits, where the wrap-around is well defined for unsigned
  // numbers. With the fixed seed each run produces the same lines, so a failure can be repeated;
  // an added or removed call to next() changes the lines that follow.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // Valid beginnings, one of them the start byte of a packet, take the lines past the first check
  // of the reader. The empty one leaves the line wholly random.
  const char* starts[] = {"PC ", "CHR$(#80,", "\x80", "REVIDOZ SPRITE ", ""};
  std::size_t total = 0;
  int done = 0;
  while (total < 1'000'000) {
    QByteArray line = starts[next() % 5];
    const int n = int(next() % 60);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t r = next();
      if (r % 13 == 0) {
        // A word of 16 hex digits, as a 64-bit value is written, with or without "#".
        if (r & 0x100) line += '#';
        for (int d = 0; d < 16; ++d) line += "0123456789ABCDEF"[next() % 16];
        line += "  ,"[next() % 3];
        continue;
      }
      // Bit 0 picks between the 22 characters that commands are made of and an arbitrary byte. The
      // character is taken from the bits above 8, since bit 0 is already used up by that choice.
      line += (r & 1) ? char("0123456789ABCDEF ,#`.-"[(r >> 8) % 22]) : char(r >> 16);
    }
    // A random length byte would seldom match the line, so about half of the packets get their
    // real length. The size check keeps index 1 inside the line.
    if (!line.isEmpty() && quint8(line[0]) == 0x80 && line.size() > 1 && (next() & 1)) line[1] = char(line.size());
    // The extra 1 lets an empty line count too, so the total grows on each pass and the loop ends.
    total += std::size_t(line.size()) + 1;
    const Command cmd = read(line);
    if (cmd.status != Status::Done) continue;
    ++done;
    const CommandSpec* spec = commandByCode(cmd.code);
    ASSERT_NE(spec, nullptr) << line.toHex(' ').toStdString();
    EXPECT_NE(cmd.code, 0x15);
    EXPECT_NE(cmd.form, Form::None);
    // Two digits for each data byte, and an empty string for a command without data, where
    // dataBytes is 0.
    EXPECT_EQ(cmd.data.size(), 2 * spec->dataBytes) << line.toHex(' ').toStdString();
    for (char c : cmd.data) {
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << line.toStdString();
    }
    if (cmd.code == 0x0F) {
      ASSERT_EQ(cmd.values.size(), 1u);
      EXPECT_GE(cmd.values[0], 0);
      EXPECT_LE(cmd.values[0], 255);
    }
    // The two rate items of CHR$ and the two rate bytes of a packet are joined into one value.
    if (cmd.code == 0x13) {
      EXPECT_EQ(cmd.values.size(), 1u);
    }
    // The short STAMPS is filled up with zeros: 10 08 A3 reads as 16, 8, 163, 0, 0.
    if (cmd.code == 0x14) {
      EXPECT_EQ(cmd.values.size(), 5u);
    }
    // A raw packet carries bytes: none of its values can be negative.
    if (cmd.form == Form::RawPacket) {
      for (std::int64_t v : cmd.values) EXPECT_GE(v, 0) << line.toHex(' ').toStdString();
    }
  }
  EXPECT_GT(done, 100);  // the generator reaches real commands, not only refusals
}

}  // namespace
