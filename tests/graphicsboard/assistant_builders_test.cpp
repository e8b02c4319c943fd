// The command assistant's builders, decoder and page rules, driven from plain page states.
#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/PanDecode.h"
#include "graphicsboard/PanEditWinTables.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// gtest finds these printers by argument-dependent lookup, so they sit in the global namespace
// beside the Qt types and not in the anonymous one below. A failed comparison then shows the
// command as quoted text.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace panbuilders;

// 64 hex digits, two to a byte, so the packet form carries them as the 32 items of kPixelItems.
// The two constants must change together: "2282..." here is "#22,#82,..." there.
const QByteArray kPixels = "2282828222288822222282222202222020222022222202222202222022222022";
const QByteArray kPixelItems =
    "#22,#82,#82,#82,#22,#28,#88,#22,#22,#22,#82,#22,#22,#02,#22,#20,#20,#22,#20,#22,#22,#22,#02,#22,#22,#02,#22,#20,"
    "#22,#22,#20,#22";

struct Case {
  const char* name;
  int row;                                // command-list row 0-21
  // Left empty, the case runs on a default PanState, which is the opening state.
  std::function<void(PanState&)> change;  // from the opening state
  QByteArray text;
  // A null array, written {} in the tables, skips the packet check. An empty but non-null one
  // would still be compared.
  QByteArray chr;
};

// Builds a fresh PanState for each case, so no change leaks into the next one. Both forms are
// compared digit for digit, because zero padding and letter case are part of what is expected.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanState s;
    if (c.change) c.change(s);
    const auto w = buildRow(c.row, s);
    // The optional must hold a value before w is dereferenced below. A failure here leaves
    // runCases and drops the remaining cases, but the calling test goes on after the call.
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->TextForm, c.text);
    if (!c.chr.isNull()) {
      EXPECT_EQ(w->ChrForm, c.chr);
    }
  }
}

