// The real Orvane_App as a child process on pipes, with a private HOME and data folder. Every
// read has a time-out, so a missing answer fails a test instead of hanging it.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace simtest {

class OvProcess {
public:
  // env entries "NAME=value" replace or (with an empty value after '=' and a leading '-')
  // remove variables: "-HOME" unsets HOME.
  explicit OvProcess(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  ~OvProcess();
  OvProcess(const OvProcess&) = delete;
  OvProcess& operator=(const OvProcess&) = delete;

  void write(const std::string& bytes);
  void closeInput();
  // Reads until the output so far contains text (from the read position on); true when found.
  bool readUntil(const std::string& text, int timeoutMs = 5000);
  // Reads until end of output or the time-out.
  bool readToEnd(int timeoutMs = 5000);
  // Everything read and not yet taken; take() returns and forgets it.
  const std::string& output() const { return mOut; }
  std::string take();
  // Puts text back in front of what is read next.
  void unread(const std::string& text) { mOut.insert(0, text); }
  // Waits for the exit; the exit status, or -1 (killed, time-out).
  int wait(int timeoutMs = 5000);

private:
  bool readSome(int timeoutMs);
  pid_t mPid = -1;
  int mIn = -1;
  int mOut_ = -1;
  std::string mOut;
  bool mEof = false;
};

// Folder of the built programs.
std::string binDir();

}  // namespace simtest
