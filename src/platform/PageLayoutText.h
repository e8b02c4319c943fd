// A printer page setup as one line of text, so the preferences can keep it as a string:
// "<page size key>;<portrait|landscape>;<left>,<top>,<right>,<bottom>" with the margins in
// millimetres, or for a custom size "custom:<width>x<height>" in points as the first field.
#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

namespace kw {

QString pageLayoutToString(const QPageLayout& layout);
// std::nullopt for an empty or malformed text.
std::optional<QPageLayout> pageLayoutFromString(const QString& text);

}  // namespace kw
