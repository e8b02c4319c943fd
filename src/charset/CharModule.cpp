#include "charset/CharModule.h"

#include "charset/CharPrefs.h"
#include "charset/FontText.h"
#include "platform/PlatformServices.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <limits>

namespace CharModule {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage newPicture(int w, int h, QRgb fill) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Copies a glyph into a picture at (x, y), each dot as a scale x scale block.
void putGlyph(QImage& target, const QImage& glyph, int x, int y, int scale) {
  for (int r = 0; r < 8; ++r) {
    const QRgb* src = reinterpret_cast<const QRgb*>(glyph.constScanLine(r));
    for (int dy = 0; dy < scale; ++dy) {
      QRgb* dst = reinterpret_cast<QRgb*>(target.scanLine(y + r * scale + dy)) + x;
      for (int c = 0; c < 8; ++c) {
        for (int dx = 0; dx < scale; ++dx) *dst++ = src[c];
      }
    }
  }
}

struct PictureFormat {
  const char* writerFormat;  // for QImageWriter
  const char* extension;
  const char* filter;        // the file type's dialog filter
};

std::optional<PictureFormat> pictureFormat(const QString& format) {
  auto is = [&](const char* name) { return format.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0; };
  if (is("JPEG")) return PictureFormat{"jpeg", ".JPG", "JPEG picture (*.JPG *.jpg)"};
  if (is("PNG") || is("PNGf")) return PictureFormat{"png", ".PNG", "PNG picture (*.PNG *.png)"};
  if (is("TIFF")) return PictureFormat{"tiff", ".TIF", "TIFF picture (*.TIF *.tif)"};
  return std::nullopt;
}

// One glyph row as 16 bits of a one-bit picture, each dot doubled: bit set where the glyph is
// white. Per colour set, code and row; none for a code without a glyph.
using WideRows = std::array<std::optional<std::array<quint16, 8>>, 256>;

WideRows wideRows(std::size_t set) {
  WideRows rows;
  for (std::size_t c = 0; c < 256; ++c) {
    const QImage& glyph = gCPic[set][c];
    if (glyph.isNull()) continue;
    std::array<quint16, 8> glyphRows{};
    for (int r = 0; r < 8; ++r) {
      const QRgb* src = reinterpret_cast<const QRgb*>(glyph.constScanLine(r));
      for (int x = 0; x < 8; ++x)
        if (src[x] == kWhite) glyphRows[std::size_t(r)] |= quint16(0xC000u >> (2 * x));
    }
    rows[c] = glyphRows;
  }
  return rows;
}

// The picture of lines of board text in one bit per pixel (colour 0 black, 1 white): 32 cells of
// 16x16 per row, a new row after 32 bytes and at each new line; every byte of a line is a glyph,
// a code 10 or 13 too. None when it cannot be allocated.
std::optional<QImage> monoPicture(const QList<QByteArray>& lines) {
  const qint64 rows = textPictureRows(lines);
  if (rows > std::numeric_limits<int>::max() / kPictureCell) return std::nullopt;
  QImage picture(kPictureColumns * kPictureCell, int(rows) * kPictureCell, QImage::Format_Mono);
  if (picture.isNull()) return std::nullopt;
  picture.setColorTable({kBlack, kWhite});
  const std::size_t set = charPrefs().chrBW() != 0 ? 1 : 0;
  picture.fill(set ? 1 : 0);
  const WideRows glyphs = wideRows(set);
  int row = 0;
  for (const QByteArray& line : lines) {
    int col = 0;
    for (char byte : line) {
      if (const auto& glyph = glyphs[static_cast<unsigned char>(byte)]) {
        for (int r = 0; r < 8; ++r) {
          const quint16 bits = (*glyph)[std::size_t(r)];
          for (int dy = 0; dy < 2; ++dy) {
            uchar* scan = picture.scanLine(row * kPictureCell + 2 * r + dy) + col * 2;
            scan[0] = uchar(bits >> 8);
            scan[1] = uchar(bits & 0xFF);
          }
        }
      }
      if (++col == kPictureColumns) {
        col = 0;
        ++row;
      }
    }
    ++row;  // the next line starts a row of its own, after a full row too (textPictureRows)
  }
  return picture;
}

}  // namespace

void InitChar(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  const FontRows rows = readFontText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  const QRgb frame = 0xFF000000u | (charPrefs().chrSelFrm() & 0xFFFFFFu);

  std::array<QImage, 2> mtrx{newPicture(128, 128, kWhite), newPicture(128, 128, kWhite)};
  std::array<QImage, 2> sel{newPicture(290, 290, frame), newPicture(290, 290, frame)};
  for (int c = 0; c < 256; ++c) {
    QImage ink = newPicture(8, 8, kWhite);    // set 1: black where a bit is set
    QImage paper = newPicture(8, 8, kWhite);  // set 0: black where a bit is clear
    for (int r = 0; r < 8; ++r) {
      const unsigned v = rows[std::size_t(c * 8 + r)];
      QRgb* inkRow = reinterpret_cast<QRgb*>(ink.scanLine(r));
      QRgb* paperRow = reinterpret_cast<QRgb*>(paper.scanLine(r));
      for (int x = 0; x < 8; ++x) {
        if (v & (0x80u >> x)) {
          inkRow[x] = kBlack;
        } else {
          paperRow[x] = kBlack;
        }
      }
    }
    gCPic[0][std::size_t(c)] = paper;
    gCPic[1][std::size_t(c)] = ink;
    for (std::size_t s = 0; s < 2; ++s) {
      putGlyph(mtrx[s], gCPic[s][std::size_t(c)], (c % 16) * 8, (c / 16) * 8, 1);
      putGlyph(sel[s], gCPic[s][std::size_t(c)], 2 + (c % 16) * 18, 2 + (c / 16) * 18, 2);
    }
  }
  gCMtrx = mtrx;
  gCSel = {std::make_shared<QImage>(sel[0]), std::make_shared<QImage>(sel[1])};
}

