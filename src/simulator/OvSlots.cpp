// Orvane_App program slots: slot paths under the user's data folder, SAVE, LOAD, LRUN, FILES.
#include "simulator/OvSlots.h"

#include "simulator/OvExec.h"
#include "simulator/OvScreen.h"
#include "simulator/OvStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

// Creates every missing folder of path (mode 0755); true when path is a folder afterwards.
bool make_folders(char* path) {
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = 0;
    const int r = mkdir(path, 0755);
    const int e = errno;
    *p = '/';
    if (r != 0 && e != EEXIST) return false;
  }
  if (mkdir(path, 0755) != 0 && errno != EEXIST) return false;
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Without HOME: a folder of this user's own in the temporary folder, never one that another
// user could have put there (a symbolic link or a foreign owner is refused).
bool private_temp_folder(char* out, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  if (!tmp || tmp[0] != '/') tmp = "/tmp";
  const int n = std::snprintf(out, size, "%s/orvane-sim-%u", tmp, unsigned(getuid()));
  if (n < 0 || std::size_t(n) >= size) return false;
  if (mkdir(out, 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(out, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  return true;
}

bool slot_folder(char* out, std::size_t size) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  int n;
  if (xdg && xdg[0] == '/')
    n = std::snprintf(out, size, "%s/Pellion Utilities/OrvaneSim", xdg);
  else if (home && home[0])
    n = std::snprintf(out, size, "%s/.local/share/Pellion Utilities/OrvaneSim", home);
  else
    return private_temp_folder(out, size);
  if (n < 0 || std::size_t(n) >= size) return false;
  return make_folders(out);
}

int pause_frames(int interactive) {
  if (g_check_mode) return 0;
  if (g_debug_mode) return 10;
  return interactive;
}

// The slot argument of SAVE, LOAD and LRUN, else the current file number.
int slot_arg(int16_t* v, int max) {
  const int n = stmt_args(v, 0, max);
  if (n == 0) v[0] = g.filenum;
  return n;
}

// Walks freshly loaded records: their length, or -1 (and an empty program) when the numbers do
// not ascend or a record runs past the 1024-byte area.
int loaded_length() {
  uint8_t* base = list_base();
  uint8_t* r = base;
  int prev = 0;
  while (r + 2 <= base + LIST_SIZE && (r[0] | r[1]) != 0) {
    const int num = rec_num(r);
    if (num <= prev || !rec_ok(r)) {
      std::memset(base, 0, LIST_SIZE + 2);
      return -1;
    }
    prev = num;
    r = rec_next(r);
  }
  return int(r - base);
}

}  // namespace

bool ov_get_flash_path(int n, char* out, std::size_t size) {
  char folder[PATH_SIZE];
  if (!slot_folder(folder, sizeof folder)) return false;
  const int k = std::snprintf(out, size, "%s/%d.bin", folder, n);
  return k >= 0 && std::size_t(k) < size;
}

int OVB_load(int n, uint8_t* buf, int size, int setfile) {
  if (unsigned(n) > 9 || size < 0) return -1;
  if (setfile) g.filenum = uint8_t(n);
  char path[PATH_SIZE];
  if (!ov_get_flash_path(n, path, sizeof path)) return -1;
  // Opened without waiting: a FIFO would hold the open until a writer came. A folder, a FIFO or
  // a device (or a link to one) is no slot, not an empty one.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int got = 0;
  bool failed = false;
  while (got < size) {
    const ssize_t r = ::read(fd, buf + got, std::size_t(size - got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      failed = r < 0;
      break;
    }
    got += int(r);
  }
  ::close(fd);
  if (failed) {
    std::memset(buf, 0, std::size_t(size));
    return -1;
  }
  std::memset(buf + got, 0, std::size_t(size - got));
  if (got == 0) return 0;
  int last = got - 1;
  while (last >= 0 && buf[last] != 0) --last;
  std::memset(buf + last + 1, 0, std::size_t(got - last - 1));
  return last + 1;
}

bool ov_save_slot(int n, const uint8_t* data, int len) {
  char path[PATH_SIZE], tmp[PATH_SIZE];
  if (unsigned(n) > 9 || !ov_get_flash_path(n, path, sizeof path)) return false;
  const int k = std::snprintf(tmp, sizeof tmp, "%s.XXXXXX", path);
  if (k < 0 || std::size_t(k) >= sizeof tmp) return false;
  const int fd = mkstemp(tmp);
  if (fd < 0) return false;
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (int off = 0; ok && off < len;) {
    const ssize_t w = ::write(fd, data + off, std::size_t(len - off));
    if (w < 0 && errno == EINTR) continue;
    ok = w > 0;
    off += ok ? int(w) : 0;
  }
  ok = ok && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && !g_slot_write_fails && std::rename(tmp, path) == 0;
  if (!ok) unlink(tmp);
  return ok;
}

// SAVE [n]
void command_save() {
  int16_t v[1];
  slot_arg(v, 1);
  if (!stmt_runs()) return;
  if (!ov_save_slot(v[0], list_base(), g.proglen)) {
    raise(E_FILE);
    return;
  }
  g.filenum = uint8_t(v[0]);
  if (g.key_flg & KF_QUIET) return;
  put_str("Saved ");
  put_num(g.proglen);
  put_str("byte\n");
}

// LOAD [n]  /  LRUN [n [, line]]
void command_load(bool run) {
  int16_t v[2] = {0, 0};
  const int n = slot_arg(v, run ? 2 : 1);
  if (g.err) return;
  if (g.reading) {
    // The program is replaced: nothing after LOAD or LRUN is read.
    g.pc = nullptr;
    return;
  }
  list_new();
  g.pc = nullptr;
  if (OVB_load(v[0], list_base(), LIST_SIZE, 1) < 0) {
    std::memset(list_base(), 0, LIST_SIZE + 2);
    text_changed();
    raise(E_FILE);
    return;
  }
  const int length = loaded_length();
  g.proglen = int16_t(length < 0 ? 0 : length);
  text_changed();
  if (!run) {
    // A slot that is no program loads as an empty one without a word, as the board's does.
    if (length >= 0 && !(g.key_flg & KF_QUIET)) {
      put_str("Loaded ");
      put_num(g.proglen);
      put_str("byte\n");
    }
    return;
  }
  g.gosubdepth = g.fordepth = 0;
  if (g.proglen == 0) return;
  int off = 0;
  if (n == 2 && v[1] != 0) {
    off = list_findGoto(v[1]);
    if (off < 0) {
      raise(E_LINE);
      return;
    }
  }
  g.pc = list_base() + off + 3;
}

// FILES [a [, b]]
void command_files() {
  int16_t v[2] = {0, 0};
  const int n = stmt_args(v, 0, 2);
  if (!stmt_runs()) return;
  int lo = 0, hi = 3;
  if (n == 1) hi = v[0] == 0 ? 227 : v[0];
  if (n == 2) {
    lo = v[0];
    hi = v[1];
  }
  int lines = 0;
  for (int s = lo; s <= hi; ++s) {
    if (s >= 4 && s <= 99) continue;
    if (ov_should_stop()) return;
    const int digits = put_num(s);
    uint8_t buf[32];
    if (OVB_load(s, buf, 32, 0) == 32 && rec_num(buf) > 0) {
      put_c(' ');
      const int cut = 32 - digits - 3;
      for (int i = 0; i < cut && 3 + i < 32 && buf[3 + i]; ++i) put_c(buf[3 + i]);
    }
    put_c('\n');
    if (++lines % (SCREEN_H - 2) == 0 && !ov_sleep_frames(pause_frames(60))) return;
  }
}

}  // namespace ov
