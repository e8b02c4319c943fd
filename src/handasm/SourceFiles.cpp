/*
 * Builds Qt file dialog filter strings, one per kind of file, and joins two of them for opening
 * sources.
 */
#include "handasm/SourceFiles.h"

#include "formats/FileTypes1.h"

#include <QStringList>

namespace handasm {

QString dialogFilter(const char* kind, const QString& firstExtension, const FileTypes1::FileType& type) {
  QStringList patterns{QLatin1Char('*') + firstExtension};
  // Skips the extension already placed first, so it is not listed twice; the comparison is
  // case-sensitive.
  for (const QString& e : type.extensionList())
    if (e != firstExtension) patterns << QLatin1Char('*') + e;
  return QString::fromLatin1(kind) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString sourceOpenFilter() {
  // Qt separates filters with two semicolons.
  return dialogFilter(kCSourceKind, QStringLiteral(".c"), FileTypes1::CFILE()) + QStringLiteral(";;") +
         dialogFilter(kHandAssemblyKind, QStringLiteral(".ias"), FileTypes1::AFILE());
}

}  // namespace handasm
