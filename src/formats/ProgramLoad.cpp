// Reading program files into display-font text.
#include "formats/ProgramLoad.h"

#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "platform/PlatformServices.h"
#include "platform/RegularFile.h"
#include "prefs/PreferClass.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace OVFDModule {
namespace {

bool isMemoryImageName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.endsWith(QStringLiteral(".BAS"), Qt::CaseInsensitive) ||
         name.endsWith(QStringLiteral(".BIN"), Qt::CaseInsensitive);
}

bool basIsText() { return AppModule::gPref && AppModule::gPref->mBASisText; }

// What text bytes are, by their first two bytes.
enum class TextForm { Utf8, Utf16LE, Utf16BE, BoardBytes };

TextForm textFormOf(const QByteArray& data) {
  if (data.startsWith("\xEF\xBB")) return TextForm::Utf8;
  if (data.startsWith("\xFF\xFE")) return TextForm::Utf16LE;
  if (data.startsWith("\xFE\xFF")) return TextForm::Utf16BE;
  return TextForm::BoardBytes;
}

// The save kind that writes text bytes back as they are.
qint64 textSaveKind(const QByteArray& data) {
  switch (textFormOf(data)) {
    case TextForm::Utf8: return kSaveUtf8;
    case TextForm::Utf16LE:
    case TextForm::Utf16BE: return kSaveUtf16;
    case TextForm::BoardBytes: break;
  }
  return data.contains("\r\n") ? kSaveBoardCRLF : kSaveBoardLF;
}

// Display-font text in which each unit that is the character of a board code outside ASCII (a
// kana, the yen sign, a graphics character as a UTF-16 text from elsewhere or the readable form
// holds it) is that code's unit, as in the text a UTF-8 file gives; every other unit as it stands.
QString withBoardUnits(QString text) {
  for (qsizetype i = 1; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < 0x80 || (u >= codes::kOffset && u < codes::kOffset + 0x100)) continue;
    if (const int code = codes::boardCodeOf(u); code >= 0x80) text[i] = QChar(char16_t(codes::kOffset + code));
  }
  return text;
}

// A Unicode text as it stood, split at its line ends as the loader splits them (isLineEnd, a
// CR LF once), each end kept, and the first of them as the text's line end.
TextOrigin originOf(const QString& unicode, TextOrigin::Encoding encoding, bool mark) {
  TextOrigin origin;
  origin.unicode = true;
  origin.encoding = encoding;
  origin.mark = mark;
  bool firstEnd = true;
  qsizetype start = 0;
  for (qsizetype i = 0; i < unicode.size(); ++i) {
    const char16_t unit = unicode[i].unicode();
    if (!isLineEnd(unit)) continue;
    origin.lines << unicode.mid(start, i - start);
    const bool pair = i + 1 < unicode.size() && continuesLineEnd(unit, unicode[i + 1].unicode());
    origin.lineEnds << (pair ? QStringLiteral("\r\n") : QString(QChar(unit)));
    if (firstEnd) origin.lineEnd = origin.lineEnds.back();
    firstEnd = false;
    if (pair) ++i;
    start = i + 1;
  }
  origin.lines << unicode.mid(start);
  return origin;
}

}  // namespace

