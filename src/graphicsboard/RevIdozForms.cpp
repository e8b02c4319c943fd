/*
 * Writes a RevIdoz command as text, CHR$ expression and packet, and reads a line in any of these
 * forms back into a Command. Writing follows commandTable; reading takes its argument counts from
 * numericCount and hasData, so a change to a command's arguments touches both. Packets and CHR$
 * lists become one list of numbers for dispatchValues, while text words go through readText. There
 * is no state beyond constant tables.
 */
#include "graphicsboard/RevIdozForms.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace revidozforms {

namespace {

using K = ArgKind;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Tests before multiplying, since signed overflow is undefined. A value that has reached kMax
// stays there through later digits, so sixteen F digits read as kMax, not as -1.
std::int64_t accumulate(std::int64_t value, int base, int digit) {
  if (value > (kMax - digit) / base) return kMax;
  return value * base + digit;
}

// BPS's low and high items as one rate, saturating at 64 bits as every value does.
__extension__ using Wide = __int128;
// Summed in 128 bits because high * 256 could overflow 64 before the clamp. Low 0x80 and high 0x25
// give 128 + 37 * 256 = 9600.
std::int64_t rate(std::int64_t low, std::int64_t high) {
  const Wide r = Wide(low) + Wide(high) * 256;
  return std::int64_t(std::clamp<Wide>(r, std::numeric_limits<std::int64_t>::min(), kMax));
}

bool equalsNoCase(const QByteArray& a, const char* b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The hexadecimal digits a word begins with.
QByteArray hexDigitsOf(const QByteArray& word) {
  qsizetype n = 0;
  while (n < word.size() && hexDigit(word[n]) >= 0) ++n;
  return word.left(n);
}

// A text-form word as a plain item: its digits upper-cased without leading zeros ("0" for
// none). Read as text, not as a number, so words of any length keep all their digits.
QByteArray plainDigits(const QByteArray& word) {
  QByteArray digits = hexDigitsOf(word).toUpper();
  // Stops one short of the end so that a last 0 stays: "00" gives "0" and "0A" gives "A".
  qsizetype zeros = 0;
  while (zeros < digits.size() - 1 && digits[zeros] == '0') ++zeros;
  digits.remove(0, zeros);
  return digits.isEmpty() ? QByteArray("0") : digits;
}

// How a ChrForm writes the length and the code: a decimal digit below 10, else "#" and hex.
QByteArray smallNumber(std::int64_t value) {
  return value < 10 ? QByteArray::number(value) : "#" + plainHex(value);
}

}  // namespace

const std::array<CommandSpec, 22>& commandTable() {
  // Entries must stand in code order, because commandByCode uses the code as the index. Each
  // length counts three header bytes, the argument bytes and the data: STAMP is 3 + 3 + 32 = 38.
  // MUSIC SCORE's 6 leaves out the score, and STAMPS's 6 is the form with three arguments.
  static const std::array<CommandSpec, 22> table = {{
      {0x00, "CLEAR", 4, {K::Plain}, 0},
      {0x01, "LINE", 8, {K::Plain, K::Plain, K::Plain, K::Plain, K::Plain}, 0},
      {0x02, "STAMP", 38, {K::Plain, K::Plain, K::Plain, K::Data}, 32},
      {0x03, "STAMP1", 14, {K::Plain, K::Plain, K::Plain, K::Data}, 8},
      {0x04, "IMAGE", 4, {K::Plain}, 0},
      {0x05, "VIDEO", 4, {K::Plain}, 0},
      {0x06, "SPRITE START", 4, {K::AsText}, 0},
      {0x07, "SPRITE CREATE", 5, {K::Plain, K::AsText}, 0},
      {0x08, "SPRITE MOVE", 6, {K::Plain, K::Plain, K::Plain}, 0},
      {0x09, "SOUND", 11, {K::AsText, K::AsText, K::AsText, K::AsText, K::AsText, K::AsText, K::AsText, K::AsText}, 0},
      {0x0A, "SOUND1", 6, {K::AsText, K::AsText, K::AsText}, 0},
      {0x0B, "MUSIC SCORE", 6, {K::AsText, K::AsText, K::AsText, K::Score}, 0},
      {0x0C, "MUSIC PLAY", 5, {K::AsText, K::AsText}, 0},
      {0x0D, "RESET", 3, {}, 0},
      {0x0E, "CIRCLE", 7, {K::Plain, K::Plain, K::Plain, K::Plain}, 0},
      {0x0F, "OUT", 4, {K::Plain}, 0},
      {0x10, "SPRITE FLIP", 5, {K::Plain, K::Plain}, 0},
      {0x11, "SPRITE ROTATE", 5, {K::Plain, K::Plain}, 0},
      {0x12, "SPRITE USER", 37, {K::AsText, K::Plain, K::Data}, 32},
      {0x13, "BPS", 5, {K::Rate}, 0},
      {0x14, "STAMPS", 6, {K::Plain, K::Plain, K::AsText, K::StampsCode, K::StampsCode}, 0},
      {0x15, "MUSIC LOAD", 5, {K::AsText, K::AsText}, 0},
  }};
  return table;
}

const CommandSpec* commandByCode(std::int64_t code) {
  if (code < 0 || code >= std::int64_t(commandTable().size())) return nullptr;
  return &commandTable()[std::size_t(code)];
}

QByteArray plainHex(std::int64_t value) { return QByteArray::number(quint64(value), 16).toUpper(); }

QByteArray hex2(std::int64_t value) {
  QByteArray digits = plainHex(value);
  // A value of 0 to 15 has one digit and gets a zero, so 10 becomes "0A"; negative values already
  // have sixteen digits.
  return (value >= 0 && value < 16) ? "0" + digits : digits;
}

std::int64_t leadingNumber(const QByteArray& text) {
  const QByteArray t = text.trimmed();
  // "&h1F" gives 31 and "12.7" gives 12; text that begins with no number gives 0.
  if (t.startsWith("&h") || t.startsWith("&H")) return readHex(t.mid(2));
  return readDecimal(t);
}

QByteArray hex2Of(const QByteArray& decimalText) { return hex2(leadingNumber(decimalText)); }

QByteArray Hex(const QByteArray& decimalText) { return plainHex(leadingNumber(decimalText)); }

// Collects text words, CHR$ items and packet bytes side by side in one pass, then adds the CHR$
// and packet headers once the byte count is known. An unknown code returns three empty forms.
// Absent arguments are left out of all three, so the length byte shrinks with them; surplus ones
// are dropped.
Written write(int code, const std::vector<QByteArray>& args) {
  Written out;
  const CommandSpec* spec = commandByCode(code);
  if (!spec) return out;
  out.TextForm = "PC " + QByteArray(spec->words);
  QList<QByteArray> items;
  QByteArray bytes;
  const std::size_t count = code == 0x14 ? args.size() : std::min(args.size(), spec->args.size());
  for (std::size_t i = 0; i < count && i < spec->args.size(); ++i) {
    const QByteArray& arg = args[i];
    switch (spec->args[i]) {
      case K::Plain: {
        out.TextForm += ' ' + arg;
        items << "#" + plainDigits(arg);
        // The low byte from the last two digits, so a long word (a negative value written in
        // 64 bits) still gives its own low byte.
        bytes += char(readHex(hexDigitsOf(arg).right(2)) & 0xFF);
        break;
      }
      case K::AsText:
        out.TextForm += ' ' + arg;
        items << "#" + arg;
        bytes += char(readHex(arg) & 0xFF);
        break;
      case K::StampsCode:
        out.TextForm += ' ' + arg;
        // An item without "#" is read back as decimal, so the value is converted: "0A" becomes
        // "10", and "1" becomes "01".
        items << QByteArray::number(readHex(arg)).rightJustified(2, '0');
        bytes += char(readHex(arg) & 0xFF);
        break;
      case K::Data: {
        // As many digits as the command carries bytes, in both forms: a short text's missing
        // digits are 0 pixels, as the grid editor fills them (an item of "#" alone is no number,
        // and the board stops the line with a syntax error), and digits past the picture are cut.
        const QByteArray digits = arg.leftJustified(spec->dataBytes * 2, '0', true);
        out.TextForm += ' ' + digits;
        for (int b = 0; b < spec->dataBytes; ++b) {
          const QByteArray pair = digits.mid(b * 2, 2);
          items << "#" + pair;
          bytes += char(readHex(pair) & 0xFF);
        }
        break;
      }
      case K::Rate: {
        out.TextForm += ' ' + arg;
        // For 9600 the word is "2580": the items are "#80" then "#25" and the bytes 80 25, the
        // order in which dispatchValues hands them to rate.
        items << "#" + arg.mid(2, 2) << "#" + arg.left(2);
        const std::int64_t v = readHex(arg);
        bytes += char(v & 0xFF);
        bytes += char((v >> 8) & 0xFF);
        break;
      }
      case K::Score:
        for (char c : arg.left(64)) {
          // Through quint8 a byte from 0x80 up stays positive; as a signed char it would turn
          // negative and give sixteen digits.
          const QByteArray word = hex2(quint8(c));
          out.TextForm += ' ' + word;
          items << "#" + word;
          bytes += c;
        }
        break;
    }
  }
  // The three extra bytes are the 0x80 mark, the length byte itself and the code. A full score
  // makes 6 + 64 = 70, so the length fits one byte.
  const int length = 3 + int(bytes.size());
  // MUSIC SCORE's length is hexadecimal even below 10, as in "#6"; other lengths take "#" only
  // from 10 on.
  out.ChrForm = "CHR$(#80," + (code == 0x0B ? "#" + plainHex(length) : smallNumber(length)) + "," +
                smallNumber(code);
  for (const QByteArray& item : items) out.ChrForm += "," + item;
  out.ChrForm += ")";
  out.RawPacket = QByteArray("\x80", 1) + char(length) + char(code) + bytes;
  return out;
}

// ---- Numbers -----------------------------------------------------------------------------------

std::int64_t readHex(const QByteArray& text) {
  // Stops at the first character that is no hex digit, so the last item of a CHR$ list can keep
  // its bracket: "A)" gives 10. Empty text gives 0.
  std::int64_t v = 0;
  for (char c : text) {
    const int d = hexDigit(c);
    if (d < 0) break;
    v = accumulate(v, 16, d);
  }
  return v;
}

std::int64_t readBinary(const QByteArray& text) {
  std::int64_t v = 0;
  for (char c : text) {
    if (c != '0' && c != '1') break;
    v = accumulate(v, 2, c - '0');
  }
  return v;
}

std::int64_t readDecimal(const QByteArray& text, bool* whole) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = accumulate(v, 10, text[i++] - '0');
  // Only a non-zero decimal counts as a fraction: "3.0" leaves whole true, while "-3.7" gives -3
  // and whole false.
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (text[i] != '0') fraction = true;
  }
  if (whole) *whole = !fraction;
  return negative ? -v : v;
}

