// One entry of the ESP firmware catalogue: what the firmware is called, where its files lie and
// the argument lines of the flashing tool that write it. A record named "-" is a separator.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class FirmClass {
public:
  QString mAuthor;
  QString mBaud;          // proposed flashing speed, as written
  QStringList mCommand;   // tool arguments, one text per run, with %port %baud %chip %PATH\\ in them
  QString mDescription;
  QString mDevice;
  QString mFirmFolder;    // the folder holding the description file
  QString mFramework;
  QString mKeywords;
  QString mName;
  QString mPath;          // the firmware's folder below mFirmFolder, a backslash between folder names
  QString mRepository;
  qint64 mType = 0;       // 0 first layout (and separators), 1 second layout
  QString mVersion;
  // Set when the record names a firmware folder outside its description's folder: such a record
  // never enters the catalogue.
  bool mOutside = false;

  bool isSeparator() const { return mName == QStringLiteral("-"); }
};

using FirmRef = std::shared_ptr<FirmClass>;

namespace firmware {

// A record's path as a relative folder: each run of backslashes (the descriptions' folder
// separator) made one "/".
QString folderOfPath(const QString& path);

}  // namespace firmware