// In the packet form the second item is the byte count of the whole packet, the leading #80 and
// the count itself included. A line has three leading bytes and five arguments, hence 8; a stamp
// has six bytes before its 32 pixel bytes, hence 38, written #26.
TEST(AssistantBuilders, DrawingAndSystemCommands) {
  // A BPS value goes high byte first in the text and low byte first in the packet: 115200 is hex
  // 1C200, its low 16 bits are C200, and the items are #00,#C2. OUT makes one bit of each box, so
  // box index 7 alone gives 80. STAMPS grows from 6 to 8 bytes as soon as flip or turn is set, and
  // then carries both.
  runCases({
      {"clear on opening", 0, {}, "PC CLEAR 00", "CHR$(#80,4,0,#0)"},
      {"clear colour 10", 0, [](PanState& s) { s.ColorPM[0] = 10; }, "PC CLEAR 0A", "CHR$(#80,4,0,#A)"},
      {"line on opening", 1, {}, "PC LINE 14 05 3C 28 00", "CHR$(#80,8,1,#14,#5,#3C,#28,#0)"},
      {"empty coordinate", 1, [](PanState& s) { s.xyEF[0] = ""; }, "PC LINE 00 05 3C 28 00",
       "CHR$(#80,8,1,#0,#5,#3C,#28,#0)"},
      {"fraction cut", 1, [](PanState& s) { s.xyEF[1] = "7.9"; }, "PC LINE 14 07 3C 28 00",
       "CHR$(#80,8,1,#14,#7,#3C,#28,#0)"},
      {"x1 at 33", 1, [](PanState& s) { s.xyEF[0] = "33"; }, "PC LINE 21 05 3C 28 00", {}},
      {"circle", 2, [](PanState& s) { s.ColorPM[2] = 2; }, "PC CIRCLE 28 16 14 02", "CHR$(#80,7,#E,#28,#16,#14,#2)"},
      {"stamp on opening", 3, {}, "PC STAMP 28 16 00 " + kPixels, "CHR$(#80,#26,2,#28,#16,#0," + kPixelItems + ")"},
      {"stamp of 63 digits", 3, [](PanState& s) { s.DataCEF[0] = QString(62, u'0') + u'7'; },
       "PC STAMP 28 16 00 " + QByteArray(62, '0') + "70", {}},
      // A field's number past its slider's range is carried as the slider holds it, in both forms.
      {"x1 past the range", 1, [](PanState& s) { s.xyEF[0] = "809"; }, "PC LINE 50 05 3C 28 00",
       "CHR$(#80,8,1,#50,#5,#3C,#28,#0)"},
      {"y1 negative", 1, [](PanState& s) { s.xyEF[1] = "-1"; }, "PC LINE 14 00 3C 28 00",
       "CHR$(#80,8,1,#14,#0,#3C,#28,#0)"},
      {"radius below its range", 2, [](PanState& s) { s.xyEF[6] = ""; }, "PC CIRCLE 28 16 01 00",
       "CHR$(#80,7,#E,#28,#16,#1,#0)"},
      {"radius past a byte", 2, [](PanState& s) { s.xyEF[6] = "99999999999999999999"; }, "PC CIRCLE 28 16 F0 00",
       "CHR$(#80,7,#E,#28,#16,#F0,#0)"},
      {"stamp1", 4, [](PanState& s) { s.ColorPM[4] = 1; }, "PC STAMP1 28 16 01 FF00FF00FF00FF00",
       "CHR$(#80,#E,3,#28,#16,#1,#FF,#00,#FF,#00,#FF,#00,#FF,#00)"},
      {"stamps short", 5, {}, "PC STAMPS 28 16 00", "CHR$(#80,6,#14,#28,#16,#00)"},
      {"stamps flip on", 5, [](PanState& s) { s.mFlip[0] = 1; }, "PC STAMPS 28 16 00 01 00",
       "CHR$(#80,8,#14,#28,#16,#00,01,00)"},
      {"stamps turn only", 5, [](PanState& s) { s.mRotete[0] = 1; }, "PC STAMPS 28 16 00 00 01",
       "CHR$(#80,8,#14,#28,#16,#00,00,01)"},
      {"stamps flip off again", 5, [](PanState& s) { s.mFlip[0] = 0; }, "PC STAMPS 28 16 00",
       "CHR$(#80,6,#14,#28,#16,#00)"},
      {"image 3", 6, [](PanState& s) { s.ImageNumPM0 = 3; }, "PC IMAGE 03", "CHR$(#80,4,4,#3)"},
      {"video on opening", 7, {}, "PC VIDEO 00", "CHR$(#80,4,5,#0)"},
      {"reset", 19, [](PanState& s) { s.ColorPM.fill(7); }, "PC RESET", "CHR$(#80,3,#D)"},
      {"out none", 20, {}, "PC OUT 00", "CHR$(#80,4,#F,#0)"},
      {"out 1", 20, [](PanState& s) { s.OutPortCB[0] = true; }, "PC OUT 01", "CHR$(#80,4,#F,#1)"},
      {"out 8 alone", 20, [](PanState& s) { s.OutPortCB[7] = true; }, "PC OUT 80", "CHR$(#80,4,#F,#80)"},
      {"out all", 20, [](PanState& s) { s.OutPortCB.fill(true); }, "PC OUT FF", "CHR$(#80,4,#F,#FF)"},
      {"bps 115200", 21, {}, "PC BPS C200", "CHR$(#80,5,#13,#00,#C2)"},
      {"bps 2400", 21, [](PanState& s) { s.BpsCB = "2400"; }, "PC BPS 0960", "CHR$(#80,5,#13,#60,#09)"},
      {"bps 9600", 21, [](PanState& s) { s.BpsCB = "9600"; }, "PC BPS 2580", "CHR$(#80,5,#13,#80,#25)"},
      {"bps 921600", 21, [](PanState& s) { s.BpsCB = "921600"; }, "PC BPS 1000", "CHR$(#80,5,#13,#00,#10)"},
      {"bps 100000", 21, [](PanState& s) { s.BpsCB = "100000"; }, "PC BPS 86A0", "CHR$(#80,5,#13,#A0,#86)"},
      {"bps with blanks around", 21, [](PanState& s) { s.BpsCB = " 9600 "; }, "PC BPS 2580", {}},
  });
}

