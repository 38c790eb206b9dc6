// The session over ENet: channel 0 reliable and ordered, channel 1 unreliable
// and unsequenced (input packets carry their own frame numbers). Every send is
// flushed at once, so a packet never waits for the next poll.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdint>
#include <cstring>

#include "platform/common/udp6_relay.h"
#include "platform/net_link.h"

namespace platform {

struct EnetLinkState {
  ENetHost* host;
  bool hosting;
  int maxJoiners;
  ENetPeer* peers[maxNetJoiners + 1]; // by peer number: 0 the host (joiner side), 1.. joiners (host side)
  Udp6Relay relay;
  std::uint64_t* sent;
};

namespace {

constexpr int channelCount = 2;
constexpr std::uint32_t closeWaitMs = 300; // for the byes to leave when a link closes
// A peer that stops answering is given up after this long (ENet's default is 30 s).
constexpr std::uint32_t peerTimeoutMinMs = 3000, peerTimeoutMaxMs = 10000;
constexpr std::uint32_t connectTimeoutMs = 5000;

std::uint32_t nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void sleepBriefly() {
  const timespec t{0, 2 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

// UDP payloads as they leave the socket: ENet's headers and acknowledgements included.
void countSent(EnetLinkState& s) {
  if (s.sent != nullptr) *s.sent += s.host->totalSentData;
  s.host->totalSentData = 0;
}

std::int32_t numberOf(const ENetPeer* peer) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(peer->data)) - 1;
}

void setNumber(ENetPeer* peer, std::int32_t number) {
  peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(number + 1));
}

std::int32_t freeNumber(const EnetLinkState& s) {
  if (!s.hosting) return s.peers[hostPeer] == nullptr ? hostPeer : -1;
  for (int n = 1; n <= s.maxJoiners; ++n)
    if (s.peers[n] == nullptr) return n;
  return -1;
}

bool linkSend(void* context, std::int32_t peer, std::uint8_t channel, const std::uint8_t* bytes, std::int32_t size) {
  EnetLinkState& s = *static_cast<EnetLinkState*>(context);
  if (peer < 0 || peer > maxNetJoiners || s.peers[peer] == nullptr || channel >= channelCount || size < 1 ||
      size > netPacketBytes || bytes == nullptr)
    return false;
  const enet_uint32 flags = channel == reliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
  ENetPacket* packet = enet_packet_create(bytes, static_cast<std::size_t>(size), flags);
  if (packet == nullptr) return false;
  if (enet_peer_send(s.peers[peer], channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(s.host);
  countSent(s);
  pumpRelay(s.relay, nowMs());
  return true;
}

// One ENet event as a NetEvent; false for one the layers above need not see.
bool translate(EnetLinkState& s, ENetEvent& e, NetEvent& out) {
  out.kind = NetEventKind::none;
  out.size = 0;
  out.channel = 0;
  switch (e.type) {
  case ENET_EVENT_TYPE_CONNECT: {
    const std::int32_t number = freeNumber(s);
    if (number < 0) { // ENet's own peer limit makes this rare; refuse rather than lose track
      enet_peer_reset(e.peer);
      return false;
    }
    s.peers[number] = e.peer;
    setNumber(e.peer, number);
    enet_peer_timeout(e.peer, 0, peerTimeoutMinMs, peerTimeoutMaxMs);
    out.kind = NetEventKind::connected;
    out.peer = number;
    return true;
  }
  case ENET_EVENT_TYPE_DISCONNECT: {
    const std::int32_t number = numberOf(e.peer);
    forgetRelayedPeer(s.relay, e.peer->address.port);
    // A joiner hears of a connection that never came about, too (peer 0 was numbered when asked for).
    const bool failedJoin = !s.hosting && number == hostPeer;
    if (!failedJoin && (number < 0 || number > maxNetJoiners || s.peers[number] != e.peer)) return false;
    s.peers[number] = nullptr;
    e.peer->data = nullptr;
    out.kind = NetEventKind::disconnected;
    out.peer = number;
    return true;
  }
  case ENET_EVENT_TYPE_RECEIVE: {
    const std::int32_t number = numberOf(e.peer);
    const std::size_t length = e.packet->dataLength;
    const bool fits = length >= 1 && length <= static_cast<std::size_t>(netPacketBytes) && e.channelID < channelCount;
    if (fits && number >= 0 && number <= maxNetJoiners && s.peers[number] == e.peer) {
      std::memcpy(out.bytes, e.packet->data, length);
      out.kind = NetEventKind::packet;
      out.peer = number;
      out.channel = e.channelID;
      out.size = static_cast<std::int32_t>(length);
    }
    enet_packet_destroy(e.packet);
    return out.kind == NetEventKind::packet;
  }
  case ENET_EVENT_TYPE_NONE:
    break;
  }
  return false;
}

bool linkPoll(void* context, NetEvent& event) {
  EnetLinkState& s = *static_cast<EnetLinkState*>(context);
  event.kind = NetEventKind::none;
  for (;;) {
    pumpRelay(s.relay, nowMs());
    ENetEvent e{};
    const int got = enet_host_service(s.host, &e, 0);
    countSent(s);
    pumpRelay(s.relay, nowMs()); // what the service sent (acknowledgements) leaves now
    if (got <= 0) return false;
    if (translate(s, e, event)) return true;
  }
}

void linkDisconnect(void* context, std::int32_t peer) {
  EnetLinkState& s = *static_cast<EnetLinkState*>(context);
  if (peer < 0 || peer > maxNetJoiners || s.peers[peer] == nullptr) return;
  enet_peer_disconnect_later(s.peers[peer], 0); // after what is queued (a refuse, a bye)
  enet_host_flush(s.host);
  countSent(s);
  pumpRelay(s.relay, nowMs());
}

bool startLink(EnetLink& link, std::string& error) {
  closeLink(link);
  if (enet_initialize() != 0) {
    error = "ENet could not start";
    return false;
  }
  link.state = new EnetLinkState{};
  link.state->sent = &link.payloadBytesSent;
  clearRelay(link.state->relay);
  return true;
}

void failLink(EnetLink& link) {
  closeRelay(link.state->relay);
  if (link.state->host != nullptr) enet_host_destroy(link.state->host);
  delete link.state;
  link.state = nullptr;
  enet_deinitialize();
}

// The host's address by name or literal; IPv4 first, since that needs no relay.
bool resolveHost(const char* name, std::uint16_t port, sockaddr_storage& out, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int r = getaddrinfo(name, nullptr, &hints, &found);
  if (r != 0 || found == nullptr) {
    error = std::string("cannot find the host \"") + name + "\": " + gai_strerror(r);
    return false;
  }
  const addrinfo* chosen = nullptr;
  for (const addrinfo* a = found; a != nullptr && chosen == nullptr; a = a->ai_next)
    if (a->ai_family == AF_INET) chosen = a;
  for (const addrinfo* a = found; a != nullptr && chosen == nullptr; a = a->ai_next)
    if (a->ai_family == AF_INET6) chosen = a;
  if (chosen == nullptr) {
    freeaddrinfo(found);
    error = std::string("the host \"") + name + "\" has no IPv4 or IPv6 address";
    return false;
  }
  out = sockaddr_storage{};
  std::memcpy(&out, chosen->ai_addr, chosen->ai_addrlen);
  if (out.ss_family == AF_INET)
    reinterpret_cast<sockaddr_in&>(out).sin_port = htons(port);
  else
    reinterpret_cast<sockaddr_in6&>(out).sin6_port = htons(port);
  freeaddrinfo(found);
  return true;
}

} // namespace

bool openHostLink(EnetLink& link, std::uint16_t port, int maxJoiners, std::string& error) {
  if (maxJoiners < 1 || maxJoiners > maxNetJoiners || port == 0) {
    error = "a host takes 1 to " + std::to_string(maxNetJoiners) + " joiners on a port from 1 to 65535";
    return false;
  }
  if (!startLink(link, error)) return false;
  EnetLinkState& s = *link.state;
  s.hosting = true;
  s.maxJoiners = maxJoiners;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  s.host = enet_host_create(&address, static_cast<std::size_t>(maxJoiners), channelCount, 0, 0);
  const char* problem = nullptr;
  if (s.host == nullptr || !openHostRelay(s.relay, port, problem)) {
    error = "cannot listen on UDP port " + std::to_string(port) + ": " + (problem ? problem : "it is in use");
    failLink(link);
    return false;
  }
  return true;
}

bool openJoinLink(EnetLink& link, const char* host, std::uint16_t port, std::string& error) {
  if (host == nullptr || host[0] == 0 || port == 0) {
    error = "no host or port to join";
    return false;
  }
  sockaddr_storage remote{};
  if (!resolveHost(host, port, remote, error) || !startLink(link, error)) return false;
  EnetLinkState& s = *link.state;
  ENetAddress target{};
  if (remote.ss_family == AF_INET) {
    s.host = enet_host_create(nullptr, 1, channelCount, 0, 0);
    target.host = reinterpret_cast<const sockaddr_in&>(remote).sin_addr.s_addr; // network order, as ENet wants
    target.port = port;
  } else {
    // IPv6: ENet talks to the relay on the loopback, the relay to the host.
    ENetAddress local{};
    local.host = htonl(INADDR_LOOPBACK);
    local.port = 0;
    s.host = enet_host_create(&local, 1, channelCount, 0, 0);
    const char* problem = "";
    std::uint16_t relayPort = 0;
    if (s.host == nullptr || enet_socket_get_address(s.host->socket, &local) != 0 ||
        !openJoinRelay(s.relay, reinterpret_cast<const sockaddr_in6&>(remote), local.port, relayPort, problem)) {
      error = std::string("cannot reach ") + host + " over IPv6: " + problem;
      failLink(link);
      return false;
    }
    target.host = htonl(INADDR_LOOPBACK);
    target.port = relayPort;
  }
  if (s.host == nullptr) {
    error = "cannot open a UDP socket";
    failLink(link);
    return false;
  }
  // Sends go to the host once its connect event has come.
  ENetPeer* peer = enet_host_connect(s.host, &target, channelCount, 0);
  if (peer == nullptr) {
    error = "ENet has no peer to connect with";
    failLink(link);
    return false;
  }
  setNumber(peer, hostPeer);
  enet_peer_timeout(peer, 0, connectTimeoutMs, connectTimeoutMs); // a host that never answers
  enet_host_flush(s.host);
  countSent(s);
  pumpRelay(s.relay, nowMs());
  return true;
}

void closeLink(EnetLink& link) {
  if (link.state == nullptr) return;
  EnetLinkState& s = *link.state;
  bool any = false;
  for (ENetPeer* p : s.peers)
    if (p != nullptr) {
      enet_peer_disconnect_later(p, 0);
      any = true;
    }
  // Long enough for the byes and the disconnects to leave; never waits for a silent peer.
  const std::uint32_t start = nowMs();
  while (any && nowMs() - start < closeWaitMs) {
    NetEvent event;
    while (linkPoll(&s, event)) {
    }
    any = false;
    for (ENetPeer* p : s.peers) any = any || p != nullptr;
    if (any) sleepBriefly();
  }
  // A peer that has not acknowledged by now is told at once, unreliably, so it
  // need not wait for its timeout; what was sent before still arrives first.
  for (ENetPeer* p : s.peers)
    if (p != nullptr) enet_peer_disconnect_now(p, 0);
  countSent(s);
  pumpRelay(s.relay, nowMs());
  failLink(link);
}

NetLink netLinkOf(EnetLink& link) {
  return NetLink{linkSend, linkPoll, linkDisconnect, link.state, &link.payloadBytesSent};
}

} // namespace platform
