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

}  // namespace

bool isUnmarkedUtf8(QByteArrayView bytes) {
  // Three- or four-byte characters; two-byte ones that are Latin-1 signs the board lacks; other
  // two-byte ones (board codes, or what board bytes spell as a kana and the code after it).
  bool longer = false, signs = false, others = false;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const quint8 lead = quint8(bytes[i]);
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length, the least code point and the range of the second byte (the one that rules out
    // overlong forms, surrogates and code points past U+10FFFF).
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
      return false;
    }
    if (i + length > n) return false;
    char32_t code = lead & (0xFF >> (length + 1));
    for (qsizetype k = 1; k < length; ++k) {
      const quint8 b = quint8(bytes[i + k]);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
      code = (code << 6) | (b & 0x3F);
    }
    if (length > 2)
      longer = true;
    else if (code >= 0xA1 && code <= 0xDF && code != 0xA5)
      signs = true;
    else
      others = true;
    i += length;
  }
  return longer || (signs && !others);
}

QString readingNote(const ProgramText& program) {
  return program.readAsUtf8 ? QStringLiteral("Read as UTF-8 (the file has no byte-order mark)") : QString();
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
  const bool utf8 = textFormOf(bytes) == TextForm::BoardBytes && isUnmarkedUtf8(bytes);
  const QString text = slot != 0 ? LoadOVFD(QByteArray())
                       : utf8    ? U8toOVFDKeepingUnheld(QString::fromUtf8(bytes))
                                 : LoadOVFD(bytes);
  return {text, {}, ProgramForm::Text, utf8 ? kSaveUtf8 : textSaveKind(bytes), utf8};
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
