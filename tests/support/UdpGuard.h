// Keeps a test's datagrams on this machine: while a UdpGuard lives, a datagram to any address
// other than loopback is not sent and fails the running test. Works on every socket of the
// process (the sends go through the C library's sendto and sendmsg, which this replaces).
#pragma once

namespace kwtest {

class UdpGuard {
public:
  UdpGuard();
  ~UdpGuard();
  UdpGuard(const UdpGuard&) = delete;
  UdpGuard& operator=(const UdpGuard&) = delete;
  // Datagrams stopped so far by any guard of the process.
  static int stopped();
};

}  // namespace kwtest
