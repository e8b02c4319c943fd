// The C conversion: a C function compiled by the Arm cross toolchain, linked for the address
// where it will run, copied to a raw image and turned into loader lines by the user's
// bin2poke.py. Each tool runs as a program with an argument list (never a shell line), one after
// another without blocking the window, with a time limit per command; the report shows each
// command as a shell would read it, and what the tool printed.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "handasm/Loaders.h"
#include "platform/ToolRunner.h"

namespace handasm {

// A path as one word of a POSIX shell line: every character other than letters, digits and
// _./,+:@%=- gets a backslash.
QString shellForm(const QString& text);

struct Bin2PokeSettings {
  QString workFolder;     // the folder of bin2poke.py, where the work files go
  QString armNoneFolder;  // empty: the tools are found on PATH
  QString pythonFolder;
  int timeLimitMs = 60000;  // per command
};

// The report's note when the linker finds names the source uses but does not define: the board
// holds nothing but the converted code, so such a program is not converted.
inline constexpr const char* kNotLinked =
    "Not converted: the code needs functions or data it does not define (undefined above), such as "
    "the compiler's division or floating-point routines...\n";

// The report when the start address is not a multiple of 4: compiled code keeps its constants in
// words beside its functions, and the linker would move the code off the start address to align
// them.
inline constexpr const char* kUnalignedStart =
    "Not converted: C code starts at a multiple of 4; choose such a start address (#700, #800, 0 for LET "
    "lines)...\n";

// Where the code runs on the board: at the start address of POKE lines, or at the board's array
// of 16-bit values, where LET lines store it.
long long codeAddress(const LoaderOptions& options);

class Bin2PokeJob : public QObject {
  Q_OBJECT
public:
  enum class Start { Started, EmptySource, NoWorkFolder, Busy };

  explicit Bin2PokeJob(QObject* parent = nullptr);
  // Ends a running tool and removes the run's files.
  ~Bin2PokeJob() override;

  Start start(const QString& source, const LoaderOptions& options, int index, const Bin2PokeSettings& settings);
  // Ends the running tool and removes the run's files; finished() does not follow.
  void cancel();
  bool isRunning() const { return mStep != 0; }

  const QString& report() const { return mReport; }
  // The work files of the current (or last) run.
  QStringList workFiles() const;

signals:
  void reportChanged(const QString& report);
  // Once per started run that was not cancelled; basic and letters empty on failure.
  void finished(bool succeeded, const QString& basic, const QString& letters);

private:
  void runStep();
  void stepEnded(const kw::ToolResult& result);
  void finish(bool succeeded, const QString& basic = {}, const QString& letters = {});
  void removeFiles();
  QString path(const char* extension) const;

  kw::ToolRunner* mRunner;
  Bin2PokeSettings mSettings;
  LoaderOptions mOptions;
  int mIndex = 0;
  int mStep = 0;  // 0 idle, 1 compile, 2 link, 3 copy, 4 script
  QString mBase;
  QString mShownLine;
  QString mReport;
};

}  // namespace handasm
