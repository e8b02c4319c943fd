// A child process on pipes for tests: the real Orvane_App by default, or any program. Every read
// has a time limit, so a missing answer fails a test instead of hanging it. Plain C++ and POSIX,
// usable by the simulator's own tests and by the windows' tests alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kwtest {

class OvProcess {
public:
  // Starts Orvane_App of the build with args. env entries "NAME=value" replace or add a
  // variable; "-NAME" removes it ("-HOME" unsets HOME).
  explicit OvProcess(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  // Starts program (a path) with args and the same env rules.
  OvProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env);
  ~OvProcess();
  OvProcess(const OvProcess&) = delete;
  OvProcess& operator=(const OvProcess&) = delete;

  // True when the child was started.
  bool started() const { return mPid > 0; }
  pid_t pid() const { return mPid; }

  // Writes bytes to the child's standard input (nothing once it is closed).
  void write(const std::string& bytes);
  // Closes the child's standard input: the child sees end of input.
  void closeInput();
  // Reads until the output so far contains text (from the read position on); true when found.
  bool readUntil(const std::string& text, int timeoutMs = 5000);
  // The next output line without its line feed; false when none is complete within the time
  // limit (what was read stays for the next call).
  bool readLine(std::string& line, int timeoutMs = 5000);
  // Reads until end of output or the time-out; true at end of output.
  bool readToEnd(int timeoutMs = 5000);
  // Everything read and not yet taken; take() returns and forgets it.
  const std::string& output() const { return mOut; }
  std::string take();
  // Puts text back in front of what is read next.
  void unread(const std::string& text) { mOut.insert(0, text); }
  // Waits for the exit; the exit status, or -1 (killed by a signal, time-out). Output that
  // arrives meanwhile is kept.
  int wait(int timeoutMs = 5000);

private:
  void start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env);
  bool readSome(int timeoutMs);
  pid_t mPid = -1;
  int mIn = -1;
  int mOutFd = -1;
  std::string mOut;
  bool mEof = false;
};

// Folder of the built programs.
std::string binDir();

// A run of a program on the real Orvane_App: the lines it printed before its end, as they came
// (screen controls included), without the closing "OK" prompt and the error report; the number
// of the line an error report names ("" for a clean end); whether the run ended in time.
struct ProgramRun {
  std::vector<std::string> printed;
  std::string errorLine;
  std::string report;  // the error report itself ("Syntax error in 10"), "" for a clean end
  bool ended = false;
};

// Types program (numbered lines, one a line) into a fresh Orvane_App, runs it and waits at most
// timeoutMs for its end: the "OK" prompt, or an error report with its listed line (the board
// then waits without a prompt). env as for OvProcess; by default the app keeps its slot files
// in the test's HOME.
ProgramRun runProgramOnBoard(const std::string& program, int timeoutMs = 5000, const std::vector<std::string>& env = {});

// The printed lines of a run that ended cleanly; none for an error report or no end.
std::optional<std::vector<std::string>> runOnBoard(const std::string& program, int timeoutMs = 5000);

}  // namespace kwtest
