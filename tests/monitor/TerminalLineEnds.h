// The board's output as the terminal hands it to the monitor: every line end (CR LF, CR, LF) as
// one LF.
#pragma once

#include <string>

namespace montest {

inline std::string asTerminalHandsIt(const std::string& out) {
  std::string once;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r') {
      once.push_back('\n');
      if (i + 1 < out.size() && out[i + 1] == '\n') ++i;
    } else {
      once.push_back(out[i]);
    }
  }
  return once;
}

}  // namespace montest