// A BPS text that is no whole rate writes no command: the board would take the leading number
// ("115 200" as 115) or 0 ("fast") and lose its serial line until reset. The refusal names the field.
TEST(AssistantBuilders, BpsTextThatIsNoRateWritesNothing) {
  // These show that a rate is read more strictly than a coordinate, where "7.9" is cut to 7: here
  // a fraction, a unit, an exponent or an inner blank refuses the text. Blanks around a number are
  // still accepted, as the " 9600 " case above shows.
  for (const char* text : {"fast", "115 200", "abc", "-1", "9600.7", "0", "", "9600bps", "1e5"}) {
    SCOPED_TRACE(text);
    PanState s;
    s.BpsCB = QString::fromUtf8(text);
    const auto w = panbuilders::buildRow(panbuilders::kBpsRow, s);
    // A refused rate still gives an engaged optional, with empty forms inside. An empty optional
    // is the answer for a row number outside the list, so callers have to tell the two apart.
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->TextForm.isEmpty());
    EXPECT_TRUE(w->ChrForm.isEmpty());
    const QString refusal = panbuilders::fieldRefusal(panbuilders::kBpsRow, s);
    // The refusal quotes the field as it was typed, so the expected text is put together from
    // BpsCB itself.
    EXPECT_TRUE(refusal.startsWith("BPS: \"" + s.BpsCB + "\" is not a rate")) << refusal.toStdString();
  }
  PanState ok;
  ok.BpsCB = "9600";
  EXPECT_TRUE(panbuilders::fieldRefusal(panbuilders::kBpsRow, ok).isEmpty());
  // Other pages read no rate.
  ok.BpsCB = "fast";
  EXPECT_TRUE(panbuilders::fieldRefusal(0, ok).isEmpty());
}

// The command carries a rate's low 16 bits: a rate whose low 16 bits are all 0 would tell the
// board a rate of 0, and is refused as text that is no rate is, naming the field. Every rate the
// list offers, and a typed rate whose low bits are not all 0, build the rate's low 16 bits.
TEST(AssistantBuilders, BpsRefusesARateTheCommandWouldCarryAsZero) {
  // 65536, 131072 and 196608 are one, two and three times 65536, so their low 16 bits are 0.
  // 4294967296 is 2 to the 32nd, which also needs more than 32 bits to be read correctly.
  for (const char* text : {"65536", "131072", " 196608 ", "4294967296", "0"}) {
    SCOPED_TRACE(text);
    PanState s;
    s.BpsCB = QString::fromUtf8(text);
    const auto w = buildRow(kBpsRow, s);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->TextForm.isEmpty()) << w->TextForm.toStdString();
    EXPECT_TRUE(w->ChrForm.isEmpty()) << w->ChrForm.toStdString();
    // The raw bytes must be empty along with the two texts, or a caller that sends RawPacket would
    // still pass on a rate of 0.
    EXPECT_TRUE(w->RawPacket.isEmpty());
    const QString refusal = fieldRefusal(kBpsRow, s);
    EXPECT_TRUE(refusal.startsWith("BPS: \"" + s.BpsCB + "\"")) << refusal.toStdString();
  }
  // The rates come from the table itself, so one added there is checked here too, once the count
  // of 14 is brought up to date.
  QStringList rates = paneditwin::rowsOf(paneditwin::Rows::Rates);
  ASSERT_EQ(rates.size(), 14);
  // Typed rates at the edges of the 16-bit word: 65537 leaves 0001, 131071 leaves FFFF, and 1 is
  // the smallest rate that leaves something.
  rates << "65537" << "131071" << "1";
  for (const QString& rate : rates) {
    SCOPED_TRACE(rate.toStdString());
    PanState s;
    s.BpsCB = rate;
    EXPECT_TRUE(fieldRefusal(kBpsRow, s).isEmpty());
    // The expected word is worked out here by arithmetic instead of being listed. For 115200 the
    // remainder is 49664, which is C200.
    const unsigned low = unsigned(rate.toLongLong() % 65536);
    // Stops the test if the table gains a rate that the command would carry as 0, since the checks
    // below have no valid command to expect for it.
    ASSERT_NE(low, 0u);
    // Padding to four digits lets the word be split into two bytes below: 2400 gives "0960", so
    // the packet ends in #60,#09. Without the padding, left(2) would take "96".
    const QByteArray word = QByteArray::number(low, 16).toUpper().rightJustified(4, '0');
    const auto w = buildRow(kBpsRow, s);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TextForm, "PC BPS " + word);
    EXPECT_EQ(w->ChrForm, "CHR$(#80,5,#13,#" + word.right(2) + ",#" + word.left(2) + ")");
  }
}

