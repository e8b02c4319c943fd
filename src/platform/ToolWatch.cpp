// The watcher of one tool run: the program a ToolRunner starts in the tool's place. It starts the
// tool as its child and adopts whatever the tool leaves behind (it is the subreaper of everything
// the tool starts: a child that leaves the run's process group or session, a double fork, a
// daemon), and when the run ends, however it ends, it ends all of that before it ends itself:
//   - the tool ends by itself: what it left is ended, and the watcher ends as the tool did (the
//     same exit status, or the same signal), so the runner hears of the end only once nothing of
//     the run is left;
//   - the runner asks for the end (SIGTERM, also SIGINT, SIGHUP, SIGQUIT): the tool and all
//     else;
//   - the program that started the run dies, however it dies: its end of the life line closes.
//
// Usage: kw-tool-watch <life line> <report> <program> [argument ...]
//   life line  a descriptor whose other end only the starting program holds;
//   report     a descriptor on which the start of the tool is reported, once it is known: "started"
//              once the tool's program runs, "exec <errno>" for a tool that cannot be started,
//              "fork <errno>" for a process this watcher cannot make for it. The tool never holds
//              this descriptor, so nothing it writes can pass for the report; a run whose report
//              is not "started" never ran the tool, whatever this watcher's exit status;
//   program    the tool's path, run with the arguments as they are (no shell, no search).
// The tool gets the watcher's standard input, output, error, folder and environment; the watcher
// keeps none of them open itself.
//
// Standard C and POSIX only; built as a program of its own, beside the programs that start it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

bool descriptor(const char* text, int& fd) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 1 << 20) return false;
  fd = int(value);
  return ::fcntl(fd, F_GETFD) != -1;
}

// The parent process of pid as /proc tells it; -1 when pid is gone.
pid_t parentOf(const char* pid) {
  char path[sizeof "/proc//stat" + 256];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[1024];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  // "pid (name) state ppid ...": the name may hold anything, blanks and parentheses too.
  const char* close = std::strrchr(text, ')');
  if (!close) return -1;
  char state = 0;
  int parent = -1;
  if (std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return -1;
  return pid_t(parent);
}

// Kills every child of this process: the tool, and what was orphaned to it.
void killChildren() {
  const pid_t self = ::getpid();
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  while (const dirent* entry = ::readdir(proc)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    if (parentOf(entry->d_name) == self) ::kill(pid_t(std::atol(entry->d_name)), SIGKILL);
  }
  ::closedir(proc);
}

// Ends the tool's group and every process the tool started, wherever it went: each death orphans
// that process's children to this one, which kills them in turn, until no child is left. The
// tool's status is kept in toolStatus when it is reaped here. The tool must not have been reaped
// before: while it is there, even ended, its process id, and so its group's, is nobody else's.
void endAll(pid_t tool, int& toolStatus) {
  ::kill(-tool, SIGKILL);
  for (;;) {
    killChildren();
    int status = 0;
    const pid_t gone = ::waitpid(-1, &status, 0);
    if (gone == tool) toolStatus = status;
    if (gone < 0 && errno == ECHILD) return;
  }
}

// Ends this process as the tool ended.
[[noreturn]] void endAs(int status) {
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::kill(::getpid(), sig);
  ::_exit(128 + sig);
}

// Writes "<what> <error>" on the report.
void tell(int report, const char* what, int error) {
  char note[32];
  const int n = std::snprintf(note, sizeof note, "%s %d\n", what, error);
  (void)!::write(report, note, size_t(n));
}

// Reports the tool's start from its pipe, which has either closed unwritten (its program runs) or
// carries the reason it does not; the report is then closed.
void tellStart(int started, int& report) {
  int why = 0;
  ssize_t n;
  do n = ::read(started, &why, sizeof why);
  while (n < 0 && errno == EINTR);
  if (n == 0) {
    static const char note[] = "started\n";
    (void)!::write(report, note, sizeof note - 1);
  } else {
    tell(report, "exec", n == ssize_t(sizeof why) ? why : EIO);
  }
  ::close(started);
  ::close(report);
  report = -1;
}

}  // namespace

