// Orvane_App: the board's BASIC as a command-line program. --check and --debug select the
// editor's line protocols; every other argument is ignored. ORVANE_NO_CACHE=1 in the environment
// turns off every cache of decoded program text (for timing and comparing).
#include "simulator/OvExprCode.h"
#include "simulator/OvMain.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  bool check = false, debug = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) check = true;
    if (std::strcmp(argv[i], "--debug") == 0) debug = true;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // A reader that went away must not kill the board: its output is simply lost.
  std::signal(SIGPIPE, SIG_IGN);
  const ov::Mode mode = check && debug ? ov::Mode::CheckDebug
                        : check        ? ov::Mode::Check
                        : debug        ? ov::Mode::Debug
                                       : ov::Mode::Interactive;
  ov::hooks_default();
  if (const char* off = std::getenv("ORVANE_NO_CACHE"); off && std::strcmp(off, "1") == 0) ov::caches_set(false);
  ov::orvane_main(mode);
  _exit(0);
}