// The packet form of a short data text: as many items as bytes, the missing digits 0.
TEST(AssistantBuilders, ShortDataTexts) {
  // With 63 digits the last byte has only its high digit. The 7 stays in that place and the 0 is
  // added after it, giving #70 and not #07.
  PanState s;
  s.DataCEF[0] = QString(62, u'0') + u'7';
  EXPECT_TRUE(PCStamp(s).ChrForm.endsWith(",#70)")) << PCStamp(s).ChrForm.toStdString();
  // Eight digits fill four of the eight bytes that a one-colour stamp takes, so four #00 items
  // must follow.
  s.DataBEF = "FF00FF00";
  EXPECT_TRUE(PCStamp1(s).ChrForm.endsWith(",#FF,#00,#FF,#00,#00,#00,#00,#00)")) << PCStamp1(s).ChrForm.toStdString();
}

// Popup texts such as "1A: sky blue" give the code before the colon, copied with its two digits,
// while numbers are written in the packet without padding. That is why START ends in #00 but
// CREATE starts its arguments with #0. USER has five bytes before its 32 pixel bytes, so its count
// is 37, written #25.
TEST(AssistantBuilders, SpriteCommands) {
  runCases({
      {"start on opening", 8, {}, "PC SPRITE START 00", "CHR$(#80,4,6,#00)"},
      {"start stop", 8, [](PanState& s) { s.ImageNumPM1 = QStringLiteral("FF: Stop (停止)"); }, "PC SPRITE START FF",
       "CHR$(#80,4,6,#FF)"},
      {"start colour", 8, [](PanState& s) { s.ImageNumPM1 = QStringLiteral("1A: sky blue (水)"); },
       "PC SPRITE START 1A", "CHR$(#80,4,6,#1A)"},
      {"create on opening", 9, {}, "PC SPRITE CREATE 00 FF", "CHR$(#80,5,7,#0,#FF)"},
      {"create AF as 15", 9,
       [](PanState& s) {
         s.SpriteNumPM[0] = 15;
         s.StampPM[1] = "AF";
       },
       "PC SPRITE CREATE 0F AF", "CHR$(#80,5,7,#F,#AF)"},
      {"move on opening", 10, {}, "PC SPRITE MOVE 00 28 16", "CHR$(#80,6,8,#0,#28,#16)"},
      {"move to the corner", 10,
       [](PanState& s) {
         s.xyEF[13] = "80";
         s.xyEF[14] = "45";
       },
       "PC SPRITE MOVE 00 50 2D", "CHR$(#80,6,8,#0,#50,#2D)"},
      {"flip on opening", 11, {}, "PC SPRITE FLIP 00 00", "CHR$(#80,5,#10,#0,#0)"},
      {"flip on", 11,
       [](PanState& s) {
         s.SpriteNumPM[2] = 12;
         s.mFlip[1] = 1;
       },
       "PC SPRITE FLIP 0C 01", "CHR$(#80,5,#10,#C,#1)"},
      {"rotate 90", 12, [](PanState& s) { s.mRotete[1] = 3; }, "PC SPRITE ROTATE 00 03", "CHR$(#80,5,#11,#0,#3)"},
      {"user on opening", 13, {}, "PC SPRITE USER FD 00 " + kPixels,
       "CHR$(#80,#25,#12,#FD,#0," + kPixelItems + ")"},
      {"user without data", 13, [](PanState& s) { s.DataCEF[1] = ""; }, "PC SPRITE USER FD 00 " + QByteArray(64, '0'),
       "CHR$(#80,#25,#12,#FD,#0" + QByteArray(",#00").repeated(32) + ")"},
      {"move past the corner", 10,
       [](PanState& s) {
         s.xyEF[13] = "81";
         s.xyEF[14] = "4500";
       },
       "PC SPRITE MOVE 00 50 2D", "CHR$(#80,6,8,#0,#50,#2D)"},
  });
  // Checks a picture code and a two-digit colour together: colour 15 is 0F in the text and #F in
  // the packet.
  PanState s;
  s.StampPM[2] = "FE";
  s.ColorPM[5] = 15;
  EXPECT_TRUE(PCSpriteUser(s).TextForm.startsWith("PC SPRITE USER FE 0F "));
  EXPECT_TRUE(PCSpriteUser(s).ChrForm.startsWith("CHR$(#80,#25,#12,#FE,#F,"));
}

