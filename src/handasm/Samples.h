// The converter's twelve sample sources, rows of its sample menu.
#pragma once

#include <QString>
#include <QStringList>

namespace handasm {

// The menu's captions, rows 0-11.
const QStringList& sampleCaptions();
// The text of row (0 the C sample, 1-11 hand assembly); empty for other rows.
QString sampleText(int row);

}  // namespace handasm
