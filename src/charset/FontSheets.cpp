/*
 * Draws all 256 codes of a family twice on one image: on the left as text through Qt and the
 * registered font, on the right from gCPic, so that a difference between the two shows side by
 * side. The glyph pictures are global, so fontSheet loads the family into them, draws, and puts
 * the old ones back. writeFontSheets registers the fonts before the first sheet and saves one file
 * per family.
 */
#include "charset/FontSheets.h"

#include "charset/BoardFonts.h"
#include "charset/CharModule.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace CharModule {
namespace {

constexpr int kScale = 4;
constexpr int kGlyph = 8 * kScale;  // 32
constexpr int kCell = kGlyph + 4;   // a gap between cells
constexpr int kLabel = 28;          // room for the hex labels
constexpr int kMargin = 12;
constexpr int kTitle = 28;
constexpr int kTable = kLabel + 16 * kCell;

void drawLabels(QPainter& p, int left, int top) {
  p.setPen(QColor(0x44, 0x44, 0x44));
  for (int i = 0; i < 16; ++i) {
    const QString digit = QString::number(i, 16).toUpper();
    p.drawText(QRect(left + kLabel + i * kCell, top, kCell, kLabel - 4), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("x") + digit);
    p.drawText(QRect(left, top + kLabel + i * kCell, kLabel - 4, kCell), Qt::AlignRight | Qt::AlignVCenter,
               digit + QStringLiteral("x"));
  }
}

void drawCells(QPainter& p, int left, int top) {
  for (int c = 0; c < 256; ++c) {
    p.fillRect(left + kLabel + (c % 16) * kCell, top + kLabel + (c / 16) * kCell, kGlyph, kGlyph, Qt::white);
  }
}

}  // namespace

QImage fontSheet(const QString& family) {
  const std::optional<QString> text = builtInFontText(family);
  if (!text) return {};

  // InitChar replaces all three globals. For gCSel only the pointers are kept, which is enough
  // because InitChar makes new sheets. A return added before the restore below would leave this
  // family in the glyph pictures.
  const auto savedPic = gCPic;
  const auto savedMtrx = gCMtrx;
  const auto savedSel = gCSel;
  InitChar(*text);

  // Three margins of 12 and two tables of 604 make 1,244 pixels across; the height is 656.
  QImage sheet(2 * kMargin + 2 * kTable + kMargin, kMargin + kTitle + kTable + kMargin, QImage::Format_RGB32);
  sheet.fill(QColor(0xD8, 0xD8, 0xD8));
  QPainter p(&sheet);
  QFont labelFont;
  labelFont.setPixelSize(12);
  p.setFont(labelFont);
  p.setPen(Qt::black);
  p.drawText(QRect(kMargin, kMargin, sheet.width() - 2 * kMargin, kTitle - 8), Qt::AlignLeft | Qt::AlignVCenter,
             family + QStringLiteral(" - left: display font, right: glyph pictures"));

  const int top = kMargin + kTitle;
  const int left[2] = {kMargin, kMargin + kTable + kMargin};
  for (int t = 0; t < 2; ++t) {
    p.setFont(labelFont);
    drawLabels(p, left[t], top);
    drawCells(p, left[t], top);
  }

  QFont board(family);
  board.setPixelSize(kGlyph);
  // Without merging, Qt cannot fill a missing glyph from another font and so hide the gap. Without
  // smoothing, each dot stays a hard 4x4 square.
  board.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  board.setHintingPreference(QFont::PreferNoHinting);
  p.setFont(board);
  p.setPen(Qt::black);
  for (int c = 0; c < 256; ++c) {
    const int x = left[0] + kLabel + (c % 16) * kCell, y = top + kLabel + (c / 16) * kCell;
    // The point is the baseline, and the glyphs stand wholly above it, so it goes at the cell's
    // bottom: code 65 has its cell at (76, 212) and its baseline at 244.
    p.drawText(QPointF(x, y + kGlyph), QString(QChar(char16_t(0x100 + c))));
  }
  for (int c = 0; c < 256; ++c) {
    const int x = left[1] + kLabel + (c % 16) * kCell, y = top + kLabel + (c / 16) * kCell;
    p.drawImage(QRect(x, y, kGlyph, kGlyph), gCPic[1][std::size_t(c)]);
  }
  p.end();

  gCPic = savedPic;
  gCMtrx = savedMtrx;
  gCSel = savedSel;
  return sheet;
}

QStringList writeFontSheets(const QString& folder) {
  QStringList written;
  if (!QDir().mkpath(folder)) return written;
  registerBoardFonts();
  for (const QString& family : builtInFontFamilies()) {
    QString name = family;
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // A null sheet fails to save as well, so the list names only files that were written.
    if (fontSheet(family).save(path, "PNG")) written << path;
  }
  return written;
}

}  // namespace CharModule
