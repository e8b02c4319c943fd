// Orvane_App check and debug protocols.
#include "simulator/OvProtocol.h"

namespace ov {

int proto_getKey() {
  g_brk.fetch_or(BRK_EOF);
  return -1;
}

void proto_putc(uint8_t) {}

void dbg_hook() {}

void proto_command_done(int) {}

void proto_reset() { g_dbg_running = 0; }

}  // namespace ov
