// Saving a whole file in one step, so a failed write never leaves a half-written file behind.
#pragma once

#include <QByteArray>
#include <QString>

namespace kw {

enum class FileAccess { Default, OwnerOnly };

// Writes bytes to path through a temporary file that replaces path only once it is complete;
// on any failure the old file stays as it was. With OwnerOnly the new file is made readable by
// the user alone before the first byte goes in (the rename keeps that mode). Returns false and
// sets *error (when given) to the reason on failure.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                   FileAccess access = FileAccess::Default);

}  // namespace kw
