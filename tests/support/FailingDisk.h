// A real full, read-only or forbidden disk for save tests, without root and without touching the
// machine's disks: the test forks a child that enters a user and mount namespace of its own and
// mounts a tiny (or read-only) memory file system on a folder there; the child runs the save and
// hands its result back through a pipe. Header-only, so any test program can use it.
#pragma once

#include <QString>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace kwtest {

enum class DiskTrouble {
  Full,          // a memory file system of 16 KB
  ReadOnly,      // a memory file system mounted read-only
  NoPermission,  // a folder without write permission, and no capability to override it
};

namespace detail {

inline bool writeText(const char* path, const std::string& text) {
  std::FILE* f = std::fopen(path, "w");
  if (!f) return false;
  const bool ok = std::fputs(text.c_str(), f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// In the child: folder becomes the troubled disk. False when the system allows no namespace.
inline bool makeTrouble(const std::string& folder, DiskTrouble trouble) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (!writeText("/proc/self/setgroups", "deny") ||
      !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return false;
  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);  // nothing reaches the parent
  const unsigned long flags = trouble == DiskTrouble::ReadOnly ? MS_RDONLY : 0;
  if (mount("tmpfs", folder.c_str(), "tmpfs", flags, "size=16k,mode=755") != 0) return false;
  if (trouble == DiskTrouble::NoPermission) {
    if (chmod(folder.c_str(), 0555) != 0) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    if (syscall(SYS_capset, &header, none) != 0) return false;
  }
  return true;
}

}  // namespace detail

// Runs body in a forked child in which folder (an existing, empty folder) is a disk with the
// given trouble; returns what body returned, or nullopt when the system offers no user
// namespaces (the caller skips). body runs with only the forking thread: it must not wait for
// other threads or the event loop.
inline std::optional<std::string> onTroubledDisk(const QString& folder, DiskTrouble trouble,
                                                 const std::function<std::string()>& body) {
  constexpr int kNoNamespace = 77;
  const std::string where = folder.toStdString();
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    close(pipeFds[0]);
    if (!detail::makeTrouble(where, trouble)) _exit(kNoNamespace);
    const std::string out = body();
    for (std::size_t off = 0; off < out.size();) {
      const ssize_t n = write(pipeFds[1], out.data() + off, out.size() - off);
      if (n <= 0) _exit(1);
      off += std::size_t(n);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buffer, std::size_t(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the child failed>";
  return result;
}

}  // namespace kwtest
