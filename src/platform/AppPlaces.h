// Where the application finds what comes with it: the simulator program Orvane_App, named
// resources (the board fonts' folder, bundled tools, reference folders) and a folder for
// scratch files. Each call searches anew; nothing is cached.
//
// The application folder is the folder of the running program, its resources folder
// "<application folder>/../Resources". A result is an absolute path; none means not found.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace kw::places {

struct Places {
  QString appDir;        // folder holding the running program
  QString resourcesDir;  // the application's own resources folder
  QString documentsDir;  // the user's documents folder
  QString cacheDir;      // the user's cache folder of this application
};

// The places of this run (QCoreApplication and QStandardPaths).
Places current();

// The simulator: the preferred file (the user's choice), then "Orvane_App" in the resources
// folder, beside the application, in "Kiltwick Resources" beside it, and in the 1st to 4th
// parent of the application folder. Only executable regular files count.
std::optional<QString> GetOrvaneAppFile(const QString& preferred, const Places& places = current());

// A program that comes with the application for its own use (the watcher of tool runs): the
// regular file called name beside the application, nowhere else. A program run for every tool is
// never taken from a folder anybody else may write to: a folder above the application's, a "bin"
// folder beside it, the resources folders. Executable or not: a file that cannot run is the
// caller's to report, with the reason the system gives.
std::optional<QString> GetCompanionProgram(const QString& name, const Places& places = current());

// The folder companion programs are taken from instead of the application's folder, set by a
// program that is not the application: the build's test and benchmark programs, which lie apart
// from the build's programs, are pointed at the build's folder of programs, and a test puts a
// stand-in there. Empty: beside the application again.
void SetCompanionFolder(const QString& folder);
QString CompanionFolder();

// The first existing item called name in Documents/Kiltwick, Documents, the application folder,
// its "同梱" folder and the resources folder; a copy the user placed wins over the bundled one.
std::optional<QString> GetResourceItem(const QString& name, const Places& places = current());

// A private folder for scratch files: the user's cache folder of the application (created when
// missing), else a "Temp" folder beside the application (none without an application folder).
// Never a fixed name in the shared temporary folder.
std::optional<QString> GetWritableTempFolder(const Places& places = current());

// A folder of its own in the scratch folder for one scratch copy (an upload's, a download's):
// named prefix and six random characters, made anew, so no other copy ever shares a name with
// it and nothing there is another's to remove. Removed with its content when the result goes,
// unless the caller keeps it (setAutoRemove(false)). nullopt, with the reason in *why, when none
// could be made.
std::optional<QTemporaryDir> PrivateScratchFolder(const QString& prefix, QString* why,
                                                  const Places& places = current());

}  // namespace kw::places
