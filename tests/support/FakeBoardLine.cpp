// The speed and stop bits a pty's other side set, read through the kernel's termios2, which
// also holds speeds that have no B-constant (76800).
#include "support/FakeBoard.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kwtest {

FakeBoard::Line fakeBoardLineOf(int masterFd) {
  termios2 t{};
  if (ioctl(masterFd, TCGETS2, &t) != 0) return {};
  return FakeBoard::Line{t.c_ospeed, (t.c_cflag & CSTOPB) != 0};
}

}  // namespace kwtest
