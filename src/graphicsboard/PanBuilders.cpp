// The command assistant's builders: page state in, the command's text form and CHR$ form out.
#include "graphicsboard/PanBuilders.h"

#include "charset/LineEditorKeys.h"
#include "graphicsboard/PanEditWinTables.h"

#include <algorithm>

namespace panbuilders {

namespace {

using revidozforms::hex2;
using revidozforms::write;

QByteArray field(const QString& text) { return text.toUtf8(); }

// A coordinate in both forms' notation.
QByteArray xy(const PanState& s, int index) { return hex2(coordinate(s, index)); }

// A copied word: the row's code as it stands (its letter case included).
QByteArray copied(const QString& rowText) { return rowCode(rowText).toUtf8(); }

}  // namespace

// An index outside 0-14 falls to the nearest end before it reaches the field array and the range
// table. The two run in parallel, so row i of the table has to describe field i.
std::int64_t coordinate(const PanState& s, int index) {
  const auto i = std::size_t(std::clamp(index, 0, int(s.xyEF.size()) - 1));
  const paneditwin::CoordinateRow& row = paneditwin::coordinateRows()[i];
  return std::clamp<std::int64_t>(revidozforms::leadingNumber(field(s.xyEF[i])), row.minimum, row.maximum);
}

// The scan checks only the shape and the final comparison checks the number; both are needed.
// "12.00" is scanned to its end and reads as 12, while "12.5" stops at the 5 and fails for every
// value.
bool fieldShows(const QString& text, int value) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && text[i] == u'0') ++i;
  }
  return i == text.size() && revidozforms::readDecimal(text.toLatin1()) == value;
}

QString rowCode(const QString& rowText) {
  const qsizetype colon = rowText.indexOf(u':');
  return colon < 0 ? rowText : rowText.left(colon);
}

// ---- Drawing and system commands ----------------------------------------------------------------

Written PCClear(const PanState& s) { return write(0x00, {hex2(s.ColorPM[0])}); }

// Each drawing command owns a fixed run of xyEF: 0-3 here, 4-6 for the circle, 7-8 and 9-10 for
// the two stamps, 11-12 for PCStamps and 13-14 for PCSpriteMove. A field added in the middle would
// shift all the later ones.
Written PCLine(const PanState& s) {
  return write(0x01, {xy(s, 0), xy(s, 1), xy(s, 2), xy(s, 3), hex2(s.ColorPM[1])});
}

Written PCCircle(const PanState& s) {
  return write(0x0E, {xy(s, 4), xy(s, 5), xy(s, 6), hex2(s.ColorPM[2])});
}

Written PCStamp(const PanState& s) {
  return write(0x02, {xy(s, 7), xy(s, 8), hex2(s.ColorPM[3]), field(s.DataCEF[0])});
}

Written PCStamp1(const PanState& s) {
  return write(0x03, {xy(s, 9), xy(s, 10), hex2(s.ColorPM[4]), field(s.DataBEF)});
}

Written PCStamps(const PanState& s) {
  std::vector<QByteArray> args{xy(s, 11), xy(s, 12), field(s.StampPM[0])};
  // Flip and turn go together or not at all: the short packet means "neither".
  if (s.mFlip[0] > 0 || s.mRotete[0] > 0) {
    // A flip of 2 without a turn gives "02" and "00", so the turn is written even when it is 0.
    // The fixed "0" in front makes two characters only while the code is a single digit.
    args.push_back("0" + QByteArray::number(qlonglong(s.mFlip[0])));
    args.push_back("0" + QByteArray::number(qlonglong(s.mRotete[0])));
  }
  return write(0x14, args);
}

// The selected row serves directly as the image number here. PCSpriteStart has to copy the code
// out of its row text instead, because in that list row 8 stands for 0x10 and row 24 for FF.
Written PCImage(const PanState& s) { return write(0x04, {hex2(s.ImageNumPM0)}); }

Written PCVideo(const PanState& s) { return write(0x05, {hex2(s.mVideo)}); }

Written PCReset(const PanState&) { return write(0x0D, {}); }

// Switch i becomes bit i of one byte: switches 0 and 3 on give 1 + 8 = 9.
Written PCOut(const PanState& s) {
  std::int64_t pf = 0;
  for (int i = 7; i >= 0; --i)
    if (s.OutPortCB[std::size_t(i)]) pf += std::int64_t(1) << i;
  return write(0x0F, {hex2(pf)});
}

// The limit of ten characters keeps the conversion from overflowing, as 9999999999 fits easily in
// 64 bits. The digit test refuses signs, points and inner blanks, and the last test refuses "0"
// and "000".
std::optional<std::int64_t> bpsRate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 10) return std::nullopt;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return std::nullopt;
  const std::int64_t rate = t.toLongLong();
  if (rate < 1) return std::nullopt;
  return rate;
}

