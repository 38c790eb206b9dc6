// One machine's end of an online session, as the layers above see it: numbered
// peers, a reliable and an unreliable channel, packets of at most
// netPacketBytes. The real link is ENet over UDP (below); the tests put an
// in-process network of their own behind the same record.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

constexpr int netPacketBytes = 1200; // largest payload either side sends
constexpr std::uint16_t defaultNetPort = 41170;

enum class NetEventKind : std::uint8_t { none, connected, disconnected, packet };

struct NetEvent {
  NetEventKind kind;
  std::int32_t peer;
  std::uint8_t channel;
  std::int32_t size;
  std::uint8_t bytes[netPacketBytes];
};

constexpr std::uint8_t reliableChannel = 0, unreliableChannel = 1;

// One machine's end of the session: the host's (peers 1..2 = joiners) or a
// joiner's (peer 0 = the host).
struct NetLink {
  bool (*send)(void* context, std::int32_t peer, std::uint8_t channel, const std::uint8_t* bytes, std::int32_t size);
  bool (*poll)(void* context, NetEvent& event);         // never blocks; false when nothing is waiting
  void (*disconnect)(void* context, std::int32_t peer); // drops a peer (host) or leaves (joiner)
  void* context;
  std::uint64_t* payloadBytesSent; // counts UDP payload bytes sent (traffic figure); may be null
};

// The host's peer number on a joiner's link, and the most joiners a host takes.
constexpr std::int32_t hostPeer = 0;
constexpr int maxNetJoiners = 2;

struct EnetLinkState; // ENet's host and peers; only enet_link.cpp sees inside

// The ENet end of a session. Zero-initialise, open with one of the two calls,
// close when done (closing an unopened or closed link does nothing).
struct EnetLink {
  EnetLinkState* state;
  std::uint64_t payloadBytesSent;
};

// Listens on `port` (IPv4 and IPv6, all addresses) for up to `maxJoiners`
// joiners, numbered 1..maxJoiners as they connect. False with `error` saying
// why (port in use, no network support in this build).
bool openHostLink(EnetLink& link, std::uint16_t port, int maxJoiners, std::string& error);
// Starts connecting to a host given by name, IPv4 or IPv6 address; the
// `connected` event of peer 0 says it succeeded, `disconnected` that it did not.
// False at once when the name does not resolve or no socket opens.
bool openJoinLink(EnetLink& link, const char* host, std::uint16_t port, std::string& error);
// Sends what is queued (a bye), then releases everything.
void closeLink(EnetLink& link);
// The link's NetLink view; valid while the link is open.
NetLink netLinkOf(EnetLink& link);

// "HOST", "HOST:PORT", "[V6ADDRESS]" or "[V6ADDRESS]:PORT" (a bare IPv6
// address without a port also works); the port defaults to defaultNetPort.
// False with `error` for an empty host, a bad port or a bad bracket.
bool parseHostAndPort(const char* text, std::string& host, std::uint16_t& port, std::string& error);

} // namespace platform
