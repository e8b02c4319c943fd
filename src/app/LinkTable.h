// The link table's rows in the tool window: links 0-2 belong to the quick-link buttons, links
// 3-19 to the "Other Links" menu. Widget-free, so tests drive it directly.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace LinkTable {

using Links = std::array<QString, 20>;

// The menu rows: the names of links 3 and up whose name and address are both set, in index
// order; not sorted, not de-duplicated.
QStringList menuRows(const Links& names, const Links& addresses);
// The address a chosen row opens: the first link, from 0 up, whose name equals the row's text
// (letter case ignored) when that link is 3 or above; none otherwise.
std::optional<QString> rowAddress(const QString& row, const Links& names, const Links& addresses);

}  // namespace LinkTable
