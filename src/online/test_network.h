// An in-process network for tests and benchmarks: machines joined by links
// with a chosen delay, jitter, loss, reordering and duplication, over a
// virtual clock the caller moves. Deterministic from its seed. Each machine
// gets a NetLink; machine 0 is the host (peers 1.. are the joiners), every
// other machine sees the host as peer 0, as over ENet.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/net_link.h"

struct LinkConditions {
  std::int32_t delayMicros;   // one way
  std::int32_t jitterMicros;  // each packet's delay is delay + uniform(0..jitter)
  std::int32_t lossPercent;   // of unreliable packets; the reliable channel is only delayed
  std::int32_t duplicatePercent;
  bool reorder; // false: a packet never overtakes an earlier one on the same link and channel
};

struct TestPacket {
  std::int64_t arrival;
  std::uint64_t order; // send order, ties of arrival
  std::int32_t from, to; // machines
  std::uint8_t channel;
  std::vector<std::uint8_t> bytes;
};

struct TestNetwork;

struct TestEndpoint {
  TestNetwork* network;
  std::int32_t machine;
  std::uint64_t payloadBytesSent;
  std::uint64_t packetsSent;
};

struct TestNetwork {
  std::int32_t machines;
  LinkConditions conditions;
  std::int64_t now; // microseconds
  std::uint32_t dice;
  std::uint64_t sent;
  std::vector<TestPacket> inFlight;
  std::vector<std::int64_t> lastArrival; // per (from, to, channel): keeps order without reordering
  std::vector<bool> connected;           // per machine
  std::vector<std::vector<std::int32_t>> pendingDisconnects; // per machine: peers to report gone
  TestEndpoint endpoints[3];
};

void makeTestNetwork(TestNetwork& network, int machines, const LinkConditions& conditions, std::uint32_t seed);
platform::NetLink testLinkOf(TestNetwork& network, int machine);
// The machine leaves: its peers are told (disconnected) when their next poll comes.
void dropTestMachine(TestNetwork& network, int machine);