void LoadCharData(qint64 k) {
  if (k < 0 || k > 3) return;
  const std::optional<QString> path = kw::platform().openFile(
      {QString(), QString(), QStringLiteral("BASIC text (*.TXT *.BAS *.txt *.bas)"), false});
  if (!path) return;

  QFile file(*path);
  auto refuse = [&](const QString& why) {
    kw::platform().message(QStringLiteral("\"%1\" was not loaded as character data: %2")
                               .arg(QFileInfo(*path).fileName(), why),
                           kw::MsgIcon::Caution);
  };
  if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString());
  // A font text is about 8 KB; reading a huge file would freeze the program and put it all into
  // the font file. Read one byte more than allowed, so files that report no size are caught too.
  const QByteArray content = file.read(kMaxCharDataSize + 1);
  if (content.size() > kMaxCharDataSize) return refuse(QStringLiteral("it is larger than 1 MB."));
  if (file.error() != QFileDevice::NoError) return refuse(file.errorString());

  const QString text = QString::fromLatin1(content);
  charPrefs().setChrBit(int(k), text);
  if (k == 0) InitChar(text);
  if (gTermMonitorHook && gTermMonitorHook() && gSetPCGHook) gSetPCGHook();
}

QImage textPicture(const QList<QByteArray>& lines) {
  const std::optional<QImage> picture = monoPicture(lines);
  return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage textPicture(const QByteArray& text) { return textPicture(text.split('\n')); }

qint64 textPictureRows(const QList<QByteArray>& lines) {
  qint64 row = 0;            // first row of the line being read
  qint64 lastCellRow = -1;   // row of the last byte drawn so far
  for (const QByteArray& line : lines) {
    const qint64 length = line.size();
    if (length > 0) lastCellRow = row + (length - 1) / kPictureColumns;
    row += length / kPictureColumns + 1;  // a full last row still ends in a row of its own
  }
  return lastCellRow + 1 > 0 ? lastCellRow + 1 : 1;
}

qint64 textPictureRows(const QByteArray& text) { return textPictureRows(text.split('\n')); }

std::optional<QString> MakeTextPic(const QByteArray& text, const std::optional<QString>& file, const QString& name,
                                   const QString& format) {
  return MakeTextPic(text.split('\n'), file, name, format);
}

std::optional<QString> MakeTextPic(const QList<QByteArray>& lines, const std::optional<QString>& file,
                                   const QString& name, const QString& format) {
  const std::optional<PictureFormat> kind = pictureFormat(format);
  if (!kind || !QImageWriter::supportedImageFormats().contains(kind->writerFormat)) return file;

  // Measure before anything is drawn or asked: a long listing would need gigabytes.
  const bool jpeg = qstrcmp(kind->writerFormat, "jpeg") == 0;
  const qint64 maxRows = jpeg ? kMaxJpegPictureRows : kMaxPictureRows;
  const qint64 rows = textPictureRows(lines);
  if (rows > maxRows) {
    kw::platform().message(QStringLiteral("The listing is too long for a picture: it needs %1 rows of %2 "
                                          "characters, and a %3 picture holds at most %4.")
                               .arg(rows)
                               .arg(kPictureColumns)
                               .arg(QLatin1StringView(kind->extension).mid(1), QString::number(maxRows)),
                           kw::MsgIcon::Caution);
    return std::nullopt;
  }

  QString path;
  if (file) {
    path = *file;
  } else {
    const CharPrefs& prefs = charPrefs();
    const std::optional<QString> chosen = kw::platform().saveFile(
        {QString(), prefs.kSelectAndSave(), QStringLiteral("LIST") + name + QLatin1StringView(kind->extension),
         prefs.kSave(), QLatin1StringView(kind->filter)});
    if (!chosen) return std::nullopt;
    path = *chosen;
  }

  // The picture holds only black and white: one bit per pixel keeps PNG and TIFF exact, small
  // and quick to encode; JPEG takes grey.
  std::optional<QImage> picture = monoPicture(lines);
  if (picture && jpeg) picture = picture->convertToFormat(QImage::Format_Grayscale8);
  if (!picture || picture->isNull()) {
    kw::platform().message(QStringLiteral("The picture could not be made: there is not enough memory for "
                                          "%1 rows of %2 characters.")
                               .arg(rows)
                               .arg(kPictureColumns),
                           kw::MsgIcon::Caution);
    return std::nullopt;
  }

  QSaveFile out(path);
  QString error;
  if (!out.open(QIODevice::WriteOnly)) {
    error = out.errorString();
  } else {
    QImageWriter writer(&out, kind->writerFormat);
    if (!writer.write(*picture)) {
      error = writer.errorString();
      out.cancelWriting();
    } else if (!out.commit()) {
      error = out.errorString();
    }
  }
  if (!error.isEmpty()) {
    kw::platform().message(QStringLiteral("The picture could not be saved to \"%1\": %2").arg(path, error),
                           kw::MsgIcon::Caution);
    return std::nullopt;
  }
  return path;
}

}  // namespace CharModule
