// A child process on pipes for tests.
#include "OvProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kwtest {

namespace {

// A steady clock keeps a change of the wall clock from shortening or stretching a deadline.
long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string binDir() { return KW_BIN_DIR; }

OvProcess::OvProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  start(binDir() + "/Orvane_App", args, env);
}

OvProcess::OvProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env) {
  start(program, args, env);
}

void OvProcess::start(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // Writing to a child that has exited then fails with EPIPE instead of killing the test program.
  // The setting holds for the whole process and is inherited by the child.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  // Close-on-exec keeps these ends out of other programs the test starts; a stray copy of the
  // write end would hide end of input from this child.
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (const std::string& kv : env) {
    const bool remove = kv[0] == '-';
    const std::string name = remove ? kv.substr(1) : kv.substr(0, kv.find('='));
    // Comparing with the "=" included means that "HOME" drops "HOME=/x" but leaves "HOMEDIR=/x"
    // alone. Entries apply in order, so the last one for a name wins.
    std::erase_if(envs, [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
    if (!remove) envs.push_back(kv);
  }
  // The pointers refer to exe, args and envs, which must stay unchanged until the fork. Building
  // the arrays here leaves the child only async-signal-safe calls before execve.
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);
  mPid = fork();
  if (mPid < 0) {
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    return;
  }
  if (mPid == 0) {
    // Copies made by dup2 lose close-on-exec, so they outlive execve. Standard error stays shared
    // with the test.
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execve(exe.c_str(), argv.data(), envp.data());
    // Reached only when execve failed; started() is still true then, and wait() gives 127. _exit
    // skips the exit handlers and stdio buffers copied from the test.
    _exit(127);
  }
  // Without this close the parent would itself hold a write end open, and reading would never
  // reach end of output.
  close(in[0]);
  close(out[1]);
  mIn = in[1];
  mOutFd = out[0];
  fcntl(mOutFd, F_SETFL, O_NONBLOCK);
}

OvProcess::~OvProcess() {
  if (mIn >= 0) close(mIn);
  if (mOutFd >= 0) close(mOutFd);
  if (mPid > 0) {
    // wait() sets mPid to -1 once it has reaped the child, so a number the system may have given
    // to another process is not signalled here.
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
}

void OvProcess::write(const std::string& bytes) {
  size_t off = 0;
  while (mIn >= 0 && off < bytes.size()) {
    const ssize_t w = ::write(mIn, bytes.data() + off, bytes.size() - off);
    if (w <= 0) break;
    off += size_t(w);
  }
}

void OvProcess::closeInput() {
  if (mIn >= 0) close(mIn);
  mIn = -1;
}

// Takes at most one chunk of 4096 bytes. False covers a time-out, an error and end of output
// alike, so callers look at mEof to tell the end apart.
bool OvProcess::readSome(int timeoutMs) {
  if (mEof) return false;
  pollfd p{mOutFd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(mOutFd, buf, sizeof buf);
  if (n <= 0) {
    if (n == 0) mEof = true;
    return false;
  }
  mOut.append(buf, size_t(n));
  return true;
}

bool OvProcess::readUntil(const std::string& text, int timeoutMs) {
  const long long deadline = nowMs() + timeoutMs;
  // The search comes before the checks for time and end, so text that is already buffered, or came
  // in the last chunk, is still found. It stays in mOut; take() it before waiting for the same
  // text again.
  while (mOut.find(text) == std::string::npos) {
    const long long left = deadline - nowMs();
    if (left <= 0 || mEof) return false;
    readSome(int(left));
  }
  return true;
}

bool OvProcess::readToEnd(int timeoutMs) {
  const long long deadline = nowMs() + timeoutMs;
  while (!mEof) {
    const long long left = deadline - nowMs();
    if (left <= 0) return false;
    readSome(int(left));
  }
  return true;
}

bool OvProcess::readLine(std::string& line, int timeoutMs) {
  if (!readUntil("\n", timeoutMs)) return false;
  const size_t nl = mOut.find('\n');
  line = mOut.substr(0, nl);
  // With "ab\ncd" buffered, line becomes "ab" and "cd" remains for the next call.
  mOut.erase(0, nl + 1);
  return true;
}

std::string OvProcess::take() {
  std::string s;
  s.swap(mOut);
  return s;
}

int OvProcess::wait(int timeoutMs) {
  if (mPid <= 0) return -1;
  const long long deadline = nowMs() + timeoutMs;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(mPid, &status, WNOHANG);
    if (r == mPid) {
      // Later calls return -1 and started() turns false, as the status can be collected only once.
      mPid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (nowMs() >= deadline) return -1;
    // Draining the pipe lets a child that is blocked on a full one go on to its exit. At end of
    // output this returns at once, and the sleep below keeps the loop from spinning.
    readSome(10);
    usleep(2000);
  }
}

namespace {

// The line number an error report ("Syntax error in 20") names; "" for any other line.
std::string reportedLine(const std::string& line) {
  const std::size_t in = line.rfind(" in ");
  if (in == std::string::npos || in + 4 >= line.size()) return {};
  const std::string digits = line.substr(in + 4);
  return digits.find_first_not_of("0123456789") == std::string::npos ? digits : std::string();
}

// A last piece without a line feed counts as a line, but a closing line feed adds no empty one:
// "a\nb" gives two lines, "a\n" one.
std::vector<std::string> linesOf(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

// Whether the output holds an error report followed by its listed line, complete.
bool reportListed(const std::string& out) {
  const std::vector<std::string> lines = linesOf(out);
  const bool lastComplete = !out.empty() && out.back() == '\n';
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string n = reportedLine(lines[k]);
    // The blank after the number keeps "20" from matching a listed "200 END". The listed line is
    // complete once another line follows it or the output ends in a line feed.
    if (!n.empty() && lines[k + 1].rfind(n + " ", 0) == 0 && (k + 2 < lines.size() || lastComplete)) return true;
  }
  return false;
}

}  // namespace

ProgramRun runProgramOnBoard(const std::string& program, int timeoutMs, const std::vector<std::string>& env) {
  ProgramRun run;
  OvProcess board({}, env);
  if (!board.readUntil("OK\n")) return run;
  board.take();
  // The board's key ring holds 255 keys and drops the rest: lines are typed a few at a time, each
  // batch once the board has answered a direct command sent behind the one before.
  std::string batch;
  // The batch and the direct command go out together; the command's answer shows that the board
  // has worked through the lines before it. A false result makes the caller return with ended
  // still false.
  const auto send = [&] {
    board.write(batch + "?\"#SYNC\"\n");
    batch.clear();
    const bool synced = board.readUntil("#SYNC\nOK\n");
    board.take();
    return synced;
  };
  for (std::size_t from = 0; from < program.size();) {
    std::size_t end = program.find('\n', from);
    if (end == std::string::npos) end = program.size();
    if (end > from) {
      const std::string line = program.substr(from, end - from);
      // A batch holds at most 181 bytes with its last line feed, and the sync command adds 9,
      // which stays below 255. A longer single line goes out as a batch of its own.
      if (!batch.empty() && batch.size() + line.size() > 180 && !send()) return run;
      batch += line + "\n";
    }
    from = end + 1;
  }
  if (!batch.empty() && !send()) return run;
  board.write("RUN\n");
  // Each round counts as 100 ms, so the default limit allows 50 rounds.
  for (int waited = 0; waited < timeoutMs && !run.ended; waited += 100)
    run.ended = board.readUntil("OK\n", 100) || reportListed(board.output());
  // Taken before the input is closed, so that whatever the board writes while it shuts down is not
  // counted as printed.
  const std::string out = board.take();
  board.closeInput();
  board.wait();
  std::vector<std::string> lines = linesOf(out);
  if (!lines.empty() && lines.back() == "OK") lines.pop_back();
  // Lines before the report are kept; the break leaves out the report's listed line. Without a
  // report, errorLine ends up empty.
  for (const std::string& l : lines) {
    run.errorLine = reportedLine(l);
    if (!run.errorLine.empty()) {
      run.report = l;
      break;
    }
    run.printed.push_back(l);
  }
  return run;
}

std::optional<std::vector<std::string>> runOnBoard(const std::string& program, int timeoutMs) {
  ProgramRun run = runProgramOnBoard(program, timeoutMs);
  if (!run.ended || !run.errorLine.empty()) return std::nullopt;
  return std::move(run.printed);
}

}  // namespace kwtest
