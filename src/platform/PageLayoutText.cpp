// Page setups to and from their one-line text form.
#include "platform/PageLayoutText.h"

#include <QPageSize>
#include <QSizeF>
#include <QStringList>

namespace kw {

// Converts a page setup to one line of text and back. The two functions mirror each other and must
// change together: both rely on the same field order, on points for custom sizes and on
// millimetres for margins. The reader gives up at the first field it cannot accept, so a caller
// gets a whole layout or none.
QString pageLayoutToString(const QPageLayout& layout) {
  const QPageSize size = layout.pageSize();
  QString sizeText;
  if (size.id() == QPageSize::Custom) {
    const QSizeF points = size.size(QPageSize::Point);
    sizeText = QStringLiteral("custom:%1x%2").arg(points.width()).arg(points.height());
  } else {
    sizeText = QPageSize::key(size.id());
  }
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  // Numbers are written and read in the C locale, so a decimal comma cannot clash with the commas
  // between the margins.
  return QStringLiteral("%1;%2;%3,%4,%5,%6")
      .arg(sizeText,
           layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
      .arg(m.left())
      .arg(m.top())
      .arg(m.right())
      .arg(m.bottom());
}

std::optional<QPageLayout> pageLayoutFromString(const QString& text) {
  const QStringList fields = text.split(QLatin1Char(';'));
  // Empty text splits into one empty field and is rejected here.
  if (fields.size() != 3) return std::nullopt;
  QPageSize size;
  if (fields[0].startsWith(QStringLiteral("custom:"))) {
    const QStringList wh = fields[0].mid(7).split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const double w = wh.value(0).toDouble(&okW), h = wh.value(1).toDouble(&okH);
    // With no "x", as in "custom:300", the height is an empty string and fails to convert.
    if (!okW || !okH || w <= 0 || h <= 0) return std::nullopt;
    size = QPageSize(QSizeF(w, h), QPageSize::Point);
  } else {
    QPageSize::PageSizeId id = QPageSize::Custom;
    for (int i = 0; i < QPageSize::LastPageSize; ++i) {
      if (QPageSize::key(static_cast<QPageSize::PageSizeId>(i)) == fields[0]) {
        id = static_cast<QPageSize::PageSizeId>(i);
        break;
      }
    }
    // Custom doubles as the "not found" mark, since that size needs its own dimensions.
    if (id == QPageSize::Custom) return std::nullopt;
    size = QPageSize(id);
  }
  QPageLayout::Orientation orientation;
  if (fields[1] == QStringLiteral("portrait"))
    orientation = QPageLayout::Portrait;
  else if (fields[1] == QStringLiteral("landscape"))
    orientation = QPageLayout::Landscape;
  else
    return std::nullopt;
  const QStringList margins = fields[2].split(QLatin1Char(','));
  if (margins.size() != 4) return std::nullopt;
  double values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = margins[i].toDouble(&ok);
    if (!ok || values[i] < 0) return std::nullopt;
  }
  QPageLayout layout(size, orientation, QMarginsF(values[0], values[1], values[2], values[3]), QPageLayout::Millimeter);
  if (!layout.isValid()) return std::nullopt;
  return layout;
}

}  // namespace kw
