// The ESP firmware catalogue: description files in two line-oriented layouts, the flash scripts
// their entries point to (read, never run), the script made in memory for a firmware folder
// that has none, and the import of a dropped firmware image as an entry of its own.
//
// A file that cannot be read is skipped without a message; what it added before stays. A file
// too large to be a description or a script, a FIFO or device in the place of one (never waited
// on), and an image that could not be imported, are skipped too and noted for the window to tell
// (takeProblems). Values are read as JSON values.
// Commands are read into words as a shell reads them; a command line that a shell would read as
// something other than plain words (an operator, an expansion, an unclosed quote) has no other
// reading: its entry gets no commands from that file, and the file, the line and why are noted.
#pragma once

#include "firmware/FirmClass.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace firmware {

// A command line that is not read: its number in its file (from 1), its text, and what it holds
// that a shell would read otherwise (SplitResult::error).
struct LineRefusal {
  qsizetype line = 0;
  QString text;
  QString why;
};

// The commands of a flash script, or the line that refused them all.
struct ScriptCommands {
  QList<QStringList> commands;  // empty when refused
  std::optional<LineRefusal> refused;
};

class FirmCatalogue {
public:
  QList<FirmRef> mFirm;  // the catalogue, in the order of the preset rows
  QString mFirmFolderX;  // the catalogue folder; where dropped images are imported
  int mDropBin = 0;      // the catalogue's last index before a drop
  QString appDir;        // the application's folder ("firmwares", "tools/bin" are looked for there)

  // Empties the catalogue and reads the folder "firmwares" two levels above the tool (beside the
  // application when there is no tool). False when there is no such folder.
  bool LoadFirmJson(const QString& toolApp);
  // Every visible item of folder, sorted by name (letter case ignored): folders depth first
  // with images off, files with dropped.
  void LoadFirmJsonFolder(const QString& folder, bool dropped);
  // One file: a description (".json", ".m5bj") by its layout; with dropped, a ".bin" image is
  // imported. Failures end the file; those the user must hear of are noted in takeProblems().
  void LoadFirmJsonFile(const QString& file, bool dropped);

  // 0 first layout, 1 second layout, -1 neither.
  static int CheckJsonType(const QString& text);
  void LoadFirmJsonType0(const QString& file);
  void LoadFirmJsonType1(const QString& file);
  // Appends the commands of the record's flash script (made in memory when missing). Throws when
  // the script cannot be read, or holds a command line that is refused.
  static void LoadFlashCmd(FirmClass& record, const QString& folder);
  // The flash script for the images of folder named with their address ("_0x"), none when
  // there is no such image; each address and name written as one shell word (kw::shellForm).
  // Nothing is written. Throws when an image's name holds a line end, which no line can hold.
  static std::optional<QByteArray> MakeFlashShell(const QString& folder);
  // The commands of a flash script's text, each read into words as the shell running the script
  // would read it; none when one of their lines is refused.
  static ScriptCommands flashCommands(const QByteArray& script);
  // The description written for an imported image: base name, version text and file name.
  static QByteArray imageDescription(const QString& base, const QString& version, const QString& fileName);

  // Descriptions and flash scripts larger than this are not read. Real ones are a few kilobytes;
  // the commands of one this large already fill the Install field with a third of a million
  // characters, which takes the window about a second to lay out.
  static constexpr qint64 kLargestFile = 256 * 1024;
  // What went wrong since the last call, one sentence per file, naming it; emptied.
  QStringList takeProblems() { return std::exchange(mProblems, {}); }

  // Whether relPath ("\\" between folder names) names a folder inside folder, links followed.
  static bool insideFolder(const QString& folder, const QString& relPath);

private:
  void importImage(const QString& file);
  void appendSeparatorIfNeeded();
  QStringList mProblems;
  QStringList mWalked;  // canonical folders of the current walk (a linked loop is walked once)
};

}  // namespace firmware
