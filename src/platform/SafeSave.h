// Saving a whole file in one step, so a failed write never leaves a half-written file behind.
#pragma once

#include <QByteArray>
#include <QString>

namespace kw {

enum class FileAccess { Default, OwnerOnly };

// Writes bytes to path through a temporary file that replaces path only once it is complete;
// on any failure the old file stays as it was. With OwnerOnly the new file is made readable by
// the user alone before the first byte goes in (the rename keeps that mode). Returns false and
// sets *error (when given) to the reason on failure (writeFailureReason).
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                   FileAccess access = FileAccess::Default);

// Why a write failed, in words for a message: the file's own words (deviceError) where it has
// any, else the system's for its error number (a full disk: "No space left on device"); never
// an empty or unknown reason.
QString writeFailureReason(int systemError, const QString& deviceError);

}  // namespace kw