namespace {

// The command carries a rate's low 16 bits: a rate of 65536 or more keeps only them, and one
// whose low 16 bits are all 0 would tell the board a rate of 0.
bool carriesNoRate(std::int64_t rate) { return (rate & 0xFFFF) == 0; }

}  // namespace

Written PCBps(const PanState& s) {
  // Text that is no rate, or a rate the command would carry as 0, writes nothing: a board told a
  // rate it was not meant to be told loses its serial line until it is reset.
  const std::optional<std::int64_t> rate = bpsRate(s.BpsCB);
  if (!rate || carriesNoRate(*rate)) return {};
  // Three zeros are enough padding because the hex number has at least one digit. A rate of 300
  // (12C) becomes "012C"; 115200 (1C200) keeps its last four digits, C200, which is 49664.
  const QByteArray digits = ("000" + revidozforms::plainHex(*rate)).right(4);
  return write(0x13, {digits});
}

// Makes the same two tests as PCBps, so a message comes back exactly when that builder writes
// nothing. A condition added to one has to be added to the other.
QString fieldRefusal(int row, const PanState& s) {
  if (row != kBpsRow) return {};
  const std::optional<std::int64_t> rate = bpsRate(s.BpsCB);
  if (!rate)
    return QStringLiteral("BPS: \"%1\" is not a rate. Type the rate as a whole number of bits per second, such as "
                          "115200, or choose one from the list.")
        .arg(s.BpsCB);
  if (carriesNoRate(*rate))
    return QStringLiteral("BPS: \"%1\" cannot be told to the board: the command carries only the low 16 bits of "
                          "a rate, and those of %2 are all 0. Choose a rate from the list.")
        .arg(s.BpsCB, QString::number(*rate));
  return {};
}

// ---- Sprite commands ----------------------------------------------------------------------------

Written PCSpriteStart(const PanState& s) { return write(0x06, {copied(s.ImageNumPM1)}); }

// Every sprite page has its own sprite number popup, 0-3 for create, move, flip and rotate. The
// stamp, flip and turn arrays are shared with PCStamps, which uses their element 0, so the sprite
// pages start at element 1.
Written PCSpriteCreate(const PanState& s) { return write(0x07, {hex2(s.SpriteNumPM[0]), field(s.StampPM[1])}); }

Written PCSpriteMove(const PanState& s) {
  return write(0x08, {hex2(s.SpriteNumPM[1]), xy(s, 13), xy(s, 14)});
}

Written PCSpriteFlip(const PanState& s) { return write(0x10, {hex2(s.SpriteNumPM[2]), hex2(s.mFlip[1])}); }

Written PCSpriteRotate(const PanState& s) { return write(0x11, {hex2(s.SpriteNumPM[3]), hex2(s.mRotete[1])}); }

Written PCSpriteUser(const PanState& s) {
  return write(0x12, {field(s.StampPM[2]), hex2(s.ColorPM[5]), field(s.DataCEF[1])});
}

// ---- Sound and music commands -------------------------------------------------------------------

Written PCSound(const PanState& s) {
  std::vector<QByteArray> args;
  // Each of the four channels adds two arguments: the octave, then tone and pitch joined into one
  // word. With the opening values that word is "00". Element 4 of these arrays belongs to
  // PCSound1.
  for (std::size_t i = 0; i < 4; ++i) {
    args.push_back(hex2(s.OctavePM[i]));
    args.push_back(copied(s.TonePM[i]) + copied(s.PitchPM[i]));
  }
  return write(0x09, args);
}

Written PCSound1(const PanState& s) {
  return write(0x0A, {hex2(s.SoundNumPM[0]), hex2(s.OctavePM[4]), copied(s.TonePM[4]) + copied(s.PitchPM[4])});
}

// Here the tempo comes first in the joined word and the tone second, whereas the sound commands
// put the tone first. The score text goes out as typed.
Written PCMusicScore(const PanState& s) {
  return write(0x0B, {hex2(s.SoundNumPM[1]), hex2(s.mPlayNow), copied(s.TempoPM) + copied(s.TonePM[5]),
                      s.MMLEF.toUtf8()});
}

Written PCMusicPlay(const PanState& s) { return write(0x0C, {hex2(s.mMusicPlay), hex2(s.SoundNumPM[2])}); }

Written PCMusicLoad(const PanState& s) {
  // The stored tune's row is a hex number: "FF" is 255.
  return write(0x15, {hex2(s.SoundNumPM[3]), hex2(revidozforms::readHex(field(s.MMLNumPM)))});
}

// ---- Copies ---------------------------------------------------------------------------------------

