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
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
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
    std::erase_if(envs, [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
    if (!remove) envs.push_back(kv);
  }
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
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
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
      mPid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (nowMs() >= deadline) return -1;
    readSome(10);
    usleep(2000);
  }
}

std::optional<std::vector<std::string>> runOnBoard(const std::string& program, int timeoutMs) {
  OvProcess board;
  if (!board.readUntil("OK\n")) return std::nullopt;
  board.take();
  // The board's key ring holds 255 keys: each line is typed once the board has answered a
  // direct command sent behind the one before.
  std::size_t from = 0;
  while (from < program.size()) {
    std::size_t end = program.find('\n', from);
    if (end == std::string::npos) end = program.size();
    if (end > from) {
      board.write(program.substr(from, end - from) + "\n?\"#SYNC\"\n");
      if (!board.readUntil("#SYNC\nOK\n")) return std::nullopt;
      board.take();
    }
    from = end + 1;
  }
  board.write("RUN\n");
  const bool ended = board.readUntil("OK\n", timeoutMs);
  const std::string out = board.take();
  board.closeInput();
  board.wait();
  if (!ended) return std::nullopt;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  if (!lines.empty() && lines.back() == "OK") lines.pop_back();
  // An error report ends "in" and the number of its line.
  for (const std::string& l : lines) {
    const std::size_t in = l.rfind(" in ");
    if (in != std::string::npos && in + 4 < l.size() &&
        l.find_first_not_of("0123456789", in + 4) == std::string::npos)
      return std::nullopt;
  }
  return lines;
}

}  // namespace kwtest
