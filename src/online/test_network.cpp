/*
 * Packets wait in one shared list, each stamped with an arrival in virtual time, until the
 * receiving machine polls at or after that time. Sending rolls the dice for loss, jitter and
 * duplicates; polling takes out the earliest packet due. Nothing here moves the clock or takes a
 * lock, so the caller advances now and lets in one thread at a time. All random choices share one
 * generator, so the same seed and order of calls give the same deliveries. Links point into the
 * network, which must stay at its address while they are used.
 */
#include "online/test_network.h"

#include <algorithm>
#include <cstring>

namespace {

// Xorshift: a state of 1 becomes 8193 after the first two shifts and 270369 after the third. Zero
// would stay zero for good, so makeTestNetwork never seeds with it.
std::uint32_t roll(TestNetwork& n) {
  std::uint32_t x = n.dice;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  n.dice = x;
  return x;
}

// A percentage of 0 draws no number, so a condition that is off does not shift the sequence for
// the others.
bool chance(TestNetwork& n, std::int32_t percent) {
  return percent > 0 && static_cast<std::int32_t>(roll(n) % 100) < percent;
}

// The machine a peer number of `machine` stands for, or -1.
int machineOfPeer(const TestNetwork& n, int machine, std::int32_t peer) {
  // The host's peer numbers are machine numbers, while a joiner knows only peer 0: joiners cannot
  // reach each other.
  if (machine == 0) return peer >= 1 && peer < n.machines ? peer : -1;
  return peer == 0 ? 0 : -1;
}

std::int32_t peerOfMachine(int machine, int other) { return machine == 0 ? other : 0; }

// With three machines, from 2 to 0 on channel 1 is (2 * 3 + 0) * 2 + 1 = 13, of 18 entries.
std::size_t orderIndex(const TestNetwork& n, int from, int to, int channel) {
  return (static_cast<std::size_t>(from) * n.machines + to) * 2 + (channel & 1);
}

void queue(TestNetwork& n, int from, int to, std::uint8_t channel, const std::uint8_t* bytes, std::int32_t size) {
  const LinkConditions& c = n.conditions;
  std::int64_t arrival = n.now + c.delayMicros;
  if (c.jitterMicros > 0) arrival += roll(n) % static_cast<std::uint32_t>(c.jitterMicros + 1);
  // The reliable channel arrives in order, as ENet's does.
  std::int64_t& last = n.lastArrival[orderIndex(n, from, to, channel)];
  // If an earlier packet arrives at 50 and this one drew 40, it is raised to 50, and the send
  // order then settles the tie.
  if (!c.reorder || channel == platform::reliableChannel) arrival = std::max(arrival, last);
  last = std::max(last, arrival);
  TestPacket p{arrival, n.sent++, from, to, channel, std::vector<std::uint8_t>(bytes, bytes + size)};
  n.inFlight.push_back(std::move(p));
}

bool sendPacket(void* context, std::int32_t peer, std::uint8_t channel, const std::uint8_t* bytes, std::int32_t size) {
  TestEndpoint& e = *static_cast<TestEndpoint*>(context);
  TestNetwork& n = *e.network;
  const int to = machineOfPeer(n, e.machine, peer);
  if (to < 0 || size < 0 || size > platform::netPacketBytes || !n.connected[e.machine] || !n.connected[to])
    return false;
  // Counted before the loss roll: a lost packet counts as sent, and a duplicated one counts once.
  e.payloadBytesSent += static_cast<std::uint64_t>(size);
  ++e.packetsSent;
  // A loss still returns true, since a sender over UDP cannot tell either.
  if (channel != platform::reliableChannel && chance(n, n.conditions.lossPercent)) return true;
  queue(n, e.machine, to, channel, bytes, size);
  // The copy draws its own jitter, so it may arrive at another time than the first.
  if (channel != platform::reliableChannel && chance(n, n.conditions.duplicatePercent))
    queue(n, e.machine, to, channel, bytes, size);
  return true;
}

bool pollPacket(void* context, platform::NetEvent& event) {
  TestEndpoint& e = *static_cast<TestEndpoint*>(context);
  TestNetwork& n = *e.network;
  std::vector<std::int32_t>& gone = n.pendingDisconnects[e.machine];
  // Disconnects come before packets, one per poll, even when packets are already due.
  if (!gone.empty()) {
    event.kind = platform::NetEventKind::disconnected;
    event.peer = gone.front();
    event.channel = 0;
    event.size = 0;
    gone.erase(gone.begin());
    return true;
  }
  // The list's size stands for "nothing due yet".
  std::size_t best = n.inFlight.size();
  for (std::size_t i = 0; i < n.inFlight.size(); ++i) {
    const TestPacket& p = n.inFlight[i];
    if (p.to != e.machine || p.arrival > n.now) continue;
    if (best == n.inFlight.size() || p.arrival < n.inFlight[best].arrival ||
        (p.arrival == n.inFlight[best].arrival && p.order < n.inFlight[best].order))
      best = i;
  }
  if (best == n.inFlight.size()) return false;
  const TestPacket& p = n.inFlight[best];
  event.kind = platform::NetEventKind::packet;
  event.peer = peerOfMachine(e.machine, p.from);
  event.channel = p.channel;
  event.size = static_cast<std::int32_t>(p.bytes.size());
  std::memcpy(event.bytes, p.bytes.data(), p.bytes.size());
  n.inFlight.erase(n.inFlight.begin() + static_cast<std::ptrdiff_t>(best));
  return true;
}

void forget(TestNetwork& n, int machine) {
  n.inFlight.erase(std::remove_if(n.inFlight.begin(), n.inFlight.end(),
                                  [&](const TestPacket& p) { return p.from == machine || p.to == machine; }),
                   n.inFlight.end());
}

void part(TestNetwork& n, int a, int b) {
  // a leaves b (or is dropped by it): b hears of it.
  if (!n.connected[a]) return;
  n.pendingDisconnects[b].push_back(peerOfMachine(b, a));
}

void disconnectPeer(void* context, std::int32_t peer) {
  TestEndpoint& e = *static_cast<TestEndpoint*>(context);
  TestNetwork& n = *e.network;
  const int other = machineOfPeer(n, e.machine, peer);
  if (other < 0 || !n.connected[other]) return;
  // The other end hears of it; the one who disconnects does not.
  part(n, e.machine, other);
  // Either way it is the joiner that goes offline; the host stays connected for its other joiners.
  // This must follow part, which tells nobody once the leaving machine is marked as gone.
  if (e.machine == 0) {
    n.connected[other] = false;
    forget(n, other);
  } else {
    n.connected[e.machine] = false;
    forget(n, e.machine);
  }
}

} // namespace