QString copyLine(int index, const QString& form) {
  // The text form needs quotes so that BASIC prints it literally; the packet form is an expression
  // that BASIC has to evaluate, so it gets none.
  return index == 0 ? QStringLiteral("?\"") + form + u'"' : u'?' + form;
}

QString copyWarning(const QString& line) {
  // The board's line editor counts the characters of the line as typed.
  const qsizetype length = line.toUtf8().size();
  if (!ov::lineTooLong(length)) return {};
  return QStringLiteral("The copied line has %1 characters; the board takes lines of at most %2 and answers "
                        "\"Too long\" to this one.")
      .arg(length)
      .arg(ov::kLineMax);
}

// ---- Dispatch -----------------------------------------------------------------------------------

std::optional<Written> buildRow(int row, const PanState& s) {
  using Builder = Written (*)(const PanState&);
  // The position in this table is the command-list row, so its order is binding: kBpsRow relies on
  // PCBps being last, and applyEnabled on the sound and music builders filling 14-18. One entry
  // too few would still compile and leave a null pointer at the end.
  static constexpr Builder builders[kCommandRows] = {
      PCClear,        PCLine,         PCCircle,     PCStamp,     PCStamp1,     PCStamps,
      PCImage,        PCVideo,        PCSpriteStart, PCSpriteCreate, PCSpriteMove, PCSpriteFlip,
      PCSpriteRotate, PCSpriteUser,   PCSound,      PCSound1,    PCMusicScore, PCMusicPlay,
      PCMusicLoad,    PCReset,        PCOut,        PCBps};
  if (row < 0 || row >= kCommandRows) return std::nullopt;
  return builders[row](s);
}

// Compares only, without a range check: a row outside the list also gives true.
bool applyEnabled(int row) { return row < 14 || row > 18; }

// ---- Picture popups ------------------------------------------------------------------------------

QStringList stampRows() {
  // Picture k lands on row k + 1 because "FF" takes row 0. stampRowOfPicture computes rows from
  // this layout without searching the list, so the two have to change together: picture 32 is "20"
  // on row 33.
  QStringList rows{QStringLiteral("FF")};
  for (int k = 0; k < 176; ++k) rows << QString::fromLatin1(hex2(k));
  rows << QStringLiteral("FD") << QStringLiteral("FE");
  return rows;
}

int stampRowOfPicture(std::int64_t n) {
  if (n == 253) return 177;
  if (n == 254) return 178;
  if (n >= 0 && n < 176) return int(n) + 1;
  return 0;
}

// ---- Data areas ----------------------------------------------------------------------------------

QString normaliseData(const QString& text, int fillIndex, int limit) {
  // Line ends and blanks have to go before the fill pass, or each would become a pixel and shift
  // the rest. With fill index 8, "1 g" and "2b" on two lines become "1G2B" and then "182B". A tab
  // inside the text is not removed and does turn into a fill digit.
  QString t = text;
  t.remove(QStringLiteral("\r\n"));
  t.remove(u'\r');
  t.remove(u'\n');
  t = t.trimmed();
  t.remove(u' ');
  t = t.toUpper();
  const char fill = "0123456789ABCDEF"[fillIndex >= 0 && fillIndex < 16 ? fillIndex : 0];
  // Byte by byte: a character of several UTF-8 bytes gives as many fill digits.
  QByteArray bytes = t.toUtf8();
  for (char& c : bytes)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) c = fill;
  // Cutting comes after the replacement, when every byte is one hex digit, so the limit counts
  // pixels. A shorter text is not padded.
  if (limit > 0) bytes.truncate(limit);
  return QString::fromLatin1(bytes);
}

bool needsRewrite(const QString& current, const QString& normal) {
  return current != normal;
}

// ---- Quick buttons -------------------------------------------------------------------------------

QString quickCaption(QuickPopup popup, const QString& rowText) {
  // quickCode reads the number back out of the caption, so each label has to stay one word
  // followed by one blank. Dropping the part from the colon on keeps a row's description out of
  // the caption.
  const QString code = rowCode(rowText);
  switch (popup) {
    case QuickPopup::Clear: return QStringLiteral("Clear ") + code;
    case QuickPopup::Image: return QStringLiteral("Image ") + code;
    case QuickPopup::SpriteStart:
      return (code.compare(QStringLiteral("FF"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SpriteStop ")
                                                                           : QStringLiteral("SpriteStart ")) +
             code;
  }
  return {};
}

std::int64_t quickCode(const QString& caption) {
  // Splitting happens at every blank, so a doubled one would make the second word empty.
  // "SpriteStart 0A" gives "0A", which reads as 10.
  const QStringList words = caption.split(u' ');
  return words.size() < 2 ? 0 : revidozforms::readHex(words[1].toLatin1());
}

}  // namespace panbuilders
