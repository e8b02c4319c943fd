// Stand-in watchers of tool runs: each fault a watcher can have, put in place of the build's
// kw-tool-watch for the life of a StandInWatcher (through the companion folder of the places,
// which is given back as it was when it goes), so a caller's real ToolRunner meets it as it would
// on a user's machine.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace kwtest {

struct WatcherFault {
  const char* name;     // the row's name, for the trace
  const char* content;  // nullptr: no watcher; "": the built watcher; else the stand-in's text
  bool executable;
  QString reason;       // what the words must say besides the watcher's name
  // No stand-in: the program's own lookup, which finds none beside the test program, although
  // the build's watcher lies in the "bin" folder beside the test program's folder.
  bool onlyInBinBeside = false;
};

// Missing, only in a "bin" folder beside the program's folder, not executable, exits 0 at once,
// exits 127.
const std::vector<WatcherFault>& watcherFaults();

// Writes the fault's watcher at path (nothing for a missing one); false when it could not.
bool placeWatcher(const WatcherFault& fault, const QString& path);

class StandInWatcher {
public:
  explicit StandInWatcher(const WatcherFault& fault);
  ~StandInWatcher();
  StandInWatcher(const StandInWatcher&) = delete;
  StandInWatcher& operator=(const StandInWatcher&) = delete;

  // Whether words name the watcher (kw-tool-watch) and the fault's reason, and give no 127 (the
  // status a shell gives for a command it could not run) outside the folders they name; false
  // too when the fault's watcher is not where the row says.
  bool named(const QString& words) const;

private:
  WatcherFault mFault;
  QTemporaryDir mFolder;
  QString mBefore;  // the companion folder before
  bool mPlaced = false;
};

}  // namespace kwtest
