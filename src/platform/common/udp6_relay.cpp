// The IPv6 relay beside ENet's IPv4 socket.
#include "platform/common/udp6_relay.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

constexpr std::uint32_t idleRelayMs = 10000; // a relay unheard this long may be taken for a new source
// A longer datagram would be cut to this size on receipt and its tail lost, so it bounds what the
// relay can carry unchanged.
constexpr int datagramBytes = 2048;          // beyond ENet's MTU

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// A non-blocking IPv4 socket on 127.0.0.1:ephemeral, connected to ENet's.
int loopbackSocketTo(std::uint16_t enetPort, std::uint16_t& localPort) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Port 0 lets the system pick a free port; getsockname then overwrites a with the one chosen.
  // Being connected, the socket accepts datagrams only from ENet's port and can use plain send.
  sockaddr_in a = loopback(0);
  sockaddr_in to = loopback(enetPort);
  socklen_t length = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    ::close(fd);
    return -1;
  }
  localPort = ntohs(a.sin_port);
  return fd;
}

bool sameRemote(const sockaddr_in6& a, const sockaddr_in6& b) {
  return a.sin6_port == b.sin6_port && std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0 &&
         a.sin6_scope_id == b.sin6_scope_id;
}

// A value-initialised localFd is 0, a valid descriptor, so it is set to -1 and only a used entry
// is closed.
void release(RelayedPeer& peer) {
  if (peer.used) ::close(peer.localFd);
  peer = RelayedPeer{};
  peer.localFd = -1;
}

// The relay for a new IPv6 source: a free one, else the longest idle one.
RelayedPeer* relayFor(Udp6Relay& relay, const sockaddr_in6& from, std::uint32_t nowMs) {
  RelayedPeer* free = nullptr;
  for (RelayedPeer& p : relay.peers) {
    // The search runs through all entries before a free one is taken: a known source may sit
    // behind a gap left by a released peer.
    if (p.used && sameRemote(p.remote, from)) return &p;
    if (!p.used && free == nullptr) free = &p;
  }
  // With no free entry, one silent for at least idleRelayMs gives way, the oldest first. At nowMs
  // 25000, peers last heard at 12000 and 9000 both qualify and the second is taken.
  if (free == nullptr) {
    for (RelayedPeer& p : relay.peers)
      if (nowMs - p.lastHeardMs >= idleRelayMs && (free == nullptr || p.lastHeardMs < free->lastHeardMs)) free = &p;
    if (free == nullptr) return nullptr; // every relay busy: the datagram is dropped
    release(*free);
  }
  // The entry is filled in only once its socket exists, so a failure here leaves it free for the
  // next datagram.
  std::uint16_t localPort = 0;
  const int fd = loopbackSocketTo(relay.enetPort, localPort);
  if (fd < 0) return nullptr;
  free->used = true;
  free->remote = from;
  free->localFd = fd;
  free->localPort = localPort;
  free->lastHeardMs = nowMs;
  return free;
}

void pumpHost(Udp6Relay& relay, std::uint32_t nowMs) {
  std::uint8_t buffer[datagramBytes];
  for (;;) { // IPv6 -> ENet
    sockaddr_in6 from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(relay.v6Fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0 && errno == EINTR) continue;
    // An empty queue ends the loop as EAGAIN, since the socket does not block; a datagram of
    // length 0 is still passed on.
    if (n < 0) break;
    if (length != sizeof from || from.sin6_family != AF_INET6) continue;
    RelayedPeer* peer = relayFor(relay, from, nowMs);
    if (peer == nullptr) continue;
    // Only traffic from the IPv6 side renews a peer. ENet's replies below do not, so a source that
    // has gone silent ages even while ENet keeps sending to it.
    peer->lastHeardMs = nowMs;
    ::send(peer->localFd, buffer, static_cast<std::size_t>(n), 0);
  }
  for (RelayedPeer& p : relay.peers) { // ENet -> IPv6
    while (p.used) {
      const ssize_t n = ::recv(p.localFd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      ::sendto(relay.v6Fd, buffer, static_cast<std::size_t>(n), 0, reinterpret_cast<const sockaddr*>(&p.remote),
               sizeof p.remote);
    }
  }
}

// Relies on openJoinRelay, which sets v6Fd only after peers[0] has its socket.
void pumpJoiner(Udp6Relay& relay) {
  RelayedPeer& p = relay.peers[0];
  std::uint8_t buffer[datagramBytes];
  for (int fd : {relay.v6Fd, p.localFd}) {
    const int to = fd == relay.v6Fd ? p.localFd : relay.v6Fd;
    for (;;) { // both sockets are connected: each only hears its own end
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      ::send(to, buffer, static_cast<std::size_t>(n), 0);
    }
  }
}

} // namespace

// Closes nothing, so descriptors still held in relay would be lost; closeRelay is the way to end
// an open one.
void clearRelay(Udp6Relay& relay) {
  relay = Udp6Relay{};
  relay.v6Fd = -1;
  for (RelayedPeer& p : relay.peers) p.localFd = -1;
}

bool openHostRelay(Udp6Relay& relay, std::uint16_t port, const char*& problem) {
  clearRelay(relay);
  relay.hostSide = true;
  relay.enetPort = port;
  const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true; // no IPv6 on this machine: IPv4 only
  // Without this option the IPv6 socket could also claim the port for IPv4 and collide with ENet's
  // own.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_any;
  a.sin6_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    // Saved first because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE) {
      problem = "the port is in use for IPv6";
      return false;
    }
    return true; // IPv6 present but not usable here: IPv4 only
  }
  relay.v6Fd = fd;
  return true;
}

bool openJoinRelay(Udp6Relay& relay, const sockaddr_in6& remote, std::uint16_t enetPort, std::uint16_t& relayPort,
                   const char*& problem) {
  clearRelay(relay);
  relay.enetPort = enetPort;
  const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Connecting a UDP socket sends nothing; it fixes the remote end and fails at once when there is
  // no route.
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
    if (fd >= 0) ::close(fd);
    problem = "no IPv6 route to the host";
    return false;
  }
  RelayedPeer& p = relay.peers[0];
  p.localFd = loopbackSocketTo(enetPort, p.localPort);
  if (p.localFd < 0) {
    ::close(fd);
    problem = "no loopback socket for the IPv6 relay";
    return false;
  }
  p.used = true;
  p.remote = remote;
  relay.v6Fd = fd;
  relayPort = p.localPort;
  return true;
}

void pumpRelay(Udp6Relay& relay, std::uint32_t nowMs) {
  if (relay.v6Fd < 0) return;
  if (relay.hostSide)
    pumpHost(relay, nowMs);
  else
    pumpJoiner(relay);
}

// Frees the entry without waiting for it to idle. If the same source sends again, relayFor gives
// it a new socket, normally with another port, so ENet sees a new address.
void forgetRelayedPeer(Udp6Relay& relay, std::uint16_t localPort) {
  if (!relay.hostSide) return;
  for (RelayedPeer& p : relay.peers)
    if (p.used && p.localPort == localPort) release(p);
}

// Needs a relay that has been through clearRelay or an open call, since a zeroed v6Fd would count
// as descriptor 0. The final clear makes a second close harmless.
void closeRelay(Udp6Relay& relay) {
  for (RelayedPeer& p : relay.peers) release(p);
  if (relay.v6Fd >= 0) ::close(relay.v6Fd);
  clearRelay(relay);
}

} // namespace platform