// A sound channel takes two bytes, the octave and then tone and pitch joined as two hex digits.
// Tone "3" with pitch "E: Noise" gives 3E, and muting both gives FF. SOUND uses popup indices 0 to
// 3, SOUND1 index 4, and the score takes its tone from index 5.
TEST(AssistantBuilders, SoundAndMusicCommands) {
  // A score byte count is six plus the UTF-8 length of its text: the ten opening characters give
  // 16, written #10, and one kana of three bytes gives 9. The third argument joins tempo and tone,
  // so "A" with "F: Mute" gives AF. The lower-case pitch "a" passes through unchanged as 0a.
  runCases({
      {"sound on opening", 14, {}, "PC SOUND 04 00 04 00 04 00 04 00", "CHR$(#80,#B,9,#04,#00,#04,#00,#04,#00,#04,#00)"},
      {"channel 2 muted", 14,
       [](PanState& s) {
         s.TonePM[2] = "F: Mute";
         s.PitchPM[2] = "F: Mute";
       },
       "PC SOUND 04 00 04 00 04 FF 04 00", "CHR$(#80,#B,9,#04,#00,#04,#00,#04,#FF,#04,#00)"},
      {"noise and octave 7", 14,
       [](PanState& s) {
         s.OctavePM[0] = 7;
         s.TonePM[0] = "3";
         s.PitchPM[0] = "E: Noise";
       },
       "PC SOUND 07 3E 04 00 04 00 04 00", {}},
      {"sound1 on opening", 15, {}, "PC SOUND1 00 04 00", "CHR$(#80,6,#A,#00,#04,#00)"},
      {"sound1 lower-case pitch", 15,
       [](PanState& s) {
         s.SoundNumPM[0] = 3;
         s.OctavePM[4] = 0;
         s.PitchPM[4] = "a";
       },
       "PC SOUND1 03 00 0a", "CHR$(#80,6,#A,#03,#00,#0a)"},
      {"score on opening", 16, {}, "PC MUSIC SCORE 00 00 00 24 43 44 45 46 47 41 42 3E 43",
       "CHR$(#80,#10,#B,#00,#00,#00,#24,#43,#44,#45,#46,#47,#41,#42,#3E,#43)"},
      {"score now, tempo A, muted", 16,
       [](PanState& s) {
         s.mPlayNow = 1;
         s.TempoPM = "A";
         s.TonePM[5] = "F: Mute";
         s.MMLEF.clear();
       },
       "PC MUSIC SCORE 00 01 AF", "CHR$(#80,#6,#B,#00,#01,#AF)"},
      {"empty score", 16, [](PanState& s) { s.MMLEF.clear(); }, "PC MUSIC SCORE 00 00 00",
       "CHR$(#80,#6,#B,#00,#00,#00)"},
      {"score of a kana", 16, [](PanState& s) { s.MMLEF = QStringLiteral("ド"); }, "PC MUSIC SCORE 00 00 00 E3 83 89",
       "CHR$(#80,#9,#B,#00,#00,#00,#E3,#83,#89)"},
      {"play on opening", 17, {}, "PC MUSIC PLAY 00 00", "CHR$(#80,5,#C,#00,#00)"},
      {"play start 3", 17,
       [](PanState& s) {
         s.mMusicPlay = 1;
         s.SoundNumPM[2] = 3;
       },
       "PC MUSIC PLAY 01 03", "CHR$(#80,5,#C,#01,#03)"},
      {"load on opening", 18, {}, "PC MUSIC LOAD 00 00", "CHR$(#80,5,#15,#00,#00)"},
      {"load FF on 1", 18,
       [](PanState& s) {
         s.SoundNumPM[3] = 1;
         s.MMLNumPM = "FF";
       },
       "PC MUSIC LOAD 01 FF", "CHR$(#80,5,#15,#01,#FF)"},
  });
  PanState s;
  // A score is cut at 64 bytes. Of the 70 letters 64 remain, and with the six leading bytes the
  // count is 70, written #46.
  s.MMLEF = QString(70, u'C');
  const Written w = PCMusicScore(s);
  EXPECT_EQ(w.TextForm.count(" 43"), 64);
  EXPECT_TRUE(w.ChrForm.startsWith("CHR$(#80,#46,#B,"));
}

