// The one installed implementation of a port: set at start-up by the folder that implements
// it, nullptr until then (and in tests that do not install one).
#pragma once

namespace kw::detail {

template <typename Port>
struct PortSlot {
  static inline Port* installed = nullptr;
};

// Installs port (not owned; nullptr removes it) and returns the previous one.
template <typename Port>
Port* installPort(Port* port) {
  Port* previous = PortSlot<Port>::installed;
  PortSlot<Port>::installed = port;
  return previous;
}

}  // namespace kw::detail