int main(int argc, char** argv) {
  int life = -1, report = -1;
  if (argc < 4 || !descriptor(argv[1], life) || !descriptor(argv[2], report)) {
    static const char usage[] = "kw-tool-watch: started by a tool run only\n";
    (void)!::write(2, usage, sizeof usage - 1);
    return 127;
  }
  ::prctl(PR_SET_NAME, "kw tool watch");
  // Whatever the tool leaves behind becomes a child of this process, not of the system's first.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Out of the starting program's group: a Ctrl+C in the terminal that started it is not for the
  // run. The tool gets a group of its own below, so what it sends its group does not reach here.
  ::setpgid(0, 0);
  ::fcntl(life, F_SETFD, FD_CLOEXEC);
  ::fcntl(report, F_SETFD, FD_CLOEXEC);

  sigset_t original, watched;
  ::sigprocmask(SIG_SETMASK, nullptr, &original);
  sigemptyset(&watched);
  sigaddset(&watched, SIGCHLD);
  for (int sig : kStopSignals) sigaddset(&watched, sig);
  ::sigprocmask(SIG_BLOCK, &watched, nullptr);
  const int signals = ::signalfd(-1, &watched, SFD_CLOEXEC);

  // The tool's process tells here whether its program runs: the pipe closes unwritten when the
  // program replaced it (the descriptor closes on exec), and carries the reason when it did not.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) {
    tell(report, "fork", errno);
    return 127;
  }
  const pid_t watcher = ::getpid();
  const pid_t tool = ::fork();
  if (tool == 0) {
    ::setpgid(0, 0);
    // The watcher's own end (SIGKILL, which it cannot catch) takes the tool with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != watcher) ::_exit(127);
    ::sigprocmask(SIG_SETMASK, &original, nullptr);
    ::execv(argv[3], argv + 3);
    const int why = errno;
    (void)!::write(started[1], &why, sizeof why);
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(started[1]);
  if (tool < 0) {
    tell(report, "fork", forkError);
    return 127;
  }
  ::setpgid(tool, tool);  // as the tool does: whichever comes first
  // The run's pipes stay with the tool alone, so they close when the tool's family is gone.
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd <= 2; ++fd) {
    if (nothing >= 0) ::dup2(nothing, fd);
    else ::close(fd);
  }

  bool toolEnded = false;
  int toolStatus = 0;
  // Polled first while the start is not yet known, so the tool's own end never comes before it.
  pollfd waits[3] = {{started[0], POLLIN, 0}, {life, POLLIN, 0}, {signals, POLLIN, 0}};
  while (!toolEnded) {
    pollfd* const from = report >= 0 ? waits : waits + 1;
    const nfds_t count = nfds_t((waits + (signals >= 0 ? 3 : 2)) - from);
    if (::poll(from, count, signals >= 0 ? -1 : 100) < 0 && errno != EINTR) break;
    if (report >= 0 && waits[0].revents) tellStart(started[0], report);
    // The starting program has died: its end of the life line is closed.
    if (waits[1].revents) break;
    if (signals >= 0 && waits[2].revents) {
      signalfd_siginfo info{};
      if (::read(signals, &info, sizeof info) == sizeof info && int(info.ssi_signo) != SIGCHLD) break;
    }
    // What the tool left behind and has ended by itself is reaped; the tool, once ended, is left
    // unreaped until endAll.
    for (;;) {
      siginfo_t ended{};
      if (::waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == 0) break;
      if (ended.si_pid == tool) {
        toolEnded = true;
        break;
      }
      ::waitpid(ended.si_pid, nullptr, 0);
    }
  }
  // A tool that ended by itself has closed its end of the pipe: whether it started is known.
  if (toolEnded && report >= 0) tellStart(started[0], report);
  endAll(tool, toolStatus);
  endAs(toolStatus);
}
