// Two NetLink ends joined in memory: what one sends the other polls, in order,
// at once. The host end sees the joiner as peer 1, the joiner the host as 0.
#pragma once
#include <deque>

#include "platform/net_link.h"

struct MemoryEnd {
  std::deque<platform::NetEvent> inbox;
  MemoryEnd* other;
  std::int32_t otherPeer; // the number this end gives the other one
  std::int32_t ownNumber; // the number the other end gives this one
  bool disconnected = false;
  std::uint64_t sent = 0;
};

inline bool memorySend(void* context, std::int32_t peer, std::uint8_t channel, const std::uint8_t* bytes,
                       std::int32_t size) {
  MemoryEnd& end = *static_cast<MemoryEnd*>(context);
  if (peer != end.otherPeer || end.disconnected || size < 1 || size > platform::netPacketBytes) return false;
  platform::NetEvent e{};
  e.kind = platform::NetEventKind::packet;
  e.peer = end.ownNumber;
  e.channel = channel;
  e.size = size;
  std::copy(bytes, bytes + size, e.bytes);
  end.other->inbox.push_back(e);
  end.sent += static_cast<std::uint64_t>(size);
  return true;
}

inline bool memoryPoll(void* context, platform::NetEvent& event) {
  MemoryEnd& end = *static_cast<MemoryEnd*>(context);
  if (end.inbox.empty()) return false;
  event = end.inbox.front();
  end.inbox.pop_front();
  return true;
}

inline void memoryDisconnect(void* context, std::int32_t peer) {
  MemoryEnd& end = *static_cast<MemoryEnd*>(context);
  if (peer != end.otherPeer || end.disconnected) return;
  end.disconnected = true;
  platform::NetEvent e{};
  e.kind = platform::NetEventKind::disconnected;
  e.peer = end.ownNumber;
  end.other->inbox.push_back(e);
}

struct MemoryPair {
  MemoryEnd host, joiner;
  MemoryPair() {
    host.other = &joiner;
    joiner.other = &host;
    host.otherPeer = 1;
    host.ownNumber = platform::hostPeer;
    joiner.otherPeer = platform::hostPeer;
    joiner.ownNumber = 1;
  }
  static platform::NetLink linkOf(MemoryEnd& end) {
    return platform::NetLink{memorySend, memoryPoll, memoryDisconnect, &end, &end.sent};
  }
};
