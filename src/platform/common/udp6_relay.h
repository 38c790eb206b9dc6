// ENet 1.3 speaks IPv4 only (its addresses are 32-bit). For IPv6 this relay
// carries each datagram unchanged between an IPv6 socket and ENet's IPv4
// socket over the loopback, inside the same process: ENet sees a peer at
// 127.0.0.1, the network sees IPv6. It is pumped from the link's own calls,
// so it adds no thread and no delay beyond a loopback hop.
#pragma once
#include <netinet/in.h>

#include <cstdint>

namespace platform {

constexpr int maxRelayedPeers = 8; // joiners in flight over IPv6, against a flood of new sources

struct RelayedPeer {
  bool used;
  sockaddr_in6 remote; // the IPv6 end
  int localFd;         // 127.0.0.1:ephemeral, connected to ENet's socket
  std::uint16_t localPort;
  std::uint32_t lastHeardMs;
};

struct Udp6Relay {
  int v6Fd; // -1: no IPv6 relay
  bool hostSide;
  std::uint16_t enetPort;  // ENet's port on 127.0.0.1 (host side: the listening port)
  RelayedPeer peers[maxRelayedPeers];
};

void clearRelay(Udp6Relay& relay);
// Host: listens on [::]:port (IPv6 only; IPv4 stays ENet's own). False with
// `problem` when the port is taken; true without a relay (v6Fd -1) when the
// machine has no IPv6.
bool openHostRelay(Udp6Relay& relay, std::uint16_t port, const char*& problem);
// Joiner: `remote` is the host; ENet's socket is at 127.0.0.1:enetPort. The
// port ENet should connect to (on 127.0.0.1) goes to `relayPort`.
bool openJoinRelay(Udp6Relay& relay, const sockaddr_in6& remote, std::uint16_t enetPort, std::uint16_t& relayPort,
                   const char*& problem);
// Moves every waiting datagram both ways; never blocks.
void pumpRelay(Udp6Relay& relay, std::uint32_t nowMs);
// Host: the relayed peer whose loopback end ENet sees at `localPort` is gone.
void forgetRelayedPeer(Udp6Relay& relay, std::uint16_t localPort);
void closeRelay(Udp6Relay& relay);

} // namespace platform
