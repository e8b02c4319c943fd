// Rows of the link menu and the address of a chosen row.
#include "app/LinkTable.h"

namespace LinkTable {

QStringList menuRows(const Links& names, const Links& addresses) {
  QStringList rows;
  for (std::size_t i = 3; i < names.size(); ++i)
    if (!names[i].isEmpty() && !addresses[i].isEmpty()) rows << names[i];
  return rows;
}

std::optional<QString> rowAddress(const QString& row, const Links& names, const Links& addresses) {
  for (std::size_t d = 0; d < names.size(); ++d) {
    if (names[d].compare(row, Qt::CaseInsensitive) != 0) continue;
    if (d >= 3 && d < addresses.size()) return addresses[d];
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace LinkTable
