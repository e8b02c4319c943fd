// Reading program files into display-font text.
#include "formats/ProgramLoad.h"

#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/MemoryImage.h"
#include "platform/PlatformServices.h"
#include "prefs/PreferClass.h"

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

}  // namespace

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
  if (data.size() >= 2) {
    const quint8 first = quint8(data[0]);
    const quint8 second = quint8(data[1]);
    if (first == 0xEF && second == 0xBB) return U8toOVFD(QString::fromUtf8(data));
    if (first == 0xFF && second == 0xFE) return Utf16LEToDisplayText(data);
    if (first == 0xFE && second == 0xFF) {
      QByteArray swapped = data;
      for (qsizetype i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
      return Utf16LEToDisplayText(swapped);
    }
  }
  return ASCIItoOVFD(data, false);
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
  QFile in(path);
  if (!QFileInfo(path).isFile() || in.size() > kMaxProgramFileSize) return {};
  if (!in.open(QIODevice::ReadOnly)) return {};
  QByteArray data = in.readAll();
  if (in.error() != QFileDevice::NoError || data.size() > kMaxProgramFileSize) return {};
  if (!basIsText() && isMemoryImageName(path)) data = ConvertMemToBasic(data, slot);
  return LoadOVFD(data);
}

QString LoadTextFile(const QString& file) {
  if (file.isEmpty()) return {};
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  QTextStream stream(&in);
  return stream.readAll();
}

}  // namespace OVFDModule
