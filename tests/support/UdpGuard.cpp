// The datagram guard: sendto and sendmsg of the C library, wrapped.
#include "support/UdpGuard.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Replaces the C library's sendto and sendmsg for the whole process, so that while a UdpGuard
// lives a datagram aimed at a non-loopback address ends in EPERM and a test failure. Both wrappers
// ask stop(), which counts what it refuses; the rest goes on to the real function.
std::atomic<int> gGuards{0};
std::atomic<int> gStopped{0};

bool loopbackOrNone(const sockaddr* addr) {
  if (!addr) return true;  // a connected socket: its peer was checked when it was aimed
  if (addr->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr) >> 24) == 127;
  if (addr->sa_family == AF_INET6) {
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(addr);
    if (IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr)) return true;
    // An IPv4 address mapped into IPv6 keeps its four bytes at 12 to 15, so a mapped 127.x.x.x has
    // 127 at byte 12.
    if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr)) return a6->sin6_addr.s6_addr[12] == 127;
    return false;
  }
  return true;  // local sockets and the like are no network
}

bool stop(const sockaddr* addr, int type) {
  if (gGuards.load() == 0 || type != SOCK_DGRAM || loopbackOrNone(addr)) return false;
  ++gStopped;
  ADD_FAILURE() << "a datagram to a non-loopback address was about to leave";
  return true;
}

int socketType(int fd) {
  int type = 0;
  socklen_t len = sizeof type;
  // A failed query gives 0, which is not SOCK_DGRAM, so the real function gets the call and sets
  // errno itself.
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 ? type : 0;
}

}  // namespace

extern "C" ssize_t sendto(int fd, const void* buf, size_t len, int flags, const sockaddr* addr,
                          socklen_t addrlen) {
  using Fn = ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t);
  // RTLD_NEXT looks past this definition; an ordinary lookup could find this wrapper again and
  // recurse.
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "sendto"));
  if (addr && stop(addr, socketType(fd))) {
    errno = EPERM;
    return -1;
  }
  return real(fd, buf, len, flags, addr, addrlen);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* msg, int flags) {
  using Fn = ssize_t (*)(int, const msghdr*, int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "sendmsg"));
  if (msg && msg->msg_name && stop(static_cast<const sockaddr*>(msg->msg_name), socketType(fd))) {
    errno = EPERM;
    return -1;
  }
  return real(fd, msg, flags);
}

namespace kwtest {

UdpGuard::UdpGuard() { ++gGuards; }
UdpGuard::~UdpGuard() { --gGuards; }
int UdpGuard::stopped() { return gStopped.load(); }

}  // namespace kwtest