// Rows run from 0 to 21, so -1 and 22 are the nearest numbers outside on either side and must give
// an empty optional.
TEST(AssistantBuilders, RowsAndApply) {
  EXPECT_FALSE(buildRow(-1, {}).has_value());
  EXPECT_FALSE(buildRow(22, {}).has_value());
  // Rows 14 to 18 are the sound and music commands, and those are the ones that cannot be applied.
  for (int row = 0; row < kCommandRows; ++row) EXPECT_EQ(applyEnabled(row), row < 14 || row > 18) << row;
  // Rebuilding unchanged controls gives the same texts.
  const PanState s;
  // The result is dereferenced unchecked, so this loop also relies on a command being built for
  // every row below kCommandRows from the opening state.
  for (int row = 0; row < kCommandRows; ++row) EXPECT_EQ(buildRow(row, s)->ChrForm, buildRow(row, s)->ChrForm);
}

// The list is FF, then the 176 codes 00 to AF, then FD and FE, which makes 179. Picture n
// therefore stands at row n + 1 up to AF, and FD and FE close the list at rows 177 and 178.
TEST(AssistantRules, PictureRows) {
  const QStringList rows = stampRows();
  ASSERT_EQ(rows.size(), 179);
  EXPECT_EQ(rows.mid(0, 3), QStringList({"FF", "00", "01"}));
  EXPECT_EQ(rows.mid(175), QStringList({"AE", "AF", "FD", "FE"}));
  // Numbers that name no listed picture fall back to row 0, the FF row. 176 and 252 are the first
  // and last numbers of the gap between AF and FD.
  const std::pair<std::int64_t, int> pictures[] = {{255, 0}, {0, 1}, {5, 6}, {175, 176}, {253, 177},
                                                   {254, 178}, {176, 0}, {252, 0}, {-1, 0}};
  for (const auto& [n, row] : pictures) {
    EXPECT_EQ(stampRowOfPicture(n), row) << n;
    // Reads the row text back as hex to tie the two functions together: picture 175 is row 176,
    // whose text "AF" is 175 again. Pictures outside this range do not follow the n + 1 rule.
    if (n >= 0 && n <= 175) {
      EXPECT_EQ(rows[row].toInt(nullptr, 16), n);
    }
  }
}

