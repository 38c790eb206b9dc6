// The key waits between rounds (scoring table, standings), agreed by all
// machines over the reliable channel: a joiner proposes the first key its
// player presses, the host takes the first key from anyone and tells every
// joiner which one it was.
#include <cstring>

#include "online/round_parts.h"

using namespace online_parts;

namespace {

constexpr int consolePacketBytes = 6; // kind, wait (4), key

void sendConsole(OnlineRound& r, int peer, std::uint8_t kind, std::int32_t wait, std::uint8_t key) {
  std::uint8_t bytes[consolePacketBytes] = {kind};
  for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(wait) >> (8 * i));
  bytes[5] = key;
  if (r.link.send != nullptr) r.link.send(r.link.context, peer, platform::reliableChannel, bytes, consolePacketBytes);
}

bool lostHost(const OnlineRound& r) { return !r.host && r.peerGone[platform::hostPeer]; }

} // namespace

namespace online_parts {

void takeConsolePacket(OnlineRound& r, int peer, const platform::NetEvent& event) {
  if (event.size != consolePacketBytes || event.bytes[5] == 0) {
    ++r.counters.badPackets;
    return;
  }
  std::uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(event.bytes[1 + i]) << (8 * i);
  const std::int64_t wait = raw;
  // Only the present wait and the next one: a machine is never further ahead.
  if (wait < r.consoleWaits || wait > static_cast<std::int64_t>(r.consoleWaits) + 1 || wait == 0) {
    ++r.counters.badPackets;
    return;
  }
  const int i = static_cast<int>(wait & 3);
  const std::uint8_t key = event.bytes[5];
  if (event.bytes[0] == consoleProposalKind && r.host && peerInUse(r, peer)) {
    if (r.proposedWait[i] != wait) {
      r.proposedWait[i] = static_cast<std::int32_t>(wait);
      r.proposedKey[i] = key;
    }
  } else if (event.bytes[0] == consoleDecisionKind && !r.host && peer == platform::hostPeer) {
    r.decidedWait[i] = static_cast<std::int32_t>(wait);
    r.decidedKey[i] = key;
  } else {
    ++r.counters.badPackets;
  }
}

} // namespace online_parts

std::uint8_t agreedConsoleKey(OnlineRound& round, InputMoment, std::uint8_t (*readLocalKey)(void*), void* ctx) {
  OnlineRound& r = round;
  if (r.hooks.idle == nullptr || r.hooks.nowMicros == nullptr) setOnlineHooks(r, r.hooks);
  const std::int32_t wait = ++r.consoleWaits;
  const int i = wait & 3;
  bool proposed = false;
  for (;;) {
    pollLink(r);
    if (lostHost(r)) return 27;
    if (r.host) {
      std::uint8_t key = r.proposedWait[i] == wait ? r.proposedKey[i] : 0;
      if (key == 0 && readLocalKey != nullptr) key = readLocalKey(ctx);
      if (key != 0) {
        for (int peer = 1; peer < 3; ++peer)
          if (peerInUse(r, peer)) sendConsole(r, peer, consoleDecisionKind, wait, key);
        return key;
      }
    } else {
      if (r.decidedWait[i] == wait) return r.decidedKey[i];
      const std::uint8_t key = !proposed && readLocalKey != nullptr ? readLocalKey(ctx) : 0;
      if (key != 0) {
        sendConsole(r, platform::hostPeer, consoleProposalKind, wait, key);
        proposed = true;
      }
    }
    r.hooks.idle(r.hooks.context);
  }
}
