// One entry of the ESP firmware catalogue: what the firmware is called, where its files lie and
// the arguments of the flashing tool that write it, read into words once, as a shell reads them.
// A record named "-" is a separator.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class FirmClass {
public:
  QString mAuthor;
  QString mBaud;          // proposed flashing speed, as written
  QList<QStringList> mCommand;  // the tool's arguments, one list of words per run, with %port %baud
                                // %chip %PATH\\ in them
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

// The folder placeholder of the stored commands, in any letter case: "%PATH" and two
// backslashes, standing before an image's name for the folder the image lies in.
inline const QString kFolderPlaceholder = QStringLiteral("%PATH\\\\");

// A record's path as a relative folder: each run of backslashes (the descriptions' folder
// separator) made one "/".
QString folderOfPath(const QString& path);

}  // namespace firmware