namespace {

// The characters of bytes read as UTF-8, or nothing where UTF-8 does not allow them: a lead byte
// it has no use for, a sequence cut short, an overlong form, a surrogate, a code point past
// U+10FFFF, or a zero byte, which no program text holds.
std::optional<std::vector<char32_t>> utf8Characters(QByteArrayView bytes) {
  std::vector<char32_t> out;
  out.reserve(size_t(bytes.size()));
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const quint8 lead = quint8(bytes[i]);
    if (lead == 0) return std::nullopt;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The length and the range of the second byte (the one that rules out overlong forms,
    // surrogates and code points past U+10FFFF).
    qsizetype length = 0;
    quint8 low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return std::nullopt;
    }
    if (i + length > n) return std::nullopt;
    char32_t code = lead & (0xFF >> (length + 1));
    for (qsizetype k = 1; k < length; ++k) {
      const quint8 b = quint8(bytes[i + k]);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return std::nullopt;
      code = (code << 6) | (b & 0x3F);
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

constexpr bool isAsciiLetter(char32_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
constexpr bool isAsciiAlnum(char32_t c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9'); }

// Kiltwick's own forms of codes outside ASCII and kana in a Unicode text: the controls and the
// graphics codes 128-159 and 224-255 at U+0100 + code, as the clipboard and the UTF-8 and UTF-16
// forms write them.
constexpr bool isKiltwickForm(char32_t c) {
  return (c >= 0x100 && c <= 0x11F) || (c >= 0x180 && c <= 0x19F) || (c >= 0x1E0 && c <= 0x1FF);
}

bool isLetter(char32_t c) { return c != 0 && QChar::isLetter(c); }

// The blocks of three-byte characters that texts are written in, whatever stands around them:
// punctuation, arrows, shapes and symbols; CJK punctuation and kana; kanji; Hangul; full-width forms.
// The noncharacters U+FDD0-U+FDEF, which programs (a text area among them) write for their own
// ends, count among them.
constexpr bool isWrittenBlock(char32_t c) {
  return (c >= 0x2010 && c <= 0x27BF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xFDD0 && c <= 0xFDEF) || (c >= 0xFF01 && c <= 0xFFEF);
}

constexpr bool isPrivateUse(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

// Whether a character past U+009F stands as a writer of UTF-8 puts it, between the characters
// before and after it (0 at either end of the text).
bool standsAsWritten(char32_t c, char32_t before, char32_t after) {
  if (c == 0xA0 || isKiltwickForm(c) || isWrittenBlock(c)) return true;
  if (isPrivateUse(c)) return false;
  if ((c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7) return isAsciiAlnum(before) || isAsciiAlnum(after);
  if (c >= 0x300 && c <= 0x36F) return isLetter(before);
  if ((c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)) return isAsciiLetter(before) || isAsciiLetter(after);
  if (!isLetter(c)) return false;
  const QChar::Script script = QChar::script(c);
  const auto sameScript = [script](char32_t other) { return isLetter(other) && QChar::script(other) == script; };
  return script > QChar::Script_Common && (sameScript(before) || sameScript(after));
}

}  // namespace

UnmarkedReading unmarkedReading(QByteArrayView bytes) {
  const std::optional<std::vector<char32_t>> characters = utf8Characters(bytes);
  if (!characters) return UnmarkedReading::NotUtf8;
  const std::vector<char32_t>& s = *characters;
  bool pastAscii = false;
  qsizetype written = 0, others = 0;  // characters as a writer of UTF-8 puts them, and the rest
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c < 0x80) continue;
    pastAscii = true;
    if (c <= 0x9F) return UnmarkedReading::BoardBytes;
    const char32_t before = i > 0 ? s[i - 1] : 0, after = i + 1 < s.size() ? s[i + 1] : 0;
    ++(standsAsWritten(c, before, after) ? written : others);
  }
  if (!pastAscii) return UnmarkedReading::Ascii;
  return written > 0 && written >= others ? UnmarkedReading::Utf8 : UnmarkedReading::BoardBytes;
}

QString readingNote(const ProgramText& program) {
  if (program.readAsUtf8) return QStringLiteral("Read as UTF-8 (no mark)");
  if (program.alsoUtf8) return QStringLiteral("Read as board bytes, not UTF-8");
  return {};
}

QString readingMessage(const QString& fileName, const QString& note) {
  if (note.isEmpty()) return {};
  return QStringLiteral("\u201C%1\u201D: %2.").arg(fileName, note);
}

QString readingName(const ProgramText& program) {
  if (QString note = readingNote(program); !note.isEmpty()) return note;
  if (!program.pastAscii || program.form != ProgramForm::Text) return {};
  switch (program.saveKind) {
    case kSaveUtf8: return QStringLiteral("Read as UTF-8");
    case kSaveUtf16: return QStringLiteral("Read as UTF-16");
    default: return QStringLiteral("Read as board bytes");
  }
}

qint64 TextOrigin::saveKind() const {
  if (!unicode) return -1;
  return encoding == Encoding::Utf8 ? kSaveUtf8 : kSaveUtf16;
}

QString Utf16LEToDisplayText(const QByteArray& bytes) {
  const qsizetype units = (bytes.size() + 1) / 2;
  QString text(units, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < units; ++i) {
    const quint8 low = quint8(bytes[2 * i]);
    const quint8 high = 2 * i + 1 < bytes.size() ? quint8(bytes[2 * i + 1]) : 0;
    out[i] = QChar(char16_t(low | (high << 8)));
  }
  return text;
}

QByteArray DisplayTextToUtf16LE(const QString& text) {
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  char* out = bytes.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    out[2 * i] = char(unit & 0xFF);
    out[2 * i + 1] = char(unit >> 8);
  }
  return bytes;
}

QString LoadOVFD(const QByteArray& data) {
  switch (textFormOf(data)) {
    case TextForm::Utf8: return U8toOVFDKeepingUnheld(QString::fromUtf8(data));
    case TextForm::Utf16LE: return Utf16LEToDisplayText(data);
    case TextForm::Utf16BE: {
      QByteArray swapped = data;
      for (qsizetype i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
      return Utf16LEToDisplayText(swapped);
    }
    case TextForm::BoardBytes: break;
  }
  return ASCIItoOVFD(data, false);
}

BoardReading ReadForBoard(const QString& displayText) {
  BoardReading reading;
  const QString unicode = U16toU8(displayText, true);
  reading.firstLeftOut = firstUnheld(unicode);
  reading.text = U8toOVFD(ZenToHanOV(unicode, &reading.leftOut));
  return reading;
}

ProgramContent contentOf(const QByteArray& bytes) {
  if (textFormOf(bytes) != TextForm::BoardBytes) return ProgramContent::Text;
  if (isMemoryImageFile(bytes)) return ProgramContent::MemoryImages;
  return bytes.contains('\0') ? ProgramContent::Neither : ProgramContent::Text;
}

bool savesInPlace(const QString& path, bool memoryImages) {
  if (path.isEmpty()) return false;
  const ProgramBytes read = ReadProgramFile(path);
  if (read.status.refusal == LoadRefusal::Missing) return true;
  if (!read.status.ok()) return false;
  return contentOf(read.bytes) == (memoryImages ? ProgramContent::MemoryImages : ProgramContent::Text);
}

LoadStatus checkProgramFile(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return {LoadRefusal::Missing, {}};
  if (!info.isFile()) return {LoadRefusal::NotAFile, {}};
  if (info.size() > kMaxProgramFileSize) return {LoadRefusal::TooLarge, {}};
  return {};
}

ProgramBytes ReadProgramFile(const QString& path) {
  ProgramBytes read;
  read.status = checkProgramFile(path);
  if (!read.status.ok()) return read;
  // Checked again on what was opened: a name that became a FIFO since it was looked at would
  // otherwise hold the open until a writer came.
  QFile in;
  const kw::RegularOpenResult opened = kw::openRegularFile(path, in);
  if (!opened.ok()) {
    read.status = opened.result == kw::RegularOpen::NotAFile ? LoadStatus{LoadRefusal::NotAFile, {}}
                                                            : LoadStatus{LoadRefusal::Unreadable, opened.detail};
    return read;
  }
  // One byte over the limit tells a file that grew since it was measured.
  QByteArray data = in.read(kMaxProgramFileSize + 1);
  if (in.error() != QFileDevice::NoError) {
    read.status = {LoadRefusal::Unreadable, in.errorString()};
    return read;
  }
  if (data.size() > kMaxProgramFileSize) {
    read.status.refusal = LoadRefusal::TooLarge;
    return read;
  }
  read.bytes = std::move(data);
  return read;
}

ProgramText LoadProgram(const QString& path, qint64 slot) {
  const ProgramBytes read = ReadProgramFile(path);
  if (!read.status.ok()) return {QString(), read.status};
  return DecodeProgram(read.bytes, path, slot);
}

ProgramText DecodeProgram(const QByteArray& bytes, const QString& path, qint64 slot) {
  // Either form is saved under any name (the typed extension is kept): the bytes tell which.
  const ProgramContent content = basIsText() ? ProgramContent::Text : contentOf(bytes);
  if (content == ProgramContent::MemoryImages)
    return {DisplayTextOfLines(MemImageLines(bytes, slot)), {}, ProgramForm::MemoryImage, kSaveMemImage};
  if (content == ProgramContent::Neither && isMemoryImageName(path))
    return {QString(), {LoadRefusal::NotAProgram, QString()}};
  // A text is one program, the one of slot 0.
  ProgramText program{LoadOVFD(QByteArray()), {}, ProgramForm::Text, textSaveKind(bytes)};
  if (slot != 0) return program;
  const TextForm form = textFormOf(bytes);
  const UnmarkedReading unmarked = form == TextForm::BoardBytes ? unmarkedReading(bytes) : UnmarkedReading::NotUtf8;
  program.readAsUtf8 = unmarked == UnmarkedReading::Utf8;
  program.alsoUtf8 = unmarked == UnmarkedReading::BoardBytes;
  program.pastAscii = std::any_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) >= 0x80; });
  if (program.readAsUtf8) {
    const QString unicode = QString::fromUtf8(bytes);
    program.text = U8toOVFDKeepingUnheld(unicode);
    program.saveKind = kSaveUtf8;
    program.origin = originOf(unicode, TextOrigin::Encoding::Utf8, false);
    return program;
  }
  program.text = LoadOVFD(bytes);
  switch (form) {
    case TextForm::Utf8: {
      // The reader drops the mark itself; a reader that keeps it gives it as the first character.
      QString unicode = QString::fromUtf8(bytes);
      if (unicode.startsWith(QChar(codes::kBOM))) unicode.remove(0, 1);
      program.origin = originOf(unicode, TextOrigin::Encoding::Utf8, true);
      break;
    }
    case TextForm::Utf16LE:
    case TextForm::Utf16BE:
      program.origin = originOf(program.text.mid(1),
                                form == TextForm::Utf16LE ? TextOrigin::Encoding::Utf16LE : TextOrigin::Encoding::Utf16BE, true);
      program.text = withBoardUnits(program.text);
      break;
    case TextForm::BoardBytes: break;
  }
  return program;
}

QString refusalReason(const LoadStatus& status) {
  switch (status.refusal) {
    case LoadRefusal::None: return {};
    case LoadRefusal::Missing: return QStringLiteral("there is no such file");
    case LoadRefusal::NotAFile: return QStringLiteral("it is not a file");
    case LoadRefusal::TooLarge:
      return QStringLiteral("it is larger than %1 MB, more than a program file can be")
          .arg(kMaxProgramFileSize / (1024 * 1024));
    case LoadRefusal::NotAProgram:
      return QStringLiteral("it is neither a program text nor a memory image");
    case LoadRefusal::Unreadable:
      return status.detail.isEmpty() ? QStringLiteral("it could not be read")
                                     : QStringLiteral("it could not be read (%1)").arg(status.detail);
  }
  return {};
}

QString refusedMessage(const QString& path, const LoadStatus& status) {
  return QStringLiteral("“%1” was not opened: %2.").arg(QFileInfo(path).fileName(), refusalReason(status));
}

QString LoadOVFD(const QString& file, qint64 slot) {
  QString path = file;
  if (path.isEmpty()) {
    kw::OpenDialogSpec spec;
    spec.filter = FileTypes1::dialogFilter(FileTypes1::TXTBASIC().Name);
    const std::optional<QString> chosen = kw::platform().openFile(spec);
    if (!chosen || chosen->isEmpty()) return {};
    path = *chosen;
  }
  return LoadProgram(path, slot).text;
}

QString streamText(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QTextStream stream(&buffer);
  return stream.readAll();
}

QString LoadTextFile(const QString& file) {
  if (file.isEmpty()) return {};
  ProgramBytes read = ReadProgramFile(file);
  return read.status.ok() ? streamText(std::move(read.bytes)) : QString();
}

}  // namespace OVFDModule