void makeTestNetwork(TestNetwork& network, int machines, const LinkConditions& conditions, std::uint32_t seed) {
  network.machines = std::clamp(machines, 1, 3);
  network.conditions = conditions;
  network.now = 0;
  network.dice = seed == 0 ? 0x9E3779B9u : seed;
  network.sent = 0;
  network.inFlight.clear();
  network.lastArrival.assign(static_cast<std::size_t>(network.machines * network.machines * 2), 0);
  network.connected.assign(static_cast<std::size_t>(network.machines), true);
  network.pendingDisconnects.assign(static_cast<std::size_t>(network.machines), {});
  for (int m = 0; m < 3; ++m) network.endpoints[m] = TestEndpoint{&network, m, 0, 0};
}

platform::NetLink testLinkOf(TestNetwork& network, int machine) {
  TestEndpoint* e = &network.endpoints[std::clamp(machine, 0, 2)];
  return platform::NetLink{sendPacket, pollPacket, disconnectPeer, e, &e->payloadBytesSent};
}

// Packets still under way to or from the machine are lost, even those already due. A second call
// does nothing.
void dropTestMachine(TestNetwork& network, int machine) {
  if (machine < 0 || machine >= network.machines || !network.connected[machine]) return;
  if (machine == 0) {
    for (int m = 1; m < network.machines; ++m)
      if (network.connected[m]) part(network, 0, m);
  } else if (network.connected[0]) {
    part(network, machine, 0);
  }
  network.connected[machine] = false;
  forget(network, machine);
}