// ---- Reading -----------------------------------------------------------------------------------

namespace {

// Values each command reads, in order, from the packet position 3 or the text word after the
// command words; the data argument (if any) follows the numbers.
int numericCount(int code) {
  // BPS counts 1 because it is one word in the text form; dispatchValues deals with its two list
  // items before it asks here. STAMPS falls to 0, since its count varies and both readers handle
  // it apart.
  switch (code) {
    case 0x00: case 0x04: case 0x05: case 0x06: case 0x0F: case 0x13: return 1;
    case 0x01: return 5;
    case 0x02: case 0x03: case 0x08: return 3;
    case 0x07: case 0x10: case 0x11: case 0x12: return 2;
    case 0x0E: return 4;
    default: return 0;
  }
}

bool hasData(int code) { return code == 0x02 || code == 0x03 || code == 0x12; }

// Commands the simulator accepts and leaves alone.
bool isSilent(int code) { return code >= 0x09 && code <= 0x0C; }

// Fills cmd from the list a(0..) of packet or CHR$ values.
void dispatchValues(Command& cmd, const std::vector<std::int64_t>& a) {
  // a[0] is the 0x80 mark, a[1] the length and a[2] the code, so arguments start at a[3]. The
  // length value plays no part here; the number of values does.
  const int code = cmd.code;
  if (code == 0x15 || code < 0 || code > 0x14) {
    cmd.status = Status::Ignored;
    return;
  }
  if (isSilent(code) || code == 0x0D) {
    cmd.status = Status::Done;
    return;
  }
  if (code == 0x14) {
    // Three header values plus 3 or 5 arguments. A wrong count is Ignored here, not
    // MissingArgument as with the commands below.
    if (a.size() != 6 && a.size() != 8) {
      cmd.status = Status::Ignored;
      return;
    }
    cmd.values = {a[3], a[4], a[5], a.size() == 8 ? a[6] : 0, a.size() == 8 ? a[7] : 0};
    cmd.status = Status::Done;
    return;
  }
  if (code == 0x13) {
    if (a.size() < 5) {
      cmd.status = Status::MissingArgument;
      return;
    }
    cmd.values = {rate(a[3], a[4])};
    cmd.status = Status::Done;
    return;
  }
  const std::size_t numbers = std::size_t(numericCount(code));
  const std::size_t dataItems = code == 0x03 ? 8 : (hasData(code) ? 32 : 0);
  // This one test covers the indexes used below: STAMP needs 3 + 3 + 32 = 38 values, SPRITE USER 3
  // + 2 + 32 = 37. Further values are ignored.
  if (a.size() < 3 + numbers + dataItems) {
    cmd.status = Status::MissingArgument;
    return;
  }
  cmd.values.assign(a.begin() + 3, a.begin() + 3 + std::ptrdiff_t(numbers));
  // Turns the bytes back into the digit text of the text form: 10 becomes "0A", so 32 bytes give
  // 64 digits.
  for (std::size_t i = 0; i < dataItems; ++i) cmd.data += hex2(a[3 + numbers + i]);
  if (code == 0x0F) cmd.values[0] &= 0xFF;
  cmd.status = Status::Done;
}

int textCode(const QByteArray& word1, const QByteArray* word2) {
  // Words are compared whole, so STAMP, STAMP1 and STAMPS cannot be taken for one another. An
  // unknown word gives -1.
  static const std::pair<const char*, int> single[] = {
      {"CLEAR", 0x00}, {"LINE", 0x01}, {"CIRCLE", 0x0E}, {"STAMP", 0x02}, {"STAMP1", 0x03},
      {"STAMPS", 0x14}, {"IMAGE", 0x04}, {"VIDEO", 0x05}, {"RESET", 0x0D}, {"OUT", 0x0F}, {"BPS", 0x13}};
  static const std::pair<const char*, int> sprite[] = {{"START", 0x06}, {"CREATE", 0x07}, {"MOVE", 0x08},
                                                       {"FLIP", 0x10},  {"ROTATE", 0x11}, {"USER", 0x12}};
  if (equalsNoCase(word1, "SPRITE")) {
    if (!word2) return -2;  // the sprite word is missing
    for (const auto& [w, c] : sprite)
      if (equalsNoCase(*word2, w)) return c;
    return -1;
  }
  for (const auto& [w, c] : single)
    if (equalsNoCase(word1, w)) return c;
  return -1;
}

void readText(Command& cmd, const QList<QByteArray>& words) {
  cmd.form = Form::TextForm;
  // words[0] is PC or REVIDOZ. Two blanks in a row produce an empty word, which counts like any
  // other and, as a number, reads as 0.
  if (words.size() < 2) {
    cmd.status = Status::MissingArgument;
    return;
  }
  const int code = textCode(words[1], words.size() > 2 ? &words[2] : nullptr);
  if (code == -2) {
    cmd.status = Status::MissingArgument;
    return;
  }
  if (code < 0) return;  // Ignored
  cmd.code = code;
  // Index of the first argument: 3 after "PC SPRITE MOVE", 2 after "PC CLEAR".
  const int first = (code >= 0x06 && code <= 0x08) || code == 0x10 || code == 0x11 || code == 0x12 ? 3 : 2;
  if (code == 0x0D) {
    cmd.status = Status::Done;
    return;
  }
  if (code == 0x14) {
    if (words.size() != 5 && words.size() != 7) return;  // Ignored
    cmd.values = {readHex(words[2]), readHex(words[3]), readHex(words[4]),
                  words.size() == 7 ? readHex(words[5]) : 0, words.size() == 7 ? readHex(words[6]) : 0};
    cmd.status = Status::Done;
    return;
  }
  const int numbers = numericCount(code);
  // STAMP needs 2 + 3 + 1 = 6 words. The pixel text is one word, and its length is not checked
  // here.
  const int needed = first + numbers + (hasData(code) ? 1 : 0);
  if (words.size() < needed) {
    cmd.status = Status::MissingArgument;
    return;
  }
  for (int i = 0; i < numbers; ++i) cmd.values.push_back(readHex(words[first + i]));
  if (hasData(code)) cmd.data = words[first + numbers];
  if (code == 0x0F) cmd.values[0] &= 0xFF;
  cmd.status = Status::Done;
}

void readChr(Command& cmd, const QByteArray& line) {
  const QList<QByteArray> elements = line.split(',');
  if (!equalsNoCase(elements[0], "CHR$(#80") && !equalsNoCase(elements[0], "CHR$(128")) return;
  cmd.form = Form::ChrForm;
  std::vector<std::int64_t> a{0x80};
  bool codeWhole = true;
  // Element i lands at a[i], which gives the list the positions of a raw packet, so dispatchValues
  // serves both.
  for (qsizetype i = 1; i < elements.size(); ++i) {
    const QByteArray& e = elements[i];
    std::int64_t v = 0;
    bool whole = true;
    if (e.startsWith('#')) v = readHex(e.mid(1));
    else if (e.startsWith('`')) v = readBinary(e.mid(1));
    else v = readDecimal(e, &whole);
    // Element 2 is the code. With a fraction, as in "1.5", it names no command, although cut off
    // it would be LINE; fractions in arguments are simply dropped.
    if (i == 2) codeWhole = whole;
    a.push_back(v);
  }
  if (a.size() < 3) {
    cmd.status = Status::MissingArgument;
    return;
  }
  if (!codeWhole) return;
  cmd.code = a[2] >= 0 && a[2] <= 0x15 ? int(a[2]) : -1;
  dispatchValues(cmd, a);
}

}  // namespace

