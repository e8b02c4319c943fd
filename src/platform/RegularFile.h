// Opening a file to read it without ever waiting: only a regular file (links followed) is opened,
// and the check is made on what was opened, so a FIFO, a device or a socket in a file's place,
// also one put there after the name was looked at, never holds the open until a writer comes.
// A name that is no regular file is not opened at all. The one way program files, catalogue files
// and the images they copy are opened.
#pragma once

#include <QString>

class QFile;

namespace kw {

enum class RegularOpen { Opened, NotAFile, Unreadable };

struct RegularOpenResult {
  RegularOpen result = RegularOpen::Unreadable;
  QString detail;  // the system's words for an unreadable file (no such file too)
  bool ok() const { return result == RegularOpen::Opened; }
};

// Opens path for reading into file (which must not be open) when it is a regular file.
RegularOpenResult openRegularFile(const QString& path, QFile& file);

// Why a file was not opened, as the end of a sentence ("it is not a regular file"); empty when
// it was.
QString regularOpenReason(const RegularOpenResult& result);

}  // namespace kw