// Blanks and line ends are dropped, while other characters that are no hex digit, a tab included,
// become the fill digit. The replacement goes by UTF-8 byte: the full-width 2 takes three bytes,
// so "1" and that character with fill 3 give "1333".
TEST(AssistantRules, DataNormalisation) {
  struct Norm {
    QString in;
    int fill;
    QString out;
    // 0 sets no limit. Otherwise it counts the digits that remain after the blanks are dropped,
    // and it only cuts: "12" with a limit of 16 stays "12".
    int limit = 0;
  };
  const Norm cases[] = {
      {"ff 00 ff 00", 0, "FF00FF00"},
      {"12xy", 3, "1233"},
      {QStringLiteral("1\uFF12"), 3, "1333"},
      {"0123\r\n4567", 0, "01234567"},
      {"01\r23\n45", 0, "012345"},
      {"  ab\tcd ", 5, "AB5CD"},
      {"", 0, ""},
      {"zz", 15, "FF"},
      // An area holds what its picture takes: the digits past it go.
      {"0123 4567 89ab cdef 0", 0, "0123456789ABCDEF", 16},
      {QStringLiteral("1\uFF12"), 3, "13", 2},
      {"12", 0, "12", 16},
  };
  for (const Norm& c : cases) EXPECT_EQ(normaliseData(c.in, c.fill, c.limit), c.out) << c.in.toStdString();
  // Any difference asks for a rewrite, letter case included.
  EXPECT_TRUE(needsRewrite("ff00ff00ff00ff00", normaliseData("ff00ff00ff00ff00", 0)));
  // The one text here already in normal form, upper case and without blanks, so it is to be left
  // as it is.
  EXPECT_FALSE(needsRewrite("FF00FF00FF00FF00", normaliseData("FF00FF00FF00FF00", 0)));
  EXPECT_TRUE(needsRewrite("ff 00", normaliseData("ff 00", 0)));
}

// A caption keeps the code before the colon as written, case included, and drops the label after
// it. For sprites the code FF changes the word to SpriteStop. quickCode goes the other way and
// reads the code as hex, so "Clear d" gives 13; a caption without a readable code gives 0.
TEST(AssistantRules, QuickButtons) {
  EXPECT_EQ(quickCaption(QuickPopup::Clear, QStringLiteral("d: blue purple (青紫)")), "Clear d");
  EXPECT_EQ(quickCaption(QuickPopup::Image, "3: Grand && Sky"), "Image 3");
  EXPECT_EQ(quickCaption(QuickPopup::SpriteStart, QStringLiteral("FF: Stop (停止)")), "SpriteStop FF");
  EXPECT_EQ(quickCaption(QuickPopup::SpriteStart, "07: Pond && Castle"), "SpriteStart 07");
  EXPECT_EQ(quickCaption(QuickPopup::SpriteStart, QStringLiteral("1A: sky blue (水)")), "SpriteStart 1A");
  EXPECT_EQ(quickCode("Clear d"), 13);
  EXPECT_EQ(quickCode("SpriteStop FF"), 255);
  EXPECT_EQ(quickCode("SpriteStart 0"), 0);
  EXPECT_EQ(quickCode("Reset"), 0);
  EXPECT_EQ(quickCode("Clear x"), 0);
}

using pandecode::DecodePanCmd;
using pandecode::PanWrite;