bool isPacketForm(int code, int length) {
  const CommandSpec* spec = commandByCode(code);
  if (!spec) return false;
  if (code == 0x14) return length == 6 || length == 8;
  if (code == 0x0B) return length >= spec->length && length <= spec->length + 64;
  return length == spec->length;
}

Command read(const QByteArray& line) {
  Command cmd;
  if (line.isEmpty()) return cmd;
  if (quint8(line[0]) == 0x80) {
    cmd.form = Form::RawPacket;
    // The length byte counts the whole packet, itself included: 80 04 00 0A has 4. A mismatch is
    // Ignored before any value is read.
    if (line.size() < 2 || quint8(line[1]) != line.size()) return cmd;
    std::vector<std::int64_t> a;
    a.reserve(std::size_t(line.size()));
    for (char c : line) a.push_back(quint8(c));
    // Reached by the two bytes 80 02, whose length agrees but which hold no code.
    if (a.size() < 3) {
      cmd.status = Status::MissingArgument;
      return cmd;
    }
    cmd.code = a[2] <= 0x15 ? int(a[2]) : -1;
    dispatchValues(cmd, a);
    return cmd;
  }
  const QList<QByteArray> words = line.split(' ');
  if (equalsNoCase(words[0], "PC") || equalsNoCase(words[0], "REVIDOZ")) {
    readText(cmd, words);
    return cmd;
  }
  readChr(cmd, line);
  return cmd;
}

}  // namespace revidozforms
