// The indexed-colour grid's cells and texts.
#include "graphicsboard/IndexGridData.h"

#include "controls/GridLockData.h"

#include <QStringList>

#include <algorithm>

namespace IndexGridData {

QString GetIndex2TextData(const IndexGrid& grid) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  QString text;
  text.reserve(qsizetype(grid.rows() * grid.columns()));
  for (qint64 r = 1; r <= grid.rows(); ++r)
    for (qint64 c = 1; c <= grid.columns(); ++c) text += QChar(digits[grid.at(r, c) & 0xF]);
  return text;
}

void SetText2IndexData(IndexGrid& grid, QStringView text) {
  qsizetype k = 0;
  for (qint64 r = 1; r <= grid.rows(); ++r)
    for (qint64 c = 1; c <= grid.columns(); ++c, ++k) {
      int v = 0;
      if (k < text.size()) {
        const char16_t u = text[k].unicode();
        if (u >= u'0' && u <= u'9') v = u - u'0';
        else if (u >= u'A' && u <= u'F') v = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f') v = u - u'a' + 10;
      }
      grid.set(r, c, v);
    }
}

QString GetIndex2OvDataX(const IndexGrid& grid, qint64 notation) {
  // Only index 1 is a set bit: the other colours of a colour stamp have no place in one bit.
  GridLockData::BitGrid bits(grid.rows(), grid.columns());
  for (qint64 r = 1; r <= grid.rows(); ++r)
    for (qint64 c = 1; c <= grid.columns(); ++c) bits.set(r, c, grid.at(r, c) == 1);
  return GridLockData::GetBool2OvData(bits, notation);
}

}  // namespace IndexGridData