// The same command has to decode alike from the text, packet and CHR$ forms. A line that is
// malformed or unknown gives no writes and leaves missingArgument false; the flag is kept for
// commands that end too early.
TEST(AssistantDecoder, FormsAndCommands) {
  // The length is passed because the packet holds a zero byte, where a constructor reading a C
  // string would stop.
  const QByteArray packet("\x80\x04\x00\x0A", 4);
  // Announces five bytes but holds four, so it must be turned down instead of being read as the
  // CLEAR above.
  const QByteArray badLength("\x80\x05\x00\x0A", 4);
  // The writes are compared as a sequence, so their order counts: first the colour row, then the
  // command row.
  const std::vector<PanWrite> clear10{{PanWrite::ColorRow, 0, 10}, {PanWrite::CommandRow, 0, 0}};
  // Slider numbers match the xyEF indices the builders read: 28, 16 and 0A go to sliders 4, 5 and
  // 6 as 40, 22 and 10. The colour index 2 is likewise the one PC CIRCLE is built from.
  const std::vector<PanWrite> circle{{PanWrite::Slider, 4, 40},
                                     {PanWrite::Slider, 5, 22},
                                     {PanWrite::Slider, 6, 10},
                                     {PanWrite::ColorRow, 2, 2}};
  struct Row {
    QByteArray line;
    std::vector<PanWrite> writes;
    bool missing;
  };
  const Row rows[] = {
      {"PC CLEAR 0A", clear10, false},
      {"REVIDOZ CLEAR 0A", clear10, false},
      {"pc clear 0a", clear10, false},
      {packet, clear10, false},
      {"CHR$(#80,4,0,#A)", clear10, false},
      {"CHR$(128,4,0,10)", clear10, false},
      {"CHR$(#80,4,0, #A)", {{PanWrite::ColorRow, 0, 0}, {PanWrite::CommandRow, 0, 0}}, false},
      {"PC LINE 00 0A 4F 2C 01",
       {{PanWrite::Slider, 0, 0}, {PanWrite::Slider, 1, 10}, {PanWrite::Slider, 2, 79}, {PanWrite::Slider, 3, 44},
        {PanWrite::ColorRow, 1, 1}},
       false},
      {"CHR$(#80,7,#E,#28,#16,#A,#2)", circle, false},
      {"PC CIRCLE 28 16 0A 02", circle, false},
      {"PC STAMP 10 08 00 " + kPixels, {}, false},
      {"PC SPRITE MOVE 03 10 08", {}, false},
      {"PC RESET", {}, false},
      {badLength, {}, false},
      {"PC  CLEAR 0A", {}, false},
      {"CHR$(#80,4,14.5,#A)", {}, false},
      {"hello", {}, false},
      {"PC CLEAR 1F", {{PanWrite::CommandRow, 0, 0}}, false},  // no colour 31: the popup keeps its row
      {"PC LINE 00 0A", {{PanWrite::Slider, 0, 0}, {PanWrite::Slider, 1, 10}}, true},
      {"PC", {}, true},
      {"PC SPRITE", {}, true},
      {"CHR$(#80,4)", {}, true},
      {QByteArray("\x80\x03\x00", 3), {}, true},
  };
  for (const Row& r : rows) {
    // The trace shows the line in hex, since the packet rows hold bytes that cannot be printed.
    SCOPED_TRACE(r.line.toHex(' ').toStdString());
    const auto d = DecodePanCmd(r.line);
    EXPECT_EQ(d.writes, r.writes);
    EXPECT_EQ(d.missingArgument, r.missing);
  }
}

}  // namespace

namespace {

// A field is read by its leading number, so "7.9" gives 7, "12px" gives 12 and "abc" gives 0.
// Nothing is limited to a byte at this level: 300 becomes 12C in both notations.
TEST(AssistantForms, FieldNotations) {
  struct N {
    QByteArray text, two, plain;
  };
  const N cases[] = {{"", "00", "0"},       {"5", "05", "5"},   {"15", "0F", "F"},     {"16", "10", "10"},
                     {"60", "3C", "3C"},    {"7.9", "07", "7"}, {"abc", "00", "0"},    {"300", "12C", "12C"},
                     {" 40 ", "28", "28"},  {"12px", "0C", "C"}};
  for (const N& c : cases) {
    // hex2Of pads to at least two digits and Hex does not pad, so 5 is "05" in one and "5" in the
    // other. From 16 upwards the two agree.
    EXPECT_EQ(revidozforms::hex2Of(c.text), c.two) << c.text.toStdString();
    EXPECT_EQ(revidozforms::Hex(c.text), c.plain) << c.text.toStdString();
  }
  // A negative field is written in 64 bits, the same digits in both forms.
  EXPECT_EQ(revidozforms::write(0x00, {revidozforms::hex2Of("-5")}).ChrForm, "CHR$(#80,4,0,#FFFFFFFFFFFFFFFB)");
}

}  // namespace
